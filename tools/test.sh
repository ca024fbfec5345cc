#!/usr/bin/env bash
# Installs what is missing, builds everything, runs every test; then builds the
# non-GUI libraries and their tests with AddressSanitizer + UBSan and runs those too.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFW_GUI=OFF -DFW_SANITIZE=ON -DFW_BENCH=OFF
cmake --build build-asan -j"$jobs"
(cd build-asan && ctest --output-on-failure -j"$jobs")

(cd build && ctest --output-on-failure -j"$jobs")
