// OLE objects and table blobs draw their documents, as a host sees them in a painted control: a picture's own
// pixels, a table as a grid, and a document no server here reads as a framed box.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/draw/device_context.h"
#include "platform/draw/picture.h"
#include "platform/embed/table_document.h"
#include "recordpane/database.h"
#include "recordpane/recordpane.h"
#include "recordpane/report.h"
#include "recordpane/window.h"
#include "runtime/db/db_transaction.h"
#include "runtime/files/temp_file.h"
#include "runtime/files/text_encoding.h"
#include "runtime/storage/storage_files.h"

namespace rp {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr RPChar kHostClass[] = {'e', 'm', 'b', '.', 'h', 'o', 's', 't', 0};
constexpr RPChar kControlClass[] = {'k', 'f', 'r', 'p', '1', '1', '5', 0};

const RPChar* Units(const std::u16string& text) {
  return reinterpret_cast<const RPChar*>(text.c_str());
}

Bytes Png(int width, int height, platform::Colour colour) {
  std::unique_ptr<platform::DeviceContext> canvas = platform::DeviceContext::CreateRaster(width, height);
  canvas->FillSolidRect({0, 0, width, height}, colour);
  const std::string png = *canvas->EncodePng();
  return Bytes(png.begin(), png.end());
}

Bytes Stream(const Bytes& document) {
  const auto count = static_cast<std::uint32_t>(document.size());
  Bytes bytes{static_cast<std::uint8_t>(count), static_cast<std::uint8_t>(count >> 8),
              static_cast<std::uint8_t>(count >> 16), static_cast<std::uint8_t>(count >> 24)};
  bytes.insert(bytes.end(), document.begin(), document.end());
  return bytes;
}

class Embedded : public ::testing::Test {
 protected:
  void SetUp() override { directory_ = runtime::TempDirectory::Create("embedded"); }
  void TearDown() override {
    if (object_ != nullptr) ::rpFree(object_);
    if (parent_ != 0) rpwDestroyWindow(parent_);
    if (transaction_ != nullptr) rpCloseTransaction(transaction_);
  }
  std::string PathOf(const std::string& name) const { return directory_->Path() + "/" + name; }
  void Host(const std::string& definition) {
    const std::u16string text = runtime::Utf8ToUtf16(definition);
    RPChar message[256] = {0};
    object_ = ::rpCompile(Units(text), message, 256, nullptr);
    ASSERT_NE(object_, nullptr) << runtime::Utf16ToUtf8(reinterpret_cast<const char16_t*>(message));
    rpwRegisterClass(kHostClass, &rpwDefWindowProc);
    parent_ = rpwCreateWindow(0, kHostClass, nullptr, RP_WS_POPUP, 0, 0, 320, 240, 0, 0, 0);
    control_ = ::rpCreateWindow(kControlClass, nullptr, RP_WS_CHILD, 0, 0, 320, 240, parent_, 1, nullptr, object_);
    ASSERT_NE(control_, 0);
  }
  // The painted control.
  std::shared_ptr<const platform::Picture> Paint() {
    const std::string path = PathOf("painted.png");
    EXPECT_EQ(rpPaintToPng(control_, path.c_str()), 1);
    return platform::Picture::LoadFile(path);
  }

