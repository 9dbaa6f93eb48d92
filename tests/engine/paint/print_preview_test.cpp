// Print preview: the page it shows, zoom and fit zoom, turning pages, and its frame; and the print dialog in front
// of a print.

#include "engine/paint/print_preview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <tuple>

#include "engine/control/scroll/scroll_service.h"
#include "engine/core/compile.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/new_row.h"
#include "engine/data/table_record.h"
#include "engine/paint/page_table.h"
#include "engine/paint/print_document.h"
#include "engine/paint/windowless_rows.h"
#include "platform/controls/controls.h"
#include "platform/draw/device_context.h"
#include "platform/window/input.h"
#include "platform/window/keys.h"
#include "platform/window/message_box.h"
#include "platform/window/messages.h"
#include "platform/window/window_system.h"

namespace rp {
namespace {

constexpr char16_t kDefinition[] =
    uR"(release 11.5;
recordpane(units=1 print.margin.left=40 print.margin.top=40 print.margin.right=40 print.margin.bottom=40)
header(height=30)
detail(height=40)
footer(height=30)
table(column=(type=long name=id dbname="t.id"))
column(name=id band=detail id=1 x="4" y="1" width="80" height="18")
)";

std::unique_ptr<RPInstance> Rows(int count) {
  return testing::WindowlessRows(kDefinition, count, 900, 1200);
}

bool Modify(RPInstance& instance, const std::u16string& request) {
  return !instance.presentation->ModifyRequest(request).has_value();
}

TEST(PrintPreview, ShowsOnePageOnPaperAndTurnsPages) {
  auto instance = Rows(100);
  ASSERT_TRUE(Modify(*instance, u"recordpane.print.preview=yes"));
  ASSERT_NE(instance->pages, nullptr);
  const auto count = static_cast<std::int32_t>(instance->pages->entries.size());
  ASSERT_GE(count, 3) << "100 rows of 40 pixels fill several letter pages";
  const RPViewOffsets& view = instance->view;
  EXPECT_EQ(view.pageWidth, 816) << "letter paper at 96 dpi";
  EXPECT_EQ(view.pageHeight, 1056);
  EXPECT_EQ(view.marginLeft, 40);
  EXPECT_EQ(instance->table->firstRowOnScreen, 0);
  const std::int32_t perPage = instance->table->lastRowOnScreen + 1;

  struct Step {
    PreviewPage turn;
    bool moves;
    std::int32_t page;
  };
  const Step steps[] = {{PreviewPage::Prior, false, 0},       {PreviewPage::Next, true, 1},
                        {PreviewPage::Last, true, count - 1}, {PreviewPage::Next, false, count - 1},
                        {PreviewPage::First, true, 0},        {PreviewPage::First, false, 0}};
  for (const Step& s : steps) {
    EXPECT_EQ(rpPreviewTurnPage(*instance, s.turn), s.moves) << static_cast<int>(s.turn);
    EXPECT_EQ(instance->pages->current, s.page);
    const RPPageEntry& entry = instance->pages->entries[static_cast<std::size_t>(s.page)];
    EXPECT_EQ(instance->table->firstRowOnScreen, entry.firstRowArgument);
    EXPECT_EQ(instance->view.vScrollPos, entry.top);
  }
  rpPreviewTurnPage(*instance, PreviewPage::Next);
  EXPECT_EQ(instance->table->firstRowOnScreen, perPage) << "the second page starts after the rows of the first";

  // A zoom of 50 halves the paper and everything on it: the pages stay those that print.
  ASSERT_TRUE(Modify(*instance, u"recordpane.print.preview.zoom=50"));
  EXPECT_EQ(instance->view.pageWidth, 408);
  EXPECT_EQ(instance->view.marginLeft, 20);
  EXPECT_EQ(static_cast<std::int32_t>(instance->pages->entries.size()), count);
  // Rulers frame the paper.
  ASSERT_TRUE(Modify(*instance, u"recordpane.print.preview.zoom=100 recordpane.print.preview.rulers=yes"));
  EXPECT_EQ(instance->view.pageWidth, 816 + 2 * 18);
  EXPECT_EQ(instance->view.marginLeft, 40 + 18);

  ASSERT_TRUE(Modify(*instance, u"recordpane.print.preview=no"));
  EXPECT_EQ(instance->view.marginLeft, 0) << "the window gets its unpaged view back";
  EXPECT_FALSE(rpPreviewTurnPage(*instance, PreviewPage::Next)) << "no pages are turned outside preview";
}

TEST(PrintPreview, ScrollingPastTheEdgeOfAPageTurnsIt) {
  auto instance = Rows(100);
  instance->presentation->PaintSetClientSize(900, 500);  // shorter than a page
  ASSERT_TRUE(Modify(*instance, u"recordpane.print.preview=yes"));
  RPViewOffsets& view = instance->view;
  const std::int32_t bottom = view.pageHeight - view.clientHeight;
  ASSERT_GT(bottom, 0);
  RPScrollService scroll(*instance);
  struct Step {
    unsigned code;
    std::int32_t page, scrollY;
  };
  const Step steps[] = {
      {platform::SB_LINEUP, 0, 0},                        // the top of the first page stays
      {platform::SB_PAGEDOWN, 0, std::min(500, bottom)},  // a window down
      {platform::SB_PAGEDOWN, 0, bottom},                 // no further than the bottom of the page
      {platform::SB_LINEDOWN, 1, 0},                      // past it: the next page from its top
      {platform::SB_LINEDOWN, 1, view.vLineStep},
      {platform::SB_PAGEUP, 1, 0},
      {platform::SB_LINEUP, 0, bottom},  // past the top: the prior page from its bottom
      {platform::SB_BOTTOM, static_cast<std::int32_t>(instance->pages->entries.size()) - 1, 0},
      {platform::SB_TOP, 0, 0},
  };
  for (const Step& s : steps) {
    scroll.OnVScroll(platform::Hwnd(), 0, s.code);
    EXPECT_EQ(instance->pages->current, s.page) << s.code;
    EXPECT_EQ(view.previewScrollY, s.scrollY) << s.code;
  }
}

TEST(PrintPreview, FitZoomShrinksAPageThatOverflowsEitherWay) {
  struct Case {
    std::int32_t clientWidth, clientHeight;
    std::int16_t zoom;
  };
  // A letter page of 816 x 1056 pixels without rulers.
  const Case cases[] = {
      {1000, 1200, 0},  // fits: no zoom
      {408, 2000, 50},  // too wide only
      {2000, 528, 50},  // too tall only
      {408, 264, 25},   // both: the smaller factor
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rpFitZoom(816, 1056, {}, c.clientWidth, c.clientHeight), c.zoom)
        << c.clientWidth << "x" << c.clientHeight;
  }
  EXPECT_EQ(rpFitZoom(800, 1000, {50, 50}, 900, 550), 50) << "the rulers count";

