// The documents of table-blob and ink-picture columns: read per row with the retrieve, written back after their
// row by the update, located by the object's key clause.
#include "engine/data/blob_statements.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/band_record.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/data/data_buffer.h"
#include "engine/data/host_database.h"
#include "engine/data/row_removal.h"
#include "engine/data/table_retrieve.h"
#include "engine/data/table_update.h"
#include "engine/gobs/blob_items.h"
#include "engine/gobs/object_record.h"
#include "platform/embed/ink_strokes.h"
#include "runtime/db/postgres_server.h"
#include "runtime/files/held_file.h"
#include "runtime/files/text_encoding.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

using runtime::DbBytes;
using runtime::DbValue;
using runtime::Utf16ToUtf8;
using runtime::Utf8ToUtf16;

struct Backend {
  const char* name;
  bool postgres;
};

// Every byte value, a zero among them, and more than one would print.
DbBytes Document(std::uint8_t seed, std::size_t size) {
  DbBytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
  return bytes;
}

// A table whose key is a 64-bit number and a text with an apostrophe, holding a document and an ink picture with
// its background.
class BlobColumns : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    std::string target;
    if (GetParam().postgres) {
      std::string why;
      const auto* server = runtime::testing::SharedPostgres(why);
      if (server == nullptr) GTEST_SKIP() << "PostgreSQL cannot be started: " << why;
      target = "odbc:" + server->connectionString;
    } else {
      target = Path();
      std::remove(Path().c_str());
    }
    transaction_ = rpOpenHostTransaction(Utf8ToUtf16(target));
    auto& db = transaction_->Db();
    ASSERT_TRUE(db.Connected()) << Utf16ToUtf8(db.ErrorText());
    ASSERT_TRUE(db.ExecSql(u"drop table if exists \"Pics\""));
    const char16_t* binary = GetParam().postgres ? u"bytea" : u"blob";
    ASSERT_TRUE(db.ExecSql(u"create table \"Pics\" (id bigint, tag varchar(20), doc " + std::u16string(binary) +
                           u", ink " + binary + u", back " + binary + u")"))
        << Utf16ToUtf8(db.ErrorText());
    Insert(5000000000LL, u"o'clock", Document(1, 3000), Document(9, 12000), Document(3, 40));
    Insert(5000000001LL, u"o'clock", Document(2, 1), std::nullopt, std::nullopt);
    Insert(7, u"plain", std::nullopt, Document(4, 10240), std::nullopt);
    ASSERT_TRUE(rpDbCommitChanges(*transaction_));
  }
  void TearDown() override {
    if (instance_ != nullptr) RetireInstance(instance_);
    instance_ = nullptr;
    if (transaction_) transaction_->Db().ExecSql(u"drop table if exists \"Pics\"");
    if (transaction_) (void)rpDbCommitChanges(*transaction_);
    transaction_.reset();
    if (!GetParam().postgres) std::remove(Path().c_str());
  }
  static std::string Path() { return fmt::format("{}/rp-blobs-{}.db", ::testing::TempDir(), getpid()); }
  void Insert(std::int64_t id, std::u16string tag, std::optional<DbBytes> doc, std::optional<DbBytes> ink,
              std::optional<DbBytes> back) {
    auto& db = transaction_->Db();
    auto value = [](std::optional<DbBytes>& b) { return b ? DbValue(std::move(*b)) : DbValue(); };
    ASSERT_TRUE(db.PrepareWithArgs(u"insert into \"Pics\" (id, tag, doc, ink, back) values (?, ?, ?, ?, ?)",
                                   {id, std::move(tag), value(doc), value(ink), value(back)}))
        << Utf16ToUtf8(db.ErrorText());
    ASSERT_TRUE(db.Execute()) << Utf16ToUtf8(db.ErrorText());
  }
  // The key clause names the columns by name, by number and once inside a quoted string that must stay as it is.
  void Define(const std::string& keyClause = "id = :id and tag = :#2 and ':id' = ':id'",
              const std::string& backImage = "back") {
    const std::string syntax = fmt::format(
        "release 11.5;\nrecordpane(units=1)\ndetail(height=60)\n"
        "table(column=(type=decimal(0) name=id dbname=\"Pics.id\" key=yes) "
        "column=(type=char(20) name=tag dbname=\"Pics.tag\" update=yes) "
        "column=(type=blob name=doc dbname=\"Pics.doc\") column=(type=blob name=ink dbname=\"Pics.ink\") "
        "retrieve=\"select id, tag from ~\"Pics~\" order by id\" update=\"Pics\" updatewhere=0)\n"
        "tableblob(name=tb band=detail id=3 x=\"1\" y=\"2\" width=\"30\" height=\"20\" table=\"Pics\" "
        "keyclause=\"{0}\" clientname=\"'Pictures & more'\" oleclass=\"'Recordpane.Picture'\")\n"
        "inkpic(name=ip band=detail id=4 x=\"40\" y=\"2\" width=\"30\" height=\"20\" table=\"Pics\" "
        "keyclause=\"{0}\" backimage=\"{1}\")\n",
        keyClause, backImage);
    auto compiled = testing::Compile(syntax);
    ASSERT_TRUE(compiled.instance) << compiled.error;
    instance_ = ResolveInstance(AdoptInstance(std::move(compiled.instance)));
    rpSetTableTransaction(*instance_, transaction_.get());
  }
  std::shared_ptr<RPBlobValue> Blob(std::int32_t row, int column) {
    RPItemValue value;
    EXPECT_EQ(instance_->table->primary->GetItem(row, column, value), ItemAccess::Done);
    auto* held = std::get_if<std::shared_ptr<RPBlobValue>>(&value);
    return held != nullptr ? *held : nullptr;
  }
  DbBytes Stored(std::int64_t id, const char16_t* column) {
    auto& db = transaction_->Db();
    std::vector<DbValue> row;
    EXPECT_TRUE(db.PrepareWithArgs(u"select " + std::u16string(column) + u" from \"Pics\" where id = ?", {id}));
    EXPECT_TRUE(db.Execute() && db.Fetch(row)) << Utf16ToUtf8(db.ErrorText());
    db.Reset();
    auto* bytes = row.empty() ? nullptr : std::get_if<DbBytes>(&row.front());
    return bytes != nullptr ? *bytes : DbBytes();
  }
  std::string Error() const { return Utf16ToUtf8(instance_->table->lastDbErrorText); }

  std::unique_ptr<RPTransaction> transaction_;
  RPInstance* instance_ = nullptr;
};

