#pragma once
// Tab-separated lists that name columns by number or objects by name ("2\tsalary\t0").

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rp::runtime {

// One item of a list: a column number (1-based) or a lower-cased object name; exactly one is set.
struct ColumnRef {
  int column = 0;
  std::u16string name;
  friend bool operator==(const ColumnRef&, const ColumnRef&) = default;
};

// Items longer than this are no names of objects and are skipped.
inline constexpr std::size_t kMaxColumnRefLength = 511;

// Splits `list` at tabs. An item that starts with a digit is a column number, read from its leading digits, and is
// kept when it lies in 1..columnCount; any other item is lower-cased and kept as a name. Empty, over-long and
// out-of-range items are skipped. The engine resolves the names in its object name table.
std::vector<ColumnRef> rpSplitColumnRefList(std::u16string_view list, int columnCount);

}  // namespace rp::runtime
