// Graph objects filled from the rows, read as a host reads them: the graph handle that RPM_GETGRAPH answers and
// the graph's exported functions.

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/api/engine_fixture.h"
#include "engine/core/band_walk.h"
#include "engine/core/instance_flags.h"
#include "engine/core/instance_lookup.h"
#include "engine/gobs/graph_cache.h"
#include "engine/gobs/object_record.h"
#include "engine/graph/object_graphs.h"
#include "recordpane/control.h"
#include "recordpane/database.h"
#include "recordpane/graph.h"
#include "recordpane/import.h"
#include "recordpane/messages.h"
#include "recordpane/recordpane.h"
#include "recordpane/report.h"
#include "recordpane/rows.h"
#include "recordpane/window.h"
#include "runtime/db/db_transaction.h"
#include "runtime/db/postgres_server.h"

namespace rp::testing {
namespace {

// Widens byte by byte without decoding, so the text must be ASCII: the two UTF-8 bytes of a letter
// such as ü would come out as two separate code units. Non-ASCII text that goes to the engine is
// therefore written as a u"" literal instead.
std::u16string U(std::string_view text) {
  return std::u16string(text.begin(), text.end());
}
// The result points into the argument's own buffer. It is good only while that string lives, which
// is why R(U(x)) may stand inside a single call but must not be stored.
const RPChar* R(const std::u16string& text) {
  return reinterpret_cast<const RPChar*>(text.c_str());
}
// A null pointer gives the empty string, so optional texts and error messages can be passed
// straight in. Each code unit is cut to its low byte: a label with Ä compares equal to another one
// narrowed here, but it is not UTF-8.
std::string Narrow(const RPChar* text) {
  std::string out;
  for (const RPChar* c = text; c != nullptr && *c != 0; ++c) out.push_back(static_cast<char>(*c));
  return out;
}

// A shop: sales of products in cities, with a null quantity, a null product and names of mixed case.
constexpr const char* kShop =
    "create table sale (id integer primary key, city varchar(20), product varchar(20), qty double, sold date);\n"
    "insert into sale values (1, 'Lyon', 'pear', 3, '2026-01-05'), (2, 'Oslo', 'Apple', 4, '2026-01-05'),\n"
    " (3, 'Lyon', 'Apple', 2.5, '2026-01-06'), (4, 'Oslo', 'pear', 1, '2026-01-07'),\n"
    " (5, 'Lyon', 'pear', 6, '2026-01-07'), (6, 'Lyon', 'fig', null, '2026-01-08'),\n"
    " (7, 'Oslo', null, 2, '2026-01-08'), (8, 'Oslo', 'Apple', 10, '2026-01-09');\n"
    // Three thousand rows whose products and number keys come in scattered order, with nulls beside empty texts, a
    // city of non-ASCII letters, negative numbers and both zeros.
    "create table mix (id integer primary key, city varchar(20), product varchar(20), qty double, k double);\n"
    "insert into mix with recursive c(i) as (select 1 union all select i + 1 from c where i < 3000)\n"
    " select i, case i % 3 when 0 then 'Lyon' when 1 then 'Z\u00fcrich' else 'Oslo' end,\n"
    "  case when i % 53 = 0 then null when i % 41 = 0 then '' else 'p' || ((i * 7919) % 211) end,\n"
    "  ((i * 31) % 17) - 8 + 0.25,\n"
    "  case i % 10 when 0 then -0.0 when 1 then 0.0 else ((i * 13) % 23) - 11.5 end from c;\n";

// Gives each test its own shop database behind `transaction`, and the helpers that open a control
// over it. The usual path is OpenSales, then Graph, then Points, compared with what Query reads
// through the same transaction.
class GraphObjects : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The test's name and the process id go into the path, so that tests run side by side in
    // several processes do not write over each other's script.
    script = ::testing::TempDir() + "rp-graph-objects-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" + std::to_string(::getpid()) +
             ".sql";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before rpOpenTransaction reads it below. A named stream could still hold text in its
    // buffer at that point.
    std::ofstream(script) << kShop;
    const std::u16string target = U(script);
    transaction = rpOpenTransaction(R(target), nullptr, 0);
    ASSERT_NE(transaction, nullptr);
  }
  // Undoes SetUp in reverse: the transaction is closed before its script is deleted, and the base
  // class goes last. A test that swaps `transaction` for another one leaves the new one to be
  // closed here.
  void TearDown() override {
    rpCloseTransaction(transaction);
    std::remove(script.c_str());
    EngineFixture::TearDown();
  }

  // A control over `select`, with the objects of `objects`, retrieved.
  RPHwnd Open(const std::string& columns, const std::string& select, const std::string& objects) {
    // The select lands inside retrieve="...", so a double quote within it has to be written ~" or
    // it would end the clause early. `objects` follows the table as it stands and may be empty.
    const std::u16string text =
        U("release 11.5;\ndetail(height=80)\ntable(" + columns + " retrieve=\"" + select + "\")\n" + objects);
    RPChar error[256] = {0};
    ::RPObject object = rpCompile(R(text), error, 256, nullptr);
    // This function returns a window, and the ASSERT macros only work in functions returning void.
    // A failed step is therefore recorded and the code runs on, so the first failure reported is
    // the one to look at.
    EXPECT_NE(object, nullptr) << Narrow(error);
    handles.push_back(reinterpret_cast<InstanceHandle>(object));
    const RPHwnd window = rpCreateWindow(nullptr, nullptr, RP_WS_CHILD, 0, 0, 400, 300, H(parent), 7, nullptr, object);
    EXPECT_EQ(rpSetTrans(window, transaction), 0);
    EXPECT_GE(rpRetrieve(window, nullptr, 0), 0);
    return window;
  }
  // The columns are numbered in the order written here: id 1, city 2, product 3, qty 4, sold 5.
  // Tests that read or set cells by number depend on it. `order` decides which row is row 1, and
  // `more` puts objects such as a group ahead of the graph.
  RPHwnd OpenSales(const std::string& graph, const std::string& order = "id", const std::string& more = "") {
    return Open(
        "column=(type=long name=id dbname=\"sale.id\") column=(type=char(20) name=city dbname=\"sale.city\") "
        "column=(type=char(20) name=product dbname=\"sale.product\") "
        "column=(type=number name=qty dbname=\"sale.qty\") column=(type=date name=sold dbname=\"sale.sold\")",
        "select id, city, product, qty, sold from sale order by " + order,
        more + "graph(name=g band=summary x=\"1\" y=\"2\" width=\"300\" height=\"200\" " + graph + ")\n");
  }
  // What SQLite computes: the rows of a two-column query, key as text and value as text.
  std::vector<std::pair<std::string, std::string>> Query(const std::string& select) {
    // Opens a second control without objects, so the expected figures pass through the same
    // retrieval as the graph's rows. The select must name its two columns k and v, since the
    // column definitions refer to them.
    const RPHwnd window =
        Open("column=(type=char(20) name=k dbname=\"k\") column=(type=number name=v dbname=\"v\")", select, "");
    std::vector<std::pair<std::string, std::string>> rows;
    const auto count = static_cast<int>(rpwSendMessage(window, RPM_ROWCOUNT, 0, 0));
    for (int row = 1; row <= count; ++row) {
      // The buffers are cleared for every row, so nothing of the previous row's text can show
      // through. Rows and columns both count from 1 here.
      RPChar key[64] = {0}, value[64] = {0};
      rpGetItemString(window, row, 1, key, 64, RP_BUFFER_PRIMARY, 0);
      rpGetItemString(window, row, 2, value, 64, RP_BUFFER_PRIMARY, 0);
      rows.emplace_back(Narrow(key), Narrow(value));
    }
    return rows;
  }

