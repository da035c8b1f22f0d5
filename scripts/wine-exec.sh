#!/usr/bin/env bash
# wine-exec.sh PROGRAM [ARGS...]
#
# The CMake cross-compiling emulator of the Windows build: runs
# `wine PROGRAM ARGS...` and returns the program's exit code (wine passes it
# through).  Inside scripts/wine-harness.sh (WINEPREFIX set by it) it runs
# wine directly with the harness's environment; alone it runs itself inside
# the harness, which sets up the prefix and a display first (WINEPREFIX_DIR
# chooses the prefix; a WINEPREFIX of your own is not used).
set -uo pipefail

if [ $# -eq 0 ]; then
  echo "usage: $0 PROGRAM [ARGS...]" >&2
  exit 2
fi

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# Outside a harness (no WINEPREFIX, or one that no harness set up, such as
# ~/.wine of the user's), the harness comes first.
if [ -z "${WINEPREFIX:-}" ] || [ "${TARVIK_WINE_HARNESS:-}" != "$WINEPREFIX" ]; then
  exec "$here/wine-harness.sh" "$here/wine-exec.sh" "$@"
fi

export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}"

wine "$@"
