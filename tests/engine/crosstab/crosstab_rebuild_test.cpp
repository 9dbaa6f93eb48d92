// A dynamic crosstab after its retrieves: the result columns and objects remade from the data every time, the
// header values that stay data, and the capacity warning.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/edit_record.h"
#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "engine/core/units.h"
#include "engine/data/data_buffer.h"
#include "engine/data/host_database.h"
#include "engine/data/item_value.h"
#include "engine/data/table_retrieve.h"
#include "engine/expr/aggregate_list.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/compute_gob.h"
#include "engine/gobs/graph_gob.h"
#include "engine/gobs/object_record.h"
#include "engine/gobs/text_gob.h"
#include "platform/window/message_box.h"
#include "runtime/files/text_encoding.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

using runtime::Utf16ToUtf8;
using runtime::Utf8ToUtf16;

// The sum of qty by region (rows) and product (column groups); a header text names each group by its product and
// a total under each value column sums it.
constexpr const char* kDynamic =
    "release 11.5;\nrecordpane(units=1 processing=4 crosstab.dynamic=yes)\nheader(height=40)\ndetail(height=20)\n"
    "summary(height=20)\n"
    "table(column=(type=char(20) name=region dbname=\"region\") column=(type=number name=qty dbname=\"qty\") "
    "retrieve=\"select region, product, qty from sale\")\n"
    "text(name=region_t band=header x=\"4\" y=\"22\" width=\"100\" height=\"16\" text=\"Region\")\n"
    "text(name=product_t band=header x=\"110\" y=\"4\" width=\"60\" height=\"16\" text=\"@product\")\n"
    "text(name=label_t band=header x=\"110\" y=\"22\" width=\"60\" height=\"16\" text=\"'[' + ~\"@product~\" + ']'~t"
    "'[' + ~\"@product~\" + ']'\")\n"
    "column(name=region band=detail id=1 x=\"4\" y=\"2\" width=\"100\" height=\"16\")\n"
    "column(name=qty band=detail id=2 x=\"110\" y=\"2\" width=\"60\" height=\"16\")\n"
    "compute(name=total band=summary x=\"110\" y=\"2\" width=\"60\" height=\"16\" expression=\"sum(qty for all)\")\n"
    "crosstab(band=foreground crosstabonly=yes columns=\"product\" rows=\"region\" values=\"sum(qty for crosstab)\" "
    "sourcenames=\"region, product, qty\")\n";

class DynamicCrosstab : public ::testing::Test {
 protected:
  void SetUp() override {
    std::remove(Path().c_str());
    transaction_ = rpOpenHostTransaction(Utf8ToUtf16(Path()));
    ASSERT_TRUE(transaction_->Db().Connected());
    Exec("create table sale (region varchar(20), product varchar(40), qty integer)");
    platform::SetMessageSink([this](const platform::MessageBoxRequest& request) {
      messages_.push_back(Utf16ToUtf8(request.text));
      return platform::IDOK;
    });
    auto compiled = testing::Compile(Syntax());
    ASSERT_TRUE(compiled.instance) << compiled.error;
    instance_ = ResolveInstance(AdoptInstance(std::move(compiled.instance)));
    rpSetTableTransaction(*instance_, transaction_.get());
  }
  virtual std::string Syntax() const { return kDynamic; }
  void TearDown() override {
    platform::SetMessageSink(nullptr);
    if (instance_ != nullptr) RetireInstance(instance_);
    transaction_.reset();
    std::remove(Path().c_str());
  }
  static std::string Path() { return fmt::format("{}/rp-dynamic-crosstab-{}.db", ::testing::TempDir(), getpid()); }
  void Exec(const std::string& sql) {
    ASSERT_TRUE(transaction_->Db().ExecSql(Utf8ToUtf16(sql))) << sql;
    ASSERT_TRUE(rpDbCommitChanges(*transaction_));
  }
  void Sales(const std::vector<std::string>& rows) {
    Exec("delete from sale");
    for (const std::string& row : rows) Exec("insert into sale values " + row);
  }

  // The result table's column names and, per row, its items separated by blanks.
  std::string Columns() const {
    std::string names;
    for (int c = 1; c < instance_->table->ColumnCount(); ++c) {
      names += (c > 1 ? " " : "") + Utf16ToUtf8(instance_->table->columns[static_cast<std::size_t>(c)].name);
    }
    return names;
  }
  std::string Cells() const {
    std::string cells;
    const RPTableRecord& table = *instance_->table;
    for (std::int32_t r = 0; r < table.primary->RowCount(); ++r) {
      for (int c = 1; c < table.ColumnCount(); ++c) {
        RPItemValue value;
        table.primary->GetItem(r, c, value);
        if (c > 1) cells += ' ';
        if (const auto* text = std::get_if<TextRef>(&value)) {
          cells += Utf16ToUtf8(text->View());
        } else if (const auto* number = std::get_if<double>(&value)) {
          cells += fmt::format("{}", *number);
        } else {
          cells += '-';
        }
      }
      cells += '\n';
    }
    return cells;
  }
  RPObjectRecord* Object(const char* name) const { return instance_->presentation->LookupRecord(Utf8ToUtf16(name)); }
  // How many objects of a kind the instance's bands hold.
  int Count(ObjectKind kind) const {
    int count = 0;
    for (RPBandRecord* band : {instance_->headers.empty() ? nullptr : instance_->headers[0].get(),
                               instance_->detail.get(), instance_->summary.get()}) {
      if (band == nullptr) continue;
      for (const auto& record : band->objects) count += record->kind == kind ? 1 : 0;
    }
    return count;
  }
  std::string Text(const char* name) const {
    RPObjectRecord* record = Object(name);
    if (record == nullptr || record->kind != ObjectKind::Text) return "<none>";
    instance_->evaluationRow = 0;
    return Utf16ToUtf8(rpEvalStrAttr(*instance_, record->KindPart<RPTextPart>().text.get()).View());
  }
  std::string Total(const char* name) const {
    RPObjectRecord* record = Object(name);
    if (record == nullptr || record->kind != ObjectKind::Compute) return "<none>";
    instance_->evaluationRow = 0;
    return Utf16ToUtf8(rpEvalToText(*instance_, record->KindPart<RPComputePart>().expression.get()));
  }

