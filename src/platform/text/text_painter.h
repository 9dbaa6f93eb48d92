#pragma once
// Measures and draws text with a font on a cairo context in device pixels: the work behind the text methods of the
// device context. Private to the text module.

#include <cairo.h>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/draw/device_context.h"
#include "platform/draw/glyph_batch.h"
#include "platform/text/font.h"

namespace rp::platform {

// Options of ExtTextOut, with their classic values.
namespace ext_text_out {
inline constexpr unsigned kOpaque = 2, kClipped = 4;
}

// The text state of a device context. Colours are plain (no system-colour index); kNoColour draws nothing.
struct TextStyle {
  Colour textColour = 0;
  Colour backgroundColour = 0xFFFFFF;
  BackgroundMode backgroundMode = BackgroundMode::Opaque;
  unsigned align = text_align::kLeft | text_align::kTop;
  int characterExtra = 0;
  bool wordGapsKept = false;  // DeviceContext::SetTextWordGapsKept
};

class TextMeasurer;
struct ShapedText;

// Where the text of a target that keeps runs rather than pixels (a metafile) goes, in device pixels.
class TextRunSink {
 public:
  virtual ~TextRunSink() = default;
  // The background of text cells in opaque mode, and the underline of a mnemonic.
  virtual void Fill(const Rect& rect, Colour colour) = 0;
  // One run of one line: its left end on the baseline at `origin`, the baseline turned by `escapement` tenths of a
  // degree counter-clockwise; one advance a code unit. The font draws its own underline and strike-out.
  virtual void Run(const Font& font, Point origin, int escapement, std::u16string_view text,
                   const std::vector<int>& advances, const std::optional<Rect>& clip) = 0;
};

// Where text is measured and drawn: a cairo context in device pixels or a run sink (neither: measure only), the
// selected font (none: the default font) and the device resolution.
struct TextCanvas {
  cairo_t* cairo = nullptr;
  std::shared_ptr<const Font> font;
  int dpiX = 96;
  int dpiY = 96;
  TextStyle style;
  TextRunSink* sink = nullptr;
  // Where the glyphs of text that is neither clipped nor turned wait to be drawn with the text after them (paged
  // targets), or null: they are drawn at once.
  GlyphBatch* batch = nullptr;
};

class TextPainter {
 public:
  explicit TextPainter(const TextCanvas& canvas);

  // DrawText in device pixels (see DeviceContext::DrawText). `layout`, when given, is the canvas whose font and
  // resolution decide the line breaks; the lines are placed and drawn with this canvas's font. `pitchCorrection`
  // is added to the line spacing when no layout canvas of another resolution decides it.
  int DrawText(std::u16string_view text, Rect& rect, unsigned flags, const TextCanvas* layout = nullptr,
               int tabChars = 8, double pitchCorrection = 0.0) const;
  // ExtTextOut at `p` with the style's alignment, rotated by `tenthsOfDegree` counter-clockwise about p. Answers
  // the advance of the text (what an update of the current position moves by).
  int TextOut(Point p, unsigned options, const Rect* rect, std::u16string_view text,
              const std::vector<int>* advances = nullptr, int tenthsOfDegree = 0) const;
  // Width (rounded up) and height of one line of text; tabs are not expanded.
  Size Extent(std::u16string_view text) const;
  const TextMetrics& Metrics() const;
  const Font& CurrentFont() const { return *font_; }

 private:
  int Lay(std::u16string_view text, Rect& rect, unsigned flags, const TextCanvas* layout, int tabChars,
          double pitchCorrection) const;
  // Draws one run; `shape`, when given, is the run already shaped (as ShapeLine shapes it with the canvas's style).
  void DrawRun(std::u16string_view text, double x, double baseline, bool rightToLeft,
               const ShapedText* shape = nullptr) const;
  // A word of a run of a line and where its left end stands, from the run's left end.
  struct PlacedWord {
    std::size_t begin = 0;
    std::size_t end = 0;
    double x = 0;
  };
  // The words of a left-to-right run whose left end stands at `x`, placed so that each gap between words keeps the
  // width of its spaces (rounded, at least a pixel) clear of ink in whole pixels: a word moves right as far as its
  // gap needs, and the words after it with it. `moved` is how far the last word moved.
  std::vector<PlacedWord> PlaceWords(std::u16string_view run, double x, const TextMeasurer& measurer,
                                     double& moved) const;
  void DrawDecorations(double x, double width, double baseline) const;
  void FillBackground(double left, double top, double right, double bottom) const;
  void SetSource(Colour colour) const;
  // Draws the glyphs that wait in the canvas's batch: before anything else is drawn or the clip changes.
  void Settle() const;
  bool Paints() const { return canvas_.cairo != nullptr || canvas_.sink != nullptr; }
  // The device point of a point of the run's own space (turned about the pivot while rotated text is drawn).
  Point Turned(double x, double y) const;
  void SinkRun(std::u16string_view text, double x, double baseline, bool rightToLeft) const;

  const TextCanvas& canvas_;
  std::shared_ptr<const Font> font_;
  // While a sink receives the text: the clip of the runs, and the pivot and angle of rotated text.
  mutable std::optional<Rect> sinkClip_;
  mutable Point pivot_;
  mutable int turn_ = 0;
  // While the text being drawn is neither clipped nor turned: its glyphs may wait in the canvas's batch.
  mutable bool holding_ = false;
};

// The font of `description` scaled from one resolution to another (height and width by the vertical and horizontal
// ratio), the same font when both resolutions agree.
std::shared_ptr<const Font> FontForResolution(const std::shared_ptr<const Font>& font, int fromDpiX, int fromDpiY,
                                              int toDpiX, int toDpiY);

}  // namespace rp::platform
