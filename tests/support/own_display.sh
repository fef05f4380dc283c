#!/bin/bash
# Runs a window test program on an X server of its own, with a scratch folder
# of its own as HOME and TMPDIR, so that window tests can run side by side:
#   own_display.sh WIDTHxHEIGHTxDEPTH PROGRAM [ARGUMENTS...]
# The server picks a free display number itself and says which once it takes
# connections (no race between servers started at the same moment, as there
# is when a free number is guessed from the lock files). Both the server and
# the folder go when the program ends, however it ends; the program's exit
# status is this script's.
set -u
screen="$1"
shift

scratch=$(mktemp -d "${TMPDIR:-/tmp}/plx_window_test_XXXXXX") || exit 2
server=
program=
cleanup() {
  for pid in $program $server; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

mkfifo "$scratch/display" || exit 2
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$scratch/display" >"$scratch/server.log" 2>&1 &
server=$!
# The read ends at the number or, when the server fails, at the end of the pipe.
number=
read -r -t 120 number <"$scratch/display"
if [[ ! "$number" =~ ^[0-9]+$ ]]; then
  echo "own_display.sh: the X server did not start:" >&2
  cat "$scratch/server.log" >&2
  exit 2
fi

# Nothing of the user's desktop reaches the program: the toolkit's settings,
# caches and runtime files live in the scratch folder or in memory, and no
# session bus is asked for (or started) on the server's behalf.
mkdir -p "$scratch/home" "$scratch/tmp" "$scratch/run" || exit 2
chmod 700 "$scratch/run"
# In the background, so that a stop request (ctest's timeout) ends the
# program and the server at once rather than once the program has ended.
env -u XAUTHORITY -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME \
    -u WAYLAND_DISPLAY -u GDK_BACKEND \
    DISPLAY=":$number" HOME="$scratch/home" TMPDIR="$scratch/tmp" XDG_RUNTIME_DIR="$scratch/run" \
    DBUS_SESSION_BUS_ADDRESS=disabled: GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 "$@" &
program=$!
wait "$program"
status=$?
program=
exit "$status"