  std::unique_ptr<RPTransaction> transaction_;
  RPInstance* instance_ = nullptr;
  std::vector<std::string> messages_;
};

TEST_F(DynamicCrosstab, RetrievesRemakeColumnsAndObjectsAsTheGroupsGrowAndShrink) {
  // Its objects are templates: the compile binds none of their aggregates, the rebuild binds those it makes.
  EXPECT_TRUE(instance_->objectAggregates == nullptr || instance_->objectAggregates->aggregates.empty());
  Sales({"('north', 'pear', 3)", "('south', 'apple', 5)", "('north', 'apple', 2)", "('north', 'pear', 4)"});
  EXPECT_EQ(rpRetrieveCode(rpTableRetrieve(*instance_, false, nullptr)), 2);
  EXPECT_EQ(Columns(), "region qty qty_1");
  EXPECT_EQ(Cells(), "north 2 7\nsouth 5 -\n");
  EXPECT_EQ(Text("product_t"), "apple");
  EXPECT_EQ(Text("product_t_1"), "pear");
  EXPECT_EQ(Total("total"), "7");
  EXPECT_EQ(Total("total_1"), "7");
  ASSERT_NE(Object("qty_1"), nullptr);
  EXPECT_EQ(Object("qty_1")->KindPart<RPColumnPart>().column, 3);
  EXPECT_EQ(instance_->table->columns[3].crosstabValue, 1);
  EXPECT_TRUE(messages_.empty());

  // A third group: one more column, header text and total.
  Exec("insert into sale values ('south', 'plum', 1)");
  EXPECT_EQ(rpRetrieveCode(rpTableRetrieve(*instance_, false, nullptr)), 2);
  EXPECT_EQ(Columns(), "region qty qty_1 qty_2");
  EXPECT_EQ(Text("product_t_2"), "plum");
  EXPECT_EQ(Total("total_2"), "1");
  EXPECT_EQ(Count(ObjectKind::Column), 4);

  // One group left: nothing of the dropped ones stays.
  Sales({"('east', 'fig', 9)"});
  EXPECT_EQ(rpRetrieveCode(rpTableRetrieve(*instance_, false, nullptr)), 1);
  EXPECT_EQ(Columns(), "region qty");
  EXPECT_EQ(Cells(), "east 9\n");
  EXPECT_EQ(Text("product_t"), "fig");
  for (const char* gone : {"qty_1", "qty_2", "product_t_1", "product_t_2", "total_1", "label_t_2"}) {
    EXPECT_EQ(Object(gone), nullptr) << gone;
  }
  EXPECT_EQ(Count(ObjectKind::Column), 2);
  EXPECT_EQ(Count(ObjectKind::Text), 3);
}

TEST_F(DynamicCrosstab, HeaderValuesStayDataInTextsAndExpressions) {
  const std::vector<std::string> hostile = {"say \"hi\"", "a~b", "tab\there", "@x", "x)=\"y\" z", "it''s"};
  std::vector<std::string> rows;
  for (const std::string& product : hostile) rows.push_back("('north', '" + product + "', 1)");
  Sales(rows);
  EXPECT_EQ(rpRetrieveCode(rpTableRetrieve(*instance_, false, nullptr)), 1);
  EXPECT_TRUE(messages_.empty());
  // Sorted by code point: "@x", "a~b", "it's", "say "hi"", "tab here", "x)="y" z".
  const std::vector<std::string> shown = {"@x", "a~b", "it's", "say \"hi\"", "tab here", "x)=\"y\" z"};
  for (std::size_t g = 0; g < shown.size(); ++g) {
    const std::string suffix = g == 0 ? "" : "_" + std::to_string(g);
    EXPECT_EQ(Text(("product_t" + suffix).c_str()), shown[g]) << g;
    EXPECT_EQ(Text(("label_t" + suffix).c_str()), "[" + shown[g] + "]") << g;
  }
  ASSERT_EQ(instance_->table->crosstabData.size(), 1u);
  EXPECT_EQ(Utf16ToUtf8(instance_->table->crosstabData[0]), "@x\ta~b\tit's\tsay \"hi\"\ttab here\tx)=\"y\" z");
}

TEST_F(DynamicCrosstab, MoreGroupsThanTheCapacityWarnUnlessQuiet) {
  std::vector<std::string> rows;
  for (int i = 0; i < 305; ++i) rows.push_back(fmt::format("('north', 'p{:03}', 1)", i));
  Sales(rows);
  (void)rpTableRetrieve(*instance_, false, nullptr);
  EXPECT_EQ(messages_, std::vector<std::string>{"Warning: Crosstab can hold only up to 300 columns."});
  EXPECT_EQ(instance_->table->ColumnCount(), 301);  // the row column and 299 groups

  messages_.clear();
  instance_->state2.Set(State2::NoMessageBoxes);
  (void)rpTableRetrieve(*instance_, false, nullptr);
  EXPECT_TRUE(messages_.empty());
}

