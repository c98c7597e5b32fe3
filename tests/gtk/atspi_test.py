#!/usr/bin/python3
# The Linux program from outside, as a screen reader and a user meet it: the
# window and its controls found through AT-SPI by role and accessible name,
# real mouse clicks and keys from xdotool; and the layout on screen against
# the Windows program's: every control of dialog 101 at the pixels that the
# dialog manager gives its rectangle in bitmora.rc.
#
#     dbus-run-session -- /usr/bin/python3 atspi_test.py PROGRAM [SCREENSHOT]
#         [--template bitmora.rc] [--shots DIR] [--text-scale S]
#
# With --shots, DIR gets bitmora-gtk-layout.png (the screen with the Windows
# rectangles drawn over the dialog) and bitmora-gtk-kind2.png (the dialog's
# client area in kind 2 with -2 typed).
# With --text-scale, the program runs at that desktop text size (GDK_DPI_SCALE,
# as "Large Text" sets it) and only the layout is checked, in the base units
# that the dialog has at that size, its texts uncut, and Esc ends it; the
# screen is saved as bitmora-gtk-layout-PERCENT.png.
# Needs an X display with a window manager (keys go to the focused window).
# Prints one line per check; exits 0 when all of them hold.
import argparse
import os
import re
import subprocess
import sys
import time

import pyatspi

STEP_TIMEOUT = 20.0  # seconds for the program to show what an action asks for
LAYOUT_TOLERANCE = 3  # pixels between a control on screen and the Windows program's

# The dialog's base units at a desktop text size: Windows' for the template's
# font (MS Shell Dlg, 8 points) at 96 dpi, 6 x 13, grown at larger sizes as
# the font the texts are drawn in (Liberation Sans) grows, as a Windows
# dialog's units grow with the system's dpi.
BASE_UNITS = {1.0: (6, 13), 1.25: (7, 15), 1.5: (9, 19), 2.0: (12, 25)}

# The controls whose accessible name is not their template text.
ACCESSIBLE_NAMES = {
    "IDC_VALUE": "value", "IDC_FIELD_63_32": "bits 63..32", "IDC_FIELD_31_16": "bits 31..16",
    "IDC_FIELD_15_8": "bits 15..8", "IDC_FIELD_7_0": "bits 7..0", "IDC_RANGE": "range",
    "IDC_LANGUAGE_CODE": "language", "IDC_KIND_LABEL": "Integer(1)",  # the program's text at start
}
ROLES = {"edit": pyatspi.ROLE_TEXT, "static": pyatspi.ROLE_LABEL}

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


def mul_div(value, numerator, denominator):
    return (value * numerator * 2 + denominator) // (denominator * 2)


def template_controls(rc_path):
    """Dialog 101's controls from bitmora.rc: (text, id name, class, styles, x, y, width, height)."""
    text = open(rc_path, encoding="utf-8").read()
    dialog = re.search(r"^IDD_MAIN DIALOGEX .*?^BEGIN$(.*?)^END$", text, re.S | re.M)
    pattern = re.compile(r'^\s*CONTROL\s+"((?:[^"]|"")*)",\s*([\w-]+),\s*"(\w+)",\s*([^,]+),'
                         r'\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)', re.M)
    return [(m[1], m[2], m[3].lower(), m[4], *map(int, m.groups()[4:])) for m in pattern.finditer(dialog[1])]


def windows_rectangle(x, y, width, height, units):
    """A rectangle in dialog units as the Windows dialog manager places it with these base units, in client pixels."""
    base_width, base_height = units
    return (mul_div(x, base_width, 4), mul_div(y, base_height, 8),
            mul_div(width, base_width, 4), mul_div(height, base_height, 8))


def role_of(cls, styles):
    if cls != "button":
        return ROLES[cls]
    if "BS_GROUPBOX" in styles:
        return pyatspi.ROLE_PANEL
    if "RADIOBUTTON" in styles:
        return pyatspi.ROLE_RADIO_BUTTON
    return pyatspi.ROLE_PUSH_BUTTON


def extents(acc):
    return tuple(acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS))


def inside(inner, outer):
    x, y, w, h = inner
    ox, oy, ow, oh = outer
    return x >= ox and y >= oy and x + w <= ox + ow and y + h <= oy + oh


