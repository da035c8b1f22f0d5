#!/usr/bin/env bash
# check_ordinals.sh OBJDUMP TARVIK32_DLL LAUNCHER_EXE
#
# The binding by number: tarvik32.dll exports TARVIK32_DlgBox, GetInstDllInstance
# and FMExtensionProc at ordinals 1, 3 and 4 (none at 2) and imports pelun32.dll
# by ordinal 4 only; launcher.exe imports tarvik32.dll by ordinal 1 only and is
# a graphical program for Windows 4.0.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/objdump-tables.sh"
objdump=$1 dll=$2 exe=$3
failed=0
fail() { echo "FAIL: $*"; failed=1; }

want_exports=$'1 TARVIK32_DlgBox\n3 GetInstDllInstance\n4 FMExtensionProc'
got_exports="$(export_table "$objdump" "$dll")"
[ "$got_exports" = "$want_exports" ] || fail "tarvik32.dll exports: $got_exports"
dll_header="$("$objdump" -p "$dll")"
grep -q '+base\[   2\]' <<<"$dll_header" && fail "tarvik32.dll has an entry at ordinal 2"

got="$(import_table "$objdump" "$dll" pelun32.dll)"
[ "$got" = "80000004 <none>" ] || fail "tarvik32.dll imports from pelun32.dll: '$got' (want ordinal 4 only)"
engine_imports="$(import_table "$objdump" "$dll" qrt32.dll)"
[ -n "$engine_imports" ] || fail "tarvik32.dll imports nothing from qrt32.dll"
grep -q '^8000' <<<"$engine_imports" && fail "tarvik32.dll imports qrt32.dll by ordinal"

got="$(import_table "$objdump" "$exe" tarvik32.dll)"
[ "$got" = "80000001 <none>" ] || fail "launcher.exe imports from tarvik32.dll: '$got' (want ordinal 1 only)"
header="$("$objdump" -p "$exe")"
grep -q 'Subsystem.*Windows GUI' <<<"$header" || fail "launcher.exe is not a graphical program"
grep -q 'MajorSubsystemVersion[[:space:]]*4$' <<<"$header" &&
  grep -q 'MinorSubsystemVersion[[:space:]]*0$' <<<"$header" ||
  fail "launcher.exe's subsystem version is not 4.0"

[ "$failed" = 0 ] && echo "ordinal bindings as required"
exit "$failed"
