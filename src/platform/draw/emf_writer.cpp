/*
 * Builds an enhanced metafile in memory, record by record, from shapes, text and pictures given in
 * device coordinates. Drawing methods first call the Sync methods, which write clip, pen, brush,
 * font or mode records only when the value differs from the last one written, and then append
 * their own record between Begin and End. They share one byte buffer, a record count and a pool of
 * object handles. Finish has to come last: it closes the file, fills the space the constructor
 * kept for the header and hands over the bytes.
 */
#include "platform/draw/emf_writer.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/draw/emf_records.h"
#include "platform/draw/system_colour.h"

namespace rp::platform {
namespace {

using namespace emf;

// The reference device of every picture: ten inches square at the picture's resolution, so that the ratio of its
// pixels to its millimetres is exact.
constexpr int kReferenceInches = 10;

// Turns a box that excludes its right and bottom edges into one that names its last pixels, as the
// records expect: {0, 0, 10, 5} becomes {0, 0, 9, 4}. Reversed corners are sorted first.
Rect Inclusive(const Rect& r) {
  return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right) - 1,
          std::max(r.top, r.bottom) - 1};
}

Rect BoundsOf(const std::vector<Point>& points) {
  // The list must not be empty. The result names the outermost points themselves, so it is already
  // inclusive.
  Rect r{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const Point& p : points) {
    r.left = std::min(r.left, p.x);
    r.top = std::min(r.top, p.y);
    r.right = std::max(r.right, p.x);
    r.bottom = std::max(r.bottom, p.y);
  }
  return r;
}

int MulDiv(int value, int numerator, int denominator) {
  // The product is formed in 64 bits so that it cannot overflow, and adding half the denominator
  // rounds non-negative values to the nearest: 96 * 10000 / 254 gives 3780.
  return static_cast<int>((static_cast<std::int64_t>(value) * numerator + denominator / 2) / denominator);
}

}  // namespace

EmfWriter::EmfWriter(Size size, int dpiX, int dpiY, std::u16string description)
    : size_(size), dpiX_(dpiX > 0 ? dpiX : 96), dpiY_(dpiY > 0 ? dpiY : 96), description_(std::move(description)) {
  // The header is written by Finish, when its counts are known; its place is kept.
  bytes_.assign(kHeaderSize + ((description_.size() * 2 + 3) & ~std::size_t{3}), '\0');
  // The header counts as a record but does not pass through End, so the count starts at one.
  records_ = 1;
}

