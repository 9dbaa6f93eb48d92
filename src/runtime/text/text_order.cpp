#include "runtime/text/text_order.h"

#include <unicode/ucol.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

#include "runtime/text/case_mapping.h"

namespace rp::runtime {
namespace {

int Sign(int value) {
  return (value > 0) - (value < 0);
}

struct CollatorCloser {
  void operator()(UCollator* collator) const { ucol_close(collator); }
};

// The root collator, opened once. ICU collators are safe for concurrent comparisons.
const UCollator& RootCollator() {
  static const std::unique_ptr<UCollator, CollatorCloser> collator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UCollator, CollatorCloser> opened(ucol_open("", &status));
    if (U_FAILURE(status) || opened == nullptr) {
      throw std::runtime_error("the root collation cannot be opened");
    }
    ucol_setStrength(opened.get(), UCOL_TERTIARY);
    // Canonically equivalent spellings collate alike; the code-unit tie-break still tells them apart.
    ucol_setAttribute(opened.get(), UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    if (U_FAILURE(status)) {
      throw std::runtime_error("the root collation cannot be configured");
    }
    return opened;
  }();
  return *collator;
}

const UChar* Units(std::u16string_view text) {
  return reinterpret_cast<const UChar*>(text.data());
}

// ICU takes lengths as int32_t; longer texts are compared by their first 2^31-1 units, then by code units.
int32_t Length(std::u16string_view text) {
  return text.size() > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(text.size());
}

}  // namespace

int CompareBinary(std::u16string_view left, std::u16string_view right) {
  return Sign(left.compare(right));
}

int CompareLinguistic(std::u16string_view left, std::u16string_view right) {
  if (left == right) {
    return 0;
  }
  switch (ucol_strcoll(&RootCollator(), Units(left), Length(left), Units(right), Length(right))) {
    case UCOL_LESS:
      return -1;
    case UCOL_GREATER:
      return 1;
    case UCOL_EQUAL:
      break;
  }
  return CompareBinary(left, right);
}

int CompareText(TextOrder order, std::u16string_view left, std::u16string_view right) {
  return order == TextOrder::Binary ? CompareBinary(left, right) : CompareLinguistic(left, right);
}

int CompareFolded(std::u16string_view left, std::u16string_view right) {
  const std::size_t common = left.size() < right.size() ? left.size() : right.size();
  for (std::size_t i = 0; i < common; ++i) {
    const char16_t a = shFoldChar(left[i]);
    const char16_t b = shFoldChar(right[i]);
    if (a != b) {
      return a < b ? -1 : 1;
    }
  }
  return left.size() < right.size() ? -1 : (left.size() > right.size() ? 1 : 0);
}

std::string LinguisticSortKey(std::u16string_view text) {
  std::string key;
  AppendLinguisticSortKey(text, key);
  return key;
}

void AppendLinguisticSortKey(std::u16string_view text, std::string& keys) {
  // The collation key ends in a zero byte and holds no other zero byte, so a key that is a prefix of another sorts
  // first, as the collation orders them. Behind it the code units follow, most significant byte first: equal keys
  // then compare as the texts' code units do.
  const UCollator& collator = RootCollator();
  const std::size_t start = keys.size();
  std::size_t room = 64 + 4 * text.size();
  keys.resize(start + room + 2 * text.size());
  auto size = static_cast<std::size_t>(ucol_getSortKey(&collator, Units(text), Length(text),
                                                       reinterpret_cast<uint8_t*>(keys.data() + start),
                                                       static_cast<int32_t>(room)));
  if (size > room) {
    room = size;
    keys.resize(start + room + 2 * text.size());
    size = static_cast<std::size_t>(ucol_getSortKey(&collator, Units(text), Length(text),
                                                    reinterpret_cast<uint8_t*>(keys.data() + start),
                                                    static_cast<int32_t>(room)));
  }
  char* units = keys.data() + start + size;
  for (char16_t unit : text) {
    *units++ = static_cast<char>(unit >> 8);
    *units++ = static_cast<char>(unit & 0xFF);
  }
  keys.resize(start + size + 2 * text.size());
}

}  // namespace rp::runtime
