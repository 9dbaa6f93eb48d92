// OLE objects and table blobs draw their documents, as a host sees them in a painted control: a picture's own
// pixels, a table as a grid, and a document no server here reads as a framed box.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/control/control_sites.h"
#include "engine/control/ink_window.h"
#include "engine/core/instance.h"
#include "engine/core/instance_lookup.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/item_value.h"
#include "engine/data/table_record.h"
#include "engine/gobs/object_record.h"
#include "engine/gobs/ole_gob.h"
#include "platform/draw/device_context.h"
#include "platform/draw/picture.h"
#include "platform/embed/container.h"
#include "platform/embed/control_site.h"
#include "platform/embed/ink_strokes.h"
#include "platform/embed/table_document.h"
#include "platform/window/input.h"
#include "platform/window/message_box.h"
#include "platform/window/message_queue.h"
#include "platform/window/messages.h"
#include "platform/window/window_system.h"
#include "recordpane/callin.h"
#include "recordpane/control.h"
#include "recordpane/database.h"
#include "recordpane/messages.h"
#include "recordpane/ole.h"
#include "recordpane/recordpane.h"
#include "recordpane/report.h"
#include "recordpane/window.h"
#include "runtime/db/db_transaction.h"
#include "runtime/files/held_file.h"
#include "runtime/files/temp_file.h"
#include "runtime/files/text_encoding.h"
#include "runtime/settings/settings.h"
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
    if (messagesTold_) platform::SetMessageLog(nullptr);
    if (editorSet_) {
      ::unsetenv(runtime::kSettingsFileVariable);
      runtime::ReloadSettings();
    }
    if (object_ != nullptr) ::rpFree(object_);
    if (parent_ != 0) rpwDestroyWindow(parent_);
    if (transaction_ != nullptr) rpCloseTransaction(transaction_);
  }
  std::string PathOf(const std::string& name) const { return directory_->Path() + "/" + name; }
  // The texts of the message boxes shown from now on, until the test ends, in place of the boxes.
  const std::vector<std::string>& TellMessages() {
    messagesTold_ = true;
    platform::SetMessageLog([this](std::u16string_view text, std::u16string_view) {
      told_.push_back(runtime::Utf16ToUtf8(std::u16string(text)));
    });
    return told_;
  }
  // Pictures open in an editor that copies `edited` over the file it is given, which comes last; until the test
  // ends.
  void EditPicturesInto(const Bytes& edited) {
    const std::string replacement = PathOf("edited.png");
    std::ofstream(replacement, std::ios::binary)
        .write(reinterpret_cast<const char*>(edited.data()), static_cast<std::streamsize>(edited.size()));
    const std::string settings = PathOf("settings.ini");
    std::ofstream(settings) << "[Embedded Editors]\nRecordpane.Picture=cp \"" << replacement << "\"\n";
    ::setenv(runtime::kSettingsFileVariable, settings.c_str(), 1);
    runtime::ReloadSettings();
    editorSet_ = true;
  }
  // Two rows of table "pics", each a PNG signature only, painted; their pictures open in an editor that leaves
  // `edited`.
  void HostPicturesEditedInto(const Bytes& edited) {
    EditPicturesInto(edited);
    HostPictures();
    Retrieve({u"create table pics (id integer primary key, doc blob)",
              u"insert into pics values (1, x'89504E470D0A1A0A')",
              u"insert into pics values (2, x'89504E470D0A1A0A')"});
    ASSERT_NE(Paint(), nullptr);
  }
  // The picture that the database holds for the row of `id`; nothing for none.
  std::optional<Bytes> StoredPicture(std::int64_t id) {
    auto check = runtime::DbTransaction::Open(runtime::Utf8ToUtf16(PathOf("rows.db")));
    std::vector<runtime::DbValue> stored;
    if (!check->PrepareWithArgs(u"select doc from pics where id = ?", {id}) || !check->Execute() ||
        !check->Fetch(stored) || stored.empty()) {
      return std::nullopt;
    }
    const auto* bytes = std::get_if<runtime::DbBytes>(&stored.front());
    return bytes != nullptr ? std::optional<Bytes>(*bytes) : std::nullopt;
  }
  // An ink picture over the rows of table "notes".
  void HostNotes() {
    Host(
        "release 11.5;\nrecordpane(units=1 color=16777215)\ndetail(height=50)\n"
        "table(column=(type=long name=id dbname=\"notes.id\" key=yes) column=(type=blob name=ink "
        "dbname=\"notes.ink\") retrieve=\"select id from notes order by id\" update=\"notes\" updatewhere=0)\n"
        "inkpic(name=ip band=detail id=2 x=\"10\" y=\"5\" width=\"120\" height=\"40\" table=\"notes\" "
        "keyclause=\"id = :id\" backimage=\"\")\n");
  }
  // A table blob of pictures over the rows of table "pics".
  static constexpr const char* kPictures =
      "release 11.5;\nrecordpane(units=1 color=16777215)\ndetail(height=50)\n"
      "table(column=(type=long name=id dbname=\"pics.id\" key=yes) column=(type=blob name=doc "
      "dbname=\"pics.doc\") retrieve=\"select id from pics order by id\" update=\"pics\" updatewhere=0)\n"
      "tableblob(name=tb band=detail id=2 x=\"10\" y=\"5\" width=\"40\" height=\"40\" table=\"pics\" "
      "keyclause=\"id = :id\" clientname=\"'Pictures'\" oleclass=\"'Recordpane.Picture'\")\n";
  void HostPictures() { Host(kPictures); }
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
  // Takes the Recordpane, its window and its transaction down, so that the next case hosts its own.
  void Unhost() {
    ::rpFree(object_);
    object_ = nullptr;
    rpwDestroyWindow(parent_);
    parent_ = 0;
    rpCloseTransaction(transaction_);
    transaction_ = nullptr;
  }
  // A report file whose OLE storage holds the documents, one stream for each OLE object in order.
  std::u16string OleFile(const std::vector<Bytes>& documents) {
    const std::u16string path = runtime::Utf8ToUtf16(PathOf("docs.tqr"));
    std::shared_ptr<runtime::RPStorage> root;
    std::shared_ptr<runtime::RPStorage> ole;
    EXPECT_EQ(runtime::KFStgCreateDocfile(path, root), runtime::kStgOk);
    root->CreateStorage(u"olestg", ole);
    for (std::size_t i = 0; i < documents.size(); ++i) {
      std::shared_ptr<runtime::RPStream> stream;
      ole->CreateStream(u"ole_" + runtime::Utf8ToUtf16(std::to_string(i + 1)), stream);
      const Bytes bytes = Stream(documents[i]);
      stream->Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()), nullptr);
    }
    EXPECT_EQ(root->Commit(), runtime::kStgOk);
    return path;
  }
  // The Recordpane's transaction on the SQLite database.
  void Connect(const std::string& db) {
    RPChar message[256] = {0};
    const std::u16string target = runtime::Utf8ToUtf16(db);
    transaction_ = rpOpenTransaction(Units(target), message, 256);
    ASSERT_NE(transaction_, nullptr);
    ASSERT_EQ(rpSetTransaction(object_, transaction_), 1);
  }
  // An SQLite database made by the statements, with the Recordpane's rows retrieved from it.
  void Retrieve(const std::vector<std::u16string>& statements) {
    const std::string db = PathOf("rows.db");
    {
      auto transaction = runtime::DbTransaction::Open(runtime::Utf8ToUtf16(db));
      for (const std::u16string& statement : statements) ASSERT_TRUE(transaction->ExecSql(statement));
      ASSERT_TRUE(transaction->Commit());
    }
    if (transaction_ == nullptr) Connect(db);
    ASSERT_GE(rpRetrieveRows(object_, 0, nullptr, 0), 0);
  }
  // Hosts the definition over the rows of the statements, its OLE object holding the document.
  void HostRows(const std::string& definition, const std::vector<std::u16string>& statements, const Bytes& document) {
    Host(definition);
    Retrieve(statements);
    ::rpLoadDataOle(Units(OleFile({document})), object_);
  }
  // The painted control.
  std::shared_ptr<const platform::Picture> Paint() {
    const std::string path = PathOf("painted.png");
    EXPECT_EQ(rpPaintToPng(control_, path.c_str()), 1);
    return platform::Picture::LoadFile(path);
  }

  std::optional<runtime::TempDirectory> directory_;
  bool editorSet_ = false;
  bool messagesTold_ = false;
  std::vector<std::string> told_;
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
  const Bytes table = platform::embed::WriteTableDocument({{{u"name", u"qty"}, {u"Gr\u00fc\u00df", u"2"}}});
  const std::u16string path = OleFile({Png(8, 8, platform::Rgb(200, 0, 0)), table, {0xD0, 0xCF, 0x11, 0xE0, 0, 0xFF}});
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

// A document no server here reads shows its object's client name, and a new one as soon as it is modified.
TEST_F(Embedded, AForeignDocumentShowsTheClientNameItWasLastGiven) {
  Host(
      "release 11.5;\nrecordpane(units=1 color=16777215)\nheader(height=100)\ndetail(height=20)\n"
      "table(column=(type=long name=id dbname=\"id\"))\n"
      "ole(name=unknown band=header x=\"10\" y=\"10\" width=\"200\" height=\"60\" clientname=\"Orders\")\n");
  ::rpLoadDataOle(Units(OleFile({{0xD0, 0xCF, 0x11, 0xE0, 0, 0xFF}})), object_);
  const std::shared_ptr<const platform::Picture> before = Paint();
  ASSERT_NE(before, nullptr);
  RPChar* error = ::rpModify(control_, Units(u"unknown.clientname=\"Stock and Supplies\""));
  EXPECT_EQ(error, nullptr);
  rpStgFree(error);
  const std::shared_ptr<const platform::Picture> after = Paint();
  ASSERT_NE(after, nullptr);
  int changed = 0;
  for (int y = 12; y < 68; ++y) {
    for (int x = 12; x < 208; ++x) changed += before->PixelAt(0, {x, y}) != after->PixelAt(0, {x, y}) ? 1 : 0;
  }
  EXPECT_GT(changed, 20);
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
  Connect(db);
  ASSERT_EQ(rpRetrieveRows(object_, 0, nullptr, 0), 2);
  const std::shared_ptr<const platform::Picture> painted = Paint();
  ASSERT_NE(painted, nullptr);
  EXPECT_EQ(painted->PixelAt(0, {30, 25}), platform::Rgb(0, 0, 220));
  EXPECT_EQ(painted->PixelAt(0, {30, 75}), platform::Rgb(0, 160, 0));
}

