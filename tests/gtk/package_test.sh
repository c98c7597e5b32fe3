#!/usr/bin/env bash
# The Debian package as Debian expects it: lintian finds no error and no
# warning in it, its dependencies are what dpkg-shlibdeps finds in its
# program and every library the program loads comes with them; it carries
# its changelog and a machine-readable copyright file, installs into a
# throwaway root with dpkg, its desktop entry and AppStream metadata pass
# their validators and name each other and the icon at every size of the
# theme, `man bitmora` shows its manual page, and the program installed
# there answers --version and --help without a display, starts, shows its
# window and ends with status 0 on Esc. Needs a display with a window
# manager.
#   package_test.sh PACKAGE.deb
set -uo pipefail
deb=$1
failed=0
check() {  # check WHAT COMMAND...: one line per check
  local what=$1
  shift
  if "$@"; then echo "ok     $what"; else echo "FAILED $what"; failed=1; fi
}
version=$(dpkg-deb -f "$deb" Version)

# lintian: every error and warning fails; what it only notes is shown.
# (Run as root it warns about that on its standard error.)
hints=$(lintian --display-info --pedantic --display-experimental "$deb" 2>/dev/null)
errors=$(grep '^[EW]: ' <<<"$hints")
grep -v '^[EW]: ' <<<"$hints" | sed '/^$/d; s/^/note   lintian: /'
check "lintian finds no error or warning in the package${errors:+:$'\n'$errors}" [ -z "$errors" ]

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

# The dependencies: what dpkg-shlibdeps computes from the program as
# packaged, nothing written by hand, and so libc6 and the GTK 3 runtime.
depends=$(dpkg-deb -f "$deb" Depends)
shlibdeps() {
  local work="$root/shlibdeps"
  mkdir -p "$work/debian/bitmora/usr/bin"
  printf 'Source: bitmora\n\nPackage: bitmora\nArchitecture: any\n' >"$work/debian/control"
  cp "$program" "$work/debian/bitmora/usr/bin/"
  (cd "$work" && dpkg-shlibdeps -O -e debian/bitmora/usr/bin/bitmora 2>/dev/null) | sed -n 's/^shlibs:Depends=//p'
}
computed=$(shlibdeps)
differs=""
[ "$computed" = "$depends" ] || differs="; dpkg-shlibdeps: ${computed:-nothing}"
check "the package depends on what dpkg-shlibdeps computes ($depends$differs)" [ -z "$differs" ]
for package in libc6 libgtk-3-0; do
  check "the package depends on $package" grep -qE "(^|, )$package( |,|$)" <<<"$depends"
done

# The changelog and the copyright file where Debian keeps them: the
# changelog as dpkg reads it, compressed without a name or a time, its
# newest entry the package's version; the copyright file machine-readable,
# naming the authors and saying that no license has been granted.
doc="$root/usr/share/doc/bitmora"
check "changelog.gz is a whole gzip file" gzip -t "$doc/changelog.gz"
header=$(head -c 8 "$doc/changelog.gz" 2>/dev/null | od -An -tx1 | tr -d ' \n')
check "changelog.gz has no name and no time in its header ($header)" [ "${header:6:10}" = "0000000000" ]
zcat "$doc/changelog.gz" >"$root/changelog" 2>/dev/null
newest=$(dpkg-parsechangelog -l "$root/changelog" -S Version 2>/dev/null)
check "the changelog's newest entry is the package's version ($newest)" [ "$newest" = "$version" ]
copyright="$doc/copyright"
check "the copyright file is machine-readable" \
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright"
check "the copyright file names the Bitmora authors" grep -q '^Copyright: .*the Bitmora authors$' "$copyright"
check "the copyright file says no license has been granted" grep -q 'No license has been granted yet' "$copyright"

# --version and --help answer on standard output with status 0, on a
# console without any display.
answer() {  # answer OPTION: the installed program's output, then its status
  env -u DISPLAY -u WAYLAND_DISPLAY "$program" "$1" 2>&1
  echo "status $?"
}
shown=$(answer --version)
check "bitmora --version without a display prints \"bitmora $version\" (${shown//$'\n'/; })" \
  [ "$shown" = "bitmora $version"$'\n'"status 0" ]
