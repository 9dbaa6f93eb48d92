#pragma once
// The device context: a stateful, integer-pixel drawing surface with the pixel rules of a classic desktop window
// system, over one of several targets.
//
// Pixel rules that callers' geometry depends on (no antialiasing of shapes):
//  - A rectangle covers left..right-1 and top..bottom-1. With the null pen a filled shape covers one pixel less to
//    the right and below.
//  - A line omits its last pixel. Pen width 0 draws one pixel. An inside-frame pen keeps a wide frame inside the
//    bounding rectangle.
//  - In opaque background mode the background colour fills the gaps of dashed pens, hatched brushes and text cells.
//  - Hatch and pattern brushes are 8x8 and aligned to the device origin.
//  - Raster modes kXor and kInvert act on the pixels; drawing the same shape twice restores them.
// Coordinates are logical: device = logical - window origin + viewport origin. The clip is kept by the context in
// device pixels and cut to the device before it reaches the backend.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw/geometry.h"
#include "platform/draw/region.h"

namespace rp::platform {

class Font;     // platform/text/font.h
class Picture;  // platform/draw/picture.h

enum class PenStyle : int { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Null = 5, InsideFrame = 6 };

struct Pen {
  PenStyle style = PenStyle::Solid;
  int width = 0;  // 0 draws one pixel whatever the scale
  Colour colour = 0;
  friend bool operator==(const Pen&, const Pen&) = default;
};

enum class BrushStyle : int { Solid = 0, Null = 1, Hatched = 2, Pattern = 3 };
// Hatch codes keep their classic numbers.
enum class Hatch : int {
  Horizontal = 0,
  Vertical = 1,
  ForwardDiagonal = 2,
  BackwardDiagonal = 3,
  Cross = 4,
  DiagonalCross = 5
};

// An 8x8 monochrome pattern, one byte a row, bit 7 the leftmost pixel; a set bit takes the text colour, a clear bit
// the background colour.
using Pattern8x8 = std::array<std::uint8_t, 8>;

struct Brush {
  BrushStyle style = BrushStyle::Solid;
  Colour colour = 0xFFFFFF;
  Hatch hatch = Hatch::Horizontal;
  Pattern8x8 pattern{};
  friend bool operator==(const Brush&, const Brush&) = default;
};

enum class BackgroundMode : int { Transparent = 1, Opaque = 2 };
// Raster modes that the engine uses, with their classic numbers.
enum class RasterMode : int {
  Black = 1,
  NotCopyPen = 4,
  Invert = 6,
  Xor = 7,
  NotXor = 10,
  Nop = 11,
  CopyPen = 13,
  White = 16
};

// Text alignment bits, with their classic values.
namespace text_align {
inline constexpr unsigned kLeft = 0, kRight = 2, kCenter = 6;
inline constexpr unsigned kTop = 0, kBottom = 8, kBaseline = 24;
inline constexpr unsigned kUpdateCurrentPosition = 1;
inline constexpr unsigned kRightToLeftReading = 256;
}  // namespace text_align

// Bits of DrawText, with their classic values.
namespace draw_text {
inline constexpr unsigned kTop = 0x0, kLeft = 0x0, kCenter = 0x1, kRight = 0x2, kVCenter = 0x4, kBottom = 0x8;
inline constexpr unsigned kWordBreak = 0x10, kSingleLine = 0x20, kExpandTabs = 0x40, kTabStop = 0x80;
inline constexpr unsigned kNoClip = 0x100, kExternalLeading = 0x200, kCalcRect = 0x400, kNoPrefix = 0x800;
inline constexpr unsigned kJustify = 0x1000;  // our own: spread the words of each line but the last to the width
inline constexpr unsigned kPathEllipsis = 0x4000, kEndEllipsis = 0x8000, kModifyString = 0x10000;
inline constexpr unsigned kRtlReading = 0x20000, kWordEllipsis = 0x40000, kHidePrefix = 0x100000;
}  // namespace draw_text

// Integer text metrics of the selected font, in device pixels.
struct TextMetrics {
  int height = 0;  // ascent + descent
  int ascent = 0;
  int descent = 0;
  int internalLeading = 0;  // height minus the em
  int externalLeading = 0;
  int averageCharWidth = 0;
  int maxCharWidth = 0;
  int weight = 400;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  char16_t firstChar = 0x20;
  char16_t lastChar = 0xFFFD;
};

enum class TargetKind { Raster, Paged, Recorder, Measure, Metafile };

// One recorded call of a recorder target: its name and its arguments as text, in order ("Rectangle 0 0 10 10").
struct RecordedCall {
  std::string name;
  std::vector<std::string> arguments;
};

class DeviceContext {
 public:
  // A raster target of width x height pixels, cleared to white; its pixels are 0x00RRGGBB (Pixels()). An empty
  // size, or one beyond 32767 a side or 2^28 pixels, gives a raster of no pixels (DeviceSize() 0 x 0) that draws
  // nothing.
  static std::unique_ptr<DeviceContext> CreateRaster(int width, int height, int dpi = 96);
  // A memory context compatible with this one (same resolution) over a new raster of the given size.
  std::unique_ptr<DeviceContext> CreateCompatible(int width, int height) const;
  // A context that only measures: every drawing call is accepted and draws nothing.
  static std::unique_ptr<DeviceContext> CreateMeasure(int dpi);
  // A recorder: draws nothing and keeps every drawing call (Recorded()).
  static std::unique_ptr<DeviceContext> CreateRecorder(int dpi = 96);
  // Paged targets come from the printers (platform/print/printer.h).
  // A metafile of width x height device pixels: draws nothing, and writes every drawing call as enhanced metafile
  // records as it arrives (FinishMetafile()). Text keeps its font and runs; pictures, block transfers and what is
  // drawn inside a transparency layer become bitmaps. `description` goes into the header as it stands. An empty
  // size or one beyond 32767 a side gives a context that writes no picture (FinishMetafile() answers nothing).
  static std::unique_ptr<DeviceContext> CreateMetafile(int width, int height, int dpi = 96,
                                                       std::u16string description = {});

