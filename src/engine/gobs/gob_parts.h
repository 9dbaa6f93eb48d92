// What the files of the gob share: a record's kind parts and the row of a keyword among a kind's rows, pointer
// tracking while a clause is read, and the border allowance of a border style.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/core/instance.h"
#include "engine/core/keyword_table.h"
#include "engine/core/syntax_reader.h"
#include "engine/core/units.h"
#include "engine/gobs/gob.h"
#include "engine/gobs/object_record.h"
#include "platform/window/system_metrics.h"
#include "runtime/text/text_basics.h"

namespace rp::gob_parts {

inline int FindRow(std::span<const GobRow> rows, std::u16string_view keyword) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (runtime::shCompareKeyword(rows[i].keyword, keyword) == 0) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

inline RPGobParts PartsOf(RPObjectRecord& record) {
  return record.part ? static_cast<RPGobKindPart&>(*record.part).Parts() : RPGobParts{};
}

inline void TrackPointer(RPSyntaxInput& input) {
  if (input.instance != nullptr) {
    input.instance->state.Set(State::PointerTracking);
  }
}

// Pixels as horizontal units of the instance.
inline std::int32_t PixelsToUnitsX(const RPInstance* instance, std::int32_t pixels) {
  return instance == nullptr ? pixels : rpPixelsToUnitsX(*instance, pixels);
}

// The border allowance of a border style, in the instance's units.
inline std::int32_t BorderAllowance(const RPInstance* instance, std::int32_t style) {
  switch (static_cast<std::int16_t>(style)) {
    case 1:
      return PixelsToUnitsX(instance, 4);
    case 2:
      return PixelsToUnitsX(instance, 1);
    case 3:
      if (const int frame = platform::GetSystemMetrics(platform::SM_CXFRAME); frame != 0) {
        return PixelsToUnitsX(instance, frame);
      }
      return 0;
    case 5:
    case 6:
      return PixelsToUnitsX(instance, 2);
    default:
      return 0;
  }
}

}  // namespace rp::gob_parts