void EmfWriter::U32(std::uint32_t v) {
  // Bytes go out lowest first, as the format requires, whatever the byte order of the machine.
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void EmfWriter::U16(std::uint16_t v) {
  bytes_.push_back(static_cast<char>(v & 0xFF));
  bytes_.push_back(static_cast<char>(v >> 8));
}
void EmfWriter::U8(std::uint8_t v) {
  bytes_.push_back(static_cast<char>(v));
}
void EmfWriter::RectL(const Rect& r) {
  I32(r.left);
  I32(r.top);
  I32(r.right);
  I32(r.bottom);
}

void EmfWriter::Begin(std::uint32_t type) {
  // Only one start is remembered, so records cannot be nested: each Begin needs its End before the
  // next one.
  recordStart_ = bytes_.size();
  U32(type);
  U32(0);  // the size, filled by End
}

void EmfWriter::End() {
  while ((bytes_.size() - recordStart_) % 4 != 0) bytes_.push_back('\0');
  // The size covers the type, the size field itself and the padding. A record with two 32-bit
  // values comes to 16 bytes.
  const auto size = static_cast<std::uint32_t>(bytes_.size() - recordStart_);
  for (int i = 0; i < 4; ++i) bytes_[recordStart_ + 4 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
  ++records_;
}

void EmfWriter::Simple(std::uint32_t type, std::initializer_list<std::int32_t> values) {
  Begin(type);
  for (std::int32_t v : values) I32(v);
  End();
}

void EmfWriter::Touch(const Rect& box) {
  // The first box is taken as it is; joining it to a default rectangle could pull in the origin.
  bounds_ = bounds_ ? bounds_->Union(box) : box;
}

std::uint32_t EmfWriter::TakeHandle() {
  // Handles of deleted objects are used again first, which keeps nextHandle_, and with it the
  // handle count in the header, small.
  if (!freeHandles_.empty()) {
    const std::uint32_t h = freeHandles_.back();
    freeHandles_.pop_back();
    return h;
  }
  return nextHandle_++;
}

// Window and viewport get the same extent, so one logical unit is one device unit when the picture
// is played at its own size.
void EmfWriter::SetAnisotropic(Size windowExtent) {
  Simple(kSetMapMode, {kMapModeAnisotropic});
  Simple(kSetWindowOrgEx, {0, 0});
  Simple(kSetWindowExtEx, {windowExtent.cx, windowExtent.cy});
  Simple(kSetViewportOrgEx, {0, 0});
  Simple(kSetViewportExtEx, {windowExtent.cx, windowExtent.cy});
}

// --- State ------------------------------------------------------------------------------------------------------

void EmfWriter::SyncClip(const EmfDrawState& state) {
  // clipSet_ tells a clip that was never written from one written as absent, since clip_ is empty
  // in both cases.
  if (clipSet_ && clip_ == state.clip) return;
  clipSet_ = true;
  clip_ = state.clip;
  Begin(kExtSelectClipRgn);
  if (!state.clip) {
    // A region of zero bytes in copy mode removes the clip.
    U32(0);
    U32(kRegionCopy);
    End();
    return;
  }
  const std::vector<Rect>& rects = state.clip->Rects();
  // Each rectangle takes four 32-bit values. Two rectangles make 32 bytes, and with the region
  // header the data comes to 64.
  const auto rectBytes = static_cast<std::uint32_t>(rects.size() * 16);
  U32(kRegionHeaderSize + rectBytes);
  U32(kRegionCopy);
  U32(kRegionHeaderSize);
  U32(kRegionRectangles);
  U32(static_cast<std::uint32_t>(rects.size()));
  U32(rectBytes);
  RectL(state.clip->Bounds());
  for (const Rect& r : rects) RectL(r);
  End();
}

void EmfWriter::SyncPen(const Pen& pen) {
  if (pen_ == pen) return;
  pen_ = pen;
  // The old handle stays taken until the new pen is selected, so TakeHandle cannot give out the
  // same one during the change.
  const std::uint32_t old = penHandle_;
  if (pen.style == PenStyle::Null) {
    Simple(kSelectObject, {static_cast<std::int32_t>(kStockNullPen)});
    penHandle_ = 0;
  } else {
    penHandle_ = TakeHandle();
    Begin(kCreatePen);
    U32(penHandle_);
    // The style's numeric value goes into the file, so the enumerators of PenStyle have to match
    // the format's pen codes.
    U32(static_cast<std::uint32_t>(pen.style));
    // Dashed pens draw one pixel wide whatever their width.
    const bool dashed = pen.style != PenStyle::Solid && pen.style != PenStyle::InsideFrame;
    I32(dashed ? 1 : std::max(pen.width, 0));
    I32(0);
    U32(ResolveColour(pen.colour));
    End();
    Simple(kSelectObject, {static_cast<std::int32_t>(penHandle_)});
  }
  if (old != 0) {
    // An object must not be deleted while it is selected, so this follows the selection of its
    // successor. Only then does the handle return to the pool. Brushes and fonts are changed in
    // the same order.
    Simple(kDeleteObject, {static_cast<std::int32_t>(old)});
    freeHandles_.push_back(old);
  }
}

void EmfWriter::SyncBrush(const Brush& brush, const EmfDrawState& state) {
  const bool pattern = brush.style == BrushStyle::Pattern;
  // A pattern brush has the text and background colours built into its picture, so a change of
  // either needs a new object even if the brush itself is the same.
  if (brush_ == brush && (!pattern || (brushTextColour_ == ResolveColour(state.textColour) &&
                                       brushBackgroundColour_ == ResolveColour(state.backgroundColour)))) {
    return;
  }
  brush_ = brush;
  const std::uint32_t old = brushHandle_;
  if (brush.style == BrushStyle::Null) {
    Simple(kSelectObject, {static_cast<std::int32_t>(kStockNullBrush)});
    brushHandle_ = 0;
  } else if (pattern) {
    // An 8x8 one-bit picture: set bits in the text colour, clear bits in the background colour, as drawn now.
    brushTextColour_ = ResolveColour(state.textColour);
    brushBackgroundColour_ = ResolveColour(state.backgroundColour);
    brushHandle_ = TakeHandle();
    Begin(kCreateDibPatternBrushPt);
    U32(brushHandle_);
    U32(kDibRgbColours);
    U32(32);  // the picture's header follows this record's eight fields
    // The header is followed by a table of two 4-byte colours, so the pixel rows start at 32 + 40
    // + 8 = 80.
    U32(kBitmapHeaderSize + 8);
    U32(32 + kBitmapHeaderSize + 8);
    // Each of the eight one-bit rows is padded to four bytes.
    U32(8 * 4);
    U32(kBitmapHeaderSize);
    I32(8);
    I32(8);
    U16(1);
    U16(1);
    U32(0);
    U32(8 * 4);
    I32(0);
    I32(0);
    U32(2);
    U32(0);
    // The order matters: a clear bit picks entry 0, the background, and a set bit picks entry 1,
    // the text colour. Entries are stored blue first.
    for (Colour c : {*brushBackgroundColour_, *brushTextColour_}) {
      U8(static_cast<std::uint8_t>(BlueOf(c)));
      U8(static_cast<std::uint8_t>(GreenOf(c)));
      U8(static_cast<std::uint8_t>(RedOf(c)));
      U8(0);
    }
    // Rows are stored from the bottom up. U32 writes the low eight bits first, and those are the
    // eight pixels of the row; the other three bytes are padding.
    for (int row = 7; row >= 0; --row) U32(brush.pattern[static_cast<std::size_t>(row)]);
    End();
    Simple(kSelectObject, {static_cast<std::int32_t>(brushHandle_)});
  } else {
    brushHandle_ = TakeHandle();
    Begin(kCreateBrushIndirect);
    U32(brushHandle_);
    U32(brush.style == BrushStyle::Hatched ? kBrushHatched : kBrushSolid);
    U32(ResolveColour(brush.colour));
    U32(static_cast<std::uint32_t>(brush.hatch));
    End();
    Simple(kSelectObject, {static_cast<std::int32_t>(brushHandle_)});
  }
  if (old != 0) {
    Simple(kDeleteObject, {static_cast<std::int32_t>(old)});
    freeHandles_.push_back(old);
  }
}

void EmfWriter::SyncBackground(const EmfDrawState& state) {
  // Colours are compared after resolving, since the resolved value is what the file holds.
  const Colour colour = ResolveColour(state.backgroundColour);
  if (backgroundColour_ != colour) {
    backgroundColour_ = colour;
    Simple(kSetBkColor, {static_cast<std::int32_t>(colour)});
  }
  if (backgroundMode_ != state.backgroundMode) {
    backgroundMode_ = state.backgroundMode;
    Simple(kSetBkMode, {static_cast<std::int32_t>(state.backgroundMode)});
  }
}

void EmfWriter::SyncFillMode(bool winding) {
  if (winding_ == winding) return;
  winding_ = winding;
  Simple(kSetPolyFillMode, {winding ? kFillWinding : kFillAlternate});
}

void EmfWriter::SyncTextColour(Colour colour) {
  if (textColour_ == colour) return;
  textColour_ = colour;
  Simple(kSetTextColor, {static_cast<std::int32_t>(colour)});
}

void EmfWriter::SyncTextAlign(std::uint32_t align) {
  if (textAlign_ == align) return;
  textAlign_ = align;
  Simple(kSetTextAlign, {static_cast<std::int32_t>(align)});
}

void EmfWriter::SyncFont(const EmfFont& font) {
  if (font_ == font) return;
  font_ = font;
  const std::uint32_t old = fontHandle_;
  fontHandle_ = TakeHandle();
  Begin(kExtCreateFontIndirectW);
  U32(fontHandle_);
  I32(font.height);
  I32(font.width);
  I32(font.escapement);
  I32(font.escapement);  // orientation: the glyphs follow the baseline
  I32(font.weight);
  U8(font.italic ? 1 : 0);
  U8(font.underline ? 1 : 0);
  U8(font.strikeOut ? 1 : 0);
  U8(static_cast<std::uint8_t>(font.charset));
  U8(0);  // output precision
  U8(0);  // clip precision
  U8(kQualityAntialiased);
  U8(static_cast<std::uint8_t>(font.pitchAndFamily));
  for (std::size_t i = 0; i < kFaceChars; ++i) {
    // The last unit is kept at zero, so a face name is cut after 31 units and a shorter one is
    // filled up with zeros.
    U16(i + 1 < kFaceChars && i < font.face.size() ? static_cast<std::uint16_t>(font.face[i]) : 0);
  }
  End();
  Simple(kSelectObject, {static_cast<std::int32_t>(fontHandle_)});
  if (old != 0) {
    Simple(kDeleteObject, {static_cast<std::int32_t>(old)});
    freeHandles_.push_back(old);
  }
}

// --- Shapes -----------------------------------------------------------------------------------------------------

void EmfWriter::Line(const EmfDrawState& state, Point from, Point to) {
  if (state.pen.style == PenStyle::Null) return;
  SyncClip(state);
  SyncPen(state.pen);
  SyncBackground(state);
  // Each line sets its own start, so it does not depend on where an earlier record left the
  // position.
  Simple(kMoveToEx, {from.x, from.y});
  Simple(kLineTo, {to.x, to.y});
  Touch(BoundsOf({from, to}));
}

void EmfWriter::PointsRecord(std::uint32_t type, const std::vector<Point>& points) {
  // Callers have made sure of at least two points, which BoundsOf relies on.
  const Rect bounds = BoundsOf(points);
  Begin(type);
  RectL(bounds);
  U32(static_cast<std::uint32_t>(points.size()));
  for (const Point& p : points) {
    I32(p.x);
    I32(p.y);
  }
  End();
  Touch(bounds);
}

void EmfWriter::BoxAndEndsRecord(std::uint32_t type, const Rect& box, Point start, Point end) {
  Begin(type);
  RectL(Inclusive(box));
  I32(start.x);
  I32(start.y);
  I32(end.x);
  I32(end.y);
  End();
  Touch(Inclusive(box));
}

void EmfWriter::Polyline(const EmfDrawState& state, const std::vector<Point>& points) {
  if (points.size() < 2 || state.pen.style == PenStyle::Null) return;
  SyncClip(state);
  SyncPen(state.pen);
  SyncBackground(state);
  PointsRecord(kPolyline, points);
}

void EmfWriter::Polygon(const EmfDrawState& state, const std::vector<Point>& points, bool winding) {
  if (points.size() < 2) return;
  SyncFilledShape(state);
  SyncFillMode(winding);
  PointsRecord(kPolygon, points);
}

void EmfWriter::SyncFilledShape(const EmfDrawState& state) {
  SyncClip(state);
  SyncPen(state.pen);
  SyncBrush(state.brush, state);
  // The background belongs to filled shapes too: in opaque mode it shows in the gaps of hatched
  // brushes and dashed pens.
  SyncBackground(state);
}

void EmfWriter::Rectangle(const EmfDrawState& state, const Rect& box) {
  SyncFilledShape(state);
  Begin(kRectangle);
  RectL(Inclusive(box));
  End();
  Touch(Inclusive(box));
}

void EmfWriter::RoundRect(const EmfDrawState& state, const Rect& box, int ellipseWidth, int ellipseHeight) {
  SyncFilledShape(state);
  Begin(kRoundRect);
  RectL(Inclusive(box));
  I32(ellipseWidth);
  I32(ellipseHeight);
  End();
  Touch(Inclusive(box));
}

void EmfWriter::Ellipse(const EmfDrawState& state, const Rect& box) {
  SyncFilledShape(state);
  Begin(kEllipse);
  RectL(Inclusive(box));
  End();
  Touch(Inclusive(box));
}

void EmfWriter::Arc(const EmfDrawState& state, const Rect& box, Point start, Point end) {
  if (state.pen.style == PenStyle::Null) return;
  SyncClip(state);
  SyncPen(state.pen);
  SyncBackground(state);
  BoxAndEndsRecord(kArc, box, start, end);
}

void EmfWriter::Pie(const EmfDrawState& state, const Rect& box, Point start, Point end) {
  SyncFilledShape(state);
  BoxAndEndsRecord(kPie, box, start, end);
}

void EmfWriter::FillRects(const EmfDrawState& state, const std::vector<Rect>& rects, const Brush& brush) {
  if (brush.style == BrushStyle::Null) return;
  SyncClip(state);
  // The null pen is selected through SyncPen, so pen_ knows of it and the next outlined shape
  // selects its own pen again.
  SyncPen(Pen{PenStyle::Null, 0, 0});
  SyncBrush(brush, state);
  SyncBackground(state);
  for (const Rect& r : rects) {
    if (r.IsEmpty()) continue;
    // Without a pen a rectangle covers one pixel less to the right and below: the box names the pixels past it.
    Begin(kRectangle);
    // The box is written without Inclusive: a fill from 0 to 10 is stored as 0 to 10 and covers
    // pixels 0 to 9.
    RectL(r);
    End();
    Touch(Inclusive(r));
  }
}

// --- Text and pictures ------------------------------------------------------------------------------------------

void EmfWriter::Text(const EmfDrawState& state, const EmfFont& font, Point origin, std::u16string_view text,
                     const std::vector<int>& advances, const std::optional<Rect>& clip) {
  if (text.empty()) return;
  SyncClip(state);
  SyncFont(font);
  SyncTextColour(ResolveColour(state.textColour));
  SyncTextAlign(kAlignBaselineLeft);
  // The cells' background is filled by the caller: the run itself is transparent.
  if (backgroundMode_ != BackgroundMode::Transparent) {
    // The change is noted in backgroundMode_, so the next SyncBackground writes the opaque mode
    // again if the state asks for it.
    backgroundMode_ = BackgroundMode::Transparent;
    Simple(kSetBkMode, {static_cast<std::int32_t>(BackgroundMode::Transparent)});
  }
  const std::size_t stringOffset = kExtTextOutFixedSize;
  // The string is padded to a multiple of four so that the advances after it are aligned. Three
  // units take 6 bytes, padded to 8, and the advances start at 76 + 8 = 84.
  const std::size_t stringBytes = (text.size() * 2 + 3) & ~std::size_t{3};
  Begin(kExtTextOutW);
  RectL({0, 0, -1, -1});  // bounds: not computed
  U32(kGraphicsModeCompatible);
  U32(0);  // x and y scale: unused in the compatible mode
  U32(0);
  I32(origin.x);
  I32(origin.y);
  U32(static_cast<std::uint32_t>(text.size()));
  U32(static_cast<std::uint32_t>(stringOffset));
  U32(clip ? kTextClipped : 0);
  RectL(clip ? *clip : Rect{0, 0, -1, -1});
  U32(static_cast<std::uint32_t>(stringOffset + stringBytes));
  for (char16_t c : text) U16(static_cast<std::uint16_t>(c));
  while ((bytes_.size() - recordStart_) % 4 != 0) bytes_.push_back('\0');
  // The record holds one advance for each UTF-16 unit of the text, so missing ones are written as
  // zero.
  for (std::size_t i = 0; i < text.size(); ++i) I32(i < advances.size() ? advances[i] : 0);
  End();
  int width = 0;
  for (int a : advances) width += a;
  const int em = std::abs(font.height);
  // The touched area is an estimate from the font height: one em above the baseline and half an em
  // below. A height of 20 at y 100 gives 80 to 110.
  Touch({origin.x, origin.y - em, origin.x + width, origin.y + em / 2});
}

void EmfWriter::Bitmap(const EmfDrawState& state, const Rect& destination, int width, int height,
                       const std::vector<std::uint32_t>& pixels, bool alpha) {
  // The pixel list must hold at least width * height values, since the loop below reads that many.
  if (width <= 0 || height <= 0 || pixels.size() < static_cast<std::size_t>(width) * height) return;
  SyncClip(state);
  if (!stretchModeSet_) {
    stretchModeSet_ = true;
    Simple(kSetStretchBltMode, {kStretchHalftone});
  }
  // At 32 bits a pixel the rows are aligned without padding, so 10 by 10 pixels take 400 bytes.
  const std::uint32_t bitsBytes = static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(height) * 4;
  Begin(kStretchDiBits);
  RectL(Inclusive(destination));
  I32(destination.left);
  I32(destination.top);
  I32(0);
  I32(0);
  I32(width);
  I32(height);
  U32(kStretchDiBitsFixedSize);
  U32(kBitmapHeaderSize);
  U32(kStretchDiBitsFixedSize + kBitmapHeaderSize);
  U32(bitsBytes);
  U32(kDibRgbColours);
  U32(kSourceCopy);
  I32(destination.Width());
  I32(destination.Height());
  U32(kBitmapHeaderSize);
  I32(width);
  I32(height);  // positive: the rows run from the bottom up
  U16(1);
  U16(32);
  U32(0);  // no compression
  U32(bitsBytes);
  // Converts dots per inch to pixels per metre, an inch being 0.0254 metres: 96 gives 3780.
  I32(MulDiv(dpiX_, 10000, 254));
  I32(MulDiv(dpiY_, 10000, 254));
  U32(0);
  U32(0);
  const std::size_t start = bytes_.size();
  bytes_.resize(start + bitsBytes);
  // The buffer has its full size by now, and nothing is appended while this pointer is in use, so
  // it stays valid.
  char* out = bytes_.data() + start;
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
      out[0] = static_cast<char>(p & 0xFF);
      out[1] = static_cast<char>((p >> 8) & 0xFF);
      out[2] = static_cast<char>((p >> 16) & 0xFF);
      // Without alpha the top byte of the source is ignored and written as fully opaque.
      out[3] = static_cast<char>(alpha ? (p >> 24) & 0xFF : 0xFF);
      out += 4;
    }
  }
  End();
  Touch(Inclusive(destination));
}

