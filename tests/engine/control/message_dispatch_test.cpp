#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/api/engine_fixture.h"
#include "engine/control/engine_startup.h"
#include "engine/control/recordpane_ctrl.h"
#include "engine/control/scroll/scroll_service.h"
#include "engine/control/shown_control_fixture.h"
#include "engine/control/win_proc.h"
#include "engine/core/host_events.h"
#include "engine/data/regroup.h"
#include "engine/data/table_record.h"
#include "engine/expr/aggregate_cache.h"
#include "engine/gobs/object_record.h"
#include "engine/layout/layout_state.h"
#include "engine/layout/rows_on_screen.h"
#include "platform/draw/device_context.h"
#include "platform/window/clock.h"
#include "platform/window/paint.h"
#include "platform/window/window_system.h"
#include "recordpane/control.h"
#include "recordpane/messages.h"
#include "recordpane/recordpane.h"
#include "recordpane/rows.h"
#include "runtime/files/text_encoding.h"

namespace rp::testing {
namespace {

using platform::LParam;
using platform::LResult;
using platform::WParam;

int g_calls = 0;
void Callback(std::uint64_t, unsigned, std::uintptr_t, std::intptr_t, void*, std::uintptr_t) {
  ++g_calls;
}

class MessageDispatch : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    instance = &NewInstance(&handle);
    control = NewControl(*instance);
    ASSERT_TRUE(control);
  }
  LResult Send(unsigned message, WParam wParam = 0, LParam lParam = 0) {
    return platform::SendMessage(control, message, wParam, lParam);
  }

  InstanceHandle handle = 0;
  RPInstance* instance = nullptr;
  platform::Hwnd control;
};

TEST_F(MessageDispatch, StandardAndCustomMessagesAnswerAsTheInterfaceSays) {
  struct Case {
    unsigned message;
    WParam wParam;
    LParam lParam;
    LResult expected;
  };
  const Case cases[] = {
      {platform::WM_GETDLGCODE, 0, 0, 7},  // arrows, Tab and all keys
      {platform::WM_ERASEBKGND, 0, 0, 1},  // erases nothing
      {platform::WM_CLOSE, 0, 0, 0},
      {platform::WM_QUERYENDSESSION, 0, 0, 1},
      {platform::WM_GETMINMAXINFO, 0, 0, 0},
      {RPM_NOOP316, 0, 0, -1},
      {RPM_GETCLICKEDROW, 0, 0, -1},
      {RPM_GETCLICKEDCOLUMN, 0, 0, 0},
      {RPM_ISCLICKEDFLAGCOLUMN, 0, 0, 0},
      {RPM_ISCHILDSTYLE, 0, 0, 0},
      {RPM_GETSYSKEY, 0, 0, 0},
      {RPM_GETTABLEWORD333, 0, 0, 0},  // no table: no columns
      {RPM_GETEDITHWND, 0, 0, 0},
      {RPM_CANCELPRINT, 0, 0, -1},  // not printing
      {RPM_ISOBJECTNAMED, 0, 0, 0},
      {RPM_SETCHARSIZE, 0, 0, 0},
      {RPM_OLEDEACTIVATE, 0, 0, 0},
      // Without a table the data operations refuse, never report success.
      {RPM_RETRIEVE, 0, 0, -1},
      {RPM_ROWCOUNT, 0, 0, -1},
      {RPM_SETSORT, 0, 0, -1},
      {RPM_UPDATE, 0, 0, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Send(c.message, c.wParam, c.lParam), c.expected) << std::hex << "message 0x" << c.message;
  }
  EXPECT_TRUE(platform::IsWindow(control)) << "WM_CLOSE never destroys the window";
}

TEST_F(MessageDispatch, TheClickedColumnAndItsFlagComeFromTheTable) {
  instance->table = std::make_unique<RPTableRecord>();
  instance->table->columns.resize(3);
  RPObjectRecord column;
  column.kind = ObjectKind::Column;
  instance->table->columns[2].columnObject = &column;
  instance->table->columns[2].number = 2;
  instance->table->columns[2].flagsA.Set(ColumnFlagA::BinaryHex);
  rpCtrlFromWindow(control)->SetClicked(4, &column);
  EXPECT_EQ(Send(RPM_GETCLICKEDROW), 4);
  EXPECT_EQ(Send(RPM_GETCLICKEDCOLUMN), 2);
  EXPECT_EQ(Send(RPM_ISCLICKEDFLAGCOLUMN), 1);
  EXPECT_EQ(Send(RPM_GETTABLEWORD333), 2);
  // A right button the host does not want clears the click.
  ASSERT_EQ(rpSetEventFlags(H(control), 0, 0, nullptr), 0);
  Send(platform::WM_RBUTTONDOWN);
  EXPECT_EQ(Send(RPM_GETCLICKEDROW), -1);
  EXPECT_EQ(Send(RPM_GETCLICKEDCOLUMN), 0);
  instance->table.reset();
}

