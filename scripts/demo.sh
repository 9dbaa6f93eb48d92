#!/bin/sh
# The demonstration behind `make demo`: retrieves the grouped example report from the example SQLite database,
# prints it into a PDF, paints its print preview into a PNG, says where both are, and opens the report in a window
# for editing when there is a display. Run after the release build (`make`); the files go to $DEMO_DIR (default
# build/demo).
set -eu
program=build/bin/recordpane
out=${DEMO_DIR:-build/demo}
mkdir -p "$out"
"$program" examples/group.rps --db examples/shop.sql --retrieve --print "$out/group.pdf" \
  --modify "recordpane.print.preview=yes recordpane.print.preview.zoom=56" --snapshot "$out/group.png"
echo "The grouped report, printed:          $out/group.pdf"
echo "Its first page in print preview:      $out/group.png"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "Opening examples/group.rps for editing; close the window to end."
  "$program" examples/group.rps --db examples/shop.sql --retrieve --show
else
  echo "No display: to edit the report in a window, run on a desktop:"
  echo "  $program examples/group.rps --db examples/shop.sql --retrieve --show"
fi
