#!/usr/bin/env bash
# Set up, build and start the game in a window (extra arguments go to nubra). Builds the game alone:
# no tests, no benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh play
CMAKE_FLAGS="-DNUBRA_TESTS=OFF -DNUBRA_BENCH=OFF -DNUBRA_WERROR=OFF ${CMAKE_FLAGS:-}" TARGET=nubra bash scripts/build.sh
exec ./build/nubra "$@"