TEST_P(BlobColumns, TheRetrieveReadsEachRowsDocumentsByItsKeyClause) {
  Define();
  ASSERT_EQ(rpRetrieveCode(rpTableRetrieve(*instance_, false, nullptr)), 3) << Error();
  // The rows come in key order: 7, 5000000000, 5000000001.
  ASSERT_NE(Blob(1, 3), nullptr);
  EXPECT_EQ(*Blob(1, 3)->Document(), Document(1, 3000));
  EXPECT_EQ(*Blob(1, 4)->Document(), Document(9, 12000));
  EXPECT_EQ(*Blob(1, 4)->Background(), Document(3, 40));
  EXPECT_EQ(*Blob(2, 3)->Document(), Document(2, 1));
  EXPECT_EQ(Blob(2, 4), nullptr);  // a null stays null
  EXPECT_EQ(Blob(0, 3), nullptr);
  EXPECT_EQ(*Blob(0, 4)->Document(), Document(4, 10240));
  EXPECT_TRUE(!Blob(0, 4)->HasBackground());
}

// The files of the private folder: each holds one document.
std::size_t HeldFiles() {
  const std::string folder = runtime::HeldFile::FolderPath();
  if (folder.empty()) return 0;
  std::size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) count += entry.is_regular_file() ? 1 : 0;
  return count;
}

// Documents live in private temporary files: every table-blob document and background, and ink over 10,240 bytes.
// A file goes when its item stops using it: a new document, a new retrieve, the placement of the ink window, the
// end of the instance.
TEST_P(BlobColumns, DocumentsAreKeptInPrivateFilesThatLeaveWithTheirItems) {
  Define();
  ASSERT_EQ(rpRetrieveCode(rpTableRetrieve(*instance_, false, nullptr)), 3) << Error();
  EXPECT_TRUE(Blob(1, 3)->DocumentInFile());
  EXPECT_TRUE(Blob(2, 3)->DocumentInFile());
  EXPECT_TRUE(Blob(1, 4)->DocumentInFile());
  EXPECT_FALSE(Blob(0, 4)->DocumentInFile());  // exactly 10,240 bytes
  EXPECT_EQ(HeldFiles(), 4u);                  // two documents, the large ink and its background
  const auto mode = std::filesystem::status(runtime::HeldFile::FolderPath()).permissions();
  EXPECT_EQ(mode & std::filesystem::perms::all, std::filesystem::perms::owner_all);

  ASSERT_EQ(rpRetrieveCode(rpTableRetrieve(*instance_, false, nullptr)), 3) << Error();
  EXPECT_EQ(HeldFiles(), 4u);  // the first retrieve's files are gone
  // Ink set by the host replaces the file with another, or with memory when it is small.
  EXPECT_TRUE(rpSetItemInk(*instance_, 4, 1, Document(6, 10241)));
  EXPECT_EQ(HeldFiles(), 4u);
  EXPECT_TRUE(rpSetItemInk(*instance_, 4, 1, Document(6, 10240)));
  EXPECT_EQ(HeldFiles(), 3u);
  EXPECT_EQ(*Blob(1, 4)->Background(), Document(3, 40));
  rpResetRows(*instance_->table);
  EXPECT_EQ(HeldFiles(), 0u);
}

