// The HTML renderer: the markup of pages, the page state and the client rows, the ids of bands and objects, cell
// fonts and tab indexes, regional formats and the texts made ready for markup.

#include "engine/web/html_renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/edit_record.h"
#include "engine/core/generator_records.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/item_operations.h"
#include "engine/data/item_primitives.h"
#include "engine/data/stored_rows.h"
#include "engine/expr/expr_context.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/graph_cache.h"
#include "engine/gobs/graph_gob.h"
#include "engine/gobs/object_record.h"
#include "engine/web/html/html32_writer.h"
#include "engine/web/html_label_text.h"
#include "engine/web/render_driver.h"
#include "engine/web/render_job.h"
#include "engine/web/web_gen_args.h"
#include "runtime/files/atomic_file.h"
#include "runtime/files/temp_file.h"
#include "runtime/script/script_context.h"
#include "runtime/settings/settings.h"
#include "support/compile_fixture.h"

namespace rp::testing {
namespace {

// A renderer that writes every object of a band in list order, the way the layout renderers' regions call it:
// each object's cell prepared for the row, then written when visible.
class FlowRenderer final : public RPHTMLRenderer {
 public:
  using RPHTMLRenderer::RPHTMLRenderer;

  void RenderBand(RPBandRecord& band, std::int32_t row, bool fixedBand) override {
    RenderBandThroughRegion(band, row, fixedBand);
  }
  std::unique_ptr<RPTextRegion> CreateRegion(RPBandRecord& band) override {
    return std::make_unique<Region>(*this, band);
  }

 private:
  class Region final : public RPTextRegion {
   public:
    Region(FlowRenderer& renderer, RPBandRecord& band) : renderer_(renderer), band_(band) {}
    void Render(std::int32_t row, bool fixedBand, std::int32_t) override {
      if (row == kPageBreakRow) return;
      for (const auto& object : band_.objects) {
        RPCellStyle cell;
        rpInitCellStyle(cell);
        std::u16string text;
        renderer_.PrepareCell(object.get(), cell, text, fixedBand ? 0 : row, 0x20000000u, nullptr);
        renderer_.WriteObjectIfVisible(object.get(), &cell, nullptr, text);
      }
    }

