#pragma once
// Small helpers over the growable texts that web generation writes into.

#include <cstdint>
#include <string>

namespace rp {

// Appends `value` in decimal, with a leading "-" when negative (never grouped, never localised).
void rpBufAppendInt(std::u16string& out, std::int32_t value);

}  // namespace rp
