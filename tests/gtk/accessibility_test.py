#!/usr/bin/python3
# What a student who cannot see the Linux program, or sees it in a dark or
# high-contrast theme, meets: through AT-SPI, the states of its controls
# (read-only boxes, disabled fields, the button Enter clicks), the groups
# that hold what each group box frames and the kind buttons under their
# heading, in both languages; and on screenshots under GTK's high-contrast
# and dark themes, the contrast of every text and of the focus rectangle.
#
#     dbus-run-session -- /usr/bin/python3 accessibility_test.py PROGRAM structure
#     dbus-run-session -- /usr/bin/python3 accessibility_test.py PROGRAM contrast [--shots DIR]
#
# Needs an X display with a window manager. Prints one line per check;
# exits 0 when all of them hold.
import argparse
import collections
import os
import re
import subprocess
import sys
import time

import pyatspi

from desktop_checks import applications_of, check, failures, wait_for, xdotool

TEXT_CONTRAST = 4.5   # WCAG 1.4.3, normal text
FOCUS_CONTRAST = 3.0  # WCAG 1.4.11, a focus indicator against what is around it
THEMES = ["HighContrast", "HighContrastInverse", "Adwaita:dark", "Adwaita"]

def extents(acc):
    return tuple(acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS))


def press(acc):
    x, y, w, h = extents(acc)
    xdotool("mousemove", str(x + w // 2), str(y + h // 2), "click", "1")


class Program:
    """The program, started with an environment, and its window's accessibles."""

    def __init__(self, path, theme=None):
        env = dict(os.environ)
        env.pop("NO_AT_BRIDGE", None)
        if theme:
            env["GTK_THEME"] = theme
        self.process = subprocess.Popen([path], env=env)
        self.frame = wait_for("window", lambda: self.find(pyatspi.ROLE_FRAME, "Bitmora", root=None))
        time.sleep(0.5)  # mapped, placed and focused by the window manager

    def find(self, role, name, root="frame"):
        roots = [self.frame] if root else self.applications()
        for top in roots:
            found = pyatspi.findDescendant(top, lambda a: a is not None and a.getRole() == role and a.name == name)
            if found is not None:
                return found
        return None

    def applications(self):
        return applications_of(self.process.pid)

    def all(self, predicate):
        return pyatspi.findAllDescendants(self.frame, predicate)

    def end(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()


def states(acc):
    state = acc.getState()
    names = {"EDITABLE": pyatspi.STATE_EDITABLE, "READ_ONLY": pyatspi.STATE_READ_ONLY,
             "FOCUSABLE": pyatspi.STATE_FOCUSABLE, "SENSITIVE": pyatspi.STATE_SENSITIVE,
             "DEFAULT": pyatspi.STATE_IS_DEFAULT, "FOCUSED": pyatspi.STATE_FOCUSED}
    return {name for name, s in names.items() if state.contains(s)}


# --- states and groups -------------------------------------------------------

BIT_FIELDS = ["bits 63..32", "bits 31..16", "bits 15..8", "bits 7..0"]
PUSH_BUTTONS = ["0 <--> 1", "Exit", "0's", "1's", "CANCEL"]

# From the start, Tab after Tab: the control with the focus and the push
# button that Enter clicks there (the one to be DEFAULT, alone).
ENTER_CLICKS = [
    (None, "0 <--> 1", "Exit"),  # the first tab stop has the focus, Enter clicks Exit
    ("Tab", "Exit", "Exit"),
    ("Tab", "value", "Exit"),
    ("Tab", "0's", "0's"),
    ("Tab", "1's", "1's"),
    ("Tab", "CANCEL", "CANCEL"),
    ("Tab", "bits 7..0", "Exit"),
    ("shift+Tab", "CANCEL", "CANCEL"),
]

# What each group holds: (role, name) of every control that it frames.
LABEL, TEXT, PUSH, RADIO = pyatspi.ROLE_LABEL, pyatspi.ROLE_TEXT, pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_RADIO_BUTTON
FRAMED = {
    "VALUE": [(TEXT, "value"), (LABEL, "Integer(1)"), (TEXT, "range"), (LABEL, "Range"), (LABEL, "Integer KIND"),
              (RADIO, "1"), (RADIO, "2"), (RADIO, "4"), (RADIO, "8")],
    "REPRESENTATION": [(PUSH, "0's"), (PUSH, "1's"), (PUSH, "0 <--> 1")] + [(TEXT, f) for f in BIT_FIELDS] +
                      [(LABEL, t) for t in ("63", "32", "31", "15", " 7             0")],
}
OUTSIDE = [(PUSH, "Exit"), (PUSH, "CANCEL"), (RADIO, "English"), (RADIO, "Romanian"), (TEXT, "language")]
KIND_GROUP = ["1", "2", "4", "8"]
# The captions in Romanian, as the dialog shows them.
ROMANIAN = {"VALUE": "VALOARE", "REPRESENTATION": "REPREZENTARE", "Integer KIND": "TIP Intreg", "Range": "Plaja",
            "Exit": "IESIRE", "Integer(1)": "Integer(n)"}  # the kind label as a language change leaves it
# The controls' own names, in both languages, as the program has them.
SIDE_NAMES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "app", "side_description.h")
with open(SIDE_NAMES, encoding="utf-8") as names:
    ROMANIAN_NAMES = dict(re.findall(r'\{IDC_\w+, "([^"]+)", "([^"]+)"\}', names.read()))


def groups_of(acc):
    """The names of the groups (named panels) that hold an accessible, innermost first."""
    names = []
    parent = acc.parent
    while parent is not None and parent.getRole() != pyatspi.ROLE_FRAME:
        if parent.getRole() == pyatspi.ROLE_PANEL and parent.name:
            names.append(parent.name)
        parent = parent.parent
    return names


def check_states(program):
    for name in ("range", "language"):
        box = program.find(TEXT, name)
        got = states(box) if box else set()
        check("the %s box is READ_ONLY and not EDITABLE" % name, "READ_ONLY" in got and "EDITABLE" not in got,
              "states %s" % sorted(got))
    value = program.find(TEXT, "value")
    got = states(value)
    check("the value field is EDITABLE, not READ_ONLY", "EDITABLE" in got and "READ_ONLY" not in got, str(sorted(got)))

    def fields_are(enabled):
        wrong = []
        for name in BIT_FIELDS:
            got = states(program.find(TEXT, name))
            want = {"EDITABLE", "FOCUSABLE", "SENSITIVE"} if enabled[name] else set()
            if got & {"EDITABLE", "FOCUSABLE", "SENSITIVE"} != want:
                wrong.append("%s %s" % (name, sorted(got)))
        return wrong
    for kind, enabled in (("8", set(BIT_FIELDS)), ("2", {"bits 15..8", "bits 7..0"}), ("1", {"bits 7..0"})):
        press(program.find(RADIO, kind))
        wait_for("kind checked", lambda: pyatspi.STATE_CHECKED in program.find(RADIO, kind).getState().getStates())
        wrong = wait_for("fields", lambda: not fields_are({f: f in enabled for f in BIT_FIELDS}), timeout=3.0)
        check("kind %s: the disabled bit fields are neither EDITABLE nor FOCUSABLE, the others both" % kind,
              wrong is not None, "; ".join(fields_are({f: f in enabled for f in BIT_FIELDS})))


def check_default(program_path):
    program = Program(program_path)
    try:
        for key, focused, default in ENTER_CLICKS:
            if key:
                xdotool("key", key)
            want = program.find(PUSH, default) if default else None
            where = program.find(TEXT, focused) or program.find(PUSH, focused)

            def right():
                defaults = [name for name in PUSH_BUTTONS if "DEFAULT" in states(program.find(PUSH, name))]
                return "FOCUSED" in states(where) and defaults == [default]
            ok = wait_for("default", right, timeout=3.0)
            defaults = [name for name in PUSH_BUTTONS if "DEFAULT" in states(program.find(PUSH, name))]
            check("focus on %r: %r alone is DEFAULT, as Enter clicks it" % (focused, default), ok is not None,
                  "focused %s, DEFAULT %s" % ("FOCUSED" in states(where), defaults))
        # Enter where Exit is the default ends the program, as DEFAULT said.
        xdotool("key", "Tab", "Return")
        try:
            code = program.process.wait(timeout=10.0)
        except subprocess.TimeoutExpired:
            code = None
        check("Enter in bits 7..0 clicks Exit, the DEFAULT one", code == 0, "status %s" % code)
    finally:
        program.end()


def check_groups(program, english=True):
    tr = (lambda n: n) if english else (lambda n: ROMANIAN.get(n, ROMANIAN_NAMES.get(n, n)))
    language = "English" if english else "Romanian"
    for caption, members in FRAMED.items():
        group = program.find(pyatspi.ROLE_PANEL, tr(caption))
        if not check("%s: a group named %r" % (language, tr(caption)), group is not None, "none"):
            continue
        wrong = []
        for role, name in members:
            name = tr(name)
            found = pyatspi.findDescendant(group, lambda a: a is not None and a.getRole() == role and a.name == name)
            if found is None:
                wrong.append(name)
        check("%s: the group %r holds the %d controls its frame holds" % (language, tr(caption), len(members)),
              not wrong, "missing " + ", ".join(wrong))
    outside = ["%s in %s" % (name, groups_of(acc) if acc else "nowhere") for role, name in OUTSIDE
               for acc in [program.find(role, tr(name))] if acc is None or groups_of(acc)]
    check("%s: Exit, CANCEL, the flags and the language box are in no group" % language, not outside,
          "; ".join(outside))
    heading = program.find(LABEL, tr("Integer KIND"))
    group = program.find(pyatspi.ROLE_PANEL, tr("Integer KIND"))
    kinds = [group.getChildAtIndex(i).name for i in range(group.childCount)] if group else []
    check("%s: the kind buttons, and they alone, are in a group named %r" % (language, tr("Integer KIND")),
          kinds == KIND_GROUP and all(groups_of(program.find(RADIO, k))[:2] == [tr("Integer KIND"), tr("VALUE")]
                                      for k in KIND_GROUP), "holds %s" % kinds)
    labelled = group is not None and heading is not None and any(
        r.getRelationType() == pyatspi.RELATION_LABELLED_BY and r.getTarget(0) == heading
        for r in group.getRelationSet())
    check("%s: the kind group is labelled by its heading" % language, labelled)


def structure(program_path):
    program = Program(program_path)
    try:
        if not check('a window "Bitmora"', program.frame is not None, "none"):
            return
        check_states(program)
        check_groups(program)
        press(program.find(RADIO, "Romanian"))
        wait_for("Romanian", lambda: program.find(pyatspi.ROLE_PANEL, "VALOARE"))
        check_groups(program, english=False)
        english = [a.name for a in program.all(lambda a: a is not None and a.getRole() == pyatspi.ROLE_PANEL and
                                               a.name in ROMANIAN)]
        check("Romanian: no group keeps an English name", not english, ", ".join(english))
    finally:
        program.end()
    check_default(program_path)


# --- contrast on screenshots ---------------------------------------------------

def screenshot(path):
    subprocess.run(["import", "-window", "root", path], check=True)


def pixels(shot, rect):
    """The pixels of a rectangle of a screenshot, as (r, g, b) rows."""
    x, y, w, h = rect
    data = subprocess.run(["convert", shot, "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage", "-depth", "8", "rgb:-"],
                          capture_output=True, check=True).stdout
    return [[tuple(data[(row * w + col) * 3:(row * w + col) * 3 + 3]) for col in range(w)] for row in range(h)]


def luminance(rgb):
    def channel(c):
        c /= 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = map(channel, rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def text_contrast(shot, rect):
    """A text's contrast: its rectangle's commonest colour is the ground, the colour farthest
    from it the text's (its stems are drawn in it in full)."""
    colours = collections.Counter(p for row in pixels(shot, rect) for p in row)
    ground = colours.most_common(1)[0][0]
    return max(contrast(ground, c) for c in colours), ground


def text_rect(acc):
    """Where an accessible's text is drawn: its characters' extents, or for a button its
    middle, inside its frame."""
    try:
        text = acc.queryText()
        if text.getText(0, -1).strip():
            return tuple(text.getRangeExtents(0, text.characterCount, pyatspi.DESKTOP_COORDS))
    except NotImplementedError:
        pass
    return None


# Where a button's text lies in its rectangle (GTK's buttons show no text
# interface): a push button's inside its frame and focus rectangle, a radio
# button's right of its circle (at 96 dpi).
BUTTON_INSET = 5
RADIO_CIRCLE = 14


def button_text_rect(acc):
    x, y, w, h = extents(acc)
    if acc.getRole() == RADIO:
        return x + RADIO_CIRCLE, y, w - RADIO_CIRCLE, h
    return x + BUTTON_INSET, y + BUTTON_INSET - 1, w - 2 * BUTTON_INSET, h - 2 * (BUTTON_INSET - 1)


def texts_of(program):
    """Every text the dialog shows: (what, its rectangle on the screen)."""
    shown = []
    for acc in program.all(lambda a: a is not None and a.getRole() in (LABEL, TEXT, PUSH, RADIO)):
        if acc.getRole() in (PUSH, RADIO):
            if acc.getRole() == RADIO and acc.name in ("English", "Romanian"):  # a flag shows an image
                continue
            shown.append((acc.name, button_text_rect(acc)))
        else:
            rect = text_rect(acc)
            if rect is not None:
                shown.append((acc.name or acc.queryText().getText(0, -1), rect))
    return shown


def check_texts(program, theme, shot):
    found, low = 0, []
    for what, rect in texts_of(program):
        found += 1
        ratio, ground = text_contrast(shot, rect)
        if ratio < TEXT_CONTRAST:
            low.append("%r %.2f:1 on %s" % (what, ratio, ground))
    check("%s: every text (%d) at least %.1f:1" % (theme, found, TEXT_CONTRAST), found >= 22 and not low,
          "; ".join(low) or "only %d texts" % found)


def focus_contrast(before, after, rect):
    """The focus rectangle's contrast: of the pixels that the focus changed, the largest
    contrast against what was there without it."""
    with_focus, without = pixels(before, rect), pixels(after, rect)
    ratios = [contrast(a, b) for ra, rb in zip(with_focus, without) for a, b in zip(ra, rb) if a != b]
    return max(ratios) if ratios else 1.0, len(ratios)


def check_focus(program, theme, shots):
    """The focus rectangle at start on "0 <--> 1", on a kind button and on a flag, each
    against the same control once the focus is elsewhere."""
    value = program.find(TEXT, "value")
    cases = [("0 <--> 1", "complement", program.find(PUSH, "0 <--> 1"), None),
             ("kind 1", "kind-1", program.find(RADIO, "1"), program.find(RADIO, "1")),
             ("the flag English", "flag", program.find(RADIO, "English"), program.find(RADIO, "English"))]
    def away():  # the pointer off the dialog, which shows no hover then
        xdotool("mousemove", "1", "1")
    for what, tag, acc, pressed in cases:
        if pressed is not None:
            press(pressed)
        away()
        wait_for("focused", lambda: "FOCUSED" in states(acc), timeout=3.0)
        time.sleep(0.3)
        focused = os.path.join(shots, "bitmora-gtk-%s-focus-%s.png" % (theme.replace(":", "-"), tag))
        screenshot(focused)
        press(value)
        away()
        wait_for("value focused", lambda: "FOCUSED" in states(value), timeout=3.0)
        time.sleep(0.3)
        unfocused = os.path.join(shots, "bitmora-gtk-unfocused.png")
        screenshot(unfocused)
        ratio, changed = focus_contrast(focused, unfocused, extents(acc))
        check("%s: the focus rectangle on %s shows (%d pixels), at least %.0f:1" % (theme, what, changed,
                                                                                  FOCUS_CONTRAST),
              changed >= 8 and ratio >= FOCUS_CONTRAST, "%d pixels, %.2f:1" % (changed, ratio))


def contrast_test(program_path, shots):
    os.makedirs(shots, exist_ok=True)
    for theme in THEMES:
        program = Program(program_path, theme)
        try:
            if not check("%s: a window \"Bitmora\"" % theme, program.frame is not None, "none"):
                continue
            shot = os.path.join(shots, "bitmora-gtk-%s.png" % theme.replace(":", "-"))
            screenshot(shot)
            check_texts(program, theme, shot)
            check_focus(program, theme, shots)
            # The dialog in Romanian, kind 8 with every bit set: the other texts.
            press(program.find(RADIO, "8"))
            press(program.find(PUSH, "1's"))
            press(program.find(RADIO, "Romanian"))
            wait_for("Romanian", lambda: program.find(LABEL, "TIP Intreg"))
            time.sleep(0.3)
            screenshot(shot.replace(".png", "-ro.png"))
            check_texts(program, theme + " in Romanian, kind 8", shot.replace(".png", "-ro.png"))
        finally:
            program.end()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("what", choices=["structure", "contrast"])
    parser.add_argument("--shots", default="shots")
    args = parser.parse_args()
    if args.what == "structure":
        structure(args.program)
    else:
        contrast_test(args.program, args.shots)


main()
print("%d failed" % len(failures))
sys.exit(1 if failures else 0)
