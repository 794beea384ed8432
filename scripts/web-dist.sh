#!/usr/bin/env bash
# Makes build-web/dist/, the folder a host serves (scripts/web.sh runs this after the build):
#   only what the page loads; the game's two large files under content-hashed names (nubra.<hash>.js,
#   nubra.<hash>.wasm) that a host may keep for a year; the page, its service worker and the small files
#   under their own names; every text and wasm file also as .br and .gz beside it, for a host that sends
#   stored compressed files (web/deploy/nubra.conf).
# Also draws the manifest's screenshots with the desktop build's offscreen --screenshot (the game's own
# drawing), into build-web/ and dist/; the desktop build is made first when there is none.
set -euo pipefail
cd "$(dirname "$0")/.."
src=build-web
out=$src/dist
[ -f "$src/nubra.js" ] && [ -f "$src/nubra.wasm" ] || { echo "web-dist: build the page first (scripts/web.sh)" >&2; exit 1; }

native="${NUBRA_NATIVE:-build/nubra}"
if [ ! -x "$native" ]; then
  bash scripts/setup.sh play
  [ -f build/CMakeCache.txt ] || cmake -S . -B build -DNUBRA_TESTS=OFF -DNUBRA_BENCH=OFF >/dev/null
  cmake --build build -j"${JOBS:-$(nproc)}" --target nubra >/dev/null
  native=build/nubra
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# A returning player's game a few moves in, at the phone's and a wide screen's shape.
shot() {
  rm -rf "$tmp/data" && mkdir -p "$tmp/data"
  echo '{"timeplay": 3, "is_first_startup_app": 1}' >"$tmp/data/prefs.json"
  SDL_AUDIODRIVER=dummy "$native" --screenshot "$src/$2" --size "$1" --seed 3 --autoplay --time-scale 8 --frames 240 \
    --data-dir "$tmp/data" >/dev/null
}
shot 540x960 screenshot-narrow.png
shot 1280x720 screenshot-wide.png

rm -rf "$out"
mkdir -p "$out"
hash16() { sha256sum "$1" | cut -c1-16; }
# Replaces the one occurrence of $2 in file $1 by $3; a build whose text differs fails here, not in a browser.
replace_once() {
  local n
  n=$(grep -cF -- "$2" "$1" || true)
  if [ "$n" != 1 ]; then echo "web-dist: expected '$2' once in $1, found it $n times" >&2; exit 1; fi
  local escaped_from escaped_to
  escaped_from=$(printf '%s' "$2" | sed 's/[.[\*^$/]/\\&/g')
  escaped_to=$(printf '%s' "$3" | sed 's/[&/\]/\\&/g')
  sed -i "s/$escaped_from/$escaped_to/" "$1"
}

wasm="nubra.$(hash16 "$src/nubra.wasm").wasm"
cp "$src/nubra.wasm" "$out/$wasm"
cp "$src/nubra.js" "$tmp/nubra.js"
replace_once "$tmp/nubra.js" '"nubra.wasm"' "\"$wasm\""
js="nubra.$(hash16 "$tmp/nubra.js").js"
cp "$tmp/nubra.js" "$out/$js"

cp "$src/index.html" "$out/index.html"
replace_once "$out/index.html" "script.src = 'nubra.js';" "script.src = '$js';"
for f in manifest.webmanifest icon-192.png icon-512.png icon-maskable-512.png screenshot-narrow.png \
         screenshot-wide.png privacy.html; do
  cp "$src/$f" "$out/$f"
done

# The service worker caches the hashed names; its version is the fingerprint of everything it serves.
cp web/sw.js "$out/sw.js"
replace_once "$out/sw.js" "'nubra.js'" "'$js'"
replace_once "$out/sw.js" "'nubra.wasm'" "'$wasm'"
version=$(cd "$out" && cat index.html "$js" "$wasm" manifest.webmanifest icon-192.png sw.js | sha256sum | cut -c1-16)
replace_once "$out/sw.js" "@VERSION@" "$version"

for f in "$out"/*.html "$out"/*.js "$out"/*.wasm "$out"/*.webmanifest; do
  brotli -q 11 -f -k -o "$f.br" "$f"
  gzip -9 -n -f -k "$f"
done

if grep -rlF -e "$(pwd)" "$out" >/dev/null 2>&1; then
  echo "web-dist: a build path is inside these files:" >&2
  grep -rlF -e "$(pwd)" "$out" >&2
  exit 1
fi
echo "web-dist: $out ($(du -sk "$out" | cut -f1) KB; upload its contents as they are)"
