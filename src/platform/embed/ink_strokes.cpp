#include "platform/embed/ink_strokes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/draw/device_context.h"

namespace rp::platform::embed {

namespace {

constexpr std::uint8_t kMagic[] = {'R', 'P', 'I', 'N', 'K'};
// Bytes of a stroke before its points: colour (4), width (2), height (2), pen tip, transparency, flags, count (2).
constexpr std::size_t kStrokeHead = 13;
constexpr std::size_t kPointBytes = 4;

// Reads little-endian fields and says whether every one was there.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool Has(std::size_t n) const { return bytes_.size() - at_ >= n; }
  std::uint32_t Unsigned(std::size_t n) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < n; ++i) value |= static_cast<std::uint32_t>(bytes_[at_ + i]) << (8 * i);
    at_ += n;
    return value;
  }
  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

void Put(std::vector<std::uint8_t>& out, std::uint32_t value, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

bool IsInk(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= sizeof kMagic && std::memcmp(bytes.data(), kMagic, sizeof kMagic) == 0;
}

std::optional<std::vector<InkStroke>> ReadInk(std::span<const std::uint8_t> bytes) {
  if (!IsInk(bytes)) return std::nullopt;
  Reader in(bytes.subspan(sizeof kMagic));
  if (!in.Has(3) || in.Unsigned(1) != kInkVersion) return std::nullopt;
  const std::uint32_t count = in.Unsigned(2);
  std::vector<InkStroke> strokes;
  for (std::uint32_t s = 0; s < count; ++s) {
    if (!in.Has(kStrokeHead)) return std::nullopt;
    InkStroke stroke;
    // A colour is 0x00BBGGRR: a high byte of anything else is no ink of ours (and would not be written back).
    const std::uint32_t colour = in.Unsigned(4);
    if (colour > 0xFFFFFF) return std::nullopt;
    stroke.colour = colour;
    stroke.width = static_cast<std::uint16_t>(in.Unsigned(2));
    stroke.height = static_cast<std::uint16_t>(in.Unsigned(2));
    stroke.penTip = static_cast<std::uint8_t>(in.Unsigned(1));
    stroke.transparency = static_cast<std::uint8_t>(in.Unsigned(1));
    stroke.flags = static_cast<std::uint8_t>(in.Unsigned(1));
    const std::uint32_t points = in.Unsigned(2);
    // The points must be there before room is made for them.
    if (!in.Has(std::size_t{points} * kPointBytes)) return std::nullopt;
    stroke.points.resize(points);
    for (InkPoint& p : stroke.points) {
      p.x = static_cast<std::int16_t>(in.Unsigned(2));
      p.y = static_cast<std::int16_t>(in.Unsigned(2));
    }
    strokes.push_back(std::move(stroke));
  }
  if (!in.AtEnd()) return std::nullopt;
  return strokes;
}

std::vector<std::uint8_t> WriteInk(const std::vector<InkStroke>& strokes) {
  std::vector<std::uint8_t> out(std::begin(kMagic), std::end(kMagic));
  Put(out, kInkVersion, 1);
  const std::size_t count = std::min(strokes.size(), kMaxInkStrokes);
  Put(out, static_cast<std::uint32_t>(count), 2);
  for (std::size_t s = 0; s < count; ++s) {
    const InkStroke& stroke = strokes[s];
    Put(out, stroke.colour & 0xFFFFFF, 4);
    Put(out, stroke.width, 2);
    Put(out, stroke.height, 2);
    Put(out, stroke.penTip, 1);
    Put(out, stroke.transparency, 1);
    Put(out, stroke.flags, 1);
    const std::size_t points = std::min(stroke.points.size(), kMaxInkPoints);
    Put(out, static_cast<std::uint32_t>(points), 2);
    for (std::size_t i = 0; i < points; ++i) {
      Put(out, static_cast<std::uint16_t>(stroke.points[i].x), 2);
      Put(out, static_cast<std::uint16_t>(stroke.points[i].y), 2);
    }
  }
  return out;
}

void DrawInk(DeviceContext& dc, const Rect& rect, const std::vector<InkStroke>& strokes, double pixelsPerCm) {
  const double scale = pixelsPerCm / 1000.0;  // HIMETRIC is a thousandth of a centimetre
  auto at = [&](const InkPoint& p) {
    return Point{rect.left + static_cast<int>(std::lround(p.x * scale)),
                 rect.top + static_cast<int>(std::lround(p.y * scale))};
  };
  const int saved = dc.Save();
  dc.IntersectClipRect(rect);
  for (const InkStroke& stroke : strokes) {
    if (stroke.points.empty() || stroke.transparency == 255) continue;
    const int width = std::max(1, static_cast<int>(std::lround(stroke.width * scale)));
    if (stroke.transparency > 0) dc.BeginLayer(255 - stroke.transparency);
    if (stroke.points.size() == 1) {
      const Point p = at(stroke.points.front());
      const int r = std::max(1, width / 2);
      dc.FillSolidRect({p.x - r, p.y - r, p.x + r + (width % 2), p.y + r + (width % 2)}, stroke.colour);
    } else {
      std::vector<Point> line;
      line.reserve(stroke.points.size());
      for (const InkPoint& p : stroke.points) line.push_back(at(p));
      const Pen pen = dc.SelectPen(Pen{PenStyle::Solid, width, stroke.colour});
      dc.Polyline(line);
      dc.SelectPen(pen);
    }
    if (stroke.transparency > 0) dc.EndLayer();
  }
  dc.Restore(saved);
}

}  // namespace rp::platform::embed
