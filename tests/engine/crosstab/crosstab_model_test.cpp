// The crosstab model of a changed definition: what of the old lists the new ones keep, and the new positions that
// the previous result's row and value columns receive. Also the source names a crosstab names its columns by.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/crosstab/crosstab_model.h"
#include "engine/crosstab/crosstab_source.h"
#include "engine/data/table_record.h"
#include "engine/gobs/crosstab_gob.h"
#include "engine/gobs/object_record.h"
#include "recordpane/crosstab.h"
#include "support/compile_fixture.h"

namespace rp::testing {
namespace {

// A dynamic crosstab's definition copy over sales: rows product, columns region and year, values the sum of qty and
// of price. Its table holds the previous result: product, then the two value columns of the first column group.
class CrosstabModel : public ::testing::Test {
 protected:
  // A fatal assertion in here makes GoogleTest skip the test body, so the tests can dereference
  // the instance without checking it again.
  void SetUp() override {
    // The last column, qty_1, reads the same database column as qty but lies beyond the one row
    // and two values of the definition, so the renumbering is expected to leave it at 0.
    compiled_ = Compile(
        "release 11.5;\nrecordpane(units=1 processing=4)\ndetail(height=20)\n"
        "table(column=(type=char(40) name=product dbname=\"product\") column=(type=number name=qty dbname=\"qty\")"
        " column=(type=decimal(2) name=price dbname=\"price\") column=(type=number name=qty_1 dbname=\"qty\"))\n"
        "crosstab(band=foreground columns=\"region, year\" rows=\"product\" "
        "values=\"sum(qty for crosstab), sum(price for crosstab)\")\n");
    ASSERT_TRUE(compiled_.instance) << compiled_.error;
    // Index 0 is a slot of type Row, not a field; the named source fields follow from index 1, as
    // the result columns do in the compiled table.
    source_.columns.emplace_back().type = ColumnType::Row;
    // These are the fields the new lists may draw on. Region and year occur only here, since the
    // compiled table holds the previous result and not the source.
    const std::pair<const char16_t*, ColumnType> columns[] = {{u"region", ColumnType::Char},
                                                              {u"year", ColumnType::Long},
                                                              {u"product", ColumnType::Char},
                                                              {u"qty", ColumnType::Number},
                                                              {u"price", ColumnType::Decimal}};
    for (const auto& [name, type] : columns) {
      RPColumnDef& column = source_.columns.emplace_back();
      column.name = name;
      column.type = type;
      column.size = 16;
    }
  }
  // Builds against the fixture's own instance. Besides returning the model, a successful build
  // writes crosstabValue into that instance's table columns, which ValueNumbers reads back.
  std::unique_ptr<RPCrosstabModel> Build(std::string_view columns, std::string_view rows, std::string_view values) {
    return rpCrosstabBuildModel(*compiled_.instance, U(columns), U(rows), U(values), &source_, nullptr);
  }
  // Reads the new position of each old result column in table order, from index 1 to skip the row
  // slot; 0 means the column received no position.
  std::vector<int> ValueNumbers() const {
    std::vector<int> numbers;
    for (std::size_t c = 1; c < compiled_.instance->table->columns.size(); ++c) {
      numbers.push_back(compiled_.instance->table->columns[c].crosstabValue);
    }
    return numbers;
  }
  // Writes each entry as "old>new" with zero-based positions, or "-" where no old field matched.
  // With region and year swapped, the first new field is year, formerly at 1, so the map starts
  // with "1>0".
  static std::vector<std::string> Map(const RPCrosstabModel& model) {
    std::vector<std::string> map;
    for (const RPCrosstabColumnMatch& entry : model.columnMap) {
      map.push_back(entry.matched ? std::to_string(entry.oldIndex) + ">" + std::to_string(entry.newIndex) : "-");
    }
    return map;
  }

