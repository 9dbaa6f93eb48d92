/*
 * Parses a print range into spans and answers whether a page falls in one. The reader skips blanks
 * before each token, and the parser alternates between items and commas until no comma follows.
 */
#include "engine/paint/page_range.h"

#include <algorithm>
#include <limits>

namespace rp {

bool RPPageRange::Holds(std::int32_t page) const {
  // A span whose start exceeds its end, such as 5-3, is parsed but matches no page.
  return spans.empty() || std::any_of(spans.begin(), spans.end(),
                                      [page](const RPPageSpan& s) { return page >= s.from && page <= s.to; });
}

namespace {

class RangeReader {
 public:
  explicit RangeReader(std::u16string_view text) : text_(text) {}

  void SkipBlanks() {
    while (at_ < text_.size() && (text_[at_] == u' ' || text_[at_] == u'\t')) ++at_;
  }
  bool AtEnd() {
    SkipBlanks();
    return at_ >= text_.size();
  }
  bool Accept(char16_t c) {
    SkipBlanks();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  // A run of digits; false when there is none. Values beyond the 32-bit range are held at its top.
  bool Number(std::int32_t& value) {
    SkipBlanks();
    const std::size_t start = at_;
    std::int64_t n = 0;
    while (at_ < text_.size() && text_[at_] >= u'0' && text_[at_] <= u'9') {
      // Capping after each digit keeps the 64-bit product from overflowing, however long the run
      // is.
      n = std::min<std::int64_t>(n * 10 + (text_[at_] - u'0'), std::numeric_limits<std::int32_t>::max());
      ++at_;
    }
    value = static_cast<std::int32_t>(n);
    return at_ > start;
  }

 private:
  std::u16string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

bool rpParsePageRange(std::u16string_view text, RPPageRange& range) {
  range.spans.clear();
  RangeReader reader(text);
  if (reader.AtEnd()) return true;
  do {
    RPPageSpan span;
    if (!reader.Number(span.from)) return false;
    span.to = span.from;
    // A dash commits the item to a second number, so "3-" is malformed.
    if (reader.Accept(u'-') && !reader.Number(span.to)) return false;
    range.spans.push_back(span);
  } while (reader.Accept(u','));
  // Leftover characters fail the parse: "1 2" stops after the 1.
  return reader.AtEnd();
}

}  // namespace rp