  auto instance = Rows(10);
  instance->presentation->PaintSetClientSize(600, 400);
  instance->previewZoomFits = true;
  ASSERT_TRUE(Modify(*instance, u"recordpane.print.preview=yes"));
  EXPECT_EQ(instance->previewZoom, 37);
  EXPECT_LE(instance->view.pageHeight, 400);
}

TEST(PrintPreview, TickLengthsMarkCentimetresAndInches) {
  struct Case {
    std::int32_t tick;
    bool metric;
    std::int32_t length;
  };
  // A ruler 16 pixels thick: q = 12.
  const Case cases[] = {{10, true, 14}, {5, true, 9},  {3, true, 4},  {16, false, 14},
                        {8, false, 11}, {4, false, 9}, {2, false, 6}, {1, false, 4}};
  for (const Case& c : cases) EXPECT_EQ(rpRulerTickLength(16, c.tick, c.metric), c.length) << c.tick << c.metric;
}

TEST(PrintPreview, FrameDrawsPaperOutlineRulersAndMarkers) {
  auto instance = Rows(5);
  ASSERT_TRUE(Modify(*instance, u"recordpane.print.preview=yes"));
  const auto count = [&](bool rulers) {
    instance->state.Set(State::PreviewRulers, rulers);
    rpRecalcPrintMetrics(*instance);
    auto recorder = platform::DeviceContext::CreateRecorder();
    rpPaintPreviewFrame(*instance, *recorder, false);
    int rectangles = 0, polygons = 0, texts = 0;
    for (const platform::RecordedCall& call : recorder->Recorded()) {
      rectangles += call.name == "Rectangle";
      polygons += call.name == "Polygon";
      texts += call.name == "DrawText";
    }
    return std::tuple{rectangles, polygons, texts};
  };
  EXPECT_EQ(count(false), std::make_tuple(2, 0, 0)) << "the paper and the margin outline";
  // Inch rulers of a letter page: 8 numbers across, 11 down, each on two rulers; eight markers.
  EXPECT_EQ(count(true), std::make_tuple(2, 8, 2 * 8 + 2 * 11));
}

TEST(PrintDialog, CancellingThePrintOrThePrintToFileDialogPrintsNothing) {
  platform::ResetWindowSystem();
  ASSERT_TRUE(platform::RegisterControlClasses());
  platform::SetPromptsEnabled(true);
  const auto key = [](unsigned vk, unsigned modifier = 0) {
    if (modifier) platform::InjectKey(modifier, true);
    platform::InjectKey(vk, true);
    platform::InjectKey(vk, false);
    if (modifier) platform::InjectKey(modifier, false);
  };
  const std::string pdf = ::testing::TempDir() + "print_dialog.pdf";
  const std::string chosen = ::testing::TempDir() + "print_dialog_chosen";
  struct Case {
    const char* name;
    std::function<void()> input;
    int answer;
    std::string written;  // the file that must exist afterwards; empty: none
  };
  const Case cases[] = {
      {"cancel", [&] { key(platform::VK_ESCAPE); }, -1, ""},
      {"print", [&] { key(platform::VK_RETURN); }, 1, pdf},
      {"to file, cancelled",
       [&] {
         key('F', platform::VK_MENU);
         key(platform::VK_ESCAPE);
       },
       -1, ""},
      {"to file",
       [&] {
         key('F', platform::VK_MENU);
         platform::InjectText(std::u16string(chosen.begin(), chosen.end()));
         key(platform::VK_RETURN);
       },
       1, chosen + ".pdf"},
  };
  for (const Case& c : cases) {
    auto instance = Rows(20);
    std::remove(pdf.c_str());
    std::remove((chosen + ".pdf").c_str());
    c.input();
    EXPECT_EQ(rpPrintToPdf(*instance, pdf, true), c.answer) << c.name;
    EXPECT_EQ(std::ifstream(pdf).good(), c.written == pdf) << c.name;
    EXPECT_EQ(std::ifstream(chosen + ".pdf").good(), c.written == chosen + ".pdf") << c.name;
    EXPECT_FALSE(instance->state.Has(State::Printing)) << c.name;
  }
  std::remove(pdf.c_str());
  std::remove((chosen + ".pdf").c_str());
  platform::SetPromptsEnabled(false);
}

}  // namespace
}  // namespace rp
