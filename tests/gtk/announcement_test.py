#!/usr/bin/python3
# What a screen reader hears of the Linux program beyond its controls,
# through AT-SPI, with real mouse clicks and keys from xdotool: "-2" typed in
# kind 2 is said within a second of the last key (as ATK's announcement,
# and as the description of the focused value field, which Orca 43 reads
# out), the bits in fours; the controls' own names and their locale follow
# the dialog's language, and so do the words; a description that held an
# announcement goes when the focus leaves its control.
#
#     dbus-run-session -- /usr/bin/python3 announcement_test.py PROGRAM
#
# Needs an X display with a window manager. Prints one line per check;
# exits 0 when all of them hold.
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

import desktop_checks
from desktop_checks import STEP_TIMEOUT, applications_of, check, failures

HEARD_WITHIN = 1.0  # seconds from the last key to the announcement

announcements = []  # (time, text) of each ATK announcement the program made


def pump():
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def wait_for(find, timeout=STEP_TIMEOUT):
    """As desktop_checks.wait_for, with the announcements heard on the way."""
    return desktop_checks.wait_for("", find, timeout, between=pump, step=0.02)


def find_in(pid, role, name):
    for app in applications_of(pid):
        found = pyatspi.findDescendant(app, lambda acc: acc is not None and acc.getRole() == role and acc.name == name)
        if found is not None:
            return found
    return None


def click(acc):
    x, y, width, height = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", str(x + width // 2), str(y + height // 2), "click", "1"], check=True)


def on_announcement(event):
    announcements.append((time.monotonic(), str(event.any_data)))


def holds(text, parts):
    return text is not None and all(part in text for part in parts)


def main():
    program = sys.argv[1]
    env = dict(os.environ)
    env.pop("NO_AT_BRIDGE", None)
    pyatspi.Registry.registerEventListener(on_announcement, "object:announcement")
    process = subprocess.Popen([program], env=env)
    try:
        frame = wait_for(lambda: find_in(process.pid, pyatspi.ROLE_FRAME, "Bitmora"))
        if not check('a window "Bitmora"', frame is not None, "none in the accessibility tree"):
            return
        time.sleep(0.5)
        find = lambda role, name: wait_for(lambda: find_in(process.pid, role, name), timeout=5.0)
        kind2 = find(pyatspi.ROLE_RADIO_BUTTON, "2")
        value = find(pyatspi.ROLE_TEXT, "value")
        if not check('the kind button "2" and the field "value"', None not in (kind2, value)):
            return
        click(kind2)
        wait_for(lambda: kind2.getState().contains(pyatspi.STATE_CHECKED))
        click(value)
        wait_for(lambda: value.getState().contains(pyatspi.STATE_FOCUSED))
        time.sleep(0.7)  # what choosing the kind said is said
        del announcements[:]
        subprocess.run(["xdotool", "key", "ctrl+a"], check=True)
        subprocess.run(["xdotool", "type", "--delay", "150", "--", "-2"], check=True)
        typed = time.monotonic()
        parts = ["1111 1111", "1111 1110"]
        said = wait_for(lambda: next((at for at, text in announcements if holds(text, parts)), None), timeout=3.0)
        check("ATK's announcement of -2 in kind 2 holds 1111 1111 and 1111 1110 within a second",
              said is not None and said - typed < HEARD_WITHIN,
              "announcements %s, %.2f s" % ([text for _, text in announcements], (said or typed) - typed))
        described = wait_for(lambda: holds(value.description, parts) and time.monotonic(), timeout=3.0)
        check("the focused value field's description says it within a second: %r" % value.description,
              described and described - typed < HEARD_WITHIN and
              value.description == "bits 15 to 8: 1111 1111; bits 7 to 0: 1111 1110",
              "%r after %.2f s" % (value.description, (described or typed) - typed))
        early = [text for at, text in announcements if at < typed]
        check("nothing is said while the keys are typed", not early, "said %s" % early)

        romanian = find(pyatspi.ROLE_PUSH_BUTTON, "Romanian") or find(pyatspi.ROLE_TOGGLE_BUTTON, "Romanian") or \
            find(pyatspi.ROLE_RADIO_BUTTON, "Romanian")
        if not check('the flag named "Romanian"', romanian is not None):
            return
        click(romanian)
        valoare = find(pyatspi.ROLE_TEXT, "valoare")
        low = find(pyatspi.ROLE_TEXT, "biții 7..0")
        check('in Romanian the fields are named "valoare" and "biții 7..0", their locale ro',
              None not in (valoare, low) and valoare.get_object_locale() == "ro" and low.get_object_locale() == "ro",
              "valoare %s, biții 7..0 %s" % (valoare and valoare.get_object_locale(), low and low.get_object_locale()))
        words = "biții de la 15 la 8: 1111 1111; biții de la 7 la 0: 1111 1110"
        said = wait_for(lambda: any(text == words for _, text in announcements), timeout=3.0)
        check("in Romanian the bits are said in Romanian", said is not None,
              "announcements %s" % [text for _, text in announcements])
        check("the value field's description went when the focus left it", valoare is not None and
              not valoare.description, "%r" % (valoare and valoare.description))
        subprocess.run(["xdotool", "key", "Escape"], check=True)
        try:
            code = process.wait(timeout=STEP_TIMEOUT)
        except subprocess.TimeoutExpired:
            code = None
        check("Esc ends the program with status 0", code == 0, "status %s" % code)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()


main()
print("%d failed" % len(failures))
sys.exit(1 if failures else 0)
