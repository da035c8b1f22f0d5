#!/usr/bin/env bash
# check-ordinals.sh DLL OBJDUMP
#
# The size scanner's exports are a fixed interface: exactly these names at
# these ordinals (callers bind ScanSize_DlgBox by ordinal 4).
set -euo pipefail
export LC_ALL=C

dll=$1
objdump=$2
expected='1 PackList_DlgBox
2 PackList_DlgProc
3 GetInstDllInstance
4 ScanSize_DlgBox'

# "Ordinal Base N", then in the name table "[   i] Name": ordinal = i + N.
actual=$("$objdump" -p "$dll" | awk '
  /Ordinal Base/ { base = $NF }
  /^\[Ordinal\/Name Pointer\] Table/ { on = 1; next }
  on && /^[[:space:]]*$/ { on = 0 }
  on && match($0, /\[[[:space:]]*[0-9]+\]/) {
    index_text = substr($0, RSTART + 1, RLENGTH - 2)
    print index_text + base, $NF
  }' | sort -n)

if [ "$actual" != "$expected" ]; then
  echo "check-ordinals: $dll exports"
  echo "$actual"
  echo "check-ordinals: expected"
  echo "$expected"
  exit 1
fi
echo "check-ordinals: $dll exports the four names at ordinals 1 to 4"
