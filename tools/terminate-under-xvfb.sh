#!/usr/bin/env bash
# Ends the real program with SIGTERM (or another signal) while it writes an
# animated GIF, on a virtual X server: the program started with a clip as its
# argument, a large width typed, Run, Generate; once the GIF's temporary file
# is there the signal goes out. The program must end by that signal and leave
# neither the temporary file nor a half-written GIF beside the clip.
#   tools/terminate-under-xvfb.sh PROGRAM CLIP [SIGNAL]
# Picks a free display itself; exits 0 when all holds, 1 otherwise.
set -euo pipefail
program=${1:?usage: terminate-under-xvfb.sh PROGRAM CLIP [SIGNAL]}
source_clip=${2:?usage: terminate-under-xvfb.sh PROGRAM CLIP [SIGNAL]}
signal=${3:-TERM}
for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (tools/install-deps.sh installs it)"; exit 1; }
done

source "$(dirname "$0")/xvfb-session.sh"
# The GIF is written beside the clip: the program works on a copy of it.
start_on_clip_copy "$program" "$source_clip"

main=$(find_window Framewright 805 546 30) || fail "no main window"
echo "main window"
# Opening the clip resets the width: it must be open before the width is typed.
clip_opened "$main" 30 || fail "the clip given as argument did not open"
echo "clip opened"
# A large picture makes the GIF take long enough to be caught while written.
click_in "$main" 610 246  # the width field
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 1600
xdotool key Return
click_in "$main" 737 516  # Run
# The grab runs before the window shows: on a loaded machine it can take minutes.
output=$(find_window Output 476 640 180) || fail "no output window after Run"
echo "output window"
click_in "$output" 66 498  # Generate

# Wait for the GIF's temporary file (looking, not sleeping, so the moment is not missed).
part=""
deadline=$((SECONDS + 120))
while [ -z "$part" ] && [ "$SECONDS" -lt "$deadline" ]; do
  part=$(compgen -G "$work/clip.gif.part*" || true)
  [ -e "$work/clip.gif" ] && fail "the GIF was finished before the signal could be sent"
done
[ -n "$part" ] || fail "no temporary GIF file appeared"
echo "writing $(basename "$part")"

kill "-$signal" "$app_pid"
status=0
wait "$app_pid" || status=$?
app_pid=""
expected=$((128 + $(kill -l "$signal")))
[ "$status" -eq "$expected" ] || fail "the program ended with status $status, not $expected (SIG$signal)"
left=$(compgen -G "$work/clip.gif*" || true)
[ -z "$left" ] && echo "nothing left beside the clip" || fail "left behind: $left"
echo "PASS"
