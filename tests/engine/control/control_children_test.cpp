// The control object's own input handling and child windows: the mouse wheel with its remainder and the Ctrl zoom,
// the hover cancel, the split-pane children that follow the style, the query-sort line and the transaction reset.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/api/engine_fixture.h"
#include "engine/control/recordpane_ctrl.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/nested_report.h"
#include "engine/data/table_record.h"
#include "engine/gobs/object_record.h"
#include "platform/window/message_queue.h"
#include "recordpane/control.h"
#include "recordpane/messages.h"
#include "support/compile_fixture.h"

namespace rp::testing {
namespace {

using platform::LParam;
using platform::WParam;

// The 20-pixel detail height is what the view heights in the tests are measured against: a view of
// 100 pixels shows five rows, one of 20 shows a single row.
constexpr std::string_view kDefinition = R"(release 11.5;
recordpane(units=1)
detail(height=20)
table(column=(type=long name=a dbname="a"))
)";

// Gives each test one compiled instance with a live control, and sits in front of the control's
// window procedure to record the scroll requests it receives.
class ControlChildren : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Compiled compiled = Compile(kDefinition);
    ASSERT_TRUE(compiled.instance) << compiled.error;
    // The plain pointer is taken before the move below, since compiled.instance no longer holds
    // the instance afterwards.
    instance = compiled.instance.get();
    handles.push_back(AdoptInstance(std::move(compiled.instance)));
    control = NewControl(*instance);
    ASSERT_TRUE(control);
    ctrl = instance->control.get();
    // Five rows of 20 pixels show: more lines than a notch scrolls.
    instance->view.detailAreaHeight = 100;
    // Every scroll request that reaches the control, by its scroll code.
    previous =
        platform::SetWindowProc(control, [this](platform::Hwnd window, unsigned message, WParam wParam, LParam lParam) {
          // The scroll code is the low word of wParam; the high word, where a thumb position
          // travels, is left out of the record.
          if (message == platform::WM_VSCROLL) {
            scrolls.push_back(static_cast<int>(platform::LoWord(wParam)));
          }
          // The message always goes on, so the control still acts on what is recorded. The
          // previous procedure is read through this on each call, because the member gets its
          // value only once SetWindowProc has returned.
          return platform::CallWindowProc(previous, window, message, wParam, lParam);
        });
  }

  // The rotation travels as a signed 16-bit value in the high word, the keys in the low word. The
  // two casts keep the sign bits: -120 is sent as 65416.
  void Wheel(int rotation, unsigned keys = 0) {
    platform::SendMessage(control, platform::WM_MOUSEWHEEL,
                          platform::MakeWParam(keys, static_cast<std::uint16_t>(static_cast<std::int16_t>(rotation))),
                          0);
  }
  // A property without an answer becomes "(none)", so the comparison fails with a readable text
  // instead of reading an empty optional.
  std::string Describe(std::string_view property) { return A(rpDescribe(control, U(property)).value_or(u"(none)")); }

  RPInstance* instance = nullptr;
  platform::Hwnd control;
  RPRecordpaneCtrl* ctrl = nullptr;
  platform::WindowProc previous;
  std::vector<int> scrolls;
};

constexpr int kUp = platform::SB_LINEUP, kDown = platform::SB_LINEDOWN;

TEST_F(ControlChildren, WheelNotchesScrollByLinesAndKeepThePartBelowANotch) {
  const struct {
    std::vector<int> rotations;
    std::vector<int> expected;
    int remainder;
  } cases[] = {
      {{120}, {kUp, kUp, kUp}, 0},
      {{-120}, {kDown, kDown, kDown}, 0},
      {{60}, {}, 60},
      {{60, 60}, {kUp, kUp, kUp}, 0},  // two half notches make one
      {{-60, -90}, {kDown, kDown, kDown}, -30},
      {{60, -120}, {}, -60},  // a turn back eats the half notch
      {{240}, {kUp, kUp, kUp, kUp, kUp, kUp}, 0},
  };
  // A notch is 120 and asks for three lines; what is left over stays with its sign. For -60 and
  // -90 the sum is -150: one notch down, three requests, and -30 remains.
  for (const auto& c : cases) {
    scrolls.clear();
    // This drops the remainder as well as the hover. Otherwise the 60 left by the third case would
    // turn the next case's 60 and 60 into 180 and leave 60 instead of 0.
    ctrl->CancelHoverTimer();
    for (const int rotation : c.rotations) {
      Wheel(rotation);
    }
    EXPECT_EQ(scrolls, c.expected) << c.rotations.front();
    EXPECT_EQ(ctrl->WheelRemainder(), c.remainder) << c.rotations.front();
  }
}

