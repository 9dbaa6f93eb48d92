#include <gtest/gtest.h>

#include "engine/core/modify_context.h"
#include "engine/gobs/column_gob.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

using testing::A;
using testing::Compile;
using testing::Compiled;
using testing::U;
using testing::Write;

constexpr std::string_view kHead =
    "release 11.5;\nrecordpane(units=1)\nheader(height=20)\ndetail(height=60)\n"
    "table(column=(type=char(10) name=a dbname=\"a\") column=(type=number name=b dbname=\"b\") "
    "column=(type=datetime name=c dbname=\"c\"))\n";

TEST(ColumnSmoke, Prints) {
  Compiled c = Compile(std::string(kHead) + "column(id=3 x=\"1\" y=\"2\" height=\"3\" width=\"4\")\n");
  ASSERT_TRUE(c.instance) << c.error;
  std::cout << Write(*c.instance);
}

}  // namespace
}  // namespace rp
