#!/usr/bin/env bash
# Set up, build, run every test headless (then again under the sanitizers), check the Debian package,
# test the browser build, then print the benchmark figures. JOBS: parallel builds and tests (default:
# one per processor).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh test
# Every build here treats a warning as an error (NUBRA_WERROR), the browser build too.
export NUBRA_WERROR=ON
# Line tables are all the debug information a failure's backtrace needs, and build a quarter faster.
CMAKE_FLAGS="-DNUBRA_DEBUG_INFO=lines ${CMAKE_FLAGS:-}"
CMAKE_FLAGS="-DNUBRA_TESTS=ON -DNUBRA_BENCH=ON -DNUBRA_WERROR=ON ${CMAKE_FLAGS}" bash scripts/build.sh
export SDL_AUDIODRIVER=dummy
# Runs a command with a temporary folder of its own and fails if anything is left in it afterwards:
# every test removes what it made, the game runs they start included.
leaves_nothing() {
  local tmp left
  tmp=$(mktemp -d)
  TMPDIR="$tmp" "$@"
  left=$(ls -A "$tmp")
  if [ -n "$left" ]; then
    echo "left behind in the temporary folder by: $*" >&2
    echo "$left" >&2
    rm -rf "$tmp"
    return 1
  fi
  rmdir "$tmp"
}
(cd build && leaves_nothing ctest --output-on-failure -j"${JOBS:-$(nproc)}" --timeout 600)
# The five slowest, so that a test growing past a few seconds shows (a long check gets a step of its own).
awk '/^[0-9]+\/[0-9]+ Test: /{name=$3} /^Test time =/{print $4, name}' build/Testing/Temporary/LastTest.log |
  sort -rn | awk 'NR <= 5 {printf "slowest test: %5.1f s %s\n", $1, $2}'
# The suite kills auto-played runs 200 times; a thousand here, as a step of its own.
(cd build && NUBRA_KILLS=1000 leaves_nothing ./nubra_tests \
  --gtest_filter=ProcessSafety.HardKillsDuringAutoPlayNeverDamageTheFileOrLowerTheBest)
# The engine alone (build-engine/): it builds without SDL, curl or the game — no object reads their
# headers, no program links their libraries — and its own tests pass.
cmake -S . -B build-engine -DNUBRA_ENGINE_ONLY=ON -DNUBRA_TESTS=ON -DNUBRA_BENCH=OFF -DNUBRA_WERROR=ON \
  -DNUBRA_DEBUG_INFO=lines >/dev/null
cmake --build build-engine -j"${JOBS:-$(nproc)}"
if grep -rlE "/(SDL2|curl)/" build-engine/CMakeFiles --include='*.o.d'; then
  echo "engine-only build: the objects above read SDL or curl headers" >&2; exit 1
fi
if objdump -p build-engine/nubra_tests | grep -E "NEEDED.*(SDL|curl)"; then
  echo "engine-only build: its tests link SDL or curl" >&2; exit 1
fi
(cd build-engine && leaves_nothing ctest --output-on-failure -j"${JOBS:-$(nproc)}" --timeout 600)
# The same suite and a 200-game auto-play under the address and undefined-behaviour sanitizers, in
# build-asan/; any report fails the run. Leak reports are off: the only ones come from system libraries
# (the font configuration cache, the GL driver under a real X server) whose stacks cannot be told apart.
if [ "${SKIP_SANITIZE:-0}" != "1" ]; then
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNUBRA_SANITIZE=ON -DNUBRA_TESTS=ON -DNUBRA_BENCH=OFF -DNUBRA_WERROR=ON \
    ${CMAKE_FLAGS} >/dev/null
  cmake --build build-asan -j"${JOBS:-$(nproc)}"
  export ASAN_OPTIONS="halt_on_error=1:detect_leaks=0" UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
  (cd build-asan && leaves_nothing ctest --output-on-failure -j"${JOBS:-$(nproc)}" --timeout 1200)
  leaves_nothing ./build-asan/nubra --headless --autoplay --games 200 --seed 1 --time-scale 8 | tail -n 1
  # Hostile remote documents (the fuzz seeds: numbers past every range, deep and long texts, bad links)
  # through auto-played games with test ads, then a start offline from what they left in the mirrors.
  # Their addresses go to a closed proxy on this machine: nothing is looked up or reached outside it.
  for doc in fuzz/seeds/remotedoc_fuzz/*.json; do
    export all_proxy=http://127.0.0.1:9 https_proxy=http://127.0.0.1:9 http_proxy=http://127.0.0.1:9
    d=$(mktemp -d)
    ./build-asan/nubra --headless --autoplay --games 3 --seed 1 --time-scale 8 --ads test --data-dir "$d" \
      --remote-config "file://$PWD/$doc" >/dev/null
    ./build-asan/nubra --headless --autoplay --games 1 --seed 2 --time-scale 8 --ads test --data-dir "$d" \
      --remote-config "file://$d/none.json" >/dev/null
    rm -rf "$d"
  done
  unset all_proxy https_proxy http_proxy
  echo "hostile remote documents: $(ls fuzz/seeds/remotedoc_fuzz/*.json | wc -l) played through under the sanitizers"
  unset ASAN_OPTIONS UBSAN_OPTIONS
fi
# Every libFuzzer target (fuzz/) briefly from its seeds, under the address and undefined-behaviour
# sanitizers; a crash, a report or a hang fails the run (SKIP_FUZZ=1 leaves it out).
if [ "${SKIP_FUZZ:-0}" != "1" ]; then
  FUZZ_SECONDS="${FUZZ_SECONDS:-15}" CMAKE_FLAGS="-DNUBRA_DEBUG_INFO=lines" bash scripts/fuzz.sh
fi
bash scripts/check-package.sh
# The browser build: it compiles, node's auto-play matches native, the page in Chromium (SKIP_WEB=1 skips).
if [ "${SKIP_WEB:-0}" != "1" ]; then
  bash tests/web/run.sh
fi
if [ "${SKIP_BENCH:-0}" != "1" ]; then
  ./build/nubra_bench --benchmark_min_time=0.05
fi
