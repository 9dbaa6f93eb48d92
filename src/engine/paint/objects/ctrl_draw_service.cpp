#include "engine/paint/objects/ctrl_draw_service.h"

#include <array>

#include "engine/core/keyword_table.h"
#include "engine/paint/objects/glyph_canvas.h"
#include "platform/window/window_system.h"
#include "runtime/settings/settings.h"
#include "runtime/text/text_basics.h"

namespace rp {

using platform::Brush;
using platform::BrushStyle;
using platform::Colour;
using platform::kNoColour;
using platform::Pen;
using platform::PenStyle;
using platform::Rect;
using platform::Rgb;
using platform::Size;

// The look of one class: face and edge colours for the normal, hot, pressed and disabled states.
struct RPThemeClass {
  std::u16string_view name;
  Colour face[4];
  Colour edge[4];
  Colour ink;
  Colour text;
  int contentInset;
};

namespace {

constexpr RPThemeClass kButtonClass{u"Button",
                                    {Rgb(225, 225, 225), Rgb(229, 241, 251), Rgb(204, 228, 247), Rgb(204, 204, 204)},
                                    {Rgb(173, 173, 173), Rgb(0, 120, 215), Rgb(0, 84, 153), Rgb(191, 191, 191)},
                                    Rgb(51, 51, 51),
                                    Rgb(0, 51, 153),
                                    2};
constexpr RPThemeClass kComboBoxClass{u"Combobox",
                                      {kNoColour, Rgb(229, 241, 251), Rgb(204, 228, 247), kNoColour},
                                      {kNoColour, Rgb(0, 120, 215), Rgb(0, 84, 153), kNoColour},
                                      Rgb(96, 96, 96),
                                      Rgb(0, 0, 0),
                                      0};
constexpr RPThemeClass kEditClass{u"Edit",
                                  {Rgb(255, 255, 255), Rgb(255, 255, 255), Rgb(255, 255, 255), Rgb(240, 240, 240)},
                                  {Rgb(122, 122, 122), Rgb(23, 23, 23), Rgb(0, 120, 215), Rgb(204, 204, 204)},
                                  Rgb(0, 0, 0),
                                  Rgb(0, 0, 0),
                                  1};
constexpr std::array<const RPThemeClass*, 3> kClasses{&kButtonClass, &kComboBoxClass, &kEditClass};

const RPThemeClass* OpenThemeClass(std::u16string_view name) {
  for (const RPThemeClass* c : kClasses) {
    if (runtime::shCompareKeyword(c->name, name) == 0) {
      return c;
    }
  }
  return nullptr;
}

// The look index of a state: 0 normal, 1 hot, 2 pressed or selected, 3 disabled or read-only.
int LookOf(int state, int statesPerGroup) {
  const int inGroup = (state - 1) % statesPerGroup;
  return inGroup >= 0 && inGroup < 4 ? inGroup : 0;
}

void Box(platform::DeviceContext& dc, const Rect& rect, Colour face, Colour edge) {
  RPGdiStateScope keep(dc);
  dc.SelectPen(edge == kNoColour ? Pen{.style = PenStyle::Null} : Pen{.style = PenStyle::Solid, .colour = edge});
  dc.SelectBrush(face == kNoColour ? Brush{.style = BrushStyle::Null} : Brush{.colour = face});
  dc.Rectangle(rect);
}

constexpr int kFlatGlyph = 13;

}  // namespace

bool RPCtrlDrawService::IsThemeSupported() {
  return runtime::IsSettingOn(runtime::shReadProfileString(u"Record Pane", u"VisualStyles", u"NO", 16));
}

std::unique_ptr<RPCtrlDrawService> RPCtrlDrawService::Create(platform::Hwnd window) {
  auto service = std::make_unique<RPCtrlDrawService>(window);
  if (!service->IsComplete() || !IsThemeSupported()) {
    return nullptr;
  }
  return service;
}

RPCtrlDrawService::RPCtrlDrawService(platform::Hwnd window) : window_(window) {
  Open();
}

RPCtrlDrawService::~RPCtrlDrawService() {
  Close();
}

void RPCtrlDrawService::Open() {
  button_ = OpenThemeClass(u"Button");
  comboBox_ = OpenThemeClass(u"Combobox");
  edit_ = OpenThemeClass(u"Edit");
}

void RPCtrlDrawService::Close() {
  button_ = comboBox_ = edit_ = nullptr;
}

bool RPCtrlDrawService::IsComplete() const {
  return button_ != nullptr && comboBox_ != nullptr && edit_ != nullptr;
}

void RPCtrlDrawService::OnThemeMessage(std::uint32_t message, std::uintptr_t /*wParam*/, std::intptr_t /*lParam*/) {
  if (message != kThemeChangedMessage) {
    return;
  }
  Close();
  Open();
  if (window_) {
    platform::InvalidateRect(window_, nullptr, true);
  }
}

void RPCtrlDrawService::DrawPushButton(platform::DeviceContext& dc, int state, const Rect& rect) const {
  const int look = LookOf(state, 5);
  Box(dc, rect, button_->face[look], button_->edge[look]);
}

Rect RPCtrlDrawService::GetPushButtonContentRect(platform::DeviceContext& /*dc*/, int /*state*/,
                                                 const Rect& rect) const {
  return rect.Inflate(-(button_->contentInset + 1), -(button_->contentInset + 1));
}

Size RPCtrlDrawService::GetRadioButtonSize(platform::DeviceContext& dc, int /*state*/) const {
  const int side = (kFlatGlyph * dc.DpiX() + 48) / 96;
  return {side, side};
}

void RPCtrlDrawService::DrawRadioButtonPart(platform::DeviceContext& dc, int state, const Rect& rect) const {
  const Size size = GetRadioButtonSize(dc, state);
  const Rect box{rect.left, rect.top, rect.left + size.cx, rect.top + size.cy};
  RPGlyphCanvas g(dc, box, kFlatGlyph);
  const bool hot = (state - 1) % 4 == 1;
  g.Ellipse(0, 0, kFlatGlyph, kFlatGlyph, Rgb(255, 255, 255), hot ? button_->edge[1] : button_->ink);
  if (state >= theme_state::kRadioCheckedNormal) {
    g.Ellipse(3.5, 3.5, kFlatGlyph - 3.5, kFlatGlyph - 3.5, hot ? button_->edge[1] : button_->ink, kNoColour);
  }
}

Size RPCtrlDrawService::GetCheckBoxSize(platform::DeviceContext& dc, int state) const {
  return GetRadioButtonSize(dc, state);
}

void RPCtrlDrawService::DrawCheckBoxPart(platform::DeviceContext& dc, int state, const Rect& rect) const {
  const Size size = GetCheckBoxSize(dc, state);
  const Rect box{rect.left, rect.top, rect.left + size.cx, rect.top + size.cy};
  RPGlyphCanvas g(dc, box, kFlatGlyph);
  const bool hot = (state - 1) % 4 == 1;
  const Colour ink = hot ? button_->edge[1] : button_->ink;
  g.FillRect(0, 0, kFlatGlyph, kFlatGlyph, Rgb(255, 255, 255));
  g.FrameRect(0, 0, kFlatGlyph, kFlatGlyph, ink);
  if (state >= theme_state::kCheckMixedNormal) {
    g.FillRect(3, 3, kFlatGlyph - 3, kFlatGlyph - 3, ink);
  } else if (state >= theme_state::kCheckCheckedNormal) {
    g.Line(3, 6.5, 5.5, 9, ink, 1.5);
    g.Line(5.5, 9, 10, 4, ink, 1.5);
  }
}

void RPCtrlDrawService::DrawDropDownButtonPart(platform::DeviceContext& dc, int state, const Rect& rect) const {
  const int look = LookOf(state, 4);
  if (comboBox_->face[look] != kNoColour) {
    Box(dc, rect, comboBox_->face[look], comboBox_->edge[look]);
  }
  // A chevron: two strokes meeting below the centre.
  const int unit = std::max(1, dc.DpiX() / 96);
  const int cx = (rect.left + rect.right) / 2;
  const int cy = (rect.top + rect.bottom) / 2;
  const int arm = std::max(2, std::min(rect.Width(), rect.Height()) / 4);
  RPGdiStateScope keep(dc);
  dc.SelectPen(Pen{.style = PenStyle::Solid, .width = unit, .colour = comboBox_->ink});
  dc.MoveTo({cx - arm, cy - arm / 2});
  dc.LineTo({cx, cy + arm / 2});
  dc.LineTo({cx + arm + 1, cy - arm / 2 - 1});
}

void RPCtrlDrawService::DrawGroupBoxPart(platform::DeviceContext& dc, int /*state*/, const Rect& rect) const {
  dc.FrameRect(rect, Brush{.colour = Rgb(220, 220, 220)});
}

Rect RPCtrlDrawService::GetGroupBoxContentRect(platform::DeviceContext& /*dc*/, int /*state*/, const Rect& rect) const {
  // The frame is one pixel; the content lies inside it, given back grown by one.
  return rect.Inflate(-1, -1).Inflate(1, 1);
}

std::optional<Colour> RPCtrlDrawService::GetGroupBoxTextColor(int /*state*/) const {
  return button_->text;
}

Rect RPCtrlDrawService::GetEditContentRect(platform::DeviceContext& /*dc*/, int /*state*/, const Rect& rect) const {
  return rect.Inflate(-edit_->contentInset, -edit_->contentInset);
}

void RPCtrlDrawService::DrawEditPart(platform::DeviceContext& dc, int state, const Rect& rect) const {
  int look = 0;
  if (state == theme_state::kEditHot) {
    look = 1;
  } else if (state == theme_state::kEditSelected || state == 5) {
    look = 2;
  } else if (state == 4 || state == theme_state::kEditReadOnly) {
    look = 3;
  }
  Box(dc, rect, edit_->face[look], edit_->edge[look]);
}

void RPCtrlDrawService::DrawEditText(platform::DeviceContext& dc, int /*state*/, std::u16string_view text,
                                     unsigned flags, const Rect& rect) const {
  Rect area = rect;
  const Colour previous = dc.SetTextColour(edit_->text);
  const auto mode = dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
  dc.DrawText(text, area, flags);
  dc.SetBackgroundMode(mode);
  dc.SetTextColour(previous);
}

}  // namespace rp
