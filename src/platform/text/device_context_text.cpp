// The text methods of the device context: they hand the context's text state to the text painter, in device
// pixels, and keep the current position and the recorder's list.

#include <fmt/format.h>

#include <cmath>
#include <optional>

#include "platform/draw/device_context.h"
#include "platform/draw/device_context_impl.h"
#include "platform/draw/system_colour.h"
#include "platform/text/text_painter.h"
#include "platform/text/utf8_conversion.h"
#include "runtime/files/text_encoding.h"

namespace rp::platform {
namespace {

// A metafile's receiver of text runs: each run becomes a text record with its font, each cell background a fill.
class MetafileTextSink final : public TextRunSink {
 public:
  MetafileTextSink(EmfWriter& writer, const DeviceContext::Impl& impl) : writer_(writer), impl_(impl) {}

  // The fill reaches the metafile as a solid brush over a list holding just this one rectangle,
  // under the context's current metafile state.
  void Fill(const Rect& rect, Colour colour) override {
    writer_.FillRects(impl_.MetafileState(), {rect}, Brush{BrushStyle::Solid, colour});
  }

  void Run(const Font& font, Point origin, int escapement, std::u16string_view text, const std::vector<int>& advances,
           const std::optional<Rect>& clip) override {
    const FontDescription& d = font.Description();
    EmfFont out;
    // A description without a face was resolved by pitch and family, so the family that was really
    // loaded is written and the record still names a face.
    out.face = d.face.empty() ? runtime::Utf8ToUtf16(font.Family()) : d.face;
    // Written as a negative value, which means an em height. A font described by a cell height is
    // thereby recorded by its em: an em of 13.26 pixels becomes -13.
    out.height = -static_cast<int>(std::lround(font.EmPixels()));
    out.width = d.width;
    // The angle comes from the call and not from the description, so that text from TextOutRotated
    // is recorded with its own angle.
    out.escapement = escapement;
    out.weight = d.weight == 0 ? 400 : d.weight;
    out.italic = d.italic;
    out.underline = d.underline;
    out.strikeOut = d.strikeOut;
    out.charset = d.charset;
    out.pitchAndFamily = d.pitchAndFamily;
    writer_.Text(impl_.MetafileState(), out, origin, text, advances, clip);
  }

 private:
  EmfWriter& writer_;
  const DeviceContext::Impl& impl_;
};

// The painter's view of a context. `cairo` is where the text goes, or null to measure only.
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
  canvas.style.wordGapsKept = impl.state.wordGapsKept;
  return canvas;
}

// A mirrored context lays text out from the right: what is left in logical coordinates is right on the device.
unsigned MirroredAlign(unsigned align) {
  // kCenter doubles as the mask of the horizontal bits, so "right" has to lie within it and "left"
  // is what remains when neither matches. Only these bits are swapped; vertical alignment and the
  // update flag pass through unchanged.
  const unsigned horizontal = align & text_align::kCenter;
  if (horizontal == text_align::kCenter) {
    return align;
  }
  return (align & ~text_align::kCenter) | (horizontal == text_align::kRight ? text_align::kLeft : text_align::kRight);
}

// Centred text stays centred. Otherwise the exclusive-or toggles the one bit that tells right from
// left, so calling this twice gives the original flags back.
unsigned MirroredDrawFlags(unsigned flags) {
  if (flags & draw_text::kCenter) {
    return flags;
  }
  return flags ^ draw_text::kRight;
}

}  // namespace

void DeviceContext::TextOut(Point p, std::u16string_view text) {
  ExtTextOut(p, 0, nullptr, text, nullptr);
}

void DeviceContext::ExtTextOut(Point p, unsigned options, const Rect* rect, std::u16string_view text,
                               const std::vector<int>* advances) {
  Impl& impl = *impl_;
  const bool updatePosition = impl.state.textAlign & text_align::kUpdateCurrentPosition;
  // With the update flag set, the point passed in is ignored and the text continues at the current
  // position. Both the recorder and the painter use this start.
  const Point start = updatePosition ? impl.state.currentPosition : p;
  if (impl.Records()) {
    std::vector<std::string> arguments{fmt::format("{}", start.x), fmt::format("{}", start.y),
                                       fmt::format("{}", options)};
    // The rectangle is left out of the record when there is none, so a record has four arguments
    // without it and eight with it; the text is last in both.
    if (rect) {
      for (int v : {rect->left, rect->top, rect->right, rect->bottom}) {
        arguments.push_back(fmt::format("{}", v));
      }
    }
    arguments.push_back(ToUtf8(text));
    impl.Record("ExtTextOut", std::move(arguments));
  }

  GlyphBatch* batch = nullptr;
  // PrepareTextDraw is handed the batch pointer, so the canvas takes its copy only after this
  // call. Reading it earlier would give null.
  TextCanvas canvas = CanvasOf(impl, impl.PrepareTextDraw(batch));
  canvas.batch = batch;
  // The sink lives in this optional because the canvas keeps only a pointer to it; it has to
  // outlast the painter's call below.
  std::optional<MetafileTextSink> sink;
  if (EmfWriter* emf = impl.Metafile()) {
    canvas.sink = &sink.emplace(*emf, impl);
  }
  Point device = impl.ToDevice(start);
  if (impl.state.rightToLeft) {
    canvas.style.align = MirroredAlign(canvas.style.align);
    // Mirroring turns the left edge of a logical pixel into the right edge of its device pixel,
    // which lies one further along. The step goes together with the swapped alignment.
    ++device.x;
  }
  std::optional<Rect> deviceRect;
  if (rect) {
    deviceRect = impl.ToDevice(*rect);
  }
  const int escapement = impl.state.font ? impl.state.font->Description().escapement : 0;
  const int advance =
      TextPainter(canvas).TextOut(device, options, deviceRect ? &*deviceRect : nullptr, text, advances, escapement);
  // The logical alignment is used here, not the mirrored one on the canvas. From x = 100 with an
  // advance of 40, left-aligned text moves the position to 140, right-aligned text to 60, and
  // centred text leaves it at 100.
  if (updatePosition) {
    const unsigned horizontal = impl.state.textAlign & text_align::kCenter;
    if (horizontal == text_align::kLeft) {
      impl.state.currentPosition.x += advance;
    }
    if (horizontal == text_align::kRight) {
      impl.state.currentPosition.x -= advance;
    }
  }
}

