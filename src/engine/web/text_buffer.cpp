#include "engine/web/text_buffer.h"

#include <fmt/format.h>

namespace rp {

void rpBufAppendInt(std::u16string& out, std::int32_t value) {
  char digits[16];
  const auto end = fmt::format_to(digits, "{}", value);
  out.append(digits, end);
}

}  // namespace rp