// On a sheet of labels each label's table blob and ink picture show its own row, not the first label's.
TEST_F(Embedded, EachLabelsTableBlobAndInkPictureShowItsOwnRow) {
  Host(
      "release 11.5;\nrecordpane(units=1 color=16777215 processing=2 label.width=60 label.height=40 label.rows=1 "
      "label.columns=3 label.columns.spacing=10)\nheader(height=0)\ndetail(height=40)\nsummary(height=0)\n"
      "footer(height=0)\n"
      "table(column=(type=long name=id dbname=\"pics.id\") column=(type=blob name=doc dbname=\"pics.doc\") "
      "column=(type=blob name=ink dbname=\"pics.ink\") retrieve=\"select id from pics order by id\")\n"
      "tableblob(name=tb band=detail id=2 x=\"0\" y=\"0\" width=\"30\" height=\"40\" table=\"pics\" "
      "keyclause=\"id = :id\" clientname=\"'Label'\" oleclass=\"'Recordpane.Picture'\")\n"
      "inkpic(name=ip band=detail id=3 x=\"30\" y=\"0\" width=\"30\" height=\"40\" table=\"pics\" "
      "keyclause=\"id = :id\" backimage=\"back\" inkpic.picturesizemode=3)\n");
  const std::string db = PathOf("rows.db");
  {
    auto transaction = runtime::DbTransaction::Open(runtime::Utf8ToUtf16(db));
    ASSERT_TRUE(transaction->ExecSql(u"create table pics (id integer primary key, doc blob, ink blob, back blob)"));
    const platform::Colour colours[] = {platform::Rgb(220, 0, 0), platform::Rgb(0, 160, 0), platform::Rgb(0, 0, 220)};
    for (std::int64_t id = 1; id <= 3; ++id) {
      const Bytes png = Png(4, 4, colours[id - 1]);
      ASSERT_TRUE(transaction->PrepareWithArgs(
          u"insert into pics values (?, ?, ?, ?)",
          {id, runtime::DbValue(png), runtime::DbValue(platform::embed::WriteInk({})), runtime::DbValue(png)}));
      ASSERT_TRUE(transaction->Execute());
    }
    ASSERT_TRUE(transaction->Commit());
  }
  Connect(db);
  ASSERT_EQ(rpRetrieveRows(object_, 0, nullptr, 0), 3);
  const std::shared_ptr<const platform::Picture> painted = Paint();
  ASSERT_NE(painted, nullptr);
  const platform::Colour colours[] = {platform::Rgb(220, 0, 0), platform::Rgb(0, 160, 0), platform::Rgb(0, 0, 220)};
  for (int label = 0; label < 3; ++label) {
    EXPECT_EQ(painted->PixelAt(0, {label * 70 + 15, 20}), colours[label]) << "the table blob of label " << label;
    EXPECT_EQ(painted->PixelAt(0, {label * 70 + 45, 20}), colours[label]) << "the ink picture of label " << label;
  }
}

// What the servers of a test were sent, in order: text and rich-text transfers as their 8-bit bytes, cells as
// "sheet|row|column|value".
struct Received {
  std::vector<std::string> transfers;
  std::vector<std::string> cells;
  std::vector<platform::embed::RPServerSettings> settings;  // as each Configure gave them
  int made = 0;
};

// A server that takes our table documents and records what a Recordpane sends it, posing as the kind of server
// that its user type, ProgID, class identifier and header answer make it.
struct Pose {
  std::u16string userType = u"Recordpane Table";
  std::u16string progId = u"Recordpane.Table";
  std::u16string classId;
  std::optional<bool> header;
};

class RecordingServer final : public platform::embed::RPEmbedServer {
 public:
  RecordingServer(Received& received, Pose pose) : received_(received), pose_(std::move(pose)) { ++received.made; }
  bool Load(std::span<const std::uint8_t> bytes) override { return platform::embed::IsTableDocument(bytes); }
  Bytes Save() const override { return platform::embed::WriteTableDocument({}); }
  void Draw(platform::DeviceContext& /*dc*/, const platform::Rect& /*rect*/) const override {}
  Bytes NewDocument(platform::Size /*size*/) const override { return Save(); }
  std::u16string UserType() const override { return pose_.userType; }
  std::u16string ProgId() const override { return pose_.progId; }
  std::optional<bool> HeaderQuery() const override { return pose_.header; }
  std::u16string UserClassId() const override { return pose_.classId; }
  void Configure(const platform::embed::RPServerSettings& settings) override { received_.settings.push_back(settings); }
  bool SetData(platform::embed::TransferFormat format, std::span<const std::uint8_t> bytes) override {
    // Both forms are 8-bit text ended by a zero byte.
    EXPECT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.back(), 0);
    const std::string text(bytes.begin(), bytes.end() - (bytes.empty() ? 0 : 1));
    received_.transfers.push_back((format == platform::embed::TransferFormat::RichText ? "rtf:" : "text:") + text);
    return true;
  }
  bool PutCell(bool activeSheet, std::int32_t row, std::int32_t column,
               const platform::embed::CellValue& value) override {
    std::string shown;
    if (const auto* whole = std::get_if<std::int32_t>(&value)) shown = std::to_string(*whole);
    if (const auto* number = std::get_if<double>(&value)) shown = "double " + std::to_string(*number);
    if (const auto* text = std::get_if<std::u16string>(&value)) shown = runtime::Utf16ToUtf8(*text);
    received_.cells.push_back(std::string(activeSheet ? "active" : "sheet") + "|" + std::to_string(row) + "|" +
                              std::to_string(column) + "|" + shown);
    return true;
  }

 private:
  Received& received_;
  Pose pose_;
};

// Serves the table class with recording servers for the life of the guard.
class ServedBy {
 public:
  explicit ServedBy(platform::embed::ServerFactory factory)
      : saved_(platform::embed::RegisteredServer(platform::embed::kTableClass)) {
    platform::embed::RegisterServer(platform::embed::kTableClass, std::move(factory));
  }
  ServedBy(Received& received, Pose pose)
      : ServedBy([&received, pose] { return std::make_unique<RecordingServer>(received, pose); }) {}
  ~ServedBy() { platform::embed::RegisterServer(platform::embed::kTableClass, saved_); }
  ServedBy(const ServedBy&) = delete;
  ServedBy& operator=(const ServedBy&) = delete;

 private:
  platform::embed::ServerFactory saved_;
};

// Customers whose names hold what breaks a transfer that writes values as they stand: quotes, a tab, braces and a
// backslash, a character of code page 1252 and one outside it.
const std::vector<std::u16string> kCustomers = {
    u"drop table if exists orders",
    u"create table orders (id integer primary key, customer text, qty integer)",
    u"insert into orders values (1, 'Ann \"A\"' || char(9) || '{x}\\', 3)",
    u"insert into orders values (2, 'Bj\u00f6rk', 5)",
    u"insert into orders values (3, 'Bj\u00f6rk', 7)",
    u"insert into orders values (4, '\u0416uk', 1)",
};

std::string OleDefinition(const std::string& band, const std::string& clauses) {
  return "release 11.5;\nrecordpane(units=1 color=16777215)\nheader(height=100)\ndetail(height=20)\n"
         "table(column=(type=long name=id dbname=\"orders.id\") column=(type=char(40) name=customer "
         "dbname=\"orders.customer\") column=(type=long name=qty dbname=\"orders.qty\") "
         "retrieve=\"select id, customer, qty from orders order by id\")\n"
         "ole(name=rows band=" +
         band + " x=\"10\" y=\"2\" width=\"100\" height=\"16\" " + clauses + ")\n";
}

