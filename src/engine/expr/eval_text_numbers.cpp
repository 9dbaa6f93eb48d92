// The number functions of texts, dates and profiles: NUMBER, LONG, INTEGER, REAL, POS, LASTPOS, POSA, the parts of
// date-times, DAYSAFTER, SECONDSAFTER and PROFILEINT. Number texts are rewritten into work texts sized from the
// text, so a text of any length is read whole.

#include <cassert>
#include <cmath>
#include <string>

#include "engine/core/host_call_in.h"
#include "engine/expr/evaluator.h"
#include "engine/expr/multibyte_text.h"
#include "engine/expr/opcode.h"
#include "runtime/files/text_encoding.h"
#include "runtime/settings/regional_settings.h"
#include "runtime/settings/settings.h"
#include "runtime/value/number_text.h"

namespace rp {

namespace {

bool IsNull(double value) {
  return value == kNullNumber;
}

bool IsNumberTextRegional(std::u16string_view text) {
  const runtime::RegionalSettings& regional = runtime::CurrentRegionalSettings();
  return runtime::shIsNumberText(text, regional.decimalSeparator, regional.thousandSeparator);
}

double NumberOfText(std::u16string_view text) {
  const runtime::RegionalSettings& regional = runtime::CurrentRegionalSettings();
  std::u16string canonical =
      runtime::shNormalizeNumberText(text, regional.decimalSeparator, regional.thousandSeparator);
  // A text that is not wholly a number is read up to its first foreign character.
  if (canonical.empty())
    canonical = runtime::shNormalizeDecimalText(text, regional.decimalSeparator, regional.thousandSeparator);
  const char16_t* end = nullptr;
  const double value = runtime::shStrToDouble(canonical, &end);
  return end == nullptr ? 0.0 : value;
}

double LongOfText(std::u16string_view text) {
  if (!IsNumberTextRegional(text)) return 0;
  const runtime::RegionalSettings& regional = runtime::CurrentRegionalSettings();
  const std::u16string canonical =
      runtime::shNormalizeDecimalText(text, regional.decimalSeparator, regional.thousandSeparator);
  if (canonical.find_first_of(u".eE") != std::u16string::npos) return kNullNumber;
  const char16_t* end = nullptr;
  const double value = runtime::shStrToDouble(canonical, &end);
  if (end == nullptr) return 0;
  if (value > 2147483647.0 || value < -2147483648.0) return 0;
  return value;
}

// The optional third argument of POS, LASTPOS and POSA as a whole number; nothing when it is null.
std::optional<std::int32_t> WholeArgument(double value) {
  if (IsNull(value)) return std::nullopt;
  if (std::isnan(value)) return 0;
  if (value > 32767) return 32767;
  if (value < -32768) return -32768;
  return static_cast<std::int32_t>(value);
}

// Where POS and POSA begin to search: their third argument less 1, from 0 to 32766 (0 without one); nothing when
// the argument is null.
std::optional<std::size_t> SearchStart(const RPExprNode& node, const RPEvalContext& context) {
  const RPExprNode* start = rpEvalChild(node, 2);
  if (start == nullptr) return 0;
  const auto whole = WholeArgument(rpEvalNumber(start, context));
  if (!whole) return std::nullopt;
  return *whole >= 32767 ? 32766 : *whole <= 1 ? 0 : static_cast<std::size_t>(*whole - 1);
}

double Pos(const RPExprNode& node, const RPEvalContext& context) {
  const TextRef s = rpEvalString(rpEvalChild(node, 0), context);
  const TextRef t = rpEvalString(rpEvalChild(node, 1), context);
  const std::optional<std::size_t> start = SearchStart(node, context);
  if (!start) return kNullNumber;
  if (s.IsNull() || t.IsNull()) return kNullNumber;
  if (s.Length() == 0 || t.Length() == 0 || *start >= s.Length()) return 0;
  const std::size_t at = s.View().find(t.View(), *start);
  return at == std::u16string_view::npos ? 0 : static_cast<double>(at + 1);
}

double LastPos(const RPExprNode& node, const RPEvalContext& context) {
  const TextRef s = rpEvalString(rpEvalChild(node, 0), context);
  const TextRef t = rpEvalString(rpEvalChild(node, 1), context);
  std::size_t n = s.Length();
  if (const RPExprNode* length = rpEvalChild(node, 2)) {
    const auto whole = WholeArgument(rpEvalNumber(length, context));
    if (!whole) return kNullNumber;
    const std::size_t given = *whole <= 0 ? 0 : static_cast<std::size_t>(*whole);
    if (given < n) n = given;
  }
  if (s.IsNull() || t.IsNull()) return kNullNumber;
  if (s.Length() == 0 || t.Length() == 0 || n == 0) return 0;
  const std::size_t at = s.View().substr(0, n).rfind(t.View());
  return at == std::u16string_view::npos ? 0 : static_cast<double>(at + 1);
}

double PosA(const RPExprNode& node, const RPEvalContext& context) {
  const TextRef s = rpEvalString(rpEvalChild(node, 0), context);
  const TextRef t = rpEvalString(rpEvalChild(node, 1), context);
  const std::optional<std::size_t> start = SearchStart(node, context);
  if (!start) return kNullNumber;
  if (s.IsNull() || t.IsNull()) return kNullNumber;
  const auto sBytes = rpToMultibyte(s.View());
  const auto tBytes = rpToMultibyte(t.View());
  if (!sBytes || !tBytes) return -1;
  if (sBytes->empty() || tBytes->empty() || *start >= sBytes->size()) return 0;
  const std::size_t at = sBytes->find(*tBytes, *start);
  return at == std::string::npos ? 0 : static_cast<double>(at + 1);
}

double DatePart(const RPExprNode& node, const RPEvalContext& context) {
  const runtime::DateTime value = rpEvalDateTime(rpEvalChild(node, 0), context);
  switch (node.opcode) {
    case op::kDay:
      return value.HasDate() ? value.day : kNullNumber;
    case op::kMonth:
      return value.HasDate() ? value.month + 1 : kNullNumber;
    case op::kYear:
      return value.HasDate() ? value.year + 1900 : kNullNumber;
    case op::kDayNumber:
      // shDayOfWeek already counts from 1 for Sunday.
      return value.HasDate() ? runtime::shDayOfWeek(value) : kNullNumber;
    case op::kHour:
      return value.HasTime() ? value.hour : kNullNumber;
    case op::kMinute:
      return value.HasTime() ? value.minute : kNullNumber;
    default:  // SECOND
      return value.HasTime() ? value.second : kNullNumber;
  }
}

double Difference(const RPExprNode& node, const RPEvalContext& context) {
  const runtime::DateTime first = rpEvalDateTime(rpEvalChild(node, 0), context);
  const runtime::DateTime second = rpEvalDateTime(rpEvalChild(node, 1), context);
  if (node.opcode == op::kDaysAfter) {
    if (!first.HasDate() || !second.HasDate()) return kNullNumber;
    return runtime::shDaysBetween(second, first);
  }
  if (!first.HasTime() || !second.HasTime()) return kNullNumber;
  return runtime::shSecondsBetween(second, first);
}

double ProfileInt(const RPExprNode& node, const RPEvalContext& context) {
  const TextRef file = rpEvalString(rpEvalChild(node, 0), context);
  const TextRef section = rpEvalString(rpEvalChild(node, 1), context);
  const TextRef key = rpEvalString(rpEvalChild(node, 2), context);
  const double fallback = rpEvalNumber(rpEvalChild(node, 3), context);
  if (file.IsNull() || section.IsNull() || key.IsNull() || IsNull(fallback)) return kNullNumber;
  const double whole = std::isnan(fallback) ? 0.0 : std::trunc(fallback);
  const std::int32_t defaultValue = whole > 2147483647.0    ? 2147483647
                                    : whole < -2147483648.0 ? -2147483647 - 1
                                                            : static_cast<std::int32_t>(whole);
  // The host's resource callback may name the file to read.
  const std::u16string path = rpResourceName(context.instance, file.View());
  return runtime::shReadPrivateProfileInt(runtime::Utf16ToUtf8(path), section.View(), key.View(), defaultValue);
}

}  // namespace

bool rpEvalHandlesTextFunctionNumber(int opcode) {
  switch (opcode) {
    case op::kNumber:
    case op::kLong:
    case op::kReal:
    case op::kInteger:
    case op::kPos:
    case op::kLastPos:
    case op::kPosA:
    case op::kDay:
    case op::kMonth:
    case op::kYear:
    case op::kDayNumber:
    case op::kHour:
    case op::kMinute:
    case op::kSecond:
    case op::kDaysAfter:
    case op::kSecondsAfter:
    case op::kProfileInt:
      return true;
    default:
      return false;
  }
}

double rpEvalTextFunctionNumber(const RPExprNode& node, const RPEvalContext& context) {
  assert(rpEvalHandlesTextFunctionNumber(node.opcode) && "a text function that answers a number");
  switch (node.opcode) {
    case op::kNumber:
    case op::kReal:
    case op::kLong:
    case op::kInteger: {
      const TextRef text = rpEvalString(rpEvalChild(node, 0), context);
      if (text.IsNull()) return kNullNumber;
      if (node.opcode == op::kNumber) return NumberOfText(text.View());
      if (node.opcode == op::kReal) return IsNumberTextRegional(text.View()) ? NumberOfText(text.View()) : 0;
      const double value = LongOfText(text.View());
      if (node.opcode == op::kLong || IsNull(value)) return value;
      return value > 32767 || value < -32768 ? 0 : value;
    }
    case op::kPos:
      return Pos(node, context);
    case op::kLastPos:
      return LastPos(node, context);
    case op::kPosA:
      return PosA(node, context);
    case op::kDaysAfter:
    case op::kSecondsAfter:
      return Difference(node, context);
    case op::kProfileInt:
      return ProfileInt(node, context);
    default:
      return DatePart(node, context);
  }
}

}  // namespace rp
