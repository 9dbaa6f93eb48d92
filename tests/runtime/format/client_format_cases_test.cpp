// The display formats of the table that the client script's tests read too: the server writes each case's text.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/format/display_format.h"
#include "runtime/value/date_time.h"

namespace rp::runtime {
namespace {

// One table row in column order. Every column stays text, and the test converts value according to
// kind.
struct Case {
  std::string kind, format, value, text;
};

std::vector<Case> Cases() {
  // The path starts at the source directory, so the working directory doesn't matter. A file that
  // can't be opened yields no rows, which the size check in the test turns into a failure.
  std::ifstream file(std::string(RECORDPANE_SOURCE_DIR) + "/tests/web/client_format_cases.tsv");
  std::vector<Case> cases;
  for (std::string line; std::getline(file, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    Case c;
    // A column that the line lacks stays an empty string.
    std::getline(fields, c.kind, '\t');
    std::getline(fields, c.format, '\t');
    std::getline(fields, c.value, '\t');
    std::getline(fields, c.text, '\t');
    cases.push_back(c);
  }
  return cases;
}

// Widens byte by byte without decoding, so it suits only ASCII columns.
std::u16string Wide(const std::string& text) {
  return std::u16string(text.begin(), text.end());
}
std::string Narrow(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return out;
}

DateTime DateTimeOf(const std::string& kind, const std::string& value) {
  DateTime d;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (kind == "time") {
    std::sscanf(value.c_str(), "%d:%d:%d", &hour, &minute, &second);
  } else {
    // The record counts years from 1900 and months from zero: "2020-01-31" is stored as 120, 0,
    // 31. A missing time part leaves the zeros set above.
    std::sscanf(value.c_str(), "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second);
    d.year = static_cast<std::int16_t>(year - 1900);
    d.month = static_cast<std::uint8_t>(month - 1);
    d.day = static_cast<std::uint8_t>(day);
  }
  // A "date" row keeps the default time fields, just as a "time" row keeps the default date
  // fields.
  if (kind != "date") {
    d.hour = static_cast<std::uint8_t>(hour);
    d.minute = static_cast<std::uint8_t>(minute);
    d.second = static_cast<std::uint8_t>(second);
  }
  return d;
}

TEST(ClientFormatCases, TheServerWritesEveryText) {
  const std::vector<Case> cases = Cases();
  ASSERT_GT(cases.size(), 20u);
  for (const Case& c : cases) {
    const FormatKind kind =
        c.kind == "number" ? FormatKind::Number : (c.kind == "string" ? FormatKind::String : FormatKind::DateTime);
    const std::optional<DisplayFormat> format = DisplayFormat::Prepare(Wide(c.format), kind);
    ASSERT_TRUE(format.has_value()) << c.format;
    std::optional<FormattedText> text;
    // Tested before the kind, because "null" may stand in a row of any kind and must not reach the
    // number or date parsing.
    if (c.value == "null") {
      text = format->FormatNull();
    } else if (c.kind == "number") {
      text = format->Format(std::stod(c.value));
    } else if (c.kind == "string") {
      text = format->FormatText(Wide(c.value));
    } else {
      text = format->Format(DateTimeOf(c.kind, c.value));
    }
    ASSERT_TRUE(text.has_value()) << c.format << " with " << c.value;
    EXPECT_EQ(Narrow(text->text), c.text) << c.format << " with " << c.value;
  }
}

}  // namespace
}  // namespace rp::runtime
