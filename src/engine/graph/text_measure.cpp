/*
 * Turns a text object and a string into pixel extents, an output point, or a string cut to a box.
 * Strings are expanded first, then measured with an unrotated font; the escapement, in tenths of a
 * degree, is applied afterwards by trigonometry. Functions that take the text as non-const may
 * normalise its rotation, except bgrPlaceText, which uses the escapement as it finds it.
 */
#include "engine/graph/text_measure.h"

#include <algorithm>
#include <cmath>

#include "engine/graph/value.h"
#include "platform/text/font.h"

namespace rp {

namespace {

// Drops the fraction towards zero, so -3.7 gives -3. Going through 32 bits makes a larger value
// keep its low 16 bits.
std::int16_t As16(double value) {
  return static_cast<std::int16_t>(static_cast<std::int32_t>(std::trunc(value)));
}

// Whole pixels that hold the text.
int RoundedWidth(double advance) {
  // Rounds up, so an advance of 10.2 needs 11 pixels.
  return static_cast<int>(std::ceil(advance));
}

}  // namespace

// Escapement and orientation stay at their defaults here; BGRTextOutput adds them when the text is
// drawn.
std::shared_ptr<const platform::Font> bgrMakeTextFont(const BGRText& text) {
  platform::FontDescription description;
  description.face = text.font.faceName;
  description.height = text.font.height;
  description.width = text.font.width;
  description.weight = text.font.weight;
  description.italic = text.font.italic != 0;
  description.underline = text.font.underline != 0;
  description.strikeOut = text.font.strikeOut != 0;
  description.charset = text.font.charSet;
  description.pitchAndFamily = text.font.pitchAndFamily;
  return platform::Font::Create(description);
}

// This is the step from one line to the next in bgrShiftToLine, and it must match the height per
// line in bgrMeasureTextLines.
int bgrTextLineHeight(const BGRText& text) {
  const platform::TextMetrics& metrics = bgrMakeTextFont(text)->Metrics();
  return metrics.height + metrics.externalLeading;
}

int bgrMeasureTextLines(const BGRText& text, std::u16string_view input, int& width, int& height) {
  width = 0;
  height = 0;
  const std::u16string expanded = bgrExpandText(input);
  if (expanded.empty()) return 1;
  const auto font = bgrMakeTextFont(text);
  const platform::TextMetrics& metrics = font->Metrics();
  int lines = 0;
  std::u16string line;
  // Runs once for each line feed and once after the loop, so "ab" followed by a line feed counts
  // as two lines, the second empty.
  auto endLine = [&] {
    width = std::max(width, RoundedWidth(font->Advance(line)));
    line.clear();
    ++lines;
  };
  for (char16_t c : expanded) {
    if (c == u'\n') {
      // A carriage return is dropped, so a CR LF pair makes one break and a lone CR makes none.
      endLine();
    } else if (c != u'\r') {
      line += c;
    }
  }
  endLine();
  height = (metrics.height + metrics.externalLeading) * lines;
  return 0;
}

int bgrMeasureRotatedText(BGRText& text, std::u16string_view input, int& width, int& height) {
  int w = 0, h = 0;
  if (bgrMeasureTextLines(text, input, w, h) == 1) {
    width = 0;
    height = 0;
    return 1;
  }
  text.NormalizeRotation();
  const int e = text.font.escapement;
  // Right angles are answered exactly, without rounding: a half turn keeps the extents and a
  // quarter turn swaps them.
  if (e == 0 || e == 1800) {
    width = w;
    height = h;
  } else if (e == 900 || e == 2700) {
    width = h;
    height = w;
  } else {
    const double a = e / 10.0 * kBgrRadiansPerDegree;
    const double a90 = (e / 10.0 + 90) * kBgrRadiansPerDegree;
    // Each side's share is rounded by itself before adding. At 450 with w = 100 and h = 20 the
    // shares are 71 and 14, so the width is 85, and the height comes out the same.
    width = static_cast<int>(std::trunc(std::fabs(std::cos(a) * w) + 0.5)) +
            static_cast<int>(std::trunc(std::fabs(std::cos(a90) * h) + 0.5));
    height = static_cast<int>(std::trunc(std::fabs(std::sin(a) * w) + 0.5)) +
             static_cast<int>(std::trunc(std::fabs(std::sin(a90) * h) + 0.5));
  }
  return 0;
}

// On entry (x, y) is the box's corner and on success it is the output point; an empty text leaves
// both untouched.
int bgrPlaceText(BGRText& text, std::u16string_view input, int boxWidth, int boxHeight, int& x, int& y) {
  int w = 0, h = 0;
  if (bgrMeasureTextLines(text, input, w, h) == 1) return 1;
  int referenceX = 0;
  int dx = 0;
  switch (text.alignment) {
    case BGRAlignment::Left:
      referenceX = x + 1;
      dx = -(w / 2);
      break;
    case BGRAlignment::Right:
      referenceX = x + boxWidth - 1;
      dx = w / 2;
      break;
    case BGRAlignment::Centre:
      referenceX = x + boxWidth / 2;
      break;
  }
  int dy = h / 2;
  // With y = 0, boxHeight = 40 and h = 16 the reference is 21, so an unrotated text gets y = 13,
  // or 29 when anchored at the bottom.
  if (text.verticalAnchoring == BGRAnchoring::Bottom) dy = -dy;
  const int referenceY = y + boxHeight / 2 + 1;
  if (text.font.escapement == 0) {
    x = referenceX;
    y = referenceY - dy;
    return 0;
  }
  const double a = text.font.escapement / 10.0 * kBgrRadiansPerDegree;
  // Turns the offset (dx, dy) by the escapement. The vertical part is subtracted because device y
  // grows downwards. At 900, left aligned, with w = 100 and h = 20, the offset (-50, 10) puts the
  // point 10 left of the reference and 50 below it.
  x = referenceX + As16(dx * std::cos(a) - dy * std::sin(a));
  y = referenceY - As16(dx * std::sin(a) + dy * std::cos(a));
  return 0;
}

int bgrShiftToLine(const BGRText& text, int line, int& x, int& y) {
  if (line < 1) return -1;
  const int d = bgrTextLineHeight(text) * (line - 1);
  if (text.font.escapement == 0) {
    y += d;
    return 0;
  }
  // Adding 270 degrees gives the direction from one line to the next. At 900 the sum is a full
  // turn, so the next line lies to the right.
  const double a = (text.font.escapement / 10.0 + 270) * kBgrRadiansPerDegree;
  x += static_cast<int>(std::trunc(std::cos(a) * d));
  y -= static_cast<int>(std::trunc(std::sin(a) * d));
  return 0;
}

namespace {

// The length of the longest segment in the direction `a` through (px, py), inside a box of (bw, bh).
int SegmentThrough(double px, double py, double bw, double bh, double a) {
  const double c = std::cos(a);
  const double s = std::sin(a);
  double horizontal1 = bw - px, horizontal2 = px, vertical1 = bh - py, vertical2 = py;
  // Close to an axis one divisor is nearly zero, so the plain distances to the sides are kept
  // instead.
  if (std::fabs(c) >= 1e-5 && std::fabs(s) >= 1e-5) {
    horizontal1 = std::fabs(std::trunc((bw - px) / c));
    horizontal2 = std::fabs(std::trunc(px / c));
    vertical1 = std::fabs(std::trunc((bh - py) / s));
    vertical2 = std::fabs(std::trunc(py / s));
  }
  // The right side is paired with the top and the left with the bottom. In a box of 100 by 40,
  // from (10, 20) at 45 degrees, this gives min(127, 28) + min(14, 28) = 42.
  return static_cast<int>(std::min(horizontal1, vertical2) + std::min(horizontal2, vertical1));
}

}  // namespace

int bgrClipTextToBox(BGRText& text, int startX, int startY, int boxX, int boxY, int boxWidth, int boxHeight,
                     std::u16string* inOut) {
  if (inOut == nullptr) return -1;
  if (inOut->empty()) return 0;
  if (boxWidth < 1 || boxHeight < 1) {
    inOut->clear();
    return 0;
  }
  const auto font = bgrMakeTextFont(text);
  const std::u16string expanded = bgrExpandText(*inOut);

  text.NormalizeRotation();
  const int e = text.font.escapement;
  int length = 0;
  if (e == 0 || e == 1800) {
    length = boxWidth;
  } else if (e == 900 || e == 2700) {
    length = boxHeight;
  } else {
    const double a = e / 10.0 * kBgrRadiansPerDegree;
    // The starts of lines one and two mark both edges of the line, and the shorter segment is
    // taken so that neither edge leaves the box.
    int secondX = startX, secondY = startY;
    bgrShiftToLine(text, 2, secondX, secondY);
    length = std::min(SegmentThrough(startX - boxX, startY - boxY, boxWidth, boxHeight, a),
                      SegmentThrough(secondX - boxX, secondY - boxY, boxWidth, boxHeight, a));
  }
  if (length < 1) {
    inOut->clear();
    return 0;
  }
  // Prefix widths, so that kerning and shaping count as they will be drawn; they grow with the prefix.
  const std::u16string_view line = std::u16string_view(expanded).substr(0, expanded.find_first_of(u"\n\r"));
  // Binary search: the prefix of `end` units fits, and `beyond` is too long or past the line. With
  // 4 units of which 2 fit, it tries 2, then 3, and stops at 2.
  std::size_t end = 0, beyond = line.size() + 1;
  while (beyond - end > 1) {
    const std::size_t middle = end + (beyond - end) / 2;
    if (font->Advance(line.substr(0, middle)) <= length) {
      end = middle;
    } else {
      beyond = middle;
    }
  }
  *inOut = expanded.substr(0, end);
  return 0;
}

int bgrMeasureText(BGRValue& value, int& width, int& height) {
  return bgrMeasureRotatedText(value.Text(), value.ToText(1024), width, height);
}

}  // namespace rp
