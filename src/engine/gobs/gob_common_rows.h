#pragma once
// The rows a drawn object's table ends with: what every object answers alike (its attributes, type, name, band,
// visibility, tag, pointer, whether it moves, resizes, hides when snaked and slides), none of them written with the
// object's own attributes; and the join that puts a kind's own rows before them.

#include <array>
#include <cstddef>

#include "engine/gobs/gob.h"

namespace rp::gob_rows {

inline constexpr std::array<GobRow, 12> kPlacementRows = {{kAttributes, kType, kName, kBand, kVisible, kTag, kPointer,
                                                           kMoveable, kResizeable, kHideSnaked, kSlideLeft, kSlideUp}};

// The rows of `parts`, one after another.
template <std::size_t... N>
consteval std::array<GobRow, (N + ...)> rpJoinRows(const std::array<GobRow, N>&... parts) {
  std::array<GobRow, (N + ...)> rows{};
  std::size_t at = 0;
  ((std::copy(parts.begin(), parts.end(), rows.begin() + at), at += N), ...);
  return rows;
}

}  // namespace rp::gob_rows
