#!/bin/sh
# Runs the benchmarks built in the given build tree and prints one table: every measure as a ratio against its
# baseline, beside its target.
# Usage: sh bench/run.sh build/bench
set -eu
build=${1:-build/bench}
times=$(mktemp)
trap 'rm -f "$times"' EXIT

# Each Google Benchmark program's CSV rows become "program/name real_time" lines
# (CSV columns: name,iterations,real_time,cpu_time,time_unit,...).
for program in text_cells_bench db_fetch_bench save_rows_bench report_file_bench layout_bench paint_bench \
  print_bench compiled_form_bench insert_rows_bench; do
  "$build/bin/$program" --benchmark_format=csv 2>/dev/null |
    awk -F, -v program="$program" 'NR > 1 { gsub(/"/, "", $1); print program "/" $1, $3 }' >>"$times"
done
# The retrieve benchmark writes "measure rows seconds dump_seconds peak_kb" lines of its own.
"$build/bin/retrieve_bench" 1000000 10000000 | awk '{ print "retrieve/" $1 "/" $2, $3; print "dump/" $2, $4; print "peak/" $1 "/" $2, $5 }' >>"$times"
# The retrieve over ODBC from a private PostgreSQL writes "seconds psql-seconds peak-kB" (nothing without a server).
python3 "$(dirname "$0")/odbc_retrieve.py" "$build/bin/recordpane" 1000000 |
  awk '{ print "odbc/retrieve", $1; print "odbc/psql", $2; print "peak/odbc", $3 }' >>"$times"

awk '
  { time[$1] = $2 }
  # ratio(a, b) is time a over time b, or -1 when either measure is missing (printed as "n/a").
  function ratio(a, b) { return (a in time) && (b in time) && time[b] > 0 ? time[a] / time[b] : -1 }
  function row(label, value, target) {
    if (value < 0) printf "%-58s | %7s | %s\n", label, "n/a", target
    else printf "%-58s | %7.2f | %s\n", label, value, target
  }
  END {
    printf "%-58s | %7s | %s\n", "measure", "ratio", "target"
    cells = "text_cells_bench/BareCairo/iterations:5"
    row("160,000 PDF cells: text painter / cairo_show_text", ratio("text_cells_bench/Recordpane/iterations:5", cells), "<= 1.30")
    row("160,000 PDF cells: device context / cairo_show_text", ratio("text_cells_bench/DeviceContextCells/iterations:5", cells), "<= 1.30")
    row("160,000 PDF cells: Pango layout / cairo_show_text", ratio("text_cells_bench/PangoLayoutPerCell/iterations:5", cells), "(reference)")

    small = 1000000; large = 10000000
    dump = "dump/" small
    row("1,000,000 sales: fetch through the db layer / dump", ratio("db_fetch_bench/Fetch/iterations:3", "db_fetch_bench/Dump/iterations:3"), "(part of retrieve)")
    split("retrieve sort filter sum", measures, " ")
    split("1.5 1.0 0.3 0.3", targets, " ")
    for (i = 1; i <= 4; i++)
      row("1,000,000 sales: " measures[i] " / dump", ratio("retrieve/" measures[i] "/" small, dump), "<= " targets[i])
    time["kb/MB"] = 1024
    row("1,000,000 sales: retrieve peak memory (MB)", ratio("peak/retrieve/" small, "kb/MB"), "<= 400")
    row("1,000,000 sales: retrieve over ODBC from PostgreSQL / psql --csv", ratio("odbc/retrieve", "odbc/psql"), "<= 1.2")
    row("1,000,000 sales: peak memory of that retrieve over ODBC (MB)", ratio("peak/odbc", "kb/MB"), "(reference)")
    split("retrieve sort filter sum insert set", grown, " ")
    for (i = 1; i <= 6; i++)
      row("10,000,000 / 1,000,000 sales: " grown[i], ratio("retrieve/" grown[i] "/" large, "retrieve/" grown[i] "/" small), "<= 13")
    row("10,000,000 / 1,000,000 sales: the dump", ratio("dump/" large, dump), "(reference)")

    for (a = 0; a <= 1; a++) for (e = 0; e <= 1; e++)
      row(sprintf("screenful layout, %s rows, %s: 1,000,000 / 1,000", a ? "auto-sized" : "fixed", e ? "end" : "top"),
          ratio("layout_bench/Screenful/rows:1000000/end:" e "/autosize:" a, "layout_bench/Screenful/rows:1000/end:" e "/autosize:" a), "<= 1.50")
    for (c = 0; c <= 1; c++) for (e = 0; e <= 1; e++)
      row(sprintf("screenful layout, grouped pages, %s, %s: 1,000,000 / 1,000", c ? "after a change" : "kept", e ? "end" : "top"),
          ratio("layout_bench/GroupedScreenful/rows:1000000/end:" e "/changed:" c, "layout_bench/GroupedScreenful/rows:1000/end:" e "/changed:" c), "(reference)")
    for (e = 0; e <= 1; e++)
      row(sprintf("screenful paint, %s: 1,000,000 / 1,000", e ? "end" : "top"),
          ratio("paint_bench/Screenful/rows:1000000/end:" e, "paint_bench/Screenful/rows:1000/end:" e), "<= 1.50")

    row("grouped shown control, rows inserted: 20,000 / 2,000",
        ratio("insert_rows_bench/Inserts/rows:20000/iterations:3", "insert_rows_bench/Inserts/rows:2000/iterations:3"), "<= 13")

    print20 = "print_bench/EnginePrint/rows:20000/iterations:1"
    row("20,000 rows to PDF: engine / bare Cairo loop", ratio(print20, "print_bench/BareCairo/rows:20000/iterations:1"), "<= 2.00")
    row("rows to PDF: 200,000 / 20,000", ratio("print_bench/EnginePrint/rows:200000/iterations:1", print20), "<= 13.00")

    row("1,000,000 sales: save CSV from the table / dump", ratio("retrieve/savecsv/" small, dump), "<= 1.0")
    row("1,000,000 sales: save text from the table / dump", ratio("retrieve/savetext/" small, dump), "<= 1.0")
    row("1,000,000 sales: import the CSV / dump", ratio("retrieve/importcsv/" small, dump), "<= 2.0")
    rowsDump = "save_rows_bench/Dump/iterations:3"
    row("1,000,000 sales: save as CSV through the rows / dump", ratio("save_rows_bench/SaveCsv/iterations:3", rowsDump), "<= 1.0")
    row("1,000,000 sales: save as text through the rows / dump", ratio("save_rows_bench/SaveText/iterations:3", rowsDump), "<= 1.0")

    csv = "report_file_bench/SaveCsv/iterations:3"
    row("200,000 rows: save as report file / save as CSV", ratio("report_file_bench/SaveReportFile/iterations:3", csv), "<= 1.2")
    row("200,000 rows: load a report file / save as CSV", ratio("report_file_bench/LoadReportFile/iterations:3", csv), "<= 1.5")
    compile = "compiled_form_bench/Compile/iterations:200"
    row("every object kind: read compiled form / compile", ratio("compiled_form_bench/ReadCompiled/iterations:200", compile), "< 1.0")
    row("every object kind: write compiled form / compile", ratio("compiled_form_bench/WriteCompiled/iterations:200", compile), "(reference)")
  }' "$times"