  Compiled compiled_;
  RPTableRecord source_;
};

TEST_F(CrosstabModel, ComparesTheNewListsWithTheDefinitionAndRenumbersTheKeptColumns) {
  struct Case {
    const char* columns;
    const char* rows;
    const char* values;
    // A different order counts as a change, as does an item added or dropped.
    bool columnsChanged, rowsChanged, valuesChanged;
    // One text per field of the new column list, in the new order; a field that was dropped has no
    // entry, so "region" alone gives just "0>0".
    std::vector<std::string> map;
    // Expected numbers for product, qty, price and qty_1. Positions count from 1 through the new
    // rows and then the new values: with rows region, product and the one value sum(price),
    // product becomes 2 and price 3, while qty is dropped and stays 0.
    std::vector<int> valueNumbers;
  };
  const Case cases[] = {
      // The same definition: nothing changed, every column field where it was.
      {"region, year",
       "product",
       "sum(qty for crosstab), sum(price for crosstab)",
       false,
       false,
       false,
       {"0>0", "1>1"},
       {1, 2, 3, 0}},
      // Column fields swapped.
      {"year, region",
       "product",
       "sum(qty for crosstab), sum(price for crosstab)",
       true,
       false,
       false,
       {"1>0", "0>1"},
       {1, 2, 3, 0}},
      // A value added in front: the kept ones move behind it.
      {"region",
       "product",
       "count(product for crosstab), sum(qty for crosstab), sum(price for crosstab)",
       true,
       false,
       true,
       {"0>0"},
       {1, 3, 4, 0}},
      // A row field added: the values follow the two rows.
      {"region, year", "region, product", "sum(price for crosstab)", false, true, true, {"0>0", "1>1"}, {2, 0, 3, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.columns) + " / " + c.rows + " / " + c.values);
    // All cases share one compiled table, and a build writes its numbers there. Clearing them
    // keeps a case from passing or failing on what the one before left: qty has 3 after the third
    // case and must show 0 in the fourth.
    for (RPColumnDef& column : compiled_.instance->table->columns) column.crosstabValue = 0;
    const auto model = Build(c.columns, c.rows, c.values);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->instance, compiled_.instance.get());
    EXPECT_EQ(model->columnsChanged, c.columnsChanged);
    EXPECT_EQ(model->rowsChanged, c.rowsChanged);
    EXPECT_EQ(model->valuesChanged, c.valuesChanged);
    // The previous counts describe the old lists and not the part that was kept: the fourth case
    // keeps one of two values and still expects 2.
    EXPECT_EQ(model->previousRowCount, 1);
    EXPECT_EQ(model->previousColumnCount, 2);
    EXPECT_EQ(model->previousValueCount, 2);
    EXPECT_EQ(Map(*model), c.map);
    EXPECT_EQ(ValueNumbers(), c.valueNumbers);
    ASSERT_NE(model->values, nullptr);
    // The model holds the whole new value list as it was written, not only the expressions that
    // are new.
    EXPECT_EQ(A(model->values->source), c.values);
  }
}

// Product is no longer a row and neither sum remains. Region is still a column field, yet that
// alone carries nothing over.
TEST_F(CrosstabModel, ANewDefinitionThatKeepsNoRowOrValueCarriesNothingOver) {
  const auto model = Build("region", "year", "count(region for crosstab)");
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->previousRowCount, 0);
  EXPECT_EQ(model->previousValueCount, 0);
  // The flags stay false although all three lists differ from the definition, so false flags alone
  // do not mean equal lists; the previous counts of 0 tell the two situations apart.
  EXPECT_FALSE(model->columnsChanged || model->rowsChanged || model->valuesChanged);
  EXPECT_TRUE(model->columnMap.empty());
  EXPECT_FALSE(model->lastColumnMatch.has_value());
  // The model is still complete enough to build from: the new row list is there even with nothing
  // carried over.
  EXPECT_NE(model->rows, nullptr);
}

TEST_F(CrosstabModel, ListsThatGiveNoItemMakeNoModelAndLeaveTheDefinition) {
  // "amount" is no source column; an empty text gives no item.
  EXPECT_EQ(Build("region", "product", "sum(amount for crosstab)"), nullptr);
  EXPECT_EQ(Build("", "product", "sum(qty for crosstab)"), nullptr);
  // Read after both failed builds: the definition must still hold its compiled value list, so a
  // refused change leaves the crosstab as it was.
  const auto& part = rpFindCrosstabRecord(*compiled_.instance)->KindPart<RPCrosstabPart>();
  ASSERT_NE(part.values, nullptr);
  EXPECT_EQ(A(part.values->source), "sum(qty for crosstab), sum(price for crosstab)");
  // A Recordpane without crosstab object has no model.
  Compiled plain = Compile(
      "release 11.5;\nrecordpane(units=1 processing=4)\ndetail(height=20)\n"
      "table(column=(type=char(10) name=a dbname=\"a\"))\n");
  ASSERT_TRUE(plain.instance) << plain.error;
  EXPECT_EQ(rpCrosstabBuildModel(*plain.instance, u"a", u"a", u"count(a for crosstab)", &source_, nullptr), nullptr);
}