// Sales by year and product: a year's header stands over the columns of all its products.
class YearlyDynamicCrosstab : public DynamicCrosstab {
 protected:
  std::string Syntax() const override {
    std::string syntax = kDynamic;
    const auto replace = [&](const std::string& from, const std::string& to) {
      syntax.replace(syntax.find(from), from.size(), to);
    };
    replace("header(height=40)", "header(height=20)\nheader[2](height=40)");
    for (std::size_t at = syntax.find("band=header "); at != std::string::npos; at = syntax.find("band=header ", at)) {
      syntax.replace(at, 12, "band=header[2] ");
    }
    replace("column=(type=char(20) name=region dbname=\"region\")",
            "column=(type=char(20) name=region dbname=\"region\") column=(type=number name=year dbname=\"year\")");
    replace("select region, product", "select region, year, product");
    replace("columns=\"product\"", "columns=\"year, product\"");
    replace("sourcenames=\"region, product, qty\"", "sourcenames=\"region, year, product, qty\"");
    // Wider than two columns and narrower than three.
    return syntax.insert(syntax.find("text(name=region_t"),
                         "text(name=year_t band=header[1] x=\"110\" y=\"2\" width=\"150\" height=\"16\" "
                         "text=\"@year\")\n");
  }
  std::int32_t Width(const char* name) const {
    RPObjectRecord* record = Object(name);
    return record != nullptr && record->KindPart<RPTextPart>().width
               ? record->KindPart<RPTextPart>().width->constantLong
               : -1;
  }
};

TEST_F(YearlyDynamicCrosstab, AYearsHeaderIsExactlyAsWideAsItsColumns) {
  // Value columns 60 wide and one pixel apart from x 104: the right edge of two lies 122 units to the right of it,
  // of three 184. The header reaches one pixel past its last column, also when its template is wider; a year with
  // one product keeps the template's width.
  Exec("drop table sale");
  Exec("create table sale (region varchar(20), year integer, product varchar(40), qty integer)");
  const std::int32_t pixel = rpPixelsToUnitsX(*instance_, 1);
  const struct {
    std::vector<std::string> rows;
    std::int32_t width;
  } cases[] = {
      {{"('north', 2001, 'apple', 1)", "('north', 2001, 'pear', 2)", "('north', 2002, 'fig', 3)"}, 122 + pixel},
      {{"('north', 2001, 'apple', 1)", "('north', 2001, 'pear', 2)", "('south', 2001, 'plum', 3)"}, 184 + pixel},
      {{"('north', 2001, 'apple', 1)", "('north', 2002, 'pear', 2)"}, 150},
  };
  for (const auto& c : cases) {
    Sales(c.rows);
    ASSERT_GT(rpRetrieveCode(rpTableRetrieve(*instance_, false, nullptr)), 0);
    EXPECT_EQ(Text("year_t"), "2001");
    EXPECT_EQ(Width("year_t"), c.width) << c.rows.size();
  }
  EXPECT_TRUE(messages_.empty());
}

// Computed fields over the value column, one of them naming the other: each group's copy names its own group's.
class ComputingDynamicCrosstab : public DynamicCrosstab {
 protected:
  std::string Syntax() const override {
    std::string syntax = kDynamic;
    return syntax.insert(syntax.find("crosstab("),
                         "compute(name=dbl band=detail x=\"180\" y=\"2\" width=\"60\" height=\"16\" "
                         "expression=\"qty * 2\")\n"
                         "compute(name=more band=detail x=\"250\" y=\"2\" width=\"60\" height=\"16\" "
                         "expression=\"qty + dbl\")\n");
  }
};

TEST_F(ComputingDynamicCrosstab, ACopyNamesTheComputedFieldsOfItsOwnGroup) {
  Sales({"('north', 'apple', 2)", "('north', 'pear', 7)"});
  ASSERT_EQ(rpRetrieveCode(rpTableRetrieve(*instance_, false, nullptr)), 1);
  EXPECT_EQ(Total("dbl"), "4");
  EXPECT_EQ(Total("more"), "6");
  EXPECT_EQ(Total("dbl_1"), "14");
  EXPECT_EQ(Total("more_1"), "21");
  ASSERT_NE(Object("more_1"), nullptr);
  EXPECT_EQ(Utf16ToUtf8(Object("more_1")->KindPart<RPComputePart>().expression->source), "qty_1 + dbl_1");
}

// The same fields the other way round: the first names the second, made after it.
class ForwardComputingDynamicCrosstab : public DynamicCrosstab {
 protected:
  std::string Syntax() const override {
    std::string syntax = kDynamic;
    return syntax.insert(syntax.find("crosstab("),
                         "compute(name=more band=detail x=\"180\" y=\"2\" width=\"60\" height=\"16\" "
                         "expression=\"qty + dbl\")\n"
                         "compute(name=dbl band=detail x=\"250\" y=\"2\" width=\"60\" height=\"16\" "
                         "expression=\"qty * 2\")\n");
  }
};

