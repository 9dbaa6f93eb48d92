#include "engine/layout/band_geometry.h"

#include <algorithm>

#include "engine/core/instance.h"
#include "engine/core/units.h"
#include "engine/data/data_buffer.h"
#include "engine/gobs/object_record.h"
#include "engine/layout/object_geometry.h"

namespace rp {

std::int32_t rpBandHeightPixels(const RPInstance& instance, const RPBandRecord* band) {
  if (band == nullptr) return 0;
  // TODO: an auto-sizing header, footer or summary band is measured for its row when painted; until then its
  // declared height stands here.
  return rpUnitsToPixelsY(instance, band->height);
}

std::int32_t rpSumHeaderHeights(const RPInstance& instance) {
  std::int64_t sum = 0;
  for (const auto& band : instance.headers) sum += std::int64_t{rpBandHeightPixels(instance, band.get())} + 1;
  return static_cast<std::int16_t>(sum);
}

std::int32_t rpHeaderBandOffset(const RPInstance& instance, const RPBandRecord* band) {
  std::int64_t sum = 0;
  for (const auto& each : instance.headers) {
    if (each.get() == band) break;
    sum += std::int64_t{rpBandHeightPixels(instance, each.get())} + 1;
  }
  return static_cast<std::int16_t>(sum);
}

std::int32_t rpSumHeaderHeightsAfter(const RPInstance& instance, const RPBandRecord* band) {
  std::int64_t sum = 0;
  bool after = false;
  for (const auto& each : instance.headers) {
    if (after) sum += std::int64_t{rpBandHeightPixels(instance, each.get())} + 1;
    if (each.get() == band) after = true;
  }
  return static_cast<std::int32_t>(sum);
}

std::int32_t rpDisplayWidth(const RPInstance& instance) {
  const RPViewOffsets& view = instance.view;
  if (instance.state.Has(State::PrintPreview)) return view.pageWidth - view.marginRight - view.marginLeft;
  if (instance.state.Has(State::Printing)) return view.clientWidth - view.marginLeft;
  return view.clientWidth;
}

bool rpDetailHasVariableHeight(const RPInstance& instance) {
  return (instance.detail != nullptr && instance.detail->heightAutosize) ||
         instance.state2.Has(State2::VariableRowHeight);
}

namespace {

// The pixels a column's border adds below it.
std::int32_t BorderAllowance(RPInstance& instance, RPObjectRecord& object) {
  if (object.kind != ObjectKind::Column) return 0;
  switch (static_cast<std::int16_t>(rpGeometryValue(instance, object, GobGeometry::Border))) {
    case 1:
      return 4;
    case 2:
    case 4:
      return 1;
    case 3:
    case 7:
    case 8:
      return 5;
    case 5:
    case 6:
      return 2;
    default:
      return 0;
  }
}

}  // namespace

std::int32_t rpMeasureBand(RPInstance& instance, RPBandRecord& band, std::int32_t row) {
  const std::int32_t declared = rpUnitsToPixelsY(instance, band.height);
  if (!band.heightAutosize) return declared;
  // The design gap below the lowest object is kept below the grown objects.
  std::int64_t lowest = 0;
  bool any = false;
  for (const auto& each : band.objects) {
    RPObjectRecord& object = *each;
    if (!rpObjectVisible(instance, object, row)) continue;
    const RPObjectBox design = rpObjectDesignBox(instance, object, row);
    lowest = std::max(lowest, std::max(design.y, design.Bottom()) + BorderAllowance(instance, object));
    any = true;
  }
  const std::int64_t gap = any ? std::max<std::int64_t>(declared - lowest, 0) : 0;
  std::int64_t height = declared;
  for (const auto& each : band.objects) {
    RPObjectRecord& object = *each;
    if (object.kind == ObjectKind::Crosstab || !rpObjectVisible(instance, object, row)) continue;
    const RPObjectBox laid = rpObjectBox(instance, object, row);
    const std::int64_t bottom = object.kind == ObjectKind::Line ? std::max(laid.y, laid.Bottom()) + 1 : laid.Bottom();
    height = std::max(height, bottom + BorderAllowance(instance, object) + gap);
  }
  return static_cast<std::int32_t>(std::min<std::int64_t>(height, kWindowCoordinateMax));
}

std::int32_t rpDetailRowHeight(RPInstance& instance, std::int32_t row) {
  if (instance.detail == nullptr) return 0;
  if (instance.state2.Has(State2::VariableRowHeight) && instance.table != nullptr &&
      instance.table->primary != nullptr && row >= 0 && row < instance.table->primary->RowCount()) {
    const RPRowView& view = instance.table->primary->View(row, 0);
    if (view.flags.Has(RowViewFlag::FixedHeight)) return rpUnitsToPixelsY(instance, view.fixedHeight);
  }
  // TODO: a tree hides the rows under collapsed nodes (0) once the tree's node table is laid out.
  return rpMeasureBand(instance, *instance.detail, row);
}

}  // namespace rp
