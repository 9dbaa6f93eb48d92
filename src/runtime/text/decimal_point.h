#pragma once
// The swap between the decimal point of the process's numeric locale and ".": number texts are converted to "."
// before they are parsed and back before they are shown.

#include <string>

namespace rp::runtime {

// The decimal point of the current numeric locale (LC_NUMERIC), "." in the "C" locale and when the locale's point
// is not one UTF-16 unit.
char16_t LocaleDecimalPoint();

// Replace the first `decimalPoint` by "." and the first "." by `decimalPoint`; nothing happens when it is ".".
void rpLocaleDecimalToDot(std::u16string& number, char16_t decimalPoint = LocaleDecimalPoint());
void rpDotToLocaleDecimal(std::u16string& number, char16_t decimalPoint = LocaleDecimalPoint());

}  // namespace rp::runtime
