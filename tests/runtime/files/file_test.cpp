/*
 * Checks that files are saved whole or not at all, that temporary files go with their owners, and
 * that text survives encoding, chunked reading and replacement. AtomicFile, TextFileWriter and a
 * File from shFileCreate keep one contract: the target holds its old content until the commit or
 * close, and a failed write spoils the whole save. Most tests work in a directory of their own and
 * count its entries at the end, so a temporary file left behind shows up. Write failures are
 * brought about by a file size limit or by ScopedDiskFull.
 */
#include "runtime/files/file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <string>

#include "runtime/files/atomic_file.h"
#include "runtime/files/temp_file.h"
#include "runtime/files/text_file.h"
#include "runtime/files/write_budget.h"

namespace rp::runtime {
namespace {

namespace fs = std::filesystem;

// gtest builds a new fixture for each test, so each starts in an empty directory, which its owner
// removes with everything in it when the test ends.
class Files : public ::testing::Test {
 protected:
  std::string In(const std::string& name) const { return dir_->Path() + "/" + name; }
  // Counts direct entries only: a directory counts as one, whatever it holds.
  std::size_t EntriesInDirectory() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_->Path()), fs::directory_iterator()));
  }
  std::optional<TempDirectory> dir_ = TempDirectory::Create("files-test");
};

