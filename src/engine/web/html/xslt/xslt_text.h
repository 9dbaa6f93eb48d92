#pragma once
// The small readings of page attributes that the stylesheet builder's parts share.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/web/text_buffer.h"
#include "runtime/text/text_basics.h"
#include "runtime/xml/xml_document.h"

namespace rp::xslt {

using runtime::XmlNode;
using runtime::XmlNodeType;

// An attribute's value; empty when the element has none.
inline std::u16string AttrText(const runtime::XmlNode& element, std::u16string_view name) {
  const runtime::XmlAttribute* attribute = element.Attribute(name);
  return attribute != nullptr ? attribute->Value() : std::u16string();
}

// Takes an attribute off an element and answers its value (empty when it had none).
inline std::u16string TakeAttribute(runtime::XmlNode& element, std::u16string_view name) {
  runtime::XmlAttribute* attribute = element.Attribute(name);
  if (attribute == nullptr) return {};
  std::u16string value = attribute->TakeValue();
  element.RemoveAttribute(name);
  return value;
}

}  // namespace rp::xslt
