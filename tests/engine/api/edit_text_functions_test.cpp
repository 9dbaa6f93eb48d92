// The script's edit-text functions on the in-place editor of a control, called as the host's script calls them.

#include <optional>
#include <string>
#include <vector>

#include "engine/api/edit_text_functions.h"
#include "engine/api/engine_fixture.h"
#include "platform/controls/edit_messages.h"
#include "recordpane/control.h"
#include "recordpane/messages.h"
#include "recordpane/rows.h"
#include "recordpane/window.h"
#include "runtime/script/script_call.h"
#include "runtime/script/script_context.h"

namespace rp::testing {
namespace {

using runtime::ScriptObject;
using runtime::ScriptType;
using runtime::ScriptValue;

// Widens byte by byte without decoding, so it suits ASCII text; a UTF-8 sequence would come out as
// several wrong characters.
std::u16string U(std::string_view text) {
  return std::u16string(text.begin(), text.end());
}

// The script object that stands for the control. The window callback in SetUp knows this one
// value, so a different handle, such as 78, has no window behind it.
constexpr std::uintptr_t kControlObject = 77;

// One control with a single text column and a single row holding "abcdef", reached by the script
// functions through the context's window callback.
class EditTextFunctions : public EngineFixture {
 protected:
  void SetUp() override {
    // The base goes first: it resets the window system and creates the parent that the control
    // below needs.
    EngineFixture::SetUp();
    const std::u16string text =
        U("release 11.5;\ndetail(height=80)\ntable(column=(type=char(40) name=note dbname=\"t.note\"))\n"
          "column(band=detail id=1 x=\"10\" y=\"4\" height=\"60\" width=\"200\" tabsequence=10 name=note)\n"
          "data(\"abcdef\")\n");
    ::RPObject object = rpCompile(reinterpret_cast<const RPChar*>(text.c_str()), nullptr, 0, nullptr);
    ASSERT_NE(object, nullptr);
    // Handing the object to the fixture's list before the window is created lets TearDown free it
    // even if a later assertion stops the setup.
    handles.push_back(reinterpret_cast<InstanceHandle>(object));
    window = rpCreateWindow(nullptr, nullptr, RP_WS_CHILD, 0, 0, 400, 300, H(parent), 7, nullptr, object);
    ASSERT_NE(window, 0u);
    context.SetObjectWindowCallback([this](ScriptObject o) { return o.handle == kControlObject ? window : 0; });
  }
  // Asks the control anew at each call, so it gives the editor that is open at that moment and
  // must follow a move to a cell.
  platform::Hwnd Editor() const {
    return platform::Hwnd::FromParam(static_cast<std::uintptr_t>(rpwSendMessage(window, RPM_GETEDITHWND, 0, 0)));
  }
  // Calls the function with the control and the further arguments; answers its result.
  ScriptValue Call(RPEditTextFunction function, std::vector<ScriptValue> more = {},
                   std::uintptr_t control = kControlObject) {
    // The control is argument 0, so the further arguments start at index 1.
    std::vector<ScriptValue> arguments = {ScriptValue::Object({control})};
    arguments.insert(arguments.end(), more.begin(), more.end());
    runtime::ScriptCall call(context, std::move(arguments));
    // The status must be 1 even when the function fails for the script; the failure is in the
    // return value.
    EXPECT_EQ(function(call), 1);
    return call.ReturnValue().value_or(ScriptValue{});
  }
  // A null result becomes an empty optional, so it cannot pass as a number it may still carry.
  static std::optional<std::int32_t> Whole(const ScriptValue& v) { return v.null ? std::nullopt : v.WholeValue(); }
  static ScriptValue N(int value) { return ScriptValue::Whole(ScriptType::Integer, value); }

