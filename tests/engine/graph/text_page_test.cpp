// The Text page of the graph's property sheet, driven inside the running sheet: the texts it lists, what each
// text allows, edits that reach the edited graph only when applied, point sizes at the page's resolution, and the
// sample.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/graph/text_page.h"
#include "graph_pages_fixture.h"
#include "platform/controls/button_control.h"
#include "platform/controls/list_box_control.h"
#include "platform/window/keys.h"
#include "platform/window/message_queue.h"
#include "platform/window/paint.h"
#include "recordpane/control.h"
#include "recordpane/recordpane.h"
#include "recordpane/rows.h"

namespace rp::testing {
namespace {

namespace id = text_page_id;

// Each test queues its steps with Then before it calls RunSheet, and a step queues the next one
// from inside itself, so later steps see the sheet as earlier ones left it. What the steps see is
// copied into locals of the test, which stay alive until RunSheet returns, and the main
// expectations are checked after that.
class TextPage : public GraphPagesFixture {
 protected:
  ::BGRTextAttributes Attributes(std::int32_t kind) const {
    ::BGRTextAttributes record{};
    // Reads the edited graph itself, not the page's working graph, which is what lets a test show
    // that an edit has or has not arrived. A failed call is reported, and the zeroed record is
    // still returned.
    EXPECT_EQ(BGR_GetDisplayAttributes(graph, kind, &record), 0);
    return record;
  }
  static std::u16string Face(const ::BGRTextAttributes& record) { return FromHost(record.font.faceName); }

