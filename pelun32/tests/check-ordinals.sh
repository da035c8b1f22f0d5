#!/usr/bin/env bash
# check-ordinals.sh DLL OBJDUMP
#
# The size scanner's exports are a fixed interface: exactly these names at
# these ordinals (callers bind ScanSize_DlgBox by ordinal 4).
set -euo pipefail
export LC_ALL=C
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/objdump-tables.sh"

dll=$1
objdump=$2
expected='1 PackList_DlgBox
2 PackList_DlgProc
3 GetInstDllInstance
4 ScanSize_DlgBox'

actual=$(export_table "$objdump" "$dll")

if [ "$actual" != "$expected" ]; then
  echo "check-ordinals: $dll exports"
  echo "$actual"
  echo "check-ordinals: expected"
  echo "$expected"
  exit 1
fi
echo "check-ordinals: $dll exports the four names at ordinals 1 to 4"