  // Reading is also what builds: when no graph is kept for the object, the message makes one
  // before it answers. Several tests call this for that effect alone and drop the result. A name
  // that no graph has gives null.
  static BGRGraphHandle Graph(RPHwnd window, const char16_t* name = u"g") {
    return reinterpret_cast<BGRGraphHandle>(rpwSendMessage(window, RPM_GETGRAPH, 0, reinterpret_cast<RPLParam>(name)));
  }
  // The points of a series: category label and value ("null" for a null point).
  static std::vector<std::pair<std::string, std::string>> Points(BGRGraphHandle graph, int series) {
    // Labels are looked up by the point's number, so this holds for graphs whose nth point stands
    // at the nth category. A null point is written as "null", which keeps it apart from a sum of
    // 0.
    std::vector<std::pair<std::string, std::string>> points;
    for (int point = 1; point <= BGR_GetItemCount(graph, series); ++point) {
      const std::string label = Narrow(BGR_GetCategoryLabel(graph, point));
      const bool null = BGR_ItemIsNull(graph, series, point) != 0;
      // The last argument picks the figure: 1 reads the value, while 0 reads the category's
      // number, as the test without aggregates does for its id axis.
      points.emplace_back(label, null ? "null" : Figure(BGR_GetItemNumber(graph, series, point, 1)));
    }
    return points;
  }
  // %g keeps six significant digits and drops trailing zeros, so 17.0 becomes "17" and 2.50
  // becomes "2.5", which is how Query's texts have to look to match. A figure with more digits
  // would be rounded, 1234567 to "1.23457e+06", so test data should stay below that.
  static std::string Figure(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
  }

  std::string script;
  // Starts as null because GoogleTest runs TearDown even when SetUp stops early, and the member is
  // read there.
  RPDbTransaction transaction = nullptr;
};

// From the shop's rows: Apple 4 + 2.5 + 10 = 16.5, fig 0, pear 3 + 1 + 6 = 10. Row 7 has a
// quantity of 2 but no product, and it shows up as one more point, last and null, which the query
// leaves out.
TEST_F(GraphObjects, SumsByCategoryEqualWhatTheDatabaseGroups) {
  const RPHwnd window = OpenSales("category=\"product\" values=\"sum(qty for graph)\"");
  const BGRGraphHandle graph = Graph(window);
  ASSERT_NE(graph, nullptr);
  ASSERT_EQ(BGR_GetSeriesCount(graph), 1);
  EXPECT_EQ(Narrow(BGR_GetSeriesName(graph, 1)), "");
  // Code-unit order puts capitals first; a sum over no quantity is 0 (the fig's only one is null), as total() is.
  auto expected = Query(
      "select product as k, total(qty) as v from sale where product is not null group by product order by product");
  auto points = Points(graph, 1);
  // The size is asserted first because back() and pop_back() below are undefined on an empty
  // vector.
  ASSERT_EQ(points.size(), expected.size() + 1);
  EXPECT_EQ(points.back(), (std::pair<std::string, std::string>{"", "null"})) << "the null product's point";
  points.pop_back();
  EXPECT_EQ(points, expected);
}

// The same sums over PostgreSQL through ODBC: 64-bit keys, NUMERIC quantities, a null and non-ASCII names.
TEST_F(GraphObjects, SumsOverPostgresEqualWhatTheServerGroups) {
  std::string why;
  const runtime::testing::PostgresServer* server = runtime::testing::SharedPostgres(why);
  // Without a server the test is skipped, not failed, and the reason is shown. Nothing has been
  // replaced yet, so TearDown finds the fixture's own transaction.
  if (server == nullptr) GTEST_SKIP() << "PostgreSQL cannot be started: " << why;
  const std::u16string target = u"odbc:" + U(server->connectionString);
  {
    // The table is filled through a connection of its own, which is committed and closed at the
    // end of this block. The engine's transaction is a different connection and could not see
    // uncommitted rows.
    std::unique_ptr<runtime::DbTransaction> db = runtime::DbTransaction::Open(target);
    ASSERT_TRUE(db->Connected());
    // The server is shared, so a table left by an earlier run may still be there and would make
    // the create fail.
    ASSERT_TRUE(db->ExecSql(u"drop table if exists graph_sale"));
    ASSERT_TRUE(
        db->ExecSql(u"create table graph_sale (id bigint primary key, product varchar(20), qty numeric(10,2))"));
    ASSERT_TRUE(
        db->ExecSql(u"insert into graph_sale values (9000000001, 'Äpfel', 2.25), (9000000002, 'pear', 1.50), "
                    u"(9000000003, 'Äpfel', 10.00), (9000000004, 'Zwetschgen', null), (9000000005, 'pear', 0.75), "
                    u"(9000000006, null, 4.00), (9000000007, 'apple', 3.10)"));
    ASSERT_TRUE(db->Commit());
  }
  // Open and Query both use the member, so replacing it moves the control and the expected figures
  // to the server together. The old transaction is closed first, since nothing else holds its
  // handle.
  rpCloseTransaction(transaction);
  transaction = rpOpenTransaction(R(target), nullptr, 0);
  ASSERT_NE(transaction, nullptr);
  const RPHwnd window = Open(
      "column=(type=decimal(0) name=id dbname=\"graph_sale.id\") column=(type=char(20) name=product "
      "dbname=\"graph_sale.product\") column=(type=decimal(2) name=qty dbname=\"graph_sale.qty\")",
      "select id, product, qty from graph_sale",
      "graph(name=g band=summary x=\"1\" y=\"2\" width=\"300\" height=\"200\" category=\"product\" "
      "values=\"sum(qty for graph)\")\n");
  const BGRGraphHandle graph = Graph(window);
  ASSERT_NE(graph, nullptr);
  auto points = Points(graph, 1);
  ASSERT_FALSE(points.empty());
  EXPECT_EQ(points.back(), (std::pair<std::string, std::string>{"", "null"})) << "the null product's point";
  points.pop_back();
  // The server's sums, in code-unit order.
  const auto expected = Query(
      "select product as k, coalesce(sum(qty), 0) as v from graph_sale where product is not null group by product "
      "order by product collate ~\"C~\"");
  ASSERT_EQ(points.size(), expected.size());
  // Compared as numbers, so that 0 and 0.00 count as equal. std::stod throws on "null", so an
  // unexpected null point would end the test with an exception.
  for (std::size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(points[i].first, expected[i].first) << i;
    EXPECT_DOUBLE_EQ(std::stod(points[i].second), std::stod(expected[i].second)) << points[i].first;
  }
}

