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
}

}  // namespace
}  // namespace rp::runtime
