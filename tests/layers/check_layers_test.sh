#!/usr/bin/env bash
# scripts/check-layers.sh on small source trees: a tree that keeps the layers passes; each planted
# include that breaks them fails the check and is named with its file and line.
set -euo pipefail
check="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-layers.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

tree() {  # a clean tree: each folder includes itself, the engine and the folders below
  rm -rf "$tmp/src"
  mkdir -p "$tmp/src"/{presentation,state,core,services,shell,content}
  printf '#include "platform/Object.h"\n#include <vector>\n' >"$tmp/src/presentation/P.h"
  printf '#include "presentation/P.h"\n#include "state/S.h"\n' >"$tmp/src/state/S.cpp"
  printf '#include "core/C.h"\n#include "state/S.h"\n#include <nlohmann/json.hpp>\n' >"$tmp/src/core/C.cpp"
  printf '#include "core/C.h"\n' >"$tmp/src/services/V.cpp"
  printf '#include "services/V.h"\n' >"$tmp/src/shell/H.cpp"
  printf '#include "shell/H.h"\n#include "presentation/P.h"\n' >"$tmp/src/content/T.cpp"
}

fail=0
tree
if ! bash "$check" "$tmp/src" >/dev/null 2>&1; then echo "FAIL: a clean tree was refused"; fail=1; fi

# file | planted line | what the report must name
while IFS='|' read -r file plant expect; do
  tree
  printf '%s\n' "$plant" >>"$tmp/src/$file"
  if out=$(bash "$check" "$tmp/src" 2>&1); then
    echo "FAIL: $file with '$plant' passed"; fail=1
  elif ! grep -qF "$expect" <<<"$out"; then
    echo "FAIL: $file with '$plant': the report does not name '$expect':"; echo "$out"; fail=1
  fi
done <<'CASES'
core/C.cpp|#include "shell/Quelm_MainCanvasUI.h"|core/C.cpp:4: includes shell/Quelm_MainCanvasUI.h
core/C.cpp|#include "services/Quelm_FBController.h"|includes services/Quelm_FBController.h
presentation/P.h|#include "core/Quelm_NextViewer.h"|presentation/P.h:3: includes core/Quelm_NextViewer.h
presentation/P.h|#include "state/Quelm_Settings.h"|includes state/Quelm_Settings.h
state/S.cpp|  #  include <core/C.h>|includes core/C.h
services/V.cpp|#include "shell/Quelm_Loading.h"|includes shell/Quelm_Loading.h
shell/H.cpp|#include "content/Art.h"|includes content/Art.h
content/T.cpp|#include "platform/sdl/SdlBackend.h"|includes platform/sdl/SdlBackend.h
shell/H.cpp|#include <SDL2/SDL.h>|includes SDL2/SDL.h
services/V.cpp|#include <curl/curl.h>|includes curl/curl.h
CASES
[ $fail = 0 ] && echo "check-layers: clean tree passes, every planted include fails"
exit $fail