// Lyon has pear 3 + 6 = 9, Apple 2.5 and fig 0; Oslo has Apple 4 + 10 = 14 and pear 1.
TEST_F(GraphObjects, ASeriesPerCityHoldsThatCitysSums) {
  const BGRGraphHandle graph = Graph(OpenSales("series=\"city\" category=\"product\" values=\"sum(qty for graph)\""));
  ASSERT_EQ(BGR_GetSeriesCount(graph), 2);
  for (int series = 1; series <= 2; ++series) {
    const std::string city = Narrow(BGR_GetSeriesName(graph, series));
    std::map<std::string, std::string> byProduct;
    for (const auto& [label, value] : Points(graph, series)) {
      // Null points are left out to match the query, which gives no row for a null product or for
      // a product the city does not sell, such as a fig in Oslo. Lyon's fig stays, because its sum
      // is 0 and not null. Collecting into maps leaves the order of the points to other tests.
      if (value != "null") byProduct[label] = value;
    }
    std::map<std::string, std::string> expected;
    for (const auto& [product, sum] :
         Query("select product as k, total(qty) as v from sale where product is not null and city = '" + city +
               "' group by product")) {
      expected[product] = sum;
    }
    EXPECT_EQ(byProduct, expected) << city;
  }
  EXPECT_EQ(Narrow(BGR_GetSeriesName(graph, 1)), "Lyon");
}

// The rows come in id order and every row takes one point, so point n is the row with id n. Row 6
// has to keep its place with a null value; if it were dropped, point 8 would not exist and row 8's
// 10 would stand at point 7.
TEST_F(GraphObjects, WithoutAggregatesEveryRowIsAPointAndNullsKeepTheirPlace) {
  const BGRGraphHandle graph = Graph(OpenSales("graphtype=\"13\" category=\"id\" values=\"qty\""));
  ASSERT_EQ(BGR_GetSeriesCount(graph), 1);
  ASSERT_EQ(BGR_GetItemCount(graph, 1), 8);
  EXPECT_EQ(BGR_ItemIsNull(graph, 1, 6), 1) << "the fig's null quantity";
  EXPECT_EQ(BGR_ItemIsNull(graph, 1, 5), 0);
  EXPECT_EQ(BGR_GetItemNumber(graph, 1, 8, 1), 10.0);
  EXPECT_EQ(BGR_GetItemNumber(graph, 1, 8, 0), 8.0);
}

// A one-series graph puts its sorted categories in place before its points; a constant series expression makes the
// same graph point by point. Rows in city (descending), id order scatter the categories, repeat them, but never
// repeat one in neighbouring rows (which a series expression would merge), and hold a null product and quantity.
TEST_F(GraphObjects, SortedCategoriesComeOutAsAPointByPointFillMakesThem) {
  struct Case {
    const char* category;
    const char* sort;
  };
  // The products give text categories and their lengths numeric ones: fig 3, pear 4, Apple 5. Each
  // kind is tried with several sort codes, and each pair of graphs must agree on labels, values
  // and number of categories.
  for (const Case& c : {Case{"product", "1"}, Case{"product", "2"}, Case{"len(product)", "1"},
                        Case{"len(product)", "2"}, Case{"product", "0"}}) {
    const std::string graph =
        std::string("category=\"") + c.category + "\" values=\"qty\" category.sort=\"" + c.sort + "\"";
    // In this order the products run Apple, pear, null, Apple, pear, Apple, pear, fig, with no two
    // equal neighbours. Sorting by product instead would bring the pears together, and the graph
    // with a series would then have fewer points than the one without.
    const BGRGraphHandle sorted = Graph(OpenSales(graph, "city desc, id"));
    // The inner quotes make 'all' a text constant, so every row falls into the same series. The
    // rows and the remaining clauses are those of the first graph.
    const BGRGraphHandle pointwise = Graph(OpenSales("series=\"'all'\" " + graph, "city desc, id"));
    ASSERT_NE(sorted, nullptr);
    ASSERT_NE(pointwise, nullptr);
    const std::string label = std::string(c.category) + " sort " + c.sort;
    ASSERT_EQ(BGR_GetSeriesCount(sorted), 1) << label;
    ASSERT_EQ(BGR_GetSeriesCount(pointwise), 1) << label;
    EXPECT_EQ(BGR_GetCategoryCount(sorted), BGR_GetCategoryCount(pointwise)) << label;
    const auto points = Points(sorted, 1);
    EXPECT_EQ(points, Points(pointwise, 1)) << label;
    ASSERT_FALSE(points.empty()) << label;
    EXPECT_EQ(points.back().second, "null") << label << ": the null product's point";
  }
}

TEST_F(GraphObjects, WithASeriesButNoAggregatesEqualNeighboursShareTheirFirstRowsPoint) {
  // Rows in city, product order: Lyon's two pears (3, 6) and Oslo's two apples (4, 10) are neighbours.
  const BGRGraphHandle graph =
      Graph(OpenSales("series=\"city\" category=\"product\" values=\"qty\"", "city, product, id"));
  ASSERT_EQ(BGR_GetSeriesCount(graph), 2);
  EXPECT_EQ(Narrow(BGR_GetSeriesName(graph, 1)), "Lyon");
  EXPECT_EQ(Narrow(BGR_GetSeriesName(graph, 2)), "Oslo");
  std::map<std::string, std::string> lyon, oslo;
  // A later point with the same label would overwrite an earlier one in the map. Finding 3 for
  // Lyon's pear thus shows that the second pear neither made a point of its own (6) nor was added
  // to the first (9). A missing label reads as an empty text, which equals none of the expected
  // ones.
  for (const auto& [label, value] : Points(graph, 1)) lyon[label] = value;
  for (const auto& [label, value] : Points(graph, 2)) oslo[label] = value;
  EXPECT_EQ(lyon["pear"], "3");
  EXPECT_EQ(lyon["Apple"], "2.5");
  EXPECT_EQ(lyon["fig"], "null");
  EXPECT_EQ(oslo["Apple"], "4");
  EXPECT_EQ(oslo["pear"], "1");
}

