#pragma once
// The page range of a print job ("PRINT.PAGE.RANGE"): a list of single pages and from-to spans, "1,3-5".

#include <cstdint>
#include <string_view>
#include <vector>

namespace rp {

struct RPPageSpan {
  std::int32_t from = 0, to = 0;  // pages from 1, both included
};

struct RPPageRange {
  std::vector<RPPageSpan> spans;  // empty: every page

  // Whether page `page` (from 1) is to be printed.
  bool Holds(std::int32_t page) const;
};

// Reads `text` (range list = item { "," item }, item = number [ "-" number ]; blanks between tokens are ignored).
// An empty text gives no spans. Answers false when the text is malformed; the spans read before the fault stay in
// `range`.
bool rpParsePageRange(std::u16string_view text, RPPageRange& range);

}  // namespace rp
