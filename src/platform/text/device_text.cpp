// The text methods of the device context, over the text painter: the context's state becomes the painter's canvas,
// logical coordinates become device pixels, and the recorder keeps each call with its text.

#include <optional>
#include <string>

#include "platform/draw/device_context.h"
#include "platform/draw/device_context_impl.h"
#include "platform/draw/system_colour.h"
#include "platform/text/text_painter.h"
#include "platform/text/utf8_conversion.h"

namespace rp::platform {
namespace {

// Copies the drawing state into a canvas for one painter call. Later changes to the context do not
// reach a canvas already made, so each method builds its own.
TextCanvas CanvasOf(const DeviceContext::Impl& impl, cairo_t* cairo) {
  TextCanvas canvas;
  canvas.cairo = cairo;
  canvas.font = impl.state.font;
  canvas.dpiX = impl.dpiX;
  canvas.dpiY = impl.dpiY;
  canvas.style.textColour = ResolveColour(impl.state.textColour);
  canvas.style.backgroundColour = ResolveColour(impl.state.backgroundColour);
  canvas.style.backgroundMode = impl.state.backgroundMode;
  canvas.style.align = impl.state.textAlign;
  canvas.style.characterExtra = impl.state.characterExtra;
  return canvas;
}

// Builds a record's argument list: the numbers in the order given, then the text in UTF-8 as the
// last entry.
std::vector<std::string> Arguments(std::initializer_list<int> numbers, std::u16string_view text) {
  std::vector<std::string> out;
  for (int n : numbers) {
    out.push_back(std::to_string(n));
  }
  out.push_back(ToUtf8(text));
  return out;
}

}  // namespace

void DeviceContext::TextOut(Point p, std::u16string_view text) {
  ExtTextOut(p, 0, nullptr, text, nullptr);
}

void DeviceContext::ExtTextOut(Point p, unsigned options, const Rect* rect, std::u16string_view text,
                               const std::vector<int>* advances) {
  Impl& d = impl();
  // The record holds the point as the caller passed it, even when the current position replaces it
  // below.
  d.Record("ExtTextOut", Arguments({p.x, p.y, static_cast<int>(options)}, text));
  const bool update = d.state.textAlign & text_align::kUpdateCurrentPosition;
  const Point at = update ? d.state.currentPosition : p;
  // A context that does not draw gets a null target. The painter is still called, because its
  // advance is needed to move the current position.
  cairo_t* cairo = d.Draws() ? d.PrepareDraw() : nullptr;
  const TextCanvas canvas = CanvasOf(d, cairo);
  std::optional<Rect> deviceRect;
  if (rect) {
    deviceRect = d.ToDevice(*rect);
  }
  const int advance =
      TextPainter(canvas).TextOut(d.ToDevice(at), options, deviceRect ? &*deviceRect : nullptr, text, advances);
  if (update) {
    d.state.currentPosition.x += advance;
  }
}

int DeviceContext::DrawText(std::u16string_view text, Rect& rect, unsigned flags, const DeviceContext* layoutDevice,
                            int tabWidth) {
  Impl& d = impl();
  // Recorded before the painter runs, so a measuring call is listed with the rectangle it came in
  // with and not with the measured one.
  d.Record("DrawText", Arguments({rect.left, rect.top, rect.right, rect.bottom, static_cast<int>(flags)}, text));
  const bool measureOnly = flags & draw_text::kCalcRect;
  // Drawing is prepared only when pixels will really be produced; measuring and non-drawing
  // contexts both pass null.
  cairo_t* cairo = (!measureOnly && d.Draws()) ? d.PrepareDraw() : nullptr;
  const TextCanvas canvas = CanvasOf(d, cairo);
  std::optional<TextCanvas> layout;
  // With a layout device, the painter also receives a canvas made from that device's font and
  // resolution, without a cairo target.
  if (layoutDevice) {
    layout = CanvasOf(layoutDevice->impl(), nullptr);
  }
  Rect device = d.ToDevice(rect);
  const int height = TextPainter(canvas).DrawText(text, device, flags, layout ? &*layout : nullptr, tabWidth);
  // Width and height come back from the device copy and are applied to the caller's unchanged left
  // and top: top = 20 and a height of 32 give bottom = 52.
  if (measureOnly) {
    rect.right = rect.left + device.Width();
    rect.bottom = rect.top + device.Height();
  }
  return height;
}

// Measures with the current font and character spacing through a canvas without a target, so
// nothing is drawn or recorded.
Size DeviceContext::GetTextExtent(std::u16string_view text) const {
  return TextPainter(CanvasOf(impl(), nullptr)).Extent(text);
}

TextMetrics DeviceContext::GetTextMetrics() const {
  return TextPainter(CanvasOf(impl(), nullptr)).Metrics();
}

void DeviceContext::TextOutRotated(Point p, std::u16string_view text, int tenthsOfDegree) {
  Impl& d = impl();
  d.Record("TextOutRotated", Arguments({p.x, p.y, tenthsOfDegree}, text));
  cairo_t* cairo = d.Draws() ? d.PrepareDraw() : nullptr;
  // The angle is passed straight to the painter, with no options, clip rectangle or advances. The
  // current position is neither read nor moved.
  TextPainter(CanvasOf(d, cairo)).TextOut(d.ToDevice(p), 0, nullptr, text, nullptr, tenthsOfDegree);
}

}  // namespace rp::platform
