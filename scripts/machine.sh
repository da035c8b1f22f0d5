# machine.sh: what this machine can run, for the scripts that build and run
# the Windows builds.  Sourced; defines functions only.
#
# Some machines execute 64-bit programs only: their kernel refuses every
# 32-bit Linux executable, and 32-bit Wine is one, so no 32-bit Windows
# program can run there.  Emulation (qemu-user through binfmt_misc) is not
# taken as running: it is far too slow to test with and breaks inside Wine's
# loader.
#
#   probe_32bit           runs a tiny i386 program once and writes the answer
#                         to build/machine/executes-32bit ("yes" or "no: WHY");
#                         says what it found
#   windows_32bit_runs    true when 32-bit Windows programs can run here: the
#                         answer recorded by probe_32bit (probing first when
#                         there is none), unless TARVIK_64BIT_ONLY=1 forces
#                         the 64-bit-only path
#   windows_32bit_reason  why not, in words (after windows_32bit_runs failed)
#   windows_program_arch FILE
#                         win32 or win64 for a Windows program or library (its
#                         PE header's machine), nothing for anything else
#   wine_loader ARCH      the Wine loader for ARCH: /usr/lib/wine/wine64 for
#                         win64, the 32-bit /usr/lib/wine/wine for win32.  Not
#                         the wine command: it starts the 32-bit loader first,
#                         which fails where 32-bit programs cannot run
#
# Environment: TARVIK_64BIT_ONLY=1 takes the 64-bit-only path on any machine.

machine_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
machine_record="$machine_root/build/machine/executes-32bit"

# An i386 Linux program of 96 bytes, made of no library: one ELF header, one
# program header and "exit(42)" through int 0x80.
write_i386_probe() {
  printf '\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00'          >"$1"  # ident
  printf '\x02\x00\x03\x00\x01\x00\x00\x00\x54\x80\x04\x08'                  >>"$1" # exec, i386, entry
  printf '\x34\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00'                  >>"$1" # phoff, shoff, flags
  printf '\x34\x00\x20\x00\x01\x00\x00\x00\x00\x00\x00\x00'                  >>"$1" # sizes, one segment
  printf '\x01\x00\x00\x00\x00\x00\x00\x00\x00\x80\x04\x08\x00\x80\x04\x08'  >>"$1" # load from 0
  printf '\x60\x00\x00\x00\x60\x00\x00\x00\x05\x00\x00\x00\x00\x10\x00\x00'  >>"$1" # 96 bytes, r-x
  printf '\xbb\x2a\x00\x00\x00\xb8\x01\x00\x00\x00\xcd\x80'                  >>"$1" # exit(42)
  chmod +x "$1"
}

# An enabled binfmt_misc entry that hands i386 programs to an emulator.
i386_emulator_registered() {
  local entry
  for entry in /proc/sys/fs/binfmt_misc/*; do
    [ -f "$entry" ] && grep -qx enabled "$entry" 2>/dev/null &&
      grep -q '^interpreter .*qemu-i386' "$entry" 2>/dev/null && return 0
  done
  return 1
}

probe_32bit() {
  local dir probe rc answer
  mkdir -p "$(dirname "$machine_record")" || return 1
  dir="$(mktemp -d)" || return 1
  probe="$dir/probe-i386"
  write_i386_probe "$probe"
  rc=0
  "$probe" >/dev/null 2>&1 || rc=$?
  rm -rf "$dir"
  if [ "$rc" -ne 42 ]; then
    answer="no: this machine cannot execute 32-bit programs (the kernel refused an i386 program)"
  elif i386_emulator_registered; then
    answer="no: 32-bit programs run here only under emulation (binfmt_misc: qemu-i386), too slow to test with"
  else
    answer="yes"
  fi
  echo "$answer" >"$machine_record"
  if [ "$answer" = yes ]; then
    echo "machine: 32-bit programs execute natively here: both Windows builds can run"
  else
    echo "machine: ${answer#no: }: the 64-bit Windows build only"
  fi
}

windows_32bit_runs() {
  [ "${TARVIK_64BIT_ONLY:-0}" = 1 ] && return 1
  [ -s "$machine_record" ] || probe_32bit >&2 || return 1
  [ "$(cat "$machine_record")" = yes ]
}

windows_32bit_reason() {
  if [ "${TARVIK_64BIT_ONLY:-0}" = 1 ]; then
    echo "TARVIK_64BIT_ONLY=1 forces the 64-bit-only path"
  elif [ -s "$machine_record" ] && [ "$(cat "$machine_record")" != yes ]; then
    sed -n '1s/^no: //p' "$machine_record"
  else
    echo "32-bit programs can run here"
  fi
}

windows_program_arch() {
  local file=$1 header machine
  [ -f "$file" ] || return 0
  [ "$(head -c 2 "$file" 2>/dev/null)" = MZ ] || return 0
  header="$(od -An -tu4 -j60 -N4 "$file" 2>/dev/null | tr -d ' ')"
  [ -n "$header" ] || return 0
  [ "$(od -An -c -j"$header" -N4 "$file" 2>/dev/null | tr -d ' ')" = 'PE\0\0' ] || return 0
  machine="$(od -An -tx2 -j$((header + 4)) -N2 "$file" 2>/dev/null | tr -d ' ')"
  case "$machine" in
    014c) echo win32 ;;
    8664) echo win64 ;;
  esac
}

wine_loader() {
  if [ "$1" = win64 ]; then echo /usr/lib/wine/wine64; else echo /usr/lib/wine/wine; fi
}
