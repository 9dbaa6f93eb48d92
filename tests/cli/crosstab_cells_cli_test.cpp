// The cells of a crosstab run through the program, checked against the database's own pivot of the same rows:
// money keeps its cents, and every column group and result row keeps the cells of its own keys.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"

namespace {

using rp::test::ProgramRun;
using rp::test::RunProgram;

const std::string kExamples = std::string(RECORDPANE_SOURCE_DIR) + "/examples/";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t from = 0;
  for (std::size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1) {
    fields.push_back(line.substr(from, tab - from));
  }
  fields.push_back(line.substr(from));
  return fields;
}

// A script written beside the test's other files, run into an in-memory database by --db.
class Script {
 public:
  Script(const std::string& name, const std::string& text) : path_(::testing::TempDir() + name) {
    std::ofstream(path_) << text;
  }
  ~Script() { std::remove(path_.c_str()); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A music store: invoices whose totals are cents, genres with "&" and letters beyond ASCII.
const char* const kMusicStore = R"(
CREATE TABLE genre(id INTEGER PRIMARY KEY, name NVARCHAR(120));
INSERT INTO genre VALUES (1, 'Rock'), (2, 'Alternative & Punk'), (3, 'Música Brasileira'), (4, 'Easy Listening');
CREATE TABLE invoice(id INTEGER PRIMARY KEY, invoice_date DATETIME, billing_country NVARCHAR(40),
  total NUMERIC(10,2));
INSERT INTO invoice VALUES
  (1, '2025-01-01 00:00:00', 'Germany', 1.98), (2, '2025-01-02 00:00:00', 'Norway', 3.96),
  (3, '2025-01-03 00:00:00', 'Belgium', 5.94), (4, '2025-02-06 00:00:00', 'Canada', 8.91),
  (5, '2025-02-11 00:00:00', 'Germany', 13.86), (6, '2025-02-19 00:00:00', 'Norway', 0.99),
  (7, '2025-03-04 00:00:00', 'Germany', 1.98), (8, '2025-03-05 00:00:00', 'Belgium', 1.98);
CREATE TABLE invoice_line(id INTEGER PRIMARY KEY, invoice INTEGER, genre INTEGER, unit_price NUMERIC(10,2),
  quantity INTEGER);
INSERT INTO invoice_line VALUES
  (1, 1, 1, 0.99, 1), (2, 1, 2, 0.99, 1), (3, 2, 3, 0.99, 4), (4, 3, 1, 0.99, 2), (5, 3, 2, 1.99, 2),
  (6, 4, 4, 0.99, 9), (7, 5, 1, 1.99, 3), (8, 5, 3, 0.99, 8), (9, 6, 2, 0.99, 1), (10, 7, 4, 0.99, 2),
  (11, 8, 1, 0.99, 2);
)";

// A ledger in DECIMAL(12,2): amounts large and small, whose sums a rounding to whole units would change.
const char* const kLedger = R"(
CREATE TABLE entry(id INTEGER PRIMARY KEY, branch VARCHAR(20), booked DATE, kind VARCHAR(10), amount DECIMAL(12,2));
INSERT INTO entry VALUES
  (1, 'Lyon', '2026-01-03', 'credit', 225000.07), (2, 'Lyon', '2026-01-09', 'credit', 215.50),
  (3, 'Lyon', '2026-02-01', 'debit', -0.49), (4, 'Graz', '2026-01-15', 'debit', 2.80),
  (5, 'Graz', '2026-01-15', 'credit', 9.90), (6, 'Graz', '2026-02-20', 'credit', 0.01),
  (7, 'Porto', '2026-02-27', 'debit', 1234.45), (8, 'Porto', '2026-02-28', 'debit', 0.05);
)";

// A statement in the shape of the crosstab examples (category, month, state, qty, revenue) over a database.
struct Source {
  const char* name;
  std::string script;  // a file of examples/ or the text of a script
  const char* statement;
};

