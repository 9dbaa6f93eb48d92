// The graph's property sheet, driven by injected input while it runs: its pages change only the working copy (the
// preview follows), an apply copies the page's settings into the edited graph, and Cancel keeps what was applied.

#include "engine/graph/graph_sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "graph_pages_fixture.h"
#include "platform/controls/combo_box_control.h"
#include "platform/controls/edit_messages.h"
#include "platform/controls/property_sheet.h"
#include "platform/window/input.h"
#include "platform/window/keys.h"
#include "platform/window/message_box.h"
#include "platform/window/messages.h"
#include "platform/window/window_scroll_bars.h"
#include "platform/window/window_system.h"
#include "recordpane/graph.h"

namespace rp::testing {
namespace {

using platform::Hwnd;

constexpr int kTypeList = 1557, kPreview = 1547, kGapEdit = 1528, kDepthEdit = 1619, kTitleEdit = 1529,
              kLegendCombo = 1517, kSeriesSortCombo = 1554, kPerspectiveBar = 1616, kElevationBar = 1614;

class GraphSheet : public GraphPagesFixture {
 protected:
  GraphSheet() { valueStep = 10.0; }

  // The host's graph-dialog record, with the graph and the text kind at their places.
  std::vector<unsigned char> DialogRecord(std::int32_t textKind = 0) const {
    std::vector<unsigned char> record(BGR_DIALOG_REQUEST_SIZE, 0);
    std::memcpy(record.data() + BGR_DIALOG_GRAPH_OFFSET, &graph, sizeof graph);
    std::memcpy(record.data() + BGR_DIALOG_TEXT_KIND_OFFSET, &textKind, sizeof textKind);
    return record;
  }