   private:
    FlowRenderer& renderer_;
    RPBandRecord& band_;
  };
};

// Orders: a long key, a customer name, a date, a time stamp (held as text) and an amount.
constexpr std::string_view kOrders =
    "release 11.5;\nrecordpane(units=1)\ndetail(height=24)\n"
    "table(column=(type=long name=id dbname=\"o.id\" key=yes) column=(type=char(40) name=customer "
    "dbname=\"o.customer\") column=(type=date name=due dbname=\"o.due\") column=(type=timestamp name=stamp "
    "dbname=\"o.stamp\") column=(type=number name=amount dbname=\"o.amount\") retrieve=\"select * from o\" "
    "update=\"o\" updatewhere=0)\n"
    "column(band=detail id=1 x=\"0\" y=\"0\" height=\"20\" width=\"60\" name=id)\n"
    "column(band=detail id=2 x=\"60\" y=\"0\" height=\"20\" width=\"200\" name=customer tabsequence=10 "
    "font.face=\"Arial\" font.height=\"-10\" font.family=\"2\")\n"
    "column(band=detail id=3 x=\"260\" y=\"0\" height=\"20\" width=\"100\" name=due)\n"
    "column(band=detail id=4 x=\"360\" y=\"0\" height=\"20\" width=\"160\" name=stamp)\n"
    "column(band=detail id=5 x=\"520\" y=\"0\" height=\"20\" width=\"80\" name=amount)\n"
    "data(4294967, \"it's ~5\", 2024-03-09, \"2024-03-09 10:11:12.000013\", 1.5, "
    "500000, \"Ann & <Bo>\", null, null, null, "
    "7, \"Cy\", 2020-01-31, null, 2.25)\n";

std::unique_ptr<RPInstance> Make(std::string_view definition) {
  Compiled compiled = Compile(definition);
  EXPECT_NE(compiled.instance, nullptr) << compiled.error;
  if (compiled.instance != nullptr) rpBringUpRows(*compiled.instance);
  return std::move(compiled.instance);
}

// A renderer bound to the instance, with arguments that its page switches can be set on.
using Adjust = std::function<void(RPHTMLGenArgs&)>;

std::unique_ptr<FlowRenderer> Bound(RPInstance& instance, const Adjust& adjust = nullptr) {
  auto args = std::make_unique<RPHTMLGenArgs>(instance, true);
  if (adjust != nullptr) adjust(*args);
  auto renderer = std::make_unique<FlowRenderer>(std::move(args));
  renderer->Begin(instance);
  return renderer;
}

std::string Page(RPInstance& instance, const Adjust& adjust = nullptr) {
  auto args = std::make_unique<RPHTMLGenArgs>(instance, true);
  if (adjust != nullptr) adjust(*args);
  FlowRenderer renderer(std::move(args));
  std::u16string out;
  RPRenderJob(renderer, instance).Run(&out, false);
  renderer.FinishPage(out);
  return A(out);
}

TEST(HtmlLabelText, LabelsAndBlanksLeaveAsMarkup) {
  struct Case {
    std::u16string_view label;
    std::string markup;
    std::u16string_view plain;
    bool keepSpaces = false;
  };
  const Case cases[] = {
      {u"Save && Exit", "Save &amp; Exit", u"Save & Exit"},
      {u"&Open", "Open", u"Open"},
      // The hard blank: kept as its entity in markup, the character itself in plain text.
      {u"a&nbsp;b", "a&nbsp;b", u"a\u00A0b"},
      {u"a&&nbsp;b", "a&amp;&nbsp;b", u"a&\u00A0b"},
      {u"<b>\"x\"</b>", "&lt;b&gt;&quot;x&quot;&lt;/b&gt;", u"<b>\"x\"</b>"},
      // Kept blanks: one between two blanks becomes "&nbsp;", the neighbours counted once the marks are gone.
      {u"a   b  c", "a &nbsp; b  c", u"a   b  c", true},
      {u"a  & b", "a &nbsp; b", u"a   b", true},
      {u"a   b", "a   b", u"a   b", false},
  };
  for (const Case& c : cases) {
    std::u16string markup;
    rpLabelToMarkup(markup, c.label, c.keepSpaces);
    EXPECT_EQ(A(markup), c.markup) << A(c.label);
    EXPECT_EQ(rpLabelToPlainText(c.label), c.plain) << A(c.label);
  }
  std::u16string out;
  rpSpacesToNbsp(out, u"a b", 3, 0);
  EXPECT_EQ(A(out), "a&nbsp;b");
  rpSpacesToNbsp(out, u"a b", 1, 0);
  EXPECT_EQ(A(out), "a");
  rpSpacesToNbsp(out, u"<a> b", 5, 0);
  EXPECT_EQ(A(out), "&lt;a&gt;&nbsp;b");
  // Within a limit of 8 (terminator included): "a" fits, "&nbsp;" does not and is left out, "b" still fits.
  rpSpacesToNbsp(out, u"a b", 3, 4);
  EXPECT_EQ(A(out), "ab");
}

// Regional settings from a settings file of the test's own, dropped again at the end.
class Regional : public ::testing::Test {
 protected:
  void Use(const std::string& intl) {
    dir_ = runtime::TempDirectory::Create("rp-web-intl");
    ASSERT_TRUE(dir_);
    const std::string path = dir_->Path() + "/settings.ini";
    ASSERT_TRUE(runtime::WriteFileAtomically(path, "[intl]\n" + intl));
    ::setenv(runtime::kSettingsFileVariable, path.c_str(), 1);
    runtime::ReloadSettings();
  }
  void TearDown() override {
    ::unsetenv(runtime::kSettingsFileVariable);
    runtime::ReloadSettings();
  }
  std::optional<runtime::TempDirectory> dir_;
};

TEST_F(Regional, CurrencyFormatsFollowTheSettings) {
  Use("iCurrDigits=2\n");
  std::u16string positive, negative;
  RPHTMLRenderer::GetPositiveCurrencyFormat(positive);
  RPHTMLRenderer::GetNegativeCurrencyFormat(negative);
  EXPECT_EQ(A(positive), "$#,##0.00");
  EXPECT_EQ(A(negative), "($#,##0.00)");
  Use("sDecimal=,\nsThousand=.\niNegCurr=8\n");
  positive.clear(), negative.clear();
  RPHTMLRenderer::GetPositiveCurrencyFormat(positive);
  RPHTMLRenderer::GetNegativeCurrencyFormat(negative);
  EXPECT_EQ(A(positive), "$#.##0,00");
  EXPECT_EQ(A(negative), "-#.##0,00 $");
  Use("iCurrDigits=0\niNegCurr=16\n");
  positive.clear(), negative.clear();
  RPHTMLRenderer::GetPositiveCurrencyFormat(positive);
  RPHTMLRenderer::GetNegativeCurrencyFormat(negative);
  EXPECT_EQ(A(positive), "$#,##0");
  EXPECT_EQ(A(negative), "($#,##0)");
}

TEST_F(Regional, EditMasks) {
  struct Case {
    std::string shortDate;
    std::string mask;
  };
  for (const Case& c : {Case{"M/d/yyyy", "mm/dd/yyyy"}, Case{"d.M.yy", "dd.mm.yy"}, Case{"dd-MMM-yy", "dd-mmm-yy"},
                        Case{"yyyy-M-d", "yyyy-mm-dd"}}) {
    Use("sShortDate=" + c.shortDate + "\n");
    EXPECT_EQ(A(RPHTMLRenderer::GetShortDateMask()), c.mask) << c.shortDate;
  }
  Use("iTime=0\n");
  EXPECT_EQ(A(RPHTMLRenderer::GetTimeMask(false)), "hh:mm:ss AM/PM");
  EXPECT_EQ(A(RPHTMLRenderer::GetTimeMask(true)), "hh:mm:ss:fff");
  Use("iTime=1\nsTime=.\n");
  EXPECT_EQ(A(RPHTMLRenderer::GetTimeMask(false)), "hh.mm.ss");
  // The page writes a time as the server's own time format does, separator and clock included.
  EXPECT_EQ(A(RPHTMLRenderer::GetClientTimeFormat()), "h:mm:ss AM/PM");
  Use("sTimeFormat=HH.mm.ss\n");
  EXPECT_EQ(A(RPHTMLRenderer::GetClientTimeFormat()), "HH.mm.ss");

  struct Currency {
    std::u16string_view format;
    std::string settings, mask, suffix;
    bool leads;
  };
  const Currency currencies[] = {
      {u"[currency(7)]", "", "$##,###.00", "$", true},
      {u"[currency]", "", "$##,###.00", "$", true},
      {u"[currency(8)]", "", "$###,###.00", "$", true},
      {u"[currency(1)]", "", "$.00", "$", true},
      {u"[currency]", "iCurrency=3\n", "##,###.00 $", " $", false},
  };
  for (const Currency& c : currencies) {
    Use("sCurrency=$\n" + c.settings);
    std::u16string mask, suffix;
    bool leads = false;
    RPHTMLRenderer::BuildCurrencyMask(c.format, mask, suffix, leads);
    EXPECT_EQ(A(mask), c.mask) << A(c.format);
    EXPECT_EQ(A(suffix), c.suffix) << A(c.format);
    EXPECT_EQ(leads, c.leads) << A(c.format);
  }
}

TEST(HtmlRenderer, CountsWrappedLines) {
  auto instance = Make(kOrders);
  auto renderer = Bound(*instance);
  EXPECT_EQ(renderer->CountWrappedLines(u"abc def ghi", 5, true, -1), 3);
  EXPECT_EQ(renderer->CountWrappedLines(u"abcdefghij", 4, false, -1), 3);
  EXPECT_EQ(renderer->CountWrappedLines(u"", 4, true, -1), 1);
  EXPECT_EQ(renderer->CountWrappedLines(u"abc def ghi", 5, true, 2), 3);
  EXPECT_EQ(renderer->CountWrappedLines(u"ab\r\ncd\nef", 5, true, -1), 3);
}

TEST(HtmlRenderer, PageStateWritesEveryTypeAsTheParserReadsIt) {
  auto instance = Make(kOrders);
  auto renderer = Bound(*instance);
  RPTableRecord& table = *instance->table;
  std::u16string state;
  renderer->WriteContext(state);
  const std::string unique = std::to_string(renderer->Arguments()->uniqueNumber);
  // Nothing changed: the header and an empty main part.
  EXPECT_EQ(A(state), "(htmlrp 0)(" + unique + " )");

  // A changed name lists only its own column; the key is the row's id.
  const std::u16string name = u"Bo's \"shop\"\n";
  ASSERT_EQ(rpSetItemFromText(table, 2, 2, &name, 0), 0);
  const std::u16string stamp = u"2024-03-09 10:11:12.000013";
  ASSERT_EQ(rpSetItemFromText(table, 2, 4, &stamp, 0), 0);
  state.clear();
  renderer->WriteRowChanges(state);
  EXPECT_EQ(A(state), "(" + unique +
                          " (ModifyRow 1 ((1 0 '500000')) ((2 0 'Bo~'s ~\"shop~\"~n')"
                          "(4 0 '2024-03-09 10:11:12.000013'))))");

  // Items by type, null, and the date and time stamp quoted.
  std::u16string items;
  RPClientRowData::WriteContextItem(items, table, 2, RPItemValue{});
  RPItemValue date;
  ColumnType type{};
  tblGetItemValue(table, 0, 1, 3, false, date, type);
  RPClientRowData::WriteContextItem(items, table, 3, date);
  EXPECT_EQ(A(items), "(2 1 )(3 0 '2024-03-09')");
}

TEST(HtmlRenderer, PageStateLeavesBlobItemsOut) {
  auto instance = Make(
      "release 11.5;\nrecordpane(units=1)\ndetail(height=20)\n"
      "table(column=(type=long name=id dbname=\"t.id\" key=yes) column=(type=blob name=pic dbname=\"t.pic\") "
      "column=(type=char(5) name=note dbname=\"t.note\"))\n"
      "column(band=detail id=1 x=\"0\" y=\"0\" height=\"20\" width=\"60\" name=id)\n");
  ASSERT_EQ(instance->presentation->InsertRow(0, 0, 0), 1);
  RPTableRecord& table = *instance->table;
  ASSERT_EQ(tblSetItem(table, 0, 1, 1, 12, RPItemValue(std::int32_t{5})), 0);
  auto blob = std::make_shared<RPBlobValue>();
  blob->SetDocument({1, 2, 3});
  ASSERT_EQ(table.primary->PutItem(0, 2, RPItemValue(blob)), ItemAccess::Done);
  auto renderer = Bound(*instance, [](RPHTMLGenArgs& a) { a.disableRowSelectedState = true; });
  std::u16string state;
  renderer->WriteRowChanges(state);
  const std::string unique = std::to_string(renderer->Arguments()->uniqueNumber);
  // The new row lists its key and its null note; the blob is left out, so the posted state parses.
  EXPECT_EQ(A(state), "(" + unique + " (InsertRow 0 ((1 0 '5')(3 1 ))))");
}

TEST(HtmlRenderer, ClientRowLiteralsCountFromTheStoredYearAndMonth) {
  auto instance = Make(kOrders);
  auto renderer = Bound(*instance);
  RPTableRecord& table = *instance->table;
  struct Case {
    int column;
    std::int32_t row;
    std::string literal;
  };
  const Case cases[] = {
      {3, 1, "new RP_DateClass(124,2,9)"},
      {4, 1, "\"2024-03-09 10:11:12.000013\""},  // a time stamp is text
      {2, 2, "\"Ann & \\u003CBo\\u003E\""},
      {3, 2, "null"},
      {5, 3, "2.25"},
  };
  for (const Case& c : cases) {
    RPItemValue value;
    ColumnType type{};
    tblGetItemValue(table, 0, c.row, c.column, false, value, type);
    std::u16string out;
    RPClientRowData::WriteScriptValue(out, table, static_cast<std::int16_t>(c.column), value);
    EXPECT_EQ(A(out), c.literal) << c.column << " " << c.row;
  }
}

// A template of the test's own for the sections the row script and the events use.
constexpr char16_t kTemplate[] =
    u"#s RowCreation $N.rows[$R] = new HTRP_RowClass(#es\n"
    u"#s RowInfoCreationWithKey $N.rowInfos[$R] = new HTRP_RowInfoClass($N.rows[$R][0].rowId#es\n";

TEST(HtmlRenderer, EveryRowGetsItsScript) {
  auto instance = Make(kOrders);
  const Adjust control = [](RPHTMLGenArgs& a) {
    a.webControl = true;
    a.inputForm = true;
    a.clientScriptable = true;
    a.objectName = u"orders";
  };
  // The module's own client script template writes the row script too.
  EXPECT_NE(Page(*instance, control).find("orders.rows[0] = new HTRP_RowClass("), std::string::npos);
  auto args = std::make_unique<RPHTMLGenArgs>(*instance, true);
  control(*args);
  FlowRenderer renderer(std::move(args));
  renderer.SetTemplateText(kTemplate);
  std::u16string out;
  RPRenderJob(renderer, *instance).Run(&out, false);
  const std::string page = A(out);
  const std::size_t row1 = page.find("orders.rows[1] = new HTRP_RowClass(\"((1 0 \\u0027500000\\u0027))\",0,500000,");
  ASSERT_NE(row1, std::string::npos) << page;
  EXPECT_NE(page.find("orders.rowInfos[1] = new HTRP_RowInfoClass(orders.rows[1][0].rowId,2);"), std::string::npos)
      << page;
  // The writer collects the row scripts ahead of the markup, in row order.
  EXPECT_LT(page.find("orders.rows[0]"), row1);
  EXPECT_LT(row1, page.find("Ann &amp; &lt;Bo&gt;"));
}

TEST(HtmlRenderer, FormRowsAreCutToTheRowsThereAre) {
  auto instance = Make(kOrders);
  struct Case {
    std::int32_t first, end;
    std::int32_t wantFirst, wantEnd;
  };
  for (const Case& c : {Case{1, -1, 1, 3}, Case{1, 50, 1, 3}, Case{0, 2, 0, 2}, Case{9, 12, 3, 3}}) {
    auto args = std::make_unique<RPHTMLGenArgs>(*instance, true);
    args->webControl = false;
    args->inputForm = true;
    args->firstRowOverride = c.first;
    args->endRowOverride = c.end;
    FlowRenderer renderer(std::move(args));
    renderer.Begin(*instance);
    std::int32_t first = 0, end = 0, step = 0;
    renderer.GetRowRange(first, end, step);
    EXPECT_EQ(first, c.wantFirst) << c.first << ".." << c.end;
    EXPECT_EQ(end, c.wantEnd) << c.first << ".." << c.end;
  }
}

// The forms and divisions that open and close a page, as its switches ask.
TEST(HtmlRenderer, ThePageOpensAndClosesItsFormsAsItsSwitchesSay) {
  auto instance = Make(kOrders);
  struct Case {
    const char* what;
    Adjust adjust;
    const char* starts;  // the page's first line
    bool endsInDivision;
    std::size_t forms;  // opened and closed
  };
  const auto control = [](bool hosted, bool callback) {
    return [=](RPHTMLGenArgs& a) {
      a.webControl = true;
      a.generateJavaScript = false;
      a.objectName = u"orders";
      a.hostedWeb = hosted;
      a.clientCallbackable = callback;
    };
  };
  const Case cases[] = {
      {"a control page has its data form", control(false, false),
       "<FORM  NAME=\"orders_dataForm\" METHOD=\"\" ACTION=\"\" onSubmit=\"{return false;}\">", false, 1},
      {"a hosted page leaves the form to its host", control(true, false), "<SPAN >4294967</SPAN>", false, 0},
      {"a page that calls back sits in a division", control(false, true), "<DIV ID=\"orders\" >", true, 1},
      {"a plain page with an action posts it",
       [](RPHTMLGenArgs& a) {
         a.webControl = false;
         a.formAction = TextRef(u"post.cgi");
       },
       "<FORM  NAME=\"\" METHOD=\"POST\" ACTION=\"post.cgi\">", false, 1},
      {"a plain page without one has no form", [](RPHTMLGenArgs& a) { a.webControl = false; }, "<SPAN >4294967</SPAN>",
       false, 0},
  };
  for (const Case& c : cases) {
    const std::string page = Page(*instance, c.adjust);
    EXPECT_EQ(page.substr(0, page.find("\r\n")).substr(0, std::string(c.starts).size()), c.starts) << c.what;
    EXPECT_EQ(page.size() >= 8 && page.compare(page.size() - 8, 8, "</DIV>\r\n") == 0, c.endsInDivision)
        << c.what << ": " << page;
    std::size_t opened = 0, closed = 0;
    for (auto at = page.find("<FORM "); at != std::string::npos; at = page.find("<FORM ", at + 1)) ++opened;
    for (auto at = page.find("</FORM>"); at != std::string::npos; at = page.find("</FORM>", at + 1)) ++closed;
    EXPECT_EQ(opened, c.forms) << c.what;
    EXPECT_EQ(closed, c.forms) << c.what;
  }
}

// A control page shows one page of rows: from the kept first row, the page size long, cut to the rows there are.
TEST(HtmlRenderer, AControlPageCoversOnePageOfRows) {
  auto instance = Make(kOrders);
  struct Case {
    std::int32_t firstRow, pageSize;
    std::int32_t wantFirst, wantEnd;
  };
  for (const Case& c : {Case{1, 1, 1, 2}, Case{1, 10, 1, 3}, Case{5, 2, 5, 3}, Case{0, 0, 0, 3}}) {
    auto renderer = Bound(*instance, [&](RPHTMLGenArgs& a) {
      a.webControl = true;
      a.firstRow = c.firstRow;
      a.pageSize = c.pageSize;
    });
    std::int32_t first = -1, end = -1, step = 0;
    renderer->GetRowRange(first, end, step);
    EXPECT_EQ(first, c.wantFirst) << c.firstRow << " by " << c.pageSize;
    EXPECT_EQ(end, c.wantEnd) << c.firstRow << " by " << c.pageSize;
    EXPECT_EQ(step, 1);
  }
}

// Which objects a page writes: by kind, a button by its action, a line by its height.
TEST(HtmlRenderer, ObjectsAreWrittenByKindAndAButtonByItsAction) {
  auto instance = Make(
      "release 11.5;\nrecordpane(units=1)\ndetail(height=40)\n"
      "table(column=(type=char(10) name=a dbname=\"t.a\"))\n"
      "button(name=query band=detail x=\"0\" y=\"0\" width=\"30\" height=\"20\" text=\"Q\" action=\"18\")\n"
      "button(name=plain band=detail x=\"40\" y=\"0\" width=\"30\" height=\"20\" text=\"P\" action=\"0\")\n"
      "button(name=insert band=detail x=\"80\" y=\"0\" width=\"30\" height=\"20\" text=\"I\" action=\"10\")\n"
      "line(band=detail name=flat x1=\"0\" y1=\"30\" x2=\"90\" y2=\"30\")\n"
      "ellipse(band=detail name=round x=\"0\" y=\"0\" width=\"20\" height=\"20\")\n"
      "data(\"x\")\n");
  ASSERT_NE(instance, nullptr);
  const auto named = [&](std::string_view name) -> RPObjectRecord* {
    for (const auto& object : instance->detail->objects) {
      if (A(object->name) == name) return object.get();
    }
    return nullptr;
  };
  struct Case {
    const char* object;
    bool queryMode, inputForm;
    std::int32_t height;  // of the cell
    bool rendered;
  };
  const Case cases[] = {
      {"query", false, false, 20, false},  {"query", true, false, 20, true},   {"plain", false, false, 20, true},
      {"insert", false, false, 20, false}, {"insert", false, true, 20, true},  {"flat", false, false, 0, false},
      {"flat", false, false, 2, true},     {"round", false, false, 20, false},
  };
  for (const Case& c : cases) {
    RPObjectRecord* object = named(c.object);
    ASSERT_NE(object, nullptr) << c.object;
    auto renderer = Bound(*instance, [&](RPHTMLGenArgs& a) {
      a.queryModeRendering = c.queryMode;
      a.inputForm = c.inputForm;
    });
    RPCellStyle cell;
    rpInitCellStyle(cell);
    cell.y = 0;
    cell.height = c.height;
    EXPECT_EQ(renderer->IsObjectVisible(object, &cell, nullptr), c.rendered)
        << c.object << " query " << c.queryMode << " input " << c.inputForm << " height " << c.height;
  }
  // In print preview buttons are left out unless the preview shows them.
  instance->state.Set(State::PrintPreview);
  RPCellStyle cell;
  rpInitCellStyle(cell);
  EXPECT_FALSE(Bound(*instance)->IsObjectVisible(named("plain"), &cell, nullptr));
}

// Hooked pages carry data attributes that the client hooks its handlers onto; the pages of nested and drop-down
// children force inline events, so their regions carry nothing.
TEST(HtmlRenderer, HookedPagesCarryDataAttributes) {
  auto instance = Make(kOrders);
  const auto hooked = [](bool force) {
    return [=](RPHTMLGenArgs& a) {
      a.webControl = true;
      a.generateJavaScript = true;
      a.dynamicEventHook = true;
      a.isInternetExplorer = true;
      a.forceElementEvents = force;
    };
  };
  auto renderer = Bound(*instance, hooked(false));
  renderer->SetRow(1, false);
  std::u16string region, object;
  renderer->WriteRegionAttributes(region, *instance->detail);
  EXPECT_EQ(A(region), " rowno=1 bandid=0 grouplevel=-1");
  RPObjectRecord* customer = instance->detail->objects[1].get();
  RPCellStyle cell;
  rpInitCellStyle(cell);
  cell.readOnly = true;
  EXPECT_TRUE(renderer->WriteObjectEvents(object, customer, &cell));
  EXPECT_EQ(A(object), " rowno=1 gobname=\"customer\" bandid=0 grouplevel=-1");

  auto forced = Bound(*instance, hooked(true));
  forced->SetRow(1, false);
  region.clear();
  forced->WriteRegionAttributes(region, *instance->detail);
  EXPECT_EQ(A(region), "");
}

// An unnamed object gets a fresh name every time it is asked; a link argument without a value is written NULL.
TEST(HtmlRenderer, UnnamedObjectsAndLinkArgumentsWithoutValue) {
  auto instance = Make(
      "release 11.5;\nrecordpane(units=1)\ndetail(height=20)\n"
      "table(column=(type=char(10) name=a dbname=\"t.a\"))\n"
      "text(band=detail x=\"1\" y=\"1\" width=\"50\" height=\"10\" text=\"t\" html.link=\"l\" "
      "html.linkargs=\"id='a'|k='string(1 + 1)'\")\n"
      "data(null)\n");
  ASSERT_NE(instance, nullptr);
  auto renderer = Bound(*instance);
  RPObjectRecord* text = instance->detail->objects[0].get();
  ASSERT_TRUE(text->name.empty());
  const std::string first = A(renderer->GetObjectId(text, -1));
  const std::string second = A(renderer->GetObjectId(text, -1));
  EXPECT_EQ(first.rfind("no_name_", 0), 0u) << first;
  EXPECT_NE(first, second);
  EXPECT_NE(Page(*instance).find("HREF=\"l?id=NULL&amp;k=2\""), std::string::npos) << Page(*instance);
}

// The row focus indicator of an HTML 4.0 control page: four dotted edges for the focus rectangle, the host's
// picture by its name; the built-in hand has no name to write, so the page shows no indicator for it.
TEST(HtmlRenderer, TheRowFocusIndicatorIsTheRectangleOrTheNamedPicture) {
  auto instance = Make(
      "release 11.5;\nrecordpane(units=1 htmlrp=yes)\ndetail(height=20)\n"
      "table(column=(type=char(10) name=a dbname=\"t.a\"))\n"
      "column(band=detail id=1 x=\"0\" y=\"0\" height=\"20\" width=\"40\" name=a)\n"
      "htmlgen(objectName=\"orders\" htmlVersion=\"4.0\")\n"
      "data(\"x\")\n");
  ASSERT_NE(instance, nullptr);
  const std::u16string picture = u"focus arrow.bmp";
  struct Case {
    std::intptr_t kind;
    const std::u16string* picture;
    std::size_t edges;
    const char* image;  // the picture's element, or none
  };
  const Case cases[] = {
      {1, nullptr, 4, nullptr},
      {0, &picture, 0, "SRC=\"focus arrow.bmp\""},
      {2, nullptr, 0, nullptr},
      {0, nullptr, 0, nullptr},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(instance->presentation->SetRowIndicator(0, c.kind, c.picture), 1);
    const std::string page =
        A(instance->presentation->DescribeRequest(u"recordpane.data.html").value_or(u"<no answer>"));
    std::size_t edges = 0;
    for (const char* edge : {"left", "top", "right", "bottom"}) {
      if (page.find(std::string("orders_rowfocusindicator_") + edge + "\"") != std::string::npos) ++edges;
    }
    EXPECT_EQ(edges, c.edges) << c.kind;
    EXPECT_EQ(page.find("orders_rowfocusindicator_wrapper") != std::string::npos, c.image != nullptr) << c.kind;
    if (c.image != nullptr) {
      EXPECT_NE(page.find(c.image), std::string::npos) << page;
    }
  }
}

TEST(HtmlRenderer, IdsOfBandsAndObjects) {
  auto instance = Make(
      "release 11.5;\nrecordpane(units=1)\nheader[1](height=20)\nheader[2](height=20)\ndetail(height=20)\n"
      "table(column=(type=char(10) name=a dbname=\"t.a\"))\n"
      "group(level=1 header.height=10 trailer.height=10 by=(\"a\"))\n"
      "text(band=header[1] x=\"0\" y=\"0\" height=\"10\" width=\"40\" text=\"price\" name=price)\n"
      "column(band=detail id=1 x=\"0\" y=\"0\" height=\"10\" width=\"40\" name=a)\n"
      "data(\"x\", \"y\")\n");
  auto renderer = Bound(*instance, [](RPHTMLGenArgs& a) { a.objectName = u"orders"; });
  ASSERT_EQ(instance->headers.size(), 2u);
  EXPECT_EQ(A(renderer->GetBandId(instance->headers[0].get(), 0)), "orders_header");
  EXPECT_EQ(A(renderer->GetBandId(instance->headers[1].get(), 0)), "orders_header1");
  EXPECT_EQ(A(renderer->GetBandId(instance->detail.get(), 4)), "orders_detail_4");
  ASSERT_EQ(instance->groups.size(), 1u);
  EXPECT_EQ(A(renderer->GetBandId(instance->groups[0]->header.get(), 3)), "orders_groupheader1_3");
  EXPECT_TRUE(renderer->GetBandId(nullptr, 0).empty());
  renderer->SetRow(1, true);
  RPObjectRecord* header = instance->headers[0]->objects[0].get();
  RPObjectRecord* column = instance->detail->objects[0].get();
  EXPECT_EQ(A(renderer->GetObjectId(header, -1)), "price");
  EXPECT_EQ(A(renderer->GetObjectId(column, -1)), "a_1");
  EXPECT_EQ(A(renderer->GetObjectId(column, 2)), "a_2_1");
  // Ids are values: one taken earlier keeps its text while the next ones are made.
  const auto headerId = renderer->GetObjectId(header, -1);
  const auto bandId = renderer->GetBandId(instance->detail.get(), 4);
  const auto columnId = renderer->GetObjectId(column, -1);
  const auto controlId = renderer->GetControlId();
  EXPECT_EQ(A(headerId), "price");
  EXPECT_EQ(A(bandId), "orders_detail_4");
  EXPECT_EQ(A(columnId), "a_1");
  EXPECT_EQ(A(controlId), "orders_recordpane");
  std::int32_t kind = -1, level = -1;
  renderer->GetBandKind(instance->groups[0]->trailer.get(), kind, level);
  EXPECT_EQ(kind, 5);
  EXPECT_EQ(level, 0);
  renderer->GetObjectBandKind(header, kind, level);
  EXPECT_EQ(kind, 1);
}

TEST(HtmlRenderer, CellFontsNameACssFamily) {
  auto instance = Make(
      "release 11.5;\nrecordpane(units=1)\ndetail(height=24)\n"
      "table(column=(type=char(10) name=a dbname=\"t.a\") column=(type=char(10) name=b dbname=\"t.b\"))\n"
      "column(band=detail id=1 x=\"0\" y=\"0\" height=\"20\" width=\"60\" name=a font.face=\"Arial\" "
      "font.height=\"-10\" font.family=\"2\")\n"
      "column(band=detail id=2 x=\"60\" y=\"0\" height=\"20\" width=\"60\" name=b font.face=\"Courier New\" "
      "font.height=\"-9\" font.family=\"7\" font.pitch=\"1\")\n"
      "data(\"x\", \"y\")\n");
  struct Case {
    Adjust adjust;
    int object;
    std::string font;
  };
  const Case cases[] = {
      {nullptr, 0, "10pt \"Arial\", sans-serif"},
      {[](RPHTMLGenArgs& a) { a.isNetscape = true; }, 0, "10pt Arial, sans-serif"},
      {nullptr, 1, "9pt \"Courier New\", monospace"},
  };
  for (const Case& c : cases) {
    auto renderer = Bound(*instance, c.adjust);
    RPCellStyle cell;
    rpInitCellStyle(cell);
    std::u16string text;
    renderer->PrepareCell(instance->detail->objects[static_cast<std::size_t>(c.object)].get(), cell, text, 0,
                          0x20000000u, nullptr);
    EXPECT_EQ(A(cell.fontText), c.font);
    EXPECT_EQ(cell.fontHeight, c.object == 0 ? 13 : 12);  // points at 96 pixels per inch
    // Without a background colour of its own an object is white, as it is painted.
    EXPECT_EQ(cell.backgroundColour, 0xFFFFFF);
    EXPECT_FALSE(cell.transparentBackground);
  }
}

TEST(HtmlRenderer, TabIndexesKeepCountingOnLongPages) {
  auto instance = Make(kOrders);
  auto renderer = Bound(*instance, [](RPHTMLGenArgs& a) { a.tabIndexBase = 70000; });
  RPObjectRecord* customer = instance->detail->objects[1].get();
  RPCellStyle cell;
  rpInitCellStyle(cell);
  std::u16string text;
  renderer->PrepareCell(customer, cell, text, 2, 0x20000000u, nullptr);
  EXPECT_EQ(A(text), "Cy");
  EXPECT_EQ(cell.tabStop, TabStop::Index);
  // Row 2 of a one-column tab sequence, past what 16 bits hold.
  EXPECT_EQ(cell.tabOrder, 70000 + 2);
  RPObjectRecord* id = instance->detail->objects[0].get();  // outside the tab sequence
  rpInitCellStyle(cell);
  renderer->PrepareCell(id, cell, text, 0, 0x20000000u, nullptr);
  EXPECT_NE(cell.tabStop, TabStop::Index);
}

// Edit styles: a password is never shown, check values reach attributes and script escaped.
constexpr std::string_view kStyles =
    "release 11.5;\nrecordpane(units=1)\ndetail(height=60)\n"
    "table(column=(type=char(20) name=secret dbname=\"t.secret\") column=(type=char(5) name=flag dbname=\"t.flag\"))\n"
    "column(band=detail id=1 x=\"0\" y=\"0\" height=\"50\" width=\"100\" name=secret tabsequence=10 "
    "edit.password=yes font.face=\"Arial\" font.height=\"-8\")\n"
    "column(band=detail id=2 x=\"100\" y=\"0\" height=\"20\" width=\"60\" name=flag tabsequence=20 "
    "checkbox.text=\"&Paid\" checkbox.on=\"a~\"b\" checkbox.off=\"<n>\")\n"
    "data(\"hunter2\", \"<n>\")\n";

TEST(HtmlRenderer, PasswordsAreNeverShown) {
  auto instance = Make(kStyles);
  // An input page: a password input, although the cell is high enough for a text area.
  const std::string input = Page(*instance, [](RPHTMLGenArgs& a) {
    a.webControl = false;
    a.inputForm = true;
  });
  EXPECT_NE(input.find("TYPE=\"password\""), std::string::npos) << input;
  EXPECT_EQ(input.find("TEXTAREA"), std::string::npos) << input;
  // A page without input shows one "*" per character.
  const std::string table = Page(*instance, [](RPHTMLGenArgs& a) {
    a.webControl = false;
    a.inputForm = false;
  });
  EXPECT_EQ(table.find("hunter2"), std::string::npos) << table;
  EXPECT_NE(table.find("*******"), std::string::npos) << table;
}

TEST(HtmlRenderer, CheckValuesAreEscaped) {
  auto instance = Make(kStyles);
  const std::string page = Page(*instance, [](RPHTMLGenArgs& a) {
    a.webControl = true;
    a.inputForm = true;
    a.generateJavaScript = true;
    a.dynamicEventHook = true;
    a.isInternetExplorer = true;
  });
  EXPECT_NE(page.find(" checkvalue=\"a&quot;b\" uncheckvalue=\"&lt;n&gt;\""), std::string::npos) << page;
  EXPECT_EQ(page.find("checkvalue=\"a\"b"), std::string::npos) << page;
  // The label drops its accelerator mark; the box is unchecked for "<n>".
  EXPECT_NE(page.find(">Paid<"), std::string::npos) << page;
}

// A check box and radio buttons on a page without input: disabled, and kept from taking the click; a column
// outside the tab sequence is out of the tab order, or has no tab index at all.
TEST(HtmlRenderer, ChoicesOfAPageWithoutInputAreDisabled) {
  auto instance = Make(
      "release 11.5;\nrecordpane(units=1)\ndetail(height=60)\n"
      "table(column=(type=char(5) name=flag dbname=\"t.flag\") column=(type=char(2) name=tier dbname=\"t.tier\" "
      "values=\"Gold\tG/Tin\tT/\"))\n"
      "column(band=detail id=1 x=\"0\" y=\"0\" height=\"20\" width=\"60\" name=flag checkbox.text=\"Paid\" "
      "checkbox.on=\"Y\" checkbox.off=\"N\")\n"
      "column(band=detail id=2 x=\"70\" y=\"0\" height=\"40\" width=\"120\" name=tier radiobuttons.columns=2)\n"
      "data(\"Y\", \"T\")\n");
  const std::string page = Page(*instance, [](RPHTMLGenArgs& a) {
    a.webControl = false;
    a.inputForm = false;
  });
  const std::string click = " DISABLED onClick=\"{if (HTRP_RecordpaneClass.isNav4 == false) return false;}\"";
  std::size_t disabled = 0;
  for (std::size_t at = page.find(click); at != std::string::npos; at = page.find(click, at + 1)) ++disabled;
  EXPECT_EQ(disabled, 3u) << page;  // the box and both buttons
  // Outside the tab sequence on a browser without the newer script: out of the tab order.
  EXPECT_NE(page.find("VALUE=\"Y\" TABINDEX=-1 DISABLED"), std::string::npos) << page;
  // On a newer browser such a column has no tab index to write.
  const std::string newer = Page(*instance, [](RPHTMLGenArgs& a) {
    a.webControl = false;
    a.inputForm = false;
    a.javaScript40 = true;
  });
  EXPECT_EQ(newer.find("TABINDEX"), std::string::npos) << newer;
}

// A computed field that calls a function of the host's script did not compile without that script. A page that
// the host serves (its resource and event callbacks set) compiles it once more and shows what the function
// answers; without either callback, or when the instance keeps such fields as they are, the field stays empty.
TEST(HtmlRenderer, APageTheHostServesCompilesItsFunctionsAgain) {
  constexpr std::string_view kServed =
      "release 11.5;\nrecordpane(units=1)\ndetail(height=24)\n"
      "table(column=(type=long name=id dbname=\"o.id\" key=yes) retrieve=\"select id from o\")\n"
      "column(band=detail id=1 x=\"0\" y=\"0\" height=\"20\" width=\"60\" name=id)\n"
      "compute(band=detail x=\"60\" y=\"0\" height=\"20\" width=\"200\" name=served "
      "expression=\"hostlabel(id)\")\n"
      "data(4294967, 7)\n";
  struct Case {
    bool resource, callback;
    std::int32_t keep;
    bool compiled;
  };
  const Case cases[] = {
      {true, true, 0, true}, {false, true, 0, false}, {true, false, 0, false}, {true, true, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.resource << c.callback << c.keep);
    // The script outlives the instance, whose compiled call keeps the function.
    runtime::ScriptContext script;
    int calls = 0;
    using runtime::ScriptValue;
    script.GlobalFunctions().Register(u"hostlabel", {runtime::ScriptType::Double}, runtime::ScriptType::String,
                                      [&calls](std::span<const ScriptValue> a) -> std::optional<ScriptValue> {
                                        ++calls;
                                        const bool longKey = a[0].ToDouble().value_or(0) > 10;
                                        return ScriptValue::Text(longKey ? u"key long" : u"key short");
                                      });
    auto instance = Make(kServed);
    ASSERT_NE(instance, nullptr);
    instance->script = &script;
    instance->exprContext->script = &script;
    if (c.resource)
      instance->presentation->webHost.resource = [](std::u16string_view, std::u16string&) { return false; };
    if (c.callback)
      instance->events.callback = [](std::uint64_t, unsigned, std::uintptr_t, std::intptr_t, void*, std::uintptr_t) {};
    instance->keepHostExpressions = c.keep;
    for (int page = 0; page < 2; ++page) {
      const std::string html = A(instance->presentation->DescribeRequest(u"recordpane.data.html").value_or(u""));
      EXPECT_EQ(html.find(">key long<") != std::string::npos, c.compiled) << html;
      EXPECT_EQ(html.find(">key short<") != std::string::npos, c.compiled) << html;
    }
    EXPECT_EQ(calls > 0, c.compiled);
  }
}

TEST(HtmlRenderer, RadioButtonsListTheCodeTable) {
  auto instance = Make(
      "release 11.5;\nrecordpane(units=1)\ndetail(height=60)\n"
      "table(column=(type=char(2) name=tier dbname=\"t.tier\" values=\"Gold\tG/Silver\tS/Bronze\tB/Tin\tT/"
      "Lead\tL/\"))\n"
      "column(band=detail id=1 x=\"0\" y=\"0\" height=\"60\" width=\"120\" name=tier tabsequence=10 "
      "radiobuttons.columns=2)\n"
      "data(\"B\")\n");
  const std::string page = Page(*instance, [](RPHTMLGenArgs& a) {
    a.webControl = false;
    a.inputForm = true;
  });
  std::size_t radios = 0, breaks = 0;
  for (std::size_t at = page.find("TYPE=\"radio\""); at != std::string::npos;
       at = page.find("TYPE=\"radio\"", at + 1)) {
    ++radios;
  }
  for (std::size_t at = page.find("<BR>"); at != std::string::npos; at = page.find("<BR>", at + 1)) ++breaks;
  EXPECT_EQ(radios, 5u) << page;
  // Two to a line in flow layout: a break before the third and the fifth entry.
  EXPECT_EQ(breaks, 2u) << page;
  EXPECT_NE(page.find("CHECKED VALUE=\"B\""), std::string::npos) << page;
  EXPECT_NE(page.find(">Bronze"), std::string::npos) << page;
}

// Positioned, five entries two to a line fill three rows column by column; the checked button carries the
// group id, every other one the group id and its index.
TEST(HtmlRenderer, PositionedRadioButtonsFillColumnByColumn) {
  auto instance = Make(
      "release 11.5;\nrecordpane(units=1)\ndetail(height=60)\n"
      "table(column=(type=char(2) name=tier dbname=\"t.tier\" values=\"Gold\tG/Silver\tS/Bronze\tB/Tin\tT/"
      "Lead\tL/\"))\n"
      "htmlgen(htmlVersion=\"4.0\")\n"
      "column(band=detail id=1 x=\"0\" y=\"0\" height=\"60\" width=\"120\" name=tier tabsequence=10 "
      "radiobuttons.columns=2)\n"
      "data(\"S\")\n");
  const std::string page = Page(*instance, [](RPHTMLGenArgs& a) {
    a.webControl = true;
    a.inputForm = true;
  });
  // Rows 20 pixels high, the 14-pixel circle centred in them; the second column 60 pixels to the right.
  const struct {
    const char* id;
    const char* place;
  } buttons[] = {
      {"ID=\"htmlrp_tier_0_0\"", "left:0px; top:3px"},   {"ID=\"htmlrp_tier_0\"", "left:0px; top:23px"},
      {"ID=\"htmlrp_tier_0_2\"", "left:0px; top:43px"},  {"ID=\"htmlrp_tier_0_3\"", "left:60px; top:3px"},
      {"ID=\"htmlrp_tier_0_4\"", "left:60px; top:23px"},
  };
  std::size_t from = 0;
  for (const auto& button : buttons) {
    const std::size_t at = page.find(std::string("TYPE=\"radio\" NAME=\"htmlrp_tier_0\" ") + button.id, from);
    ASSERT_NE(at, std::string::npos) << button.id << "\n" << page;
    const std::size_t end = page.find('>', at);
    EXPECT_NE(page.substr(at, end - at).find(button.place), std::string::npos) << button.id << "\n" << page;
    from = end;
  }
  EXPECT_NE(page.find("ID=\"htmlrp_tier_0_t\""), std::string::npos) << page;  // the checked entry's label
  EXPECT_NE(page.find("CHECKED VALUE=\"S\""), std::string::npos) << page;
}

// A drop-down list box lists its code table; a value outside it is added as the selected option. On an Internet
// Explorer page with frames it is a read-only input with an arrow in every row, and its option array and frame
// are written once.
TEST(HtmlRenderer, DropDownListBoxes) {
  auto instance = Make(
      "release 11.5;\nrecordpane(units=1)\ndetail(height=24)\n"
      "table(column=(type=char(2) name=size dbname=\"t.size\" values=\"Small\tS/Large\tL/\"))\n"
      "htmlgen(browser=\"Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)\")\n"
      "column(band=detail id=1 x=\"0\" y=\"2\" width=\"120\" height=\"20\" name=size tabsequence=10 ddlb.limit=0)\n"
      "data(\"L\", \"X\")\n");
  const std::string page = Page(*instance, [](RPHTMLGenArgs& a) {
    a.webControl = false;
    a.inputForm = true;
  });
  EXPECT_NE(page.find("<OPTION VALUE=\"S\">Small\r\n<OPTION VALUE=\"L\" SELECTED>Large\r\n</SELECT>"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("<OPTION VALUE=\"L\">Large\r\n<OPTION VALUE=\"X\" SELECTED>X\r\n</SELECT>"), std::string::npos)
      << page;

  instance->presentation->webHost.resource = [](std::u16string_view, std::u16string&) { return false; };
  const std::string frames = Page(*instance, [](RPHTMLGenArgs& a) {
    a.webControl = true;
    a.inputForm = true;
    a.generateJavaScript = true;
    a.generateDDRPFrames = true;
  });
  const auto count = [&frames](const std::string& text) {
    std::size_t n = 0;
    for (std::size_t at = frames.find(text); at != std::string::npos; at = frames.find(text, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("htmlrp.size_options = [ [\"Small\",\"S\"], [\"Large\",\"L\"] ];"), 1u) << frames;
  EXPECT_EQ(count("id=\"htmlrp_size_ddrp\""), 1u) << frames;
  EXPECT_EQ(count("TYPE=\"text\" NAME=\"size_"), 2u) << frames;
  EXPECT_EQ(count("READONLY"), 2u) << frames;
  EXPECT_EQ(count("_dArrow\""), 2u) << frames;
  EXPECT_EQ(frames.find("<SELECT"), std::string::npos) << frames;
}

TEST(HtmlRenderer, TablePageWritesEscapedValues) {
  auto instance = Make(kOrders);
  const std::string page = Page(*instance, [](RPHTMLGenArgs& a) {
    a.webControl = false;
    a.inputForm = false;
  });
  EXPECT_NE(page.find("Ann &amp; &lt;Bo&gt;"), std::string::npos) << page;
  EXPECT_EQ(page.find("<Bo>"), std::string::npos) << page;
  // The form of a page without input is written only with a form action.
  EXPECT_EQ(page.find("<FORM"), std::string::npos) << page;
  const std::string form = Page(*instance, [](RPHTMLGenArgs& a) {
    a.webControl = false;
    a.formAction = TextRef(u"post.cgi?a=1&b=2");
  });
  EXPECT_NE(form.find("METHOD=\"POST\" ACTION=\"post.cgi?a=1&amp;b=2\""), std::string::npos) << form;
}

// A graph of two regions' totals in the detail band, with the settings given.
std::string ChartDefinition(std::string_view settings) {
  return "release 11.5;\nrecordpane(units=1)\ndetail(height=120)\n"
         "table(column=(type=char(10) name=region dbname=\"t.region\") column=(type=number name=total "
         "dbname=\"t.total\"))\n"
         "graph(name=chart band=detail x=\"0\" y=\"0\" width=\"150\" height=\"100\" category=\"region\" "
         "values=\"sum(total for graph)\")\n" +
         std::string(settings) + "data(\"North\", 10, \"South\", 20)\n";
}

TEST(HtmlRenderer, GraphPicturesComeFromTheHostsCallback) {
  auto instance = Make(ChartDefinition(""));
  const Adjust renderGraph = [](RPHTMLGenArgs& a) {
    a.webControl = false;
    a.renderGraph = true;
  };
  const std::string without = Page(*instance, renderGraph);
  EXPECT_NE(without.find("SRC=\"\""), std::string::npos) << without;
  RPHTMLGenRuntime runtime;
  int calls = 0;
  // The callback gets the graph's picture, drawn at the object's size in pixels.
  runtime.graphImageCallback = [&calls](std::string_view png, std::u16string_view name, std::int32_t row,
                                        std::u16string& source) {
    ++calls;
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(png.substr(16, 8), std::string_view("\0\0\0\x96\0\0\0\x64", 8)) << "150 by 100 pixels";
    source = std::u16string(name) + u"_" + std::u16string(1, static_cast<char16_t>(u'0' + row)) + u".png";
    return true;
  };
  const std::string with = Page(*instance, [&](RPHTMLGenArgs& a) {
    renderGraph(a);
    a.runtime = &runtime;
  });
  EXPECT_GE(calls, 1);
  EXPECT_NE(with.find("chart_0.png"), std::string::npos) << with;
}

// The host's web generation option word decides whether the graph a page drew is kept: 0 keeps it, the default
// lets it go once its picture is written. The host's output callback reaches the page's writer and is not called.
TEST(HtmlRenderer, TheHostsOptionWordKeepsTheGraphsOfAPage) {
  auto instance = Make(ChartDefinition("htmlgen(objectName=\"g\" htmlVersion=\"4.0\")\n"));
  ASSERT_NE(instance, nullptr);
  ASSERT_TRUE(instance->generators && instance->generators->htmlGen);
  auto& runtime = instance->generators->htmlGen->runtime;
  if (runtime == nullptr) runtime = std::make_unique<RPHTMLGenRuntime>();
  runtime->renderGraph = true;
  RPObjectRecord* chart = instance->detail->objects.front().get();
  ASSERT_EQ(chart->kind, ObjectKind::Graph);
  // The page draws the graph (building it) for the host's callback, which names its picture.
  bool called = false;
  runtime->graphImageCallback = [&called](std::string_view png, std::u16string_view, std::int32_t,
                                          std::u16string& source) {
    called = !png.empty();
    source = u"chart.png";
    return true;
  };
  int outputs = 0;
  instance->presentation->webHost.output = [&outputs](std::intptr_t, std::intptr_t, std::u16string_view) { ++outputs; };
  for (const std::int32_t option : {1, 0}) {
    SCOPED_TRACE(option);
    instance->presentation->webHost.webGenOption = option;
    called = false;
    const std::string page = A(instance->presentation->DescribeRequest(u"recordpane.data.html").value_or(u""));
    EXPECT_NE(page.find("chart.png"), std::string::npos) << page;
    ASSERT_TRUE(called);
    EXPECT_EQ(chart->KindPart<RPGraphPart>().graph.Empty(), option != 0);
  }
  EXPECT_EQ(outputs, 0);
}

// A drop-down Recordpane column on an Internet Explorer page with drop-down frames: the child (products by id and
// name) is attached to the column's editor record as the edit service would.
class DropDownFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    parent = Make(
        "release 11.5;\nrecordpane(units=1)\ndetail(height=22)\n"
        "table(column=(type=long name=id dbname=\"o.id\") column=(type=long name=product dbname=\"o.product\"))\n"
        "htmlgen(browser=\"Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)\")\n"
        "column(band=detail id=1 x=\"0\" y=\"2\" width=\"40\" height=\"18\" name=id)\n"
        "column(band=detail id=2 x=\"50\" y=\"2\" width=\"150\" height=\"18\" name=product tabsequence=10 "
        "ddrp.name=dd_product ddrp.displaycolumn=name ddrp.datacolumn=id)\n"
        "data(1, 3, 2, 1)\n");
    child = Make(
        "release 11.5;\nrecordpane(units=1)\ndetail(height=18)\n"
        "table(column=(type=long name=id dbname=\"p.id\") column=(type=char(30) name=name dbname=\"p.name\"))\n"
        "htmlgen(htmlVersion=\"4.0\")\n"
        "column(band=detail id=2 x=\"0\" y=\"1\" width=\"150\" height=\"16\" name=name)\n"
        "data(1, \"Green tea\", 3, \"Greek yoghurt\")\n");
    ASSERT_NE(parent, nullptr);
    ASSERT_NE(child, nullptr);
    // The records of the generators' settings, as a shown control has them.
    parent->presentation->EnsureHelperObjects();
    child->presentation->EnsureHelperObjects();
    RPObjectRecord* column = parent->detail->objects[1].get();
    RPColumnPart& part = column->KindPart<RPColumnPart>();
    parent->editRecords.emplace_back();
    parent->editRecords.back().flags = part.editStyle;
    parent->editRecords.back().dropDownChild.reset(child.get());
    part.editRecord = 0;
    parent->presentation->webHost.resource = [](std::u16string_view, std::u16string&) { return false; };
  }
  // The fixture owns the child; the record only lends it.
  void TearDown() override {
    if (parent != nullptr && !parent->editRecords.empty()) (void)parent->editRecords.back().dropDownChild.release();
  }
  RPInstance& Child() { return *child; }
  RPHTMLGenRuntime& RuntimeOf(RPInstance& instance) { return *instance.generators->htmlGen->runtime; }
  std::string FramePage() {
    return Page(*parent, [](RPHTMLGenArgs& a) {
      a.webControl = true;
      a.inputForm = true;
      a.generateJavaScript = true;
      a.generateDDRPFrames = true;
    });
  }

  std::unique_ptr<RPInstance> parent, child;
};

TEST_F(DropDownFrames, ASharedChildGetsItsClientObjectOnce) {
  RuntimeOf(*parent).shareDataRendering = true;
  RuntimeOf(Child()).masterObjectName = u"shop";
  RuntimeOf(Child()).shareDataRenderingAsSlave = true;
  const std::string page = FramePage();
  const std::string object =
      "htmlrp.product_DDRPObj = new HTRP_DDRPClass(htmlrp,htmlrp.product_options,1,2,\"product\",2);"
      "htmlrp.product_DDRPObj.share(shop);";
  const std::size_t at = page.find(object);
  EXPECT_NE(at, std::string::npos) << page;
  EXPECT_EQ(page.find("_DDRPObj =", at + object.size()), std::string::npos) << page;  // one per column and page
  EXPECT_NE(page.find("htmlrp.product_options = [ [\"Green tea\",\"1\"], [\"Greek yoghurt\",\"3\"] ];"),
            std::string::npos)
      << page;
  // Without a master name there is nothing to share.
  RuntimeOf(Child()).masterObjectName.reset();
  EXPECT_EQ(FramePage().find("_DDRPObj"), std::string::npos);
}

TEST_F(DropDownFrames, TheChildsFrameIsMadeForThePagesBrowserAndSwitches) {
  // The page hooks its elements' events; the child's frame, rendered for the same browser, hooks them too.
  RuntimeOf(*parent).dynamicEventHook = true;
  const std::string page = FramePage();
  EXPECT_NE(page.find("id=\"htmlrp_product_ddrp\""), std::string::npos) << page;
  EXPECT_NE(page.find("htmlrp_product.hookElementsEvent();"), std::string::npos) << page;
  // The child keeps its own master name.
  RuntimeOf(*parent).masterObjectName = u"other";
  RuntimeOf(Child()).masterObjectName = u"mine";
  FramePage();
  EXPECT_EQ(RuntimeOf(Child()).masterObjectName, std::optional<std::u16string>(u"mine"));
}

TEST_F(DropDownFrames, TheDropDownPageNamesItsBands) {
  // Rendered as a drop-down child, the child's positioned bands carry their ids.
  const std::optional<std::u16string> page = rpGenerateDropDownHTML(*parent, u"product");
  ASSERT_TRUE(page.has_value());
  EXPECT_NE(A(*page).find("htmlrp_product_detail_0"), std::string::npos) << A(*page);
}

TEST(HtmlRenderer, ScriptFileSectionsAreReferencedThroughTheirFileOnce) {
  auto instance = Make(kOrders);
  auto args = std::make_unique<RPHTMLGenArgs>(*instance, true);
  args->numberJSFile = TextRef(u"rpnumber.js");
  const RPHTMLGenArgs* a = args.get();
  FlowRenderer renderer(std::move(args));
  std::u16string buffer;
  renderer.IncludeSections(buffer, {u"RP_FormatNumber", u"NumberManagement", u"RP_FormatNumber"});
  EXPECT_EQ(A(buffer), "");
  ASSERT_EQ(a->includedScripts.size(), 1u);
  EXPECT_NE(A(*a->includedScripts.begin()).find("rpnumber.js"), std::string::npos);
  // A section whose file is not named is written into the page, once.
  renderer.IncludeSections(buffer, {u"RP_Mid", u"RP_Mid", u"RP_Sign"});
  const std::string written = A(buffer);
  EXPECT_EQ(written.find("function RP_Mid("), written.rfind("function RP_Mid("));
  EXPECT_NE(written.find("function RP_Mid("), std::string::npos);
  EXPECT_EQ(written.find("function RP_Sign("), std::string::npos);
}

}  // namespace
}  // namespace rp::testing
