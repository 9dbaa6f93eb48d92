/*
 * Draws plain and rotated text for an instance and asks its window to repaint, keeping the outcome
 * of the last recorded call in one status. The screen engine puts its own rules in front of the
 * base class's repaint calls and forwards to them when a window has to repaint. Callers get the
 * engine in use from rpRenderer, which makes the screen engine when none is set. Reset replaces
 * the themed painter, so a pointer to it must not be kept across that call.
 */
#include "engine/paint/screen_renderer.h"

#include "engine/paint/objects/ctrl_draw_service.h"

#include <cmath>

#include "engine/core/instance.h"
#include "engine/core/nested_link.h"
#include "platform/window/window_system.h"

// Deleting needs the complete type, which is known here; an owner that sees only a forward
// declaration can still hold the renderer.
void std::default_delete<rp::RPScreenRenderer>::operator()(rp::RPScreenRenderer* renderer) const noexcept {
  delete renderer;
}

namespace rp {

void RPWin32Status::Record(bool succeeded, std::uint32_t error) {
  if (succeeded) {
    lastError = 0;
    message.clear();
    return;
  }
  lastError = error;
  message = error == kErrorInvalidWindowHandle ? u"Invalid window handle." : u"The operation failed.";
}

platform::Point rpRotatePoint(platform::Point point, platform::Point pivot, double degrees) {
  constexpr double kPi = 3.1415926535;
  constexpr double kTwoPi = 6.283185307;
  if (point == pivot) {
    return point;
  }
  const double dx = point.x - pivot.x;
  const double dy = point.y - pivot.y;
  const double r = std::sqrt(dx * dx + dy * dy);
  double phi = std::atan2(dy, dx);
  // atan2 answers -pi to pi; the negative half is moved up so that phi runs from 0 to two pi.
  if (phi < 0) {
    phi += kTwoPi;
  }
  double angle = phi + std::fmod(degrees, 360.0) * (kPi / 180);
  if (angle > kTwoPi) {
    angle -= kTwoPi;
  }
  // Positive degrees run from the x axis toward the y axis: (10, 0) turned by 90 about (0, 0)
  // gives (0, 10).
  return {static_cast<int>(std::cos(angle) * r + pivot.x), static_cast<int>(std::sin(angle) * r + pivot.y)};
}

void RPRotatedText::ComputeBounds() {
  const platform::Rect before = bounds;
  if (angle == 0) {
    text = {0, 0, before.Width(), before.Height()};
    return;
  }
  // Both bits of a pair must be set. The pairs are tried in order and the first match gives the
  // pivot; without a match both rectangles stay as they were.
  const auto has = [this](unsigned a, unsigned b) { return (flags & a) != 0 && (flags & b) != 0; };
  platform::Point pivot;
  if (has(0x40, 0x800)) {
    pivot = {(before.left + before.right) / 2, before.top};
  } else if (has(0x100, 0x800)) {
    pivot = {before.right, before.top};
  } else if (has(0x40, 0x400)) {
    pivot = {(before.left + before.right) / 2, (before.top + before.bottom) / 2};
  } else if (has(0x80, 0x200)) {
    pivot = {before.left, before.bottom};
  } else {
    return;
  }
  platform::Rect box = before;
  for (const platform::Point corner :
       {platform::Point{before.left, before.bottom}, platform::Point{before.left, before.top},
        platform::Point{before.right, before.top}, platform::Point{before.right, before.bottom}}) {
    const platform::Point p = rpRotatePoint(corner, pivot, angle);
    box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x), std::max(box.bottom, p.y)};
  }
  bounds = box;
  // Moves the text into the box's own coordinates: with the box's left edge at -30, a text that
  // started at 0 starts at 30.
  text = before.Offset(-box.left, -box.top);
}

RPRenderingEngine::RPRenderingEngine(RPInstance& instance) : instance_(instance) {
  AttachThemePainter();
}

RPRenderingEngine::~RPRenderingEngine() = default;

void RPRenderingEngine::AttachThemePainter() {
  // The themed control painter exists while the themed drawing is on; without it the classic drawing is used.
  ownedThemePainter_ = RPCtrlDrawService::Create(instance_.window);
  themePainter_ = ownedThemePainter_.get();
}

