#!/bin/sh
# The benchmarks, as a user meets them: whole `recordpane` processes taking turns with their baseline (the SQLite
# shell's CSV dump of the same rows into a file, psql's for PostgreSQL) over several rounds, each figure the best
# of its rounds, and every run checked for the right answer against what sqlite3 or psql computes for the same
# question: a wrong answer stops the run with a message and exit status 1. Then the in-process Google Benchmark
# programs that measure what no whole process shows (layout, paint, text cells, report files, compiled forms,
# web-service responses, edits on a shown control). Prints one table: each figure beside its target.
#
# Usage: sh bench/run.sh [-b BUILD] [-d DATA] [-r ROUNDS] [-R ROUNDS] [-s ROWS] [-l ROWS] [-p ROWS] [-w ROWS]
#                        [MEASURE...]
#   -b BUILD  the optimised build tree (build/bench)
#   -d DATA   where the sales databases are made once and kept (BUILD/bench-data)
#   -r ROUNDS rounds of the small table's measures and of PostgreSQL's (5)
#   -R ROUNDS rounds of the large table's measures, of the XML and of the PDF (2)
#   -s, -l    rows of the small and the large sales table (1000000 and 10000000)
#   -p ROWS   rows of the XML and PDF measures (500000)
#   -w ROWS   rows of the web pages; ten times as many make the grown page, a tenth the small live page (100000)
# MEASURE is any of retrieve sort filter sum save crosstab paths resultset send import grow odbc xml pdf xslfo web
# graphs edits compile groups programs (default: all); compile reads a definition of 40,000 text objects against one
# of 4,000; groups reads one of 30,000 nested groups against one of 3,000, and lays 10,000 rows out in 10,000
# groups against 300 rows; paths reads a column through a script's dot path, on the small table only, and
# writes it back in the process; resultset rebuilds the control from a result set of its rows, on the small table
# only; send sends those rows to an application server that keeps nothing (BUILD/null-server), on the small table
# only. grow
# runs the
# chosen ones of retrieve, sort, filter, sum, save and crosstab (all six when none is chosen) at
# both sizes.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=build/bench data='' rounds=5 large_rounds=2 small=1000000 large=10000000 part=500000 web=100000
while getopts b:d:r:R:s:l:p:w:h option; do
  case $option in
    b) build=$OPTARG ;;
    d) data=$OPTARG ;;
    r) rounds=$OPTARG ;;
    R) large_rounds=$OPTARG ;;
    s) small=$OPTARG ;;
    l) large=$OPTARG ;;
    p) part=$OPTARG ;;
    w) web=$OPTARG ;;
    h) sed -n '/^# Usage/,/^set -eu/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) sed -n '/^# Usage/,/^set -eu/p' "$0" | sed '$d; s/^# \{0,1\}//' >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
all="retrieve sort filter sum save crosstab paths resultset send import grow odbc xml pdf xslfo web graphs edits compile groups programs"
chosen=${*:-$all}
for measure in $chosen; do
  case " $all " in *" $measure "*) ;; *) echo "bench: unknown measure \"$measure\" (one of: $all)" >&2; exit 2 ;; esac
done
wanted() { case " $chosen " in *" $1 "*) return 0 ;; esac; return 1; }
sized=''
for measure in retrieve sort filter sum save crosstab paths resultset send; do wanted "$measure" && sized="$sized $measure"; done
[ -z "$sized" ] && wanted grow && sized=' retrieve sort filter sum save crosstab'

