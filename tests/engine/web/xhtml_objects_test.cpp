// The objects of XHTML pages: values as plain text that the serialiser escapes once, passwords, check values in
// script strings, tab indexes past 16 bits, drawing-object measures, border corrections, line counts and the
// heights of nested reports.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/gobs/object_record.h"
#include "engine/paint/paint_state.h"
#include "engine/web/cell_style.h"
#include "engine/web/html/html_writer_test_text.h"
#include "engine/web/render_job.h"
#include "engine/web/web_gen_args.h"
#include "engine/web/web_page_fixture.h"
#include "engine/web/xhtml_abs_position_renderer.h"
#include "engine/web/xhtml_cell_styles.h"
#include "engine/web/xhtml_nested_report.h"
#include "runtime/files/atomic_file.h"
#include "runtime/files/temp_file.h"
#include "runtime/settings/settings.h"

namespace rp::testing {
namespace {

using Adjust = std::function<void(RPXHTMLGenArgs&)>;

// A template of the test's own: the check box's events show its values as the script receives them.
constexpr char16_t kTemplate[] = u"#s InputEventsCheckbox  onclick=\"RP_Check($S)\"#es\n";

class Pages : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = runtime::TempDirectory::Create();
    ASSERT_TRUE(folder_);
  }

  // The definition with its files published into the test's folder.
  std::unique_ptr<RPInstance> Make(std::string_view definition) {
    const std::string dir = folder_->Path();
    return CompileWithRows(std::string(definition) + "cssgen(publishPath=\"" + dir + "\" resourceBase=\"r\")\n" +
                           "jsgen(publishPath=\"" + dir + "\" resourceBase=\"r\")\n");
  }

  std::string Page(RPInstance& instance, const Adjust& adjust = nullptr, const char16_t* templateText = nullptr) {
    auto args = std::make_unique<RPXHTMLGenArgs>(instance, RPXHTMLGenOptions{});
    if (adjust != nullptr) adjust(*args);
    RPXHTMLAbsPositionRenderer renderer(std::move(args));
    if (templateText != nullptr) renderer.SetTemplateText(templateText);
    std::u16string out;
    RPRenderJob(renderer, instance).Run(&out, false);
    return Utf8(out);
  }

  // The files the page published, one after the other.
  std::string Files() const {
    std::string all;
    for (const auto& entry : std::filesystem::directory_iterator(folder_->Path())) {
      all += runtime::ReadWholeFile(entry.path().string()).value_or("");
    }
    return all;
  }

  std::optional<runtime::TempDirectory> folder_;
};

constexpr std::string_view kValues =
    "release 11.5;\nrecordpane(units=1)\ndetail(height=60)\n"
    "table(column=(type=char(20) name=dept dbname=\"t.dept\" values=\"R&D\tR&D/Sales\tS/\") "
    "column=(type=char(20) name=secret dbname=\"t.secret\") column=(type=char(20) name=note dbname=\"t.note\") "
    "column=(type=char(5) name=flag dbname=\"t.flag\"))\n"
    "column(band=detail id=1 x=\"0\" y=\"0\" height=\"20\" width=\"100\" name=dept tabsequence=10 ddlb.limit=0)\n"
    "column(band=detail id=2 x=\"100\" y=\"0\" height=\"50\" width=\"100\" name=secret tabsequence=20 "
    "edit.password=yes font.face=\"Arial\" font.height=\"-8\")\n"
    "column(band=detail id=3 x=\"200\" y=\"0\" height=\"20\" width=\"100\" name=note tabsequence=30 "
    "edit.limit=0)\n"
    "column(band=detail id=4 x=\"300\" y=\"0\" height=\"20\" width=\"60\" name=flag tabsequence=40 "
    "checkbox.text=\"&Paid\" checkbox.on=\"it's\" checkbox.off=\"</script>\")\n"
    "data(\"R&D\", \"hunter2\", \"a <b> & &amp; c\", \"it's\")\n";

