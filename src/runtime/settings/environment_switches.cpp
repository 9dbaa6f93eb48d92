/*
 * Turns environment variables into printing switches and picks a drawing-mode code. Each switch
 * pairs a function that applies the rule to a given value with one that feeds it the environment's
 * value and caches the result in a local static. A later change to the environment therefore goes
 * unseen, while the value-taking functions work afresh on each call.
 */
#include "runtime/settings/environment_switches.h"
#include "runtime/text/text_basics.h"

#include <cstdlib>

namespace rp::runtime {
namespace {

// With at most 9 characters the largest number is 999999999, so the sum in WholeNumber cannot
// overflow a 32-bit int.
constexpr std::size_t kLongestValue = 9;

// The value of a variable as the switches read it: absent, or a value of 1 to 9 characters.
std::optional<std::string_view> Usable(std::optional<std::string_view> value) {
  if (!value || value->empty() || value->size() > kLongestValue) return std::nullopt;
  return value;
}

std::optional<std::string_view> Environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string_view(value);
}

// The whole number at the start of the value: blanks, a sign and digits; 0 without digits.
int WholeNumber(std::string_view value) {
  // Reading stops at the first character that is not a digit: " -12ab" gives -12, and "abc" or a
  // lone "-" gives 0.
  std::size_t i = 0;
  while (i < value.size() && (value[i] == ' ' || value[i] == '\t')) ++i;
  const bool negative = i < value.size() && value[i] == '-';
  if (i < value.size() && (value[i] == '-' || value[i] == '+')) ++i;
  int number = 0;
  for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) number = number * 10 + (value[i] - '0');
  return negative ? -number : number;
}

}  // namespace

int NoPageBreakForNestedReportFrom(std::optional<std::string_view> value) {
  const auto usable = Usable(value);
  // The sense is inverted: "2" gives 0, while "0", "abc" and an absent variable give 1.
  return usable && WholeNumber(*usable) != 0 ? 0 : 1;
}

int PushCutControlToNextPageFrom(std::optional<std::string_view> value) {
  const auto usable = Usable(value);
  return usable && shEqualsKeyword(*usable, "YES") ? 1 : 0;
}

int ForcePrintLineBreakSameFrom(std::optional<std::string_view> value) {
  const auto usable = Usable(value);
  return usable ? WholeNumber(*usable) : 0;
}

int NoPageBreakForNestedReport() {
  static const int value = NoPageBreakForNestedReportFrom(Environment("KF_NoPageBreakForNestedReport"));
  return value;
}

int PushCutControlToNextPage() {
  static const int value = PushCutControlToNextPageFrom(Environment("RP_PUSH_CUT_CONTROL_TO_NEXT_PAGE"));
  return value;
}

int ForcePrintLineBreakSame() {
  static const int value = ForcePrintLineBreakSameFrom(Environment("KF_ForcePrintLineBreakSame"));
  return value;
}

int TextDrawMode(int escapementModeSetting, std::uint32_t alignmentBits) {
  const bool second = (alignmentBits & 0x2) != 0;
  const bool first = (alignmentBits & 0x1) != 0;
  // Bit 1 outranks bit 0: with setting 0, alignment bits 3 give 2312, the same as bits 2, and bits
  // 1 give 1092.
  if (escapementModeSetting == 0) return second ? 2312 : (first ? 1092 : 642);
  return second ? 2121 : (first ? 2117 : 2115);
}

}  // namespace rp::runtime
