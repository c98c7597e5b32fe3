#!/usr/bin/env bash
# The Debian package: it asks for the GTK 3 runtime alone, every library its
# program needs comes with that runtime, it installs into a throwaway root
# with dpkg, its desktop entry and AppStream metadata are valid and name each
# other, `man bitmora` shows its manual page, and the program installed there
# starts, shows its window and ends with status 0 on Esc. Needs a display
# with a window manager.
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
# program runs with this machine's GTK runtime. A machine whose dpkg leaves
# out manual pages (slim container images) installs this one all the same.
install_into_root() {
  dpkg --root="$root" --force-depends --force-not-root --force-script-chrootless \
    --path-include='/usr/share/man/*' -i "$deb" >/dev/null 2>&1
}
check "dpkg installs it into a throwaway root" install_into_root
program="$root/usr/bin/bitmora"
check "the program is installed" [ -x "$program" ]

# What a desktop and a software centre read: both files pass their
# validators, and the metadata's launchable is the installed desktop entry.
desktop="$root/usr/share/applications/bitmora.desktop"
metainfo="$root/usr/share/metainfo/io.github.bitmora.Bitmora.metainfo.xml"
validated() {  # validated COMMAND...: its report shown only when it fails
  local report
  report=$("$@" 2>&1) || { echo "$report"; return 1; }
}
check "desktop-file-validate passes bitmora.desktop" validated desktop-file-validate "$desktop"
check "appstreamcli validate passes the AppStream metadata" validated appstreamcli validate --no-net "$metainfo"
launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo" 2>/dev/null)
check "the metadata launches the installed ${launchable:-(no launchable)}" [ -f "$root/usr/share/applications/$launchable" ]
check "the desktop entry starts bitmora" grep -qx 'Exec=bitmora' "$desktop"

# `man bitmora` finds the installed page, groff formats it without a warning.
page=$(MANPATH="$root/usr/share/man" man -w bitmora 2>/dev/null)
check "man bitmora finds the installed page (${page:-none})" [ "$page" = "$root/usr/share/man/man1/bitmora.1.gz" ]
shown=$(MANPATH="$root/usr/share/man" MANWIDTH=80 LC_ALL=C.UTF-8 man -P cat bitmora 2>/dev/null)
check "man bitmora shows its name and synopsis" grep -q '^ *bitmora - see how signed integers are stored' <<<"$shown"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
check "the manual page formats without warnings${warnings:+ ($warnings)}" [ -z "$warnings" ]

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