TEST_F(Embedded, EachKindOfServerGetsTheRowsInItsOwnForm) {
  const std::string ann = "\"Ann \"\"A\"\"\t{x}\\\"";  // the quotes doubled, the tab kept inside the quotes
  const std::string lines = ann + "\t3\r\n\"Bj\xf6rk\"\t5\r\n\"Bj\xf6rk\"\t7\r\n\"?uk\"\t1\r\n";
  const std::string rtfRows =
      "\\trowd \\trgaph108\\trleft-108  \\cellx1157 \\cellx2657 \\pard\\plain \\intbl \\f4\\fs20 "
      "Ann \"A\"\\tab \\{x\\}\\\\\\cell 3\\cell \\pard \\intbl \\row \\trowd \\trgaph108\\trleft-108  \\cellx1157 "
      "\\cellx2657 \\pard \\intbl Bj\\u246?rk\\cell 5\\cell \\pard \\intbl \\row";
  const struct {
    const char* name;
    Pose pose;
    std::vector<std::string> transfers;  // each compared whole, or (rtf) by the rows it must hold
    std::vector<std::string> cells;
  } cases[] = {
      {"asks for a header", {.header = true}, {"text:\"customer\"\t\"qty\"\r\n" + lines}, {}},
      {"declines the header", {.header = false}, {"text:" + lines}, {}},
      {"chart", {.userType = u"Microsoft Graph Chart", .progId = u"Chart.8"}, {"text:\r\n" + lines}, {}},
      {"sheet",
       {.userType = u"Sheet", .progId = u"excel.sheet.5", .classId = u"{0}"},
       {"text:" + lines},
       {"sheet|4|2|double 99.000000"}},
      {"workbook",
       {.userType = u"Microsoft Excel Worksheet",
        .progId = u"Book",
        .classId = u"{00020820-0000-0000-C000-000000000046}"},
       {},
       {"active|4|2|137", "active|1|1|Ann \"A\"\t{x}\\", "active|1|2|3", "active|2|1|Bj\u00f6rk", "active|2|2|5",
        "active|3|1|Bj\u00f6rk", "active|3|2|7", "active|4|1|\u0416uk", "active|4|2|1"}},
      {"word processor", {.userType = u"Document", .progId = u"Word.Document.8"}, {"rtf:" + rtfRows}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Received received;
    ServedBy served(received, c.pose);
    HostRows(OleDefinition("header", "target=\"customer,qty\""), kCustomers, platform::embed::WriteTableDocument({}));
    ASSERT_NE(Paint(), nullptr);
    ASSERT_EQ(received.transfers.size(), c.transfers.size());
    for (std::size_t i = 0; i < c.transfers.size(); ++i) {
      if (c.transfers[i].starts_with("rtf:")) {
        const std::string& sent = received.transfers[i];
        EXPECT_TRUE(sent.starts_with("rtf:{\\rtf1\\ansi \\deff4\\deflang1033{\\fonttbl")) << sent;
        EXPECT_NE(sent.find(c.transfers[i].substr(4)), std::string::npos) << sent;
        EXPECT_NE(sent.find("\\cell \\pard \\intbl \\row \\pard \\par }"), std::string::npos) << sent;
        EXPECT_NE(sent.find("\\u1046?uk"), std::string::npos) << sent;
      } else {
        EXPECT_EQ(received.transfers[i], c.transfers[i]);
      }
    }
    EXPECT_EQ(received.cells, c.cells);
    Unhost();
  }
}

TEST_F(Embedded, AllRowsAreSentAgainOnlyAfterTheRowsChange) {
  Received received;
  ServedBy served(received, {.header = false});
  HostRows(OleDefinition("header", "target=\"customer,sum(qty for object)\" groupby=\"customer\""), kCustomers,
           platform::embed::WriteTableDocument({}));
  ASSERT_NE(Paint(), nullptr);
  ASSERT_NE(Paint(), nullptr);
  // One line a customer, sorted, with the sum over the customer's rows (quoted, as only a numeric column or a
  // number is not); the second paint sends nothing.
  ASSERT_EQ(received.transfers.size(), 1u);
  EXPECT_EQ(received.transfers[0],
            "text:\"Ann \"\"A\"\"\t{x}\\\"\t\"3\"\r\n\"Bj\xf6rk\"\t\"12\"\r\n\"?uk\"\t\"1\"\r\n");
  const std::u16string filter = u"qty > 3";
  rpwSendMessage(control_, RPM_SETFILTER, 0, reinterpret_cast<RPLParam>(filter.c_str()));
  rpwSendMessage(control_, RPM_FILTER, 0, 0);
  ASSERT_NE(Paint(), nullptr);
  ASSERT_EQ(received.transfers.size(), 2u);
  EXPECT_EQ(received.transfers[1], "text:\"Bj\xf6rk\"\t\"12\"\r\n");
  EXPECT_EQ(received.made, 1);
}

TEST_F(Embedded, AnObjectOfOneRowGetsTheRowItIsPaintedFor) {
  Received received;
  ServedBy served(received, {.header = false});
  // Grouped without an aggregate: every row is a line of its own.
  HostRows(OleDefinition("detail", "target=\"id,customer\" groupby=\"customer\" range=-2"), kCustomers,
           platform::embed::WriteTableDocument({}));
  ASSERT_NE(Paint(), nullptr);
  const std::vector<std::string> expected = {"text:1\t\"Ann \"\"A\"\"\t{x}\\\"\r\n", "text:2\t\"Bj\xf6rk\"\r\n",
                                             "text:3\t\"Bj\xf6rk\"\r\n", "text:4\t\"?uk\"\r\n"};
  EXPECT_EQ(received.transfers, expected);
  // A server object for each row painted, released after it.
  EXPECT_EQ(received.made, 4);
}

TEST_F(Embedded, AForeignDocumentIsSentNoRows) {
  Received received;
  ServedBy served(received, {.header = true});
  HostRows(OleDefinition("header", "target=\"customer\""), kCustomers, {0xD0, 0xCF, 0x11, 0xE0, 0, 0xFF});
  const std::shared_ptr<const platform::Picture> painted = Paint();
  ASSERT_NE(painted, nullptr);
  EXPECT_TRUE(received.transfers.empty());
  EXPECT_EQ(painted->PixelAt(0, {10, 2}), platform::Rgb(128, 128, 128));  // the foreign box's frame
}

// The object's display type, contents allowed and link update reach the server object made for it; shown as an icon
// the document is a framed box with the object's client name and the server's user type.
TEST_F(Embedded, AnObjectsSettingsReachItsServerAndAnIconShowsItsUserType) {
  const struct {
    const char* clauses;
    platform::embed::RPServerSettings settings;
    platform::Colour corner;  // the object's top-left pixel: the icon's frame, or nothing drawn
  } cases[] = {
      {"", {1, 2, 0}, platform::Rgb(255, 255, 255)},
      {"displaytype=0 contentsallowed=1 linkupdateoptions=1 clientname=\"Stock\"",
       {0, 1, 1},
       platform::Rgb(128, 128, 128)},
      {"contentsallowed=0", {1, 0, 0}, platform::Rgb(255, 255, 255)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clauses);
    Received received;
    ServedBy served(received, {.userType = u"Stock Table"});
    HostRows(OleDefinition("header", c.clauses), kCustomers, platform::embed::WriteTableDocument({}));
    const std::shared_ptr<const platform::Picture> painted = Paint();
    ASSERT_NE(painted, nullptr);
    ASSERT_FALSE(received.settings.empty());
    EXPECT_EQ(received.settings.back(), c.settings);
    EXPECT_EQ(painted->PixelAt(0, {10, 2}), c.corner);
    Unhost();
  }
}

// A server that edits in place: opening starts editing and asks its site for the windows; a deactivation is
// refused as busy as often as it is told to.
struct InPlaceLog {
  std::vector<std::string> calls;
  int busyAnswers = 0;
  RPHwnd parent = 0, control = 0, frame = 0;
};

class InPlaceServer final : public platform::embed::RPEmbedServer {
 public:
  explicit InPlaceServer(InPlaceLog& log) : log_(log) {}
  bool Load(std::span<const std::uint8_t> bytes) override { return platform::embed::IsTableDocument(bytes); }
  Bytes Save() const override { return platform::embed::WriteTableDocument({}); }
  void Draw(platform::DeviceContext& /*dc*/, const platform::Rect& /*rect*/) const override {}
  Bytes NewDocument(platform::Size /*size*/) const override { return Save(); }
  std::u16string UserType() const override { return u"In place"; }
  std::u16string ProgId() const override { return u"Test.InPlace"; }
  bool Open(platform::embed::RPEmbedSite& site, std::uint64_t window, const platform::Rect& rect) override {
    log_.calls.push_back("open " + std::to_string(rect.left) + "," + std::to_string(rect.top));
    platform::embed::NotifyData data;
    site.Notify(18, data);
    EXPECT_EQ(site.Notify(49, data), 0);
    log_.parent = static_cast<RPHwnd>(data.value);
    site.Notify(50, data);
    log_.control = static_cast<RPHwnd>(data.value);
    site.Notify(51, data);
    log_.frame = static_cast<RPHwnd>(data.value);
    EXPECT_EQ(window, log_.parent);
    return true;
  }
  void Activate(platform::embed::RPEmbedSite& /*site*/, bool active) override {
    log_.calls.push_back(active ? "active" : "inactive");
  }
  void Resize(platform::embed::RPEmbedSite& /*site*/, bool /*topLevel*/, const platform::Rect& rect) override {
    log_.calls.push_back("resize " + std::to_string(rect.Width()) + "x" + std::to_string(rect.Height()));
  }
  std::int32_t Deactivate(platform::embed::RPEmbedSite& /*site*/) override {
    log_.calls.push_back("deactivate");
    if (log_.busyAnswers > 0) {
      --log_.busyAnswers;
      return static_cast<std::int32_t>(static_cast<std::uint32_t>(std::uint16_t(platform::embed::kServerBusy)) << 16);
    }
    return 0;
  }
  // Carries out the host's calls that give a value of 0 or more.
  std::int32_t ControlCall(platform::embed::RPEmbedSite& /*site*/, std::int64_t a, std::int64_t b) override {
    log_.calls.push_back("call " + std::to_string(a) + "," + std::to_string(b));
    return b >= 0 ? 0 : static_cast<std::int32_t>(0x80004005u);
  }

 private:
  InPlaceLog& log_;
};

TEST_F(Embedded, AnObjectEditedInPlaceIsActivatedResizedAndDeactivatedThroughItsRecord) {
  InPlaceLog log;
  const ServedBy served([&log] { return std::make_unique<InPlaceServer>(log); });

  Host(
      "release 11.5;\nrecordpane(units=1 color=16777215)\nheader(height=100)\ndetail(height=20)\n"
      "table(column=(type=long name=id dbname=\"id\"))\n"
      "ole(name=sheet band=header x=\"20\" y=\"10\" width=\"120\" height=\"60\")\n");
  EXPECT_EQ(rpOleGetControlInfo(parent_), nullptr);   // not a control
  EXPECT_EQ(rpOleGetControlInfo(control_), nullptr);  // no OLE object painted yet
  ::rpLoadDataOle(Units(OleFile({platform::embed::WriteTableDocument({{{u"a"}}})})), object_);
  ASSERT_NE(Paint(), nullptr);
  RPOleActivationRecord* record = rpOleGetControlInfo(control_);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->activeObject, nullptr);
  // Nothing is active in place: the frame's and the host's calls reach no server, and a deactivation has nothing
  // to end.
  RPRecordpane& presentation = *rpWindowInstance(platform::Hwnd::FromParam(control_))->presentation;
  rpOleIPactivate(control_, 1);
  rpOleIPResize(control_);
  EXPECT_FALSE(presentation.OleControlCall(3, 4));
  EXPECT_EQ(rpOleDeactivate(control_, 0, 0), 0);
  EXPECT_TRUE(log.calls.empty());

  // A double click on the object opens it; its server starts editing in place.
  rpwSendMessage(control_, 0x0203, 0, (30 << 16) | 40);  // WM_LBUTTONDBLCLK at (40, 30)
  ASSERT_EQ(log.calls.size(), 1u);
  EXPECT_TRUE(log.calls[0].starts_with("open ")) << log.calls[0];
  EXPECT_NE(record->activeObject, nullptr);
  EXPECT_EQ(record->controlWindow, control_);
  EXPECT_EQ(log.parent, parent_);
  EXPECT_EQ(log.control, control_);
  EXPECT_EQ(log.frame, parent_);
  // The host's calls reach the server editing in place, which answers whether it carried them out.
  EXPECT_TRUE(presentation.OleControlCall(3, 4));
  EXPECT_FALSE(presentation.OleControlCall(5, -1));
  EXPECT_EQ(std::vector<std::string>(log.calls.begin() + 1, log.calls.end()),
            (std::vector<std::string>{"call 3,4", "call 5,-1"}));
  log.calls.resize(1);

  // Border space, asked through the exported notification: the control fills its parent, so no side has room.
  RPOleNotification border{};
  border.code = 71;
  EXPECT_EQ(RP_ole_control_notify(&border, record->activeObject), 0);
  border.data.rect[2] = 1;
  EXPECT_EQ(RP_ole_control_notify(&border, record->activeObject), 1);
  // In a top-level frame the host's window is placed inside the widths, a pixel over each.
  record->topLevel = 1;
  record->hostWindow = rpwCreateWindow(0, kHostClass, nullptr, RP_WS_CHILD, 0, 0, 10, 10, parent_, 2, 0);
  border.data.rect[0] = 10;
  border.data.rect[1] = 20;
  border.data.rect[3] = 30;
  EXPECT_EQ(RP_ole_control_notify(&border, record->activeObject), 0);
  EXPECT_EQ(RP_ole_control_notify(&border, nullptr), 0);
  const platform::Rect placed = platform::GetWindowRect(platform::Hwnd::FromParam(record->hostWindow));
  EXPECT_EQ(placed.Width(), 320 - 10 - 1 + 2);
  EXPECT_EQ(placed.Height(), 240 - 20 - 30 + 2);
  record->topLevel = 0;

  rpOleIPactivate(control_, 0);
  rpOleIPResize(control_);
  EXPECT_EQ(log.calls, (std::vector<std::string>{log.calls[0], "inactive", "resize 320x240"}));

  // Busy: one retry is posted, which asks once more and posts nothing more.
  log.calls.clear();
  log.busyAnswers = 2;
  EXPECT_EQ(rpOleDeactivate(control_, 0, 0), 0);
  platform::PumpMessages();
  platform::PumpMessages();
  EXPECT_EQ(log.calls, (std::vector<std::string>{"deactivate", "deactivate"}));
  EXPECT_NE(record->activeObject, nullptr);

  // The host's external table offers the same doors.
  IKF_RP_ExternalFunctions* external = CreateExternalFunctions();
  ASSERT_NE(external, nullptr);
  void* site = nullptr;
  EXPECT_EQ(external->table->GetControlSiteRecord(external, control_, &site), 1);
  EXPECT_EQ(site, record);
  EXPECT_EQ(external->table->GetControlSiteRecord(external, 0, &site), 0);
  log.calls.clear();
  EXPECT_EQ(external->table->rpOleIPactivate(external, static_cast<std::intptr_t>(control_), 1), 1);
  EXPECT_EQ(external->table->rpOleIPResize(external, static_cast<std::intptr_t>(control_)), 1);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"active", "resize 320x240"}));
  // The server stops: the object is no longer active in place.
  std::int32_t answer = 0;
  EXPECT_EQ(external->table->rpOleDeactivate(external, static_cast<std::intptr_t>(control_), 0, 0, &answer), 1);
  EXPECT_EQ(answer, 1);
  external->table->Release(external);
  EXPECT_EQ(record->activeObject, nullptr);
  EXPECT_EQ(rpOleDeactivate(control_, 0, 0), 0);
  log.calls.clear();
  EXPECT_FALSE(presentation.OleControlCall(3, 4));
  EXPECT_TRUE(log.calls.empty());
}

