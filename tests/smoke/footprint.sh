#!/usr/bin/env bash
# The shipped program is one self-contained file: a stripped GUI program of at
# most 256 KB that imports only DLLs that come with Windows (no MinGW runtime
# DLLs beside it).
# Usage: footprint.sh BITMORA_EXE OBJDUMP
set -uo pipefail
[ $# -eq 2 ] || { echo "usage: $0 BITMORA_EXE OBJDUMP" >&2; exit 2; }
exe=$1
objdump=$2
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

size=$(stat -c %s "$exe") || exit 1
echo "size: $size bytes"
[ "$size" -le 262144 ] || fail "bitmora.exe is $size bytes, more than 256 KB"

headers=$("$objdump" -p "$exe") || exit 1
grep -q 'Subsystem.*(Windows GUI)' <<<"$headers" || fail "bitmora.exe is not a GUI-subsystem program"

# DLLs that every 64-bit Windows has in its system folder.
system_dlls=" kernel32.dll user32.dll comctl32.dll gdi32.dll msvcrt.dll advapi32.dll shell32.dll ntdll.dll "
while read -r dll; do
  echo "imports: $dll"
  lower=$(tr '[:upper:]' '[:lower:]' <<<"$dll")
  [[ "$system_dlls" == *" $lower "* ]] || fail "bitmora.exe imports $dll, which Windows does not ship"
done < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers")

"$objdump" -t "$exe" | grep -q 'no symbols' || fail "bitmora.exe is not stripped"

[ "$status" -eq 0 ] && echo "PASS: footprint"
exit "$status"
