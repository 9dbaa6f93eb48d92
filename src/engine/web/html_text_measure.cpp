// Measuring the texts of cells: one line, word-wrapped at the cell width, and the line count of a text area, with
// the font of the cell's CSS font text on the platform's measure-only context at the screen resolution.

#include <optional>

#include "engine/core/instance.h"
#include "engine/web/html/html32_writer.h"
#include "engine/web/html_renderer.h"
#include "engine/web/text_buffer.h"
#include "engine/web/web_gen_args.h"
#include "platform/draw/device_context.h"
#include "platform/text/font.h"

namespace rp {
namespace {

// The face between the first two double quotes of a cell's font text; none without a quote.
std::optional<std::u16string> FaceOfFontText(std::u16string_view fontText) {
  const std::size_t open = fontText.find(u'"');
  if (open == std::u16string_view::npos) return std::nullopt;
  const std::size_t close = fontText.find(u'"', open + 1);
  return std::u16string(fontText.substr(open + 1, close == std::u16string_view::npos ? close : close - open - 1));
}

}  // namespace

// The measuring font of a cell: its face, and its point size at the screen resolution. None without a face.
std::optional<platform::FontDescription> RPHTMLRenderer::MeasureFont(const RPCellStyle& cell) {
  const std::optional<std::u16string> face = FaceOfFontText(cell.fontText);
  if (!face || instance_ == nullptr) return std::nullopt;
  std::int32_t resolution = 0;
  {
    // In pixel units the font height is in screen pixels: the screen's resolution converts it.
    const bool pixels = instance_->units == Units::Pixels;
    if (pixels) Writer().RestoreDeviceResolution();
    resolution = instance_->resolution.screenDpiY;
    if (pixels) Writer().ApplyOutputResolution();
  }
  if (resolution <= 0) resolution = 96;
  const std::int64_t scaled = static_cast<std::int64_t>(cell.fontHeight) * 72;
  const std::int32_t points = static_cast<std::int32_t>((scaled + resolution - 1) / resolution);
  platform::FontDescription description;
  description.face = *face;
  // The measuring context works at the screen's 96 pixels per inch.
  description.height = -static_cast<int>((static_cast<std::int64_t>(points) * 96 + 36) / 72);
  description.weight = cell.fontWeight;
  description.italic = cell.italic != 0;
  description.underline = cell.underline != 0;
  description.strikeOut = cell.strikeOut != 0;
  return description;
}

// The measure-only context at the screen's 96 pixels per inch, made on first use and kept for the page.
platform::DeviceContext* RPHTMLRenderer::MeasureContext() {
  if (measureContext_ == nullptr) measureContext_ = platform::DeviceContext::CreateMeasure(96);
  return measureContext_.get();
}

// The measuring font of a cell's font, found again by the cell's font fields: a page has few fonts, and its cells
// measure with them again and again.
RPHTMLRenderer::CellMeasureFont& RPHTMLRenderer::CellMeasureFontOf(const RPCellStyle& cell) {
  const std::u16string_view fontText(cell.fontText);
  for (CellMeasureFont& known : cellMeasureFonts_) {
    if (known.fontHeight == cell.fontHeight && known.weight == cell.fontWeight && known.italic == cell.italic &&
        known.underline == cell.underline && known.strikeOut == cell.strikeOut &&
        rpSameText(known.fontText, fontText)) {
      return known;
    }
  }
  constexpr std::size_t kMostKept = 64;
  if (cellMeasureFonts_.size() >= kMostKept) cellMeasureFonts_.clear();
  CellMeasureFont& made = cellMeasureFonts_.emplace_back();
  made.fontText = fontText;
  made.fontHeight = cell.fontHeight;
  made.weight = cell.fontWeight;
  made.italic = cell.italic;
  made.underline = cell.underline;
  made.strikeOut = cell.strikeOut;
  made.description = MeasureFont(cell);
  return made;
}

RPHTMLRenderer::CellMeasureFont* RPHTMLRenderer::SelectMeasureFont(const RPCellStyle& cell) {
  CellMeasureFont& font = CellMeasureFontOf(cell);
  if (!font.description) return nullptr;
  platform::DeviceContext* dc = MeasureContext();
  if (dc == nullptr) return nullptr;
  if (font.font == nullptr) font.font = platform::Font::Create(*font.description);
  dc->SelectFont(font.font);
  return &font;
}

bool RPHTMLRenderer::MeasureText(const RPCellStyle& cell, std::u16string_view text, std::int32_t& width,
                                 std::int32_t& height) {
  width = height = 0;
  if (text.empty()) return true;
  if (text == u" ") {
    // Every column cell measures one blank for its line height: measured once for each font of the page.
    CellMeasureFont& font = CellMeasureFontOf(cell);
    if (!font.space) {
      if (SelectMeasureFont(cell) == nullptr) return false;
      const platform::Size size = MeasureContext()->GetTextExtent(text);
      font.space = platform::Size{PixelsToOutputY(size.cx), PixelsToOutputY(size.cy)};
    }
    width = font.space->cx;
    height = font.space->cy;
    return true;
  }
  if (SelectMeasureFont(cell) == nullptr) return false;
  const platform::Size size = MeasureContext()->GetTextExtent(text);
  width = PixelsToOutputY(size.cx);
  height = PixelsToOutputY(size.cy);
  return true;
}

bool RPHTMLRenderer::MeasureWrappedText(const RPCellStyle& cell, std::u16string_view text, std::int32_t& width,
                                        std::int32_t& height, std::int32_t& lines, std::int32_t& lineHeight) {
  width = height = lines = lineHeight = 0;
  if (text.empty()) return true;
  if (SelectMeasureFont(cell) == nullptr) return false;
  platform::DeviceContext* dc = MeasureContext();
  const platform::Size line = dc->GetTextExtent(text);
  unsigned flags = platform::draw_text::kCalcRect | platform::draw_text::kWordBreak;
  if (cell.alignment == 0) {
    flags |= platform::draw_text::kCenter;
  } else if (cell.alignment == 2) {
    flags |= platform::draw_text::kRight;
  }
  platform::Rect rect{0, 0, OutputToPixelsY(cell.width), 0};
  dc->DrawText(text, rect, flags);
  const std::int32_t oneLine = line.cy > 0 ? line.cy : 1;
  lines = (rect.bottom - rect.top) / oneLine;
  width = PixelsToOutputY(rect.right - rect.left);
  height = PixelsToOutputY(rect.bottom - rect.top);
  lineHeight = PixelsToOutputY(line.cy);
  return true;
}

std::int32_t RPHTMLRenderer::CountWrappedLines(std::u16string_view text, std::int32_t width, bool wordWrap,
                                               std::int32_t cap) {
  if (text.empty() || width < 1) return 1;
  const auto w = static_cast<std::size_t>(width);
  std::int32_t lines = 1;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::u16string_view rest = text.substr(at);
    const std::size_t lineFeed = rest.find(u'\n');
    std::size_t segment = lineFeed;
    if (lineFeed != std::u16string_view::npos && lineFeed > 0 && rest[lineFeed - 1] == u'\r') --segment;
    if (wordWrap) {
      if (lineFeed != std::u16string_view::npos && segment <= w) {
        at += lineFeed + 1;
      } else {
        if (lineFeed == std::u16string_view::npos && rest.size() <= w) return lines;
        const std::size_t space = rest.substr(0, w).rfind(u' ');
        if (space == std::u16string_view::npos) {
          if (lineFeed == std::u16string_view::npos) return lines;
          at += lineFeed + 1;  // a long line without a blank goes on behind its line feed
        } else {
          at += space + 1;
        }
      }
    } else if (lineFeed != std::u16string_view::npos) {
      at += segment <= w ? lineFeed + 1 : w;
    } else {
      return lines + static_cast<std::int32_t>((rest.size() + w - 1) / w) - 1;
    }
    ++lines;
    if (cap != -1 && lines > cap) return lines;
  }
  return lines;
}

}  // namespace rp
