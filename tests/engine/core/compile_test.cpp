#include "engine/core/compile.h"

#include <gtest/gtest.h>

#include "engine/core/group_record.h"
#include "engine/data/filter_buffer.h"
#include "runtime/script/script_context.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

using testing::A;
using testing::Compile;
using testing::U;
using testing::Write;

constexpr std::string_view kEverything = R"(
release 10.5;
recordpane(units=1 timer_interval=30 processing=1 color=16777215 brushmode=2 gradient.angle=45
  picture.file="C:\pics\back~ground.png" picture.mode=3 print.documentname="Orders ~"2024~"" print.printername="Laser"
  print.margin.left=10 print.orientation=2 print.paper.size=9 print.prompt=yes print.preview.outline=no
  print.columns=2 print.columns.width=500 grid.lines=1 grid.columnmove=no hidegrayline=yes row.resize=3
  pointer="Arrow!")
header(height=40 pointer="HourGlass!")
header[3](height=12)
summary(height=20)
footer(height=8 height.autosize=yes)
detail(height=-4)
table(column=(type=char(10) key=yes update=yes name=a dbname="t.a")
  column=(type=number updatewhereclause=no name=n dbname="t.n" initial="0" validation="n > 0" validationmsg="'positive'")
  column=(type=datetime name=dt dbname="t.dt")
  column=(type=date name=d dbname="t.d")
  column=(type=time name=tm dbname="t.tm")
  column=(type=timestamp name=ts dbname="t.ts")
  column=(type=blob name=b dbname="t.b" binaryhex=yes)
  column=(type=decimal(2) identity=yes criteria.dialog=yes name=dc dbname="t.dc")
  column=(type=real name=r dbname="t.r" values="one	1/two	2/")
  column=(type=long name=l dbname="t.l")
  column=(type=ulong name=ul dbname="t.ul")
  column=(type=unsignedlong name="Odd Name" dbname="t.odd")
  retrieve="select a from t where a = :x and b = ':notme' /* :nor */" language="sql"
  update="t" updatewhere=1 updatekeyinplace=yes retrieve.asneeded=yes data.storage=disk
  insert.method.type=sp insert.method="ins_t" insert.method.arguments=(("p", COLUMN=("a", NEW, IN)), ("q", EXPRESSION=("n * 2")), ("u", UNUSED))
  delete.method.type=SQL
  arguments=(("x", string), ("y", numberlist, "extra"))
  sort="a A, n D" filter="n > 1")
group(level=2 header.height=10 trailer.height=5 by=(1) sort="a A")
group(level=1 header.height=7 header.height.autosize=yes trailer.height=3 by=("a" "n") header.suppress=yes newpage=yes resetpagecount=yes header.pointer="Cross!")
)";

TEST(Compile, EveryBandGroupPropertyAndColumnTypeRoundTrips) {
  auto first = Compile(kEverything);
  ASSERT_TRUE(first.instance) << first.error;
  const std::string written = Write(*first.instance);
  auto second = Compile(written);
  ASSERT_TRUE(second.instance) << second.error << "\n" << written;
  EXPECT_EQ(Write(*second.instance), written);
}

}  // namespace
}  // namespace rp
