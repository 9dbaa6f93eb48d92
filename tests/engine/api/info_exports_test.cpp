/*
 * These tests call the exported rpInfo functions the way a design tool would: listing function
 * templates, checking expressions, collecting resource names and walking a report definition. Most
 * compile a definition text, adopt the instance and open an RPInfoScan on it with rpInfoBegin. The
 * scan carries the cursors: a region has to be fetched before its objects, and each object handle
 * is then passed to the record function of its kind. rpInfoEnd closes the scan, after which it
 * answers nothing and its object handles count as foreign. Lists and template texts go back to the
 * engine through their own free functions.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/api/engine_fixture.h"
#include "engine/core/instance_table.h"
#include "engine/crosstab/crosstab_source.h"
#include "engine/expr/function_templates.h"
#include "engine/gobs/object_record.h"
#include "platform/controls/controls.h"
#include "platform/controls/list_box_control.h"
#include "recordpane/info.h"
#include "recordpane/recordpane.h"
#include "runtime/files/text_encoding.h"
#include "support/compile_fixture.h"

namespace rp::testing {
namespace {

// Adds compiled definitions to the engine fixture. AdoptDefinition yields a handle, which the
// tests compare with 0 to detect a definition that did not compile.
class InfoDoors : public EngineFixture {
 protected:
  InstanceHandle AdoptDefinition(std::string_view definition) { return AdoptCompiled(definition, handles); }
};

// Fetches the templates for one range as UTF-8. The engine allocates each text, so each is copied
// and then given back with rpStgFree.
std::vector<std::string> Templates(int16_t range) {
  // rpInfoFunctions is told no capacity, so the list must have room for the full
  // RP_INFO_FUNCTION_COUNT entries.
  std::vector<RPChar*> list(RP_INFO_FUNCTION_COUNT, nullptr);
  int32_t count = 0;
  rpInfoFunctions(nullptr, 0, range, &count, list.data());
  EXPECT_EQ(count, RP_INFO_FUNCTION_COUNT);
  std::vector<std::string> texts;
  for (RPChar* text : list) {
    texts.push_back(A(reinterpret_cast<const char16_t*>(text)));
    rpStgFree(text);
  }
  return texts;
}

TEST_F(InfoDoors, FunctionTemplatesNameBuiltInFunctionsAndCarryTheRange) {
  for (const std::u16string_view functionTemplate : rpFunctionTemplateTable()) {
    EXPECT_NE(rpFunctionTemplateOpcode(functionTemplate), 175) << A(functionTemplate);
  }
  const std::vector<std::string> all = Templates(0);
  EXPECT_EQ(all.front(), "abs( x )");
  EXPECT_EQ(all.back(), "year( d )");
  // The range changes just the end of an aggregate's template: 0 and -4 give "for all", -2 "for
  // page", -3 "for crosstab", and a positive number that group, so 3 gives "for group 3".
  // Templates such as abs have no range.
  EXPECT_EQ(all[6], "avg( #x for all )");
  EXPECT_EQ(Templates(-4)[6], "avg( #x for all )");
  EXPECT_EQ(Templates(-2)[6], "avg( #x for page )");
  EXPECT_EQ(Templates(-3)[13], "count( #x for crosstab )");
  EXPECT_EQ(Templates(3)[83], "percent( #x for group 3)");

  // Into a list box, at its end; with neither a list box nor a list nothing is stored.
  platform::RegisterControlClasses();
  const platform::Hwnd box =
      platform::CreateWindowEx(0, platform::kListBoxClassName, u"", platform::WS_CHILD, 0, 0, 100, 100, parent, 5);
  // An entry already in the box shows that the templates are appended: 1 + 124 makes 125, and
  // "abs( x )" lands at index 1 instead of 0.
  platform::SendMessage(box, platform::LB_ADDSTRING, 0, reinterpret_cast<platform::LParam>(u"first"));
  int32_t count = -1;
  rpInfoFunctions(nullptr, H(box), 0, &count, nullptr);
  EXPECT_EQ(count, 124);
  EXPECT_EQ(platform::SendMessage(box, platform::LB_GETCOUNT), 125);
  EXPECT_EQ(A(platform::ListBoxText(box, 1)), "abs( x )");
  // Set back to -1 because the previous call stored 124; the value must survive a call that has
  // nowhere to put its texts.
  count = -1;
  rpInfoFunctions(nullptr, 0, 0, &count, nullptr);
  EXPECT_EQ(count, -1);
}

TEST_F(InfoDoors, AFilterIsATrueFalseExpressionWithoutAggregates) {
  const InstanceHandle handle = AdoptDefinition(
      "release 11.5;\nrecordpane(units=1 processing=0)\nheader(height=0)\ndetail(height=20)\nsummary(height=0)\n"
      "footer(height=0)\ntable(column=(type=decimal(2) name=Price dbname=\"price\")\n"
      " column=(type=char(10) name=Kind dbname=\"kind\"))\n");
  ASSERT_NE(handle, 0u);
  // One filter text with its expected result. An empty error means that no reason is given, and a
  // null error accepts any reason that is not empty.
  struct Case {
    const char16_t* text;
    int32_t verified;
    const char* error;
  };
  const Case cases[] = {
      {u"price > 1 and kind = 'a'", 1, ""},
      {u"sum(price for all) > 1", 0, "Expression cannot contain an aggregate function."},
      {u"price + 1", 0, "Expression does not evaluate to true/false."},
      {u"price >", 0, nullptr},  // the compiler's own text
  };
  for (const Case& c : cases) {
    // Cleared for each case, so a reason left by the previous text cannot be taken for this one's.
    RPChar error[300] = {0};
    EXPECT_EQ(rpInfoVerifyFilter(O(handle), reinterpret_cast<const RPChar*>(c.text), error, 300), c.verified)
        << A(c.text);
    const std::string reason = A(reinterpret_cast<const char16_t*>(error));
    if (c.error != nullptr) {
      EXPECT_EQ(reason, c.error) << A(c.text);
    } else {
      EXPECT_FALSE(reason.empty()) << A(c.text);
    }
  }
  // Without an object the result is -5, which a caller can tell from the 0 of a rejected text. The
  // text itself would be a valid filter, and the absent error buffer does no harm.
  EXPECT_EQ(rpInfoVerifyFilter(nullptr, reinterpret_cast<const RPChar*>(u"1 = 1"), nullptr, 0), -5);
}

TEST_F(InfoDoors, TextsAreCheckedOverTheColumnsTheEditorLists) {
  // Here the caller supplies the columns, and no instance is involved. "Price" is found as price
  // and as PRICE, so names match without regard to case. The entry without a name counts towards
  // columnCount but must not upset the check.
  const RPInfoCheckColumn columns[] = {{reinterpret_cast<const RPChar*>(u"Price"), 10, 12},
                                       {reinterpret_cast<const RPChar*>(u"kind"), 1, 10},
                                       {nullptr, 2, 5}};
  // Both checks run over the same text, since a computed expression may be anything that compiles,
  // whereas a filter must also be true/false and free of aggregates. "price * 2" therefore gives 1
  // and 0.
  struct Case {
    const char16_t* text;
    int32_t compute, filter;
    const char* filterError;  // null: any reason
  };
  const Case cases[] = {
      {u"price * 2", 1, 0, "Expression does not evaluate to true/false."},
      {u"PRICE > 1 and kind = 'a'", 1, 1, ""},
      {u"sum(price for all) > 1", 1, 0, "Expression cannot contain an aggregate function."},
      {u"nosuch + 1", 0, 0, nullptr},
      {u"price >", 0, 0, nullptr},
  };
  for (const Case& c : cases) {
    RPInfoCheck check{};
    check.text = reinterpret_cast<const RPChar*>(c.text);
    check.columnCount = 3;
    check.columns = columns;
    EXPECT_EQ(rpInfoVerifyCompute(&check), c.compute) << A(c.text);
    // Must be read before the filter check, which writes its own reason into the same buffer.
    EXPECT_EQ(check.error[0] == 0, c.compute == 1) << A(c.text);
    // The second call reuses the structure, so it has to replace the earlier outcome: for "price *
    // 2" the empty error becomes the true/false message.
    EXPECT_EQ(rpInfoVerifyFilterCheck(&check), c.filter) << A(c.text);
    const std::string reason = A(reinterpret_cast<const char16_t*>(check.error));
    if (c.filterError != nullptr) {
      EXPECT_EQ(reason, c.filterError) << A(c.text);
    } else {
      EXPECT_FALSE(reason.empty()) << A(c.text);
    }
    EXPECT_EQ(check.errorPosition, 0);
  }
  // A missing structure counts as a failed check and gives 0, unlike the -5 of rpInfoVerifyFilter
  // without an object.
  EXPECT_EQ(rpInfoVerifyCompute(nullptr), 0);
}

// Copies a list into strings. A null list gives an empty vector, which lets a refused statement be
// compared with a case that expects no arguments.
std::vector<std::string> Texts(const RPInfoList* list) {
  std::vector<std::string> texts;
  for (int32_t i = 0; list != nullptr && i < list->count; ++i) {
    texts.push_back(A(reinterpret_cast<const char16_t*>(list->items[i])));
  }
  return texts;
}

TEST_F(InfoDoors, AStatementIsCheckedAndListsItsArgumentTexts) {
  const RPInfoCheckColumn columns[] = {{reinterpret_cast<const RPChar*>(u"Price"), 10, 12},
                                       {reinterpret_cast<const RPChar*>(u"kind"), 1, 10}};
  // A statement is a list of expressions separated by commas. Blanks around an argument are
  // dropped, and a comma inside quotes does not split: 'a, b' + kind stays one argument. One bad
  // argument, such as nosuch, refuses the whole statement.
  struct Case {
    const char16_t* text;
    std::vector<std::string> arguments;  // empty: refused
  };
  const Case cases[] = {
      {u"price * 2, kind ,  'a, b' + kind", {"price * 2", "kind", "'a, b' + kind"}},
      {u"upper(kind)", {"upper(kind)"}},
      {u"price, nosuch", {}},
      {u"price +", {}},
      {u"", {}},
  };
  for (const Case& c : cases) {
    RPInfoCheck check{};
    check.text = reinterpret_cast<const RPChar*>(c.text);
    check.columnCount = 2;
    check.columns = columns;
    const RPInfoList* list = rpInfoVerifyStmt(&check);
    EXPECT_EQ(Texts(list), c.arguments) << A(c.text);
    // Exactly one of the two is present, a list or a reason, so a caller may test either.
    EXPECT_EQ(list == nullptr, check.error[0] != 0) << A(c.text);
    // Reached for refused texts as well, where the list is null.
    rpInfoListFree(list);
    // Parsing takes the same structure and must agree with the check above: a statement handle
    // just where a list was returned, and a reason otherwise.
    RPInfoStatement statement = rpInfoParseStmt(&check);
    EXPECT_EQ(statement != nullptr, !c.arguments.empty()) << A(c.text);
    EXPECT_EQ(statement == nullptr, check.error[0] != 0) << A(c.text);
    rpInfoStatementFree(statement);
  }
  // With no columns supplied the empty text is refused by itself, with a fixed message.
  RPInfoCheck empty{};
  empty.text = reinterpret_cast<const RPChar*>(u"");
  EXPECT_EQ(rpInfoVerifyStmt(&empty), nullptr);
  EXPECT_EQ(A(reinterpret_cast<const char16_t*>(empty.error)), "Expression is not valid.");
  EXPECT_EQ(rpInfoVerifyStmt(nullptr), nullptr);
  // What the engine did not hand out is left alone.
  RPInfoList own{0, nullptr};
  rpInfoListFree(&own);
  rpInfoListFree(nullptr);
  rpInfoStatementFree(reinterpret_cast<RPInfoStatement>(&own));
}

TEST_F(InfoDoors, ResourceNamesListWhatAStoredObjectNeeds) {
  // The process id keeps test runs that share the temporary directory apart.
  const std::filesystem::path library =
      std::filesystem::path(::testing::TempDir()) / ("rp-info-resources-" + std::to_string(getpid()));
  std::filesystem::create_directories(library);
  // The stream is a temporary that closes at the end of this statement, so the file is complete on
  // disk before the library is read.
  std::ofstream(library / "shop.rps")
      << "release 11.5;\nrecordpane(units=1 processing=0)\nheader(height=40)\ndetail(height=80)\n"
         "summary(height=0)\nfooter(height=30)\n"
         "table(column=(type=long name=id dbname=\"id\") column=(type=long name=product dbname=\"product\"))\n"
         "group(level=1 header.height=20 trailer.height=20 by=(\"id\"))\n"
         "bitmap(name=logo band=header x=\"0\" y=\"0\" width=\"30\" height=\"30\" filename=\"logo.png\")\n"
         "column(name=product band=detail id=2 x=\"0\" y=\"0\" width=\"40\" height=\"17\" "
         "ddrp.name=dd_product ddrp.displaycolumn=name ddrp.datacolumn=id)\n"
         "report(name=lines band=detail x=\"0\" y=\"20\" width=\"200\" height=\"40\" dataobject=\"order-lines\")\n"
         "bitmap(name=stamp band=footer x=\"0\" y=\"0\" width=\"30\" height=\"30\" "
         "filename=\"stamp.png\tif(id > 1, 'a.png', 'b.png')\")\n"
         "bitmap(name=again band=header.1 x=\"0\" y=\"0\" width=\"30\" height=\"30\" filename=\"logo.png\")\n";
  const std::u16string folder = runtime::Utf8ToUtf16(library.string());
  // The object is looked up by folder and name, without its extension. Pictures are listed by file
  // name, and the stamp's entry ends at the tab, so the expression behind it adds no names. The
  // drop-down dd_product and the nested report order-lines are objects themselves and get ".rpo"
  // appended.
  const RPInfoList* names = rpInfoResourceNames(nullptr, nullptr, reinterpret_cast<const RPChar*>(folder.c_str()),
                                                reinterpret_cast<const RPChar*>(u"shop"));
  // Header, footer, detail, then the group's bands; a name used twice is listed twice.
  EXPECT_EQ(Texts(names),
            (std::vector<std::string>{"logo.png", "stamp.png", "dd_product.rpo", "order-lines.rpo", "logo.png"}));
  rpInfoListFree(names);
  const RPInfoList* none = rpInfoResourceNames(nullptr, nullptr, reinterpret_cast<const RPChar*>(folder.c_str()),
                                               reinterpret_cast<const RPChar*>(u"nosuch"));
  // An object that cannot be found gives an empty list, not null, and that list has to be freed
  // too.
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->count, 0);
  rpInfoListFree(none);
  std::filesystem::remove_all(library);
}

// A design tool's walk: two headers, two groups, a blob column between the others, and objects of several kinds.
constexpr const char* kWalked =
    "release 11.5;\nrecordpane(units=1 processing=0)\nheader[1](height=11)\nheader[2](height=12 "
    "pointer=\"HyperLink!\")\n"
    "detail(height=20 color=\"255\")\nsummary(height=3)\nfooter(height=4)\n"
    "table(column=(type=char(10) name=Kind dbname=\"kind\" key=yes initial=\"a&b\")\n"
    " column=(type=decimal(2) name=Price dbname=\"price\" validation=\"price > 0\")\n"
    " column=(type=blob name=Photo dbname=\"photo\")\n"
    " column=(type=long name=Id dbname=\"id\"))\n"
    "group(level=1 header.height=5 trailer.height=6 by=(\"kind\") newpage=yes)\n"
    "group(level=2 header.height=7 trailer.height=8 by=(\"price\" \"id\") sort=\"price D\")\n"
    "text(name=Caption band=header[1] x=\"1\" y=\"2\" width=\"30\" height=\"9\" text=\"Kase & Brot\tx\"\n"
    " tooltip.maxwidth=\"200\" font.face=\"Liberation Sans\" moveable=1 html.link=\"'a.html'\"\n"
    " html.linkargs=\"k='kind'\")\n"
    "column(name=Id band=detail id=4 x=\"if(id > 1, 5, 6)\" y=\"0\" width=\"40\" height=\"17\" criteria.required=yes)\n"
    "compute(name=Total band=summary x=\"0\" y=\"0\" width=\"40\" height=\"3\" expression=\"price\")\n"
    "line(name=Rule band=footer x1=\"0\" y1=\"1\" x2=\"90\" y2=\"1\" pen.width=\"2\")\n"
    "roundrectangle(name=Box band=footer x=\"0\" y=\"0\" width=\"9\" height=\"4\" ellipsewidth=\"3\" "
    "ellipseheight=\"2\""
    " brush.color=\"65280\")\n";

std::string Text(const RPChar* text) {
  return text != nullptr ? runtime::Utf16ToUtf8(reinterpret_cast<const char16_t*>(text)) : std::string("<none>");
}

// Tests that open a scan. Each call of Walked compiles and adopts a new instance, so two calls
// give two objects with equal contents.
class InfoScan : public InfoDoors {
 protected:
  ::RPObject Walked() { return O(AdoptDefinition(kWalked)); }
};

TEST_F(InfoScan, RegionsComeInDisplayOrderWithTheirGroupSettings) {
  RPInfoScan scan;
  rpInfoBegin(Walked(), &scan);
  // Headers are numbered from 0 and group bands from 1. Trailers are numbered in display order,
  // which is the reverse of the levels: trailer 1 closes level 2 (height 8), and trailer 2 closes
  // level 1 (height 6).
  struct Expected {
    int16_t kind, index;
    int32_t height;
    std::string by;
    int32_t newPage;
  };
  const Expected expected[] = {
      {RP_INFO_REGION_HEADER, 0, 11, "", 0},
      {RP_INFO_REGION_HEADER, 1, 12, "", 0},
      {RP_INFO_REGION_GROUP_HEADER, 1, 5, "kind", 1},
      {RP_INFO_REGION_GROUP_HEADER, 2, 7, "price id", 0},
      {RP_INFO_REGION_DETAIL, 0, 20, "", 0},
      {RP_INFO_REGION_GROUP_TRAILER, 1, 8, "price id", 0},
      {RP_INFO_REGION_GROUP_TRAILER, 2, 6, "kind", 1},
      {RP_INFO_REGION_SUMMARY, 0, 3, "", 0},
      {RP_INFO_REGION_FOOTER, 0, 4, "", 0},
  };
  RPInfoRegion region;
  std::size_t n = 0;
  for (int32_t more = rpInfoRegionFirst(&scan, &region); more == 1; more = rpInfoRegionNext(&scan, &region), ++n) {
    // An assertion that stops the test, since a surplus region would otherwise read past the end
    // of the expected table.
    ASSERT_LT(n, std::size(expected));
    const Expected& e = expected[n];
    EXPECT_EQ(region.kind, e.kind) << n;
    EXPECT_EQ(region.index, e.index) << n;
    EXPECT_EQ(region.height, e.height) << n;
    std::string by;
    // Joins the grouping columns with blanks, so level 2 with "price" and "id" compares as "price
    // id".
    for (int16_t i = 0; i < region.byCount; ++i) by += (i > 0 ? " " : "") + Text(region.by[i]);
    EXPECT_EQ(by, e.by) << n;
    EXPECT_EQ(region.newPage, e.newPage) << n;
    // The sort is reported with the header of level 2 and not with its trailer, although both
    // carry the same grouping columns.
    if (region.kind == RP_INFO_REGION_GROUP_HEADER && region.index == 2) {
      ASSERT_NE(region.sort, nullptr);
      ASSERT_EQ(region.sort->count, 1);
      EXPECT_EQ(Text(region.sort->keys[0].text), "price D");
      // The key keeps the group's sort text whole, "price D", next to the direction 'a'.
      EXPECT_EQ(region.sort->keys[0].direction, 'a');
    } else {
      EXPECT_EQ(region.sort, nullptr) << n;
    }
  }
  EXPECT_EQ(n, std::size(expected));
  EXPECT_EQ(rpInfoRegionNext(&scan, &region), 0) << "the cursor stays at the end";
  // Starting again rewinds the cursor from the end; the second region is then header[2], the one
  // with a pointer setting.
  ASSERT_EQ(rpInfoRegionFirst(&scan, &region), 1);
  ASSERT_EQ(rpInfoRegionNext(&scan, &region), 1);
  EXPECT_EQ(Text(region.pointer), "HyperLink!");
  rpInfoEnd(&scan);
}

TEST_F(InfoScan, ColumnsBehindABlobColumnAreStillListed) {
  RPInfoScan scan;
  rpInfoBegin(Walked(), &scan);
  RPInfoTableColumn column;
  std::vector<std::string> seen;
  // Each entry reads name/number/type/length. The blob column Photo is left out but keeps its
  // number, so the sequence goes 1, 2, 4; a walk that ended at the blob would lose id.
  for (int32_t more = rpInfoGetFirstColumn(&scan, &column); more == 1; more = rpInfoGetNextColumn(&scan, &column)) {
    seen.push_back(Text(column.name) + "/" + std::to_string(column.number) + "/" + std::to_string(column.type) + "/" +
                   std::to_string(column.length));
    if (column.number == 1) {
      EXPECT_EQ(column.key, 1);
      EXPECT_EQ(Text(column.initial), "a&b");
      EXPECT_EQ(Text(column.dbName), "kind");
    }
    if (column.number == 2) {
      EXPECT_EQ(column.decimals, 2);
      EXPECT_EQ(Text(column.validation), "price > 0");
    }
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"kind/1/1/10", "price/2/10/16", "id/4/12/4"}));
  rpInfoEnd(&scan);
}

TEST_F(InfoScan, EachKindsRecordCarriesItsSettingsAndAnotherKindOnlyZeroFills) {
  RPInfoScan scan;
  rpInfoBegin(Walked(), &scan);
  RPInfoRegion region;
  std::vector<RPInfoObject> objects;
  // The object calls refer to the region fetched last, so the inner loop must run before the next
  // region is requested. Across the bands this gives caption, id, total, rule and box.
  for (int32_t more = rpInfoRegionFirst(&scan, &region); more == 1; more = rpInfoRegionNext(&scan, &region)) {
    for (RPInfoObject o = rpInfoGetFirstObject(&scan); o != nullptr; o = rpInfoGetNextObject(&scan)) {
      objects.push_back(o);
    }
  }
  ASSERT_EQ(objects.size(), 5u);
  std::vector<int32_t> kinds;
  for (RPInfoObject o : objects) kinds.push_back(rpInfoGetObjectType(&scan, o));
  EXPECT_EQ(kinds, (std::vector<int32_t>{RP_INFO_KIND_TEXT, RP_INFO_KIND_COLUMN, RP_INFO_KIND_COMPUTE,
                                         RP_INFO_KIND_LINE, RP_INFO_KIND_ROUNDRECT}));
  // The address of a local variable stands for a handle the scan did not give out. It has to be
  // rejected by lookup, because reading through it would treat an int as an object.
  int forged = 0;
  EXPECT_EQ(rpInfoGetObjectType(&scan, reinterpret_cast<RPInfoObject>(&forged)), -1);

  RPInfoTextRecord text;
  rpInfoText(&scan, objects[0], &text);
  EXPECT_EQ(Text(text.name), "caption");
  EXPECT_EQ(Text(text.text), "Kase & Brot\tx");
  EXPECT_EQ(Text(text.x), "1");
  EXPECT_EQ(Text(text.font.face), "Liberation Sans");
  EXPECT_EQ(Text(text.tooltip.maxWidth), "200");
  // The definition sets a width for the tooltip but no icon, and a setting that is absent comes
  // back as null.
  EXPECT_EQ(text.tooltip.icon, nullptr);
  EXPECT_EQ(text.moveable, 1);
  EXPECT_EQ(text.resizeable, 0);
  EXPECT_EQ(Text(text.html.link), "'a.html'");
  ASSERT_NE(text.html.arguments, nullptr);
  ASSERT_EQ(text.html.arguments->count, 1);
  // The link argument k='kind' is split into name and expression, joined by a tab, with the quotes
  // removed.
  EXPECT_EQ(Text(text.html.arguments->items[0]), "k\tkind");

  RPInfoColumnRecord column;
  rpInfoColumn(&scan, objects[1], &column);
  EXPECT_EQ(Text(column.x), "if(id > 1, 5, 6)");
  EXPECT_EQ(column.id, 4);
  // The definition gives id=4 and no tab sequence, so 4 * 10 = 40 is reported.
  EXPECT_EQ(column.tabSequence, 40) << "no tab sequence: id times 10";
  EXPECT_EQ(column.bits, 0x80);

  RPInfoComputeRecord compute;
  rpInfoCompute(&scan, objects[2], &compute);
  EXPECT_EQ(Text(compute.expression), "price");
  EXPECT_EQ(compute.resultType, 10) << "a decimal";

  RPInfoLineRecord line;
  rpInfoLine(&scan, objects[3], &line);
  EXPECT_EQ(Text(line.x2), "90");
  EXPECT_EQ(Text(line.pen.width), "2");

  RPInfoShapeRecord box;
  rpInfoRoundRect(&scan, objects[4], &box);
  EXPECT_EQ(Text(box.ellipseWidth), "3");
  EXPECT_EQ(Text(box.brushColour), "65280");

  // Another kind's function, or a forged object: the record is only zero-filled.
  RPInfoTextRecord zero;
  // Filled with a pattern first, so the zeros found afterwards must come from the call and not
  // from memory that happened to be clear.
  std::memset(&text, 0x5A, sizeof text);
  std::memset(&zero, 0, sizeof zero);
  rpInfoText(&scan, objects[1], &text);
  EXPECT_EQ(std::memcmp(&text, &zero, sizeof text), 0);
  std::memset(&box, 0x5A, sizeof box);
  // A rectangle and a round rectangle share one record type but count as different kinds, so the
  // ellipse width of 3 is not delivered here.
  rpInfoRect(&scan, objects[4], &box);
  EXPECT_EQ(box.ellipseWidth, nullptr);
  rpInfoEnd(&scan);
}

TEST_F(InfoScan, ButtonGroupBoxBlobAndNestedReportRecords) {
  const InstanceHandle handle = AdoptDefinition(
      "release 11.5;\nrecordpane(units=1 processing=0)\nheader(height=0)\ndetail(height=90)\nsummary(height=0)\n"
      "footer(height=0)\ntable(column=(type=long name=id dbname=\"id\" key=yes)\n"
      " column=(type=char(10) name=a dbname=\"a\") column=(type=blob name=pic dbname=\"t.pic\"))\n"
      "button(name=go band=detail x=\"1\" y=\"2\" width=\"30\" height=\"20\" text=\"Go\" action=\"10\" enabled=no)\n"
      "groupbox(name=box band=detail x=\"1\" y=\"1\" width=\"5\" height=\"5\" text=\"Stock\" resizeable=1)\n"
      "tableblob(name=pic band=detail id=3 x=\"200\" y=\"4\" width=\"30\" height=\"20\" table=\"t\" "
      "keyclause=\"id = :id\" clientname=\"'viewer'\" oleclass=\"Paint.Picture\")\n"
      "report(name=lines band=detail x=\"0\" y=\"70\" width=\"300\" height=\"10\" dataobject=\"lines\" "
      "nest_arguments=((\"a\"),(\"'x'\")) criteria=\"a = 1\")\n");
  ASSERT_NE(handle, 0u);
  RPInfoScan scan;
  rpInfoBegin(O(handle), &scan);
  RPInfoRegion region;
  // Regions of height 0 are delivered too: the empty header comes first, and the detail band is
  // the second region.
  ASSERT_EQ(rpInfoRegionFirst(&scan, &region), 1);
  ASSERT_EQ(rpInfoRegionNext(&scan, &region), 1);
  ASSERT_EQ(region.kind, RP_INFO_REGION_DETAIL);
  std::vector<RPInfoObject> objects;
  for (RPInfoObject o = rpInfoGetFirstObject(&scan); o != nullptr; o = rpInfoGetNextObject(&scan)) objects.push_back(o);
  ASSERT_EQ(objects.size(), 4u);

  RPInfoButtonRecord button;
  rpInfoButton(&scan, objects[0], &button);
  EXPECT_EQ(Text(button.name), "go");
  EXPECT_EQ(Text(button.action), "10");
  EXPECT_EQ(Text(button.text), "Go");
  EXPECT_EQ(button.enabled, 0);
  RPInfoGroupBoxRecord box;
  rpInfoGroupBox(&scan, objects[1], &box);
  EXPECT_EQ(Text(box.text), "Stock");
  EXPECT_EQ(box.resizeable, 1);
  RPInfoBlobRecord blob;
  rpInfoBlob(&scan, objects[2], &blob);
  EXPECT_EQ(Text(blob.table), "t");
  EXPECT_EQ(Text(blob.keyClause), "id = :id");
  // The blob object itself names no database column; the text comes from table column 3, to which
  // its id refers.
  EXPECT_EQ(Text(blob.dbName), "t.pic");
  EXPECT_EQ(Text(blob.oleClass), "Paint.Picture");
  RPInfoReportRecord report;
  rpInfoReport(&scan, objects[3], &report);
  EXPECT_EQ(Text(report.dataObject), "lines");
  EXPECT_EQ(Text(report.criteria), "a = 1");
  ASSERT_NE(report.nestArguments, nullptr);
  // The definition nests one list per argument, and the record flattens them. The outer quotes go,
  // so "a" becomes a, while the inner quotes of 'x' belong to the expression and stay.
  ASSERT_EQ(report.nestArguments->count, 2);
  EXPECT_EQ(Text(report.nestArguments->items[0]), "a");
  EXPECT_EQ(Text(report.nestArguments->items[1]), "'x'");
  // The definition does not mention this setting, so 1 is its default.
  EXPECT_EQ(report.trailFooter, 1);

  // The crosstab record writes only its own fields: the caller's other bytes stay.
  RPInfoCrosstabRecord crosstab;
  // Filled with a pattern and copied, so that a single written byte would show. Unlike the other
  // record functions, this one does not zero-fill when it does not apply.
  std::memset(&crosstab, 0x5A, sizeof crosstab);
  const RPInfoCrosstabRecord before = crosstab;
  rpInfoCrosstab(&scan, objects[0], &crosstab);
  EXPECT_EQ(std::memcmp(&crosstab, &before, sizeof crosstab), 0) << "not a crosstab: nothing written";
  rpInfoEnd(&scan);
}

// The units of an argument entry's text at `offset`, read byte by byte.
std::u16string EntryText(const RPInfoArgument& entry, std::size_t offset, std::size_t units) {
  std::u16string text;
  for (std::size_t i = 0; i < units; ++i) {
    // Puts a UTF-16 unit together from two bytes, low byte first, so 0x6E 0x00 gives 'n'. Going
    // byte by byte avoids reading a char16_t from an offset that may not be aligned for it.
    const auto unit = static_cast<char16_t>(entry.bytes[offset + 2 * i] | (entry.bytes[offset + 2 * i + 1] << 8));
    if (unit == 0) break;
    text += unit;
  }
  return text;
}

TEST_F(InfoScan, TheTableRecordHoldsItsStatementArgumentsSortAndOwnRows) {
  // Both lengths exceed their fields in the argument entry, 140 against 128 units for the name and
  // 120 against 100 for the extra text, to make the cuts visible.
  const std::string longName(140, 'n');
  const std::string longExtra(120, 'e');
  const InstanceHandle handle = AdoptDefinition(
      "release 11.5;\nrecordpane(units=1)\nheader(height=0)\ndetail(height=20)\nsummary(height=0)\nfooter(height=0)\n"
      "table(column=(type=char(10) name=kind dbname=\"kind\") column=(type=decimal(2) name=price dbname=\"price\")\n"
      " retrieve=\"select kind, price from t where kind = :k and price < :" +
      longName +
      "\"\n"
      " arguments=((\"k\", stringlist, \"" +
      longExtra + "\"),(\"" + longName +
      "\", decimal))\n"
      " sort=\"kind A price D\" filter=\"price > 0\" update=\"t\" updatewhere=1)\n"
      "data(\"a~~b\", 1.5, null, 2,)\n");
  ASSERT_NE(handle, 0u);
  RPInfoScan scan;
  rpInfoBegin(O(handle), &scan);
  RPInfoTableRecord table;
  // The table record needs no region; it is available as soon as the scan has begun.
  rpInfoTable(&scan, &table);
  // The long argument name is cut in the argument entry further down, but the statement keeps all
  // 140 units.
  EXPECT_EQ(Text(table.statement), "select kind, price from t where kind = :k and price < :" + longName);
  EXPECT_EQ(Text(table.filter), "price > 0");
  EXPECT_EQ(table.columnCount, 2);
  EXPECT_EQ(table.sourceKind, 2);
  EXPECT_EQ(table.updateWhere, 1);
  EXPECT_EQ(table.hasUpdateTable, 1);
  EXPECT_EQ(table.inMemory, 1);
  ASSERT_NE(table.sort, nullptr);
  // The sort text "kind A price D" is split into two keys, with the direction held apart from the
  // name.
  ASSERT_EQ(table.sort->count, 2);
  EXPECT_EQ(Text(table.sort->keys[0].text), "kind");
  EXPECT_EQ(table.sort->keys[1].direction, 'd');
  ASSERT_NE(table.arguments, nullptr);
  ASSERT_EQ(table.arguments->count, 2);
  const RPInfoArgument& first = table.arguments->entries[0];
  EXPECT_EQ(first.bytes[RP_INFO_ARGUMENT_TYPE], 4) << "a string list";
  EXPECT_EQ(EntryText(first, RP_INFO_ARGUMENT_EXTRA, 100), std::u16string(99, u'e')) << "cut so that a NUL remains";
  const RPInfoArgument& second = table.arguments->entries[1];
  EXPECT_EQ(second.bytes[RP_INFO_ARGUMENT_TYPE], 11);
  // A name of full length fills its field without a terminating NUL, so a reader must stop at 128
  // units. The extra text differs: its last unit is kept for the NUL, which leaves 99.
  EXPECT_EQ(EntryText(second, RP_INFO_ARGUMENT_NAME, 128), std::u16string(128, u'n')) << "cut at 128";
  ASSERT_NE(table.storedRows, nullptr);
  const std::string rows = Text(table.storedRows);
  // Searching from position 0 backwards can match just at the start, so this tests for the prefix
  // "data(".
  EXPECT_EQ(rows.rfind("data(", 0), 0u) << rows;
  // The rows come back as definition text, so the tilde in the first value is still written in its
  // escaped, doubled form.
  EXPECT_NE(rows.find("\"a~~b\""), std::string::npos) << rows;
  rpInfoEnd(&scan);
}

TEST_F(InfoScan, TheUpdateActionsMethodsOutliveTheScan) {
  const InstanceHandle handle = AdoptDefinition(
      "release 11.5;\nrecordpane(units=1)\nheader(height=0)\ndetail(height=20)\nsummary(height=0)\nfooter(height=0)\n"
      "table(column=(type=long name=id dbname=\"id\" key=yes) column=(type=char(10) name=name dbname=\"name\")\n"
      " retrieve=\"select id, name from t\" update=\"t\"\n"
      " insert.method.type=SP insert.method=\"add_item\" insert.method.arguments=((\"p\", COLUMN=(\"id\", ORIG, "
      "INOUT)), (\"q\", EXPRESSION=(\"upper(name)\")))\n"
      " update.method.type=WS update.webservice=(wsdl=\"http://h/w\" assembly=\"shop.wsdl\" method=\"Save\")\n"
      " update.method.arguments=((\"n\", COLUMN=(\"name\", NEW, IN))))\n");
  ASSERT_NE(handle, 0u);
  RPInfoScan scan;
  rpInfoBegin(O(handle), &scan);
  RPInfoTableRecord table;
  rpInfoTable(&scan, &table);
  // Closed before the methods are looked at: their blocks belong to the object and not to the
  // scan, so the pointers in the record stay valid.
  rpInfoEnd(&scan);
  EXPECT_EQ(table.deleteMethod, nullptr) << "SQL";
  ASSERT_NE(table.insertMethod, nullptr);
  const RPInfoUpdateMethod& insert = *table.insertMethod;
  EXPECT_EQ(insert.kind, 1);
  EXPECT_EQ(Text(insert.procedure), "add_item");
  ASSERT_EQ(insert.argumentCount, 2);
  // The argument p is bound to a column: INOUT gives direction 3, ORIG sets original, and id is
  // column 1 of the table. The argument q carries the expression upper(name) and has no original
  // value.
  EXPECT_EQ(insert.arguments[0].kind, 1);
  EXPECT_EQ(insert.arguments[0].direction, 3);
  EXPECT_EQ(Text(insert.arguments[0].expression), "id");
  EXPECT_EQ(insert.arguments[0].column, 1);
  EXPECT_EQ(insert.arguments[0].original, 1);
  EXPECT_EQ(Text(insert.arguments[1].expression), "upper(name)");
  EXPECT_EQ(insert.arguments[1].original, 0);
  ASSERT_NE(table.updateMethod, nullptr);
  EXPECT_EQ(table.updateMethod->kind, 3);
  ASSERT_NE(table.updateMethod->webService, nullptr);
  EXPECT_EQ(Text(table.updateMethod->webService->method), "Save");
  EXPECT_EQ(Text(table.updateMethod->webService->assembly), "shop.wsdl");
  // The argument refers to its column by name, and name is the second column of the table, hence
  // 2.
  EXPECT_EQ(table.updateMethod->arguments[0].column, 2);
  // A later scan hands out the same blocks, made once for the object.
  rpInfoBegin(O(handle), &scan);
  RPInfoTableRecord again;
  rpInfoTable(&scan, &again);
  rpInfoEnd(&scan);
  // Compares addresses, not contents: rebuilding the blocks for each scan would strand pointers a
  // caller kept from an earlier one.
  EXPECT_EQ(again.insertMethod, table.insertMethod);
  EXPECT_EQ(again.updateMethod, table.updateMethod);
}

TEST_F(InfoScan, ATreeOfTypeOneComesWithItsLevelsInOrder) {
  const std::string bands =
      "release 11.5;\nrecordpane(units=1 processing=8)\nheader(height=0)\ndetail(height=20)\nsummary(height=0)\n"
      "footer(height=0)\ntable(column=(type=char(10) name=kind dbname=\"kind\"))\n"
      "group(level=1 header.height=10 trailer.height=0 by=(\"kind\"))\n";
  // The tree clause of a definition and whether a scan should offer it. Type 1 does and type 0
  // does not, although both texts compile.
  struct Case {
    const char* tree;
    bool made;
  };
  for (const Case& c : {Case{"tree(type=1 indent=20 showconnectlines=yes defaultexpandtolevel=2 rtollayout=yes "
                             "level=(expandedtreenodeiconname=\"open.png\" collapsedtreenodeIconname=\"shut.png\") "
                             "level=(expandedtreenodeicontranscolor=\"255\"))\n",
                             true},
                        Case{"tree(type=0 indent=20)\n", false}}) {
    Compiled compiled = Compile(bands + c.tree);
    ASSERT_TRUE(compiled.instance) << compiled.error;
    const InstanceHandle handle = AdoptInstance(std::move(compiled.instance));
    handles.push_back(handle);
    RPInfoScan scan;
    rpInfoBegin(O(handle), &scan);
    ASSERT_EQ(scan.tree != nullptr, c.made) << c.tree;
    if (c.made) {
      const RPInfoTree& tree = *scan.tree;
      EXPECT_EQ(tree.leafLevel, 2);
      EXPECT_EQ(tree.indent, 20);
      EXPECT_EQ(tree.showConnectLines, 1);
      // The definition says 2 and the record holds 1, one less than was written.
      EXPECT_EQ(tree.defaultExpandToLevel, 1);
      EXPECT_EQ(tree.rightToLeftLayout, 1);
      ASSERT_NE(tree.firstLevel, nullptr);
      EXPECT_EQ(Text(tree.firstLevel->expandedIconName), "open.png");
      EXPECT_EQ(Text(tree.firstLevel->collapsedIconName), "shut.png");
      ASSERT_NE(tree.firstLevel->next, nullptr);
      // The levels form a chain linked both ways. With two of them, the first one's next is the
      // last, and the last one's previous is the first, in the order they were written.
      EXPECT_EQ(tree.firstLevel->next, tree.lastLevel);
      EXPECT_EQ(tree.lastLevel->previous, tree.firstLevel);
      EXPECT_EQ(Text(tree.lastLevel->expandedTransparentColour), "255");
    }
    rpInfoEnd(&scan);
    // Ending the scan takes the tree pointer out of it, so a caller must finish with the tree
    // first.
    EXPECT_EQ(scan.tree, nullptr);
  }
}

// A host sorts the objects a scan hands out by tab order: the difference of their tab sequences, columns without a
// tab stop and other kinds counting 0, null (and what no open scan handed out) after everything.
TEST_F(InfoScan, ObjectsSortByTabSequenceWithNullLast) {
  std::string definition =
      "release 11.5;\nrecordpane(units=1 processing=0)\ndetail(height=20)\n"
      "table(column=(type=long name=a dbname=\"a\") column=(type=long name=b dbname=\"b\")\n"
      " column=(type=long name=c dbname=\"c\"))\n";
  // The first letter of each entry serves as the column's name, and the rest is appended as its
  // tab setting.
  for (const char* column : {"a tabsequence=30", "b tabsequence=10", "c tabsequence=0"}) {
    const std::string name(column, 1);
    // The id follows from the letter: 'a' gives 1, 'b' gives 2 and 'c' gives 3, matching the order
    // of the table's columns.
    definition += "column(name=" + std::string(column) + " band=detail id=" + std::to_string(name[0] - 'a' + 1) +
                  " x=\"0\" y=\"0\" width=\"9\" height=\"9\")\n";
  }
  definition += "text(name=t band=detail x=\"0\" y=\"0\" width=\"9\" height=\"9\" text=\"t\")\n";
  RPInfoScan scan;
  rpInfoBegin(O(AdoptDefinition(definition)), &scan);
  RPInfoRegion region;
  std::map<std::string, RPInfoObject> objects;
  for (int32_t more = rpInfoRegionFirst(&scan, &region); more == 1; more = rpInfoRegionNext(&scan, &region)) {
    for (RPInfoObject o = rpInfoGetFirstObject(&scan); o != nullptr; o = rpInfoGetNextObject(&scan)) {
      // An object handle is the address of the engine's own record, which lets the test find each
      // object by name.
      objects[A(reinterpret_cast<const RPObjectRecord*>(o)->name)] = o;
    }
  }
  ASSERT_EQ(objects.size(), 4u);
  int foreign = 0;
  const auto stranger = reinterpret_cast<RPInfoObject>(&foreign);
  const struct {
    RPInfoObject first, second;
    int32_t order;
  } cases[] = {
      {objects["a"], objects["b"], 20}, {objects["b"], objects["a"], -20},
      {objects["a"], objects["c"], 30}, {objects["t"], objects["b"], -10},
      {objects["c"], objects["t"], 0},  {nullptr, objects["a"], 1},
      {objects["a"], nullptr, -1},      {nullptr, nullptr, 0},
      {stranger, objects["b"], 1},
  };
  // The function receives no scan and recognises handles by the scans that are open, so these
  // calls have to come before rpInfoEnd.
  for (const auto& c : cases) EXPECT_EQ(rpTabSortCmp(c.first, c.second), c.order);
  rpInfoEnd(&scan);
  EXPECT_EQ(rpTabSortCmp(objects["a"], nullptr), 0) << "the scan ended: both count as null";
}

// The scan of a crosstab with a dynamic crosstab names the source it walks, an instance the other doors take.
TEST_F(InfoScan, ADynamicCrosstabsScanNamesItsSource) {
  const InstanceHandle handle = AdoptDefinition(
      "release 11.5;\nrecordpane(units=1 processing=4 crosstab.dynamic=yes)\nheader(height=20)\ndetail(height=20)\n"
      "table(column=(type=char(20) name=region dbname=\"region\") column=(type=number name=qty dbname=\"qty\"))\n"
      "column(name=region band=detail id=1 x=\"4\" y=\"2\" width=\"100\" height=\"16\")\n"
      "column(name=qty band=detail id=2 x=\"110\" y=\"2\" width=\"60\" height=\"16\")\n"
      "crosstab(band=foreground crosstabonly=yes columns=\"product\" rows=\"region\" values=\"sum(qty for crosstab)\" "
      "sourcenames=\"region, product, qty\")\n");
  ASSERT_NE(handle, 0u);
  RPInstance* crosstab = ResolveInstance(handle);
  ASSERT_NE(crosstab, nullptr);
  // Fetches the crosstab's source before the scan begins, so there is a pointer with which to
  // compare the instance the scan names.
  RPInstance* source = rpEnsureCrosstabSource(*crosstab);
  ASSERT_NE(source, nullptr);
  RPInfoScan scan;
  rpInfoBegin(O(handle), &scan);
  ASSERT_NE(scan.instance, nullptr);
  // rpInfoBegin has put the source's handle into the scan in place of the one it was given. It
  // resolves like any other handle, and the table and process type functions accept it.
  EXPECT_NE(scan.instance, O(handle));
  EXPECT_EQ(ResolveInstance(reinterpret_cast<InstanceHandle>(scan.instance)), source);
  EXPECT_NE(rpInfoTableExtract(scan.instance), nullptr);
  EXPECT_NE(rpInfoTableExtract(scan.instance), rpInfoTableExtract(O(handle))) << "the source's own table";
  EXPECT_EQ(rpInfoProcessType(scan.instance), 4);
  RPInfoRegion region;
  EXPECT_EQ(rpInfoRegionFirst(&scan, &region), 1) << "the scan goes on with it";
  rpInfoEnd(&scan);
}

TEST_F(InfoScan, TheSparseNamesAndTheTableOfTheInstance) {
  const ::RPObject walked = Walked();
  RPInfoScan scan;
  rpInfoBegin(walked, &scan);
  EXPECT_EQ(rpInfoSparse(&scan), nullptr);
  rpInfoEnd(&scan);
  EXPECT_NE(rpInfoTableExtract(walked), nullptr);
  // Two instances compiled from the same text still have a table each, so the pointers must
  // differ.
  EXPECT_NE(rpInfoTableExtract(walked), rpInfoTableExtract(Walked()));
  EXPECT_EQ(rpInfoTableExtract(nullptr), nullptr);

  // The walked definition with one clause added; its names are separated by a tab and come back
  // unchanged.
  std::string sparse = kWalked;
  sparse += "sparse(names=\"kind\tprice\")\n";
  const InstanceHandle handle = AdoptDefinition(sparse);
  ASSERT_NE(handle, 0u);
  rpInfoBegin(O(handle), &scan);
  EXPECT_EQ(Text(rpInfoSparse(&scan)), "kind\tprice");
  rpInfoEnd(&scan);
  EXPECT_EQ(rpInfoSparse(&scan), nullptr);
}

TEST_F(InfoScan, AnEndedForgedOrOrphanedScanAnswersNothing) {
  Compiled compiled = Compile(kWalked);
  ASSERT_TRUE(compiled.instance) << compiled.error;
  // Adopted without an entry in handles, because this test frees the instance itself further down.
  const InstanceHandle handle = AdoptInstance(std::move(compiled.instance));
  RPInfoScan scan;
  rpInfoBegin(O(handle), &scan);
  RPInfoRegion region;
  ASSERT_EQ(rpInfoRegionFirst(&scan, &region), 1);
  const RPInfoObject first = rpInfoGetFirstObject(&scan);
  ASSERT_NE(first, nullptr);

  // A copy with a changed state names no open scan. The next copy keeps the valid state but loses
  // its instance; the two have to agree, so neither copy is answered.
  RPInfoScan forged = scan;
  forged.state += 1000;
  EXPECT_EQ(rpInfoRegionFirst(&forged, &region), 0);
  RPInfoScan otherInstance = scan;
  otherInstance.instance = nullptr;
  EXPECT_EQ(rpInfoGetFirstObject(&otherInstance), nullptr);

  // Its instance freed: nothing is written.
  rpFree(O(handle));
  // Filled with a pattern to show that a refused call leaves the caller's region as it was, where
  // a zero fill would be noticed.
  std::memset(&region, 0x5A, sizeof region);
  const RPInfoRegion untouched = region;
  EXPECT_EQ(rpInfoRegionFirst(&scan, &region), 0);
  EXPECT_EQ(std::memcmp(&region, &untouched, sizeof region), 0);
  // The handle was valid before the instance was freed. It must be turned down without being
  // followed, since the record it pointed to went with the instance.
  EXPECT_EQ(rpInfoGetObjectType(&scan, first), -1);
  RPInfoTableColumn column;
  EXPECT_EQ(rpInfoGetFirstColumn(&scan, &column), 0);
  rpInfoEnd(&scan);
  EXPECT_EQ(rpInfoRegionFirst(&scan, &region), 0);
  rpInfoEnd(&scan);  // twice: harmless
  // Beginning with no object still leaves the scan in a defined state in which the calls return 0.
  rpInfoBegin(nullptr, &scan);
  EXPECT_EQ(rpInfoRegionFirst(&scan, &region), 0);
}

}  // namespace
}  // namespace rp::testing
