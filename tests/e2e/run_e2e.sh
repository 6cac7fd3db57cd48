#!/usr/bin/env bash
# Drives the real kestrune.exe under Wine as a user would, with xdotool: the default directory,
# F5, F7, a right click and "copy this row", then Esc in the middle of parsing a big log.
# Needs the display and Wine prefix that scripts/test starts. Screenshots go to ARTIFACTS.
set -euo pipefail
exe="$1"
artifacts="$2"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$artifacts"

logs="$WINEPREFIX/drive_c/inetpub/logs/LogFiles"
rm -rf "$logs"
mkdir -p "$logs/W3SVC1"
# a.log is reported first: a directory's files come before its subdirectories.
# Its row has a GBK URI stem and user name (/首页.htm, 张三): two bytes give one UTF-16 unit.
row='2017-11-27 08:00:01 10.0.0.5 GET /\xCA\xD7\xD2\xB3.htm - 80 \xD5\xC5\xC8\xFD 1.2.3.4 UA+x 200 0 0 15 extra'
# The third row is long and plain: copied first, it leaves its text in memory that the next
# copy's blocks may take, where anything past the text would show.
long_row="2017-11-27 08:00:02 10.0.0.5 GET /$(printf 'x%.0s' $(seq 1 300)).aspx - 80 - 1.2.3.4 UA 200 0 0 15"
printf "#Fields: date time s-ip\r\n$row\r\n$long_row\r\n" >"$logs/a.log"
python3 "$here/../../scripts/make-sample-log.py" "$logs/W3SVC1/big.log" 100

source "$here/program.sh"

# 1. Default directory (Tab, Tab, Space), F5, F7, right click, copy.
echo "[${SECONDS}s] starting"; start_program
key Tab Tab space
key F5
sleep 1
key F7
sleep 2
import -window root "$artifacts/parsed.png"
copy_row() {  # Y: a right click there, then the menu's first item; the success box stays open
  xdotool mousemove --window "$wid" 300 "$1" click 3
  sleep 0.5
  key Down Return
  sleep 0.5
}
copy_row 133  # the third row
key Return    # closes the success message
copy_row 116  # the second row
import -window root "$artifacts/copied.png"
key Return
# The X clipboard's bytes, as another program pastes them: the row's text and nothing after it.
for _ in 1 2 3 4 5; do
  xclip -o -selection clipboard -t UTF8_STRING >"$artifacts/clip.bin" 2>/dev/null && break
  sleep 0.3
done
printf "$row" | python3 -c '
import sys
fields = sys.stdin.buffer.read().split(b" ")[:14]
sys.stdout.buffer.write(b"".join(f + b"  " for f in fields).decode("gbk").encode())' >"$artifacts/expected.bin"
cmp "$artifacts/clip.bin" "$artifacts/expected.bin" || fail "clipboard: $(xxd "$artifacts/clip.bin" | tail -n 3)"
key Escape
wait "$pid"
code=$?
[ "$code" -eq 0 ] || fail "exit code $code after Esc"
echo "copy and Esc: ok"

# 2. Esc while the big log is being parsed ends the program at once with exit code 0.
echo "[${SECONDS}s] starting"; start_program
key Tab Tab space
key F5
sleep 1
key Tab Down   # from the default-directory button to the file list: its second entry, big.log
key F7
sleep 0.3
import -window root "$artifacts/parsing.png"
start=$(date +%s%N)
key Escape
wait "$pid"
code=$?
elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
[ "$code" -eq 0 ] || fail "exit code $code after Esc during a parse"
echo "Esc during a parse: exit code 0 after ${elapsed_ms} ms"
[ "$elapsed_ms" -lt 3000 ] || fail "took ${elapsed_ms} ms to end"
rm -rf "$logs"
echo "1 passed, 0 failed"
