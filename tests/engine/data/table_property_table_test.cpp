#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/table_property_table.h"
#include "runtime/text/text_basics.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

using testing::A;
using testing::Compile;
using testing::Describe;
using testing::U;

std::string PathOf(const RPTableProperty& row) {
  return testing::PropertyPath("recordpane.table.", row.keyword);
}

// What a modify of each word sets, and what a describe then answers (nothing: the answer is the round trip's).
struct Sample {
  std::string value;
  std::optional<std::string> answer;
};
const std::map<TableWord, Sample> kSamples = {
    {TableWord::CrosstabData, {"\"head\"", "head"}},
    {TableWord::DataStorage, {"disk", "disk"}},
    {TableWord::DeleteArguments, {"((\"p\", COLUMN=(\"a\", ORIG, IN)))", std::nullopt}},
    {TableWord::InsertArguments, {"((\"p\", COLUMN=(\"a\", NEW, IN)))", std::nullopt}},
    {TableWord::UpdateArguments, {"((\"p\", COLUMN=(\"n\", NEW, IN)))", std::nullopt}},
    {TableWord::DeleteMethod, {"\"drop_row\"", "\"drop_row\""}},
    {TableWord::InsertMethod, {"\"add_row\"", "\"add_row\""}},
    {TableWord::UpdateMethod, {"\"change_row\"", "\"change_row\""}},
    {TableWord::DeleteMethodType, {"SP", "SP"}},
    {TableWord::InsertMethodType, {"SP", "SP"}},
    {TableWord::UpdateMethodType, {"SP", "SP"}},
    {TableWord::Filter, {"\"n > 0\"", "n > 0"}},
    {TableWord::Language, {"\"en\"", "en"}},
    {TableWord::Procedure, {"\"exec rows :lim\"", "exec rows :lim"}},
    {TableWord::Select, {"\"select a, n from t where n < :lim\"", "select a, n from t where n < :lim"}},
    {TableWord::Sort, {"\"n D\"", "n D"}},
    {TableWord::UpdateTable, {"\"u\"", "u"}},
    {TableWord::UpdateWhere, {"2", "2"}},
    {TableWord::UpdateKeyInPlace, {"yes", "yes"}},
};

// Each row of the table through one presentation: a modify of every row that modifies, the describe of what it
// set, then the written clause compiled again answers every row that describes as before and writes itself the
// same. A row that is added with a modify rule needs its sample here.
TEST(TablePropertyTable, EveryRowKeepsWhatModifySetThroughTheWrittenClause) {
  auto first = Compile(
      "release 11.5;\ndetail(height=60)\n"
      "table(column=(type=char(10) name=a dbname=\"t.a\") column=(type=number name=n dbname=\"t.n\")\n"
      "  retrieve=\"select a, n from t where n > :lim\" arguments=((\"lim\", number))\n"
      "  delete.type=SQL insert.type=SQL update.type=SQL)\n");
  ASSERT_TRUE(first.instance) << first.error;
  RPInstance& instance = *first.instance;
  for (const RPTableProperty& row : rpTableProperties()) {
    if (row.modify == nullptr) continue;
    const auto sample = kSamples.find(row.word);
    ASSERT_NE(sample, kSamples.end()) << PathOf(row) << " has no sample";
    const std::string path = PathOf(row);
    auto error = instance.presentation->ModifyRequest(U(path + "=" + sample->second.value));
    EXPECT_FALSE(error) << path << ": " << A(*error);
    if (row.describe != nullptr && sample->second.answer) {
      EXPECT_EQ(Describe(instance, path), *sample->second.answer) << path;
    }
  }
  const std::string written = Describe(instance, "recordpane.syntax");
  auto second = Compile(written);
  ASSERT_TRUE(second.instance) << second.error << "\n" << written;
  for (const RPTableProperty& row : rpTableProperties()) {
    // A table's crosstab texts are written by a crosstab alone.
    if (row.describe == nullptr || row.word == TableWord::CrosstabData) continue;
    EXPECT_EQ(Describe(*second.instance, PathOf(row)), Describe(instance, PathOf(row))) << PathOf(row);
  }
  EXPECT_EQ(Describe(*second.instance, "recordpane.syntax"), written);
}

// Every row that the clause reads reads; a row that only describe or modify knows fails the clause.
TEST(TablePropertyTable, TheClauseReadsTheRowsThatHaveARule) {
  for (const RPTableProperty& row : rpTableProperties()) {
    if (row.read != nullptr) continue;
    std::string keyword;
    for (const char16_t c : row.keyword) keyword.push_back(static_cast<char>(c));
    auto compiled = Compile("release 11.5;\ndetail(height=60)\ntable(column=(type=char(10) name=a dbname=\"t.a\") " +
                            keyword + "=\"x\")\n");
    EXPECT_FALSE(compiled.instance) << keyword;
  }
}

// The words of one update method name it, as their keywords do, and the words whose value is one quoted text name
// the field of the clause that keeps it; every spelling of a word names the same.
TEST(TablePropertyTable, TheRowsNameTheMethodAndTheFieldOfTheirWord) {
  const std::pair<std::u16string_view, RPTableMethod> prefixes[] = {
      {u"DELETE.", RPTableMethod::Delete}, {u"INSERT.", RPTableMethod::Insert}, {u"UPDATE.", RPTableMethod::Update}};
  for (const RPTableProperty& row : rpTableProperties()) {
    const std::string keyword = A(std::u16string(row.keyword));
    const bool ofMethod = row.read == &rpReadTableMethod || row.read == &rpReadTableMethodType ||
                          row.read == &rpReadTableMethodArguments || row.read == &rpReadTableMethodWebService;
    RPTableMethod named = RPTableMethod::None;
    for (const auto& [prefix, method] : prefixes) {
      if (ofMethod && row.keyword.starts_with(prefix)) named = method;
    }
    EXPECT_EQ(row.method, named) << keyword;
    EXPECT_EQ(row.text != nullptr, row.read == &rpReadTableText) << keyword;
    const RPTableProperty& first = rpTablePropertyOf(row.word);
    EXPECT_EQ(first.word, row.word) << keyword;
    EXPECT_EQ(first.method, row.method) << keyword;
    EXPECT_EQ(first.text, row.text) << keyword;
  }
}

}  // namespace
}  // namespace rp