TEST_F(ControlChildren, InputBetweenHalfNotchesDropsTheRemainderAndEndsAPendingHover) {
  const std::uintptr_t timer = platform::SetTimer(control, 77, 1000);
  ASSERT_EQ(timer, 77u);
  ctrl->SetHoverPending(timer);
  Wheel(60);
  platform::SendMessage(control, platform::WM_LBUTTONDOWN, 0, 0);
  EXPECT_EQ(ctrl->WheelRemainder(), 0);
  // KillTimer answers false when the timer no longer exists, so this call checks that it was
  // already gone.
  EXPECT_FALSE(platform::KillTimer(control, timer)) << "the hover's timer was killed by the click";
  // If the first 60 still counted, this would complete a notch of 120 and scroll; the empty list
  // shows that it starts from 0 again.
  Wheel(60);
  EXPECT_TRUE(scrolls.empty());
}

TEST_F(ControlChildren, PageScrollingTakesOneRequestPerNotch) {
  const std::vector<int> pages{platform::SB_PAGEUP, platform::SB_PAGEUP, platform::SB_PAGEDOWN};
  instance->state3.Set(State3::ScrollByPage);
  // 240 is two notches and gives two page-up requests, -120 is one notch and gives one page-down.
  Wheel(240);
  Wheel(-120);
  EXPECT_EQ(scrolls, pages);
  // Without the setting, a view of fewer lines than a notch scrolls by pages too.
  scrolls.clear();
  instance->state3.Clear(State3::ScrollByPage);
  // Only one 20-pixel row fits now, fewer than the three lines of a notch, so the same turns must
  // give the same page requests with the flag cleared.
  instance->view.detailAreaHeight = 20;
  Wheel(240);
  Wheel(-120);
  EXPECT_EQ(scrolls, pages);
}

TEST_F(ControlChildren, CtrlWheelZoomsTheViewOrThePreviewByTenPercent) {
  Wheel(120, platform::MK_CONTROL);
  EXPECT_EQ(Describe("recordpane.zoom"), "110");
  // Two steps back from 110 pass 100 and end at 90.
  Wheel(-120, platform::MK_CONTROL);
  Wheel(-120, platform::MK_CONTROL);
  EXPECT_EQ(Describe("recordpane.zoom"), "90");
  // From here the same wheel input must reach the preview's zoom, while the view's own zoom stays
  // at the 90 set above.
  instance->state.Set(State::PrintPreview);
  Wheel(30, platform::MK_CONTROL);  // any forward turn is a step
  EXPECT_EQ(Describe("recordpane.print.preview.zoom"), "110");
  EXPECT_EQ(Describe("recordpane.zoom"), "90");
  EXPECT_TRUE(scrolls.empty()) << "zooming scrolls nothing";
  // The turn of 30 was used up by the zoom step; kept as a remainder, it would add to the next
  // plain wheel turn.
  EXPECT_EQ(ctrl->WheelRemainder(), 0);
}

TEST_F(ControlChildren, TheSplitPaneChildrenFollowTheStyle) {
  const std::uint32_t base = instance->style.Bits();
  const std::uint32_t split =
      static_cast<std::uint32_t>(InstanceStyle::SplitPanes) | static_cast<std::uint32_t>(InstanceStyle::SplitHScroll);
  const std::uint32_t vertical = static_cast<std::uint32_t>(InstanceStyle::SplitVScroll);
  // Writes one digit for each child id in rising order, 1 when the window exists, so one string
  // compares the whole set of five ids.
  const auto children = [&] {
    std::string present;
    for (int id = kFirstPaneBarId; id <= kCornerId; ++id) {
      present += platform::GetDlgItem(control, id) ? '1' : '0';
    }
    return present;
  };
  // The cases run in order on one control, so each also tests the change from the one before: the
  // third must remove the two children that the vertical bit added in the second.
  const struct {
    std::uint32_t style;
    const char* expected;
  } cases[] = {
      {base | split, "11010"},  // two bars and the separator
      {base | split | vertical, "11111"},
      {base | split, "11010"},
      {base | static_cast<std::uint32_t>(InstanceStyle::SplitHScroll), "00000"},  // not without split panes
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rpStyleChange(H(control), c.style), 0);
    EXPECT_EQ(children(), c.expected) << std::hex << c.style;
  }
  instance->view.splitX = 120;
  // The last case left the control without split panes. They are turned on again first, so that
  // the change to base really takes them away while a split position is set.
  EXPECT_EQ(rpStyleChange(H(control), base | split), 0);
  EXPECT_EQ(rpStyleChange(H(control), base), 0);
  EXPECT_EQ(instance->view.splitX, 0) << "without split panes there is no split";
  EXPECT_FALSE(ctrl->SplitPanes().splitCursor);
  // A handle of 0 names no control and is answered with -5, while a change that went through
  // answers 0.
  EXPECT_EQ(rpStyleChange(0, base), -5);
}

