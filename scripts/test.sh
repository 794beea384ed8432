#!/usr/bin/env bash
# Set up, build, run every test headless, check the Debian package, then print the benchmark figures.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh test
CMAKE_FLAGS="-DNUBRA_TESTS=ON -DNUBRA_BENCH=ON ${CMAKE_FLAGS:-}" bash scripts/build.sh
export SDL_AUDIODRIVER=dummy
(cd build && ctest --output-on-failure -j"$(nproc)" --timeout 600)
bash scripts/check-package.sh
if [ "${SKIP_BENCH:-0}" != "1" ]; then
  ./build/nubra_bench --benchmark_min_time=0.05
fi
