#include "engine/paint/print_page.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <utility>

#include "engine/core/flag_word.h"
#include "engine/core/instance.h"
#include "engine/core/units.h"
#include "platform/print/paper.h"

namespace rp {

namespace {

constexpr std::int16_t kLandscape = 1;  // "PRINT.ORIENTATION": 0 the driver's default, 1 landscape, 2 portrait
constexpr int kLetter = 1;
// "PRINT.PAPER.SIZE" codes of a custom size: in object units, and in millimetres.
constexpr std::int16_t kCustomInUnits = 255, kCustomInMillimetres = 256;

}  // namespace

platform::Size rpPrintPaperPixels(RPInstance& instance) {
  const RPPrintSettings& print = instance.print;
  int width = 0, length = 0;
  if (print.customPageWidth > 0 && print.customPageLength > 0 &&
      (print.paperSize == kCustomInUnits || print.paperSize == kCustomInMillimetres)) {
    // Through tenths of a millimetre, as the device mode carries a custom size.
    std::int64_t tenthsWide = std::int64_t{print.customPageWidth} * 10;
    std::int64_t tenthsLong = std::int64_t{print.customPageLength} * 10;
    if (print.paperSize == kCustomInUnits) {
      const ScopedValue<std::int16_t> zoom(instance.zoom, 100);
      const ScopedValue<std::int16_t> previewZoom(instance.previewZoom, 100);
      tenthsWide = std::int64_t{rpUnitsToPixelsX(instance, print.customPageWidth)} * 254 /
                   std::max<std::int16_t>(instance.resolution.screenDpiX, 1);
      tenthsLong = std::int64_t{rpUnitsToPixelsY(instance, print.customPageLength)} * 254 /
                   std::max<std::int16_t>(instance.resolution.screenDpiY, 1);
    }
    const auto pixels = [](std::int64_t tenths) {
      return platform::MicrometresToPixels(std::clamp<std::int64_t>(tenths, 1, 32767) * 100, kPrintDpi);
    };
    width = pixels(tenthsWide);
    length = pixels(tenthsLong);
  } else {
    const platform::Paper* paper = platform::FindPaper(print.paperSize);
    if (paper == nullptr) paper = platform::FindPaper(kLetter);
    width = platform::MicrometresToPixels(paper->width, kPrintDpi);
    length = platform::MicrometresToPixels(paper->length, kPrintDpi);
  }
  if (print.orientation == kLandscape) std::swap(width, length);
  return {std::max(width, 1), std::max(length, 1)};
}

RPPrintMargins rpPrintMarginPixels(RPInstance& instance, platform::Size paper) {
  // The conversions run unzoomed: the preview scales the margins with the page.
  RPPrintMargins m;
  {
    const ScopedValue<std::int16_t> zoom(instance.zoom, 100);
    const ScopedValue<std::int16_t> previewZoom(instance.previewZoom, 100);
    const RPPrintSettings& print = instance.print;
    m.left = std::max(rpUnitsToPixelsX(instance, print.marginLeft), 0);
    m.top = std::max(rpUnitsToPixelsY(instance, print.marginTop), 0);
    // A negative margin is the printable extent from the other edge. Sums are taken in 64 bits: margins come from
    // definitions and stored forms and may be as large as the field holds.
    const auto printable = [](std::int32_t extent, std::int32_t before, std::int32_t inset) {
      return static_cast<std::int32_t>(std::max<std::int64_t>(std::int64_t{extent} - before - inset, 0));
    };
    const auto magnitude = [](std::int32_t margin) {
      return margin == std::numeric_limits<std::int32_t>::min() ? std::numeric_limits<std::int32_t>::max()
                                                                : std::abs(margin);
    };
    m.right = print.marginRight >= 0
                  ? rpUnitsToPixelsX(instance, print.marginRight)
                  : printable(paper.cx, m.left, rpUnitsToPixelsX(instance, magnitude(print.marginRight)));
    m.bottom = print.marginBottom >= 0
                   ? rpUnitsToPixelsY(instance, print.marginBottom)
                   : printable(paper.cy, m.top, rpUnitsToPixelsY(instance, magnitude(print.marginBottom)));
  }
  if (std::int64_t{m.left} + m.right >= paper.cx) m.left = m.right = 0;
  if (std::int64_t{m.top} + m.bottom >= paper.cy) m.top = m.bottom = 0;
  return m;
}

}  // namespace rp
