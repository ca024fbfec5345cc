#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer (ASan + UBSan) in build-fuzz and
# runs them for as long as asked:
#   tools/fuzz.sh [SECONDS_EACH] [TARGET...]     (default 600 s each, every target)
# Targets: gif_engine text_fields convert_options settings_files help_file uninstall_list.
# New interesting inputs collect in build-fuzz/fuzz/found/<target>; a crash is
# saved as build-fuzz/fuzz/crash-* and the run stops. Put the input that crashed
# into fuzz/corpus/<target>/ with the fix, so CI replays it from then on.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
targets=("$@")
((${#targets[@]})) || targets=(gif_engine text_fields convert_options settings_files help_file uninstall_list)

[ -f build-fuzz/build.ninja ] ||
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DFW_GUI=OFF -DFW_BENCH=OFF -DFW_FUZZ=ON
cmake --build build-fuzz --target fw_fuzzers

max_len() { [ "$1" = help_file ] && echo 65536 || echo 4096; }
for t in "${targets[@]}"; do
  found=build-fuzz/fuzz/found/$t
  mkdir -p "$found"
  echo "== $t for ${seconds} s"
  (cd build-fuzz/fuzz && ../bin/"${t}_fuzz" -max_total_time="$seconds" -max_len="$(max_len "$t")" -timeout=60 \
     -print_final_stats=1 "found/$t" "../../fuzz/corpus/$t")
done
