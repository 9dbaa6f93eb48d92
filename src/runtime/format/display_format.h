#pragma once
// Display formats: a format text, prepared once for a kind of value, then applied to many values.
//
// The language (sections, digit and date codes, literals, colour tags, bracketed names) is described in
// docs/display-formats.md. Preparing checks the whole text and refuses what it cannot read; applying never fails
// for a value of the prepared kind.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "runtime/settings/regional_settings.h"
#include "runtime/value/date_time.h"
#include "runtime/value/decimal.h"

namespace rp::runtime {

// The kinds of value a format is prepared for. Number formats serve doubles and decimals; date-time formats serve
// dates, times and date-times.
enum class FormatKind : int { Number, DateTime, String };

// A colour as red | green << 8 | blue << 16.
using FormatColour = std::uint32_t;

struct FormattedText {
  std::u16string text;
  std::optional<FormatColour> colour;  // the colour tag of the section used, when it has one
};

// Month and day names of the date codes "mmm", "mmmm", "ddd" and "dddd".
struct DateNames {
  std::array<std::u16string, 12> months;
  std::array<std::u16string, 12> shortMonths;
  std::array<std::u16string, 7> days;  // Sunday first
  std::array<std::u16string, 7> shortDays;

  static const DateNames& English();
};

// What applying a format reads besides the value: separators and AM/PM texts, and the names of months and days.
// Null members stand for the regional settings in force and the English names.
struct FormatContext {
  const RegionalSettings* settings = nullptr;
  const DateNames* names = nullptr;
};

// Why a text is not a format: where, and what is wrong there.
struct FormatError {
  std::size_t offset = 0;
  std::string message;
};

// A prepared format is immutable; copies share it.
class DisplayFormat {
 public:
  struct Prepared;

  // A format that was not prepared: it writes every value as "[GENERAL]" does.
  DisplayFormat() = default;

  // Reads `text` as a format for `kind`. The bracketed names "[CURRENCY]", "[SHORTDATE]", "[LONGDATE]" and "[TIME]"
  // take the patterns of `settings` now; separators, AM/PM texts and names are taken when the format is applied.
  // An empty text is "[GENERAL]". Gives nothing, and fills `error` when asked, for a text that is not a format.
  static std::optional<DisplayFormat> Prepare(std::u16string_view text, FormatKind kind,
                                              const RegionalSettings& settings, FormatError* error = nullptr);
  static std::optional<DisplayFormat> Prepare(std::u16string_view text, FormatKind kind, FormatError* error = nullptr);
  // As Prepare for date-time formats, with "[SHORTDATE]" written in `order` instead of the regional order.
  static std::optional<DisplayFormat> PrepareDateInOrder(std::u16string_view text, DateOrder order,
                                                         const RegionalSettings& settings,
                                                         FormatError* error = nullptr);

  // The form of a date-time format that an edit shows: two-digit day, month, hour, minute and second, four-digit
  // year, the 24-hour clock with a blank for each AM/PM marker, names written as numbers. Other formats, and an
  // unprepared one, are their own edit form.
  DisplayFormat EditForm() const;

  bool IsPrepared() const { return prepared_ != nullptr; }
  FormatKind Kind() const;
  // The text the format was prepared from.
  std::u16string_view Text() const;

  // Each gives nothing when the format was prepared for another kind of value. A null decimal, a null date-time
  // record and FormatNull use the null section (the last of four for numbers, the second of two for dates and
  // texts), or give an empty text without one.
  std::optional<FormattedText> Format(double value, const FormatContext& context = {}) const;
  std::optional<FormattedText> Format(const Decimal& value, const FormatContext& context = {}) const;
  std::optional<FormattedText> Format(const DateTime& value, const FormatContext& context = {}) const;
  std::optional<FormattedText> FormatText(std::u16string_view text, const FormatContext& context = {}) const;
  FormattedText FormatNull(const FormatContext& context = {}) const;

  // As the above, with the text written into `text` (what it held is replaced, its storage kept) and the colour
  // into `colour`. False, with both left as they were, when the format was prepared for another kind of value.
  bool FormatInto(std::u16string& text, std::optional<FormatColour>& colour, double value,
                  const FormatContext& context = {}) const;
  bool FormatInto(std::u16string& text, std::optional<FormatColour>& colour, const Decimal& value,
                  const FormatContext& context = {}) const;
  bool FormatInto(std::u16string& text, std::optional<FormatColour>& colour, const DateTime& value,
                  const FormatContext& context = {}) const;
  bool FormatTextInto(std::u16string& result, std::optional<FormatColour>& colour, std::u16string_view text,
                      const FormatContext& context = {}) const;
  void FormatNullInto(std::u16string& text, std::optional<FormatColour>& colour,
                      const FormatContext& context = {}) const;

 private:
  explicit DisplayFormat(std::shared_ptr<const Prepared> prepared) : prepared_(std::move(prepared)) {}

  std::shared_ptr<const Prepared> prepared_;
};

}  // namespace rp::runtime