TEST(TempFiles, ArePrivateAndRemovedWithTheirOwner) {
  // The paths are kept outside the block because the owners are gone when they are looked up
  // again.
  std::string filePath, dirPath;
  {
    auto file = TempFile::Create("t");
    auto dir = TempDirectory::Create("t");
    ASSERT_TRUE(file && dir);
    filePath = file->Path();
    dirPath = dir->Path();
    struct stat st {};
    ASSERT_EQ(::stat(filePath.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries, leaving the permissions: owner
    // only, with the search bit added for the directory.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(dirPath.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_TRUE(WriteFileAtomically(dirPath + "/inner", "x"));
    fs::create_directory(dirPath + "/sub");
    fs::create_directory_symlink("/tmp", dirPath + "/sub/link");  // removed, not followed
    // Ownership moves with the object. The emptied TempFile still sits in the optional, and both
    // are destroyed at the end of the block, after which the path must be gone.
    TempFile moved = std::move(*file);
    EXPECT_EQ(moved.Path(), filePath);
  }
  EXPECT_FALSE(fs::exists(filePath));
  EXPECT_FALSE(fs::exists(dirPath));
  EXPECT_TRUE(fs::exists("/tmp"));
  EXPECT_FALSE(TempFile::Create("t", "/nonexistent-dir"));
}

TEST_F(Files, AnonymousTempFilesHaveNoName) {
  auto file = TempFile::CreateAnonymous(dir_->Path());
  ASSERT_TRUE(file);
  EXPECT_TRUE(file->Path().empty());
  // Counted while the descriptor is still open: the file exists but has no directory entry, so the
  // system frees it when the last descriptor closes.
  EXPECT_EQ(EntriesInDirectory(), 0u);
  EXPECT_EQ(::write(file->Descriptor(), "swap", 4), 4);
  char back[4] = {};
  // The write left the file position at 4, so a plain read would find the end. Reading at offset 0
  // ignores that position.
  EXPECT_EQ(::pread(file->Descriptor(), back, 4, 0), 4);
  EXPECT_EQ(std::string(back, 4), "swap");
}

TEST_F(Files, SaveReplacesTargetAndLeavesNothingBeside) {
  const std::string target = In("doc.txt");
  // The mode is changed to 0640 between the saves because the common mask 022 would give a new
  // file 0644; a save that did not carry the old mode over would show.
  ASSERT_TRUE(WriteFileAtomically(target, "old"));
  ::chmod(target.c_str(), 0640);
  ASSERT_TRUE(WriteFileAtomically(target, "new content"));
  EXPECT_EQ(ReadWholeFile(target), "new content");
  struct stat st {};
  ::stat(target.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // the old file's permissions stay
  EXPECT_EQ(EntriesInDirectory(), 1u);
}

TEST_F(Files, NewSaveTakesTheCreationMaskWithoutChangingIt) {
  // A new file gets 0666 without the bits of the mask: 022 gives 0644, 027 gives 0640 and 077
  // gives 0600.
  for (const mode_t mask : {mode_t{022}, mode_t{027}, mode_t{077}}) {
    const mode_t before = ::umask(mask);
    // Each mask needs a name not used before, since an existing file would pass on its own
    // permissions instead.
    const std::string target = In("new" + std::to_string(mask) + ".txt");
    ASSERT_TRUE(WriteFileAtomically(target, "x"));
    struct stat st {};
    ::stat(target.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0666u & ~mask);
    // umask can only be read by setting it, so this one call both restores the earlier mask and
    // tells whether the save changed it.
    EXPECT_EQ(::umask(before), mask);  // still the mask that was set
  }
}

TEST_F(Files, FailedOrAbandonedSaveLeavesOldFileWhole) {
  const std::string target = In("doc.txt");
  ASSERT_TRUE(WriteFileAtomically(target, "old"));
  {
    // Leaving the block without Commit destroys the save, which must drop the half-written content
    // and its temporary file.
    auto save = AtomicFile::Begin(target);
    ASSERT_TRUE(save);
    ASSERT_TRUE(save->Write("half"));
  }  // abandoned
  EXPECT_EQ(ReadWholeFile(target), "old");
  EXPECT_EQ(EntriesInDirectory(), 1u);

  // A write that the system refuses part-way (the file size limit stands in for a full disk).
  std::signal(SIGXFSZ, SIG_IGN);
  // With SIGXFSZ ignored, a write beyond the limit returns an error; by default the signal would
  // end the test process.
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  // Only the soft limit is lowered. The hard one stays, so the process may raise the soft limit
  // again without privileges.
  rlimit small = saved;
  small.rlim_cur = 8;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  File file;
  ASSERT_TRUE(shFileCreate(file, target));
  const std::string big(64, 'x');
  // The system can take 8 of the 64 bytes before it refuses. The limit holds for the whole
  // process, so it is lifted before anything is checked.
  const std::size_t written = shFileWrite(file, big.data(), big.size());
  ::setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_EQ(written, 0u);                    // short is failure
  EXPECT_EQ(shFileWrite(file, "y", 1), 0u);  // a spoilt save takes nothing more
  EXPECT_FALSE(shFileClose(file));
  EXPECT_EQ(ReadWholeFile(target), "old");
  EXPECT_EQ(EntriesInDirectory(), 1u);
}

TEST_F(Files, SaveFailsWhereTheTargetCannotBeReplaced) {
  fs::create_directory(In("dir"));
  ASSERT_TRUE(WriteFileAtomically(In("dir/keep"), "k"));
  EXPECT_FALSE(WriteFileAtomically(In("dir"), "x"));  // a non-empty directory is in the way
  EXPECT_TRUE(fs::is_directory(In("dir")));
  // A missing parent directory is not created, and a path ending in a slash names no file to save.
  EXPECT_FALSE(WriteFileAtomically(In("missing/doc.txt"), "x"));
  EXPECT_FALSE(WriteFileAtomically(In(""), "x"));
  // Only "dir" is left at this level, so none of the three failed saves left a temporary file
  // here.
  EXPECT_EQ(EntriesInDirectory(), 1u);
}

TEST_F(Files, FileDoorsRoundTrip) {
  const std::string path = In("data.bin");
  File out;
  ASSERT_TRUE(shFileCreate(out, path));
  EXPECT_FALSE(fs::exists(path));  // in place only when closed
  // The length is passed because the data holds a zero byte, which must be written and read back
  // like the others.
  EXPECT_EQ(shFileWrite(out, "abc\0def", 7), 7u);
  EXPECT_TRUE(shFileClose(out));
  EXPECT_FALSE(shFileClose(out));

  File in;
  ASSERT_TRUE(shFileOpen(in, path));
  // The refused second open leaves the first one usable: the reads below still start at the
  // beginning.
  EXPECT_FALSE(shFileOpen(in, path));  // already open
  char buffer[16] = {};
  // A read gives the bytes there are, 7 of the 16 asked for, and then 0 at the end of the file.
  EXPECT_EQ(shFileRead(in, buffer, sizeof buffer), 7u);
  EXPECT_EQ(std::string(buffer, 7), std::string("abc\0def", 7));
  EXPECT_EQ(shFileRead(in, buffer, sizeof buffer), 0u);
  EXPECT_EQ(shFileWrite(in, "x", 1), 0u);  // opened for reading
  EXPECT_TRUE(shFileClose(in));

  File none;
  EXPECT_FALSE(shFileOpen(none, In("absent")));
  EXPECT_FALSE(shFileOpen(none, dir_->Path()));  // a directory is no file
  EXPECT_TRUE(shDeleteFile(path));
  EXPECT_FALSE(shDeleteFile(path));
  EXPECT_FALSE(shDeleteFile(dir_->Path()));
}

TEST(PathDirectory, CutsAtTheLastSlash) {
  // The root keeps its slash, since cutting it from "/c" would leave no directory. A trailing
  // slash ends the directory itself, and a backslash is no separator.
  const struct {
    std::string_view path, directory;
  } cases[] = {{"a/b/c.txt", "a/b"}, {"/c", "/"}, {"c.txt", ""}, {"/a/b/", "/a/b"}, {"", ""}, {"a\\b", ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(shPathDirectory(c.path), c.directory) << c.path;
  }
}

TEST_F(Files, TextFilesInEveryEncodingReadBackInChunks) {
  std::u16string text;
  // Mixes characters of one, three and four bytes in UTF-8, the last being pairs in UTF-16, so
  // that the ends of chunks fall at varied places in the encoded bytes.
  for (int i = 0; i < 20000; ++i) {
    text += i % 7 == 0 ? u"\U0001F600" : (i % 5 == 0 ? u"\u20AC" : u"ab");
  }
  for (TextEncoding e : {TextEncoding::Utf8, TextEncoding::Utf16LE, TextEncoding::Utf16BE}) {
    for (bool mark : {true, false}) {
      if (!mark && e != TextEncoding::Utf8) {
        continue;  // UTF-16 without a mark cannot be recognised
      }
      const std::string path = In("text.txt");
      ASSERT_TRUE(shWriteTextToFile(path, text, e, mark));
      EXPECT_EQ(ReadWholeFile(path)->substr(0, mark ? ByteOrderMark(e).size() : 0),
                mark ? ByteOrderMark(e) : std::string_view());
      TextFileReader reader;
      ASSERT_TRUE(reader.Open(path));
      EXPECT_EQ(reader.Encoding(), e);
      std::u16string back, chunk;
      int n;
      // A chunk may be one unit shorter than asked, when the last place would have split a pair.
      // The count is 0 at the end and -1 on failure, so the check after the loop tells the two
      // apart.
      while ((n = shReadTextChunk(reader, chunk, 999)) > 0) {
        EXPECT_LE(chunk.size(), 999u);
        EXPECT_FALSE(chunk.back() >= 0xD800 && chunk.back() <= 0xDBFF);  // pairs stay whole
        back += chunk;
      }
      EXPECT_EQ(n, 0);
      EXPECT_EQ(back, text);
    }
  }
}

TEST_F(Files, TextWrittenInPiecesKeepsPairsWhole) {
  const std::string path = In("pieces.txt");
  ASSERT_TRUE(WriteFileAtomically(path, "old"));
  const std::u16string text = u"a\U0001F600b\U0001F601";
  for (TextEncoding e : {TextEncoding::Utf8, TextEncoding::Utf16BE}) {
    TextFileWriter writer;
    ASSERT_TRUE(writer.Open(path, e));
    for (char16_t c : text) {
      // The first half of a pair cannot be encoded alone in UTF-8, where the whole pair makes four
      // bytes, so the writer has to hold it until the next piece arrives.
      ASSERT_TRUE(writer.Write(std::u16string_view(&c, 1)));  // pairs split between pieces
    }
    // Before the commit the target shows the round before: "old" in the first, and in the second
    // the UTF-8 file which the first committed.
    EXPECT_EQ(ReadWholeFile(path), e == TextEncoding::Utf8 ? "old"
                                                           : std::string(ByteOrderMark(TextEncoding::Utf8)) +
                                                                 EncodeText(text, TextEncoding::Utf8));
    ASSERT_TRUE(writer.Commit());
    EXPECT_EQ(*ReadWholeFile(path), std::string(ByteOrderMark(e)) + EncodeText(text, e));
  }
  TextFileWriter abandoned;
  ASSERT_TRUE(abandoned.Open(path, TextEncoding::Ansi));
  ASSERT_TRUE(abandoned.Write(u"new"));
  // Assigning a fresh writer destroys the open save without a commit, so the target must stay as
  // it was.
  abandoned = TextFileWriter();
  EXPECT_EQ(DecodeTextFile(*ReadWholeFile(path)), text);  // the last committed file
  EXPECT_EQ(EntriesInDirectory(), 1u);
}

// Text written in place of a range of bytes already written: the bytes before and after it stay, further writes
// follow, and the target keeps its old content until the commit; a disk that fills while the file is written
// again spoils the save, which leaves the old file and nothing beside it.
TEST_F(Files, WrittenTextCanBeReplacedBeforeTheCommit) {
  const std::string path = In("replaced.txt");
  ASSERT_TRUE(WriteFileAtomically(path, "old"));
  for (TextEncoding e : {TextEncoding::Utf8, TextEncoding::Utf16LE}) {
    const std::string old = *ReadWholeFile(path);
    TextFileWriter writer;
    ASSERT_TRUE(writer.Open(path, e));
    ASSERT_TRUE(writer.Write(u"<a>"));
    // Positions count encoded bytes, not characters: "middle" covers 6 bytes in UTF-8 but 12 in
    // UTF-16, so a range must come from Written and not from text lengths.
    const std::uint64_t from = writer.Written();
    ASSERT_TRUE(writer.Write(u"middle"));
    const std::uint64_t to = writer.Written();
    ASSERT_TRUE(writer.Write(std::u16string(3000000, u'x')));  // more than one piece of the copy
    // The new text takes 10 bytes in UTF-8 and 14 in UTF-16, so the long tail moves by 4 bytes or
    // by 2.
    ASSERT_TRUE(writer.Replace(from, to, u"caf\u00E9 \U0001F600"));
    ASSERT_TRUE(writer.Write(u"</a>"));
    EXPECT_EQ(ReadWholeFile(path), old);
    ASSERT_TRUE(writer.Commit());
    const std::u16string expected = u"<a>caf\u00E9 \U0001F600" + std::u16string(3000000, u'x') + u"</a>";
    EXPECT_EQ(*ReadWholeFile(path), std::string(ByteOrderMark(e)) + EncodeText(expected, e));
    EXPECT_EQ(EntriesInDirectory(), 1u);
  }
  const std::string before = *ReadWholeFile(path);
  // With 10 bytes of room the rewriting fails almost at once; with 512 KiB it fails about half way
  // through the mebibyte of text.
  for (const std::size_t room : {std::size_t{10}, std::size_t{1} << 19}) {
    TextFileWriter writer;
    ASSERT_TRUE(writer.Open(path, TextEncoding::Utf8));
    ASSERT_TRUE(writer.Write(std::u16string(1 << 20, u'y')));
    // Begins after the first write, so that text is complete and it is the replacement that fails.
    // Although it shortens the text by 6 bytes, moving the tail still needs room.
    ScopedDiskFull full(room);
    EXPECT_FALSE(writer.Replace(3, 10, u"z"));
    EXPECT_FALSE(writer.Write(u"more"));
    EXPECT_FALSE(writer.Commit());
    EXPECT_EQ(ReadWholeFile(path), before);
    EXPECT_EQ(EntriesInDirectory(), 1u);
  }
  // Nor does a file whose writing failed before come whole again by being written again.
  TextFileWriter spoilt;
  ASSERT_TRUE(spoilt.Open(path, TextEncoding::Utf8));
  {
    ScopedDiskFull full(20);
    EXPECT_FALSE(spoilt.Write(std::u16string(100, u'y')));
  }
  // There is room on the disk again here, but the earlier failure sticks to the writer, as part of
  // its text is lost.
  EXPECT_FALSE(spoilt.Replace(3, 10, u"z"));
  EXPECT_FALSE(spoilt.Commit());
  EXPECT_EQ(ReadWholeFile(path), before);
  EXPECT_EQ(EntriesInDirectory(), 1u);
}

// Text put in place of a range moves what follows where it stands, by any length either way, across the pieces
// the move takes (a mebibyte), and leaves what goes before it as it was.
TEST_F(Files, ReplacedTextMovesWhatFollowsByAnyLength) {
  const std::string path = In("moved.txt");
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  const struct {
    // The page is plain ASCII, so these lengths are both characters and UTF-8 bytes. The new text
    // need not be: "éé" has two characters but fills four bytes, exactly the range it replaces.
    std::size_t before, replaced, after;
    std::u16string_view with;
  } cases[] = {
      {3, 6, 3 * kMiB, u"longer than the range"},
      {3, 6, 3 * kMiB, u"sh"},
      {3, 6, 3 * kMiB, u"sixsix"},
      {0, 0, kMiB, u"in front"},
      {0, 5, kMiB - 5, u""},
      {10, 4, 0, u"at the end"},
      {10, 4, kMiB, u"x"},
      {10, 4, kMiB + 1, u"xyz"},
      {10, 4, 2 * kMiB - 1, u"éé"},
      {kMiB + 7, 100, kMiB + 3, u"😀"},
      {kMiB + 7, 100, 5, u""},
      {20, 3, 2 * kMiB, u"abcdefghijklmnop"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.before) + " " + std::to_string(c.replaced) + " " + std::to_string(c.after) + " " +
                 std::to_string(c.with.size()));
    std::u16string page;
    // The letters repeat every 23, which does not divide a mebibyte, so a piece copied to the
    // wrong block or out of order changes the result.
    for (std::size_t i = 0; i < c.before + c.replaced + c.after; ++i) page += static_cast<char16_t>(u'a' + i % 23);
    TextFileWriter writer;
    ASSERT_TRUE(writer.Open(path, TextEncoding::Utf8));
    const std::uint64_t start = writer.Written();
    ASSERT_TRUE(writer.Write(page));
    ASSERT_TRUE(writer.Replace(start + c.before, start + c.before + c.replaced, c.with));
    // Writing on shows that the end position followed the move; a stale one would overwrite the
    // tail or leave a gap.
    ASSERT_TRUE(writer.Write(u"|end"));
    ASSERT_TRUE(writer.Commit());
    const std::u16string expected =
        page.substr(0, c.before) + std::u16string(c.with) + page.substr(c.before + c.replaced) + u"|end";
    EXPECT_EQ(*ReadWholeFile(path),
              std::string(ByteOrderMark(TextEncoding::Utf8)) + EncodeText(expected, TextEncoding::Utf8));
  }
}

// A long save is flushed to the disk while it is written: it still commits whole, moves what follows a replaced
// range, leaves nothing when abandoned and fails whole on a full disk met after the flushing began.
TEST_F(Files, LongSavesFlushedWhileWrittenStayWhole) {
  const std::string path = In("long.bin");
  ASSERT_TRUE(WriteFileAtomically(path, "old"));
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  std::string piece(kMiB, 'x');
  // Marks the start of every 4096 bytes with a letter that changes from one to the next, so that
  // blocks put in the wrong place can be told apart.
  for (std::size_t i = 0; i < piece.size(); i += 4096) piece[i] = static_cast<char>('a' + i / 4096 % 26);
  enum class End { Commit, Splice, Abandon, DiskFull };
  for (const End end : {End::Commit, End::Splice, End::Abandon, End::DiskFull}) {
    SCOPED_TRACE(static_cast<int>(end));
    // Read anew each round, since the commit and splice rounds change the file that the later ones
    // must leave alone.
    const std::string before = *ReadWholeFile(path);
    std::optional<AtomicFile> save = AtomicFile::Begin(path);
    ASSERT_TRUE(save);
    std::string expected;
    constexpr int kPieces = 40;  // past two flushed stretches
    std::optional<ScopedDiskFull> full;
    bool written = true;
    for (int i = 0; i < kPieces && written; ++i) {
      // The first 37 pieces are written with room to spare. The next finds half a mebibyte, so it
      // fails in the middle, well after the flushing began.
      if (end == End::DiskFull && i == kPieces - 3) full.emplace(kMiB / 2);
      written = save->Write(piece);
      expected += piece;
    }
    if (end == End::DiskFull) {
      EXPECT_FALSE(written);
      EXPECT_FALSE(save->Commit());
      EXPECT_EQ(ReadWholeFile(path), before);
    } else if (end == End::Abandon) {
      save->Abandon();
      EXPECT_EQ(ReadWholeFile(path), before);
    } else {
      if (end == End::Splice) {
        ASSERT_TRUE(save->Splice(10, 20, "spliced"));
        // Splice takes a start and an end, while std::string::replace takes a start and a count:
        // both cover bytes 10 to 19. Seven bytes replace ten, so the tail moves back by three.
        expected.replace(10, 10, "spliced");
      }
      ASSERT_TRUE(save->Write("|end"));
      ASSERT_TRUE(save->Commit());
      // Compared inside EXPECT_TRUE so that a difference does not print some 40 MiB of text.
      EXPECT_TRUE(ReadWholeFile(path) == expected + "|end");
    }
    EXPECT_EQ(EntriesInDirectory(), 1u);
  }
}

TEST_F(Files, AnsiTextFiles) {
  const std::string path = In("ansi.txt");
  ASSERT_TRUE(shWriteTextToFile(path, u"Caf\u00E9 \u20AC \u4E2D", TextEncoding::Ansi));
  // The euro sign has a byte of its own, 0x80, in this encoding; a character without one is
  // written as a question mark and is lost for good.
  EXPECT_EQ(ReadWholeFile(path), "Caf\xE9 \x80 ?");
  TextFileReader reader;
  ASSERT_TRUE(reader.Open(path));
  // There is no mark to go by, but 0xE9 followed by a blank is not valid UTF-8, so the bytes can
  // only be read as ANSI.
  EXPECT_EQ(reader.Encoding(), TextEncoding::Ansi);
  std::u16string chunk;
  EXPECT_EQ(shReadTextChunk(reader, chunk, 100), 8);
  EXPECT_EQ(chunk, u"Caf\u00E9 \u20AC ?");
  TextFileReader closed;
  // A reader that was not opened reports failure, not the 0 that would pass for the end of a file.
  EXPECT_EQ(shReadTextChunk(closed, chunk, 10), -1);
  EXPECT_FALSE(closed.Open(In("absent")));
}

}  // namespace
}  // namespace rp::runtime
