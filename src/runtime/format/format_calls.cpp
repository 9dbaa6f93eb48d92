/*
 * Prepares display formats from text and applies them to values, leaving the text in the caller's
 * string and answering one int that holds either a colour or a failure. The prepare calls turn the
 * optional that DisplayFormat gives into 0 or 2. The number, real, decimal and date-time calls
 * pass through their Ex forms to DeliverInto, which formats straight into the destination and then
 * cuts it. Text values follow the same steps in their own Ex form, with null texts going through
 * NullText and Deliver.
 */
#include "runtime/format/format_calls.h"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>

namespace rp::runtime {
namespace {

// The format held in `result` is replaced just when preparing succeeded, so a caller can try a new
// text and go on with the old format if it is refused.
int Prepared(DisplayFormat& result, std::optional<DisplayFormat> prepared) {
  if (!prepared) {
    return kFormatInvalid;
  }
  result = std::move(*prepared);
  return kFormatPrepared;
}

FormatContext ContextOf(const FormatContext* context) {
  return context != nullptr ? *context : FormatContext{};
}

// Writes a formatted text, or the failure, into the destination and answers as the calls do.
// The formatted text is handed over, not copied: a column formats a value for every row it shows.
int Deliver(std::u16string& destination, int limit, std::optional<FormattedText> text) {
  // Cleared before the checks, so that both failures leave an empty text and not that of the
  // previous value.
  destination.clear();
  if (limit < 0 || !text) {
    return kFormatFailed;
  }
  destination = std::move(text->text);
  CutToLimit(destination, limit);
  // The move above took the string alone; the colour in `text` is still there to be read.
  return ColourWord(*text);
}

// As Deliver, for the values a format writes straight into the destination.
template <typename Value>
int DeliverInto(std::u16string& destination, int limit, const DisplayFormat& format, FormatKind kind, bool null,
                const Value& value, const FormatContext& context) {
  std::optional<FormatColour> colour;
  bool written = false;
  if (limit >= 0 && null) {
    // FormatNullInto reports nothing about the kind, so the kind is compared here first. An
    // unprepared format serves any kind.
    written = !format.IsPrepared() || format.Kind() == kind;
    if (written) format.FormatNullInto(destination, colour, context);
  } else if (limit >= 0) {
    written = format.FormatInto(destination, colour, value, context);
  }
  if (!written) {
    // FormatInto leaves the destination as it was when the kind differs, so the previous text has
    // to be removed here.
    destination.clear();
    return kFormatFailed;
  }
  CutToLimit(destination, limit);
  return static_cast<int>(colour.value_or(0));
}

// Bits above the lowest are ignored: a mode of 2 formats the value, 3 asks for the null section.
bool IsNull(int flags) {
  return (flags & 1) != 0;
}

// The double of a real's shortest text, so that the real 0.1 is written "0.1".
double WidenReal(float value) {
  // Infinities and NaN have no decimal digits to go through, so they widen directly.
  if (!std::isfinite(value)) {
    return static_cast<double>(value);
  }
  std::array<char, 32> buffer{};
  // Without a precision, to_chars writes the fewest digits that read back as the same float. For
  // 0.1f that is "0.1", which parses to the double 0.1; a plain cast would give about
  // 0.10000000149. The buffer is longer than any finite float needs in this form.
  const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  double result = 0;
  std::from_chars(buffer.data(), written.ptr, result);
  return result;
}

// The null text of a format that serves `kind`; nothing for a format of another kind.
std::optional<FormattedText> NullText(const DisplayFormat& format, FormatKind kind, const FormatContext& context) {
  if (format.IsPrepared() && format.Kind() != kind) {
    return std::nullopt;
  }
  return format.FormatNull(context);
}

}  // namespace

// Colours read by the format parser are at most 0x7FFFFFFF, so the cast gives no negative word and
// a colour cannot be taken for kFormatFailed.
int ColourWord(const FormattedText& text) {
  return static_cast<int>(text.colour.value_or(0));
}

void CutToLimit(std::u16string& text, int limit) {
  if (limit < 0 || text.size() <= static_cast<std::size_t>(limit)) {
    return;
  }
  std::size_t length = static_cast<std::size_t>(limit);
  // A high surrogate in the last kept place would lose its partner, so it goes too: "ab" followed
  // by one pair is four units, and a limit of 3 leaves "ab".
  if (length > 0 && text[length - 1] >= 0xD800 && text[length - 1] < 0xDC00) {
    --length;
  }
  text.resize(length);
}

int shPrepareNumberFormat(DisplayFormat& result, std::u16string_view text) {
  return Prepared(result, DisplayFormat::Prepare(text, FormatKind::Number));
}

int shPrepareFormat(DisplayFormat& result, std::u16string_view text) {
  return shPrepareNumberFormat(result, text);
}

int shPrepareDateFormat(DisplayFormat& result, std::u16string_view text) {
  return Prepared(result, DisplayFormat::Prepare(text, FormatKind::DateTime));
}

int shPrepareDateFormatInOrder(DisplayFormat& result, std::u16string_view text, DateOrder order) {
  return Prepared(result, DisplayFormat::PrepareDateInOrder(text, order, CurrentRegionalSettings()));
}

int shPrepareStringFormat(DisplayFormat& result, std::u16string_view text) {
  return Prepared(result, DisplayFormat::Prepare(text, FormatKind::String));
}

int shFormatNumber(std::u16string& destination, int limit, const DisplayFormat& format, double value, int nullFlag) {
  return shFormatNumberEx(destination, limit, format, value, nullFlag, nullptr);
}

int shFormatNumberEx(std::u16string& destination, int limit, const DisplayFormat& format, double value, int mode,
                     const FormatContext* context) {
  return DeliverInto(destination, limit, format, FormatKind::Number, IsNull(mode), value, ContextOf(context));
}

int shFormatReal(std::u16string& destination, int limit, const DisplayFormat& format, float value, int nullFlag) {
  return shFormatNumberEx(destination, limit, format, WidenReal(value), nullFlag, nullptr);
}

int shFormatValueEx(std::u16string& destination, int limit, const DisplayFormat& format, float value, int mode,
                    const FormatContext* context) {
  return shFormatNumberEx(destination, limit, format, WidenReal(value), mode, context);
}

int shFormatDecimal(std::u16string& destination, int limit, const DisplayFormat& format, const Decimal& value,
                    int nullFlag) {
  // The type of `value` picks the overload: a Decimal goes to the number form of shFormatStringEx,
  // not to the text form of the same name.
  return shFormatStringEx(destination, limit, format, value, nullFlag, nullptr);
}

int shFormatStringEx(std::u16string& destination, int limit, const DisplayFormat& format, const Decimal& value,
                     int mode, const FormatContext* context) {
  return DeliverInto(destination, limit, format, FormatKind::Number, IsNull(mode), value, ContextOf(context));
}

int shFormatDateTime(std::u16string& destination, int limit, const DisplayFormat& format, const DateTime& value,
                     int nullFlag) {
  return shFormatValueEx2(destination, limit, format, value, nullFlag, nullptr);
}

int shFormatValueEx(std::u16string& destination, int limit, const DisplayFormat& format, const DateTime& value,
                    int nullFlag, const FormatContext* context) {
  return shFormatValueEx2(destination, limit, format, value, nullFlag, context);
}

int shFormatValueEx2(std::u16string& destination, int limit, const DisplayFormat& format, const DateTime& value,
                     int nullFlag, const FormatContext* context) {
  return DeliverInto(destination, limit, format, FormatKind::DateTime, IsNull(nullFlag), value, ContextOf(context));
}

int shFormatString(std::u16string& destination, int limit, const DisplayFormat& format, std::u16string_view text,
                   int nullFlag) {
  return shFormatStringEx(destination, limit, format, text, nullFlag, nullptr);
}

int shFormatStringEx(std::u16string& destination, int limit, const DisplayFormat& format, std::u16string_view text,
                     int nullFlag, const FormatContext* context) {
  const FormatContext used = ContextOf(context);
  if (IsNull(nullFlag)) {
    return Deliver(destination, limit, NullText(format, FormatKind::String, used));
  }
  std::optional<FormatColour> colour;
  // The limit is tested first, so a negative one fails without formatting anything.
  if (limit < 0 || !format.FormatTextInto(destination, colour, text, used)) {
    destination.clear();
    return kFormatFailed;
  }
  CutToLimit(destination, limit);
  return static_cast<int>(colour.value_or(0));
}

}  // namespace rp::runtime
