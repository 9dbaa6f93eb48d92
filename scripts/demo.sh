#!/bin/sh
# The demonstration behind `make demo`: retrieves the grouped example report from the example SQLite database,
# prints it into a PDF, paints its print preview into a PNG, says where both are, and opens the report in a window
# to look through when there is a display (the report shows rows; examples/stock.rps is one that edits them). Run after the release build (`make`); the files go to $DEMO_DIR (default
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
  echo "Opening examples/group.rps to look through (it shows rows; it takes no typing); close the window to end."
  "$program" examples/group.rps --db examples/shop.sql --retrieve --show
else
  echo "No display: to look through the report in a window, run on a desktop:"
  echo "  $program examples/group.rps --db examples/shop.sql --retrieve --show"
fi
echo "To edit rows in a window (Tab moves between name, category and stock; the example database is a script run"
echo "into memory, so nothing is written back): $program examples/stock.rps --db examples/shop.sql --retrieve --show"
