// Print preview: the page it shows, zoom and fit zoom, turning pages, and its frame; and the print dialog in front
// of a print.

#include "engine/paint/print_preview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/control/scroll/scroll_service.h"
#include "engine/core/compile.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/new_row.h"
#include "engine/data/row_removal.h"
#include "engine/data/table_record.h"
#include "engine/layout/layout_state.h"
#include "engine/layout/object_geometry.h"
#include "engine/layout/page_table.h"
#include "engine/layout/paginator.h"
#include "engine/paint/control_paint.h"
#include "engine/paint/paint_context.h"
#include "engine/paint/print_document.h"
#include "engine/paint/print_page.h"
#include "engine/paint/row_placement.h"
#include "engine/paint/screen_context.h"
#include "engine/paint/windowless_rows.h"
#include "platform/controls/controls.h"
#include "platform/draw/device_context.h"
#include "platform/window/input.h"
#include "platform/window/keys.h"
#include "platform/window/message_box.h"
#include "platform/window/messages.h"
#include "platform/window/window_system.h"
#include "runtime/files/text_encoding.h"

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

// Three rows of `rowHeight` pixels, each taller than a page, with the settings `extra` besides the margins.
std::unique_ptr<RPInstance> TallRows(const std::u16string& extra, int rowHeight, int windowHeight) {
  const std::u16string definition =
      u"release 11.5;\n"
      u"recordpane(units=1 print.margin.left=40 print.margin.top=40 print.margin.right=40 print.margin.bottom=40" +
      extra + u")\ndetail(height=" + runtime::Utf8ToUtf16(std::to_string(rowHeight)) +
      u")\n"
      u"table(column=(type=long name=id dbname=\"t.id\"))\n"
      u"column(name=id band=detail id=1 x=\"4\" y=\"1\" width=\"80\" height=\"18\")\n";
  return testing::WindowlessRows(definition.c_str(), 3, 900, static_cast<std::int32_t>(windowHeight));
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

  // Printing from the preview comes back to the page it showed.
  const std::string pdf = ::testing::TempDir() + "/preview_page_kept.pdf";
  ASSERT_EQ(rpPrintToPdf(*instance, pdf), 1);
  std::remove(pdf.c_str());
  EXPECT_EQ(instance->pages->current, 1);
  // A zoom of 50 halves the paper and everything on it: the pages stay those that print.
  ASSERT_TRUE(Modify(*instance, u"recordpane.print.preview.zoom=50"));
  EXPECT_EQ(instance->pages->current, 1) << "a new zoom keeps the page shown";
  EXPECT_EQ(instance->table->firstRowOnScreen, perPage);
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
  ASSERT_TRUE(Modify(*instance, u"recordpane.print.preview=yes"));
  EXPECT_EQ(instance->pages->current, 0) << "a preview shown again starts at its first page";
}

TEST(PrintPreview, OrientationOneIsLandscape) {
  struct Case {
    const char16_t* orientation;
    std::int32_t width, height;
  };
  const Case cases[] = {{u"0", 816, 1056}, {u"1", 1056, 816}, {u"2", 816, 1056}};
  for (const Case& c : cases) {
    auto instance = Rows(10);
    ASSERT_TRUE(Modify(*instance, std::u16string(u"recordpane.print.orientation=") + c.orientation));
    ASSERT_TRUE(Modify(*instance, u"recordpane.print.preview=yes"));
    EXPECT_EQ(instance->view.pageWidth, c.width) << static_cast<char>(c.orientation[0]);
    EXPECT_EQ(instance->view.pageHeight, c.height) << static_cast<char>(c.orientation[0]);
  }
}

// Margins come from definitions and stored forms and may hold any value of their fields: together they are
// dropped once they reach the paper, without overflowing on the way.
TEST(PrintPreview, MarginsAsLargeAsTheirFieldsAreDropped) {
  auto instance = Rows(1);
  constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kLeast = std::numeric_limits<std::int32_t>::min();
  const struct {
    std::int32_t left, right, top, bottom;
    RPPrintMargins pixels;
  } cases[] = {
      {40, 40, 40, 40, {40, 40, 40, 40}},
      {2000000000, 2000000000, kMost, kMost, {0, 0, 0, 0}},
      {40, kLeast, 40, kLeast, {40, 40, 0, 0}},
      // A negative margin gives the printable extent: what is left of the paper after the margin before it.
      {40, -500, 60, -700, {40, 60, 276, 296}},
  };
  for (const auto& c : cases) {
    RPPrintSettings& print = instance->print;
    print.marginLeft = c.left, print.marginRight = c.right, print.marginTop = c.top, print.marginBottom = c.bottom;
    const RPPrintMargins m = rpPrintMarginPixels(*instance, {816, 1056});
    EXPECT_EQ(std::tuple(m.left, m.right, m.top, m.bottom),
              std::tuple(c.pixels.left, c.pixels.right, c.pixels.top, c.pixels.bottom))
        << c.left << " " << c.right;
  }
}

