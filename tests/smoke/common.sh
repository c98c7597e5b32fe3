# Helpers shared by the black-box tests of bitmora.exe; sourced, not run.
#
# The tests drive the real program in Wine on the display named by DISPLAY
# (tools/test starts an Xvfb for them) with xdotool, and read its controls
# from outside with bitmora_probe.
#
# Before sourcing, a test sets:
#   BITMORA_EXE  the program to start
#   REPO         the repository (for tools/wine-run)
#   PROBE_EXE    bitmora_probe.exe (only the tests that read controls)

WINE_RUN="$REPO/tools/wine-run"
WINDOW_TIMEOUT=30     # seconds to wait for the window to appear
EXIT_TIMEOUT=20       # seconds to wait for the program to end after Esc
app_pid=""

log() { echo "[$(date +%H:%M:%S)] $*"; }

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Stops the program if it is still running (test failed half-way).
cleanup() {
  if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then
    echo "cleanup: bitmora.exe (pid $app_pid) still running; stopping it" >&2
    kill "$app_pid" 2>/dev/null || true
    for _ in $(seq 20); do
      kill -0 "$app_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -9 "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
  fi
}
trap cleanup EXIT

require_tools() {
  [ -f "$BITMORA_EXE" ] || fail "program not found: $BITMORA_EXE (build the windows preset first)"
  [ -x "$WINE_RUN" ] || fail "not executable: $WINE_RUN"
  for tool in xdotool import xdpyinfo; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (run tools/setup)"
  done
  if [ -z "${DISPLAY:-}" ]; then
    fail "DISPLAY is not set. These tests need an X display: run them through tools/test, or start Xvfb (e.g. Xvfb :91 &) and set DISPLAY=:91"
  fi
  xdpyinfo >/dev/null 2>&1 || fail "cannot open the X display $DISPLAY"
}

# Starts bitmora.exe in the background; app_pid is the Wine process, which
# is the program itself (tools/wine-run execs wine).
start_bitmora() {
  if [ -n "$(xdotool search --onlyvisible --name '^Bitmora$' 2>/dev/null)" ]; then
    fail "a window named Bitmora is already on display $DISPLAY; it would be mistaken for this test's"
  fi
  "$WINE_RUN" "$BITMORA_EXE" &
  app_pid=$!
  log "started bitmora.exe, pid $app_pid"
}

# Sets window to the X window of the program's dialog.
find_window() {
  local found
  found=$(timeout "$WINDOW_TIMEOUT" xdotool search --sync --onlyvisible --name '^Bitmora$' 2>/dev/null | head -n 1) || true
  if [ -z "$found" ]; then
    if ! kill -0 "$app_pid" 2>/dev/null; then
      wait "$app_pid" && code=0 || code=$?
      fail "bitmora.exe ended (exit status $code) before its window \"Bitmora\" appeared"
    fi
    fail "no window with the caption \"Bitmora\" appeared within ${WINDOW_TIMEOUT} s"
  fi
  window=$found
  log "found window $window"
  sleep 0.5   # let the dialog paint before anyone looks at it
}

# Saves a screenshot of the whole display.
screenshot() {
  mkdir -p "$(dirname "$1")"
  import -window root "$1" || fail "import could not take a screenshot into $1"
  log "screenshot: $1"
}

# Presses Esc in the window and expects the program to end with status 0.
press_escape_and_expect_exit_0() {
  xdotool key --window "$window" Escape || fail "xdotool could not send Esc to window $window"
  log "sent Esc"
  local waited=0
  while kill -0 "$app_pid" 2>/dev/null; do
    if [ "$waited" -ge $((EXIT_TIMEOUT * 10)) ]; then
      fail "bitmora.exe still running ${EXIT_TIMEOUT} s after Esc"
    fi
    sleep 0.1
    waited=$((waited + 1))
  done
  local code
  wait "$app_pid" && code=0 || code=$?
  app_pid=""
  [ "$code" -eq 0 ] || fail "bitmora.exe ended with exit status $code after Esc, expected 0"
  log "bitmora.exe ended with exit status 0"
}

# Runs bitmora_probe in the same Wine prefix; prints its answer.
probe() {
  local out
  out=$("$WINE_RUN" "$PROBE_EXE" "$@") || return 1
  printf '%s\n' "$out" | tr -d '\r'
}

# Clicks the middle of control ID.
click_control() {
  local id=$1 rect left top right bottom
  rect=$(probe rect "$id") || fail "bitmora_probe could not find control $id"
  read -r left top right bottom <<<"$rect"
  [ -n "$bottom" ] || fail "bitmora_probe gave no rectangle for control $id: '$rect'"
  xdotool mousemove --sync $(((left + right) / 2)) $(((top + bottom) / 2)) click 1 ||
    fail "xdotool could not click control $id"
  log "clicked control $id at ($(((left + right) / 2)), $(((top + bottom) / 2)))"
}

# Waits up to 5 s until `probe ARGS...` prints EXPECTED; fails with MESSAGE.
expect_probe() {
  local expected=$1 message=$2 actual=""
  shift 2
  for _ in $(seq 25); do
    actual=$(probe "$@" 2>/dev/null) || actual="(no answer)"
    [ "$actual" = "$expected" ] && return 0
    sleep 0.2
  done
  fail "$message: bitmora_probe $* gave '$actual', expected '$expected'"
}
