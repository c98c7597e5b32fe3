#!/usr/bin/python3
# The Linux program from outside, as a screen reader and a user meet it: the
# window and its controls found through AT-SPI by role and accessible name,
# real mouse clicks and keys from xdotool.
#
#     dbus-run-session -- /usr/bin/python3 atspi_test.py PROGRAM [SCREENSHOT]
#
# Needs an X display with a window manager (keys go to the focused window).
# Prints one line per check; exits 0 when all of them hold.
import os
import subprocess
import sys
import time

import pyatspi

STEP_TIMEOUT = 20.0  # seconds for the program to show what an action asks for

failures = []


def check(what, ok, detail=""):
    print(("ok     " if ok else "FAILED ") + what + ("" if ok else ": " + detail), flush=True)
    if not ok:
        failures.append(what)
    return ok


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


def wait_for(what, find, timeout=STEP_TIMEOUT):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        try:
            found = find()
        except Exception:  # the tree changes while it is walked
            found = None
        if found:
            return found
        time.sleep(0.1)
    return None


def applications_of(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.get_process_id() == pid:
            yield app


def find_in(pid, predicate):
    for app in applications_of(pid):
        found = pyatspi.findDescendant(app, predicate)
        if found is not None:
            return found
    return None


def named(role, name):
    return lambda acc: acc is not None and acc.getRole() == role and acc.name == name


def text_of(acc):
    return acc.queryText().getText(0, -1)


def click(acc):
    x, y, width, height = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    xdotool("mousemove", str(x + width // 2), str(y + height // 2), "click", "1")


def main():
    program = sys.argv[1]
    screenshot = sys.argv[2] if len(sys.argv) > 2 else ""
    env = dict(os.environ)
    env.pop("NO_AT_BRIDGE", None)
    process = subprocess.Popen([program], env=env)
    try:
        frame = wait_for("window", lambda: find_in(process.pid, named(pyatspi.ROLE_FRAME, "Bitmora")))
        if not check('a window "Bitmora"', frame is not None, "none in the accessibility tree"):
            return
        time.sleep(0.5)  # mapped, placed and focused by the window manager

        kind2 = find_in(process.pid, named(pyatspi.ROLE_RADIO_BUTTON, "2"))
        if not check('a radio button "2"', kind2 is not None, "not found"):
            return
        click(kind2)
        check("kind 2 is checked after a click",
              wait_for("checked", lambda: kind2.getState().contains(pyatspi.STATE_CHECKED)) is not None)

        value = find_in(process.pid, named(pyatspi.ROLE_TEXT, "value"))
        high = find_in(process.pid, named(pyatspi.ROLE_TEXT, "bits 15..8"))
        low = find_in(process.pid, named(pyatspi.ROLE_TEXT, "bits 7..0"))
        if not check('fields named "value", "bits 15..8", "bits 7..0"', None not in (value, high, low),
                     "value %s, bits 15..8 %s, bits 7..0 %s" % (value, high, low)):
            return
        click(value)
        xdotool("key", "ctrl+a")
        xdotool("type", "--delay", "50", "--", "-2")
        shown = wait_for("bits", lambda: (text_of(high), text_of(low)) == ("11111111", "11111110") or None)
        check("-2 in the value field shows 11111111 11111110", shown is not None,
              "value %r, bits %r %r" % (text_of(value), text_of(high), text_of(low)))

        xdotool("type", "--delay", "50", "x")
        box = wait_for("box", lambda: find_in(process.pid, named(pyatspi.ROLE_LABEL, "Invalid Value")))
        check('a letter opens the "Invalid Value" box', box is not None, "no such box")
        if screenshot:
            subprocess.run(["import", "-window", "root", screenshot], check=False)
        if box is not None:
            xdotool("key", "Return")
            gone = wait_for("box closed", lambda: find_in(process.pid, named(pyatspi.ROLE_LABEL, "Invalid Value")) is None or None)
            check("Enter closes the box", gone is not None)
            time.sleep(0.5)  # the dialog has the focus again

        xdotool("key", "Escape")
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