TEST(PrintPreview, ALaterLayoutPaginatesWithTheRowsOfAPageNotTheWholeSheet) {
  auto instance = Rows(100);
  ASSERT_TRUE(Modify(*instance, u"recordpane.print.preview=yes"));
  ASSERT_NE(instance->pages, nullptr);
  const std::vector<RPPageEntry> before = instance->pages->entries;
  const std::int32_t sheet = instance->view.pageHeight;
  ASSERT_LT(instance->view.previewRowsHeight, sheet) << "margins, header and footer take part of the sheet";
  rpPaginate(*instance);  // as any relayout in preview does
  ASSERT_NE(instance->pages, nullptr);
  ASSERT_EQ(instance->pages->entries.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(instance->pages->entries[i].firstRowArgument, before[i].firstRowArgument) << i;
    EXPECT_EQ(instance->pages->entries[i].lastRow, before[i].lastRow) << i;
  }
  EXPECT_EQ(instance->view.pageHeight, sheet);
}

int g_scrolled = 0;
void CountScrolled(std::uint64_t, unsigned, std::uintptr_t wParam, std::intptr_t, void*, std::uintptr_t) {
  if (static_cast<int>(wParam >> 16) == 2318) ++g_scrolled;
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
  g_scrolled = 0;
  instance->events.callback = &CountScrolled;
  for (const Step& s : steps) {
    const std::int32_t page = instance->pages->current, scrollY = view.previewScrollY;
    const int before = g_scrolled;
    scroll.OnVScroll(platform::Hwnd(), 0, s.code);
    EXPECT_EQ(instance->pages->current, s.page) << s.code;
    EXPECT_EQ(view.previewScrollY, s.scrollY) << s.code;
    EXPECT_EQ(g_scrolled - before, page != s.page || scrollY != s.scrollY ? 1 : 0)
        << "event 2318 for a move " << s.code;
  }
  view.vScrollPos = 300;
  EXPECT_NE(scroll.GetVertPosition(), 0);
  instance->pages.reset();
  EXPECT_EQ(scroll.GetVertPosition(), 0) << "a preview without pages stands nowhere";
}

TEST(PrintPreview, DraggingTheThumbOverPagesTurnsEachOfThem) {
  auto instance = Rows(300);
  instance->presentation->PaintSetClientSize(900, 500);
  ASSERT_TRUE(Modify(*instance, u"recordpane.print.preview=yes"));
  ASSERT_GE(instance->pages->entries.size(), 5u);
  RPViewOffsets& view = instance->view;
  RPScrollService scroll(*instance);
  // The range the vertical bar takes in preview: every sheet, one below the other.
  view.vScrollMax = static_cast<std::int32_t>(instance->pages->entries.size()) * view.pageHeight - view.clientHeight;
  g_scrolled = 0;
  instance->events.callback = &CountScrolled;
  // The thumb just below the top of page `page` (from 0).
  const auto thumbAt = [&](int page) {
    return static_cast<int>(std::int64_t{page} * view.pageHeight * kScrollScale / view.vScrollMax) + 1;
  };
  struct Step {
    int page, events;
  };
  const Step steps[] = {{3, 3}, {4, 1}, {4, 0}, {1, 3}};
  for (const Step& s : steps) {
    const int before = g_scrolled;
    scroll.OnVScroll(platform::Hwnd(), thumbAt(s.page), platform::SB_THUMBTRACK);
    EXPECT_EQ(instance->pages->current, s.page);
    EXPECT_EQ(g_scrolled - before, s.events) << "one event 2318 per page passed, to page " << s.page;
  }
  scroll.OnVScroll(platform::Hwnd(), thumbAt(1), platform::SB_THUMBPOSITION);
  EXPECT_FALSE(instance->state2.Has(State2::ThumbTracking));
}

// A row taller than a page prints on several pages; the preview's scroll position and its thumb count each of them.
TEST(PrintPreview, ThePagesOfARowTallerThanAPageEachTakeTheirPlaceOnTheBar) {
  auto instance = TallRows(u"", 1500, 500);
  ASSERT_TRUE(Modify(*instance, u"recordpane.print.preview=yes"));
  ASSERT_NE(instance->pages, nullptr);
  ASSERT_EQ(instance->pages->entries.size(), 3u);
  const std::int32_t printed = instance->pages->PageTotal();
  ASSERT_EQ(printed, 6) << "each row takes two pages";
  RPViewOffsets& view = instance->view;
  RPScrollService scroll(*instance);
  ASSERT_TRUE(rpPreviewTurnPage(*instance, PreviewPage::Next));
  ASSERT_EQ(instance->pages->currentPart, 1);
  EXPECT_EQ(scroll.PreviewGlobalPosition(), view.pageHeight) << "the second page of the first row";
  view.vScrollMax = printed * view.pageHeight - view.clientHeight;
  const auto thumbAt = [&](int page) {
    return static_cast<int>(std::int64_t{page} * view.pageHeight * kScrollScale / view.vScrollMax) + 1;
  };
  const struct {
    int page;
    std::int32_t entry, part;
  } drags[] = {{3, 1, 1}, {4, 2, 0}, {5, 2, 1}, {0, 0, 0}};
  for (const auto& d : drags) {
    scroll.OnVScroll(platform::Hwnd(), thumbAt(d.page), platform::SB_THUMBTRACK);
    EXPECT_EQ(std::tuple(instance->pages->current, instance->pages->currentPart), std::tuple(d.entry, d.part))
        << "thumb on page " << d.page + 1;
    EXPECT_EQ(scroll.PreviewGlobalPosition() / view.pageHeight, d.page);
  }
  scroll.OnVScroll(platform::Hwnd(), thumbAt(0), platform::SB_THUMBPOSITION);
}

