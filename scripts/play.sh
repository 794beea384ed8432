#!/usr/bin/env bash
# Set up, build and start the game in a window (extra arguments go to nubra).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
exec ./build/nubra "$@"
