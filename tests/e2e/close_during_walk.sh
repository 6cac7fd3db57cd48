#!/usr/bin/env bash
# Closing the real kestrune.exe while the refresh button walks a big tree on the UI thread, in
# every way a user closes it: the process must be gone within a second, with exit code 0.
# Needs the display and Wine prefix that scripts/test starts. Screenshots go to ARTIFACTS.
set -euo pipefail
exe="$1"
artifacts="$2"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$artifacts"
source "$here/program.sh"

# 10,000 directories under the default directory: their walk lasts several seconds under Wine.
logs="$WINEPREFIX/drive_c/inetpub/logs/LogFiles"
cleanup() { rm -rf "$logs"; }
cleanup
mkdir -p "$logs"/d{0..99}/e{0..99}
printf '#Fields: date time\r\n' >"$logs/d0/u_ex171127.log"

declare -A ways=(
  [close box]="xdotool mousemove --window \$wid 1335 11 click 1"
  [Alt+F4]="xdotool key alt+F4"
  [menu exit]="xdotool key F10 Down Up Return"
  [Esc]="xdotool key Escape"
)
failed=0
for way in "close box" "Alt+F4" "menu exit" "Esc"; do
  start_program
  key Tab Tab space  # the default directory
  key Tab Tab space  # the refresh button: the walk runs on the UI thread
  sleep 1
  running || fail "$way: the program ended before it was closed"
  since=$(date +%s%N)
  eval "${ways[$way]}"
  ms=$(ms_until_exit "$since" 10000)
  if running; then
    kill "$pid"
    code="still running"
  else
    set +e
    wait "$pid"
    code=$?
    set -e
  fi
  pid=""
  echo "closed by $way during the walk: process gone after ${ms} ms, exit code $code"
  if [ "$ms" -ge 1000 ] || [ "$code" != 0 ]; then
    echo "FAIL: $way"
    failed=$((failed + 1))
  fi
done
cleanup
[ "$failed" -eq 0 ] || exit 1
echo "4 passed, 0 failed"
