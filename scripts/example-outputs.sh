#!/bin/sh
# Writes every output of every example into one folder, so that two builds can be compared byte for byte
# (`diff -r`): a change that only moves code must leave each file as it was.
#
#   sh scripts/example-outputs.sh PROGRAM FOLDER
#
# For each example definition: the painted window (PNG), the printed pages as text (pdftotext), the saves as
# CSV, XLSX (unpacked), XML, XSL-FO, HTML and HTML table, the XHTML and XML web pages and the definition as the program
# writes it back. A step that fails leaves its error text and exit code in place of its output, so a change in
# what fails shows too. Run from the top of the tree.
set -eu
if [ "${1:-}" = --one ]; then
  program=$2 out=$3 name=$4 definition=$5 rows=$6 suffix=$7 rest=$8
  file="$out/$name.$suffix"
  top=$(pwd)
  settings=""
  [ -f "${definition%.rps}.ini" ] && settings="$top/${definition%.rps}.ini"
  definition="$top/$definition"
  # shellcheck disable=SC2086 # the rows and the step are words on purpose
  set -- $(echo "$rows" | sed "s|examples/|$top/examples/|g") $(echo "$rest" | sed "s|FILE|$file|g")
  # Each run has a folder of its own to stand in: what a step publishes beside itself is kept there.
  mkdir -p "$file.files"
  cd "$file.files"
  # A describe writes its answer to standard output; the other steps write files and say only what went wrong.
  log="$file.log"
  case $suffix in syntax | xhtml | xmlweb) log=$file ;; esac
  status=0
  # A described page's files go to a folder the program makes in the temporary folder: here, under one name.
  TMPDIR="$file.files" RECORDPANE_SETTINGS=$settings "$program" "$definition" "$@" >"$log" 2>&1 || status=$?
  for made in "$file.files"/recordpane-page.*; do
    [ -d "$made" ] && mv "$made" "$file.files/page-files" && sed -i "s|$made|$file.files/page-files|g" "$log"
  done
  if [ $status -ne 0 ]; then
    echo "exit $status" >>"$log"
  elif [ "$suffix" = pdf.txt ]; then
    pdftotext -layout "$file.pdf" "$file" && rm -f "$file.pdf"
  elif [ "$suffix" = xlsx ]; then
    # A workbook's parts, unpacked, without the moment it was written.
    mkdir -p "$file.parts" && unzip -q -o "$file" -d "$file.parts" && rm -f "$file"
    sed -i 's#<dcterms:\(created\|modified\)\([^>]*\)>[^<]*<#<dcterms:\1\2><#g' "$file.parts/docProps/core.xml"
  fi
  cd "$top"
  rmdir "$file.files" 2>/dev/null || true
  # Messages name the folders; the comparison is of what they say about the example.
  [ -f "$log" ] && sed -i "s|$out/|OUT/|g; s|$top/|TOP/|g" "$log"
  [ -s "$file.log" ] || rm -f "$file.log"
  exit 0
fi
if [ $# -ne 2 ]; then
  echo "usage: sh scripts/example-outputs.sh PROGRAM FOLDER" >&2
  exit 2
fi
program=$(realpath "$1")
out=$2
mkdir -p "$out"
out=$(realpath "$out")
# As many runs at once as there are cores, and no more than the memory holds: a run of a sanitizer build takes
# up to a gigabyte.
jobs=${JOBS:-$(nproc)}
if [ -z "${JOBS:-}" ] && [ -r /proc/meminfo ]; then
  room=$(awk '/^MemAvailable:/ { print int($2 / 1048576) }' /proc/meminfo)
  [ "$room" -lt 1 ] && room=1
  [ "$room" -lt "$jobs" ] && jobs=$room
fi
# A sanitizer build reports the font library's own leaks, as the tests' runs leave them out.
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$(pwd)/tests/support/lsan.supp:print_suppressions=0}"

# One line per output: the output's file name, then the program's arguments after the definition and its rows.
# FILE stands for the output's path.
steps='
png --snapshot FILE
pdf.txt --print FILE.pdf
csv --save-as csv FILE
xlsx --save-as xlsx FILE
xml --save-as xml FILE
fo --save-as xslfo FILE
html --save-as html FILE
table.html --save-as htmltable FILE
syntax --describe recordpane.syntax
xhtml --describe recordpane.data.xhtml
xmlweb --describe recordpane.data.xmlweb
'

# One line per example: its name in the folder, the file and how its rows come (the web service's example
# needs its service running and is left out).
examples() {
  for definition in examples/*.rps examples/web/*.rps; do
    case $definition in
    examples/presentation-objects.rps | examples/export-settings.rps) rows="" ;;
    examples/customer-orders-lines.rps) rows="--db examples/shop.sql --arg 1 --retrieve" ;;
    examples/product-finder.rps) rows="--db examples/shop.sql --arg 10 --retrieve" ;;
    *) rows="--db examples/shop.sql --retrieve" ;;
    esac
    name=$(echo "$definition" | sed 's|^examples/||; s|/|-|g; s|\.rps$||')
    printf '%s|%s|%s\n' "$name" "$definition" "$rows"
  done
  for definition in examples/graphs/*.rps; do
    name=graphs-$(basename "$definition" .rps)
    printf '%s|%s|%s\n' "$name" "$definition" "--db examples/sales.sql --retrieve"
  done
  printf '%s|%s|%s\n' "stock-table-file" "examples/stock-table.tqr" ""
}

examples | while IFS='|' read -r name definition rows; do
  echo "$steps" | while read -r suffix rest; do
    [ -n "$suffix" ] || continue
    printf '%s|%s|%s|%s|%s\n' "$name" "$definition" "$rows" "$suffix" "$rest"
  done
done >"$out/.jobs"

# Each output is one process, run by this script called again with the job's fields; RECORDPANE_SETTINGS is
# the example's own settings file when it has one. Files that a step writes where it runs (the pieces an XML
# web page publishes) are kept in a folder beside its output, NAME.STEP.files.
tr '|' '\n' <"$out/.jobs" | xargs -P "$jobs" -d '\n' -n 5 sh "$0" --one "$program" "$out"
rm -f "$out/.jobs"
echo "$(find "$out" -type f | wc -l) files in $out"