TEST_F(Pages, ValuesReachThePageEscapedOnce) {
  auto instance = Make(kValues);
  ASSERT_NE(instance, nullptr);
  const std::string page = Page(*instance, [](RPXHTMLGenArgs& a) { a.inputForm = true; });
  // The drop-down list's value is compared as it stands: "R&D" is the selected entry, and no extra option.
  EXPECT_NE(page.find("<option value=\"R&amp;D\" selected=\"selected\">R&amp;D</option>"), std::string::npos) << page;
  EXPECT_EQ(Count(page, "<option"), 2u) << page;
  EXPECT_EQ(page.find("&amp;amp;D"), std::string::npos) << page;
  // A text keeps what it holds: "&amp;" in the value is a text of five characters, escaped once.
  EXPECT_NE(page.find("value=\"a &lt;b&gt; &amp; &amp;amp; c\""), std::string::npos) << page;
}

// A computed value keeps its runs of blanks on a Netscape page as hard blanks in the text, never as an entity
// that the serialiser would escape again; other browsers get the value as it is.
TEST_F(Pages, ANetscapePageKeepsTheBlanksOfComputedValues) {
  auto instance = Make(
      "release 11.5;\nrecordpane(units=1)\ndetail(height=24)\n"
      "table(column=(type=long name=id dbname=\"t.id\"))\n"
      "compute(band=detail x=\"0\" y=\"0\" height=\"20\" width=\"200\" name=spaced expression=\"'a  b & c'\")\n"
      "data(1)\n");
  ASSERT_NE(instance, nullptr);
  const std::string netscape = Page(*instance, [](RPXHTMLGenArgs& a) { a.isNetscape = true; });
  EXPECT_NE(netscape.find(">a\u00A0\u00A0b\u00A0&amp;\u00A0c<"), std::string::npos) << netscape;
  EXPECT_EQ(netscape.find("nbsp"), std::string::npos) << netscape;
  const std::string other = Page(*instance);
  EXPECT_NE(other.find(">a  b &amp; c<"), std::string::npos) << other;
}

// The control learns where the row indicator stands and whether it is the dotted frame or a picture.
TEST_F(Pages, TheRowIndicatorIsPlacedAsTheInstanceHasIt) {
  struct Case {
    RowIndicatorKind kind;
    std::int32_t x, y;
    std::string expected;
  };
  for (const Case& c : {Case{RowIndicatorKind::FocusRect, 0, 0,
                             "X = 0;\r\nwebRP.rowFocusIndicatorY = 0;\r\n"
                             "webRP.bRowFocusRect = true;"},
                        Case{RowIndicatorKind::PointingHand, 7, 3,
                             "X = 7;\r\nwebRP.rowFocusIndicatorY = 3;\r\n"
                             "webRP.bRowFocusRect = false;"}}) {
    for (const auto& entry : std::filesystem::directory_iterator(folder_->Path())) std::filesystem::remove(entry);
    auto instance = Make(
        "release 11.5;\nrecordpane(units=1)\ndetail(height=24)\ntable(column=(type=long name=id dbname=\"t.id\"))\n"
        "column(band=detail id=1 x=\"0\" y=\"0\" height=\"20\" width=\"80\" name=id)\ndata(1)\n");
    ASSERT_NE(instance, nullptr);
    RPRowIndicator& indicator = rpPaintState(*instance).indicator;
    indicator.kind = c.kind;
    indicator.x = c.x;
    indicator.y = c.y;
    Page(*instance, [](RPXHTMLGenArgs& a) { a.rowFocusIndicator = true; });
    const std::string files = Files();
    EXPECT_NE(files.find("webRP.rowFocusIndicator" + c.expected), std::string::npos) << files;
  }
}

// A row whose band grows with its content is as high as its wrapped text needs: ten characters to a line, five
// words of four letters take three lines (two more font heights of 13 pixels); a text without a blank or hyphen
// does not wrap and leaves the row as designed.
TEST_F(Pages, AWrappedTextGrowsItsAutosizedRow) {
  auto instance = Make(
      "release 11.5;\nrecordpane(units=1)\ndetail(height=20 height.autosize=yes)\n"
      "table(column=(type=char(40) name=t dbname=\"t.t\"))\n"
      "column(band=detail id=1 x=\"0\" y=\"0\" height=\"16\" width=\"70\" name=t font.face=\"Liberation Sans\" "
      "font.height=\"-10\")\n"
      "data(\"aaaa bbbb cccc dddd eeee\", \"abcdefghijklmnopqrstuvwxy\")\n");
  ASSERT_NE(instance, nullptr);
  Page(*instance);
  const std::string files = Files();
  EXPECT_NE(files.find("{position:absolute;left:0px;top:0px;width:100%;height:46px;}"), std::string::npos) << files;
  EXPECT_NE(files.find("{position:absolute;left:0px;top:46px;width:100%;height:20px;}"), std::string::npos) << files;
}