void RPRenderingEngine::Reset() {
  // Cleared first, so that ThemePainter() answers null while the new painter is made and the old
  // one goes away.
  themePainter_ = nullptr;
  AttachThemePainter();
}

int RPRenderingEngine::DrawText(platform::DeviceContext& dc, std::u16string_view text, platform::Rect rect,
                                unsigned format) {
  const int height =
      dc.DrawText(text, rect, format | platform::draw_text::kExpandTabs | platform::draw_text::kTabStop, nullptr, 1);
  // An empty text has no height to report, so a height below 1 counts as a failure only when there
  // was text.
  status_.Record(height >= 1 || text.empty(), 0);
  return height;
}

int RPRenderingEngine::DrawTextRotated(platform::DeviceContext& dc, std::u16string_view text, platform::Rect rect,
                                       unsigned format, int escapement) {
  if (escapement < 1) {
    return DrawText(dc, text, rect, format);
  }
  RPRotatedText rotated;
  rotated.bounds = rect;
  rotated.angle = escapement * 0.1;
  rotated.flags = format;
  rotated.ComputeBounds();
  // The text runs from the rotated top-left corner of its rectangle.
  const platform::Point start = rpRotatePoint({rect.left, rect.top}, {rect.left, rect.bottom}, -rotated.angle);
  // The negated angle turns the corner the other way from rpRotatePoint's positive sense: for a
  // rectangle 20 high at (0, 0) and an escapement of 900, (0, 0) turned by -90 about (0, 20) gives
  // the start (-20, 20).
  dc.TextOutRotated(start, text, escapement);
  return rect.Height();
}

bool RPRenderingEngine::Invalidate(platform::Hwnd window, const platform::Rect* rect, bool erase) {
  const bool done = platform::InvalidateRect(window, rect, erase);
  status_.Record(done, kErrorInvalidWindowHandle);
  return done;
}

bool RPRenderingEngine::Update(platform::Hwnd window) {
  const bool done = platform::UpdateWindow(window);
  status_.Record(done, kErrorInvalidWindowHandle);
  return done;
}

void RPRenderingEngine::AppendFraction(std::u16string& text, std::int32_t microseconds, char16_t separator) {
  if (microseconds == 0) {
    return;
  }
  std::u16string digits(6, u'0');
  std::int32_t value = microseconds < 0 ? -microseconds : microseconds;
  // Filled from the right, so 12500 becomes 012500. The zeros in front keep the place value; only
  // those at the end are dropped, leaving 0125.
  for (int i = 5; i >= 0; --i, value /= 10) {
    digits[static_cast<std::size_t>(i)] = static_cast<char16_t>(u'0' + value % 10);
  }
  while (!digits.empty() && digits.back() == u'0') {
    digits.pop_back();
  }
  text += separator;
  text += digits;
}

bool RPScreenRenderer::Invalidate(platform::Hwnd window, const platform::Rect* rect, bool erase) {
  if (instance_.style.Has(InstanceStyle::Windowless)) {
    return true;
  }
  // Only the instance's own window is redirected; a request for another window goes out with that
  // window.
  if (window == instance_.window && instance_.nestedLink && instance_.nestedLink->root != nullptr) {
    return RPRenderingEngine::Invalidate(instance_.nestedLink->root->window, rect, erase);
  }
  return RPRenderingEngine::Invalidate(window, rect, erase);
}

bool RPScreenRenderer::Update(platform::Hwnd window) {
  if (instance_.style.Has(InstanceStyle::Windowless)) {
    return true;
  }
  return RPRenderingEngine::Update(window);
}

void rpEnsureScreenRenderer(RPInstance& instance) {
  if (!instance.screenRenderer) {
    instance.screenRenderer.reset(new RPScreenRenderer(instance));
  }
  // Set on each call, so an instance that was using another engine is switched to the screen one.
  instance.renderer = instance.screenRenderer.get();
}

RPRenderingEngine* rpRenderer(RPInstance& instance) {
  if (instance.renderer == nullptr) {
    rpEnsureScreenRenderer(instance);
  }
  return instance.renderer;
}

}  // namespace rp
