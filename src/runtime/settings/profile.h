#pragma once
// Settings files in the INI form: "[Section]" lines open a section, "key=value" lines give its settings. Section and
// key names compare without regard to letter case (ASCII letters); blanks around names and values are dropped; a
// value wholly inside double quotes loses the quotes. Lines starting with ";" or "#", blank lines and lines without
// "=" are ignored. The first of two equal keys in one section wins; a section given twice continues. The file may be
// UTF-8 (with or without byte-order mark), UTF-16 with its mark, or code page 1252.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace rp::runtime {

class Profile {
 public:
  Profile() = default;
  static Profile Parse(std::u16string_view text);
  // Reads a file; a missing or unreadable file gives nothing.
  static std::optional<Profile> Load(std::string_view path);

  // The value of `key` in `section`, or nothing when either is missing.
  std::optional<std::u16string> Find(std::u16string_view section, std::u16string_view key) const;
  bool HasSection(std::u16string_view section) const;

 private:
  struct Section {
    std::unordered_map<std::u16string, std::u16string> values;  // by the key folded to lower case
  };
  std::unordered_map<std::u16string, Section> sections_;  // by the name folded to lower case
};

}  // namespace rp::runtime