// A document whose file was removed or changed behind the item's back fails the row's update: nothing is written
// over the stored document, and the item stays modified for another try.
TEST_P(BlobColumns, ADocumentThatCanNoLongerBeReadFailsTheUpdate) {
  for (const bool removed : {true, false}) {
    Define();
    ASSERT_EQ(rpRetrieveCode(rpTableRetrieve(*instance_, false, nullptr)), 3) << Error();
    Blob(2, 3)->SetDocument(Document(77, 700), BlobKeeping::File);
    Blob(2, 3)->modified = true;
    instance_->table->primary->Row(2)->header.status.Set(RowStatus::Modified);
    for (const auto& entry : std::filesystem::directory_iterator(runtime::HeldFile::FolderPath())) {
      if (removed) {
        std::filesystem::remove(entry.path());
      } else {
        std::ofstream(entry.path(), std::ios::binary | std::ios::app) << 'x';
      }
    }
    EXPECT_EQ(rpUpdateCode(rpTableUpdate(*instance_, true, true)), -1);
    const std::string message = Utf16ToUtf8(instance_->messageText);
    EXPECT_NE(message.find("cannot be read back from its temporary file"), std::string::npos) << message;
    EXPECT_EQ(Stored(5000000001LL, u"doc"), Document(2, 1)) << removed;
    EXPECT_TRUE(Blob(2, 3)->modified);
    EXPECT_EQ(rpGetItemBlob(*instance_, instance_->table->columns[3].columnObject, 2), std::nullopt);
  }
}

// A failing read of an ink picture's data fails the retrieve, as one of a table blob's does: a row that showed no
// ink would take new strokes over the ink it never read.
TEST_P(BlobColumns, AnInkPictureWhoseReadFailsFailsTheRetrieve) {
  Define("id = :id", "nosuch");
  EXPECT_EQ(rpRetrieveCode(rpTableRetrieve(*instance_, false, nullptr)), -1);
}

TEST_P(BlobColumns, TheKeyClauseTakesTheRowsValuesOutsideQuotedStrings) {
  Define();
  ASSERT_EQ(rpRetrieveCode(rpTableRetrieve(*instance_, false, nullptr)), 3) << Error();
  const struct {
    std::u16string clause;
    std::u16string expanded;  // for row 1: id 5000000000, tag o'clock as the dialect writes it ($)
  } cases[] = {
      {u"id = :id", u"id = 5000000000"},
      {u"tag = :#2 and x = :#0 and y = :#9 and z = :nosuch", u"tag = $ and x =  and y =  and z = "},
      {u"':id' = ':id''s' and id=:id", u"':id' = ':id''s' and id=5000000000"},
      {u"a = ':id", u"a = ':id"},  // an unended string is copied to the end
      {u"t = :TAG)", u"t = $)"},
  };
  const std::u16string tag = *transaction_->Db().Dialect().Literal(DbValue(std::u16string(u"o'clock")));
  for (const auto& c : cases) {
    std::u16string out;
    std::u16string error;
    std::u16string expanded = c.expanded;
    if (const auto at = expanded.find(u'$'); at != std::u16string::npos) expanded.replace(at, 1, tag);
    ASSERT_TRUE(rpExpandKeyClause(transaction_->Db(), *instance_->table->primary, 1, c.clause, out, error))
        << Utf16ToUtf8(error);
    EXPECT_EQ(Utf16ToUtf8(out), Utf16ToUtf8(expanded)) << Utf16ToUtf8(c.clause);
  }
}

TEST_P(BlobColumns, AModifiedDocumentIsWrittenAfterItsRowAndOnlyIt) {
  Define();
  ASSERT_EQ(rpRetrieveCode(rpTableRetrieve(*instance_, false, nullptr)), 3) << Error();
  const DbBytes edited = Document(77, 70000);
  Blob(2, 3)->SetDocument(edited);
  Blob(2, 3)->modified = true;
  Blob(1, 3)->SetDocument(Document(5, 5));  // changed but not marked: not sent
  instance_->table->primary->Row(2)->header.status.Set(RowStatus::Modified);
  instance_->table->primary->Row(1)->header.status.Set(RowStatus::Modified);
  ASSERT_EQ(rpUpdateCode(rpTableUpdate(*instance_, true, true)), 0) << Error();
  EXPECT_EQ(Stored(5000000001LL, u"doc"), edited);
  EXPECT_EQ(Stored(5000000000LL, u"doc"), Document(1, 3000));
  EXPECT_FALSE(Blob(2, 3)->modified);
  // A new retrieve reads the stored document back.
  ASSERT_EQ(rpRetrieveCode(rpTableRetrieve(*instance_, false, nullptr)), 3) << Error();
  EXPECT_EQ(*Blob(2, 3)->Document(), edited);
}

