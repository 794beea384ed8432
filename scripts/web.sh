#!/usr/bin/env bash
# Builds the browser version into build-web/ and the folder to deploy, build-web/dist/ (installs the
# Debian packages it needs, only when missing).
# Serve it with scripts/serve-web.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh web
# Debian's emscripten keeps its cache next to the package; a user without write access there gets one of
# their own.
if [ ! -w /usr/share/emscripten/cache ] && [ -z "${EM_CACHE:-}" ]; then
  export EM_CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/emscripten"
fi
export NODE_PATH=/usr/share/nodejs
# NUBRA_WERROR=ON (set by scripts/test.sh) makes a warning fail the build.
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DNUBRA_WERROR="${NUBRA_WERROR:-OFF}" >/dev/null
cmake --build build-web -j"${JOBS:-$(nproc)}"
# The folder a host serves (build-web/dist/, see scripts/web-dist.sh).
bash scripts/web-dist.sh