// The database's pivot of `statement`: per category, qty and revenue for every month and state that occur, in
// their text order, revenue to the cent; an empty cell where a category has no rows of that group.
std::vector<std::string> DatabasePivot(const std::string& db, const std::string& statement) {
  const ProgramRun groups = RunProgram({kExamples + "crosstab-dynamic.rps", "--db", db, "--query",
                                        "select distinct month, state from (" + statement + ") order by month, state"});
  EXPECT_EQ(groups.exitCode, 0) << groups.err;
  std::string query = "select category";
  for (const std::string& line : Lines(groups.out)) {
    const std::vector<std::string> group = Fields(line);
    const std::string when = "month = '" + group[0] + "' and state = '" + group[1] + "'";
    query += ", coalesce(sum(case when " + when + " then qty end), '')";
    const std::string sum = "sum(case when " + when + " then revenue end)";
    query += ", case when " + sum + " is null then '' else printf('%.2f', " + sum + ") end";
  }
  query += " from (" + statement + ") group by category order by category";
  const ProgramRun pivot = RunProgram({kExamples + "crosstab-dynamic.rps", "--db", db, "--query", query});
  EXPECT_EQ(pivot.exitCode, 0) << pivot.err;
  return Lines(pivot.out);
}

// Runs `example` over `statement` of `db`: a retrieve (its data shown when the example is dynamic: a static one
// shows a new statement's groups once its values are set again), new values (a regenerated definition) and the next
// retrieve, the data shown after each.
ProgramRun RetrieveRegenerateRetrieve(const std::string& example, const std::string& db, const std::string& statement) {
  std::vector<std::string> args = {
      kExamples + example, "--db", db, "--modify", "recordpane.table.select=\"" + statement + "\"", "--retrieve"};
  if (example == "crosstab-dynamic.rps") args.insert(args.end(), {"--describe", "recordpane.data"});
  args.insert(args.end(),
              {"--modify", "recordpane.crosstab.values=\"sum(qty for crosstab), sum(revenue for crosstab)\"",
               "--describe", "recordpane.data", "--retrieve", "--describe", "recordpane.data"});
  return RunProgram(args);
}

// The shop's prices, the music store's invoice lines and totals and the ledger's amounts are all DECIMAL or
// NUMERIC with two places: every cell of the crosstab, dynamic or static, keeps them, before and after new values
// and after the next retrieve.
TEST(CrosstabCells, MoneyKeepsItsCentsAsTheDatabaseSumsIt) {
  const Script music("crosstab_cells_music.sql", kMusicStore);
  const Script ledger("crosstab_cells_ledger.sql", kLedger);
  const std::vector<Source> sources = {
      {"shop prices", kExamples + "shop.sql",
       "select c.name as category, substr(o.ordered, 1, 7) as month, case when o.shipped = 1 then 'Shipped' else "
       "'Open' end as state, o.qty as qty, p.price as revenue from orders o join product p on p.id = o.product join "
       "category c on c.id = p.category"},
      {"music store lines", music.path(),
       "select g.name as category, substr(i.invoice_date, 1, 7) as month, 'all' as state, l.quantity as qty, "
       "l.unit_price as revenue from invoice_line l join invoice i on i.id = l.invoice join genre g on g.id = "
       "l.genre"},
      {"music store totals", music.path(),
       "select billing_country as category, substr(invoice_date, 1, 7) as month, case when total < 5 then 'small' "
       "else 'large' end as state, 1 as qty, total as revenue from invoice"},
      {"ledger", ledger.path(),
       "select branch as category, substr(booked, 1, 7) as month, kind as state, id as qty, amount as revenue from "
       "entry"},
      {"ledger with empty quantities", ledger.path(),
       "select branch as category, substr(booked, 1, 7) as month, kind as state, case when id in (2, 8) then null "
       "else id end as qty, amount as revenue from entry"},
  };
  for (const Source& source : sources) {
    const std::vector<std::string> expected = DatabasePivot(source.script, source.statement);
    for (const char* example : {"crosstab-dynamic.rps", "crosstab-static.rps"}) {
      SCOPED_TRACE(std::string(source.name) + ", " + example);
      const bool dynamic = std::string(example) == "crosstab-dynamic.rps";
      const ProgramRun run = RetrieveRegenerateRetrieve(example, source.script, source.statement);
      ASSERT_EQ(run.exitCode, 0) << run.err;
      std::vector<std::string> all;
      for (int pass = dynamic ? 0 : 1; pass < 3; ++pass) all.insert(all.end(), expected.begin(), expected.end());
      EXPECT_EQ(Lines(run.out), all);
    }
  }
}