// A new temporary storage file: an empty compound document in the temporary directory, a new one each time.
TEST_F(Embedded, ANewTemporaryStorageIsAnEmptyCompoundFileOfItsOwn) {
  Host(
      "release 11.5;\nrecordpane(units=1 color=16777215)\ndetail(height=20)\n"
      "table(column=(type=long name=id dbname=\"id\"))\n");
  RPRecordpane& presentation = *rpWindowInstance(platform::Hwnd::FromParam(control_))->presentation;
  const std::u16string first = presentation.NewTempStorageName();
  const std::u16string second = presentation.NewTempStorageName();
  ASSERT_FALSE(first.empty());
  EXPECT_NE(first, second);
  for (const std::u16string& name : {first, second}) {
    const std::string path = runtime::Utf16ToUtf8(name);
    std::shared_ptr<runtime::RPStorage> storage;
    EXPECT_EQ(runtime::KFStgOpenStorage(name, storage), runtime::kStgOk) << path;
    ASSERT_NE(storage, nullptr);
    EXPECT_EQ(storage->Form(), runtime::StorageForm::CompoundFile);
    std::ifstream file(path, std::ios::binary);
    char signature[8] = {};
    file.read(signature, 8);
    EXPECT_EQ(std::string(signature, 8), std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    std::filesystem::remove(path);
  }
}

// Editing in place ends on a click beside the object (not on one inside it), before the editor goes to a cell
// (a busy server keeps the editor hidden until the retry ends it), and when the control is destroyed.
TEST_F(Embedded, EditingInPlaceEndsOnAClickBesideTheObjectBeforeTheEditorAndWithTheControl) {
  InPlaceLog log;
  const ServedBy served([&log] { return std::make_unique<InPlaceServer>(log); });
  Host(
      "release 11.5;\nrecordpane(units=1 color=16777215)\nheader(height=100)\ndetail(height=20)\n"
      "table(column=(type=long name=id dbname=\"t.id\" update=yes) retrieve=\"select id from t order by id\")\n"
      "column(name=id band=detail id=1 x=\"0\" y=\"0\" width=\"100\" height=\"20\" tabsequence=10)\n"
      "ole(name=sheet band=header x=\"20\" y=\"10\" width=\"120\" height=\"60\")\n");
  Retrieve({u"create table t (id integer)", u"insert into t values (1)", u"insert into t values (2)"});
  ::rpLoadDataOle(Units(OleFile({platform::embed::WriteTableDocument({{{u"a"}}})})), object_);
  ASSERT_NE(Paint(), nullptr);
  RPOleActivationRecord* record = rpOleGetControlInfo(control_);
  ASSERT_NE(record, nullptr);
  const auto click = [&](int x, int y, bool release = true) {
    rpwSendMessage(control_, 0x0201, 1, (y << 16) | x);  // WM_LBUTTONDOWN
    if (release) rpwSendMessage(control_, 0x0202, 0, (y << 16) | x);
  };
  const auto open = [&] {
    rpwSendMessage(control_, 0x0203, 0, (30 << 16) | 40);  // WM_LBUTTONDBLCLK on the object
    ASSERT_NE(record->activeObject, nullptr);
    log.calls.clear();
  };
  open();
  click(60, 40);
  EXPECT_TRUE(log.calls.empty());
  EXPECT_NE(record->activeObject, nullptr);
  click(250, 50);
  EXPECT_EQ(log.calls, std::vector<std::string>{"deactivate"});
  EXPECT_EQ(record->activeObject, nullptr);

  open();
  log.busyAnswers = 1;
  RPInstance* instance = rpWindowInstance(platform::Hwnd::FromParam(control_));
  ASSERT_NE(instance, nullptr);
  click(50, 130, false);  // the second row's cell, while the server is busy
  EXPECT_EQ(log.calls, std::vector<std::string>{"deactivate"});
  EXPECT_NE(record->activeObject, nullptr);
  EXPECT_FALSE(instance->edit.currentEditor && platform::IsWindowVisible(instance->edit.currentEditor));
  platform::PumpMessages();  // the retry
  EXPECT_EQ(log.calls, (std::vector<std::string>{"deactivate", "deactivate"}));
  EXPECT_EQ(record->activeObject, nullptr);
  rpwSendMessage(control_, 0x0202, 0, (130 << 16) | 50);

  open();
  rpwDestroyWindow(control_);
  control_ = 0;
  EXPECT_EQ(log.calls, std::vector<std::string>{"deactivate"});
}

TEST_F(Embedded, ATableBlobOpensInItsEditorAndTheUpdateStoresWhatTheEditorLeft) {
  const Bytes edited = Png(6, 6, platform::Rgb(250, 200, 0));
  ASSERT_NO_FATAL_FAILURE(HostPicturesEditedInto(edited));
  // The host opens the first row's document; a row past the last, a column that no object shows and one past the
  // last fail.
  EXPECT_EQ(rpOleActivateItem(control_, 3, 2, 0), -1);
  EXPECT_EQ(rpOleActivateItem(control_, 1, 1, 0), -5);
  EXPECT_EQ(rpOleActivateItem(control_, 1, 3, 0), -2);
  EXPECT_EQ(rpOleActivateItem(control_, 1, 2, 0), 0);
  rpwSendMessage(control_, 0x0203, 0, (75 << 16) | 30);  // WM_LBUTTONDBLCLK over the second row's picture
  for (int i = 0; i < 100; ++i) {
    const std::shared_ptr<const platform::Picture> painted = Paint();
    ASSERT_NE(painted, nullptr);
    if (painted->PixelAt(0, {30, 75}) == platform::Rgb(250, 200, 0) &&
        painted->PixelAt(0, {30, 25}) == platform::Rgb(250, 200, 0)) {
      break;
    }
    platform::PumpMessages();
    ::usleep(20000);
  }
  // The edited picture shows in both rows, and the update stored it byte for byte.
  const std::shared_ptr<const platform::Picture> painted = Paint();
  ASSERT_NE(painted, nullptr);
  EXPECT_EQ(painted->PixelAt(0, {30, 75}), platform::Rgb(250, 200, 0));
  EXPECT_EQ(painted->PixelAt(0, {30, 25}), platform::Rgb(250, 200, 0));
  ASSERT_EQ(rpUpdate(control_, 1, 1), 0);
  ASSERT_EQ(rpCommitTransaction(transaction_), 1);
  for (const std::int64_t id : {1, 2}) EXPECT_EQ(StoredPicture(id), edited) << "row " << id;
}

// A row filtered out while its document is open in the editor still takes back what the editor left, and the update
// stores it once the row is shown again.
TEST_F(Embedded, ARowFilteredOutDuringAnEditTakesTheEditedDocument) {
  const Bytes edited = Png(6, 6, platform::Rgb(250, 200, 0));
  ASSERT_NO_FATAL_FAILURE(HostPicturesEditedInto(edited));
  ASSERT_EQ(rpOleActivateItem(control_, 1, 2, 0), 0);
  const std::u16string filter = u"id <> 1";
  rpwSendMessage(control_, RPM_SETFILTER, 0, reinterpret_cast<RPLParam>(filter.c_str()));
  rpwSendMessage(control_, RPM_FILTER, 0, 0);
  RPInstance* instance = rpWindowInstance(platform::Hwnd::FromParam(control_));
  const auto filteredItem = [&]() -> std::shared_ptr<RPBlobValue> {
    RPDataBuffer* filtered = rpBufferByNumber(*instance->table, 2);
    RPItemValue value;
    if (filtered == nullptr || filtered->RowCount() != 1 || filtered->GetItem(0, 2, value) != ItemAccess::Done) {
      return nullptr;
    }
    const auto* held = std::get_if<std::shared_ptr<RPBlobValue>>(&value);
    return held != nullptr ? *held : nullptr;
  };
  ASSERT_NE(filteredItem(), nullptr);
  for (int i = 0; i < 100 && !filteredItem()->modified; ++i) {
    platform::PumpMessages();
    ::usleep(20000);
  }
  ASSERT_TRUE(filteredItem()->modified);
  EXPECT_EQ(filteredItem()->Document(), edited);
  const std::u16string none;
  rpwSendMessage(control_, RPM_SETFILTER, 0, reinterpret_cast<RPLParam>(none.c_str()));
  rpwSendMessage(control_, RPM_FILTER, 0, 0);
  ASSERT_EQ(rpUpdate(control_, 1, 1), 0);
  ASSERT_EQ(rpCommitTransaction(transaction_), 1);
  EXPECT_EQ(StoredPicture(1), edited);
}

// The bytes as an SQL blob literal.
std::u16string Hex(const Bytes& bytes) {
  std::string text = "x'";
  for (const std::uint8_t b : bytes) text += fmt::format("{:02X}", b);
  return runtime::Utf8ToUtf16(text + "'");
}

// The files of the private folder that holds the items' documents.
std::size_t HeldFiles() {
  const std::string folder = runtime::HeldFile::FolderPath();
  std::size_t count = 0;
  if (!folder.empty()) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) count += entry.is_regular_file() ? 1 : 0;
  }
  return count;
}

// A document edited in one control shows anew in the control that shares its rows.
TEST_F(Embedded, AnEditedDocumentShowsAnewWhereItsRowsAreShared) {
  const Bytes edited = Png(6, 6, platform::Rgb(250, 200, 0));
  ASSERT_NO_FATAL_FAILURE(HostPicturesEditedInto(edited));
  const std::u16string text = runtime::Utf8ToUtf16(kPictures);
  RPChar message[256] = {0};
  ::RPObject shared = ::rpCompile(Units(text), message, 256, nullptr);
  ASSERT_NE(shared, nullptr);
  // Shown, so that what waits to be drawn again can be seen.
  rpwShowWindow(parent_, 5);
  const RPHwnd sharing = ::rpCreateWindow(kControlClass, nullptr, RP_WS_CHILD | RP_WS_VISIBLE, 0, 0, 320, 240, parent_,
                                          2, nullptr, shared);
  ASSERT_NE(sharing, 0);
  ASSERT_EQ(rpShareData(control_, sharing), 0);
  const platform::Hwnd shown = platform::Hwnd::FromParam(sharing);
  platform::ValidateRect(shown, nullptr);
  ASSERT_EQ(rpOleActivateItem(control_, 1, 2, 0), 0);
  RPInstance* instance = rpWindowInstance(platform::Hwnd::FromParam(control_));
  const auto modified = [&] {
    RPItemValue value;
    return instance->table->primary->GetItem(0, 2, value) == ItemAccess::Done &&
           std::get<std::shared_ptr<RPBlobValue>>(value)->modified;
  };
  // The messages are handled one by one, the sharing control's paints left out, until the edited document is back.
  for (int i = 0; i < 200 && !modified(); ++i) {
    platform::Msg msg;
    while (!modified() && platform::PeekMessage(msg, {}, 0, 0, platform::PM_REMOVE)) {
      if (msg.message == platform::WM_PAINT && msg.hwnd == shown) {
        platform::ValidateRect(shown, nullptr);
      } else {
        platform::DispatchMessage(msg);
      }
    }
    ::usleep(10000);
  }
  ASSERT_TRUE(modified());
  platform::Rect waiting;
  EXPECT_TRUE(platform::GetUpdateRect(shown, waiting));
  rpwDestroyWindow(sharing);
  ::rpFree(shared);
}

