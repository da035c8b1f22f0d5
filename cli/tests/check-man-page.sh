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
exit $status
