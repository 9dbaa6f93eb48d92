#include "runtime/writers/cell_text.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace rp::runtime {
namespace {

std::string NumberText(double value) {
  std::u16string out;
  AppendNumberText(out, value);
  return std::string(out.begin(), out.end());
}

// A number is written in the shortest form that reads back as it: the general form of the formatting library,
// whole numbers and every exponent included.
TEST(CellText, NumbersHaveTheGeneralShortestForm) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0"},
      {-0.0, "-0"},
      {0.13, "0.13"},
      {-0.05, "-0.05"},
      {1e-4, "0.0001"},
      {1e-5, "1e-05"},
      {-1e-07, "-1e-07"},
      {123456789012, "123456789012"},
      {999999999999999, "999999999999999"},
      {1e15, "1000000000000000"},
      {1.5e15 + 0.5, "1500000000000000.5"},
      {9999999999999998, "9999999999999998"},
      {1e16, "1e+16"},
      {1.25e16, "1.25e+16"},
      {-1e21, "-1e+21"},
      {1e300, "1e+300"},
      {5e-324, "5e-324"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {-12345.678, "-12345.678"},
      {0.1 + 0.2, "0.30000000000000004"},
      {0.00012, "0.00012"},
      {9.9999e-5, "9.9999e-05"},
      {9999999.99999999, "9999999.99999999"},
      {9999999.999999999, "9999999.999999998"},
      {1e7 + 0.5, "10000000.5"},
      {-1234567.12345678, "-1234567.12345678"},
      {0.123456789, "0.123456789"},
      {2.675, "2.675"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumberText(c.value), c.text) << c.text;
  }
  std::mt19937_64 random(27);
  for (int i = 0; i < 200000; ++i) {
    // Any bit pattern, and numbers of the sizes tables hold.
    const double value = i % 2 == 0
                             ? std::bit_cast<double>(random())
                             : static_cast<double>(static_cast<std::int64_t>(random() % 2000000000) - 1000000000) /
                                   std::pow(10.0, static_cast<int>(random() % 8));
    if (std::isfinite(value)) {
      ASSERT_EQ(NumberText(value), fmt::format("{}", value)) << i;
    }
  }
  // Numbers of up to fifteen digits and up to nine places about the bounds of the fixed notation, and the doubles
  // next to them.
  for (int i = 0; i < 200000; ++i) {
    const auto digits = static_cast<double>(random() % 1000000000000000);
    double value = (i % 3 == 0 ? -digits : digits) / std::pow(10.0, static_cast<int>(random() % 16));
    if (i % 5 == 0) value = std::nextafter(value, i % 2 == 0 ? 0.0 : 1e300);
    ASSERT_EQ(NumberText(value), fmt::format("{}", value)) << i;
  }
}

// A decimal is written with every place of its scale, as the decimal's own text gives it.
TEST(CellText, DecimalsAreTheirOwnText) {
  const auto text = [](const Decimal& value) {
    std::u16string out;
    AppendCellText(out, CellValue{value}, ColumnKind::Decimal);
    return out;
  };
  std::mt19937_64 random(35);
  for (int i = 0; i < 100000; ++i) {
    Decimal value;
    // Narrow digits mostly, and some wider than 64 bits.
    const int words = i % 10 == 0 ? 7 : static_cast<int>(random() % 5);
    for (int word = 0; word < words; ++word) {
      value.magnitude[static_cast<std::size_t>(word)] = static_cast<std::uint16_t>(random());
    }
    if (i % 7 == 0) value.magnitude = {};
    value.scale = static_cast<std::uint8_t>(random() % 33);
    value.flags = static_cast<std::uint8_t>(random() % 4);
    ASSERT_EQ(text(value), shDecToText(value)) << i;
  }
}

// The bytes of a number, decimal or date cell are its text's characters, one byte each, whatever the column's kind
// asks of a date-time; a null or text cell has none.
TEST(CellText, TheAsciiBytesOfACellAreItsText) {
  const auto same = [](const CellValue& value, ColumnKind kind) {
    std::u16string text;
    if (!std::holds_alternative<std::u16string_view>(value)) AppendCellText(text, value, kind);
    std::string bytes = "before ";
    AppendCellAscii(bytes, value, kind);
    return bytes == "before " + std::string(text.begin(), text.end());
  };
  std::mt19937_64 random(41);
  for (int i = 0; i < 100000; ++i) {
    const double number = i % 2 == 0 ? std::bit_cast<double>(random())
                                     : static_cast<double>(static_cast<std::int64_t>(random() % 2000000000)) / 1000;
    ASSERT_TRUE(same(CellValue{number}, ColumnKind::Number)) << number;
    Decimal decimal;
    const int words = i % 10 == 0 ? 7 : static_cast<int>(random() % 5);
    for (int word = 0; word < words; ++word) {
      decimal.magnitude[static_cast<std::size_t>(word)] = static_cast<std::uint16_t>(random());
    }
    decimal.scale = static_cast<std::uint8_t>(random() % 33);
    decimal.flags = static_cast<std::uint8_t>(random() % 4);
    ASSERT_TRUE(same(CellValue{decimal}, ColumnKind::Decimal)) << i;
  }
  DateTime moment;
  shDateTimeBuild(moment, 2024, 2, 29, 23, 59, 58, 500000);
  DateTime day;
  shDateTimeBuild(day, 1999, 12, 31, kNoTime, 0, 0, 0);
  DateTime far = moment;
  far.year = 12000 - 1900;  // beyond four digits
  for (const DateTime& value : {moment, day, far}) {
    for (const ColumnKind kind : {ColumnKind::DateTime, ColumnKind::Date, ColumnKind::Time}) {
      EXPECT_TRUE(same(CellValue{value}, kind)) << static_cast<int>(kind);
    }
  }
  EXPECT_TRUE(same(CellValue{}, ColumnKind::Number));
  EXPECT_TRUE(same(CellValue{std::u16string_view(u"text")}, ColumnKind::String));
  EXPECT_TRUE(same(CellValue{std::numeric_limits<double>::infinity()}, ColumnKind::Number));
}

}  // namespace
}  // namespace rp::runtime