// A row deleted while its document is open in the editor lets the document's file go at once; what the editor then
// leaves comes back to no row.
TEST_F(Embedded, ARowDeletedDuringAnEditLetsItsDocumentGo) {
  const Bytes edited = Png(6, 6, platform::Rgb(250, 200, 0));
  ASSERT_NO_FATAL_FAILURE(HostPicturesEditedInto(edited));
  const std::size_t held = HeldFiles();
  ASSERT_EQ(rpOleActivateItem(control_, 1, 2, 0), 0);
  EXPECT_EQ(rpwSendMessage(control_, RPM_DELETEROW, 0, 1), 1);
  EXPECT_EQ(HeldFiles(), held - 1);
  for (int i = 0; i < 25; ++i) {
    platform::PumpMessages();
    ::usleep(20000);
  }
  // The row left is as it was read: nothing to store.
  RPInstance* instance = rpWindowInstance(platform::Hwnd::FromParam(control_));
  RPItemValue value;
  ASSERT_EQ(instance->table->primary->GetItem(0, 2, value), ItemAccess::Done);
  EXPECT_FALSE(std::get<std::shared_ptr<RPBlobValue>>(value)->modified);
  EXPECT_EQ(std::get<std::shared_ptr<RPBlobValue>>(value)->Document(), (Bytes{0x89, 'P', 'N', 'G', 13, 10, 26, 10}));
}

// The ink window comes down when the item it stands over stops being used, and before the rows are read anew;
// another row's item leaves it standing.
TEST_F(Embedded, TheInkWindowComesDownWithItsItem) {
  HostNotes();
  const Bytes ink = platform::embed::WriteInk({});
  Retrieve({u"create table notes (id integer primary key, ink blob)",
            u"insert into notes values (1, " + Hex(ink) + u")", u"insert into notes values (2, " + Hex(ink) + u")"});
  RPInstance* instance = rpWindowInstance(platform::Hwnd::FromParam(control_));
  const auto item = [&](std::int32_t row) {
    RPItemValue value;
    EXPECT_EQ(instance->table->primary->GetItem(row, 2, value), ItemAccess::Done);
    return std::get<std::shared_ptr<RPBlobValue>>(value);
  };
  rpwSendMessage(control_, 0x0200, 0, (25 << 16) | 40);  // WM_MOUSEMOVE over the first row's picture
  ASSERT_FALSE(rpInkPicWindow(*instance).IsNull());
  instance->presentation->InkPicResetHeldData(*item(1));
  EXPECT_FALSE(rpInkPicWindow(*instance).IsNull());
  instance->presentation->InkPicResetHeldData(*item(0));
  EXPECT_TRUE(rpInkPicWindow(*instance).IsNull());
  rpwSendMessage(control_, 0x0200, 0, (25 << 16) | 40);
  ASSERT_FALSE(rpInkPicWindow(*instance).IsNull());
  instance->presentation->InkPicDestroyAll();
  EXPECT_TRUE(rpInkPicWindow(*instance).IsNull());
}

// Puts a file where the private folder stands, so that no new document file can be made, until it goes.
class BrokenFolder {
 public:
  BrokenFolder() : folder_(runtime::HeldFile::FolderPath()) {
    std::filesystem::rename(folder_, folder_ + ".away");
    std::ofstream(folder_) << "in the way";
  }
  BrokenFolder(const BrokenFolder&) = delete;
  BrokenFolder& operator=(const BrokenFolder&) = delete;
  ~BrokenFolder() {
    std::filesystem::remove(folder_);
    std::filesystem::rename(folder_ + ".away", folder_);
  }

 private:
  std::string folder_;
};

// An edited document that its file cannot take is kept in memory, still to be written, and the user is told; the
// update then stores it.
TEST_F(Embedded, AnEditedDocumentThatNoFileTakesIsKeptReportedAndStored) {
  const Bytes edited = Png(6, 6, platform::Rgb(0, 160, 90));
  EditPicturesInto(edited);
  const std::vector<std::string>& told = TellMessages();
  HostPictures();
  const Bytes first = Png(4, 4, platform::Rgb(200, 0, 0));
  Retrieve({u"create table pics (id integer primary key, doc blob)",
            u"insert into pics values (1, " + Hex(first) + u")", u"insert into pics values (2, " + Hex(first) + u")"});
  EXPECT_EQ(HeldFiles(), 2u);
  ASSERT_NE(Paint(), nullptr);
  ASSERT_EQ(rpOleActivateItem(control_, 2, 2, 0), 0);
  RPInstance* instance = rpWindowInstance(platform::Hwnd::FromParam(control_));
  ASSERT_NE(instance, nullptr);
  {
    const BrokenFolder broken;
    for (int i = 0; i < 200 && told.empty(); ++i) {
      platform::PumpMessages();
      ::usleep(20000);
    }
  }
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told.front().find("could not be written to its temporary file"), std::string::npos) << told.front();
  RPItemValue value;
  ASSERT_EQ(instance->table->primary->GetItem(1, 2, value), ItemAccess::Done);
  const auto& item = std::get<std::shared_ptr<RPBlobValue>>(value);
  EXPECT_TRUE(item->modified);
  EXPECT_FALSE(item->DocumentInFile());
  EXPECT_TRUE(instance->table->primary->Row(1)->header.status.Has(RowStatus::Modified));
  const std::shared_ptr<const platform::Picture> painted = Paint();
  ASSERT_NE(painted, nullptr);
  EXPECT_EQ(painted->PixelAt(0, {30, 75}), platform::Rgb(0, 160, 90));

  ASSERT_EQ(rpUpdate(control_, 1, 1), 0);
  ASSERT_EQ(rpCommitTransaction(transaction_), 1);
  auto check = runtime::DbTransaction::Open(runtime::Utf8ToUtf16(PathOf("rows.db")));
  for (const auto& [id, expected] : {std::pair{std::int64_t{1}, first}, std::pair{std::int64_t{2}, edited}}) {
    std::vector<runtime::DbValue> stored;
    ASSERT_TRUE(check->PrepareWithArgs(u"select doc from pics where id = ?", {id}));
    ASSERT_TRUE(check->Execute() && check->Fetch(stored));
    check->Reset();
    EXPECT_EQ(std::get<runtime::DbBytes>(stored.front()), expected) << "row " << id;
  }
}

// A double click on an empty cell opens a new document of the object's class (a white picture of its size) in the
// editor; only what the editor leaves modifies the row, and the update stores it.
TEST_F(Embedded, AnEmptyCellOpensANewDocumentOfItsClass) {
  const Bytes edited = Png(6, 6, platform::Rgb(90, 0, 160));
  EditPicturesInto(edited);
  HostPictures();
  Retrieve({u"create table pics (id integer primary key, doc blob)", u"insert into pics values (1, null)"});
  RPInstance* instance = rpWindowInstance(platform::Hwnd::FromParam(control_));
  ASSERT_NE(instance, nullptr);
  rpwSendMessage(control_, 0x0203, 0, (25 << 16) | 30);  // WM_LBUTTONDBLCLK over the row's empty cell
  RPItemValue value;
  ASSERT_EQ(instance->table->primary->GetItem(0, 2, value), ItemAccess::Done);
  ASSERT_TRUE(std::holds_alternative<std::shared_ptr<RPBlobValue>>(value));
  const auto fresh = std::get<std::shared_ptr<RPBlobValue>>(value)->Document();
  ASSERT_TRUE(fresh);
  const std::shared_ptr<const platform::Picture> made = platform::Picture::LoadBytes(fresh->data(), fresh->size());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->SourceSize(), (platform::Size{40, 40}));
  EXPECT_FALSE(instance->table->primary->Row(0)->header.status.Has(RowStatus::Modified));
  for (int i = 0; i < 200 && !instance->table->primary->Row(0)->header.status.Has(RowStatus::Modified); ++i) {
    platform::PumpMessages();
    ::usleep(20000);
  }
  ASSERT_EQ(rpUpdate(control_, 1, 1), 0);
  ASSERT_EQ(rpCommitTransaction(transaction_), 1);
  auto check = runtime::DbTransaction::Open(runtime::Utf8ToUtf16(PathOf("rows.db")));
  std::vector<runtime::DbValue> stored;
  ASSERT_TRUE(check->PrepareWithArgs(u"select doc from pics where id = ?", {std::int64_t{1}}));
  ASSERT_TRUE(check->Execute() && check->Fetch(stored));
  EXPECT_EQ(std::get<runtime::DbBytes>(stored.front()), edited);
}

