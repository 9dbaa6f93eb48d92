#pragma once
// The exchange record of a graph text: what the text-attribute exports and the axis and graph records carry.

#include <cstdint>
#include <string>

#include "engine/graph/text.h"
#include "recordpane/graph.h"

namespace rp {

// Fills the record from the text object; the reserved bytes are left alone. The font reads height 0 while the
// text sizes itself; the format and expression pointers point into the text object.
void bgrGetTextAttributes(BGRText& text, BGRTextAttributes& record);
// Applies the record: alignment (0-2, else 0), automatic sizing, font, the format with `dataType` (0 keeps the
// text's), the expression when given and different, and the colours and pattern on a look of the text's own.
void bgrSetTextAttributes(BGRText& text, const BGRTextAttributes& record, std::uint32_t dataType);

// A record whose texts are copies of its own: a record read from a graph points into it, and applying one part of
// it may change what the other pointers name.
struct BGRKeptTextAttributes {
  explicit BGRKeptTextAttributes(const BGRTextAttributes& source);
  BGRKeptTextAttributes(const BGRKeptTextAttributes&) = delete;
  BGRKeptTextAttributes& operator=(const BGRKeptTextAttributes&) = delete;
  BGRTextAttributes record;
  std::u16string format, expression;
};

}  // namespace rp
