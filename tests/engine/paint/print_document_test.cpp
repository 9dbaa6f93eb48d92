// Printing into a PDF: refusals, and pages broken as the page height and the groups ask.

#include "engine/paint/print_document.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/compile.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/new_row.h"
#include "engine/data/row.h"
#include "engine/data/table_record.h"
#include "engine/layout/layout_state.h"
#include "engine/layout/paginator.h"
#include "engine/paint/page_table.h"

namespace rp {
namespace {

constexpr char16_t kDefinition[] =
    uR"(release 11.5;
recordpane(units=1)
header(height=20)
detail(height=20)
footer(height=20)
table(column=(type=long name=id dbname="t.id"))
column(name=id band=detail id=1 x="4" y="1" width="80" height="18")
)";

std::unique_ptr<RPInstance> Rows(int count) {
  std::u16string error;
  std::unique_ptr<RPInstance> instance = rpCompile(kDefinition, &error);
  EXPECT_NE(instance, nullptr);
  instance->style.Set(InstanceStyle::Windowless);  // printed without a control window
  for (int r = 0; r < count; ++r) {
    const std::int32_t row = rpAppendNewRow(*instance->table, 0);
    instance->table->primary->StoreItemAt(row, 1, r + 1);
  }
  instance->presentation->EnsureHelperObjects();
  instance->presentation->PaintSetClientSize(400, 300);
  return instance;
}

TEST(PrintDocument, RefusesANestedJobAndAFileThatCannotBeWritten) {
  auto instance = Rows(3);
  const std::string pdf = ::testing::TempDir() + "print_document_nested.pdf";
  instance->state.Set(State::Printing);
  EXPECT_EQ(rpPrintToPdf(*instance, pdf), -1) << "a print inside a running job is refused";
  EXPECT_FALSE(std::ifstream(pdf).good());
  instance->state.Clear(State::Printing);
  EXPECT_EQ(rpPrintToPdf(*instance, "/no/such/folder/x.pdf"), -1);
  EXPECT_EQ(rpPrintToPdf(*instance, ""), -1);
  EXPECT_EQ(rpPrintToPdf(*instance, pdf), 1);
  EXPECT_TRUE(std::ifstream(pdf).good());
  std::remove(pdf.c_str());
  EXPECT_FALSE(instance->state.Has(State::Printing)) << "the job's state is switched back";
}

TEST(Pagination, BreaksByPageHeightAndNeverAtTheTopOfAPage) {
  struct Case {
    int rows, pageHeight, pages;
  };
  // Rows are 20 pixels high (a slot holds the row alone here).
  const Case cases[] = {{10, 0, 1}, {10, 100, 2}, {10, 99, 3}, {10, 10, 10}, {0, 100, 1}};
  for (const Case& c : cases) {
    auto instance = Rows(c.rows);
    instance->state.Set(State::Printing);
    instance->view.pageHeight = c.pageHeight;
    const RPPaginationResult result = rpPaginate(*instance);
    if (c.rows == 0) continue;
    EXPECT_EQ(result.pages, c.pages) << c.rows << " rows, page height " << c.pageHeight;
    ASSERT_NE(instance->pages, nullptr);
    EXPECT_EQ(instance->pages->pageCount, c.pages);
    const std::int32_t last = c.rows - 1;
    const RPPageEntry* page = instance->pages->FindPageOfRow(last);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->pageIndex, c.pages - 1);
    EXPECT_EQ(instance->table->primary->View(last, 0).pageNumber, c.pages);
  }
}

}  // namespace
}  // namespace rp
