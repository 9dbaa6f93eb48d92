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
