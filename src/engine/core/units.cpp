/*
 * Converts lengths between definition units, pixels and thousandths of an inch, places objects and
 * bands in the window, and counts the pages a report needs side by side. The exported X and Y
 * functions pair an Axis, built from the instance on each call, with one shared routine, so the
 * two directions differ only in scale and resolution. Products are formed in 64 bits and narrowed
 * between steps, so the order of rounding, printer scaling and zooming affects the result. A
 * static initializer also hands the conversions to the attribute evaluator.
 */
#include "engine/core/units.h"

#include <algorithm>
#include <cmath>

#include "engine/core/instance.h"
#include "engine/core/nested_link.h"
#include "engine/expr/attr_eval.h"
#include "platform/window/system_metrics.h"

namespace rp {
namespace {

// Truncating division that yields 0 for a zero divisor.
std::int64_t Div(std::int64_t a, std::int64_t b) {
  return b == 0 ? 0 : a / b;
}

// Keeps the low 32 bits, so an out-of-range value wraps instead of saturating: 2147483648 becomes
// -2147483648.
std::int32_t To32(std::int64_t value) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

// The rounding term of a conversion: `half` for a value >= 0, -half below.
std::int64_t Half(std::int64_t value, std::int64_t half) {
  return value >= 0 ? half : -half;
}

// The single-precision hundredth, slightly below 0.01, so that exact multiples keep their value under the ceiling.
constexpr float kHundredth = 0.01f;

// Zero counts as no zoom, like 100; letting it through would turn lengths into 0 in ZoomUp and
// divide by zero in ZoomDown.
bool Scales(std::int16_t zoom) {
  return zoom != 0 && zoom != 100;
}

// The ceiling goes toward positive infinity, so 3 pixels at 150 give 5 while -3 give -4.
std::int64_t ZoomUp(std::int64_t pixels, std::int16_t zoom) {
  const double scaled = std::ceil(static_cast<double>(zoom) * static_cast<double>(pixels) * kHundredth);
  return static_cast<std::int64_t>(scaled);
}

// Truncation reverses the ceiling of ZoomUp: 5 at 150 is 3.33 and returns to 3. The caller has to
// rule out a zero zoom.
std::int64_t ZoomDown(std::int64_t units, std::int16_t zoom) {
  return static_cast<std::int64_t>(std::trunc(static_cast<double>(units) * 100.0 / zoom));
}

// Each zoom has its own ceiling, so the factors cannot be merged: 3 pixels at 110 and again 110
// become 4, then 5, while one step of 121 would give 4.
std::int64_t ApplyZooms(const RPInstance& instance, std::int64_t pixels) {
  if (Scales(instance.zoom)) {
    pixels = ZoomUp(To32(pixels), instance.zoom);
  }
  if (instance.state.Has(State::PrintPreview) && Scales(instance.previewZoom)) {
    pixels = ZoomUp(To32(pixels), instance.previewZoom);
  }
  return pixels;
}

std::int64_t UndoZooms(const RPInstance& instance, std::int64_t units) {
  if (Scales(instance.zoom)) {
    units = ZoomDown(To32(units), instance.zoom);
  }
  if (instance.state.Has(State::PrintPreview) && Scales(instance.previewZoom)) {
    units = ZoomDown(To32(units), instance.previewZoom);
  }
  return units;
}

// One axis: the engine unit's scale (pixels = value * numerator * dpi / denominator) and the resolutions.
struct Axis {
  std::int64_t engineNumerator;    // 7 horizontally, 1 vertically
  std::int64_t engineDenominator;  // 3072 horizontally, 384 vertically
  std::int64_t screenDpi;
  std::int64_t printerDpi;
};

// By these ratios 3072 horizontal units span 7 inches, while 384 vertical units span one.
Axis XAxis(const RPInstance& instance) {
  return {7, 3072, instance.resolution.screenDpiX, instance.resolution.printerDpiX};
}
Axis YAxis(const RPInstance& instance) {
  return {1, 384, instance.resolution.screenDpiY, instance.resolution.printerDpiY};
}

std::int32_t UnitsToPixels(const RPInstance& instance, const Axis& axis, std::int64_t v) {
  const bool printing = instance.state.Has(State::Printing);
  const std::int64_t dpi = printing ? axis.printerDpi : axis.screenDpi;
  std::int64_t pixels = 0;
  switch (instance.units) {
    case Units::Pixels:
      pixels = printing ? Div(v * axis.printerDpi, axis.screenDpi) : v;
      break;
    case Units::ThousandthsInch:
      // The added term is just under half the divisor, so an exact half rounds down. At 96 dpi, 6
      // units give 1075 / 1000 = 1, while 5 and -5 both give 0.
      pixels = (v * dpi + 499) / 1000;
      break;
    case Units::ThousandthsCm:
      pixels = (v * dpi + 1269) / 2540;
      break;
    default: {
      const std::int64_t denominator = axis.engineDenominator;
      // Rounds to whole screen pixels before any printer scaling, so printed positions follow the
      // screen's grid. Horizontally at 96 dpi, 100 units give 68736 / 3072 = 22 pixels, which a
      // 600 dpi printer turns into 137.
      pixels = To32((v * axis.screenDpi * axis.engineNumerator + Half(v, denominator / 2)) / denominator);
      if (printing) {
        pixels = Div(axis.printerDpi * pixels, axis.screenDpi);
      }
      break;
    }
  }
  return To32(ApplyZooms(instance, To32(pixels)));
}

std::int32_t PixelsToUnits(const RPInstance& instance, const Axis& axis, std::int64_t p) {
  const bool printing = instance.state.Has(State::Printing);
  const std::int64_t dpi = printing ? axis.printerDpi : axis.screenDpi;
  std::int64_t units = 0;
  switch (instance.units) {
    case Units::Pixels:
      units = printing ? Div(p * axis.screenDpi, axis.printerDpi) : p;
      break;
    case Units::ThousandthsInch:
      units = Div(p * 1000, dpi);
      break;
    case Units::ThousandthsCm:
      units = Div(p * 2540, dpi);
      break;
    default: {
      // p * denominator / (numerator * D), rounded half away from zero.
      const std::int64_t d = axis.screenDpi;
      const std::int64_t s = p >= 0 ? d : -d;
      // Doubling both sides keeps the half exact in integers, and s takes the sign of p.
      // Horizontally at 96 dpi, 22 pixels give 135840 / 1344 = 101. A zero resolution makes the
      // divisor 0, which Div answers with 0.
      units = Div(p * axis.engineDenominator * 2 + axis.engineNumerator * s, 2 * axis.engineNumerator * d);
      if (printing) {
        // The printer pixels were first read as screen pixels, so the ratio corrects them here:
        // 137 give 626 units, and 96 * 626 / 600 gives 100.
        units = Div(d * To32(units), axis.printerDpi);
      }
      break;
    }
  }
  return To32(UndoZooms(instance, To32(units)));
}

std::int32_t UnitsToThousandths(const RPInstance& instance, const Axis& axis, std::int64_t v) {
  switch (instance.units) {
    case Units::Pixels:
      return To32(v);
    case Units::ThousandthsInch:
      // Leaves values from 0 up unchanged, but moves negative ones a step toward zero: -1 becomes
      // 0 and -2 becomes -1.
      return To32((v * 1000 + 499) / 1000);
    case Units::ThousandthsCm:
      return To32((v * 1000 + 1269) / 2540);
    default: {
      const std::int64_t denominator = axis.engineDenominator;
      return To32((v * 1000 * axis.engineNumerator + Half(v, denominator / 2)) / denominator);
    }
  }
}

std::int32_t ThousandthsToUnits(const RPInstance& instance, const Axis& axis, std::int64_t t) {
  switch (instance.units) {
    case Units::Pixels:
    case Units::ThousandthsInch:
      return To32(t);
    case Units::ThousandthsCm:
      return To32(t * 2540 / 1000);
    default: {
      // t * denominator / (numerator * 1000), rounded half away from zero.
      const std::int64_t scale = axis.engineNumerator * 1000;
      // For 1000 thousandths vertically this is 769000 / 2000 = 384 units, the vertical inch.
      return To32((t * axis.engineDenominator * 2 + Half(t, scale)) / (2 * scale));
    }
  }
}

}  // namespace

std::int32_t rpUnitsToPixelsX(const RPInstance& instance, std::int32_t value) {
  return UnitsToPixels(instance, XAxis(instance), value);
}
std::int32_t rpUnitsToPixelsY(const RPInstance& instance, std::int32_t value) {
  return UnitsToPixels(instance, YAxis(instance), value);
}
std::int32_t rpPixelsToUnitsX(const RPInstance& instance, std::int32_t pixels) {
  return PixelsToUnits(instance, XAxis(instance), pixels);
}
std::int32_t rpPixelsToUnitsY(const RPInstance& instance, std::int32_t pixels) {
  return PixelsToUnits(instance, YAxis(instance), pixels);
}
std::int32_t rpUnitsToThousandthsInchX(const RPInstance& instance, std::int32_t value) {
  return UnitsToThousandths(instance, XAxis(instance), value);
}
std::int32_t rpUnitsToThousandthsInchY(const RPInstance& instance, std::int32_t value) {
  return UnitsToThousandths(instance, YAxis(instance), value);
}
std::int32_t rpThousandthsInchToUnitsX(const RPInstance& instance, std::int32_t thousandths) {
  return ThousandthsToUnits(instance, XAxis(instance), thousandths);
}
std::int32_t rpThousandthsInchToUnitsY(const RPInstance& instance, std::int32_t thousandths) {
  return ThousandthsToUnits(instance, YAxis(instance), thousandths);
}

// Compares in 64 bits before narrowing, so a large sum cannot wrap into range first. The limits
// are symmetric: -32768 becomes -32767.
std::int32_t rpClampWindowCoordinate(std::int64_t value) {
  if (value > kWindowCoordinateMax) return kWindowCoordinateMax;
  if (value < -kWindowCoordinateMax) return -kWindowCoordinateMax;
  return static_cast<std::int32_t>(value);
}

namespace {

// Both conditions matter, because callers dereference nestedLink as soon as this answers true.
bool IsNestedChild(const RPInstance& instance) {
  return instance.state2.Has(State2::NestedChildInstance) && instance.nestedLink != nullptr;
}

std::int32_t Finish(std::int64_t value, bool clamp) {
  return clamp ? rpClampWindowCoordinate(value) : To32(value);
}

}  // namespace

std::int32_t rpObjXToWindow(const RPInstance& instance, int pane, std::int32_t x, bool clamp) {
  const RPViewOffsets& view = instance.view;
  std::int64_t result = x;
  if (IsNestedChild(instance)) {
    result += instance.nestedLink->windowX;
  }
  if (pane != 0) {
    const std::int64_t frame = platform::GetSystemMetrics(platform::SM_CXFRAME);
    // The multiplication has to come before the division: a frame of 7 adds 35 / 4 = 8, whereas 5
    // / 4 taken first would add only 7.
    result = result - view.hScrollPos2 + view.splitX + frame * 5 / 4;
  } else {
    result -= view.hScrollPos;
  }
  result += view.marginLeft - static_cast<std::int64_t>(view.previewScrollX);
  return Finish(result, clamp);
}

std::int32_t rpBandYToWindow(const RPInstance& instance, const RPBandRecord* band, std::int32_t y, bool clamp) {
  const RPViewOffsets& view = instance.view;
  std::int64_t result = y;
  // A null band must skip this block: it has no top to read, and it would compare equal to a
  // detail pointer that is null.
  if (band != nullptr) {
    const bool isDetail = band == instance.detail.get();
    const RPNestedLink* nested = isDetail && IsNestedChild(instance) ? instance.nestedLink.get() : nullptr;
    // The detail band of a nested child starts at its row in the parent; its other bands use their
    // own top.
    const std::int64_t base = nested != nullptr ? nested->parentRowY : band->top;
    result += base;
    if (isDetail || band == instance.summary.get()) {
      result -= static_cast<std::int64_t>(view.pageOffsetY) + view.vScrollPos2 + view.vScrollPos;
    }
  }
  result += view.marginTop - static_cast<std::int64_t>(view.previewScrollY);
  return Finish(result, clamp);
}

namespace {

// Attribute values convert their lengths with these conversions.
[[maybe_unused]] const bool kUnitConverterInstalled = [] {
  rpSetUnitConverter([](const RPInstance& instance, std::int32_t value, UnitKind axis, UnitTarget target) {
    const bool horizontal = axis == UnitKind::Horizontal;
    if (target == UnitTarget::ThousandthsInch) {
      return horizontal ? rpUnitsToThousandthsInchX(instance, value) : rpUnitsToThousandthsInchY(instance, value);
    }
    return horizontal ? rpUnitsToPixelsX(instance, value) : rpUnitsToPixelsY(instance, value);
  });
  return true;
}();

}  // namespace

RPHorzPages rpHorzPageCount(const RPInstance& instance) {
  // A nested child is measured through its root, so the widths, units, zoom and state below all
  // come from the same instance.
  const RPInstance& top =
      IsNestedChild(instance) && instance.nestedLink->root != nullptr ? *instance.nestedLink->root : instance;
  const RPViewOffsets& view = top.view;
  RPHorzPages pages;
  // The widest object decides, as the print driver's panels across do.
  pages.totalWidth = rpUnitsToPixelsX(top, std::max(view.maxObjectRight, top.widestObjectExtent));
  if (top.state.Has(State::PrintPreview)) {
    pages.usableWidth = To32(static_cast<std::int64_t>(view.pageWidth) - view.marginRight - view.marginLeft);
  } else {
    pages.usableWidth = view.clientWidth - (top.state.Has(State::Printing) ? view.marginLeft : 0);
  }
  // When this test fails, the count keeps its default of 1; the zero check also protects the
  // division below.
  if (view.printColumns < 2 && pages.usableWidth != 0 && top.presentationStyle != PresentationStyle::Label) {
    // Counts a partly filled page as a whole one: 2000 pixels over 600 give 3 + 1 = 4. A total
    // width of 0 gives 0 pages, and the clamp keeps the count within 16 unsigned bits.
    const std::int64_t count = pages.totalWidth / pages.usableWidth + (pages.totalWidth % pages.usableWidth != 0);
    pages.pages = static_cast<std::uint16_t>(std::clamp<std::int64_t>(count, 0, 65535));
  }
  return pages;
}

}  // namespace rp
