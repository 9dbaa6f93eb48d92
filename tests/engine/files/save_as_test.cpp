#include "engine/files/render/save_as.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/control/engine_startup.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/core/template_lists.h"
#include "engine/data/data_buffer.h"
#include "engine/data/stored_rows.h"
#include "engine/data/table_record.h"
#include "engine/files/report/report_files.h"
#include "platform/window/clipboard.h"
#include "runtime/files/atomic_file.h"
#include "runtime/files/temp_file.h"
#include "runtime/files/text_encoding.h"
#include "runtime/files/write_budget.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

constexpr std::string_view kDefinition =
    "release 11.5;\ndetail(height=80)\ntable(column=(type=long name=id dbname=\"t.id\") "
    "column=(type=char(20) name=name dbname=\"t.name\"))\n"
    "column(band=detail id=1 x=\"0\" y=\"4\" height=\"64\" width=\"100\" name=id)\n"
    "column(band=detail id=2 x=\"100\" y=\"4\" height=\"64\" width=\"200\" name=name)\n"
    "data(1, \"Ann\", 2, \"Bo & Cy\")\n";

// The standard output of a shell command.
std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    pclose(pipe);
  }
  while (!out.empty() && out.back() == '\n') {
    out.pop_back();
  }
  return out;
}

class SaveAs : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = runtime::TempDirectory::Create("saveas");
    compiled_ = testing::Compile(kDefinition);
    ASSERT_TRUE(compiled_.instance) << compiled_.error;
    ASSERT_EQ(rpBringUpRows(*compiled_.instance), 2);
    compiled_.instance->state2.Set(State2::NoMessageBoxes);
  }

  RPInstance& Instance() { return *compiled_.instance; }
  std::string PathOf(const std::string& name) const { return directory_->Path() + "/" + name; }
  std::u16string PathOf16(const std::string& name) const { return runtime::Utf8ToUtf16(PathOf(name)); }

  std::optional<runtime::TempDirectory> directory_;
  testing::Compiled compiled_;
};

TEST_F(SaveAs, DispatchesOnTheType) {
  const struct {
    std::int32_t type;
    std::int32_t result;
    const char* content;  // nothing: no file is made
  } cases[] = {
      {3, 2, "1,Ann\r\n2,Bo & Cy\r\n"},
      {-3, 2, "id,name\r\n1,Ann\r\n2,Bo & Cy\r\n"},
      {0, 2, "1\tAnn\r\n2\tBo & Cy\r\n"},                // a file is given: no question, text
      {77, 2, "1\tAnn\r\n2\tBo & Cy\r\n"},               // outside the types: text
      {12, 2, ""},                                       // a report file: the object and its rows, in the flat form
      {14, 2, "\xEF\xBB\xBF<title></title>\r\n<TABLE"},  // an HTML table in UTF-8: its start is checked
      {16, 2, "\xEF\xBB\xBF<HTML>\n<HEAD>\n<title></title>\r\n</HEAD>\n<BODY>\n"},  // a page: its title in its head
      {18, 2, "\xFF\xFE"},  // the XSL-FO document in UTF-16, after its byte-order mark
  };
  for (const auto& c : cases) {
    const std::string path = PathOf("out" + std::to_string(c.type));
    RPSaveAsRequest request{runtime::Utf8ToUtf16(path), c.type, 4};
    EXPECT_EQ(rpSaveAs(Instance(), request), c.result) << c.type;
    const std::optional<std::string> content = runtime::ReadWholeFile(path);
    EXPECT_EQ(content.has_value(), c.content != nullptr) << c.type;
    if (content && c.content && (c.type == 14 || c.type == 16 || c.type == 18)) {
      EXPECT_EQ(content->substr(0, std::string_view(c.content).size()), c.content) << c.type;
    } else if (content && c.content && *c.content != 0) {
      EXPECT_EQ(*content, c.content) << c.type;
    } else if (content && c.content) {
      EXPECT_EQ(content->substr(0, 4), std::string("\x82\0\0\0", 4)) << c.type;
    }
  }
}

TEST_F(SaveAs, MetafilesHoldThePictureOfTheWholeObject) {
  RPSaveAsRequest windows{PathOf16("rows.wmf"), 13, 4};
  EXPECT_EQ(rpSaveAs(Instance(), windows), 2);
  const std::optional<std::string> wmf = runtime::ReadWholeFile(PathOf("rows.wmf"));
  ASSERT_TRUE(wmf);
  EXPECT_EQ(wmf->substr(0, 4), "\xD7\xCD\xC6\x9A") << "the placeable header";
  RPSaveAsRequest enhanced{PathOf16("rows.emf"), 21, 4};
  EXPECT_EQ(rpSaveAs(Instance(), enhanced), 2);
  const std::optional<std::string> emf = runtime::ReadWholeFile(PathOf("rows.emf"));
  ASSERT_TRUE(emf && emf->size() > 44);
  EXPECT_EQ(emf->substr(40, 4), " EMF");
  RPSaveAsRequest nowhere{u"/no/such/folder/rows.emf", 21, 4};
  EXPECT_EQ(rpSaveAs(Instance(), nowhere), -1);
}