// The value axis's codes arrive one lower than the definition writes them: scale type 3 becomes 2
// and scale value 4 becomes 3. The legend does not follow that rule, as 7 becomes 4 while 2 and 0
// stay as they are.
TEST_F(GraphObjects, AxisAndLegendCodesOfTheDefinitionMapToTheGraphs) {
  struct Case {
    const char* clause;
    int legend, scaleType, valueType, roundToUnit;
  };
  // A text category would take round-to unit 9 as it stands: the definition's 9 must arrive as 0.
  const Case cases[] = {
      {"legend=\"7\" category=\"product\" category.roundtounit=\"9\" values.scaletype=\"3\" "
       "values.scalevalue=\"1\"",
       4, 2, 0, 0},
      {"legend=\"2\" category=\"product\" category.roundtounit=\"0\" values.scaletype=\"2\" "
       "values.scalevalue=\"4\"",
       2, 1, 3, 0},
      {"legend=\"0\" category=\"product\" values.scaletype=\"1\" values.scalevalue=\"2\"", 0, 0, 1, 0},
  };
  for (const Case& c : cases) {
    const BGRGraphHandle graph = Graph(OpenSales(std::string(c.clause) + " values=\"sum(qty for graph)\""));
    ASSERT_NE(graph, nullptr) << c.clause;
    EXPECT_EQ(BGR_GetLegend(graph), c.legend) << c.clause;
    // Axis 2 carries the `values` clauses and axis 1 the `category` clauses.
    EXPECT_EQ(BGR_GetAxisScaleType(graph, 2), c.scaleType) << c.clause;
    EXPECT_EQ(BGR_GetAxisValueType(graph, 2), c.valueType) << c.clause;
    // Starts at a number that no case expects, so a call that writes nothing fails the comparison
    // below.
    std::int32_t unit = -1;
    BGR_GetAxisRoundToUnit(graph, 1, &unit);
    EXPECT_EQ(unit, c.roundToUnit) << c.clause;
  }
}

// Aggregated graphs order their rows by series and category: over many scattered keys the sums per key come out in
// the order, and with the figures, that the database's grouping gives; minus zero is zero.
TEST_F(GraphObjects, ManyScatteredKeysSumAsTheDatabaseGroupsThem) {
  const std::string columns =
      "column=(type=long name=id dbname=\"mix.id\") column=(type=char(20) name=city dbname=\"mix.city\") "
      "column=(type=char(20) name=product dbname=\"mix.product\") column=(type=number name=qty dbname=\"mix.qty\") "
      "column=(type=number name=k dbname=\"mix.k\")";
  // Returns just the graph's handle. Each call opens a further window over the same rows, so the
  // graphs of the three parts do not disturb one another.
  const auto open = [&](const std::string& graph) {
    return Graph(Open(columns, "select id, city, product, qty, k from mix order by id",
                      "graph(name=g band=summary x=\"1\" y=\"2\" width=\"300\" height=\"200\" " + graph + ")\n"));
  };
  // Keeps the figures and their order but drops the keys, because a numeric category's label need
  // not be written the way Query writes the same number as text.
  const auto figures = [](const std::vector<std::pair<std::string, std::string>>& rows) {
    std::vector<std::string> values;
    for (const auto& row : rows) values.push_back(row.second);
    return values;
  };

  const BGRGraphHandle byProduct = open("category=\"product\" values=\"sum(qty for graph)\"");
  ASSERT_NE(byProduct, nullptr);
  auto points = Points(byProduct, 1);
  ASSERT_FALSE(points.empty());
  EXPECT_EQ(points.back(), (std::pair<std::string, std::string>{"", "null"})) << "the null product's point";
  // Only the null product's point is taken off. The empty product is a category too, likewise
  // labelled "" but with a sum, and it has to match the query's row for the empty text.
  points.pop_back();
  EXPECT_EQ(points, Query("select product as k, total(qty) as v from mix where product is not null group by product "
                          "order by product"));

  // Even rows turn their keys round, so that zero comes as minus zero too.
  const BGRGraphHandle byNumber = open("category=\"if(mod(id, 2) = 0, k * -1, k)\" values=\"sum(qty for graph)\"");
  ASSERT_NE(byNumber, nullptr);
  // Turns the keys round as the graph's expression does: row 2 has 26 % 23 - 11.5 = -8.5 and
  // counts under 8.5. Adding 0.0 makes a minus zero into a plain zero, so the database has a
  // single group for both.
  const auto numbers = Query(
      "select x as k, total(qty) as v from (select case when id % 2 = 0 then -k else k end + 0.0 as x, qty from mix) "
      "group by x order by x");
  // If the two zeros were kept apart, the graph would have one category more than the query has
  // groups.
  EXPECT_EQ(BGR_GetCategoryCount(byNumber), static_cast<int>(numbers.size()));
  EXPECT_EQ(figures(Points(byNumber, 1)), figures(numbers));

  const BGRGraphHandle byCity = open("series=\"city\" category=\"product\" values=\"sum(qty for graph)\"");
  ASSERT_EQ(BGR_GetSeriesCount(byCity), 3);
  // Row 1 is Zürich's, row 2 Oslo's and row 3 Lyon's, so this order shows that the series are
  // sorted and not taken as they first appear.
  const std::u16string cities[] = {u"Lyon", u"Oslo", u"Z\u00fcrich"};
  // The pattern Z% stands in for the full name because the statement goes through U, which cannot
  // carry the ü.
  const char* const chosen[] = {"city = 'Lyon'", "city = 'Oslo'", "city like 'Z%'"};
  for (int series = 1; series <= 3; ++series) {
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(BGR_GetSeriesName(byCity, series))), cities[series - 1]);
    std::map<std::string, std::string> sums;
    for (const auto& [label, value] : Points(byCity, series)) {
      if (value != "null") sums[label] = value;
    }
    std::map<std::string, std::string> expected;
    for (const auto& [product, sum] :
         Query("select product as k, total(qty) as v from mix where product is not null and " +
               std::string(chosen[series - 1]) + " group by product")) {
      expected[product] = sum;
    }
    EXPECT_EQ(sums, expected) << series;
  }
}

