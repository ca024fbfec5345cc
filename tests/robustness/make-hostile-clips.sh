#!/usr/bin/env bash
# Makes the hostile video files the robustness tests feed to open, probe, grab
# and generation: broken, odd and extreme inputs a user may well pick.
# Usage: make-hostile-clips.sh OUTDIR
set -euo pipefail
out=${1:?usage: make-hostile-clips.sh OUTDIR}
mkdir -p "$out"
cd "$out"

ff() { ffmpeg -nostdin -hide_banner -loglevel error -y "$@"; }
h264() { echo -c:v libx264 -preset veryfast -pix_fmt yuv420p -g 25; }

# Not a video at all.
: > empty.mp4
printf 'This is a text file, not a video.\n' > text.mp4
ff -f lavfi -i "anoisesrc=d=1:seed=7:r=32000" -f u8 random.mp4          # random bytes
ff -f lavfi -i "sine=frequency=440:duration=1" -c:a aac audio-only.m4a

# Broken files: the front half of a clip whose index promises all of it, and
# a valid start followed by random bytes.
ff -f lavfi -i "testsrc2=s=160x120:r=25" -frames:v 50 $(h264) -movflags +faststart whole.tmp.mp4
head -c $(( $(stat -c %s whole.tmp.mp4) / 2 )) whole.tmp.mp4 > truncated.mp4
{ head -c 4096 whole.tmp.mp4; head -c 20000 random.mp4; } > garbage-after-header.mp4
rm -f whole.tmp.mp4

# No duration and no timestamps: a raw H.264 stream and a raw motion-JPEG stream.
ff -f lavfi -i "testsrc2=s=160x120:r=25" -frames:v 25 $(h264) -f h264 no-duration.h264
ff -f lavfi -i "testsrc2=s=160x120:r=25" -frames:v 25 -c:v mjpeg -f mjpeg no-timestamps.mjpeg

# One frame only; sizes of one pixel and of odd numbers.
ff -f lavfi -i "testsrc2=s=160x120:r=25" -frames:v 1 $(h264) single-frame.mp4
ff -f lavfi -i "testsrc2=s=16x16:r=25" -vf scale=1:1 -frames:v 10 -c:v ffv1 size-1x1.mkv
ff -f lavfi -i "testsrc2=s=48x112:r=25" -vf scale=3:7 -frames:v 10 -c:v ffv1 size-3x7.mkv

# A declared picture of 16384 x 16384 with a few bytes of data behind it.
{ printf 'YUV4MPEG2 W16384 H16384 F25:1 Ip A1:1 C420jpeg\nFRAME\n'; head -c 1000 random.mp4; } > huge-declared.y4m

# The picture size changes in the middle of the stream.
ff -f lavfi -i "testsrc2=s=160x120:r=25" -frames:v 25 $(h264) -f mpegts part1.tmp.ts
ff -f lavfi -i "testsrc2=s=320x180:r=25" -frames:v 25 $(h264) -output_ts_offset 1 -f mpegts part2.tmp.ts
cat part1.tmp.ts part2.tmp.ts > size-change.ts
rm -f part1.tmp.ts part2.tmp.ts

# Variable frame rate: frames 1/25 s apart, then 1/5 s apart.
ff -f lavfi -i "testsrc2=s=160x120:r=25" -frames:v 40 \
   -vf "setpts='if(lt(N,20),N/25,20/25+(N-20)/5)/TB'" -fps_mode passthrough $(h264) variable-rate.mkv

# Timestamps that start a second before zero, as FLV stores them: 32 bits
# that wrap, so the clip seems to start 24 days in and jump at zero.
ff -f lavfi -i "testsrc2=s=160x120:r=25" -frames:v 50 $(h264) -vf "setpts=PTS-1/TB" \
   -avoid_negative_ts disabled negative-timestamps.flv

# A phone clip: portrait size and a rotation in its display matrix (which
# the muxer writes only when the stream is copied, not while encoding).
ff -f lavfi -i "testsrc2=s=180x320:r=30" -frames:v 30 $(h264) phone.tmp.mp4
ff -i phone.tmp.mp4 -c copy -metadata:s:v rotate=90 rotated-phone.mp4
rm -f phone.tmp.mp4

# For faults in the middle of a run: a second of black, whose frames make tiny
# files, then a second of busy pictures, whose frames make large ones.
ff -f lavfi -i "color=c=black:s=320x240:r=25:d=1" -f lavfi -i "testsrc2=s=320x240:r=25:d=1" \
   -filter_complex "[1]noise=alls=80:allf=t[busy];[0][busy]concat=n=2:v=1" $(h264) quiet-then-busy.mp4
