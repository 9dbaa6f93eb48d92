// The documents of OLE objects through the program: a report file brings them back byte for byte, and a table fed
// by its object's target expressions is what a save writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/draw/device_context.h"
#include "program_run.h"
#include "runtime/files/text_encoding.h"
#include "runtime/storage/storage_files.h"

namespace {

using rp::test::ProgramRun;
using rp::test::RunCommand;
using rp::test::RunProgram;
using Bytes = std::vector<std::uint8_t>;

const std::string kExamples = std::string(RECORDPANE_SOURCE_DIR) + "/examples/";

std::string Folder(const std::string& name) {
  const std::string folder = ::testing::TempDir() + name + "_" + std::to_string(getpid());
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// The bytes of the stream "olestg/<name>" of a report file; nothing when it has none.
std::optional<Bytes> OleStream(const std::string& file, const std::u16string& name) {
  std::shared_ptr<rp::runtime::RPStorage> root;
  std::shared_ptr<rp::runtime::RPStorage> ole;
  std::shared_ptr<rp::runtime::RPStream> stream;
  if (!rp::runtime::StgSucceeded(rp::runtime::KFStgOpenStorage(rp::runtime::Utf8ToUtf16(file), root)) ||
      !rp::runtime::StgSucceeded(root->OpenStorage(u"olestg", ole)) ||
      !rp::runtime::StgSucceeded(ole->OpenStream(name, stream))) {
    return std::nullopt;
  }
  return Bytes(stream->Bytes().begin(), stream->Bytes().end());
}

// A stream as the report file keeps it: the document's byte count, then the document.
Bytes Counted(const Bytes& document) {
  const auto count = static_cast<std::uint32_t>(document.size());
  Bytes bytes{static_cast<std::uint8_t>(count), static_cast<std::uint8_t>(count >> 8),
              static_cast<std::uint8_t>(count >> 16), static_cast<std::uint8_t>(count >> 24)};
  bytes.insert(bytes.end(), document.begin(), document.end());
  return bytes;
}

Bytes Png(int width, int height) {
  std::unique_ptr<rp::platform::DeviceContext> canvas = rp::platform::DeviceContext::CreateRaster(width, height);
  canvas->FillSolidRect({0, 0, width, height}, rp::platform::Rgb(30, 120, 200));
  const std::string png = *canvas->EncodePng();
  return Bytes(png.begin(), png.end());
}

TEST(EmbeddedDocuments, AReportFileWithAPictureATableAndAForeignDocumentReopensWithEveryStreamByteEqual) {
  const std::string folder = Folder("cli_ole_round_trip");
  const std::string definition = folder + "/docs.rps";
  std::ofstream(definition)
      << "release 11.5;\nrecordpane(units=1 color=16777215)\nheader(height=60)\ndetail(height=20)\n"
         "table(column=(type=long name=id dbname=\"id\"))\n"
         "ole(name=picture band=header x=\"4\" y=\"4\" width=\"60\" height=\"50\")\n"
         "ole(name=sheet band=header x=\"70\" y=\"4\" width=\"120\" height=\"50\" clientname=\"Orders & Co\")\n"
         "ole(name=unknown band=header x=\"200\" y=\"4\" width=\"120\" height=\"50\" clientname=\"Other\")\n";
  const std::string source = folder + "/source.tqr";
  ProgramRun run = RunProgram({definition, "--save-as", "tqr", source});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The documents go into the file's OLE storage as another writer would have left them.
  const std::string table = "RPTABLE 1\r\n\"Gr\xc3\xbc\xc3\x9f & \\t\"\t12.50\r\n";
  const std::vector<std::pair<std::u16string, Bytes>> documents = {
      {u"ole_1", Png(16, 12)},
      {u"ole_2", Bytes(table.begin(), table.end())},
      {u"ole_3", Bytes{0xD0, 0xCF, 0x11, 0xE0, 0, 0xFF, 0x7F, 0x80, 0, 0}},
  };
  {
    std::shared_ptr<rp::runtime::RPStorage> root;
    std::shared_ptr<rp::runtime::RPStorage> ole;
    ASSERT_EQ(rp::runtime::KFStgOpenStorage(rp::runtime::Utf8ToUtf16(source), root), rp::runtime::kStgOk);
    ASSERT_TRUE(rp::runtime::StgSucceeded(root->OpenStorage(u"olestg", ole)));
    for (const auto& [name, document] : documents) {
      std::shared_ptr<rp::runtime::RPStream> stream;
      ASSERT_TRUE(rp::runtime::StgSucceeded(ole->CreateStream(name, stream)));
      const Bytes bytes = Counted(document);
      ASSERT_EQ(stream->Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()), nullptr), rp::runtime::kStgOk);
    }
    ASSERT_EQ(root->Commit(), rp::runtime::kStgOk);
  }

  // Reopened and saved again, twice: every stream is the one it came from, byte for byte.
  const std::string again = folder + "/again.tqr";
  const std::string third = folder + "/third.tqr";
  run = RunProgram({source, "--save-as", "tqr", again});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  run = RunProgram({again, "--save-as", "tqr", third});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (const auto& [name, document] : documents) {
    const std::string stem = rp::runtime::Utf16ToUtf8(name);
    for (const std::string& file : {source, again, third}) {
      const std::optional<Bytes> stream = OleStream(file, name);
      ASSERT_TRUE(stream) << file << " " << stem;
      std::ofstream(file + "." + stem, std::ios::binary)
          .write(reinterpret_cast<const char*>(stream->data()), static_cast<std::streamsize>(stream->size()));
    }
    EXPECT_EQ(*OleStream(again, name), Counted(document)) << stem;
    for (const std::string& file : {again, third}) {
      const ProgramRun compared = RunCommand("cmp", {source + "." + stem, file + "." + stem});
      EXPECT_EQ(compared.exitCode, 0) << compared.out << compared.err;
    }
  }
  std::filesystem::remove_all(folder);
}

// The example's OLE object shows a table of the stock by category, fed by its target expressions from the rows
// the report file brought. Shown and saved again, the file's table document holds those rows.
TEST(EmbeddedDocuments, TheStockTableExampleFeedsItsTableFromTheRowsOfItsReportFile) {
  const std::string example = kExamples + "stock-table.tqr";
  const std::string empty = "RPTABLE 1\r\n";
  EXPECT_EQ(OleStream(example, u"ole_1"), Counted(Bytes(empty.begin(), empty.end())));
  const std::string folder = Folder("cli_stock_table");
  const std::string saved = folder + "/shown.tqr";
  const ProgramRun run = RunProgram({example, "--snapshot", folder + "/shown.png", "--save-as", "tqr", saved});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::optional<Bytes> stream = OleStream(saved, u"ole_1");
  ASSERT_TRUE(stream);
  ASSERT_GT(stream->size(), 4u);
  // The sums agree with sqlite3 over shop.sql: select c.name, sum(p.stock) ... group by c.name.
  EXPECT_EQ(std::string(stream->begin() + 4, stream->end()),
            "RPTABLE 1\r\ncategory\tsum(stock for object)\r\nBakery\t117\r\nBeverages\t429\r\nDairy\t190\r\n"
            "Produce\t191\r\n");
  std::filesystem::remove_all(folder);
}

}  // namespace
