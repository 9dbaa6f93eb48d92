// Statements with default literals in place of their argument references, through the exported door.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "recordpane/database.h"
#include "recordpane/recordpane.h"

namespace {

// The host's argument table: the header, then one fixed-size entry per argument.
std::vector<unsigned char> Table(const std::vector<std::pair<std::u16string, int>>& arguments) {
  // Filling with 0xCC instead of zeros leaves junk in the header bytes and entry bytes that
  // nothing below sets, so a reader that relies on them does not happen to find zeros.
  std::vector<unsigned char> bytes(RP_DEFAULT_ARG_TABLE_HEADER + arguments.size() * RP_DEFAULT_ARG_ENTRY_SIZE, 0xCC);
  // The count is a signed 16-bit number at offset 2, in the machine's own byte order.
  const auto count = static_cast<std::int16_t>(arguments.size());
  std::memcpy(bytes.data() + 2, &count, sizeof count);
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    unsigned char* entry = bytes.data() + RP_DEFAULT_ARG_TABLE_HEADER + i * RP_DEFAULT_ARG_ENTRY_SIZE;
    const std::u16string& name = arguments[i].first;
    // The terminator is copied along with the name, because the bytes after it stay 0xCC. The
    // length is not checked, so a name and its terminator must end before the type byte.
    std::memcpy(entry, name.c_str(), (name.size() + 1) * sizeof(char16_t));
    entry[RP_DEFAULT_ARG_TYPE_AT] = static_cast<unsigned char>(arguments[i].second);
  }
  return bytes;
}

// What one call gave back: no text when the function returned null, and the number it stored
// through its last parameter.
struct Defaulted {
  std::optional<std::u16string> text;
  int16_t unused;
};

Defaulted WithDefaults(const std::u16string& statement, const std::vector<unsigned char>* table) {
  // Starts at 7, which no test expects, so a call that leaves the number alone shows up as a
  // mismatch.
  int16_t unused = 7;
  RPChar* text = rpDefaultArgs(nullptr, reinterpret_cast<const RPChar*>(statement.c_str()), nullptr,
                               table != nullptr ? table->data() : nullptr, &unused);
  Defaulted result{std::nullopt, unused};
  if (text != nullptr) {
    // The text is copied before the buffer goes back through its own release function, so the
    // result owns its string.
    result.text = std::u16string(reinterpret_cast<const char16_t*>(text));
    rpDefaultArgsFree(nullptr, text);
  }
  return result;
}

// In the cases that succeed, the expected number equals the zero-based position of the first table
// entry the statement does not refer to. The first case uses low (0) and Name (1), so born at 2 is
// the answer; "top :n" uses n at 5 but not low, so it is 0.
TEST(DefaultArgs, ReferencesTakeTheLiteralOfTheirType) {
  const auto table = Table({{u"low", 2}, {u"Name", 4}, {u"born", 7}, {u"at", 6}, {u"clock", 9}, {u"n", 12}});
  struct Case {
    std::u16string statement;
    std::optional<std::u16string> text;
    int16_t unused;
  };
  // A reference that names no table entry gives no text at all and the number -2, not a partly
  // replaced statement.
  const std::vector<Case> cases = {
      {u"select * from t where a > :low and b = :NAME", u"select * from t where a > 0 and b = '0'", 2},
      {u"where d = :born and e = :at and f = :clock and g in (:n,:low)",
       u"where d = '1990-07-14' and e = '1990-07-14 00:00:00' and f = '00:00:00' and g in (0,0)", 1},
      // Not references: a digit or a blank after the colon, quoted text with a doubled quote, comments.
      {u"x = :1 and y = ': low' and 'it'':low' /* :low */ :low", u"x = :1 and y = ': low' and 'it'':low' /* :low */ 0",
       1},
      {u"select top 0 a from t", u"select top 1 a from t", 0},
      {u"select top :n a from t", u"select top 1 a from t", 0},
      {u"select top 10 a from t", u"select top 10 a from t", 0},
      // A cast is no reference, also right after one.
      {u"select 41::int + :low::text, a::varchar(3) from t", u"select 41::int + 0::text, a::varchar(3) from t", 1},
      {u"x = :nobody", std::nullopt, -2},
      {u"x = :low$_2", std::nullopt, -2},  // the name runs over $ and _
  };
  for (const Case& c : cases) {
    const Defaulted result = WithDefaults(c.statement, &table);
    EXPECT_EQ(result.text, c.text);
    EXPECT_EQ(result.unused, c.unused);
  }
}

TEST(DefaultArgs, WithoutATable) {
  const Defaulted plain = WithDefaults(u"select 1 from t", nullptr);
  EXPECT_EQ(plain.text, u"select 1 from t");
  // Without a table a statement that has no references comes back unchanged with -1, while a
  // reference fails with -2 as an unknown name does.
  EXPECT_EQ(plain.unused, -1);
  EXPECT_EQ(WithDefaults(u"select 1::int as a", nullptr).text, u"select 1::int as a");
  const Defaulted referenced = WithDefaults(u"select :a from t", nullptr);
  EXPECT_EQ(referenced.text, std::nullopt);
  EXPECT_EQ(referenced.unused, -2);
  const auto table = Table({{u"a", 40}});  // a type without a default
  EXPECT_EQ(WithDefaults(u"select :a", &table).text, std::nullopt);
  // Releasing a null text must be harmless.
  rpDefaultArgsFree(nullptr, nullptr);
}

}  // namespace
