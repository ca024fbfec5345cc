#!/usr/bin/env bash
# Makes samples/sample.mp4, the small clip the README's first command converts:
# five seconds of drifting colour gradients with a test card gliding across.
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p samples
ffmpeg -nostdin -hide_banner -loglevel error -y \
  -f lavfi -i "gradients=s=480x270:r=25:speed=0.03:n=4:seed=7" \
  -f lavfi -i "testsrc2=s=160x90:r=25" \
  -filter_complex "[0][1]overlay=x='mod(t*64,320)':y='90+40*sin(t*2)'" -t 5 \
  -c:v libx264 -preset slow -crf 28 -pix_fmt yuv420p -movflags +faststart samples/sample.mp4
