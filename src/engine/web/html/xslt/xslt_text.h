#pragma once
// The small readings of page attributes and numbers that the stylesheet builder's parts share.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/text/text_basics.h"
#include "runtime/xml/xml_document.h"

namespace rp::xslt {

// An attribute's value; empty when the element has none.
inline std::u16string AttrText(const runtime::XmlNode& element, std::u16string_view name) {
  const runtime::XmlNode* attribute = element.Attribute(name);
  return attribute != nullptr ? attribute->Value() : std::u16string();
}

// Takes an attribute off an element and answers its value (empty when it had none).
inline std::u16string TakeAttribute(runtime::XmlNode& element, std::u16string_view name) {
  runtime::XmlNode* attribute = element.Attribute(name);
  if (attribute == nullptr) return {};
  std::u16string value = attribute->Value();
  element.RemoveChild(attribute);
  return value;
}

// The decimal number at the start of a text (sign and digits), 0 when none; held to 32 bits.
inline std::int32_t LeadingNumber(std::u16string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = std::min<std::int64_t>(value * 10 + (text[i] - u'0'), 0x7FFFFFFF);
  }
  return static_cast<std::int32_t>(negative ? -value : value);
}

}  // namespace rp::xslt
