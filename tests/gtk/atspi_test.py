#!/usr/bin/python3
# The Linux program from outside, as a screen reader and a user meet it: the
# window and its controls found through AT-SPI by role and accessible name,
# real mouse clicks and keys from xdotool; and the layout on screen against
# the Windows program's: every control of dialog 101 at the pixels that the
# dialog manager gives its rectangle in bitmora.rc.
#
#     dbus-run-session -- /usr/bin/python3 atspi_test.py PROGRAM [SCREENSHOT]
#         [--template bitmora.rc --names side_description.h] [--shots DIR] [--text-scale S]
#
# With the template and the program's names: every control of dialog 101 has
# its accessible name (the template's text, or the program's name for a
# control without a label of its own) and, enabled, takes a press at its
# centre; "é0000000" pasted into bits 7..0 is eight characters; a message box
# is named by its caption; Exit, CANCEL and the close box end the program at
# once while a box is open.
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

from desktop_checks import STEP_TIMEOUT, applications_of, check, failures, wait_for, xdotool

LAYOUT_TOLERANCE = 3  # pixels between a control on screen and the Windows program's

# The dialog's base units at a desktop text size: Windows' for the template's
# font (MS Shell Dlg, 8 points) at 96 dpi, 6 x 13, grown at larger sizes as
# the font the texts are drawn in (Liberation Sans) grows, as a Windows
# dialog's units grow with the system's dpi.
BASE_UNITS = {1.0: (6, 13), 1.25: (7, 15), 1.5: (9, 19), 2.0: (12, 25)}

BOX_END_TIMEOUT = 5.0  # seconds for the program to end with a box open ("at once", with the sanitizers' exit)

ROLES = {"edit": pyatspi.ROLE_TEXT, "static": pyatspi.ROLE_LABEL}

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


def centre(acc):
    x, y, width, height = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return x + width // 2, y + height // 2


def click(acc):
    press_at(*centre(acc))


def press_at(x, y):
    xdotool("mousemove", str(x), str(y), "click", "1")


def is_group(acc):
    """A group the program makes for a group box or a radio group: a panel named by its text."""
    return acc is not None and acc.getRole() == pyatspi.ROLE_PANEL and bool(acc.name)


def placed_children(container):
    """The controls' own widgets in the client area and in its groups, in drawing order."""
    for i in range(container.childCount):
        child = container.getChildAtIndex(i)
        if child is None:
            continue
        if is_group(child):
            yield from placed_children(child)
        elif child.getRole() != pyatspi.ROLE_REDUNDANT_OBJECT:  # a group box's own frame
            yield child


def control_at(client, x, y, see_through):
    """The control of the client area that lies at a point of the screen, as the dialog
    manager hit-tests: the last drawn (the topmost) whose rectangle holds the point, the
    group boxes letting presses through. (GTK's own answer to getAccessibleAtPoint is the
    first child that holds the point, which a group box around a control always is.)"""
    for child in reversed(list(placed_children(client))):
        if child in see_through:
            continue
        cx, cy, cw, ch = extents(child)
        if cx <= x < cx + cw and cy <= y < cy + ch:
            return child
    return None


def placed_child(client, acc):
    """The widget that holds an accessible at its control's place: the child of the client
    area or of a group."""
    while acc is not None and acc.parent is not None and acc.parent != client and not is_group(acc.parent):
        acc = acc.parent
    return acc


def accessible_names(names_path):
    """Each control's accessible name: the program's (English) name for a control without a
    label of its own (side_description.h); the others are named by their text."""
    names = dict(re.findall(r'\{(IDC_\w+),\s*"([^"]*)",\s*"[^"]*"\}', open(names_path, encoding="utf-8").read()))
    names["IDC_KIND_LABEL"] = "Integer(1)"  # the program's text at start, for the template's "Integer(n)"
    return names


def boxes_of(pid):
    """The message boxes that the program shows."""
    found = []
    for app in applications_of(pid):
        found += pyatspi.findAllDescendants(app, lambda acc: acc is not None and acc.getRole() == pyatspi.ROLE_ALERT)
    return found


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


