# shellcheck shell=bash
# The bench clips, shared by the comparison scripts (sourced; needs $work; CLIP_DIR keeps the clips).
ff() { ffmpeg -nostdin -hide_banner -loglevel error -y "$@"; }
# Tagged BT.709, so every reader turns them into the same RGB (untagged HD is
# read as BT.709 by players and by our decoder, as BT.601 by ffmpeg's filters).
bt709="scale=out_color_matrix=bt709:out_range=tv,format=yuv420p"
encode=(-t 24 -colorspace bt709 -color_primaries bt709 -color_trc bt709 -c:v libx264 -preset veryfast -crf 18 -g 50)

# The clips, 24 s at 25 fps (the range leaves the grab's reserve of frames inside the clip), and the width each is converted to.
clips=${CLIP_DIR:-$work}
mkdir -p "$clips"
make_clip() {  # make_clip NAME
  [ ! -s "$clips/$1.mp4" ] || return 0
  case $1 in
  testcard)  # a test card with its moving parts, 640 x 360
    ff -f lavfi -i "testsrc2=s=640x360:r=25" -vf "$bt709" "${encode[@]}" "$clips/testcard.mp4" ;;
  zoom)  # a smooth zoom into a detailed picture: every pixel changes every frame, 1280 x 720
    ff -f lavfi -i "testsrc2=s=640x360:r=1,scale=2560x1440:flags=bicubic" -frames:v 1 "$work/still.png"
    ff -f lavfi -i "gradients=s=2560x1440:n=6:seed=7:r=1" -frames:v 1 "$work/grad.png"
    ff -loop 1 -i "$work/still.png" -i "$work/grad.png" -filter_complex \
      "[0][1]blend=all_mode=overlay,zoompan=z='1+on*0.0025':x='iw/2-iw/zoom/2':y='ih/2-ih/zoom/2':d=1:s=1280x720:fps=25,$bt709" \
      "${encode[@]}" "$clips/zoom.mp4" ;;
  camera)  # camera-like: soft drifting light, a moving subject, sensor noise, 1280 x 720
    ff -f lavfi -i "gradients=s=1280x720:r=25:speed=0.015:n=4:seed=11" -f lavfi -i "testsrc2=s=400x300:r=25" \
      -filter_complex "[0][1]overlay=x='200+300*sin(t/3)':y='150+100*cos(t/2)',noise=alls=14:allf=t+u,$bt709" \
      "${encode[@]}" "$clips/camera.mp4" ;;
  hd)  # the camera-like clip at 1920 x 1080
    ff -f lavfi -i "gradients=s=1920x1080:r=25:speed=0.015:n=4:seed=11" -f lavfi -i "testsrc2=s=600x450:r=25" \
      -filter_complex "[0][1]overlay=x='300+450*sin(t/3)':y='225+150*cos(t/2)',noise=alls=14:allf=t+u,$bt709" \
      "${encode[@]}" "$clips/hd.mp4" ;;
  esac
}
width_of() { case $1 in testcard) echo 320 ;; hd) echo 640 ;; *) echo 480 ;; esac; }

# The matrix a player decodes the clip with: its tag, else BT.709 for HD and BT.601 below.
matrix_of() {  # matrix_of FILE
  local space height
  read -r height space < <(ffprobe -v error -select_streams v:0 -show_entries stream=color_space,height \
    -of default=nw=1:nk=1 "$1" | tr '\n' ' ')
  case $space in
  bt709) echo bt709 ;;
  bt470bg | smpte170m) echo bt601 ;;
  bt2020nc) echo bt2020 ;;
  *) [ "$height" -ge 720 ] && echo bt709 || echo bt601 ;;
  esac
}

# The neutral reference: frames decoded to RGB at full size with full
# chroma, then each colour plane area-averaged on its own to WIDTH x HEIGHT
# (planes apart, so the scaler never goes through YUV again).
reference_input() {  # reference_input CLIP WIDTH HEIGHT [FILTER]: sets refin, ffmpeg's input and filters for it
  # (FILTER: area, or lanczos for the RGB-resized frames gifski is fed)
  local size=$2:$3 area="flags=${4:-area}+accurate_rnd"
  refin=("${range[@]}" -i "$clips/$1.mp4" -filter_complex "[0]$select,scale=in_color_matrix=$(matrix_of "$clips/$1.mp4"):in_range=tv:flags=accurate_rnd+full_chroma_int+full_chroma_inp+bicubic,format=gbrp,extractplanes=r+g+b[r][g][b];[g]scale=$size:${area}[g2];[b]scale=$size:${area}[b2];[r]scale=$size:${area}[r2];[g2][b2][r2]mergeplanes=0x001020:gbrp,format=rgb24")
}
reference() {  # reference CLIP WIDTH HEIGHT OUT
  reference_input "$1" "$2" "$3"
  ff "${refin[@]}" -fps_mode passthrough -c:v rawvideo -pix_fmt rgb24 -f nut "$4"
}

# The frames every tool takes: frames 125 + m of the 25 fps clip with m mod 5
# in {0, 3} (every 2.5th frame), from 5 s to 15 s with both ends, as our
# range takes them (101 images): with one image fewer, the scores would pair
# our last one with the reference's last but one.
select="select='lte(n\,250)*(eq(mod(n\,5)\,0)+eq(mod(n\,5)\,3))',setpts=N/(10*TB)"
# Where ffmpeg reads them from: the range, through its last frame at 15 s and
# no further (ffmpeg otherwise decodes the clip to its end, which counted into
# its time and so flattered every ratio to it).
range=(-ss 5 -t 10.02)

# The reference of a clip at a width, $work/ref.nut; sets $height from the clip's shape.
make_reference() {  # make_reference CLIP WIDTH
  height=$(ffprobe -v error -select_streams v:0 -show_entries stream=width,height -of csv=p=0 "$clips/$1.mp4" |
    awk -F, -v w="$2" '{h = int(w * $2 / $1 / 2 + 0.5) * 2; print h}')
  reference "$1" "$2" "$height" "$work/ref.nut"
}