// Labels that keys are easily confused by, one source row each, with a quantity of its own. The crosstab pivots the
// labels against themselves, so each result row has one cell, in the column group of its own label.
struct Label {
  const char* sql;  // the label as an SQL expression
  int qty;
};
const Label kLabels[] = {
    {"'tab' || char(9) || 'here'", 1}, {"null", 2}, {"''", 3}, {"'a_b'", 4}, {"'&'", 5}, {"'tab here'", 6},
};

// The column groups in their order (null first, then the texts by code point) by the quantity of their label.
const int kGroupOrder[] = {2, 3, 5, 4, 1, 6};

// A tab and a blank, null and the empty text, "_" and "&" in the keys of rows and column groups: every label keeps
// its own row and column group through a retrieve, new values (a regenerated definition) and the next retrieve,
// dynamic and static alike.
TEST(CrosstabCells, EveryKeyKeepsItsOwnRowAndColumnGroup) {
  std::string script = "CREATE TABLE k(id INTEGER PRIMARY KEY, label VARCHAR(20), qty INTEGER);\n";
  for (const Label& label : kLabels) {
    script += "INSERT INTO k(label, qty) VALUES (" + std::string(label.sql) + ", " + std::to_string(label.qty) + ");\n";
  }
  const Script db("crosstab_cells_keys.sql", script);
  // The row field shows a tab as "|", so that each result row stays one line of the data.
  const std::string statement =
      "select replace(label, char(9), '|') as category, '2026-01' as month, label as state, qty, qty as revenue "
      "from k";
  const std::size_t groups = std::size(kGroupOrder);
  for (const char* example : {"crosstab-dynamic.rps", "crosstab-static.rps"}) {
    SCOPED_TRACE(example);
    const bool dynamic = std::string(example) == "crosstab-dynamic.rps";
    const ProgramRun run = RetrieveRegenerateRetrieve(example, db.path(), statement);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    const std::size_t rows = std::size(kLabels);
    ASSERT_EQ(lines.size(), rows * (dynamic ? 3 : 2)) << run.out;
    for (std::size_t at = 0; at < lines.size(); ++at) {
      const std::vector<std::string> fields = Fields(lines[at]);
      ASSERT_EQ(fields.size(), 1 + 2 * groups) << lines[at];
      // The one group with a cell, and its quantity, which names the label.
      std::vector<std::size_t> filled;
      for (std::size_t g = 0; g < groups; ++g) {
        if (!fields[1 + 2 * g].empty()) filled.push_back(g);
      }
      ASSERT_EQ(filled.size(), 1u) << lines[at];
      const std::string qty = fields[1 + 2 * filled[0]];
      EXPECT_EQ(qty, std::to_string(kGroupOrder[filled[0]])) << lines[at];
      EXPECT_EQ(fields[2 + 2 * filled[0]], qty) << lines[at];
      // Each label once in every pass.
      for (std::size_t other = at - at % rows; other < at; ++other) EXPECT_NE(lines[other], lines[at]);
    }
  }
}

