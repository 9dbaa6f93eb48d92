/*
 * Turns the text of a code table into entries and back, one character at a time and without kept
 * state. Reading gathers characters until a lone "/" closes an entry; writing doubles slashes
 * inside the texts.
 */
#include "runtime/mask/code_table.h"

namespace rp::runtime {

std::vector<CodeTableEntry> ParseCodeTable(std::u16string_view text) {
  std::vector<CodeTableEntry> entries;
  std::u16string current;
  // Splits at the first TAB, so further TABs stay in the data text.
  auto finish = [&] {
    const auto tab = current.find(u'\t');
    if (tab == std::u16string::npos) {
      entries.push_back(CodeTableEntry{current, current});
    } else {
      entries.push_back(CodeTableEntry{current.substr(0, tab), current.substr(tab + 1)});
    }
    current.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'/') {
      // The doubled slash is tested before the separator: "a//b/c" gives "a/b" and "c".
      if (i + 1 < text.size() && text[i + 1] == u'/') {
        current.push_back(u'/');
        ++i;
        continue;
      }
      finish();
      continue;
    }
    current.push_back(text[i]);
  }
  // A trailing separator adds no empty entry: "A/B/" gives two.
  if (!current.empty()) {
    finish();
  }
  return entries;
}

std::u16string CodeTableText(const std::vector<CodeTableEntry>& entries) {
  std::u16string text;
  auto append = [&](const std::u16string& s) {
    for (char16_t c : s) {
      text.push_back(c);
      if (c == u'/') {
        text.push_back(u'/');
      }
    }
  };
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i > 0) {
      text.push_back(u'/');
    }
    append(entries[i].display);
    text.push_back(u'\t');
    append(entries[i].data);
  }
  return text;
}

}  // namespace rp::runtime
