#!/usr/bin/env bash
# Installs the Debian packages the project needs, only when one is missing.
#   setup.sh play   what building and running the game needs
#   setup.sh test   that, and what the tests, benchmarks and package checks need (the default)
#   setup.sh web    what the browser build needs (scripts/web.sh)
set -euo pipefail
play=(build-essential cmake pkg-config libsdl2-dev libsdl2-ttf-dev libpng-dev libjpeg62-turbo-dev
      libcurl4-openssl-dev nlohmann-json3-dev libfontconfig-dev fonts-dejavu-core libx11-dev)
test=(libgtest-dev libbenchmark-dev xvfb xauth desktop-file-utils appstream groff-base dpkg-dev openssl
      clang lintian)
web=(cmake emscripten wasi-libc libc++-14-dev-wasm32 libc++abi-14-dev-wasm32 libclang-rt-14-dev-wasm32
     nlohmann-json3-dev node-acorn brotli nginx libnginx-mod-http-brotli-static)
case "${1:-test}" in
  play) pkgs=("${play[@]}") ;;
  web) pkgs=("${web[@]}") ;;
  *) pkgs=("${play[@]}" "${test[@]}") ;;
esac
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq || true
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
