#!/usr/bin/env bash
# Smoke test: bitmora.exe starts in Wine, shows its window "Bitmora", and
# ends with exit status 0 when Esc is pressed.
# Usage: smoke.sh BITMORA_EXE REPO SCREENSHOT.png
set -uo pipefail
[ $# -eq 3 ] || { echo "usage: $0 BITMORA_EXE REPO SCREENSHOT.png" >&2; exit 2; }
BITMORA_EXE=$1
REPO=$2
SHOT=$3
. "$REPO/tests/smoke/common.sh"

require_tools
start_bitmora
find_window
screenshot "$SHOT"
press_escape_and_expect_exit_0
echo "PASS: smoke"
