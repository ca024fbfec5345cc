#!/usr/bin/env bash
# Makes an animated GIF with the real program on a virtual X server, the way
# a person would: the program started with a clip as its argument, Run, the
# output window, Generate, "Cancel" to the finish question (don't open the
# folder); then the GIF beside the clip must decode with FFmpeg to the
# expected number of frames.
#   tools/generate-under-xvfb.sh PROGRAM CLIP FRAMES
# Picks a free display itself; exits 0 when all holds, 1 otherwise.
set -euo pipefail
program=${1:?usage: generate-under-xvfb.sh PROGRAM CLIP FRAMES}
source_clip=${2:?usage: generate-under-xvfb.sh PROGRAM CLIP FRAMES}
frames=${3:?usage: generate-under-xvfb.sh PROGRAM CLIP FRAMES}
for tool in Xvfb xdotool ffprobe import convert md5sum; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (tools/install-deps.sh installs it)"; exit 1; }
done

source "$(dirname "$0")/xvfb-session.sh"
# The GIF is written beside the clip: the program works on a copy of it.
start_on_clip_copy "$program" "$source_clip"

main=$(find_window Framewright 805 546 30) || fail "no main window"
echo "main window"
# The clip given as argument opens once the window is up.
clip_opened "$main" 30 || fail "the clip given as argument did not open"
echo "clip opened"
click_in "$main" 737 516  # Run
# The grab runs before the window shows: on a loaded machine it can take minutes.
output=$(find_window Output 476 640 180) || fail "no output window after Run"
echo "output window"
click_in "$output" 66 498  # Generate
question=$(find_window Framewright 380 218 120) || fail "no finish question"
echo "finish question"
click_in "$question" 229 162  # Cancel: don't open the folder

gif="$work/clip.gif"
[ -s "$gif" ] || fail "no GIF beside the clip"
count=$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames -of csv=p=0 "$gif")
[ "$count" = "$frames" ] || fail "the GIF has $count frames, not $frames"
echo "GIF of $count frames"

click_in "$output" 427 12  # the output window's close button
click_in "$main" 771 14    # the main window's close button
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "the program did not end when closed"
app_pid=""
echo "PASS"
