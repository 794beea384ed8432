#!/usr/bin/env bash
# Builds the shipped release into build-release/ (NUBRA_RELEASE: the project's asserts off; no tests or
# benchmarks; the executable in /usr/games), makes its Debian package, has lintian check it (no error
# allowed; its warnings are printed), unpacks it into a fresh root and runs the game from there: its
# version, a headless auto-played game, and the window started the way the desktop starts it (the
# .desktop file's Exec line, under a virtual display).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNUBRA_RELEASE=ON -DNUBRA_TESTS=OFF -DNUBRA_BENCH=OFF \
  -DNUBRA_BINDIR=games \
  -DNUBRA_WERROR="${NUBRA_WERROR:-OFF}" >/dev/null
cmake --build build-release -j"${JOBS:-$(nproc)}"
# The asserts are gone from what ships: none of their texts is in the executable.
if grep -q "assertion failed" build-release/nubra; then
  echo "package: the release executable still checks asserts (NUBRA_RELEASE not applied)" >&2; exit 1
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
(cd build-release && cpack -G DEB -B "$tmp/pkg" >/dev/null 2>"$tmp/cpack.txt") || { cat "$tmp/cpack.txt" >&2; exit 1; }
deb=$(ls "$tmp"/pkg/nubra_*.deb)
echo "package: $(basename "$deb") ($(du -k "$deb" | cut -f1) KB)"
dpkg-deb --info "$deb" | grep -E '^ (Depends|Section):'
# Every library the game links must be in its dependencies, so a clean machine gets them with it.
deps=$(dpkg-deb --field "$deb" Depends)
for lib in $(objdump -p build-release/nubra | awk '/NEEDED/ {print $2}'); do
  pkg=$(dpkg -S "$("$(command -v ldconfig || echo /sbin/ldconfig)" -p | awk -v l="$lib" '$1 == l {print $NF; exit}')" 2>/dev/null | head -n 1 | cut -d: -f1) || true
  [ -n "$pkg" ] || continue
  echo "$deps" | grep -q "$pkg" || { echo "package: $pkg ($lib) missing from Depends: $deps" >&2; exit 1; }
done
# What a distribution would refuse: any lintian error fails the check; warnings are shown.
if command -v lintian >/dev/null; then
  lintian "$deb" >"$tmp/lintian.txt" 2>&1 || true
  grep -E '^[EW]: ' "$tmp/lintian.txt" | sed 's/^/package: lintian /' || true
  if grep -q '^E: ' "$tmp/lintian.txt"; then echo "package: lintian reports errors" >&2; exit 1; fi
else
  echo "package: lintian is not installed (bash scripts/setup.sh test installs it); not checked"
fi
dpkg -x "$deb" "$tmp/root"
exe=$tmp/root/usr/games/nubra
"$exe" --version
"$exe" --headless --autoplay --games 1 --time-scale 100 --seed 1 --data-dir "$tmp/data" | tail -n 1
desktop=$(ls "$tmp"/root/usr/share/applications/*.desktop)
cmd=$(sed -n 's/^Exec=//p' "$desktop")
cmd=${cmd/#nubra/$exe}
SDL_AUDIODRIVER=dummy timeout 60 xvfb-run -a $cmd --frames 120 --data-dir "$tmp/data-window"
echo "package: ok"