def check_layout(frame, rc_path, names, shots, scale):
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
        label = names.get(name, text.replace('""', '"'))
        # The control's widget is the child of the client area that holds the named accessible.
        found = pyatspi.findAllDescendants(client, named(role_of(cls, styles), label))
        places = []
        for acc in found:
            if acc.getRole() == pyatspi.ROLE_LABEL:
                # A text's characters lie within its control's rectangle.
                tx, ty, tw, th = acc.queryText().getRangeExtents(0, len(text_of(acc)), pyatspi.DESKTOP_COORDS)
                if not inside((tx - cx, ty - cy, tw, th), want):
                    cut.append("%s %r: text at %s, control %s" % (name, label, (tx - cx, ty - cy, tw, th), want))
            if not is_group(acc):
                acc = placed_child(client, acc)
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


def find_controls(frame, rc_path, names):
    """Each control of dialog 101 found by its role and accessible name, in template order:
    [(id name, label, styles, accessible or None)]."""
    found = []
    for text, name, cls, styles, *_ in template_controls(rc_path):
        label = names.get(name, text.replace('""', '"'))
        found.append((name, label, styles, pyatspi.findDescendant(frame, named(role_of(cls, styles), label))))
    return found


def control(controls, name):
    return next(acc for id_name, _, _, acc in controls if id_name == name)


def check_names(controls):
    missing = ["%s %r" % (name, label) for name, label, _, acc in controls if acc is None]
    check("the accessible names of all %d controls are the template's and the program's" % len(controls),
          not missing, "none found for " + ", ".join(missing))


# The order of the presses: kind 8 first, so that every bit field is enabled;
# then the edits and the push buttons that leave the program running, in
# template order; then the kinds and the languages, ending in kind 8 and English.
RADIO_ORDER = ["IDC_KIND_1", "IDC_KIND_2", "IDC_KIND_4", "IDC_KIND_8", "IDC_RO", "IDC_UK"]
ENDING = {"IDC_EXIT", "IDC_CANCEL"}


def check_presses(frame, controls):
    """Every enabled control takes a press at its centre: no other control lies over that
    point and the press gives it the focus, and a radio button its check."""
    client = frame.getChildAtIndex(0)
    group_boxes = [acc for _, _, styles, acc in controls if "BS_GROUPBOX" in styles and acc is not None]
    pressable = {pyatspi.ROLE_TEXT, pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_RADIO_BUTTON}
    order = ["IDC_KIND_8"] + [name for name, _, _, acc in controls if acc is not None and
                              acc.getRole() in pressable and name not in ENDING and name not in RADIO_ORDER]
    order += RADIO_ORDER
    covered, refused, pressed = [], [], 0
    for name in order:
        acc = control(controls, name)
        if acc is None or not acc.getState().contains(pyatspi.STATE_SENSITIVE):
            continue
        x, y = centre(acc)
        there = control_at(client, x, y, group_boxes)
        if there is None or there != placed_child(client, acc):
            covered.append("%s: %s %r lies at its centre" % (name, there.getRoleName() if there else None,
                                                              there.name if there else None))
            continue
        press_at(x, y)
        radio = acc.getRole() == pyatspi.ROLE_RADIO_BUTTON

        def took():
            state = acc.getState()
            return state.contains(pyatspi.STATE_FOCUSED) and (not radio or state.contains(pyatspi.STATE_CHECKED))
        if wait_for(name, took, timeout=5.0):
            pressed += 1
        else:
            refused.append(name)
    check("nothing covers an enabled control's centre", not covered, "; ".join(covered))
    check("every enabled control takes a press at its centre (%d pressed)" % pressed, not refused,
          "no focus (or check) after a press: " + ", ".join(refused))


def check_box_name(pid):
    boxes = boxes_of(pid)
    check('the box is named by its caption "Error"', [box.name for box in boxes] == ["Error"],
          "boxes named %s" % [box.name for box in boxes])