  std::optional<runtime::TempDirectory> directory_;
  ::RPObject object_ = nullptr;
  RPHwnd parent_ = 0;
  RPHwnd control_ = 0;
  RPDbTransaction transaction_ = nullptr;
};

TEST_F(Embedded, AnOleObjectDrawsItsStoredDocument) {
  Host(
      "release 11.5;\nrecordpane(units=1 color=16777215)\nheader(height=100)\ndetail(height=20)\n"
      "table(column=(type=long name=id dbname=\"id\"))\n"
      "ole(name=picture band=header x=\"10\" y=\"10\" width=\"60\" height=\"40\")\n"
      "ole(name=sheet band=header x=\"80\" y=\"10\" width=\"120\" height=\"60\")\n"
      "ole(name=unknown band=header x=\"210\" y=\"10\" width=\"100\" height=\"60\" clientname=\"Orders & Co\")\n");
  const std::u16string path = runtime::Utf8ToUtf16(PathOf("docs.tqr"));
  std::shared_ptr<runtime::RPStorage> root;
  std::shared_ptr<runtime::RPStorage> ole;
  ASSERT_EQ(runtime::KFStgCreateDocfile(path, root), runtime::kStgOk);
  root->CreateStorage(u"olestg", ole);
  const Bytes table = platform::embed::WriteTableDocument({{{u"name", u"qty"}, {u"Gr\u00fc\u00df", u"2"}}});
  const std::pair<std::u16string, Bytes> streams[] = {{u"ole_1", Stream(Png(8, 8, platform::Rgb(200, 0, 0)))},
                                                      {u"ole_2", Stream(table)},
                                                      {u"ole_3", Stream({0xD0, 0xCF, 0x11, 0xE0, 0, 0xFF})}};
  for (const auto& [name, bytes] : streams) {
    std::shared_ptr<runtime::RPStream> stream;
    ole->CreateStream(name, stream);
    stream->Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()), nullptr);
  }
  ASSERT_EQ(root->Commit(), runtime::kStgOk);
  const std::shared_ptr<const platform::Picture> before = Paint();
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(before->PixelAt(0, {40, 30}), platform::Rgb(255, 255, 255));  // nothing to show yet
  ::rpLoadDataOle(Units(path), object_);
  const std::shared_ptr<const platform::Picture> painted = Paint();
  ASSERT_NE(painted, nullptr);
  EXPECT_EQ(painted->PixelAt(0, {40, 30}), platform::Rgb(200, 0, 0));       // the picture, stretched over the object
  EXPECT_EQ(painted->PixelAt(0, {85, 15}), platform::Rgb(232, 232, 232));   // the table's shaded first row
  EXPECT_EQ(painted->PixelAt(0, {210, 10}), platform::Rgb(128, 128, 128));  // the foreign box's frame
}

TEST_F(Embedded, ATableBlobDrawsTheDocumentOfEachRow) {
  const std::string db = PathOf("pictures.db");
  {
    auto transaction = runtime::DbTransaction::Open(runtime::Utf8ToUtf16(db));
    ASSERT_TRUE(transaction->ExecSql(u"create table pics (id integer primary key, doc blob)"));
    for (const auto& [id, colour] : {std::pair{1, platform::Rgb(0, 0, 220)}, std::pair{2, platform::Rgb(0, 160, 0)}}) {
      ASSERT_TRUE(transaction->PrepareWithArgs(u"insert into pics values (?, ?)",
                                               {std::int64_t{id}, runtime::DbValue(Png(4, 4, colour))}));
      ASSERT_TRUE(transaction->Execute());
    }
    ASSERT_TRUE(transaction->Commit());
  }
  Host(
      "release 11.5;\nrecordpane(units=1 color=16777215)\ndetail(height=50)\n"
      "table(column=(type=long name=id dbname=\"pics.id\") column=(type=blob name=doc dbname=\"pics.doc\") "
      "retrieve=\"select id from pics order by id\")\n"
      "tableblob(name=tb band=detail id=2 x=\"10\" y=\"5\" width=\"40\" height=\"40\" table=\"pics\" "
      "keyclause=\"id = :id\" clientname=\"'Pictures'\" oleclass=\"'Recordpane.Picture'\")\n");
  RPChar message[256] = {0};
  const std::u16string target = runtime::Utf8ToUtf16(db);
  transaction_ = rpOpenTransaction(Units(target), message, 256);
  ASSERT_NE(transaction_, nullptr);
  ASSERT_EQ(rpSetTransaction(object_, transaction_), 1);
  ASSERT_EQ(rpRetrieveRows(object_, 0, nullptr, 0), 2);
  const std::shared_ptr<const platform::Picture> painted = Paint();
  ASSERT_NE(painted, nullptr);
  EXPECT_EQ(painted->PixelAt(0, {30, 25}), platform::Rgb(0, 0, 220));
  EXPECT_EQ(painted->PixelAt(0, {30, 75}), platform::Rgb(0, 160, 0));
}

}  // namespace
}  // namespace rp
