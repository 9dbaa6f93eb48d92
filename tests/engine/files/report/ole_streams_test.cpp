// The documents of OLE objects in a report file's "olestg": they come back byte for byte from a save and a load,
// whatever they hold, and a damaged stream is never believed.
#include "engine/files/report/ole_streams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/instance_table.h"
#include "engine/files/report/tqr_file.h"
#include "engine/gobs/object_record.h"
#include "engine/gobs/ole_gob.h"
#include "recordpane/recordpane.h"
#include "recordpane/report.h"
#include "recordpane/window.h"
#include "runtime/files/temp_file.h"
#include "runtime/files/text_encoding.h"
#include "runtime/storage/storage_files.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr RPChar kHostClass[] = {'o', 'l', 'e', '.', 'h', 'o', 's', 't', 0};
constexpr RPChar kControlClass[] = {'k', 'f', 'r', 'p', '1', '1', '5', 0};

// Borrows the string's own storage, terminator included. The string must outlive the call; a
// temporary passed inside the call expression does, as it is destroyed only at the end of that
// expression.
const RPChar* Units(const std::u16string& text) {
  return reinterpret_cast<const RPChar*>(text.c_str());
}

// The order of the three ole objects matters: the streams ole_1, ole_2 and ole_3 belong to
// picture, sheet and unknown in turn.
constexpr const char* kDefinition =
    "release 11.5;\nrecordpane(units=1)\nheader(height=50)\ndetail(height=20)\nsummary(height=50)\n"
    "table(column=(type=long name=id dbname=\"id\"))\n"
    "ole(name=picture band=header x=\"1\" y=\"2\" width=\"60\" height=\"40\")\n"
    "ole(name=sheet band=header x=\"70\" y=\"2\" width=\"60\" height=\"40\" clientname=\"Orders & Co\")\n"
    "ole(name=unknown band=summary x=\"1\" y=\"2\" width=\"60\" height=\"40\")\n";

// A PNG header, our table document, and bytes no server here reads (with a zero and a high byte).
const Bytes kPicture = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
// Holds UTF-8 bytes above 0x7F and carriage returns, which a conversion of text or line ends on
// the way would alter.
const Bytes kTable = [] {
  const std::string text = "RPTABLE 1\r\n\"Gr\xc3\xbc\xc3\x9f\"\t12.50\r\n";
  return Bytes(text.begin(), text.end());
}();
const Bytes kForeign = {0xD0, 0xCF, 0x11, 0xE0, 0, 0xFF, 0x7F, 0x80};

// Builds a stream as a four-byte count, least significant byte first, followed by the document; 12
// becomes 0C 00 00 00. The count is given apart from the document so that a test can make the two
// disagree.
Bytes Stream(const Bytes& document, std::uint32_t count) {
  Bytes bytes{static_cast<std::uint8_t>(count), static_cast<std::uint8_t>(count >> 8),
              static_cast<std::uint8_t>(count >> 16), static_cast<std::uint8_t>(count >> 24)};
  bytes.insert(bytes.end(), document.begin(), document.end());
  return bytes;
}

class OleStreams : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = runtime::TempDirectory::Create("ole");
    const std::u16string text = runtime::Utf8ToUtf16(kDefinition);
    RPChar message[256] = {0};
    object_ = ::rpCompile(Units(text), message, 256, nullptr);
    ASSERT_NE(object_, nullptr) << runtime::Utf16ToUtf8(reinterpret_cast<const char16_t*>(message));
  }
  // The object is null when the compile in SetUp failed, as TearDown still runs after a failed
  // assertion there.
  void TearDown() override {
    if (object_ != nullptr) ::rpFree(object_);
  }
  std::u16string PathOf(const std::string& name) const { return runtime::Utf8ToUtf16(directory_->Path() + "/" + name); }
  // A report file whose "olestg" holds the given streams.
  std::u16string FileWith(const std::string& name, const std::vector<std::pair<std::u16string, Bytes>>& streams) {
    // Creates "olestg" even for an empty list of streams, which gives the save test a file that is
    // ready but holds no document. The commit is what puts the content into the file.
    const std::u16string path = PathOf(name);
    std::shared_ptr<runtime::RPStorage> root;
    std::shared_ptr<runtime::RPStorage> ole;
    EXPECT_EQ(runtime::KFStgCreateDocfile(path, root), runtime::kStgOk);
    root->CreateStorage(u"olestg", ole);
    for (const auto& [stream, bytes] : streams) {
      std::shared_ptr<runtime::RPStream> made;
      ole->CreateStream(stream, made);
      made->Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()), nullptr);
    }
    EXPECT_EQ(root->Commit(), runtime::kStgOk);
    return path;
  }
  // Returns the raw stream, count included, or nothing when the file, its "olestg" or the stream
  // cannot be opened.
  static Bytes StreamIn(const std::u16string& path, std::u16string_view name) {
    std::shared_ptr<runtime::RPStorage> root;
    std::shared_ptr<runtime::RPStorage> ole;
    std::shared_ptr<runtime::RPStream> stream;
    if (!runtime::StgSucceeded(runtime::KFStgOpenStorage(path, root)) ||
        !runtime::StgSucceeded(root->OpenStorage(u"olestg", ole)) ||
        !runtime::StgSucceeded(ole->OpenStream(name, stream))) {
      return {};
    }
    return Bytes(stream->Bytes().begin(), stream->Bytes().end());
  }
  // Reads the bytes the object holds in memory, without going through a save. An unknown object
  // name gives an empty document.
  static Bytes Document(::RPObject object, std::u16string_view name) {
    RPInstance* instance = ResolveInstance(reinterpret_cast<InstanceHandle>(object));
    RPObjectRecord* record = instance->presentation->LookupRecord(name);
    return record != nullptr ? record->KindPart<RPOlePart>().storedData : Bytes{};
  }

  std::optional<runtime::TempDirectory> directory_;
  ::RPObject object_ = nullptr;
};

