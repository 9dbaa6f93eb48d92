// The axis pages of the graph's property sheet, driven inside the running sheet: which controls a graph's family
// allows, what the lists offer, the entry errors of bad bounds and numbers, and an apply that copies one axis.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graph/axis.h"
#include "graph_pages_fixture.h"
#include "platform/controls/button_control.h"
#include "platform/controls/static_control.h"

namespace rp::testing {
namespace {

constexpr int kLabel = 1710, kAutoScale = 1712, kScale = 1713, kMaximum = 1715, kMinimum = 1716, kRoundTo = 1717,
              kMajorDivs = 1721, kMajorTic = 1722, kDropLines = 1723, kMinorDivs = 1731, kFrame = 1743,
              kShadeBackEdge = 1745, kRoundToUnit = 1795, kDataType = 1796, kLabelEvery = 1797;
constexpr int kSeriesPage = 1, kCategoryPage = 2, kValuePage = 3;

class AxisPage : public GraphPagesFixture {};

// The controls of the shown page that lie outside it or on one another (group boxes frame others and are left out).
std::vector<std::string> CrowdedControls(platform::Hwnd page) {
  std::vector<std::pair<int, platform::Rect>> placed;
  const platform::Rect area = platform::GetClientRect(page);
  std::vector<std::string> faults;
  platform::DeviceContext* dc = platform::GetDC(page);
  const auto* font = reinterpret_cast<const platform::Font*>(platform::SendMessage(page, platform::WM_GETFONT));
  if (dc == nullptr || font == nullptr) return {"no font"};
  dc->SelectFont(platform::Font::Create(font->Description()));
  for (platform::Hwnd child = platform::GetWindow(page, platform::GW_CHILD); child;
       child = platform::GetWindow(child, platform::GW_HWNDNEXT)) {
    const int id = platform::GetDlgCtrlID(child);
    const platform::Rect r = platform::MapWindowRect(platform::Hwnd(), page, platform::GetWindowRect(child));
    if (r.left < area.left || r.top < area.top || r.right > area.right || r.bottom > area.bottom) {
      faults.push_back("outside: " + std::to_string(id));
    }
    const auto style = static_cast<std::uint32_t>(platform::GetWindowLongPtr(child, platform::GWL_STYLE));
    if ((style & 0xF) == platform::BS_GROUPBOX && platform::GetClassName(child) == platform::kButtonClassName) {
      continue;
    }
    for (const auto& [other, o] : placed) {
      if (r.left < o.right && o.left < r.right && r.top < o.bottom && o.top < r.bottom) {
        faults.push_back(std::to_string(other) + " on " + std::to_string(id));
      }
    }
    placed.emplace_back(id, r);
    // A label shows its whole text.
    if (platform::GetClassName(child) == platform::kStaticClassName &&
        (style & platform::SS_TYPEMASK) == platform::SS_LEFTNOWORDWRAP) {
      std::u16string text = platform::GetWindowText(child);
      std::erase(text, u'&');
      if (dc->GetTextExtent(text).cx > r.right - r.left) faults.push_back("cut: " + std::to_string(id));
    }
  }
  platform::ReleaseDC(page, dc);
  return faults;
}

TEST_F(AxisPage, AMinimumAboveTheMaximumIsOneEntryErrorAndNothingIsApplied) {
  ASSERT_EQ(BGR_SetAxisAutoScale(graph, 2, 0), 0);
  const double low = 0, high = 500;
  ASSERT_EQ(BGR_SetAxisMinMaxVal(graph, 2, &low, &high), 0);
  std::u16string shownMinimum, shownMaximum;
  bool boundsEnabled = false;
  double workingMinimum = -1;
  Then([&] {
    shownMinimum = Text(kMinimum);
    shownMaximum = Text(kMaximum);
    boundsEnabled = Enabled(kMinimum) && Enabled(kMaximum);
    Type(kMinimum, u"900");
    Then([&] {
      // The focus leaves the edit and Apply follows at once: one entry error for the two.
      platform::SetFocus(Control(kMaximum));
      PressApply();
      Then([&] {
        workingMinimum = Working()->Axis(2)->min;
        Snapshot(Sheet(), "graph_value_axis_page");
        PressCancel();
      });
    });
  });
  EXPECT_EQ(RunSheet(bgr_page_kind::kValueAxis), 0);
  EXPECT_EQ(shownMinimum, u"0");
  EXPECT_EQ(shownMaximum, u"500");
  EXPECT_TRUE(boundsEnabled);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], u"Entry '900' not valid!\n\nMinimum Value must be a valid value less than Maximum Value.");
  EXPECT_EQ(workingMinimum, 0.0);
  EXPECT_EQ(BGR_GetAxisMinVal(graph, 2), 0.0);
  EXPECT_EQ(BGR_GetAxisMaxVal(graph, 2), 500.0);
}

