#pragma once
// The display text of an item value: the column's display format when it has one, else the instance's default
// format of the type. The text is as long as the format makes it: nothing is cut.

#include <string>

#include "engine/data/item_value.h"

namespace rp {

struct RPInstance;
namespace runtime {
class DisplayFormat;
}

// An empty text for null. `columnFormat` may be null; so may `instance` (every value then as "[GENERAL]" writes it).
std::u16string rpFormatItemValue(const RPInstance* instance, const RPItemValue& value, ColumnType type,
                                 const runtime::DisplayFormat* columnFormat);

}  // namespace rp
