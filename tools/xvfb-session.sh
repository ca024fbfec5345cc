# Sourced by the tools that drive the real program on a virtual X server:
# a scratch folder removed at exit with the program and the server, `fail`,
# `start_xvfb`, which takes a free display and exports DISPLAY, and the
# window helpers `find_window`, `click_in`, `snap_in` and `clip_opened`,
# `program_copy`, and `start_on_clip_copy`, which starts all of it on a copy of a clip.
work=$(mktemp -d)
xvfb_pid="" app_pid=""
cleanup() {
  local rc=$?
  # A failure shows what the program and the server said.
  if [ "$rc" -ne 0 ]; then
    for log in program.log xvfb.log; do
      [ -s "$work/$log" ] && { echo "--- $log"; tail -n 20 "$work/$log"; } >&2
    done
  fi
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The program copied into the scratch folder with what it needs beside it
# (LibAV, the help file), so "Setup.ini", which it writes beside itself, lands
# there and never in the build; prints the copy's path.
program_copy() {  # program_copy PROGRAM
  local from to="$work/program"
  from=$(dirname "$(realpath "$1")")
  mkdir -p "$to"
  cp "$1" "$to/"
  for companion in LibAV "Framewright Help.CHM"; do
    [ -e "$from/$companion" ] && ln -s "$from/$companion" "$to/$companion"
  done
  echo "$to/$(basename "$1")"
}

# A copy of the program started on a copy of CLIP in the scratch folder
# (what it writes lands beside the clip), with a home of its own for the
# user's settings, on a server of its own; sets `clip` and `app_pid`.
start_on_clip_copy() {  # start_on_clip_copy PROGRAM CLIP
  local copy
  copy=$(program_copy "$1")
  clip="$work/clip.${2##*.}"
  cp "$2" "$clip"
  export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
  mkdir -p "$HOME"
  start_xvfb
  QT_QPA_PLATFORM=xcb "$copy" "$clip" >"$work/program.log" 2>&1 &
  app_pid=$!
}

start_xvfb() {
  # The server reports the display it took on a file descriptor.
  exec 5>"$work/display"
  # -noreset: a client leaving (the readiness probe below) must not restart the server
  # under the program that connects next.
  Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 5>&-
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$work/display")"
  # Taken is not yet serving: wait until a client gets an answer.
  for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
  xdotool getdisplaygeometry >/dev/null 2>&1 || fail "Xvfb on $DISPLAY does not answer"
  echo "display $DISPLAY"
}

# A visible window of the program with this title (and size, when given); prints its id.
find_window() {  # find_window TITLE WIDTH HEIGHT SECONDS
  local id geometry
  for _ in $(seq $(($4 * 10))); do
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended: $(cat "$work/program.log")"
    for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true); do
      geometry=$(xdotool getwindowgeometry --shell "$id" 2>/dev/null) || continue
      eval "$geometry"
      if [ -z "$2" ] || { [ "$WIDTH" = "$2" ] && [ "$HEIGHT" = "$3" ]; }; then echo "$id"; return 0; fi
    done
    sleep 0.1
  done
  return 1
}
# Waits until no visible window has this title.
window_gone() {  # window_gone TITLE SECONDS
  for _ in $(seq $(($2 * 10))); do
    [ -z "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true)" ] && return 0
    sleep 0.1
  done
  return 1
}
click_in() {  # click_in WINDOW X Y
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove --sync $((X + $2)) $((Y + $3)) click 1
}
# An md5 sum of the pixels in a rectangle of a window.
snap_in() {  # snap_in WINDOW X Y WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$1")"
  import -display "$DISPLAY" -window root -crop "$4x$5+$((X + $2))+$((Y + $3))" +repage rgb:- 2>/dev/null |
    md5sum | cut -d' ' -f1
}
# The main window's preview panel (478 x 319).
snap_preview() { snap_in "$1" 24 84 478 319; }
# The number of pixels darker than mid-grey in a rectangle of a window.
ink_in() {  # ink_in WINDOW X Y WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$1")"
  import -display "$DISPLAY" -window root -crop "$4x$5+$((X + $2))+$((Y + $3))" +repage png:- 2>/dev/null |
    convert png:- -colorspace gray -threshold 50% -format "%[fx:round(w*h*(1-mean))]" info: 2>/dev/null
}
# Waits until the main window's clip facts show an opened clip's size. Its
# value reads "-" (a few dark pixels) until then, "160 x 120" (over a hundred)
# after; a window not yet painted is dark all over (1952). The preview cannot
# tell: a clip may start on a black frame, and the Crop button sits in it.
clip_opened() {  # clip_opened WINDOW SECONDS
  local ink
  for _ in $(seq $(($2 * 10))); do
    ink=$(ink_in "$1" 662 78 122 16)
    [ -n "$ink" ] && [ "$ink" -ge 20 ] && [ "$ink" -le 1000 ] && return 0
    sleep 0.1
  done
  return 1
}
