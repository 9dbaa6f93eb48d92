// XML web pages of a window-less instance: the template row and the one-page stylesheet of client-side paging, the
// answers to a callback, and the tree state that a new expansion depth resets.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/core/generator_records.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/delete_buffer.h"
#include "engine/data/table_record.h"
#include "engine/web/render_driver.h"
#include "engine/web/web_gen_args.h"
#include "engine/web/web_page_fixture.h"
#include "runtime/files/temp_file.h"
#include "runtime/files/text_encoding.h"

namespace rp::testing {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string FileWith(const std::string& folder, const std::string& extension) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == extension) return ReadFile(entry.path());
  }
  return {};
}

// A window-less instance of `definition`, its page files in `folder`, and then `data`.
std::unique_ptr<RPInstance> WithPageFiles(const std::string& folder, const std::string& definition,
                                          const std::string& data) {
  const std::string files = "resourceBase=\"http://h\" publishPath=\"" + folder + "\"";
  auto instance = CompileWithRows(definition + "cssgen(" + files + ")\nxmlgen(" + files + ")\nxsltgen(" + files +
                                  ")\njsgen(" + files + ")\n" + data);
  if (instance != nullptr) instance->style.Set(InstanceStyle::Windowless);
  return instance;
}

// The data clause of the ids 1 to `rows`.
std::string Ids(int rows) {
  std::string data = "data(";
  for (int i = 1; i <= rows; ++i) data += std::to_string(i) + (i < rows ? ", " : ")\n");
  return data;
}

// A window-less instance of `rows` rows whose page files go to `folder`.
std::unique_ptr<RPInstance> Make(const std::string& folder, std::string_view htmlgen, int rows = 12) {
  return WithPageFiles(folder,
                       "release 11.5;\ndetail(height=20)\n"
                       "table(column=(type=long name=id dbname=\"t.id\" key=yes update=yes) update=\"t\")\n"
                       "column(band=detail id=1 x=\"0\" y=\"0\" height=\"20\" width=\"50\" name=id)\n"
                       "htmlgen(" +
                           std::string(htmlgen) + ")\n",
                       Ids(rows));
}

// In a tree a picture that shows on some rows only takes a class per row in the stylesheet, so that each row's
// picture can be shown or hidden; a picture shown on every row keeps one class.
TEST(XmlWebPage, ATreePictureShownByRowTakesAClassPerRow) {
  auto folder = runtime::TempDirectory::Create();
  ASSERT_TRUE(folder);
  auto instance = WithPageFiles(
      folder->Path(),
      "release 11.5;\nrecordpane(units=1 processing=8)\ndetail(height=24)\n"
      "table(column=(type=char(10) name=kind dbname=\"t.kind\") column=(type=long name=n dbname=\"t.n\"))\n"
      "group(level=1 header.height=20 trailer.height=0 by=(\"kind\"))\n"
      "column(name=kind band=header.1 id=1 x=\"20\" y=\"2\" width=\"100\" height=\"16\")\n"
      "bitmap(name=sometimes band=detail x=\"0\" y=\"0\" width=\"16\" height=\"16\" filename=\"a.png\" "
      "visible=\"1~tif(n > 1, 1, 0)\")\n"
      "bitmap(name=always band=detail x=\"20\" y=\"0\" width=\"16\" height=\"16\" filename=\"b.png\")\n"
      "tree(type=0 indent=20)\nhtmlgen(objectName=\"t\")\n",
      "data(\"x\", 1, \"x\", 2)\n");
  ASSERT_NE(instance, nullptr);
  std::u16string page;
  ASSERT_TRUE(rpGenerateXHTMLPage(*instance, true, page));
  const std::string stylesheet = FileWith(folder->Path(), ".xsl");
  auto image = [&](const std::string& source) {
    const std::size_t at = stylesheet.find("src=\"" + source + "\"");
    if (at == std::string::npos) return std::string();
    const std::size_t start = stylesheet.rfind('<', at);
    return stylesheet.substr(start, stylesheet.find('>', at) - start);
  };
  const std::string sometimes = image("a.png"), always = image("b.png");
  ASSERT_FALSE(sometimes.empty()) << stylesheet;
  ASSERT_FALSE(always.empty()) << stylesheet;
  EXPECT_NE(sometimes.find("{@row}"), std::string::npos) << sometimes;
  EXPECT_EQ(always.find("{@row}"), std::string::npos) << always;
  EXPECT_EQ(stylesheet.find("visexp"), std::string::npos);
}

