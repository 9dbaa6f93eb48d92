#pragma once
// Writes a document in the rich-text format of docs/rich-text-format.md: plain 7-bit text, characters outside it as
// "\'hh" (code page 1252) or "\uN?", input fields as "{\field{\*\fldinst RPFIELD name}{\fldrslt name}}".

#include <string>

#include "platform/richtext/rich_document.h"

namespace rp::platform::richtext {

std::u16string WriteRtf(const RichDocument& document);

}  // namespace rp::platform::richtext
