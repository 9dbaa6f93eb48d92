// Writing one section of a separate settings file and reading it back through the settings reader.

#include "runtime/settings/profile_section.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "runtime/files/atomic_file.h"
#include "runtime/files/temp_file.h"
#include "runtime/settings/settings.h"

namespace rp::runtime {
namespace {

// The settings file named here is not created by the fixture. Its path matters because the bare
// name "store.ini" is looked up in the same folder.
class ProfileSection : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = TempDirectory::Create("profsec");
    ASSERT_TRUE(directory_);
    ::setenv(kSettingsFileVariable, (directory_->Path() + "/settings.ini").c_str(), 1);
  }
  void TearDown() override { ::unsetenv(kSettingsFileVariable); }
  std::string File() const { return ReadWholeFile(directory_->Path() + "/store.ini").value_or("(none)"); }
  // The default "(missing)" tells an absent key from one with an empty value.
  static std::u16string Read(std::u16string_view section, std::u16string_view key) {
    return shReadPrivateProfileString("store.ini", section, key, u"(missing)");
  }
  std::optional<TempDirectory> directory_;
};

TEST_F(ProfileSection, ASectionIsReplacedInPlaceAndItsValuesReadBackAsWritten) {
  // The stream is a temporary that closes at the end of this statement, so the text is in the file
  // before the section is written.
  std::ofstream(directory_->Path() + "/store.ini")
      << "; kept\n[Other]\na=1\n[Args\\Preview - x]\n0=old\n9=gone\n[Last]\nb=2\n";
  // The section is found regardless of case and its header takes the new spelling. Old key 9
  // disappears, while the entries with a line break or with "=" in the key are left out without
  // failing the call.
  ASSERT_TRUE(shWritePrivateProfileSection("store.ini", u"args\\preview - X",
                                           {{u"0", u" two  blanks "},
                                            {u"1", u"\"quoted\""},
                                            {u"2", u"Zoë = Ünal"},
                                            {u"3", u"line\nbreak"},
                                            {u"a=b", u"x"}}));
  // Each value gains one outer pair of quotes and the reader removes one pair, which preserves
  // both outer blanks and quotes that belong to the value.
  EXPECT_EQ(
      File(),
      "; kept\n[Other]\na=1\n[args\\preview - X]\n0=\" two  blanks \"\n1=\"\"quoted\"\"\n2=\"Zoë = Ünal\"\n[Last]\n"
      "b=2\n");
  EXPECT_EQ(Read(u"Args\\Preview - x", u"0"), u" two  blanks ");
  EXPECT_EQ(Read(u"Args\\Preview - x", u"1"), u"\"quoted\"");
  EXPECT_EQ(Read(u"Args\\Preview - x", u"2"), u"Zoë = Ünal");
  EXPECT_EQ(Read(u"Args\\Preview - x", u"3"), u"(missing)");  // a line break cannot be stored
  EXPECT_EQ(Read(u"Args\\Preview - x", u"9"), u"(missing)");
  EXPECT_EQ(Read(u"Last", u"b"), u"2");

  ASSERT_TRUE(shDeletePrivateProfileSection("store.ini", u"ARGS\\PREVIEW - X"));
  EXPECT_EQ(File(), "; kept\n[Other]\na=1\n[Last]\nb=2\n");
  // A "]" in the name would end the header early, so the write is refused.
  EXPECT_FALSE(shWritePrivateProfileSection("store.ini", u"a]b", {{u"0", u"x"}}));
}

TEST_F(ProfileSection, AMissingFileIsMadeOnlyWhenThereIsSomethingToWrite) {
  // Deleting from a file that does not exist succeeds, as there is nothing to remove, and leaves
  // no empty file behind.
  ASSERT_TRUE(shDeletePrivateProfileSection("store.ini", u"S"));
  EXPECT_EQ(File(), "(none)");
  ASSERT_TRUE(shWritePrivateProfileSection("store.ini", u"S", {{u"k", u"v"}}));
  EXPECT_EQ(File(), "[S]\nk=\"v\"\n");
  // A folder that does not exist cannot take the file.
  EXPECT_FALSE(shWritePrivateProfileSection(directory_->Path() + "/no/store.ini", u"S", {{u"k", u"v"}}));
}

}  // namespace
}  // namespace rp::runtime