TEST_F(Pages, PasswordsAreNeverShown) {
  auto instance = Make(kValues);
  ASSERT_NE(instance, nullptr);
  // An input page: a password input, although the cell is high enough for a text area; also when read-only.
  for (const bool readOnly : {false, true}) {
    instance->detail->objects[1]->visible = nullptr;
    const std::string page = Page(*instance, [&](RPXHTMLGenArgs& a) {
      a.inputForm = true;
      a.javaScript40 = readOnly;
    });
    EXPECT_NE(page.find("type=\"password\""), std::string::npos) << page;
    EXPECT_EQ(page.find("<textarea"), std::string::npos) << page;
  }
  // A page without inputs shows one "*" per character.
  const std::string shown = Page(*instance, [](RPXHTMLGenArgs& a) { a.inputForm = false; });
  EXPECT_EQ(shown.find("hunter2"), std::string::npos) << shown;
  EXPECT_NE(shown.find(">*******<"), std::string::npos) << shown;
}

TEST_F(Pages, CheckValuesStandInTheScriptEscaped) {
  auto instance = Make(kValues);
  ASSERT_NE(instance, nullptr);
  const std::string page = Page(
      *instance, [](RPXHTMLGenArgs& a) { a.inputForm = true; }, kTemplate);
  // The apostrophe cannot end the script string, nor the value the script.
  EXPECT_NE(page.find("RP_Check('it\\u0027s', '\\u003C/script\\u003E')"), std::string::npos) << page;
  // Checked by its on value; the label without its accelerator mark.
  EXPECT_NE(page.find("type=\"checkbox\""), std::string::npos) << page;
  EXPECT_NE(page.find("checked=\"checked\""), std::string::npos) << page;
  EXPECT_NE(page.find(">Paid<"), std::string::npos) << page;
}

// The checked radio button is the one of the row's stored value, which differs from the text the button shows;
// editable or read-only.
TEST_F(Pages, TheRadioButtonOfTheStoredValueIsChecked) {
  auto instance = Make(
      "release 11.5;\nrecordpane(units=1)\ndetail(height=40)\n"
      "table(column=(type=char(2) name=tier dbname=\"t.tier\" values=\"Gold\tG/Silver\tS/Bronze\tB/\"))\n"
      "column(band=detail id=1 x=\"0\" y=\"0\" height=\"40\" width=\"180\" name=tier tabsequence=10 "
      "radiobuttons.columns=3)\n"
      "data(\"S\", \"B\")\n");
  ASSERT_NE(instance, nullptr);
  for (const bool input : {true, false}) {
    const std::string page = Page(*instance, [&](RPXHTMLGenArgs& a) { a.inputForm = input; });
    EXPECT_EQ(Count(page, "type=\"radio\""), 6u) << page;
    EXPECT_EQ(Count(page, "checked=\"checked\""), 2u) << page;
    // The checked buttons in page order: the first row's, then the second's.
    std::string checked;
    for (auto at = page.find("checked=\"checked\""); at != std::string::npos;
         at = page.find("checked=\"checked\"", at + 1)) {
      const std::string element = page.substr(page.rfind('<', at), page.find('>', at) - page.rfind('<', at));
      const auto value = element.find("value=\"");
      if (value != std::string::npos) checked += element.substr(value + 7, 1);
    }
    EXPECT_EQ(checked, "SB") << page;
  }
}

