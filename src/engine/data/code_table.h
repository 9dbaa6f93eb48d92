#pragma once
// The code table of a column: display texts and the data values they stand for (the "values=" attribute).

#include <string>
#include <vector>

namespace rp {

struct RPCodeTableEntry {
  std::u16string display;
  std::u16string value;
  bool hasValue = false;  // without a data value the display text stands for itself
};

struct RPCodeTable {
  std::vector<RPCodeTableEntry> entries;
};

}  // namespace rp
