#pragma once
// The keywords of the band clauses, shared by the clause parsers and the bands' describe.

#include "engine/core/keyword_table.h"

namespace rp {

enum class BandAttribute : std::int16_t { Height, HeightAutosize, Pointer, Text };

inline constexpr auto kDetailBandKeywords = rpKeywordTable({
    {u"HEIGHT", 0},
    {u"HEIGHT.AUTOSIZE", 1},
    {u"POINTER", 2},
    {u"TEXT", 3},
});
// The footer clause reads the detail clause's words.
inline constexpr auto kHeaderBandKeywords = rpKeywordTable({
    {u"HEIGHT", 1},
    {u"HEIGHT.AUTOSIZE", 2},
    {u"POINTER", 0},
    {u"TEXT", 3},
});
inline constexpr auto kSummaryBandKeywords = rpKeywordTable({
    {u"HEIGHT", 0},
    {u"HEIGHT.AUTOSIZE", 1},
    {u"POINTER", 2},
});

// The attribute a band clause's code stands for.
constexpr BandAttribute rpBandAttributeOf(bool header, std::int16_t code) {
  if (header) {
    constexpr BandAttribute kHeader[] = {BandAttribute::Pointer, BandAttribute::Height, BandAttribute::HeightAutosize,
                                         BandAttribute::Text};
    return kHeader[code];
  }
  return static_cast<BandAttribute>(code);
}

}  // namespace rp