TEST_F(Pages, TheLivePageKnowsItsColumnsAndComputesOnTheClient) {
  auto instance = Make(
      "release 11.5;\nrecordpane(units=1)\ndetail(height=24)\n"
      "table(column=(type=decimal(2) name=amount dbname=\"t.amount\" validation=\"number(gettext()) >= 0\" "
      "validationmsg=\"'Never negative'\"))\n"
      "column(band=detail id=1 x=\"0\" y=\"0\" height=\"20\" width=\"80\" name=amount_c tabsequence=10)\n"
      "compute(band=detail x=\"90\" y=\"0\" height=\"20\" width=\"80\" name=twice expression=\"amount * 2\" "
      "format=\"#,##0.00\")\n"
      "data(1.5, 2)\n");
  ASSERT_NE(instance, nullptr);
  Page(*instance, [](RPXHTMLGenArgs& a) { a.inputForm = true; });
  const std::string files = Files();
  // The column names the object that shows it; its rule and message are client functions.
  EXPECT_NE(files.find("'amount',RP_FloatParse,RP_IsNumber,webRP_amount_validate,webRP_amount_validateMsg,null,"
                       "'amount_c');"),
            std::string::npos)
      << files;
  // The computed field that reads the column follows it, with its function and display format.
  EXPECT_NE(files.find("function webRP_twice_compute("), std::string::npos) << files;
  EXPECT_NE(files.find("new HTRP_ComputeGob('twice', 0, webRP_twice_compute, RP_FormatNumber, \"#,##0.00\")"),
            std::string::npos)
      << files;
  EXPECT_NE(files.find("new HTRP_DependCompute("), std::string::npos) << files;
  // Without a font the text is the painter's default: 9 points of its face, never 0 points or a nameless face.
  EXPECT_NE(files.find("font:9pt \"Liberation Sans\", sans-serif"), std::string::npos) << files;
  EXPECT_EQ(files.find("font:0pt"), std::string::npos) << files;
  EXPECT_EQ(files.find("pt \"\""), std::string::npos) << files;
}

// A host that supplies its resources edits money and dates in the regional forms: a currency mask becomes the
// regional money mask, and the client's mask learns the symbol and its side; date and time keywords become the
// regional masks. Without the host the masks stay as written.
TEST_F(Pages, AHostWithResourcesEditsMoneyAndDatesInTheRegionalForms) {
  const std::string settings = folder_->Path() + "/settings.ini";
  ASSERT_TRUE(runtime::WriteFileAtomically(
      settings,
      "[intl]\nsCurrency=\xE2\x82\xAC\niCurrency=3\niCurrDigits=2\nsShortDate=d.M.yyyy\niTime=1\n"
      "sLongDate=d\\MMMM\\yyyy\n"));
  ::setenv(runtime::kSettingsFileVariable, settings.c_str(), 1);
  runtime::ReloadSettings();
  const std::string definition =
      "release 11.5;\nrecordpane(units=1)\ndetail(height=24)\n"
      "table(column=(type=decimal(2) name=price dbname=\"t.price\") column=(type=date name=due dbname=\"t.due\") "
      "column=(type=datetime name=at dbname=\"t.at\") column=(type=date name=on dbname=\"t.on\") "
      "column=(type=datetime name=stamp dbname=\"t.stamp\"))\n"
      "column(band=detail id=1 x=\"0\" y=\"0\" height=\"20\" width=\"80\" name=price editmask.mask=\"[Currency(8)]\" "
      "tabsequence=10)\n"
      "column(band=detail id=2 x=\"90\" y=\"0\" height=\"20\" width=\"80\" name=due editmask.mask=\"[date]\" "
      "tabsequence=20)\n"
      "column(band=detail id=3 x=\"180\" y=\"0\" height=\"20\" width=\"120\" name=at "
      "editmask.mask=\"[SHORTDATE] [TIME]\" tabsequence=30)\n"
      "column(band=detail id=4 x=\"310\" y=\"0\" height=\"20\" width=\"80\" name=on editmask.mask=\"[shortdate]\" "
      "tabsequence=40)\n"
      "column(band=detail id=5 x=\"400\" y=\"0\" height=\"20\" width=\"120\" name=stamp "
      "editmask.mask=\"[date] [time]\" tabsequence=50)\n"
      "htmlgen(clientFormatting=\"1\")\n"
      "data(1234.5, 2026-12-31, 2026-12-31 10:20:30, 2026-12-31, 2026-12-31 10:20:30)\n";
  for (const bool host : {true, false}) {
    std::filesystem::remove_all(folder_->Path() + "/r");
    for (const auto& entry : std::filesystem::directory_iterator(folder_->Path())) {
      if (entry.path().extension() == ".js") std::filesystem::remove(entry.path());
    }
    auto instance = Make(definition);
    ASSERT_NE(instance, nullptr);
    if (host) instance->presentation->webHost.resource = [](std::u16string_view, std::u16string&) { return false; };
    Page(*instance, [](RPXHTMLGenArgs& a) { a.inputForm = true; });
    const std::string files = Files();
    if (host) {
      EXPECT_NE(files.find("HTRP_RegisterEditMask('webRP_price', \"6CT \xE2\x82\xAC\", \"###,###.00 \xE2\x82\xAC\");"),
                std::string::npos)
          << files;
      EXPECT_NE(files.find("new HTRP_ColumnGob('price',1, 0, 0, false, false, true, false, RP_FormatNumber, "
                           "\"###,###.00 \xE2\x82\xAC\", \"###,###.00 \xE2\x82\xAC\""),
                std::string::npos)
          << files;
      EXPECT_NE(files.find("HTRP_RegisterEditMask('webRP_due', \"3\", \"dd.mm.yyyy\");"), std::string::npos);
      EXPECT_NE(files.find("HTRP_RegisterEditMask('webRP_on', \"3\", \"dd.mm.yyyy\");"), std::string::npos);
      EXPECT_NE(files.find("HTRP_RegisterEditMask('webRP_stamp', \"5\", \"dd.mm.yyyy hh:mm:ss\");"), std::string::npos);
      // A regional text stands in the script escaped: its backslashes end no string.
      EXPECT_NE(files.find("= \"d\\\\MMMM\\\\yyyy\";"), std::string::npos) << files;
      EXPECT_NE(files.find("HTRP_RegisterEditMask('webRP_at', \"5\", \"dd.mm.yyyy hh:mm:ss\");"), std::string::npos)
          << files;
    } else {
      EXPECT_EQ(files.find("HTRP_RegisterEditMask('"), std::string::npos) << files;
      EXPECT_NE(files.find("RP_FormatNumber, \"[Currency(8)]\", \"[Currency(8)]\""), std::string::npos) << files;
    }
  }
  ::unsetenv(runtime::kSettingsFileVariable);
  runtime::ReloadSettings();
}

