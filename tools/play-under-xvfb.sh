#!/usr/bin/env bash
# Plays a clip in the real program on a virtual X server and checks what a
# person would see: the program started with the clip as its argument shows
# it, Space starts playback (the preview's pixels change over time), a
# second Space stops it (the pixels stay as they are), and closing the window
# while it plays ends the program cleanly.
#   tools/play-under-xvfb.sh PROGRAM CLIP
# Picks a free display itself; exits 0 when all holds, 1 otherwise.
set -euo pipefail
program=${1:?usage: play-under-xvfb.sh PROGRAM CLIP}
clip=${2:?usage: play-under-xvfb.sh PROGRAM CLIP}
for tool in Xvfb xdotool import convert md5sum; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (tools/install-deps.sh installs it)"; exit 1; }
done

source "$(dirname "$0")/xvfb-session.sh"
program=$(program_copy "$program")

start_xvfb

QT_QPA_PLATFORM=xcb "$program" "$clip" >"$work/program.log" 2>&1 &
app_pid=$!

# The main window (805 x 546) appears once the splash has faded.
window=$(find_window Framewright 805 546 30) || fail "no main window"
snap() { snap_preview "$window"; }
# The Play button: disabled, with its own look, while the clip plays.
play_button() { snap_in "$window" 34 423 34 31; }

clip_opened "$window" 20 || fail "the clip given as argument did not open"
echo "clip shown"

press_space() {
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key --clearmodifiers space
}

press_space
declare -A seen=()
for _ in $(seq 100); do
  seen[$(snap)]=1
  [ "${#seen[@]}" -ge 4 ] && break
  sleep 0.1
done
[ "${#seen[@]}" -ge 4 ] || fail "the preview did not change after Space"
echo "playing: ${#seen[@]} different pictures"
playing_look=$(play_button)

press_space
# Stopped once the Play button is enabled again: the program sets it after the
# last frame it shows. From then on the preview stays as it is.
stopped=""
for _ in $(seq 100); do
  [ "$(play_button)" != "$playing_look" ] && { stopped=1; break; }
  sleep 0.1
done
[ -n "$stopped" ] || fail "the Play button stayed disabled after the second Space"
last=$(snap)
[ "$(play_button)" != "$playing_look" ] && [ "$(snap)" = "$last" ] ||
  fail "the preview changed after playback stopped"
echo "stopped"

# Playing again, the window's close button ends the program, and soon.
press_space
click_in "$window" 771 14
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "the program did not end when closed during playback"
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -eq 0 ] || fail "the program ended with status $status when closed during playback"
echo "closed during playback"
echo "PASS"
