// The general number format of axis texts.

#include <gtest/gtest.h>

#include "engine/graph/general_number.h"

namespace rp {
namespace {

TEST(GraphGeneralNumber, WritesNumbersAsTheGeneralFormatDoes) {
  EXPECT_EQ(bgrFormatGeneralNumber(25), u"25");
  EXPECT_EQ(bgrFormatGeneralNumber(-0.125), u"-0.125");
  EXPECT_EQ(bgrFormatGeneralNumber(1234567.5), u"1234567.5");
  EXPECT_EQ(bgrFormatGeneralNumber(1234567.5, 4), u"1234");
}

}  // namespace
}  // namespace rp
