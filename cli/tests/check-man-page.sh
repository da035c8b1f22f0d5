#!/usr/bin/env bash
# check-man-page.sh PROGRAM MANPAGE: every option the program's --help names
# is in the manual page, and every option of the manual page is in --help.
set -euo pipefail
program=$1 page=$2
help_options=$("$program" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
# In roff a hyphen in an option is written \-.
page_options=$(sed 's/\\-/-/g' "$page" | grep -o -- '--[a-z][a-z-]*' | sort -u)
status=0
for o in $help_options; do
  grep -qx -- "$o" <<<"$page_options" || { echo "not in the manual page: $o"; status=1; }
done
for o in $page_options; do
  grep -qx -- "$o" <<<"$help_options" || { echo "not in --help: $o"; status=1; }
done

# The lengths the manual gives for a list's fields are the ones that hold: a
# name of 127 bytes and a directory of 255 (as the list keeps it, "\" at
# both ends) are listed, one byte more is left out.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
name127=$(printf 'n%.0s' $(seq 123)).txt
dir253=$(printf 'd%.0s' $(seq 253))
mkdir -p "$scratch/tree/$dir253" "$scratch/tree/${dir253}e"
: >"$scratch/tree/$name127" ; : >"$scratch/tree/x$name127"
: >"$scratch/tree/$dir253/in.txt" ; : >"$scratch/tree/${dir253}e/in.txt"
said=$("$program" scan "$scratch/tree" --format=list --save "$scratch/list" 2>&1 || true)
grep -q ': 2 files were not listed: 2 name or path too long' <<<"$said" ||
  { echo "one byte past the fields' lengths was not left out: $said"; status=1; }
mkdir "$scratch/empty"
[ "$("$program" compare "$scratch/list" "$scratch/empty" 2>/dev/null | grep -c '^---R--')" = 2 ] ||
  { echo "what fits the fields was not listed"; status=1; }
page_text=$(sed 's/\\-/-/g' "$page")
for stated in 'name length (1, at most 127)' 'length (2, at most 255)'; do
  grep -qF -- "$stated" <<<"$page_text" || { echo "the manual does not say: $stated"; status=1; }
done
exit $status
