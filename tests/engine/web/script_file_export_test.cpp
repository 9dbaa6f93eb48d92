// The client script support file through the host's door: what it holds by option, and how it fails.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "recordpane/control.h"
#include "runtime/files/atomic_file.h"
#include "runtime/files/temp_file.h"
#include "runtime/files/write_budget.h"
#include "support/host_text.h"

namespace rp {
namespace {

using testing::R;
using testing::U;

constexpr std::int32_t kFailed = static_cast<std::int32_t>(0x80004005u);
constexpr std::int32_t kNotOpened = static_cast<std::int32_t>(0x80000000u);

class ScriptFile : public ::testing::Test {
 protected:
  void SetUp() override { directory_ = runtime::TempDirectory::Create("genjs"); }
  std::string PathOf(const std::string& name) const { return directory_->Path() + "/" + name; }
  std::string Write(const std::string& name, const RPGenJSOptions& options, std::int32_t expected = 0) {
    const std::u16string path = U(PathOf(name));
    EXPECT_EQ(rpGenJSFile(R(path), &options), expected) << name;
    return runtime::ReadWholeFile(PathOf(name)).value_or("(none)");
  }

  std::optional<runtime::TempDirectory> directory_;
};

TEST_F(ScriptFile, HoldsTheGroupsAskedForInTheirOrder) {
  const std::string header = Write("header.js", {0, 0, 0, 0, 0, 0, 0});
  EXPECT_NE(header.find("Recordpane client library"), std::string::npos);
  EXPECT_EQ(header.find("function HTRP_"), std::string::npos);
  // A word of 2 counts as off.
  EXPECT_EQ(Write("two.js", {2, 2, 2, 2, 0, 0, 0}), header);

  const std::string all = Write("all.js", {1, 1, 1, 1, 1, 1, 1});
  const std::size_t common = all.find("function HTRP_RecordpaneClass(");
  const std::size_t date = all.find("function RP_DateClass(");
  const std::size_t number = all.find("function RP_FormatNumber(");
  const std::size_t string = all.find("function RP_WordCap(");
  ASSERT_NE(common, std::string::npos);
  EXPECT_LT(common, date);
  EXPECT_LT(date, number);
  EXPECT_LT(number, string);
  // The template's escapes reach the file as the script's own characters; the page-only section stays out.
  EXPECT_NE(all.find("var RPCAL_MonthYearColor = \"#cc0033\";"), std::string::npos);
  EXPECT_NE(all.find("\"\\\\$&\""), std::string::npos);
  EXPECT_EQ(all.find("$$"), std::string::npos);
  EXPECT_EQ(all.find("function RP_LogTen"), std::string::npos);
  // The conditions follow the words: the scripting interface only with its word.
  EXPECT_NE(all.find("function HTRP_bindScripting"), std::string::npos);
  EXPECT_EQ(Write("plain.js", {1, 0, 0, 0, 0, 0, 0}).find("function HTRP_bindScripting"), std::string::npos);
}

TEST_F(ScriptFile, FailsWithoutLeavingAHalfFile) {
  const RPGenJSOptions all{1, 1, 1, 1, 1, 1, 1};
  EXPECT_EQ(rpGenJSFile(nullptr, &all), kFailed);
  EXPECT_EQ(rpGenJSFile(R(U("")), &all), kFailed);
  const std::u16string missing = U(PathOf("no/such/folder.js"));
  EXPECT_EQ(rpGenJSFile(R(missing), &all), kNotOpened);
  EXPECT_FALSE(std::filesystem::exists(PathOf("no")));

  // A disk that fills up during the write reports the failure, and the file written before stays whole.
  const std::string before = Write("kept.js", {0, 0, 0, 0, 0, 0, 0});
  {
    runtime::ScopedDiskFull full(1000);
    Write("kept.js", all, kFailed);
  }
  EXPECT_EQ(runtime::ReadWholeFile(PathOf("kept.js")), before);
}

}  // namespace
}  // namespace rp