int DeviceContext::DrawText(std::u16string_view text, Rect& rect, unsigned flags, const DeviceContext* layoutDevice,
                            int tabWidth, double pitchCorrection) {
  Impl& impl = *impl_;
  // A measuring call draws nothing: it gets no cairo target, no metafile sink and no record, and
  // its only effect is on the rectangle.
  const bool measureOnly = flags & draw_text::kCalcRect;
  GlyphBatch* batch = nullptr;
  TextCanvas canvas = CanvasOf(impl, measureOnly ? nullptr : impl.PrepareTextDraw(batch));
  canvas.batch = batch;
  std::optional<MetafileTextSink> sink;
  if (EmfWriter* emf = impl.Metafile(); emf && !measureOnly) {
    canvas.sink = &sink.emplace(*emf, impl);
  }
  if (impl.state.rightToLeft) {
    flags = MirroredDrawFlags(flags);
  }
  std::optional<TextCanvas> layout;
  // A layout canvas is made only for another device. Passing this same context counts as passing
  // none, and the layout canvas has no cairo target because it serves for measuring alone.
  if (layoutDevice && layoutDevice != this) {
    layout = CanvasOf(layoutDevice->impl(), nullptr);
  }

  // The painter works on this device-pixel copy; the caller's rectangle is touched only when
  // measuring.
  Rect device = impl.ToDevice(rect);
  const int height =
      TextPainter(canvas).DrawText(text, device, flags, layout ? &*layout : nullptr, tabWidth, pitchCorrection);
  // Only the measured size is carried back, and the caller's left and top stay. With left = 10 and
  // a measured width of 80, right becomes 90.
  if (measureOnly) {
    rect.right = rect.left + device.Width();
    rect.bottom = rect.top + device.Height();
  }
  if (impl.Records() && !measureOnly) {
    impl.Record("DrawText", {fmt::format("{}", rect.left), fmt::format("{}", rect.top), fmt::format("{}", rect.right),
                             fmt::format("{}", rect.bottom), fmt::format("{:#x}", flags), ToUtf8(text)});
  }
  return height;
}

Size DeviceContext::GetTextExtent(std::u16string_view text) const {
  return TextPainter(CanvasOf(*impl_, nullptr)).Extent(text);
}

// A selected font already holds its metrics, so no canvas is needed; the painter answers only when
// no font is selected.
TextMetrics DeviceContext::GetTextMetrics() const {
  if (impl_->state.font) {
    return impl_->state.font->Metrics();
  }
  return TextPainter(CanvasOf(*impl_, nullptr)).Metrics();
}

void DeviceContext::TextOutRotated(Point p, std::u16string_view text, int tenthsOfDegree) {
  Impl& impl = *impl_;
  if (impl.Records()) {
    impl.Record("TextOutRotated",
                {fmt::format("{}", p.x), fmt::format("{}", p.y), fmt::format("{}", tenthsOfDegree), ToUtf8(text)});
  }
  // This path uses PrepareDraw and leaves the canvas's batch as it was constructed, unlike
  // ExtTextOut and DrawText.
  TextCanvas canvas = CanvasOf(impl, impl.PrepareDraw());
  std::optional<MetafileTextSink> sink;
  if (EmfWriter* emf = impl.Metafile()) {
    canvas.sink = &sink.emplace(*emf, impl);
  }
  Point device = impl.ToDevice(p);
  if (impl.state.rightToLeft) {
    canvas.style.align = MirroredAlign(canvas.style.align);
    ++device.x;
  }
  // The angle given here is used in place of the font's own escapement. The returned advance is
  // dropped, so the current position does not move even with the update flag set.
  TextPainter(canvas).TextOut(device, 0, nullptr, text, nullptr, tenthsOfDegree);
}

}  // namespace rp::platform
