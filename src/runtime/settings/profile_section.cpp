#include "runtime/settings/profile_section.h"

#include <optional>

#include "runtime/files/atomic_file.h"
#include "runtime/files/text_encoding.h"
#include "runtime/settings/profile.h"
#include "runtime/settings/settings.h"
#include "runtime/text/text_basics.h"

namespace rp::runtime {
namespace {

bool Blank(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\r';
}

std::u16string_view Trim(std::u16string_view s) {
  while (!s.empty() && Blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && Blank(s.back())) s.remove_suffix(1);
  return s;
}

bool HasLineBreak(std::u16string_view s) {
  return s.find_first_of(u"\r\n") != std::u16string_view::npos;
}

// The lines of the file with the section left out (its header and the lines up to the next header), and the
// line index where it first stood (or the end).
struct Rest {
  std::vector<std::u16string> lines;
  std::size_t at = 0;
  bool found = false;
};

Rest WithoutSection(std::u16string_view text, std::u16string_view section) {
  Rest rest;
  bool inside = false;
  while (!text.empty()) {
    const auto end = text.find(u'\n');
    std::u16string_view line = text.substr(0, end);
    text.remove_prefix(end == std::u16string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
    const std::u16string_view trimmed = Trim(line);
    if (!trimmed.empty() && trimmed.front() == u'[') {
      const auto close = trimmed.find(u']');
      const bool same =
          close != std::u16string_view::npos && shEqualsKeyword(Trim(trimmed.substr(1, close - 1)), Trim(section));
      if (same && !rest.found) {
        rest.found = true;
        rest.at = rest.lines.size();
      }
      inside = same;
      if (same) continue;
    }
    if (!inside) rest.lines.emplace_back(line);
  }
  if (!rest.found) rest.at = rest.lines.size();
  return rest;
}

bool Rewrite(std::string_view file, std::u16string_view section, const ProfileValues* values) {
  const std::string path = PrivateSettingsPath(file);
  const std::optional<std::string> bytes = ReadWholeFile(path);
  Rest rest = WithoutSection(bytes ? DecodeTextFile(*bytes, TextEncoding::Ansi) : std::u16string(), section);
  if (values == nullptr && !rest.found) return true;
  if (values != nullptr) {
    std::vector<std::u16string> lines{u"[" + std::u16string(Trim(section)) + u"]"};
    for (const auto& [key, value] : *values) {
      const std::u16string_view name = Trim(key);
      if (name.empty() || HasLineBreak(name) || HasLineBreak(value) || name.find(u'=') != std::u16string_view::npos ||
          name.front() == u'[' || name.front() == u';' || name.front() == u'#') {
        continue;
      }
      lines.push_back(std::u16string(name) + u"=\"" + value + u"\"");
    }
    rest.lines.insert(rest.lines.begin() + static_cast<std::ptrdiff_t>(rest.at), lines.begin(), lines.end());
  }
  std::u16string text;
  for (const std::u16string& line : rest.lines) text += line + u"\n";
  std::optional<AtomicFile> out = AtomicFile::Begin(path);
  return out && out->Write(Utf16ToUtf8(text)) && out->Commit();
}

}  // namespace

bool shWritePrivateProfileSection(std::string_view file, std::u16string_view section, const ProfileValues& values) {
  if (Trim(section).empty() || HasLineBreak(section) || section.find(u']') != std::u16string_view::npos) return false;
  return Rewrite(file, section, &values);
}

bool shDeletePrivateProfileSection(std::string_view file, std::u16string_view section) {
  return Rewrite(file, section, nullptr);
}

}  // namespace rp::runtime
