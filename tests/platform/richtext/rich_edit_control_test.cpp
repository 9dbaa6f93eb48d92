// The rich-text editor window: formats kept per character through typing, Ctrl+B, I, U, and the stored form.
#include "platform/richtext/rich_edit_control.h"

#include "../controls/control_test_fixture.h"
#include "platform/controls/edit_messages.h"
#include "platform/richtext/rtf_reader.h"

namespace rp::platform::testing {
namespace {

namespace rt = platform::richtext;

class RichEditControl : public ControlTest {
 protected:
  Hwnd MakeEditor(std::u16string_view text, std::uint32_t style = 0) {
    EXPECT_TRUE(rt::RegisterRichEditClass());
    const Hwnd editor = MakeControl(rt::kRichEditClassName, style, {10, 10, 310, 70}, text);
    SetFocus(editor);
    PumpMessages();
    return editor;
  }
  // The runs of the stored value's first paragraph as "text" with "*" around bold and "/" around italic.
  static std::string Marked(Hwnd editor) {
    const rt::RichDocument document = rt::ReadStoredText(GetWindowText(editor));
    std::string out;
    for (std::size_t p = 0; p < document.paragraphs.size(); ++p) {
      if (p > 0) out += "|";
      for (const rt::Run& run : document.paragraphs[p].runs) {
        std::string text(run.text.begin(), run.text.end());
        if (run.format.italic) text = "/" + text + "/";
        if (run.format.bold) text = "*" + text + "*";
        if (run.format.underline) text = "_" + text + "_";
        out += text;
      }
    }
    return out;
  }
  static std::u16string Plain(Hwnd editor) { return rt::EditorPlainText(editor); }
};

TEST_F(RichEditControl, AValueNotChangedIsAnsweredAsItWasSet) {
  const std::u16string stored = u"{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Sans;}}\\f0 Plain {\\b bold}\\par}";
  const Hwnd editor = MakeEditor(stored);
  EXPECT_EQ(GetWindowText(editor), stored);
  EXPECT_EQ(Plain(editor), u"Plain bold");
  // Moving the caret changes nothing.
  Key(VK_END);
  Key(VK_LEFT, true);
  EXPECT_EQ(GetWindowText(editor), stored);
  SetWindowText(editor, u"plain text");
  EXPECT_EQ(GetWindowText(editor), u"plain text");
}

TEST_F(RichEditControl, TypedTextTakesTheFormatBeforeItAndCtrlBTurnsBoldOnAndOff) {
  const Hwnd editor = MakeEditor(u"{\\rtf1\\ansi Plain {\\b bold}\\par}");
  Key(VK_END);
  Type("er");
  EXPECT_EQ(Marked(editor), "Plain *bolder*");
  // Ctrl+B without a selection: what is typed next is plain, then bold again.
  Key('B', false, true);
  Type(" x");
  Key('B', false, true);
  Type("y");
  EXPECT_EQ(Marked(editor), "Plain *bolder* x*y*");
  // Over a selection: on when not all of it is bold, off when it is.
  Key(VK_HOME);
  for (int i = 0; i < 5; ++i) Key(VK_RIGHT, true);
  Key('B', false, true);
  EXPECT_EQ(Marked(editor), "*Plain* *bolder* x*y*");
  Key('B', false, true);
  EXPECT_EQ(Marked(editor), "Plain *bolder* x*y*");
  Key('I', false, true);
  Key('U', false, true);
  EXPECT_EQ(Marked(editor), "_/Plain/_ *bolder* x*y*");
  EXPECT_EQ(Plain(editor), u"Plain bolder xy");
}

TEST_F(RichEditControl, ParagraphsDeletionsAndADisplayOnlyEditor) {
  const Hwnd editor = MakeEditor(u"{\\rtf1\\ansi one {\\i two}\\par three\\par}");
  EXPECT_EQ(Plain(editor), u"one two\r\nthree");
  Key(VK_END, false, true);  // the end of the text
  Key(VK_BACK);
  Key(VK_HOME);
  Key(VK_BACK);  // joins the paragraphs
  EXPECT_EQ(Marked(editor), "one /two/thre");
  Key(VK_RETURN);
  EXPECT_EQ(Marked(editor), "one /two/|thre");

  const std::u16string picture = u"{\\rtf1\\ansi a{\\pict\\pngblip 89504e47}b\\par}";
  const Hwnd shown = MakeEditor(picture);
  Type("x");
  Key('B', false, true);
  EXPECT_EQ(GetWindowText(shown), picture);  // a value with a picture cannot be changed: nothing would keep it
}

TEST_F(RichEditControl, DrawsItsTextFormatted) {
  const Hwnd editor = MakeEditor(u"{\\rtf1\\ansi{\\colortbl;\\red200\\green0\\blue0;}{\\cf1 Red}\\par}");
  int red = 0;
  for (const std::uint32_t pixel : PixelsOf(editor)) {
    red += ((pixel >> 16) & 0xFF) > 150 && ((pixel >> 8) & 0xFF) < 80 && (pixel & 0xFF) < 80;
  }
  EXPECT_GT(red, 10);
}

}  // namespace
}  // namespace rp::platform::testing
