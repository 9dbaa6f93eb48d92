// Crosstabs generated from a crosstab definition object through the exports: the columns, names, totals, header
// values and data texts of what is generated, and that every generated definition compiles and writes itself back
// unchanged.

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/api/engine_fixture.h"
#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "engine/core/instance_table.h"
#include "engine/crosstab/crosstab_model.h"
#include "engine/data/data_buffer.h"
#include "engine/data/table_record.h"
#include "engine/expr/compile_expression.h"
#include "engine/expr/expr_context.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/crosstab_gob.h"
#include "engine/gobs/text_gob.h"
#include "engine/layout/grid_layout.h"
#include "engine/layout/object_geometry.h"
#include "platform/window/message_box.h"
#include "recordpane/crosstab.h"
#include "recordpane/recordpane.h"
#include "recordpane/window.h"
#include "support/host_text.h"

namespace rp::testing {
namespace {

// A crosstab definition over region, product, qty and price, with the rows given as a data clause.
std::string Definition(std::string_view crosstab, std::string_view rows, std::string_view recordpane = "") {
  return "release 11.5;\nrecordpane(units=1 processing=4 " + std::string(recordpane) +
         ")\nheader(height=20)\ndetail(height=20)\n"
         "table(column=(type=char(40) name=region dbname=\"t.region\") column=(type=char(40) name=product "
         "dbname=\"t.product\") column=(type=long name=qty dbname=\"t.qty\") column=(type=decimal(2) name=price "
         "dbname=\"t.price\") retrieve=\"select region, product, qty, price from t\")\n"
         "text(band=header text=\" \" x=\"1\" y=\"1\" height=\"16\" width=\"60\" name=blank_t)\n"
         "column(band=detail id=1 x=\"1\" y=\"1\" height=\"16\" width=\"60\" name=region)\n"
         "column(band=detail id=2 x=\"70\" y=\"1\" height=\"16\" width=\"60\" name=product)\n"
         "column(band=detail id=3 x=\"140\" y=\"1\" height=\"16\" width=\"60\" format=\"#,##0\" name=qty)\n"
         "column(band=detail id=4 x=\"210\" y=\"1\" height=\"16\" width=\"60\" name=price)\n"
         "crosstab(band=foreground " +
         std::string(crosstab) + ")\n" + std::string(rows) + "\n";
}

constexpr std::string_view kRows =
    "data(\"East\", \"Pen\", 3, 1.50, \"West\", \"Pen\", 4, 2.25, \"East\", \"Ink\", 5, 0.75, \"West\", \"Ink\", 6, "
    "1.00)";

class CrosstabGeneration : public EngineFixture {
 protected:
  // The definition object with a window, so that its data rows are in its Primary buffer.
  ::RPObject Open(const std::string& definition) {
    const std::u16string text = U(definition);
    RPChar error[256] = {0};
    ::RPObject object = rpCompile(R(text), error, 256, nullptr);
    EXPECT_NE(object, nullptr) << S(error) << "\n" << definition;
    handles.push_back(reinterpret_cast<InstanceHandle>(object));
    EXPECT_NE(rpCreateWindow(nullptr, nullptr, RP_WS_CHILD, 0, 0, 400, 300, H(parent), 7, nullptr, object), 0u);
    return object;
  }

  struct Generated {
    RPHwnd window = 0;
    ::RPObject object = nullptr;
    RPInstance* instance = nullptr;
  };

  Generated Generate(::RPObject definition, bool dynamic) {
    Generated made;
    made.window = dynamic ? rpCrosstabDefDynamic(definition, &made.object) : rpCrosstabDef(definition, &made.object);
    if (made.object != nullptr) {
      handles.push_back(reinterpret_cast<InstanceHandle>(made.object));
      made.instance = ResolveInstance(reinterpret_cast<InstanceHandle>(made.object));
    }
    return made;
  }

  static std::string Syntax(RPHwnd window) {
    RPChar* text = rpDescribe(window, R(u"recordpane.syntax"));
    std::string syntax = S(text);
    rpStgFree(text);
    return syntax;
  }

