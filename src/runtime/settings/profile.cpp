/*
 * Parses section-and-key text into a Profile and answers lookups. Parse lower-cases section names
 * and keys before storing them, and the lookups do the same to their arguments, so both sides must
 * keep using the same folding. Load differs from Parse only in reading and decoding a file first,
 * and gives nothing when the file cannot be read.
 */
#include "runtime/settings/profile.h"

#include "runtime/files/atomic_file.h"
#include "runtime/files/text_encoding.h"
#include "runtime/text/text_basics.h"

namespace rp::runtime {
namespace {

bool IsBlank(char16_t c) {
  // Carriage returns count as blanks so that CRLF lines end cleanly, and U+FEFF so that a byte
  // order mark does not hide a bracket on the first line.
  return c == u' ' || c == u'\t' || c == u'\r' || c == 0xFEFF;
}

std::u16string_view Trim(std::u16string_view s) {
  while (!s.empty() && IsBlank(s.front())) {
    s.remove_prefix(1);
  }
  while (!s.empty() && IsBlank(s.back())) {
    s.remove_suffix(1);
  }
  return s;
}

}  // namespace

Profile Profile::Parse(std::u16string_view text) {
  Profile profile;
  Section* current = nullptr;
  while (!text.empty()) {
    const auto end = text.find(u'\n');
    std::u16string_view line = Trim(text.substr(0, end));
    text.remove_prefix(end == std::u16string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == u';' || line.front() == u'#') {
      continue;
    }
    if (line.front() == u'[') {
      const auto close = line.find(u']');
      if (close != std::u16string_view::npos) {
        // A section that appears again continues the earlier one, and a section without keys still
        // exists for HasSection.
        current = &profile.sections_[shLowerKeyword(Trim(line.substr(1, close - 1)))];
      }
      continue;
    }
    const auto equals = line.find(u'=');
    // Keys ahead of the first section header are dropped.
    if (current == nullptr || equals == std::u16string_view::npos) {
      continue;
    }
    const std::u16string_view key = Trim(line.substr(0, equals));
    std::u16string_view value = Trim(line.substr(equals + 1));
    // Quotes come off after trimming, so blanks inside them survive. The size test keeps a lone
    // quote from counting as both ends.
    if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"') {
      value = value.substr(1, value.size() - 2);
    }
    if (!key.empty()) {
      current->values.try_emplace(shLowerKeyword(key), value);  // the first of equal keys wins
    }
  }
  return profile;
}

std::optional<Profile> Profile::Load(std::string_view path) {
  const auto bytes = ReadWholeFile(path);
  if (!bytes) {
    return std::nullopt;
  }
  return Parse(DecodeTextFile(*bytes, TextEncoding::Ansi));
}

bool Profile::HasSection(std::u16string_view section) const {
  return sections_.count(shLowerKeyword(section)) != 0;
}

std::optional<std::u16string> Profile::Find(std::u16string_view section, std::u16string_view key) const {
  const auto s = sections_.find(shLowerKeyword(section));
  if (s == sections_.end()) {
    return std::nullopt;
  }
  const auto v = s->second.values.find(shLowerKeyword(key));
  if (v == s->second.values.end()) {
    return std::nullopt;
  }
  return v->second;
}

}  // namespace rp::runtime
