# Sourced by tools/run and tools/test: starts a virtual X display of our own.

# Starts Xvfb on the first free display among :91..:95, sets DISPLAY and
# xvfb_pid. A display counts as ours only when its lock file holds our Xvfb's
# pid, so a display someone else started is never used or stopped.
start_xvfb() {
  local n i
  for n in 91 92 93 94 95; do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for i in $(seq 100); do
      kill -0 "$xvfb_pid" 2>/dev/null || break
      if [ "$(cat "/tmp/.X$n-lock" 2>/dev/null | tr -d ' \n')" = "$xvfb_pid" ] &&
        DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
        export DISPLAY=":$n"
        return 0
      fi
      sleep 0.1
    done
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  done
  echo "$(basename "$0"): no free X display among :91 to :95" >&2
  return 1
}

# A window manager on our display, so that windows are placed, activated
# and minimized as on a desktop; sets wm_pid.
start_window_manager() {
  openbox --sm-disable >/dev/null 2>&1 &
  wm_pid=$!
  sleep 0.5
  kill -0 "$wm_pid" 2>/dev/null
}
stop_window_manager() {
  if [ -n "${wm_pid:-}" ]; then
    kill "$wm_pid" 2>/dev/null || true
    wait "$wm_pid" 2>/dev/null || true
    wm_pid=""
  fi
}

# Stops the Xvfb that start_xvfb started, if any.
stop_xvfb() {
  if [ -n "${xvfb_pid:-}" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  fi
}
