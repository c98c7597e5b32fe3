#!/usr/bin/env bash
# The Windows Installer package in Wine, as a school's administrator meets
# it: msiexec /i installs Bitmora (the program in Program Files\Bitmora, a
# Start menu shortcut that starts it, an entry in the installed programs
# with version, publisher and icon); msiexec /x leaves nothing behind; an
# older version is replaced by this one, which an older one cannot replace.
#
# Runs in a Wine prefix of its own, made for this run and deleted after it,
# so that the build's prefix never holds an installed Bitmora.
# Usage: install_test.sh REPO BITMORA_EXE INSTALL_PROBE SCREENSHOT.png \
#          MSI VERSION PRODUCT_CODE OLDER_MSI OLDER_VERSION OLDER_PRODUCT_CODE
set -uo pipefail
[ $# -eq 10 ] || { echo "usage: $0 REPO BITMORA_EXE INSTALL_PROBE SCREENSHOT.png MSI VERSION PRODUCT_CODE OLDER_MSI OLDER_VERSION OLDER_PRODUCT_CODE" >&2; exit 2; }
REPO=$1 BITMORA_EXE=$2 INSTALL_PROBE=$3 SHOT=$4
MSI=$5 VERSION=$6 PRODUCT_CODE=$7
OLDER_MSI=$8 OLDER_VERSION=$9 OLDER_PRODUCT_CODE=${10}
. "$REPO/tests/smoke/common.sh"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/bitmora-install-test.XXXXXX") || exit 1
export BITMORA_WINE_PREFIX=$scratch/prefix
drive_c=$BITMORA_WINE_PREFIX/drive_c
finish() {
  cleanup   # the program, if a failure left it running
  WINEPREFIX=$BITMORA_WINE_PREFIX wineserver -k 2>/dev/null
  WINEPREFIX=$BITMORA_WINE_PREFIX timeout 10 wineserver -w 2>/dev/null
  rm -rf "$scratch"
}
trap finish EXIT

require_tools
for f in "$MSI" "$OLDER_MSI" "$INSTALL_PROBE"; do
  [ -f "$f" ] || fail "not found: $f (build the windows preset first)"
done

wine_quiet() { "$WINE_RUN" "$@" </dev/null 2>/dev/null | tr -d '\r'; }
unix_path() { wine_quiet winepath -u "$1"; }

# Windows Installer keys a product's registration by its code packed: the
# first three groups reversed, then each byte's two digits swapped.
packed_guid() {
  local g=${1//[\{\}-]/} out i
  out=$(rev <<<"${g:0:8}")$(rev <<<"${g:8:4}")$(rev <<<"${g:12:4}")
  for ((i = 16; i < 32; i += 2)); do out+=${g:i+1:1}${g:i:1}; done
  echo "$out"
}

# The value NAME of registry KEY, or nothing (status 1) if there is none.
reg_value() {
  local out
  out=$(wine_quiet reg query "$1" /v "$2") || return 1
  sed -n "s/^ *$2 \{1,\}REG_[A-Z_]* \{1,\}//p" <<<"$out" | head -n 1
}
reg_key_exists() { wine_quiet reg query "$1" >/dev/null; }

uninstall_key() { echo "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$1"; }
product_key() { echo "HKLM\\Software\\Classes\\Installer\\Products\\$(packed_guid "$1")"; }

# msiexec's log, in whichever width of characters it was written.
read_log() { tr -d '\0\r' <"$1" 2>/dev/null; }

msiexec() {
  local action=$1 package=$2 log=$scratch/msiexec-$3.log
  log "msiexec $action $(basename "$package")"
  wine_quiet msiexec "$action" "$package" /qn /l*v "$(wine_quiet winepath -w "$log")" >/dev/null ||
    { read_log "$log" | tail -n 30; fail "msiexec $action $package failed"; }
}

# Every file of the Windows drive but the ones Windows keeps changing, and
# the folder of Windows Installer's own, which it makes on first use (every
# Windows has it; what is in it still counts).
drive_files() {
  (cd "$drive_c" && find . -path ./windows/temp -prune -o -path ./users/*/Temp -prune -o -print) |
    grep -v -x -F ./windows/Installer | grep -v -i -E '\.log$' | sort
}

# The shortcut in the Start menu's Programs folder: every user's for a
# per-machine package; Wine resolves that folder to the user's own.
find_shortcut() {
  local folder path found=()
  for folder in common_programs programs; do
    path=$(unix_path "$(wine_quiet "$INSTALL_PROBE" folder "$folder")")/Bitmora.lnk
    [ -f "$path" ] && found+=("$path")
  done
  [ ${#found[@]} -le 1 ] || fail "two Start menu shortcuts: ${found[*]}"
  printf '%s' "${found[0]:-}"
}

expect_installed() {
  local version=$1 code=$2 key icon_file shortcut answer
  local exe="$drive_c/Program Files/Bitmora/bitmora.exe"
  [ -f "$exe" ] || fail "$version: no C:\\Program Files\\Bitmora\\bitmora.exe"
  cmp -s "$exe" "$BITMORA_EXE" || fail "$version: the installed bitmora.exe differs from the one built"

  key=$(uninstall_key "$code")
  reg_key_exists "$key" || fail "$version: no entry in the installed programs ($key)"
  for pair in "DisplayName=Bitmora" "DisplayVersion=$version" "Publisher=The Bitmora authors"; do
    answer=$(reg_value "$key" "${pair%%=*}")
    [ "$answer" = "${pair#*=}" ] || fail "$version: installed programs: ${pair%%=*} is '$answer', expected '${pair#*=}'"
  done
  icon_file=$(reg_value "$(product_key "$code")" ProductIcon) || fail "$version: the installed product has no icon"
  [ -f "$(unix_path "$icon_file")" ] || fail "$version: the product's icon $icon_file is missing"

  shortcut=$(find_shortcut)
  [ -n "$shortcut" ] || fail "$version: no Bitmora.lnk in the Start menu's Programs folder"
  answer=$(wine_quiet "$INSTALL_PROBE" shortcut "$(wine_quiet winepath -w "$shortcut")") ||
    fail "$version: cannot read the shortcut $shortcut"
  grep -qx 'Target=C:\\Program Files\\Bitmora\\bitmora.exe' <<<"$answer" ||
    fail "$version: the shortcut does not start C:\\Program Files\\Bitmora\\bitmora.exe: $answer"
  grep -qx "Icon=$(sed 's/[][\\.*^$]/\\&/g' <<<"$icon_file"),0" <<<"$answer" ||
    fail "$version: the shortcut does not show the program's icon ($icon_file): $answer"
  log "$version installed: program, shortcut ($(basename "$(dirname "$shortcut")")), installed programs entry"
}

expect_files_as_before() {
  drive_files >"$scratch/files-after"
  diff "$scratch/files-before" "$scratch/files-after" >"$scratch/files.diff" ||
    fail "$1 left files behind or took some away: $(cat "$scratch/files.diff")"
}

# What Windows Installer keeps of one product: its entry in the installed
# programs, its registration, its icon.
expect_product_gone() {
  local code=$1 what=$2
  ! reg_key_exists "$(uninstall_key "$code")" || fail "$what: still in the installed programs"
  ! reg_key_exists "$(product_key "$code")" || fail "$what: Windows Installer still knows the product"
  [ ! -e "$drive_c/windows/Installer/$code" ] || fail "$what: its icon is still in C:\\windows\\Installer"
}

expect_nothing_left() {
  local code=$1 what=$2
  [ ! -e "$drive_c/Program Files/Bitmora" ] || fail "$what: C:\\Program Files\\Bitmora is still there"
  [ -z "$(find_shortcut)" ] || fail "$what: the Start menu shortcut is still there"
  expect_product_gone "$code" "$what"
  expect_files_as_before "$what"
}

log "a new Wine prefix: $BITMORA_WINE_PREFIX"
"$WINE_RUN" --prepare </dev/null || fail "could not create the Wine prefix"
WINEPREFIX=$BITMORA_WINE_PREFIX wineserver -p 2>/dev/null || true
drive_files >"$scratch/files-before"

# Install, start from the shortcut as the Start menu does, uninstall.
msiexec /i "$MSI" install
expect_installed "$VERSION" "$PRODUCT_CODE"
shortcut=$(find_shortcut)
"$WINE_RUN" start /wait "$(wine_quiet winepath -w "$shortcut")" &
app_pid=$!
log "started the Start menu shortcut, pid $app_pid"
find_window
screenshot "$SHOT"
press_escape_and_expect_exit_0
msiexec /x "$MSI" uninstall
expect_nothing_left "$PRODUCT_CODE" "msiexec /x"

# An older version is replaced, not joined.
msiexec /i "$OLDER_MSI" install-older
expect_installed "$OLDER_VERSION" "$OLDER_PRODUCT_CODE"
msiexec /i "$MSI" upgrade
expect_product_gone "$OLDER_PRODUCT_CODE" "$OLDER_VERSION after the upgrade"
expect_installed "$VERSION" "$PRODUCT_CODE"
# ... and does not replace a later one.
log "msiexec /i $(basename "$OLDER_MSI") over $VERSION"
refusal=$scratch/msiexec-downgrade.log
if wine_quiet msiexec /i "$OLDER_MSI" /qn /l*v "$(wine_quiet winepath -w "$refusal")" >/dev/null; then
  fail "$OLDER_VERSION installed over $VERSION"
fi
# Refused by the launch condition that the later version's presence sets.
read_log "$refusal" | grep -q -F "WIX_DOWNGRADE_DETECTED = $PRODUCT_CODE" ||
  fail "$OLDER_VERSION over $VERSION failed, but not for the later version: $(read_log "$refusal" | tail -n 20)"
expect_product_gone "$OLDER_PRODUCT_CODE" "$OLDER_VERSION refused"
expect_installed "$VERSION" "$PRODUCT_CODE"
msiexec /x "$MSI" uninstall-upgraded
expect_nothing_left "$PRODUCT_CODE" "msiexec /x after the upgrade"

echo "PASS: installer"