  virtual ~DeviceContext();
  DeviceContext(const DeviceContext&) = delete;
  DeviceContext& operator=(const DeviceContext&) = delete;

  TargetKind Target() const;
  // Whether the context is a two-colour device: paged contexts of a printer set to monochrome, or a context that
  // claims it (tests). Drawing itself is not changed; painters that choose their tools by it do.
  bool IsMonochrome() const;
  void SetMonochrome(bool monochrome);
  int DpiX() const;
  int DpiY() const;
  Size DeviceSize() const;  // pixels of the surface (for paged targets, of the current page)

  // State. Each Select answers the previous value.
  Pen SelectPen(const Pen& pen);
  Brush SelectBrush(const Brush& brush);
  std::shared_ptr<const Font> SelectFont(std::shared_ptr<const Font> font);
  const Pen& CurrentPen() const;
  const Brush& CurrentBrush() const;
  const std::shared_ptr<const Font>& CurrentFont() const;
  Colour SetTextColour(Colour colour);
  Colour SetBackgroundColour(Colour colour);
  BackgroundMode SetBackgroundMode(BackgroundMode mode);
  RasterMode SetRasterMode(RasterMode mode);
  unsigned SetTextAlign(unsigned align);
  Colour TextColour() const;
  Colour BackgroundColour() const;
  BackgroundMode GetBackgroundMode() const;
  RasterMode GetRasterMode() const;
  unsigned GetTextAlign() const;
  // Extra space between characters, in logical units.
  int SetTextCharacterExtra(int extra);
  Point SetViewportOrigin(Point origin);
  Point SetWindowOrigin(Point origin);
  Point ViewportOrigin() const;
  Point WindowOrigin() const;
  // Mirrors x for a right-to-left window: x becomes width - 1 - x.
  void SetLayoutRightToLeft(bool rightToLeft, int width);
  bool IsLayoutRightToLeft() const;
  Point LogicalToDevice(Point p) const;
  Point DeviceToLogical(Point p) const;

  // Saves the whole state; Restore(-1) goes back one level, Restore(n) to level n. Answers the new level or 0.
  int Save();
  bool Restore(int level = -1);

  // Clipping, in logical coordinates (kept in device pixels). Selecting a region replaces the clip (and may widen
  // it); no region removes it.
  void SelectClipRegion(const std::optional<Region>& region);
  void IntersectClipRect(const Rect& rect);
  void ExcludeClipRect(const Rect& rect);
  std::optional<Region> ClipRegion() const;  // none: not clipped
  Rect ClipBox() const;                      // the clip's bounds, or the whole surface
  bool IsVisible(const Rect& rect) const;

  // Shapes with the current pen and brush.
  Point MoveTo(Point p);  // answers the old current position
  Point CurrentPosition() const;
  void LineTo(Point p);
  void Polyline(const std::vector<Point>& points);
  void Rectangle(const Rect& rect);
  void RoundRect(const Rect& rect, int ellipseWidth, int ellipseHeight);
  void Ellipse(const Rect& rect);
  void Polygon(const std::vector<Point>& points, bool winding = false);
  void Arc(const Rect& bounds, Point start, Point end);
  void Pie(const Rect& bounds, Point start, Point end);
  // Fills with a brush and no outline, covering the whole rectangle.
  void FillRect(const Rect& rect, const Brush& brush);
  void FillSolidRect(const Rect& rect, Colour colour);
  void FrameRect(const Rect& rect, const Brush& brush);
  void InvertRect(const Rect& rect);
  void DrawFocusRect(const Rect& rect);  // a dotted frame drawn in XOR
  void FillRegion(const Region& region, const Brush& brush);
  void FrameRegion(const Region& region, const Brush& brush, int width, int height);
  void InvertRegion(const Region& region);
  void SetPixel(Point p, Colour colour);
  Colour GetPixel(Point p) const;  // kNoColour outside the surface or on a target without pixels

