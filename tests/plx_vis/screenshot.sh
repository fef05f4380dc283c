#!/bin/sh
# Starts plx_vis with -f FILE on the current X display, waits for it to draw,
# grabs the whole screen into OUT.png and ends the viewer. Run it inside one
# Xvfb session:
#   xvfb-run -a -s "-screen 0 1600x1200x24" tests/plx_vis/screenshot.sh \
#       build/bin/plx_vis surface.tif shot.png
set -eu
"$1" -f "$2" &
pid=$!
sleep "${SHOT_DELAY:-3}"
import -window root "$3"
kill "$pid"
