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
         share/man/man6/nubra.6.gz share/doc/nubra/copyright share/doc/nubra/changelog.gz; do
  [ -e "$p/$f" ] || fail "missing $f"
done
[ ! -e "$p/share/man/man6/nubra.6" ] || fail "an uncompressed manual page is installed beside the compressed one"
# The changelog is a Debian one, newest entry first, for the version the executable reports.
version=$("$p/bin/nubra" --version | awk '{print $2}')
zcat "$p/share/doc/nubra/changelog.gz" | head -n 1 | grep -q "^nubra ($version) " ||
  fail "changelog.gz does not open with version $version"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$p/share/doc/nubra/copyright" ||
  fail "copyright is not in the machine-readable format"
# Each screenshot the metadata names is shipped, at the size it states, drawn by the game.
shots=$(grep -o 'screenshots/[a-z-]*\.png' "$p/share/metainfo/$id.metainfo.xml" | sort -u)
[ -n "$shots" ] || fail "the metadata shows no screenshot"
for shot in $shots; do
  png=$p/share/nubra/$shot
  [ -s "$png" ] || fail "missing $shot"
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  grep -q "width=\"$w\" height=\"$h\">https://[^<]*/$(basename "$shot")<" "$p/share/metainfo/$id.metainfo.xml" ||
    fail "$shot is ${w}x${h}, not the size the metadata gives"
done
for control in keyboard pointing touch; do
  grep -q "<control>$control</control>" "$p/share/metainfo/$id.metainfo.xml" || fail "metadata lacks the $control control"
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
man=$tmp/nubra.6
zcat "$p/share/man/man6/nubra.6.gz" >"$man"
warnings=$(groff -man -ww -z "$man" 2>&1) || true
[ -z "$warnings" ] || fail "manual page: $warnings"
for opt in $("$build/nubra" --help | grep -o '^  --[a-z-]*'); do
  grep -q -- "$(printf '%s' "$opt" | sed 's/-/\\\\-/g')" "$man" ||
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
