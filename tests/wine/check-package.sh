#!/usr/bin/env bash
# check-package.sh contents SOURCE_DIR BUILD_DIR
# check-package.sh starts SOURCE_DIR BUILD_DIR LAUNCH_CHECK_EXE
#
# The release zip of the Windows build in BUILD_DIR (already built; either
# architecture, as its release.txt names it).
#   contents (reads files only, runs no Windows program):
#     1. two package runs give the same bytes, though the second one sees
#        newer file times and another time zone;
#     2. the zip, tarvik-VERSION-ARCH.zip, holds exactly the release's files,
#        in one folder, and its README names its own architecture;
#   starts:
#     3. unpacked into C:\ of a new Wine prefix of its own (nothing of the
#        build and nothing of other tests in it), launcher.exe starts from
#        there and shows its main dialog (launch_check.exe).
# Works in BUILD_DIR/package-test-MODE, made anew; removed when it passed.
set -euo pipefail

usage() { echo "usage: $0 contents SOURCE_DIR BUILD_DIR | starts SOURCE_DIR BUILD_DIR LAUNCH_CHECK_EXE" >&2; exit 2; }
[ $# -ge 3 ] || usage
mode=$1 source_dir=$2 build_dir=$3
case "$mode" in
  contents) [ $# -eq 3 ] || usage ;;
  starts) [ $# -eq 4 ] || usage; launch_check=$4 ;;
  *) usage ;;
esac
work="$build_dir/package-test-$mode"
fail() { echo "check-package: $*" >&2; exit 1; }

version="$(awk '$1 == "version" { print $2 }' "$build_dir/release.txt")"
arch="$(awk '$1 == "arch" { print $2 }' "$build_dir/release.txt")"
zip_name="tarvik-$version-$arch.zip"

rm -rf "$work"
mkdir -p "$work"

package() {  # OUT [ENV...]: packages the build into OUT, its output in OUT.log
  local out=$1
  shift
  env "$@" "$source_dir/scripts/package.sh" --from "$build_dir" --out "$out" >"$out.log" ||
    fail "package.sh failed: $(cat "$out.log")"
  [ -f "$out/$zip_name" ] || fail "no $zip_name written: $(ls "$out")"
}

if [ "$mode" = contents ]; then
  # ---- 1. the same bytes twice -------------------------------------------------
  package "$work/first"
  touch "$build_dir"/bin/*.dll "$build_dir"/bin/*.exe
  package "$work/second" TZ=Pacific/Kiritimati
  cmp "$work/first/$zip_name" "$work/second/$zip_name" || fail "two package runs gave different zips"
  grep -q "$(sha256sum "$work/first/$zip_name" | cut -d' ' -f1)" "$work/first.log" ||
    fail "the SHA-256 was not printed"

  # ---- 2. what it holds ----------------------------------------------------------
  expected="$( (awk '$1 == "binary" { print $2 }' "$build_dir/release.txt"
                find "$build_dir/bin" -maxdepth 1 -type f \( -iname tarvik.hlp -o -iname tarvik.cnt \) -printf '%f\n'
                echo README.txt; echo LICENSE.txt) | sed "s|^|tarvik-$version/|" | LC_ALL=C sort)"
  held="$(python3 -c 'import sys, zipfile; print("\n".join(zipfile.ZipFile(sys.argv[1]).namelist()))' \
            "$work/first/$zip_name" | LC_ALL=C sort)"
  [ "$held" = "$expected" ] || fail "the zip holds
$held
and not
$expected"
  bits="${arch#win}"
  readme="$(python3 -c 'import sys, zipfile; print(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]).decode("ascii"))' \
              "$work/first/$zip_name" "tarvik-$version/README.txt")"
  grep -q "^Tarvik $version for $bits-bit Windows" <<<"$readme" || fail "the README's title is not for $bits-bit Windows"
  grep -q "this is the $arch one" <<<"$readme" || fail "the README does not say which zip it is in"
  if grep -q '@[A-Z_]*@' <<<"$readme"; then fail "the README keeps a placeholder"; fi

  rm -rf "$work"
  echo "check-package: $zip_name: the same bytes twice, the release's files"
  exit 0
fi

# ---- 3. started from its own folder in a new prefix -------------------------------------
package "$work/zip"
zip_path="$work/zip/$zip_name"
wine_exec="$source_dir/scripts/wine-exec.sh"
export zip_path launch_check version wine_exec
HARNESS_ARCH="$arch" WINEPREFIX_DIR="$work/prefix" "$source_dir/scripts/wine-harness.sh" sh -c '
  python3 -m zipfile -e "$zip_path" "$WINEPREFIX/drive_c" &&
  "$wine_exec" "$launch_check" "C:\\tarvik-$version"' || fail "launcher.exe from the unpacked zip failed"

rm -rf "$work"
echo "check-package: $zip_name starts from C:\\tarvik-$version"
