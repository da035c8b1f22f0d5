#!/usr/bin/env bash
# wine-exec.sh PROGRAM [ARGS...]
#
# Starts a Windows program under Wine and returns its exit code (Wine passes
# it through): the one place where Wine programs start, the CMake
# cross-compiling emulator of both Windows builds among them.
#
# The loader fits the program: a 64-bit program (its PE header says so) runs
# under wine64; a 32-bit one under the 32-bit loader, and only where 32-bit
# programs run at all (scripts/machine.sh; elsewhere it is refused at once,
# exit 125, never emulated).  A program of Wine's own given by name
# (wineboot, reg, cmd, explorer.exe, taskkill, ...) runs under the loader of
# the prefix's architecture.
#
# Inside scripts/wine-harness.sh (WINEPREFIX set by it) it runs the program
# with the harness's environment; alone it runs itself inside the harness,
# which sets up a prefix of the program's architecture and a display first
# (WINEPREFIX_DIR chooses the prefix; a WINEPREFIX of your own is not used).
set -uo pipefail

if [ $# -eq 0 ]; then
  echo "usage: $0 PROGRAM [ARGS...]" >&2
  exit 2
fi

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/machine.sh"
arch="$(windows_program_arch "$1")"

# Outside a harness (no WINEPREFIX, or one that no harness set up, such as
# ~/.wine of the user's), the harness comes first.
if [ -z "${WINEPREFIX:-}" ] || [ "${TARVIK_WINE_HARNESS:-}" != "$WINEPREFIX" ]; then
  HARNESS_ARCH="${HARNESS_ARCH:-$arch}" exec "$here/wine-harness.sh" "$here/wine-exec.sh" "$@"
fi

arch="${arch:-${TARVIK_WINE_ARCH:-win32}}"
if [ "$arch" = win32 ] && ! windows_32bit_runs; then
  echo "wine-exec: $1 is a 32-bit program, and $(windows_32bit_reason)" >&2
  exit 125
fi

export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}"

exec "$(wine_loader "$arch")" "$@"
