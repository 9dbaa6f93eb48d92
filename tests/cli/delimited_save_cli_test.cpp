// Saving many rows as delimited text: every byte of every row as the format gives it, in each encoding and in each
// delimited format, and a save that fails midway leaves the earlier file whole.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "program_run.h"

namespace {

using rp::test::RunProgram;

constexpr int kRows = 3000;

// A value of each column for each row number i: the text is picked by i % 12, the note by i % 3, the amount and the
// ratio by i % 12, the day by i % 4 and the time by i % 5. Each pick is given as SQL and as CSV, tab-separated text
// and SQLite's CSV would write it (the tab-separated form differs only where a comma or a quote is inside).
struct Pick {
  const char* sql;
  const char* csv;
  const char* text;
};

const Pick kNames[] = {
    {"'plain'", "plain", "plain"},
    {"'say \"hi\"'", "\"say \"\"hi\"\"\"", "say \"hi\""},
    {"'\"quoted'", "\"\"\"quoted\"", "\"\"\"quoted\""},
    {"'a,b'", "\"a,b\"", "a,b"},
    {"'tab' || char(9) || 'here'", "tab\there", "\"tab\there\""},
    {"'line' || char(13) || char(10) || 'break'", "\"line\r\nbreak\"", "\"line\r\nbreak\""},
    {"'Fish & Chips'", "Fish & Chips", "Fish & Chips"},
    {"'caf\xC3\xA9 \xE2\x9C\x93'", "caf\xC3\xA9 \xE2\x9C\x93", "caf\xC3\xA9 \xE2\x9C\x93"},
    {"'emoji \xF0\x9F\x98\x80 end'", "emoji \xF0\x9F\x98\x80 end", "emoji \xF0\x9F\x98\x80 end"},
    {"''", "", ""},
    {"NULL", "", ""},
    {"'lf' || char(10) || 'only'", "\"lf\nonly\"", "\"lf\nonly\""},
};
const Pick kNotes[] = {{"NULL", "", ""}, {"''", "", ""}, {"'x\"y'", "\"x\"\"y\"", "x\"y"}};
const Pick kAmounts[] = {
    {"1.5", "1.500", "1.500"},
    {"-0.001", "-0.001", "-0.001"},
    {"123456789.125", "123456789.125", "123456789.125"},
    {"0", "0.000", "0.000"},
    {"NULL", "", ""},
    {"99999999.999", "99999999.999", "99999999.999"},
    {"-7.25", "-7.250", "-7.250"},
    {"12", "12.000", "12.000"},
    {"0.5", "0.500", "0.500"},
    {"1000000", "1000000.000", "1000000.000"},
    {"-123456.789", "-123456.789", "-123456.789"},
    {"0.01", "0.010", "0.010"},
};
const Pick kRatios[] = {
    {"0.1", "0.1", "0.1"},
    {"1e300", "1e+300", "1e+300"},
    {"-2.5e-10", "-2.5e-10", "-2.5e-10"},
    {"123456789012345680000.0", "1.2345678901234568e+20", "1.2345678901234568e+20"},
    {"NULL", "", ""},
    {"1.0/3", "0.3333333333333333", "0.3333333333333333"},
    {"0.0", "0", "0"},
    {"1e16", "1e+16", "1e+16"},
    {"9007199254740993", "9007199254740992", "9007199254740992"},
    {"-1.25", "-1.25", "-1.25"},
    {"1e-5", "1e-05", "1e-05"},
    {"123456.5", "123456.5", "123456.5"},
};
const Pick kDays[] = {{"NULL", "", ""},
                      {"'2020-02-07'", "2020-02-07", "2020-02-07"},
                      {"'1999-12-31'", "1999-12-31", "1999-12-31"},
                      {"'2024-02-29'", "2024-02-29", "2024-02-29"}};
const Pick kTimes[] = {{"NULL", "", ""},
                       {"'2021-06-30 23:59:58.5'", "2021-06-30 23:59:58.5", "2021-06-30 23:59:58.5"},
                       {"'2019-12-31 08:00:00'", "2019-12-31 08:00:00", "2019-12-31 08:00:00"},
                       {"'2000-01-01 00:00:00.000001'", "2000-01-01 00:00:00.000001", "2000-01-01 00:00:00.000001"},
                       {"'1970-05-06 12:34:56.25'", "1970-05-06 12:34:56.25", "1970-05-06 12:34:56.25"}};

template <std::size_t N>
std::string CaseOf(const Pick (&picks)[N], const char* number) {
  std::string sql = std::string("CASE ") + number + " % " + std::to_string(N);
  for (std::size_t i = 0; i < N; ++i) sql += " WHEN " + std::to_string(i) + " THEN " + picks[i].sql;
  return sql + " END";
}

// The script of the table of kRows rows.
std::string TableScript() {
  const std::string path = ::testing::TempDir() + "delimited_save_rows.sql";
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      << "CREATE TABLE t(id INTEGER PRIMARY KEY, name VARCHAR(40), note VARCHAR(40), amount DECIMAL(12,3), "
         "ratio DOUBLE, day DATE, at DATETIME);\n"
      << "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " << kRows << ")\n"
      << "INSERT INTO t SELECT i, " << CaseOf(kNames, "i") << ", " << CaseOf(kNotes, "i") << ", "
      << CaseOf(kAmounts, "i") << ", " << CaseOf(kRatios, "i") << ", " << CaseOf(kDays, "i") << ", "
      << CaseOf(kTimes, "i") << " FROM n;\n";
  return path;
}

// The file a save of the rows must be, in UTF-8: `csv` for CSV, else tab-separated text.
std::string Expected(bool csv, bool heading) {
  const char* separator = csv ? "," : "\t";
  std::string out;
  if (heading) {
    for (const char* name : {"id", "name", "note", "amount", "ratio", "day", "at"}) {
      out += out.empty() ? name : std::string(separator) + name;
    }
    out += "\r\n";
  }
  const auto form = [csv](const Pick& pick) { return csv ? pick.csv : pick.text; };
  for (int i = 1; i <= kRows; ++i) {
    out += std::to_string(i);
    for (const char* cell : {form(kNames[i % 12]), form(kNotes[i % 3]), form(kAmounts[i % 12]), form(kRatios[i % 12]),
                             form(kDays[i % 4]), form(kTimes[i % 5])}) {
      out += separator;
      out += cell;
    }
    out += "\r\n";
  }
  return out;
}

// UTF-8 as UTF-16 in one byte order, after its byte-order mark.
std::string Utf16(const std::string& utf8, bool little) {
  std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
  const auto unit = [&](unsigned u) {
    const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
    out += little ? low : high;
    out += little ? high : low;
  };
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    unsigned code = length == 1 ? c : c & (0x7F >> length);
    for (int k = 1; k < length; ++k) code = code << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    if (code >= 0x10000) {
      unit(0xD800 + ((code - 0x10000) >> 10));
      unit(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      unit(code);
    }
    i += static_cast<std::size_t>(length);
  }
  return out;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DelimitedSave, ThousandsOfAwkwardRowsAreSavedByteForByte) {
  const std::string script = TableScript();
  const std::string out = ::testing::TempDir() + "delimited_save_rows.out";
  const struct {
    const char* type;
    const char* encoding;
    std::string saved;
    bool onDisk = false;  // the rows' items kept in the swap file, and read back from there
  } cases[] = {
      {"csv", "utf-8", Expected(true, true)},
      {"3", "utf-8", Expected(true, false)},
      {"text", "utf-8", Expected(false, true)},
      {"2", "utf-8", Expected(false, false)},
      {"csv", "utf-16le", Utf16(Expected(true, true), true)},
      {"text", "utf-16be", Utf16(Expected(false, true), false)},
      {"csv", "utf-8", Expected(true, true), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " in " + c.encoding + (c.onDisk ? " from the swap file" : ""));
    std::ofstream(out, std::ios::binary | std::ios::trunc) << "earlier";
    std::vector<std::string> arguments = {"--db", script, "--from-sql", "select * from t", "style(type=grid)"};
    if (c.onDisk) arguments.insert(arguments.end(), {"--modify", "recordpane.table.data.storage=disk"});
    arguments.insert(arguments.end(), {"--retrieve", "--encoding", c.encoding, "--save-as", c.type, out});
    const auto run = RunProgram(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string saved = ReadFile(out);
    ASSERT_EQ(saved.size(), c.saved.size());
    EXPECT_TRUE(saved == c.saved) << "first difference at byte "
                                  << std::mismatch(saved.begin(), saved.end(), c.saved.begin()).first - saved.begin();
  }
}

// A save that cannot be finished, whether for a character the encoding lacks far into the rows or for a disk that
// takes no more: it says why, and the file that was there stays as it was.
TEST(DelimitedSave, ASaveThatFailsMidwaySaysWhyAndKeepsTheEarlierFile) {
  const std::string script = TableScript();
  const std::string out = ::testing::TempDir() + "delimited_save_failing.csv";
  // Rows whose texts code page 1252 holds, and after them one that it does not.
  const char* select = "select * from t where id % 12 not in (7, 8) or id > 2500";
  const struct {
    std::string target;
    const char* encoding;
    std::string said;
  } cases[] = {
      {out, "cp1252",
       "recordpane: --save-as: cannot save the rows as csv into " + out +
           ": row 2087, column \"name\": the character \xE2\x9C\x93 (U+2713) is not in code page 1252, which a code "
           "page "
           "1252 file holds\n"},
      {"/dev/full", "utf-8",
       "recordpane: --save-as: cannot save the rows as csv into /dev/full: No space left on device\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    std::ofstream(out, std::ios::binary | std::ios::trunc) << "earlier";
    const auto run = RunProgram({"--db", script, "--from-sql", select, "style(type=grid)", "--retrieve", "--encoding",
                                 c.encoding, "--save-as", "csv", c.target});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), c.said);
    EXPECT_EQ(ReadFile(out), "earlier");
  }
}

}  // namespace