// A report wider than the printable page prints each page as two pages side by side; the preview moves across a
// page before it turns to the next, and its page functions count across.
TEST(PrintPreview, AWideReportIsTurnedAcrossEachPageFirst) {
  constexpr char16_t kWide[] =
      uR"rp(release 11.5;
recordpane(units=1 print.margin.left=40 print.margin.top=40 print.margin.right=40 print.margin.bottom=40)
header(height=30)
detail(height=40)
footer(height=30)
table(column=(type=long name=id dbname="t.id"))
column(name=id band=detail id=1 x="4" y="1" width="80" height="18")
column(name=far band=detail id=1 x="900" y="1" width="80" height="18")
compute(name=across band=footer x="4" y="1" width="200" height="18"
 expression="string(pageacross()) + '/' + string(pagecountacross())")
)rp";
  auto instance = testing::WindowlessRows(kWide, 100, 900, 1200);
  ASSERT_TRUE(Modify(*instance, u"recordpane.print.preview=yes"));
  ASSERT_NE(instance->pages, nullptr);
  ASSERT_GE(instance->pages->entries.size(), 2u);
  const std::int32_t usable = 816 - 80;  // letter paper less both margins
  const auto across = [&] {
    const auto answer = instance->presentation->DescribeRequest(
        u"evaluate('string(pageacross()) + \"/\" + "
        u"string(pagecountacross())', 1)");
    return answer ? std::string(answer->begin(), answer->end()) : std::string("?");
  };
  EXPECT_EQ(across(), "1/2");
  struct Step {
    PreviewPage turn;
    bool moves;
    std::int32_t page, scrollX;
    const char* across;
  };
  const Step steps[] = {
      {PreviewPage::Next, true, 0, usable, "2/2"},   // the right half of the first page
      {PreviewPage::Next, true, 1, 0, "1/2"},        // then the next page from its left
      {PreviewPage::Prior, true, 0, usable, "2/2"},  // back onto the first page's right half
      {PreviewPage::Prior, true, 0, 0, "1/2"},
      {PreviewPage::Prior, false, 0, 0, "1/2"},  // nothing before the first page's left half
      {PreviewPage::Next, true, 0, usable, "2/2"},
      {PreviewPage::First, true, 0, 0, "1/2"},  // the first page shows its left half
  };
  for (const Step& s : steps) {
    EXPECT_EQ(rpPreviewTurnPage(*instance, s.turn), s.moves) << static_cast<int>(s.turn);
    EXPECT_EQ(instance->pages->current, s.page);
    EXPECT_EQ(instance->view.previewScrollX, s.scrollX);
    EXPECT_EQ(across(), s.across);
  }
  EXPECT_TRUE(rpPreviewShowAcross(*instance, true));
  EXPECT_EQ(instance->view.previewScrollX, usable);
  EXPECT_FALSE(rpPreviewShowAcross(*instance, true)) << "shown already";
  // The part shown moves the report left by the preview's x offset: the far column stands inside the margins.
  const auto leftOfFirstId = [&] {
    auto recorder = platform::DeviceContext::CreateRecorder();
    RPPaintContext context;
    context.dc = recorder.get();
    context.paintRequest = {0, 0, 900, 1200};
    context.externalTarget = true;
    instance->presentation->PaintWithContext(context);
    std::vector<int> lefts;
    for (const platform::RecordedCall& call : recorder->Recorded()) {
      if (call.name == "DrawText" && call.arguments.back() == "1") lefts.push_back(std::stoi(call.arguments[0]));
    }
    return lefts;
  };
  const std::vector<int> right = leftOfFirstId();
  ASSERT_EQ(right.size(), 2u) << "both columns of row 1";
  EXPECT_LT(right[0], 40) << "the near column is left of the page";
  EXPECT_GE(right[1], 40 + 900 - usable);
  EXPECT_LT(right[1], 40 + 900 - usable + 8);
  EXPECT_TRUE(rpPreviewShowAcross(*instance, false));
  EXPECT_GE(leftOfFirstId().at(0), 40 + 4);
  ASSERT_TRUE(rpPreviewShowAcross(*instance, true));
  // Half the zoom: the part shown stays the right half.
  ASSERT_TRUE(Modify(*instance, u"recordpane.print.preview.zoom=50"));
  EXPECT_EQ(instance->view.previewScrollX, usable / 2);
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

  // A negative zoom asks for the fit; a zoom of its own ends it.
  auto asked = Rows(10);
  asked->presentation->PaintSetClientSize(600, 400);
  ASSERT_TRUE(Modify(*asked, u"recordpane.print.preview.zoom=-1 recordpane.print.preview=yes"));
  EXPECT_EQ(asked->previewZoom, 37);
  ASSERT_TRUE(Modify(*asked, u"recordpane.print.preview.zoom=80"));
  EXPECT_EQ(asked->previewZoom, 80);
  EXPECT_FALSE(asked->previewZoomFits);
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

