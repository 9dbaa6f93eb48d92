/*
 * Tests the settings reader from parsing upward: Profile::Parse turns text into sections and keys,
 * Profile::Load reads a file, and the shRead functions answer from the file named by an
 * environment variable. Ordinary lookups try that file, then built-in values, then the caller's
 * default. What was read is kept, so the SettingsFile tests must reload after changing the file or
 * the variable, and TearDown does so too to keep one test's settings out of the next.
 */
#include "runtime/settings/profile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "runtime/files/atomic_file.h"
#include "runtime/files/temp_file.h"
#include "runtime/settings/settings.h"

namespace rp::runtime {
namespace {

// Names match regardless of case, and blanks around section names, keys and unquoted values are
// dropped, as is the carriage return. Quotes are removed last, so " padded " keeps its inner
// blanks.
TEST(Profile, ParsesSectionsKeysCommentsAndBlanks) {
  const Profile p = Profile::Parse(
      u"; leading comment\n"
      u"\n"
      u"[intl]\r\n"
      u"  sDecimal = ,  \r\n"
      u"# another comment\n"
      u"sThousand=.\n"
      u"sDecimal=;\n"  // the first of two equal keys wins
      u"no equals sign here\n"
      u"[ Record Pane ]\n"
      u"RTL_NoAlignment=\"yes\"\n"
      u"Empty=\n"
      u"Quoted=\" padded \"\n"
      u"[INTL]\n"
      u"sDate=-\n");  // a section given again continues
  // An empty expected text means the key exists without a value, while nullopt means there is no
  // such key or section.
  const struct {
    std::u16string_view section, key;
    std::optional<std::u16string> expected;
  } cases[] = {
      {u"intl", u"sDecimal", u","},
      {u"INTL", u"SDECIMAL", u","},
      {u"intl", u"sThousand", u"."},
      {u"intl", u"sDate", u"-"},
      {u"record pane", u"rtl_noalignment", u"yes"},
      {u"Record Pane", u"Empty", u""},
      {u"Record Pane", u"Quoted", u" padded "},
      {u"intl", u"missing", std::nullopt},
      {u"nosuch", u"sDecimal", std::nullopt},
      {u"intl", u"no equals sign here", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(p.Find(c.section, c.key), c.expected) << std::string(c.key.begin(), c.key.end());
  }
}

TEST(Profile, KeysBeforeAnySectionAndBrokenHeadersAreIgnored) {
  // Without its "]" the second line opens no section, so key=2 belongs nowhere. The last line has
  // no line end and must still be read.
  const Profile p = Profile::Parse(u"orphan=1\n[unclosed\nkey=2\n[ok]\nkey=3");
  EXPECT_FALSE(p.HasSection(u"unclosed"));
  EXPECT_EQ(p.Find(u"ok", u"key"), u"3");
}

// The 26 section names recur throughout the text and the first value of a key wins. Section Sa
// gets 0 at i = 0, and the 6 it meets at i = 26 is ignored. No time is measured, so slow parsing
// would show only as a long run.
TEST(Profile, LargeHostileFilesParseInLinearTime) {
  std::u16string text;
  for (int i = 0; i < 200000; ++i) {
    text += u"[S" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) + u"]\nkey=" +
            std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) + u"\nk" + std::u16string(i % 7, u'x') + u"=v\n";
  }
  const Profile p = Profile::Parse(text);
  EXPECT_EQ(p.Find(u"sa", u"KEY"), u"0");
  EXPECT_EQ(p.Find(u"Sb", u"key"), u"1");
}

TEST(Profile, MissingFileGivesNothing) {
  EXPECT_FALSE(Profile::Load("/nonexistent/dir/settings.ini").has_value());
}

TEST(Profile, ReadsUtf16FileWithMark) {
  auto dir = TempDirectory::Create();
  ASSERT_TRUE(dir);
  const std::string path = dir->Path() + "/s.ini";
  // FF FE marks little-endian UTF-16. A zero byte after each character completes its code unit, so
  // E9 00 is read as U+00E9.
  std::string bytes = "\xFF\xFE";
  for (char c : std::string("[Graph]\nFontName=Caf\xE9")) {
    bytes += {c, '\0'};
  }
  ASSERT_TRUE(WriteFileAtomically(path, bytes));
  EXPECT_EQ(Profile::Load(path)->Find(u"graph", u"fontname"), u"Caf\u00E9");
}

class SettingsFile : public ::testing::Test {
 protected:
  // The order matters: the file and the variable must be in place before the reload, which makes
  // later reads see them.
  void Use(const std::string& content) {
    ASSERT_TRUE(WriteFileAtomically(path_, content));
    ::setenv(kSettingsFileVariable, path_.c_str(), 1);
    ReloadSettings();
  }
  void TearDown() override {
    ::unsetenv(kSettingsFileVariable);
    ReloadSettings();
  }
  // Members are initialised in the order of declaration, so dir_ must stay ahead of path_, which
  // reads it.
  std::optional<TempDirectory> dir_ = TempDirectory::Create();
  std::string path_ = dir_->Path() + "/settings.ini";
};

TEST_F(SettingsFile, ProfileReadsFallBackToBuiltInThenDefault) {
  Use("[intl]\nsDecimal=,\niMeasure=0\n[KF]\nKFESCAPEMENTMODE=12abc\nBad=x\n");
  EXPECT_EQ(shReadProfileString(u"intl", u"sDecimal", u"."), u",");
  EXPECT_EQ(shReadProfileString(u"intl", u"sThousand", u"?"), u",");  // built-in
  EXPECT_EQ(shReadProfileString(u"intl", u"sNoSuch", u"dflt"), u"dflt");
  EXPECT_EQ(shReadProfileString(u"Graph", u"FontName", u"Tahoma"), u"Tahoma");
  EXPECT_EQ(shReadProfileString(u"intl", u"sLongDate", u"", 6), u"dddd,");  // room for 5 and a terminator
  EXPECT_EQ(shReadProfileInt(u"intl", u"iMeasure", 1), 0);
  // Leading digits are used, so "12abc" gives 12. A value without any gives 0 and not the default
  // 7, which is returned only when the key is absent.
  EXPECT_EQ(shReadProfileInt(u"KF", u"KFESCAPEMENTMODE", 0), 12);
  EXPECT_EQ(shReadProfileInt(u"KF", u"Bad", 7), 0);
  EXPECT_EQ(shReadProfileInt(u"KF", u"Missing", 7), 7);
}

TEST_F(SettingsFile, MissingFileGivesUnitedStatesDefaults) {
  ::setenv(kSettingsFileVariable, (dir_->Path() + "/absent.ini").c_str(), 1);
  ReloadSettings();
  const RegionalSettings& r = CurrentRegionalSettings();
  EXPECT_EQ(r.decimalSeparator, u'.');
  EXPECT_EQ(r.thousandSeparator, u',');
  EXPECT_EQ(r.shortDate, u"m/d/yyyy");
  const EngineStartupSettings s = ReadEngineStartupSettings();
  EXPECT_TRUE(s.htmlGenOnKeyPress);
  EXPECT_FALSE(s.htmlClipText);
  EXPECT_FALSE(s.rtlNoAlignment);
}

TEST_F(SettingsFile, StartupSettingsAndSwitchWords) {
  // Only the first character of ",x" becomes the decimal separator. The switches accept words in
  // any case shown here, such as "no", "true", "1" and "Yes".
  Use("[intl]\nsDecimal=,x\nsThousand=\n[DataStore Behavior]\nHTMLGenOnKeyPress=no\nHTMLClipText=true\n"
      "HTMLEnhancedGrid=1\nHTMLThinBorder=Y\n[Record Pane]\nRTL_NoAlignment=Yes\n");
  const EngineStartupSettings s = ReadEngineStartupSettings();
  EXPECT_EQ(s.decimalSeparator, u',');
  EXPECT_EQ(s.thousandSeparator, u',');  // an empty value keeps the built-in separator
  EXPECT_FALSE(s.htmlGenOnKeyPress);
  EXPECT_TRUE(s.htmlClipText);
  EXPECT_TRUE(s.htmlEnhancedGrid);
  EXPECT_FALSE(s.htmlThinBorder);  // "Y" is not a switch word
  EXPECT_TRUE(s.rtlNoAlignment);
}

// A locale is looked up first in the section "intl." plus its name, then in "intl". An empty
// locale name reads "intl" directly.
TEST_F(SettingsFile, LocaleSectionsOverrideIntl) {
  Use("[intl]\nsDecimal=.\nsDate=/\n[intl.de-DE]\nsDecimal=,\nsThousand=.\niDate=1\n");
  EXPECT_EQ(shReadLocaleString(u"de-DE", u"sDecimal", u"?"), u",");
  EXPECT_EQ(shReadLocaleString(u"de-DE", u"sDate", u"?"), u"/");  // falls back to "intl"
  EXPECT_EQ(shReadLocaleString(u"", u"sDecimal", u"?"), u".");
  int value = -1;
  // The return value is a status and the number arrives through the last argument. Starting from
  // -1 shows that it was really written, and a missing key writes the default.
  EXPECT_EQ(shReadLocaleInt(u"de-DE", u"iDate", 0, value), 0);
  EXPECT_EQ(value, 1);
  shReadLocaleInt(u"fr-FR", u"iNoSuch", 5, value);
  EXPECT_EQ(value, 5);
  const RegionalSettings de = RegionalSettingsForLocale(u"de-DE");
  EXPECT_EQ(de.decimalSeparator, u',');
  EXPECT_EQ(de.thousandSeparator, u'.');
}

TEST_F(SettingsFile, RegionalSettingsComeFromTheFileAndCanBeReplaced) {
  Use("[intl]\nsDecimal=,\nsShortDate=dd.mm.yyyy\nsCurrency=EUR\n");
  EXPECT_EQ(CurrentRegionalSettings().decimalSeparator, u',');
  EXPECT_EQ(CurrentRegionalSettings().shortDate, u"dd.mm.yyyy");
  // The currency sign is placed in quotes in both halves of the format, the positive one and the
  // one in brackets for negative amounts.
  EXPECT_EQ(CurrentRegionalSettings().currencyFormat, u"\"EUR\"#,##0.00;(\"EUR\"#,##0.00)");
  const RegionalSettings& held = CurrentRegionalSettings();
  Use("[intl]\nsDecimal=;\n");
  EXPECT_EQ(CurrentRegionalSettings().decimalSeparator, u';');
  EXPECT_EQ(held.decimalSeparator, u';');  // the record handed out stays valid and follows the file
  // Setting a record replaces all of it, not just the changed field: the ";" from the file gives
  // way to the "." that a new RegionalSettings holds.
  RegionalSettings mine;
  mine.dateSeparator = u"-";
  SetRegionalSettings(mine);
  EXPECT_EQ(CurrentRegionalSettings().dateSeparator, u"-");
  EXPECT_EQ(CurrentRegionalSettings().decimalSeparator, u'.');
}

TEST_F(SettingsFile, ChangedSettingsAreReadAgain) {
  Use("[Record Pane]\nOverlayLineWidth=2\n");
  EXPECT_EQ(shReadProfileInt(u"Record Pane", u"OverlayLineWidth", 1), 2);
  // The file is rewritten without a reload, so the kept 2 is still returned until
  // shSettingsChanged makes the next read fetch 3.
  ASSERT_TRUE(WriteFileAtomically(path_, "[Record Pane]\nOverlayLineWidth=3\n"));
  EXPECT_EQ(shReadProfileInt(u"Record Pane", u"OverlayLineWidth", 1), 2);  // read once
  shSettingsChanged();
  EXPECT_EQ(shReadProfileInt(u"Record Pane", u"OverlayLineWidth", 1), 3);
}

TEST_F(SettingsFile, PrivateProfileIsReadAfreshEachTime) {
  // Even an empty settings file is needed here, because it sets the folder in which bare file
  // names are looked up.
  Use("");
  const std::string other = dir_->Path() + "/qa.ini";
  ASSERT_TRUE(WriteFileAtomically(other, "[Item]\nRow=3\n"));
  EXPECT_EQ(shReadPrivateProfileInt("qa.ini", u"Item", u"Row", 0), 3);  // a bare name: beside the settings file
  ASSERT_TRUE(WriteFileAtomically(other, "[Item]\nRow=4\n"));
  // The new value appears with no reload in between, and a full path reaches the same file as the
  // bare name.
  EXPECT_EQ(shReadPrivateProfileInt(other, u"Item", u"Row", 0), 4);
  EXPECT_EQ(shReadPrivateProfileString("absent.ini", u"Save", u"Filename", u"none"), u"none");
}

}  // namespace
}  // namespace rp::runtime
