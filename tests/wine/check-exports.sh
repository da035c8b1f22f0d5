#!/usr/bin/env bash
# check-exports.sh DLL HEADER [OBJDUMP [IMPORTED-DLL ORDINAL...]]
#
# Compares the names a DLL exports (objdump -p) with the functions its header
# declares.  Fails, listing them, when a declared function is not exported or
# an exported name is not declared.
#
# With IMPORTED-DLL and ORDINALs, also checks what the DLL imports from that
# library: exactly those ordinals, and nothing by name.
set -euo pipefail
export LC_ALL=C
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/objdump-tables.sh"

if [ $# -lt 2 ]; then
  echo "usage: $0 DLL HEADER [OBJDUMP [IMPORTED-DLL ORDINAL...]]" >&2
  exit 2
fi
dll=$1
header=$2
objdump=${3:-i686-w64-mingw32-objdump}
imported=${4:-}
shift $(($# < 4 ? $# : 4))
wanted_ordinals=("$@")

[ -f "$dll" ] || { echo "check-exports: no such DLL: $dll" >&2; exit 1; }
[ -f "$header" ] || { echo "check-exports: no such header: $header" >&2; exit 1; }
command -v "$objdump" >/dev/null 2>&1 || { echo "check-exports: $objdump not found" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Exported names, whatever their ordinals.
export_table "$objdump" "$dll" | awk '{ print $2 }' | sort -u >"$tmp/exports"

# Declared functions: at file level (outside braces, the extern "C" block
# aside), a statement that is not a typedef and whose first "(" follows an
# identifier declares the function of that name.  Comments, preprocessor lines
# (with their continuations), string literals and attributes are removed
# first; declarations may run across lines.
perl -0777 -ne '
  s{/\*.*?\*/}{ }gs;                 # block comments
  s{//[^\n]*}{}g;                    # line comments
  s{^[ \t]*#(?:[^\n]*\\\n)*[^\n]*}{}mg;  # preprocessor lines
  s{extern\s+"C"\s*\{}{ }g;          # the extern "C" block opens no scope
  s{"(?:[^"\\]|\\.)*"}{""}g;         # string literals
  s{__attribute__\s*\(\((?:[^()]|\((?:[^()]|\([^()]*\))*\))*\)\)}{ }g;
  s{__declspec\s*\([^()]*(?:\([^()]*\))?[^()]*\)}{ }g;
  my ($depth, $stmt) = (0, "");
  my %kw = map { $_ => 1 } qw(if while for switch return sizeof void int char
    short long unsigned signed const volatile struct union enum static extern
    inline typedef __cdecl __stdcall WINAPI);
  for my $c (split //) {
    if ($c eq "{") { $depth++; $stmt = "" if $depth == 1; next }
    if ($c eq "}") { $depth-- if $depth > 0; $stmt = ""; next }
    next if $depth > 0;
    if ($c eq ";") {
      my $s = $stmt; $stmt = "";
      next if $s =~ /^\s*typedef\b/;
      next unless $s =~ /^\s*([A-Za-z_][\w\s\*]*?)\b([A-Za-z_]\w*)\s*\(/s;
      my $name = $2;
      next if $kw{$name};
      print "$name\n";
      next;
    }
    $stmt .= $c;
  }
' "$header" | sort -u >"$tmp/declared"

missing=$(comm -23 "$tmp/declared" "$tmp/exports")
extra=$(comm -13 "$tmp/declared" "$tmp/exports")
ndecl=$(wc -l <"$tmp/declared")
nexp=$(wc -l <"$tmp/exports")

echo "check-exports: $header declares $ndecl functions; $(basename "$dll") exports $nexp names"
status=0
if [ "$ndecl" -eq 0 ]; then
  echo "check-exports: FAIL: found no function declaration in $header"
  status=1
fi
if [ -n "$missing" ]; then
  echo "check-exports: FAIL: declared in $(basename "$header") but not exported by $(basename "$dll"):"
  sed 's/^/  /' <<<"$missing"
  status=1
fi
if [ -n "$extra" ]; then
  echo "check-exports: FAIL: exported by $(basename "$dll") but not declared in $(basename "$header"):"
  sed 's/^/  /' <<<"$extra"
  status=1
fi
[ "$status" -eq 0 ] && echo "check-exports: OK, the exports match the header"

# Imports from one library: an entry bound by number reads "8000000n <none>"
# (n the ordinal in hexadecimal), one bound by name "<hint> <name>".
if [ -n "$imported" ]; then
  import_table "$objdump" "$dll" "$imported" | awk '
    function hex(text,   i, value) {
      value = 0
      for (i = 1; i <= length(text); i++)
        value = value * 16 + index("0123456789abcdef", tolower(substr(text, i, 1))) - 1
      return value
    }
    $2 == "<none>" { print "ordinal " hex(substr($1, 2)); next }
    { print "name " $2 }
  ' | sort -u >"$tmp/imports"
  printf 'ordinal %s\n' "${wanted_ordinals[@]}" | sort -u >"$tmp/wanted-imports"
  if cmp -s "$tmp/imports" "$tmp/wanted-imports"; then
    echo "check-exports: OK, $(basename "$dll") imports from $imported exactly: ${wanted_ordinals[*]}"
  else
    echo "check-exports: FAIL: $(basename "$dll") imports from $imported:"
    sed 's/^/  /' "$tmp/imports"
    echo "  instead of exactly the ordinals ${wanted_ordinals[*]}"
    status=1
  fi
fi
exit "$status"
