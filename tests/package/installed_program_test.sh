#!/usr/bin/env bash
# The program as installed: into a prefix that is then moved, or from the
# Debian package unpacked into a root of its own. Either way the installed
# program must run on its own files alone: its libraries, forms and layouts
# found beside it, nothing taken from the build tree.
#
#   installed_program_test.sh prefix|package BUILD_DIR VERSION
# Exit status 77 (a skipped test) when a tool the check needs is missing.
set -euo pipefail

mode=$1 build=$2 version=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset ALMANOR_FORM_DIR ALMANOR_LAYOUT_DIR ALMANOR_PRINT_TO
export ALMANOR_TODAY=1994-08-16

fail() { echo "FAIL: $*" >&2; exit 1; }
skip() { echo "SKIPPED: $*"; exit 77; }
need() { command -v "$1" >/dev/null || skip "$1 is missing (Debian: $2)"; }

# check_installed PREFIX: the program under PREFIX sets up a new data folder,
# runs a script through its forms and passes its own check.
check_installed() {
  local prefix=$1 program=$1/bin/almanor data=$work/data
  [[ -x $program ]] || fail "$program is not installed"
  local host
  host=$(ldd "$program" | sed -n 's/.*libalmanor_core\.so => \([^ ]*\) .*/\1/p')
  [[ -n $host && $(realpath "$host") == "$(realpath "$prefix")/lib/almanor/libalmanor_core.so" ]] ||
    fail "the program does not take its host library from $prefix, but from '$host'"
  [[ $("$program" --version) == "almanor $version" ]] || fail "--version: $("$program" --version)"

  "$program" --data "$data" --script "$here/first_run.alm" || fail "the script run failed"
  local layouts
  layouts=$(find "$data" -maxdepth 1 -name '*.layout' | wc -l)
  [[ $layouts -eq 18 ]] || fail "the new data folder has $layouts layouts, not 18"
  [[ $("$program" --check --data "$data") == "No problems found." ]] || fail "--check found problems"

  local share=$prefix/share id
  id=$(basename "$(ls "$share"/applications/*.desktop)" .desktop)
  [[ -f $share/icons/hicolor/scalable/apps/$id.svg ]] || fail "no icon $id.svg"
  [[ -f $share/doc/almanor/README.md ]] || fail "no README"
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$share/applications/$id.desktop" || fail "desktop entry"
  else
    echo "desktop-file-validate is missing (Debian: desktop-file-utils): entry not validated"
  fi
  if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml" || fail "metainfo"
  else
    echo "appstreamcli is missing (Debian: appstream): metainfo not validated"
  fi
  local warnings
  warnings=$(groff -man -Tutf8 -ww -z "$share/man/man1/almanor.1" 2>&1) || fail "man page: $warnings"
  [[ -z $warnings ]] || fail "man page: $warnings"
}

case $mode in
  prefix)
    cmake --install "$build" --prefix "$work/installed" >/dev/null
    mv "$work/installed" "$work/moved"
    check_installed "$work/moved"
    ;;
  package)
    need dpkg-deb dpkg
    need dpkg-shlibdeps dpkg-dev
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >/dev/null ||
      fail "cpack could not build the package"
    deb=$(ls "$work"/out/*.deb)
    depends=$(dpkg-deb -f "$deb" Depends)
    for library in libqt6widgets6 libqt6gui6 libqt6core6 libqt6svg6 libsqlite3-0; do
      grep -q "$library" <<<"$depends" || fail "the package does not depend on $library: $depends"
    done
    dpkg-deb -x "$deb" "$work/root"
    check_installed "$work/root/usr"
    ;;
  *)
    echo "usage: $0 prefix|package BUILD_DIR VERSION" >&2
    exit 2
    ;;
esac
echo "the installed program ran from its own files"
