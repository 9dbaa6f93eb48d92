// Storage trees and their two file forms: the flat form byte by byte, compound documents, and the checks that
// keep a damaged file from being read.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/files/atomic_file.h"
#include "runtime/files/temp_file.h"
#include "runtime/files/text_encoding.h"
#include "runtime/storage/compound_file.h"
#include "runtime/storage/flat_form.h"
#include "runtime/storage/scratch_stream_file.h"
#include "runtime/storage/storage_files.h"

namespace rp::runtime {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds a flat form by hand, from its layout.
struct Flat {
  Bytes bytes;
  // Puts the low byte first whatever the byte order of the machine, so 130 becomes 82 00 00 00 in
  // hex. Returning *this, here and in the other builders, lets a test write a whole file as one
  // chain of calls.
  Flat& U32(std::uint32_t v) {
    for (int s = 0; s < 32; s += 8) bytes.push_back(static_cast<std::uint8_t>(v >> s));
    return *this;
  }
  Flat& Raw(const std::string& text) {
    bytes.insert(bytes.end(), text.begin(), text.end());
    return *this;
  }
  // The length ahead of a name counts bytes, not characters, and takes in the two-byte zero at the
  // end. For u"x" it is 2 * 1 + 2 = 4, followed by the bytes 78 00 00 00.
  Flat& Name(std::u16string_view name) {
    U32(static_cast<std::uint32_t>(2 * name.size() + 2));
    for (char16_t c : name)
      bytes.insert(bytes.end(), {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8)});
    bytes.insert(bytes.end(), {0, 0});
    return *this;
  }
  // 130 is a byte length, so the loop has to yield 65 code units of two bytes for the header to
  // hold together. With the length field in front the header takes 4 + 130 = 134 bytes, which puts
  // the type of the root entry at offset 134.
  Flat& Header() {
    U32(130);
    for (char16_t c : kFlatIdentification) {
      bytes.insert(bytes.end(), {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8)});
    }
    return *this;
  }
  // The count covers direct sub-storages only. Streams have no count: they follow the entry of
  // their storage and stand before its first sub-storage, so the order of calls in a chain is part
  // of the layout. Type 1 serves sub-storages and the root of a file, while a memory root is
  // written with 3.
  Flat& Storage(std::u16string_view name, std::uint32_t children, std::uint32_t type = 1) {
    return U32(type).Name(name).U32(children);
  }
  // Stream data has no terminator, unlike a name. Its length is the bare byte count, and an empty
  // stream is a length of 0 with nothing behind it.
  Flat& Stream(std::u16string_view name, const std::string& data) {
    return U32(2).Name(name).U32(data.size()).Raw(data);
  }
  Flat& End() { return U32(kFlatEndMarker); }
};

// Goes through Bytes() and not Read(), so it shows the entire content wherever the stream's
// reading position stands.
std::string Content(const RPStream& stream) {
  return std::string(stream.Bytes().begin(), stream.Bytes().end());
}

// "a" and "b" in the root, and sub-storage "s" holding "c" and an empty storage "e".
std::shared_ptr<RPStorage> SampleTree(StorageForm form = StorageForm::Memory) {
  auto root = RPStorage::NewRoot(u"Temp", form);
  // One variable takes the result of each CreateStream, so a Write goes to the stream created
  // last. "b" gets no Write and stays empty, which gives the tests a stream of length 0 next to
  // one with content.
  std::shared_ptr<RPStream> stream;
  std::shared_ptr<RPStorage> sub, empty;
  root->CreateStream(u"a", stream);
  stream->Write("one", 3, nullptr);
  root->CreateStream(u"b", stream);
  root->CreateStorage(u"s", sub);
  sub->CreateStream(u"c", stream);
  stream->Write("three", 5, nullptr);
  sub->CreateStorage(u"e", empty);
  return root;
}

// The tree as text: names, nesting and contents.
std::string Listing(const RPStorage& storage) {
  // Streams are listed before sub-storages, and a blank follows each entry. SampleTree() comes out
  // as "Temp(a=one b= s(c=three e() ) )", so a change in order, nesting or content shows up in one
  // string comparison.
  std::string text = Utf16ToUtf8(storage.Name()) + "(";
  for (const auto& stream : storage.Streams()) text += Utf16ToUtf8(stream->Name()) + "=" + Content(*stream) + " ";
  for (const auto& sub : storage.Storages()) text += Listing(*sub) + " ";
  return text + ")";
}

