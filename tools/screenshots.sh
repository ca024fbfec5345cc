#!/usr/bin/env bash
# Renders the program's windows to PNG files under a virtual X server so
# anyone can look at them:  tools/screenshots.sh [OUTPUT_FOLDER] [NAME...]
# (default folder: build/screenshots). Windows are registered in
# tests/screenshots/*Shots.cpp.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/screenshots}
shift || true
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target fw_screenshots
xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/fw_screenshots "$out" "$@"