TEST_F(OleStreams, EveryDocumentTravelsUnchangedThroughAReportFile) {
  const std::u16string source =
      FileWith("source.tqr", {{u"ole_1", Stream(kPicture, 12)},
                              {u"ole_2", Stream(kTable, static_cast<std::uint32_t>(kTable.size()))},
                              {u"ole_3", Stream(kForeign, 8)}});
  ::rpLoadDataOle(Units(source), object_);
  // These are assertions because the save below can prove something only if the three documents
  // really arrived in the object.
  ASSERT_EQ(Document(object_, u"picture"), kPicture);
  ASSERT_EQ(Document(object_, u"sheet"), kTable);
  ASSERT_EQ(Document(object_, u"unknown"), kForeign);

  // The whole Recordpane saved as a report file, and loaded back.
  rpwRegisterClass(kHostClass, &rpwDefWindowProc);
  // The save functions take a control, so the object is placed in one under a popup parent.
  const RPHwnd parent = rpwCreateWindow(0, kHostClass, nullptr, RP_WS_POPUP, 0, 0, 300, 200, 0, 0, 0);
  const RPHwnd control =
      ::rpCreateWindow(kControlClass, nullptr, RP_WS_CHILD, 0, 0, 300, 200, parent, 1, nullptr, object_);
  ASSERT_NE(control, 0);
  const std::string saved = directory_->Path() + "/saved.tqr";
  ASSERT_GE(::rpSaveRowsToFile(control, saved.c_str(), 12, 4), 0);
  const std::u16string savedPath = runtime::Utf8ToUtf16(saved);
  // Comparing the raw streams covers the counts as well as the documents, so the saved file must
  // match the source byte for byte here.
  EXPECT_EQ(StreamIn(savedPath, u"ole_1"), StreamIn(source, u"ole_1"));
  EXPECT_EQ(StreamIn(savedPath, u"ole_2"), StreamIn(source, u"ole_2"));
  EXPECT_EQ(StreamIn(savedPath, u"ole_3"), StreamIn(source, u"ole_3"));
  ::RPObject loaded = ::rpLoadFile(Units(savedPath), nullptr);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(Document(loaded, u"picture"), kPicture);
  EXPECT_EQ(Document(loaded, u"sheet"), kTable);
  EXPECT_EQ(Document(loaded, u"unknown"), kForeign);
  ::rpFree(loaded);

  // rpSaveOle writes into an existing "olestg" only.
  const std::u16string target = FileWith("target.tqr", {});
  // The target was made with an empty "olestg", so what is found in ole_3 afterwards can only come
  // from this call.
  EXPECT_EQ(::rpSaveOle(Units(target), control), 0);
  EXPECT_EQ(StreamIn(target, u"ole_3"), Stream(kForeign, 8));
  std::shared_ptr<runtime::RPStorage> bare;
  ASSERT_EQ(runtime::KFStgCreateDocfile(PathOf("bare.tqr"), bare), runtime::kStgOk);
  ASSERT_EQ(bare->Commit(), runtime::kStgOk);
  // The bare file is a good storage but has no "olestg", and this has a code of its own, -8. A
  // control of 0 gives -5 even though the target file could take the streams.
  EXPECT_EQ(::rpSaveOle(Units(PathOf("bare.tqr")), control), -8);
  EXPECT_EQ(::rpSaveOle(Units(target), 0), -5);
  // Destroys the control together with its parent; the object is freed afterwards in TearDown.
  rpwDestroyWindow(parent);
}

TEST_F(OleStreams, AStreamWhoseCountPassesItsEndIsNotBelieved) {
  ::rpLoadDataOle(Units(FileWith("first.tqr", {{u"ole_1", Stream(kPicture, 12)}})), object_);
  const Bytes before = Document(object_, u"picture");
  // The document has 12 bytes, so 13 is too large by just one. 0xFFFFFFFC is chosen for overflow:
  // adding the four bytes of the count in 32 bits gives 0, and a check written as a sum would let
  // it pass.
  for (const std::uint32_t count : {13u, 0xFFFFFFFFu, 0xFFFFFFFCu}) {
    ::rpLoadDataOle(Units(FileWith("damaged.tqr", {{u"ole_1", Stream(kPicture, count)}})), object_);
    EXPECT_EQ(Document(object_, u"picture"), before) << count;
  }
  ::rpLoadDataOle(Units(FileWith("short.tqr", {{u"ole_1", Bytes{1, 0}}})), object_);
  // Two bytes are too few even for the count. The earlier document has to stay here too, rather
  // than be replaced by an empty one.
  EXPECT_EQ(Document(object_, u"picture"), before);
  // A shorter count than the stream holds takes that many bytes.
  ::rpLoadDataOle(Units(FileWith("part.tqr", {{u"ole_1", Stream(kPicture, 4)}})), object_);
  // With a count of 4 the first four of the twelve bytes become the document and the rest of the
  // stream is ignored. A refusal would leave all twelve in place.
  EXPECT_EQ(Document(object_, u"picture"), Bytes(kPicture.begin(), kPicture.begin() + 4));
}

}  // namespace
}  // namespace rp