TEST(PrintPreview, FrameFillsThePageBackgroundInsideTheMarginsWhenAsked) {
  auto instance = Rows(5);
  ASSERT_TRUE(Modify(*instance, u"recordpane.print.preview=yes"));
  const struct {
    bool background;
    std::uint32_t colour;
    int fills;
  } cases[] = {{false, 0x0000FF, 0}, {true, 0x0000FF, 1}, {true, 0x20000000, 0}};  // the last: transparent
  for (const auto& c : cases) {
    instance->state3.Set(State3::PrintPreviewBackground, c.background);
    instance->backgroundSettings.colour = c.colour;
    auto recorder = platform::DeviceContext::CreateRecorder();
    rpPaintPreviewFrame(*instance, *recorder, false);
    int fills = 0;
    for (const platform::RecordedCall& call : recorder->Recorded()) {
      if (call.name != "FillSolidRect") continue;
      ++fills;
      const RPViewOffsets& view = instance->view;
      std::vector<std::string> expected;
      for (const long long n : {view.marginLeft + 1, view.marginTop + 1, view.pageWidth - view.marginRight,
                                view.pageHeight - view.marginBottom, 0x0000FF})
        expected.push_back(std::to_string(n));
      EXPECT_EQ(call.arguments, expected);
    }
    EXPECT_EQ(fills, c.fills) << c.background << " " << c.colour;
  }
}

TEST(PrintPreview, NewspaperColumnsShowTheirPagesSideBySide) {
  auto instance = Rows(100);
  ASSERT_TRUE(Modify(*instance, u"recordpane.print.columns=2"));
  ASSERT_TRUE(Modify(*instance, u"recordpane.print.preview=yes"));
  ASSERT_NE(instance->pages, nullptr);
  const auto count = static_cast<std::int32_t>(instance->pages->entries.size());
  ASSERT_GE(count, 4) << "pages half as wide hold as many rows; 100 rows fill several";
  const std::int32_t width = rpPreviewColumnWidth(*instance);
  EXPECT_EQ(width, (816 - 80) / 2);
  const auto columnsPainted = [&] {
    std::vector<std::tuple<int, int, std::int32_t>> painted;  // column, page origin x, first row
    rpForEachPreviewColumn(*instance, [&](const std::optional<platform::Rect>& strip) {
      painted.emplace_back(instance->currentPrintColumn, instance->view.marginLeft, instance->table->firstRowOnScreen);
      EXPECT_TRUE(strip && strip->left == instance->view.marginLeft && strip->right == strip->left + width)
          << "column " << instance->currentPrintColumn << " keeps to its strip";
    });
    return painted;
  };
  const auto& entries = instance->pages->entries;
  using Painted = std::vector<std::tuple<int, int, std::int32_t>>;
  EXPECT_EQ(columnsPainted(),
            (Painted{{1, 40, entries[0].firstRowArgument}, {2, 40 + width, entries[1].firstRowArgument}}));
  EXPECT_EQ(instance->currentPrintColumn, 0);
  EXPECT_EQ(instance->view.marginLeft, 40) << "the view is put back";
  ASSERT_TRUE(rpPreviewTurnPage(*instance, PreviewPage::Next));
  EXPECT_EQ(instance->pages->current, 2) << "the next sheet starts with the third laid-out page";
  EXPECT_EQ(columnsPainted(),
            (Painted{{1, 40, entries[2].firstRowArgument}, {2, 40 + width, entries[3].firstRowArgument}}));
  ASSERT_TRUE(rpPreviewTurnPage(*instance, PreviewPage::Prior));
  EXPECT_EQ(instance->pages->current, 0);
}

// A row taller than a page goes on in the next newspaper column: the columns of a sheet show the printed pages in
// order, and turning the sheets forward and back shows each of them once.
TEST(PrintPreview, NewspaperColumnsGoThroughThePagesOfATallRow) {
  auto instance = TallRows(u" print.columns=2", 2500, 1200);
  ASSERT_TRUE(Modify(*instance, u"recordpane.print.preview=yes"));
  RPPageTable* pages = instance->pages.get();
  ASSERT_NE(pages, nullptr);
  ASSERT_EQ(pages->entries.size(), 3u);
  ASSERT_EQ(pages->PageTotal(), 9) << "each row takes three pages";
  using Shown = std::vector<std::pair<std::int32_t, std::int32_t>>;  // entry, part
  const auto sheet = [&] {
    Shown shown;
    rpForEachPreviewColumn(*instance, [&](const std::optional<platform::Rect>&) {
      const std::int32_t entry = pages->current, part = pages->currentPart;
      shown.emplace_back(entry, part);
      EXPECT_EQ(instance->table->firstRowOnScreen, entry);
      EXPECT_EQ(instance->view.vScrollPos, pages->PartTop(*pages->Current(), part))
          << "column " << instance->currentPrintColumn << " shows page " << part + 1 << " of its row";
    });
    return shown;
  };
  Shown every;
  for (std::int32_t entry = 0; entry < 3; ++entry) {
    for (std::int32_t part = 0; part < 3; ++part) every.emplace_back(entry, part);
  }
  Shown forward, back;
  int sheets = 0;
  do {
    const Shown shown = sheet();
    forward.insert(forward.end(), shown.begin(), shown.end());
    ++sheets;
  } while (rpPreviewTurnPage(*instance, PreviewPage::Next));
  EXPECT_EQ(forward, every);
  EXPECT_EQ(sheets, 5) << "nine pages on sheets of two columns";
  do {
    const Shown shown = sheet();
    back.insert(back.begin(), shown.begin(), shown.end());
  } while (rpPreviewTurnPage(*instance, PreviewPage::Prior));
  EXPECT_EQ(back, every);
  ASSERT_TRUE(rpPreviewTurnPage(*instance, PreviewPage::Last));
  EXPECT_EQ(sheet(), (Shown{{2, 2}})) << "the last sheet holds the last page alone";
  // The thumb and a row's page find the sheet that holds the page.
  ASSERT_TRUE(rpPreviewShowPrintedPage(*instance, 3));
  EXPECT_EQ(sheet(), (Shown{{0, 2}, {1, 0}}));
  EXPECT_FALSE(rpPreviewShowPage(*instance, 1)) << "the second row starts on the sheet shown";
  ASSERT_TRUE(rpPreviewShowPage(*instance, 2));
  EXPECT_EQ(sheet(), (Shown{{2, 0}, {2, 1}}));
}

