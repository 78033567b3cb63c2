# Sourced by the benchmark scripts: a work folder and a virtual X screen of
# their own, both gone when the script ends, together with every process whose
# id the script adds to `pids`.
#
#   start_virtual_screen WIDTH HEIGHT   sets DISPLAY to the screen Xvfb took
#   as_user COMMAND...                  runs it in place of the calling shell,
#                                       as nobody when run as root (VLC
#                                       refuses to run as root)
#   wait_for_window PID LOG             waits until the process shows a window
#                                       and 2 s more for the windows to
#                                       settle; shows LOG and ends the script
#                                       when the process ends first

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

start_virtual_screen() {
  # Never reset: a server resets when its last client leaves (a look for a
  # window) and drops the clients that connect meanwhile (the player).
  Xvfb -displayfd 3 -noreset -screen 0 "$1x$2x24" -nolisten tcp 3>"$work/display" 2>/dev/null &
  pids+=($!)
  # The number is whole once its line ends.
  local number=""
  for _ in $(seq 100); do read -r number <"$work/display" && break; number=""; sleep 0.1; done
  [[ -n $number ]] || { echo "$(basename "$0"): the virtual screen did not start" >&2; exit 1; }
  export DISPLAY=:$number
}

as_user() {
  if [[ $(id -u) -eq 0 ]]; then
    exec setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$@"
  else
    exec "$@"
  fi
}

wait_for_window() {
  for _ in $(seq 300); do
    kill -0 "$1" 2>/dev/null || { echo "$(basename "$0"): $(basename "$2" .log) ended before showing a window:" >&2; cat "$2" >&2; exit 1; }
    xdotool search --onlyvisible --pid "$1" >/dev/null 2>&1 && break
    sleep 0.1
  done
  sleep 2
}
