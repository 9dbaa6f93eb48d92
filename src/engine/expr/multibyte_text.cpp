#include "engine/expr/multibyte_text.h"

#include "runtime/files/text_encoding.h"

namespace rp {

std::optional<std::string> rpToMultibyte(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char16_t c : text) {
    const auto byte = runtime::UnicodeToCp1252(c);
    if (!byte) return std::nullopt;
    out.push_back(static_cast<char>(*byte));
  }
  return out;
}

std::optional<std::u16string> rpFromMultibyte(std::string_view bytes) {
  return runtime::Cp1252ToUtf16(bytes);
}

}  // namespace rp