TEST_F(MessageDispatch, GetText340CutsToTheBufferAndAnswersTheCounterPlusOne) {
  RPRecordpaneCtrl* ctrl = rpCtrlFromWindow(control);
  ctrl->SetObjectText(u"abcdef");
  ctrl->objectCounter = 41;
  char16_t buffer[4] = {u'x', u'x', u'x', u'x'};
  EXPECT_EQ(Send(RPM_GETTEXT340, 1, reinterpret_cast<LParam>(buffer)), 42);
  EXPECT_EQ(buffer[0], 0) << "a size of 1 writes only the terminator";
  EXPECT_EQ(buffer[1], u'x');
  EXPECT_EQ(Send(RPM_GETTEXT340, 4, reinterpret_cast<LParam>(buffer)), 42);
  EXPECT_EQ(std::u16string(buffer), u"abc");
  EXPECT_EQ(Send(RPM_GETTEXT340, 4, 0), 42) << "no buffer: nothing written";
}

TEST_F(MessageDispatch, TheEventCallbackTakesEventsWhenThereIsNoParentToNotify) {
  g_calls = 0;
  ASSERT_EQ(Send(RPM_SETEVENTCALLBACK, 0, reinterpret_cast<LParam>(&Callback)), 0);
  instance->events.noParentNotification = true;
  EXPECT_EQ(Send(platform::WM_NCHITTEST), platform::DefWindowProc(control, platform::WM_NCHITTEST, 0, 0));
  EXPECT_EQ(g_calls, 1);
  EXPECT_TRUE(events.empty());
}

TEST_F(MessageDispatch, AHandledSystemKeySwallowsTheNextSystemCommandOnly) {
  std::int32_t sysKeyDuringEvent = -1;
  onEvent = [&](unsigned code) {
    if (code == static_cast<unsigned>(HostEvent::SystemKey)) {
      sysKeyDuringEvent = static_cast<std::int32_t>(Send(RPM_GETSYSKEY));
      rpSetRC(H(control), 1, nullptr);
    }
  };
  EXPECT_EQ(Send(platform::WM_SYSCHAR, u'q'), 0);
  EXPECT_EQ(sysKeyDuringEvent, u'q');
  EXPECT_EQ(Send(RPM_GETSYSKEY), 0) << "only while the event runs";
  EXPECT_EQ(Send(platform::WM_SYSCOMMAND, platform::SC_KEYMENU), 0);
  EXPECT_EQ(Send(platform::WM_SYSCOMMAND, platform::SC_KEYMENU),
            platform::DefWindowProc(control, platform::WM_SYSCOMMAND, platform::SC_KEYMENU, 0));
}

TEST_F(MessageDispatch, AKeyTheHostHandlesEndsTheMessage) {
  onEvent = [&](unsigned code) {
    if (code == static_cast<unsigned>(HostEvent::KeyDown)) {
      rpSetRC(H(control), 1, nullptr);
    }
  };
  EXPECT_EQ(Send(platform::WM_KEYDOWN, 0x41), 1);
  EXPECT_EQ(rpCtrlFromWindow(control)->LastKey(), 0x41u);
  onEvent = nullptr;
  EXPECT_EQ(Send(platform::WM_KEYDOWN, 0x42), 0);
}

TEST_F(MessageDispatch, AWindowlessObjectsWindowHandlesOnlyItsOwnMessages) {
  instance->style.Set(InstanceStyle::Windowless);
  EXPECT_EQ(Send(platform::WM_ERASEBKGND), platform::DefWindowProc(control, platform::WM_ERASEBKGND, 0, 0));
  EXPECT_EQ(Send(platform::WM_GETDLGCODE), 0);
  EXPECT_EQ(Send(RPM_NOOP316), -1);
  EXPECT_EQ(Send(RPM_GETCLICKEDROW), -1);
}

