// The web and text doors as a host calls them: the HTML form of a row range and the laid-out text export.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "recordpane/control.h"
#include "recordpane/import.h"
#include "recordpane/messages.h"
#include "recordpane/recordpane.h"
#include "recordpane/rows.h"
#include "recordpane/window.h"
#include "runtime/files/text_encoding.h"
#include "runtime/xml/xml_document.h"

namespace rp::testing {
namespace {

std::u16string Ascii(std::string_view text) {
  return std::u16string(text.begin(), text.end());
}
const RPChar* C(const std::u16string& text) {
  return reinterpret_cast<const RPChar*>(text.c_str());
}

class WebExports : public EngineFixture {
 protected:
  // An engine text as ASCII, freed.
  static std::string Text(RPChar* text) {
    std::string out;
    for (const RPChar* c = text; c != nullptr && *c != 0; ++c) out.push_back(static_cast<char>(*c));
    rpStgFree(text);
    return out;
  }

  // The two columns over rows of `data` (the definition's data clause).
  RPHwnd NewObject(std::string_view settings = "",
                   std::u16string_view data = u"1, \"row-one\", 2, \"row-two\", 3, \"row-three\"") {
    const std::u16string definition =
        Ascii(
            "release 11.5;\ndetail(height=20)\n"
            "table(column=(type=long name=id dbname=\"t.id\") column=(type=char(20) name=name dbname=\"t.name\") "
            "retrieve=\"select id, name from t\")\n"
            "column(band=detail id=1 x=\"0\" y=\"0\" height=\"20\" width=\"50\" name=id)\n"
            "column(band=detail id=2 x=\"60\" y=\"0\" height=\"20\" width=\"100\" name=name)\n") +
        u"data(" + std::u16string(data) + u")\n" + Ascii(settings);
    RPObject object = rpCompile(C(definition), nullptr, 0, nullptr);
    EXPECT_NE(object, nullptr);
    handles.push_back(reinterpret_cast<InstanceHandle>(object));
    return rpCreateWindow(nullptr, nullptr, 0x40000000u, 0, 0, 200, 100, H(parent), 7, nullptr, object);
  }

