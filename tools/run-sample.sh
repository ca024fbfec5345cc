#!/usr/bin/env bash
# Installs what is missing, builds, and converts the bundled sample clip to an animated GIF.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target framewright-cli fw_libav
./build/bin/framewright-cli convert samples/sample.mp4 --out-dir out --ips 10 --width 320 --yes --quiet
echo "Wrote $(pwd)/out/sample.gif"
