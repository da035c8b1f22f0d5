#!/usr/bin/env bash
# wine-harness.sh COMMAND [ARGS...]
#
# Runs COMMAND with a private, initialised Wine prefix and an X display:
#   - the prefix is of the architecture HARNESS_ARCH names: win32 (a 32-bit
#     prefix, <repo>/build/wineprefix) or win64 (a 64-bit prefix,
#     <repo>/build/wineprefix64); override: WINEPREFIX_DIR; never ~/.wine.
#     It is initialised once (wineboot -i, unmanaged windows, no crash
#     dialog), and Wine's own fonts are linked into its Fonts folder;
#   - every Wine program, the harness's own too, starts through
#     scripts/wine-exec.sh, which picks the loader (wine64 for a 64-bit
#     program; the 32-bit loader only where 32-bit programs run, see
#     scripts/machine.sh);
#   - when $DISPLAY is not set or not usable, a private Xvfb is started on a
#     free display (Xvfb picks a free :N itself, -displayfd);
#   - WINEPREFIX, WINEDEBUG, WINEDLLOVERRIDES and DISPLAY are exported;
#   - COMMAND's output passes through and its exit code is returned;
#   - at the end it stops only what it started: its Xvfb (by pid) and the
#     wineserver of its own prefix (wineserver -k with WINEPREFIX set).
#
# Harnesses that run at the same time on the same prefix (wine-exec.sh used
# alone under ctest -j) share one display and one wineserver: the first one
# starts them, the last one to leave stops them.  A wineserver that was already
# running for the prefix before any harness came is left alone.
#
# Environment:
#   HARNESS_ARCH     win32 or win64 (default: the architecture of COMMAND when
#                    it is a Windows program, else win32 where 32-bit programs
#                    run and win64 where they do not)
#   WINEPREFIX_DIR   prefix directory (default <repo>/build/wineprefix for
#                    win32, <repo>/build/wineprefix64 for win64)
#   WINEDEBUG        default -all
#   WINEDLLOVERRIDES default "mscoree,mshtml=;winemenubuilder.exe=d" (no Mono,
#                    no Gecko, no menu entries in your home)
#   HARNESS_XVFB     1: a private Xvfb even when $DISPLAY works (scripts/test.sh)
#   HARNESS_SCREEN   Xvfb screen geometry (default 1280x1024x24)
#   HARNESS_VERBOSE  1: say what the harness does (on stderr)
set -uo pipefail

if [ $# -eq 0 ]; then
  echo "usage: $0 COMMAND [ARGS...]" >&2
  exit 2
fi

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/machine.sh"
wine_exec="$root/scripts/wine-exec.sh"

say() { if [ "${HARNESS_VERBOSE:-0}" = 1 ]; then echo "wine-harness[$$]: $*" >&2; fi; }
die() { echo "wine-harness: $*" >&2; exit 125; }

arch="${HARNESS_ARCH:-$(windows_program_arch "$1")}"
if [ -z "$arch" ]; then
  if windows_32bit_runs; then arch=win32; else arch=win64; fi
fi
case "$arch" in
  win32)
    windows_32bit_runs || die "a 32-bit prefix cannot serve here: $(windows_32bit_reason)"
    default_prefix="$root/build/wineprefix" ;;
  win64) default_prefix="$root/build/wineprefix64" ;;
  *) die "HARNESS_ARCH must be win32 or win64, not '$arch'" ;;
esac
[ -x "$(wine_loader "$arch")" ] || die "$(wine_loader "$arch") is missing (run scripts/setup.sh)"

prefix="${WINEPREFIX_DIR:-$default_prefix}"
mkdir -p "$(dirname "$prefix")" || exit 125
prefix="$(cd "$(dirname "$prefix")" && pwd)/$(basename "$prefix")"
state="$prefix.harness"   # shared state of the harnesses using this prefix

command -v wineserver >/dev/null 2>&1 || die "wineserver is not installed (run scripts/setup.sh)"
command -v flock >/dev/null 2>&1 || die "flock (util-linux) is missing"

export WINEPREFIX="$prefix"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}"
export WINEARCH="$arch"
# Tells wine-exec.sh that it runs inside a harness of this prefix, and of
# which architecture the prefix is.
export TARVIK_WINE_HARNESS="$prefix" TARVIK_WINE_ARCH="$arch"

# ---- helpers -------------------------------------------------------------------

display_usable() {  # $1: display name
  [ -n "$1" ] || return 1
  if command -v xdpyinfo >/dev/null 2>&1; then
    timeout 5 xdpyinfo -display "$1" >/dev/null 2>&1
  elif command -v xset >/dev/null 2>&1; then
    timeout 5 xset -display "$1" q >/dev/null 2>&1
  else
    return 0  # nothing to check with: trust it
  fi
}

