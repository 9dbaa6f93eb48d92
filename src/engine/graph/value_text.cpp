/*
 * Draws a value's text line by line into a device context, measures the block it fills and fits it
 * to a box. Drawing and measuring both begin with the value's ToText, so its display format
 * decides the characters, while the value's BGRText supplies font and placement. The drawing entry
 * points share DrawLines and differ in whether glyphs turn with the baseline; the block overloads
 * end in the one that takes alignment and anchoring. Drawing writes the colour override into the
 * text object, and fitting may shrink its font.
 */
#include "engine/graph/value_text.h"

#include <algorithm>
#include <cmath>

#include "engine/graph/text.h"
#include "engine/graph/text_measure.h"
#include "engine/graph/text_output.h"
#include "engine/graph/value.h"

namespace rp {
namespace {

// ToText keeps one unit less than the capacity, so at most 2047 units are drawn.
constexpr std::int32_t kDrawCapacity = 2048;
constexpr std::int32_t kMeasureCapacity = 1024;

void DrawLines(BGRValue& value, platform::DeviceContext& target, int x, int y, std::optional<BGRAlignment> horizontal,
               std::optional<BGRAnchoring> vertical, int boxX, int boxY, int boxWidth, int boxHeight,
               bool orientationFollows) {
  std::int32_t formatResult = 0;
  const std::u16string raw = value.ToText(kDrawCapacity, &formatResult);
  BGRText& text = value.Text();
  // Set on every draw, even to 0, because values can share the text object and would otherwise
  // show the colour of the one drawn before.
  bgrSetTextColorOverride(text, static_cast<std::uint32_t>(formatResult));
  const std::u16string expanded = bgrExpandText(raw);
  const BGRTextOutput output(text, target, horizontal, vertical, orientationFollows);
  std::size_t cursor = 0;
  std::u16string line;
  for (int k = 1;; ++k) {
    bgrNextTextLine(expanded, cursor, line);
    if (line.empty()) break;
    // Each line starts again from (x, y) and is shifted by its own number k, so shifts do not add
    // up from line to line.
    int sx = x, sy = y;
    if (k > 1) bgrShiftToLine(text, k, sx, sy);
    if (boxWidth > 0) bgrClipTextToBox(text, sx, sy, boxX, boxY, boxWidth, boxHeight, &line);
    target.TextOut({sx, sy}, line);
  }
}

}  // namespace

// For "ab\ncd" the calls give "ab" (cursor 3), "cd" (cursor 5), then an empty line. A blank line
// also comes back empty, so a caller that stops there, as DrawLines does, leaves out what follows
// it.
void bgrNextTextLine(std::u16string_view expanded, std::size_t& cursor, std::u16string& line) {
  line.clear();
  if (cursor >= expanded.size()) return;
  const std::size_t feed = expanded.find(u'\n', cursor);
  const std::size_t end = feed == std::u16string_view::npos ? expanded.size() : feed;
  line.assign(expanded.substr(cursor, end - cursor));
  cursor = feed == std::u16string_view::npos ? expanded.size() : feed + 1;
}

void bgrDrawShapeText(BGRValue& value, platform::DeviceContext& /*reference*/, platform::DeviceContext& target, int x,
                      int y, std::optional<BGRAlignment> horizontal, std::optional<BGRAnchoring> vertical, int boxX,
                      int boxY, int boxWidth, int boxHeight) {
  DrawLines(value, target, x, y, horizontal, vertical, boxX, boxY, boxWidth, boxHeight, false);
}

void bgrPrepareShapeText(BGRValue& value, platform::DeviceContext& /*reference*/, platform::DeviceContext& target,
                         int x, int y, std::optional<BGRAlignment> horizontal, std::optional<BGRAnchoring> vertical,
                         int boxX, int boxY, int boxWidth, int boxHeight) {
  DrawLines(value, target, x, y, horizontal, vertical, boxX, boxY, boxWidth, boxHeight, true);
}

int bgrMeasureValueText(BGRValue& value, platform::DeviceContext& /*reference*/, platform::DeviceContext& /*target*/,
                        int& width, int& height) {
  return bgrMeasureText(value, width, height);
}

int bgrMeasureTextBlock(BGRValue& value, platform::DeviceContext& /*reference*/, platform::DeviceContext& /*target*/,
                        int x, int y, int& left, int& top, int& width, int& height) {
  return bgrMeasureTextBlock(value, x, y, left, top, width, height);
}

int bgrMeasureTextBlock(BGRValue& value, int x, int y, int& left, int& top, int& width, int& height) {
  return bgrMeasureTextBlock(value, x, y, std::nullopt, std::nullopt, left, top, width, height);
}

int bgrMeasureTextBlock(BGRValue& value, int x, int y, std::optional<BGRAlignment> horizontal,
                        std::optional<BGRAnchoring> vertical, int& left, int& top, int& width, int& height) {
  int w = 0, h = 0;
  if (bgrMeasureText(value, w, h) < 0) return -1;
  const std::u16string text = value.ToText(kMeasureCapacity + 1);
  // Works on a copy, so the caller's alignment and anchoring do not reach the text object that
  // other values may share.
  BGRText placed = value.Text();
  if (horizontal) placed.alignment = *horizontal;
  // A text on its base line stands above it, as one anchored at its bottom does (its descenders aside).
  if (vertical) placed.verticalAnchoring = *vertical == BGRAnchoring::Baseline ? BGRAnchoring::Bottom : *vertical;
  int dx = 0, dy = 0;
  bgrPlaceText(placed, text, w, h, dx, dy);
  // The offsets lead from the block's corner to the drawing point: with x = 100 and dx = 20 the
  // block starts at 80.
  left = x - dx;
  top = y - dy;
  width = w;
  height = h;
  return 0;
}

// The outputs are written only when the answer is 0.
int bgrFitValueText(BGRValue& value, platform::DeviceContext& /*reference*/, platform::DeviceContext& /*target*/,
                    int width, int height, int largestWidth, int largestHeight, int& outWidth, int& outHeight) {
  int w = 0, h = 0;
  if (bgrMeasureText(value, w, h) < 0) return -2;
  if (w <= width && h <= height) {
    outWidth = width;
    outHeight = height;
    return 0;
  }
  BGRText& text = value.Text();
  if (text.autosize != 0) {
    outWidth = width;
    outHeight = height;
    // The font shrinks by the ratio of the box to the text, the smaller of the two sides.
    const double factor = std::min(w > 0 ? double(width) / w : 1.0, h > 0 ? double(height) / h : 1.0);
    // A 200 x 50 text in a 100 x 40 box gives min(0.5, 0.8) = 0.5, so a font height of 24 becomes
    // trunc(12.5) = 12. An empty side counts as 1.0, which avoids dividing by zero.
    if (factor < 1.0) {
      // The shrunken font goes on a text of the value's own; the others sharing the old one keep
      // their size.
      BGRText& own = value.OwnText();
      own.font.height = static_cast<std::int16_t>(std::trunc(own.font.height * std::max(factor, 0.0) + 0.5));
    }
    return 0;
  }
  if (w > largestWidth || h > largestHeight) return -1;
  outWidth = w;
  outHeight = h;
  return 0;
}

// Writes in place without OwnText, so all values on this text object see the colour.
void bgrSetTextColorOverride(BGRText& text, std::uint32_t colour) {
  text.textColourOverride = colour;
}

}  // namespace rp
