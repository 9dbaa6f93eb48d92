#pragma once
// Writes an enhanced metafile as drawing calls arrive: every call gives its shape in device pixels together with
// the state it draws with, and the writer first brings the metafile's own state (pen, brush, font, colours,
// background mode, alignment, fill mode, clip) in line with it, creating and deleting objects as they change.
// The record layouts are those of the enhanced metafile format; docs/metafiles.md lists the records written.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw/device_context.h"
#include "platform/draw/geometry.h"
#include "platform/draw/region.h"

namespace rp::platform {

// The part of a context's state that a record draws with; colours are resolved (no system-colour index).
struct EmfDrawState {
  Pen pen;
  Brush brush;
  Colour textColour = 0;
  Colour backgroundColour = 0xFFFFFF;
  BackgroundMode backgroundMode = BackgroundMode::Opaque;
  std::optional<Region> clip;  // device pixels; none: the whole picture
};

// The font of a text record, as the metafile names it.
struct EmfFont {
  std::u16string face;
  int height = 0;  // negative: the em height in pixels
  int width = 0;
  int escapement = 0;  // tenths of a degree, counter-clockwise
  int weight = 400;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  int charset = 0;
  int pitchAndFamily = 0;
  friend bool operator==(const EmfFont&, const EmfFont&) = default;
};

class EmfWriter {
 public:
  // A picture of `size` device pixels at the given resolution; `description` is stored in the header as it stands
  // (its NUL separators included).
  EmfWriter(Size size, int dpiX, int dpiY, std::u16string description);

  // Sets the mapping mode and the window extent (anisotropic pictures), written at once.
  void SetAnisotropic(Size windowExtent);

  void Line(const EmfDrawState& state, Point from, Point to);
  void Polyline(const EmfDrawState& state, const std::vector<Point>& points);
  void Polygon(const EmfDrawState& state, const std::vector<Point>& points, bool winding);
  void Rectangle(const EmfDrawState& state, const Rect& box);
  void RoundRect(const EmfDrawState& state, const Rect& box, int ellipseWidth, int ellipseHeight);
  void Ellipse(const EmfDrawState& state, const Rect& box);
  void Arc(const EmfDrawState& state, const Rect& box, Point start, Point end);
  void Pie(const EmfDrawState& state, const Rect& box, Point start, Point end);
  // Rectangles filled with a brush and no outline, each covering left..right-1 and top..bottom-1.
  void FillRects(const EmfDrawState& state, const std::vector<Rect>& rects, const Brush& brush);
  // One run of text on one line: its left end at x on the baseline, turned by the font's escapement about that
  // point. `advances` holds one advance a code unit (0 for the second unit of a pair); `clip`, when given, clips
  // the run.
  void Text(const EmfDrawState& state, const EmfFont& font, Point origin, std::u16string_view text,
            const std::vector<int>& advances, const std::optional<Rect>& clip);
  // A picture: `pixels` are width x height, row-major from the top, 0xAARRGGBB not premultiplied (with `alpha`
  // false the alpha byte is ignored), scaled into `destination`.
  void Bitmap(const EmfDrawState& state, const Rect& destination, int width, int height,
              const std::vector<std::uint32_t>& pixels, bool alpha);

  // Ends the picture and answers its bytes; the writer is spent afterwards.
  std::string Finish();
  std::size_t RecordCount() const { return records_; }

 private:
  void Begin(std::uint32_t type);
  // A record of a point list: its bounds, the count, then each point.
  void PointsRecord(std::uint32_t type, const std::vector<Point>& points);
  // A record of a box and the two points where an arc starts and ends.
  void BoxAndEndsRecord(std::uint32_t type, const Rect& box, Point start, Point end);
  void End();
  void U32(std::uint32_t v);
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void U16(std::uint16_t v);
  void U8(std::uint8_t v);
  void RectL(const Rect& r);
  void Simple(std::uint32_t type, std::initializer_list<std::int32_t> values);

  void SyncClip(const EmfDrawState& state);
  void SyncPen(const Pen& pen);
  void SyncBrush(const Brush& brush, const EmfDrawState& state);
  void SyncBackground(const EmfDrawState& state);
  // The clip, pen, brush and background that an outlined, filled shape is drawn with.
  void SyncFilledShape(const EmfDrawState& state);
  void SyncFillMode(bool winding);
  void SyncTextColour(Colour colour);
  void SyncTextAlign(std::uint32_t align);
  void SyncFont(const EmfFont& font);
  std::uint32_t TakeHandle();
  void Touch(const Rect& deviceBox);

  std::string bytes_;
  std::size_t recordStart_ = 0;
  std::size_t records_ = 0;
  Size size_;
  int dpiX_ = 96;
  int dpiY_ = 96;
  std::u16string description_;
  std::optional<Rect> bounds_;  // what the records touch, device pixels
  bool finished_ = false;
  bool stretchModeSet_ = false;

  // The metafile's current state; none: not yet set.
  std::optional<Pen> pen_;
  std::optional<Brush> brush_;
  std::optional<Colour> brushTextColour_, brushBackgroundColour_;  // of a pattern brush
  std::optional<EmfFont> font_;
  std::optional<Colour> textColour_, backgroundColour_;
  std::optional<BackgroundMode> backgroundMode_;
  std::optional<bool> winding_;
  std::optional<std::uint32_t> textAlign_;
  std::optional<Region> clip_;
  bool clipSet_ = false;
  std::uint32_t penHandle_ = 0, brushHandle_ = 0, fontHandle_ = 0;
  std::vector<std::uint32_t> freeHandles_;
  std::uint32_t nextHandle_ = 1;  // handle 0 is the metafile itself
};

}  // namespace rp::platform
