#!/usr/bin/env bash
# The browser build's checks, run by scripts/test.sh after the native build:
#   1. the web build compiles (so library features outside the set both toolchains share fail here);
#   2. node runs its headless auto-play and prints exactly the lines of the native build;
#   3. the page in Debian's Chromium (browser_test.js), served from build-web/dist/ through nginx
#      (scripts/serve-web.sh), with screenshots in build-web/screenshots;
#   4. the page in Firefox ESR and WebKitGTK (engines_test.js): load, mouse and touch, reload, offline;
# and prints the figures: auto-play speed under node against native, download size, frame rate.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)

# The browsers, a virtual display and npm (for puppeteer-core), from Debian when the machine has none.
missing=()
command -v chromium >/dev/null || missing+=(chromium)
command -v npm >/dev/null || missing+=(npm)
command -v firefox-esr >/dev/null || missing+=(firefox-esr)
command -v WebKitWebDriver >/dev/null || missing+=(webkit2gtk-driver)
command -v xvfb-run >/dev/null || missing+=(xvfb xauth)
if [ ${#missing[@]} -gt 0 ]; then
  echo "web tests: installing ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq || true
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi

echo "== web build"
log=$(mktemp)
if ! bash scripts/web.sh >"$log" 2>&1; then
  cat "$log"
  echo "FAIL the web build does not compile"
  exit 1
fi
rm -f "$log"
echo "ok   the web build compiles"

echo "== auto-play under node against native"
args=(--headless --autoplay --games 3 --seed 1)
t0=$(date +%s%N)
native=$(./build/nubra "${args[@]}")
t1=$(date +%s%N)
# (node runs without fetch, so the remote configuration reports its web client missing on stderr)
web=$(node --no-experimental-fetch build-web/nubra.js "${args[@]}" 2>/dev/null)
t2=$(date +%s%N)
if [ "$native" != "$web" ]; then
  echo "FAIL node's auto-play differs from native"
  diff <(echo "$native") <(echo "$web") || true
  exit 1
fi
echo "ok   node's auto-play prints the native lines ($(echo "$web" | tail -1))"
awk -v n=$((t1 - t0)) -v w=$((t2 - t1)) 'BEGIN { printf "bench: auto-play 3 games seed 1: native %.2f s, node %.2f s (%.1fx native)\n", n/1e9, w/1e9, w/n }'

echo "== the daily puzzle under node against native"
# The same date deals the same game on both builds whatever the seed; the next date another one.
daily=()
for date in 2027-01-02 2027-01-03; do
  native=$(./build/nubra --headless --autoplay --games 1 --daily "$date" --seed 1)
  web=$(node --no-experimental-fetch build-web/nubra.js --headless --autoplay --games 1 --daily "$date" --seed 2 2>/dev/null)
  if [ "$native" != "$web" ]; then
    echo "FAIL node's daily puzzle of $date differs from native"
    diff <(echo "$native") <(echo "$web") || true
    exit 1
  fi
  daily+=("$native")
done
if [ "${daily[0]}" == "${daily[1]}" ]; then
  echo "FAIL two dates played the same daily puzzle"
  exit 1
fi
echo "ok   node's daily puzzle prints the native lines ($(echo "${daily[0]}" | head -1))"

echo "== the page in Chromium, served from build-web/dist/ by nginx as web/deploy/nubra.conf configures it"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
PORT=$port DIST="$root/build-web/dist" bash scripts/serve-web.sh >"$root/build-web/serve.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  sleep 0.2
done
cd tests/web
if [ ! -d node_modules ]; then
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
fi
NUBRA_WEB_BASE="http://127.0.0.1:$port/" PUPPETEER_SKIP_DOWNLOAD=1 \
  node browser_test.js "$root/build-web" "$root/build-web/screenshots"

echo "== the page in Firefox ESR and WebKitGTK (on a virtual display: neither has WebGL headless without a GPU)"
NUBRA_SHOTS="$root/build-web/screenshots" timeout 900 xvfb-run -a -s "-screen 0 1280x1024x24" \
  node engines_test.js "$root/build-web/dist"