// "Last column" shows the rightmost part of the sheet and, with newspaper columns, goes on to the next sheet.
TEST(PrintPreview, LastColumnGoesOnToTheNextSheetOfNewspaperColumns) {
  for (const int columns : {1, 2}) {
    auto instance = Rows(100);
    const std::string digits = std::to_string(columns);
    ASSERT_TRUE(Modify(*instance, u"recordpane.print.columns=" + std::u16string(digits.begin(), digits.end())));
    ASSERT_TRUE(Modify(*instance, u"recordpane.print.preview=yes"));
    ASSERT_NE(instance->pages, nullptr);
    const auto count = static_cast<std::int32_t>(instance->pages->entries.size());
    RPScrollService scroll(*instance);
    EXPECT_EQ(scroll.PreviewCommand(ScrollCommand::LastColumn, 0), 0);
    EXPECT_EQ(instance->pages->current, columns == 1 ? 0 : 2) << columns << " columns";
    ASSERT_TRUE(rpPreviewTurnPage(*instance, PreviewPage::Last));
    const std::int32_t last = instance->pages->current;
    EXPECT_EQ(last, (count - 1) / columns * columns);
    scroll.PreviewCommand(ScrollCommand::LastColumn, 0);
    EXPECT_EQ(instance->pages->current, last) << "nothing after the last sheet";
  }
}

// Three rows of `definition` in print preview at `zoom` percent, painted into a 900 x 1200 raster; null when the
// preview cannot be set.
std::unique_ptr<platform::DeviceContext> PaintPreview(const char16_t* definition, int zoom) {
  auto instance = testing::WindowlessRows(definition, 3, 900, 1200);
  const std::string digits = std::to_string(zoom);
  if (!Modify(*instance, u"recordpane.print.preview=yes recordpane.print.preview.zoom=" +
                             std::u16string(digits.begin(), digits.end())))
    return nullptr;
  auto raster = platform::DeviceContext::CreateRaster(900, 1200);
  RPPaintContext context;
  context.dc = raster.get();
  context.paintRequest = {0, 0, 900, 1200};
  context.externalTarget = true;
  instance->presentation->PaintWithContext(context);
  return raster;
}

// The summary keeps to the rule of every band: its colour shows in preview only with print.preview.background, and
// it shows without objects in it.
TEST(PrintPreview, TheSummaryShowsItsColourOnlyWhenBandBackgroundsShow) {
  constexpr char16_t kColoured[] =
      uR"(release 11.5;
recordpane(units=1 print.margin.left=40 print.margin.top=40 print.margin.right=40 print.margin.bottom=40 %)
header(height=30 color="65280")
detail(height=20)
summary(height=30 color="255")
table(column=(type=long name=id dbname="t.id"))
column(name=id band=detail id=1 x="4" y="1" width="80" height="18")
)";
  for (const bool shown : {false, true}) {
    std::u16string definition = kColoured;
    definition.replace(definition.find(u'%'), 1, shown ? u"print.preview.background=yes" : u"");
    const auto raster = PaintPreview(definition.c_str(), 100);
    ASSERT_NE(raster, nullptr);
    int red = 0, green = 0;
    for (int y = 0; y < 1200; y += 2) {
      for (int x = 0; x < 900; x += 10) {
        const std::uint32_t pixel = raster->GetPixel({x, y}) & 0xFFFFFF;
        red += pixel == platform::Rgb(255, 0, 0);
        green += pixel == platform::Rgb(0, 255, 0);
      }
    }
    EXPECT_EQ(red > 0, shown) << "summary, print.preview.background " << shown;
    EXPECT_EQ(green > 0, shown) << "header, print.preview.background " << shown;
  }
}

// An object wider than its newspaper column is cut at the column's right edge, in preview as on the printed sheet:
// it never reaches into the next column (here empty: the rows fill one column).
TEST(PrintPreview, ANewspaperColumnKeepsItsObjectsInsideItsStrip) {
  constexpr char16_t kWide[] =
      uR"(release 11.5;
recordpane(units=1 print.margin.left=40 print.margin.top=40 print.margin.right=40 print.margin.bottom=40
 print.columns=2 print.columns.width=200)
detail(height=20)
table(column=(type=long name=id dbname="t.id"))
text(name=wide band=detail x="100" y="1" width="300" height="18" text="" background.mode="0" background.color="255")
)";
  for (const int zoom : {100, 50}) {
    const auto raster = PaintPreview(kWide, zoom);
    ASSERT_NE(raster, nullptr);
    int rightmost = -1;
    for (int y = 0; y < 1200; ++y)
      for (int x = 0; x < 900; ++x)
        if ((raster->GetPixel({x, y}) & 0xFFFFFF) == platform::Rgb(255, 0, 0)) rightmost = std::max(rightmost, x);
    EXPECT_EQ(rightmost, (40 + 200) * zoom / 100 - 1) << zoom << "%";
  }
}