  // Block transfers. `source` may be this context. Raster operations keep their classic codes (0xCC0020 copy,
  // 0x660046 xor, 0x8800C6 and, 0xEE0086 or, 0x550009 invert destination, 0x00F00021 pattern copy ...).
  void BitBlt(const Rect& destination, const DeviceContext& source, Point sourceOrigin, std::uint32_t rop = 0xCC0020);
  void StretchBlt(const Rect& destination, const DeviceContext& source, const Rect& sourceRect,
                  std::uint32_t rop = 0xCC0020);
  void PatBlt(const Rect& rect, std::uint32_t rop);
  // Copies every source pixel but those of the key colour.
  void TransparentBlt(const Rect& destination, const DeviceContext& source, const Rect& sourceRect, Colour key);
  // Paints `colour` where the monochrome mask (set bits, row-major, `width` x `height`) has pixels. The bits are
  // packed, bit 7 of a byte the leftmost pixel, each row starting on a byte ((width + 7) / 8 bytes a row); a mask
  // shorter than that draws nothing.
  void PaintMask(Point origin, int width, int height, const std::vector<std::uint8_t>& maskBits, Colour colour);
  // A picture scaled into the rectangle (pictures keep their source and scale when drawn).
  void DrawPicture(const Picture& picture, const Rect& destination, int frame = 0);

  // Text with the selected font; implemented in the text module over one line breaker.
  void TextOut(Point p, std::u16string_view text);
  // Draws within `rect` (clipped to it with kClipped), filling it with the background colour when kOpaque is given.
  void ExtTextOut(Point p, unsigned options, const Rect* rect, std::u16string_view text,
                  const std::vector<int>* advances = nullptr);
  // Lays out and draws (or with kCalcRect only measures, updating rect) with the flags of draw_text.
  // `layoutDevice`, when given, is the context whose metrics decide the line breaks and, when its resolution is
  // another, the spacing of the lines, scaled to this one (print preview lays out at printer resolution and paints
  // at screen resolution). `pitchCorrection`, in device pixels, is added to the spacing of the lines when no layout
  // device of another resolution decides it (a zoomed print preview spaces them as the printed page, scaled).
  // Answers the height of the text drawn.
  int DrawText(std::u16string_view text, Rect& rect, unsigned flags, const DeviceContext* layoutDevice = nullptr,
               int tabWidth = 8, double pitchCorrection = 0.0);
  Size GetTextExtent(std::u16string_view text) const;
  TextMetrics GetTextMetrics() const;
  // Text rotated about its start by tenths of a degree, counter-clockwise.
  void TextOutRotated(Point p, std::u16string_view text, int tenthsOfDegree);

  // Transparency layers: drawing between Begin and End is composited at the given opacity (0-255), optionally
  // blurred with the given radius in pixels.
  void BeginLayer(int opacity, int blurRadius = 0);
  void EndLayer();

  // Raster targets: the pixels, row-major, 0x00RRGGBB, stride DeviceSize().cx. Empty for other targets.
  std::vector<std::uint32_t> Pixels() const;
  bool WritePng(const std::string& path) const;
  // Raster targets: the pixels as PNG bytes; nothing for other targets.
  std::optional<std::string> EncodePng() const;
  // Recorder targets: the calls made so far.
  const std::vector<RecordedCall>& Recorded() const;
  // Metafile targets: the picture is anisotropic, its window extent as given (written at once, before drawing).
  void SetMetafileAnisotropic(Size windowExtent);
  // Metafile targets: ends the picture and answers its enhanced metafile bytes; nothing for other targets, a
  // picture already finished or one that could not be made. Drawing afterwards writes nothing.
  std::optional<std::string> FinishMetafile();

  // Paged targets: pages and documents (see platform/print/printer.h). Answers > 0 on success, <= 0 on failure.
  int StartDocument(std::u16string_view documentName, const std::string& outputPath);
  int StartPage();
  int EndPage();
  int EndDocument();
  int AbortDocument();
  // Paged targets: the sheet, in device pixels, of the pages started from now on (before the document or between
  // its pages). Answers > 0, or <= 0 while a page is open and for other targets.
  int ResetSheet(Size pagePixels);

  struct Impl;
  Impl& impl() { return *impl_; }
  const Impl& impl() const { return *impl_; }

 protected:
  explicit DeviceContext(std::unique_ptr<Impl> impl);

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace rp::platform