// The constant category puts all rows at one place, where a sum could fold them together. The
// eight points include the rows with a null quantity and a null product.
TEST_F(GraphObjects, AScatterGraphNeverMergesRowsEvenWhenItsValuesAggregate) {
  const BGRGraphHandle graph = Graph(OpenSales("graphtype=\"14\" category=\"1\" values=\"sum(qty for graph)\""));
  ASSERT_EQ(BGR_GetSeriesCount(graph), 1);
  EXPECT_EQ(BGR_GetItemCount(graph, 1), 8) << "one point per row, though all share one category";
}

// The days sum to 3 + 4 = 7, 2.5, 1 + 6 = 7, 2 and 10; on the fourth day the null quantity adds
// nothing to the 2. Figures and order are compared, but the labels are not, since a date axis need
// not write dates as the query does.
TEST_F(GraphObjects, ADateCategoryAxisSumsPerDay) {
  const BGRGraphHandle graph = Graph(OpenSales("category=\"sold\" values=\"sum(qty for graph)\""));
  const auto expected = Query("select cast(sold as text) as k, total(qty) as v from sale group by sold order by sold");
  const auto points = Points(graph, 1);
  ASSERT_EQ(points.size(), expected.size());
  for (std::size_t i = 0; i < points.size(); ++i) EXPECT_EQ(points[i].second, expected[i].second) << i;
}

// Lyon's rows give Apple 2.5, fig 0 and pear 3 + 6 = 9. The row without a product belongs to Oslo,
// so no null point appears. The rows must be ordered by city, because a group is a run of
// neighbouring rows with the same value.
TEST_F(GraphObjects, RangeOneTakesTheRowsOfTheCurrentRowsOutermostGroup) {
  const RPHwnd window = OpenSales("category=\"product\" values=\"sum(qty for graph)\" range=1", "city, id",
                                  "group(level=1 header.height=10 trailer.height=10 by=(\"city\"))\n");
  // The rows stand by city: the current row, the first, is Lyon's.
  const BGRGraphHandle graph = Graph(window);
  std::map<std::string, std::string> sums;
  for (const auto& [label, value] : Points(graph, 1)) sums[label] = value;
  EXPECT_EQ(sums, (std::map<std::string, std::string>{{"Apple", "2.5"}, {"fig", "0"}, {"pear", "9"}}));
}

TEST_F(GraphObjects, RangeMinusOneTakesTheRowsOfTheCurrentPage) {
  const RPHwnd window = OpenSales("category=\"id\" values=\"sum(qty for graph)\" range=-1");
  // Rows taller than a third of the window: a page holds a few of them.
  rpStgFree(rpModify(window, R(u"recordpane.detail.height=400")));
  // Scrolls away from the top, so that a graph built over the first page or over all rows would
  // not pass.
  rpwSendMessage(window, RPM_SCROLLTOROW, 0, 3);
  const BGRGraphHandle graph = Graph(window);
  ASSERT_NE(graph, nullptr);
  const RPInstance* instance = rpWindowInstance(platform::Hwnd::FromParam(window));
  ASSERT_NE(instance, nullptr);
  // These are the bounds of the rows on screen and count from 0: the table's eight rows are 0 to
  // 7. rpGetItemString counts from 1, hence the row + 1 below.
  const std::int32_t first = instance->table->firstRowOnScreen, last = instance->table->lastRowOnScreen;
  ASSERT_GT(first, 0) << "scrolled";
  ASSERT_LT(last, 7) << "a page of fewer rows than the table";
  std::vector<std::pair<std::string, std::string>> expected;
  for (std::int32_t row = first; row <= last; ++row) {
    RPChar id[16] = {0}, qty[16] = {0};
    rpGetItemString(window, row + 1, 1, id, 16, RP_BUFFER_PRIMARY, 0);
    rpGetItemString(window, row + 1, 4, qty, 16, RP_BUFFER_PRIMARY, 0);
    // A null quantity reads as an empty text, while its sum in the graph is 0. Indexing an empty
    // std::string at 0 is defined and gives the terminating zero. With id as the category every
    // row has its own point, so rows and points match one to one.
    expected.emplace_back(Narrow(id), Narrow(qty)[0] == 0 ? "0" : Narrow(qty));
  }
  EXPECT_EQ(Points(graph, 1), expected);
}

TEST_F(GraphObjects, EachBuildIsReportedToTheHostOnce) {
  const RPHwnd window = OpenSales("category=\"product\" values=\"sum(qty for graph)\"");
  // Counts the build events received since `events` was last cleared. The count runs on through
  // the test, so the final 2 means that the retrieve and the read after it made one further build
  // between them.
  const auto built = [&] {
    return std::count_if(events.begin(), events.end(), [](const ReceivedEvent& e) { return e.code == 2328; });
  };
  events.clear();
  Graph(window);
  EXPECT_EQ(built(), 1);
  Graph(window);
  EXPECT_EQ(built(), 1) << "a kept graph is not built again";
  rpRetrieve(window, nullptr, 0);
  Graph(window);
  EXPECT_EQ(built(), 2);
}