def check_layout(frame, rc_path, shots, scale):
    """Every control on screen where the Windows program has it at this text size, within a few pixels."""
    units = BASE_UNITS[scale]
    at = "" if scale == 1.0 else " at text size %d%%" % round(scale * 100)
    client = frame.getChildAtIndex(0)  # the dialog's client area
    cx, cy, cw, ch = extents(client)
    controls = template_controls(rc_path)
    check("dialog 101 read from %s" % os.path.basename(rc_path), len(controls) == 28, "%d controls" % len(controls))
    dialog = re.search(r"^IDD_MAIN DIALOGEX\s+\d+,\s*\d+,\s*(\d+),\s*(\d+)", open(rc_path, encoding="utf-8").read(), re.M)
    _, _, want_w, want_h = windows_rectangle(0, 0, int(dialog[1]), int(dialog[2]), units)
    check("the client area is %dx%d as on Windows%s" % (want_w, want_h, at),
          abs(cw - want_w) <= LAYOUT_TOLERANCE and abs(ch - want_h) <= LAYOUT_TOLERANCE, "%dx%d" % (cw, ch))
    drawn = []
    misplaced = []
    cut = []
    for text, name, cls, styles, x, y, width, height in controls:
        want = windows_rectangle(x, y, width, height, units)
        drawn.append(want)
        label = ACCESSIBLE_NAMES.get(name, text.replace('""', '"'))
        # The control's widget is the child of the client area that holds the named accessible.
        found = pyatspi.findAllDescendants(client, named(role_of(cls, styles), label))
        places = []
        for acc in found:
            if acc.getRole() == pyatspi.ROLE_LABEL:
                # A text's characters lie within its control's rectangle.
                tx, ty, tw, th = acc.queryText().getRangeExtents(0, len(text_of(acc)), pyatspi.DESKTOP_COORDS)
                if not inside((tx - cx, ty - cy, tw, th), want):
                    cut.append("%s %r: text at %s, control %s" % (name, label, (tx - cx, ty - cy, tw, th), want))
            while acc.parent is not None and acc.parent != client:
                acc = acc.parent
            x0, y0, w0, h0 = extents(acc)
            places.append((x0 - cx, y0 - cy, w0, h0))
        near = [p for p in places if all(abs(a - b) <= LAYOUT_TOLERANCE for a, b in zip(p, want))]
        if not near:
            misplaced.append("%s %r: Windows %s, here %s" % (name, label, want, places or "nowhere"))
    check("all %d controls within %d px of the Windows program's rectangles%s" % (len(controls), LAYOUT_TOLERANCE, at),
          not misplaced, "; ".join(misplaced))
    check("every text lies within its control%s" % at, not cut, "; ".join(cut))
    if shots:
        # The screen as it is, and the Windows rectangles drawn over the dialog.
        name = "bitmora-gtk-layout.png" if scale == 1.0 else "bitmora-gtk-layout-%d.png" % round(scale * 100)
        shot = os.path.join(shots, name)
        draw = " ".join("rectangle %d,%d %d,%d" % (cx + x, cy + y, cx + x + w - 1, cy + y + h - 1) for x, y, w, h in drawn)
        subprocess.run(["import", "-window", "root", shot], check=False)
        subprocess.run(["convert", shot, "-fill", "none", "-stroke", "red", "-draw", draw,
                        "-crop", "%dx%d+%d+%d" % (cw + 20, ch + 20, cx - 10, cy - 10), "+repage", shot], check=False)
    return client


def end_with_escape(process):
    xdotool("key", "Escape")
    try:
        code = process.wait(timeout=STEP_TIMEOUT)
    except subprocess.TimeoutExpired:
        code = None
    check("Esc ends the program with status 0", code == 0, "status %s" % code)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("screenshot", nargs="?", default="")
    parser.add_argument("--template", default="")
    parser.add_argument("--shots", default="")
    parser.add_argument("--text-scale", type=float, default=1.0, choices=sorted(BASE_UNITS))
    args = parser.parse_args()
    program = args.program
    screenshot = args.screenshot
    env = dict(os.environ)
    env.pop("NO_AT_BRIDGE", None)
    if args.text_scale != 1.0:
        env["GDK_DPI_SCALE"] = str(args.text_scale)
    process = subprocess.Popen([program], env=env)
    try:
        frame = wait_for("window", lambda: find_in(process.pid, named(pyatspi.ROLE_FRAME, "Bitmora")))
        if not check('a window "Bitmora"', frame is not None, "none in the accessibility tree"):
            return
        time.sleep(0.5)  # mapped, placed and focused by the window manager
        client = check_layout(frame, args.template, args.shots, args.text_scale) if args.template else None
        if args.text_scale != 1.0:
            end_with_escape(process)
            return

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
        if args.shots and client is not None:
            cx, cy, cw, ch = extents(client)
            subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (cw, ch, cx, cy), "+repage",
                            os.path.join(args.shots, "bitmora-gtk-kind2.png")], check=False)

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

        end_with_escape(process)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()


main()
print("%d failed" % len(failures))
sys.exit(1 if failures else 0)
