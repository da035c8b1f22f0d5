#!/usr/bin/env bash
# check-package.sh SOURCE_DIR BUILD_DIR LAUNCH_CHECK_EXE
#
# The release zip of the Windows build in BUILD_DIR (already built):
#   1. two package runs give the same bytes, though the second one sees newer
#      file times and another time zone;
#   2. the zip holds exactly the release's files, in one folder;
#   3. unpacked into C:\ of a new Wine prefix of its own (nothing of the
#      build and nothing of other tests in it), launcher.exe starts from there
#      and shows its main dialog (launch_check.exe).
# Works in BUILD_DIR/package-test, made anew; removed when everything passed.
set -euo pipefail

[ $# -eq 3 ] || { echo "usage: $0 SOURCE_DIR BUILD_DIR LAUNCH_CHECK_EXE" >&2; exit 2; }
source_dir=$1 build_dir=$2 launch_check=$3
work="$build_dir/package-test"
fail() { echo "check-package: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"

# ---- 1. the same bytes twice ---------------------------------------------------
"$source_dir/scripts/package.sh" --from "$build_dir" --out "$work/first" >"$work/first.log"
touch "$build_dir"/bin/*.dll "$build_dir"/bin/*.exe
TZ=Pacific/Kiritimati "$source_dir/scripts/package.sh" --from "$build_dir" --out "$work/second" \
  >"$work/second.log"
zips=("$work"/first/tarvik-*-win32.zip)
[ ${#zips[@]} -eq 1 ] && [ -f "${zips[0]}" ] || fail "no zip written: $(cat "$work/first.log")"
zip_name="$(basename "${zips[0]}")"
cmp "$work/first/$zip_name" "$work/second/$zip_name" || fail "two package runs gave different zips"
grep -q "$(sha256sum "${zips[0]}" | cut -d' ' -f1)" "$work/first.log" || fail "the SHA-256 was not printed"

# ---- 2. what it holds ---------------------------------------------------------------
version="$(awk '$1 == "version" { print $2 }' "$build_dir/release.txt")"
[ "$zip_name" = "tarvik-$version-win32.zip" ] || fail "zip named $zip_name for version $version"
expected="$( (awk '$1 == "binary" { print $2 }' "$build_dir/release.txt"
              find "$build_dir/bin" -maxdepth 1 -type f \( -iname tarvik.hlp -o -iname tarvik.cnt \) -printf '%f\n' 
              echo README.txt; echo LICENSE.txt) | sed "s|^|tarvik-$version/|" | LC_ALL=C sort)"
held="$(python3 -c 'import sys, zipfile; print("\n".join(zipfile.ZipFile(sys.argv[1]).namelist()))' \
          "${zips[0]}" | LC_ALL=C sort)"
[ "$held" = "$expected" ] || fail "the zip holds
$held
and not
$expected"

# ---- 3. started from its own folder in a new prefix -------------------------------------
zip_path="${zips[0]}"
export zip_path launch_check version
WINEPREFIX_DIR="$work/prefix" "$source_dir/scripts/wine-harness.sh" sh -c '
  python3 -m zipfile -e "$zip_path" "$WINEPREFIX/drive_c" &&
  wine "$launch_check" "C:\\tarvik-$version"' || fail "launcher.exe from the unpacked zip failed"

rm -rf "$work"
echo "check-package: $zip_name: the same bytes twice, the release's files, starts from C:\\tarvik-$version"