TEST_F(ForwardComputingDynamicCrosstab, AFieldNamingALaterFieldIsCopiedForEveryGroup) {
  Sales({"('north', 'apple', 2)", "('north', 'pear', 7)"});
  ASSERT_EQ(rpRetrieveCode(rpTableRetrieve(*instance_, false, nullptr)), 1);
  EXPECT_EQ(Total("more"), "6");
  EXPECT_EQ(Total("dbl"), "4");
  EXPECT_EQ(Total("more_1"), "21");
  EXPECT_EQ(Total("dbl_1"), "14");
  ASSERT_NE(Object("more"), nullptr);
  EXPECT_EQ(Utf16ToUtf8(Object("more")->KindPart<RPComputePart>().expression->source), "qty + dbl");
  ASSERT_NE(Object("more_1"), nullptr);
  EXPECT_EQ(Utf16ToUtf8(Object("more_1")->KindPart<RPComputePart>().expression->source), "qty_1 + dbl_1");
  EXPECT_EQ(Count(ObjectKind::Compute), 6);  // both fields and the total, per group
  // The fields and columns made per group carry the repeat mark; their templates keep what the definition says.
  for (const char* name : {"more", "dbl_1"}) {
    ASSERT_NE(Object(name), nullptr) << name;
    EXPECT_TRUE(Object(name)->KindPart<RPComputePart>().crosstabRepeat) << name;
  }
  EXPECT_TRUE(Object("qty_1")->KindPart<RPColumnPart>().columnFlags.Has(ColumnFlag::CrosstabRepeat));
  EXPECT_FALSE(Object("region")->KindPart<RPColumnPart>().columnFlags.Has(ColumnFlag::CrosstabRepeat));
  EXPECT_FALSE(
      instance_->crosstabSource->presentation->LookupRecord(u"more")->KindPart<RPComputePart>().crosstabRepeat);
}

// Shapes, a line and a button among the template objects, and a group box, which has no copy.
class DecoratedDynamicCrosstab : public DynamicCrosstab {
 protected:
  std::string Syntax() const override {
    std::string syntax = kDynamic;
    return syntax.insert(syntax.find("crosstab("),
                         "rectangle(name=under_t band=header x=\"112\" y=\"38\" width=\"56\" height=\"1\" "
                         "brush.hatch=\"6\" brush.color=\"255\" pen.style=\"5\" pen.width=\"1\" pen.color=\"0\")\n"
                         "line(name=rule band=summary x1=\"112\" y1=\"1\" x2=\"168\" y2=\"1\" pen.style=\"0\" "
                         "pen.width=\"2\" pen.color=\"65280\")\n"
                         "button(name=go band=summary x=\"4\" y=\"2\" width=\"60\" height=\"16\" text=\"Go ~\"on~\"\" "
                         "action=\"0\")\n"
                         "graph(name=chart band=summary x=\"4\" y=\"2\" width=\"100\" height=\"16\" "
                         "category=\"region\" values=\"sum(qty for graph)\")\n"
                         "column(name=note band=summary id=1 x=\"112\" y=\"2\" width=\"56\" height=\"16\")\n"
                         "groupbox(name=box band=detail x=\"300\" y=\"0\" width=\"50\" height=\"20\" text=\"Box\")\n");
  }
  int CountAll(ObjectKind kind) const {
    int count = Count(kind);
    for (std::size_t h = 1; h < instance_->headers.size(); ++h) {
      for (const auto& record : instance_->headers[h]->objects) count += record->kind == kind ? 1 : 0;
    }
    return count;
  }
};

TEST_F(DecoratedDynamicCrosstab, EachKindIsCopiedWithItsOwnValuesOnceOrPerGroup) {
  Sales({"('north', 'pear', 3)", "('south', 'apple', 5)", "('east', 'plum', 1)"});
  ASSERT_EQ(rpRetrieveCode(rpTableRetrieve(*instance_, false, nullptr)), 3);
  EXPECT_EQ(Columns(), "region qty qty_1 qty_2");
  // Texts and computed fields over the value column come once per group; the shapes, lines, buttons and the
  // column stacked under it once.
  EXPECT_EQ(CountAll(ObjectKind::Column), 1 + 3 + 1);
  EXPECT_NE(Object("note"), nullptr);
  EXPECT_EQ(Object("note_1"), nullptr);
  EXPECT_EQ(CountAll(ObjectKind::Text), 1 + 2 * 3);
  EXPECT_EQ(CountAll(ObjectKind::Compute), 3);
  EXPECT_EQ(CountAll(ObjectKind::Rectangle), 1);
  EXPECT_EQ(CountAll(ObjectKind::Line), 1);
  EXPECT_EQ(CountAll(ObjectKind::Button), 1);
  EXPECT_EQ(CountAll(ObjectKind::Graph), 1);
  // The group box has no copy: the crosstab keeps the one compiled with it, through every rebuild.
  RPObjectRecord* const box = Object("box");
  EXPECT_EQ(CountAll(ObjectKind::GroupBox), 1);
  const auto describe = [&](const char* request) {
    return Utf16ToUtf8(instance_->presentation->DescribeRequest(Utf8ToUtf16(request)).value_or(u"<none>"));
  };
  EXPECT_EQ(describe("under_t.brush.color under_t.brush.hatch under_t.pen.style rule.pen.width rule.pen.color "
                     "rule.x2 go.text chart.category chart.values"),
            "255\n6\n5\n2\n65280\n168\nGo \"on\"\nregion\nsum(qty for graph)");
  // The copies are the crosstab's own: they do not hold the template's records.
  RPInstance& copy = *instance_->crosstabSource;
  // The graph's lists read the result table: its values are the first group's sums by region.
  RPObjectRecord* const chart = Object("chart");
  ASSERT_NE(chart, nullptr);
  ASSERT_TRUE(chart->KindPart<RPGraphPart>().values);
  EXPECT_NE(chart->KindPart<RPGraphPart>().values.get(),
            copy.presentation->LookupRecord(u"chart")->KindPart<RPGraphPart>().values.get());
  for (const char* name : {"under_t", "rule", "go", "chart", "qty_1", "product_t_2"}) {
    RPObjectRecord* made = Object(name);
    ASSERT_NE(made, nullptr) << name;
    EXPECT_NE(copy.presentation->LookupRecord(Utf8ToUtf16(name)), made) << name;
    EXPECT_NE(instance_->presentation->FindObjectRecord(made), nullptr) << name;
  }

  // A second retrieve remakes them all, and leaves no copy of a copy.
  Sales({"('north', 'pear', 3)"});
  ASSERT_EQ(rpRetrieveCode(rpTableRetrieve(*instance_, false, nullptr)), 1);
  EXPECT_EQ(CountAll(ObjectKind::Rectangle), 1);
  EXPECT_EQ(CountAll(ObjectKind::Line), 1);
  EXPECT_EQ(CountAll(ObjectKind::Button), 1);
  EXPECT_EQ(CountAll(ObjectKind::Graph), 1);
  EXPECT_EQ(CountAll(ObjectKind::Text), 3);
  EXPECT_EQ(CountAll(ObjectKind::GroupBox), 1);
  EXPECT_EQ(Object("box"), box);
}