TEST_F(GraphObjects, TheGraphIsKeptUntilTheDataChangeAndTheOldHandleIsThenRefused) {
  const RPHwnd window = OpenSales("category=\"product\" values=\"sum(qty for graph)\"");
  BGRGraphHandle graph = Graph(window);
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(Graph(window), graph) << "a second read builds nothing";
  EXPECT_EQ(Graph(window, u"G"), graph) << "names compare without case";
  EXPECT_EQ(Graph(window, u"nosuch"), nullptr);

  // These texts are named variables because the messages below carry bare pointers to them, and
  // the lambdas hold references. They have to outlive the loop that runs the changes.
  const std::u16string filter = u"city = 'Lyon'", sort = u"qty d";
  const std::u16string modify = u"g.values=\"count(qty for graph)\"";
  // One row with its five fields in the table's column order, separated by tabs. The city is Lyon,
  // so the row also fits the filter set earlier.
  const std::u16string imported = u"9\tLyon\tfig\t5\t2026-01-10\n";
  const std::string report = script + ".rpf";
  // The changes run in order on the same window and build on one another, so moving or removing
  // one alters the counts expected at the end.
  struct Change {
    const char* what;
    std::function<void()> apply;
  } changes[] = {
      {"filter",
       [&] {
         rpwSendMessage(window, RPM_SETFILTER, 0, reinterpret_cast<RPLParam>(filter.c_str()));
         rpwSendMessage(window, RPM_FILTER, 0, 0);
       }},
      {"sort",
       [&] {
         rpwSendMessage(window, RPM_SETSORT, 0, reinterpret_cast<RPLParam>(sort.c_str()));
         rpwSendMessage(window, RPM_SORT, 0, 0);
       }},
      {"row change", [&] { rpSetItemDouble(window, 1, 4, std::array<double, 1>{100.0}.data()); }},
      {"retrieve", [&] { rpRetrieve(window, nullptr, 0); }},
      {"modify of values", [&] { rpStgFree(rpModify(window, R(modify))); }},
      {"import",
       [&] {
         RPImportRequest request{R(imported), RP_IMPORT_TEXT | RP_IMPORT_TAB, 1, 0, 1, 5, 1};
         // An ASSERT inside a lambda leaves just the lambda. After a failure here the loop still
         // goes on to its own checks for this change.
         ASSERT_EQ(rpwSendMessage(window, RPM_IMPORTFILE, 0, reinterpret_cast<RPLParam>(&request)), 1);
       }},
      {"load from a report file",
       [&] {
         // The report is saved, committed and released before the same path is loaded again, so
         // the load reads a finished file and no storage handle is still open on it.
         RPStorageHandle storage = rpCreateStorage(R(U(report)), 0);
         ASSERT_NE(storage, nullptr);
         EXPECT_EQ(rpSaveDataStorage(storage, window), 0);
         EXPECT_EQ(rpCommitStorage(storage), 0);
         rpReleaseStorage(storage);
         ASSERT_EQ(rpLoadData(R(U(report)), window), 0);
       }},
  };
  for (const Change& change : changes) {
    change.apply();
    const BGRGraphHandle next = Graph(window);
    ASSERT_NE(next, nullptr) << change.what;
    EXPECT_NE(next, graph) << change.what;
    // A freed graph's handle answers -1, so the old value may still be asked about after the
    // change. The new handle must differ as well, or a stale one could not be told from the
    // current one.
    EXPECT_EQ(BGR_GetGraphType(graph), -1) << change.what << ": the old graph is gone";
    // The next change is measured against the graph just built, so each of them has to drop a
    // graph by itself.
    graph = next;
  }
  // The filter keeps Lyon's rows, the row change made row 1's quantity 100, the modify counts, the import adds a
  // fig, and the report file gives back the same rows.
  std::map<std::string, std::string> counts;
  for (const auto& [label, value] : Points(graph, 1)) counts[label] = value;
  // count skips nulls: Lyon's own fig has no quantity and adds 0, the imported one adds 1. Sums
  // would show other figures here, so this also proves that the modified expression is in use.
  EXPECT_EQ(counts, (std::map<std::string, std::string>{{"Apple", "1"}, {"fig", "1"}, {"pear", "2"}}));
  std::remove(report.c_str());
}

TEST_F(GraphObjects, SampleDataStandInForTheRowsWhileTheInstanceShowsThem) {
  const RPHwnd window = OpenSales("series=\"city\" category=\"product\" values=\"sum(qty for graph)\"");
  RPInstance* instance = rpWindowInstance(platform::Hwnd::FromParam(window));
  ASSERT_NE(instance, nullptr);
  // Set before the first read, because a kept graph would be handed out again without a look at
  // the flag. Built from the rows, the first series would be Lyon, the first city in order.
  instance->state.Set(State::GraphSampleData);
  const BGRGraphHandle graph = Graph(window);
  ASSERT_NE(graph, nullptr);
  ASSERT_GT(BGR_GetSeriesCount(graph), 0);
  EXPECT_NE(Narrow(BGR_GetSeriesName(graph, 1)), "Lyon") << "the rows do not feed it";
}

// A change while the graph is shown (an answer to the built event, say) destroys the graph once the painter is
// done with it, so that the next read builds from the changed rows.
TEST_F(GraphObjects, AChangeDuringThePaintDropsTheGraphWhenThePaintEnds) {
  const RPHwnd window = OpenSales("category=\"product\" values=\"sum(qty for graph)\"");
  RPInstance* instance = rpWindowInstance(platform::Hwnd::FromParam(window));
  ASSERT_NE(instance, nullptr);
  // The paint functions take the object's record and not its name, so the bands are searched for
  // it. The definition has a single graph, and the record stays owned by its band; this is a
  // borrowed pointer.
  RPObjectRecord* object = nullptr;
  rpForEachBandRecord(*instance, [&](RPBandRecord& band) {
    for (const auto& record : band.objects) {
      if (record->kind == ObjectKind::Graph) object = record.get();
    }
  });
  ASSERT_NE(object, nullptr);
  const BGRGraphHandle shown = Graph(window);
  // From here to rpEndGraphPaint the graph is in use. The retrieve would otherwise free it at
  // once, and the painter would be left with a dead handle; instead the destruction is put off.
  rpBeginGraphPaint(*object);
  rpRetrieve(window, nullptr, 0);
  EXPECT_EQ(Graph(window), shown) << "the graph being painted stays";
  // Any answer but -1 shows that the graph is still alive; 1 is the type it has with no graphtype
  // clause.
  EXPECT_EQ(BGR_GetGraphType(shown), 1);
  rpEndGraphPaint(*instance, *object);
  EXPECT_EQ(BGR_GetGraphType(shown), -1) << "the destruction asked for meanwhile is carried out";
  const BGRGraphHandle rebuilt = Graph(window);
  EXPECT_NE(rebuilt, nullptr);
  EXPECT_NE(rebuilt, shown);
}

