/*
 * Scales fonts by the instance's zoom settings and supplies names for the elements of unnamed
 * objects.
 */
#include "engine/web/html/objects/writer_rules.h"

#include <fmt/format.h>

#include "engine/gobs/object_record.h"
#include "runtime/script/host_runtime.h"
#include "runtime/text/text_basics.h"

namespace rp {

void rpWebZoomFontSize(const RPInstance& instance, std::int32_t& points, std::int32_t& fontHeight) {
  if (instance.zoom != 0) {
    // Whole-number percent, multiplied before dividing: 10 points at 125 become 12. The preview
    // zoom then works on that result, so 50 makes it 6.
    points = points * instance.zoom / 100;
    fontHeight = fontHeight * instance.zoom / 100;
  }
  if (instance.state.Has(State::PrintPreview) && instance.previewZoom != 0) {
    points = points * instance.previewZoom / 100;
    fontHeight = fontHeight * instance.previewZoom / 100;
  }
}

std::u16string rpWebElementName(const RPObjectRecord& object) {
  if (!object.name.empty()) return object.name;
  return runtime::shWiden(fmt::format("no_name_{}", runtime::shUniqueNumber()));
}

}  // namespace rp