  // Compiles a written definition again and answers what that one writes back.
  std::string WrittenAgain(const std::string& syntax) {
    const std::u16string text = U(syntax);
    RPChar error[256] = {0};
    ::RPObject object = rpCompile(R(text), error, 256, nullptr);
    EXPECT_NE(object, nullptr) << S(error) << "\n" << syntax;
    if (object == nullptr) return {};
    handles.push_back(reinterpret_cast<InstanceHandle>(object));
    const RPHwnd window = rpCreateWindow(nullptr, nullptr, RP_WS_POPUP, 0, 0, 400, 300, 0, 0, nullptr, object);
    return Syntax(window);
  }

  static std::vector<std::string> ColumnNames(const RPInstance& instance) {
    std::vector<std::string> names;
    for (int c = 1; c < instance.table->ColumnCount(); ++c) names.push_back(S(instance.table->columns[c].name));
    return names;
  }

  // The texts of header band `band` (from 0), in object order.
  static std::vector<std::u16string> HeaderTexts(const RPInstance& instance, std::size_t band) {
    std::vector<std::u16string> texts;
    for (const auto& object : instance.headers.at(band)->objects) {
      if (object->kind == ObjectKind::Text) texts.push_back(object->KindPart<RPTextPart>().text->source);
    }
    return texts;
  }

