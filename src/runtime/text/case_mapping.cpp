#include "runtime/text/case_mapping.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <limits>

namespace rp::runtime {
namespace {

// One unit in, one unit out: a mapping that leaves the basic plane, or a surrogate, keeps the unit as it is.
char16_t SingleUnit(char16_t original, UChar32 mapped) {
  if (mapped < 0 || mapped > 0xFFFF || (mapped >= 0xD800 && mapped <= 0xDFFF)) {
    return original;
  }
  return static_cast<char16_t>(mapped);
}

// Runs a full ICU mapping of the root locale, growing the result once when the first guess was short.
template <class Mapping>
std::u16string MapText(std::u16string_view text, Mapping mapping) {
  if (text.empty()) {
    return {};
  }
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max() / 4)) {
    return std::u16string(text);  // beyond what ICU takes in one call; no caller has such texts
  }
  const auto length = static_cast<int32_t>(text.size());
  std::u16string result(text.size() + 16, u'\0');
  UErrorCode status = U_ZERO_ERROR;
  int32_t size = mapping(reinterpret_cast<UChar*>(result.data()), static_cast<int32_t>(result.size()),
                         reinterpret_cast<const UChar*>(text.data()), length, &status);
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    result.assign(static_cast<std::size_t>(size), u'\0');
    status = U_ZERO_ERROR;
    size = mapping(reinterpret_cast<UChar*>(result.data()), size, reinterpret_cast<const UChar*>(text.data()), length,
                   &status);
  }
  if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) {
    return std::u16string(text);
  }
  result.resize(static_cast<std::size_t>(size));
  return result;
}

}  // namespace

char16_t shUpperChar(char16_t c) {
  return SingleUnit(c, u_toupper(c));
}
char16_t shLowerChar(char16_t c) {
  return SingleUnit(c, u_tolower(c));
}
char16_t shFoldChar(char16_t c) {
  return SingleUnit(c, u_foldCase(c, U_FOLD_CASE_DEFAULT));
}

std::u16string shUpperText(std::u16string_view text) {
  return MapText(text, [](UChar* out, int32_t capacity, const UChar* in, int32_t length, UErrorCode* status) {
    return u_strToUpper(out, capacity, in, length, "", status);
  });
}

std::u16string shLowerText(std::u16string_view text) {
  return MapText(text, [](UChar* out, int32_t capacity, const UChar* in, int32_t length, UErrorCode* status) {
    return u_strToLower(out, capacity, in, length, "", status);
  });
}

std::u16string shFoldText(std::u16string_view text) {
  return MapText(text, [](UChar* out, int32_t capacity, const UChar* in, int32_t length, UErrorCode* status) {
    return u_strFoldCase(out, capacity, in, length, U_FOLD_CASE_DEFAULT, status);
  });
}

bool shStartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
  if (text.size() < prefix.size()) {
    return false;
  }
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (shFoldChar(text[i]) != shFoldChar(prefix[i])) {
      return false;
    }
  }
  return true;
}

bool shEqualsNoCase(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && shStartsWithNoCase(a, b);
}

}  // namespace rp::runtime