TEST_F(Pages, TabIndexesCountOnPast16Bits) {
  std::string definition =
      "release 11.5;\nrecordpane(units=1)\ndetail(height=20)\n"
      "table(column=(type=long name=id dbname=\"t.id\"))\n"
      "column(band=detail id=1 x=\"0\" y=\"0\" height=\"20\" width=\"50\" name=id tabsequence=10)\n"
      "data(";
  for (int i = 0; i < 20; ++i) definition += std::to_string(i) + (i + 1 < 20 ? ", " : ")\n");
  auto instance = Make(definition);
  ASSERT_NE(instance, nullptr);
  // Row 20 of a long page: one index for each row before it, past what 16 bits hold, and still a tab stop.
  const std::string page = Page(*instance, [](RPXHTMLGenArgs& a) {
    a.inputForm = true;
    a.tabIndexBase = 32760;
  });
  EXPECT_NE(page.find("tabindex=\"32780\""), std::string::npos) << page;
  EXPECT_EQ(page.find("tabindex=\"-"), std::string::npos) << page;
}

TEST_F(Pages, DrawingObjectsMeasure) {
  auto instance = Make(
      "release 11.5;\nrecordpane(units=2)\ndetail(height=1000)\n"
      "table(column=(type=long name=id dbname=\"t.id\"))\n"
      "line(band=detail x1=\"100\" y1=\"200\" x2=\"900\" y2=\"200\" pen.style=\"0\" pen.width=\"3\" "
      "pen.color=\"255\")\n"
      "line(band=detail x1=\"100\" y1=\"200\" x2=\"900\" y2=\"300\" pen.style=\"0\" pen.width=\"3\")\n"
      "rectangle(band=detail x=\"10\" y=\"10\" width=\"100\" height=\"100\" brush.color=\"0\" brush.hatch=\"6\" "
      "pen.style=\"0\" pen.width=\"2\" pen.color=\"0\")\n"
      "rectangle(band=detail x=\"10\" y=\"10\" width=\"100\" height=\"100\" brush.color=\"0\" brush.hatch=\"7\" "
      "pen.style=\"5\" pen.width=\"2\" pen.color=\"0\")\n"
      "data(1)\n");
  ASSERT_NE(instance, nullptr);
  RPXHTMLAbsPositionRenderer renderer(std::make_unique<RPXHTMLGenArgs>(*instance, RPXHTMLGenOptions{}));
  renderer.Begin(*instance);
  auto& objects = instance->detail->objects;
  RPCellStyle cell;
  rpInitCellStyle(cell);
  rpXHTMLLineStyle(renderer, *objects[0], cell);
  EXPECT_EQ(cell.width, 800);
  EXPECT_EQ(cell.height, 3);
  EXPECT_EQ(cell.backgroundColour, 0xFF);
  rpInitCellStyle(cell);
  rpXHTMLLineStyle(renderer, *objects[1], cell);
  EXPECT_EQ(cell.height, 0);  // not horizontal: not written
  std::u16string text;
  rpInitCellStyle(cell);
  rpXHTMLRectangleStyle(renderer, *objects[2], cell, text);
  EXPECT_EQ(cell.backgroundColour, 1);  // black stays a colour
  EXPECT_FALSE(cell.transparentBackground);
  EXPECT_EQ(cell.borderKind, 2);
  rpInitCellStyle(cell);
  rpXHTMLRectangleStyle(renderer, *objects[3], cell, text);
  EXPECT_TRUE(cell.transparentBackground);
  EXPECT_EQ(cell.borderKind, 0);
}