  static RPHwnd H(platform::Hwnd window) { return static_cast<RPHwnd>(window.ToParam()); }
};

TEST_F(CrosstabGeneration, AStaticCrosstabHasAColumnPerGroupWithTotalsAndWritesItselfBack) {
  ::RPObject definition =
      Open(Definition("columns=\"region\" rows=\"product\" values=\"sum(qty for crosstab)\"", kRows));
  const Generated made = Generate(definition, false);
  ASSERT_NE(made.window, 0u);
  ASSERT_NE(made.instance, nullptr);
  EXPECT_EQ(made.instance->presentationStyle, PresentationStyle::Crosstab);
  // Groups in text order; one value, so no subtotals; the grand total is a computed field.
  EXPECT_EQ(ColumnNames(*made.instance), (std::vector<std::string>{"product", "qty", "qty_1"}));
  const RPTableRecord& table = *made.instance->table;
  EXPECT_EQ(table.columns[2].headerValues, std::vector<std::u16string>{u"East"});
  EXPECT_EQ(table.columns[3].headerValues, std::vector<std::u16string>{u"West"});
  EXPECT_EQ(table.crosstabData, std::vector<std::u16string>{u"East\tWest"});
  // Its view is reset for what it holds: a grid column per result column, its header texts stacked in it.
  ASSERT_NE(made.instance->gridLayout, nullptr);
  for (int c = 2; c <= 3; ++c) {
    const RPObjectRecord* column = table.columns[static_cast<std::size_t>(c)].columnObject;
    bool headed = false;
    for (std::size_t i = 0; i < made.instance->gridLayout->InUse(); ++i) {
      const auto& entry = made.instance->gridLayout->EntryAt(i);
      if (entry.leading != column) continue;
      for (const RPObjectRecord* stacked : entry.stacked) headed = headed || stacked->kind == ObjectKind::Text;
    }
    EXPECT_TRUE(headed) << c;
  }
  const std::string syntax = Syntax(made.window);
  EXPECT_NE(syntax.find("crosstabsum(1)"), std::string::npos) << syntax;
  EXPECT_NE(syntax.find("sum(qty for all )"), std::string::npos) << syntax;
  EXPECT_EQ(WrittenAgain(syntax), syntax);
  // The definition's blank header text went; the definition keeps its rows.
  const RPInstance& source = *ResolveInstance(reinterpret_cast<InstanceHandle>(definition));
  EXPECT_TRUE(source.headers.front()->objects.empty());
  EXPECT_EQ(source.table->primary->RowCount(), 4);
}

TEST_F(CrosstabGeneration, HeaderTextsOverColumnGroupsLookLikeTheLabelsUnderThem) {
  std::string text = Definition(
      "columns=\"region\" rows=\"product\" values=\"sum(qty for crosstab), sum(price for crosstab)\"", kRows);
  text.replace(text.find("name=blank_t)"), 13,
               "name=blank_t color=\"255\" border=\"2\" background.mode=\"0\" background.color=\"65535\" "
               "font.face=\"Tahoma\" font.height=\"-9\" font.italic=\"1\" font.underline=\"1\")");
  const Generated made = Generate(Open(text), false);
  ASSERT_NE(made.instance, nullptr);
  // Band 1 holds the field's label, band 2 the regions over their two value columns and the total labels, band 3
  // the labels that the texts above take their look from.
  ASSERT_EQ(made.instance->headers.size(), 3u);
  const std::vector<std::u16string> over = HeaderTexts(*made.instance, 1);
  EXPECT_EQ(over, (std::vector<std::u16string>{u"East", u"West", u"Total Sum Of Qty", u"Total Sum Of Price"}));
  for (std::size_t band = 0; band < 2; ++band) {
    for (const auto& object : made.instance->headers[band]->objects) {
      if (object->kind != ObjectKind::Text) continue;
      const RPTextPart& part = object->KindPart<RPTextPart>();
      const std::string shown = S(part.text->source);
      ASSERT_TRUE(part.font) << shown;
      for (const auto& [value, expected] :
           std::vector<std::pair<const AttrRef*, std::u16string>>{{&part.colour, u"255"},
                                                                  {&part.border, u"2"},
                                                                  {&part.background.colour, u"65535"},
                                                                  {&part.alignment, u"2"},
                                                                  {&part.font->italic, u"1"},
                                                                  {&part.font->underline, u"1"},
                                                                  {&part.font->face, u"Tahoma"}}) {
        ASSERT_TRUE(*value) << shown << " " << S(expected);
        EXPECT_EQ((*value)->source, expected) << shown;
      }
    }
  }
}

TEST_F(CrosstabGeneration, WithoutRowsOnlyADynamicCrosstabIsGenerated) {
  const std::string text =
      Definition("columns=\"region\" rows=\"product\" values=\"sum(qty for crosstab), count(price for crosstab)\"", "");
  ::RPObject definition = Open(text);
  EXPECT_EQ(Generate(definition, false).window, 0u);
  const Generated made = Generate(definition, true);
  ASSERT_NE(made.instance, nullptr);
  // One group of placeholder columns, named after their values, and a grand total per aggregate value.
  EXPECT_EQ(ColumnNames(*made.instance), (std::vector<std::string>{"product", "qty", "price"}));
  for (int c : {2, 3}) {
    EXPECT_EQ(made.instance->table->columns[c].headerValues, std::vector<std::u16string>{u"@region"});
  }
  EXPECT_TRUE(made.instance->table->crosstabData.empty());
  EXPECT_TRUE(static_cast<RPCrosstabPart&>(*rpFindCrosstabRecord(*made.instance)->part).dynamic);
  const std::string syntax = Syntax(made.window);
  EXPECT_NE(syntax.find("crosstab.dynamic=yes"), std::string::npos) << syntax;
  // A total of counts is their sum.
  EXPECT_NE(syntax.find("crosstabsum(2)"), std::string::npos) << syntax;
  EXPECT_EQ(WrittenAgain(syntax), syntax);
}

// Every generated name is numbered until it is free, so a row field a_1 and a value of a never share a name.
TEST_F(CrosstabGeneration, GeneratedNamesNeverRepeat) {
  const std::string sameBase =
      "release 11.5;\nrecordpane(units=1 processing=4)\ndetail(height=20)\ntable(column=(type=char(10) "
      "name=region dbname=\"t.region\") column=(type=long name=qty_1 dbname=\"t.qty_1\") column=(type=long "
      "name=qty dbname=\"t.qty\"))\ncrosstab(band=foreground columns=\"region\" rows=\"qty_1\" "
      "values=\"sum(qty for crosstab)\")\ndata(\"East\", 1, 2, \"West\", 1, 3)\n";
  const struct {
    std::string definition;
    std::vector<std::string> names;
  } cases[] = {
      {sameBase, {"qty_1", "qty", "qty_2"}},
      {Definition("columns=\"region\" rows=\"upper(product), lower(product)\" values=\"qty\"", kRows),
       {"row_column", "row_column_1", "qty", "qty_1"}},
  };
  for (const auto& c : cases) {
    ::RPObject definition = Open(c.definition);
    const Generated made = Generate(definition, false);
    ASSERT_NE(made.instance, nullptr) << c.definition;
    EXPECT_EQ(ColumnNames(*made.instance), c.names) << c.definition;
    const std::string syntax = Syntax(made.window);
    EXPECT_EQ(WrittenAgain(syntax), syntax);
  }
}

// Each total takes the aggregate of the value it shows or totals: with max(qty), a plain price and min(price),
// the group trailers total the qty columns by max and the price ones by min, and the plain values not at all.
TEST_F(CrosstabGeneration, EachTotalTakesTheAggregateOfItsValue) {
  ::RPObject definition = Open(Definition(
      "columns=\"region\" rows=\"region, product\" values=\"max(qty for crosstab), price, min(price for crosstab)\"",
      kRows));
  const Generated made = Generate(definition, false);
  ASSERT_NE(made.instance, nullptr);
  const std::string syntax = Syntax(made.window);
  std::set<std::string> seen;
  const std::regex total("expression=\"(\\w+)\\((\\w+) for group 1 ?\\)\"");
  for (auto it = std::sregex_iterator(syntax.begin(), syntax.end(), total); it != std::sregex_iterator(); ++it) {
    const std::string function = (*it)[1], name = (*it)[2];
    seen.insert(name);
    if (name.starts_with("qty") || name.find("max_qty") != std::string::npos) {
      EXPECT_EQ(function, "max") << name;
    } else if (name.find("min_price") != std::string::npos || name.starts_with("price_")) {
      EXPECT_EQ(function, "min") << name;
    }
  }
  // The rows sort on both row columns, and the outer one is sparse.
  EXPECT_NE(syntax.find("sort=\"region A, product A\""), std::string::npos) << syntax;
  EXPECT_NE(syntax.find("sparse(names=\"region\")"), std::string::npos) << syntax;
  EXPECT_FALSE(seen.contains("price")) << syntax;
  EXPECT_FALSE(seen.contains("price_2")) << syntax;
  EXPECT_TRUE(seen.contains("grand_max_qty")) << syntax;
  EXPECT_TRUE(seen.contains("grand_min_price")) << syntax;
  EXPECT_EQ(WrittenAgain(syntax), syntax);
}

// Header values are data: quotes, tildes, "@" and ")=" stay as they are in the header values, the data texts and
// the subtotal expressions; a tab becomes a blank in the tab-separated data texts only.
TEST_F(CrosstabGeneration, HeaderValuesStayData) {
  ::RPObject definition =
      Open(Definition("columns=\"region, product\" rows=\"qty\" values=\"sum(price for crosstab)\"",
                      "data(\"say ~\"hi~\"\", \"a~~b\", 1, 1.00, \"say ~\"hi~\"\", \"@x )=~\"y\", 2, 1.00, "
                      "\"q~tz\", \"t~tab\", 3, 1.00)"));
  const Generated made = Generate(definition, false);
  ASSERT_NE(made.instance, nullptr);
  const RPTableRecord& table = *made.instance->table;
  std::vector<std::vector<std::u16string>> headers;
  for (int c = 2; c < table.ColumnCount(); ++c) headers.push_back(table.columns[c].headerValues);
  EXPECT_EQ(headers, (std::vector<std::vector<std::u16string>>{
                         {u"q z", u"t ab"}, {u"say \"hi\"", u"@x )=\"y"}, {u"say \"hi\"", u"a~b"}}));
  ASSERT_EQ(table.crosstabData.size(), 2u);
  EXPECT_EQ(table.crosstabData[0], u"t ab\t@x )=\"y\ta~b");
  EXPECT_EQ(table.crosstabData[1], u"q z 1\tsay \"hi\" 2");
  // Band 1 labels the value and the column fields; band 2 heads each run of columns of one region once, and labels
  // the subtotal behind each region.
  EXPECT_EQ(HeaderTexts(*made.instance, 0), (std::vector<std::u16string>{u"Sum Of Price", u"Region", u"Product"}));
  EXPECT_EQ(HeaderTexts(*made.instance, 1),
            (std::vector<std::u16string>{u"q z", u"say \"hi\"", u"q z Sum Of Price", u"say \"hi\" Sum Of Price"}));
  // A region's header stands over the whole run of its columns, one pixel past the last, in the grid laid out.
  RPInstance& generated = *made.instance;
  RPObjectRecord* run = nullptr;
  for (const auto& object : generated.headers.at(1)->objects) {
    if (object->kind == ObjectKind::Text && object->KindPart<RPTextPart>().text->source == u"say \"hi\"") {
      run = object.get();
    }
  }
  ASSERT_NE(run, nullptr);
  RPObjectRecord& first = *table.columns[3].columnObject;
  RPObjectRecord& last = *table.columns[4].columnObject;
  EXPECT_EQ(rpGeometryValue(generated, *run, GobGeometry::X), rpGeometryValue(generated, first, GobGeometry::X));
  EXPECT_EQ(rpGeometryValue(generated, *run, GobGeometry::Width),
            rpGeometryValue(generated, last, GobGeometry::X) + rpGeometryValue(generated, last, GobGeometry::Width) -
                rpGeometryValue(generated, first, GobGeometry::X) + 1);
  const std::string syntax = Syntax(made.window);
  EXPECT_NE(syntax.find("crosstabsum(1, 2, ~\"say ~~~\"hi~~~\"~\")"), std::string::npos) << syntax;
  EXPECT_NE(syntax.find("crosstabsum(1, 2, ~\"q z~\")"), std::string::npos) << syntax;
  EXPECT_EQ(WrittenAgain(syntax), syntax);
}

// More column groups than 300 columns hold: the crosstab keeps the groups that fit and warns afterwards, unless
// the definition shows no message boxes.
TEST_F(CrosstabGeneration, TooManyColumnGroupsWarnUnlessQuiet) {
  std::string rows = "data(";
  for (int g = 0; g < 160; ++g) {
    rows += (g > 0 ? ", " : "") + fmt::format("\"r{:03}\", \"Pen\", {}, 1.00", g, g);
  }
  rows += ")";
  std::vector<std::string> boxes;
  platform::SetMessageSink([&](const platform::MessageBoxRequest& request) {
    boxes.push_back(S(std::u16string(request.text)));
    return platform::IDOK;
  });
  for (const bool quiet : {false, true}) {
    boxes.clear();
    ::RPObject definition =
        Open(Definition("columns=\"region\" rows=\"product\" values=\"sum(qty for crosstab), sum(price for crosstab)\"",
                        rows, quiet ? "nouserprompt=yes" : ""));
    const Generated made = Generate(definition, false);
    ASSERT_NE(made.instance, nullptr);
    // One row column and 149 groups of two values fit into 300 entries.
    EXPECT_EQ(made.instance->table->ColumnCount(), 300);
    EXPECT_EQ(boxes, quiet ? std::vector<std::string>{}
                           : std::vector<std::string>{"Warning: Crosstab can hold only up to 300 columns."});
  }
  platform::SetMessageSink(nullptr);
}

// The generated crosstab retrieves with the definition's statement, its argument references back in place, and
// the definition's arguments.
TEST_F(CrosstabGeneration, TheCrosstabRetrievesWithTheDefinitionsArguments) {
  std::string text = Definition("columns=\"region\" rows=\"product\" values=\"sum(qty for crosstab)\"", kRows);
  const std::string from = "retrieve=\"select region, product, qty, price from t\"";
  text.replace(text.find(from), from.size(),
               "retrieve=\"select region, product, qty, price from t where qty > :low and region in (:names)\" "
               "arguments=((\"low\", number) (\"names\", stringlist))");
  for (const bool dynamic : {false, true}) {
    const Generated made = Generate(Open(text), dynamic);
    ASSERT_NE(made.instance, nullptr);
    const std::string syntax = Syntax(made.window);
    EXPECT_NE(syntax.find("where qty > :low and region in (:names)"), std::string::npos) << syntax;
    EXPECT_NE(syntax.find("arguments=((\"low\", number), (\"names\", stringlist))"), std::string::npos) << syntax;
    EXPECT_EQ(syntax.find('\x01'), std::string::npos);
  }
}

// A row or value column takes over the code table of its source column.
TEST_F(CrosstabGeneration, ColumnsTakeTheCodeTablesOfTheirSourceColumns) {
  std::string text = Definition("columns=\"region\" rows=\"product\" values=\"sum(qty for crosstab)\"", kRows);
  const std::string product = "name=product dbname=\"t.product\"";
  text.replace(text.find(product), product.size(), product + " values=\"Pen~tP/Ink~tI/\"");
  const Generated made = Generate(Open(text), false);
  ASSERT_NE(made.instance, nullptr);
  EXPECT_EQ(made.instance->table->columns[1].values, u"Pen\tP/Ink\tI/");
  EXPECT_TRUE(made.instance->table->columns[2].values.empty());
}

TEST_F(CrosstabGeneration, ADecimalValueKeepsTheSourceColumnsPlaces) {
  ::RPObject definition =
      Open(Definition("columns=\"region\" rows=\"product\" values=\"sum(price for crosstab)\"", kRows));
  const Generated made = Generate(definition, false);
  ASSERT_NE(made.instance, nullptr);
  EXPECT_EQ(made.instance->table->columns[2].type, ColumnType::Decimal);
  EXPECT_EQ(made.instance->table->columns[2].decimals, 2);
}

TEST_F(CrosstabGeneration, NothingIsGeneratedWithoutAUsableDefinition) {
  EXPECT_EQ(rpCrosstabDef(nullptr, nullptr), 0u);
  EXPECT_EQ(rpCrosstabDefDynamic(nullptr, nullptr), 0u);
  ::RPObject unknown = reinterpret_cast<::RPObject>(1);
  ::RPObject untouched = unknown;
  ::RPObject plain = Open(Definition("columns=\"region\" rows=\"product\" values=\"nosuch(\"", kRows));
  EXPECT_EQ(rpCrosstabDef(plain, &untouched), 0u);
  EXPECT_EQ(rpCrosstabDefDynamic(plain, &untouched), 0u);
  EXPECT_EQ(untouched, unknown);
}

}  // namespace
}  // namespace rp::testing