// Each display group reaches its text kind as the clauses write them: colours, alignment (right and centre swap),
// the font the presentation's font service makes, format and display expression.
TEST_F(GraphObjects, DisplayGroupsReachTheirTexts) {
  const BGRGraphHandle graph = Graph(
      OpenSales("series=\"city\" category=\"product\" values=\"sum(qty for graph)\" "
                "title.dispattr.font.face=\"Liberation Serif\" title.dispattr.font.height=\"-10\" "
                "title.dispattr.font.weight=\"700\" title.dispattr.font.italic=\"1\" title.dispattr.alignment=\"1\" "
                "title.dispattr.textcolor=\"255\" title.dispattr.backcolor=\"536870912\" "
                "legend.dispattr.alignment=\"2\" legend.dispattr.autosize=\"1\" "
                "category.labeldispattr.displayexpression=\"'Goods'\" values.dispattr.format=\"0.00\" "
                "series.dispattr.font.height=\"-20\""));
  ASSERT_NE(graph, nullptr);
  // Kind 1 is the title, 8 the legend and 5 the series. Font heights given in points become pixels
  // at 96 to the inch and are cut, not rounded: 10 * 96 / 72 = 13.3 gives -13, and 20 * 96 / 72 =
  // 26.7 gives -26. The legend has no font clauses and shows what is used then: height 0, weight
  // 400 and no face name.
  struct Expected {
    int kind;
    std::uint32_t textColor, backColor, alignment, autosize;
    int height, weight, italic;
    const char* face;
  } table[] = {
      {1, 255, 0x20000000, 2, 0, -13, 700, 1, "Liberation Serif"},
      {8, 0, 0, 1, 1, 0, 400, 0, ""},
      {5, 0, 0, 0, 0, -26, 400, 0, ""},
  };
  for (const Expected& e : table) {
    BGRTextAttributes record{};
    ASSERT_EQ(BGR_GetDisplayAttributes(graph, e.kind, &record), 0) << e.kind;
    EXPECT_EQ(record.textColor, e.textColor) << e.kind;
    EXPECT_EQ(record.backColor, e.backColor) << e.kind;
    EXPECT_EQ(record.alignment, e.alignment) << e.kind;
    EXPECT_EQ(record.autosize, e.autosize) << e.kind;
    EXPECT_EQ(record.font.height, e.height) << e.kind;
    EXPECT_EQ(record.font.weight, e.weight) << e.kind;
    EXPECT_EQ(record.font.italic, e.italic) << e.kind;
    EXPECT_EQ(Narrow(record.font.faceName), e.face) << e.kind;
  }
  BGRTextAttributes labels{}, values{};
  BGR_GetDisplayAttributes(graph, 3, &labels);
  EXPECT_EQ(Narrow(labels.displayExpression), "'Goods'");
  BGR_GetDisplayAttributes(graph, 7, &values);
  EXPECT_EQ(Narrow(values.format), "0.00");
  EXPECT_EQ(BGR_GetFontHeight(graph, 5), -26);
}

// Pie labels take the pie group when a pie graph gives it a colour; otherwise the legend group, with a 3D pie's
// own display expression.
TEST_F(GraphObjects, PieLabelsTakeThePieGroupOnlyWhenItHasAColour) {
  // Three ways to choose: a pie graph with a pie colour takes 255; a graph that is no pie takes
  // the legend's 65280 in spite of the pie colour; the 3D pie has no pie colour, so it takes the
  // legend's colour but keeps its own expression.
  struct Case {
    const char* clauses;
    std::uint32_t textColor;
    const char* expression;
  } cases[] = {
      {"graphtype=\"13\" pie.dispattr.textcolor=\"255\" legend.dispattr.textcolor=\"65280\"", 255, nullptr},
      {"graphtype=\"2\" pie.dispattr.textcolor=\"255\" legend.dispattr.textcolor=\"65280\"", 65280, nullptr},
      {"graphtype=\"17\" pie.dispattr.displayexpression=\"'slice'\" legend.dispattr.textcolor=\"65280\"", 65280,
       "'slice'"},
  };
  for (const Case& c : cases) {
    const BGRGraphHandle graph =
        Graph(OpenSales(std::string("category=\"product\" values=\"sum(qty for graph)\" ") + c.clauses));
    ASSERT_NE(graph, nullptr) << c.clauses;
    BGRTextAttributes pie{}, legend{};
    // Kind 9 is the pie's labels and kind 8, read below, the legend. The second read makes sure
    // that the pie's expression was not written into the legend group from which the colour came.
    BGR_GetDisplayAttributes(graph, 9, &pie);
    EXPECT_EQ(pie.textColor, c.textColor) << c.clauses;
    if (c.expression != nullptr) {
      EXPECT_EQ(Narrow(pie.displayExpression), c.expression) << c.clauses;
      BGR_GetDisplayAttributes(graph, 8, &legend);
      EXPECT_NE(Narrow(legend.displayExpression), c.expression) << "the legend keeps its own";
    }
  }
}

// Font heights in points follow the zoom and the preview's zoom; a large zoom does not wrap. A kept graph, as the
// painter reads it, has its heights made again while the instance prints, and once more when it stops.
TEST_F(GraphObjects, FontHeightsFollowTheZoomAndThePrintingState) {
  const RPHwnd window = OpenSales(
      "category=\"product\" values=\"sum(qty for graph)\" title.dispattr.font.height=\"-72\" "
      "values.labeldispattr.font.height=\"-10\"");
  RPInstance* instance = rpWindowInstance(platform::Hwnd::FromParam(window));
  ASSERT_NE(instance, nullptr);
  // Set before the first read, so that the graph is built at this zoom.
  instance->zoom = 400;
  const BGRGraphHandle graph = Graph(window);
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(BGR_GetFontHeight(graph, 1), -384) << "96 pixels at 400 %";
  // Points become whole pixels first and the zoom is applied after that: 10 points are 13.3, cut
  // to 13, and 13 * 4 = 52. Zooming before the cut would give 53.
  EXPECT_EQ(BGR_GetFontHeight(graph, 4), -52);

  RPObjectRecord* object = nullptr;
  rpForEachBandRecord(*instance, [&](RPBandRecord& band) {
    for (const auto& record : band.objects) {
      if (record->kind == ObjectKind::Graph) object = record.get();
    }
  });
  ASSERT_NE(object, nullptr);
  // Asks for the graph directly, with the width and height of its definition, in place of sending
  // the window a message.
  const auto paintRead = [&] {
    return reinterpret_cast<BGRGraphHandle>(rpGetObjectGraph(*instance, *object, 300, 200));
  };
  instance->zoom = 100;
  // 5 is a marker that no clause here can produce. If it is still there after a read, the heights
  // were left alone; if it is gone, they were made again. The zoom has just dropped to 100, and
  // even that does not touch a kept graph.
  BGR_SetFontHeight(graph, 1, 5);
  EXPECT_EQ(paintRead(), graph);
  EXPECT_EQ(BGR_GetFontHeight(graph, 1), 5) << "outside printing a kept graph keeps its heights";
  instance->previewZoom = 300;
  instance->state.Set(State::PrintPreview);
  instance->state.Set(State::Printing);
  EXPECT_EQ(paintRead(), graph);
  EXPECT_EQ(BGR_GetFontHeight(graph, 1), -288) << "96 pixels at the preview's 300 %";
  instance->state.Clear(State::Printing);
  instance->state.Clear(State::PrintPreview);
  // Marks the height again after printing. The next read must replace it with 96 pixels at the
  // instance's zoom of 100, and the read after that must leave a fresh marker standing, so the
  // heights are made again once and not on every read.
  BGR_SetFontHeight(graph, 1, 5);
  EXPECT_EQ(paintRead(), graph);
  EXPECT_EQ(BGR_GetFontHeight(graph, 1), -96) << "once more after printing";
  BGR_SetFontHeight(graph, 1, 5);
  EXPECT_EQ(paintRead(), graph);
  EXPECT_EQ(BGR_GetFontHeight(graph, 1), 5);
}

