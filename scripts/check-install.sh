#!/bin/sh
# Installs the release build into a private prefix and builds the embedding example against it twice, through the
# CMake package and through pkg-config, then runs both on a copy of the shop database.
set -eu
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --preset release >/dev/null
cmake --build --preset release -j "${JOBS:-$(nproc)}"
cmake --install build/release --prefix "$work/prefix" >/dev/null

cmake -S examples/embed -B "$work/embed" -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/embed" >/dev/null
PKG_CONFIG_PATH=$(find "$work/prefix" -type d -name pkgconfig | head -n 1) \
  sh -c 'cc -std=c99 -Wall -Werror examples/embed/embed.c $(pkg-config --cflags --libs recordpane) -o "$1/embed-pc"' \
  sh "$work"

sqlite3 "$work/shop.db" <examples/shop.sql
libs=$(dirname "$(find "$work/prefix" -name 'libkfrpe115.so' | head -n 1)")
# The installed program finds its library without help.
"$work/prefix/bin/recordpane" examples/tabular.rps --db "$work/shop.db" --retrieve --count >/dev/null
# The installed library's start-up code lies together, as an optimised build places it.
python3 tests/engine/start_up_code_test.py "$libs/libkfrpe115.so" Release >/dev/null
LD_LIBRARY_PATH="$libs" "$work/embed/embed" "$work/shop.db"
LD_LIBRARY_PATH="$libs" "$work/embed-pc" "$work/shop.db"
# The graph engine's C99 host, built against the installed headers and library only.
PKG_CONFIG_PATH=$(find "$work/prefix" -type d -name pkgconfig | head -n 1) \
  sh -c 'cc -std=c99 -pedantic-errors -Wall -Werror tests/engine/graph/c99_graph.c $(pkg-config --cflags --libs recordpane) -o "$1/c99-graph"' \
  sh "$work"
LD_LIBRARY_PATH="$libs" "$work/c99-graph"

# Prints the Nth code block (lines indented by four blanks) of the README's section $1, without the indentation.
readme_block() {
  awk -v section="## $1" -v wanted="$2" '
    /^## / { inside = ($0 == section); next }
    !inside { next }
    /^    / { if (!code) { code = 1; block++ } if (block == wanted) print substr($0, 5); next }
    { code = 0 }' README.md
}

# Runs a README block twice: each run works, and the source tree is as clean afterwards as before.
run_twice() {
  name=$1
  shift
  if [ -z "$commands" ]; then
    echo "check-install: the README's $name is not where this script looks for it" >&2
    exit 1
  fi
  before=$(git status --porcelain 2>/dev/null || true)
  for run in 1 2; do
    env "$@" sh -eu -c "$commands" >/dev/null || {
      echo "check-install: the README's $name failed on run $run" >&2
      exit 1
    }
  done
  if [ "$(git status --porcelain 2>/dev/null || true)" != "$before" ]; then
    echo "check-install: the README's $name left files in the tree:" >&2
    git status --porcelain >&2
    exit 1
  fi
}

# The embedding example, installed into the private prefix.
commands=$(readme_block Embedding 2 | sed "s|/usr/local|$work/prefix|g")
run_twice "embedding example" LD_LIBRARY_PATH="$libs"
# The install without root, into a home of its own; temporary folders go under the work folder.
mkdir -p "$work/home" "$work/tmp"
commands=$(readme_block Embedding 3)
run_twice "install without root" HOME="$work/home" TMPDIR="$work/tmp"
# The commands of "Trying it", on the release build made above.
commands=$(readme_block "Trying it" 1 | grep -v '^make$'; readme_block "Trying it" 2; readme_block "Trying it" 3)
run_twice "first steps" HOME="$work/home" TMPDIR="$work/tmp"
# The commands of the examples' README, from the top of the tree: they write into build/, never beside the sources.
commands=$(awk '/^```/ { code = !code; next } code' examples/README.md)
run_twice "examples' commands" HOME="$work/home" TMPDIR="$work/tmp"
