#include "platform/text/text_painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "platform/text/font_impl.h"
#include "platform/text/line_breaker.h"
#include "platform/text/shaped_text.h"

namespace rp::platform {
namespace {

int CeilPixels(double value) {
  return static_cast<int>(std::ceil(value - 1e-6));
}

// Cairo keeps coordinates in 24.8 fixed point: anything beyond this many pixels from the origin is off every surface
// and is neither drawn nor handed to cairo, whose context would otherwise stop drawing for good.
constexpr double kFarAway = 4'000'000;

bool IsFarAway(double x, double y) {
  return !(std::abs(x) < kFarAway && std::abs(y) < kFarAway);
}

double Near(double v) {
  return std::clamp(v, -kFarAway, kFarAway);
}

// Clips cairo to a rectangle, cut to the reach of its coordinates.
void ClipTo(cairo_t* cairo, const Rect& rect) {
  const double left = Near(rect.left), top = Near(rect.top);
  cairo_rectangle(cairo, left, top, std::max(0.0, Near(rect.right) - left), std::max(0.0, Near(rect.bottom) - top));
  cairo_clip(cairo);
}

// Coordinates are cut to this reach before any arithmetic, so that no width or offset overflows.
constexpr int kReach = 1 << 28;

int Saturated(long long value) {
  return static_cast<int>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

int MulDivRounded(int value, int numerator, int denominator) {
  if (denominator == 0) {
    return value;
  }
  const double scaled = static_cast<double>(value) * numerator / denominator;
  return static_cast<int>(std::lround(std::clamp(scaled, double{INT32_MIN}, double{INT32_MAX})));
}

class FontMeasurer final : public TextMeasurer {
 public:
  FontMeasurer(const Font& font, int characterExtra, bool rightToLeft)
      : font_(font), extra_(characterExtra), rightToLeft_(rightToLeft) {}
  double Width(std::u16string_view run) const override { return ShapedAdvance(font_, run, rightToLeft_, extra_); }
  double AverageCharWidth() const override { return font_.Metrics().averageCharWidth; }

 private:
  const Font& font_;
  int extra_;
  bool rightToLeft_;
};

std::shared_ptr<const Font> OrDefault(const std::shared_ptr<const Font>& font) {
  if (font) {
    return font;
  }
  static const std::shared_ptr<const Font> fallback = Font::Create(FontDescription{});
  return fallback;
}

// Saves the cairo state for a clip or a rotation and restores it on every way out.
class CairoScope {
 public:
  explicit CairoScope(cairo_t* cairo) : cairo_(cairo) {
    if (cairo_) {
      cairo_save(cairo_);
    }
  }
  ~CairoScope() {
    if (cairo_) {
      cairo_restore(cairo_);
    }
  }
  CairoScope(const CairoScope&) = delete;
  CairoScope& operator=(const CairoScope&) = delete;

 private:
  cairo_t* cairo_;
};

// The ink of a text drawn from 0 (its leftmost and rightmost ends, in device pixels); none when it leaves no ink.
std::optional<std::pair<double, double>> InkOf(const Font& font, std::u16string_view text, int characterExtra) {
  std::shared_ptr<const ShapedText> keep;
  const ShapedText& shaped = ShapeLine(font, text, false, characterExtra, keep);
  std::optional<std::pair<double, double>> ink;
  for (const GlyphRun& run : shaped.runs) {
    if (run.glyphs.empty() || !run.font) continue;
    cairo_text_extents_t extents;
    cairo_scaled_font_glyph_extents(run.font.get(), run.glyphs.data(), static_cast<int>(run.glyphs.size()), &extents);
    if (extents.width <= 0) continue;
    const double left = extents.x_bearing, right = extents.x_bearing + extents.width;
    ink = ink ? std::pair{std::min(ink->first, left), std::max(ink->second, right)} : std::pair{left, right};
  }
  return ink;
}

// What laying out one text fills, kept by the thread from text to text so that a page of cells allocates nothing
// for it once the vectors have grown.
struct LayoutBuffers {
  TextLines lines;
  // What each line shows (in `lines`, or the laid out text itself when it is one plain line) and its mnemonic.
  struct Shown {
    std::u16string_view text;
    int mnemonic = -1;
  };
  std::vector<Shown> shown;
  std::vector<PlacedLine> placed;  // at least as many as shown lines; the first shown.size() are theirs
  std::vector<int> lefts;
  std::vector<double> grown;
};

// The thread's layout buffers for one text; a text laid out while another is (a sink that draws text of its own)
// gets buffers of its own.
class LayoutLease {
 public:
  LayoutLease() : taken_(!shared_.busy) {
    if (taken_) {
      shared_.busy = true;
    } else {
      own_.emplace();
    }
  }
  ~LayoutLease() {
    if (taken_) {
      shared_.busy = false;
    }
  }
  LayoutLease(const LayoutLease&) = delete;
  LayoutLease& operator=(const LayoutLease&) = delete;
  LayoutBuffers& Buffers() { return taken_ ? shared_.buffers : *own_; }

 private:
  struct Shared {
    LayoutBuffers buffers;
    bool busy = false;
  };
  static thread_local Shared shared_;
  bool taken_;
  std::optional<LayoutBuffers> own_;
};

thread_local LayoutLease::Shared LayoutLease::shared_;

}  // namespace

std::shared_ptr<const Font> FontForResolution(const std::shared_ptr<const Font>& font, int fromDpiX, int fromDpiY,
                                              int toDpiX, int toDpiY) {
  std::shared_ptr<const Font> base = OrDefault(font);
  if (fromDpiX == toDpiX && fromDpiY == toDpiY) {
    return base;
  }
  FontDescription description = base->Description();
  if (description.height == 0) {
    description.height = -static_cast<int>(std::lround(base->EmPixels()));
  }
  description.height = MulDivRounded(description.height, toDpiY, fromDpiY);
  description.width = MulDivRounded(description.width, toDpiX, fromDpiX);
  return Font::Create(description);
}

TextPainter::TextPainter(const TextCanvas& canvas) : canvas_(canvas), font_(OrDefault(canvas.font)) {}

const TextMetrics& TextPainter::Metrics() const {
  return font_->Metrics();
}

Size TextPainter::Extent(std::u16string_view text) const {
  return {CeilPixels(font_->Advance(text, canvas_.style.characterExtra)), Metrics().height};
}

void TextPainter::SetSource(Colour colour) const {
  if (!canvas_.cairo) {
    return;
  }
  cairo_set_source_rgb(canvas_.cairo, RedOf(colour) / 255.0, GreenOf(colour) / 255.0, BlueOf(colour) / 255.0);
}

void TextPainter::Settle() const {
  if (canvas_.batch) {
    canvas_.batch->Flush();
  }
}

void TextPainter::FillBackground(double left, double top, double right, double bottom) const {
  if (!Paints() || right <= left || bottom <= top) {
    return;
  }
  left = Near(left), top = Near(top), right = Near(right), bottom = Near(bottom);
  if (right <= left || bottom <= top || canvas_.style.backgroundColour == kNoColour) {
    return;
  }
  if (!canvas_.cairo) {
    // The sink takes axis-aligned cells only: the background of turned text is left out.
    if (turn_ % 3600 == 0) {
      canvas_.sink->Fill({static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)),
                          static_cast<int>(std::ceil(right)), static_cast<int>(std::ceil(bottom))},
                         canvas_.style.backgroundColour);
    }
    return;
  }
  Settle();
  SetSource(canvas_.style.backgroundColour);
  cairo_rectangle(canvas_.cairo, left, top, right - left, bottom - top);
  cairo_fill(canvas_.cairo);
}