recordpane=$build/bin/recordpane
clock=$build/bin/process_clock
[ -x "$recordpane" ] && [ -x "$clock" ] || { echo "bench: build $build first (cmake --preset bench)" >&2; exit 2; }
data=${data:-$build/bench-data}
mkdir -p "$data"
work=$(mktemp -d "${TMPDIR:-/tmp}/rp-bench.XXXXXX")
times=$work/times
: >"$times"
pg_dir=''
cleanup() {
  if [ -n "$pg_dir" ] && [ -f "$pg_dir/data/postmaster.pid" ]; then
    as_pg "$pg_bin/pg_ctl" stop -m immediate -D "$pg_dir/data" >/dev/null 2>&1 || true
  fi
  [ -n "$pg_dir" ] && rm -rf "$pg_dir"
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

fail() {
  echo "bench: WRONG ANSWER: $*" >&2
  exit 1
}

# The sales table of ROWS rows, made once from sales.sql with its bound changed, and kept under a name that
# changes with the script.
database() {
  db=$data/sales-$1-$(cksum <"$here/sales.sql" | cut -d' ' -f1).db
  if [ ! -f "$db" ]; then
    echo "bench: making the sales table of $1 rows" >&2
    rm -f "$db.part"
    sed "s/WHERE i < 1000000)/WHERE i < $1)/" "$here/sales.sql" | sqlite3 "$db.part"
    mv "$db.part" "$db"
  fi
  echo "$db"
}

# clocked NAME PROGRAM [ARGUMENT...]: runs the program as a process of its own, its standard output into
# $work/NAME.out, and keeps "NAME SECONDS PEAK-KB"; a failing program stops the bench.
clocked() {
  name=$1
  shift
  figure=$("$clock" "$work/$name.out" "$@") || { echo "bench: $name failed: $*" >&2; exit 1; }
  echo "$name $figure" >>"$times"
}

# expect NAME TEXT: the output of NAME, its lines joined by spaces, must be TEXT.
expect() {
  got=$(paste -sd' ' "$work/$2.out")
  [ "$got" = "$3" ] || fail "$1: got \"$got\", sqlite3 or psql says \"$3\""
}

# The dumped rows in the form recordpane saves them: the SQLite shell quotes texts (these hold no quote) and writes
# a price without its trailing zeros and a zero discount as 0.0, the engine a price with its two decimals and a
# number in its shortest form.
unquoted() { tr -d '"' <"$1" | awk -F, -v OFS=, '{ $6 = sprintf("%.2f", $6); $7 += 0; print }'; }

# One round of the sized measures over the table of ROWS rows: the dump, the retrieve alone, then each work after
# the retrieve, every answer checked.
sized_round() {
  rows=$1 db=$2
  clocked "dump.$rows" sqlite3 -csv "$db" "select * from sales"
  [ "$(wc -l <"$work/dump.$rows.out")" -eq "$rows" ] || fail "the dump of $rows rows has $(wc -l <"$work/dump.$rows.out") lines"
  definition=$here/sales.rps
  if [ -n "$sized" ]; then
    clocked "retrieve.$rows" "$recordpane" "$definition" --db "$db" --retrieve --count
    expect "retrieve of $rows" "retrieve.$rows" "$rows 0 0"
  fi
  if wanted_sized sort; then
    clocked "sort.$rows" "$recordpane" "$definition" --db "$db" --retrieve --sort 'customer A, price D' \
      --get 1 id --get 1 customer --get 1 price --count
    expect "sort of $rows" "sort.$rows" "$(cat "$work/first.$rows") $rows 0 0"
  fi
  if wanted_sized filter; then
    clocked "filter.$rows" "$recordpane" "$definition" --db "$db" --retrieve --filter 'qty > 25 and price < 500' --count
    expect "filter of $rows" "filter.$rows" "$(cat "$work/kept.$rows") 0 $((rows - $(cat "$work/kept.$rows")))"
  fi
  if wanted_sized sum; then
    clocked "sum.$rows" "$recordpane" "$definition" --db "$db" --retrieve \
      --describe "evaluate('sum(qty * price for all)', 1)"
    awk -v got="$(cat "$work/sum.$rows.out")" -v want="$(cat "$work/sum.$rows")" \
      'BEGIN { d = got - want; exit !(got != "" && (d < 0 ? -d : d) <= 1e-9 * (want < 0 ? -want : want)) }' ||
      fail "sum of $rows: got \"$(cat "$work/sum.$rows.out")\", sqlite3 says $(cat "$work/sum.$rows")"
  fi
  if wanted_sized crosstab; then
    # Product by region, the sum of qty: one row per product, one column per region.
    clocked "crosstab.$rows" "$recordpane" "$here/crosstab.rps" --db "$db" --retrieve --count --get 1 product \
      --get 1 qty --get 1 qty_19
    expect "crosstab of $rows" "crosstab.$rows" "$(cat "$work/crosstab.$rows")"
    # The same pivot in SQL, a line per product: the first product's sums of Region A and of Region T agree (an
    # empty field is a null sum).
    clocked "pivot.$rows" sqlite3 -csv "$db" "$pivot"
    [ "$(wc -l <"$work/pivot.$rows.out")" -eq "$(cut -d' ' -f1 "$work/crosstab.$rows")" ] ||
      fail "the pivot in SQL of $rows has $(wc -l <"$work/pivot.$rows.out") lines"
    [ "$(head -n 1 "$work/pivot.$rows.out" | awk -F, '{ print ($2 == "" ? "null!" : $2), ($21 == "" ? "null!" : $21) }')" = \
      "$(awk '{ print $(NF - 1), $NF }' "$work/crosstab.$rows")" ] ||
      fail "the pivot in SQL of $rows begins \"$(head -n 1 "$work/pivot.$rows.out")\""
  fi
  if wanted_sized resultset && [ "$rows" = "$small" ]; then
    # The control rebuilt from a result set of its rows: every row copied into a new object.
    clocked "resultset.$rows" "$recordpane" "$definition" --db "$db" --retrieve --result-set primary --count
    expect "result set of $rows" "resultset.$rows" "$rows 0 0"
  fi
  if wanted_sized send && [ "$rows" = "$small" ]; then
    # Every row bound and sent, the decimals converted, to a server whose libraries keep nothing.
    [ -f "$build/null-server/libvdispatch.so" ] || { echo "bench: build $build first (null-server)" >&2; exit 2; }
    LD_LIBRARY_PATH=$build/null-server${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH} \
      clocked "send.$rows" "$recordpane" "$definition" --db "$db" --retrieve --send-result-set primary --count
    expect "send of $rows" "send.$rows" "$rows 0 0"
  fi
  if wanted_sized paths && [ "$rows" = "$small" ]; then
    clocked "pathread.$rows" "$recordpane" "$definition" --db "$db" --retrieve --property customer.primary
    cmp -s "$work/pathread.$rows.out" "$work/customers.$rows" ||
      fail "the customers read by path of $rows: $(diff "$work/pathread.$rows.out" "$work/customers.$rows" | head -n 3)"
  fi
  if wanted_sized save || { wanted import && [ "$rows" = "$small" ]; }; then
    rm -f "$work/saved.csv"
    clocked "save.$rows" "$recordpane" "$definition" --db "$db" --retrieve --save-as csv "$work/saved.csv"
    # Its lines end in CR LF; the dump's in LF.
    [ "$(head -n 1 "$work/saved.csv" | tr -d '\r')" = "id,region,customer,product,qty,price,discount,sold" ] ||
      fail "save of $rows: the header is \"$(head -n 1 "$work/saved.csv")\""
    tail -n +2 "$work/saved.csv" >"$work/import.csv"
    tr -d '\r' <"$work/import.csv" >"$work/got.csv"
    unquoted "$work/dump.$rows.out" >"$work/expected.csv"
    cmp -s "$work/got.csv" "$work/expected.csv" ||
      fail "save of $rows: the saved rows differ from the dump: $(diff "$work/got.csv" "$work/expected.csv" | head -n 3)"
    rm -f "$work/got.csv" "$work/expected.csv"
  fi
  if wanted import && [ "$rows" = "$small" ]; then
    clocked "import.$rows" "$recordpane" "$definition" --import "$work/import.csv" --count --get "$rows" id
    expect "import of $rows" "import.$rows" "$rows 0 0 $rows"
  fi
}
wanted_sized() { case " $sized " in *" $1 "*) return 0 ;; esac; return 1; }
# The crosstab's baseline: product by region, the sum of qty, as one query of the SQLite shell.
pivot="select product$(for region in A B C D E F G H I J K L M N O P Q R S T; do
  printf ", sum(case when region = 'Region %s' then qty end)" "$region"; done) from sales group by product order by product"

# The answers sqlite3 gives for the table of ROWS rows. The engine sorts texts in the root locale's linguistic
# order; these customer names differ only in their digits, where that order and SQLite's byte order agree.
answers() {
  rows=$1 db=$2
  sqlite3 -separator ' ' "$db" "select id, customer, price from sales order by customer, price desc limit 1" \
    >"$work/first.$rows"
  sqlite3 "$db" "select count(*) from sales where qty > 25 and price < 500" >"$work/kept.$rows"
  sqlite3 "$db" "select printf('%.17g', sum(qty * price)) from sales" >"$work/sum.$rows"
  sqlite3 -separator ' ' "$db" "select (select count(distinct product) from sales), 0, 0, p, \
    ifnull((select sum(qty) from sales where product = p and region = 'Region A'), 'null!'), \
    ifnull((select sum(qty) from sales where product = p and region = 'Region T'), 'null!') \
    from (select min(product) as p from sales)" >"$work/crosstab.$rows"
  [ "$(sqlite3 "$db" "select count(*) from sales")" -eq "$rows" ] || fail "the table of $rows rows has another count"
  if wanted_sized paths; then
    sqlite3 "$db" "select customer from sales" >"$work/customers.$rows"
  fi
}

