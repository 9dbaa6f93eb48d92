#include "runtime/text/label_from_name.h"

#include "runtime/text/case_mapping.h"

namespace rp::runtime {

std::u16string shLabelFromName(std::u16string_view name) {
  std::u16string label(name);
  bool wordStart = true;
  for (char16_t& c : label) {
    if (c == u'_') {
      c = u' ';
    }
    if (c == u' ') {
      wordStart = true;
      continue;
    }
    c = wordStart ? shUpperChar(c) : shLowerChar(c);
    wordStart = false;
  }
  return label;
}

}  // namespace rp::runtime
