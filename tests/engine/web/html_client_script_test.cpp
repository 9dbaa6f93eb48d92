// The client program of a live page: the posting form with the page state, the control's creation, the columns'
// data management and the client definitions of columns and computed fields, each section once.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/generator_records.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/core/tab_order.h"
#include "engine/web/render_driver.h"
#include "runtime/files/text_encoding.h"
#include "web_page_fixture.h"

namespace rp::testing {
namespace {

std::string PageOf(const std::string& text, bool resourceCallback) {
  std::unique_ptr<RPInstance> instance = CompileWithRows(text);
  if (instance == nullptr) return {};
  if (resourceCallback) {
    instance->presentation->webHost.resource = [](std::u16string_view, std::u16string&) { return false; };
  }
  rpBuildColumnTabOrder(*instance);  // as a control window does: the page is an input form
  std::u16string head, body;
  rpGenerateHTML(*instance, false, false, head, body);
  return runtime::Utf16ToUtf8(head + body);
}

std::string LivePage(std::string_view extra, std::string_view htmlgen = "objectName=\"n\" selfLink=\"/orders\"") {
  const std::string text =
      "release 11.5;\nrecordpane(htmlrp=yes)\ndetail(height=20)\n"
      "table(column=(type=long name=id dbname=\"t.id\" key=yes) column=(type=char(20) name=name dbname=\"t.name\" "
      "validation=\"len(gettext()) < 10\") column=(type=number name=amount dbname=\"t.amount\"))\n"
      "column(band=detail id=1 x=\"1\" y=\"1\" height=\"10\" width=\"20\" name=id tabsequence=10)\n"
      "column(band=detail id=2 x=\"30\" y=\"1\" height=\"10\" width=\"40\" name=name tabsequence=20)\n"
      "column(band=detail id=3 x=\"80\" y=\"1\" height=\"10\" width=\"40\" name=amount format=\"#,##0.00\" "
      "tabsequence=30)\n" +
      std::string(extra) + "htmlgen(" + std::string(htmlgen) +
      ")\n"
      "data(1, \"it's ~\"</script>\", 2.5, 2, null, null)\n";
  return PageOf(text, false);
}

TEST(HtmlClientScript, LivePageCarriesItsPostingFormControlAndDefinitionsOnce) {
  const std::string page = LivePage(
      "compute(band=detail x=\"130\" y=\"1\" height=\"10\" width=\"40\" name=twice expression=\"amount * 2\" "
      "format=\"#,##0\")\n"
      "compute(band=detail x=\"180\" y=\"1\" height=\"10\" width=\"40\" name=total "
      "expression=\"lookupdisplay(name)\")\n");
  ASSERT_FALSE(page.empty());
  EXPECT_NE(page.find("NAME=\"n_submitForm\" METHOD=\"POST\" ACTION=\"/orders\""), std::string::npos) << page;
  EXPECT_NE(page.find("NAME=\"n_action\"  VALUE=\"none\""), std::string::npos);
  EXPECT_NE(page.find("NAME=\"n_context\"  VALUE=\"\""), std::string::npos);
  EXPECT_EQ(Count(page, "var n = new HTRP_RecordpaneClass(\"n\");"), 1u);
  EXPECT_EQ(Count(page, "function RP_RightTrim("), 1u);
  // The page state holds the rows' texts escaped for the script: no quote or tag of a value ends it.
  const auto context = page.find("n.context = \"");
  ASSERT_NE(context, std::string::npos);
  const std::string line = page.substr(context, page.find('\n', context) - context);
  EXPECT_EQ(line.find("</script>"), std::string::npos) << line;
  EXPECT_EQ(line.find("\"", 13), line.rfind("\"")) << line;
  // Every column is managed; the validation rule has its client twin.
  EXPECT_NE(page.find("n.cols[2] = new HTRP_ColumnClass(2,'name',RP_StringParse,RP_IsString,n_name_validate,"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("function n_name_validate(exprCtx)"), std::string::npos);
  // A translatable computed field gets its definition, with its constant format quoted; one without a client
  // form gets none, and the page says why.
  EXPECT_NE(page.find("n.gobs.twice = new HTRP_ComputeGob('twice', 0, n_twice_compute, RP_FormatNumber, \"#,##0\");"),
            std::string::npos)
      << page;
  EXPECT_EQ(page.find("n.gobs.total = "), std::string::npos);
  EXPECT_NE(page.find("// could not generate compute expression function for total"), std::string::npos);
  EXPECT_EQ(Count(page, "n.gobs.amount = new HTRP_ColumnGob('amount',3,"), 1u);
  EXPECT_EQ(Count(page, "function RP_FormatNumber("), 1u);
}

TEST(HtmlClientScript, AMissingSelfLinkIsShownWhereTheFormPosts) {
  const std::string page = LivePage("", "objectName=\"n\"");
  EXPECT_NE(page.find("ACTION=\"****** ERROR NO SELF LINK SPECIFIED! ******\""), std::string::npos);
}

// A host that supplies its resources edits dates, times and money in the regional forms: the keywords of an edit
// mask become those masks, for the column's client object and for its registered mask.
TEST(HtmlClientScript, AHostWithResourcesGetsRegionalEditMasks) {
  const std::string text =
      "release 11.5;\nrecordpane(htmlrp=yes)\ndetail(height=20)\n"
      "table(column=(type=long name=id dbname=\"t.id\" key=yes) column=(type=date name=d dbname=\"t.d\") "
      "column=(type=datetime name=dt dbname=\"t.dt\") column=(type=char(9) name=code dbname=\"t.code\") "
      "column=(type=time name=tm dbname=\"t.tm\") column=(type=number name=price dbname=\"t.price\"))\n"
      "column(band=detail id=1 x=\"1\" y=\"1\" height=\"10\" width=\"20\" name=id tabsequence=10)\n"
      "column(band=detail id=2 x=\"30\" y=\"1\" height=\"10\" width=\"40\" name=d format=\"[general]\" "
      "editmask.mask=\"[date]\" tabsequence=20)\n"
      "column(band=detail id=3 x=\"80\" y=\"1\" height=\"10\" width=\"40\" name=dt editmask.mask=\"[datetime]\" "
      "tabsequence=30)\n"
      "column(band=detail id=4 x=\"130\" y=\"1\" height=\"10\" width=\"40\" name=code editmask.mask=\"XXA-99\" "
      "editmask.required=yes "
      "tabsequence=40)\n"
      "column(band=detail id=5 x=\"180\" y=\"1\" height=\"10\" width=\"40\" name=tm editmask.mask=\"hh:mm am/pm\" "
      "tabsequence=50)\n"
      "column(band=detail id=6 x=\"230\" y=\"1\" height=\"10\" width=\"40\" name=price "
      "editmask.mask=\"[currency(7)]\" tabsequence=60)\n"
      "htmlgen(objectName=\"n\" selfLink=\"/o\" clientFormatting=\"1\")\n"
      "data(1, 2026-12-31, 2026-12-31 10:20:30, \"ab\", 10:20:30, 2.5)\n";
  const std::string hosted = PageOf(text, true);
  ASSERT_FALSE(hosted.empty());
  EXPECT_NE(hosted.find("n.gobs.d = new HTRP_ColumnGob('d',2, 0, 0, false, false, true, false, RP_FormatDate, "
                        "\"mm/dd/yyyy\", \"mm/dd/yyyy\", n.cols[2]);"),
            std::string::npos)
      << hosted;
  EXPECT_NE(hosted.find("HTRP_RegisterEditMask('n_d', \"3\", \"mm/dd/yyyy\");"), std::string::npos);
  EXPECT_NE(hosted.find("HTRP_RegisterEditMask('n_dt', \"5\", \"mm/dd/yyyy hh:mm:ss:fff\");"), std::string::npos);
  EXPECT_NE(hosted.find("HTRP_RegisterEditMask('n_code', \"1\", \"xxa-99\");"), std::string::npos);
  // A mask's own required bit makes the value required on the client.
  EXPECT_NE(hosted.find("n.gobs.code = new HTRP_ColumnGob('code',4, 0, 0, true,"), std::string::npos);
  EXPECT_NE(hosted.find("HTRP_RegisterEditMask('n_tm', \"4\", \"hh:mm AM/PM\");"), std::string::npos);
  EXPECT_NE(hosted.find("HTRP_RegisterEditMask('n_price', \"6CH$\", \"$##,###.00\");"), std::string::npos);
  // Without the host's resources the masks stay as written and none is registered.
  const std::string plain = PageOf(text, false);
  ASSERT_FALSE(plain.empty());
  EXPECT_EQ(plain.find("HTRP_RegisterEditMask('"), std::string::npos);
  EXPECT_NE(plain.find("n.gobs.d = new HTRP_ColumnGob('d',2, 0, 0, false, false, true, false, RP_FormatDate, "
                       "\"[date]\", \"[date]\", n.cols[2]);"),
            std::string::npos)
      << plain;
}

// A page the host refreshes by callback already holds the date script when a named date or time-stamp column
// brought it in: the fragment leaves it out then. An unnamed column gives the first page no client column to bring
// it in, so the fragment carries the script itself.
TEST(HtmlClientScript, ACallbackFragmentCountsTheDateScriptAsThereOnlyForANamedDateColumn) {
  struct Case {
    const char* type;
    bool named;
  };
  for (const Case& c : {Case{"date", true}, Case{"date", false}, Case{"timestamp", true}, Case{"timestamp", false}}) {
    const bool named = c.named;
    SCOPED_TRACE(std::string(c.type) + (named ? " named" : " unnamed"));
    const std::string text =
        "release 11.5;\nrecordpane(htmlrp=yes)\ndetail(height=20)\n"
        "table(column=(type=long name=id dbname=\"t.id\" key=yes) column=(type=" +
        std::string(c.type) + " " + std::string(named ? "name=due " : "") +
        "dbname=\"t.due\"))\n"
        "column(band=detail id=1 x=\"1\" y=\"1\" height=\"10\" width=\"20\" name=id tabsequence=10)\n"
        "htmlgen(objectName=\"n\" selfLink=\"/o\")\n"
        "data(1, " +
        std::string(c.type[0] == 'd' ? "2026-12-31" : "\"2026-12-31 10:11:12.000013\"") + ")\n";
    std::unique_ptr<RPInstance> instance = CompileWithRows(text);
    ASSERT_NE(instance, nullptr);
    ASSERT_TRUE(instance->generators && instance->generators->htmlGen);
    auto& runtime = instance->generators->htmlGen->runtime;
    if (!runtime) runtime = RPHTMLGenRuntime::AfterCompile();
    runtime->pageCallbackRendering = true;
    rpBuildColumnTabOrder(*instance);
    std::u16string head, body;
    rpGenerateHTML(*instance, false, false, head, body);
    const std::string page = runtime::Utf16ToUtf8(head + body);
    EXPECT_NE(page.find("RP_PAGING_CALLBACK"), std::string::npos) << page;
    EXPECT_EQ(Count(page, "function RP_DateParse("), named ? 0u : 1u) << page;
  }
}

}  // namespace
}  // namespace rp::testing
