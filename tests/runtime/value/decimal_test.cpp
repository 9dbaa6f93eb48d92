/*
 * Checks a 16-byte decimal record against a table of expected answers and against chosen limits:
 * arithmetic, rounding, order, conversions and byte layout. Most values enter through Parse and
 * are compared as text, so trailing zeros count: 2.00 and 2 are different answers although they
 * are equal in value. Operations write into their first argument and show failure as a null
 * record, while conversions out of the record return a nonzero code. Random texts tie the decimal
 * reader to shIsNumberText, so the two must agree on what a number is.
 */
#include "runtime/value/decimal.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "runtime/value/number_text.h"

namespace rp::runtime {
namespace {

// The failure trace shows an operation as its position here, counted from 0, so 4 means Modulo; a
// new entry in the middle shifts the later numbers.
enum class DecimalOp {
  Add,
  Subtract,
  Multiply,
  Divide,
  Modulo,
  Compare,
  Round,
  Truncate,
  ToDouble,
  FromDouble,
  FromText,
  FromTextComma,
  FromTextWithScale,
};

// The meaning of b depends on the operation: a second operand, a number of places or a scale; the
// plain conversions do not read it. The expected text is a number, "null", "error " with a code,
// or the sign of a comparison.
struct OracleCase {
  DecimalOp op;
  std::u16string_view a;
  std::u16string_view b;
  std::u16string_view expected;
};

// The included text is pasted between the braces, so it can hold nothing but initializers for
// OracleCase, separated by commas.
constexpr OracleCase kOracleCases[] = {
#include "runtime/value/decimal_cases.inc"
};

// Units beyond ASCII become a question mark, so random or broken text can still be printed in a
// trace.
std::string Narrow(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) {
    out.push_back(c < 128 ? static_cast<char>(c) : '?');
  }
  return out;
}

// A failed reading is reported but does not stop the test, which goes on with the record the
// reader left.
Decimal Parse(std::u16string_view text) {
  Decimal d;
  EXPECT_EQ(shDecFromText(d, text), 0) << Narrow(text);
  return d;
}

int ParseInt(std::u16string_view text) {
  return std::stoi(Narrow(text));
}

double ParseDouble(std::u16string_view text) {
  const std::string narrow = Narrow(text);
  double value = 0;
  // from_chars ignores the locale, so the point is the decimal sign on every machine. Its result
  // is not looked at: unreadable text leaves the value at 0.
  std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
  return value;
}

// The invariants of every record an operation writes: a null has only its flag; a value has a scale of at most 30,
// no flag beyond the sign and no negative zero.
void ExpectWellFormed(const Decimal& d) {
  if (d.IsNull()) {
    return;
  }
  EXPECT_LE(d.scale, kDecimalMaxScale);
  EXPECT_EQ(d.flags & ~kDecimalNegative, 0);
  if (d.IsNegative()) {
    bool zero = true;
    for (auto word : d.magnitude) {
      zero = zero && word == 0;
    }
    EXPECT_FALSE(zero) << "negative zero";
  }
}

// Null gets a word of its own so that a table row can ask for it by name.
std::u16string TextOrNull(const Decimal& d) {
  return d.IsNull() ? u"null" : shDecToText(d);
}

TEST(Decimal, AgreesWithTheOracle) {
  for (const OracleCase& c : kOracleCases) {
    SCOPED_TRACE(Narrow(c.a) + " " + std::to_string(static_cast<int>(c.op)) + " " + Narrow(c.b));
    Decimal result;
    // Operations that write a record break out to the common checks below the switch; those that
    // compare their own kind of answer use continue and skip them.
    switch (c.op) {
      case DecimalOp::Add:
        shDecAdd(result, Parse(c.a), Parse(c.b));
        break;
      case DecimalOp::Subtract:
        shDecSub(result, Parse(c.a), Parse(c.b));
        break;
      case DecimalOp::Multiply:
        shDecMul(result, Parse(c.a), Parse(c.b));
        break;
      case DecimalOp::Divide:
        shDecDiv(result, Parse(c.a), Parse(c.b));
        break;
      case DecimalOp::Modulo:
        shDecMod(result, Parse(c.a), Parse(c.b));
        break;
      case DecimalOp::Round:
        shDecRound(result, Parse(c.a), ParseInt(c.b));
        break;
      case DecimalOp::Truncate:
        shDecTruncate(result, Parse(c.a), ParseInt(c.b));
        break;
      case DecimalOp::Compare: {
        const int answer = shDecCompare(Parse(c.a), Parse(c.b));
        // Only the sign of the answer has a meaning, so it is reduced to -1, 0 or 1 before
        // comparing: an answer of 5 would give 1 - 0 = 1.
        EXPECT_EQ((answer > 0) - (answer < 0), ParseInt(c.expected));
        // The order is antisymmetric.
        const int reverse = shDecCompare(Parse(c.b), Parse(c.a));
        EXPECT_EQ((reverse > 0) - (reverse < 0), -ParseInt(c.expected));
        continue;
      }
      case DecimalOp::ToDouble: {
        const double expected = ParseDouble(c.expected);
        // Doubles are compared exactly, with no tolerance, so a result one step away from the
        // expected one fails.
        EXPECT_EQ(shDecToDouble(Parse(c.a)), expected);
        continue;
      }
      case DecimalOp::FromDouble:
        shDecFromDouble(result, ParseDouble(c.a));
        break;
      case DecimalOp::FromText:
      case DecimalOp::FromTextComma: {
        const char16_t separator = c.op == DecimalOp::FromText ? u'.' : u',';
        const int answer = shDecFromText(result, c.a, separator);
        // For "error 2" the first six characters are the mark and the rest is the code, 2.
        if (c.expected.substr(0, 6) == u"error ") {
          EXPECT_EQ(answer, ParseInt(c.expected.substr(6)));
          EXPECT_TRUE(result.IsNull());
        } else {
          EXPECT_EQ(answer, 0);
          EXPECT_EQ(Narrow(TextOrNull(result)), Narrow(c.expected));
        }
        continue;
      }
      case DecimalOp::FromTextWithScale: {
        const int answer = shDecFromTextWithScale(result, c.a, ParseInt(c.b));
        // The return code and the record must tell the same story: nonzero exactly when the row
        // expects null.
        EXPECT_EQ(answer == 0, c.expected != u"null");
        break;
      }
    }
    ExpectWellFormed(result);
    EXPECT_EQ(Narrow(TextOrNull(result)), Narrow(c.expected));
  }
}

// Copying out the bytes shows the stored layout itself; the record must be no larger than the 16
// bytes of the array.
std::array<std::uint8_t, 16> Bytes(const Decimal& d) {
  std::array<std::uint8_t, 16> bytes{};
  std::memcpy(bytes.data(), &d, sizeof d);
  return bytes;
}

TEST(Decimal, ByteLayout) {
  // Seven little-endian magnitude words, the flags in byte 14, the scale in byte 15.
  EXPECT_EQ(Bytes(Parse(u"-2.58")),
            (std::array<std::uint8_t, 16>{0x02, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, kDecimalNegative, 2}));
  std::array<std::uint8_t, 16> largest{};
  // With its 14 bytes full the magnitude is 2^112 - 1, or 5192296858534827628530496329220095; a
  // scale of 30 puts the point after the first four digits.
  largest.fill(0xFF);
  largest[14] = 0;
  largest[15] = 30;
  EXPECT_EQ(Bytes(Parse(u"5192.296858534827628530496329220095")), largest);

  Decimal cleared;
  // A second argument of 0 gives a real zero with two decimals, and 1 gives null.
  shDecSetZero(cleared, 0);
  EXPECT_EQ(Bytes(cleared), (std::array<std::uint8_t, 16>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}));
  EXPECT_FALSE(cleared.IsNull());
  EXPECT_EQ(shDecToText(cleared), u"0.00");