namespace rp::testing {
namespace {

// A model as the crosstab dialog builds it from new list texts: compiled against `compileOver`'s table, with the
// previous counts, and the crosstab value numbers of the previous result's row columns and first column group.
std::unique_ptr<RPCrosstabModel> Model(RPInstance& previous, RPInstance& compileOver, std::u16string_view columns,
                                       std::u16string_view rows, std::u16string_view values,
                                       const std::vector<std::pair<int, int>>& valueNumbers, int rowCount,
                                       int valueCount) {
  auto model = std::make_unique<RPCrosstabModel>();
  model->instance = &previous;
  model->previousRowCount = static_cast<std::int16_t>(rowCount);
  model->previousValueCount = static_cast<std::int16_t>(valueCount);
  auto compile = [&](std::u16string_view text) {
    RPExprContext& context = rpBuildExprContext(compileOver);
    context.currentText = std::u16string(text);
    AttrRef list = rpCompileExpression(context, 182, false);
    context.currentText.reset();
    EXPECT_TRUE(list) << S(std::u16string(text));
    return list;
  };
  model->columns = compile(columns);
  model->rows = compile(rows);
  model->values = compile(values);
  for (const auto& [column, number] : valueNumbers) {
    previous.table->columns[static_cast<std::size_t>(column)].crosstabValue = static_cast<std::int16_t>(number);
  }
  return model;
}

std::u16string ObjectColour(const RPInstance& instance, int column) {
  const RPObjectRecord* object = instance.table->columns[static_cast<std::size_t>(column)].columnObject;
  const AttrRef& colour = static_cast<const RPColumnPart&>(*object->part).colour;
  return colour ? colour->source : u"";
}

// A regenerated static crosstab: every value column of every group that stands for a value of the previous
// definition takes the look and the decimal places of that value's previous column.
TEST_F(CrosstabGeneration, AModifiedStaticCrosstabKeepsTheLookAndPlacesOfItsValues) {
  ::RPObject definition =
      Open(Definition("columns=\"region\" rows=\"product\" values=\"sum(price for crosstab)\"", kRows));
  const Generated previous = Generate(definition, false);
  ASSERT_NE(previous.instance, nullptr);
  RPInstance& source = *ResolveInstance(reinterpret_cast<InstanceHandle>(definition));
  previous.instance->table->columns[2].columnObject->KindPart<RPColumnPart>().colour.reset();
  ASSERT_EQ(rpModify(previous.window, R(u"price.color=\"255\"")), nullptr);
  // The value stays; a second value comes after it.
  auto model = Model(*previous.instance, source, u"region", u"product",
                     u"sum(price for crosstab), sum(qty for crosstab)", {{1, 1}, {2, 2}}, 1, 1);
  ::RPObject made = nullptr;
  const RPHwnd window =
      rpCrosstabModifyStatic(definition, &made, reinterpret_cast<RPCrosstabModelRef>(model.get()), definition);
  ASSERT_NE(made, nullptr);
  handles.push_back(reinterpret_cast<InstanceHandle>(made));
  const RPInstance& regenerated = *ResolveInstance(reinterpret_cast<InstanceHandle>(made));
  EXPECT_EQ(ColumnNames(regenerated), (std::vector<std::string>{"product", "price", "qty", "price_1", "qty_1"}));
  for (int c : {2, 4}) {
    EXPECT_EQ(regenerated.table->columns[c].type, ColumnType::Decimal) << c;
    EXPECT_EQ(regenerated.table->columns[c].decimals, 2) << c;
    EXPECT_EQ(S(ObjectColour(regenerated, c)), "255") << c;
  }
  EXPECT_EQ(S(ObjectColour(regenerated, 3)), "");
  // The crosstab object took over the model's lists.
  EXPECT_EQ(static_cast<RPCrosstabPart&>(*rpFindCrosstabRecord(source)->part).values, model->values);
  const std::string syntax = Syntax(window);
  EXPECT_EQ(WrittenAgain(syntax), syntax);
}

// A regenerated dynamic crosstab: value columns that stand for previous values keep their previous names, in the
// new order; the regeneration writes no dynamic setting of its own (its style text carries it).
TEST_F(CrosstabGeneration, AModifiedDynamicCrosstabKeepsTheNamesOfItsValues) {
  ::RPObject definition = Open(
      Definition("columns=\"region\" rows=\"product\" values=\"sum(qty for crosstab), sum(price for crosstab)\"", ""));
  const Generated previous = Generate(definition, true);
  ASSERT_NE(previous.instance, nullptr);
  previous.instance->table->columns[2].name = u"units";
  previous.instance->table->columns[3].name = u"money";
  RPInstance& source = *ResolveInstance(reinterpret_cast<InstanceHandle>(definition));
  auto model = Model(*previous.instance, source, u"region", u"product",
                     u"sum(price for crosstab), sum(qty for crosstab)", {{1, 1}, {2, 3}, {3, 2}}, 1, 2);
  ::RPObject made = nullptr;
  const RPHwnd window = rpCrosstabModifyDynamic(definition, &made, reinterpret_cast<RPCrosstabModelRef>(model.get()));
  ASSERT_NE(made, nullptr);
  handles.push_back(reinterpret_cast<InstanceHandle>(made));
  const RPInstance& regenerated = *ResolveInstance(reinterpret_cast<InstanceHandle>(made));
  EXPECT_EQ(ColumnNames(regenerated), (std::vector<std::string>{"product", "money", "units"}));
  EXPECT_EQ(regenerated.table->columns[2].type, ColumnType::Decimal);
  const std::string syntax = Syntax(window);
  EXPECT_NE(syntax.find("crosstab.dynamic=yes"), std::string::npos);
  EXPECT_EQ(WrittenAgain(syntax), syntax);
}

// A window-less definition regenerates a window-less crosstab: while window-less objects get no window, there is
// no window, but the new object is handed over.
TEST_F(CrosstabGeneration, AWindowlessDefinitionRegeneratesAWindowlessCrosstab) {
  struct NoWindowlessWindows {
    int32_t before = rpSetDataStoreHWndBehavior(0);
    ~NoWindowlessWindows() { rpSetDataStoreHWndBehavior(before); }
  } noWindows;
  const std::u16string text = U(Definition("columns=\"region\" rows=\"product\" values=\"sum(qty for crosstab)\"", ""));
  ::RPObject definition = rpCompile(R(text), nullptr, 0, nullptr);
  ASSERT_NE(definition, nullptr);
  handles.push_back(reinterpret_cast<InstanceHandle>(definition));
  EXPECT_EQ(rpCreateWindow(nullptr, nullptr, RP_WS_CHILD | RP_STYLE_WINDOWLESS, 0, 0, 400, 300, H(parent), 7, nullptr,
                           definition),
            0u);
  const Generated previous = Generate(definition, true);
  ASSERT_NE(previous.instance, nullptr);
  RPInstance& source = *ResolveInstance(reinterpret_cast<InstanceHandle>(definition));
  auto model =
      Model(*previous.instance, source, u"region", u"product", u"sum(qty for crosstab)", {{1, 1}, {2, 2}}, 1, 1);
  ::RPObject made = nullptr;
  EXPECT_EQ(rpCrosstabModifyDynamic(definition, &made, reinterpret_cast<RPCrosstabModelRef>(model.get())), 0u);
  ASSERT_NE(made, nullptr);
  handles.push_back(reinterpret_cast<InstanceHandle>(made));
  const RPInstance& regenerated = *ResolveInstance(reinterpret_cast<InstanceHandle>(made));
  EXPECT_TRUE(regenerated.style.Has(InstanceStyle::Windowless));
  EXPECT_EQ(ColumnNames(regenerated), (std::vector<std::string>{"product", "qty"}));
}

}  // namespace
}  // namespace rp::testing