TEST_F(MessageDispatch, ObjectTimersAreKilledOnTheirFirstTick) {
  RPRecordpaneCtrl* ctrl = rpCtrlFromWindow(control);
  ctrl->ObjectTimers().push_back({});
  EXPECT_EQ(Send(platform::WM_TIMER, kFirstObjectTimerId), 0);
  EXPECT_TRUE(ctrl->ObjectTimers()[0].fired);
  EXPECT_TRUE(ctrl->ObjectTimers()[0].redrawn);
}

class ClockTimer : public ShownControlFixture {
 protected:
  void TearDown() override {
    EngineFixture::TearDown();
    platform::SetClock(nullptr);
  }
};

class InsertMessages : public ShownControlFixture {
 protected:
  static constexpr std::string_view kGrouped = R"def(release 11.5;
recordpane(units=1)
detail(height=20)
table(column=(type=long name=a dbname="t.a" initial="1") column=(type=long name=b dbname="t.b" initial="3"))
group(level=1 header.height=20 trailer.height=20 by=("a"))
column(band=detail id=1 x="0" y="0" width="100" height="20" name=a)
compute(name=total band=trailer.1 x="0" y="0" width="100" height="20" expression="sum(b for group 1)")
)def";

  std::string Describe(std::u16string_view request) {
    const std::u16string text(request);
    RPChar* answer = ::rpDescribe(H(control), reinterpret_cast<const RPChar*>(text.c_str()));
    std::string out;
    for (const RPChar* c = answer; c != nullptr && *c != 0; ++c) out.push_back(static_cast<char>(*c));
    rpStgFree(answer);
    return out;
  }
  // The rows on screen and the scroll range as a layout from scratch gives them.
  struct Shown {
    std::int32_t first, last, scrollMax;
  };
  Shown Afresh() {
    rpComputeVisibleRows(*instance);
    RPScrollService(*instance).UpdateScrollBars();
    return {instance->table->firstRowOnScreen, instance->table->lastRowOnScreen, instance->view.vScrollMax};
  }
};

// Rows inserted by message are laid out once, before the next message of another kind or the next export: what
// that finds (the rows on screen, the scroll range, the area to paint, the groups' sums) stands as after every
// insert.
TEST_F(InsertMessages, TheNextMessageFindsTheRowsAsInserted) {
  OpenShown(kGrouped, 300, 100, 0);
  platform::ValidateRect(control, nullptr);
  for (int i = 0; i < 12; ++i) ASSERT_EQ(platform::SendMessage(control, RPM_INSERTROW, 0, 0), i + 1);
  platform::Rect stale;
  EXPECT_TRUE(platform::GetUpdateRect(control, stale)) << "the new rows are painted";
  EXPECT_EQ(platform::SendMessage(control, RPM_ROWCOUNT), 12);
  const RPTableRecord& table = *instance->table;
  const Shown seen{table.firstRowOnScreen, table.lastRowOnScreen, instance->view.vScrollMax};
  EXPECT_EQ(seen.first, 0);
  EXPECT_GE(seen.last, 1);
  EXPECT_LT(seen.last, 11);
  EXPECT_GT(seen.scrollMax, 0) << "twelve rows do not fit";
  const Shown fresh = Afresh();
  EXPECT_EQ(seen.first, fresh.first);
  EXPECT_EQ(seen.last, fresh.last);
  EXPECT_EQ(seen.scrollMax, fresh.scrollMax);
  EXPECT_EQ(instance->presentation->DescribeRequest(u"evaluate('sum(b for group 1)', 12)"), u"36");
}

TEST_F(InsertMessages, AnExportAfterInsertsFindsTheRowsLaidOut) {
  OpenShown(kGrouped, 300, 100, 0);
  for (int i = 0; i < 12; ++i) ASSERT_EQ(platform::SendMessage(control, RPM_INSERTROW, 0, 0), i + 1);
  const std::string last = Describe(u"recordpane.lastrowonpage");
  const Shown fresh = Afresh();
  ASSERT_GE(fresh.last, 1);
  EXPECT_EQ(last, std::to_string(fresh.last + 1));
  EXPECT_EQ(Describe(u"recordpane.firstrowonpage"), "1");
}