// The same crosstab grouped by region, its group bands in the definition.
class GroupedDynamicCrosstab : public DynamicCrosstab {
 protected:
  std::string Syntax() const override {
    std::string syntax = kDynamic;
    const std::size_t at = syntax.find("text(");
    return syntax.insert(at, "group(level=1 header.height=10 trailer.height=12 by=(\"region\"))\n");
  }
  std::string Describe(const char* request) const {
    return Utf16ToUtf8(instance_->presentation->DescribeRequest(Utf8ToUtf16(request)).value_or(u"<none>"));
  }
  // The error text of the request; empty when it applied.
  std::string Modify(const char* request) const {
    return Utf16ToUtf8(instance_->presentation->ModifyRequest(Utf8ToUtf16(request)).value_or(u""));
  }
  std::int32_t Number(const AttrRef& value) const { return value ? rpEvalNumAttr(*instance_, value.get()) : -1; }
};

TEST_F(GroupedDynamicCrosstab, BandAndGroupChangesReachTheCrosstabsOwnBands) {
  Sales({"('north', 'pear', 3)", "('south', 'apple', 5)"});
  ASSERT_EQ(rpRetrieveCode(rpTableRetrieve(*instance_, false, nullptr)), 2);
  ASSERT_NE(instance_->crosstabSource, nullptr);
  RPInstance& copy = *instance_->crosstabSource;
  RPObjectRecord* const result = Object("qty_1");
  ASSERT_NE(result, nullptr);

  ASSERT_EQ("", Modify("recordpane.detail.height=30 recordpane.summary.height.autosize=yes "
                       "recordpane.header.1.height=15 recordpane.trailer.1.height=17 recordpane.header.1.suppress=yes "
                       "recordpane.detail.color=255 recordpane.trailer.1.color=\"0~trgb(0, 128, 0)\" "
                       "recordpane.header.pointer='HyperLink!'"));
  // The crosstab shows the changes, and its definition copy, from which it is made again, keeps them.
  for (RPInstance* instance : {instance_, &copy}) {
    EXPECT_EQ(instance->detail->height, 30);
    EXPECT_TRUE(instance->summary->heightAutosize);
    EXPECT_EQ(instance->groups[0]->header->height, 15);
    EXPECT_EQ(instance->groups[0]->trailer->height, 17);
    EXPECT_TRUE(instance->groups[0]->headerSuppress);
    EXPECT_EQ(instance->groupHeaderHeights, 15);
    ASSERT_TRUE(instance->headers[0]->pointer);
    EXPECT_EQ(Utf16ToUtf8(instance->headers[0]->pointer->source), "HyperLink!");
  }
  EXPECT_EQ(Number(instance_->detail->background.colour), 255);
  EXPECT_EQ(Number(instance_->groups[0]->trailer->background.colour), 0x008000);
  EXPECT_EQ(Describe("recordpane.detail.height recordpane.trailer.1.height recordpane.trailer.1.color"),
            "30\n17\n\"0\trgb(0, 128, 0)\"");
  // Handled in place: the result objects were not made again.
  EXPECT_EQ(Object("qty_1"), result);
  EXPECT_EQ(Cells(), "south 5 -\nnorth - 3\n");
}

TEST_F(GroupedDynamicCrosstab, ObjectChangesReachEveryResultObjectInPlace) {
  Sales({"('north', 'pear', 7)", "('north', 'apple', 2)", "('south', 'apple', 5)"});
  ASSERT_EQ(rpRetrieveCode(rpTableRetrieve(*instance_, false, nullptr)), 2);
  RPObjectRecord* const first = Object("qty");
  RPObjectRecord* const second = Object("qty_1");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);

  // A colour that reads the value column reads each result column's own group.
  ASSERT_EQ("", Modify("qty.background.color=\"0~tif(qty > 4, 255, 65280)\" product_t.color=\"0~trgb(0, 0, 128)\" "
                       "product_t.font.weight=700"));
  EXPECT_EQ(Object("qty"), first);
  EXPECT_EQ(Object("qty_1"), second);
  const auto colour = [&](RPObjectRecord* column, std::int32_t row) {
    instance_->evaluationRow = row;
    return Number(column->KindPart<RPColumnPart>().background.colour);
  };
  EXPECT_EQ(colour(first, 0), 65280);  // north: 2 apples, 7 pears
  EXPECT_EQ(colour(second, 0), 255);
  EXPECT_EQ(colour(first, 1), 255);  // south: 5 apples
  for (const char* name : {"product_t", "product_t_1"}) {
    RPObjectRecord* text = Object(name);
    ASSERT_NE(text, nullptr) << name;
    EXPECT_EQ(Number(text->KindPart<RPTextPart>().colour), 0x800000) << name;
    ASSERT_TRUE(text->KindPart<RPTextPart>().font) << name;
    EXPECT_EQ(Number(text->KindPart<RPTextPart>().font->weight), 700) << name;
  }
  EXPECT_EQ(Text("product_t"), "apple");  // each keeps its own header value
  EXPECT_EQ(Text("product_t_1"), "pear");

  // A change the results cannot take over makes the crosstab again, and the new results take it from the
  // template.
  ASSERT_EQ("", Modify("qty.width=80"));
  ASSERT_NE(Object("qty_1"), nullptr);
  EXPECT_EQ(Number(Object("qty_1")->KindPart<RPColumnPart>().width), 80);
  instance_->evaluationRow = 0;
  EXPECT_EQ(Number(Object("qty_1")->KindPart<RPColumnPart>().background.colour), 255);
}

