#pragma once
// The font of controls that were given none, and a line measurer over a font for the edit model.

#include <memory>
#include <optional>
#include <string_view>

#include "platform/text/font.h"
#include "platform/text/line_breaker.h"
#include "platform/window/window_types.h"

namespace rp::platform {

// The controls' default: "MS Sans Serif" (through the alias table) with an em of 11 pixels.
std::shared_ptr<const Font> DefaultControlFont();

// The font that a control keeps for WM_SETFONT's `wParam`: the cached font of the same description, or the default
// when it names none.
std::shared_ptr<const Font> FontOfSetFont(WParam wParam);

// The text and font messages that buttons and statics handle alike: WM_SETTEXT stores the text and repaints,
// WM_SETFONT keeps the font in `font` (repainting when lParam asks), WM_GETFONT answers it. Nothing for others.
std::optional<LResult> HandleTextAndFontMessage(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam,
                                                std::shared_ptr<const Font>& font);

// Widths as the text painter measures them: the font's advance of each run.
class ControlFontMeasurer final : public TextMeasurer {
 public:
  explicit ControlFontMeasurer(std::shared_ptr<const Font> font) : font_(std::move(font)) {}
  double Width(std::u16string_view run) const override { return font_->Advance(run); }
  double AverageCharWidth() const override { return font_->Metrics().averageCharWidth; }

 private:
  std::shared_ptr<const Font> font_;
};

}  // namespace rp::platform