TEST(XmlWebPage, AClientPagedPageEndsWithTheTemplateRowAndWritesTheStylesheetOfOnePage) {
  auto folder = runtime::TempDirectory::Create();
  ASSERT_TRUE(folder);
  auto instance = Make(folder->Path(), "objectName=\"ids\" pageSize=\"5\" pagingMethod=2 generateJavaScript=\"no\"");
  ASSERT_NE(instance, nullptr);
  std::u16string page;
  ASSERT_TRUE(rpGenerateXHTMLPage(*instance, true, page));
  const std::string data = FileWith(folder->Path(), ".xml");
  const std::string stylesheet = FileWith(folder->Path(), ".xsl");
  // Every row is in the data, then the empty row that the client copies for an insert.
  EXPECT_NE(data.find("<detail row=\"11\"><ids_id>12</ids_id></detail><detail row=\"-1\"><ids_id></ids_id></detail>"),
            std::string::npos)
      << data;
  // The stylesheet shows the first page, the header and footer bands apart.
  EXPECT_NE(stylesheet.find("select=\"*[not(self::band_header or self::band_footer)][@row &gt;= 0 and @row &lt;= 4]\""),
            std::string::npos)
      << stylesheet;
  EXPECT_NE(stylesheet.find("<xsl:apply-templates select=\"band_footer\"/>"), std::string::npos);
  const std::string css = FileWith(folder->Path(), ".css");
  EXPECT_NE(css.find(".ids_id_0"), std::string::npos) << css;
  EXPECT_NE(runtime::Utf16ToUtf8(page).find("loadDocument(\"http://h/"), std::string::npos);
  // The template row leaves nothing behind in the rows.
  EXPECT_EQ(instance->table->primary->RowCount(), 12);
  EXPECT_EQ(instance->table->deleted->RowCount(), 0);
}

// A page that goes on from one already shown, by the transform mark of the client's page state and whether it
// answers a callback: a client without the mark is asked to post; a marked one is answered a callback with the data
// it transforms itself (its row script inside), and shown a page as a whole.
TEST(XmlWebPage, ACallbackIsAnsweredWithTheDataOnlyForAClientThatTransformsIt) {
  auto folder = runtime::TempDirectory::Create();
  ASSERT_TRUE(folder);
  auto instance = Make(folder->Path(), "objectName=\"ids\" pageSize=\"5\" pagingMethod=1");
  ASSERT_NE(instance, nullptr);
  RPHTMLGenRuntime& state = *instance->generators->htmlGen->runtime;
  std::u16string first;
  ASSERT_TRUE(rpGenerateXHTMLPage(*instance, true, first));  // the page that starts the set
  EXPECT_NE(first, u"<XSL-Required />");
  enum class Answer { Post, Data, Page };
  const struct {
    bool marked, callback;
    Answer answer;
  } cases[] = {{false, false, Answer::Post},
               {false, true, Answer::Post},
               {true, true, Answer::Data},
               {true, false, Answer::Page},
               {true, true, Answer::Data}};
  for (const auto& c : cases) {
    state.callbackStyle = c.marked;
    state.pageCallbackRendering = c.callback;
    state.firstRow = 5;
    std::u16string answer;
    ASSERT_TRUE(rpGenerateXHTMLPage(*instance, true, answer));
    const std::string text = runtime::Utf16ToUtf8(answer);
    SCOPED_TRACE(text.substr(0, 400));
    EXPECT_EQ(text == "<XSL-Required />", c.answer == Answer::Post) << c.marked << c.callback;
    const std::size_t script = text.find("<![CDATA[");
    const bool data = text.find("<webRP>") != std::string::npos && script != std::string::npos &&
                      text.find("<detail row=\"5\"><ids_id>6</ids_id></detail>") < script &&
                      text.find("ids.firstRow = 5;", script) != std::string::npos &&
                      text.find("]]></webRP>", script) != std::string::npos;
    EXPECT_EQ(data, c.answer == Answer::Data) << c.marked << c.callback;
    EXPECT_EQ(text.find("loadDocument(") != std::string::npos, c.answer == Answer::Page) << c.marked << c.callback;
  }
}

// A window-less instance of 12 rows with a summary band (a text and the sum of the ids), its page files in
// `folder`.
std::unique_ptr<RPInstance> WithSummary(const std::string& folder, std::string_view htmlgen) {
  return WithPageFiles(
      folder,
      "release 11.5;\ndetail(height=20)\nsummary(height=20)\n"
      "table(column=(type=long name=id dbname=\"t.id\" key=yes update=yes) update=\"t\")\n"
      "column(band=detail id=1 x=\"0\" y=\"0\" height=\"20\" width=\"50\" name=id)\n"
      "text(band=summary x=\"0\" y=\"0\" height=\"20\" width=\"50\" text=\"Total\" name=total_t)\n"
      "compute(band=summary x=\"60\" y=\"0\" height=\"20\" width=\"50\" expression=\"sum(id for all)\" "
      "name=total)\n"
      "htmlgen(" +
          std::string(htmlgen) + ")\n",
      Ids(12));
}

