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

start_program() {
  while xdotool search --onlyvisible --name 'Kestrune' >/dev/null 2>&1; do sleep 0.1; done
  wine "$exe" >/dev/null 2>&1 &
  pid=$!
  wid=$(find_window) || fail "no window"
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
