#!/usr/bin/env bash
# Serves the demo catalogue of other games on this machine only (PORT from the environment, default
# 8765), for a person to see the cross-promotion pop-up and the game-over row with real pictures.
set -euo pipefail
cd "$(dirname "$0")/.."
# NUBRA (the executable) and DEMO_DIR (the folder served) may name others than build/'s.
port="${PORT:-8765}"
exe="${NUBRA:-build/nubra}"
[ -x "$exe" ] || { cmake -S . -B build -DNUBRA_TESTS=OFF -DNUBRA_BENCH=OFF >/dev/null && cmake --build build --target nubra -j3; }
dir="${DEMO_DIR:-build/demo-catalogue}"
rm -rf "$dir"
# The game's own line says how to serve the folder; here the script serves it and says what to run.
"$exe" --write-demo-catalogue "$dir" --demo-port "$port" >/dev/null
cat <<MSG
Demo catalogue served from $dir on http://127.0.0.1:$port/. In another terminal:
  $exe --remote-config http://127.0.0.1:$port/config.json
Minimise the window and bring it back: the pop-up of other games. End a game: the row of other games
(drag it, or turn the mouse wheel over it). Ctrl+C stops the server.
MSG
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$dir"