server_running() { wineserver -k0 >/dev/null 2>&1; }

is_our_xvfb() {  # $1: pid recorded in the state
  [ -n "$1" ] && [ -r "/proc/$1/cmdline" ] && tr '\0' ' ' <"/proc/$1/cmdline" | grep -q '^Xvfb .*-displayfd'
}

alive() {  # $1: pid; a zombie (our child not yet reaped) counts as gone
  [ -r "/proc/$1/status" ] && ! grep -q '^State:[[:space:]]*Z' "/proc/$1/status" 2>/dev/null
}

stop_pid() {  # $1: pid; TERM, up to 5 s, then KILL
  kill "$1" 2>/dev/null || return 0
  for _ in $(seq 50); do alive "$1" || return 0; sleep 0.1; done
  kill -9 "$1" 2>/dev/null || true
}

start_xvfb() {
  command -v Xvfb >/dev/null 2>&1 || die "no usable DISPLAY and Xvfb is not installed (run scripts/setup.sh)"
  local fdfile="$state/displayfd" n pid
  rm -f "$fdfile"
  # Xvfb chooses a free display itself and writes its number once it accepts
  # connections.  setsid: a Ctrl-C at the terminal reaches it only through us.
  setsid Xvfb -displayfd 3 -screen 0 "${HARNESS_SCREEN:-1280x1024x24}" -nolisten tcp \
    3>"$fdfile" >"$state/xvfb.log" 2>&1 </dev/null &
  pid=$!
  echo "$pid" >"$state/xvfb.pid"
  for _ in $(seq 200); do
    if [ -s "$fdfile" ] && n="$(head -n1 "$fdfile")" && [ -n "$n" ]; then
      echo ":$n" >"$state/display"
      say "started Xvfb (pid $pid) on :$n"
      return 0
    fi
    if ! kill -0 "$pid" 2>/dev/null; then
      cat "$state/xvfb.log" >&2
      rm -f "$state/xvfb.pid"
      die "Xvfb failed to start"
    fi
    sleep 0.05
  done
  cat "$state/xvfb.log" >&2
  stop_pid "$pid"
  rm -f "$state/xvfb.pid"
  die "Xvfb did not report a display within 10 s"
}

init_prefix() {
  local marker="$WINEPREFIX/.harness-initialised" log="$state/init.log"
  if [ -f "$marker" ]; then
    # The marker names the prefix's architecture (prefixes made before it
    # did are 32-bit ones).
    local made
    made="$(sed -n 's/^arch //p' "$marker")"
    [ "${made:-win32}" = "$arch" ] ||
      die "$WINEPREFIX is a ${made:-win32} prefix, and a $arch one is wanted: choose another WINEPREFIX_DIR"
    return 0
  fi
  if [ -e "$WINEPREFIX" ]; then  # half made (an interrupted first run): anew
    say "removing the half-initialised prefix $WINEPREFIX"
    rm -rf "$WINEPREFIX"
  fi
  echo "wine-harness: initialising the $arch Wine prefix $WINEPREFIX (once, ~15 s)" >&2
  {
    "$wine_exec" wineboot -i &&
      "$wine_exec" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f &&
      "$wine_exec" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f &&
      wineserver -w   # the server writes the registry when it exits
  } </dev/null >"$log" 2>&1 || {
    cat "$log" >&2
    wineserver -k >/dev/null 2>&1
    die "initialising $WINEPREFIX failed (log above, also in $log)"
  }
  { echo "arch $arch"; date; } >"$marker"
}

# Wine's own fonts (Debian's fonts-wine, installed by scripts/setup.sh):
# Marlett draws the title bars' buttons, MS Sans Serif and Tahoma the
# dialogs.  Debian's Wine looks for them under a path it cannot
# resolve ("...\share\wine\../fonts"), so they are linked into the
# prefix's Fonts folder, which every Wine reads first.  Done at every start,
# so that prefixes made before the package came get them too.
link_wine_fonts() {
  local from="${WINE_FONTS_DIR:-/usr/share/wine/fonts}" to="$WINEPREFIX/drive_c/windows/Fonts" f
  [ -d "$from" ] && [ -d "$to" ] || return 0
  for f in "$from"/*; do
    [ -e "$to/${f##*/}" ] || ln -s "$f" "$to/${f##*/}" || return 1
  done
}

# The desktop process (explorer.exe /desktop), detached like the services.
# Otherwise the first program that shows a window starts it, and it keeps
# that program's output pipes (a ctest test's) open for as long as it runs:
# until no Wine program has run for a while, so that the test seems to take
# as long as the others beside it.  Started here it stays until the server
# is stopped.  Waits (10 s at most) until its windows are on the display, so
# that the first program finds it.
start_desktop() {
  ("$wine_exec" explorer.exe /desktop </dev/null >/dev/null 2>&1 &)
  command -v xwininfo >/dev/null 2>&1 || return 0
  for _ in $(seq 100); do
    xwininfo -root -children 2>/dev/null | grep -q '("explorer.exe" ' && return 0
    sleep 0.1
  done
  echo "wine-harness: the desktop process did not show within 10 s" >&2
}