// A document opens only once the edit waiting in the current cell is accepted, and not at all when it is refused
// or the control is a nested report's; rows shared from another control open there, with its object.
TEST_F(Embedded, ADocumentOpensAfterThePendingEditAndWhereItsRowsComeFrom) {
  EditPicturesInto(Png(6, 6, platform::Rgb(250, 200, 0)));
  const std::string definition =
      "release 11.5;\nrecordpane(units=1 color=16777215)\ndetail(height=50)\n"
      "table(column=(type=long name=id dbname=\"pics.id\" key=yes) column=(type=blob name=doc dbname=\"pics.doc\") "
      "column=(type=char(20) name=note dbname=\"pics.note\" validation=\"len(gettext()) < 5\") "
      "retrieve=\"select id, note from pics order by id\" update=\"pics\" updatewhere=0)\n"
      "tableblob(name=tb band=detail id=2 x=\"10\" y=\"5\" width=\"40\" height=\"40\" table=\"pics\" "
      "keyclause=\"id = :id\" clientname=\"'Pictures'\" oleclass=\"'CLASS'\")\n"
      "column(name=note band=detail id=3 x=\"60\" y=\"5\" width=\"100\" height=\"20\" tabsequence=10)\n";
  const auto hosted = [&](const std::string& oleClass) {
    std::string text = definition;
    text.replace(text.find("CLASS"), 5, oleClass);
    return text;
  };
  const std::vector<std::string>& told = TellMessages();
  const auto note = [](RPHwnd control) {
    RPChar text[32] = {0};
    const int16_t got = rpGetItemString(control, 1, 3, text, 32, 0, 0);
    return got == 0 ? runtime::Utf16ToUtf8(reinterpret_cast<const char16_t*>(text)) : std::string("null");
  };
  // Waits until the editor opened on the first row of the control has left its document there: no edit is left
  // under way for the next case.
  const auto edited = [](RPHwnd control) {
    RPInstance* instance = rpWindowInstance(platform::Hwnd::FromParam(control));
    const auto modified = [&] {
      RPItemValue value;
      return instance->table->primary->GetItem(0, 2, value) == ItemAccess::Done &&
             std::get<std::shared_ptr<RPBlobValue>>(value)->modified;
    };
    for (int i = 0; i < 200 && !modified(); ++i) {
      platform::PumpMessages();
      ::usleep(20000);
    }
    return modified();
  };
  const struct Case {
    const char* pending;  // typed into the first row's note, not yet accepted
    int opened;           // what opening the first row's document answers
    const char* stored;   // the first row's note then
  } cases[] = {{"ok", 0, "ok"}, {"far too long", -1, "null"}};
  for (const Case& c : cases) {
    Host(hosted("Recordpane.Picture"));
    Retrieve({u"create table pics (id integer primary key, doc blob, note varchar(20))",
              u"insert into pics values (1, x'89504E470D0A1A0A', null)"});
    ASSERT_EQ(rpSetCurrentRowCol(control_, 1, 3), 0);
    const std::u16string pending = runtime::Utf8ToUtf16(c.pending);
    ASSERT_EQ(rpSetCurrentText(control_, Units(pending)), 0);
    EXPECT_EQ(rpOleActivateItem(control_, 1, 2, 0), c.opened) << c.pending;
    EXPECT_EQ(note(control_), c.stored) << c.pending;
    if (c.opened == 0) {
      EXPECT_TRUE(edited(control_));
    }
    Unhost();
    std::filesystem::remove(PathOf("rows.db"));
  }
  EXPECT_EQ(told.size(), 1u) << "the refusal is told: " << (told.empty() ? std::string() : told.back());

  // A nested report's rows open nothing.
  Host(hosted("Recordpane.Picture"));
  Retrieve({u"create table pics (id integer primary key, doc blob, note varchar(20))",
            u"insert into pics values (1, x'89504E470D0A1A0A', null)"});
  RPInstance* instance = rpWindowInstance(platform::Hwnd::FromParam(control_));
  ASSERT_NE(instance, nullptr);
  instance->state2.Set(State2::NestedChildInstance);
  EXPECT_EQ(rpOleActivateItem(control_, 1, 2, 0), -1);
  instance->state2.Clear(State2::NestedChildInstance);

  // A control that shares these rows opens them with this control's object, whose class has an editor.
  const std::u16string other = runtime::Utf8ToUtf16(hosted("Recordpane.Unknown"));
  RPChar message[256] = {0};
  ::RPObject shared = ::rpCompile(Units(other), message, 256, nullptr);
  ASSERT_NE(shared, nullptr);
  const RPHwnd sharing =
      ::rpCreateWindow(kControlClass, nullptr, RP_WS_CHILD, 0, 0, 320, 240, parent_, 2, nullptr, shared);
  ASSERT_NE(sharing, 0);
  EXPECT_EQ(rpOleActivateItem(sharing, 1, 2, 0), -1) << "its own class has no editor";
  ASSERT_EQ(rpShareData(control_, sharing), 0);
  EXPECT_EQ(rpOleActivateItem(sharing, 1, 2, 0), 0);
  EXPECT_TRUE(edited(control_));
  rpwDestroyWindow(sharing);
  ::rpFree(shared);
}

// A table blob's container asks where its item stands, and is told where it was last painted: in a label, the
// label's place.
TEST_F(Embedded, AnItemIsWhereItWasLastPainted) {
  Host(
      "release 11.5;\nrecordpane(units=1 color=16777215 processing=2 label.width=60 label.height=40 label.rows=1 "
      "label.columns=3 label.columns.spacing=10)\nheader(height=0)\ndetail(height=40)\nsummary(height=0)\n"
      "footer(height=0)\n"
      "table(column=(type=long name=id dbname=\"pics.id\") column=(type=blob name=doc dbname=\"pics.doc\") "
      "retrieve=\"select id from pics order by id\")\n"
      "tableblob(name=tb band=detail id=2 x=\"0\" y=\"0\" width=\"30\" height=\"40\" table=\"pics\" "
      "keyclause=\"id = :id\" clientname=\"'Label'\" oleclass=\"'Recordpane.Picture'\")\n");
  Retrieve({u"create table pics (id integer primary key, doc blob)",
            u"insert into pics values (1, " + Hex(Png(4, 4, platform::Rgb(220, 0, 0))) + u")",
            u"insert into pics values (2, " + Hex(Png(4, 4, platform::Rgb(0, 160, 0))) + u")"});
  const std::shared_ptr<const platform::Picture> painted = Paint();
  ASSERT_NE(painted, nullptr);
  RPInstance* instance = rpWindowInstance(platform::Hwnd::FromParam(control_));
  ASSERT_NE(instance, nullptr);
  for (std::int32_t label = 0; label < 2; ++label) {
    RPItemValue value;
    ASSERT_EQ(instance->table->primary->GetItem(label, 2, value), ItemAccess::Done);
    const auto item = std::get<std::shared_ptr<RPBlobValue>>(value);
    ASSERT_NE(item->container, nullptr);
    platform::embed::NotifyData data;
    EXPECT_EQ(item->container->Notify(52, data), 0);
    EXPECT_EQ(painted->PixelAt(0, {data.rect.left + 15, data.rect.top + 20}),
              painted->PixelAt(0, {label * 70 + 15, 20}))
        << label;
    EXPECT_EQ(data.rect.left, label * 70) << label;
  }
}

// Ink over 10,240 bytes waits in a file until the ink window is placed over its row: the window's ink is held in
// memory, and the file goes. The control's end takes every file with it.
TEST_F(Embedded, PlacingTheInkWindowTakesTheRowsInkFromItsFile) {
  platform::embed::InkStroke long_stroke;
  for (int i = 0; i < 3000; ++i) long_stroke.points.push_back({static_cast<std::int16_t>(200 + i % 2), 500});
  const Bytes ink = platform::embed::WriteInk({long_stroke});
  ASSERT_GT(ink.size(), kInkBytesInMemory);
  HostNotes();
  Retrieve(
      {u"create table notes (id integer primary key, ink blob)", u"insert into notes values (1, " + Hex(ink) + u")"});
  EXPECT_EQ(HeldFiles(), 1u);
  RPInstance* instance = rpWindowInstance(platform::Hwnd::FromParam(control_));
  ASSERT_NE(instance, nullptr);
  rpwSendMessage(control_, 0x0200, 0, (25 << 16) | 40);  // WM_MOUSEMOVE over the row's picture
  ASSERT_FALSE(rpInkPicWindow(*instance).IsNull());
  EXPECT_EQ(HeldFiles(), 0u);
  RPItemValue value;
  ASSERT_EQ(instance->table->primary->GetItem(0, 2, value), ItemAccess::Done);
  EXPECT_EQ(std::get<std::shared_ptr<RPBlobValue>>(value)->Document(), ink);

  ASSERT_GE(rpRetrieveRows(object_, 0, nullptr, 0), 0);
  EXPECT_EQ(HeldFiles(), 1u);  // the new retrieve's; the window's ink went with its item
  rpwDestroyWindow(control_);
  control_ = 0;
  EXPECT_EQ(runtime::HeldFile::FolderPath(), "");
}

// The ink window follows the pointer onto a row's ink picture: a stroke drawn with the mouse becomes that row's
// ink, drawn in the picture's ink settings and stored by the update; in delete mode a touch erases the stroke.
// Ink of another kind takes no window.
TEST_F(Embedded, StrokesDrawnOverAnInkPictureBecomeTheRowsInkAndADeleteTouchErasesThem) {
  const platform::Colour blue = platform::Rgb(0, 0, 255);
  Host(
      "release 11.5;\nrecordpane(units=1 color=16777215)\ndetail(height=50)\n"
      "table(column=(type=long name=id dbname=\"notes.id\" key=yes) column=(type=blob name=ink dbname=\"notes.ink\") "
      "retrieve=\"select id from notes order by id\" update=\"notes\" updatewhere=0)\n"
      "inkpic(name=ip band=detail id=2 x=\"10\" y=\"5\" width=\"120\" height=\"40\" table=\"notes\" "
      "keyclause=\"id = :id\" ink.color=" +
      std::to_string(blue) + " ink.width=150 backimage=\"\" pointer=\"SizeNS!\")\n");
  Retrieve({u"create table notes (id integer primary key, ink blob)", u"insert into notes values (1, x'0102030405')",
            u"insert into notes values (2, null)"});
  ASSERT_NE(Paint(), nullptr);
  RPInstance* instance = rpWindowInstance(platform::Hwnd::FromParam(control_));
  ASSERT_NE(instance, nullptr);
  const auto stored = [&](std::int64_t id) {
    auto check = runtime::DbTransaction::Open(runtime::Utf8ToUtf16(PathOf("rows.db")));
    std::vector<runtime::DbValue> row;
    EXPECT_TRUE(check->PrepareWithArgs(u"select ink from notes where id = ?", {id}));
    EXPECT_TRUE(check->Execute() && check->Fetch(row));
    const auto* bytes = row.empty() ? nullptr : std::get_if<runtime::DbBytes>(&row.front());
    return bytes != nullptr ? std::optional<Bytes>(*bytes) : std::nullopt;
  };
  const auto update = [&] {
    EXPECT_EQ(rpUpdate(control_, 1, 1), 0);
    EXPECT_EQ(rpCommitTransaction(transaction_), 1);
  };

  rpwSendMessage(control_, 0x0200, 0, (25 << 16) | 40);  // WM_MOUSEMOVE over the first row's foreign ink
  EXPECT_TRUE(rpInkPicWindow(*instance).IsNull());
  rpwSendMessage(control_, 0x0200, 0, (75 << 16) | 40);  // and over the second row's picture
  const platform::Hwnd ink = rpInkPicWindow(*instance);
  ASSERT_FALSE(ink.IsNull());
  EXPECT_EQ(platform::GetClientRect(ink), (platform::Rect{0, 0, 120, 40}));
  platform::SendMessage(ink, 0x0020, ink.ToParam(), platform::MakeLParam(1, 0x0200));  // WM_SETCURSOR, HTCLIENT
  EXPECT_EQ(platform::GetCursor(), platform::SystemCursor::SizeNS);                    // the picture's pointer
  // A stroke across the picture, 20 pixels below its top.
  platform::SendMessage(ink, 0x0201, 1, platform::MakeLParam(10, 20));  // WM_LBUTTONDOWN
  platform::SendMessage(ink, 0x0200, 1, platform::MakeLParam(40, 20));
  platform::SendMessage(ink, 0x0200, 1, platform::MakeLParam(70, 20));
  platform::SendMessage(ink, 0x0202, 0, platform::MakeLParam(70, 20));  // WM_LBUTTONUP
  std::shared_ptr<const platform::Picture> painted = Paint();
  ASSERT_NE(painted, nullptr);
  EXPECT_EQ(painted->PixelAt(0, {10 + 50, 55 + 20}), blue);
  EXPECT_EQ(painted->PixelAt(0, {10 + 50, 55 + 30}), platform::Rgb(255, 255, 255));

  update();
  const std::optional<Bytes> written = stored(2);
  ASSERT_TRUE(written);
  const std::optional<std::vector<platform::embed::InkStroke>> strokes = platform::embed::ReadInk(*written);
  ASSERT_TRUE(strokes);
  ASSERT_EQ(strokes->size(), 1u);
  EXPECT_EQ(strokes->front().colour, blue);
  EXPECT_EQ(strokes->front().width, 150);
  ASSERT_EQ(strokes->front().points.size(), 3u);
  EXPECT_EQ(strokes->front().points[0].y, strokes->front().points[2].y);
  EXPECT_LT(strokes->front().points[0].x, strokes->front().points[1].x);
  EXPECT_EQ(stored(1), (Bytes{1, 2, 3, 4, 5}));  // the foreign ink went through untouched

  // In delete mode a touch on the line erases it; one beside it erases nothing.
  RPChar* error = ::rpModify(control_, Units(u"ip.inkpic.editmode=1"));
  EXPECT_EQ(error, nullptr);
  rpStgFree(error);
  platform::SendMessage(ink, 0x0201, 1, platform::MakeLParam(40, 36));
  platform::SendMessage(ink, 0x0202, 0, platform::MakeLParam(40, 36));
  EXPECT_EQ(platform::embed::ReadInk(*stored(2))->size(), 1u);
  platform::SendMessage(ink, 0x0201, 1, platform::MakeLParam(40, 21));
  platform::SendMessage(ink, 0x0202, 0, platform::MakeLParam(40, 21));
  update();
  EXPECT_EQ(platform::embed::ReadInk(*stored(2))->size(), 0u);
  painted = Paint();
  ASSERT_NE(painted, nullptr);
  EXPECT_EQ(painted->PixelAt(0, {10 + 50, 55 + 20}), platform::Rgb(255, 255, 255));
}

