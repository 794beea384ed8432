#!/usr/bin/env bash
# Configures and builds into build/ (BUILD_TYPE, extra cmake flags, the TARGET to build and the number of
# parallel JOBS from the environment; by default everything, one job per processor).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" ${CMAKE_FLAGS:-} >/dev/null
cmake --build build -j"${JOBS:-$(nproc)}" ${TARGET:+--target "$TARGET"}