TEST_F(SaveAs, AReportFileHoldsTheObjectAndItsRows) {
  RPSaveAsRequest request{PathOf16("rows.tqr"), 12, 4};
  ASSERT_EQ(rpSaveAs(Instance(), request), 2);
  std::unique_ptr<RPInstance> loaded = rpLoadFile(request.fileName, nullptr);
  ASSERT_NE(loaded, nullptr);
  ASSERT_EQ(rpLoadDataFromFile(*loaded, request.fileName), 0);
  EXPECT_EQ(loaded->table->primary->RowCount(), 2);
  RPSaveAsRequest nowhere{u"/no/such/folder/rows.tqr", 12, 4};
  EXPECT_EQ(rpSaveAs(Instance(), nowhere), -1);
}

TEST_F(SaveAs, AsksOnlyOrFindsNoFile) {
  RPSaveAsRequest ask{PathOf16("chosen.csv"), -3, 4 | kOnlyAskBit};
  EXPECT_EQ(rpSaveAs(Instance(), ask), 1);
  EXPECT_EQ(ask.type, -3);
  EXPECT_EQ(ask.encoding, 4);
  EXPECT_FALSE(runtime::ReadWholeFile(PathOf("chosen.csv"))) << "a choice only writes nothing";
  for (std::int32_t type : {3, 0, kAskWithShortList}) {
    RPSaveAsRequest unnamed{u"", type, 8};
    EXPECT_EQ(rpSaveAs(Instance(), unnamed), -2) << type;
  }
  RPSaveAsRequest badEncoding{PathOf16("x.csv"), 3, 77};
  EXPECT_EQ(rpSaveAs(Instance(), badEncoding), -1);
}

TEST_F(SaveAs, ARefusedPendingEditFailsTheSave) {
  // The current cell demands a value and holds none: accepting it is refused, and nothing is saved.
  compiled_ = testing::Compile(
      "release 11.5;\ndetail(height=80)\ntable(column=(type=long name=id dbname=\"t.id\") "
      "column=(type=char(20) name=name dbname=\"t.name\"))\n"
      "column(band=detail id=2 x=\"100\" y=\"4\" height=\"64\" width=\"200\" tabsequence=10 name=name "
      "edit.required=yes)\ndata(1, null)\n");
  ASSERT_TRUE(compiled_.instance) << compiled_.error;
  ASSERT_EQ(rpBringUpRows(Instance()), 1);
  Instance().state2.Set(State2::NoMessageBoxes);
  RPTableRecord& table = *Instance().table;
  table.tabOrder = {table.columns[2].columnObject};
  table.currentRow = 0;
  table.currentEntry = 0;
  RPSaveAsRequest request{PathOf16("refused.csv"), 3, 8};
  EXPECT_EQ(rpSaveAs(Instance(), request), -1);
  EXPECT_FALSE(runtime::ReadWholeFile(PathOf("refused.csv")));
  table.currentEntry = 65535;  // no current cell: nothing to accept
  EXPECT_EQ(rpSaveAs(Instance(), request), 1);
}

TEST_F(SaveAs, ClipboardNeedsNoFile) {
  RPSaveAsRequest request{u"", 11, 8};
  EXPECT_EQ(rpSaveAs(Instance(), request), 2);
  EXPECT_EQ(platform::GetClipboardText().value_or(u"<none>"), u"1\tAnn\r\n2\tBo & Cy\r\n");
}

TEST_F(SaveAs, XmlNamedAfterTheFileWithAnExternalSchemaBesideIt) {
  if (std::system("command -v xmllint >/dev/null 2>&1") != 0) GTEST_SKIP() << "xmllint is not installed";
  Instance().templates = std::make_unique<RPTemplateLists>();
  Instance().templates->exportChain = rpCreateExportDataList();
  auto& list = Instance().templates->exportChain->Ensure<RPXMLExportList>(TemplateListKind::XMLExport);
  list.metadataType = static_cast<std::int32_t>(XMLMetadataType::Schema);
  list.saveMetadata = static_cast<std::int32_t>(XMLSaveMetadata::External);
  RPSaveAsRequest request{PathOf16("my data.xml"), 17, 8};
  ASSERT_EQ(rpSaveAs(Instance(), request), 1);
  ASSERT_TRUE(runtime::ReadWholeFile(PathOf("my data.xsd")));
  const std::string in = "cd '" + directory_->Path() + "' && ";
  EXPECT_EQ(Output(in + "xmllint --xpath 'name(/*)' 'my data.xml'"), "my_data");
  EXPECT_EQ(Output(in + "xmllint --xpath 'string(/*/@*[local-name()=\"noNamespaceSchemaLocation\"])' 'my data.xml'"),
            "my data.xsd")
      << "the schema is referenced by its bare name";
  EXPECT_EQ(std::system((in + "xmllint --noout --nonet --schema 'my data.xsd' 'my data.xml'").c_str()), 0);
}

}  // namespace
}  // namespace rp

