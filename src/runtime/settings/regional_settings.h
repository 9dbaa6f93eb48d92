#pragma once
// The regional settings of the profile section "intl": separators and the date, time and currency forms that
// display formats and the regional date parser use. Built-in US defaults stand where the profile says nothing.

#include <string>

namespace rp::runtime {

struct RegionalSettings {
  char16_t decimalSeparator = u'.';                 // "sDecimal"
  char16_t thousandSeparator = u',';                // "sThousand"
  std::u16string dateSeparator = u"/";              // "sDate"
  std::u16string timeSeparator = u":";              // "sTime"
  std::u16string shortDate = u"m/d/yyyy";           // "sShortDate", in display-format codes
  std::u16string longDate = u"dddd, mmmm d, yyyy";  // "sLongDate"
  std::u16string timeFormat = u"h:mm:ss AM/PM";     // "sTimeFormat"
  std::u16string currencySymbol = u"$";             // "sCurrency"
  std::u16string currencyFormat = u"$#,##0.00;($#,##0.00)";
  std::u16string am = u"AM";  // "s1159"
  std::u16string pm = u"PM";  // "s2359"
};

// The settings in force: read from the profile on first use, replaceable by the host and by tests.
const RegionalSettings& CurrentRegionalSettings();
void SetRegionalSettings(const RegionalSettings& settings);

}  // namespace rp::runtime