TEST_F(ControlChildren, TheQuerySortLineMakesItsChildrenOnceEach) {
  // The static child and list-box classes are registered with the control's: the line's children are made.
  EXPECT_NE(ctrl->CreateQuerySortControls(), -1);
  EXPECT_TRUE(platform::GetDlgItem(control, kQuerySortEditId));
  EXPECT_TRUE(ctrl->QuerySortWindows().list);
  // The edit child already exists at this point, so the second call must cope with its own earlier
  // windows and still not answer -1.
  EXPECT_NE(ctrl->CreateQuerySortControls(), -1);
  EXPECT_TRUE(platform::GetDlgItem(control, kQuerySortEditId)) << "a second line replaces the first";
}

TEST_F(ControlChildren, ResetTransLetsGoOnlyOfTheTableOwnTransaction) {
  // These addresses belong to no object. The test needs just two different values, and handling
  // the message may compare them but must not follow them.
  auto* own = reinterpret_cast<RPTransaction*>(0x1000);
  auto* other = reinterpret_cast<RPTransaction*>(0x2000);
  instance->table->hostTransaction = own;
  instance->table->activeTransaction = own;
  // The answer is 0 whether or not the transaction matched, so only the table's fields show if it
  // was let go.
  EXPECT_EQ(platform::SendMessage(control, RPM_RESETTRANS, 0, reinterpret_cast<LParam>(other)), 0);
  EXPECT_EQ(instance->table->hostTransaction, own);
  EXPECT_EQ(platform::SendMessage(control, RPM_RESETTRANS, 0, reinterpret_cast<LParam>(own)), 0);
  EXPECT_EQ(instance->table->hostTransaction, nullptr);
  EXPECT_EQ(instance->table->activeTransaction, nullptr);
}

TEST_F(ControlChildren, ResetTransReachesTheNestedChildrenOfACompositeThatWorkOnIt) {
  // Compiles one more instance, hands its ownership over through AdoptInstance and returns a plain
  // pointer, through which the test sets and reads the table's transaction.
  const auto adopt = [&] {
    Compiled compiled = Compile(kDefinition);
    RPInstance* made = compiled.instance.get();
    handles.push_back(AdoptInstance(std::move(compiled.instance)));
    return made;
  };
  RPInstance& child = *adopt();
  RPInstance& bystander = *adopt();
  auto* transaction = reinterpret_cast<RPTransaction*>(0x1000);
  auto* other = reinterpret_cast<RPTransaction*>(0x2000);
  child.table->hostTransaction = transaction;
  bystander.table->hostTransaction = other;
  // Rows 0 and 1 must exist before nested entries are made for them; the answers 1 and 2 confirm
  // the two inserts.
  ASSERT_EQ(instance->presentation->InsertRow(0, 0, 0), 1);
  ASSERT_EQ(instance->presentation->InsertRow(0, 0, 0), 2);
  RPObjectRecord report;
  report.kind = ObjectKind::Report;
  // The child is shared by the rows of its report object; another report's child works on another transaction.
  for (std::int32_t row : {0, 1}) {
    rpMakeNestedRowEntry(*instance, 0, row, NestedBand::Detail, child)->report = &report;
  }
  // Row 1 already has the child's entry under 0, so the bystander is entered under 1 and both stay
  // reachable.
  rpMakeNestedRowEntry(*instance, 1, 1, NestedBand::Detail, bystander)->report = &report;
  const auto reset = [&] { platform::SendMessage(control, RPM_RESETTRANS, 0, reinterpret_cast<LParam>(transaction)); };
  // The nested entries are complete, but the instance is not yet a composite, so this first reset
  // must leave the child's transaction alone.
  reset();
  EXPECT_EQ(child.table->hostTransaction, transaction) << "only a composite reaches its nested children";
  instance->presentationStyle = PresentationStyle::Composite;
  instance->state2.Set(State2::HasNestedReports);
  reset();
  EXPECT_EQ(child.table->hostTransaction, nullptr);
  // The bystander hangs on the same composite and is spared only because its transaction is not
  // the one named in the message.
  EXPECT_EQ(bystander.table->hostTransaction, other);
}

}  // namespace
}  // namespace rp::testing