TEST(Storage, StreamsReadFromTheirPositionAndWriteAtTheEnd) {
  auto root = rpNewTempStorage();
  std::shared_ptr<RPStream> stream;
  ASSERT_EQ(root->CreateStream(u"data", stream), kStgOk);
  stream->Write("abcdef", 6, nullptr);
  char buffer[8] = {};
  std::uint32_t read = 0;
  EXPECT_EQ(stream->Read(buffer, 4, &read), kStgOk);
  EXPECT_EQ(std::string(buffer, read), "abcd");
  stream->Write("gh", 2, nullptr);  // after reads, still at the end
  // The position is 4 and the stream now holds 8 bytes, so a request for 8 yields the remaining 4
  // with kStgOk. The read after it yields 0 bytes, again with kStgOk: a caller has to look at the
  // count, not the result code, to notice the end.
  EXPECT_EQ(stream->Read(buffer, 8, &read), kStgOk);
  EXPECT_EQ(std::string(buffer, read), "efgh");
  EXPECT_EQ(stream->Read(buffer, 8, &read), kStgOk);
  EXPECT_EQ(read, 0u);
  EXPECT_EQ(stream->Read(nullptr, 1, &read), kStgInvalidPointer);
  std::shared_ptr<RPStream> again;
  ASSERT_EQ(root->OpenStream(u"data", again), kStgOk);  // opening starts reading at 0
  EXPECT_EQ(again->Read(buffer, 2, &read), kStgOk);
  EXPECT_EQ(std::string(buffer, read), "ab");
}

TEST(Storage, NamesAreExactAndCreatingReplaces) {
  auto root = SampleTree();
  std::shared_ptr<RPStream> stream, kept;
  std::shared_ptr<RPStorage> sub;
  // Lookup tells upper from lower case: the tree has "a" and "s", but no "A" or "S".
  EXPECT_EQ(root->OpenStream(u"A", stream), kStgFileNotFound);
  EXPECT_EQ(root->OpenStorage(u"S", sub), kStgFileNotFound);
  // An empty name is refused for both kinds of element, but with a different code for each.
  EXPECT_EQ(root->CreateStream(u"", stream), kStgInvalidParameter);
  EXPECT_EQ(root->CreateStorage(u"", sub), kStgInvalidName);
  ASSERT_EQ(root->OpenStream(u"a", kept), kStgOk);
  root->CreateStream(u"a", stream);  // replaced: the new one goes last, the old one lives on detached
  EXPECT_EQ(Listing(*root), "Temp(b= a= s(c=three e() ) )");
  EXPECT_EQ(Content(*kept), "one");
  // Creating a storage over an existing one replaces the whole subtree, so the new "s" holds
  // neither "c" nor "e".
  root->CreateStorage(u"s", sub);
  EXPECT_EQ(Listing(*root), "Temp(b= a= s() )");
}

TEST(Storage, CopyToReproducesTheTree) {
  auto source = SampleTree();
  auto copy = rpNewTempStorage(u"Copy");
  EXPECT_EQ(source->CopyTo(*copy), kStgOk);
  // The target keeps its own name; what is copied is the content below the root. Copying a storage
  // onto itself is answered with kStgFail.
  EXPECT_EQ(Listing(*copy), "Copy(a=one b= s(c=three e() ) )");
  EXPECT_EQ(source->CopyTo(*source), kStgFail);
}

TEST(Storage, CommitBelongsToFileRoots) {
  auto memory = SampleTree();
  std::shared_ptr<RPStorage> sub;
  memory->OpenStorage(u"s", sub);
  // Neither of these can be committed, and the codes tell them apart: kStgNotImplemented for a
  // memory root, kStgFail for a sub-storage.
  EXPECT_EQ(memory->Commit(), kStgNotImplemented);
  EXPECT_EQ(sub->Commit(), kStgFail);
}

