/*
 * Builds and runs the modal box behind a message box request. MessageBoxTemplate measures the text
 * and caption in pixels, turns them into dialog units and lays out the text above a centred row of
 * buttons. ShowMessageBoxDialog runs that template with a procedure that sets the focus and turns
 * button commands into the answer. Both derive the button list and the default index from the
 * request's type in the same way, so the button drawn as default is also the one that gets the
 * focus.
 */
#include "platform/controls/message_box_dialog.h"

#include <algorithm>
#include <vector>

#include "platform/controls/button_control.h"
#include "platform/controls/control_font.h"
#include "platform/controls/static_control.h"
#include "platform/draw/device_context.h"
#include "platform/text/font.h"
#include "platform/window/paint.h"
#include "platform/window/styles.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window_system.h"

namespace rp::platform {
namespace {

// The text is a view, which is enough because ButtonsOf fills it from string literals.
struct ButtonText {
  int id;
  std::u16string_view text;
};

// The low four bits of the type choose the set, and a value without a case gets OK alone, so the
// list is never empty and size() - 1 cannot wrap. The order counts: it is the order on screen and
// the one the default index refers to.
std::vector<ButtonText> ButtonsOf(unsigned type) {
  switch (type & 0xF) {
    case MB_OKCANCEL:
      return {{IDOK, u"OK"}, {IDCANCEL, u"Cancel"}};
    case MB_ABORTRETRYIGNORE:
      return {{IDABORT, u"&Abort"}, {IDRETRY, u"&Retry"}, {IDIGNORE, u"&Ignore"}};
    case MB_YESNOCANCEL:
      return {{IDYES, u"&Yes"}, {IDNO, u"&No"}, {IDCANCEL, u"Cancel"}};
    case MB_YESNO:
      return {{IDYES, u"&Yes"}, {IDNO, u"&No"}};
    case MB_RETRYCANCEL:
      return {{IDRETRY, u"&Retry"}, {IDCANCEL, u"Cancel"}};
    default:
      return {{IDOK, u"OK"}};
  }
}

// Dialog units of the default font.
struct Units {
  int x;
  int y;
};
// Four horizontal units make one average character width and eight vertical units one font height.
// The floor of 1 keeps the divisions by these values defined.
Units UnitsOf(const Font& font) {
  return {std::max(1, font.Metrics().averageCharWidth), std::max(1, font.Metrics().height)};
}

}  // namespace

DialogTemplate MessageBoxTemplate(const MessageBoxRequest& request) {
  const std::vector<ButtonText> buttons = ButtonsOf(request.type);
  const std::shared_ptr<const Font> font = DefaultControlFont();
  const Units units = UnitsOf(*font);
  // The text wraps at 240 dialog units; the box is as wide as the text or the row of buttons.
  std::unique_ptr<DeviceContext> measure = DeviceContext::CreateMeasure(96);
  measure->SelectFont(font);
  // The wrap width in pixels: with an average character of 6 it is 240 * 6 / 4 = 360. The height
  // starts at 0 and is filled in by the calculating DrawText call.
  Rect textRect{0, 0, 240 * units.x / 4, 0};
  measure->DrawText(request.text, textRect,
                    draw_text::kWordBreak | draw_text::kNoPrefix | draw_text::kCalcRect | draw_text::kExpandTabs);
  // Rounded up, so that the label is not narrower than the measured text and does not wrap anew.
  // 100 pixels at 6 per character give (400 + 5) / 6 = 67 units, which cover 100.5 pixels.
  const int textWidth = (textRect.Width() * 4 + units.x - 1) / units.x;
  const int textHeight = std::max(8, (textRect.Height() * 8 + units.y - 1) / units.y);
  constexpr int kButtonWidth = 50, kButtonHeight = 14, kGap = 6, kMargin = 10;
  // The last button has no gap after it: three buttons take 3 * 56 - 6 = 162 units.
  const int rowWidth = static_cast<int>(buttons.size()) * (kButtonWidth + kGap) - kGap;
  // The caption is read whole: its text, the bar's inner margins and the close box.
  measure->SelectFont(Font::Create(CaptionFont()));
  const int captionPixels = measure->GetTextExtent(request.caption.empty() ? u"Error" : request.caption).cx + 8 +
                            GetSystemMetrics(SM_CXSIZE) + 4;
  // Measured in the caption font but converted with the control font's units, since the whole
  // template is expressed in those.
  const int captionWidth = (captionPixels * 4 + units.x - 1) / units.x;
  const int width = std::max({textWidth + 2 * kMargin, rowWidth + 2 * kMargin, captionWidth});
  const int buttonsTop = kMargin + textHeight + kMargin;

  DialogTemplate t;
  t.caption = request.caption.empty() ? u"Error" : std::u16string(request.caption);
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
  t.rect = {0, 0, width, buttonsTop + kButtonHeight + kMargin};
  t.items.push_back({std::u16string(kStaticClassName),
                     std::u16string(request.text),
                     -1,
                     SS_LEFT | SS_NOPREFIX,
                     {kMargin, kMargin, kMargin + textWidth, kMargin + textHeight}});
  // Bits 8 to 11 hold the default button's index; MB_DEFBUTTON2 gives 1. An index beyond the row
  // falls back to the last button.
  const std::size_t defaultButton = std::min<std::size_t>((request.type >> 8) & 0xF, buttons.size() - 1);
  int x = (width - rowWidth) / 2;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const std::uint32_t style = WS_TABSTOP | (i == defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    t.items.push_back({std::u16string(kButtonClassName),
                       std::u16string(buttons[i].text),
                       buttons[i].id,
                       style,
                       {x, buttonsTop, x + kButtonWidth, buttonsTop + kButtonHeight}});
    x += kButtonWidth + kGap;
  }
  return t;
}

int ShowMessageBoxDialog(const MessageBoxRequest& request) {
  const DialogTemplate t = MessageBoxTemplate(request);
  const std::vector<ButtonText> buttons = ButtonsOf(request.type);
  const std::size_t defaultButton = std::min<std::size_t>((request.type >> 8) & 0xF, buttons.size() - 1);
  const bool hasCancel =
      std::any_of(buttons.begin(), buttons.end(), [](const ButtonText& b) { return b.id == IDCANCEL; });
  // 0 means that a cancel command has no answer here, as with Yes and No.
  const int escapeAnswer = hasCancel ? IDCANCEL : (buttons.size() == 1 ? IDOK : 0);
  const std::intptr_t answer =
      DialogBoxIndirectParam(t, request.owner, [&](Hwnd dialog, unsigned message, WParam wParam, LParam) -> LResult {
        if (message == WM_INITDIALOG) {
          SetFocus(GetDlgItem(dialog, buttons[defaultButton].id));
          return 0;  // the focus is set
        }
        if (message == WM_COMMAND) {
          const int id = static_cast<int>(LoWord(wParam));
          // IDCANCEL can arrive without a Cancel button, from Escape for example. It then ends the
          // box with the substitute answer, or is swallowed when there is none. A real Cancel
          // button passes on to the general test below.
          if (id == IDCANCEL && id != escapeAnswer) {
            if (escapeAnswer != 0) {
              EndDialog(dialog, escapeAnswer);
            }
            return 1;
          }
          if (std::any_of(buttons.begin(), buttons.end(), [id](const ButtonText& b) { return b.id == id; })) {
            EndDialog(dialog, id);
          }
          return 1;
        }
        return 0;
      });
  // A negative result, from a dialog that failed to run, is folded into 0.
  return answer > 0 ? static_cast<int>(answer) : 0;
}

}  // namespace rp::platform
