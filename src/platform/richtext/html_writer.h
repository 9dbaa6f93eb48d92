#pragma once
// A document as a whole HTML page: one <p> per paragraph, one <span style> per run, every text escaped. Pictures
// become data URLs; an input field shows its name.

#include <string>

#include "platform/richtext/rich_document.h"

namespace rp::platform::richtext {

std::u16string WriteHtml(const RichDocument& document);

}  // namespace rp::platform::richtext
