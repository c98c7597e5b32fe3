#!/usr/bin/env bash
# bitmora.exe's version resource, read back through Windows' own functions
# in Wine, tells project()'s version in the fields Explorer shows in the
# file's properties, and names the product.
# Usage: version_resource.sh REPO INSTALL_PROBE BITMORA_EXE VERSION
set -uo pipefail
[ $# -eq 4 ] || { echo "usage: $0 REPO INSTALL_PROBE BITMORA_EXE VERSION" >&2; exit 2; }
repo=$1 probe=$2 exe=$3 version=$4
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

answer=$("$repo/tools/wine-run" "$probe" version "$(winepath -w "$exe" 2>/dev/null)" </dev/null 2>/dev/null | tr -d '\r') ||
  { echo "FAIL: no version resource in $exe" >&2; exit 1; }
echo "$answer"
field() { sed -n "s/^$1=//p" <<<"$answer"; }

# The fixed part has four numbers: the version and a zero.
expected=(
  "FixedFileVersion=$version.0"
  "FixedProductVersion=$version.0"
  "FileVersion=$version"
  "ProductVersion=$version"
  "ProductName=Bitmora"
  "OriginalFilename=bitmora.exe"
  "FileType=application"
)
for pair in "${expected[@]}"; do
  [ "$(field "${pair%%=*}")" = "${pair#*=}" ] || fail "${pair%%=*} is '$(field "${pair%%=*}")', expected '${pair#*=}'"
done
for name in FileDescription CompanyName LegalCopyright; do
  [[ "$(field "$name")" == *Bitmora* ]] || fail "$name does not name Bitmora: '$(field "$name")'"
done

[ "$status" -eq 0 ] && echo "PASS: version_resource"
exit "$status"