// A header value with "&" shows as it stands: in a constant text it is no mnemonic, dynamic or static, after a
// retrieve and after the definition is regenerated.
TEST(CrosstabCells, AnAmpersandInAHeaderValueShowsAsItStands) {
  const Script music("crosstab_cells_music_headers.sql", kMusicStore);
  const std::string statement =
      "select billing_country as category, substr(invoice_date, 1, 7) as month, g.name as state, l.quantity as qty, "
      "l.unit_price as revenue from invoice_line l join invoice i on i.id = l.invoice join genre g on g.id = l.genre";
  for (const char* example : {"crosstab-dynamic.rps", "crosstab-static.rps"}) {
    SCOPED_TRACE(example);
    const std::string page = ::testing::TempDir() + "crosstab_cells_headers.html";
    std::vector<std::string> args = {
        kExamples + example, "--db", music.path(), "--modify", "recordpane.table.select=\"" + statement + "\"",
        "--retrieve"};
    const std::vector<std::string> regenerate = {
        "--modify", "recordpane.crosstab.values=\"sum(qty for crosstab), sum(revenue for crosstab)\""};
    for (int pass = 0; pass < 2; ++pass) {
      if (pass == 1 || std::string(example) == "crosstab-static.rps") {
        args.insert(args.end(), regenerate.begin(), regenerate.end());
      }
      std::vector<std::string> run = args;
      run.insert(run.end(), {"--save-as", "htmltable", page});
      const ProgramRun saved = RunProgram(run);
      ASSERT_EQ(saved.exitCode, 0) << saved.err;
      std::ifstream in(page);
      const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      std::remove(page.c_str());
      EXPECT_NE(html.find(">Alternative &amp; Punk<"), std::string::npos) << html;
      EXPECT_NE(html.find(">M\xC3\xBAsica Brasileira<"), std::string::npos) << html;
      EXPECT_EQ(html.find("&amp;&amp;"), std::string::npos) << html;
    }
  }
}

std::string CsvHeader(const std::string& path) {
  std::ifstream in(path);
  std::string header;
  std::getline(in, header);
  if (!header.empty() && header.back() == '\r') header.pop_back();
  return header;
}

// The value columns of the later column groups are named as the generator names a taken name, numbered on until
// free, and the same after the next retrieve: values of one source column share one numbering, and names never
// grow a second number.
TEST(CrosstabCells, LaterColumnGroupsNumberTheirValueColumnsOnUntilFree) {
  struct Case {
    const char* values;
    const char* names;
  };
  const Case cases[] = {
      {"sum(qty for crosstab), sum(revenue for crosstab)", "category,qty,revenue,qty_1,revenue_1,qty_2,revenue_2"},
      {"sum(revenue for crosstab), max(revenue for crosstab)",
       "category,revenue,revenue_1,revenue_2,revenue_3,revenue_4,revenue_5"},
      {"sum(qty for crosstab), count(qty for crosstab), sum(revenue for crosstab)",
       "category,qty,qty_1,revenue,qty_2,qty_3,revenue_1,qty_4,qty_5,revenue_2"},
  };
  const std::string first = ::testing::TempDir() + "crosstab_cells_names_1.csv";
  const std::string second = ::testing::TempDir() + "crosstab_cells_names_2.csv";
  for (const char* example : {"crosstab-dynamic.rps", "crosstab-static.rps"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(example) + ": " + c.values);
      const ProgramRun run = RunProgram({kExamples + example, "--db", kExamples + "shop.sql", "--retrieve", "--modify",
                                         "recordpane.crosstab.values=\"" + std::string(c.values) + "\"", "--save-as",
                                         "csv", first, "--retrieve", "--save-as", "csv", second});
      ASSERT_EQ(run.exitCode, 0) << run.err;
      EXPECT_EQ(CsvHeader(first), c.names);
      EXPECT_EQ(CsvHeader(second), c.names);
      std::remove(first.c_str());
      std::remove(second.c_str());
    }
  }
}

}  // namespace
