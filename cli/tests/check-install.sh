#!/usr/bin/env bash
# check-install.sh BUILD: what `cmake --install BUILD --prefix P` puts in P
# runs from there, and from wherever P is moved, with nothing of the build
# tree on any library path: the version, and a compare of two small trees.
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
mv "$scratch/prefix" "$scratch/moved"
program=$scratch/moved/bin/tarvik
unset LD_LIBRARY_PATH
"$program" --version >/dev/null
mkdir -p "$scratch/a/sub" "$scratch/b/sub"
printf 'one\n' >"$scratch/a/sub/same.txt"
printf 'one\n' >"$scratch/b/sub/same.txt"
printf 'left\n' >"$scratch/a/gone.txt"
status=0
found=$("$program" compare "$scratch/a" "$scratch/b") || status=$?
expected='---R--  gone.txt'
if [ "$status" -ne 1 ] || [ "$found" != "$expected" ]; then
  echo "the installed program's compare gave exit $status and:"
  echo "$found"
  echo "expected exit 1 and: $expected"
  exit 1
fi
[ -f "$scratch/moved/share/man/man1/tarvik.1" ] || { echo "no manual page installed"; exit 1; }
