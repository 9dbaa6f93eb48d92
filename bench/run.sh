#!/bin/sh
# Runs the benchmarks built in the given build tree and prints each measure as a ratio against its baseline.
# Usage: sh bench/run.sh build/bench
set -eu
build=${1:-build/bench}
out=$(mktemp)
trap 'rm -f "$out"' EXIT

"$build/bin/text_cells_bench" --benchmark_format=csv >"$out" 2>/dev/null

# CSV columns: name,iterations,real_time,cpu_time,time_unit,...
awk -F, '
  NR > 1 { gsub(/"/, "", $1); time[$1] = $3 }
  END {
    base = time["BareCairo/iterations:5"]
    printf "%-50s | %6s | %s\n", "measure", "ratio", "target"
    printf "%-50s | %6.2f | %s\n", "160,000 PDF cells: text painter / cairo_show_text", time["Recordpane/iterations:5"] / base, "<= 1.30"
    printf "%-50s | %6.2f | %s\n", "160,000 PDF cells: device context / cairo_show_text", time["DeviceContextCells/iterations:5"] / base, "<= 1.30"
    printf "%-50s | %6.2f | %s\n", "160,000 PDF cells: Pango layout / cairo_show_text", time["PangoLayoutPerCell/iterations:5"] / base, "(reference)"
  }' "$out"

"$build/bin/db_fetch_bench" --benchmark_format=csv >"$out" 2>/dev/null
awk -F, '
  NR > 1 { gsub(/"/, "", $1); time[$1] = $3 }
  END {
    base = time["Dump/iterations:3"]
    printf "%-50s | %6.2f | %s\n", "1,000,000 sales: fetch through the db layer / dump", time["Fetch/iterations:3"] / base, "(part of retrieve <= 1.5)"
  }' "$out"

"$build/bin/save_rows_bench" --benchmark_format=csv >"$out" 2>/dev/null
awk -F, '
  NR > 1 { gsub(/"/, "", $1); time[$1] = $3 }
  END {
    base = time["Dump/iterations:3"]
    printf "%-50s | %6.2f | %s\n", "1,000,000 sales: save as CSV / dump", time["SaveCsv/iterations:3"] / base, "<= 1.0"
    printf "%-50s | %6.2f | %s\n", "1,000,000 sales: save as text / dump", time["SaveText/iterations:3"] / base, "<= 1.0"
  }' "$out"

"$build/bin/report_file_bench" --benchmark_format=csv >"$out" 2>/dev/null
awk -F, '
  NR > 1 { gsub(/"/, "", $1); time[$1] = $3 }
  END {
    base = time["SaveCsv/iterations:3"]
    printf "%-50s | %6.2f | %s\n", "200,000 rows: save as report file / save as CSV", time["SaveReportFile/iterations:3"] / base, "<= 1.2"
    printf "%-50s | %6.2f | %s\n", "200,000 rows: load a report file / save as CSV", time["LoadReportFile/iterations:3"] / base, "<= 1.5"
  }' "$out"

"$build/bin/layout_bench" --benchmark_format=csv >"$out" 2>/dev/null
awk -F, '
  NR > 1 { gsub(/"/, "", $1); time[$1] = $3 }
  END {
    for (a = 0; a <= 1; a++) for (e = 0; e <= 1; e++) {
      small = time["Screenful/rows:1000/end:" e "/autosize:" a]
      large = time["Screenful/rows:1000000/end:" e "/autosize:" a]
      label = sprintf("screenful layout, %s rows, %s: 1,000,000 / 1,000", a ? "auto-sized" : "fixed", e ? "end" : "top")
      printf "%-50s | %6.2f | %s\n", label, large / small, "<= 1.50"
    }
  }' "$out"

"$build/bin/paint_bench" --benchmark_format=csv >"$out" 2>/dev/null
awk -F, '
  NR > 1 { gsub(/"/, "", $1); time[$1] = $3 }
  END {
    for (e = 0; e <= 1; e++) {
      small = time["Screenful/rows:1000/end:" e]
      large = time["Screenful/rows:1000000/end:" e]
      label = sprintf("screenful paint, %s: 1,000,000 / 1,000", e ? "end" : "top")
      printf "%-50s | %6.2f | %s\n", label, large / small, "<= 1.50"
    }
  }' "$out"

# The table against the dump: ratios at a million rows, and how each measure grows with ten times the rows.
"$build/bin/retrieve_bench" 1000000 10000000 >"$out"
awk '
  { time[$1, $2] = $3; dump[$2] = $4; peak[$1, $2] = $5 }
  END {
    small = 1000000; large = 10000000
    split("retrieve sort filter sum", measures, " ")
    split("<= 1.5 <= 1.0 <= 0.3 <= 0.3", targets, " ")
    for (i = 1; i <= 4; i++) {
      m = measures[i]
      printf "%-50s | %6.2f | %s %s\n", "1,000,000 sales: " m " / dump", time[m, small] / dump[small], targets[2 * i - 1], targets[2 * i]
    }
    printf "%-50s | %6.0f | %s\n", "1,000,000 sales: retrieve peak memory (MB)", peak["retrieve", small] / 1024, "<= 400"
    printf "%-50s | %6.2f | %s\n", "1,000,000 sales: save CSV from the table / dump", time["savecsv", small] / dump[small], "<= 1.0"
    printf "%-50s | %6.2f | %s\n", "1,000,000 sales: save text from the table / dump", time["savetext", small] / dump[small], "<= 1.0"
    printf "%-50s | %6.2f | %s\n", "1,000,000 sales: import the CSV / dump", time["importcsv", small] / dump[small], "<= 2.0"
    split("retrieve sort filter sum insert set", grown, " ")
    for (i = 1; i <= 6; i++) {
      m = grown[i]
      printf "%-50s | %6.2f | %s\n", "10,000,000 / 1,000,000 sales: " m, time[m, large] / time[m, small], "<= 13"
    }
    printf "%-50s | %6.2f | %s\n", "10,000,000 / 1,000,000 sales: the dump", dump[large] / dump[small], "(reference)"
  }' "$out"

"$build/bin/print_bench" --benchmark_format=csv >"$out" 2>/dev/null
awk -F, '
  NR > 1 { gsub(/"/, "", $1); time[$1] = $3 }
  END {
    small = time["EnginePrint/rows:20000/iterations:1"]
    large = time["EnginePrint/rows:200000/iterations:1"]
    printf "%-50s | %6.2f | %s\n", "20,000 rows to PDF: engine / bare Cairo loop", small / time["BareCairo/rows:20000/iterations:1"], "<= 2.00"
    printf "%-50s | %6.2f | %s\n", "rows to PDF: 200,000 / 20,000", large / small, "<= 13.00"
  }' "$out"

"$build/bin/compiled_form_bench" --benchmark_format=csv >"$out" 2>/dev/null
awk -F, '
  NR > 1 { gsub(/"/, "", $1); time[$1] = $3 }
  END {
    base = time["Compile/iterations:200"]
    printf "%-50s | %6.2f | %s\n", "every object kind: read compiled form / compile", time["ReadCompiled/iterations:200"] / base, "< 1.0"
    printf "%-50s | %6.2f | %s\n", "every object kind: write compiled form / compile", time["WriteCompiled/iterations:200"] / base, "(reference)"
  }' "$out"
