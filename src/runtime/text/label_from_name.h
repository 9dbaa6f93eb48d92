#pragma once
// The heading made from a column or object name: "emp_first_name" becomes "Emp First Name".

#include <string>
#include <string_view>

namespace rp::runtime {

// Underscores become blanks; the first letter of each word (a run of characters without blanks) is upper-cased and
// every other letter lower-cased, by the locale-independent case mapping.
std::u16string shLabelFromName(std::u16string_view name);

}  // namespace rp::runtime