TEST_F(AxisPage, TheFamilyAndTheAxisDecideWhichControlsAreUsable) {
  struct Shown {
    bool label, autoScale, dataType, scale, majorDivs, dropLines, frame, shade;
  };
  const struct {
    BGRGraphType type;
    int page;
    Shown expected;
  } cases[] = {
      // A pie: every axis page is disabled.
      {BGRGraphType::Pie, kValuePage, {false, false, false, false, false, false, false, false}},
      {BGRGraphType::Pie, kCategoryPage, {false, false, false, false, false, false, false, false}},
      // A flat column graph: the series axis is not there; the value axis has no drop lines, frame or shading.
      {BGRGraphType::Column, kSeriesPage, {false, false, false, false, false, false, false, false}},
      {BGRGraphType::Column, kValuePage, {true, true, true, true, true, false, false, false}},
      {BGRGraphType::Column, kCategoryPage, {true, false, true, false, false, false, false, false}},
      // A three-dimensional area graph: drop lines, the frame and the back edge's shade.
      {BGRGraphType::Area3D, kValuePage, {true, true, true, true, true, true, true, true}},
      {BGRGraphType::Area3D, kSeriesPage, {true, false, false, false, false, false, true, true}},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(BGR_SetGraphType(graph, static_cast<std::int32_t>(c.type)) >= 0, true);
    Shown seen{};
    Then([&] {
      seen = {Enabled(kLabel),     Enabled(kAutoScale), Enabled(kDataType), Enabled(kScale),
              Enabled(kMajorDivs), Enabled(kDropLines), Enabled(kFrame),    Enabled(kShadeBackEdge)};
      PressCancel();
    });
    RunSheet(c.page);
    const auto row = [](const Shown& s) {
      return std::vector<bool>{s.label, s.autoScale, s.dataType, s.scale, s.majorDivs, s.dropLines, s.frame, s.shade};
    };
    EXPECT_EQ(row(seen), row(c.expected)) << "type " << static_cast<std::int32_t>(c.type) << " page " << c.page;
  }
}

TEST_F(AxisPage, AutomaticScalingHidesTheTypedBoundsAndGivesThemBack) {
  std::vector<std::u16string> units;
  bool unitsEnabled = true, emptyWhileAuto = false, roundToEnabled = false;
  std::u16string minimumBack, maximumBack;
  bool editsBack = false;
  Then([&] {
    units = Entries(kRoundToUnit);
    // Off, bounds typed, on again, off again.
    platform::SendMessage(Control(kAutoScale), platform::BM_CLICK);
    unitsEnabled = Enabled(kRoundToUnit);
    Type(kMinimum, u"0");
    Then([&] {
      Type(kMaximum, u"500");
      Then([&] {
        platform::SetFocus(Control(kLabel));
        platform::SendMessage(Control(kAutoScale), platform::BM_CLICK);
        emptyWhileAuto = Text(kMinimum).empty() && Text(kMaximum).empty() && !Enabled(kMinimum);
        roundToEnabled = Enabled(kRoundTo);
        platform::SendMessage(Control(kAutoScale), platform::BM_CLICK);
        minimumBack = Text(kMinimum);
        maximumBack = Text(kMaximum);
        editsBack = Enabled(kMinimum) && Enabled(kMaximum);
        PressCancel();
      });
    });
  });
  RunSheet(bgr_page_kind::kValueAxis);
  EXPECT_EQ(units, std::vector<std::u16string>{u"Units"});
  EXPECT_FALSE(unitsEnabled);
  EXPECT_TRUE(emptyWhileAuto);
  EXPECT_TRUE(roundToEnabled);
  EXPECT_EQ(minimumBack, u"0");
  EXPECT_EQ(maximumBack, u"500");
  EXPECT_TRUE(editsBack);
  EXPECT_TRUE(boxes.empty());
  // Cancel: the edited graph kept its automatic scaling.
  EXPECT_EQ(BGR_GetAxisAutoScale(graph, 2), 1);
}

