/*
 * Drives edit masks key by key and checks the text shown, the value read back, the caret and the
 * answer to each edit. A mask is created from a pattern and a kind; keys go through Press, which
 * turns editing keys into calls on the mask and the rest into typed characters. The shown text
 * follows the pattern and the regional settings, while the value has a neutral form that depends
 * on neither. Further tests cover spinning, code tables, formatting and parsing without typing,
 * saving and restoring, and a long run of pseudo-random keys that must keep text and caret
 * consistent.
 */
#include "runtime/mask/edit_mask.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/files/text_encoding.h"

namespace rp::runtime {
namespace {

// Keys: characters are typed; these stand for editing keys.
constexpr char16_t kBack = u'\b';
constexpr char16_t kDel = 0x7F;
// Press takes these units as commands, so a case cannot type them as characters.
constexpr char16_t kHome = 0x01;
constexpr char16_t kEnd = 0x05;
constexpr char16_t kLeft = u'\u2190';
constexpr char16_t kRight = u'\u2192';
constexpr char16_t kUp = u'\u2191';
constexpr char16_t kDown = u'\u2193';
constexpr char16_t kInsert = 0x0F;  // toggles overwrite

std::string U8(std::u16string_view s) {
  return Utf16ToUtf8(s);
}

// Moves the caret or toggles overwrite for some keys; those count as accepted, since r keeps its
// starting value. A surrogate pair is one key and yields one letter.
std::u16string Press(EditMask& mask, std::u16string_view keys) {
  std::u16string results;  // one letter per key: a accepted, r refused, f full
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const char16_t k = keys[i];
    EditResult r = EditResult::Accepted;
    if (k >= 0xD800 && k <= 0xDBFF && i + 1 < keys.size()) {
      // The two halves are joined into one code point: D83D and DE00 give 0x10000 + 0xF400 + 0x200
      // = 0x1F600. A high half at the end of the keys has no partner and goes to Type alone.
      results.push_back(mask.TypeCodePoint(0x10000 + ((k - 0xD800) << 10) + (keys[++i] - 0xDC00)) == EditResult::Refused
                            ? u'r'
                            : u'a');
      continue;
    }
    switch (k) {
      case kBack:
        r = mask.DeleteBackward();
        break;
      case kDel:
        r = mask.DeleteForward();
        break;
      case kHome:
        mask.SetCaret(0);
        break;
      case kEnd:
        // Far beyond the texts used here; SetCaret has to bring it back to the end, as it does
        // with -1 at the start.
        mask.SetCaret(1 << 20);
        break;
      case kLeft:
        mask.SetCaret(mask.Caret() - 1);
        break;
      case kRight:
        mask.SetCaret(mask.Caret() + 1);
        break;
      case kUp:
        r = mask.Spin(+1);
        break;
      case kDown:
        r = mask.Spin(-1);
        break;
      case kInsert:
        mask.SetOverwrite(!mask.Overwrite());
        break;
      default:
        r = mask.Type(k);
        break;
    }
    results.push_back(r == EditResult::Refused ? u'r' : r == EditResult::Full ? u'f' : u'a');
  }
  return results;
}

// Tells "no valid value" from an empty one: a half-typed date gives "<invalid>", an untouched mask
// gives "".
std::u16string ValueOf(const EditMask& mask) {
  const auto text = mask.ValueText();
  return text ? *text : u"<invalid>";
}

struct KeyCase {
  std::u16string_view mask;
  EditMaskKind kind;
  std::u16string_view keys;
  std::u16string_view text;   // as shown
  std::u16string_view value;  // neutral text of the value
};

// Uses a new mask for each case, so no text, caret or overwrite mode carries over. The answers of
// Press are dropped here; a refused key shows as a character missing from the text. A mask that
// cannot be created ends the table, since the ASSERT returns from this function.
void ExpectCases(std::initializer_list<KeyCase> cases, unsigned options = 0) {
  for (const KeyCase& c : cases) {
    EditMaskCreateInfo info;
    info.mask = std::u16string(c.mask);
    info.kind = c.kind;
    info.options = options;
    auto mask = EditMask::Create(info);
    ASSERT_TRUE(mask) << U8(c.mask);
    Press(*mask, c.keys);
    EXPECT_EQ(U8(mask->Text()), U8(c.text)) << "mask " << U8(c.mask) << " keys " << U8(c.keys);
    EXPECT_EQ(U8(ValueOf(*mask)), U8(c.value)) << "mask " << U8(c.mask) << " keys " << U8(c.keys);
  }
}

constexpr auto S = EditMaskKind::String;
constexpr auto N = EditMaskKind::Number;
constexpr auto D = EditMaskKind::Date;
constexpr auto T = EditMaskKind::Time;
constexpr auto DT = EditMaskKind::DateTime;
constexpr auto DEC = EditMaskKind::Decimal;

TEST(EditMaskTyping, Strings) {
  // Some key strings are split before a digit because a hexadecimal escape takes as many hex
  // digits as follow: "\x01" joined to "9" would be one character. The value keeps the literals
  // between places but loses the blanks at the end, so "(555) 12 -    " is read as "(555) 12 -".
  ExpectCases({
      {u"(###) ###-####", S, u"5551234567", u"(555) 123-4567", u"(555) 123-4567"},
      {u"(###) ###-####", S, u"555x12", u"(555) 12 -    ", u"(555) 12 -"},   // "x" refused
      {u"(###) ###-####", S, u"(555) 1", u"(555) 1  -    ", u"(555) 1  -"},  // literals typed pass over
      {u"(###) ###-####", S, u"(555) 123-4567", u"(555) 123-4567", u"(555) 123-4567"},
      {u"!!-^^", S, u"abCD", u"AB-cd", u"AB-cd"},
      {u"aaa", S, u"a-1b", u"a1b", u"a1b"},
      {u"xxx", S, u"a-\u00E9", u"a-\u00E9", u"a-\u00E9"},
      {u"\\#-###", S, u"12", u"#-12 ", u"#-12"},  // escaped literal
      {u"\"ID:\"###", S, u"7", u"ID:7  ", u"ID:7"},
      {u"###", S, u"1234", u"123", u"123"},  // full
      {u"###", S,
       u"123"
       "\x01"
       "9",
       u"123", u"123"},  // insert with no room: refused
      {u"###", S,
       u"12\x01"
       "9",
       u"912", u"912"},  // insert shifts right
      {u"###", S,
       u"123\x01\x0F"
       "9",
       u"923", u"923"},                            // overwrite
      {u"###", S, u"123\x01\x7F", u"23 ", u"23"},  // delete closes up
      {u"###", S, u"123\b\b", u"1  ", u"1"},
      {u"##-##", S, u"1234\x01\x7F", u"23-4 ", u"23-4"},  // closing up crosses literals
      {u"", S, u"free text", u"free text", u"free text"},
      {u"", S, u"abc\x01\x7F\x05\bz", u"bz", u"bz"},
      {u"###", S, u"", u"", u""},
  });
}

TEST(EditMaskTyping, Numbers) {
  // The mask fills in grouping and missing places as digits arrive, and the value drops them
  // again: "1234.5" shows "1,234.50" and reads "1234.5". Digits beyond the mask's places are
  // refused, not rounded, so "1234.567" ends at 1,234.56. The long decimal cases have more digits
  // than a double can hold and would come back changed if they passed through one.
  ExpectCases({
      {u"#,##0.00", N, u"1234", u"1,234.00", u"1234"},
      {u"#,##0.00", N, u"1234.5", u"1,234.50", u"1234.5"},
      {u"#,##0.00", N, u"1234.567", u"1,234.56", u"1234.56"},  // no third place
      {u"#,##0.00", N, u"12-", u"-12.00", u"-12"},
      {u"#,##0.00", N, u"12--", u"12.00", u"12"},
      {u"#,##0.00", N, u"0007", u"7.00", u"7"},
      {u"#,##0.00", N, u".5", u"0.50", u"0.5"},
      {u"#,##0.00", N, u"1234\x01\x7F", u"234.00", u"234"},
      {u"#,##0.00", N, u"1234\b", u"123.00", u"123"},
      {u"#,##0.00", N, u"12.34\b\b\b", u"12.00", u"12"},  // back over the point
      {u"#,##0.00", N,
       u"12\x01"
       "9",
       u"912.00", u"912"},
      {u"#,##0.00", N, u"abc", u"", u""},
      {u"$#,##0.00", N, u"$1,234.5", u"$1,234.50", u"1234.5"},  // grouping and prefix typed out pass
      {u"-##0", N, u"5-", u"--5", u"-5"},                       // a literal "-" still leaves "-" the sign key
      {u"###", N, u"12345", u"123", u"123"},                    // three places only
      {u"###", N, u"1.5", u"15", u"15"},                        // no fraction: the point is refused
      {u"$#,###,##0.00", N, u"1000000", u"$1,000,000.00", u"1000000"},
      {u"$#,##0.00", N, u"1000000", u"$1,000.00", u"1000"},  // as many integer places as the mask has
      {u"##0.0 \"kg\"", N, u"72.5", u"72.5 kg", u"72.5"},
      {u"", N, u"-3.25", u"-3.25", u"-3.25"},
      {u"[general]", N, u"12.", u"12.", u"12"},
      {u"###.##", N, u".5", u".5", u"0.5"},
      {u"0000", N, u"42", u"0042", u"42"},
      {u"##,###,##0.00", DEC, u"12345678.91", u"12,345,678.91", u"12345678.91"},
      {u"", DEC, u"123456789012345678901234567.891", u"123456789012345678901234567.891",
       u"123456789012345678901234567.891"},
      {u"", DEC, u"-0.000000000000000000000000000001", u"-0.000000000000000000000000000001",
       u"-0.000000000000000000000000000001"},
  });
}

TEST(EditMaskTyping, DatesAndTimes) {
  // Digits are checked as they arrive, so a field cannot leave its range, but the day is tested
  // against month and year for the value alone: 02/30/2020 can be shown yet has no value. Deleting
  // leaves a blank in its place instead of closing up as a string mask does. Two-digit years up to
  // 29 fall in 2000 and 30 onwards in 1900. After an hour field "mm" means minutes. With an AM/PM
  // field, the time has no value until that is typed too.
  ExpectCases({
      {u"mm/dd/yyyy", D, u"01312020", u"01/31/2020", u"2020-01-31"},
      {u"mm/dd/yyyy", D, u"1/5/2020", u"01/05/2020", u"2020-01-05"},    // a separator completes the field
      {u"mm/dd/yyyy", D, u"01/31/2020", u"01/31/2020", u"2020-01-31"},  // separators typed out pass
      {u"mm/dd/yyyy", D, u"01-31", u"01/31/    ", u"<invalid>"},        // another separator is refused
      {u"mm/dd/yyyy", D, u"2", u"02/  /    ", u"<invalid>"},            // "2" cannot start a month: "02"
      {u"mm/dd/yyyy", D, u"13", u"1 /  /    ", u"<invalid>"},           // month 13 refused
      {u"mm/dd/yyyy", D, u"00", u"0 /  /    ", u"<invalid>"},
      {u"mm/dd/yyyy", D, u"02302020", u"02/30/2020", u"<invalid>"},  // no 30 February
      {u"mm/dd/yyyy", D, u"02292020", u"02/29/2020", u"2020-02-29"},
      {u"mm/dd/yyyy", D, u"02291900", u"02/29/1900", u"<invalid>"},
      {u"mm/dd/yyyy", D, u"01312020\b\b", u"01/31/20  ", u"<invalid>"},
      {u"mm/dd/yyyy", D, u"01312020\x01\x7F", u" 1/31/2020", u"<invalid>"},
      {u"dd.mm.yy", D, u"311229", u"31.12.29", u"2029-12-31"},
      {u"dd.mm.yy", D, u"311230", u"31.12.30", u"1930-12-31"},
      {u"yyyy-mm-dd", D, u"20200131", u"2020-01-31", u"2020-01-31"},
      {u"hh:mm:ss", T, u"235959", u"23:59:59", u"23:59:59.000000"},
      {u"hh:mm:ss", T, u"24", u"2 :  :  ", u"<invalid>"},
      {u"hh:mm:ss", T, u"7", u"07:  :  ", u"<invalid>"},
      {u"hh:nn", T, u"0830", u"08:30", u"08:30:00.000000"},
      {u"hh:mm:ss.ffffff", T, u"080509000120", u"08:05:09.000120", u"08:05:09.000120"},
      {u"hh:mm:ss.fff", T, u"080509123", u"08:05:09.123", u"08:05:09.123000"},
      {u"hh:mm AM/PM", T, u"0730p", u"07:30 PM", u"19:30:00.000000"},
      {u"hh:mm AM/PM", T, u"1200a", u"12:00 AM", u"00:00:00.000000"},
      {u"hh:mm AM/PM", T, u"1315", u"11:5    ", u"<invalid>"},  // no 13 o'clock in 12-hour form: "3" refused
      {u"mm/dd/yyyy hh:mm", DT, u"123119992359", u"12/31/1999 23:59", u"1999-12-31 23:59:00.000000"},
      {u"[date]", D, u"7/4/1776", u"07/04/1776", u"1776-07-04"},
      {u"[datetime]", DT, u"7/4/1776 0102034", u"07/04/1776 01:02:03   ", u"<invalid>"},
      {u"[time]", T, u"010203p", u"01:02:03 PM", u"13:02:03.000000"},
  });
}

TEST(EditMaskTyping, AutoSkipReportsAFullMask) {
  EditMaskCreateInfo info{u"##-##", S, 0, kEditMaskAutoSkip};
  auto mask = EditMask::Create(info);
  // The fourth digit fills the last place and answers full; the two after it find no room and are
  // refused.
  EXPECT_EQ(U8(Press(*mask, u"123456")), "aaafrr");
  info.options = kEditMaskReadOnly;
  auto readOnly = EditMask::Create(info);
  // Typing, both deletions and spinning are refused alike, and the text stays empty.
  EXPECT_EQ(U8(Press(*readOnly, u"1\b\x7F\u2191")), "rrrr");
  EXPECT_EQ(readOnly->Text(), u"");
}

// The mask must describe a complete value of its kind: a date needs day, month and year, a time
// needs its hour, and no field may occur twice. Month and day names cannot be typed digit by
// digit. A number mask needs at least one digit place, one point at most, and no literal between
// its digits.
TEST(EditMaskMasks, RefusedMasks) {
  const struct {
    std::u16string_view mask;
    EditMaskKind kind;
  } refused[] = {
      {u"\\", S},
      {u"\"open", S},
      {u"mm/dd", D},
      {u"mm/dd/yyyy hh", D},
      {u"hh:mm", D},
      {u"mm/dd/yyyy", T},
      {u"mm/dd/yyyy", DT},
      {u"mmm d, yyyy", D},
      {u"dddd", D},
      {u"yyy", D},
      {u"dd/mm/yy q", D},
      {u"hh:mm:ss.fffffff", T},
      {u"mm:ss AM/PM", T},
      {u"dd/dd/yyyy", D},
      {u"abc", N},
      {u"#.#.#", N},
      {u"## x ##", N},
      {u"0.0000000000000000000000000000000", DEC},
      {u"##################################", DEC},
      {u"#,##0.00", static_cast<EditMaskKind>(7)},
  };
  for (const auto& c : refused) {
    EditMaskCreateInfo info{std::u16string(c.mask), c.kind};
    EXPECT_EQ(EditMask::Create(info), nullptr) << U8(c.mask);
  }
  // A refused mask leaves the mask in use as it was.
  auto mask = EditMask::Create({u"###", S});
  Press(*mask, u"12");
  EXPECT_EQ(shEditMaskCheck(*mask, u"mm/dd", D), -1);
  EXPECT_EQ(mask->Text(), u"12 ");
  // On success the call switches the mask and fits the text typed so far into it: "12" takes the
  // first two places of "##-##".
  EXPECT_EQ(shEditMaskCheck(*mask, u"##-##", S), 0);
  EXPECT_EQ(mask->Text(), u"12-  ");
}

// A step past the range stops at the bound: from 5 in steps of 5 the values are 10, then 12, and
// stay there. When the mask has fewer places than the bound, the result is cut toward the inside,
// since 2.25 rounded to one place would be 2.3 and out of range. A result that needs more digits
// than the mask or the decimal can hold leaves the value unchanged.
TEST(EditMaskSpin, NumbersStepAndStayInRange) {
  const struct {
    std::u16string_view mask;
    EditMaskKind kind;
    int increment;
    std::u16string_view range;
    std::u16string_view keys;
    std::u16string_view text;
  } cases[] = {
      {u"##0", N, 1, u"", u"5\u2191\u2191", u"7"},
      {u"##0", N, 5, u"0~12", u"5\u2191\u2191\u2191", u"12"},
      {u"##0", N, 5, u"0~12", u"5\u2193\u2193", u"0"},
      {u"-##0", N, 1, u"", u"\u2193\u2193", u"--2"},  // a literal "-" and the sign
      {u"##0", N, 1, u"", u"999\u2191", u"999"},      // 1000 does not fit
      {u"#,##0.00", DEC, 1, u"", u"1.25\u2191", u"2.25"},
      {u"#,##0.00", DEC, 100, u"-50~1000", u"0\u2193", u"-50.00"},
      {u"##0.0", N, 1, u"0~2.25", u"2\u2191", u"2.2"},  // the nearest value inside a bound with more places
      {u"##0.0", N, 1, u"-2.25~0", u"2-\u2193", u"-2.2"},
      {u"", DEC, 1, u"", u"99999999999999999999999999999999.5\u2191", u"99999999999999999999999999999999.5"},
      // A free number spun from a fraction to a whole value: the caret leaves the fraction for the integer's end.
      {u"", DEC, 3, u"1~20", u".52\u21937", u"17"},
      {u"", N, 3, u"1~20", u"0.5\u21939", u"19"},
  };
  // In the last two cases 0.52 - 3 and 0.5 - 3 are below the range and become 1; the digit typed
  // next must land behind that 1, giving 17 and 19.
  for (const auto& c : cases) {
    EditMaskCreateInfo info{std::u16string(c.mask), c.kind, 0, kEditMaskSpin, std::u16string(c.range), c.increment};
    auto mask = EditMask::Create(info);
    ASSERT_TRUE(mask);
    Press(*mask, c.keys);
    EXPECT_EQ(U8(mask->Text()), U8(c.text)) << U8(c.mask) << " " << U8(c.keys);
  }
}

// The caret chooses the field to step. A field wraps within itself without carrying into its
// neighbours: 23:59 with the hour stepped up is 00:59. The day is then cut to the length of the
// month, and a result outside the range is brought to the nearest bound, so the year after
// 12/31/2020 stays 2020.
TEST(EditMaskSpin, DateFieldsWrapAndDaysFollowTheMonth) {
  const struct {
    std::u16string_view mask;
    EditMaskKind kind;
    std::u16string_view range;
    std::u16string_view keys;
    std::u16string_view text;
  } cases[] = {
      {u"mm/dd/yyyy", D, u"", u"12312020\x01\u2191", u"01/31/2020"},                    // month wraps
      {u"mm/dd/yyyy", D, u"", u"01312020\x01\u2191", u"02/29/2020"},                    // 31 January to 29 February
      {u"mm/dd/yyyy", D, u"", u"02282019\x01\u2192\u2192\u2192\u2191", u"02/01/2019"},  // day wraps in its month
      {u"mm/dd/yyyy", D, u"", u"02282019\x05\u2191", u"02/28/2020"},                    // caret at the end: the year
      {u"hh:mm", T, u"", u"2359\x01\u2191", u"00:59"},
      {u"hh:mm", T, u"", u"0000\x05\u2193", u"00:59"},
      {u"hh:mm AM/PM", T, u"", u"1100a\x05\u2191", u"11:00 PM"},
      {u"mm/dd/yyyy", D, u"2020-01-01~2020-12-31", u"12312020\x05\u2191", u"12/31/2020"},
      {u"mm/dd/yyyy", D, u"2020-01-01~2020-12-31", u"01012020\x01\u2193", u"12/01/2020"},  // fields wrap alone
      {u"mm/dd/yyyy", D, u"2020-01-01~2020-12-31", u"01012020\x05\u2193", u"01/01/2020"},
  };
  for (const auto& c : cases) {
    // The range is written in the neutral form, year first, whatever order the mask shows.
    EditMaskCreateInfo info{std::u16string(c.mask), c.kind, 0, kEditMaskSpin, std::u16string(c.range)};
    auto mask = EditMask::Create(info);
    ASSERT_TRUE(mask);
    Press(*mask, c.keys);
    EXPECT_EQ(U8(mask->Text()), U8(c.text)) << U8(c.mask) << " " << U8(c.keys);
  }
  // Replaces the clock for the whole process so that "now" is known. The year counts from 1900 and
  // the month from 0, so 124 and 1 mean February 2024.
  SetDateTimeSource([] { return DateTime{0, 124, 1, 29, 15, 4, 5}; });  // 2024-02-29 15:04:05
  auto empty = EditMask::Create({u"mm/dd/yyyy hh:mm AM/PM", DT, 0, kEditMaskSpin});
  // The first spin fills in the current time itself and does not step it as well.
  EXPECT_EQ(empty->Spin(1), EditResult::Accepted);  // an empty date starts from now
  EXPECT_EQ(empty->Text(), u"02/29/2024 03:04 PM");
  // The source is shared by all masks and has to be reset, or later tests would run on the fixed
  // time.
  SetDateTimeSource({});
  auto text = EditMask::Create({u"xxx", S, 0, kEditMaskSpin});
  EXPECT_EQ(text->Spin(1), EditResult::Refused);
  auto off = EditMask::Create({u"##0", N});
  EXPECT_EQ(off->Spin(1), EditResult::Refused);  // spin is off
  shEditMaskSpinOn(*off);
  // An empty number spins from zero, so one step up gives 1.
  EXPECT_EQ(off->Spin(1), EditResult::Accepted);
  EXPECT_EQ(off->Text(), u"1");
}

TEST(EditMaskSpin, CodeTablesCycle) {
  // A tab parts the shown text from its data, a single slash parts the entries, and a double slash
  // stands for a slash within a text. Read this way the string has three entries, the last shown
  // as "And/Or".
  EditMaskCreateInfo info{u"", S, 0, kEditMaskSpin | kEditMaskCodeTable, u"", 1, u"Red\tR/Green\tG/And//Or\tA"};
  auto mask = EditMask::Create(info);
  ASSERT_EQ(mask->CodeTable().size(), 3u);
  EXPECT_EQ(mask->CodeTable()[2].display, u"And/Or");
  std::u16string seen;
  for (int i = 0; i < 4; ++i) {
    // From an empty mask the first step takes the first entry, and the fourth wraps round to it
    // again.
    mask->Spin(1);
    seen += mask->Text() + u"|";
  }
  EXPECT_EQ(seen, u"Red|Green|And/Or|Red|");
  mask->Spin(-1);
  EXPECT_EQ(mask->Text(), u"And/Or");
  // Entries that do not fit the mask are passed over.
  auto digits = EditMask::Create({u"##", S, 0, kEditMaskSpin | kEditMaskCodeTable, u"", 1, u"1\tone/abc\tx/22\ttwo"});
  // The first step takes "1"; the second passes over "abc", which has no digits for "##", and
  // lands on "22".
  digits->Spin(1);
  digits->Spin(1);
  EXPECT_EQ(digits->Text(), u"22");
  EXPECT_EQ(shEditMaskSetSpin(*digits, 2, u"", u"", kEditStyleSpin), 0);
  EXPECT_EQ(digits->Spin(1), EditResult::Refused);  // no code table any more: a text does not spin
  EXPECT_EQ(shEditMaskSetSpin(*digits, 1, u"nonsense", u"", 0), -1);
}

TEST(EditMaskValues, SetFormatAndParse) {
  RegionalSettings us;
  // Formatting rounds half away from zero, where typing refuses the extra digit: -0.125 becomes
  // "-0.13". A value with no room in the mask is shown whole in neutral form, since a cut number
  // would look like another valid one. In the DateTime values microseconds come first, years count
  // from 1900 and months from 0.
  const struct {
    std::u16string_view mask;
    EditMaskKind kind;
    EditMaskValue value;
    std::u16string_view text;
  } cases[] = {
      {u"#,##0.00", N, 1234.5, u"1,234.50"},
      {u"#,##0.00", N, -0.125, u"-0.13"},
      {u"#,##0.00", N, 0.0, u"0.00"},
      {u"###", N, 1234.0, u"1234"},  // does not fit: the neutral text
      {u"", N, 0.1, u"0.1"},
      {u"#,##0.00", N, std::monostate{}, u""},
      {u"#,##0.00", N, 1.7976931348623157e308, u""},  // the null double
      {u"mm/dd/yyyy", D, DateTime{0, 120, 0, 31, kNoTime}, u"01/31/2020"},
      {u"dd.mm.yy hh:mm", DT, DateTime{0, 99, 11, 31, 23, 59, 0}, u"31.12.99 23:59"},
      {u"hh:mm:ss.fff AM/PM", T, DateTime{123456, kNoDate, 0, 1, 13, 5, 9}, u"01:05:09.123 PM"},
      {u"mm/dd/yyyy", D, DateTime{0, kNoDate, 0, 1, 10}, u"10:00:00.000000"},  // a time into a date mask
      {u"(###) ###-####", S, std::u16string(u"5551234567"), u"(555) 123-4567"},
      {u"(###) ###-####", S, std::u16string(u"(555) 123-4567"), u"(555) 123-4567"},
      {u"!!!", S, std::u16string(u"abc"), u"ABC"},
      {u"yyyy-mm-dd", D, std::u16string(u"2020-02-29"), u"2020-02-29"},
  };
  for (const auto& c : cases) {
    auto mask = EditMask::Create({std::u16string(c.mask), c.kind}, us);
    ASSERT_TRUE(mask) << U8(c.mask);
    EXPECT_EQ(U8(mask->FormatValue(c.value)), U8(c.text)) << U8(c.mask);
    EXPECT_EQ(mask->Text(), u"");  // formatting leaves the mask alone
  }
  std::unique_ptr<EditMask> cache;
  // The first call creates the mask and leaves it in the cache; later calls use that one and do
  // not look at the settings passed, which is why 3.0 still shows one place.
  EXPECT_EQ(shEditMaskFormatThrough(cache, {u"#,##0.0", N}, 2.25), u"2.3");
  ASSERT_TRUE(cache);
  EXPECT_EQ(shEditMaskFormatThrough(cache, {u"ignored once cached", N}, 3.0), u"3.0");
  std::unique_ptr<EditMask> refused;
  // A mask that cannot be created falls back to the value's neutral text.
  EXPECT_EQ(shEditMaskFormatThrough(refused, {u"mm", D}, 4.5), u"4.5");
  auto date = EditMask::Create({u"mm/dd/yyyy", D}, us);
  EditMaskValue parsed;
  ASSERT_EQ(shEditMaskParseText(*date, u"02/29/2024", parsed), 0);
  EXPECT_EQ(std::get<DateTime>(parsed).day, 29);
  EXPECT_EQ(shEditMaskParseText(*date, u"02/30/2024", parsed), -1);
  EXPECT_EQ(shEditMaskParseText(*date, u"2024-03-01", parsed), 0);  // the neutral form is read too
  // Months count from 0, so March is 2.
  EXPECT_EQ(std::get<DateTime>(parsed).month, 2);
  auto clock = EditMask::Create({u"hh:mm AM/PM", T}, us);
  ASSERT_EQ(shEditMaskParseText(*clock, u"07:30 pm", parsed), 0);
  EXPECT_EQ(std::get<DateTime>(parsed).hour, 19);
  EXPECT_EQ(shEditMaskParseText(*clock, u"07:30 xx", parsed), -1);
  // Restoring sets text and value together; a date that does not exist is refused before anything
  // changes, as the text below shows.
  ASSERT_EQ(shEditMaskRestoreDate(*date, DateTime{0, 124, 6, 4, kNoTime}), 0);
  EXPECT_EQ(date->Text(), u"07/04/2024");
  EXPECT_EQ(shEditMaskRestoreDate(*date, DateTime{0, 124, 1, 30, kNoTime}), -1);  // 30 February refused
  EXPECT_EQ(date->Text(), u"07/04/2024");
  ASSERT_EQ(shEditMaskRestoreDate(*date, DateTime::Null()), 0);
  EXPECT_EQ(date->Text(), u"");
  // An empty mask does have a value, namely null. That differs from a half-typed date, for which
  // Value() itself is empty.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(*date->Value()));
}

TEST(EditMaskValues, DecimalsAreExact) {
  auto mask = EditMask::Create({u"", DEC});
  // The integer part is the largest 96-bit number, 29 digits long. Four places bring it to 33
  // digits, and the fifth is the key refused.
  EXPECT_EQ(U8(Press(*mask, u"-79228162514264337593543950335.12345")).back(), 'r');  // 34 digits do not fit

  const auto value = mask->Value();
  ASSERT_TRUE(value);
  // Passing through a double would keep about 17 of these digits; the scale shows that all four
  // places accepted were kept.
  const Decimal d = std::get<Decimal>(*value);
  EXPECT_TRUE(d.IsNegative());
  EXPECT_EQ(d.Scale(), 4);
  EXPECT_EQ(mask->FormatValue(d), u"-79228162514264337593543950335.1234");
  const auto format = MaskFromDisplayFormat(u"#,##0.00", DEC, RegionalSettings{});
  ASSERT_TRUE(format);  // a display format's integer part is not limited
  auto places = EditMask::Create({*format, DEC});
  EXPECT_EQ(places->FormatValue(d), u"-79,228,162,514,264,337,593,543,950,335.12");
  Decimal half{};
  // The magnitude is the unscaled number, so 125 at scale 3 is 0.125.
  half.magnitude[0] = 125;  // 0.125
  half.scale = 3;
  EXPECT_EQ(places->FormatValue(half), u"0.13");  // half away from zero
  EXPECT_EQ(places->FormatValue(Decimal::Null()), u"");
  Decimal typed;
  ASSERT_EQ(shDecFromText(typed, u"1.50"), 0);
  EXPECT_EQ(places->FormatValue(typed), u"1.50");
  Press(*places, u"1.50");
  // The trailing zero of "1.50" counts: the scale is 2 and not 1.
  EXPECT_EQ(std::get<Decimal>(*places->Value()).Scale(), 2);  // the places typed are kept
}

TEST(EditMaskState, SaveApplyAnotherMaskRestore) {
  auto mask = EditMask::Create({u"mm/dd/yyyy", D});
  Press(*mask, u"0704");
  // The saved state holds the text as shown, blanks included, because a half-typed date has no
  // value from which the text could be rebuilt.
  const EditMaskState saved = shEditMaskSave(*mask);
  EXPECT_EQ(saved.text, u"07/04/    ");
  EXPECT_FALSE(saved.value);  // half a date is no value
  ASSERT_EQ(shEditMaskCheck(*mask, u"#,##0.00", N), 0);
  EXPECT_EQ(mask->FormatValue(1234.0), u"1,234.00");
  shEditMaskRestore(*mask, saved);
  EXPECT_EQ(mask->Kind(), D);
  EXPECT_EQ(mask->Text(), u"07/04/    ");
  // The caret returns behind "07/04/", so the next keys continue with the year.
  EXPECT_EQ(mask->Caret(), 6);
  Press(*mask, u"1776");
  EXPECT_EQ(mask->ValueText(), u"1776-07-04");
  EXPECT_TRUE(mask->Modified());
}

TEST(EditMaskState, ChangingTheMaskKeepsTheValue) {
  auto mask = EditMask::Create({u"mm/dd/yyyy", D});
  Press(*mask, u"07041776");
  // The date is carried over as a value and written again in the new order; moving the characters
  // across would put digits in the wrong fields.
  ASSERT_TRUE(mask->SetMask(u"yyyy-mm-dd", D));
  EXPECT_EQ(mask->Text(), u"1776-07-04");
  auto number = EditMask::Create({u"#,##0.00", N});
  Press(*number, u"1234.5");
  // The colour and the section for negative numbers have no part in editing and are dropped, which
  // leaves "#,##0.0" as the mask.
  ASSERT_EQ(shEditMaskApplyFormat(*number, u"[red]#,##0.0;(#,##0.0)", N), 0);
  EXPECT_EQ(number->Text(), u"1,234.5");
  ASSERT_EQ(shEditMaskApplyFormat(*number, u"[GENERAL]", N), 0);
  EXPECT_EQ(number->Text(), u"1234.5");
  // An exponent form has no editing mask and is refused.
  EXPECT_EQ(shEditMaskApplyFormat(*number, u"0.00E+00", N), -1);
}

// In the mask "," and "." mean grouping and decimal point whatever the region; the settings decide
// which characters are shown and typed. With German settings "1234,5" shows "1.234,50", while the
// neutral text keeps the point.
TEST(EditMaskRegional, SeparatorsAndRegionalForms) {
  RegionalSettings de;
  de.decimalSeparator = u',';
  de.thousandSeparator = u'.';
  de.shortDate = u"dd.mm.yyyy";
  de.timeFormat = u"hh:mm:ss";
  auto number = EditMask::Create({u"#,##0.00", N}, de);
  Press(*number, u"1234,5");
  EXPECT_EQ(number->Text(), u"1.234,50");
  EXPECT_EQ(number->ValueText(), u"1234.5");
  auto date = EditMask::Create({u"[date]", D}, de);
  Press(*date, u"31122020");
  EXPECT_EQ(date->Text(), u"31.12.2020");
  EXPECT_EQ(date->ValueText(), u"2020-12-31");
  // Switching to US settings keeps the value and shows it in the new forms.
  date->SetRegionalSettings(RegionalSettings{});
  EXPECT_EQ(date->Text(), u"12/31/2020");
  number->SetRegionalSettings(RegionalSettings{});
  EXPECT_EQ(number->Text(), u"1,234.50");
  EXPECT_EQ(MaskFromDisplayFormat(u"[SHORTDATE] [TIME]", DT, de), u"dd.mm.yyyy hh:mm:ss");
  EXPECT_EQ(MaskFromDisplayFormat(u"mmmm d, yyyy", D, de), u"dd.mm.yyyy");  // names: the short date
  // Each "@" becomes an "x" place, which takes any character, and the literals stay.
  EXPECT_EQ(MaskFromDisplayFormat(u"(@@@) @@@-@@@@", S, de), u"(xxx) xxx-xxxx");
  const auto currency = MaskFromDisplayFormat(u"[CURRENCY]", N, RegionalSettings{});
  ASSERT_TRUE(currency);
  // Seven integer digits fit because a mask made from a display format has no limit on them,
  // unlike one typed with fixed places.
  EXPECT_EQ(EditMask::Create({*currency, N})->FormatValue(1234567.5), u"$1,234,567.50");
}

TEST(EditMaskDoors, KindsOfColumnTypesAndCreation) {
  const std::pair<int, EditMaskKind> kinds[] = {{1, S},    {2, N},  {3, DT}, {4, D},  {5, T}, {6, S},
                                                {10, DEC}, {11, N}, {12, N}, {13, N}, {7, S}};
  for (const auto& [type, kind] : kinds) {
    EXPECT_EQ(EditMaskKindForColumnType(type), kind) << type;
  }
  EditMaskCreateInfo info{u"##/##", S};
  info.text = u"12/34";
  info.options = kEditMaskCalendar;
  auto mask = shEditMaskCreate(info);
  ASSERT_TRUE(mask);
  EXPECT_EQ(mask->Text(), u"12/34");
  // The text given at creation is the starting content and does not count as an edit.
  EXPECT_FALSE(mask->Modified());
  EXPECT_TRUE(mask->CalendarOn());
  shEditMaskSpinOn(*mask);
  EXPECT_TRUE(mask->SpinOn());
  EXPECT_FALSE(mask->CalendarOn());  // spin and calendar exclude each other
  // Index 4 is the last colour; 5 is refused.
  EXPECT_EQ(shEditMaskCalendarColor(*mask, 4, 0x123456), 0);
  EXPECT_EQ(mask->CalendarColor(4), 0x123456u);
  EXPECT_EQ(shEditMaskCalendarColor(*mask, 5, 0), -1);
  shEditMaskReset(*mask);
  EXPECT_EQ(mask->Text(), u"");
  EXPECT_EQ(mask->DeleteRange(0, 5), EditResult::Refused);
  Press(*mask, u"1234");
  // Positions count the literals: 1 to 4 covers "2/3" in "12/34". The digits go, the slash stays,
  // and the 4 closes up to give "14/".
  EXPECT_EQ(mask->DeleteRange(1, 4), EditResult::Accepted);
  EXPECT_EQ(mask->Text(), u"14/  ");
  auto free = EditMask::Create({u"", S});
  ASSERT_TRUE(free->SetText(u"ab\U0001F600cd"));
  // The ends may come in either order. Here 1 to 3 would cut the pair at positions 2 and 3, so the
  // range ends at 2 and removes "b" alone.
  EXPECT_EQ(free->DeleteRange(3, 1), EditResult::Accepted);  // 3 is inside the pair: the range stops before it
  EXPECT_EQ(free->Text(), u"a\U0001F600cd");
  EXPECT_EQ(free->DeleteRange(1, 3), EditResult::Accepted);
  EXPECT_EQ(free->Text(), u"acd");
}

TEST(EditMaskHostile, NoInputBreaksTheModel) {
  // Every key on every kind of mask, at every caret position, keeps the text and caret consistent.
  const std::u16string_view keys[] = {
      u"0", u"1", u"2",      u"5",          u"9",      u"-",      u"+",  u".",    u",",      u"/",      u":",  u" ",
      u"a", u"Z", u"\u00E9", u"\U0001F600", u"\xD800", u"\xDC00", u"\b", u"\x7F", u"\u2191", u"\u2193", u"\t", u"p"};
  const std::pair<std::u16string_view, EditMaskKind> masks[] = {{u"(###) ###-####", S},
                                                                {u"!!^^aaxx", S},
                                                                {u"", S},
                                                                {u"#,##0.00", N},
                                                                {u"", N},
                                                                {u"0000.0", DEC},
                                                                {u"mm/dd/yyyy", D},
                                                                {u"hh:mm:ss.ffffff AM/PM", T},
                                                                {u"yy-mm-dd hh:nn", DT}};
  for (const auto& [text, kind] : masks) {
    auto mask = EditMask::Create({std::u16string(text), kind, 0, kEditMaskSpin});
    ASSERT_TRUE(mask);
    // A fixed seed gives the same keys on each run, so a failure can be repeated. The product
    // overflows on purpose; unsigned arithmetic wraps.
    unsigned seed = 7;
    for (int step = 0; step < 3000; ++step) {
      seed = seed * 1103515245u + 12345u;
      const std::u16string_view key = keys[(seed >> 16) % std::size(keys)];
      if ((seed >> 8) % 5 == 0) {
        // Gives positions from -5 to 34, so carets before the start and past the end are tried as
        // well.
        mask->SetCaret(static_cast<int>((seed >> 4) % 40) - 5);
      }
      if ((seed >> 12) % 17 == 0) {
        mask->SetOverwrite(!mask->Overwrite());
      }
      // The key list holds lone halves of a pair and control characters, which the mask may refuse
      // but must not store as broken text.
      Press(*mask, key);
      const std::u16string shown = mask->Text();
      ASSERT_GE(mask->Caret(), 0);
      // For texts under 40 units the bound is loose, because a mask with nothing typed shows an
      // empty text while the caret can still stand further on.
      ASSERT_LE(mask->Caret(), static_cast<int>(std::max<std::size_t>(shown.size(), 40)));
      for (std::size_t i = 0; i < shown.size(); ++i) {
        const bool high = shown[i] >= 0xD800 && shown[i] <= 0xDBFF;
        // The second half of a proper pair is skipped below, so a low half met here has no
        // partner.
        const bool low = shown[i] >= 0xDC00 && shown[i] <= 0xDFFF;
        ASSERT_FALSE(low) << "half a pair in " << U8(text);
        if (high) {
          ASSERT_TRUE(i + 1 < shown.size() && shown[i + 1] >= 0xDC00 && shown[i + 1] <= 0xDFFF) << U8(text);
          ++i;
        }
      }
      // A half-typed mask has no value and is passed over; an empty one gives null, which must
      // survive the way back too.
      if (const auto value = mask->Value()) {
        // A value read from the mask goes back into a fresh mask of the same kind unchanged.
        auto copy = EditMask::Create({std::u16string(text), kind});
        ASSERT_TRUE(copy->SetValue(*value)) << U8(text) << " " << U8(shown);
        // The values are compared by their neutral text, which is the same whether the text came
        // from keys or from SetValue.
        ASSERT_EQ(copy->ValueText(), mask->ValueText()) << U8(text) << " " << U8(shown);
      }
    }
  }
}

}  // namespace
}  // namespace rp::runtime