// A server that keeps the control site it is opened with, and activates its object in place through it.
class SiteServer final : public platform::embed::RPEmbedServer {
 public:
  explicit SiteServer(platform::embed::RPSiteRef& site) : site_(site) {}
  bool Load(std::span<const std::uint8_t> bytes) override { return platform::embed::IsTableDocument(bytes); }
  Bytes Save() const override { return platform::embed::WriteTableDocument({}); }
  void Draw(platform::DeviceContext& /*dc*/, const platform::Rect& /*rect*/) const override {}
  Bytes NewDocument(platform::Size /*size*/) const override { return Save(); }
  std::u16string UserType() const override { return u"Site"; }
  std::u16string ProgId() const override { return u"Test.Site"; }
  bool Open(platform::embed::RPEmbedSite& site, std::uint64_t /*window*/, const platform::Rect& /*rect*/) override {
    site_ = platform::embed::RPSiteRef(site.ControlSite());
    return true;
  }

 private:
  platform::embed::RPSiteRef& site_;
};

using platform::embed::RPSiteCall;
using platform::embed::RPSiteSlot;
constexpr std::int32_t kNo = platform::embed::kSiteNotImplemented;

struct SlotAnswer {
  std::int32_t result = kNo;
  std::int32_t status = 0;
};
// A slot's answer for each class: OLE object, table blob, ink picture.
struct SlotCase {
  int slot;
  SlotAnswer ole, tableBlob, ink;
};

// The sites of an OLE object (header), a table blob and an ink picture (detail rows of 50 pixels) of one control.
class Sites : public Embedded {
 protected:
  void SetUp() override {
    Embedded::SetUp();
    served_.emplace([this] { return std::make_unique<SiteServer>(oleSite_); });
    Host(
        "release 11.5;\nrecordpane(units=1 color=16777215)\nheader(height=100)\ndetail(height=50)\n"
        "table(column=(type=long name=id dbname=\"pics.id\" key=yes) column=(type=blob name=doc dbname=\"pics.doc\") "
        "column=(type=blob name=ink dbname=\"pics.ink\") retrieve=\"select id from pics order by id\" "
        "update=\"pics\" updatewhere=0)\n"
        "ole(name=sheet band=header x=\"20\" y=\"10\" width=\"120\" height=\"60\")\n"
        "tableblob(name=tb band=detail id=2 x=\"10\" y=\"5\" width=\"40\" height=\"40\" table=\"pics\" "
        "keyclause=\"id = :id\" clientname=\"'Pictures'\" oleclass=\"'Recordpane.Picture'\")\n"
        "inkpic(name=ip band=detail id=3 x=\"60\" y=\"5\" width=\"120\" height=\"40\" table=\"pics\" "
        "keyclause=\"id = :id\" backimage=\"\")\n");
    Retrieve({u"create table pics (id integer primary key, doc blob, ink blob)",
              u"insert into pics values (1, x'0102', null)", u"insert into pics values (2, x'0304', null)"});
    ::rpLoadDataOle(Units(OleFile({platform::embed::WriteTableDocument({{{u"a"}}})})), object_);
    rpwShowWindow(parent_, 5);
    rpwShowWindow(control_, 5);
    ASSERT_NE(Paint(), nullptr);
    instance_ = rpWindowInstance(platform::Hwnd::FromParam(control_));
    ASSERT_NE(instance_, nullptr);
    rpwSendMessage(control_, 0x0203, 0, (30 << 16) | 40);  // WM_LBUTTONDBLCLK on the OLE object
    ASSERT_TRUE(oleSite_);
    RPItemValue value;
    ASSERT_EQ(instance_->table->primary->GetItem(1, 2, value), ItemAccess::Done);
    item_ = std::get<std::shared_ptr<RPBlobValue>>(value);
    ASSERT_NE(item_->container, nullptr);
    blobSite_ = platform::embed::RPSiteRef(item_->container->ControlSite());
    rpwSendMessage(control_, 0x0200, 0, (175 << 16) | 100);  // WM_MOUSEMOVE over the second row's ink picture
    inkSite_ = platform::embed::RPSiteRef(rpInkPicSite(*instance_));
    ASSERT_TRUE(blobSite_ && inkSite_);
  }
  void TearDown() override {
    oleSite_ = blobSite_ = inkSite_ = platform::embed::RPSiteRef();
    item_.reset();
    Embedded::TearDown();
    served_.reset();
  }
  // Whether the slot asks for the control window to be drawn again.
  bool Repaints(platform::embed::IROIControlSite* site, RPSiteSlot slot) {
    const platform::Hwnd control = platform::Hwnd::FromParam(control_);
    platform::ValidateRect(control, nullptr);
    RPSiteCall call;
    site->Call(slot, call);
    platform::Rect update;
    return platform::GetUpdateRect(control, update);
  }

  platform::embed::RPSiteRef oleSite_, blobSite_, inkSite_;
  std::optional<ServedBy> served_;
  RPInstance* instance_ = nullptr;
  std::shared_ptr<RPBlobValue> item_;
};

TEST_F(Sites, EverySlotAnswersAsItsClassDoes) {
  // Slots not listed answer "not implemented" with the trailing status 0 for every class.
  const SlotAnswer ok{0, 0}, confirmed{0, 1}, controlNo{kNo, 0};
  const std::vector<SlotCase> answers = {
      {3, ok, ok, ok},
      {5, ok, ok, ok},
      {6, ok, ok, ok},
      {7, ok, ok, ok},
      {8, ok, ok, ok},
      {9, ok, {kNo, 0}, ok},
      {12, ok, ok, ok},
      {13, ok, ok, ok},
      {19, ok, {}, ok},
      {32, ok, {}, ok},
      {37, {}, {}, ok},
      {38, ok, {}, {0, 7}},
      {39, ok, {}, ok},
      {40, ok, ok, ok},
      {41, controlNo, ok, controlNo},
      {42, ok, {}, {}},
      {43, ok, {}, {}},
      {45, ok, ok, ok},
      {46, ok, ok, ok},
      {47, ok, {}, {}},
      {50, ok, {}, ok},
      {51, ok, {}, ok},
      {52, ok, {}, {}},
      {53, ok, {}, {}},
      {55, ok, ok, ok},
      {56, confirmed, {}, confirmed},
      {57, confirmed, {}, confirmed},
      {58, confirmed, {}, confirmed},
      {59, confirmed, {}, confirmed},
      {60, ok, ok, ok},
  };
  // Slots 10, 11, 18 and 20 change the row or the activation; they are tried on their own. Numbers past the last
  // slot name nothing.
  for (int slot = 3; slot < 64; ++slot) {
    if (slot == 10 || slot == 11 || slot == 18 || slot == 20 || slot == 61) continue;
    SlotCase expected{slot, {}, {}, {}};
    for (const SlotCase& listed : answers) {
      if (listed.slot == slot) expected = listed;
    }
    const std::pair<platform::embed::IROIControlSite*, SlotAnswer> sites[] = {
        {oleSite_.get(), expected.ole}, {blobSite_.get(), expected.tableBlob}, {inkSite_.get(), expected.ink}};
    for (int c = 0; c < 3; ++c) {
      RPSiteCall call;
      call.status = 7;
      EXPECT_EQ(sites[c].first->Call(static_cast<RPSiteSlot>(slot), call), sites[c].second.result)
          << "slot " << slot << " class " << c;
      EXPECT_EQ(call.status, sites[c].second.status) << "slot " << slot << " class " << c;
    }
  }
}

TEST_F(Sites, WindowsAndRectanglesComeFromTheControlAndItsObjects) {
  const platform::Hwnd control = platform::Hwnd::FromParam(control_);
  const auto value = [](platform::embed::IROIControlSite* site, RPSiteSlot slot) {
    RPSiteCall call;
    site->Call(slot, call);
    return static_cast<RPHwnd>(call.value);
  };
  const auto rect = [](platform::embed::IROIControlSite* site, RPSiteSlot slot) {
    RPSiteCall call;
    site->Call(slot, call);
    return call.rect;
  };
  EXPECT_EQ(value(oleSite_.get(), RPSiteSlot::GetParentWindow), parent_);
  EXPECT_EQ(value(oleSite_.get(), RPSiteSlot::GetControlWindow), control_);
  EXPECT_EQ(value(oleSite_.get(), RPSiteSlot::GetParentWindow2), parent_);
  for (auto* site : {blobSite_.get(), inkSite_.get()}) {
    EXPECT_EQ(value(site, RPSiteSlot::GetParentWindow), control_);
    EXPECT_EQ(value(site, RPSiteSlot::GetControlWindow), control_);
  }
  EXPECT_EQ(rect(oleSite_.get(), RPSiteSlot::GetObjectRect), (platform::Rect{20, 10, 140, 70}));
  EXPECT_EQ(rect(oleSite_.get(), RPSiteSlot::GetSiteRect), (platform::Rect{20, 10, 140, 70}));
  EXPECT_EQ(rect(oleSite_.get(), RPSiteSlot::GetClipRect), (platform::Rect{0, 0, 320, 240}));
  EXPECT_EQ(rect(oleSite_.get(), RPSiteSlot::GetWindowContext), (platform::Rect{0, 0, 320, 240}));
  // The table blob's item of the second row, and where the ink window stands until the container moves the site.
  EXPECT_EQ(rect(blobSite_.get(), RPSiteSlot::GetObjectRect), (platform::Rect{10, 156, 50, 196}));
  EXPECT_EQ(rect(blobSite_.get(), RPSiteSlot::GetSiteRect), (platform::Rect{10, 156, 50, 196}));
  EXPECT_EQ(rect(inkSite_.get(), RPSiteSlot::GetSiteRect), (platform::Rect{60, 156, 180, 196}));
  // The table blob's container asks the same through its notifications, which always answer 0.
  platform::embed::NotifyData data;
  EXPECT_EQ(item_->container->Notify(49, data), 0);
  EXPECT_EQ(static_cast<RPHwnd>(data.value), control_);
  EXPECT_EQ(item_->container->Notify(52, data), 0);
  EXPECT_EQ(data.rect, (platform::Rect{10, 156, 50, 196}));
  EXPECT_EQ(item_->container->Notify(87, data), 0);
  EXPECT_EQ(data.value, 1);
  data.value = 9;
  EXPECT_EQ(item_->container->Notify(55, data), 0);  // an OLE object's question, which means nothing here
  EXPECT_EQ(data.value, 9);
  RPSiteCall place;
  place.rect = {1, 2, 3, 4};
  EXPECT_EQ(inkSite_->Call(RPSiteSlot::SetSiteRect, place), 0);
  EXPECT_EQ(rect(inkSite_.get(), RPSiteSlot::GetObjectRect), (platform::Rect{1, 2, 3, 4}));
  // Slot 39 fills the rectangle through slot 38 and writes its status after it.
  RPSiteCall forwarded;
  forwarded.status = 7;
  EXPECT_EQ(oleSite_->Call(RPSiteSlot::ForwardToOwnSlot, forwarded), 0);
  EXPECT_EQ(forwarded.rect, (platform::Rect{0, 0, 320, 240}));
  EXPECT_EQ(forwarded.status, 0);

  // In a top-level frame the frame is the topmost ancestor; the parent stays the parent.
  RPOleActivationRecord* record = rpOleGetControlInfo(control_);
  ASSERT_NE(record, nullptr);
  record->topLevel = -1;
  EXPECT_EQ(value(oleSite_.get(), RPSiteSlot::GetActivationField), static_cast<RPHwnd>(-1));
  EXPECT_EQ(value(oleSite_.get(), RPSiteSlot::GetParentWindow), parent_);
  EXPECT_EQ(value(oleSite_.get(), RPSiteSlot::GetParentWindow2),
            platform::GetAncestor(control, platform::GA_ROOT).ToParam());
  record->topLevel = 0;
  // Border space beside a control that fills its parent: no side has room, and nothing is placed.
  RPSiteCall border;
  border.rect = {0, 0, 1, 0};
  EXPECT_EQ(oleSite_->Call(RPSiteSlot::SetBorderSpace, border), 0);
  EXPECT_EQ(border.status, 1);
  border.rect = {};
  EXPECT_EQ(oleSite_->Call(RPSiteSlot::SetBorderSpace, border), 0);
  EXPECT_EQ(border.status, 0);
}