sized_measures() {
  rows=$1 count=$2
  db=$(database "$rows")
  answers "$rows" "$db"
  round=1
  while [ "$round" -le "$count" ]; do
    echo "bench: $rows rows, round $round of $count:$sized$(wanted import && [ "$rows" = "$small" ] && echo ' import')" >&2
    sized_round "$rows" "$db"
    round=$((round + 1))
  done
}

if [ -n "$sized" ] || wanted import; then
  sized_measures "$small" "$rounds"
fi
if wanted grow; then
  sized_measures "$large" "$large_rounds"
fi

# PostgreSQL through ODBC against psql: a private cluster in a temporary directory, listening on the loopback
# only, run as nobody when the bench runs as root, with a password made for this run; the same rows loaded.
as_pg() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi
}
if wanted odbc; then
  pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  driver=$(ls /usr/lib/*/odbc/psqlodbcw.so 2>/dev/null | head -n 1)
  [ -n "$pg_bin" ] && [ -x "$pg_bin/initdb" ] && [ -n "$driver" ] ||
    { echo "bench: PostgreSQL or its ODBC driver is not installed (make packages-test)" >&2; exit 2; }
  [ -x "$build/bin/odbc_scan" ] || { echo "bench: build $build first (odbc_scan)" >&2; exit 2; }
  pg_dir=$(mktemp -d "${TMPDIR:-/tmp}/rp-bench-pg.XXXXXX")
  chmod 755 "$pg_dir"
  [ "$(id -u)" -eq 0 ] && chown nobody "$pg_dir"
  password=$(od -An -N12 -tx1 /dev/urandom | tr -d ' \n')
  echo "$password" >"$pg_dir/password"
  [ "$(id -u)" -eq 0 ] && chown nobody "$pg_dir/password"
  as_pg "$pg_bin/initdb" -D "$pg_dir/data" -U bench -A scram-sha-256 --pwfile "$pg_dir/password" -E UTF8 \
    --no-locale --no-sync >"$pg_dir/setup.log" 2>&1 || { cat "$pg_dir/setup.log" >&2; exit 1; }
  # A port at random in a range seldom used, another one when it is taken.
  tries=0
  until
    port=$((20000 + $(od -An -N2 -tu2 /dev/urandom) % 20000))
    as_pg "$pg_bin/pg_ctl" start -w -t 30 -D "$pg_dir/data" -l "$pg_dir/server.log" \
      -o "-h 127.0.0.1 -p $port -k $pg_dir -c fsync=off -c synchronous_commit=off" >/dev/null 2>&1
  do
    tries=$((tries + 1))
    [ "$tries" -lt 5 ] || { cat "$pg_dir/server.log" >&2; echo "bench: PostgreSQL did not start" >&2; exit 1; }
  done
  db=$(database "$small")
  sqlite3 -csv "$db" "select * from sales" >"$work/load.csv"
  PGPASSWORD=$password psql -q -X -h 127.0.0.1 -p "$port" -U bench -d postgres -v ON_ERROR_STOP=1 \
    -c "create table sales(id integer primary key, region varchar(12), customer varchar(24), product varchar(24),
        qty integer, price decimal(10,2), discount double precision, sold date)" \
    -c "\\copy sales from '$work/load.csv' with (format csv)" -c "vacuum analyze sales" >/dev/null
  rm -f "$work/load.csv"
  query="select id, region, customer, product, qty, price, discount, sold from sales"
  connection="odbc:Driver=$driver;Server=127.0.0.1;Port=$port;Database=postgres;Uid=bench;Pwd={$password};"
  round=1
  while [ "$round" -le "$rounds" ]; do
    echo "bench: PostgreSQL, $small rows, round $round of $rounds" >&2
    PGPASSWORD=$password clocked psql psql -X --csv -h 127.0.0.1 -p "$port" -U bench -d postgres -c "$query"
    [ "$(wc -l <"$work/psql.out")" -eq $((small + 1)) ] || fail "psql printed $(wc -l <"$work/psql.out") lines"
    clocked odbc "$recordpane" "$here/sales.rps" --db "$connection" --retrieve --count --get "$small" id
    expect "ODBC retrieve" odbc "$small 0 0 $(tail -n 1 "$work/psql.out" | cut -d, -f1)"
    # The driver's own scan of the same rows, bound as the engine binds them: the floor of that retrieve.
    clocked odbcscan "$build/bin/odbc_scan" "${connection#odbc:}" "$query"
    expect "the driver's scan" odbcscan "$small"
    round=$((round + 1))
  done
fi

# The XML export of PART rows: its peak memory, and the rows it wrote.
if wanted xml; then
  db=$(database "$part")
  round=1
  while [ "$round" -le "$large_rounds" ]; do
    echo "bench: XML export of $part rows, round $round of $large_rounds" >&2
    rm -f "$work/rows.xml"
    clocked xml "$recordpane" "$here/sales.rps" --db "$db" --retrieve --save-as xml "$work/rows.xml"
    written=$(iconv -f UTF-16 -t UTF-8 "$work/rows.xml" | grep -o '<rows_row>' | wc -l)
    [ "$written" -eq "$part" ] || fail "the XML export of $part rows holds $written"
    round=$((round + 1))
  done
  rm -f "$work/rows.xml"
fi

# PART rows of a tabular report, saved as PDF (through PostScript) and printed to PDF: the same pages, the same
# last page.
if wanted pdf; then
  db=$(database "$part")
  report=$here/sales-report.rps
  round=1
  while [ "$round" -le "$large_rounds" ]; do
    echo "bench: $part rows to PDF, round $round of $large_rounds" >&2
    rm -f "$work/saved.pdf" "$work/printed.pdf"
    clocked printpdf "$recordpane" "$report" --db "$db" --retrieve --print "$work/printed.pdf"
    clocked savepdf "$recordpane" "$report" --db "$db" --retrieve --save-as pdf "$work/saved.pdf"
    printed=$(pdfinfo "$work/printed.pdf" | awk '/^Pages:/ { print $2 }')
    saved=$(pdfinfo "$work/saved.pdf" | awk '/^Pages:/ { print $2 }')
    [ "$printed" = "$saved" ] && [ "$printed" -gt 0 ] || fail "the saved PDF has $saved pages, the printed $printed"
    for pdf in saved printed; do
      pdftotext -f "$printed" -l "$printed" "$work/$pdf.pdf" - | grep -q "^$part sales$" ||
        fail "the last page of the $pdf PDF does not say \"$part sales\""
    done
    round=$((round + 1))
  done
  rm -f "$work/saved.pdf" "$work/printed.pdf"
  # 20,000 rows of the tabular report printed to PDF beside a ReportLab script that only draws the same rows'
  # strings (Debian's python3-reportlab; without it the row says so), and 200,000 rows printed against 20,000.
  python=''
  for candidate in python3 /usr/bin/python3; do
    if "$candidate" -c 'import reportlab' >/dev/null 2>&1; then python=$candidate && break; fi
  done
  [ -n "$python" ] || echo "bench: python3-reportlab is not installed: the print has no baseline" >&2
  round=1
  while [ "$round" -le "$large_rounds" ]; do
    for rows in 20000 200000; do
      db=$(database "$rows")
      echo "bench: $rows rows printed to PDF, round $round of $large_rounds" >&2
      rm -f "$work/printed.pdf"
      clocked "print.$rows" "$recordpane" "$report" --db "$db" --retrieve --print "$work/printed.pdf"
      pages=$(pdfinfo "$work/printed.pdf" | awk '/^Pages:/ { print $2 }')
      pdftotext -f "$pages" -l "$pages" "$work/printed.pdf" - | grep -q "^$rows sales$" ||
        fail "the last page of $rows rows printed does not say \"$rows sales\""
      if [ "$rows" = 20000 ] && [ -n "$python" ]; then
        rm -f "$work/baseline.pdf"
        clocked "reportlab.$rows" "$python" "$here/print_baseline.py" "$db" "$work/baseline.pdf"
        [ "$(pdfinfo "$work/baseline.pdf" | awk '/^Pages:/ { print $2 }')" -eq $((rows / 50)) ] ||
          fail "the ReportLab baseline of $rows rows has another page count"
      fi
    done
    round=$((round + 1))
  done
  rm -f "$work/printed.pdf" "$work/baseline.pdf"
fi

# The web pages of WEB sales rows, each against the CSV save of the same rows: the page laid out as a table, the
# positioned page of HTML 4.0, and the table page of ten times the rows. Every page must hold one element per row.
# page_text FILE: the page as UTF-8, whichever encoding it was saved in.
page_text() {
  if [ "$(head -c 2 "$1" | od -An -tx1 | tr -d ' ')" = "fffe" ]; then iconv -f UTF-16 -t UTF-8 "$1"; else cat "$1"; fi
}
if wanted web; then
  positioned=$work/sales-web-positioned.rps
  sed 's/^htmlgen(objectName="sales"/htmlgen(htmlVersion="4.0" objectName="sales"/' "$here/sales-web.rps" >"$positioned"
  xhtml_definition=$work/sales-web-xhtml.rps
  mkdir -p "$work/css"
  { cat "$here/sales-web.rps"; echo "cssgen(publishPath=\"$work/css\" resourceBase=\"http://localhost/css\")"
    echo "jsgen(publishPath=\"$work/css\" resourceBase=\"http://localhost/css\")"; } >"$xhtml_definition"
  # Until the engine writes XHTML pages the bench says so and leaves their rows out.
  xhtml=yes
  "$recordpane" "$xhtml_definition" --describe recordpane.data.xhtml >/dev/null 2>&1 || {
    xhtml=no
    echo "bench: no XHTML page is written; its rows are left out" >&2
  }
  # The XML web page of the same rows: the walk, the stylesheet and the data, published to folders of their own.
  xmlweb_definition=$work/sales-web-xmlweb.rps
  mkdir -p "$work/xml"
  { cat "$xhtml_definition"; for kind in xmlgen xsltgen jsgen; do
      echo "$kind(publishPath=\"$work/xml\" resourceBase=\"http://localhost/xml\")"; done; } >"$xmlweb_definition"
  for rows in "$web" $((web * 10)); do
    db=$(database "$rows")
    round=1
    while [ "$round" -le "$large_rounds" ]; do
      echo "bench: web pages of $rows rows, round $round of $large_rounds" >&2
      rm -f "$work/web.csv" "$work/web.html"
      clocked "webcsv.$rows" "$recordpane" "$here/sales-web.rps" --db "$db" --retrieve --save-as csv "$work/web.csv"
      clocked "webtable.$rows" "$recordpane" "$here/sales-web.rps" --db "$db" --retrieve --save-as htmltable "$work/web.html"
      written=$(page_text "$work/web.html" | grep -o '<TR' | wc -l)
      [ "$written" -gt "$rows" ] || fail "the table page of $rows rows holds $written table rows"
      # The HTML 3.2 page, laid out as a table, against the SQLite shell's HTML table of the same rows.
      rm -f "$work/web.html"
      clocked "webhtml.$rows" "$recordpane" "$here/sales-web.rps" --db "$db" --retrieve --save-as html "$work/web.html"
      written=$(page_text "$work/web.html" | grep -o '<TR' | wc -l)
      [ "$written" -gt "$rows" ] || fail "the HTML 3.2 page of $rows rows holds $written table rows"
      clocked "sqlitehtml.$rows" sqlite3 -html "$db" "select id, region, customer, product, qty, price, discount, sold from sales"
      [ "$(grep -c '^<TR>' "$work/sqlitehtml.$rows.out")" -eq "$rows" ] || fail "sqlite3 -html of $rows rows"
      if [ "$rows" = "$web" ]; then
        rm -f "$work/web.html"
        clocked "webpositioned.$rows" "$recordpane" "$positioned" --db "$db" --retrieve --save-as html "$work/web.html"
        written=$(page_text "$work/web.html" | grep -o 'width:100%' | wc -l)
        [ "$written" -gt "$rows" ] || fail "the positioned page of $rows rows holds $written bands"
      fi
      # The XHTML page, with its style sheet and scripts written to a folder of its own; one detail band per row.
      if [ "$xhtml" = yes ]; then
        clocked "webxhtml.$rows" "$recordpane" "$xhtml_definition" --db "$db" --retrieve \
          --describe recordpane.data.xhtml
        written=$(grep -o '_detail_[0-9]*"' "$work/webxhtml.$rows.out" | sort -u | wc -l)
        [ "$written" -ge "$rows" ] || fail "the XHTML page of $rows rows holds $written detail bands"
        rm -f "$work"/xml/*.xml
        clocked "webxmlweb.$rows" "$recordpane" "$xmlweb_definition" --db "$db" --retrieve \
          --describe recordpane.data.xmlweb
        written=$(cat "$work"/xml/*.xml | grep -o '<detail row=' | wc -l)
        [ "$written" -ge "$rows" ] || fail "the XML web data of $rows rows holds $written detail rows"
      fi
      round=$((round + 1))
    done
  done
  rm -f "$work/web.csv" "$work/web.html"

  # The live pages, as --serve makes them (posting back to themselves, with their client script; the steps that
  # make them so are the arguments) over a tenth of the rows and over the rows: the positioned HTML page, the XHTML
  # page and the XML web page.
  for kind in positioned xhtml xmlweb; do
    sed 's/ generateJavaScript="no"//' "$work/sales-web-$kind.rps" >"$work/sales-live-$kind.rps"
  done
  set -- --modify recordpane.htmlrp=yes --modify "recordpane.htmlgen.selfLink='/'"
  for rows in $((web / 10)) "$web"; do
    db=$(database "$rows")
    round=1
    while [ "$round" -le "$large_rounds" ]; do
      echo "bench: live web pages of $rows rows, round $round of $large_rounds" >&2
      clocked "livehtml.$rows" "$recordpane" "$work/sales-live-positioned.rps" --db "$db" --retrieve "$@" \
        --describe recordpane.data.html
      written=$(grep -o 'width:100%' "$work/livehtml.$rows.out" | wc -l)
      [ "$written" -gt "$rows" ] || fail "the live positioned page of $rows rows holds $written bands"
      if [ "$xhtml" = yes ]; then
        clocked "livexhtml.$rows" "$recordpane" "$work/sales-live-xhtml.rps" --db "$db" --retrieve "$@" \
          --describe recordpane.data.xhtml
        written=$(grep -o '_detail_[0-9]*"' "$work/livexhtml.$rows.out" | sort -u | wc -l)
        [ "$written" -ge "$rows" ] || fail "the live XHTML page of $rows rows holds $written detail bands"
        rm -f "$work"/xml/*.xml
        clocked "livexmlweb.$rows" "$recordpane" "$work/sales-live-xmlweb.rps" --db "$db" --retrieve "$@" \
          --describe recordpane.data.xmlweb
        written=$(cat "$work"/xml/*.xml | grep -o '<detail row=' | wc -l)
        [ "$written" -ge "$rows" ] || fail "the live XML web data of $rows rows holds $written detail rows"
      fi
      round=$((round + 1))
    done
  done
fi

# The tabular report as an XSL-FO document (save type 18), over 200,000 rows against 20,000. Every document must
# hold a positioned box for every value of every sale.
if wanted xslfo; then
  for rows in 20000 200000; do
    db=$(database "$rows")
    round=1
    while [ "$round" -le "$large_rounds" ]; do
      echo "bench: XSL-FO document of $rows rows, round $round of $large_rounds" >&2
      rm -f "$work/report.fo"
      clocked "xslfo.$rows" "$recordpane" "$here/sales-report.rps" --db "$db" --retrieve --save-as 18 "$work/report.fo"
      written=$(iconv -f UTF-16 -t UTF-8 "$work/report.fo" | grep -o '<fo:block-container' | wc -l)
      [ "$written" -ge $((rows * 8)) ] || fail "the XSL-FO document of $rows rows holds $written boxes"
      round=$((round + 1))
    done
  done
  rm -f "$work/report.fo"
fi

# Graph objects over the sales rows, as a host reads them (RPM_GETGRAPH): qty summed by product, the same with a
# series per region, and one point per row over the small table and over a tenth of it; each against a sort of the
# same rows by product; then a category per row into a sorted list, over 200,000 rows against 20,000: by a graph
# object of one series, of two, and one key at a time through the graph's C interface, as a host fills it; and a
# series of its own for each row, over the same rows. Every graph's counts and sum are checked against sqlite3.
if wanted graphs; then
  graph_object=$build/bin/graph_object
  graph_fill=$build/bin/graph_fill
  [ -x "$graph_object" ] || { echo "bench: build $build first (cmake --preset bench)" >&2; exit 2; }
  tenth=$((small / 10))
  for rows in "$small" "$tenth"; do
    db=$(database "$rows")
    products=$(sqlite3 "$db" "select count(distinct product) from sales")
    regions=$(sqlite3 "$db" "select count(distinct region) from sales")
    total=$(sqlite3 "$db" "select printf('%.0f', total(qty)) from sales")
    round=1
    while [ "$round" -le "$rounds" ]; do
      echo "bench: graph objects over $rows rows, round $round of $rounds" >&2
      if [ "$rows" = "$small" ]; then
        clocked "graphsort.$rows" "$graph_object" sort "$here/sales.rps" "$db"
        expect "graph baseline sort of $rows" "graphsort.$rows" "sorted $rows rows"
        clocked "graphcategories.$rows" "$graph_object" categories "$here/sales.rps" "$db"
        expect "graph of qty by product over $rows" "graphcategories.$rows" "1 series, $products points, sum $total"
        clocked "graphseries.$rows" "$graph_object" series "$here/sales.rps" "$db"
        expect "graph of qty by product and region over $rows" "graphseries.$rows" \
          "$regions series, $((regions * products)) points, sum $total"
      fi
      clocked "graphpoints.$rows" "$graph_object" points "$here/sales.rps" "$db"
      expect "graph of one point per row over $rows" "graphpoints.$rows" "1 series, $rows points, sum $total"
      round=$((round + 1))
    done
  done
  # A category of its own for each row, in scattered order, into a sorted list: 200,000 against 20,000.
  for rows in 20000 200000; do
    db=$(database "$rows")
    total=$(sqlite3 "$db" "select printf('%.0f', total(qty)) from sales")
    round=1
    while [ "$round" -le "$rounds" ]; do
      echo "bench: graph of $rows scattered categories, round $round of $rounds" >&2
      clocked "graphscattered.$rows" "$graph_object" scattered "$here/sales.rps" "$db"
      expect "graph of $rows scattered categories" "graphscattered.$rows" "1 series, $rows points, sum $total"
      clocked "graphscatteredseries.$rows" "$graph_object" scattered-series "$here/sales.rps" "$db"
      expect "graph of $rows scattered categories in two series" "graphscatteredseries.$rows" \
        "2 series, $rows categories, sum $total"
      clocked "graphfillscattered.$rows" "$graph_fill" scattered "$db"
      expect "graph of $rows scattered categories through the C interface" "graphfillscattered.$rows" "$rows $total"
      clocked "graphseriesperrow.$rows" "$graph_object" series-per-row "$here/sales.rps" "$db"
      expect "graph of a series per row over $rows" "graphseriesperrow.$rows" "$rows series, $rows points, sum $total"
      round=$((round + 1))
    done
  done
fi

# Graph pictures: a clean graph shown again against copies of its kept picture, a line graph of 200,000 points
# against one of 20,000, a pie of 2,000 labelled slices against one of 200, a 3D column graph of 10,000
# categories against one of 1,000. Each prints the shapes it painted.
if wanted graphs; then
  graph_show=$build/bin/graph_show
  [ -x "$graph_show" ] || { echo "bench: build $build first (cmake --preset bench)" >&2; exit 2; }
  round=1
  while [ "$round" -le "$rounds" ]; do
    echo "bench: graph pictures, round $round of $rounds" >&2
    clocked "graphblit" "$graph_show" blit 2000
    clocked "graphagain" "$graph_show" again 2000
    expect "a clean graph shown again" "graphagain" "$(cat "$work/graphblit.out")"
    for points in 20000 200000; do
      clocked "graphline.$points" "$graph_show" line "$points"
      [ "$(cat "$work/graphline.$points.out")" -gt "$points" ] || fail "line graph of $points points: too few shapes"
    done
    for slices in 200 2000; do
      clocked "graphpie.$slices" "$graph_show" pie "$slices"
      [ "$(cat "$work/graphpie.$slices.out")" -gt "$slices" ] || fail "pie graph of $slices slices: too few shapes"
    done
    for categories in 1000 10000; do
      clocked "graphcolumn3d.$categories" "$graph_show" column3d "$categories"
      [ "$(cat "$work/graphcolumn3d.$categories.out")" -gt "$categories" ] ||
        fail "3D column graph of $categories categories: too few shapes"
    done
    round=$((round + 1))
  done
fi

# Compiling a definition of 40,000 text objects against one of 4,000, each object on a line of its own: the time
# of the whole process, which must grow with the definition. Each compile answers for its last object.
if wanted compile; then
  for objects in 4000 40000; do
    awk -v n="$objects" 'BEGIN {
      print "release 11.5;"; print "recordpane(units=1)"; print "header(height=20)"; print "detail(height=20)"
      print "table(column=(type=long name=id dbname=\"t.id\") retrieve=\"select id from t\")"
      for (i = 0; i < n; i++)
        printf "text(name=t%d band=detail x=\"%d\" y=\"2\" width=\"40\" height=\"16\" text=\"T%d\")\n", i, i % 500, i
    }' >"$work/texts.$objects.rps"
  done
  round=1
  while [ "$round" -le "$rounds" ]; do
    echo "bench: compile of 4,000 and 40,000 text objects, round $round of $rounds" >&2
    for objects in 4000 40000; do
      clocked "compile.$objects" "$recordpane" "$work/texts.$objects.rps" --describe "t$((objects - 1)).text"
      expect "compile of $objects text objects" "compile.$objects" "T$((objects - 1))"
    done
    round=$((round + 1))
  done
fi

# Groups nested thousands deep, each breaking at every row and with bands of no height: compiling 30,000 of them
# against 3,000 (over one row), and laying 10,000 rows out in the 10,000 groups against 300 rows. Neither may cost
# the groups times the groups read before, nor the rows times the groups. Each answers with its row count.
if wanted groups; then
  for levels in 3000 10000 30000; do
    awk -v n="$levels" 'BEGIN {
      print "release 11.5;"; print "recordpane(units=1)"; print "detail(height=20)"
      print "table(column=(type=long name=id dbname=\"t.id\") retrieve=\"select id from t order by id\")"
      for (i = 1; i <= n; i++) printf "group(level=%d header.height=0 trailer.height=0 by=(\"id\"))\n", i
      print "column(name=id band=detail id=1 x=\"2\" y=\"2\" width=\"60\" height=\"16\")"
    }' >"$work/groups.$levels.rps"
  done
  for rows in 1 300 10000; do
    printf 'create table t (id integer primary key);\nwith recursive c(i) as (select 1 union all select i + 1 from c where i < %d) insert into t select i from c;\n' \
      "$rows" >"$work/grouprows.$rows.sql"
  done
  round=1
  while [ "$round" -le "$rounds" ]; do
    echo "bench: 3,000 and 30,000 nested groups, 300 and 10,000 rows, round $round of $rounds" >&2
    for levels in 3000 30000; do
      clocked "groupscompile.$levels" "$recordpane" "$work/groups.$levels.rps" --db "$work/grouprows.1.sql" --retrieve --count
      expect "compile of $levels nested groups" "groupscompile.$levels" "1 0 0"
    done
    for rows in 300 10000; do
      clocked "groupsrows.$rows" "$recordpane" "$work/groups.10000.rps" --db "$work/grouprows.$rows.sql" --retrieve --count
      expect "$rows rows in 10,000 nested groups" "groupsrows.$rows" "$rows 0 0"
    done
    round=$((round + 1))
  done
fi

# The in-process programs: each one's CSV rows become "program/name real_time" lines
# (CSV columns: name,iterations,real_time,cpu_time,time_unit,...).
programs=''
wanted programs && programs="text_cells_bench report_file_bench layout_bench paint_bench print_bench compiled_form_bench ws_response_bench"
wanted edits && programs="$programs insert_rows_bench accessibility_bench"
wanted web && programs="$programs page_state_bench"
wanted paths && programs="$programs property_path_bench"
for program in $programs; do
  echo "bench: $program" >&2
  RECORDPANE_BENCH_ROWS=$small "$build/bin/$program" --benchmark_format=csv 2>/dev/null |
    awk -F, -v program="$program" 'NR > 1 { gsub(/"/, "", $1); print program "/" $1, $3 }' >>"$times"
done

awk -v small="$small" -v large="$large" -v part="$part" -v web="$web" '
  # A count with its thousands grouped: 1000000 is "1,000,000".
  function group(n,   digits, grouped) {
    digits = sprintf("%d", n); grouped = ""
    while (length(digits) > 3) { grouped = "," substr(digits, length(digits) - 2) grouped; digits = substr(digits, 1, length(digits) - 3) }
    return digits grouped
  }
  # Whole-process lines are "name seconds peak-kB": each figure is the best of its rounds.
  NF == 3 {
    if (!($1 in time) || $2 < time[$1]) time[$1] = $2
    if (!($1 in peak) || $3 < peak[$1]) peak[$1] = $3
    next
  }
  { time[$1] = $2 }
  function has(a) { return a in time }
  # ratio(a, b) is time a over time b; beyond(a, n) is the time of a at n rows less the retrieve alone. A figure
  # whose measures did not run is NONE, and its row is left out.
  function ratio(a, b) { return has(a) && has(b) && time[b] > 0 ? time[a] / time[b] : NONE }
  function beyond(a, n) { return has(a "." n) && has("retrieve." n) ? time[a "." n] - time["retrieve." n] : NONE }
  function over(a, b) { return a != NONE && b != NONE && b != 0 ? a / b : NONE }
  function row(label, value, target, limit) {
    if (value == NONE) return
    verdict = limit == "" ? "" : value <= limit ? "  ok" : "  OVER"
    printf "%-74s | %8.2f | %s%s\n", label, value, target, verdict
  }
  END {
    NONE = -1e300
    printf "%-74s | %8s | %s\n", "measure", "figure", "target"
    s = group(small); l = group(large)
    dump = "dump." small
    row(s " sales: retrieve / sqlite3 -csv dump", ratio("retrieve." small, dump), "<= 0.42", 0.42)
    if (("retrieve." small) in peak) row(s " sales: peak memory of that retrieve (MB)", peak["retrieve." small] / 1024, "<= 150", 150)
    row(s " sales: sort by customer A, price D, beyond the retrieve / dump", over(beyond("sort", small), has(dump) ? time[dump] : NONE), "<= 0.15", 0.15)
    row(s " sales: filter, beyond the retrieve / dump", over(beyond("filter", small), has(dump) ? time[dump] : NONE), "<= 0.06", 0.06)
    row(s " sales: sum of an expression, beyond the retrieve / dump", over(beyond("sum", small), has(dump) ? time[dump] : NONE), "<= 0.04", 0.04)
    row(s " sales: save as CSV, beyond the retrieve / dump", over(beyond("save", small), has(dump) ? time[dump] : NONE), "<= 0.25", 0.25)
    row(s " sales: crosstab of product by region, beyond the retrieve / dump", over(beyond("crosstab", small), has(dump) ? time[dump] : NONE), "<= 1.5", 1.5)
    row(s " sales: crosstab of product by region / the same pivot in SQL", ratio("crosstab." small, "pivot." small), "<= 1.3", 1.3)
    if (("crosstab." small) in peak) row(s " sales: peak memory of that crosstab (MB)", peak["crosstab." small] / 1024, "<= 250", 250)
    row(s " sales: a column read by a dot path, beyond the retrieve / dump", over(beyond("pathread", small), has(dump) ? time[dump] : NONE), "<= 1.0", 1.0)
    row(s " sales: copied through a result set, beyond the retrieve / dump", over(beyond("resultset", small), has(dump) ? time[dump] : NONE), "<= 3.0", 3.0)
    row(s " sales: sent to a do-nothing server, beyond the retrieve / dump", over(beyond("send", small), has(dump) ? time[dump] : NONE), "<= 2.0", 2.0)
    row(s " sales: that column read by dot path in the process / dump", ratio("property_path_bench/ReadColumn/iterations:3", dump), "<= 1.0", 1.0)
    row(s " sales: that column written back as an array by dot path / dump", ratio("property_path_bench/WriteColumnBack/iterations:3", dump), "<= 2.0", 2.0)
    row(s " sales: import that CSV / dump", ratio("import." small, dump), "<= 0.5", 0.5)
    row(l " / " s " sales: retrieve", ratio("retrieve." large, "retrieve." small), "<= 10.5", 10.5)
    split("sort filter sum save", grown, " ")
    for (i = 1; i <= 4; i++)
      row(l " / " s " sales: " grown[i] ", beyond the retrieve", over(beyond(grown[i], large), beyond(grown[i], small)), "<= 10.5", 10.5)
    row(l " / " s " sales: crosstab of product by region", ratio("crosstab." large, "crosstab." small), "<= 10.5", 10.5)
    row(l " / " s " sales: the dump", ratio("dump." large, dump), "(reference)", "")
    row(s " sales from PostgreSQL: retrieve over ODBC / psql --csv", ratio("odbc", "psql"), "<= 1.2", 1.2)
    row(s " sales from PostgreSQL: the ODBC driver alone / psql --csv", ratio("odbcscan", "psql"), "(reference)", "")
    row(s " sales from PostgreSQL: retrieve over ODBC / the driver alone", ratio("odbc", "odbcscan"), "(reference)", "")
    if ("xml" in peak) row(group(part) " sales: XML export, peak memory (MB)", peak["xml"] / 1024, "<= 300", 300)
    row(group(part) " sales as a tabular report: save as PDF / print to PDF", ratio("savepdf", "printpdf"), "<= 2.0", 2.0)
    if ("printpdf" in time) row(group(part) " sales as a tabular report: print to PDF (seconds)", time["printpdf"], "(reference)", "")
    if (has("print.20000") && !has("reportlab.20000")) printf "%-74s | %8s | %s\n", "20,000 sales as a tabular report printed to PDF / ReportLab drawing them", "-", "no baseline"
    row("20,000 sales as a tabular report printed to PDF / ReportLab drawing them", ratio("print.20000", "reportlab.20000"), "<= 0.8", 0.8)
    row("200,000 / 20,000 sales as a tabular report: print to PDF", ratio("print.200000", "print.20000"), "<= 10.5", 10.5)
    row("XSL-FO document of the tabular report: 200,000 / 20,000 sales", ratio("xslfo.200000", "xslfo.20000"), "<= 13", 13)
    row(group(web) " sales: HTML table page / CSV save", ratio("webtable." web, "webcsv." web), "<= 3", 3)
    row(group(web) " sales: positioned HTML page / CSV save", ratio("webpositioned." web, "webcsv." web), "<= 5", 5)
    row(group(web * 10) " / " group(web) " sales: HTML table page", ratio("webtable." web * 10, "webtable." web), "<= 11", 11)
    row(group(web) " sales: HTML 3.2 page / sqlite3 -html", ratio("webhtml." web, "sqlitehtml." web), "<= 2", 2)
    row(group(web * 10) " / " group(web) " sales: HTML 3.2 page", ratio("webhtml." web * 10, "webhtml." web), "<= 10.5", 10.5)
    row(group(web / 10) " sales: live XHTML page / live positioned HTML page", ratio("livexhtml." web / 10, "livehtml." web / 10), "<= 3", 3)
    row(group(web / 10) " sales: live XML web page / live positioned HTML page", ratio("livexmlweb." web / 10, "livehtml." web / 10), "<= 3", 3)
    row(group(web) " / " group(web / 10) " sales: live positioned HTML page", ratio("livehtml." web, "livehtml." web / 10), "<= 10.5", 10.5)
    row(group(web) " / " group(web / 10) " sales: live XHTML page", ratio("livexhtml." web, "livexhtml." web / 10), "<= 10.5", 10.5)
    row(group(web) " / " group(web / 10) " sales: live XML web page", ratio("livexmlweb." web, "livexmlweb." web / 10), "<= 10.5", 10.5)
    row(group(web) " sales: XHTML page / positioned HTML page", ratio("webxhtml." web, "webpositioned." web), "<= 3", 3)
    row(group(web * 10) " / " group(web) " sales: XHTML page", ratio("webxhtml." web * 10, "webxhtml." web), "<= 11", 11)
    row(group(web) " sales: XML web page / XHTML page", ratio("webxmlweb." web, "webxhtml." web), "<= 2", 2)
    row(group(web * 10) " / " group(web) " sales: XML web page", ratio("webxmlweb." web * 10, "webxmlweb." web), "<= 11", 11)

    row(s " sales: graph object, qty by product / sort of the rows", ratio("graphcategories." small, "graphsort." small), "<= 1.5", 1.5)
    row(s " sales: graph object, a series per region / sort of the rows", ratio("graphseries." small, "graphsort." small), "<= 2.0", 2.0)
    row("graph object of one point per row: " s " / " group(small / 10) " sales", ratio("graphpoints." small, "graphpoints." small / 10), "<= 13", 13)
    row("graph object, scattered categories into a sorted list: 200,000 / 20,000", ratio("graphscattered.200000", "graphscattered.20000"), "<= 12", 12)
    row("graph object of two series, scattered sorted categories: 200,000 / 20,000", ratio("graphscatteredseries.200000", "graphscatteredseries.20000"), "<= 12", 12)
    row("graph C interface, scattered sorted categories: 200,000 / 20,000", ratio("graphfillscattered.200000", "graphfillscattered.20000"), "<= 12", 12)
    row("graph object of a series per row: 200,000 / 20,000", ratio("graphseriesperrow.200000", "graphseriesperrow.20000"), "<= 12", 12)
    row("clean graph shown again / copies of its picture", ratio("graphagain", "graphblit"), "<= 1.2", 1.2)
    row("line graph: 200,000 / 20,000 points", ratio("graphline.200000", "graphline.20000"), "<= 13", 13)
    row("pie graph: 2,000 / 200 labelled slices", ratio("graphpie.2000", "graphpie.200"), "<= 13", 13)
    row("3D column graph: 10,000 / 1,000 categories", ratio("graphcolumn3d.10000", "graphcolumn3d.1000"), "<= 12", 12)

    # Edits on a shown grouped control: every measure the program has at 20,000 rows against 2,000. Edits (n
    # inserts each followed by a set, then n deletes) and Inserts have targets; the other measures are their parts.
    for (name in time)
      if (name ~ /^insert_rows_bench\/.*rows:20000/) {
        base = name; sub(/rows:20000/, "rows:2000", base)
        label = name; sub(/^insert_rows_bench\//, "", label); sub(/\/rows:20000.*/, "", label)
        if (label == "Edits" || label == "Inserts")
          row("shown grouped control, " label ": 20,000 / 2,000", ratio(name, base), "<= 13", 13)
        else
          row("shown grouped control, " label ": 20,000 / 2,000", ratio(name, base), "(reference)", "")
      }

    # An accessibility client on a shown control: each question with 1,000,000 rows against 1,000.
    split("HitTest Focus ChildById", questions, " ")
    for (q = 1; q <= 3; q++) for (e = 0; e <= 1; e++)
      row(sprintf("accessible %s, %s: 1,000,000 / 1,000 rows", questions[q], e ? "end" : "top"),
          ratio("accessibility_bench/" questions[q] "/rows:1000000/end:" e, "accessibility_bench/" questions[q] "/rows:1000/end:" e), "<= 1.50", 1.5)

    cells = "text_cells_bench/BareCairo/iterations:5"
    row("160,000 PDF cells: text painter / cairo_show_text", ratio("text_cells_bench/Recordpane/iterations:5", cells), "<= 1.30", 1.3)
    row("160,000 PDF cells: device context / cairo_show_text", ratio("text_cells_bench/DeviceContextCells/iterations:5", cells), "<= 1.30", 1.3)
    row("160,000 PDF cells: Pango layout / cairo_show_text", ratio("text_cells_bench/PangoLayoutPerCell/iterations:5", cells), "(reference)", "")
    for (a = 0; a <= 1; a++) for (e = 0; e <= 1; e++)
      row(sprintf("screenful layout, %s rows, %s: 1,000,000 / 1,000", a ? "auto-sized" : "fixed", e ? "end" : "top"),
          ratio("layout_bench/Screenful/rows:1000000/end:" e "/autosize:" a, "layout_bench/Screenful/rows:1000/end:" e "/autosize:" a), "<= 1.50", 1.5)
    for (c = 0; c <= 1; c++) for (e = 0; e <= 1; e++)
      row(sprintf("screenful layout, grouped pages, %s, %s: 1,000,000 / 1,000", c ? "after a change" : "kept", e ? "end" : "top"),
          ratio("layout_bench/GroupedScreenful/rows:1000000/end:" e "/changed:" c, "layout_bench/GroupedScreenful/rows:1000/end:" e "/changed:" c), "(reference)", "")
    for (e = 0; e <= 1; e++)
      row(sprintf("screenful paint, %s: 1,000,000 / 1,000", e ? "end" : "top"),
          ratio("paint_bench/Screenful/rows:1000000/end:" e, "paint_bench/Screenful/rows:1000/end:" e), "<= 1.50", 1.5)
    print20 = "print_bench/EnginePrint/rows:20000/iterations:1"
    row("20,000 rows to PDF: engine / bare Cairo loop", ratio(print20, "print_bench/BareCairo/rows:20000/iterations:1"), "<= 1.50", 1.5)
    row("rows to PDF: 200,000 / 20,000", ratio("print_bench/EnginePrint/rows:200000/iterations:1", print20), "<= 13.00", 13)
    csv = "report_file_bench/SaveCsv/iterations:3"
    row("200,000 rows: save as report file / save as CSV", ratio("report_file_bench/SaveReportFile/iterations:3", csv), "<= 1.2", 1.2)
    row("200,000 rows: load a report file / save as CSV", ratio("report_file_bench/LoadReportFile/iterations:3", csv), "<= 1.5", 1.5)
    compile = "compiled_form_bench/Compile/iterations:200"
    row("every object kind: read compiled form / compile", ratio("compiled_form_bench/ReadCompiled/iterations:200", compile), "< 1.0", 0.999)
    row("every object kind: write compiled form / compile", ratio("compiled_form_bench/WriteCompiled/iterations:200", compile), "(reference)", "")
    row("definition of 40,000 / 4,000 text objects: compile", ratio("compile.40000", "compile.4000"), "<= 11", 11)
    row("definition of 30,000 / 3,000 nested groups: compile", ratio("groupscompile.30000", "groupscompile.3000"), "<= 11", 11)
    row("10,000 nested groups: 10,000 / 300 rows laid out", ratio("groupsrows.10000", "groupsrows.300"), "<= 3", 3)
    row("posted page state, a change per tenth row: 100,000 / 10,000 rows", ratio("page_state_bench/ApplyPost/100000/min_time:0.300/repeats:5_median", "page_state_bench/ApplyPost/10000/min_time:0.300/repeats:5_median"), "<= 11", 11)
    row("100,000 structures: read a SOAP response / bare libxml2 parse", ratio("ws_response_bench/ReadResponse/iterations:5", "ws_response_bench/BareLibxml2Parse/iterations:5"), "<= 2.00", 2)
  }' "$times"