  Decimal null;
  shDecSetZero(null, 1);
  EXPECT_EQ(Bytes(null)[14] & 0x02, 0x02);
  EXPECT_TRUE(null.IsNull());
  // Two nulls compare as equal, so sorting has a consistent place for them.
  EXPECT_EQ(shDecCompare(null, Decimal::Null()), 0);
}

TEST(Decimal, NullAndUnreadableRecordsGiveNull) {
  Decimal badScale = Parse(u"1.5");
  badScale.scale = 31;  // the five-bit field holds more than the largest scale
  Decimal highBits = Parse(u"1.5");
  highBits.scale |= 0xE0;  // bits above the scale field are not part of it
  EXPECT_EQ(shDecToText(highBits), u"1.5");

  const Decimal one = Parse(u"1");
  for (const Decimal& bad : {Decimal::Null(), badScale}) {
    Decimal r;
    // The five operations share one signature, so each is tried with the bad record on either
    // side.
    for (auto op : {shDecAdd, shDecSub, shDecMul, shDecDiv, shDecMod}) {
      op(r, bad, one);
      EXPECT_TRUE(r.IsNull());
      op(r, one, bad);
      EXPECT_TRUE(r.IsNull());
    }
    shDecNegate(r, bad);
    EXPECT_TRUE(r.IsNull());
    shDecAbs(r, bad);
    EXPECT_TRUE(r.IsNull());
    shDecRound(r, bad, 2);
    EXPECT_TRUE(r.IsNull());
    // A double has no null, so the largest value stands for it.
    EXPECT_EQ(shDecToDouble(bad), std::numeric_limits<double>::max());
    EXPECT_EQ(shDecToText(bad), u"");
    // A null sorts below every value, even the most negative one.
    EXPECT_LT(shDecCompare(bad, Parse(u"-5192296858534827628530496329220095")), 0);
    EXPECT_GT(shDecCompare(one, bad), 0);
    // The 7 is a marker: a refused conversion must leave the caller's variable untouched.
    std::int32_t out = 7;
    EXPECT_NE(shDecToLong(bad, out), 0);
    EXPECT_EQ(out, 7);
  }
  Decimal r;
  // The divisor is zero whatever its scale, so three decimals do not get it past the check.
  shDecDiv(r, one, Parse(u"0.000"));
  EXPECT_TRUE(r.IsNull());
  shDecMod(r, one, Parse(u"0"));
  EXPECT_TRUE(r.IsNull());
}