TEST_F(Sites, RepaintRequestsWaitWhileTheObjectIsBusyOrHidden) {
  for (auto* site : {oleSite_.get(), blobSite_.get(), inkSite_.get()}) {
    EXPECT_TRUE(Repaints(site, RPSiteSlot::RequestRepaint3));
    EXPECT_TRUE(Repaints(site, RPSiteSlot::RequestRepaint12));
    EXPECT_FALSE(Repaints(site, RPSiteSlot::NotImplemented4));
  }
  // The table blob repaints for slot 9 before answering "not implemented", and not for slot 13.
  EXPECT_TRUE(Repaints(blobSite_.get(), RPSiteSlot::RequestRepaint9));
  EXPECT_FALSE(Repaints(blobSite_.get(), RPSiteSlot::RequestRepaint13));
  EXPECT_TRUE(Repaints(oleSite_.get(), RPSiteSlot::RequestRepaint13));
  {
    const RPSitePainting blob(blobSite_.get());
    const RPSitePainting ink(inkSite_.get());
    EXPECT_FALSE(Repaints(blobSite_.get(), RPSiteSlot::RequestRepaint3));
    EXPECT_FALSE(Repaints(inkSite_.get(), RPSiteSlot::RequestRepaint3));
  }
  EXPECT_TRUE(Repaints(inkSite_.get(), RPSiteSlot::RequestRepaint3));
  // An OLE object being painted asks nothing (its activation names it here).
  RPSiteCall activate;
  oleSite_->Call(RPSiteSlot::OnActivate, activate);
  auto* ole = static_cast<RPObjectRecord*>(rpOleGetControlInfo(control_)->activeObject);
  ASSERT_NE(ole, nullptr);
  ole->KindPart<RPOlePart>().state.Set(OleState::Painting);
  EXPECT_FALSE(Repaints(oleSite_.get(), RPSiteSlot::RequestRepaint3));
  ole->KindPart<RPOlePart>().state.Clear(OleState::Painting);
  EXPECT_TRUE(Repaints(oleSite_.get(), RPSiteSlot::RequestRepaint3));
  // A hidden control: the OLE object and the ink picture ask nothing.
  rpwShowWindow(control_, 0);
  EXPECT_FALSE(Repaints(oleSite_.get(), RPSiteSlot::RequestRepaint3));
  EXPECT_FALSE(Repaints(inkSite_.get(), RPSiteSlot::RequestRepaint3));
}

TEST_F(Sites, ActivationEventsAndTheSitesOwnInterface) {
  RPOleActivationRecord* record = rpOleGetControlInfo(control_);
  ASSERT_NE(record, nullptr);
  RPSiteCall call;
  EXPECT_EQ(oleSite_->Call(RPSiteSlot::OnActivate, call), 0);
  EXPECT_NE(record->activeObject, nullptr);
  EXPECT_EQ(record->controlWindow, control_);
  EXPECT_NE(record->serverObject, 0u);
  EXPECT_EQ(blobSite_->Call(RPSiteSlot::OnActivate, call), kNo);
  EXPECT_EQ(inkSite_->Call(RPSiteSlot::OnActivate, call), 0);
  // The ink site's deactivation ends the OLE object's editing in place, as the OLE site's does.
  EXPECT_EQ(inkSite_->Call(RPSiteSlot::OnDeactivate, call), 0);
  EXPECT_EQ(record->activeObject, nullptr);
  EXPECT_EQ(blobSite_->Call(RPSiteSlot::OnDeactivate, call), kNo);

  // Event values go through the activation record.
  record->eventResult = 41;
  EXPECT_EQ(inkSite_->Call(RPSiteSlot::GetEventValue, call), 0);
  EXPECT_EQ(call.value, 41);
  call.value = 17;
  EXPECT_EQ(oleSite_->Call(RPSiteSlot::SetEventValue, call), 0);
  EXPECT_EQ(record->eventArgument, 17);

  // The site answers for its own interface and IUnknown only, counting the references it gives.
  platform::embed::IROIControlSite* asked = nullptr;
  EXPECT_EQ(inkSite_->QueryInterface(platform::embed::kControlSiteInterface, asked), 0);
  EXPECT_EQ(asked, inkSite_.get());
  EXPECT_EQ(asked->Release(), 2u);  // the ink window's reference and ours
  EXPECT_EQ(inkSite_->QueryInterface(platform::embed::kUnknownInterface, asked), 0);
  asked->Release();
  asked = inkSite_.get();
  EXPECT_EQ(inkSite_->QueryInterface(platform::embed::RPInterfaceId{1, 2, 3, {}}, asked),
            platform::embed::kSiteNoInterface);
  EXPECT_EQ(asked, nullptr);
  // A site whose count falls to 0 is freed (the leak checker would see it otherwise) and answers 0.
  platform::embed::IROIControlSite* site = rpMakeInkSite(*instance_);
  EXPECT_EQ(site->AddRef(), 1u);
  EXPECT_EQ(site->Release(), 0u);
}

// An ink site's slots 50 and 51 make the activation record of a control that has shown no OLE object yet.
TEST_F(Embedded, AnInkSiteMakesTheActivationRecordItNeeds) {
  Host(
      "release 11.5;\nrecordpane(units=1 color=16777215)\ndetail(height=50)\n"
      "table(column=(type=long name=id dbname=\"notes.id\" key=yes) column=(type=blob name=ink dbname=\"notes.ink\") "
      "retrieve=\"select id from notes order by id\")\n"
      "inkpic(name=ip band=detail id=2 x=\"10\" y=\"5\" width=\"120\" height=\"40\" table=\"notes\" "
      "keyclause=\"id = :id\" backimage=\"\")\n");
  Retrieve({u"create table notes (id integer primary key, ink blob)", u"insert into notes values (1, null)"});
  ASSERT_NE(Paint(), nullptr);
  rpwSendMessage(control_, 0x0200, 0, (25 << 16) | 40);  // WM_MOUSEMOVE over the picture
  RPInstance* instance = rpWindowInstance(platform::Hwnd::FromParam(control_));
  ASSERT_NE(instance, nullptr);
  platform::embed::IROIControlSite* site = rpInkPicSite(*instance);
  ASSERT_NE(site, nullptr);
  EXPECT_EQ(rpOleGetControlInfo(control_), nullptr);
  RPSiteCall call;
  call.value = 5;
  EXPECT_EQ(site->Call(RPSiteSlot::SetEventValue, call), 0);
  RPOleActivationRecord* record = rpOleGetControlInfo(control_);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->eventArgument, 5);
}

// Slot 11 of the ink site makes the data the ink of the row and column it names.
TEST_F(Sites, TheInkSiteHandsNewInkToTheRowItNames) {
  const Bytes ink = platform::embed::WriteInk({platform::embed::InkStroke{}});
  const platform::embed::RPInkData data{0, 3, ink};
  RPSiteCall call;
  call.ink = &data;
  EXPECT_EQ(oleSite_->Call(RPSiteSlot::SetInkData, call), kNo);
  EXPECT_EQ(inkSite_->Call(RPSiteSlot::SetInkData, call), 0);
  RPItemValue value;
  ASSERT_EQ(instance_->table->primary->GetItem(0, 3, value), ItemAccess::Done);
  const auto& item = std::get<std::shared_ptr<RPBlobValue>>(value);
  EXPECT_EQ(*item->Document(), ink);
  EXPECT_TRUE(item->modified);
}

// Slot 10 of a table-blob site: once the message loop runs, the row takes its container's document.
TEST_F(Sites, ATableBlobSiteReportsAChangedDocumentToItsRow) {
  const Bytes picture = Png(4, 4, platform::Rgb(0, 90, 0));
  item_->container->Load(picture);
  RPSiteCall call;
  EXPECT_EQ(blobSite_->Call(RPSiteSlot::NotifyControl, call), 0);
  EXPECT_EQ(*item_->Document(), (Bytes{3, 4}));  // not yet: the container is the caller
  platform::PumpMessages();
  RPItemValue value;
  ASSERT_EQ(instance_->table->primary->GetItem(1, 2, value), ItemAccess::Done);
  EXPECT_EQ(*std::get<std::shared_ptr<RPBlobValue>>(value)->Document(), picture);
  // The old item's site speaks for an item that is gone: its next report changes nothing.
  EXPECT_EQ(blobSite_->Call(RPSiteSlot::NotifyControl, call), 0);
  platform::PumpMessages();
  ASSERT_EQ(rpUpdate(control_, 1, 1), 0);
  ASSERT_EQ(rpCommitTransaction(transaction_), 1);
  auto check = runtime::DbTransaction::Open(runtime::Utf8ToUtf16(PathOf("rows.db")));
  std::vector<runtime::DbValue> stored;
  ASSERT_TRUE(check->PrepareWithArgs(u"select doc from pics where id = 2", {}));
  ASSERT_TRUE(check->Execute() && check->Fetch(stored));
  EXPECT_EQ(std::get<runtime::DbBytes>(stored.front()), picture);
}

}  // namespace
}  // namespace rp