TEST(FlatForm, AHandMadeFileIsReadAsItsLayoutSays) {
  // Root: stream "x", sub-storages "p" (stream "y", child "q" with no streams) and "r" (empty, last).
  Flat flat;
  // The root's count of 2 stands for "p" and "r". After "p" with its count of 1 comes "q", which
  // uses that count up, so the next storage entry, "r", belongs to the root again. The name
  // written for the root is dropped: the loaded tree is called "Temp".
  flat.Header().Storage(u"ignored", 2).Stream(u"x", "12").Storage(u"p", 1).Stream(u"y", "").Storage(u"q", 0);
  flat.Storage(u"r", 0).End();
  auto root = rpStorageFromMemory(flat.bytes);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(Listing(*root), "Temp(x=12 p(y= q() ) r() )");
}

TEST(FlatForm, TheWriterLaysOutEveryEntry) {
  auto root = SampleTree();
  Flat expected;
  // The root's count is 1 although it has three entries, because "a" and "b" are streams. The same
  // goes for "s", whose count of 1 stands for "e" alone.
  expected.Header().Storage(u"Temp", 1, 3).Stream(u"a", "one").Stream(u"b", "").Storage(u"s", 1);
  expected.Stream(u"c", "three").Storage(u"e", 0).End();
  EXPECT_EQ(rpStorageToFlatImage(*root), expected.bytes);
  std::shared_ptr<RPStorage> sub;
  root->OpenStorage(u"s", sub);
  EXPECT_TRUE(rpStorageToFlatImage(*sub).empty());  // only a memory root has an image
  Flat empty;
  empty.Header().Storage(u"Temp", 0, 3).End();
  EXPECT_EQ(rpStorageToFlatImage(*rpNewTempStorage()), empty.bytes);
}

TEST(FlatForm, TheOlderEightBitFormIsRead) {
  // Header length 65 with any text, 8-bit names in code page 1252.
  Flat flat;
  // Name lengths count single bytes here, terminator included: "root" is 4 + 1 = 5. The byte E9
  // has to come back as U+00E9, which the lookup below checks by name. The lengths passed to
  // std::string keep the zero inside the literal, which would otherwise end the text.
  flat.U32(65).Raw(std::string(65, '?')).U32(1).U32(5).Raw(std::string("root\0", 5)).U32(0);
  flat.U32(2).U32(5).Raw(std::string("d\xE9ta\0", 5)).U32(2).Raw("ok").End();
  auto root = rpStorageFromMemory(flat.bytes);
  ASSERT_NE(root, nullptr);
  std::shared_ptr<RPStream> stream;
  ASSERT_EQ(root->OpenStream(u"d\u00E9ta", stream), kStgOk);
  EXPECT_EQ(Content(*stream), "ok");
}

TEST(FlatForm, DamagedFormsAreRefused) {
  Flat good;
  good.Header().Storage(u"r", 1).Stream(u"x", "12").Storage(u"p", 0).End();
  // The undamaged form has to load first, or the refusals that follow would prove nothing about
  // the damage.
  ASSERT_NE(rpStorageFromMemory(good.bytes), nullptr);
  // Every truncation loses content and is refused.
  for (std::size_t length = 0; length < good.bytes.size(); ++length) {
    // The longest prefix tried lacks just one byte, which belongs to the end marker, so the marker
    // has to be there in full.
    EXPECT_EQ(rpStorageFromMemory(std::span(good.bytes).first(length)), nullptr) << length;
  }
  // Runs a recipe on a fresh Flat and hands back the bytes, so a row of the table can spell out a
  // whole file. The parameter is auto because each lambda passed in has a type of its own.
  const auto with = [](auto build) {
    Flat flat;
    build(flat);
    return flat.bytes;
  };
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"header length", with([](Flat& f) { f.U32(64).Raw(std::string(64, 'x')).Storage(u"r", 0).End(); })},
      {"identification text", with([](Flat& f) {
         f.Header();
         // Byte 4 is the first one after the length field. Flipping a bit there spoils the text
         // while the length of 130 stays right, so the refusal has to come from comparing the
         // text.
         f.bytes[4] ^= 1;
         f.Storage(u"r", 0).End();
       })},
      {"name without terminator",
       with([](Flat& f) { f.Header().Storage(u"r", 0).U32(2).U32(2).Raw("ab").U32(0).End(); })},
      {"name longer than the file", with([](Flat& f) { f.Header().Storage(u"r", 0).U32(2).U32(0x7FFFFFF0); })},
      {"data longer than the file",
       with([](Flat& f) { f.Header().Storage(u"r", 0).U32(2).Name(u"x").U32(1000).Raw("ab"); })},
      {"count beyond the bytes", with([](Flat& f) { f.Header().Storage(u"r", 0xFFFFFFFF).End(); })},
      {"end before an announced storage", with([](Flat& f) { f.Header().Storage(u"r", 1).Stream(u"x", "1").End(); })},
      {"two streams of one name",
       with([](Flat& f) { f.Header().Storage(u"r", 0).Stream(u"x", "").Stream(u"x", "").End(); })},
      {"missing end marker", with([](Flat& f) { f.Header().Storage(u"r", 0).Stream(u"x", "1"); })},
  };
  for (const auto& c : cases) EXPECT_EQ(rpStorageFromMemory(c.bytes), nullptr) << c.what;
  // Nesting is bounded.
  Flat deep;
  deep.Header().Storage(u"r", 1);
  // Each "d" announces one child and the last one none, so the counts add up and the end marker is
  // in place. Depth is the one thing left to refuse: with kFlatMaxDepth + 2 storages below the
  // root the limit is passed whether or not the root counts as a level.
  for (int i = 0; i < kFlatMaxDepth + 1; ++i) deep.Storage(u"d", 1);
  deep.Storage(u"d", 0).End();
  EXPECT_EQ(rpStorageFromMemory(deep.bytes), nullptr);
}

