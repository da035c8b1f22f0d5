#!/usr/bin/env bash
# check-large-address.sh OBJDUMP PROGRAM...
#
# Every program given is linked large-address-aware: a 32-bit process may
# then use up to 4 GB of address space on a 64-bit Windows (2 GB without the
# flag), which is what lets the comparer hold millions of files.
set -euo pipefail
export LC_ALL=C
objdump=$1
shift
failed=0
for program in "$@"; do
  headers=$("$objdump" -p "$program")
  if ! grep -qi "large address aware" <<<"$headers"; then
    echo "check-large-address: $program is not linked --large-address-aware" >&2
    failed=1
  fi
done
exit $failed
