#!/usr/bin/env bash
# check_ordinals.sh OBJDUMP TARVIK32_DLL LAUNCHER_EXE
#
# The binding by number: tarvik32.dll exports TARVIK32_DlgBox, GetInstDllInstance
# and FMExtensionProc at ordinals 1, 3 and 4 (none at 2) and imports pelun32.dll
# by ordinal 4 only; launcher.exe imports tarvik32.dll by ordinal 1 only and is
# a graphical program for Windows 4.0.
set -uo pipefail
objdump=$1 dll=$2 exe=$3
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# "ordinal name" for every named export (ordinal = index + base).
exports() {
  "$objdump" -p "$1" | awk '
    /Ordinal Base/ { base = $NF }
    /^\[Ordinal\/Name Pointer\] Table/ { names = 1; next }
    names && /^\t\[/ { gsub(/[\[\]]/, ""); print $1 + base, $2; next }
    names && !/^\t/ { names = 0 }'
}

# The import entries of one DLL: one "hint/ordinal name" line each.
imports_from() {
  "$objdump" -p "$1" | awk -v dll="$2" '
    /DLL Name:/ { inside = (tolower($3) == tolower(dll)); next }
    inside && /^\t[0-9a-f]+\t/ { print $1, $3 }'
}

want_exports=$'1 TARVIK32_DlgBox\n3 GetInstDllInstance\n4 FMExtensionProc'
got_exports="$(exports "$dll" | sort -n)"
[ "$got_exports" = "$want_exports" ] || fail "tarvik32.dll exports: $got_exports"
dll_header="$("$objdump" -p "$dll")"
grep -q '+base\[   2\]' <<<"$dll_header" && fail "tarvik32.dll has an entry at ordinal 2"

got="$(imports_from "$dll" pelun32.dll)"
[ "$got" = "80000004 <none>" ] || fail "tarvik32.dll imports from pelun32.dll: '$got' (want ordinal 4 only)"
engine_imports="$(imports_from "$dll" qrt32.dll)"
[ -n "$engine_imports" ] || fail "tarvik32.dll imports nothing from qrt32.dll"
grep -q '^8000' <<<"$engine_imports" && fail "tarvik32.dll imports qrt32.dll by ordinal"

got="$(imports_from "$exe" tarvik32.dll)"
[ "$got" = "80000001 <none>" ] || fail "launcher.exe imports from tarvik32.dll: '$got' (want ordinal 1 only)"
header="$("$objdump" -p "$exe")"
grep -q 'Subsystem.*Windows GUI' <<<"$header" || fail "launcher.exe is not a graphical program"
grep -q 'MajorSubsystemVersion[[:space:]]*4$' <<<"$header" &&
  grep -q 'MinorSubsystemVersion[[:space:]]*0$' <<<"$header" ||
  fail "launcher.exe's subsystem version is not 4.0"

[ "$failed" = 0 ] && echo "ordinal bindings as required"
exit "$failed"
