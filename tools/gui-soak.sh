#!/usr/bin/env bash
# Soak of the real program on a virtual X server: CYCLES times (default 30)
# open a clip through the Open dialog, Run (grab and the output window),
# Generate, "Cancel" to the finish question, close the output window; each
# cycle on a fresh copy of the clip, whose GIF must appear beside it. Prints
# the program's memory after each cycle (resident now and peak, from /proc)
# and the growth per cycle. Run by hand, not by CI:
#   tools/gui-soak.sh PROGRAM CLIP [CYCLES]
# e.g. tools/gui-soak.sh build/bin/Framewright build/fixtures/counter-25fps-10s.mp4
set -euo pipefail
program=${1:?usage: gui-soak.sh PROGRAM CLIP [CYCLES]}
source_clip=${2:?usage: gui-soak.sh PROGRAM CLIP [CYCLES]}
cycles=${3:-30}
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (tools/install-deps.sh installs it)"; exit 1; }
done
source_clip=$(realpath "$source_clip")

source "$(dirname "$0")/xvfb-session.sh"
program=$(program_copy "$program")
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$HOME"
start_xvfb

QT_QPA_PLATFORM=xcb "$program" >"$work/program.log" 2>&1 &
app_pid=$!

memory() {  # resident and peak, in KiB
  awk '/^VmRSS/ {r=$2} /^VmHWM/ {h=$2} END {print r, h}' "/proc/$app_pid/status"
}

main=$(find_window Framewright 805 546 30) || fail "no main window"
read -r rss0 hwm0 < <(memory)
echo "started: resident ${rss0} KiB, peak ${hwm0} KiB"
printf '%5s %12s %12s %8s\n' cycle resident_KiB peak_KiB seconds
declare -a rss_at
for n in $(seq "$cycles"); do
  start=$SECONDS
  folder="$work/cycle$n"
  mkdir -p "$folder"
  clip="$folder/clip.${source_clip##*.}"
  cp "$source_clip" "$clip"

  click_in "$main" 85 55  # Open
  dialog=$(find_window Open "" "" 30) || fail "cycle $n: no Open dialog"
  # The dialog's name field has the focus: the full path, then Enter.
  xdotool windowfocus --sync "$dialog" 2>/dev/null || true
  xdotool type --delay 2 "$clip"
  xdotool key Return
  window_gone Open 30 || fail "cycle $n: the Open dialog stayed"

  # Run does nothing while the clip is still opening: pressed again until
  # the output window shows after the grab.
  output=""
  for _ in 1 2 3 4 5 6; do
    sleep 2
    click_in "$main" 737 516  # Run
    output=$(find_window Output 476 640 30) && break
  done
  [ -n "$output" ] || fail "cycle $n: no output window after Run"
  click_in "$output" 66 498  # Generate
  question=$(find_window Framewright 380 218 300) || fail "cycle $n: no finish question"
  click_in "$question" 229 162  # Cancel: don't open the folder
  [ -s "$folder/clip.gif" ] || fail "cycle $n: no GIF beside the clip"
  click_in "$output" 427 12  # the output window's close button
  window_gone Output 30 || fail "cycle $n: the output window stayed"
  rm -f "$folder/clip.gif"

  read -r rss hwm < <(memory)
  rss_at[$n]=$rss
  printf '%5d %12d %12d %8d\n' "$n" "$rss" "$hwm" $((SECONDS - start))
done

# Growth per cycle over the second half, once caches have filled.
half=$(((cycles + 1) / 2))
first=${rss_at[$half]} last=${rss_at[$cycles]}
read -r rss hwm < <(memory)
echo "after $cycles cycles: resident ${rss} KiB (${rss0} at start), peak ${hwm} KiB (${hwm0} at start)"
if ((cycles > half)); then
  echo "resident growth per cycle over cycles $half..$cycles: $(((last - first) / (cycles - half))) KiB"
fi
click_in "$main" 771 14  # the main window's close button
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "the program did not end when closed"
app_pid=""
echo "PASS"
