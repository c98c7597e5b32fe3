#!/usr/bin/env bash
# The installed Linux program: `cmake --install` into a prefix of its own,
# the files a desktop looks for in their places, then the program met from
# outside through AT-SPI with real mouse and keys; its layout again at the
# larger desktop text sizes.
#   installed_program_test.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$1
source=$2
prefix="$build/installed"
rm -rf "$prefix"
if ! cmake --install "$build" --prefix "$prefix" >/dev/null; then
  echo "FAILED cmake --install into $prefix"
  exit 1
fi
failed=0
for file in bin/bitmora share/applications/bitmora.desktop \
  share/icons/hicolor/16x16/apps/bitmora.png share/icons/hicolor/32x32/apps/bitmora.png \
  share/icons/hicolor/48x48/apps/bitmora.png share/icons/hicolor/64x64/apps/bitmora.png \
  share/icons/hicolor/128x128/apps/bitmora.png share/icons/hicolor/256x256/apps/bitmora.png \
  share/doc/bitmora/changelog.gz share/doc/bitmora/copyright \
  share/bitmora/icons/number.ico share/bitmora/icons/uk.ico share/bitmora/icons/ro.ico \
  share/metainfo/io.github.bitmora.Bitmora.metainfo.xml share/man/man1/bitmora.1.gz; do
  if [ -f "$prefix/$file" ]; then
    echo "ok     installed $file"
  else
    echo "FAILED installed $file: missing"
    failed=1
  fi
done
# --version and --help answer without a display.
for option in --version --help; do
  if env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/bitmora" "$option" >/dev/null 2>&1; then
    echo "ok     bitmora $option without a display: status 0"
  else
    echo "FAILED bitmora $option without a display: status $?"
    failed=1
  fi
done
mkdir -p "$build/shots"
atspi_test() {
  dbus-run-session -- /usr/bin/python3 "$source/tests/gtk/atspi_test.py" "$prefix/bin/bitmora" "$@" \
    --template "$source/resources/bitmora.rc" --names "$source/app/side_description.h" --shots "$build/shots" 2>&1 |
    grep -v '^dbus-daemon\|^SpiRegistry'
  [ "${PIPESTATUS[0]}" -eq 0 ] || failed=1
}
atspi_test "$build/shots/bitmora-gtk-box.png"
for scale in 1.25 1.5 2.0; do
  atspi_test --text-scale "$scale"
done
exit $failed