// While redraw is off a host's inserts and item exports are a burst: nothing is laid out or summed row by row;
// switching redraw on brings the rows and the sums up to date at once.
TEST_F(InsertMessages, WithRedrawOffABurstWaitsForRedraw) {
  OpenShown(kGrouped, 300, 100, 0);
  const RPAggregateCache& sums = rpInstanceAggregates(*instance);
  platform::SendMessage(control, platform::WM_SETREDRAW, 0, 0);
  const std::int64_t before = sums.Recomputes();
  for (std::int32_t i = 0; i < 12; ++i) {
    ASSERT_EQ(platform::SendMessage(control, RPM_INSERTROW, 0, 0), i + 1);
    const std::int32_t group = i / 4;
    ASSERT_EQ(rpSetItemLong(H(control), i + 1, 1, &group), 0);
  }
  EXPECT_EQ(sums.Recomputes(), before);
  platform::SendMessage(control, platform::WM_SETREDRAW, 1, 0);
  const RPTableRecord& table = *instance->table;
  const Shown seen{table.firstRowOnScreen, table.lastRowOnScreen, instance->view.vScrollMax};
  const Shown fresh = Afresh();
  EXPECT_EQ(seen.last, fresh.last);
  EXPECT_EQ(seen.scrollMax, fresh.scrollMax);
  EXPECT_GT(fresh.scrollMax, 0);
  EXPECT_EQ(instance->presentation->DescribeRequest(u"evaluate('sum(b for group 1)', 12)"), u"12");
}

// With redraw on, a host's inserts each followed by stores, and its deletes, are laid out and summed when the rows
// are next read, not after every change: the paint that follows shows what a layout from scratch shows, with the
// groups, their sums, the rows on screen, the scroll range and the current cell's editor in the same places.
TEST_F(InsertMessages, StoresAndDeletesByTheHostAreLaidOutOnceAndPaintedAsAfresh) {
  OpenShown(R"def(release 11.5;
recordpane(units=1)
detail(height=20)
table(column=(type=long name=a dbname="t.a" initial="1") column=(type=long name=b dbname="t.b" initial="3"))
group(level=1 header.height=20 trailer.height=20 by=("a"))
column(band=detail id=1 x="0" y="0" width="100" height="20" name=a tabsequence=10)
compute(name=total band=trailer.1 x="0" y="0" width="100" height="20" expression="sum(b for group 1)")
)def",
            300, 200, 0);
  platform::SetFocus(control);
  platform::UpdateWindow(control);
  const RPAggregateCache& sums = rpInstanceAggregates(*instance);
  const std::int64_t recomputes = sums.Recomputes();
  const std::uint32_t layouts = rpLayoutState(*instance).rows.Version();
  for (std::int32_t i = 0; i < 40; ++i) {
    ASSERT_EQ(platform::SendMessage(control, RPM_INSERTROW, 0, 0), i + 1);
    const std::int32_t group = i / 4, value = i;
    ASSERT_EQ(rpSetItemLong(H(control), i + 1, 1, &group), 0);
    ASSERT_EQ(rpSetItemLong(H(control), i + 1, 2, &value), 0);
    // The current cell stays on its data (the value 8), its editor with it.
    if (i == 8) {
      ASSERT_EQ(rpSetCurrentRowCol(H(control), 9, 1), 0);
    }
  }
  // From the top, the end and the middle: groups empty, shrink and join.
  for (const std::int32_t row : {1, 1, 1, 1, 2, 35, 34, 20, 19, 18, 17, 29, 28, 27}) {
    ASSERT_EQ(platform::SendMessage(control, RPM_DELETEROW, 0, row), 1) << row;
  }
  platform::UpdateWindow(control);
  // Read only by the call that made the cell current and by the paint: a few times, not after each of the 94
  // changes.
  EXPECT_LE(sums.Recomputes() - recomputes, 4) << "the sums are computed when read";
  EXPECT_LE(rpLayoutState(*instance).rows.Version() - layouts, 8u) << "the rows are laid out when read";
  ASSERT_EQ(platform::SendMessage(control, RPM_ROWCOUNT, 0, 0), 26);

  const RPTableRecord& table = *instance->table;
  const Shown seen{table.firstRowOnScreen, table.lastRowOnScreen, instance->view.vScrollMax};
  EXPECT_EQ(table.currentRow, 3);
  const platform::Hwnd editor = instance->edit.currentEditor;
  ASSERT_TRUE(editor);
  const platform::Rect placed = platform::GetWindowRect(editor);
  const auto picture = [&] {
    std::vector<platform::Colour> pixels;
    const platform::DeviceContext* buffer = platform::BackBuffer(parent);
    for (int y = 0; buffer != nullptr && y < 200; ++y)
      for (int x = 0; x < 300; ++x) pixels.push_back(buffer->GetPixel({x, y}));
    return pixels;
  };
  const std::vector<platform::Colour> painted = picture();
  ASSERT_FALSE(painted.empty());
  EXPECT_NE(std::count(painted.begin(), painted.end(), painted.front()), std::ssize(painted)) << "rows were painted";
  // Left of the values 0 to 39 in groups of four: 4, 6 to 20, 25 to 34.
  for (const auto& [row, sum] : {std::pair{1, u"17"}, {16, u"20"}, {17, u"78"}, {26, u"99"}}) {
    const std::u16string request =
        u"evaluate('sum(b for group 1)', " + runtime::Utf8ToUtf16(std::to_string(row)) + u")";
    EXPECT_EQ(instance->presentation->DescribeRequest(request), sum) << row;
  }

  // The same rows from scratch.
  rpRegroupNow(*instance);
  rpInvalidateLayout(*instance);
  const Shown fresh = Afresh();
  EXPECT_EQ(seen.first, fresh.first);
  EXPECT_EQ(seen.last, fresh.last);
  EXPECT_EQ(seen.scrollMax, fresh.scrollMax);
  platform::InvalidateRect(control, nullptr, true);
  platform::UpdateWindow(control);
  EXPECT_TRUE(picture() == painted) << "the paint after the changes shows what a fresh layout shows";
  EXPECT_EQ(platform::GetWindowRect(editor), placed);
}

