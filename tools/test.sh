#!/usr/bin/env bash
# Installs what is missing, builds everything, runs every test; then builds the
# non-GUI libraries, their tests and the fuzz targets with clang, AddressSanitizer
# and UBSan, runs those tests and each fuzz target over a fixed number of inputs,
# and builds, installs and removes the Debian package (tools/package-test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"

# One clang build serves both: the non-GUI tests under AddressSanitizer, UBSan and
# LeakSanitizer, and the fuzz targets (built with the same sanitizers).
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DFW_GUI=OFF -DFW_BENCH=OFF -DFW_FUZZ=ON
cmake --build build-fuzz -j"$jobs"
(cd build-fuzz && ctest --output-on-failure -j"$jobs")

# The Debian package, installed and removed again (needs root, as CI has).
if [ "$(id -u)" -eq 0 ]; then
  bash tools/package-test.sh build
else
  echo "package test skipped: it installs the package, which needs root"
fi

(cd build && ctest --output-on-failure -j"$jobs")
