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

# The visible window of the program, once it is there (a closed one may linger for a moment).
find_window() {
  local w
  for _ in $(seq 1 300); do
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

start_program() {
  while xdotool search --onlyvisible --name 'Kestrune' >/dev/null 2>&1; do sleep 0.1; done
  wine "$exe" >/dev/null 2>&1 &
  pid=$!
  if ! wid=$(find_window); then
    program_state
    fail "no window: $state"
  fi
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