TEST_F(ClockTimer, ObjectsThatShowTheClockAreRedrawnAtMostOncePerInterval) {
  auto clock = std::make_shared<platform::ManualClock>(5000);
  platform::SetClock(clock);
  OpenShown(R"def(release 11.5;
recordpane(units=1 timer_interval=1000)
detail(height=20)
table(column=(type=long name=a dbname="t.a"))
compute(name=stamp band=detail x="0" y="0" width="100" height="16" expression="string(now())")
)def",
            300, 100, 2);
  const auto tick = [&](std::uint32_t ms) {
    clock->Advance(ms);
    platform::UpdateWindow(control);
    platform::SendMessage(control, platform::WM_TIMER, kObjectTimerId, 0);
    platform::Rect stale;
    return platform::GetUpdateRect(control, stale);
  };
  EXPECT_TRUE(tick(0)) << "the first tick redraws";
  EXPECT_FALSE(tick(400)) << "within the interval";
  EXPECT_TRUE(tick(700));
}

TEST_F(ClockTimer, TheControlTimerRunsForAnIntervalOrForObjectsThatShowTheClock) {
  const struct Case {
    std::string_view interval;  // the recordpane clause's timer_interval, when given
    bool clock;                 // a compute shows now()
    std::uint32_t period;       // when timer 1 first comes due; 0: never
  } cases[] = {
      {"", true, 60000},  // no interval: clock objects tick every minute
      {"timer_interval=0", true, 60000},
      {"timer_interval=1000", true, 1000},
      {"timer_interval=90000", false, 60000},  // at most a minute
      {"", false, 0},                          // nothing depends on the time: no timer
  };
  for (const Case& c : cases) {
    auto clock = std::make_shared<platform::ManualClock>(5000);
    platform::SetClock(clock);
    const std::string compute = c.clock ? "compute(name=stamp band=detail x=\"0\" y=\"0\" width=\"100\" "
                                          "height=\"16\" expression=\"string(now())\")\n"
                                        : "";
    OpenShown("release 11.5;\nrecordpane(units=1 " + std::string(c.interval) +
                  ")\ndetail(height=20)\ntable(column=(type=long name=a dbname=\"t.a\"))\n" + compute,
              300, 100, 1);
    const auto due = [&](std::uint32_t ms) {
      clock->Advance(ms);
      bool fired = false;
      platform::Msg msg;
      while (platform::PeekMessage(msg, control, platform::WM_TIMER, platform::WM_TIMER, platform::PM_REMOVE)) {
        fired = fired || msg.wParam == kObjectTimerId;
      }
      return fired;
    };
    const std::uint32_t period = c.period != 0 ? c.period : 120000;
    EXPECT_FALSE(due(period - 1)) << c.interval << " " << c.clock;
    EXPECT_EQ(due(1), c.period != 0) << c.interval << " " << c.clock;
    platform::DestroyWindow(control);
  }
}