  static std::vector<std::u16string> TextObjects() {
    std::vector<std::u16string> texts;
    const auto count = platform::SendMessage(Control(id::kTextObjects), platform::LB_GETCOUNT);
    for (int i = 0; i < count; ++i) texts.push_back(platform::ListBoxText(Control(id::kTextObjects), i));
    return texts;
  }
  static std::u16string SelectedTextObject() {
    const auto at = platform::SendMessage(Control(id::kTextObjects), platform::LB_GETCURSEL);
    return platform::ListBoxText(Control(id::kTextObjects), static_cast<int>(at));
  }
  // Picks a text in the list as a click would.
  static void PickText(std::u16string_view name) {
    const std::u16string item(name);
    // A start index of -1 searches the list from its first item, and the exact search matches
    // whole items, so "Title" cannot land on a longer name that begins the same way.
    const auto at =
        platform::SendMessage(Control(id::kTextObjects), platform::LB_FINDSTRINGEXACT,
                              static_cast<platform::WParam>(-1), reinterpret_cast<platform::LParam>(item.c_str()));
    // A fatal assertion leaves only this helper; the step that called it goes on with the old
    // selection.
    ASSERT_GE(at, 0);
    // Setting the selection by message sends no notification, as in Win32. The WM_COMMAND after
    // it, with the control's id in the low word and LBN_SELCHANGE in the high word, tells the page
    // to load the newly picked text.
    platform::SendMessage(Control(id::kTextObjects), platform::LB_SETCURSEL, static_cast<platform::WParam>(at));
    platform::SendMessage(Page(), platform::WM_COMMAND,
                          platform::MakeWParam(static_cast<unsigned>(id::kTextObjects), platform::LBN_SELCHANGE),
                          static_cast<platform::LParam>(Control(id::kTextObjects).ToParam()));
  }
};

TEST_F(TextPage, AFontAndAnExpressionReachTheEditedGraphOnlyWhenApplied) {
  // A title of 12 points at 96 pixels to the inch, sized by hand.
  ::BGRTextAttributes title = Attributes(bgr_text_kind::kTitle);
  // A text that sizes itself reports a height of 0 in its record, so autosize must be off for the
  // height set below to count.
  title.autosize = 0;
  // The negative height is a character height in pixels: 16 * 72 / 96 = 12 points, which is what
  // the height box is expected to show.
  title.font.height = -16;
  ASSERT_EQ(BGR_SetDisplayAttributes(graph, bgr_text_kind::kTitle, &title), 0);
  const std::u16string faceBefore = Face(Attributes(bgr_text_kind::kTitle));
  const std::u16string expressionBefore = FromHost(Attributes(bgr_text_kind::kTitle).displayExpression);

  std::u16string shownHeight, sampleText, chosenFace, faceWhileEditing, expressionWhileEditing;
  // Each flag starts as the opposite of what is expected, so a step that never runs makes the test
  // fail instead of passing by default.
  bool changedAfterLoad = true, changedAfterSwitch = true, changedAfterEdit = false;
  Then([&] {
    changedAfterLoad = platform::shPageIsChanged(Page());
    shownHeight = Text(id::kHeight);
    // Another text and back: loading reports no change.
    PickText(u"Legend");
    PickText(u"Title");
    changedAfterSwitch = platform::shPageIsChanged(Page());
    // The faces depend on the fonts of the machine, so one is looked up instead of being named
    // here. There is no break, so the last match wins, and the stored face is skipped because
    // choosing it again would prove nothing.
    for (const std::u16string& face : Entries(id::kFont)) {
      if (face != faceBefore && face.find(u"Serif") != std::u16string::npos) chosenFace = face;
    }
    ASSERT_FALSE(chosenFace.empty());
    Choose(id::kFont, chosenFace);
    Choose(id::kHeight, u"10");
    Choose(id::kFontStyle, u"Bold Italic");
    // The expression reads no column, so the sample can show its value, "Umsatz 2026", whatever
    // data the graph has.
    Type(id::kExpression, u"'Umsatz ' + string(2026)");
    Then([&] {
      changedAfterEdit = platform::shPageIsChanged(Page());
      // The sheet now holds the new face and expression while this reads the edited graph, so both
      // values must still be the ones from before the sheet opened.
      faceWhileEditing = Face(Attributes(bgr_text_kind::kTitle));
      expressionWhileEditing = FromHost(Attributes(bgr_text_kind::kTitle).displayExpression);
      Snapshot(Sheet(), "graph_text_page");
      // If the page has no state of this type or no sample yet, the text stays empty and the
      // comparison after the run fails.
      if (const auto* state = bgrPageStateAs<BGRTextPageState>(Page()); state != nullptr && state->sample) {
        sampleText = state->sample->ToText(100);
      }
      PressApply();
      // Cancel comes in a step after Apply, which shows that closing the sheet this way does not
      // take back what was already applied.
      Then([&] { PressCancel(); });
    });
  });
  EXPECT_EQ(RunSheet(bgr_page_kind::kTitle), 0);
  EXPECT_FALSE(changedAfterLoad);
  EXPECT_FALSE(changedAfterSwitch);
  EXPECT_TRUE(changedAfterEdit);
  EXPECT_EQ(shownHeight, u"12");
  EXPECT_EQ(sampleText, u"Umsatz 2026");
  // Nothing reached the edited graph before the apply.
  EXPECT_EQ(faceWhileEditing, faceBefore);
  EXPECT_EQ(expressionWhileEditing, expressionBefore);
  // The apply, kept after Cancel.
  const ::BGRTextAttributes after = Attributes(bgr_text_kind::kTitle);
  EXPECT_EQ(Face(after), chosenFace);
  // 10 points at 96 pixels to the inch are 10 * 96 / 72 = 13.33 pixels, kept as 13 and stored
  // negative like the height set at the start.
  EXPECT_EQ(after.font.height, -13);
  EXPECT_EQ(after.font.weight, 700);
  EXPECT_EQ(after.font.italic, 1);
  EXPECT_EQ(FromHost(after.displayExpression), u"'Umsatz ' + string(2026)");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(TextPage, EachTextAllowsItsOwnAlignmentAndRotation) {
  struct Row {
    std::u16string text;
    std::vector<std::u16string> alignments;
    bool alignmentEnabled, rotationEnabled;
    std::vector<std::u16string> formats;
  };
  std::vector<Row> rows;
  Then([&] {
    // The order of this list fixes the indices used below: rows[0] is the Legend and rows[4] the
    // Value Axis Text.
    for (const std::u16string name :
         {u"Legend", u"Title", u"Value Axis Label", u"Category Axis Text", u"Value Axis Text"}) {
      PickText(name);
      // Stores the name the list reports as selected, not the one asked for, so a pick that did
      // not move the selection shows up in the row.
      rows.push_back({SelectedTextObject(), Entries(id::kAlignment), Enabled(id::kAlignment), Enabled(id::kRotation),
                      Entries(id::kFormat)});
    }
    PressCancel();
  });
  RunSheet(bgr_page_kind::kLegend);
  const std::vector<std::u16string> own = {u"Center", u"Left", u"Right"};
  // Must be fatal: with fewer rows, because a step stopped early, the indexing below would run
  // past the end of the vector.
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].text, u"Legend");
  EXPECT_EQ(rows[0].alignments, std::vector<std::u16string>{u"Auto"});
  EXPECT_FALSE(rows[0].alignmentEnabled);
  EXPECT_FALSE(rows[0].rotationEnabled);
  // The Title can be aligned but not rotated, while the Value Axis Label allows both. The vectors
  // are compared item by item, so the order of the entries counts too.
  EXPECT_EQ(rows[1].alignments, own);
  EXPECT_TRUE(rows[1].alignmentEnabled);
  EXPECT_FALSE(rows[1].rotationEnabled);
  EXPECT_EQ(rows[2].alignments, own);
  EXPECT_TRUE(rows[2].alignmentEnabled);
  EXPECT_TRUE(rows[2].rotationEnabled);
  // An axis text has no alignment of its own to choose, just the single entry "Auto", yet it can
  // be rotated, unlike the Legend with the same list.
  EXPECT_EQ(rows[3].alignments, std::vector<std::u16string>{u"Auto"});
  EXPECT_TRUE(rows[3].rotationEnabled);
  // The formats follow the type of the text's value: the category texts are texts, the value texts numbers.
  EXPECT_EQ(rows[3].formats, std::vector<std::u16string>{u"[General]"});
  EXPECT_EQ(rows[4].formats, (std::vector<std::u16string>{u"[General]", u"0", u"0.00", u"#,##0", u"#,##0.00", u"0%",
                                                          u"0.00%", u"[Currency]"}));
}

TEST_F(TextPage, APieListsItsOwnTextsAndAnAxisTextFallsBackToTheTitle) {
  // Set before the sheet opens, because the page is expected to list the texts of a pie as soon as
  // its first step runs.
  ASSERT_GE(BGR_SetGraphType(graph, static_cast<std::int32_t>(BGRGraphType::Pie)), 0);
  std::vector<std::u16string> texts;
  std::u16string selected, formatAfterCancel;
  bool formatDialogShown = false, changedAfterCancel = true;
  // Declared out here because the nested steps run after the step that fills it has returned; a
  // local of that step would be gone by then.
  Hwnd sheet;
  Then([&] {
    sheet = Sheet();
    texts = TextObjects();
    selected = SelectedTextObject();
    // "Formats..." cancelled: nothing changes and no change is reported.
    platform::PostMessage(Control(id::kFormats), platform::BM_CLICK);
    Then([&] {
      // An active window other than the saved sheet means the format dialog is open, so the Escape
      // that follows is meant for the dialog and not for the sheet.
      formatDialogShown = platform::GetActiveWindow() != sheet;
      Press(platform::VK_ESCAPE);
      Then([&] {
        formatAfterCancel = Text(id::kFormat);
        changedAfterCancel = platform::shPageIsChanged(Page());
        PressCancel();
      });
    });
  });
  // Opens the sheet for a text that is not among the pie's three, so the expected selection is
  // "Title" and not simply the first item, "Legend".
  RunSheet(bgr_page_kind::kValueAxisText);
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"Legend", u"Pie Graph Labels", u"Title"}));
  EXPECT_EQ(selected, u"Title");
  EXPECT_TRUE(formatDialogShown);
  EXPECT_EQ(formatAfterCancel, u"[General]");
  EXPECT_FALSE(changedAfterCancel);
}

