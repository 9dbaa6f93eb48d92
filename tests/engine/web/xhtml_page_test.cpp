// The XHTML page's arguments (names, browsers, output files) and the renderer's document: its row range, ids,
// region attributes and the close that publishes the style sheet.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/band_record.h"
#include "engine/core/generator_records.h"
#include "engine/core/instance.h"
#include "engine/web/cell_style.h"
#include "engine/web/html/css_writer.h"
#include "engine/web/html/html_writer_test_text.h"
#include "engine/web/html/xhtml10_writer.h"
#include "engine/web/web_gen_args.h"
#include "engine/web/web_page_fixture.h"
#include "engine/web/xhtml_renderer.h"
#include "runtime/files/atomic_file.h"
#include "runtime/files/temp_file.h"

namespace rp::testing {
namespace {

// Builds a small compiled definition for these tests: one detail band, one long column named id,
// the caller's settings spliced in as further clauses, and the ids 1 to `rows` as data. With
// `rows` 0 the data clause is left out altogether.
std::unique_ptr<RPInstance> Make(std::string_view settings, int rows = 3) {
  std::string data = "data(";
  // The separator is added after each number but the last, so 3 rows give data(1, 2, 3).
  for (int i = 1; i <= rows; ++i) data += std::to_string(i) + (i < rows ? ", " : "");
  data += ")\n";
  const std::string text =
      "release 11.5;\ndetail(height=20)\n"
      "table(column=(type=long name=id dbname=\"t.id\"))\n"
      "column(band=detail id=1 x=\"0\" y=\"0\" height=\"20\" width=\"50\" name=id)\n" +
      std::string(settings) + "\n" + (rows > 0 ? data : std::string());
  return CompileWithRows(text);
}

// Each case compiles its own instance, because the names and transform flags are worked out from
// the settings when the arguments are constructed.
TEST(XhtmlGenArgs, ControlNamesAndTransforms) {
  struct Case {
    const char* settings;
    std::u16string objectName;
    std::u16string controlPrefix;  // the control name begins so
    bool wdXsl, msxml25, mozilla;
  };
  // A dash in an object name turns into an underscore, and the long objWebRecordpaneControl_
  // prefix is shortened to rp_ in the control name only. Of the browsers, MSIE 5.0 turns on both
  // older XSL flags, MSIE 6.0 none, and Netscape 7.1 the Mozilla one; the browser may be set
  // through htmlgen or xhtmlgen.
  const Case cases[] = {
      {"", u"webRP", u"webRP", false, false, false},  // the default: webRP and the page set's number
      {"htmlgen(objectName=\"my-pane\")", u"my_pane", u"my_pane", false, false, false},
      {"htmlgen(objectName=\"objWebRecordpaneControl_7\")", u"objWebRecordpaneControl_7", u"rp_7", false, false, false},
      {"xhtmlgen(browser=\"Mozilla/4.0 (compatible; MSIE 5.0; Windows 98)\")", u"webRP", u"webRP", true, true, false},
      {"xhtmlgen(browser=\"Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)\")", u"webRP", u"webRP", false, false,
       false},
      {"htmlgen(browser=\"Mozilla/5.0 (Windows; U) Netscape/7.1\")", u"webRP", u"webRP", false, false, true},
  };
  for (const Case& c : cases) {
    auto instance = Make(c.settings);
    // A failed ASSERT leaves the whole test, so the null instance is never dereferenced below; the
    // EXPECTs let the remaining cases run.
    ASSERT_NE(instance, nullptr) << c.settings;
    RPXHTMLGenArgs args(*instance, {});
    EXPECT_EQ(args.objectName, c.objectName) << c.settings;
    EXPECT_EQ(args.controlName.substr(0, c.controlPrefix.size()), c.controlPrefix) << c.settings;
    EXPECT_EQ(args.wdXslDialect, c.wdXsl) << c.settings;
    EXPECT_EQ(args.msxml25Transform, c.msxml25) << c.settings;
    EXPECT_EQ(args.mozillaTransform, c.mozilla) << c.settings;
  }
  auto instance = Make("");
  RPXHTMLGenArgs args(*instance, {});
  // Only the default name is checked to its end: the number differs between page sets, so it is
  // read from the arguments instead of being written here.
  EXPECT_EQ(args.controlName, u"webRP" + runtime::Utf8ToUtf16(std::to_string(args.pageSetNumber)));
  EXPECT_NE(args.pageSetNumber, 0);
}

TEST(XhtmlGenArgs, OutputFilesUnderTheirBaseAndFolder) {
  auto folder = runtime::TempDirectory::Create();
  ASSERT_TRUE(folder);
  const std::string dir = folder->Path();
  auto instance = Make("cssgen(publishPath=\"" + dir + "\" resourceBase=\"http://h/css/\")");
  ASSERT_NE(instance, nullptr);
  RPXHTMLGenArgs args(*instance, {});
  // Both style sheets carry the same number, and the second puts a 2 before it: with number 5 they
  // are webRP5.css and webRP25.css.
  const std::string n = std::to_string(args.nextNumber);
  EXPECT_EQ(Utf8(args.cssFile.url), "http://h/css/webRP" + n + ".css");
  EXPECT_EQ(Utf8(args.cssFile.path), dir + "/webRP" + n + ".css");
  EXPECT_EQ(Utf8(args.secondCssFile.path), dir + "/webRP2" + n + ".css");

  // A publish path that names a file: its folder is made, and the file's name leads every name.
  RPXHTMLOutputFile file;
  // The last argument is a suffix, number and extension together: sales.css loses its own
  // extension and becomes sales1.css. The URL takes the file name but not the pages folder, and
  // gets the slash that the base lacks.
  args.MakeOutputPaths(file, u"http://h", runtime::Utf8ToUtf16(dir + "/pages/sales.css"), u"1.css");
  EXPECT_EQ(Utf8(file.url), "http://h/sales1.css");
  EXPECT_EQ(Utf8(file.path), dir + "/pages/sales1.css");
  // No base: the file URL of an absolute folder, and the missing setting is said.
  instance->messageText.clear();
  args.MakeOutputPaths(file, u"", runtime::Utf8ToUtf16(dir), u".css");
  EXPECT_EQ(Utf8(file.url), "file://" + dir + "/webRP.css");
  EXPECT_EQ(Utf8(instance->messageText), "Resource base or publish path not specified for *.css component.");
  // With neither base nor folder, the URL and the path are both the bare default name, relative to
  // wherever they are used.
  args.MakeOutputPaths(file, u"", u"", u".css");
  EXPECT_EQ(Utf8(file.url), "webRP.css");
  EXPECT_EQ(Utf8(file.path), "webRP.css");
}

TEST(XhtmlGenArgs, ScriptFilesAreIncludedOnceAsEmptyElements) {
  auto instance = Make("htmlgen(resourceBase=\"http://h/js\" commonJSFile=\"c.js\")");
  ASSERT_NE(instance, nullptr);
  RPXHTMLGenArgs args(*instance, {});
  // The div expected around the script comes from here; the script calls write into the open
  // document.
  ASSERT_EQ(args.writer->BeginDocument(false, false, u"f"), kXhtmlOk);
  args.WriteCommonJSElement(false);
  args.WriteCommonJSElement(false);
  args.WriteDateJSElement(false);  // no file: nothing
  std::u16string page;
  EXPECT_EQ(args.writer->GetDocumentText(page, false), kXhtmlOk);
  // One script element stands for the two calls, and it keeps a separate end tag although it is
  // empty.
  EXPECT_EQ(Utf8(page), "<div><script type=\"text/javascript\" src=\"http://h/js/c.js\"></script></div>");
}

// A renderer whose bands are written as empty divs, so that the document's own parts can be looked at.
class BandsRenderer : public RPXHTMLRenderer {
 public:
  using RPXHTMLRenderer::RPXHTMLRenderer;
  void RenderBand(RPBandRecord&, std::int32_t, bool) override {}
  std::unique_ptr<RPTextRegion> CreateRegion(RPBandRecord&) override { return nullptr; }
};

TEST(XhtmlRenderer, RowRangeIdsAndRegionAttributes) {
  auto instance = Make("", 5);
  ASSERT_NE(instance, nullptr);
  RPXHTMLGenOptions options;
  options.xmlWeb = true;
  auto args = std::make_unique<RPXHTMLGenArgs>(*instance, options);
  args->inputForm = true;
  // With 5 rows the range becomes 1 to 5, the end being one past the last row, since rows count
  // from 0.
  args->firstRowOverride = 1;
  args->endRowOverride = 99;  // cut to the rows there are
  args->generateJavaScript = false;
  // The arguments now belong to the renderer, so later changes go through Arguments().
  BandsRenderer renderer(std::move(args));
  renderer.Begin(*instance);
  std::int32_t first = 0, end = 0, step = 0;
  renderer.GetRowRange(first, end, step);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(end, 5);
  EXPECT_EQ(step, 1);
  renderer.SetRow(3, false);
  RPObjectRecord& column = *instance->detail->objects.front();
  RPCellStyle cell;
  rpInitCellStyle(cell);
  cell.classNameSet = true;
  const std::u16string control = renderer.Arguments()->controlName;
  // The row in an id counts from the first row of the range: row 3 less first row 1 gives 2. The
  // class name carries no row, so the rows can share it.
  EXPECT_EQ(renderer.GetObjectId(&column, &cell, -1), control + u"_id_2");
  EXPECT_EQ(cell.className, control + u"_id");
  // The cell may be null, and an index other than -1 goes in before the row.
  EXPECT_EQ(renderer.GetObjectId(&column, nullptr, 4), control + u"_id_4_2");
  // A band id is built on the object name, not the control name, and ends in the number passed,
  // not the current row.
  EXPECT_EQ(renderer.GetBandId(instance->detail.get(), 7), std::u16string(u"webRP_detail_7"));
  std::u16string attributes;
  renderer.WriteRegionAttributes(attributes, *instance->detail);
  // Unlike the id, the row attribute holds the absolute row.
  EXPECT_EQ(attributes, u" row=\"3\"");
  renderer.Arguments()->noTemplate = true;
  // Starts with text in place to show that noTemplate adds nothing and also keeps what is already
  // there.
  attributes = u" id=\"x\"";
  renderer.WriteRegionAttributes(attributes, *instance->detail);
  EXPECT_EQ(attributes, u" id=\"x\"");
}

TEST(XhtmlRenderer, ThePageLinksItsStyleSheetAlsoWhenTheFolderCannotBeWritten) {
  auto folder = runtime::TempDirectory::Create();
  ASSERT_TRUE(folder);
  for (const bool writable : {true, false}) {
    // In the second pass the publish path names an ordinary file, so no style sheet can be created
    // beneath it.
    const std::string dir = folder->Path() + (writable ? "/css" : "/file");
    if (!writable) runtime::WriteFileAtomically(dir, "not a folder");
    // The scripts go to the test's own folder too, never into the current one.
    auto instance = Make("cssgen(publishPath=\"" + dir + "\" resourceBase=\"http://h\")\njsgen(publishPath=\"" +
                         folder->Path() + "\" resourceBase=\"http://h\")");
    ASSERT_NE(instance, nullptr);
    BandsRenderer renderer(std::make_unique<RPXHTMLGenArgs>(*instance, RPXHTMLGenOptions{}));
    renderer.Begin(*instance);
    renderer.OpenDocument();
    RPCellStyle cell;
    rpInitCellStyle(cell);
    cell.fontText = u"8pt \"Arial\"";
    // Positions are in thousandths of an inch here: 10 becomes the left:0.010in looked for below.
    cell.x = 10;
    renderer.Writer()->BeginDiv(std::nullopt, std::nullopt, &cell, std::nullopt, std::nullopt);
    renderer.Writer()->EndDiv();
    std::u16string page;
    instance->messageText.clear();
    renderer.CloseDocument(&page);
    const RPXHTMLGenArgs& a = *renderer.Arguments();
    const std::string text = Utf8(page);
    const auto link = text.find("<link id=\"webRP_stylesheet\" rel=\"Stylesheet\" href=\"" + Utf8(a.cssFile.url) +
                                "\" type=\"text/css\" media=\"all\" />");
    // A missing link gives npos, the largest value, so this fails then as well as when the link
    // follows the form.
    EXPECT_LT(link, text.find("<form name=\"webRP_dataForm\"")) << text;
    const auto css = runtime::ReadWholeFile(Utf8(a.cssFile.path));
    if (writable) {
      ASSERT_TRUE(css.has_value());
      EXPECT_NE(css->find("{position:absolute;left:0.010in;}"), std::string::npos);
    } else {
      EXPECT_FALSE(css.has_value());
      EXPECT_EQ(Utf8(instance->messageText), "Error opening CSS file for publishing.");
    }
  }
}

TEST(XhtmlRenderer, LargeSheetsLinkBothFilesInOrder) {
  auto folder = runtime::TempDirectory::Create();
  ASSERT_TRUE(folder);
  auto instance =
      Make("cssgen(publishPath=\"" + folder->Path() + "\" resourceBase=\"http://h\")\njsgen(publishPath=\"" +
           folder->Path() + "\" resourceBase=\"http://h\")");
  ASSERT_NE(instance, nullptr);
  BandsRenderer renderer(std::make_unique<RPXHTMLGenArgs>(*instance, RPXHTMLGenOptions{}));
  renderer.Begin(*instance);
  renderer.OpenDocument();
  // Colours 0 to 5999 keep any two cells from sharing a rule, which makes the sheet grow past the
  // split size.
  for (int i = 0; i < 6000; ++i) {
    RPCellStyle cell;
    rpInitCellStyle(cell);
    cell.fontText = u"8pt \"Arial\"";
    cell.textColour = i;  // a look of its own each
    renderer.Writer()->BeginDiv(std::nullopt, std::nullopt, &cell, std::nullopt, std::nullopt);
    renderer.Writer()->EndDiv();
  }
  std::u16string page;
  renderer.CloseDocument(&page);
  const RPXHTMLGenArgs& a = *renderer.Arguments();
  const std::string text = Utf8(page);
  const auto second = text.find("href=\"" + Utf8(a.secondCssFile.url) + "\"");
  const auto first = text.find("href=\"" + Utf8(a.cssFile.url) + "\"");
  ASSERT_NE(second, std::string::npos);
  EXPECT_LT(first, second);  // the second file's rules come later, and win as they would in one sheet
  EXPECT_NE(text.find("id=\"webRP_stylesheet1\""), std::string::npos);
  const auto one = runtime::ReadWholeFile(Utf8(a.cssFile.path)).value_or("");
  const auto two = runtime::ReadWholeFile(Utf8(a.secondCssFile.path)).value_or("");
  // Confirms that the loop really produced enough rules to call for a split.
  EXPECT_GT(one.size() + two.size(), kCssSplitSize);
  EXPECT_LT(one.size(), two.size());
}

}  // namespace
}  // namespace rp::testing