TEST(FlatForm, ASinkThatTakesTooLittleFailsTheWrite) {
  auto root = SampleTree();
  EXPECT_EQ(rpFlatWriteStorage(*root, [](std::span<const std::uint8_t>) { return false; }), kStgFail);
  // A sink that stops taking bytes part of the way fails the write too.
  int calls = 0;
  // The sink takes the first two calls and refuses the third. That relies on the writer handing
  // over its output in at least three pieces; with fewer, the write would succeed.
  EXPECT_EQ(rpFlatWriteStorage(*root, [&calls](std::span<const std::uint8_t>) { return ++calls < 3; }), kStgFail);
  Bytes taken;
  EXPECT_EQ(rpFlatWriteStorage(*root,
                               [&](std::span<const std::uint8_t> b) {
                                 taken.insert(taken.end(), b.begin(), b.end());
                                 return true;
                               }),
            kStgOk);
  // The pieces joined in the order of the calls are the same bytes as the image built in memory.
  EXPECT_EQ(taken, rpStorageToFlatImage(*root));
}

class StorageFiles : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test and calls SetUp before its body, so directory_
  // is filled by the time PathOf dereferences it.
  void SetUp() override { directory_ = TempDirectory::Create("storage"); }
  std::u16string PathOf(const std::string& name) const { return Utf8ToUtf16(directory_->Path() + "/" + name); }
  std::optional<TempDirectory> directory_;
};

TEST_F(StorageFiles, EachCommitRewritesTheFileFromItsStart) {
  for (const bool compound : {false, true}) {
    const std::u16string path = PathOf(compound ? "tree.cfb" : "tree.tqr");
    std::shared_ptr<RPStorage> root;
    ASSERT_EQ(compound ? rpCreateCompoundFile(path, root) : KFStgCreateDocfile(path, root), kStgOk);
    SampleTree()->CopyTo(*root);
    ASSERT_EQ(root->Commit(), kStgOk);
    std::shared_ptr<RPStream> stream;
    root->CreateStream(u"late", stream);
    stream->Write("added", 5, nullptr);
    ASSERT_EQ(root->Commit(), kStgOk);
    std::shared_ptr<RPStorage> opened;
    // The same call opens either form, and Form() then reports which one it found.
    ASSERT_EQ(KFStgOpenStorage(path, opened), kStgOk) << compound;
    EXPECT_EQ(opened->Form(), compound ? StorageForm::CompoundFile : StorageForm::FlatFile);
    ASSERT_EQ(opened->OpenStream(u"late", stream), kStgOk) << compound;
    EXPECT_EQ(Content(*stream), "added");
    ASSERT_EQ(opened->OpenStream(u"a", stream), kStgOk);
    EXPECT_EQ(Content(*stream), "one");
    std::shared_ptr<RPStorage> sub, empty;
    ASSERT_EQ(opened->OpenStorage(u"s", sub), kStgOk);
    EXPECT_EQ(sub->OpenStorage(u"e", empty), kStgOk);
    if (!compound) {
      // The flat file is exactly one image: a second commit did not append another.
      const auto bytes = ReadWholeFile(Utf16ToUtf8(path));
      ASSERT_TRUE(bytes);
      // An image can be had from a memory root only, so the opened tree is copied into one first.
      // That root is named after the path because its name goes into the root entry and the
      // comparison is byte for byte. The returned pointer is a temporary that lives until the end
      // of the full expression, long enough for the call.
      auto image = rpStorageToFlatImage(*[&] {
        auto memory = rpNewTempStorage(path);
        opened->CopyTo(*memory);
        return memory;
      }());
      // Offset 134 is 4 bytes of length plus 130 of identification. The type is stored low byte
      // first, so changing this one byte turns 3 into 1.
      image[134] = 1;  // a file root's entry has type 1 where a memory root has 3
      EXPECT_EQ(*bytes, std::string(image.begin(), image.end()));
    }
  }
}