shown=$(answer --help)
check "bitmora --help without a display prints its usage" \
  grep -q '^Usage: bitmora \[--help | --version\]$' <<<"$shown"
check "bitmora --help ends with status 0 ($(tail -n 1 <<<"$shown"))" [ "$(tail -n 1 <<<"$shown")" = "status 0" ]

# What a desktop and a software centre read: both files pass their
# validators, pedantic ones included, and the metadata's launchable is the
# installed desktop entry; the icon they name is in the theme at each size.
desktop="$root/usr/share/applications/bitmora.desktop"
metainfo="$root/usr/share/metainfo/io.github.bitmora.Bitmora.metainfo.xml"
report=$(desktop-file-validate "$desktop" 2>&1)
status=$?
check "desktop-file-validate reports nothing in bitmora.desktop${report:+ ($report)}" [ "$status:$report" = "0:" ]
report=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1)
status=$?
errors=$(grep '^[EW]: ' <<<"$report")
grep '^[IP]: ' <<<"$report" | sed 's/^/note   appstreamcli: /'
check "appstreamcli validate --pedantic finds no error or warning in the metadata${errors:+:$'\n'$errors}" \
  [ "$status:$errors" = "0:" ]
launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo" 2>/dev/null)
check "the metadata launches the installed ${launchable:-(no launchable)}" [ -f "$root/usr/share/applications/$launchable" ]
check "the desktop entry starts bitmora" grep -qx 'Exec=bitmora' "$desktop"
check "the desktop entry shows the icon bitmora" grep -qx 'Icon=bitmora' "$desktop"
check "the metadata shows the icon bitmora" grep -q '<icon type="stock">bitmora</icon>' "$metainfo"
# The program speaks English and Romanian, and so do both files.
for wanted in "$desktop:^Name\[ro\]=" "$desktop:^Comment\[ro\]=" "$desktop:^Keywords\[ro\]=" \
  "$metainfo:<summary xml:lang=\"ro\">" "$metainfo:<p xml:lang=\"ro\">"; do
  check "$(basename "${wanted%%:*}") has ${wanted#*:}" grep -q "${wanted#*:}" "${wanted%%:*}"
done
for size in 16 32 48 64 128 256; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/bitmora.png"
  measured=$(identify -format '%wx%h' "$icon" 2>/dev/null)
  check "the theme has bitmora at ${size}x${size} (${measured:-none})" [ "$measured" = "${size}x${size}" ]
done

# `man bitmora` finds the installed page, groff formats it without a warning.
page=$(MANPATH="$root/usr/share/man" man -w bitmora 2>/dev/null)
check "man bitmora finds the installed page (${page:-none})" [ "$page" = "$root/usr/share/man/man1/bitmora.1.gz" ]
shown=$(MANPATH="$root/usr/share/man" MANWIDTH=80 LC_ALL=C.UTF-8 man -P cat bitmora 2>/dev/null)
check "man bitmora shows its name and synopsis" grep -q '^ *bitmora - see how signed integers are stored' <<<"$shown"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
check "the manual page formats without warnings${warnings:+ ($warnings)}" [ -z "$warnings" ]

# Every library the program loads belongs to a package it depends on, or
# to what those depend on.
dependencies=$(sed 's/ ([^)]*)//g; s/, /\n/g; s/ *|.*//' <<<"$depends")
# shellcheck disable=SC2086 # one name a word
runtime=$(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
  --no-replaces --no-enhances $dependencies 2>/dev/null | grep -v '^ ' | sed 's/:.*//' | sort -u)
outside=""
while read -r library; do
  [ -n "$library" ] || continue
  owner=$( (dpkg -S "$library" || dpkg -S "/usr$library") 2>/dev/null | head -n 1 | sed 's/:.*//')
  grep -qx "${owner:-none}" <<<"$runtime" || outside="$outside $library(${owner:-no package})"
done < <(ldd "$program" | awk '/=>/ {print $3}')
check "every library the program loads comes with its dependencies${outside:+ (not:$outside)}" [ -z "$outside" ]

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
