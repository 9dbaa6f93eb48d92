#!/bin/sh
# Installs the Debian packages named in the given lists that are not installed yet.
# As root it installs them; with sudo it asks sudo; elsewhere it prints what is missing and fails. On a system
# without dpkg and apt it only prints what the build expects.
set -eu
if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
  # Not a Debian system: say what the build expects and let CMake report what it cannot find.
  echo "Not a Debian system; the build expects the equivalents of these Debian packages:" \
    $(cat "$@" | grep -v '^#') >&2
  exit 0
fi
# The names that installed packages provide as well (a Node.js build that brings its own npm provides npm).
provided=$(dpkg-query -W -f='${Status}\t${Provides}\n' 2>/dev/null | grep '^install ok installed' | cut -f2 |
  tr ',' '\n' | sed 's/(.*//; s/^ *//; s/ *$//' | grep -v '^$' | sort -u)
missing=""
for list in "$@"; do
  for package in $(grep -v '^#' "$list"); do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" &&
      ! printf '%s\n' "$provided" | grep -qx "$package"; then
      missing="$missing $package"
    fi
  done
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  run=""
elif command -v sudo >/dev/null 2>&1; then
  run="sudo"
else
  echo "These Debian packages are needed:$missing" >&2
  exit 1
fi
echo "Installing:$missing" >&2
$run env DEBIAN_FRONTEND=noninteractive apt-get update -qq
# shellcheck disable=SC2086
$run env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
