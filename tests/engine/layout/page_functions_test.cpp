// The page functions answered from a layout whose rows have no page numbers yet.

#include "engine/expr/page_functions.h"

#include <gtest/gtest.h>

#include "engine/core/instance.h"
#include "engine/data/data_buffer.h"
#include "engine/data/row.h"
#include "engine/data/table_record.h"
#include "engine/expr/eval_context.h"
#include "engine/paint/windowless_rows.h"

namespace rp {
namespace {

// Rows of 20 pixels; with a summary band that holds an object, the count reaches to where the summary ends.
TEST(PageFunctions, TheCountBeforePaginationReachesTheEndOfTheSummary) {
  struct Case {
    const char16_t* summary;
    int rows, pageHeight, pages;
  };
  const Case cases[] = {
      {u"summary(height=0)\n", 10, 100, 2},  // the last row starts at 180
      {u"summary(height=60)\ntext(band=summary text=\"Total\" x=\"4\" y=\"1\" width=\"80\" height=\"18\")\n", 10, 100,
       3},  // the summary ends at 260
      {u"summary(height=60)\ntext(band=summary text=\"Total\" x=\"4\" y=\"1\" width=\"80\" height=\"18\")\n", 4, 100,
       2},                                    // ... at 140
      {u"summary(height=60)\n", 10, 100, 2},  // an empty summary does not count
  };
  int index = 0;
  for (const Case& c : cases) {
    ++index;
    const std::u16string definition =
        u"release 11.5;\nrecordpane(units=1)\nheader(height=20)\ndetail(height=20)\nfooter(height=20)\n" +
        std::u16string(c.summary) +
        u"table(column=(type=long name=id dbname=\"t.id\"))\n"
        u"column(name=id band=detail id=1 x=\"4\" y=\"1\" width=\"80\" height=\"18\")\n";
    auto instance = testing::WindowlessRows(definition.c_str(), c.rows, 400, 300);
    ASSERT_NE(instance, nullptr);
    instance->view.pageHeight = c.pageHeight;
    for (int r = 0; r < c.rows; ++r) {
      RPRowView& view = instance->table->primary->View(r, 0);
      view.y = r * 20;
      view.height = 20;
      view.pageNumber = 0;
    }
    RPEvalContext context;
    context.instance = instance.get();
    context.table = instance->table.get();
    context.row = 0;
    EXPECT_EQ(rpEvalPageCount(context), c.pages) << "case " << index;
  }
}

}  // namespace
}  // namespace rp
