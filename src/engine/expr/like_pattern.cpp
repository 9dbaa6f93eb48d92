#include "engine/expr/like_pattern.h"

#include <unordered_map>

namespace rp {

std::optional<std::u16string> rpLikeCompile(std::u16string_view pattern, std::optional<std::u16string_view> escape) {
  const char16_t escapeChar = escape && !escape->empty() ? (*escape)[0] : char16_t{1};
  std::u16string out;
  out.reserve(2 * pattern.size() + 2);
  bool afterPercent = false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char16_t c = pattern[i];
    if (c == escapeChar) {
      if (i + 1 >= pattern.size()) return std::nullopt;
      out.push_back(pattern[++i]);
      continue;
    }
    if (!afterPercent) {
      if (c == u'%') {
        out.push_back(kLikeSegmentStart);
        afterPercent = true;
      } else {
        out.push_back(c == u'_' ? kLikeAnyOne : c);
      }
      continue;
    }
    if (c == u'%') {
      if (!out.empty() && out.back() == kLikeSegmentStart) return std::nullopt;
      out.push_back(kLikeSegmentEnd);
      out.push_back(kLikeSegmentStart);
    } else if (c == u'_') {
      out.push_back(kLikeSegmentEnd);
      out.push_back(kLikeAnyOne);
      afterPercent = false;
    } else {
      out.push_back(c);
    }
  }
  if (afterPercent) {
    if (out.back() == kLikeSegmentStart)
      out.back() = kLikeAnyRest;
    else
      out.push_back(kLikeSegmentEnd);
  }
  return out;
}

bool rpLikeMatch(std::u16string_view compiled, std::u16string_view text) {
  std::size_t p = 0;
  std::size_t t = 0;
  bool inSegment = false;
  std::optional<std::size_t> backtrack;
  auto unitAt = [&](std::size_t i) { return i < compiled.size() ? compiled[i] : char16_t{0}; };
  while (p < compiled.size() && t < text.size()) {
    if (!inSegment) {
      const char16_t unit = compiled[p];
      if (unit == kLikeAnyOne) {
        ++p;
        ++t;
      } else if (unit == kLikeSegmentStart) {
        ++p;
        inSegment = true;
      } else if (unit == kLikeAnyRest) {
        return true;
      } else if (unit == text[t]) {
        ++p;
        ++t;
      } else if (!backtrack) {
        return false;
      } else {
        p = *backtrack;
        inSegment = true;
      }
      continue;
    }
    backtrack = p;
    std::size_t q = p;
    std::size_t u = t;
    while (unitAt(q) != kLikeSegmentEnd && u < text.size() && unitAt(q) == text[u]) {
      ++q;
      ++u;
    }
    if (unitAt(q) == kLikeSegmentEnd) {
      ++q;
      if (q >= compiled.size() && u < text.size()) {
        ++t;  // the last segment must end the text: slide it on
      } else {
        p = q;
        t = u;
        inSegment = false;
      }
    } else if (u >= text.size()) {
      return false;
    } else {
      ++t;
    }
  }
  if (unitAt(p) == kLikeAnyRest) ++p;
  return p >= compiled.size() && t >= text.size();
}

const std::optional<std::u16string>& rpLikeCompileCached(std::u16string_view pattern,
                                                         std::optional<std::u16string_view> escape) {
  // Keyed by the escape character and the pattern; bounded so that patterns built per row cannot grow it without
  // end.
  thread_local std::unordered_map<std::u16string, std::optional<std::u16string>> cache;
  constexpr std::size_t kMaxCached = 256;
  std::u16string key;
  key.reserve(pattern.size() + 2);
  key.push_back(escape ? char16_t{1} : char16_t{0});
  key.push_back(escape && !escape->empty() ? (*escape)[0] : char16_t{0});
  key.append(pattern);
  auto found = cache.find(key);
  if (found != cache.end()) return found->second;
  if (cache.size() >= kMaxCached) cache.clear();
  return cache.emplace(std::move(key), rpLikeCompile(pattern, escape)).first->second;
}

}  // namespace rp
