#!/usr/bin/env bash
# The Debian package: it asks for the GTK 3 runtime alone, every library its
# program needs comes with that runtime, it installs into a throwaway root
# with dpkg, and the program installed there starts, shows its window and
# ends with status 0 on Esc. Needs a display with a window manager.
#   package_test.sh PACKAGE.deb
set -uo pipefail
deb=$1
failed=0
check() {  # check WHAT COMMAND...: one line per check
  local what=$1
  shift
  if "$@"; then echo "ok     $what"; else echo "FAILED $what"; failed=1; fi
}

depends=$(dpkg-deb -f "$deb" Depends)
check "the package depends on libgtk-3-0 only (it says: $depends)" [ "$depends" = "libgtk-3-0" ]

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
# The root holds no GTK: dpkg is told to install regardless, and the
# program runs with this machine's GTK runtime.
install_into_root() {
  dpkg --root="$root" --force-depends --force-not-root --force-script-chrootless -i "$deb" >/dev/null 2>&1
}
check "dpkg installs it into a throwaway root" install_into_root
program="$root/usr/bin/bitmora"
check "the program is installed" [ -x "$program" ]

# Every library the program loads belongs to libgtk-3-0 or to what it depends on.
runtime=$(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
  --no-replaces --no-enhances libgtk-3-0 2>/dev/null | grep -v '^ ' | sed 's/:.*//' | sort -u)
outside=""
while read -r library; do
  [ -n "$library" ] || continue
  owner=$( (dpkg -S "$library" || dpkg -S "/usr$library") 2>/dev/null | head -n 1 | sed 's/:.*//')
  grep -qx "${owner:-none}" <<<"$runtime" || outside="$outside $library(${owner:-no package})"
done < <(ldd "$program" | awk '/=>/ {print $3}')
check "every library the program loads comes with libgtk-3-0${outside:+ (not:$outside)}" [ -z "$outside" ]

"$program" &
pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" --name '^Bitmora$' 2>/dev/null | head -n 1)
check "the installed program shows its window" [ -n "$window" ]
if [ -n "$window" ]; then
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  xdotool key Escape
fi
status=124
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || { wait "$pid"; status=$?; break; }
  sleep 0.1
done
kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
check "Esc ends it with status 0 (status $status)" [ "$status" -eq 0 ]
exit $failed