  // The form text of rows first to last, or the status.
  std::string Form(RPHwnd window, int first, int last, const RPChar* action = C(u"post.cgi")) {
    RPChar* form = nullptr;
    RPChar* style = nullptr;
    const int32_t status = rpGenerateHTMLForm(window, &form, &style, action, first, last, 0, 0, 0);
    if (status != 0) return "status " + std::to_string(status);
    std::string text;
    for (const RPChar* c = form; c != nullptr && *c != 0; ++c) text.push_back(static_cast<char>(*c));
    EXPECT_NE(style, nullptr);
    rpStgFree(form);
    rpStgFree(style);
    return text;
  }
};

TEST_F(WebExports, TheFormShowsItsRowsCutToTheRowsThereAre) {
  const RPHwnd window = NewObject();
  ASSERT_NE(window, 0u);
  struct Case {
    int first, last;
    bool one, two, three;
  };
  const Case cases[] = {
      {0, 0, true, true, true}, {2, 2, false, true, false}, {2, 99, false, true, true}, {9, 99, false, false, false}};
  for (const Case& c : cases) {
    const std::string form = Form(window, c.first, c.last);
    EXPECT_EQ(form.find("row-one") != std::string::npos, c.one) << c.first << " " << c.last << "\n" << form;
    EXPECT_EQ(form.find("row-two") != std::string::npos, c.two) << c.first << " " << c.last;
    EXPECT_EQ(form.find("row-three") != std::string::npos, c.three) << c.first << " " << c.last;
  }
  EXPECT_EQ(Form(0, 0, 0), "status -5");
}

// The fields are posted to the action the host names, an empty one (the page itself) too; without an action they
// stand in no form element.
TEST_F(WebExports, TheFormPostsToItsAction) {
  const RPHwnd window = NewObject();
  ASSERT_NE(window, 0u);
  const std::u16string empty;
  EXPECT_EQ(Form(window, 0, 0).find("<FORM  NAME=\"\" METHOD=\"POST\" ACTION=\"post.cgi\">"), 0u);
  const std::string toItself = Form(window, 0, 0, C(empty));
  EXPECT_EQ(toItself.find("<FORM  NAME=\"\" METHOD=\"POST\" ACTION=\"\">"), 0u) << toItself;
  EXPECT_NE(toItself.find("</FORM>"), std::string::npos) << toItself;
  const std::string none = Form(window, 0, 0, nullptr);
  EXPECT_EQ(none.find("FORM"), std::string::npos) << none;
  EXPECT_NE(none.find("row-one"), std::string::npos) << none;
}

TEST_F(WebExports, TheTextExportWritesItsFileOrFails) {
  const RPHwnd window = NewObject();
  ASSERT_NE(window, 0u);
  const std::string path = ::testing::TempDir() + "web-exports-" + std::to_string(::getpid()) + ".txt";
  const std::u16string file = Ascii(path), missing = Ascii(::testing::TempDir() + "no/such/folder/x.txt");
  const std::u16string tab = u"\t", none, lineEnd = u"\n";
  EXPECT_EQ(rpSaveAsAscii(window, C(file), C(tab), C(none), C(lineEnd), 0), 1);
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "1\trow-one\t\n2\trow-two\t\n3\trow-three\t\n");
  EXPECT_EQ(rpSaveAsAscii(window, C(missing), C(tab), C(none), C(lineEnd), 0), -1);
  EXPECT_EQ(rpSaveAsAscii(window, nullptr, C(tab), C(none), C(lineEnd), 0), -1);
  EXPECT_EQ(rpSaveAsAscii(0, C(file), C(tab), C(none), C(lineEnd), 0), -1);
  std::remove(path.c_str());
}

// The laid-out text in each encoding holds every character as it stands; code page 1252, the plain export's, refuses
// a character outside it, naming where it stands, and the file there before stays whole.
TEST_F(WebExports, TheTextExportWritesItsEncodingOrRefusesWhatItCannotHold) {
  const RPHwnd window = NewObject("", u"1, \"caf\u00e9 \u4e2d\u6587\", 2, \"\U0001F600\"");
  ASSERT_NE(window, 0u);
  const std::string path = ::testing::TempDir() + "web-exports-encoded-" + std::to_string(::getpid()) + ".txt";
  const std::u16string file = Ascii(path), tab = u"\t", none, lineEnd = u"\n";
  const auto read = [&path] {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  const auto Message = [](RPHwnd w) {
    return runtime::Utf16ToUtf8(reinterpret_cast<const char16_t*>(rpGetMessageText(w)));
  };
  const std::u16string text = u"1\tcaf\u00e9 \u4e2d\u6587\t\n2\t\U0001F600\t\n";
  std::string littleEndian = "\xFF\xFE", bigEndian = "\xFE\xFF";
  for (const char16_t unit : text) {
    littleEndian += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
    bigEndian += {static_cast<char>(unit >> 8), static_cast<char>(unit & 0xFF)};
  }
  const struct {
    int32_t encoding;
    std::string bytes;
  } written[] = {
      {4, "1\tcaf\xC3\xA9 \xE4\xB8\xAD\xE6\x96\x87\t\n2\t\xF0\x9F\x98\x80\t\n"}, {8, littleEndian}, {9, bigEndian}};
  for (const auto& c : written) {
    EXPECT_EQ(rpSaveAsFormattedText(window, C(file), C(tab), C(none), C(lineEnd), 0, c.encoding), 1) << c.encoding;
    EXPECT_EQ(read(), c.bytes) << c.encoding;
  }
  const std::string refused =
      "line 1, object \"name\": the character \xE4\xB8\xAD (U+4E2D) is not in code page 1252, which a code page "
      "1252 file holds";
  EXPECT_EQ(rpSaveAsFormattedText(window, C(file), C(tab), C(none), C(lineEnd), 0, 2), -1);
  EXPECT_EQ(Message(window), refused);
  EXPECT_EQ(rpSaveAsAscii(window, C(file), C(tab), C(none), C(lineEnd), 0), -1);
  EXPECT_EQ(Message(window), refused);
  EXPECT_EQ(read(), bigEndian) << "the earlier file stays whole";
  // The texts around the fields are held to the same rule; an encoding code that names none is refused.
  const std::u16string arrow = u"\u2192";
  EXPECT_EQ(rpSaveAsFormattedText(window, C(file), C(arrow), C(none), C(lineEnd), 0, 2), -1);
  EXPECT_TRUE(Message(window).starts_with("the separator: the character \xE2\x86\x92 (U+2192)")) << Message(window);
  EXPECT_EQ(rpSaveAsFormattedText(window, C(file), C(tab), C(none), C(lineEnd), 0, 7), -1);
  EXPECT_EQ(read(), bigEndian);
  std::remove(path.c_str());
}

// A save of rows and an import of a file tell a host how far they came, with the save's total and the file's size;
// once ended, the figures they ended with stand, no longer running.
TEST_F(WebExports, SavesAndImportsTellTheirProgress) {
  const RPHwnd window = NewObject();
  ASSERT_NE(window, 0u);
  const std::string path = ::testing::TempDir() + "web-exports-progress-" + std::to_string(::getpid()) + ".csv";
  ASSERT_EQ(rpSaveRowsToFile(window, path.c_str(), 3, 4), 3);
  RPProgress progress{};
  rpGetProgress(&progress);
  EXPECT_EQ(progress.kind, RP_PROGRESS_SAVING_ROWS);
  EXPECT_EQ(progress.running, 0);
  EXPECT_EQ(progress.done, 3);
  EXPECT_EQ(progress.total, 3);

  const std::u16string file = Ascii(path);
  RPImportRequest request = {C(file), RP_IMPORT_BY_EXTENSION, 1, 0, 1, 0, 1};
  ASSERT_EQ(rpSendMessage(window, RPM_IMPORTFILE, 0, reinterpret_cast<RPLParam>(&request)), 3);
  rpGetProgress(&progress);
  EXPECT_EQ(progress.kind, RP_PROGRESS_IMPORTING_ROWS);
  EXPECT_EQ(progress.running, 0);
  EXPECT_EQ(progress.done, 3);
  EXPECT_EQ(progress.bytesTotal, 35) << "1,row-one\\r\\n2,row-two\\r\\n3,row-three\\r\\n";
  EXPECT_EQ(progress.bytesDone, progress.bytesTotal);
  std::remove(path.c_str());
}

TEST_F(WebExports, AViewOfAMasterInQueryModeShowsTheDataRows) {
  const RPHwnd master = NewObject();
  const RPHwnd view = NewObject();
  ASSERT_NE(master, 0u);
  ASSERT_NE(view, 0u);
  const RPHwnd lateView = NewObject();
  ASSERT_NE(lateView, 0u);
  // One view shares the rows before the master goes into query mode, the other after.
  ASSERT_EQ(rpShareData(master, view), 0);
  ASSERT_EQ(Text(rpModify(master, C(u"recordpane.querymode=yes"))), "");
  ASSERT_EQ(rpShareData(master, lateView), 0);
  for (const RPHwnd shown : {view, lateView}) {
    const std::string page = Text(rpDescribe(shown, C(u"recordpane.data.htmltable")));
    EXPECT_NE(page.find("row-two"), std::string::npos) << page;
    EXPECT_NE(page.find("row-three"), std::string::npos) << page;
    EXPECT_EQ(Text(rpDescribe(master, C(u"recordpane.querymode"))), "yes");
  }
}

// A web control page marks the current row with the row indicator the host set: the focus rectangle, or its
// picture by the name the host gave. The built-in pointing hand has no picture a page could name: no indicator.
TEST_F(WebExports, TheRowIndicatorOfAPageIsTheHostsPicture) {
  const RPHwnd window = NewObject("htmlgen(objectName=\"rows\" htmlVersion=\"4.0\" generateJavaScript=\"yes\")\n");
  ASSERT_NE(window, 0u);
  ASSERT_EQ(Text(rpModify(window, C(u"recordpane.htmlrp=yes"))), "");
  const std::u16string picture = u"current row.gif";
  ASSERT_EQ(rpSetRowIndicator(window, 0, 3, C(picture)), 1);
  std::string page = Text(rpDescribe(window, C(u"recordpane.data.html")));
  EXPECT_NE(page.find("SRC=\"current row.gif\""), std::string::npos) << page;
  EXPECT_NE(page.find("id=\"rows_rowfocusindicator\""), std::string::npos);
  ASSERT_EQ(rpSetRowIndicator(window, 0, 1, nullptr), 1);
  page = Text(rpDescribe(window, C(u"recordpane.data.html")));
  EXPECT_NE(page.find("rows_rowfocusindicator_left"), std::string::npos) << page;
  ASSERT_EQ(rpSetRowIndicator(window, 0, 2, nullptr), 1);
  page = Text(rpDescribe(window, C(u"recordpane.data.html")));
  EXPECT_EQ(page.find("rowfocusindicator"), std::string::npos) << page;
}

// What the host's graph-image callback saw, and the sources it answers: row 1 gets a picture, row 2 none.
struct GraphImages {
  std::vector<std::string> calls;  // "name row", with whether the bytes were a PNG
  static int32_t Answer(intptr_t context, const unsigned char* png, int64_t length, const RPChar* name, int32_t row,
                        RPChar* source, int32_t capacity) {
    auto& seen = *reinterpret_cast<GraphImages*>(context);
    std::string call;
    for (const RPChar* c = name; *c != 0; ++c) call.push_back(static_cast<char>(*c));
    const bool isPng = length > 8 && std::string(reinterpret_cast<const char*>(png), 8) == "\x89PNG\r\n\x1a\n";
    seen.calls.push_back(call + " " + std::to_string(row) + (isPng ? " png" : " not a png"));
    if (row != 1) return 0;
    const std::u16string answer = u"chart row 1.png";
    EXPECT_GT(capacity, static_cast<int32_t>(answer.size()));
    std::copy(answer.begin(), answer.end(), source);
    source[answer.size()] = 0;
    return 1;
  }
};

TEST_F(WebExports, AGraphsPictureSourceIsWhatTheHostsCallbackAnswers) {
  const RPHwnd window = NewObject(
      "graph(name=chart band=detail x=\"170\" y=\"0\" width=\"80\" height=\"20\" category=\"name\" "
      "values=\"sum(id for graph)\")\nhtmlgen(htmlVersion=\"4.0\")\n");
  ASSERT_NE(window, 0u);
  ASSERT_EQ(Text(rpModify(window, C(u"recordpane.htmlgen.rendergraph=yes"))), "");
  GraphImages images;
  ASSERT_EQ(rpSetGraphImageCallback(window, &GraphImages::Answer, reinterpret_cast<intptr_t>(&images)), 0);
  std::string page = Text(rpDescribe(window, C(u"recordpane.data.html")));
  EXPECT_EQ(images.calls, (std::vector<std::string>{"chart 1 png", "chart 2 png", "chart 3 png"}));
  EXPECT_NE(page.find("<IMG SRC=\"chart row 1.png\""), std::string::npos) << page;
  EXPECT_EQ(page.find("<IMG SRC=\"chart row 1.png\"", page.find("chart row 1.png") + 1), std::string::npos);

  // Taken away, the callback is not called and every picture has an empty source.
  ASSERT_EQ(rpSetGraphImageCallback(window, nullptr, 0), 0);
  images.calls.clear();
  page = Text(rpDescribe(window, C(u"recordpane.data.html")));
  EXPECT_TRUE(images.calls.empty());
  EXPECT_EQ(page.find("chart row 1.png"), std::string::npos);
  EXPECT_NE(page.find("<IMG SRC=\"\""), std::string::npos) << page;
  EXPECT_EQ(rpSetGraphImageCallback(0, &GraphImages::Answer, 0), -5);
}

// The starting template: one row's well-formed tree with an element for every object, named by the object; the
// row that stands in while there are none goes again.
TEST_F(WebExports, TheTemplateOfAnObjectHoldsAnElementForEveryObjectOfOneRow) {
  struct Case {
    std::u16string data;
    std::int32_t rowsAfter;
  };
  for (const Case& c : {Case{u"1, \"row-one\", 2, \"row-two\"", 2}, Case{u"", 0}}) {
    const RPHwnd window = NewObject(
        "text(band=detail name=label x=\"170\" y=\"0\" width=\"40\" height=\"20\" "
        "text=\"A & B\")\n",
        c.data);
    ASSERT_NE(window, 0u);
    RPChar* text = reinterpret_cast<RPChar*>(1);
    int32_t length = -1;
    ASSERT_EQ(rpBuildXHTMLTemplate(window, &text, &length), 0);
    ASSERT_NE(text, nullptr);
    std::u16string page(reinterpret_cast<const char16_t*>(text));
    rpStgFree(text);
    EXPECT_EQ(static_cast<std::size_t>(length), page.size());
    runtime::XmlDocument document;
    runtime::XmlParseError error;
    ASSERT_TRUE(document.Parse(page, {}, &error)) << runtime::Utf16ToUtf8(error.reason) << runtime::Utf16ToUtf8(page);
    const std::string utf8 = runtime::Utf16ToUtf8(page);
    if (access("/usr/bin/xmllint", X_OK) == 0) {
      // And well-formed as any XML reader finds it.
      char path[] = "/tmp/rp-template-XXXXXX";
      const int file = mkstemp(path);
      ASSERT_GE(file, 0);
      ASSERT_EQ(write(file, utf8.data(), utf8.size()), static_cast<ssize_t>(utf8.size()));
      close(file);
      EXPECT_EQ(std::system(("/usr/bin/xmllint --noout " + std::string(path)).c_str()), 0) << utf8;
      unlink(path);
    }
    // One row: one element for each object, named after it without a row number; no script, no data form.
    std::map<std::string, int> elements;
    std::vector<const runtime::XmlNode*> pending{&document.Root()};
    while (!pending.empty()) {
      const runtime::XmlNode* node = pending.back();
      pending.pop_back();
      if (const runtime::XmlAttribute* name = node->Attribute(u"class"))
        ++elements[runtime::Utf16ToUtf8(name->Value())];
      for (const auto& child : node->Children()) pending.push_back(child.get());
    }
    for (const char* object : {"_id", "_name", "_label"}) {
      const auto named = std::count_if(elements.begin(), elements.end(), [&](const auto& entry) {
        return entry.first.ends_with(object) && entry.second == 1;
      });
      EXPECT_EQ(named, 1) << object << utf8;
    }
    EXPECT_EQ(utf8.find("row-one"), std::string::npos) << utf8;  // the last row stands for them all
    EXPECT_EQ(utf8.find("<script"), std::string::npos) << utf8;
    EXPECT_EQ(rpGetRowCount(reinterpret_cast<RPObject>(handles.back()), 0), c.rowsAfter);
  }
  RPChar* text = nullptr;
  int32_t length = 0;
  EXPECT_EQ(rpBuildXHTMLTemplate(0, &text, &length), -5);
  EXPECT_EQ(text, nullptr);
}

}  // namespace
}  // namespace rp::testing
