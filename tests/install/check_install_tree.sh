#!/usr/bin/env bash
# Installs the build into a fresh prefix, checks what a desktop needs of it, then moves the tree and
# runs the game from its new place (it must find its own files relative to its executable).
#   check_install_tree.sh BUILD_DIR
set -euo pipefail
build=$1
src=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "install tree: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$tmp/usr" >/dev/null
p=$tmp/usr
id=example.nubra.Nubra
for f in bin/nubra share/nubra/privacy.html share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/man/man6/nubra.6; do
  [ -e "$p/$f" ] || fail "missing $f"
done
for s in 48 128 256 512; do
  png=$p/share/icons/hicolor/${s}x${s}/apps/$id.png
  [ -s "$png" ] || fail "missing ${s}px icon"
  # PNG header: the width and height are the big-endian words at bytes 16 and 20.
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$w" = "$s" ] && [ "$h" = "$s" ] || fail "${s}px icon is ${w}x${h}"
done

desktop-file-validate "$p/share/applications/$id.desktop" || fail "desktop file does not validate"
grep -qx 'Categories=Game;BlocksGame;' "$p/share/applications/$id.desktop" || fail "desktop categories"
grep -qx "Icon=$id" "$p/share/applications/$id.desktop" || fail "desktop icon name"
appstreamcli validate --no-net "$p/share/metainfo/$id.metainfo.xml" >"$tmp/as.txt" 2>&1 ||
  { cat "$tmp/as.txt" >&2; fail "metainfo does not validate"; }

# The manual page formats without warnings and names every option --help lists.
warnings=$(groff -man -ww -z "$p/share/man/man6/nubra.6" 2>&1) || true
[ -z "$warnings" ] || fail "manual page: $warnings"
for opt in $("$build/nubra" --help | grep -o '^  --[a-z-]*'); do
  grep -q -- "$(printf '%s' "$opt" | sed 's/-/\\\\-/g')" "$p/share/man/man6/nubra.6" ||
    fail "the manual page does not describe $opt (add it to desktop/nubra.6)"
done

# Moved elsewhere, the game still runs and still finds its files.
mv "$tmp/usr" "$tmp/moved"
exe=$tmp/moved/bin/nubra
"$exe" --version | grep -q '^nubra [0-9]' || fail "--version"
out=$("$exe" --headless --autoplay --games 1 --time-scale 100 --seed 1 2>"$tmp/err.txt") ||
  { cat "$tmp/err.txt" >&2; fail "headless auto-play from the moved tree failed"; }
echo "$out" | grep -q '^1 games' || fail "auto-play summary missing: $out"
if grep -q 'own files were not found' "$tmp/err.txt"; then cat "$tmp/err.txt" >&2; fail "the moved game lost its files"; fi
echo "install tree: ok"
