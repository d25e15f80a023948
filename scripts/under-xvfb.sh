#!/usr/bin/env bash
# scripts/under-xvfb.sh COMMAND...: runs the command on an X server of its own
# (Xvfb: one 1280 x 1024 screen at 24 bits, no window manager) through SDL's
# x11 driver, and stops the server afterwards. The server picks the first
# free display number itself, so runs side by side never share one. A
# command that ends badly says so on its last line, for ctest, which judges
# these runs by their output.
set -euo pipefail

work=$(mktemp -d "${TMPDIR:-/tmp}/corvellan-xvfb.XXXXXX")
server=""
# shellcheck disable=SC2317 # run by the trap
stop() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap stop EXIT

mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/log" &
server=$!
if ! read -r -t 60 number <"$work/display"; then
  echo "scripts/under-xvfb.sh: Xvfb did not start" >&2
  cat "$work/log" >&2
  exit 1
fi

status=0
DISPLAY=":$number" SDL_VIDEODRIVER=x11 "$@" || status=$?
if [ "$status" -ne 0 ]; then
  echo "scripts/under-xvfb.sh: the command ended with status $status"
fi
exit "$status"