TEST_P(BlobColumns, ADocumentWhoseRowIsNotFoundFailsTheUpdate) {
  Define("id = :id and tag = 'nobody'");
  ASSERT_EQ(rpRetrieveCode(rpTableRetrieve(*instance_, false, nullptr)), 3) << Error();
  EXPECT_EQ(Blob(1, 4), nullptr);  // no row gave a document
  auto ink = std::make_shared<RPBlobValue>();
  ink->SetDocument(Document(8, 8));
  ink->modified = true;
  ASSERT_EQ(instance_->table->primary->PutItem(1, 4, ink), ItemAccess::Done);
  instance_->table->primary->Row(1)->header.status.Set(RowStatus::Modified);
  EXPECT_EQ(rpUpdateCode(rpTableUpdate(*instance_, true, true)), -1);
  EXPECT_TRUE(Blob(1, 4)->modified);  // kept for another try
  EXPECT_EQ(Stored(5000000000LL, u"ink"), Document(9, 12000));
}

TEST_P(BlobColumns, TheBlobItemHelpersReadAndClearOnlyInkOfOurs) {
  Define();
  ASSERT_EQ(rpRetrieveCode(rpTableRetrieve(*instance_, false, nullptr)), 3) << Error();
  RPObjectRecord* ink = nullptr;
  RPObjectRecord* table = nullptr;
  RPObjectRecord* plain = nullptr;
  for (const auto& object : instance_->detail->objects) {
    if (object->kind == ObjectKind::InkPicture) ink = object.get();
    if (object->kind == ObjectKind::TableBlob) table = object.get();
    if (object->kind == ObjectKind::Column) plain = object.get();
  }
  ASSERT_NE(ink, nullptr);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(rpGetItemBlob(*instance_, ink, 0), Document(4, 10240));
  EXPECT_EQ(rpGetItemBlob(*instance_, ink, 1), Document(9, 12000));
  EXPECT_EQ(rpGetItemBlob(*instance_, table, 1), Document(1, 3000));
  EXPECT_EQ(rpGetItemBlob(*instance_, ink, 2), std::nullopt);  // no ink was stored for the row
  EXPECT_EQ(rpGetItemBlob(*instance_, ink, 3), std::nullopt);  // beyond the rows
  EXPECT_EQ(rpGetItemBlob(*instance_, plain, 0), std::nullopt);
  EXPECT_EQ(rpGetItemBlob(*instance_, nullptr, 0), std::nullopt);

  // The stored ink is none of ours: clearing keeps it, and clears nothing.
  EXPECT_EQ(rpClearInkPictures(*instance_, ink, 0), -1);
  // Strokes of ours in the first row: cleared, and written by the update.
  const DbBytes strokes = platform::embed::WriteInk({platform::embed::InkStroke{.points = {{0, 0}, {100, 100}}}});
  auto drawn = std::make_shared<RPBlobValue>(*Blob(0, 4));
  drawn->SetDocument(strokes);
  ASSERT_EQ(instance_->table->primary->PutItem(0, 4, drawn), ItemAccess::Done);
  EXPECT_EQ(rpClearInkPictures(*instance_, ink, 3), -1);  // the row holds no ink
  EXPECT_EQ(rpClearInkPictures(*instance_, ink, 0), 1);
  EXPECT_EQ(rpClearInkPictures(*instance_, ink, 0), -1);  // nothing left to clear
  ASSERT_EQ(rpUpdateCode(rpTableUpdate(*instance_, true, true)), 0) << Error();
  EXPECT_EQ(Stored(7, u"ink"), platform::embed::WriteInk({}));
  EXPECT_EQ(Stored(5000000000LL, u"ink"), Document(9, 12000));
  // Nothing is there to take a placement yet.
  EXPECT_EQ(rpInkPicturePosition(*instance_, ink, 0, 0, 0, 0), -1);
}

INSTANTIATE_TEST_SUITE_P(Drivers, BlobColumns, ::testing::Values(Backend{"sqlite", false}, Backend{"postgres", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rp