// A callback-paged page shows its summary on the last page only: the summary's data element of an earlier page is
// taken out of the data, however many objects the summary band holds.
TEST(XmlWebPage, ACallbackPagedPageCarriesTheSummaryOnItsLastPageOnly) {
  auto folder = runtime::TempDirectory::Create();
  ASSERT_TRUE(folder);
  auto instance = WithSummary(folder->Path(), "objectName=\"ids\" pageSize=\"5\" pagingMethod=1");
  ASSERT_NE(instance, nullptr);
  RPHTMLGenRuntime& state = *instance->generators->htmlGen->runtime;
  for (const int first : {0, 10}) {
    std::filesystem::remove_all(folder->Path());
    std::filesystem::create_directories(folder->Path());
    state.firstRow = first;
    state.callbackStyle = true;
    std::u16string page;
    ASSERT_TRUE(rpGenerateXHTMLPage(*instance, true, page));
    const std::string xml = FileWith(folder->Path(), ".xml");
    ASSERT_NE(xml.find("<detail row=\"" + std::to_string(first) + "\">"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("band_summary") != std::string::npos, first == 10) << xml;
  }
}

// The last page of a server-paged page holds the rows it shows and no more: no empty rows stand before its last
// row.
TEST(XmlWebPage, AServerPagedLastPageHoldsOnlyItsRows) {
  auto folder = runtime::TempDirectory::Create();
  ASSERT_TRUE(folder);
  auto instance = WithPageFiles(folder->Path(),
                                "release 11.5;\nheader(height=20)\ndetail(height=20)\n"
                                "table(column=(type=long name=id dbname=\"t.id\" key=yes update=yes) update=\"t\")\n"
                                "text(band=header x=\"0\" y=\"0\" height=\"20\" width=\"50\" text=\"Id\" name=id_t)\n"
                                "column(band=detail id=1 x=\"0\" y=\"0\" height=\"20\" width=\"50\" name=id)\n"
                                "htmlgen(objectName=\"ids\" pageSize=\"3\" pagingMethod=1)\n",
                                Ids(7));
  ASSERT_NE(instance, nullptr);
  instance->generators->htmlGen->runtime->firstRow = 6;
  std::u16string page;
  ASSERT_TRUE(rpGenerateXHTMLPage(*instance, true, page));
  const std::string xml = FileWith(folder->Path(), ".xml");
  EXPECT_NE(xml.find("</band_header><detail row=\"6\"><ids_id>7</ids_id></detail></webRP>"), std::string::npos) << xml;
}

// A client-paged page keeps its summary in the data beside the rows, shown with the last page: the stylesheet has
// its template and the style rules place it, though the stylesheet is made from the first page.
TEST(XmlWebPage, AClientPagedPageHasTheTemplateOfItsSummary) {
  auto folder = runtime::TempDirectory::Create();
  ASSERT_TRUE(folder);
  auto instance =
      WithSummary(folder->Path(), "objectName=\"ids\" pageSize=\"5\" pagingMethod=2 generateJavaScript=\"no\"");
  ASSERT_NE(instance, nullptr);
  std::u16string page;
  ASSERT_TRUE(rpGenerateXHTMLPage(*instance, true, page));
  const std::string xml = FileWith(folder->Path(), ".xml");
  const std::string stylesheet = FileWith(folder->Path(), ".xsl");
  EXPECT_NE(
      xml.find("<band_summary row=\"11\"><ids_total_t>Total</ids_total_t><ids_total>78</ids_total></band_summary>"),
      std::string::npos)
      << xml;
  EXPECT_NE(stylesheet.find("<xsl:template match=\"band_summary\">"), std::string::npos) << stylesheet;
  EXPECT_NE(stylesheet.find("<xsl:template match=\"ids_total\">"), std::string::npos) << stylesheet;
  EXPECT_NE(FileWith(folder->Path(), ".css").find(".ids_total{position:absolute;"), std::string::npos);
}

TEST(XmlWebPage, ANewExpansionDepthForgetsTheKeptTreeNodes) {
  auto instance = CompileWithRows(
      "release 11.5;\nrecordpane(processing=8)\ndetail(height=20)\n"
      "table(column=(type=long name=id dbname=\"t.id\"))\n"
      "column(band=detail id=1 x=\"0\" y=\"0\" height=\"20\" width=\"50\" name=id)\n"
      "group(level=1 header.height=20 trailer.height=0 by=(\"id\"))\n"
      "tree(defaultExpandToLevel=1)\nhtmlgen(objectName=\"t\")\ndata(1, 2)\n");
  ASSERT_NE(instance, nullptr);
  RPHTMLGenRuntime& state = *instance->generators->htmlGen->runtime;
  state.keptRowList.emplace({0, 1});
  EXPECT_FALSE(instance->presentation->ModifyRequest(u"recordpane.tree.defaultexpandtolevel=2"));
  EXPECT_TRUE(state.resetRequest);
  RPXHTMLGenArgs args(*instance, {});
  EXPECT_TRUE(args.resetRequested);
  EXPECT_TRUE(args.keptRowList->empty());
}

}  // namespace
}  // namespace rp::testing
