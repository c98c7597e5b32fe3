#!/usr/bin/env bash
# End-to-end test through real mouse and keyboard input: select kind 2,
# type -2 into the value field, and expect its two's-complement bits in the
# fields for bits 15..8 and 7..0. Saves a screenshot of the result.
# Usage: end_to_end.sh BITMORA_EXE REPO PROBE_EXE SCREENSHOT.png
set -uo pipefail
[ $# -eq 4 ] || { echo "usage: $0 BITMORA_EXE REPO PROBE_EXE SCREENSHOT.png" >&2; exit 2; }
BITMORA_EXE=$1
REPO=$2
PROBE_EXE=$3
SHOT=$4
. "$REPO/tests/smoke/common.sh"

# Control ids of the dialog.
VALUE=1006
KIND_2=1016
FIELD_15_8=1010
FIELD_7_0=1012

require_tools
[ -f "$PROBE_EXE" ] || fail "probe not found: $PROBE_EXE (build target bitmora_probe)"
start_bitmora
find_window

click_control "$KIND_2"
expect_probe 1 "clicking the kind 2 radio button did not check it" checked "$KIND_2"

click_control "$VALUE"
# Without a window manager the click is what gives Wine's window the focus;
# make sure the X focus is there too before typing.
timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null || true
expect_probe "$VALUE" "clicking the value field did not give it the keyboard focus" focus

# The bit fields as the screen shows them before typing.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"; cleanup' EXIT
before="$scratch/before.png"
screenshot "$before"

# Replace the field's text, then type the value.
xdotool key --delay 50 Home shift+End || fail "xdotool could not select the value field's text"
xdotool type --delay 80 -- "-2" || fail "xdotool could not type -2"
log "typed -2"

expect_probe "-2" "the value field does not show what was typed" text "$VALUE"
expect_probe "11111111" "bits 15..8 of -2 (kind 2) are wrong" text "$FIELD_15_8"
expect_probe "11111110" "bits 7..0 of -2 (kind 2) are wrong" text "$FIELD_7_0"
log "value field -2, bits 11111111 11111110"

# Keep the mouse pointer off the dialog in the picture.
xdotool mousemove 1000 740 2>/dev/null || true
screenshot "$SHOT"

# The new bits must be on the screen, not only in the controls: the pixels of
# each bit field differ from those before typing.
for field in "$FIELD_15_8" "$FIELD_7_0"; do
  read -r left top right bottom <<<"$(probe rect "$field")"
  crop="$((right - left))x$((bottom - top))+$left+$top"
  convert "$before" -crop "$crop" +repage "$scratch/a.png"
  convert "$SHOT" -crop "$crop" +repage "$scratch/b.png"
  changed=$(compare -metric AE "$scratch/a.png" "$scratch/b.png" null: 2>&1) || true
  [ "${changed%% *}" -gt 0 ] 2>/dev/null ||
    fail "the screenshot of bit field $field did not change after typing -2 (compare said '$changed')"
  log "bit field $field: $changed pixels changed on the screen"
done
# Nothing covers a control: a press at the centre of each one that takes
# the focus gives it the focus (kind 8 last of the kinds, so that every bit
# field is enabled when its turn comes).
for id in 30002 "$VALUE" 1008 1009 "$FIELD_7_0" 1020 1029 1015 "$KIND_2" 1017 1022 1023 1018 \
          "$FIELD_15_8" 1013 1014; do
  click_control "$id"
  expect_probe "$id" "a press at the centre of control $id did not reach it" focus
done
log "every control that takes the focus took a press at its centre"
press_escape_and_expect_exit_0
echo "PASS: end-to-end kind 2, -2, a press on every control"
