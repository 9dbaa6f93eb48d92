// The border corrections of XHTML cells, which give a cell the room that browsers take for its border while
// thin-border mode is on, and the line count of a text area's value.

#include <algorithm>

#include "engine/control/engine_startup.h"
#include "engine/core/instance.h"
#include "engine/web/web_gen_args.h"
#include "engine/web/xhtml_cell_styles.h"
#include "engine/web/xhtml_renderer.h"

namespace rp {
namespace {

bool GridLike(const RPInstance* instance) {
  return instance != nullptr && IsGridStyle(instance->presentationStyle);
}

// Applies `by` to the sides named (1 the width, 2 the height, 3 both), leaving unset lengths alone.
void Resize(RPCellStyle& cell, int sides, std::int32_t by, bool widthToo = true) {
  auto change = [by](std::int32_t& length) {
    if (length == -1) return;
    length = std::max(length + by, 0);
  };
  if (widthToo && (sides == 1 || sides == 3)) change(cell.width);
  if (sides == 2 || sides == 3) change(cell.height);
}

}  // namespace

bool rpXHTMLThinBorderMode() {
  return EngineSettings().thinBorder;
}

void RPXHTMLRenderer::SetBorderFlags(RPCellStyle& cell) {
  if (rpXHTMLThinBorderMode()) rpSetThinBorderWidth(cell, genArgs_ != nullptr && genArgs_->isInternetExplorer);
}

void RPXHTMLRenderer::ShrinkForBorder(RPCellStyle& cell, int sides) {
  if (!rpXHTMLThinBorderMode() || genArgs_ == nullptr || GridLike(instance_) || cell.borderKind < 1 ||
      cell.borderKind > 8) {
    return;
  }
  const std::int32_t p = onePixel_;
  std::int32_t by = 0;
  if (genArgs_->isInternetExplorer) {
    switch (cell.borderKind) {
      case 1:
      case 3:
        by = 2 * p;
        break;
      case 4:
        return;
      default:
        by = p;
        break;
    }
  } else {
    if (cell.borderKind == 4) return;
    by = 2 * p;
  }
  Resize(cell, sides, -by);
}

void RPXHTMLRenderer::GrowForBorder(RPCellStyle& cell, int sides) {
  if (!rpXHTMLThinBorderMode() || genArgs_ == nullptr || GridLike(instance_) || !genArgs_->isInternetExplorer ||
      genArgs_->standardCompliant) {
    return;
  }
  const std::int32_t p = onePixel_;
  switch (cell.borderKind) {
    case 1:
    case 3:
      Resize(cell, sides, 6 * p);
      break;
    case 2:
    case 5:
    case 6:
    case 7:
    case 8:
      Resize(cell, sides, 3 * p);
      break;
    case 4:
      Resize(cell, sides, p, false);
      break;
    default:
      break;
  }
}

void rpXHTMLBorderCorrection(RPXHTMLRenderer& renderer, RPCellStyle& cell) {
  if (!rpXHTMLThinBorderMode() || cell.borderKind == 0 || cell.borderKind == -1 ||
      static_cast<std::uint16_t>(cell.borderKind) == 0xFFFF) {
    return;
  }
  renderer.SetBorderFlags(cell);
  renderer.ShrinkForBorder(cell, 3);
  renderer.GrowForBorder(cell, 3);
}

std::int32_t RPXHTMLRenderer::CountWrappedLines(std::u16string_view text, std::int32_t width, bool wordWrap,
                                                std::int32_t cap) {
  if (text.empty() || width < 1) return 1;
  const auto w = static_cast<std::size_t>(width);
  constexpr auto npos = std::u16string_view::npos;
  std::int32_t count = 1;
  std::size_t p = 0;
  // Where a word-wrapped line that is too long ends: behind the last blank less than w characters on, or onto the
  // first blank when even that lies further. npos: the rest has no blank.
  auto wrapAt = [&](std::size_t from) -> std::size_t {
    std::size_t blank = text.find(u' ', from);
    if (blank == npos) return npos;
    if (blank - from >= w) return blank;
    for (std::size_t next = text.find(u' ', blank + 1); next != npos && next - from < w;
         next = text.find(u' ', next + 1)) {
      blank = next;
    }
    return blank + 1;
  };
  while (p < text.size()) {
    const std::size_t lineFeed = text.find(u'\n', p);
    std::size_t segment = lineFeed == npos ? text.size() - p : lineFeed - p;
    if (lineFeed != npos && lineFeed > p && text[lineFeed - 1] == u'\r') --segment;
    if (wordWrap) {
      if (lineFeed != npos && segment <= w) {
        p = lineFeed + 1;
      } else if (lineFeed != npos) {
        const std::size_t at = wrapAt(p);
        p = at == npos ? lineFeed + 1 : at;
      } else {
        if (text.size() - p <= w) return count;
        const std::size_t at = wrapAt(p);
        if (at == npos) return count;
        p = at;
      }
    } else if (lineFeed == npos) {
      const std::size_t rest = text.size() - p;
      if (rest <= w) return count;
      return count + static_cast<std::int32_t>((rest + w - 1) / w) - 1;
    } else {
      p = segment <= w ? lineFeed + 1 : p + w;
    }
    ++count;
    if (cap != -1 && count > cap) return count;
  }
  return count;
}

}  // namespace rp
