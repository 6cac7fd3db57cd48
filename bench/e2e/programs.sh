# Sourced by the end-to-end benchmarks, from the project's root: which kestrune.exe they measure,
# and the one measured beside it.
#   bench_programs [PROBES]        (names of probe targets, separated by spaces)
# Checks BENCH_EXE and BENCH_BASELINE_EXE, installs what is missing, builds PROBES and, unless
# BENCH_EXE names a program, build/windows's kestrune.exe; then sets `exe` (the program measured),
# `exe_about` (where it comes from, for the report) and `baseline` (empty, or the other program).
# Writes a sample log of exactly BYTES bytes at PATH, unless one of that length is there already:
# the logs are kept between runs.
bench_log() {  # PATH BYTES
  [ "$(stat -c %s "$1" 2>/dev/null)" != "$2" ] || return 0
  echo "Writing a log of $2 bytes to $1"
  rm -f "$1" "$1.tmp"
  mkdir -p "$(dirname "$1")"
  python3 scripts/make-sample-log.py --bytes "$2" "$1.tmp"
  mv "$1.tmp" "$1"
}

bench_programs() {
  local probe="${1:-}" name
  for name in BENCH_EXE BENCH_BASELINE_EXE; do
    [ -z "${!name:-}" ] || [ -f "${!name}" ] || { echo "$name: no file ${!name}" >&2; exit 2; }
  done
  scripts/install-deps
  cmake --preset windows >/dev/null
  if [ -n "${BENCH_EXE:-}" ]; then
    [ -z "$probe" ] || cmake --build build/windows -j "$(nproc)" --target $probe
    exe=$(realpath "$BENCH_EXE")
    exe_about="$exe"
  else
    cmake --build build/windows -j "$(nproc)" --target kestrune $probe
    exe="$PWD/build/windows/app/kestrune.exe"
    exe_about="build/windows/app/kestrune.exe, built from $(git rev-parse --short HEAD)"
    [ -z "$(git status --porcelain --untracked-files=no)" ] || exe_about+=" with uncommitted changes"
  fi
  baseline="${BENCH_BASELINE_EXE:-}"
  [ -z "$baseline" ] || baseline=$(realpath "$baseline")
}
