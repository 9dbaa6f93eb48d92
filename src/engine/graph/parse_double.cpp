/*
 * Converts through the runtime and turns its end pointer and errno into one code, leaving the
 * caller's errno as it was.
 */
#include "engine/graph/parse_double.h"

#include <cerrno>

#include "runtime/value/number_text.h"

namespace rp {

int bgrParseDouble(double& value, std::u16string_view text) {
  const char16_t* end = nullptr;
  const int savedErrno = errno;
  errno = 0;
  const double parsed = runtime::shStrToDouble(text, &end);
  const bool outOfRange = errno == ERANGE;
  errno = savedErrno;
  if (end == nullptr) return -1;
  // A number out of range with characters after it answers -2, not -3.
  if (end != text.data() + text.size()) return -2;
  if (outOfRange) return -3;
  value = parsed;
  return 0;
}

}  // namespace rp
