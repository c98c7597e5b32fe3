# Sourced by every script that runs Wine: the build's own prefix (64-bit),
# quiet, without the .NET and HTML installers that a new prefix would offer,
# and without Wine's menu builder, which would copy the shortcuts that an
# installer makes into the desktop's menus of whoever runs the tests.
export WINEPREFIX="${BITMORA_WINE_PREFIX:-$repo/build/wine-prefix}"
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