// --- Finish -----------------------------------------------------------------------------------------------------

std::string EmfWriter::Finish() {
  // The buffer has been handed over by the first call, so a second one returns an empty string.
  if (finished_) return {};
  finished_ = true;
  // Selecting the stock objects back lets the last ones go.
  Simple(kSelectObject, {static_cast<std::int32_t>(kStockBlackPen)});
  Simple(kSelectObject, {static_cast<std::int32_t>(kStockWhiteBrush)});
  for (std::uint32_t* handle : {&penHandle_, &brushHandle_, &fontHandle_}) {
    // Zero means that a stock object is selected or none was made yet, and there is nothing to
    // delete.
    if (*handle != 0) Simple(kDeleteObject, {static_cast<std::int32_t>(*handle)});
    *handle = 0;
  }
  Begin(kEof);
  U32(0);
  // The closing record has no palette, so its offset of 16 points at the last field, which repeats
  // the record's size of 20.
  U32(16);
  U32(20);
  End();

  const std::size_t end = bytes_.size();
  // This has to be the same formula as in the constructor, or the header would not fit the space
  // kept for it.
  const std::size_t headerBytes = kHeaderSize + ((description_.size() * 2 + 3) & ~std::size_t{3});
  std::string header;
  // The finished records move aside so that the header can be built in the empty buffer with the
  // same writing methods. It skips Begin and End, which would count it a second time.
  header.swap(bytes_);
  bytes_.clear();
  recordStart_ = 0;
  U32(kHeader);
  U32(static_cast<std::uint32_t>(headerBytes));
  RectL({0, 0, size_.cx - 1, size_.cy - 1});
  // The frame is in hundredths of a millimetre, again inclusive: 960 pixels at 96 dots per inch
  // make 25400, written as 25399.
  RectL({0, 0, MulDiv(size_.cx, 2540, dpiX_) - 1, MulDiv(size_.cy, 2540, dpiY_) - 1});
  U32(kSignature);
  U32(kVersion);
  U32(static_cast<std::uint32_t>(end));
  U32(static_cast<std::uint32_t>(records_));
  // The field has 16 bits, so the handle count is capped at 65535.
  U16(static_cast<std::uint16_t>(std::min<std::uint32_t>(nextHandle_, 0xFFFF)));
  U16(0);
  U32(static_cast<std::uint32_t>(description_.size()));
  U32(description_.empty() ? 0 : kHeaderSize);
  U32(0);  // no palette
  // Ten inches at 96 dots per inch are 960 pixels, and the matching size is 254 millimetres below
  // and 254000 micrometres in the last extension.
  I32(kReferenceInches * dpiX_);
  I32(kReferenceInches * dpiY_);
  I32(kReferenceInches * 254 / 10);
  I32(kReferenceInches * 254 / 10);
  U32(0);  // no pixel format
  U32(0);
  U32(0);  // no OpenGL records
  I32(kReferenceInches * 25400);
  I32(kReferenceInches * 25400);
  for (char16_t c : description_) U16(static_cast<std::uint16_t>(c));
  // Zeros fill the rest up to the reserved size, after the fixed fields and the description.
  bytes_.resize(headerBytes, '\0');
  // Exactly the reserved bytes are overwritten, so the first record behind them stays intact.
  std::memcpy(header.data(), bytes_.data(), headerBytes);
  bytes_.clear();
  return header;
}

}  // namespace rp::platform
