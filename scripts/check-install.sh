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
LD_LIBRARY_PATH="$libs" "$work/embed/embed" "$work/shop.db"
LD_LIBRARY_PATH="$libs" "$work/embed-pc" "$work/shop.db"
# The graph engine's C99 host, built against the installed headers and library only.
PKG_CONFIG_PATH=$(find "$work/prefix" -type d -name pkgconfig | head -n 1) \
  sh -c 'cc -std=c99 -pedantic-errors -Wall -Werror tests/engine/graph/c99_graph.c $(pkg-config --cflags --libs recordpane) -o "$1/c99-graph"' \
  sh "$work"
LD_LIBRARY_PATH="$libs" "$work/c99-graph"

# The README's embedding example, as it stands there (installed into the private prefix), run twice: each run
# works, and the source tree is as clean afterwards as before.
example=$(sed -n '/^## Embedding/,/^## /p' README.md | grep '^    .*embed' | sed 's/^    //; s|/usr/local|$work/prefix|g')
before=$(git status --porcelain 2>/dev/null || true)
for run in 1 2; do
  LD_LIBRARY_PATH="$libs" work="$work" sh -eu -c "$example" >/dev/null || {
    echo "check-install: the README's embedding example failed on run $run" >&2
    exit 1
  }
done
if [ "$(git status --porcelain 2>/dev/null || true)" != "$before" ]; then
  echo "check-install: the README's embedding example left files in the tree:" >&2
  git status --porcelain >&2
  exit 1
fi
