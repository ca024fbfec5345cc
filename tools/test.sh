#!/usr/bin/env bash
# Installs what is missing, builds everything, runs every test; then builds the
# non-GUI libraries and their tests with AddressSanitizer + UBSan and runs those
# too, runs each fuzz target over a fixed number of inputs, and builds, installs
# and removes the Debian package (tools/package-test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFW_GUI=OFF -DFW_SANITIZE=ON -DFW_BENCH=OFF
cmake --build build-asan -j"$jobs"
(cd build-asan && ctest --output-on-failure -j"$jobs")

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DFW_GUI=OFF -DFW_BENCH=OFF -DFW_FUZZ=ON
cmake --build build-fuzz -j"$jobs" --target fw_fuzzers
(cd build-fuzz && ctest --output-on-failure -j"$jobs" -R '^fuzz\.')

# The Debian package, installed and removed again (needs root, as CI has).
if [ "$(id -u)" -eq 0 ]; then
  bash tools/package-test.sh build
else
  echo "package test skipped: it installs the package, which needs root"
fi

(cd build && ctest --output-on-failure -j"$jobs")