namespace rp {
namespace {

// A page's class names count on from where the last page ended: here they count from 0 in each.
std::u16string ClassesFromZero(std::u16string_view page) {
  constexpr std::u16string_view kName = u"long";
  std::u16string out;
  std::optional<unsigned long> first;
  std::size_t at = 0;
  for (std::size_t found; (found = page.find(kName, at)) != std::u16string_view::npos;) {
    std::size_t end = found + kName.size();
    const auto hexDigit = [](char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'); };
    while (end < page.size() && hexDigit(page[end])) ++end;
    out += page.substr(at, found + kName.size() - at);
    if (end > found + kName.size()) {
      const unsigned long number =
          std::stoul(runtime::Utf16ToUtf8(page.substr(found + kName.size(), end - found - kName.size())), nullptr, 16);
      if (!first) first = number;
      out += runtime::Utf8ToUtf16(std::to_string(number - *first));
    }
    at = end;
  }
  out += page.substr(at);
  return out;
}

// A long page goes to its file while it is made: the file holds the page its text answers, whether what goes in
// front of the body is complete with the first rows or changes by the end (the classes of a summary and a footer),
// in any encoding. The positioned page's container, as high as all its bands, is foreseen from the first rows: a
// page of rows of one height is written once. A disk that fills at any point of such a save, the rewriting of the
// front included, fails it and leaves the earlier file whole, with nothing beside it.
TEST(LongHtmlSave, HoldsThePageItsTextAnswersAndFailsWhole) {
  std::string rows;
  for (int i = 1; i <= 2000; ++i) {
    if (i > 1) rows += ", ";
    rows += std::to_string(i) + ", \"N\u00E4me " + std::to_string(i * 7919) + " & <b> \U0001D11E " +
            std::string(static_cast<std::size_t>(i % 40), 'x') + "\"";
  }
  const std::string ends =
      "summary(height=90 color=\"15790320\")\nfooter(height=60)\n"
      "compute(band=summary x=\"0\" y=\"4\" height=\"64\" width=\"100\" name=total expression=\"sum(id for all)\" "
      "font.face=\"Liberation Sans\" font.weight=\"700\" alignment=\"1\")\n"
      "text(band=footer x=\"100\" y=\"4\" height=\"50\" width=\"200\" name=foot text=\"\u00C9t\u00E9 \u2603\" "
      "font.face=\"Liberation Serif\" font.italic=\"1\")\n";
  const auto definition = [&](std::string_view style, bool withEnds, std::string_view version) {
    return "release 11.5;\nrecordpane(" + std::string(style) +
           ")\nheader(height=60)\ndetail(height=80)\ntable(column=(type=long name=id dbname=\"t.id\") "
           "column=(type=char(60) name=name dbname=\"t.name\"))\n"
           "text(band=header x=\"0\" y=\"4\" height=\"50\" width=\"100\" name=h text=\"Id\" font.weight=\"700\")\n"
           "column(band=detail id=1 x=\"0\" y=\"4\" height=\"64\" width=\"100\" name=id alignment=\"1\")\n"
           "column(band=detail id=2 x=\"100\" y=\"4\" height=\"64\" width=\"400\" name=name)\n" +
           (withEnds ? ends : std::string()) + "htmltable(generateCSS=\"yes\")\nhtmlgen(objectName=\"long\"" +
           std::string(version) + ")\ndata(" + rows + ")\n";
  };
  // A positioned page clips value texts for the process from then on: the tests after this one start without.
  struct ClipTextKept {
    bool was = EngineState().clipText;
    ~ClipTextKept() { EngineState().clipText = was; }
  } clipText;
  std::optional<runtime::TempDirectory> directory = runtime::TempDirectory::Create("longhtml");
  ASSERT_TRUE(directory);
  const std::string path = directory->Path() + "/page.html";
  const struct {
    const char* style;
    bool withEnds;
    const char* version;  // HTML 4.0: the positioned page, whose container in front of the body comes at its end
    std::int32_t type;
    std::int32_t encoding;
  } cases[] = {
      {"units=1", false, "", 14, 4},
      {"units=1", true, "", 14, 4},
      {"units=1", true, "", 16, 8},
      {"units=1 processing=1", true, "", 14, 9},
      {"units=1", false, " htmlVersion=\"4.0\"", 16, 4},
      {"units=1", true, " htmlVersion=\"4.0\"", 16, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.style) + c.version + (c.withEnds ? " with a summary" : "") + " type " +
                 std::to_string(c.type));
    std::u16string error;
    std::unique_ptr<RPInstance> compiled =
        rpCompile(runtime::Utf8ToUtf16(definition(c.style, c.withEnds, c.version)), &error);
    ASSERT_TRUE(compiled) << runtime::Utf16ToUtf8(error);
    RPInstance& instance = *compiled;
    ASSERT_EQ(rpBringUpRows(instance), 2000);
    const std::u16string text =
        rpDescribeInstance(&instance, c.type == 14 ? u"recordpane.data.htmltable" : u"recordpane.data.html")
            .value_or(u"");
    ASSERT_GT(text.size(), std::size_t{250000}) << "long enough to go to the file in pieces";
    const std::u16string lead =
        c.type == 14 ? u"<title></title>\r\n" : u"<HTML>\n<HEAD>\n<title></title>\r\n</HEAD>\n<BODY>\n";
    const std::u16string close = c.type == 14 ? u"" : u"\n</BODY>\n</HTML>\n";
    RPSaveAsRequest request{runtime::Utf8ToUtf16(path), c.type, c.encoding};
    ASSERT_EQ(rpSaveAs(instance, request), 2000);
    const std::string expected = *runtime::ReadWholeFile(path);
    const auto encoding = *runtime::TextEncodingFromCode(c.encoding);
    ASSERT_EQ(expected.substr(0, runtime::ByteOrderMark(encoding).size()), runtime::ByteOrderMark(encoding));
    EXPECT_EQ(ClassesFromZero(runtime::DecodeText(expected.substr(runtime::ByteOrderMark(encoding).size()), encoding)),
              ClassesFromZero(lead + text + close));
    std::vector<std::size_t> rooms{100, expected.size() / 2, expected.size() - 10};
    // Room on the disk for the page and a little more (its classes are numbered anew by each save).
    const std::size_t roomForOne = expected.size() + 4000;
    if (c.withEnds) {
      // The front is written again once the page is whole: the save writes the file a second time.
      rooms.insert(rooms.end(), {roomForOne, expected.size() * 3 / 2});
    }
    for (const std::size_t room : rooms) {
      runtime::ScopedDiskFull full(room);
      request = {runtime::Utf8ToUtf16(path), c.type, c.encoding};
      EXPECT_EQ(rpSaveAs(instance, request), -1) << room;
      // The reason is the caller's to give, wherever the page's bytes were being written.
      const std::optional<runtime::FileFailure> failure = runtime::LastFileFailure();
      ASSERT_TRUE(failure) << room;
      EXPECT_EQ(failure->code, ENOSPC) << room;
      EXPECT_EQ(failure->target, path) << room;
      EXPECT_EQ(runtime::ReadWholeFile(path), expected) << room;
      EXPECT_EQ(
          std::distance(std::filesystem::directory_iterator(directory->Path()), std::filesystem::directory_iterator()),
          1)
          << room;
    }
    if (!c.withEnds && *c.version != 0) {
      // The container came out as foreseen: the page is written once.
      runtime::ScopedDiskFull full(roomForOne);
      request = {runtime::Utf8ToUtf16(path), c.type, c.encoding};
      EXPECT_EQ(rpSaveAs(instance, request), 2000);
      const std::optional<std::string> again = runtime::ReadWholeFile(path);
      ASSERT_TRUE(again);
      EXPECT_TRUE(ClassesFromZero(runtime::DecodeText(*again, encoding)) ==
                  ClassesFromZero(runtime::DecodeText(expected, encoding)));
    }
  }
}

TEST_F(SaveAs, DescribesTheRowsAsXmlSchemaAndDtd) {
  const struct {
    std::u16string_view path;
    std::u16string_view expected;
  } cases[] = {
      {u"recordpane.data.xml", u"<id>2</id><name>Bo &amp; Cy</name>"},
      {u"recordpane.data.xmlschema", u"xs:schema"},
      {u"recordpane.data.xmldtd", u"<!ELEMENT"},
  };
  for (const auto& c : cases) {
    const std::u16string text = rpDescribeInstance(&Instance(), c.path).value_or(u"<none>");
    EXPECT_NE(text.find(c.expected), std::u16string::npos)
        << runtime::Utf16ToUtf8(c.path) << ": " << runtime::Utf16ToUtf8(text);
  }
}

}  // namespace
}  // namespace rp