TEST(Decimal, NegativeZeroIsZero) {
  Decimal negativeZero = Parse(u"0.0");
  negativeZero.flags = kDecimalNegative;  // as a foreign writer might store it
  const Decimal zero = Parse(u"0");
  EXPECT_EQ(shDecCompare(negativeZero, zero), 0);
  EXPECT_EQ(shDecToText(negativeZero), u"0.0");
  Decimal r;
  shDecNegate(r, negativeZero);
  EXPECT_FALSE(r.IsNegative());
  // Unlike signs would make the product negative, but zero drops the sign. The scales add up, 1 +
  // 0, which gives 0.0.
  shDecMul(r, Parse(u"-1.5"), zero);
  EXPECT_FALSE(r.IsNegative());
  EXPECT_EQ(shDecToText(r), u"0.0");
  shDecSub(r, Parse(u"2.5"), Parse(u"2.50"));
  EXPECT_EQ(shDecToText(r), u"0.00");
  EXPECT_FALSE(r.IsNegative());
  // The sign must be dropped after rounding, since -0.4 only becomes zero then.
  shDecRound(r, Parse(u"-0.4"), 0);
  EXPECT_EQ(shDecToText(r), u"0");
  EXPECT_FALSE(r.IsNegative());
}

TEST(Decimal, RoundingTakesAnyPlaces) {
  Decimal r;
  // Negative places round to the left of the point. The smallest int has no positive counterpart,
  // so the places cannot simply be negated.
  shDecRound(r, Parse(u"-123.45"), std::numeric_limits<int>::min());
  EXPECT_EQ(shDecToText(r), u"0");
  // Places beyond the largest scale fill the value up to 30 decimals; 12345 followed by 28 zeros
  // still fits the magnitude.
  shDecTruncate(r, Parse(u"-123.45"), std::numeric_limits<int>::max());
  EXPECT_EQ(shDecToText(r), u"-123.450000000000000000000000000000");
}