  runtime::ScriptContext context;
  RPHwnd window = 0;
};

TEST_F(EditTextFunctions, TheyWorkOnTheSelectionOfTheEditor) {
  // Making row 1, column 1 current opens the in-place editor; the functions work on nothing
  // without it.
  ASSERT_EQ(rpSetCurrentRowCol(window, 1, 1), 0);
  const platform::Hwnd editor = Editor();
  ASSERT_TRUE(platform::IsWindow(editor));
  // Start 3 with length 2 covers "cd", since positions count from 1; the answer is the length
  // selected.
  EXPECT_EQ(Whole(Call(&RP_SelectText, {N(3), N(2)})), 2);
  EXPECT_EQ(Whole(Call(&RP_SelectedStart)), 3);
  EXPECT_EQ(Whole(Call(&RP_Position)), 3);
  EXPECT_EQ(Whole(Call(&RP_SelectedLength)), 2);
  EXPECT_EQ(*Call(&RP_SelectedText).TextValue(), u"cd");
  EXPECT_EQ(Whole(Call(&RP_LineCount)), 1);
  EXPECT_EQ(Whole(Call(&RP_SelectedLine)), 1);
  // Clearing answers the number of characters removed, here the two of "cd".
  EXPECT_EQ(Whole(Call(&RP_Clear)), 2);
  EXPECT_EQ(platform::GetWindowText(editor), u"abef");
  EXPECT_EQ(Call(&RP_CanUndo).WholeValue(), 1) << "a clear can be undone";
  EXPECT_EQ(Whole(Call(&RP_Undo)), 1);
  EXPECT_EQ(platform::GetWindowText(editor), u"abcdef");
  EXPECT_EQ(Whole(Call(&RP_SelectText, {N(1), N(0)})), 0) << "a caret before the first character";
  // Start 2 with length 3 covers "bcd", so replacing it by an empty text leaves "aef".
  EXPECT_EQ(Whole(Call(&RP_SelectText, {N(2), N(3)})), 3);
  EXPECT_EQ(Whole(Call(&RP_ReplaceText, {ScriptValue::Text(u"")})), 0) << "an empty text deletes the selection";
  EXPECT_EQ(platform::GetWindowText(editor), u"aef");
  EXPECT_EQ(Whole(Call(&RP_Undo)), -1) << "a replace cannot be undone";
  EXPECT_EQ(Whole(Call(&RP_Scroll, {N(1)})), 1) << "cell editors are multi-line; one line of text does not scroll";
}

TEST_F(EditTextFunctions, TextLineGivesTheCaretsLineAndLeavesACaretThere) {
  ASSERT_EQ(rpSetCurrentRowCol(window, 1, 1), 0);
  const platform::Hwnd editor = Editor();
  ASSERT_TRUE(platform::IsWindow(editor));
  platform::SetWindowText(editor, u"first\r\nsecond");
  // The message counts from 0: offset 2 lies before the "r" of "first", and offset 10 after "sec",
  // as the line break takes offsets 5 and 6.
  platform::SendMessage(editor, platform::EM_SETSEL, 2, 10);  // from the first line into the second
  EXPECT_EQ(*Call(&RP_TextLine).TextValue(), u"first");
  // Reading the line collapses the selection to its start: offset 2, which the script sees as
  // position 3.
  EXPECT_EQ(Whole(Call(&RP_SelectedLength)), 0);
  EXPECT_EQ(Whole(Call(&RP_Position)), 3);
  EXPECT_EQ(Whole(Call(&RP_LineCount)), 2);
}

TEST_F(EditTextFunctions, WithoutAnEditorOrWithANullArgumentTheyAnswerTheInitialValue) {
  // Runs through the whole function table, so a function added to it is checked here without
  // further code.
  for (const RPEditTextFunctionEntry& entry : rpEditTextFunctions()) {
    const bool text = entry.name == u"RP_ReplaceText";
    // Surplus arguments do no harm, so two whole numbers serve the functions that take fewer; the
    // replace function needs a text.
    const ScriptValue result = Call(
        entry.function, text ? std::vector<ScriptValue>{ScriptValue::Text(u"x")} : std::vector<ScriptValue>{N(1), N(1)},
        kControlObject + 1);  // no window behind it
    EXPECT_FALSE(result.null) << std::string(entry.name.begin(), entry.name.end());
    // The failure value depends on the result type: an empty text, a false boolean, otherwise -1.
    // None of them is null.
    if (result.type == ScriptType::String) {
      EXPECT_EQ(*result.TextValue(), u"");
    } else if (result.type == ScriptType::Boolean) {
      EXPECT_EQ(result.WholeValue(), 0);
    } else {
      EXPECT_EQ(result.WholeValue(), -1) << std::string(entry.name.begin(), entry.name.end());
    }
  }
  // An editor is opened now, so the null argument is the one reason left for the next call to do
  // nothing.
  ASSERT_EQ(rpSetCurrentRowCol(window, 1, 1), 0);
  const ScriptValue nullText = Call(&RP_ReplaceText, {ScriptValue::Null(ScriptType::String)});
  EXPECT_TRUE(nullText.null);
  EXPECT_EQ(platform::GetWindowText(Editor()), u"abcdef") << "a null argument changes nothing";
  // The count guards the table against a lost or doubled entry; it has to change along with the
  // table.
  EXPECT_EQ(rpEditTextFunctions().size(), 16u);
}

}  // namespace
}  // namespace rp::testing
