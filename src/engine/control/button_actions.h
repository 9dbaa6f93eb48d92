#pragma once
// The actions of button objects, by action code. The web generator names the same codes with the same names.

#include <cstdint>
#include <string_view>

namespace rp {

enum class ButtonAction : std::int32_t {
  None = 0,
  RetrieveYield = 1,
  Retrieve = 2,
  Cancel = 3,
  PageNext = 4,
  PagePrior = 5,
  PageFirst = 6,
  PageLast = 7,
  Sort = 8,
  Filter = 9,
  DeleteRow = 10,
  AppendRow = 11,
  InsertRow = 12,
  Update = 13,
  SaveRowsAs = 14,
  Print = 15,
  Preview = 16,
  Ruler = 17,
  QueryModeOn = 18,
  QuerySortOn = 19,
  QueryClear = 20,
};

// The action name of a code ("Retrieve", "SaveRowsAs" ...); empty for an unknown code.
std::u16string_view ButtonActionName(std::int32_t code);

}  // namespace rp