// A scratch file whose last stream is written piece by piece holds what rpCommitScratchStorage would have written
// with those bytes in the stream; one that fails leaves the old file whole and its bytes with the caller.
TEST_F(StorageFiles, AScratchStreamWrittenInPiecesIsTheCommittedFile) {
  struct Case {
    const char* why;
    std::vector<std::string> before;  // streams of the root ahead of the written one
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {"the only stream, in pieces", {}, {"ab", "", "cdef", std::string(70000, 'x')}},
      {"after others, empty", {"one", ""}, {}},
  };
  for (const Case& c : cases) {
    const std::u16string path = PathOf("scratch.tqr");
    std::shared_ptr<RPStorage> streamed, committed;
    ASSERT_EQ(KFStgCreateDocfile(path, streamed), kStgOk) << c.why;
    ASSERT_EQ(KFStgCreateDocfile(path, committed), kStgOk);
    std::shared_ptr<RPStream> stream;
    for (std::size_t i = 0; i < c.before.size(); ++i) {
      // Both roots get the same leading streams, so the two files can differ only through the way
      // "data" is written.
      for (RPStorage* root : {streamed.get(), committed.get()}) {
        root->CreateStream(Utf8ToUtf16("s" + std::to_string(i)), stream);
        stream->Write(c.before[i].data(), static_cast<std::uint32_t>(c.before[i].size()), nullptr);
      }
    }
    streamed->CreateStream(u"data", stream);
    // From here on stream means the committed root's "data", which receives all bytes at once. The
    // one in streamed stays empty, as Begin requires.
    committed->CreateStream(u"data", stream);
    std::string whole;
    for (const std::string& piece : c.pieces) whole += piece;
    stream->Write(whole.data(), static_cast<std::uint32_t>(whole.size()), nullptr);
    ASSERT_EQ(rpCommitScratchStorage(*committed), kStgOk);
    // Read before Begin, because both roots share one path and Finish writes to it again.
    const std::optional<std::string> expected = ReadWholeFile(Utf16ToUtf8(path));
    std::unique_ptr<RPScratchStreamFile> file = RPScratchStreamFile::Begin(*streamed, u"data");
    ASSERT_NE(file, nullptr) << c.why;
    for (const std::string& piece : c.pieces) file->Append(Bytes(piece.begin(), piece.end()));
    ASSERT_EQ(file->Finish(), kStgOk) << c.why;
    // Compared inside EXPECT_TRUE, so a mismatch prints the case and not two texts of more than
    // 70000 bytes.
    EXPECT_TRUE(ReadWholeFile(Utf16ToUtf8(path)) == expected) << c.why;
  }
  // Only a flat file's root whose last stream is the named one, still empty, and that holds no sub-storage.
  std::shared_ptr<RPStorage> root;
  std::shared_ptr<RPStream> stream;
  ASSERT_EQ(KFStgCreateDocfile(PathOf("refused.tqr"), root), kStgOk);
  EXPECT_EQ(RPScratchStreamFile::Begin(*root, u"data"), nullptr);
  root->CreateStream(u"data", stream);
  // The last stream is "data", so another name is turned down even though the storage is otherwise
  // fit.
  EXPECT_EQ(RPScratchStreamFile::Begin(*root, u"other"), nullptr);
  stream->Write("x", 1, nullptr);
  EXPECT_EQ(RPScratchStreamFile::Begin(*root, u"data"), nullptr);
  // "b" is the last stream and empty, and the form is right; the sub-storage "s" is what rules
  // this root out.
  EXPECT_EQ(RPScratchStreamFile::Begin(*SampleTree(StorageForm::FlatFile), u"b"), nullptr);
  EXPECT_EQ(RPScratchStreamFile::Begin(*rpNewTempStorage(), u"data"), nullptr);
  // An abandoned file leaves the old one as it was; the bytes handed on come back whole.
  const std::u16string path = PathOf("scratch.tqr");
  const std::optional<std::string> old = ReadWholeFile(Utf16ToUtf8(path));
  std::shared_ptr<RPStorage> again;
  ASSERT_EQ(KFStgOpenStorage(path, again), kStgOk);
  // Creating "data" again replaces the stored one with an empty stream at the end, which is the
  // state Begin asks for.
  again->CreateStream(u"data", stream);
  std::unique_ptr<RPScratchStreamFile> file = RPScratchStreamFile::Begin(*again, u"data");
  ASSERT_NE(file, nullptr);
  file->Append(Bytes{1, 2});
  file->Append(Bytes{3});
  EXPECT_EQ(file->TakeBytes(), (Bytes{1, 2, 3}));
  // Destroyed without Finish, so nothing may reach the path.
  file.reset();
  EXPECT_EQ(ReadWholeFile(Utf16ToUtf8(path)), old);
}

