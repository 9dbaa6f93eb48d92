#include "engine/paint/print_page.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "engine/core/instance.h"
#include "engine/core/units.h"
#include "platform/print/paper.h"

namespace rp {

namespace {

constexpr std::int16_t kLandscape = 1;  // "PRINT.ORIENTATION": 1 landscape, 2 portrait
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
  const std::int16_t zoom = instance.zoom, previewZoom = instance.previewZoom;
  instance.zoom = 100;
  instance.previewZoom = 100;
  const RPPrintSettings& print = instance.print;
  RPPrintMargins m;
  m.left = std::max(rpUnitsToPixelsX(instance, print.marginLeft), 0);
  m.top = std::max(rpUnitsToPixelsY(instance, print.marginTop), 0);
  m.right = print.marginRight >= 0
                ? rpUnitsToPixelsX(instance, print.marginRight)
                : std::max(paper.cx - m.left - rpUnitsToPixelsX(instance, std::abs(print.marginRight)), 0);
  m.bottom = print.marginBottom >= 0
                 ? rpUnitsToPixelsY(instance, print.marginBottom)
                 : std::max(paper.cy - m.top - rpUnitsToPixelsY(instance, std::abs(print.marginBottom)), 0);
  instance.zoom = zoom;
  instance.previewZoom = previewZoom;
  if (m.left + m.right >= paper.cx) m.left = m.right = 0;
  if (m.top + m.bottom >= paper.cy) m.top = m.bottom = 0;
  return m;
}

}  // namespace rp
