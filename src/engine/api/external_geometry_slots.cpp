// External slots of band and row geometry: a band's height for a row, a row's auto-sized height and whether the
// layout holds no object.

#include "engine/api/external_slots.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/units.h"
#include "engine/layout/band_geometry.h"
#include "runtime/text/text_basics.h"

namespace rp::callin::external {

namespace {

// A band's height for a row in the object's units: its declared height, or what it grows to for the row when it
// sizes itself.
std::int32_t BandHeightOf(RPInstance& instance, RPBandRecord* band, std::int32_t row) {
  if (band == nullptr) return 0;
  const std::int32_t measured = rpMeasureBand(instance, *band, row);
  return measured == rpUnitsToPixelsY(instance, band->height) ? band->height : rpPixelsToUnitsY(instance, measured);
}

}  // namespace

// "header", "footer", "summary", "detail", or "header." / "trailer." and a group number from 1.
std::int32_t BandHeightForRow(Self*, ::RPObject object, const RPChar* band, std::int32_t row, std::int32_t* out) {
  return Presented(object, [&](RPInstance& instance) -> std::int32_t {
    Put(out, 0);
    const std::u16string_view name = HostText(band);
    const std::int32_t at = std::max(row, 1) - 1;
    std::int32_t height = 0;
    if (runtime::shEqualsKeyword(name, u"header")) {
      height = BandHeightOf(instance, instance.headers.empty() ? nullptr : instance.headers.front().get(), at);
    } else if (runtime::shEqualsKeyword(name, u"footer")) {
      height = BandHeightOf(instance, instance.footer.get(), at);
    } else if (runtime::shEqualsKeyword(name, u"summary")) {
      height = BandHeightOf(instance, instance.summary.get(), at);
    } else if (runtime::shEqualsKeyword(name, u"detail")) {
      height = rpPixelsToUnitsY(instance, rpDetailRowHeight(instance, at));
    } else {
      const bool header = runtime::shStartsWithKeyword(name, u"header.");
      if (!header && !runtime::shStartsWithKeyword(name, u"trailer.")) return 1;
      const std::u16string_view number = name.substr(header ? 7 : 8);
      std::size_t level = 0;
      for (const char16_t c : number) {
        if (c < u'0' || c > u'9' || level > instance.groups.size()) return 1;
        level = level * 10 + static_cast<std::size_t>(c - u'0');
      }
      if (number.empty() || level < 1 || level > instance.groups.size()) return 1;
      RPGroupRecord& group = *instance.groups[level - 1];
      height = BandHeightOf(instance, header ? group.header.get() : group.trailer.get(), at);
    }
    Put(out, height);
    return 1;
  });
}

std::int32_t GetRowHeightAutoSize(Self*, ::RPObject object, std::int32_t row, std::int32_t* out) {
  return Presented(object, [&](RPInstance& instance) -> std::int32_t {
    const std::int32_t declared = instance.detail != nullptr ? instance.detail->height : 0;
    Put(out, row < 1 ? declared : rpPixelsToUnitsY(instance, rpDetailRowHeight(instance, row - 1)));
    return 1;
  });
}

namespace {

// Whether a band holds no object.
bool Empty(const std::unique_ptr<RPBandRecord>& band) {
  return band == nullptr || band->objects.empty();
}

}  // namespace

std::int32_t IsEmptyLayout(Self*, ::RPObject object, std::int32_t* out) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    // Without groups the detail band alone decides.
    bool empty = Empty(instance.detail);
    if (empty && !instance.groups.empty()) {
      const RPGroupRecord& first = *instance.groups.front();
      empty = Empty(first.header) && Empty(first.trailer) && instance.groups.size() == 1;
    }
    Put(out, empty ? 1 : 0);
    return 1;
  });
}

}  // namespace rp::callin::external