Point TextPainter::Turned(double x, double y) const {
  if (turn_ % 3600 == 0) {
    return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
  }
  const double angle = turn_ / 10.0 * std::numbers::pi / 180.0;
  const double c = std::cos(angle), s = std::sin(angle);
  return {static_cast<int>(std::lround(pivot_.x + x * c + y * s)),
          static_cast<int>(std::lround(pivot_.y - x * s + y * c))};
}

void TextPainter::SinkRun(std::u16string_view text, double x, double baseline, bool rightToLeft) const {
  // One advance a code unit, rounded so that the ends of the characters fall where they fall on the pixels.
  std::vector<int> advances(text.size(), 0);
  double at = 0;
  int placed = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t length = (text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < text.size()) ? 2 : 1;
    at += ShapedAdvance(*font_, text.substr(i, length), rightToLeft, canvas_.style.characterExtra);
    const int end = static_cast<int>(std::lround(at));
    advances[i] = end - placed;
    placed = end;
    i += length - 1;
  }
  canvas_.sink->Run(*font_, Turned(x, baseline), turn_, text, advances, sinkClip_);
}

void TextPainter::DrawRun(std::u16string_view text, double x, double baseline, bool rightToLeft,
                          const ShapedText* shape) const {
  if (!Paints() || text.empty() || IsFarAway(x, baseline) || canvas_.style.textColour == kNoColour) {
    return;
  }
  if (!canvas_.cairo) {
    SinkRun(text, x, baseline, rightToLeft);
    return;
  }
  std::shared_ptr<const ShapedText> keep;
  const ShapedText& shaped = shape ? *shape : ShapeLine(*font_, text, rightToLeft, canvas_.style.characterExtra, keep);
  thread_local std::vector<cairo_glyph_t> placed;
  const bool held = holding_ && canvas_.batch;
  if (!held) {
    Settle();
  }
  for (const GlyphRun& run : shaped.runs) {
    if (run.glyphs.empty() || !run.font) {
      continue;
    }
    if (held) {
      canvas_.batch->Add(canvas_.cairo, run.font.get(), canvas_.style.textColour, run.glyphs, x, baseline);
      continue;
    }
    placed.resize(run.glyphs.size());
    for (std::size_t i = 0; i < run.glyphs.size(); ++i) {
      placed[i] = {run.glyphs[i].index, run.glyphs[i].x + x, run.glyphs[i].y + baseline};
    }
    cairo_set_scaled_font(canvas_.cairo, run.font.get());
    cairo_show_glyphs(canvas_.cairo, placed.data(), static_cast<int>(placed.size()));
  }
}