// A new table definition compiles the objects again: the graph's sums are bound and found again, next to a
// computed field's own sum, and the graph is built from the new columns.
TEST_F(GraphObjects, ANewTableKeepsTheGraphsSums) {
  // The new table lists qty, product and id where the old one had id, city and product first. A
  // sum still bound to the old column numbers would therefore add up the wrong column. The field's
  // count over all rows is a second aggregate that the graph's sum must not be mixed up with.
  const RPHwnd window = OpenSales("category=\"product\" values=\"sum(qty for graph)\"", "id",
                                  "compute(name=total band=summary x=\"1\" y=\"1\" width=\"50\" height=\"10\" "
                                  "expression=\"count(id for all)\")\n");
  const BGRGraphHandle before = Graph(window);
  ASSERT_NE(before, nullptr);
  const std::u16string table =
      u"table(column=(type=number name=qty dbname=\"sale.qty\") column=(type=char(20) name=product "
      u"dbname=\"sale.product\") column=(type=long name=id dbname=\"sale.id\") "
      u"retrieve=\"select qty, product, id from sale order by id\")";
  RPChar* error = rpModify(window, R(table));
  // rpModify answers null on success and otherwise a text that the caller frees. Narrow accepts
  // the null, so the message may be put together in either case.
  EXPECT_EQ(error, nullptr) << Narrow(error);
  rpStgFree(error);
  EXPECT_EQ(BGR_GetGraphType(before), -1) << "built from the old rows";
  ASSERT_GE(rpRetrieve(window, nullptr, 0), 0);
  const BGRGraphHandle graph = Graph(window);
  ASSERT_NE(graph, nullptr);
  auto points = Points(graph, 1);
  ASSERT_FALSE(points.empty());
  points.pop_back();  // the null product's
  EXPECT_EQ(points, Query("select product as k, total(qty) as v from sale where product is not null group by "
                          "product order by product"));
}

// While the graph is being painted, a build of range 1 empties and refills the graph shown; a build of another
// range makes a new graph and frees the one it displaces.
TEST_F(GraphObjects, ABuildDuringThePaintReusesOrFreesTheGraphShown) {
  for (const int range : {1, -1}) {
    const RPHwnd window =
        OpenSales("category=\"product\" values=\"sum(qty for graph)\" range=" + std::to_string(range));
    RPInstance* instance = rpWindowInstance(platform::Hwnd::FromParam(window));
    ASSERT_NE(instance, nullptr);
    RPObjectRecord* object = nullptr;
    rpForEachBandRecord(*instance, [&](RPBandRecord& band) {
      for (const auto& record : band.objects) {
        if (record->kind == ObjectKind::Graph) object = record.get();
      }
    });
    ASSERT_NE(object, nullptr);
    // Calls the builder itself with the instance and the record, which is what the paint bracket
    // below works on.
    const auto build = [&] { return reinterpret_cast<BGRGraphHandle>(rpGetObjectGraph(*instance, *object, 300, 200)); };
    const BGRGraphHandle shown = build();
    ASSERT_NE(shown, nullptr);
    // Taken before the second build, because with range 1 the same graph is refilled and the first
    // count could not be read afterwards.
    const int points = BGR_GetItemCount(shown, 1);
    rpBeginGraphPaint(*object);
    const BGRGraphHandle next = build();
    rpEndGraphPaint(*instance, *object);
    ASSERT_NE(next, nullptr) << range;
    EXPECT_EQ(BGR_GetSeriesCount(next), 1) << range;
    EXPECT_EQ(BGR_GetItemCount(next, 1), points) << range << ": filled once, not twice";
    // The handle tells the two ways apart: range 1 keeps the handle the painter holds, while range
    // -1 answers with another one and the old handle goes dead. Without a range clause, a read
    // during the paint returns the graph shown, as the earlier paint test expects.
    if (range == 1) {
      EXPECT_EQ(next, shown);
    } else {
      EXPECT_NE(next, shown);
      EXPECT_EQ(BGR_GetGraphType(shown), -1) << "the displaced graph is freed";
    }
  }
}

// A definition read back from its compiled form keeps its graph object's sums and drops its graph when the rows
// change.
TEST_F(GraphObjects, ACompiledDefinitionKeepsItsGraphsSumsAndDropsTheGraphOnChange) {
  // The definition makes a full round trip: compiled from text, saved to a library and loaded into
  // a second window. The computed field's count again stands beside the graph's sum, so each has
  // to find its own aggregate after loading.
  const RPHwnd source = OpenSales("category=\"product\" values=\"sum(qty for graph)\"", "id",
                                  "compute(name=total band=summary x=\"1\" y=\"1\" width=\"50\" height=\"10\" "
                                  "expression=\"count(id for all)\")\n");
  const std::string library = script + ".library";
  ASSERT_EQ(rpSaveLibrary(rpGetProgram(source), R(U(library)), R(u"shop")), 1);
  // Kept in a variable because the pointer in `folders` is used in a later statement, when a
  // temporary string would already be gone.
  const std::u16string folder = U(library);
  const RPChar* folders[] = {R(folder)};
  RPObject object = rpLoadLibrary(folders, 1, R(u"shop"), nullptr);
  ASSERT_NE(object, nullptr);
  handles.push_back(reinterpret_cast<InstanceHandle>(object));
  const RPHwnd window = rpCreateWindow(nullptr, nullptr, RP_WS_CHILD, 0, 0, 400, 300, H(parent), 8, nullptr, object);
  // This window does not come from Open, so its transaction and its rows have to be supplied here.
  ASSERT_EQ(rpSetTrans(window, transaction), 0);
  ASSERT_GE(rpRetrieve(window, nullptr, 0), 0);
  const BGRGraphHandle graph = Graph(window);
  ASSERT_NE(graph, nullptr);
  auto points = Points(graph, 1);
  ASSERT_FALSE(points.empty());
  points.pop_back();  // the null product's
  EXPECT_EQ(points, Query("select product as k, total(qty) as v from sale where product is not null group by "
                          "product order by product"));
  ASSERT_GE(rpRetrieve(window, nullptr, 0), 0);
  // The old handle is asked with no read in between, so the retrieve itself must have dropped the
  // graph and not a later build.
  EXPECT_EQ(BGR_GetGraphType(graph), -1) << "the rows changed";
  // The library is a folder, and std::remove deletes a folder only once it is empty, so the file
  // inside goes first.
  std::remove((library + "/shop.rpo").c_str());
  std::remove(library.c_str());
}

}  // namespace
}  // namespace rp::testing
