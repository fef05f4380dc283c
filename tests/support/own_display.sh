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
cleanup() {
  if [[ -n "$server" ]]; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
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

mkdir -p "$scratch/home" "$scratch/tmp"
env -u XAUTHORITY DISPLAY=":$number" HOME="$scratch/home" TMPDIR="$scratch/tmp" "$@"