TEST_F(AxisPage, ADateAxisOffersCalendarUnitsEndingWithDefault) {
  ASSERT_EQ(BGR_SetGraphType(graph, static_cast<std::int32_t>(BGRGraphType::Scatter)) >= 0, true);
  std::vector<std::u16string> types, units;
  std::u16string selected;
  bool unitsEnabled = false;
  Then([&] {
    types = Entries(kDataType);
    Choose(kDataType, u"Date");
    units = Entries(kRoundToUnit);
    unitsEnabled = Enabled(kRoundToUnit);
    selected = platform::GetWindowText(Control(kRoundToUnit));
    Snapshot(Sheet(), "graph_category_axis_page");
    PressCancel();
  });
  RunSheet(bgr_page_kind::kCategoryAxis);
  // No texts on the category axis of a scatter graph.
  EXPECT_EQ(types, (std::vector<std::u16string>{u"Number", u"Date", u"Time", u"DateTime"}));
  EXPECT_EQ(units, (std::vector<std::u16string>{u"Years", u"Months", u"Days", u"Default"}));
  EXPECT_EQ(selected, u"Default");
  EXPECT_TRUE(unitsEnabled);
}

TEST_F(AxisPage, AfterATypeChangeTheBoundsFollowTheEditedGraphsFamily) {
  // The working copy becomes a scatter graph before the category page is first shown; the edited graph stays a
  // column graph. The lists follow the working copy; a new data type shows bounds only as the edited graph has them.
  std::vector<std::u16string> types;
  std::u16string minimum = u"?";
  bool unitsEnabled = true;
  Then([&] {
    ASSERT_GE(Working()->SetType(BGRGraphType::Scatter), 0);
    ShowPage(kCategoryPage);
    types = Entries(kDataType);
    Choose(kDataType, u"Date");
    minimum = Text(kMinimum);
    unitsEnabled = Enabled(kRoundToUnit);
    PressCancel();
  });
  RunSheet(bgr_page_kind::kGraph);
  EXPECT_EQ(types, (std::vector<std::u16string>{u"Number", u"Date", u"Time", u"DateTime"}));
  EXPECT_EQ(minimum, u"");
  EXPECT_FALSE(unitsEnabled);
  EXPECT_EQ(BGR_GetGraphType(graph), static_cast<std::int32_t>(BGRGraphType::Column));
}

TEST_F(AxisPage, ApplyCopiesOnlyThisAxisAndRefusesASignedCount) {
  const std::u16string valueTitle = FromHost(BGR_GetAxisLabel(graph, 2));
  // A text axis without automatic scaling has no bounds to check: its empty bound edits are no bad entry.
  ASSERT_EQ(BGR_SetAxisAutoScale(graph, 1, 0), 0);
  std::u16string errorBeforeFix;
  Then([&] {
    Type(kLabel, u"Monat");
    Then([&] {
      Choose(kMajorTic, u"Inside");
      Type(kLabelEvery, u"-3");
      Then([&] {
        PressApply();
        Then([&] {
          errorBeforeFix = boxes.empty() ? u"" : boxes.back();
          Type(kLabelEvery, u"2");
          Then([&] {
            PressApply();
            Then([&] { PressCancel(); });
          });
        });
      });
    });
  });
  RunSheet(bgr_page_kind::kCategoryAxis);
  EXPECT_EQ(errorBeforeFix, u"Entry '-3' not valid!");
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(FromHost(BGR_GetAxisLabel(graph, 1)), u"Monat");
  EXPECT_EQ(BGR_GetAxisMajorTic(graph, 1), 1);
  std::uint16_t every = 0;
  BGR_GetAxisLabelEveryN(graph, 1, &every);
  EXPECT_EQ(every, 2);
  // The other axes are as they were; Cancel after the apply keeps it.
  EXPECT_EQ(FromHost(BGR_GetAxisLabel(graph, 2)), valueTitle);
  EXPECT_EQ(BGR_GetAxisMajorTic(graph, 2), 2);
}

}  // namespace
}  // namespace rp::testing

namespace rp::testing {
namespace {

TEST_F(AxisPage, EveryControlOfTheAxisAndTextPagesHasItsOwnPlaceWithinThePage) {
  // The text page shares the sheet's width and is laid out the same way.
  for (const int kind : {bgr_page_kind::kValueAxis, bgr_page_kind::kTitle}) {
    std::vector<std::string> faults = {"not shown"};
    Then([&] {
      faults = CrowdedControls(platform::GetParent(Control(kind == bgr_page_kind::kTitle ? 1921 : kLabel)));
      PressCancel();
    });
    EXPECT_EQ(RunSheet(kind), 0);
    EXPECT_EQ(faults, std::vector<std::string>{}) << "page kind " << kind;
  }
}

}  // namespace
}  // namespace rp::testing
