#!/usr/bin/env bash
# Installs the peers bench/compare-ffmpeg measures us against, besides
# ffmpeg: gifski, from the npm registry's package of that name (it ships a
# Linux binary). For benchmarks only: nothing in the build or tests uses it.
#
# Usage: tools/install-bench-peers.sh [FOLDER]   (default: build/bench-peers)
# Prints the path of the gifski program.
set -euo pipefail
cd "$(dirname "$0")/.."
folder=${1:-build/bench-peers}
command -v npm >/dev/null || apt-get install -y npm >&2
mkdir -p "$folder"
npm install --no-audit --no-fund --silent --prefix "$folder" gifski >&2
program="$folder/node_modules/gifski/bin/debian/gifski"
chmod +x "$program"
"$program" --version >&2
realpath "$program"