// The streams of a flat file's root hold their bytes where the file's image lies: each one changed becomes its own
// without touching its neighbours or the file, and one kept alone still reads its bytes after its tree is gone.
TEST_F(StorageFiles, StreamsReadFromAFileChangeAloneAndOutliveTheirTree) {
  const std::u16string path = PathOf("shared.tqr");
  std::shared_ptr<RPStorage> root;
  ASSERT_EQ(KFStgCreateDocfile(path, root), kStgOk);
  SampleTree()->CopyTo(*root);
  ASSERT_EQ(root->Commit(), kStgOk);
  const auto unchanged = ReadWholeFile(Utf16ToUtf8(path));
  ASSERT_TRUE(unchanged);
  // Each change starts from "one" in stream "a". Growing to 5 fills with zero bytes, so that
  // expected text needs an explicit length, and taking the bytes leaves the stream empty.
  const struct {
    const char* change;
    void (*apply)(RPStream&);
    std::string content;
  } cases[] = {
      {"write", [](RPStream& s) { s.Write("+two", 4, nullptr); }, "one+two"},
      {"append", [](RPStream& s) { s.Append(Bytes{'!'}); }, "one!"},
      {"shorten", [](RPStream& s) { s.SetSize(2); }, "on"},
      {"lengthen", [](RPStream& s) { s.SetSize(5); }, std::string("one\0\0", 5)},
      {"take",
       [](RPStream& s) {
         EXPECT_EQ(s.TakeBytes(), (Bytes{'o', 'n', 'e'}));
       },
       ""},
      {"assign", [](RPStream& s) { s.Assign(Bytes{'x'}); }, "x"},
  };
  for (const auto& c : cases) {
    std::shared_ptr<RPStorage> opened;
    ASSERT_EQ(KFStgOpenStorage(path, opened), kStgOk) << c.change;
    std::shared_ptr<RPStream> a, b, kept, inner;
    std::shared_ptr<RPStorage> sub;
    ASSERT_EQ(opened->OpenStream(u"a", a), kStgOk);
    ASSERT_EQ(opened->OpenStream(u"b", b), kStgOk);
    ASSERT_EQ(opened->OpenStorage(u"s", sub), kStgOk);
    ASSERT_EQ(sub->OpenStream(u"c", inner), kStgOk);
    {
      // This second tree ends with the block while kept lives on. The Read further down then shows
      // that the stream itself keeps its bytes available.
      std::shared_ptr<RPStorage> again;
      ASSERT_EQ(KFStgOpenStorage(path, again), kStgOk);
      ASSERT_EQ(again->OpenStream(u"a", kept), kStgOk);
    }
    c.apply(*a);
    EXPECT_EQ(Content(*a), c.content) << c.change;
    EXPECT_EQ(a->Size(), c.content.size()) << c.change;
    EXPECT_EQ(Content(*b), "") << c.change;
    EXPECT_EQ(Content(*inner), "three") << c.change;
    char first[3] = {};
    std::uint32_t read = 0;
    EXPECT_EQ(kept->Read(first, 3, &read), kStgOk);
    EXPECT_EQ(std::string(first, read), "one") << "a stream whose tree is gone, " << c.change;
    // Checked before Commit: changing a stream in memory must not touch the file it came from.
    EXPECT_EQ(ReadWholeFile(Utf16ToUtf8(path)), unchanged) << c.change;
    // Written back, the file holds the change.
    ASSERT_EQ(opened->Commit(), kStgOk) << c.change;
    std::shared_ptr<RPStorage> reopened;
    ASSERT_EQ(KFStgOpenStorage(path, reopened), kStgOk);
    ASSERT_EQ(reopened->OpenStream(u"a", a), kStgOk);
    EXPECT_EQ(Content(*a), c.content) << c.change;
    // Puts the sample back for the next case, which expects "one" in "a" and compares the file
    // with the bytes read before the loop.
    ASSERT_EQ(KFStgCreateDocfile(path, root), kStgOk);
    SampleTree()->CopyTo(*root);
    ASSERT_EQ(root->Commit(), kStgOk);
  }
}