TEST(Decimal, IntegerConversions) {
  struct Case {
    std::int64_t value;
    std::u16string_view text;
  };
  for (const Case& c :
       {Case{0, u"0"}, Case{-1, u"-1"}, Case{std::numeric_limits<std::int64_t>::max(), u"9223372036854775807"},
        Case{std::numeric_limits<std::int64_t>::min(), u"-9223372036854775808"}}) {
    Decimal d;
    shDecFromInt64(d, c.value);
    EXPECT_EQ(shDecToText(d), c.text);
    std::int64_t back = 0;
    EXPECT_EQ(shDecToInt64(d, back), 0);
    EXPECT_EQ(back, c.value);
  }
  Decimal d;
  shDecFromShort(d, -32768);
  EXPECT_EQ(shDecToText(d), u"-32768");
  shDecFromLong(d, std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(shDecToText(d), u"-2147483648");
  shDecFromULong(d, 4294967295u);
  EXPECT_EQ(shDecToText(d), u"4294967295");

  // To integers: truncated toward zero, refused out of range.
  struct Narrowing {
    // When a fit is false, the number after it is not used: the output is then expected to keep
    // its starting 99.
    std::u16string_view text;
    bool longFits;
    std::int32_t asLong;
    bool ulongFits;
    std::uint32_t asULong;
  };
  // The fraction is cut before the range is judged, so -0.9 fits an unsigned integer as 0 and
  // -2147483648.5 still fits a signed one, while -2147483649 does not.
  for (const Narrowing& c :
       {Narrowing{u"3.9", true, 3, true, 3}, Narrowing{u"-3.9", true, -3, false, 0},
        Narrowing{u"-0.9", true, 0, true, 0}, Narrowing{u"2147483647.99", true, 2147483647, true, 2147483647},
        Narrowing{u"2147483648", false, 0, true, 2147483648u},
        Narrowing{u"-2147483648.5", true, std::numeric_limits<std::int32_t>::min(), false, 0},
        Narrowing{u"-2147483649", false, 0, false, 0}, Narrowing{u"4294967296", false, 0, false, 0}}) {
    SCOPED_TRACE(Narrow(c.text));
    std::int32_t asLong = 99;
    std::uint32_t asULong = 99;
    EXPECT_EQ(shDecToLong(Parse(c.text), asLong) == 0, c.longFits);
    EXPECT_EQ(asLong, c.longFits ? c.asLong : 99);
    EXPECT_EQ(shDecToULong(Parse(c.text), asULong) == 0, c.ulongFits);
    EXPECT_EQ(asULong, c.ulongFits ? c.asULong : 99u);
  }
  std::int64_t big = 0;
  EXPECT_NE(shDecToInt64(Parse(u"9223372036854775808"), big), 0);
  EXPECT_EQ(shDecToInt64(Parse(u"-9223372036854775808.7"), big), 0);
  EXPECT_EQ(big, std::numeric_limits<std::int64_t>::min());
}

TEST(Decimal, FloatConversions) {
  Decimal d;
  shDecFromFloat(d, 0.1f);
  EXPECT_EQ(shDecToText(d), u"0.1");  // the float's shortest text, not its binary expansion
  EXPECT_EQ(shDecToFloat(d), 0.1f);
  shDecFromFloat(d, std::numeric_limits<float>::infinity());
  EXPECT_TRUE(d.IsNull());
  EXPECT_EQ(shDecToFloat(Decimal::Null()), std::numeric_limits<float>::max());
  EXPECT_EQ(shDecToFloat(Parse(u"-5192296858534827628530496329220095")), -5.1922969e33f);
  // Values from doubles read back as the same double.
  for (double v : {0.1, 1.0 / 3, -2.5e-12, 123456.789, 5e33}) {
    shDecFromDouble(d, v);
    EXPECT_EQ(shDecToDouble(d), v);
  }
}

TEST(Decimal, TextInBothDirectionsWithASeparator) {
  Decimal d;
  // With a comma as the decimal sign the points group thousands and are dropped, as are the outer
  // spaces; the final 0 stays as part of the scale.
  ASSERT_EQ(shDecFromText(d, u" -1.234.567,50 ", u','), 0);
  EXPECT_EQ(shDecToText(d, u','), u"-1234567,50");
  EXPECT_EQ(shDecToText(d), u"-1234567.50");
  EXPECT_EQ(shDecToText(Parse(u"0.000001"), u','), u"0,000001");
  EXPECT_EQ(shDecToText(Parse(u"-.5")), u"-0.5");
  EXPECT_NE(shDecFromText(d, u"1.5", u','), 0);  // "." groups thousands there, and "1.5" is no grouping
  // Hostile lengths: a long run of zeros, places and digits is read, not copied or overflowed.
  const std::u16string longZeros = u"0." + std::u16string(100000, u'0') + u"1";
  // The 1 lies far beyond the thirtieth decimal, so the value becomes zero at the full scale
  // instead of being refused.
  ASSERT_EQ(shDecFromText(d, longZeros), 0);
  EXPECT_EQ(shDecToText(d), u"0.000000000000000000000000000000");
  const std::u16string longWhole = std::u16string(100000, u'0') + u"42";
  ASSERT_EQ(shDecFromText(d, longWhole), 0);
  EXPECT_EQ(shDecToText(d), u"42");
  // Code 2 means a number too large for the record, and code 1 below means text that is no number
  // at all.
  EXPECT_EQ(shDecFromText(d, std::u16string(100000, u'9')), 2);
  // The explicit length keeps the embedded null, which must not end the reading early. The literal
  // is split because \02 would be read as a single octal escape.
  EXPECT_EQ(shDecFromText(d, std::u16string_view(u"1\0"
                                                 u"2",
                                                 3)),
            1);
}

TEST(Decimal, ReadsExactlyTheNumberTextsAndReadsItsOwnTextBack) {
  // Random texts over the characters that matter: the decimal reader accepts what the number test accepts, and a
  // value it reads comes back from its own text unchanged.
  constexpr std::u16string_view kAlphabet = u"0123456789999.,,eE+- \t";
  std::mt19937 random(7);
  for (int i = 0; i < 20000; ++i) {
    std::u16string text;
    const int length = static_cast<int>(random() % 12);
    for (int k = 0; k < length; ++k) text.push_back(kAlphabet[random() % kAlphabet.size()]);
    SCOPED_TRACE(Narrow(text));
    for (char16_t separator : {u'.', u','}) {
      Decimal d;
      const int answer = shDecFromText(d, text, separator);
      const char16_t thousands = separator == u'.' ? u',' : u'.';
      // Only code 1 denies that the text is a number; one that is too large gets another code and
      // must still pass shIsNumberText.
      ASSERT_EQ(answer != 1, shIsNumberText(text, separator, thousands));
      if (answer != 0) {
        ASSERT_TRUE(d.IsNull());
        continue;
      }
      ExpectWellFormed(d);
      Decimal back;
      ASSERT_EQ(shDecFromText(back, shDecToText(d, separator), separator), 0);
      // The bytes include the scale, so 1.50 coming back as 1.5 would fail although the values are
      // equal.
      ASSERT_EQ(std::memcmp(&back, &d, sizeof d), 0);
    }
  }
}

TEST(Decimal, DivisionScale) {
  struct Case {
    std::u16string_view a, b, quotient;
  };
  // An exact quotient gets the decimals it needs, but here no fewer than the operand with more of
  // them: 6.00 / 3 is 2.00, and 0 / -7.25 is 0.00. An endless one stops at 30 decimals, rounded,
  // so -2 / 3 ends in 7.
  for (const Case& c :
       {Case{u"1", u"4", u"0.25"}, Case{u"10", u"4", u"2.5"}, Case{u"6.00", u"3", u"2.00"}, Case{u"6", u"3", u"2"},
        Case{u"1", u"3", u"0.333333333333333333333333333333"}, Case{u"-2", u"3", u"-0.666666666666666666666666666667"},
        Case{u"1", u"8.0", u"0.125"}, Case{u"0", u"-7.25", u"0.00"}}) {
    Decimal r;
    shDecDiv(r, Parse(c.a), Parse(c.b));
    EXPECT_EQ(shDecToText(r), c.quotient) << Narrow(c.a) << " / " << Narrow(c.b);
  }
}

TEST(Decimal, SumsAMillionRowsExactly) {
  const Decimal cent = Parse(u"0.01");
  Decimal sum;
  shDecSetZero(sum, 0);
  for (int i = 0; i < 1'000'000; ++i) {
    // The sum is both operand and result, so the addition must cope with writing over its own
    // input. A cent has no exact binary form, so a double would drift over these rows.
    shDecAdd(sum, sum, cent);
  }
  EXPECT_EQ(shDecToText(sum), u"10000.00");
}

TEST(Decimal, SwapReversesOnlyTheMagnitudeWords) {
  Decimal d = Parse(u"-4660.5");  // 46605 = 0xB60D
  shSwapDecimal(d);
  // The two bytes change places inside the word, 0xB60D to 0x0DB6, but the words keep their order,
  // so the lowest is still at index 0.
  EXPECT_EQ(d.magnitude[0], 0x0DB6);
  EXPECT_EQ(d.flags, kDecimalNegative);
  EXPECT_EQ(d.scale, 1);
  shSwapDecimal(d);
  EXPECT_EQ(shDecToText(d), u"-4660.5");
}

}  // namespace
}  // namespace rp::runtime