TEST(PrintPreview, AGroupHeaderRuleOnItsLastPixelRowShowsAtEveryZoom) {
  constexpr char16_t kRuled[] =
      uR"(release 11.5;
recordpane(units=1 print.margin.left=40 print.margin.top=40 print.margin.right=40 print.margin.bottom=40)
detail(height=20)
table(column=(type=long name=id dbname="t.id"))
group(level=1 header.height=30 by=("id"))
line(name=rule band=header.1 x1="10" y1="28" x2="300" y2="28" pen.width="1" pen.color="255")
column(name=id band=detail id=1 x="4" y="1" width="80" height="18")
)";
  for (const int zoom : {100, 60, 56}) {
    const auto raster = PaintPreview(kRuled, zoom);
    ASSERT_NE(raster, nullptr);
    int red = 0;
    for (int y = 0; y < 1200; ++y)
      for (int x = 0; x < 900; x += 10) red += (raster->GetPixel({x, y}) & 0xFFFFFF) == platform::Rgb(255, 0, 0);
    EXPECT_GE(red, 3 * 290 * zoom / 100 / 10 - 3) << "three group headers, each ruled, at " << zoom << "%";
  }
}

TEST(PrintPreview, DraggingAMarginMarkerSetsThatMargin) {
  auto instance = Rows(5);
  ASSERT_TRUE(Modify(*instance, u"recordpane.print.preview=yes"));
  const RPPrintSettings& print = instance->print;
  // Units are pixels; letter paper is 816 x 1056 at 96 dpi; no rulers, no zoom; every margin starts at 40.
  const struct {
    std::int16_t mode;
    int x, y;
    std::int32_t RPPrintSettings::*margin;
    std::int32_t value;
  } cases[] = {
      {11, 99, 0, &RPPrintSettings::marginLeft, 100},
      {12, 700, 0, &RPPrintSettings::marginRight, 116},
      {13, 0, 59, &RPPrintSettings::marginTop, 60},
      {14, 0, 1000, &RPPrintSettings::marginBottom, 56},
      {11, 800, 0, &RPPrintSettings::marginLeft, 816 - 116 - 1},  // stops short of the right margin
  };
  for (const auto& c : cases) {
    rpLayoutState(*instance).pointerMode = c.mode;
    EXPECT_EQ(rpSetMarginFromDrag(*instance, c.x, c.y), 0);
    EXPECT_EQ(print.*c.margin, c.value) << c.mode << " at " << c.x << "," << c.y;
  }
  rpLayoutState(*instance).pointerMode = 0;
  const RPPrintSettings before = print;
  rpSetMarginFromDrag(*instance, 10, 10);
  EXPECT_EQ(print.marginLeft, before.marginLeft) << "no margin is dragged";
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
       1, chosen + ".prn"},
  };
  for (const Case& c : cases) {
    auto instance = Rows(20);
    std::remove(pdf.c_str());
    std::remove((chosen + ".prn").c_str());
    c.input();
    EXPECT_EQ(rpPrintToPdf(*instance, pdf, true), c.answer) << c.name;
    EXPECT_EQ(std::ifstream(pdf).good(), c.written == pdf) << c.name;
    EXPECT_EQ(std::ifstream(chosen + ".prn").good(), c.written == chosen + ".prn") << c.name;
    EXPECT_FALSE(instance->state.Has(State::Printing)) << c.name;
  }
  std::remove(pdf.c_str());
  std::remove((chosen + ".prn").c_str());
  platform::SetPromptsEnabled(false);
}

}  // namespace
}  // namespace rp