TEST(CrosstabSourceNames, SplitAtCommasAndRefuseNamesThatCannotNameAColumn) {
  // Compiles a crosstab with the given sourcenames text and returns its names joined by "|",
  // "null" when the list is refused, or the compile error. The text goes between the quotes
  // unescaped, so a case must not contain a quote itself.
  const auto names = [](const std::string& text) -> std::string {
    Compiled compiled = Compile(
        "release 11.5;\nrecordpane(units=1 processing=4)\ndetail(height=20)\n"
        "table(column=(type=char(10) name=a dbname=\"a\"))\n"
        "crosstab(band=foreground columns=\"a\" rows=\"a\" values=\"count(a for crosstab)\" "
        "sourcenames=\"" +
        text + "\")\n");
    // Kept apart from "null", so that a definition that fails to compile cannot pass for a refused
    // list.
    if (!compiled.instance) return "compile error " + compiled.error;
    const auto list = rpCrosstabSourceNames(*compiled.instance);
    if (!list) return "null";
    std::string joined;
    for (const std::u16string& name : *list) joined += (joined.empty() ? "" : "|") + A(name);
    return joined;
  };
  // The longest name accepted: 391 characters pass, and the last case adds one more and is
  // refused.
  const std::string longest(391, 'n');
  // Blanks after a comma are dropped and a trailing comma is allowed, but a blank before a comma
  // or an empty name in the middle refuses the whole list. Names keep their case, yet duplicates
  // and the refused words Data and COLUMN are found regardless of it.
  const std::pair<std::string, std::string> cases[] = {
      {"Region, product, qty", "Region|product|qty"},
      {"region,amount$, year_2", "region|amount$|year_2"},
      {"region, qty, ", "region|qty"},
      {"region ,qty", "null"},
      {"region,,qty", "null"},
      {"Region, REGION", "null"},
      {"region, Data", "null"},
      {"COLUMN", "null"},
      {"2region", "null"},
      {"a-b", "null"},
      {longest, longest},
      {longest + "n", "null"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(names(text), expected) << text;
}

// A list handed to a host holds the names until the host deletes it; deleting what the object did not hand out,
// or deleting twice, frees nothing.
TEST(CrosstabSourceNames, AHandedOutListLivesUntilTheHostDeletesIt) {
  const auto make = [](const std::string& names) {
    return Compile(
        "release 11.5;\nrecordpane(units=1 processing=4)\ndetail(height=20)\n"
        "table(column=(type=char(10) name=a dbname=\"a\"))\n"
        "crosstab(band=foreground columns=\"a\" rows=\"a\" values=\"count(a for crosstab)\" sourcenames=\"" +
        names + "\")\n");
  };
  Compiled made = make("Region, product"), foreign = make("a");
  ASSERT_TRUE(made.instance && foreign.instance);
  // The name 2x starts with a digit, so the whole list is refused and nothing is handed out. The
  // temporary instance lives until the end of this statement, long enough for the call.
  EXPECT_EQ(rpHandOutCrosstabSourceNames(*make("region, 2x").instance), nullptr);
  // Ownership moves out of the two Compiled objects here; from now on the instances are reached
  // through their handles and must be retired at the end.
  const InstanceHandle handle = AdoptInstance(std::move(made.instance)),
                       other = AdoptInstance(std::move(foreign.instance));
  RPInstance& instance = *ResolveInstance(handle);
  // Each call makes a list of its own, so deleting the first must leave the second usable.
  RPCrosstabSourceNameList* first = rpHandOutCrosstabSourceNames(instance);
  RPCrosstabSourceNameList* second = rpHandOutCrosstabSourceNames(instance);
  ASSERT_TRUE(first != nullptr && second != nullptr);
  // The host sees the handed-out pointer as the public list structure, with a count and an array
  // of UTF-16 names; the test reads it the same way.
  auto* list = reinterpret_cast<RPCrosstabSourceList*>(first);
  ASSERT_EQ(list->count, 2);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(list->names[0])), u"Region");
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(list->names[1])), u"product");
  const auto object = reinterpret_cast<::RPObject>(handle);
  // Neither a list that belongs to another object nor a null pointer may remove anything: both
  // lists are still held afterwards.
  rpDeleteCrosstabSourceList(reinterpret_cast<::RPObject>(other), list);
  rpDeleteCrosstabSourceList(object, nullptr);
  EXPECT_EQ(instance.crosstabSourceData->nameLists.size(), 2u);
  rpDeleteCrosstabSourceList(object, list);
  // The address is no longer in the object's lists, so this call must find nothing. One list
  // remaining, and that being the second, shows that no other list was freed in its place.
  rpDeleteCrosstabSourceList(object, list);
  ASSERT_EQ(instance.crosstabSourceData->nameLists.size(), 1u);
  EXPECT_EQ(instance.crosstabSourceData->nameLists.front().get(), second);
  RetireInstance(&instance);
  RetireInstance(ResolveInstance(other));
}

}  // namespace
}  // namespace rp::testing