def check_paste_beyond_ascii(pid, controls):
    """"é0000000" pasted into bits 7..0 of kind 1: eight characters, one of them no bit."""
    kind1, low, value = (control(controls, name) for name in ("IDC_KIND_1", "IDC_FIELD_7_0", "IDC_VALUE"))
    click(kind1)
    wait_for("kind 1", lambda: kind1.getState().contains(pyatspi.STATE_CHECKED))
    click(low)
    wait_for("bits 7..0 focused", lambda: low.getState().contains(pyatspi.STATE_FOCUSED))
    # Another program's copy, on the clipboard while this one pastes it.
    clipboard = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard", "-t", "UTF8_STRING"],
                                 stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        clipboard.stdin.write("é0000000".encode("utf-8"))
        clipboard.stdin.close()
        time.sleep(0.3)  # the clipboard is xclip's
        xdotool("key", "ctrl+a", "ctrl+v")
        box = wait_for("box", lambda: boxes_of(pid))
        shown = text_of(low)
        check('"é0000000" pasted into bits 7..0 of kind 1 opens one warning box and shows 10000000',
              box is not None and len(box) == 1 and shown == "10000000",
              "boxes %s, bits 7..0 %r" % ([b.name for b in box or []], shown))
        if box:
            xdotool("key", "Return")
            wait_for("box closed", lambda: not boxes_of(pid))
            time.sleep(1.0)  # a second box would open now
        check("no second box, the value -128", not boxes_of(pid) and text_of(value) == "-128" and
              text_of(low) == "10000000", "boxes %d, value %r, bits %r" % (len(boxes_of(pid)), text_of(value), text_of(low)))
    finally:
        clipboard.kill()
        clipboard.wait()


def close_box_point(pid, client):
    """The centre of the close box that the window manager draws at the right of the caption
    (the rightmost of its square buttons, as tall as the caption)."""
    window = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), "--name", "^Bitmora$"],
                            capture_output=True, text=True).stdout.split()[0]
    frame = subprocess.run(["xprop", "-id", window, "_NET_FRAME_EXTENTS"], capture_output=True, text=True).stdout
    _, right, top, _ = map(int, re.findall(r"\d+", frame.split("=")[1]))
    x, y, width, _ = extents(client)
    return x + width + right - top // 2, y - top // 2


def check_end_with_box_open(program, env, rc_path, names, how):
    """A letter in the value field opens "Invalid Value"; then Exit, CANCEL or the close box
    ends the program at once with status 0, the box with it."""
    process = subprocess.Popen([program], env=env)
    try:
        frame = wait_for("window", lambda: find_in(process.pid, named(pyatspi.ROLE_FRAME, "Bitmora")))
        if frame is None:
            check("%s with a box open: the window" % how, False, "no window")
            return
        time.sleep(0.5)
        controls = find_controls(frame, rc_path, names)
        click(control(controls, "IDC_VALUE"))
        xdotool("type", "--delay", "50", "x")
        if not check("%s with a box open: the box" % how, wait_for("box", lambda: boxes_of(process.pid)) is not None,
                     "no box"):
            return
        time.sleep(0.3)
        client = frame.getChildAtIndex(0)
        if how == "the close box":
            press_at(*close_box_point(process.pid, client))
        else:
            # The box stands over the dialog's lower right: the user brings the
            # dialog forward with a press on a free spot of it first.
            cx, cy, _, _ = extents(client)
            press_at(cx + 2, cy + 2)
            time.sleep(0.3)
            click(control(controls, "IDC_EXIT" if how == "Exit" else "IDC_CANCEL"))
        try:
            code = process.wait(timeout=BOX_END_TIMEOUT)
        except subprocess.TimeoutExpired:
            code = None
        check("%s pressed with a box open ends the program at once with status 0" % how, code == 0,
              "status %s after %.0f s" % (code, BOX_END_TIMEOUT))
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()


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
    parser.add_argument("--names", default="")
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
        names = accessible_names(args.names) if args.names else {}
        client = check_layout(frame, args.template, names, args.shots, args.text_scale) if args.template else None
        if args.text_scale != 1.0:
            end_with_escape(process)
            return
        controls = find_controls(frame, args.template, names) if args.template else []
        if controls:
            check_names(controls)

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
        check_box_name(process.pid)
        if screenshot:
            subprocess.run(["import", "-window", "root", screenshot], check=False)
        if box is not None:
            xdotool("key", "Return")
            gone = wait_for("box closed", lambda: find_in(process.pid, named(pyatspi.ROLE_LABEL, "Invalid Value")) is None or None)
            check("Enter closes the box", gone is not None)
            time.sleep(0.5)  # the dialog has the focus again

        if controls:
            # (After the screenshot: the languages pressed leave the English
            # program's texts, "EXIT" for the template's "Exit".)
            check_presses(frame, controls)
            check_paste_beyond_ascii(process.pid, controls)
        end_with_escape(process)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
    if args.template and args.text_scale == 1.0:
        for how in ("Exit", "CANCEL", "the close box"):
            check_end_with_box_open(program, env, args.template, names, how)


main()
print("%d failed" % len(failures))
sys.exit(1 if failures else 0)
