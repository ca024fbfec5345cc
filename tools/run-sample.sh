#!/usr/bin/env bash
# Installs what is missing, builds, and writes an animated GIF with the engine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target framewright-cli
mkdir -p out
./build/bin/framewright-cli demo out/demo.gif
echo "Wrote $(pwd)/out/demo.gif"
