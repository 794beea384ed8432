#!/usr/bin/env bash
# Configures and builds into build/ (BUILD_TYPE, extra cmake flags and the TARGET to build from the
# environment; by default everything).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" ${CMAKE_FLAGS:-} >/dev/null
cmake --build build -j"$(nproc)" ${TARGET:+--target "$TARGET"}