// A changed template value with "@" placeholders shows each copy's own header values, escaped as data, at once and
// after the next retrieve alike; a copy over no column group takes it as it stands.
TEST_F(GroupedDynamicCrosstab, PlaceholdersInAChangedTemplateValueShowEachCopysHeaderValues) {
  Sales({"('north', 'it''s', 7)", "('north', 'a~b', 2)"});
  for (int retrieve = 0; retrieve < 2; ++retrieve) {
    ASSERT_EQ(rpRetrieveCode(rpTableRetrieve(*instance_, false, nullptr)), 1);
    if (retrieve == 0) {
      ASSERT_EQ("", Modify("product_t.tooltip.tip='@product sales' region_t.tooltip.tip='@product' "
                           "product_t.color=\"0~tif(len('@product') = 4, 255, 65280)\" "
                           "qty.color=\"0~tif('@product' = 'it~~'s', 128, 0)\""));
    }
    SCOPED_TRACE(retrieve == 0 ? "changed" : "retrieved again");
    instance_->evaluationRow = 0;
    const auto tip = [&](const char* name) {
      RPObjectRecord* record = Object(name);
      return record != nullptr ? Utf16ToUtf8(rpEvalStrAttr(*instance_, record->tooltip.tip.get()).View())
                               : std::string("<none>");
    };
    EXPECT_EQ(tip("product_t"), "a~b sales");  // code point order: "a~b" before "it's"
    EXPECT_EQ(tip("product_t_1"), "it's sales");
    EXPECT_EQ(tip("region_t"), "@product");
    EXPECT_EQ(Number(Object("product_t")->KindPart<RPTextPart>().colour), 65280);
    EXPECT_EQ(Number(Object("product_t_1")->KindPart<RPTextPart>().colour), 255);
    EXPECT_EQ(Number(Object("qty")->KindPart<RPColumnPart>().colour), 0);
    EXPECT_EQ(Number(Object("qty_1")->KindPart<RPColumnPart>().colour), 128);
    EXPECT_EQ(Text("product_t_1"), "it's");
  }
}

// A crosstab whose lists change keeps its groups: the regenerated definition it is made from and written as holds
// them, with their by-items read against the new columns and their bands as they were, after the levels the
// generation makes for outer row fields; those levels are not kept when the row fields change again.
TEST_F(GroupedDynamicCrosstab, ARegenerationKeepsTheGroups) {
  Sales({"('north', 'pear', 3)", "('south', 'apple', 5)", "('north', 'apple', 1)"});
  ASSERT_EQ(rpRetrieveCode(rpTableRetrieve(*instance_, false, nullptr)), 2);
  ASSERT_EQ(instance_->groups.size(), 1u);
  const auto groupsBy = [](const RPInstance& instance) {
    std::string by;
    for (const auto& group : instance.groups) {
      by += by.empty() ? "" : " ";
      for (const RPGroupBy& item : group->by) {
        by += item.expression ? Utf16ToUtf8(item.expression->source)
                              : Utf16ToUtf8(instance.table->columns[static_cast<std::size_t>(item.column)].name);
      }
    }
    return by;
  };
  struct Step {
    const char* change;
    const char* groups;
  };
  for (const Step& step :
       {Step{"recordpane.crosstab.values=\"sum(qty for crosstab), count(qty for crosstab)\"", "region"},
        Step{"recordpane.crosstab.rows=\"product, region\"", "product region"},
        Step{"recordpane.crosstab.rows=\"region\"", "region"}}) {
    ASSERT_EQ("", Modify(step.change)) << step.change;
    RPInstance& copy = *instance_->crosstabSource;
    for (RPInstance* instance : {instance_, &copy}) {
      EXPECT_EQ(groupsBy(*instance), step.groups) << step.change;
      ASSERT_FALSE(instance->groups.empty());
      const RPGroupRecord& kept = *instance->groups.back();
      ASSERT_TRUE(kept.header && kept.trailer);
      EXPECT_EQ(kept.header->height, 10) << step.change;
      EXPECT_EQ(kept.trailer->height, 12) << step.change;
    }
    EXPECT_EQ(instance_->presentation->Groups().size(), instance_->groups.size()) << step.change;
    EXPECT_NE(instance_->groups[0]->header.get(), copy.groups[0]->header.get());
  }
  const std::string syntax = Describe("recordpane.syntax");
  EXPECT_NE(syntax.find("group(level=1 header.height=10 trailer.height=12 by=(\"region\""), std::string::npos)
      << syntax;
  EXPECT_EQ(instance_->table->ColumnCount(), 6);  // the region, then a sum and a count for each product

  // It retrieves and describes its bands as it now stands.
  Sales({"('east', 'fig', 9)"});
  ASSERT_EQ(rpRetrieveCode(rpTableRetrieve(*instance_, false, nullptr)), 1);
  EXPECT_EQ(Cells(), "east 9 1\n");
  EXPECT_EQ(Describe("recordpane.detail.height"), "20");
}

