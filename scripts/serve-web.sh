#!/usr/bin/env bash
# Serves build-web/ on this machine only, for a person to open in a browser (PORT from the environment).
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build-web/index.html ] || bash scripts/web.sh
port="${PORT:-8080}"
echo "Nubra: open http://127.0.0.1:$port/ (Ctrl+C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web