std::vector<TextPainter::PlacedWord> TextPainter::PlaceWords(std::u16string_view run, double x,
                                                             const TextMeasurer& measurer, double& moved) const {
  std::vector<PlacedWord> words;
  moved = 0;
  double natural = 0;            // where the word stands unmoved, from the run's left end
  std::size_t from = 0;          // the end of the word before, where `natural` was last measured to
  std::optional<double> inkEnd;  // the right end of the ink drawn so far
  for (std::size_t at = 0; at < run.size();) {
    const std::size_t begin = run.find_first_not_of(u' ', at);
    if (begin == std::u16string_view::npos) break;
    const std::size_t end = std::min(run.find(u' ', begin), run.size());
    natural += measurer.Width(run.substr(from, begin - from));
    double left = x + natural + moved;
    const auto ink = InkOf(*font_, run.substr(begin, end - begin), canvas_.style.characterExtra);
    if (ink && inkEnd && begin > at) {
      // The columns from the first one past the ink before up to the word's ink stay clear, as many as its spaces.
      const int clear = std::max(1, static_cast<int>(std::lround(measurer.Width(run.substr(at, begin - at)))));
      const double first = std::ceil(*inkEnd - 1e-6) + clear;
      if (left + ink->first < first) {
        moved += first - (left + ink->first);
        left = first - ink->first;
      }
    }
    words.push_back({begin, end, left - x});
    if (ink) inkEnd = left + ink->second;
    natural += measurer.Width(run.substr(begin, end - begin));
    from = end;
    at = end;
  }
  return words;
}

void TextPainter::DrawDecorations(double x, double width, double baseline) const {
  const FontDescription& d = font_->Description();
  if (!canvas_.cairo || width <= 0 || !(d.underline || d.strikeOut) || IsFarAway(x, baseline) ||
      canvas_.style.textColour == kNoColour) {
    return;
  }
  Settle();
  const Font::Impl& impl = font_->impl();
  auto line = [&](double offset, double thickness) {
    const double top = std::round(baseline + offset);
    const double height = std::max(1.0, std::round(thickness));
    cairo_rectangle(canvas_.cairo, x, top, width, height);
    cairo_fill(canvas_.cairo);
  };
  if (d.underline) {
    line(impl.underlineOffset, impl.underlineThickness);
  }
  if (d.strikeOut) {
    line(impl.strikeOffset, impl.strikeThickness);
  }
}

int TextPainter::DrawText(std::u16string_view text, Rect& target, unsigned flags, const TextCanvas* layout,
                          int tabChars, double pitchCorrection) const {
  namespace dt = draw_text;
  auto cut = [](int v) { return std::clamp(v, -kReach, kReach); };
  Rect rect{cut(target.left), cut(target.top), cut(target.right), cut(target.bottom)};
  const int answer = Lay(text, rect, flags, layout, tabChars, pitchCorrection);
  if (flags & dt::kCalcRect) {
    target.right = Saturated(static_cast<long long>(target.left) + rect.Width());
    target.bottom = Saturated(static_cast<long long>(target.top) + rect.Height());
  }
  return answer;
}

