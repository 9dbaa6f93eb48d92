#pragma once
// The small text pieces every layer writes: ASCII widened to UTF-16, whole numbers as text, and the case rules.
//
// The system folds case by three rules, each where it belongs; they are not interchangeable:
// - keywords (shFoldKeywordChar): the words of the object syntax, SQL words, settings keys, mask and date codes, file
//   endings. ASCII letters only; every other unit compares as it stands.
// - expression names (shFoldExprNameChar): the names and words of the expression language, column and object names.
//   ASCII and Latin-1 letters, fixed, so that a compile never depends on the locale.
// - texts (shFoldChar, shFoldText, shUpperText in case_mapping.h): what users type and see, by the Unicode character
//   database; the expression language's `Upper` and `Lower` and comparisons of data ignoring case.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rp::runtime {

// ASCII text as UTF-16, unit by unit.
inline std::u16string shWiden(std::string_view ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

// Appends ASCII text, unit by unit.
inline void shAppendAscii(std::u16string& out, std::string_view ascii) {
  out.append(ascii.begin(), ascii.end());
}

// A whole number in decimal digits, "-" before a negative one.
inline std::u16string shNumberText(std::int64_t value) {
  return shWiden(std::to_string(value));
}

inline void shAppendNumber(std::u16string& out, std::int64_t value) {
  shAppendAscii(out, std::to_string(value));
}

// The keyword rule: ASCII upper-case letters to lower case.
constexpr char16_t shFoldKeywordChar(char16_t c) {
  return (c >= u'A' && c <= u'Z') ? char16_t(c + (u'a' - u'A')) : c;
}

// The keyword rule the other way, for the words that are kept and compared in upper case (SQL words, format codes,
// connection keys): ASCII lower-case letters to upper case.
constexpr char16_t shUpperKeywordChar(char16_t c) {
  return (c >= u'a' && c <= u'z') ? char16_t(c - (u'a' - u'A')) : c;
}

// The text with its ASCII lower-case letters in upper case.
inline std::u16string shUpperKeyword(std::u16string_view text) {
  std::u16string upper(text);
  std::transform(upper.begin(), upper.end(), upper.begin(), shUpperKeywordChar);
  return upper;
}

// The text with its ASCII upper-case letters in lower case (the keyword rule).
inline std::u16string shLowerKeyword(std::u16string_view text) {
  std::u16string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), shFoldKeywordChar);
  return lower;
}

// Negative, zero or positive as `a` sorts before, with or after `b` when both are folded by the keyword rule.
constexpr int shCompareKeyword(std::u16string_view a, std::u16string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t x = shFoldKeywordChar(a[i]);
    const char16_t y = shFoldKeywordChar(b[i]);
    if (x != y) {
      return x < y ? -1 : 1;
    }
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

constexpr bool shEqualsKeyword(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && shCompareKeyword(a, b) == 0;
}

// Whether `text` begins with `prefix`, both folded by the keyword rule.
constexpr bool shStartsWithKeyword(std::u16string_view text, std::u16string_view prefix) {
  return text.size() >= prefix.size() && shCompareKeyword(text.substr(0, prefix.size()), prefix) == 0;
}

// Whether `text` ends with `end`, both folded by the keyword rule.
constexpr bool shEndsWithKeyword(std::u16string_view text, std::u16string_view end) {
  return text.size() >= end.size() && shCompareKeyword(text.substr(text.size() - end.size()), end) == 0;
}

// The keyword rule on narrow text (file names, SQL type names, settings values): ASCII letters only, every other byte
// compares as it stands.
constexpr bool shEqualsKeyword(std::string_view a, std::string_view b) {
  constexpr auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; };
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) { return fold(x) == fold(y); });
}

constexpr bool shEndsWithKeyword(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && shEqualsKeyword(text.substr(text.size() - end.size()), end);
}

// The text with its ASCII lower-case letters in upper case.
inline std::string shUpperKeyword(std::string_view text) {
  std::string upper(text);
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c; });
  return upper;
}

// The expression-name rule: ASCII and Latin-1 upper-case letters (not the multiplication sign) to lower case.
constexpr char16_t shFoldExprNameChar(char16_t c) {
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 32);
  return c;
}

// The text folded by the expression-name rule.
std::u16string shLowerExprName(std::u16string_view text);
// Negative, 0 or positive as `a` sorts before, with or after `b`, by units folded by the expression-name rule.
int shCompareExprName(std::u16string_view a, std::u16string_view b);
inline bool shEqualsExprName(std::u16string_view a, std::u16string_view b) {
  return shCompareExprName(a, b) == 0;
}

}  // namespace rp::runtime