// The same crosstab with a total per region in its group trailer: under the value column a sum of it, under the
// row column a title and the region.
class GroupTotalsDynamicCrosstab : public GroupedDynamicCrosstab {
 protected:
  std::string Syntax() const override {
    std::string syntax = GroupedDynamicCrosstab::Syntax();
    return syntax.insert(syntax.find("crosstab("),
                         "compute(name=region_sum band=trailer.1 x=\"110\" y=\"0\" width=\"60\" height=\"12\" "
                         "expression=\"sum(qty for group 1)\" color=\"0~tif(sum(qty for group 1) > 4, 255, 0)\")\n"
                         "text(name=region_total_t band=trailer.1 x=\"4\" y=\"0\" width=\"50\" height=\"12\" "
                         "text=\"Total\")\n"
                         "column(name=region_shown band=trailer.1 id=1 x=\"56\" y=\"0\" width=\"48\" "
                         "height=\"12\")\n");
  }
  // The names of the objects in the first group's trailer, in band order.
  static std::string TrailerObjects(const RPInstance& instance) {
    std::string names;
    if (instance.groups.empty() || !instance.groups[0]->trailer) return "<no trailer>";
    for (const auto& record : instance.groups[0]->trailer->objects) {
      names += (names.empty() ? "" : " ") + Utf16ToUtf8(record->name);
    }
    return names;
  }
  // A computed field's value and colour in the last row of each region (north first).
  std::string Totals(const char* name) const {
    RPObjectRecord* record = Object(name);
    if (record == nullptr) return "<none>";
    std::string out;
    for (std::int32_t row : {1, 2}) {
      instance_->evaluationRow = row - 1;
      out += (out.empty() ? "" : " ") +
             Utf16ToUtf8(rpEvalToText(*instance_, record->KindPart<RPComputePart>().expression.get())) + "/" +
             std::to_string(Number(record->KindPart<RPComputePart>().colour));
    }
    return out;
  }
};

// A regenerated definition keeps the objects of the group bands it keeps, read against its new columns and groups
// (the group totals total each group again), and the crosstab makes their copies from it; an object that names a
// column the new definition no longer has is left out.
TEST_F(GroupTotalsDynamicCrosstab, ARegenerationKeepsTheObjectsOfItsGroupBands) {
  Sales({"('north', 'pear', 3)", "('south', 'apple', 5)", "('north', 'apple', 1)"});
  ASSERT_EQ(rpRetrieveCode(rpTableRetrieve(*instance_, false, nullptr)), 2);
  EXPECT_EQ(Totals("region_sum"), "1/0 5/255");  // the apples of each region
  EXPECT_EQ(Totals("region_sum_1"), "3/0 0/0");  // the pears

  // A second value: the totals stay with the first, under its column of each group.
  ASSERT_EQ("", Modify("recordpane.crosstab.values=\"sum(qty for crosstab), count(qty for crosstab)\""));
  EXPECT_EQ(TrailerObjects(*instance_->crosstabSource), "region_sum region_total_t region_shown");
  EXPECT_EQ(Totals("region_sum"), "1/0 5/255");
  EXPECT_EQ(Totals("region_sum_1"), "3/0 0/0");
  for (const char* name : {"region_sum", "region_total_t", "region_shown"}) {
    ASSERT_NE(Object(name), nullptr) << name;
    EXPECT_EQ(Object(name)->band, instance_->groups[0]->trailer.get()) << name;
  }
  EXPECT_EQ(Object("region_shown")->KindPart<RPColumnPart>().column, 1);
  EXPECT_EQ(Describe("region_sum.x qty.x"), "104\n104");  // under the value column where the generator put it

  // A value named afresh: the total of the one it replaces goes.
  ASSERT_EQ("", Modify("recordpane.crosstab.values=\"sum(qty * 2 for crosstab)\""));
  EXPECT_EQ(TrailerObjects(*instance_->crosstabSource), "region_total_t region_shown");
  EXPECT_EQ(Object("region_sum"), nullptr);
  ASSERT_NE(Object("region_shown"), nullptr);
  // What the definition writes keeps them.
  const std::string syntax = Describe("recordpane.syntax");
  EXPECT_NE(syntax.find("column(name=region_shown band=trailer.1 id=1 "), std::string::npos) << syntax;
  EXPECT_EQ(syntax.find("region_sum"), std::string::npos) << syntax;
}

