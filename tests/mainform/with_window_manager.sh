#!/usr/bin/env bash
# Runs a command on an X server of its own, of the given screen size, under the openbox window
# manager, so that windows get a real frame (the offscreen platform gives them none).
#   with_window_manager.sh WIDTHxHEIGHT COMMAND [ARGUMENT...]
set -euo pipefail
size=$1
shift

folder=$(mktemp -d)
cleanup() {
  kill "${openbox:-}" "${xvfb:-}" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$folder"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number once it takes connections. Without -noreset
# it would start afresh whenever its last client leaves, and a client connecting just then
# (openbox, while a probe has just left) would be turned away.
mkfifo "$folder/display"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$folder/display" 2>"$folder/xvfb.log" &
xvfb=$!
read -r number <"$folder/display" || { cat "$folder/xvfb.log" >&2; exit 1; }
export DISPLAY=":$number"

HOME="$folder" openbox --sm-disable 2>"$folder/openbox.log" &
openbox=$!
# The window manager is ready once it has announced itself on the root window.
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  kill -0 "$openbox" 2>/dev/null || { cat "$folder/openbox.log" "$folder/xvfb.log" >&2; echo "display $DISPLAY" >&2; exit 1; }
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || { echo "openbox did not start" >&2; exit 1; }

QT_QPA_PLATFORM=xcb "$@"
