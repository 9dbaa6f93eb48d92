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

}  // namespace

platform::Size rpPrintPaperPixels(const RPPrintSettings& print) {
  const platform::Paper* paper = platform::FindPaper(print.paperSize);
  if (paper == nullptr) paper = platform::FindPaper(kLetter);
  constexpr double kMicrometresPerInch = 25400.0;
  int width = static_cast<int>(paper->width * kPrintDpi / kMicrometresPerInch + 0.5);
  int length = static_cast<int>(paper->length * kPrintDpi / kMicrometresPerInch + 0.5);
  if (print.orientation == kLandscape) std::swap(width, length);
  return {width, length};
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