TEST_F(StorageFiles, FilesThatCannotBeMadeOrReadAreRefused) {
  std::shared_ptr<RPStorage> root;
  EXPECT_EQ(KFStgCreateDocfile(u"/no/such/folder/x.tqr", root), kStgFail);
  EXPECT_EQ(root, nullptr);
  EXPECT_EQ(KFStgOpenStorage(PathOf("missing.tqr"), root), kStgFail);
  ASSERT_TRUE(WriteFileAtomically(Utf16ToUtf8(PathOf("junk.tqr")), "not a storage"));
  EXPECT_EQ(KFStgOpenStorage(PathOf("junk.tqr"), root), kStgFail);
  EXPECT_EQ(root, nullptr);
  // A compound document whose element names do not fit is not written, and the old file stays.
  const std::u16string path = PathOf("long.cfb");
  // Creating the compound root leaves an existing file alone; "old" is still there after the
  // failed commit.
  ASSERT_TRUE(WriteFileAtomically(Utf16ToUtf8(path), "old"));
  ASSERT_EQ(rpCreateCompoundFile(path, root), kStgOk);
  std::shared_ptr<RPStream> stream;
  // One character more than the limit, the shortest name that has to fail.
  root->CreateStream(std::u16string(kCompoundMaxName + 1, u'n'), stream);
  EXPECT_EQ(root->Commit(), kStgFail);
  EXPECT_EQ(ReadWholeFile(Utf16ToUtf8(path)).value_or(""), "old");
}

TEST_F(StorageFiles, TruncatedCompoundDocumentsAreRefusedWithoutCrash) {
  auto tree = SampleTree();
  const std::optional<Bytes> image = rpCompoundImage(*tree);
  ASSERT_TRUE(image);
  // Sectors of a compound document have a power of two as their size, and 97 shares no factor with
  // that, so the cuts fall at varying places inside sectors and not just on their edges.
  for (std::size_t length = 0; length < image->size(); length += 97) {
    // A new root for each cut, since a partial read may leave entries behind.
    auto root = rpNewTempStorage();
    rpCompoundReadStorage(*root, std::span(*image).first(length));  // refused or partial, never a crash
  }
  auto whole = rpNewTempStorage();
  ASSERT_EQ(rpCompoundReadStorage(*whole, *image), kStgOk);
  std::shared_ptr<RPStream> stream;
  ASSERT_EQ(whole->OpenStream(u"a", stream), kStgOk);
  EXPECT_EQ(Content(*stream), "one");
}

}  // namespace
}  // namespace rp::runtime