TEST_F(TextPage, MoreEditsTheExpressionInTheExpressionDialog) {
  std::u16string caption, opened, expression;
  bool changed = false;
  Hwnd sheet;
  Then([&] {
    sheet = Sheet();
    Type(id::kExpression, u"'Jahr'");
    Then([&] {
      // Posted, not sent, so that this step can finish and queue the next one, which has to run
      // while the dialog is open.
      platform::PostMessage(Control(id::kMore), platform::BM_CLICK);
      Then([&] {
        const Hwnd dialog = platform::GetActiveWindow();
        // The dialog is the active window now, so the current page is asked of the sheet saved
        // earlier.
        const Hwnd page = Hwnd::FromParam(
            static_cast<std::uintptr_t>(platform::SendMessage(sheet, platform::PSM_GETCURRENTPAGEHWND)));
        const auto anchor = static_cast<RPHwnd>(bgrWorkingGraph(*bgrPageState(page))->anchorWindow);
        // The description comes back as an allocated string that the caller releases with
        // rpStgFree. On null the caption stays empty and the comparison below fails.
        if (RPChar* title = rpDescribe(anchor, T(u"recordpane.message.title"))) {
          caption = FromHost(title);
          rpStgFree(title);
        }
        opened = platform::GetWindowText(platform::GetDlgItem(dialog, 110));
        platform::SetWindowText(platform::GetDlgItem(dialog, 110), u"'Jahr ' + string(2026)");
        // Sends the command of the OK button. The page's own expression box is read in the next
        // step, before Apply, so it shows what the dialog handed back to the page.
        platform::SendMessage(dialog, platform::WM_COMMAND, platform::IDOK);
        Then([&] {
          expression = Text(id::kExpression);
          changed = platform::shPageIsChanged(Page());
          PressApply();
          Then([&] { PressCancel(); });
        });
      });
    });
  });
  RunSheet(bgr_page_kind::kTitle);
  EXPECT_EQ(caption, u"Graph Expression for Graph Text");
  EXPECT_EQ(opened, u"'Jahr'");
  EXPECT_EQ(expression, u"'Jahr ' + string(2026)");
  EXPECT_TRUE(changed);
  EXPECT_EQ(FromHost(Attributes(bgr_text_kind::kTitle).displayExpression), u"'Jahr ' + string(2026)");
}

