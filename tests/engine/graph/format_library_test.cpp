// The display-format library of the graph's Text page: the formats offered for each kind of value, and the format
// dialog driven by injected input, its sample following what is typed.

#include "engine/graph/format_library.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/dialogs/modal_input_fixture.h"
#include "platform/controls/combo_box_control.h"
#include "platform/controls/controls.h"
#include "platform/controls/list_box_control.h"
#include "platform/window/input.h"
#include "platform/window/keys.h"
#include "platform/window/message_box.h"
#include "platform/window/message_queue.h"
#include "platform/window/paint.h"
#include "platform/window/styles.h"
#include "platform/window/window_system.h"

namespace rp::testing {
namespace {

using platform::Hwnd;

class FormatLibrary : public ModalInputFixture {
 protected:
  // A failed ASSERT in the base SetUp returns only from that function, so the failure is checked
  // here before the parent window is used.
  void SetUp() override {
    ModalInputFixture::SetUp();
    if (HasFatalFailure()) return;
    platform::ShowWindow(parent, platform::SW_SHOW);
  }

  // Names the format dialog only while it is the active window, so Dialog and Sample belong inside
  // the steps that run while shFormatDlg is open.
  static Hwnd Dialog() { return platform::GetActiveWindow(); }
  static std::u16string Sample() { return platform::GetWindowText(platform::GetDlgItem(Dialog(), kFormatSampleId)); }
};

std::vector<std::u16string> ComboTexts(Hwnd combo) {
  std::vector<std::u16string> texts;
  const auto count = platform::SendMessage(combo, platform::CB_GETCOUNT);
  for (int i = 0; i < count; ++i) texts.push_back(platform::ComboBoxText(combo, i));
  return texts;
}

// A kind is its data type plus 79: types 1 to 5 give kinds 80 to 84, so Number, type 2, is 81. The
// values just outside, types 0 and 6 and kinds 79 and 85, are the ones refused below.
TEST_F(FormatLibrary, EachKindFillsItsFormatsAfterWhatTheComboHolds) {
  const Hwnd combo = platform::CreateWindowEx(0, platform::kComboBoxClassName, u"",
                                              platform::WS_CHILD | platform::CBS_DROPDOWN, 0, 0, 120, 200, parent, 7);
  ASSERT_TRUE(combo);
  const struct {
    BGRFormatKind kind;
    std::vector<std::u16string> texts;
  } cases[] = {
      {BGRFormatKind::String, {u"[General]"}},
      {BGRFormatKind::Number, {u"[General]", u"0", u"0.00", u"#,##0", u"#,##0.00", u"0%", u"0.00%", u"[Currency]"}},
      {BGRFormatKind::DateTime, {u"[ShortDate] [Time]", u"yyyy-mm-dd hh:mm:ss"}},
      {BGRFormatKind::Date, {u"[ShortDate]", u"[LongDate]", u"yyyy-mm-dd", u"mmm yyyy"}},
      {BGRFormatKind::Time, {u"[Time]", u"hh:mm", u"hh:mm:ss", u"h:mm AM/PM"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(bgrFormatKindOfDataType(static_cast<int>(c.kind) - 79), c.kind);
    // Loading appends, so without this reset the list would still hold the formats of the kinds
    // before it.
    platform::SendMessage(combo, platform::CB_RESETCONTENT);
    EXPECT_EQ(shFormatLoad(combo, c.kind), static_cast<int>(c.texts.size())) << static_cast<int>(c.kind);
    EXPECT_EQ(ComboTexts(combo), c.texts) << static_cast<int>(c.kind);
  }
  // Loading adds to what is there; an unknown kind adds nothing.
  EXPECT_EQ(shFormatLoad(combo, BGRFormatKind::String), 1);
  // The four Time formats left by the last case, plus the one String format just added.
  EXPECT_EQ(ComboTexts(combo).size(), 5u);
  EXPECT_EQ(shFormatLoad(combo, static_cast<BGRFormatKind>(79)), -1);
  EXPECT_EQ(shFormatLoad(combo, static_cast<BGRFormatKind>(85)), -1);
  EXPECT_EQ(bgrFormatKindOfDataType(0), std::nullopt);
  EXPECT_EQ(bgrFormatKindOfDataType(6), std::nullopt);
  // Counted again after the two refused loads, to show that they left the list alone.
  EXPECT_EQ(ComboTexts(combo).size(), 5u);
}

// One fixed value stands behind each kind, so the format alone decides the text: the same number
// gives "1234.57" with two decimals and "1,235" with none and grouping.
TEST_F(FormatLibrary, TheSampleIsTheKindsValueWrittenWithTheFormat) {
  EXPECT_EQ(bgrFormatSample(BGRFormatKind::Number, u"0.00"), u"1234.57");
  EXPECT_EQ(bgrFormatSample(BGRFormatKind::Number, u"#,##0"), u"1,235");
  EXPECT_EQ(bgrFormatSample(BGRFormatKind::DateTime, u"yyyy-mm-dd hh:mm:ss"), u"2026-12-31 13:45:30");
  EXPECT_EQ(bgrFormatSample(BGRFormatKind::Date, u"yyyy-mm-dd"), u"2026-12-31");
  EXPECT_EQ(bgrFormatSample(BGRFormatKind::Time, u"hh:mm"), u"13:45");
  EXPECT_EQ(bgrFormatSample(BGRFormatKind::String, u"[General]"), u"Sample text");
  EXPECT_FALSE(bgrFormatSample(static_cast<BGRFormatKind>(99), u"0"));
}

TEST_F(FormatLibrary, TheDialogAnswersTheChosenOrTypedFormat) {
  std::vector<std::u16string> listed;
  std::u16string opened, picked, typed;
  // The steps are handed over before shFormatDlg is called, since that call returns only when the
  // dialog closes. Each nested Then lets the input injected before it take effect before the
  // sample is read. Capturing by reference works because the test's locals outlive the dialog.
  Then([&] {
    const Hwnd list = platform::GetDlgItem(Dialog(), kFormatListId);
    for (int i = 0; i < platform::SendMessage(list, platform::LB_GETCOUNT); ++i) {
      listed.push_back(platform::ListBoxText(list, i));
    }
    opened = Sample();
    // Into the list, then two formats down: "0.00".
    platform::SetFocus(list);
    // Home makes the count start at "[General]" wherever the selection stood; the two steps down
    // then pass "0" and land on "0.00".
    Press(platform::VK_HOME);
    Press(platform::VK_DOWN, 2);
    Then([&] {
      picked = Sample();
      platform::SetFocus(platform::GetDlgItem(Dialog(), kFormatEditId));
      // End puts the caret behind "0.00", so the typed "0" makes "0.000" and the sample goes from
      // 1234.57 to 1234.568.
      Press(platform::VK_END);
      platform::InjectText(u"0");
      Then([&] {
        typed = Sample();
        // Taken before Return, which closes the dialog.
        Snapshot(Dialog(), "graph_format_dialog");
        Press(platform::VK_RETURN);
      });
    });
  });
  const std::optional<std::u16string> answer = shFormatDlg(parent, u"#,##0", BGRFormatKind::Number);
  EXPECT_EQ(listed.size(), 8u);
  EXPECT_EQ(opened, u"1,235");
  EXPECT_EQ(picked, u"1234.57");
  EXPECT_EQ(typed, u"1234.568");
  EXPECT_EQ(answer, u"0.000");
}

TEST_F(FormatLibrary, CancelAndUnknownKindsAnswerNothing) {
  // Text is typed before Escape, so the empty answer shows that cancelling also drops an edit.
  Then([this] {
    platform::InjectText(u"hh");
    Then([] { Press(platform::VK_ESCAPE); });
  });
  EXPECT_FALSE(shFormatDlg(parent, u"[Time]", BGRFormatKind::Time));
  // No step is queued for this call: an unknown kind has to return without waiting for input.
  EXPECT_FALSE(shFormatDlg(parent, u"0", static_cast<BGRFormatKind>(12)));
}

}  // namespace
}  // namespace rp::testing