int TextPainter::Lay(std::u16string_view text, Rect& rect, unsigned flags, const TextCanvas* layout, int tabChars,
                     double pitchCorrection) const {
  namespace dt = draw_text;
  const TextMetrics& metrics = Metrics();
  const bool singleLine = flags & dt::kSingleLine;
  if (text.empty()) {
    if (flags & dt::kCalcRect) {
      rect.right = rect.left;
      rect.bottom = singleLine ? rect.top + metrics.height : rect.top;
    }
    return 0;
  }
  const int pitch = metrics.height + ((flags & dt::kExternalLeading) ? metrics.externalLeading : 0);
  const int width = rect.Width();
  const bool rightToLeft = flags & dt::kRtlReading;
  const int extra = canvas_.style.characterExtra;
  const LineBreaker breaker(flags, tabChars);
  const FontMeasurer measurer(*font_, extra, rightToLeft);

  // The lines break where the layout device breaks them, in its own units. On a device of another resolution they
  // also stand as far apart as there, scaled: the text fills the height it was measured for there.
  LayoutLease lease;
  LayoutBuffers& buffers = lease.Buffers();
  TextLines& lines = buffers.lines;
  std::vector<LayoutBuffers::Shown>& shown = buffers.shown;
  std::vector<PlacedLine>& placed = buffers.placed;
  shown.clear();
  double linePitch = std::max(pitch + pitchCorrection, 1.0);
  const bool laidElsewhere =
      layout && (layout->dpiX != canvas_.dpiX || layout->dpiY != canvas_.dpiY || layout->font != canvas_.font);
  // A cell's text is mostly one plain line: it is shown as it stands, in one run as wide as the text. When it is
  // drawn as it is shaped (left to right, no spacing added, its words not moved apart) it is shaped once, and the
  // shape's width is the measured one.
  const ShapedText* plainShape = nullptr;
  std::shared_ptr<const ShapedText> keepShape;
  if (!laidElsewhere && breaker.IsPlainLine(text)) {
    double plainWidth = 0;
    if (!(flags & dt::kCalcRect) && canvas_.cairo && !rightToLeft && extra == 0 && !canvas_.style.wordGapsKept) {
      plainShape = &ShapeLine(*font_, text, false, 0, keepShape);
      plainWidth = plainShape->width;
    } else {
      plainWidth = measurer.Width(text);
    }
    if (breaker.KeepsWhole(plainWidth, width)) {
      if (placed.empty()) {
        placed.resize(1);
      }
      placed[0].runs.assign(1, LineRun{0, static_cast<int>(text.size()), 0});
      placed[0].width = plainWidth;
      shown.push_back({text, -1});
    } else {
      plainShape = nullptr;
    }
  }
  if (shown.empty() && laidElsewhere) {
    const std::shared_ptr<const Font> layoutFont =
        layout->font ? layout->font : FontForResolution(font_, canvas_.dpiX, canvas_.dpiY, layout->dpiX, layout->dpiY);
    const double scale = canvas_.dpiX > 0 ? static_cast<double>(layout->dpiX) / canvas_.dpiX : 1.0;
    const FontMeasurer layoutMeasurer(*layoutFont, layout->style.characterExtra, rightToLeft);
    breaker.Break(text, width * scale, layoutMeasurer, lines);
    if (layout->dpiY != canvas_.dpiY && layout->dpiY > 0 && canvas_.dpiY > 0) {
      const TextMetrics& laid = layoutFont->Metrics();
      const int layoutPitch = laid.height + ((flags & dt::kExternalLeading) ? laid.externalLeading : 0);
      linePitch = static_cast<double>(layoutPitch) * canvas_.dpiY / layout->dpiY;
    }
  } else if (shown.empty()) {
    breaker.Break(text, width, measurer, lines);
  }
  if (shown.empty()) {
    if (placed.size() < lines.size()) {
      placed.resize(lines.size());
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
      breaker.Place(lines[i], width, measurer, placed[i]);
      shown.push_back({lines[i].text, lines[i].mnemonic});
    }
  }
  double widest = 0;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    widest = std::max(widest, placed[i].width);
  }
  // Line i stands i line spacings down, rounded down to the pixel; the text is as high as its lines.
  const auto lineOffset = [linePitch](std::size_t i) {
    return static_cast<long long>(std::floor(static_cast<double>(i) * linePitch));
  };
  const int textHeight =
      Saturated(shown.empty() ? 0 : lineOffset(shown.size() - 1) + static_cast<long long>(std::ceil(linePitch)));
  if (flags & dt::kCalcRect) {
    rect.right = Saturated(rect.left + static_cast<long long>(CeilPixels(std::min(widest, double{kReach}))));
    rect.bottom = Saturated(static_cast<long long>(rect.top) + textHeight);
    return textHeight;
  }

  int top = rect.top;
  if (singleLine && (flags & dt::kVCenter)) {
    top = rect.top + (rect.Height() - metrics.height) / 2;
  }
  if (singleLine && (flags & dt::kBottom)) {
    top = rect.bottom - metrics.height;
  }
  const int answer = (singleLine && (flags & (dt::kVCenter | dt::kBottom)))
                         ? Saturated(static_cast<long long>(top) - rect.top + textHeight)
                         : textHeight;
  if (!Paints()) {
    return answer;
  }

  // Words whose gaps are kept clear stand where PlaceWords puts them, each run's from its left end: a line grows by
  // as much as a run of it moved. Lines stand at whole pixels, so the places do not depend on the line's left end.
  const bool keepGaps = canvas_.style.wordGapsKept && !rightToLeft;
  std::vector<std::vector<std::vector<PlacedWord>>> words(keepGaps ? shown.size() : 0);
  std::vector<std::vector<double>> moved(words.size());
  std::vector<double>& grown = buffers.grown;
  grown.assign(shown.size(), 0.0);
  for (std::size_t i = 0; i < words.size(); ++i) {
    for (const LineRun& run : placed[i].runs) {
      moved[i].push_back(0);
      words[i].push_back(
          PlaceWords(shown[i].text.substr(run.begin, run.end - run.begin), run.x, measurer, moved[i].back()));
      grown[i] = std::max(grown[i], moved[i].back());
    }
  }

  std::vector<int>& lefts = buffers.lefts;
  lefts.resize(shown.size());
  bool overflows = top < rect.top || static_cast<long long>(top) + textHeight > rect.bottom;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const int lineWidth = CeilPixels(std::min(placed[i].width + grown[i], static_cast<double>(kReach)));
    int x = rect.left;
    if (flags & dt::kRight) {
      x = rect.right - lineWidth;
    } else if (flags & dt::kCenter) {
      x = rect.left + (width - lineWidth) / 2;
    }
    lefts[i] = x;
    overflows = overflows || x < rect.left || x + lineWidth > rect.right;
  }
  const bool clip = overflows && !(flags & dt::kNoClip);
  if (clip) {
    Settle();
  }
  holding_ = !clip;
  CairoScope scope(clip ? canvas_.cairo : nullptr);
  if (clip && canvas_.cairo) {
    ClipTo(canvas_.cairo, rect);
  }
  sinkClip_ = clip ? std::optional<Rect>(rect) : std::nullopt;
  const bool opaque = canvas_.style.backgroundMode == BackgroundMode::Opaque;
  const bool decorated = font_->Description().underline || font_->Description().strikeOut;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const long long y = top + lineOffset(i);
    if (y > kReach || (clip && (y >= rect.bottom || y + pitch <= rect.top))) {
      continue;
    }
    const double baseline = y + metrics.ascent;
    const PlacedLine& line = placed[i];
    if (opaque) {
      FillBackground(lefts[i], y, lefts[i] + CeilPixels(std::min(line.width + grown[i], double{kReach})),
                     y + metrics.height);
    }
    SetSource(canvas_.style.textColour);
    const std::u16string_view lineText = shown[i].text;
    for (std::size_t r = 0; r < line.runs.size(); ++r) {
      const LineRun& run = line.runs[r];
      const std::u16string_view piece = lineText.substr(run.begin, run.end - run.begin);
      if (keepGaps) {
        for (const PlacedWord& word : words[i][r]) {
          DrawRun(piece.substr(word.begin, word.end - word.begin), lefts[i] + run.x + word.x, baseline, false);
        }
        DrawDecorations(lefts[i] + run.x, measurer.Width(piece) + moved[i][r], baseline);
        continue;
      }
      DrawRun(piece, lefts[i] + run.x, baseline, rightToLeft, plainShape);
      if (decorated) {
        DrawDecorations(lefts[i] + run.x, measurer.Width(piece), baseline);
      }
    }
    const int mnemonic = shown[i].mnemonic;
    if (mnemonic >= 0) {
      for (const LineRun& run : line.runs) {
        if (mnemonic < run.begin || mnemonic >= run.end) {
          continue;
        }
        const double from = lefts[i] + run.x + measurer.Width(lineText.substr(run.begin, mnemonic - run.begin));
        const double to = from + measurer.Width(lineText.substr(mnemonic, 1));
        const Font::Impl& impl = font_->impl();
        if (IsFarAway(from, baseline) || canvas_.style.textColour == kNoColour) {
          continue;
        }
        if (!canvas_.cairo) {
          const int top = static_cast<int>(std::round(baseline + impl.underlineOffset));
          canvas_.sink->Fill({static_cast<int>(std::floor(from)), top, static_cast<int>(std::ceil(to)),
                              top + static_cast<int>(std::max(1.0, std::round(impl.underlineThickness)))},
                             canvas_.style.textColour);
          continue;
        }
        Settle();
        cairo_rectangle(canvas_.cairo, from, std::round(baseline + impl.underlineOffset), to - from,
                        std::max(1.0, std::round(impl.underlineThickness)));
        cairo_fill(canvas_.cairo);
      }
    }
  }
  sinkClip_.reset();
  holding_ = false;
  return answer;
}

