// The XSL-FO document of a retrieved object: its markup, its pages and its texts, and the PDF the formatter makes.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/band_record.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/regroup.h"
#include "engine/data/stored_rows.h"
#include "engine/data/table_record.h"
#include "engine/files/render/save_as.h"
#include "engine/gobs/object_record.h"
#include "engine/web/render_driver.h"
#include "engine/xml/xslfo/xslfo_abs_position_renderer.h"
#include "engine/xml/xslfo/xslfo_writer.h"
#include "runtime/files/atomic_file.h"
#include "runtime/files/temp_file.h"
#include "runtime/files/text_encoding.h"
#include "runtime/value/decimal.h"
#include "support/compile_fixture.h"
#include "support/external_programs.h"

namespace rp {
namespace {

using testing::U;

// Thousandths of an inch: a header of one inch, rows of 2.5 inches, a footer with the page number and count.
constexpr std::string_view kHead =
    "release 11.5;\nrecordpane(units=2 color=16777215)\nheader(height=1000)\ndetail(height=2500)\n"
    "footer(height=500)\n"
    "table(column=(type=long name=id dbname=\"t.id\") column=(type=char(40) name=name dbname=\"t.name\") "
    "column=(type=char(10) name=secret dbname=\"t.secret\"))\n"
    "text(band=header x=\"100\" y=\"100\" width=\"3000\" height=\"200\" text=\"Save && Close &Print\" "
    "font.face=\"Arial\" font.family=\"2\" font.height=\"-10\")\n"
    "column(band=detail id=1 x=\"100\" y=\"0\" width=\"1000\" height=\"200\" name=id font.height=\"-10\")\n"
    "column(band=detail id=2 x=\"1200\" y=\"0\" width=\"3000\" height=\"200\" name=name font.height=\"-10\" "
    "color=\"16777215\" background.mode=\"0\" background.color=\"0\")\n"
    "column(band=detail id=3 x=\"4300\" y=\"0\" width=\"1000\" height=\"200\" name=secret edit.password=yes "
    "font.height=\"-10\")\n"
    "compute(band=footer x=\"100\" y=\"100\" width=\"3000\" height=\"200\" font.height=\"-10\" "
    "expression=\"'Page ' + page() + ' of ' + pagecount()\")\n";

std::string Ascii(std::u16string_view text) {
  return runtime::Utf16ToUtf8(text);
}

std::size_t Count(std::string_view text, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// The document as the formatter reads it: UTF-16 little-endian, as its declaration says.
std::string Utf16(const std::string& utf8) {
  std::string bytes;
  for (char16_t c : runtime::Utf8ToUtf16(utf8)) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return bytes;
}

// A field's style at the top left: one line of 10-point text, `width` thousandths of an inch wide.
RPCellStyle FieldStyle(std::int32_t width) {
  RPCellStyle style;
  rpInitCellStyle(style);
  style.x = style.y = 0;
  style.width = width;
  style.height = 200;
  style.fontText = u"10pt Helvetica";
  style.fontHeight = 138;
  return style;
}

using testing::CommandOutput;
using testing::HasProgram;

class XslFoDocument : public ::testing::Test {
 protected:
  void SetUp() override { directory_ = runtime::TempDirectory::Create("xslfo"); }

  // Compiles the head with the rows given and brings them up.
  RPInstance& Make(std::string_view rows, std::string_view extra = {}) {
    compiled_ = testing::Compile(std::string(kHead) + std::string(extra) + std::string(rows));
    EXPECT_TRUE(compiled_.instance) << compiled_.error;
    rpBringUpRows(*compiled_.instance);
    compiled_.instance->state2.Set(State2::NoMessageBoxes);
    return *compiled_.instance;
  }

  std::string Document(RPInstance& instance) {
    const std::optional<std::u16string> text = rpGenerateXSLFO(instance);
    EXPECT_TRUE(text);
    return text ? Ascii(*text) : std::string();
  }

  // The document in a file that xmllint accepts, when it is there to ask.
  void ExpectWellFormed(const std::string& document) {
    const std::string path = Path("check.fo");
    ASSERT_TRUE(runtime::WriteFileAtomically(path, Utf16(document)));
    if (HasProgram("xmllint")) {
      EXPECT_EQ(std::system(("xmllint --noout " + path).c_str()), 0) << document;
    }
  }

  std::string Path(const std::string& name) const { return directory_->Path() + "/" + name; }

  std::optional<runtime::TempDirectory> directory_;
  testing::Compiled compiled_;
};

TEST(XslFoWriter, LengthsAndColours) {
  const struct {
    std::int32_t thousandths;
    const char* text;
  } lengths[] = {{8500, "8.500in"}, {250, "0.250in"}, {5, "0.005in"}, {-100, "-.100in"}, {0, "0.000in"}};
  for (const auto& c : lengths) EXPECT_EQ(Ascii(RPXSLFO::Inches(c.thousandths)), c.text) << c.thousandths;
  EXPECT_EQ(Ascii(RPXSLFO::Colour(0x0000FF)), "#ff0000");
  EXPECT_EQ(Ascii(RPXSLFO::Colour(0)), "#000000");
  EXPECT_EQ(Ascii(RPXSLFO::Colour(0x20000000)), "silver");
}

TEST_F(XslFoDocument, ScaledRadioDotsFollowTheFontSize) {
  RPInstance& instance = Make("data(1, \"a\", \"s\")\n");
  const struct {
    const char* font;
    const char* dot;
  } cases[] = {{"12pt Arial", "cx=\"6\" cy=\"6\" r=\"2\" fill"}, {"8pt Arial", "cx=\"4\" cy=\"4\" r=\"0\" fill"}};
  for (const auto& c : cases) {
    std::u16string out;
    {
      RPXSLFO writer(instance, false);
      RPCellStyle style;
      style.fontText = runtime::Utf8ToUtf16(c.font);
      writer.OpenBody();
      writer.RadioButton(style, true, false, true);
      writer.Finish(out);
    }
    EXPECT_NE(Ascii(out).find(c.dot), std::string::npos) << c.font << "\n" << Ascii(out);
  }
}

// Which objects produce output: a text hidden by its row's value, and buttons by their action.
TEST_F(XslFoDocument, VisibilityAndButtonActionsChooseWhatIsWritten) {
  RPInstance& instance =
      Make("data(1, \"a\", \"s\", 2, \"b\", \"s\", 3, \"c\", \"s\")\n",
           "text(band=detail x=\"100\" y=\"300\" width=\"1000\" height=\"200\" text=\"Marked\" font.height=\"-10\" "
           "visible=\"1~tif(id = 2, 0, 1)\")\n"
           "button(band=header x=\"3200\" y=\"0\" width=\"600\" height=\"200\" text=\"DelBtn\" action=\"10\" "
           "font.height=\"-10\")\n"
           "button(band=header x=\"3900\" y=\"0\" width=\"600\" height=\"200\" text=\"NextBtn\" action=\"4\" "
           "defaultpicture=yes font.height=\"-10\")\n"
           "button(band=header x=\"4600\" y=\"0\" width=\"600\" height=\"200\" text=\"OwnBtn\" action=\"0\" "
           "filename=\"own.gif\" defaultpicture=yes font.height=\"-10\")\n"
           "button(band=header x=\"5300\" y=\"0\" width=\"600\" height=\"200\" text=\"PlainBtn\" action=\"0\" "
           "font.height=\"-10\")\n");
  const std::string document = Document(instance);
  ExpectWellFormed(document);
  EXPECT_EQ(Count(document, ">Marked</fo:block>"), 2u) << document;
  EXPECT_EQ(document.find("DelBtn"), std::string::npos) << document;
  EXPECT_EQ(Count(document, "src=\"PageNext.gif\""), 1u) << document;
  EXPECT_EQ(Count(document, "src=\"own.gif\""), 1u) << document;
  EXPECT_EQ(document.find("NextBtn"), std::string::npos) << document;
  EXPECT_NE(document.find("PlainBtn"), std::string::npos) << document;
}

// Two rows across a detail line: each column is shown or hidden, and ticked, by the values of its own row, in
// whichever order the band holds the columns; a computed field belongs to the line's first row, as painted.
TEST_F(XslFoDocument, ColumnsOfALaterRowAcrossShowTheirOwnRow) {
  const std::string first =
      "column(band=detail id=2 x=\"100\" y=\"0\" width=\"1000\" height=\"200\" name=first row_in_detail=1 "
      "font.height=\"-10\" visible=\"1~tif(id = 2, 0, 1)\")\n"
      "column(band=detail id=3 x=\"100\" y=\"300\" width=\"1000\" height=\"200\" name=firstdone "
      "row_in_detail=1 font.height=\"-10\" checkbox.text=\"Done\" checkbox.on=\"Y\" checkbox.off=\"N\")\n";
  const std::string second =
      "column(band=detail id=2 x=\"1200\" y=\"0\" width=\"1000\" height=\"200\" name=second row_in_detail=2 "
      "font.height=\"-10\" visible=\"1~tif(id = 2, 0, 1)\")\n";
  const std::string compute =
      "compute(band=detail x=\"2300\" y=\"0\" width=\"1000\" height=\"200\" expression=\"'No. ' + string(id)\" "
      "font.height=\"-10\" visible=\"1~tif(id = 3, 0, 1)\")\n";
  for (const std::string& columns : {first + second + compute, second + compute + first}) {
    compiled_ = testing::Compile(
        "release 11.5;\nrecordpane(units=2 rows_per_detail=2)\ndetail(height=600)\n"
        "table(column=(type=long name=id dbname=\"t.id\") column=(type=char(10) name=name dbname=\"t.name\") "
        "column=(type=char(1) name=done dbname=\"t.done\"))\n" +
        columns +
        "data(1, \"Ann\", \"Y\", 2, \"Bob\", \"N\", 3, \"Cyd\", \"N\", 4, \"Dan\", \"Y\", 5, \"Eve\", \"N\")\n");
    ASSERT_TRUE(compiled_.instance) << compiled_.error;
    rpBringUpRows(*compiled_.instance);
    const std::string document = Document(*compiled_.instance);
    ExpectWellFormed(document);
    for (const char* shown : {">Ann<", ">Cyd<", ">Dan<", ">Eve<", ">No. 1<", ">No. 5<"}) {
      EXPECT_NE(document.find(shown), std::string::npos) << shown << "\n" << document;
    }
    for (const char* hidden : {">Bob<", ">No. 3<", ">No. 2<", ">No. 4<"}) {
      EXPECT_EQ(document.find(hidden), std::string::npos) << hidden << "\n" << document;
    }
    // Rows 1, 3 and 5 have a box each; only Ann's is ticked.
    EXPECT_EQ(Count(document, "<svg:rect "), 3u) << document;
    EXPECT_EQ(Count(document, "<svg:polyline "), 1u) << document;
  }
}

// The renderer's fields and ids, which the render loop never asks for since it writes every column as displayed:
// the document they make is well-formed, a password stays masked in every form and data is escaped.
TEST_F(XslFoDocument, FieldsIdsAndLiteralsOutsideTheRenderLoop) {
  RPInstance& instance = Make("data(7, \"Ann & <Bo>\", \"s\u00e9cret\")\n");
  auto named = [&](std::string_view name) -> RPObjectRecord* {
    for (const auto& object : instance.detail->objects) {
      if (Ascii(object->name) == name) return object.get();
    }
    return nullptr;
  };
  RPObjectRecord* secret = named("secret");
  RPObjectRecord* name = named("name");
  ASSERT_TRUE(secret != nullptr && name != nullptr);
  RPObjectRecord* caption = instance.headers.front()->objects.front().get();
  RPObjectRecord* pages = instance.footer->objects.front().get();
  std::u16string out;
  {
    RPXSLFOAbsPositionRenderer renderer;
    renderer.Begin(instance);
    renderer.OpenDocument();
    renderer.SetRow(0, false);
    EXPECT_EQ(Ascii(renderer.ElementId(secret)), "secret_0");
    EXPECT_EQ(Ascii(renderer.ElementId(caption)), "no_name");
    EXPECT_EQ(renderer.BandClass(secret), 0);
    EXPECT_EQ(renderer.BandClass(caption), 1);
    EXPECT_EQ(renderer.BandClass(pages), 2);
    RPCellStyle style = FieldStyle(2000);
    renderer.WriteEditColumn(secret, style, u"s\U0001F600cret");  // one line: a masked frame
    style.height = 600;
    renderer.WriteEditColumn(secret, style, u"s\U0001F600cret");  // three lines: a masked block
    renderer.WriteEditText(name, style, u"Ann & <Bo>");
    style.height = 200;
    renderer.WriteInputBox(name, style, u"typed \"in\"");
    renderer.WriteCodeTableColumn(name, style, u"no codes");  // an edit column then
    style.readOnly = true;
    renderer.WriteChildColumn(name, style, u"shown only");
    renderer.CloseDocument(&out);
  }
  const std::string document = Ascii(out);
  ExpectWellFormed(document);
  EXPECT_EQ(document.find("cret"), std::string::npos) << document;
  EXPECT_EQ(Count(document, ">\r\n******\r\n</fo:block>"), 1u) << document;
  EXPECT_EQ(Count(document, "wrap-option=\"wrap\">******</fo:block>"), 1u) << document;
  EXPECT_NE(document.find("wrap-option=\"wrap\">Ann &amp; &lt;Bo&gt;</fo:block>"), std::string::npos) << document;
  EXPECT_NE(document.find("typed &quot;in&quot;"), std::string::npos) << document;
  EXPECT_NE(document.find("\r\nno codes\r\n"), std::string::npos) << document;
  // Display-only: the value in a plain block, no frame.
  EXPECT_NE(document.find(">shown only</fo:block>"), std::string::npos) << document;
  EXPECT_EQ(Count(document, "border-color=\"black\""), 5u) << document;

  // The literal helpers write the page state's and the address's forms.
  std::u16string text;
  RPXSLFORenderer::AppendEscapedLiteral(text, u"it's \"~\"\n");
  EXPECT_EQ(Ascii(text), "it~'s ~\"~~~\"~n");
  text.clear();
  RPXSLFORenderer::AppendValueLiteral(text, 2, RPItemValue{TextRef(u"O'Hara")}, *instance.table);
  RPXSLFORenderer::AppendValueLiteral(text, 1, RPItemValue{}, *instance.table);
  EXPECT_EQ(Ascii(text), "(2 0 'O~'Hara')(1 1 )");
  text.clear();
  RPXSLFO::UrlEncode(text, u"a b&c/d?");
  RPXSLFO::ScriptEscape(text, u"\"\\\n");
  EXPECT_EQ(Ascii(text), "a%20b%26c%2Fd%3F\\\"\\\\\\n");
}

// A code-table column is framed only when its table has codes and it is not display-only; the value literals
// write each type in its own form.
TEST_F(XslFoDocument, CodeTableFieldsAndTypedValueLiterals) {
  compiled_ = testing::Compile(
      "release 11.5;\nrecordpane(units=2)\ndetail(height=1000)\n"
      "table(column=(type=char(2) name=tier dbname=\"t.tier\" values=\"Gold\tG/Tin\tT/\") "
      "column=(type=number name=ratio dbname=\"t.ratio\") column=(type=datetime name=at dbname=\"t.at\") "
      "column=(type=date name=day dbname=\"t.day\") column=(type=time name=tm dbname=\"t.tm\") "
      "column=(type=decimal(2) name=money dbname=\"t.money\") column=(type=long name=n dbname=\"t.n\") "
      "column=(type=ulong name=u dbname=\"t.u\") column=(type=real name=r dbname=\"t.r\"))\n"
      "column(band=detail id=1 x=\"0\" y=\"0\" width=\"1500\" height=\"200\" name=tier font.height=\"-10\")\n"
      "data(\"G\", 0.1, 2026-12-31 10:20:30, 2026-12-31, 10:20:30, 12.50, -7, 4000000000, 0.5)\n");
  ASSERT_TRUE(compiled_.instance) << compiled_.error;
  RPInstance& instance = *compiled_.instance;
  rpBringUpRows(instance);
  RPObjectRecord* tier = instance.detail->objects.front().get();
  std::u16string out;
  {
    RPXSLFOAbsPositionRenderer renderer;
    renderer.Begin(instance);
    renderer.OpenDocument();
    renderer.SetRow(0, false);
    RPCellStyle style = FieldStyle(1500);
    renderer.WriteCodeTableColumn(tier, style, u"Gold & Tin");
    style.readOnly = true;
    renderer.WriteCodeTableColumn(tier, style, u"Shown <only>");
    renderer.CloseDocument(&out);
  }
  const std::string document = Ascii(out);
  ExpectWellFormed(document);
  EXPECT_EQ(Count(document, "border-color=\"black\""), 1u) << document;
  EXPECT_NE(document.find("\r\nGold &amp; Tin\r\n</fo:block>\r\n</fo:block-container>"), std::string::npos) << document;
  EXPECT_NE(document.find(">Shown &lt;only&gt;</fo:block>"), std::string::npos) << document;

  runtime::Decimal money;
  ASSERT_EQ(runtime::shDecFromText(money, u"-1234567.05"), 0);
  runtime::DateTime at;
  at.year = 126;
  at.month = 11;
  at.day = 31;
  at.hour = 9;
  at.minute = 5;
  at.second = 7;
  at.microseconds = 42;
  const struct {
    std::int16_t column;
    RPItemValue value;
    const char* literal;
  } cases[] = {
      {2, RPItemValue{0.1}, "(2 0 '0.10000000000000000555')"},
      {3, RPItemValue{at}, "(3 0 '2026-12-31 09:05:07:000042')"},
      {4, RPItemValue{at}, "(4 0 '2026-12-31')"},
      {5, RPItemValue{at}, "(5 0 '09:05:07:000042')"},
      {6, RPItemValue{money}, "(6 0 '-1234567.05')"},
      {7, RPItemValue{std::int32_t{-7}}, "(7 0 '-7')"},
      {8, RPItemValue{std::uint32_t{4000000000u}}, "(8 0 '4000000000')"},
      {9, RPItemValue{0.1f}, "(9 0 '0.1000000015')"},
      {6, RPItemValue{}, "(6 1 )"},
  };
  for (const auto& c : cases) {
    std::u16string text;
    RPXSLFORenderer::AppendValueLiteral(text, c.column, c.value, *instance.table);
    EXPECT_EQ(Ascii(text), c.literal) << c.column;
  }
}

TEST_F(XslFoDocument, DataComesOutAsTyped) {
  RPInstance& instance =
      Make("data(1, \"Bo &amp; Cy &nbsp; <fo:page-count/> ~\"q~\"\", \"hunter2\", 2, \"Zoe\", \"x\")\n",
           "compute(band=detail x=\"100\" y=\"300\" width=\"5000\" height=\"200\" font.height=\"-10\" "
           "expression=\"'Name: ' + name\")\n");
  const std::string document = Document(instance);
  ExpectWellFormed(document);
  // The value stands as it was typed, also within a computed field; only the footer's page functions become page
  // elements.
  EXPECT_NE(document.find(">Bo &amp;amp; Cy &amp;nbsp; &lt;fo:page-count/&gt; &quot;q&quot;</fo:block>"),
            std::string::npos)
      << document;
  EXPECT_NE(document.find(">Name: Bo &amp;amp; Cy &amp;nbsp; &lt;fo:page-count/&gt; &quot;q&quot;</fo:block>"),
            std::string::npos)
      << document;
  EXPECT_NE(document.find(">Page <fo:page-number/> of 1</fo:block>"), std::string::npos) << document;
  EXPECT_EQ(Count(document, "<fo:page-count/>"), 0u);
  // A caption's doubled ampersand is one escaped ampersand; a single one marks a mnemonic and goes.
  EXPECT_NE(document.find(">Save &amp; Close Print</fo:block>"), std::string::npos) << document;
  // A password shows as the painter shows it, never in the clear.
  EXPECT_EQ(document.find("hunter2"), std::string::npos);
  EXPECT_NE(document.find(">*******</fo:block>"), std::string::npos) << document;
  // White text on an opaque black background keeps its black.
  EXPECT_NE(document.find("background-color=\"#000000\" border-style=\"none\" position=\"absolute\" "
                          "left=\"1.200in\""),
            std::string::npos)
      << document;
  // Arial of font.family 2 is the formatter's Helvetica; a text beyond code page 1252 names the wide family.
  EXPECT_NE(document.find("font-size=\"10pt\" font-family=\"Helvetica\""), std::string::npos);
  EXPECT_EQ(document.find("Cyberbit"), std::string::npos);
}

TEST_F(XslFoDocument, CheckBoxesAndRadioButtonsAreMarks) {
  compiled_ = testing::Compile(
      "release 11.5;\nrecordpane(units=2)\ndetail(height=1000)\n"
      "table(column=(type=char(1) name=done dbname=\"t.done\") column=(type=char(1) name=tier dbname=\"t.tier\" "
      "values=\"Gold\tG/Silver\tS/Tin\tT/\"))\n"
      "column(band=detail id=1 x=\"0\" y=\"0\" width=\"1500\" height=\"200\" name=done font.height=\"-10\" "
      "checkbox.text=\"&Done\" checkbox.on=\"Y\" checkbox.off=\"N\")\n"
      "column(band=detail id=2 x=\"2000\" y=\"0\" width=\"1500\" height=\"900\" name=tier font.height=\"-10\" "
      "radiobuttons.columns=1)\n"
      "data(\"Y\", \"S\", \"N\", \"T\")\n");
  ASSERT_TRUE(compiled_.instance) << compiled_.error;
  rpBringUpRows(*compiled_.instance);
  const std::string document = Document(*compiled_.instance);
  ExpectWellFormed(document);
  // One box a row, scaled to its font and ticked on the row whose value is the on value; its label without the
  // mnemonic.
  EXPECT_EQ(Count(document, "<svg:rect x=\"0\" y=\"0\" width=\"10pt\" height=\"10pt\"/>"), 2u);
  EXPECT_EQ(Count(document, "<svg:polyline points=\"2,5 3,7 8,1\"/>"), 1u);
  EXPECT_EQ(Count(document, ">Done</fo:block>"), 2u);
  // Three buttons a row, one line each, 0.1 inch plus the mark apart; only the row's value is dotted.
  EXPECT_EQ(Count(document, "<svg:circle cx=\"5\" cy=\"5\" r=\"4\"/>"), 6u);
  EXPECT_EQ(Count(document, "<svg:circle cx=\"5\" cy=\"5\" r=\"1\" fill=\"black\"/>"), 2u);
  EXPECT_EQ(Count(document, ">Silver</fo:block>"), 2u);
  EXPECT_NE(document.find("left=\"2.200in\" top=\"0.200in\""), std::string::npos) << document;
}

TEST_F(XslFoDocument, ACharacterNoDocumentCanHoldFailsTheSave) {
  RPInstance& instance = Make("data(1, \"bell\x07\", \"\", 2, \"Ann\", \"\")\n");
  std::u16string failure;
  EXPECT_FALSE(rpGenerateXSLFO(instance, &failure));
  EXPECT_NE(Ascii(failure).find("U+0007"), std::string::npos) << Ascii(failure);
  const std::string target = Path("rows.fo");
  ASSERT_TRUE(runtime::WriteFileAtomically(target, "earlier"));
  RPSaveAsRequest request{runtime::Utf8ToUtf16(target), 18, 4};
  EXPECT_EQ(rpSaveAs(instance, request), -1);
  EXPECT_EQ(runtime::ReadWholeFile(target), "earlier");
  EXPECT_NE(Ascii(instance.messageText).find("U+0007"), std::string::npos);
}

TEST_F(XslFoDocument, SavedWithItsByteOrderMarkAndDescribed) {
  RPInstance& instance = Make("data(1, \"Ann\", \"\", 2, \"Bo\", \"\")\n");
  RPSaveAsRequest request{runtime::Utf8ToUtf16(Path("rows.fo")), 18, 4};
  EXPECT_EQ(rpSaveAs(instance, request), 2);
  const std::optional<std::string> bytes = runtime::ReadWholeFile(Path("rows.fo"));
  ASSERT_TRUE(bytes && bytes->size() > 4);
  EXPECT_EQ(bytes->substr(0, 4), std::string("\xFF\xFE<\0", 4));
  const std::optional<std::u16string> described = instance.presentation->DescribeRequest(u"recordpane.data.xslfo");
  ASSERT_TRUE(described);
  EXPECT_NE(Ascii(*described).find("<fo:root"), std::string::npos);
}

TEST_F(XslFoDocument, PagesHoldWhatFitsInTenInches) {
  // A header of one inch and rows of 2.5 inches: three rows a page (1 + 3 x 2.5 = 8.5).
  std::string rows = "data(";
  for (int i = 1; i <= 7; ++i) rows += (i > 1 ? ", " : "") + std::to_string(i) + ", \"n\", \"\"";
  RPInstance& instance = Make(rows + ")\n");
  const std::string document = Document(instance);
  ExpectWellFormed(document);
  EXPECT_EQ(Count(document, "<fo:block break-before=\"page\"/>"), 2u) << document;
  EXPECT_NE(document.find(">Page <fo:page-number/> of 3</fo:block>"), std::string::npos);
  // Every page's body starts below the header: the fourth row stands at the top of the second page.
  EXPECT_EQ(Count(document, "left=\"0.100in\" top=\"1.000in\""), 3u) << document;
}

TEST_F(XslFoDocument, ARowTallerThanThePageGivesNoEmptyPage) {
  compiled_ = testing::Compile(
      "release 11.5;\nrecordpane(units=2)\ndetail(height=12000)\n"
      "table(column=(type=long name=id dbname=\"t.id\"))\n"
      "column(band=detail id=1 x=\"0\" y=\"0\" width=\"1000\" height=\"200\" name=id font.height=\"-10\")\n"
      "data(1, 2)\n");
  ASSERT_TRUE(compiled_.instance) << compiled_.error;
  rpBringUpRows(*compiled_.instance);
  const std::string document = Document(*compiled_.instance);
  EXPECT_EQ(Count(document, "break-before=\"page\""), 1u) << "only between the two rows";
}

TEST_F(XslFoDocument, AnObjectWithoutAFontHeightHasTheDefaultSize) {
  // The painter draws it with its default font, 12 pixels of 96 per inch: 9 points, never 0.
  compiled_ = testing::Compile(
      "release 11.5;\nrecordpane(units=2)\ndetail(height=300)\ntable(column=(type=long name=id dbname=\"t.id\"))\n"
      "column(band=detail id=1 x=\"0\" y=\"0\" width=\"1000\" height=\"200\" name=id)\ndata(1)\n");
  ASSERT_TRUE(compiled_.instance) << compiled_.error;
  rpBringUpRows(*compiled_.instance);
  const std::string document = Document(*compiled_.instance);
  EXPECT_NE(document.find("font-size=\"9pt\" font-family=\"Helvetica\""), std::string::npos) << document;
}

TEST_F(XslFoDocument, PixelUnitsLayOutAsInches) {
  // 96 pixels are one inch on the screen; the same object in thousandths stands at the same place.
  const auto place = [this](std::string_view units, std::string_view x) {
    compiled_ = testing::Compile("release 11.5;\nrecordpane(units=" + std::string(units) +
                                 ")\ndetail(height=100)\ntable(column=(type=long name=id dbname=\"t.id\"))\n"
                                 "column(band=detail id=1 x=\"" +
                                 std::string(x) + "\" y=\"0\" width=\"" + std::string(x) + "\" height=\"" +
                                 std::string(x) + "\" name=id font.height=\"-10\")\ndata(1)\n");
    EXPECT_TRUE(compiled_.instance) << compiled_.error;
    compiled_.instance->resolution = {96, 96, 96, 96};
    rpBringUpRows(*compiled_.instance);
    const std::string document = Document(*compiled_.instance);
    const std::size_t at = document.find("position=\"absolute\" left=");
    return at == std::string::npos ? std::string() : document.substr(at, document.find('>', at) - at);
  };
  EXPECT_EQ(place("1", "96"),
            "position=\"absolute\" left=\"1.000in\" top=\"0.000in\" width=\"1.000in\" height=\"1.000in\" "
            "overflow=\"hidden\"");
  EXPECT_EQ(place("2", "1000"), place("1", "96"));
}

// The longest run of `c` in the text.
std::size_t LongestRun(std::string_view text, char c) {
  std::size_t longest = 0, run = 0;
  for (const char d : text) {
    run = d == c ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

// A column's and a computed field's texts are cut to one character less than the table's display-text limit (512,
// or the size of its largest column when that is more), never inside a character of two code units; a text object
// keeps its text whole.
TEST_F(XslFoDocument, FieldTextsAreCutToTheDisplayTextLimit) {
  const std::string emoji = "\xF0\x9F\x98\x80";
  const struct Case {
    int size;           // of the table's column
    std::string value;  // of its row
    int computed;       // characters of the computed field's text
    std::size_t shown, computedShown;
    bool emojiShown;
  } cases[] = {
      {40, std::string(600, 'Q'), 600, 511, 511, false},
      {40, std::string(300, 'Q'), 300, 300, 300, false},
      {40, std::string(510, 'Q') + emoji, 0, 510, 0, false},
      {40, std::string(509, 'Q') + emoji, 0, 509, 0, true},
      {10000, std::string(10000, 'Q'), 10005, 10000, 10000, false},
  };
  for (const Case& c : cases) {
    // UTF-8, the source of the row's value.
    const std::string source =
        "release 11.5;\nrecordpane(units=2)\ndetail(height=300)\n"
        "table(column=(type=char(" +
        std::to_string(c.size) +
        ") name=v dbname=\"t.v\"))\n"
        "column(band=detail id=1 x=\"0\" y=\"0\" width=\"1000\" height=\"200\" name=v font.height=\"-10\")\n"
        "compute(band=detail x=\"1000\" y=\"0\" width=\"1000\" height=\"200\" name=c font.height=\"-10\" "
        "expression=\"fill('W', " +
        std::to_string(c.computed) +
        ")\")\n"
        "text(band=detail x=\"2000\" y=\"0\" width=\"1000\" height=\"200\" name=t font.height=\"-10\" text=\"" +
        std::string(600, 'K') + "\")\ndata(\"" + c.value + "\")\n";
    std::u16string error;
    compiled_.instance = rpCompile(runtime::Utf8ToUtf16(source), &error);
    ASSERT_TRUE(compiled_.instance) << Ascii(error);
    rpBringUpRows(*compiled_.instance);
    const std::string document = Document(*compiled_.instance);
    EXPECT_EQ(LongestRun(document, 'Q'), c.shown) << c.size << " " << c.value.size();
    EXPECT_EQ(LongestRun(document, 'W'), c.computedShown) << c.size << " " << c.computed;
    EXPECT_EQ(LongestRun(document, 'K'), 600u);
    EXPECT_EQ(document.find(emoji) != std::string::npos, c.emojiShown) << c.value.size();
  }
}

// Showing its definition, a column shows its object's name, else the name of its table column, never its database
// name.
TEST_F(XslFoDocument, ShownDefinitionsNameTheColumns) {
  compiled_ = testing::Compile(
      "release 11.5;\nrecordpane(units=2)\ndetail(height=300)\n"
      "table(column=(type=long name=id dbname=\"orders.id\") column=(type=long name=qty dbname=\"orders.qty\"))\n"
      "column(band=detail id=1 x=\"0\" y=\"0\" width=\"1000\" height=\"200\" name=id_field font.height=\"-10\")\n"
      "column(band=detail id=2 x=\"1000\" y=\"0\" width=\"1000\" height=\"200\" font.height=\"-10\")\ndata(1, 2)\n");
  ASSERT_TRUE(compiled_.instance) << compiled_.error;
  rpBringUpRows(*compiled_.instance);
  // The compiler names every object; one that code made without a name shows its table column's.
  ASSERT_EQ(compiled_.instance->detail->objects.size(), 2u);
  ASSERT_EQ(Ascii(compiled_.instance->detail->objects[1]->name), "qty");
  compiled_.instance->detail->objects[1]->name.clear();
  compiled_.instance->state.Set(State::ShowNames);
  const std::string document = Document(*compiled_.instance);
  EXPECT_NE(document.find(">id_field</fo:block>"), std::string::npos) << document;
  EXPECT_NE(document.find(">qty</fo:block>"), std::string::npos) << document;
  EXPECT_EQ(document.find("orders."), std::string::npos) << document;
}

// The height a wrapping text needs follows the font as shown: the zoom, and in print preview the preview's zoom.
TEST_F(XslFoDocument, WrappedHeightsFollowTheZoomOfThePreview) {
  const auto height = [this](std::initializer_list<std::u16string_view> requests) {
    // 1000 wide at 10 points holds 12 characters a line: the text wraps to two lines, 400 high.
    compiled_ = testing::Compile(
        "release 11.5;\nrecordpane(units=2)\ndetail(height=300 height.autosize=yes)\n"
        "table(column=(type=char(40) name=v dbname=\"t.v\"))\n"
        "column(band=detail id=1 x=\"0\" y=\"0\" width=\"1000\" height=\"200\" name=v font.height=\"-10\")\n"
        "data(\"aaaa bbbb cccc dddd\")\n");
    EXPECT_TRUE(compiled_.instance) << compiled_.error;
    if (!compiled_.instance) return std::string();
    rpBringUpRows(*compiled_.instance);
    for (std::u16string_view request : requests) {
      EXPECT_FALSE(compiled_.instance->presentation->ModifyRequest(request)) << Ascii(request);
    }
    const std::string document = Document(*compiled_.instance);
    const std::size_t at = document.find("left=\"0.000in\"");
    if (at == std::string::npos) return std::string();
    const std::size_t h = document.find("height=\"", at);
    return document.substr(h + 8, document.find('"', h + 8) - h - 8);
  };
  EXPECT_EQ(height({}), "0.400in");
  EXPECT_EQ(height({u"recordpane.print.preview.zoom=200"}), "0.400in") << "outside the preview";
  EXPECT_EQ(height({u"recordpane.print.preview=yes", u"recordpane.print.preview.zoom=200"}), "0.800in");
  EXPECT_EQ(height({u"recordpane.print.preview=yes", u"recordpane.print.preview.zoom=100"}), "0.400in");
}

TEST_F(XslFoDocument, GroupsOnNewPagesPastThirtyOnePagesAreAllNumbered) {
  compiled_ = testing::Compile([] {
    std::string text =
        "release 11.5;\nrecordpane(units=2)\ndetail(height=300)\nfooter(height=400)\n"
        "table(column=(type=long name=id dbname=\"t.id\") column=(type=long name=grp dbname=\"t.grp\"))\n"
        "group(level=1 header.height=300 trailer.height=0 by=(\"grp\") newpage=yes)\n"
        "column(band=header.1 id=2 x=\"0\" y=\"0\" width=\"1000\" height=\"200\" name=grp font.height=\"-10\")\n"
        "column(band=detail id=1 x=\"0\" y=\"0\" width=\"1000\" height=\"200\" name=id font.height=\"-10\")\n"
        "compute(band=footer x=\"0\" y=\"0\" width=\"3000\" height=\"200\" font.height=\"-10\" "
        "expression=\"'Page ' + page() + ' of ' + pagecount()\")\ndata(";
    for (int i = 0; i < 40; ++i) text += (i > 0 ? ", " : "") + std::to_string(i) + ", " + std::to_string(i);
    return text + ")\n";
  }());
  ASSERT_TRUE(compiled_.instance) << compiled_.error;
  rpBringUpRows(*compiled_.instance);
  rpRegroupNow(*compiled_.instance);
  const std::string document = Document(*compiled_.instance);
  ExpectWellFormed(document);
  // 39 breaks: every 31st opens a new page sequence, with its static contents again.
  EXPECT_EQ(Count(document, "<fo:page-sequence master-reference=\"psmRP\">"), 2u);
  EXPECT_EQ(Count(document, "freshpage"), 0u);
  EXPECT_EQ(Count(document, "of 40</fo:block>"), 2u) << "the footer of each page sequence";
  if (!HasProgram("fop") || !HasProgram("pdftotext")) GTEST_SKIP() << "fop and poppler-utils are needed";
  ASSERT_TRUE(runtime::WriteFileAtomically(Path("groups.fo"), Utf16(document)));
  const std::string log = CommandOutput("fop -fo '" + Path("groups.fo") + "' -pdf '" + Path("groups.pdf") +
                                        "' 2>&1 >/dev/null; echo rc=$?");
  EXPECT_NE(log.find("rc=0"), std::string::npos) << log;
  EXPECT_EQ(log.find("[ERROR]"), std::string::npos) << log;
  const std::string text = CommandOutput("pdftotext -layout '" + Path("groups.pdf") + "' -");
  for (int page = 1; page <= 40; ++page) {
    EXPECT_NE(text.find("Page " + std::to_string(page) + " of 40"), std::string::npos) << page;
  }
}

TEST_F(XslFoDocument, GroupsGoingOnAcrossABreakHeadTheNewPage) {
  // Rows of three inches below a one-inch header: two rows a page. The outer group goes on over every page; the
  // inner one starts every third row, and where it starts at a page's first row, its header comes from the
  // group's own start.
  compiled_ = testing::Compile([] {
    std::string text =
        "release 11.5;\nrecordpane(units=2)\nheader(height=1000)\ndetail(height=3000)\nfooter(height=400)\n"
        "table(column=(type=long name=id dbname=\"t.id\") column=(type=long name=grp dbname=\"t.grp\") "
        "column=(type=long name=sub dbname=\"t.sub\"))\n"
        "group(level=1 header.height=1000 trailer.height=0 by=(\"grp\"))\n"
        "group(level=2 header.height=500 trailer.height=0 by=(\"sub\"))\n"
        "text(band=header x=\"0\" y=\"0\" width=\"1000\" height=\"200\" text=\"HEAD\" font.height=\"-10\")\n"
        "button(band=header x=\"2000\" y=\"0\" width=\"1000\" height=\"200\" text=\"HBTN\" font.height=\"-10\")\n"
        "button(band=footer x=\"2000\" y=\"0\" width=\"1000\" height=\"200\" text=\"FBTN\" font.height=\"-10\")\n"
        "compute(band=header.1 x=\"0\" y=\"0\" width=\"1000\" height=\"200\" font.height=\"-10\" "
        "expression=\"'G' + string(grp)\")\n"
        "compute(band=header.2 x=\"0\" y=\"0\" width=\"1000\" height=\"200\" font.height=\"-10\" "
        "expression=\"'S' + string(sub)\")\n"
        "column(band=detail id=1 x=\"0\" y=\"0\" width=\"1000\" height=\"200\" name=id font.height=\"-10\")\n"
        "data(";
    for (int i = 0; i < 8; ++i) text += (i > 0 ? ", " : "") + std::to_string(i) + ", 7, " + std::to_string(i / 3);
    return text + ")\n";
  }());
  ASSERT_TRUE(compiled_.instance) << compiled_.error;
  rpBringUpRows(*compiled_.instance);
  rpRegroupNow(*compiled_.instance);
  const std::string document = Document(*compiled_.instance);
  ExpectWellFormed(document);
  std::string order;
  for (std::size_t at = document.find("<fo:flow"); at < document.size(); ++at) {
    if (document.compare(at, 10, "break-befo") == 0) order += "| ";
    if (document.compare(at, 1, ">") == 0 && at + 2 < document.size() &&
        (document[at + 1] == 'G' || document[at + 1] == 'S') &&
        std::isdigit(static_cast<unsigned char>(document[at + 2]))) {
      order += document.substr(at + 1, 2) + " ";
    }
  }
  EXPECT_EQ(order, "G7 S0 | G7 S0 S1 | G7 S1 | G7 S2 ") << document;
  // Buttons show in the static content before the body, never in the one after it.
  EXPECT_NE(document.find("HBTN"), std::string::npos);
  EXPECT_EQ(document.find("FBTN"), std::string::npos);
}

}  // namespace
}  // namespace rp
