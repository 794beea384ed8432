#!/usr/bin/env bash
# The layers of the game's code: every #include in a game folder src/<folder>/ names the folder itself,
# the engine (platform/, but none of its backends or service implementations), a folder the table below
# allows, or a system header (never SDL or curl). Prints each include that breaks the rule and fails;
# CMakeLists.txt links the folders' libraries in the same order.
# Usage: check-layers.sh [source root, default: this checkout's src/]
set -euo pipefail
root="${1:-$(dirname "$0")/../src}"

# Bottom up: each folder may include the game folders listed before it.
layers="presentation state core services shell content"

cd "$root"
folders=""
for f in $layers; do [ -d "$f" ] && folders="$folders $f"; done
[ -n "$folders" ] || { echo "check-layers: no game folder under $root" >&2; exit 1; }
# file:line:#include ... for every include of every header and source file of the game folders
# shellcheck disable=SC2086
{ grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' $folders --include='*.h' --include='*.cpp' || true; } |
awk -v layers="$layers" -v root="$root" '
BEGIN {
    n = split(layers, order, " ")
    for (i = 1; i <= n; i++) rank[order[i]] = i
    bad = 0
}
{
    split($0, part, ":")
    file = part[1]; line = part[2]
    inc = $0; sub(/^[^:]*:[^:]*:/, "", inc)
    match(inc, /[<"][^>"]*[>"]/)
    path = substr(inc, RSTART + 1, RLENGTH - 2)
    folder = file; sub(/\/.*/, "", folder)
    top = path; sub(/\/.*/, "", top)
    why = ""
    if (path ~ /^(SDL2\/|SDL[^\/]*\.h$|curl\/)/) why = "SDL and curl belong to their backends"
    else if (path ~ /^platform\/(sdl|headless|web|sdk)\//) why = "only main.cpp and the tests choose a backend or service implementation"
    else if ((top in rank) && top != folder && rank[top] > rank[folder]) why = top "/ is above " folder "/"
    if (why != "") {
        allowed = "platform/"
        for (i = 1; i < rank[folder]; i++) allowed = allowed ", " order[i] "/"
        printf "%s/%s:%s: includes %s: %s (%s/ may include %s)\n", root, file, line, path, why, folder, allowed > "/dev/stderr"
        bad = 1
    }
}
END { exit bad }' || {
    echo "check-layers: the includes above break the layers (docs/ARCHITECTURE.md, Layers)" >&2
    exit 1
}
echo "check-layers: every game folder includes only what its layer allows"
