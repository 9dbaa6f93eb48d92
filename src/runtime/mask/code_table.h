#pragma once
// The code table of a column as a text: entries separated by "/", each the display text, a TAB and the data text;
// a "/" inside a text is doubled. An entry without TAB has the same display and data text.

#include <string>
#include <string_view>
#include <vector>

namespace rp::runtime {

struct CodeTableEntry {
  std::u16string display;
  std::u16string data;
};

std::vector<CodeTableEntry> ParseCodeTable(std::u16string_view text);
std::u16string CodeTableText(const std::vector<CodeTableEntry>& entries);

}  // namespace rp::runtime