TEST_F(Pages, BorderCorrectionsAndLineCounts) {
  auto instance = Make(kValues);
  ASSERT_NE(instance, nullptr);
  RPXHTMLAbsPositionRenderer renderer(std::make_unique<RPXHTMLGenArgs>(*instance, RPXHTMLGenOptions{}));
  renderer.Begin(*instance);
  RPXHTMLGenArgs& a = *renderer.Arguments();
  const std::int32_t p = renderer.OnePixel();
  ASSERT_GT(p, 0);
  struct Case {
    bool ie, standard;
    std::int16_t kind;
    std::int32_t width, shrunk, grown;
  };
  const Case cases[] = {
      {true, false, 1, 100, 100 - 2 * p, 100 + 6 * p},
      {true, false, 2, 100, 100 - p, 100 + 3 * p},
      {true, false, 4, 100, 100, 100},  // only its height grows
      {false, false, 2, 100, 100 - 2 * p, 100},
      {true, true, 2, 100, 100 - p, 100},
      {false, false, 5, p, 0, p},    // never below 0
      {true, false, 5, -1, -1, -1},  // an unset width stays unset
  };
  for (const Case& c : cases) {
    a.isInternetExplorer = c.ie;
    a.standardCompliant = c.standard;
    RPCellStyle cell;
    rpInitCellStyle(cell);
    cell.borderKind = c.kind;
    cell.width = c.width;
    renderer.ShrinkForBorder(cell, 1);
    EXPECT_EQ(cell.width, c.shrunk) << c.kind << " " << c.ie;
    cell.width = c.width;
    renderer.GrowForBorder(cell, 1);
    EXPECT_EQ(cell.width, c.grown) << c.kind << " " << c.ie;
  }
  EXPECT_EQ(renderer.CountWrappedLines(u"abc def ghi", 5, true, -1), 3);
  EXPECT_EQ(renderer.CountWrappedLines(u"abcdefghij", 4, false, -1), 3);
  EXPECT_EQ(renderer.CountWrappedLines(u"abc\n", 5, true, -1), 2);
  EXPECT_EQ(renderer.CountWrappedLines(u"abc", 5, true, -1), 1);
  EXPECT_EQ(renderer.CountWrappedLines(u"", 5, true, -1), 1);
}

TEST(XhtmlNestedReport, HeightsConvertBetweenTheInstancesUnits) {
  EXPECT_EQ(rpXHTMLConvertOutputHeight(96, true, false, 96), 1000);  // a child in pixels, a parent in inches
  EXPECT_EQ(rpXHTMLConvertOutputHeight(1000, false, true, 96), 96);
  EXPECT_EQ(rpXHTMLConvertOutputHeight(1234, false, false, 96), 1234);
  EXPECT_EQ(rpXHTMLConvertOutputHeight(40, true, true, 120), 40);
}

}  // namespace
}  // namespace rp::testing
