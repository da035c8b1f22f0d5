#!/usr/bin/env bash
# scripts/run.sh [ARGS...] — THE run command: sets up the machine, builds the
# Windows program and opens it under Wine.
#
#   - the 32-bit build (build/win32) where this machine executes 32-bit
#     programs; the 64-bit build (build/win64) where it does not, said in
#     one line (scripts/machine.sh);
#   - with a usable $DISPLAY, its launcher.exe opens there (ARGS are passed
#     to it) and the script returns when it is closed;
#   - without one, it runs on a private Xvfb: the script waits for the main
#     window, writes a screenshot (build/screenshots/launcher-*.png), prints its
#     path and closes the program.
#
# Environment:
#   RUN_PROGRAM   the program to open (default build/win32/bin/launcher.exe,
#                 or build/win64/bin/launcher.exe, as above)
#   RUN_NO_BUILD  1: skip setup and build (for trying the script itself)
#   RUN_TIMEOUT   seconds to wait for the main window headless (default 60)
#   RUN_WINDOW_TITLE  headless: wait for a window whose title contains this
#                 (default: any visible top-level window of the program)
#   WINEPREFIX_DIR  the prefix (default build/wineprefix-run for a 32-bit
#                 program, build/wineprefix-run64 for a 64-bit one, apart
#                 from the tests' prefixes)
#   TARVIK_64BIT_ONLY=1  the 64-bit build even where 32-bit programs run
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root" || exit 1
source "$root/scripts/machine.sh"
wine_exec="$root/scripts/wine-exec.sh"
timeout_s="${RUN_TIMEOUT:-60}"

# Which build: the 32-bit product where it can run, else the 64-bit one.
if windows_32bit_runs; then
  build=win32 toolchain=mingw-i686.cmake
else
  build=win64 toolchain=mingw-x86_64.cmake
