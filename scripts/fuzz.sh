#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (libraries instrumented too) into build-fuzz/ and runs each for
# FUZZ_SECONDS (default 60) from its corpus in build-fuzz/corpus/<target>/, printing libFuzzer's figures.
#   bash scripts/fuzz.sh                   every target
#   bash scripts/fuzz.sh savedgame_fuzz    one target
set -euo pipefail
cd "$(dirname "$0")/.."
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=($(ls fuzz/*.cpp | xargs -n1 basename | sed 's/\.cpp$//'))
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DNUBRA_FUZZ=ON -DNUBRA_TESTS=OFF -DNUBRA_BENCH=OFF -DNUBRA_WERROR=ON >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target "${targets[@]}"
for t in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$t"
  echo "== $t"
  "./build-fuzz/$t" -max_total_time="${FUZZ_SECONDS:-60}" -print_final_stats=1 "build-fuzz/corpus/$t" 2>&1 |
    grep -E "^#[0-9]+ +DONE|^stat::(average_exec_per_sec|peak_rss_mb)|Loaded 1 modules|ERROR|SUMMARY"
done