int TextPainter::TextOut(Point p, unsigned options, const Rect* rect, std::u16string_view text,
                         const std::vector<int>* advances, int tenthsOfDegree) const {
  const TextMetrics& metrics = Metrics();
  const TextStyle& style = canvas_.style;
  const bool useAdvances = advances && !advances->empty();
  double width = 0;
  if (useAdvances) {
    for (std::size_t i = 0; i < text.size() && i < advances->size(); ++i) {
      width += (*advances)[i];
    }
  } else {
    width = font_->Advance(text, style.characterExtra);
  }
  const int advance = CeilPixels(width);
  if (!Paints()) {
    return advance;
  }

  // Opaque rectangle and clip are in device coordinates; the text itself may turn about p.
  if ((options & ext_text_out::kOpaque) && rect) {
    FillBackground(rect->left, rect->top, rect->right, rect->bottom);
  }
  if (text.empty() || IsFarAway(p.x, p.y)) {
    return advance;
  }
  const bool clipped = (options & ext_text_out::kClipped) && rect;
  holding_ = !clipped && tenthsOfDegree % 3600 == 0;
  if (!holding_) {
    Settle();
  }
  CairoScope scope(canvas_.cairo);
  if (clipped) {
    if (canvas_.cairo) {
      ClipTo(canvas_.cairo, *rect);
    }
    sinkClip_ = *rect;
  }
  double x = p.x, y = p.y;
  if (tenthsOfDegree % 3600 != 0) {
    if (canvas_.cairo) {
      cairo_translate(canvas_.cairo, p.x, p.y);
      cairo_rotate(canvas_.cairo, -tenthsOfDegree / 10.0 * std::numbers::pi / 180.0);
    }
    pivot_ = p;
    turn_ = tenthsOfDegree;
    x = 0;
    y = 0;
  }
  const unsigned horizontal = style.align & text_align::kCenter;
  if (horizontal == text_align::kCenter) {
    x -= static_cast<double>(advance / 2);  // whole pixels, as the cell is
  } else if (horizontal == text_align::kRight) {
    x -= advance;
  }
  double baseline = y + metrics.ascent;
  const unsigned vertical = style.align & text_align::kBaseline;
  if (vertical == text_align::kBaseline) {
    baseline = y;
  } else if (vertical == text_align::kBottom) {
    baseline = y - metrics.descent;
  }

  if (style.backgroundMode == BackgroundMode::Opaque && !((options & ext_text_out::kOpaque) && rect)) {
    FillBackground(x, baseline - metrics.ascent, x + advance, baseline + metrics.descent);
  }
  SetSource(style.textColour);
  const bool rightToLeft = style.align & text_align::kRightToLeftReading;
  if (useAdvances) {
    double at = x;
    for (std::size_t i = 0; i < text.size(); ++i) {
      std::size_t length = (text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < text.size()) ? 2 : 1;
      DrawRun(text.substr(i, length), at, baseline, rightToLeft);
      for (std::size_t k = i; k < i + length; ++k) {
        at += k < advances->size() ? (*advances)[k] : 0;
      }
      i += length - 1;
    }
  } else {
    DrawRun(text, x, baseline, rightToLeft);
  }
  DrawDecorations(x, width, baseline);
  sinkClip_.reset();
  turn_ = 0;
  holding_ = false;
  return advance;
}

}  // namespace rp::platform
