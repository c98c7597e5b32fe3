#!/usr/bin/env bash
# tools/bench_start.sh [RUNS]
#   Start-up and memory side by side, in one run on one display of its own
#   (Xvfb with openbox): the native bitmora (gtk-package preset), galculator
#   (Debian's GTK 3 calculator) and bitmora.exe in Wine, started with no Wine
#   process running (the Wine prefix prepared beforehand, its server ended).
#   For each program and run: the time from the process start to its window
#   being mapped on the screen (polled every 10 ms), and the program
#   process's peak resident memory (after it has stood a second, then closed).
#   Prints the median of RUNS runs (default 5). A benchmark, not a test.
set -uo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$repo"
. "$repo/tools/display.sh"
runs=${1:-5}

"$repo/tools/setup" || exit 1
cmake --preset gtk-package >/dev/null && cmake --build --preset gtk-package --target bitmora >/dev/null || exit 1
cmake --preset windows >/dev/null && cmake --build --preset windows --target bitmora >/dev/null || exit 1
. "$repo/tools/wine-env.sh"
"$repo/tools/wine-run" --prepare </dev/null >/dev/null 2>&1

trap 'stop_window_manager; wineserver -k 2>/dev/null; stop_xvfb' EXIT
start_xvfb || exit 1
start_window_manager
export GDK_BACKEND=x11

now_ms() { date +%s%3N; }

# measure NAME WINDOW_TITLE_REGEX CLOSE COMMAND...: "start_ms peak_kb" for one run.
measure() {
  local title=$1 close=$2 out start window="" end pid
  shift 2
  out=$(mktemp)
  start=$(now_ms)
  /usr/bin/time -f "%M" -o "$out" "$@" >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 3000); do
    window=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.01
  done
  end=$(now_ms)
  sleep 1
  if [ -n "$window" ]; then
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    if [ "$close" = "esc" ]; then xdotool key Escape; else xdotool key ctrl+q; fi
  fi
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  echo "$((end - start)) $(tail -n 1 "$out")"
  rm -f "$out"
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }

report() {  # NAME then lines "ms kb" on stdin
  local name=$1 lines
  lines=$(cat)
  printf '%-34s start %5s ms   peak memory %7s KB\n' "$name" \
    "$(cut -d' ' -f1 <<<"$lines" | median)" "$(cut -d' ' -f2 <<<"$lines" | median)"
}

echo "display $DISPLAY, $runs runs each, medians:"
for _ in $(seq "$runs"); do measure '^Bitmora$' esc "$repo/build/gtk-package/bitmora"; done |
  report "bitmora (GTK 3, native)"
for _ in $(seq "$runs"); do measure 'alculator' ctrlq galculator; done |
  report "galculator (GTK 3)"
for _ in $(seq "$runs"); do
  wineserver -k 2>/dev/null
  wineserver -w 2>/dev/null
  measure '^Bitmora$' esc wine "$repo/build/windows/bitmora.exe"
done | report "bitmora.exe (Wine, no server yet)"