fi
program="${RUN_PROGRAM:-$root/build/$build/bin/launcher.exe}"
case "$program" in /*) ;; *) program="$root/$program" ;; esac

# ---- on the user's display, inside the harness ------------------------------------------
if [ "${1:-}" = "--inside-harness" ]; then
  shift
  # Managed windows: the user's window manager moves and decorates them.
  "$wine_exec" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d Y /f >/dev/null 2>&1
  "$wine_exec" "$program" "$@"
  exit $?
fi

# ---- headless mode, inside the harness (DISPLAY is the private Xvfb) -------------------
if [ "${1:-}" = "--headless-inside-harness" ]; then
  shift
  exe_name="$(basename "$program")"
  # No window manager on the Xvfb: unmanaged windows (Wine draws the frames).
  "$wine_exec" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  "$wine_exec" "$program" "$@" </dev/null &
  wine_pid=$!

  # The main window: a viewable top-level X window of the program.  Windows
  # are unmanaged (no window manager), so each top-level window of Wine is a
  # child of the root window, its WM_CLASS naming the program.
  find_window() {
    local id info
    for id in $(xwininfo -root -children 2>/dev/null |
                grep -iF "\"$exe_name\"" | awk '$1 ~ /^0x/ {print $1}'); do
      info="$(xwininfo -id "$id" 2>/dev/null)" || continue
      if grep -q 'Map State: IsViewable' <<<"$info" &&
         { [ -z "${RUN_WINDOW_TITLE:-}" ] || head -n2 <<<"$info" | grep -qF "$RUN_WINDOW_TITLE"; }; then
        echo "$id"
        return 0
      fi
    done
    return 1
  }

  window=""
  for _ in $(seq $((timeout_s * 4))); do
    if window="$(find_window)"; then break; fi
    if ! kill -0 "$wine_pid" 2>/dev/null; then
      wait "$wine_pid"
      rc=$?
      echo "run.sh: $exe_name exited (code $rc) before showing a window" >&2
      exit $((rc == 0 ? 1 : rc))
    fi
    sleep 0.25
  done
  if [ -z "$window" ]; then
    echo "run.sh: no window of $exe_name appeared within ${timeout_s}s" >&2
    kill "$wine_pid" 2>/dev/null
    exit 1
  fi
  sleep "${RUN_SETTLE:-1.5}"   # let it paint
  title="$(xwininfo -id "$window" | sed -n 's/^xwininfo: Window id: [^ ]* //p')"
  echo "run.sh: main window $window $title on $DISPLAY"

  mkdir -p "$root/build/screenshots"
  shot="$root/build/screenshots/${exe_name%.exe}-$(date +%Y%m%d-%H%M%S).png"
  # The main window alone (Wine draws its frame and title bar into it, since
  # no window manager runs); the whole screen if that fails.
  if import -display "$DISPLAY" -window "$window" "$shot" 2>/dev/null ||
     import -display "$DISPLAY" -window root "$shot"; then
    echo "run.sh: screenshot: $shot"
    rc=0
  else
    echo "run.sh: the screenshot failed" >&2
    rc=1
  fi

  # Close it: WM_CLOSE to its windows first, then force; the harness stops
  # the rest of Wine for its prefix.
  "$wine_exec" taskkill /im "$exe_name" >/dev/null 2>&1
  for _ in $(seq 20); do kill -0 "$wine_pid" 2>/dev/null || break; sleep 0.25; done
  if kill -0 "$wine_pid" 2>/dev/null; then
    "$wine_exec" taskkill /f /im "$exe_name" >/dev/null 2>&1
    sleep 0.5
    kill "$wine_pid" 2>/dev/null
  fi
  wait "$wine_pid" 2>/dev/null
  echo "run.sh: closed $exe_name"
  exit "$rc"
fi

# ---- set up and build --------------------------------------------------------------------
if [ "${RUN_NO_BUILD:-0}" != 1 ]; then
  "$root/scripts/setup.sh" || { echo "run.sh: setup failed" >&2; exit 1; }
  generator=()
  if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
  if [ -f build/$build/CMakeCache.txt ] && [ ${#generator[@]} -gt 0 ] &&
     ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' build/$build/CMakeCache.txt; then
    rm -rf build/$build
  fi
  echo "run.sh: building the Windows program (build/$build)"
  if ! { cmake -S "$root" -B build/$build "${generator[@]}" \
           -DCMAKE_TOOLCHAIN_FILE="$root/cmake/$toolchain" -DCMAKE_BUILD_TYPE=Release &&
         cmake --build build/$build -j "$(nproc)"; }; then
    echo "run.sh: the Windows build failed" >&2
    exit 1
  fi
fi

if [ ! -f "$program" ]; then
  echo "run.sh: everything is built, but there is no program to open yet ($program does not exist)."
  exit 0
fi

# ---- open it ---------------------------------------------------------------------------------
display_usable() {
  [ -n "${DISPLAY:-}" ] && timeout 5 xdpyinfo -display "$DISPLAY" >/dev/null 2>&1
}

# A prefix of its own (not the tests' one), of the program's architecture:
# the program's settings and files stay between runs, and its windows may be
# managed.
HARNESS_ARCH="$(windows_program_arch "$program")"
if [ "$HARNESS_ARCH" = win64 ]; then
  if ! windows_32bit_runs; then
    echo "run.sh: the 64-bit build, since $(windows_32bit_reason)"
  fi
  export WINEPREFIX_DIR="${WINEPREFIX_DIR:-$root/build/wineprefix-run64}"
else
  export WINEPREFIX_DIR="${WINEPREFIX_DIR:-$root/build/wineprefix-run}"
fi
export HARNESS_ARCH

if display_usable; then
  echo "run.sh: opening $(basename "$program") on $DISPLAY"
  exec "$root/scripts/wine-harness.sh" "$root/scripts/run.sh" --inside-harness "$@"
fi

echo "run.sh: no display: opening $(basename "$program") on a private Xvfb for a screenshot"
unset DISPLAY
exec "$root/scripts/wine-harness.sh" "$root/scripts/run.sh" --headless-inside-harness "$@"
