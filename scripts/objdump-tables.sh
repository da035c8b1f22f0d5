# objdump-tables.sh: the export and import tables of a Windows binary, read
# from `objdump -p`.  Sourced by the checks of the binaries' fixed interfaces
# (tests/wine/check-exports.sh, pelun32/tests/check-ordinals.sh,
# tarvik32/tests/check_ordinals.sh); defines functions only.

# export_table OBJDUMP FILE: "ordinal name" for every named export, by
# ordinal.  objdump lists them under "[Ordinal/Name Pointer] Table" as
# "\t[   i] Name" or, in newer versions, "\t[   i] +base[   o]  0000 Name";
# the ordinal is i plus the "Ordinal Base".
export_table() {
  "$1" -p "$2" | awk '
    /Ordinal Base/ { base = $NF }
    /^\[Ordinal\/Name Pointer\] Table/ { on = 1; next }
    on && /^[[:space:]]*$/ { on = 0 }
    on && match($0, /\[[[:space:]]*[0-9]+\]/) {
      index_text = substr($0, RSTART + 1, RLENGTH - 2)
      print index_text + base, $NF
    }' | sort -n
}

# import_table OBJDUMP FILE DLL: "hint/ordinal name" for every entry FILE
# imports from DLL (named without regard to case); an entry bound by number
# reads "8000000n <none>" in either build (a 64-bit binary's table entry,
# "800000000000000n", is given in the 32-bit form).
import_table() {
  "$1" -p "$2" | awk -v dll="$3" '
    /DLL Name:/ { inside = (tolower($3) == tolower(dll)); next }
    inside && /^\t[0-9a-f]+\t/ {
      entry = $1
      if (length(entry) == 16 && entry ~ /^8000000/) entry = "8" substr(entry, 10)
      print entry, $3
    }'
}