TEST_F(TextPage, ATextThatIsNoExpressionIsStoredQuotedAndATransparentSampleIsSilver) {
  platform::Colour corner = 0;
  Then([&] {
    Choose(id::kBackColour, u"Transparent");
    // Three words in a row with quotation marks form no valid expression, so the page has to keep
    // the input as literal text.
    Type(id::kExpression, u"Umsatz \"Nord\" 2026");
    Then([&] {
      const Hwnd sample = Control(id::kSample);
      // Paints whatever is still pending, since the pixel is read from the back buffer and would
      // otherwise show the colour from before the choice.
      platform::UpdateWindow(Sheet());
      // The back buffer belongs to the whole sheet, so the sample's origin is converted to the
      // sheet's coordinates. The pixel lies one in from the corner on both axes.
      const platform::Point origin = platform::ClientOriginInTopLevel(sample);
      corner = platform::BackBuffer(Sheet())->GetPixel({origin.x + 1, origin.y + 1});
      PressApply();
      Then([&] { PressCancel(); });
    });
  });
  RunSheet(bgr_page_kind::kTitle);
  EXPECT_EQ(corner & 0xFFFFFF, 0xC0C0C0u);
  const ::BGRTextAttributes after = Attributes(bgr_text_kind::kTitle);
  // The graph stores the value for transparent; silver is just how the sample paints it.
  EXPECT_EQ(after.backColor, 0x20000000u);
  // Written as a text constant that reads back as typed.
  EXPECT_EQ(FromHost(after.displayExpression), u"\"Umsatz ~\"Nord~\" 2026\"");
  RPHwnd anchor = 0;
  ASSERT_EQ(BGR_GetExpressionAnchor(graph, &anchor), 0);
  std::array<RPChar, 64> shown{};
  // Reads the value the expression yields from its computed column in the anchor, which shows that
  // the tildes written before the inner quotation marks disappear again on evaluation.
  const auto column = static_cast<int>(BGR_GetExpressionComputeColumnNumber(graph, bgr_text_kind::kTitle));
  ASSERT_GE(rpGetItemString(anchor, 1, column, shown.data(), static_cast<std::int16_t>(shown.size()), 0, 0), 0);
  EXPECT_EQ(FromHost(shown.data()), u"Umsatz \"Nord\" 2026");
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
}  // namespace rp::testing
