# Sourced by the end-to-end scripts: starts the real kestrune.exe under Wine and finds its window.
# The caller sets `exe` and `artifacts` and may define `cleanup`. Needs the display and Wine
# prefix that scripts/test starts.
: "${WINEPREFIX:?} ${DISPLAY:?}"
pid=""
wid=""

fail() {
  echo "FAIL: $*"
  timeout 10 import -window root "$artifacts/failure.png" 2>/dev/null || true
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  declare -F cleanup >/dev/null && cleanup
  exit 1
}

# The visible window of the program, once it is there (a closed one may linger for a moment);
# none when the program has ended.
find_window() {
  local w
  for _ in $(seq 1 300); do
    running || return 1
    w=$(xdotool search --onlyvisible --name 'Kestrune' 2>/dev/null | tail -n 1)
    if [ -n "$w" ] && xdotool getwindowname "$w" >/dev/null 2>&1; then
      echo "$w"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Whether the program is still running, or how it ended (into `state`): what a missing window
# says about it. Not in a subshell, which could not wait for the program.
program_state() {
  if kill -0 "$pid" 2>/dev/null; then
    state="the program is still running; windows named Kestrune: $(xdotool search --name 'Kestrune' 2>/dev/null | wc -l)"
  else
    local code=0
    wait "$pid" || code=$?
    state="the program ended with exit code $code"
  fi
}

# Where a start that showed no window stopped, when that is the platform's doing (into
# `platform`, empty for a program fault). The program's start trace (ui/StartTrace.h) and Wine's
# errors tell it: Wine loses its desktop process (explorer.exe) when the desktop or the server
# closes down just as a program joins it, and then no window of the program can exist, not even
# the failure box; and a program that has not yet reached its own first line waits inside Wine's
# own start-up, which waits for that desktop process.
platform_cause() {
  platform=""
  if grep -q 'no driver could be loaded' "$start_errors" 2>/dev/null; then
    platform="Wine's desktop process (explorer.exe) went away during the start, so no window could be created ($(grep -m1 -o '"The explorer.*"' "$start_errors" 2>/dev/null))"
  elif running && ! grep -q ' begin ' "$start_trace" 2>/dev/null; then
    platform="the program's own code has not run yet: the process waits inside Wine's start-up"
  fi
}

start_program() {
  local tries=0
  while xdotool search --onlyvisible --name 'Kestrune' >/dev/null 2>&1; do sleep 0.1; done
  start_trace="$artifacts/start-trace.txt"
  start_errors="$artifacts/start-wine-errors.txt"
  while :; do
    rm -f "$start_trace"
    # The trace's path as Wine names it: the Unix root is drive Z.
    KESTRUNE_START_TRACE="Z:${start_trace//\//\\}" WINEDEBUG=-all,err+winediag \
      wine "$exe" >/dev/null 2>"$start_errors" &
    pid=$!
    wid=$(find_window) && break
    program_state
    platform_cause
    [ -n "$platform" ] || fail "no window: $state; start trace: $(cat "$start_trace" 2>/dev/null | tr '\n' ' ')"
    tries=$((tries + 1))
    [ "$tries" -lt 2 ] || fail "no window, a platform stall and not the program's fault: $platform; $state"
    echo "PLATFORM STALL, not the program's fault: $platform; $state. Starting again."
    { kill "$pid" && wait "$pid"; } 2>/dev/null || true
  done
  xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
  sleep 0.5
}

key() { echo "[${SECONDS}s] key $*"; xdotool key "$@"; sleep 0.3; }

# Whether the program's process still runs (an ended one that was not yet waited for does not).
running() {
  local state
  state=$(ps -o stat= -p "$pid" 2>/dev/null) || return 1
  [[ $state != Z* ]]
}

# Milliseconds from `since` (date +%s%N) until the program's process is gone, or `limit_ms`.
ms_until_exit() {
  local since="$1" limit_ms="$2" elapsed
  while :; do
    elapsed=$(( ($(date +%s%N) - since) / 1000000 ))
    if ! running || [ "$elapsed" -ge "$limit_ms" ]; then
      echo "$elapsed"
      return
    fi
    sleep 0.01
  done
}
