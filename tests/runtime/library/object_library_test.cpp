/*
 * Runs an object library, a directory whose files are its entries, through its open, write, read,
 * list, search and delete calls in a temporary directory. A library has at most one entry open at
 * a time, and a written entry replaces the old one when it is closed. The cases tell the failures
 * apart: -1 for a bad name or nothing open, -2 for a missing entry, -3 for a call that the mode or
 * an already open entry forbids.
 */
#include "runtime/library/object_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "runtime/files/atomic_file.h"
#include "runtime/files/temp_file.h"

namespace rp::runtime {
namespace {

class Library : public ::testing::Test {
 protected:
  std::string LibPath(const std::string& name = "lib") const { return dir_->Path() + "/" + name; }
  // Closing is what puts the entry in place; without it the bytes are abandoned. It returns void
  // because the ASSERT macros leave the function by a plain return.
  void WriteEntry(ObjectLibrary& lib, std::string_view name, std::string_view bytes) {
    ASSERT_EQ(shLibEntryCreate(lib, name, LibraryMode::ReadWrite), 0);
    ASSERT_EQ(shLibEntryWrite(lib, bytes.data(), bytes.size()), bytes.size());
    ASSERT_EQ(shLibEntryClose(lib), 0);
  }
  // The size from the entry's info sets the buffer, and a read that returns fewer bytes is
  // reported as "<short>" rather than compared as content.
  std::string ReadEntry(ObjectLibrary& lib, std::string_view name) {
    LibraryEntryInfo info;
    if (shLibEntryInfo(lib, name, info) != 0 || shLibEntryCreate(lib, name, LibraryMode::Read) != 0) {
      return "<none>";
    }
    std::string bytes(info.size, '\0');
    const std::size_t n = shLibEntryRead(lib, bytes.data(), bytes.size());
    shLibEntryClose(lib);
    return n == info.size ? bytes : "<short>";
  }
  // GoogleTest builds a new fixture object for each test, so no test sees the libraries of
  // another.
  std::optional<TempDirectory> dir_ = TempDirectory::Create("lib-test");
};

TEST(LibraryEntryNames, HostileNamesAreRefused) {
  // Two dots in a row are refused even inside a plain name such as "a..b", and so is a leading
  // dot.
  for (std::string_view name : {"", "../x", "a/b", "..", ".", "/abs", "x/..", "a..b", ".hidden"}) {
    EXPECT_FALSE(IsValidLibraryEntryName(name)) << name;
  }
  // The length is given because a bare literal would end at the zero byte and become "a", which is
  // a valid name.
  EXPECT_FALSE(IsValidLibraryEntryName(std::string_view("a\0b", 3)));
  for (std::string_view name : {"order.rpo", "x", "a.b.c", "with space", "caf\xC3\xA9"}) {
    EXPECT_TRUE(IsValidLibraryEntryName(name)) << name;
  }
}

TEST_F(Library, HostileNamesNeverReachTheFileSystem) {
  auto lib = shLibOpen(LibPath(), LibraryMode::ReadWrite);
  ASSERT_TRUE(lib);
  // "../x" from the library directory would reach this file. Reading it back at the end shows that
  // no create or delete got through.
  ASSERT_TRUE(WriteFileAtomically(dir_->Path() + "/x", "outside"));
  LibraryEntryInfo info;
  for (std::string_view name : {"../x", "a/b", "", ".."}) {
    EXPECT_EQ(shLibEntryCreate(*lib, name, LibraryMode::ReadWrite), -1) << name;
    EXPECT_EQ(shLibEntryCreate(*lib, name, LibraryMode::Read), -1) << name;
    EXPECT_EQ(shLibEntryInfo(*lib, name, info), -1) << name;
    EXPECT_EQ(shLibEntryDelete(*lib, name), -1) << name;
    EXPECT_EQ(shLibFindEntry({LibPath()}, name), nullptr) << name;
  }
  EXPECT_EQ(ReadWholeFile(dir_->Path() + "/x"), "outside");
}

TEST_F(Library, EntriesAreWrittenReadListedAndDeleted) {
  EXPECT_EQ(shLibOpen(LibPath(), LibraryMode::Read), nullptr);  // reading needs the directory
  // Unlike the read mode, opening for writing creates the missing directory.
  auto lib = shLibOpen(LibPath(), LibraryMode::ReadWrite);
  ASSERT_TRUE(lib);
  WriteEntry(*lib, "b.rpo", "second");
  // The explicit length of 7 keeps the zero byte, which shows that contents are handled as bytes
  // and not as C strings.
  WriteEntry(*lib, "a.rpo", std::string("bin\0ary", 7));
  WriteEntry(*lib, "c.rps", "source");
  EXPECT_EQ(shLibEntrySetComment(*lib, "a.rpo", u"line one\nline \u00E9"), 0);
  EXPECT_EQ(shLibEntrySetComment(*lib, "zz", u"x"), -2);
  std::filesystem::create_directory(LibPath() + "/subdir");
  shLibClose(std::move(lib));

  auto reader = shLibOpen(LibPath() + "/", LibraryMode::Read);
  ASSERT_TRUE(reader);
  EXPECT_EQ(ReadEntry(*reader, "a.rpo"), std::string("bin\0ary", 7));
  EXPECT_EQ(ReadEntry(*reader, "missing"), "<none>");
  const auto entries = shLibEntries(*reader);
  // The entries were written in the order b, a, c and come back sorted by name.
  ASSERT_EQ(entries.size(), 3u);  // comments and directories are not entries
  EXPECT_EQ(entries[0].name, "a.rpo");
  EXPECT_EQ(entries[0].size, 7u);
  EXPECT_EQ(entries[0].comment, u"line one\nline \u00E9");
  EXPECT_EQ(entries[1].name, "b.rpo");
  EXPECT_EQ(entries[2].name, "c.rps");
  EXPECT_GT(entries[0].modified.time_since_epoch().count(), 0);
  EXPECT_EQ(shLibEntryCreate(*reader, "new", LibraryMode::ReadWrite), -3);  // opened for reading
  EXPECT_EQ(shLibEntryDelete(*reader, "a.rpo"), -3);

  auto writer = shLibOpen(LibPath(), LibraryMode::ReadWrite);
  EXPECT_EQ(shLibEntryDelete(*writer, "a.rpo"), 0);
  EXPECT_EQ(shLibEntryDelete(*writer, "a.rpo"), -2);
  EXPECT_EQ(shLibEntries(*writer).size(), 2u);
  // Five items would be left if the comment had stayed and nothing were deleted; three means that
  // deleting "a.rpo" took its comment file along.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(LibPath()), {}), 3);  // b, c and subdir
}

TEST_F(Library, OneEntryAtATimeAndAbandonedWritesKeepTheOldEntry) {
  auto lib = shLibOpen(LibPath(), LibraryMode::ReadWrite);
  WriteEntry(*lib, "e", "old");
  ASSERT_EQ(shLibEntryCreate(*lib, "e", LibraryMode::ReadWrite), 0);
  // The mode allows writing, so the refusal comes from "e" still being open.
  EXPECT_EQ(shLibEntryCreate(*lib, "f", LibraryMode::ReadWrite), -3);
  EXPECT_EQ(shLibEntryWrite(*lib, "new!", 4), 4u);
  shLibClose(std::move(lib));  // closed with the entry still open: abandoned

  auto again = shLibOpen(LibPath(), LibraryMode::ReadWrite);
  EXPECT_EQ(ReadEntry(*again, "e"), "old");
  // The abandoned write must not appear as an entry of its own.
  EXPECT_EQ(shLibEntries(*again).size(), 1u);
  EXPECT_EQ(shLibEntryClose(*again), -1);  // nothing open
}

TEST_F(Library, FindEntrySearchesLibrariesInOrder) {
  auto one = shLibOpen(LibPath("one"), LibraryMode::ReadWrite);
  auto two = shLibOpen(LibPath("two"), LibraryMode::ReadWrite);
  WriteEntry(*one, "shared", "from one");
  WriteEntry(*two, "shared", "from two");
  WriteEntry(*two, "only2", "two only");
  // The first directory does not exist and is passed over. "shared" is in both others, so its
  // content tells which one was searched first.
  const std::vector<std::string> search = {LibPath("absent"), LibPath("one"), LibPath("two")};
  for (const auto& [name, content] : {std::pair{"shared", "from one"}, std::pair{"only2", "two only"}}) {
    auto found = shLibFindEntry(search, name);
    ASSERT_TRUE(found) << name;
    char buffer[32] = {};
    // The library comes back with the entry already open for reading, so no create call is needed.
    const std::size_t n = shLibEntryRead(*found, buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, n), content);
  }
  EXPECT_EQ(shLibFindEntry(search, "nowhere"), nullptr);
  auto other = shLibOpenFrom(*one, LibPath("two"));
  ASSERT_TRUE(other);
  // The library it is opened from is writable, but that mode does not carry over.
  EXPECT_EQ(other->Mode(), LibraryMode::Read);
}

}  // namespace
}  // namespace rp::runtime
