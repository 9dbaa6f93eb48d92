// The laid-out text export: one line per layout row of every band, headings and values sharing columns by their
// centres, page-break records after a group that starts a new page, and line breaks inside values.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/instance.h"
#include "engine/data/data_buffer.h"
#include "engine/data/regroup.h"
#include "engine/data/stored_rows.h"
#include "engine/data/table_record.h"
#include "engine/web/render_driver.h"
#include "runtime/files/atomic_file.h"
#include "runtime/files/temp_file.h"
#include "runtime/files/text_encoding.h"
#include "support/compile_fixture.h"

namespace rp::testing {
namespace {

// Sales by region: a heading wider than its values and centred over them, a value column, a group per region that
// starts a new page with a trailer, and a footer. Thousandths of an inch: 125 is one layout unit across.
constexpr std::string_view kSales =
    "release 11.5;\nrecordpane(units=2)\nheader[1](height=500)\nsummary(height=0)\nfooter(height=500)\n"
    "detail(height=250)\n"
    "table(column=(type=long name=id dbname=\"sales.id\") column=(type=char(20) name=region dbname=\"sales.region\") "
    "column=(type=char(40) name=customer dbname=\"sales.customer\"))\n"
    "group(level=1 header.height=0 trailer.height=250 by=(\"region\") newpage=yes)\n"
    "text(band=header[1] x=\"0\" y=\"0\" height=\"250\" width=\"500\" text=\"Id\" name=id_t)\n"
    "text(band=header[1] x=\"500\" y=\"0\" height=\"250\" width=\"1500\" text=\"Region\" name=region_t)\n"
    "text(band=header[1] x=\"1875\" y=\"250\" height=\"250\" width=\"2250\" text=\"Customer name\" name=customer_t)\n"
    "column(band=detail id=1 x=\"0\" y=\"0\" height=\"250\" width=\"500\" name=id)\n"
    "column(band=detail id=2 x=\"750\" y=\"0\" height=\"250\" width=\"1000\" name=region)\n"
    "column(band=detail id=3 x=\"2000\" y=\"0\" height=\"250\" width=\"2000\" name=customer)\n"
    "text(band=trailer.1 x=\"750\" y=\"0\" height=\"250\" width=\"1000\" text=\"Subtotal\" name=sub_t)\n"
    "text(band=footer x=\"0\" y=\"0\" height=\"250\" width=\"1000\" text=\"End of report\" name=end_t)\n"
    "data(1, \"North\", \"Ann\", 2, \"North\", \"Bo\", 3, \"South\", null)\n";

class TextExport : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = runtime::TempDirectory::Create("textexport");
    ASSERT_TRUE(directory_);
    Compiled compiled = Compile(kSales);
    ASSERT_TRUE(compiled.instance) << compiled.error;
    instance_ = std::move(compiled.instance);
    ASSERT_EQ(rpBringUpRows(*instance_), 3);
    rpRegroup(*instance_, false);
    // A non-ASCII name and a value over two lines.
    instance_->table->primary->ModifyItem(0, 3, TextRef(u"Ann \u00D8rsted"));
    instance_->table->primary->ModifyItem(1, 3, TextRef(u"Bo\r\nCy"));
  }

  std::string Export(bool keepLineBreaks, std::int32_t expected = 1) {
    const std::string path = directory_->Path() + "/sales.txt";
    EXPECT_EQ(rpSaveAsFormattedText(*instance_, runtime::Utf8ToUtf16(path), u",", u"\"", u"\r\n", keepLineBreaks,
                                    runtime::TextEncoding::Utf8),
              expected);
    return runtime::ReadWholeFile(path).value_or("<no file>");
  }

  std::optional<runtime::TempDirectory> directory_;
  std::unique_ptr<RPInstance> instance_;
};

TEST_F(TextExport, EqualsTheExpectedFile) {
  const std::optional<std::string> expected =
      runtime::ReadWholeFile(RECORDPANE_SOURCE_DIR "/tests/engine/web/expected/sales_layout.txt");
  ASSERT_TRUE(expected);
  EXPECT_EQ(Export(false), *expected);
  EXPECT_FALSE(instance_->state3.Has(State3::ExportingText));
}

TEST_F(TextExport, KeepsLineBreaksWhenAsked) {
  EXPECT_NE(Export(true).find("\"Bo\r\nCy\""), std::string::npos);
  EXPECT_NE(Export(false).find("\"Bo Cy\""), std::string::npos);
}

TEST_F(TextExport, AMissingFolderFails) {
  const std::string path = directory_->Path() + "/missing/sales.txt";
  EXPECT_EQ(rpSaveAsFormattedText(*instance_, runtime::Utf8ToUtf16(path), u",", u"\"", u"\r\n", false), -1);
  EXPECT_FALSE(runtime::ReadWholeFile(path));
}

TEST_F(TextExport, MarksNoPageAsHandedOut) {
  instance_->webPageNumber = 77;
  Export(false);
  EXPECT_EQ(instance_->webPageNumber, 77u);
}

// Two headings inside the column band of one wide value, in one layout row, get two adjacent fields ordered by
// their left edges, whichever column band they share (the first one too).
TEST(TextExportColumns, HeadingsSharingAColumnBandKeepTheirLeftToRightOrder) {
  Compiled compiled = Compile(
      "release 11.5;\nrecordpane(units=2)\nheader[1](height=250)\nsummary(height=0)\nfooter(height=0)\n"
      "detail(height=250)\n"
      "table(column=(type=long name=id dbname=\"t.id\") column=(type=char(40) name=about dbname=\"t.about\"))\n"
      "text(band=header[1] x=\"0\" y=\"0\" height=\"250\" width=\"500\" text=\"Code\" name=code_t)\n"
      "text(band=header[1] x=\"625\" y=\"0\" height=\"250\" width=\"1000\" text=\"Name\" name=name_t)\n"
      "text(band=header[1] x=\"4250\" y=\"0\" height=\"250\" width=\"500\" text=\"Id\" name=id_t)\n"
      "text(band=header[1] x=\"4875\" y=\"0\" height=\"250\" width=\"500\" text=\"No\" name=no_t)\n"
      "column(band=detail id=2 x=\"0\" y=\"0\" height=\"250\" width=\"4000\" name=about)\n"
      "column(band=detail id=1 x=\"4250\" y=\"0\" height=\"250\" width=\"2000\" name=id)\n"
      "data(7, \"Anvil\")\n");
  ASSERT_TRUE(compiled.instance) << compiled.error;
  ASSERT_EQ(rpBringUpRows(*compiled.instance), 1);
  std::optional<runtime::TempDirectory> directory = runtime::TempDirectory::Create("textexport");
  ASSERT_TRUE(directory);
  const std::string path = directory->Path() + "/columns.txt";
  ASSERT_EQ(rpSaveAsFormattedText(*compiled.instance, runtime::Utf8ToUtf16(path), u";", u"", u"\n", false,
                                  runtime::TextEncoding::Utf8),
            1);
  EXPECT_EQ(runtime::ReadWholeFile(path).value_or("<no file>"), "Code;Name;Id;No;\nAnvil;7;\n");
}

}  // namespace
}  // namespace rp::testing