  static BGRGraphHandle Working() {
    const BGRDialogPageState* state = bgrPageState(Page());
    return state != nullptr ? state->working : nullptr;
  }
  static void Click(Hwnd window) {
    const platform::Rect box = platform::GetWindowRect(window);
    const platform::Point centre{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    platform::InjectMouseMove(centre);
    platform::InjectMouseButton(platform::MouseButton::Left, true, centre);
    platform::InjectMouseButton(platform::MouseButton::Left, false, centre);
  }
  static void AltKey(unsigned letter) {
    platform::InjectKey(platform::VK_MENU, true);
    Press(letter);
    platform::InjectKey(platform::VK_MENU, false);
  }
  // The preview's pixels as the sheet shows them.
  static std::vector<platform::Colour> PreviewPixels() {
    platform::UpdateWindow(Sheet());
    std::vector<platform::Colour> pixels;
    platform::DeviceContext* buffer = platform::BackBuffer(Sheet());
    if (buffer == nullptr) return pixels;
    const platform::Rect sheet = platform::GetWindowRect(Sheet());
    const platform::Rect preview = platform::GetWindowRect(Control(kPreview));
    for (int y = preview.top; y < preview.bottom; y += 2) {
      for (int x = preview.left; x < preview.right; x += 2) {
        pixels.push_back(buffer->GetPixel({x - sheet.left, y - sheet.top}));
      }
    }
    return pixels;
  }
};

TEST_F(GraphSheet, ATypeChangeShowsInThePreviewAndReachesTheGraphOnlyWhenApplied) {
  std::vector<platform::Colour> before, after;
  std::int32_t workingType = -1, editedWhileEditing = -1, editedAfterApply = -1;
  bool gapEnabled = true, legendEnabled = false;
  Hwnd focusAfterApply;
  std::int32_t kindAfterRight = -1, workingBeforeCancel = -1;
  Then([&] {
    before = PreviewPixels();
    ASSERT_EQ(platform::GetFocus(), Control(kTypeList));
    Press(platform::VK_RIGHT, 2);  // Column, Line, Pie
    Then([&] {
      after = PreviewPixels();
      workingType = BGR_GetGraphType(Working());
      editedWhileEditing = BGR_GetGraphType(graph);
      gapEnabled = platform::IsWindowEnabled(Control(kGapEdit));
      legendEnabled = platform::IsWindowEnabled(Control(kLegendCombo));
      Snapshot(Sheet(), "graph_sheet_graph_page_pie");
      AltKey('A');  // Apply
      Then([&] {
        editedAfterApply = BGR_GetGraphType(graph);
        focusAfterApply = platform::GetFocus();
        // A pie has no axis pages: from the Graph tab the arrow goes on to the Text tab. (The axis and Text pages
        // are driven in this same sheet by their own tests.)
        platform::SetFocus(platform::GetDlgItem(Sheet(), platform::kSheetTabsId));
        Press(platform::VK_RIGHT);
        Then([&] {
          const BGRDialogPageState* shown = bgrPageState(Page());
          kindAfterRight = shown != nullptr ? shown->kind : -1;
          Press(platform::VK_LEFT);
          Then([&] {
            platform::SetFocus(Control(kTypeList));
            Press(platform::VK_LEFT);  // Line, in the working copy only
            Then([&] {
              workingBeforeCancel = BGR_GetGraphType(Working());
              Press(platform::VK_ESCAPE);
            });
          });
        });
      });
    });
  });
  std::vector<unsigned char> record = DialogRecord();
  EXPECT_EQ(BGR_GraphDefDlg(static_cast<RPHwnd>(parent.ToParam()), record.data()), 0);
  EXPECT_EQ(workingType, 12);
  EXPECT_EQ(editedWhileEditing, 6) << "the edited graph changed before the apply";
  ASSERT_FALSE(before.empty());
  EXPECT_NE(before, after) << "the preview did not follow the type";
  EXPECT_FALSE(gapEnabled);
  EXPECT_TRUE(legendEnabled);
  EXPECT_EQ(editedAfterApply, 12);
  EXPECT_TRUE(focusAfterApply) << "the apply left the focus nowhere";
  EXPECT_EQ(kindAfterRight, bgr_page_kind::kTitle) << "an axis tab of the pie could be chosen";
  EXPECT_EQ(workingBeforeCancel, 11);
  EXPECT_EQ(BGR_GetGraphType(graph), 12) << "Cancel took back what was applied";
  EXPECT_TRUE(boxes.empty());
}

// The share of the preview's pixels that are coloured (neither white, black nor grey): the columns or wedges of
// the plot, and the legend's keys.
double ColouredShare(const std::vector<platform::Colour>& pixels) {
  if (pixels.empty()) return 0.0;
  std::size_t coloured = 0;
  for (const platform::Colour c : pixels) {
    const int r = static_cast<int>(c & 0xFF), g = static_cast<int>((c >> 8) & 0xFF), b = static_cast<int>(c >> 16);
    if (std::max({r, g, b}) - std::min({r, g, b}) > 80) ++coloured;
  }
  return static_cast<double>(coloured) / static_cast<double>(pixels.size());
}

// A graph as a graph object gives it: larger than the preview, its texts in fixed sizes, twelve months of three
// series. The preview is a miniature of the whole graph, plot included: the columns, and after a change to Pie the
// wedges, fill a good part of it, where texts as large as on the graph itself would leave the plot a sliver (the
// columns a dark blob, the pie its legend alone).
TEST_F(GraphSheet, ThePreviewShowsThePlotOfAGraphLargerThanItself) {
  BGR_DestroyGraph(graph);
  graph = BGR_CreateGraph(nullptr, nullptr, static_cast<RPHwnd>(parent.ToParam()), 620, 400);
  ASSERT_NE(graph, nullptr);
  const std::array<std::u16string, 3> branches = {u"Altstadt", u"Nordstadt", u"Südhafen"};
  const std::array<std::u16string, 12> months = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                                 u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
  for (int s = 0; s < 3; ++s) {
    ASSERT_EQ(BGR_CreateSeries(graph, T(branches[static_cast<std::size_t>(s)]), 0), s + 1);
    for (std::size_t m = 0; m < months.size(); ++m) {
      ASSERT_GT(BGR_InsertItem(graph, s + 1, 0, 1500.0 + 800.0 * s + 10.0 * static_cast<double>(m), T(months[m])), 0);
    }
  }
  const std::u16string title = u"Revenue by branch";
  BGR_SetTitle(graph, T(title));
  BGR_SetLegend(graph, 2);
  for (std::int32_t kind = 1; kind <= 9; ++kind) BGR_SetFontHeight(graph, kind, kind == 1 ? -16 : -12);
  double columns = 0, wedges = 0;
  Then([&] {
    columns = ColouredShare(PreviewPixels());
    Snapshot(Sheet(), "graph_sheet_preview_column");
    Press(platform::VK_RIGHT, 2);  // Column, Line, Pie
    Then([&] {
      wedges = ColouredShare(PreviewPixels());
      Snapshot(Sheet(), "graph_sheet_preview_pie");
      Press(platform::VK_ESCAPE);
    });
  });
  std::vector<unsigned char> record = DialogRecord();
  BGR_GraphDefDlg(static_cast<RPHwnd>(parent.ToParam()), record.data());
  EXPECT_GT(columns, 0.05) << "the columns do not show";
  EXPECT_GT(wedges, 0.12) << "the pie does not show";
}

TEST_F(GraphSheet, ABurstOfBadEntriesShowsOneErrorAndApplyTakesNothing) {
  const std::u16string title(reinterpret_cast<const char16_t*>(BGR_GetTitle(graph)));
  std::int32_t workingGap = -1;
  std::size_t boxesAfterBurst = 0;
  Then([&] {
    // Two edits left with bad entries before the first error can be shown.
    for (const auto& [id, text] : {std::pair{kGapEdit, u"1000"}, std::pair{kDepthEdit, u"5"}}) {
      platform::SetWindowText(Control(id), text);
      platform::SendMessage(Control(id), platform::EM_SETMODIFY, 1);
      platform::SetFocus(Control(id));
    }
    platform::SetFocus(Control(kTitleEdit));
    Then([&] {
      boxesAfterBurst = boxes.size();
      workingGap = BGR_GetGap(Working());
      Type(kGapEdit, u"abc");
      Then([&] {
        platform::SetFocus(Control(kTitleEdit));
        platform::SetWindowText(Control(kTitleEdit), u"Umsatz");
        AltKey('A');  // refused: the gap is no number
        Then([] { Press(platform::VK_ESCAPE); });
      });
    });
  });
  std::vector<unsigned char> record = DialogRecord();
  EXPECT_EQ(BGR_GraphDefDlg(static_cast<RPHwnd>(parent.ToParam()), record.data()), 0);
  ASSERT_EQ(boxesAfterBurst, 1u) << "a burst of focus changes showed more than one error";
  EXPECT_EQ(boxes[0], u"Entry '1000' not valid!\n\nGap must be a whole percentage.");
  EXPECT_EQ(workingGap, 999) << "the clamped gap is stored and still reported";
  ASSERT_GE(boxes.size(), 2u);
  EXPECT_EQ(boxes[1], u"Entry 'abc' not valid!\n\nGap must be a whole percentage.");
  EXPECT_EQ(BGR_GetGap(graph), 100) << "a refused apply changed the graph";
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(BGR_GetTitle(graph))), title);
}

TEST_F(GraphSheet, TheViewBarsStoreWhatTheSettersKeep) {
  // Elevation line up at -90 asks for -95 and stays at -90; the perspective bar is upside down.
  ASSERT_EQ(BGR_SetGraphType(graph, 7), 0);  // 3D Column
  ASSERT_EQ(BGR_SetElevation(graph, -90), 0);
  std::int32_t elevation = 0, perspective = 0, perspectiveAfterLineUp = 0;
  int elevationBar = 0, perspectiveBar = 0;
  Then([&] {
    const Hwnd page = Page();
    const auto scroll = [&](int id, unsigned request, int thumb = 0) {
      platform::SendMessage(page, platform::WM_VSCROLL,
                            platform::MakeWParam(request, static_cast<std::uint16_t>(thumb)),
                            static_cast<platform::LParam>(Control(id).ToParam()));
    };
    scroll(kElevationBar, platform::SB_LINEUP);
    elevation = BGR_GetElevation(Working());
    elevationBar = platform::GetScrollPos(Control(kElevationBar), platform::SB_CTL);
    scroll(kPerspectiveBar, platform::SB_THUMBPOSITION, 30);
    perspective = BGR_GetPerspective(Working());
    scroll(kPerspectiveBar, platform::SB_LINEUP);
    perspectiveAfterLineUp = BGR_GetPerspective(Working());
    perspectiveBar = platform::GetScrollPos(Control(kPerspectiveBar), platform::SB_CTL);
    Snapshot(Sheet(), "graph_sheet_graph_page_3d");
    Press(platform::VK_RETURN);  // OK
  });
  std::vector<unsigned char> record = DialogRecord();
  EXPECT_EQ(BGR_GraphDefDlg(static_cast<RPHwnd>(parent.ToParam()), record.data()), 1);
  EXPECT_EQ(elevation, -90);
  EXPECT_EQ(elevationBar, -90);
  EXPECT_EQ(perspective, 70);
  EXPECT_EQ(perspectiveAfterLineUp, 71);
  EXPECT_EQ(perspectiveBar, 29);
  EXPECT_EQ(BGR_GetPerspective(graph), 71) << "OK applied the view";
}

int g_applyCalls = 0;
intptr_t g_applyArgument = 0;
void Applied(intptr_t argument) {
  ++g_applyCalls;
  g_applyArgument = argument;
}

TEST_F(GraphSheet, AHostsOwnSheetAppliesThroughThePageDescriptionsAndCallsBack) {
  // An empty graph: the working copy shows test data, the edited graph stays empty.
  BGRGraphHandle empty = BGR_CreateGraph(nullptr, nullptr, static_cast<RPHwnd>(parent.ToParam()), 300, 200);
  ASSERT_NE(empty, nullptr);
  BGRPropertyPageRequest request{};
  request.graph = empty;
  request.startKind = BGR_SHEET_START_GRAPH;
  request.applyCallback = &Applied;
  request.callbackArg = 41;
  ASSERT_EQ(BGR_GetPropertyPages(&request), 0);
  EXPECT_GT(BGR_GetSeriesCount(request.workingGraph), 0);
  EXPECT_EQ(BGR_GetSeriesCount(empty), 0);
  EXPECT_EQ(request.startPage, 0);

  platform::PropertySheetHeader header;
  header.owner = parent;
  header.caption = u"Graph";
  for (int i = 0; i < request.pageCount; ++i) header.pages.push_back(bgrPlatformPage(request.pages[i]));
  std::u16string titles;
  for (const auto& page : header.pages) titles += page.title + u"|";
  g_applyCalls = 0;
  Then([&] {
    platform::SetFocus(Control(kSeriesSortCombo));
    Press(platform::VK_END);  // Descending
    Then([] { Press(platform::VK_RETURN); });
  });
  EXPECT_EQ(platform::PropertySheet(header), 1);
  EXPECT_EQ(titles, u"Graph|Series Axis|Category Axis|Value Axis|Text|");
  EXPECT_EQ(request.applied, 1);
  EXPECT_EQ(g_applyCalls, 1);
  EXPECT_EQ(g_applyArgument, 41);
  std::int32_t sort = -1;
  ASSERT_EQ(BGR_GetSeriesSort(empty, &sort), 0);
  EXPECT_EQ(sort, 2);
  EXPECT_EQ(BGR_FreePropertyPages(&request), 0);
  EXPECT_EQ(request.workingGraph, nullptr);
  BGR_DestroyGraph(empty);
}

TEST_F(GraphSheet, TheDialogsRefuseAStartTheyHaveNoPageFor) {
  // Text kinds outside 1-9 show nothing; a text kind opens the Text page.
  for (const std::int32_t kind : {0, 10}) {
    std::vector<unsigned char> record = DialogRecord(kind);
    EXPECT_EQ(BGR_GraphTextDlg(static_cast<RPHwnd>(parent.ToParam()), record.data()), -1) << kind;
  }
  std::u16string caption;
  Then([&] {
    caption = platform::GetWindowText(Sheet());
    Press(platform::VK_ESCAPE);
  });
  std::vector<unsigned char> record = DialogRecord(8);
  EXPECT_EQ(BGR_GraphTextDlg(static_cast<RPHwnd>(parent.ToParam()), record.data()), 0);
  EXPECT_EQ(caption, u"Text");
  const std::int32_t axis = 3;
  std::memcpy(record.data() + BGR_DIALOG_AXIS_OFFSET, &axis, sizeof axis);
  EXPECT_EQ(BGR_GraphAXDlg(static_cast<RPHwnd>(parent.ToParam()), record.data()), -1);
}

TEST_F(GraphSheet, TheChildWindowCallbackLeavesStaticsAlone) {
  const Hwnd label = platform::CreateWindowEx(0, u"Static", u"Label", platform::WS_CHILD, 0, 0, 50, 10, parent);
  const Hwnd edit = platform::CreateWindowEx(0, u"edit", u"", platform::WS_CHILD, 0, 20, 50, 10, parent);
  for (const Hwnd child : {label, edit}) {
    EXPECT_EQ(BGR_EnableChildWindowProc(static_cast<RPHwnd>(child.ToParam()), 0), 1);
  }
  EXPECT_TRUE(platform::IsWindowEnabled(label));
  EXPECT_FALSE(platform::IsWindowEnabled(edit));
  EXPECT_EQ(BGR_EnableChildWindowProc(static_cast<RPHwnd>(edit.ToParam()), 7), 1);
  EXPECT_TRUE(platform::IsWindowEnabled(edit));
}

}  // namespace
}  // namespace rp::testing