// The region column shows each region's name from a drop-down child that retrieves by itself.
class DropDownDynamicCrosstab : public DynamicCrosstab {
 protected:
  void SetUp() override {
    library_ = std::filesystem::path(::testing::TempDir()) / fmt::format("rp-crosstab-dropdown-{}", getpid());
    std::filesystem::create_directories(library_);
    std::ofstream(library_ / "dd_region.rps")
        << "release 11.5;\nrecordpane(units=1)\ndetail(height=18)\n"
           "table(column=(type=char(20) name=code dbname=\"code\") column=(type=char(40) name=name "
           "dbname=\"name\") retrieve=\"select code, name from region_name order by name\")\n"
           "column(name=name band=detail id=2 x=\"0\" y=\"1\" width=\"150\" height=\"16\")\n";
    DynamicCrosstab::SetUp();
    if (instance_ == nullptr) return;
    instance_->libraryList = library_.u16string();
    instance_->presentation->EnsureHelperObjects();  // the editors of a shown control
    Exec("create table region_name (code varchar(20), name varchar(40))");
    Exec("insert into region_name values ('north', 'Nordland'), ('south', 'Sørland')");
  }
  void TearDown() override {
    DynamicCrosstab::TearDown();
    std::filesystem::remove_all(library_);
  }
  std::string Syntax() const override {
    std::string syntax = kDynamic;
    const std::string column = "column(name=region band=detail id=1 x=\"4\" y=\"2\" width=\"100\" height=\"16\"";
    const std::size_t at = syntax.find(column) + column.size();
    return syntax.insert(at, " ddrp.name=dd_region ddrp.displaycolumn=name ddrp.datacolumn=code ddrp.autoretrieve=yes");
  }
  // The rows of the region column's drop-down child; -1 without a child.
  std::int32_t ChildRows() const {
    for (RPEditRecord& record : instance_->editRecords) {
      if (record.dropDownChild && record.dropDownChild->table && record.dropDownChild->table->primary) {
        return record.dropDownChild->table->primary->RowCount();
      }
    }
    return -1;
  }
  std::filesystem::path library_;
};

TEST_F(DropDownDynamicCrosstab, TheRetrieveSharesItsConnectionWithTheNewDropDownsAReloadDoesNot) {
  Sales({"('north', 'pear', 3)", "('south', 'apple', 5)"});
  ASSERT_EQ(rpRetrieveCode(rpTableRetrieve(*instance_, false, nullptr)), 2);
  EXPECT_EQ(ChildRows(), 2);
  EXPECT_TRUE(messages_.empty());

  // Pivoting the kept rows again opens no connection: the remade columns' children stay empty.
  ASSERT_EQ(Utf16ToUtf8(instance_->presentation
                            ->ModifyRequest(u"recordpane.crosstab.values=\"sum(qty for crosstab), "
                                            u"count(qty for crosstab)\"")
                            .value_or(u"")),
            "");
  EXPECT_EQ(instance_->table->ColumnCount(), 6);
  EXPECT_LE(ChildRows(), 0);
  EXPECT_TRUE(messages_.empty());
}

// A property path is resolved as a describe answers it: from the definition copy, and on the crosstab itself
// when the copy cannot answer.
TEST_F(GroupedDynamicCrosstab, PropertyPathsResolveAsDescribeAnswers) {
  Sales({"('north', 'pear', 3)", "('south', 'apple', 5)"});
  ASSERT_EQ(rpRetrieveCode(rpTableRetrieve(*instance_, false, nullptr)), 2);
  for (const char* path : {"recordpane.syntax", "#3.name", "recordpane.trailer.1.height"}) {
    const std::optional<RPPropertyPath> resolved = rpPropertyPathResolve(instance_, Utf8ToUtf16(path));
    ASSERT_TRUE(resolved) << path;
    EXPECT_TRUE(resolved->answered) << path;
    EXPECT_EQ(Utf16ToUtf8(resolved->answer), Describe(path)) << path;
  }
  // The definition is written without the result columns; the copy has no third column, the crosstab has.
  EXPECT_EQ(Utf16ToUtf8(rpPropertyPathResolve(instance_, u"recordpane.syntax")->answer).find("qty_1"),
            std::string::npos);
  EXPECT_EQ(Utf16ToUtf8(rpPropertyPathResolve(instance_, u"#3.name")->answer), "qty_1");
  EXPECT_FALSE(rpPropertyPathResolve(instance_, u"nosuch.x")->answered);
}

// A static crosstab keeps the columns its definition names: the retrieve shares its connection with their
// drop-down children, which show their rows at once.
class DropDownStaticCrosstab : public DropDownDynamicCrosstab {
 protected:
  std::string Syntax() const override {
    return "release 11.5;\nrecordpane(units=1 processing=4)\nheader(height=20)\ndetail(height=20)\n"
           "table(column=(type=char(20) name=region dbname=\"region\") column=(type=number name=qty dbname=\"qty\") "
           "column=(type=number name=qty_1 dbname=\"qty\") retrieve=\"select region, product, qty from sale\" "
           "crosstabdata=\"apple~tpear\")\n"
           "column(name=region band=detail id=1 x=\"4\" y=\"2\" width=\"100\" height=\"16\" ddrp.name=dd_region "
           "ddrp.displaycolumn=name ddrp.datacolumn=code ddrp.autoretrieve=yes)\n"
           "column(name=qty band=detail id=2 x=\"110\" y=\"2\" width=\"60\" height=\"16\")\n"
           "column(name=qty_1 band=detail id=3 x=\"180\" y=\"2\" width=\"60\" height=\"16\")\n"
           "crosstab(band=foreground crosstabonly=yes columns=\"product\" rows=\"region\" "
           "values=\"sum(qty for crosstab)\" sourcenames=\"region, product, qty\")\n";
  }
};

TEST_F(DropDownStaticCrosstab, TheRetrieveFillsTheDropDownsOfItsColumns) {
  Sales({"('north', 'pear', 3)", "('south', 'apple', 5)", "('north', 'apple', 2)"});
  ASSERT_EQ(rpRetrieveCode(rpTableRetrieve(*instance_, false, nullptr)), 2);
  EXPECT_EQ(Cells(), "north 2 3\nsouth 5 -\n");
  EXPECT_EQ(ChildRows(), 2);
  EXPECT_TRUE(messages_.empty());
}

}  // namespace
}  // namespace rp