namespace rp {
namespace {

// A footer that sizes itself to one line of notes, or to six once there are more than 50 rows.
constexpr char16_t kGrowingFooter[] =
    uR"def(release 11.5;
recordpane(units=1 print.margin.left=40 print.margin.top=40 print.margin.right=40 print.margin.bottom=40)
header(height=30)
detail(height=40)
footer(height=20 height.autosize=yes)
table(column=(type=long name=id dbname="t.id"))
column(name=id band=detail id=1 x="4" y="1" width="80" height="18")
compute(name=notes band=footer x="4" y="1" width="300" height="18" height.autosize=yes
 expression="if(rowcount() > 50, 'one~r~ntwo~r~nthree~r~nfour~r~nfive~r~nsix', 'one')")
)def";

std::vector<std::int32_t> FirstRows(const RPInstance& instance) {
  std::vector<std::int32_t> first;
  if (instance.pages != nullptr)
    for (const RPPageEntry& entry : instance.pages->entries) first.push_back(entry.firstRowArgument);
  return first;
}

TEST(PrintPreview, APaginationOfThePreviewLeavesTheRowsWhatItsFooterMeasuredNowLeaves) {
  auto fresh = testing::WindowlessRows(kGrowingFooter, 70, 900, 1200);
  ASSERT_TRUE(Modify(*fresh, u"recordpane.print.preview=yes"));
  const std::vector<std::int32_t> expected = FirstRows(*fresh);
  ASSERT_GT(expected.size(), 2u);

  // Laid out with 40 rows and a footer of one line; 30 rows more make the footer six lines high.
  auto instance = testing::WindowlessRows(kGrowingFooter, 40, 900, 1200);
  ASSERT_TRUE(Modify(*instance, u"recordpane.print.preview=yes"));
  for (int r = 40; r < 70; ++r) {
    const std::int32_t row = rpAppendNewRow(*instance->table, 0);
    instance->table->primary->StoreItemAt(row, 1, r + 1);
  }
  rpPaginate(*instance);
  EXPECT_EQ(FirstRows(*instance), expected) << "the page metrics follow the footer measured for these rows";
  EXPECT_TRUE(instance->state.Has(State::PrintPreview));
  EXPECT_FALSE(instance->state.Has(State::Printing));
  EXPECT_GT(instance->laidOutHeight, 0);
}

// The zoomed fonts are truncated to whole pixels: at 55% this note would take two lines where the page has three.
TEST(PrintPreview, AZoomedPreviewMeasuresItsAutoSizingFooterAsThePrintedPage) {
  constexpr char16_t kNoted[] =
      uR"(release 11.5;
recordpane(units=1 print.margin.left=40 print.margin.top=40 print.margin.right=40 print.margin.bottom=40)
detail(height=20)
footer(height=24 height.autosize=yes)
table(column=(type=long name=id dbname="t.id"))
column(name=id band=detail id=1 x="4" y="1" width="80" height="18")
compute(name=note band=footer x="10" y="4" width="160" height="17" height.autosize=yes font.face="Liberation Sans"
 font.height="-9" expression="'Page 1 of 6 with a footer note long enough to wrap onto lines'")
)";
  const auto footer = [&](const char16_t* zoom) {
    auto instance = testing::WindowlessRows(kNoted, 5, 900, 1200);
    EXPECT_TRUE(
        Modify(*instance, std::u16string(u"recordpane.print.preview=yes recordpane.print.preview.zoom=") + zoom));
    rpPaginate(*instance);
    return instance->footer->computedHeight;
  };
  const std::int32_t printed = footer(u"100");
  EXPECT_GT(printed, 40) << "three lines";
  EXPECT_EQ(footer(u"55"), printed);
}

TEST(PrintPreview, TheScreenShowsAnAutoSizingFooterAsTallAsItsRowsMakeIt) {
  // The rows get what the header (and its separator) and the footer leave, in whole rows of 40.
  const auto area = [](std::int32_t footer) { return (300 - 31 - footer) / 40 * 40; };
  auto instance = testing::WindowlessRows(kGrowingFooter, 60, 400, 300);
  EXPECT_EQ(instance->view.detailAreaHeight, area(20)) << "as declared before the footer is measured";
  rpPaintPrepareView(*instance, 400, 300);
  const std::int32_t grown = instance->footer->computedHeight;
  EXPECT_GT(grown, 80) << "six lines of notes";
  EXPECT_EQ(instance->view.detailAreaHeight, area(grown));
  // Fewer rows: one line of notes again.
  rpResetRows(*instance->table);
  for (int r = 0; r < 10; ++r) {
    const std::int32_t row = rpAppendNewRow(*instance->table, 0);
    instance->table->primary->StoreItemAt(row, 1, r + 1);
  }
  rpPaintPrepareView(*instance, 400, 300);
  EXPECT_LT(instance->footer->computedHeight, 40);
  EXPECT_EQ(instance->view.detailAreaHeight, area(std::max(instance->footer->computedHeight, 20)));
}

TEST(PrintPreview, AZoomedPreviewBreaksItsTextAgainstTheUnzoomedScreenWhenTheSwitchAsks) {
  struct Case {
    bool preview;
    std::int16_t zoom;
    int lineBreakSwitch;
    int dpi;  // of the context the text breaks against during the paint; 0: none
  };
  const Case cases[] = {
      {true, 200, 1, 48}, {true, 50, 1, 192}, {true, 100, 1, 0}, {true, 0, 1, 0}, {true, 200, 0, 0}, {false, 200, 1, 0},
  };
  for (const Case& c : cases) {
    auto instance = Rows(3);
    if (c.preview) instance->state.Set(State::PrintPreview);
    instance->previewZoom = c.zoom;
    {
      const RPPreviewReferenceScope reference(*instance, c.lineBreakSwitch);
      const platform::DeviceContext* dc = rpLineBreakContext(*instance);
      EXPECT_EQ(dc != nullptr ? dc->DpiY() : 0, c.dpi) << c.preview << " " << c.zoom << " " << c.lineBreakSwitch;
    }
    EXPECT_EQ(rpLineBreakContext(*instance), nullptr) << "released after the paint";
  }
  // A context held already (a pagination run's) stays as it is.
  auto instance = Rows(3);
  instance->state.Set(State::PrintPreview);
  instance->previewZoom = 200;
  rpRetakeScreenContext(*instance);
  const platform::DeviceContext* held = rpLineBreakContext(*instance);
  ASSERT_NE(held, nullptr);
  {
    const RPPreviewReferenceScope reference(*instance, 1);
    EXPECT_EQ(rpLineBreakContext(*instance), held);
  }
  EXPECT_EQ(rpLineBreakContext(*instance), held);
  rpReleaseScreenContext(*instance);
}