using StatementMessages = ShownControlFixture;

TEST_F(StatementMessages, TheSelectIsReadAndReplacedThroughTheControl) {
  OpenShown("release 11.5;\ntable(column=(type=long name=id dbname=\"item.id\") retrieve=\"select id from item\")\n",
            200, 100, 0);
  std::uint16_t* text = nullptr;
  ASSERT_EQ(platform::SendMessage(control, RPM_GETSQLSELECT, 0, reinterpret_cast<LParam>(&text)), 0);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(text)), u"select id from item");
  rpStgFree(text);
  const std::u16string replaced = u"select id from item where id > 2";
  EXPECT_EQ(platform::SendMessage(control, RPM_SETSQLSELECT, 0, reinterpret_cast<LParam>(replaced.c_str())), 1)
      << "without an update table the text is only stored";
  ASSERT_EQ(platform::SendMessage(control, RPM_GETSQLSELECT, 0, reinterpret_cast<LParam>(&text)), 0);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(text)), replaced);
  rpStgFree(text);
  EXPECT_EQ(platform::SendMessage(control, RPM_SETSQLSELECT, 0, 0), -1);
}

TEST_F(MessageDispatch, RedrawSwitchesTheWindowAndTheInstanceTogether) {
  // Off defers recomputes; on catches up. The instance mark and the window's drawing follow each switch.
  const struct {
    WParam on;
    bool redrawOff;
  } steps[] = {{0, true}, {0, true}, {1, false}, {0, true}, {1, false}};
  for (const auto& step : steps) {
    Send(platform::WM_SETREDRAW, step.on);
    EXPECT_EQ(instance->state.Has(State::RedrawOff), step.redrawOff) << step.on;
    EXPECT_EQ(platform::IsDrawingEnabled(control), !step.redrawOff) << step.on;
  }
}

TEST_F(MessageDispatch, AFreedObjectLeavesItsWindowWithoutLink) {
  ASSERT_EQ(rpFree(O(handle)), 1);
  EXPECT_EQ(platform::GetWindowLongPtr(control, 0), 0);
  EXPECT_EQ(platform::GetProp(control, kControlProperty), 0);
  // Every message now takes the default road; none reaches freed memory.
  EXPECT_EQ(Send(platform::WM_GETDLGCODE), 0);
  EXPECT_EQ(Send(RPM_NOOP316), 0);
  EXPECT_TRUE(platform::DestroyWindow(control));
}

TEST_F(MessageDispatch, AWindowWithoutInstanceFreesItsControlObjectAtTheEnd) {
  // A control window whose creation parameter is no live instance lives without one; its control object is
  // freed when the window goes (the leak checker watches).
  const platform::Hwnd orphan = platform::CreateWindowEx(0, kControlClass, u"", platform::WS_CHILD, 0, 0, 10, 10,
                                                         parent, 3, reinterpret_cast<LParam>(instance));
  ASSERT_TRUE(orphan) << "the instance already has a window; this one stays without";
  EXPECT_EQ(rpWindowInstance(orphan), nullptr);
  EXPECT_NE(platform::GetProp(orphan, kControlProperty), 0);
  EXPECT_TRUE(platform::DestroyWindow(orphan));
}

TEST_F(MessageDispatch, ASecondRecoveryPointInsideAMessageLeavesTheOuterOneInPlace) {
  int depthDuring = -1;
  onEvent = [&](unsigned code) {
    if (code == static_cast<unsigned>(HostEvent::HitTest) && depthDuring < 0) {
      depthDuring = instance->recoveryDepth;
      Send(RPM_NOOP316);
    }
  };
  Send(platform::WM_NCHITTEST);
  EXPECT_EQ(depthDuring, 1);
  EXPECT_EQ(instance->recoveryDepth, 0);
}

}  // namespace
}  // namespace rp::testing