live_users() {  # the pids in $state/users that still run, one a line
  [ -f "$state/users" ] || return 0
  local p
  while read -r p; do
    [ -n "$p" ] && kill -0 "$p" 2>/dev/null && echo "$p"
  done <"$state/users"
}

# ---- join (under the lock) ---------------------------------------------------------

mkdir -p "$state" || die "cannot create $state"
exec 9>"$state/lock"

child=""
leave() {
  local rc=$?
  trap - EXIT INT TERM HUP
  if [ -n "$child" ] && kill -0 "$child" 2>/dev/null; then
    # Interrupted: the command goes first.
    kill -TERM "$child" 2>/dev/null
    wait "$child" 2>/dev/null
  fi
  flock 9
  local others
  others="$(live_users | grep -vx "$$" || true)"
  printf '%s\n' $others >"$state/users"
  if [ -z "$others" ]; then
    # Last one out: stop what the harnesses started.
    if [ -f "$state/server-ours" ]; then
      say "stopping the wineserver of $WINEPREFIX"
      wineserver -k >/dev/null 2>&1 || true
      timeout 20 wineserver -w >/dev/null 2>&1 || true
      rm -f "$state/server-ours"
    fi
    local xp
    xp="$(cat "$state/xvfb.pid" 2>/dev/null || true)"
    if is_our_xvfb "$xp"; then
      say "stopping Xvfb (pid $xp)"
      stop_pid "$xp"
    fi
    wait 2>/dev/null
    rm -f "$state/xvfb.pid" "$state/display" "$state/displayfd" "$state/users"
  fi
  flock -u 9
  exit "$rc"
}

flock 9
trap leave EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

others="$(live_users)"
if [ -n "$others" ]; then
  # Join the harnesses already running on this prefix: their display, their server.
  if [ -s "$state/display" ]; then
    DISPLAY="$(cat "$state/display")"
    export DISPLAY
  fi
  say "joining the harness(es) $(echo $others) on DISPLAY=${DISPLAY:-}"
  [ -f "$WINEPREFIX/.harness-initialised" ] || init_prefix
else
  # First one: leftovers of a harness that was killed are cleaned up.
  xp="$(cat "$state/xvfb.pid" 2>/dev/null || true)"
  if is_our_xvfb "$xp"; then stop_pid "$xp"; fi
  rm -f "$state/xvfb.pid" "$state/display" "$state/displayfd"
  if [ -f "$state/server-ours" ]; then
    wineserver -k >/dev/null 2>&1 || true
    timeout 20 wineserver -w >/dev/null 2>&1 || true
    rm -f "$state/server-ours"
  fi

  if [ "${HARNESS_XVFB:-0}" != 1 ] && display_usable "${DISPLAY:-}"; then
    say "using DISPLAY=$DISPLAY"
    echo "$DISPLAY" >"$state/display"
  else
    start_xvfb
    DISPLAY="$(cat "$state/display")"
    export DISPLAY
  fi

  if server_running; then
    say "a wineserver already serves $WINEPREFIX: using it, leaving it alone"
    [ -f "$WINEPREFIX/.harness-initialised" ] || init_prefix
    link_wine_fonts || echo "wine-harness: Wine's fonts could not be linked into $WINEPREFIX" >&2
  else
    init_prefix
    link_wine_fonts || echo "wine-harness: Wine's fonts could not be linked into $WINEPREFIX" >&2
    # A persistent server (the programs that ctest runs one after the other
    # share it), its output detached from COMMAND's pipes; it goes by itself
    # 60 s after its last client, should every harness be killed.
    touch "$state/server-ours"
    wineserver -p60 </dev/null >/dev/null 2>&1 || die "cannot start wineserver"
    # Start Wine's own services now, detached from COMMAND's pipes too, so that
    # no pipe of ctest's stays open in a background Wine process.
    "$wine_exec" cmd /c exit 0 </dev/null >/dev/null 2>&1 || true
    start_desktop
  fi
fi
echo "$$" >>"$state/users"
flock -u 9

# ---- run --------------------------------------------------------------------------

say "running (DISPLAY=$DISPLAY WINEPREFIX=$WINEPREFIX): $*"
# In the background (stdin passed on explicitly) so that a signal to the
# harness is handled at once: the trap stops the command, then cleans up.
if { true <&0; } 2>/dev/null; then
  "$@" <&0 &
else
  "$@" </dev/null &   # no standard input at all (CI)
fi
child=$!
wait "$child"
rc=$?
child=""
say "command exited with $rc"
exit "$rc"
