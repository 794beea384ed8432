#!/usr/bin/env bash
# Builds the libFuzzer targets (every fuzz/*.cpp) with clang, libraries instrumented too, into build-fuzz/
# and runs each for FUZZ_SECONDS (default 60), printing libFuzzer's figures. A target starts from its seeds
# in fuzz/seeds/<target>/ (kept in the repository, read only) and what it found before in
# build-fuzz/corpus/<target>/. Any crash, leak, sanitizer report or hang fails the run (exit 1) after
# every target has had its turn; the input that did it is kept as build-fuzz/artifacts/<target>-crash-….
#   bash scripts/fuzz.sh                   every target
#   bash scripts/fuzz.sh savedgame_fuzz    one target
#   FUZZ_SECONDS=15 JOBS=2 bash scripts/fuzz.sh
set -euo pipefail
cd "$(dirname "$0")/.."
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=($(ls fuzz/*.cpp | xargs -n1 basename | sed 's/\.cpp$//'))
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DNUBRA_FUZZ=ON -DNUBRA_TESTS=OFF -DNUBRA_BENCH=OFF -DNUBRA_WERROR=ON \
  ${CMAKE_FLAGS:-} >/dev/null
cmake --build build-fuzz -j"${JOBS:-$(nproc)}" --target "${targets[@]}"
mkdir -p build-fuzz/artifacts
failed=()
# A fuzzed document names any host: its pictures and fetches go to a closed proxy on this machine, so no
# name is ever looked up or reached outside it (loopback addresses bypass the proxy).
export all_proxy=http://127.0.0.1:9 ALL_PROXY=http://127.0.0.1:9 http_proxy=http://127.0.0.1:9 https_proxy=http://127.0.0.1:9
unset no_proxy NO_PROXY
for t in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$t"
  dirs=("build-fuzz/corpus/$t")
  [ -d "fuzz/seeds/$t" ] && dirs+=("fuzz/seeds/$t")
  echo "== $t"
  log="build-fuzz/$t.log"
  rc=0
  "./build-fuzz/$t" -max_total_time="${FUZZ_SECONDS:-60}" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="build-fuzz/artifacts/$t-" "${dirs[@]}" >"$log" 2>&1 || rc=$?
  grep -E "^#[0-9]+[[:space:]]+(INITED|DONE)|^stat::(average_exec_per_sec|peak_rss_mb)" "$log" || true
  if [ "$rc" -ne 0 ]; then
    echo "$t: libFuzzer stopped with status $rc; the end of its log ($log):" >&2
    tail -n 40 "$log" >&2
    failed+=("$t")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failed: ${failed[*]}" >&2
  exit 1
fi