// A zoomed font is truncated to whole pixels, so at 75% this text fits on one line where the unzoomed page, whose
// rows were laid out for two, breaks it. With the switch the zoomed page breaks it as the unzoomed one did.
TEST(PrintPreview, AZoomedPreviewWithTheSwitchBreaksAutoSizedTextWhereItsLayoutBrokeIt) {
  constexpr char16_t kWrapped[] =
      uR"(release 11.5;
recordpane(units=1 print.margin.left=40 print.margin.top=40 print.margin.right=40 print.margin.bottom=40)
detail(height=22 height.autosize=yes)
table(column=(type=long name=id dbname="t.id"))
compute(name=note band=detail x="30" y="2" width="400" height="18" height.autosize=yes font.face="Liberation Sans"
 font.height="-10" expression="'Row013 kappa lambda gamma alpha lambda lambda zeta theta End013'")
)";
  const auto inkRows = [&](int lineBreakSwitch) {
    auto instance = testing::WindowlessRows(kWrapped, 3, 900, 1200);
    EXPECT_TRUE(Modify(*instance, u"recordpane.print.preview=yes recordpane.print.preview.zoom=75"));
    auto raster = platform::DeviceContext::CreateRaster(900, 1200);
    RPPaintContext context;
    context.dc = raster.get();
    context.paintRequest = {0, 0, 900, 1200};
    context.externalTarget = true;
    {
      const RPPreviewReferenceScope reference(*instance, lineBreakSwitch);
      instance->presentation->PaintWithContext(context);
    }
    int rows = 0;
    for (int y = 0; y < 1200; ++y) {
      bool ink = false;
      for (int x = 60; x < 400 && !ink; ++x) {
        const std::uint32_t pixel = raster->GetPixel({x, y});
        ink = (pixel & 0xFF) < 128 && ((pixel >> 8) & 0xFF) < 128 && ((pixel >> 16) & 0xFF) < 128;
      }
      rows += ink;
    }
    return rows;
  };
  const int oneLine = inkRows(0), asLaidOut = inkRows(1);
  EXPECT_GT(oneLine, 0);
  EXPECT_GT(asLaidOut, oneLine * 3 / 2) << "two lines in each of the three rows, as the rows were laid out";
}

// The rows of a zoomed preview are laid out as the printed page and scaled to the zoom: an auto-sized column and the
// text that slides up under it keep the printed line spacing, scaled, so the text ends inside its row at every zoom
// (with the zoomed font's own line height, whole pixels, the rows of many lines ran out of room and the last line
// of the sliding text was cut).
TEST(PrintPreview, AZoomedPreviewKeepsTheTextThatSlidesUpUnderAnAutoSizedColumnInItsRow) {
  constexpr char16_t kSliding[] =
      uR"def(release 11.5;
recordpane(units=1 print.margin.left=40 print.margin.top=40 print.margin.right=40 print.margin.bottom=40)
detail(height=40 height.autosize=yes)
table(column=(type=long name=id dbname="t.id") column=(type=char(300) name=note dbname="t.note"))
column(name=above band=detail id=2 x="40" y="2" width="150" height="14" height.autosize=yes font.face="Liberation Sans" font.height="-10")
text(name=below band=detail x="40" y="20" width="120" height="14" height.autosize=yes slideup=directlyabove font.face="Liberation Sans" font.height="-10"
 text="Under it, a text that slides up and wraps over a second and a third line")
compute(name=last band=detail x="200" y="20" width="120" height="14" height.autosize=yes slideup=allabove font.face="Liberation Serif" font.height="-9"
 expression="'Row ' + string(id) + ' slides up under both and wraps over lines'")
)def";
  constexpr int kRows = 12;
  for (const int zoom : {50, 55, 60, 65, 70, 75, 80, 85, 90, 100}) {
    auto instance = testing::WindowlessRows(kSliding, kRows, 900, 1200);
    for (int r = 0; r < kRows; ++r) {
      std::u16string note = u"Row";
      for (int k = 0; k < r * 3; ++k) note += u" wording";
      instance->table->primary->StoreItemAt(r, 2, TextRef(note));
    }
    ASSERT_TRUE(Modify(*instance, u"recordpane.print.preview=yes recordpane.print.preview.zoom=" +
                                      runtime::Utf8ToUtf16(std::to_string(zoom))));
    rpPaintPrepareView(*instance, 900, 1200);
    for (const char16_t* name : {u"above", u"below", u"last"}) {
      RPObjectRecord* object = instance->presentation->LookupRecord(name);
      ASSERT_NE(object, nullptr);
      for (int row = 0; row < kRows; ++row) {
        const RPSlidingObject slides;
        const RPRowPlacement placement = rpPaintRowPlacement(*instance, row);
        EXPECT_LE(rpObjectBox(*instance, *object, row).Bottom(), placement.height)
            << runtime::Utf16ToUtf8(name) << ", row " << row << " at " << zoom << "%";
      }
    }
  }
}

}  // namespace
}  // namespace rp
