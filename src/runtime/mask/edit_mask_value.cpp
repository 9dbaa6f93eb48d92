// Conversions between what an edit mask holds and the values of its kind.

#include <fmt/format.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "runtime/mask/edit_mask.h"
#include "runtime/mask/edit_mask_model.h"
#include "runtime/settings/settings.h"
#include "runtime/text/text_basics.h"

namespace rp::runtime {
namespace {

using Model = EditMask::Model;

// Keeps one byte for each UTF-16 unit. Anything outside ASCII becomes '?', which strtod cannot
// take for part of a number.
std::string Narrow(std::u16string_view s) {
  std::string out;
  for (char16_t c : s) {
    out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  }
  return out;
}

// Goes through the decimal's text, so the scale survives. Text that does not parse gives an empty
// DigitNumber rather than an error. Both callers test IsNull() first, because a null decimal has
// its own meaning there.
DigitNumber DigitsOfDecimal(const Decimal& d) {
  return ParseDigitNumber(shDecToText(d)).value_or(DigitNumber{});
}

// False when the number does not fit a decimal.
bool DecimalOfDigits(const DigitNumber& n, Decimal& d) {
  // All places are kept: "1.50" stays a decimal of scale 2.
  std::u16string all = n.digits;
  // The digits carry no leading zeros for small fractions, so pad until one digit stands before
  // the point. Digits "5" with scale 3 get three zeros, making "0005", which splits into "0" and
  // "005" and reads "0.005". Empty digits with scale 0 become "0".
  if (static_cast<int>(all.size()) <= n.scale) {
    all.insert(0, static_cast<std::size_t>(n.scale + 1 - all.size()), u'0');
  }
  const std::u16string_view digits = all;
  const std::size_t whole = digits.size() - static_cast<std::size_t>(n.scale);
  std::u16string text;
  // A number without digits is zero and gets no minus sign.
  if (n.negative && !n.digits.empty()) {
    text.push_back(u'-');
  }
  text.append(digits.substr(0, whole));
  if (n.scale > 0) {
    text.push_back(u'.');
    text.append(digits.substr(whole));
  }
  return shDecFromText(d, text) == 0 && !d.IsNull();
}

// The shortest text that reads back as `v`, then rounded half away from zero to the mask's places.
std::optional<DigitNumber> DigitsOfDouble(double v, const NumberPattern& pattern) {
  // NaN and the infinities have no digits to show; the caller turns this into a refused value.
  if (!std::isfinite(v)) {
    return std::nullopt;
  }
  std::string text = fmt::format("{}", v);
  // Very large and very small values come out in exponent form, which is rewritten with fixed
  // places. With two places in the mask, 1e+20 is printed with three decimals, and the extra one
  // leaves RoundTo something to round on. The cap of 340 bounds the precision asked of fmt.
  if (text.find_first_of("eE") != std::string::npos) {
    text = fmt::format("{:.{}f}", v, std::min(pattern.maxFraction + 1, 340));
  }
  auto n = ParseDigitNumber(shWiden(text));
  if (n) {
    *n = RoundTo(*n, pattern.maxFraction);
  }
  return n;
}

// Fields of a date or time in one record.
struct Parts {
  // Year, month, day and hour start at -1 so that a field the mask lacks fails the range checks in
  // Value(). Minute, second and micro start at 0 because a mask may leave them out: "hh" alone is
  // a full time.
  int year = -1, month = -1, day = -1, hour = -1, minute = 0, second = 0;
  std::uint32_t micro = 0;
};

// Converts calendar numbers to the record's own base: the year counts from 1900 and the month from
// 0, so 2024-03-05 is stored as 124, 2, 5. The half that the kind does not use stays as DateTime's
// constructor left it. Ranges must be checked before the call, since the casts would silently cut
// a bad value.
DateTime RecordOf(const Parts& p, EditMaskKind kind) {
  DateTime r;
  if (kind != EditMaskKind::Time) {
    r.year = static_cast<std::int16_t>(p.year - 1900);
    r.month = static_cast<std::uint8_t>(p.month - 1);
    r.day = static_cast<std::uint8_t>(p.day);
  }
  if (kind != EditMaskKind::Date) {
    r.hour = static_cast<std::uint8_t>(p.hour);
    r.minute = static_cast<std::uint8_t>(p.minute);
    r.second = static_cast<std::uint8_t>(p.second);
    r.microseconds = p.micro;
  }
  return r;
}

}  // namespace

// Reads the mask-independent text form that NeutralText writes. The alternative returned follows
// the kind: a string, a double, a Decimal or a DateTime. For kinds other than String it is
// therefore never a string, which ApplyValueNoSideEffects relies on to end its recursion.
std::optional<EditMaskValue> ParseNeutralValue(EditMaskKind kind, std::u16string_view text) {
  while (!text.empty() && text.front() == u' ') {
    text.remove_prefix(1);
  }
  while (!text.empty() && text.back() == u' ') {
    text.remove_suffix(1);
  }
  switch (kind) {
    case EditMaskKind::String:
      return EditMaskValue(std::u16string(text));
    case EditMaskKind::Number: {
      // The digit parser decides what counts as a number. strtod alone would accept a prefix such
      // as "12" in "12abc" and return 0 for plain text.
      if (!ParseDigitNumber(text)) {
        return std::nullopt;
      }
      return EditMaskValue(std::strtod(Narrow(text).c_str(), nullptr));
    }
    case EditMaskKind::Decimal: {
      const auto n = ParseDigitNumber(text);
      Decimal d;
      if (!n || !DecimalOfDigits(*n, d)) {
        return std::nullopt;
      }
      return EditMaskValue(d);
    }
    default: {
      const DateTimeKind parseKind = kind == EditMaskKind::Date   ? DateTimeKind::Date
                                     : kind == EditMaskKind::Time ? DateTimeKind::Time
                                                                  : DateTimeKind::DateTime;
      DateTime record;
      if (shParseDateTime(record, text, parseKind) != 0) {
        return std::nullopt;
      }
      return EditMaskValue(record);
    }
  }
}

// Gives text that does not depend on the mask or the regional settings. An empty value and a null
// decimal both give an empty string.
std::u16string NeutralText(const EditMaskValue& value) {
  if (const auto* text = std::get_if<std::u16string>(&value)) {
    return *text;
  }
  if (const auto* number = std::get_if<double>(&value)) {
    return shWiden(fmt::format("{}", *number));
  }
  if (const auto* decimal = std::get_if<Decimal>(&value)) {
    return decimal->IsNull() ? std::u16string() : DigitNumberText(DigitsOfDecimal(*decimal));
  }
  if (const auto* dt = std::get_if<DateTime>(&value)) {
    std::string out;
    // Each half is written if the record has it, so a date, a time or both can come out, with one
    // space between them. Year 124, month 0, day 5 gives "2024-01-05"; the time carries six
    // fractional digits.
    if (dt->HasDate()) {
      out = fmt::format("{:04}-{:02}-{:02}", dt->year + 1900, dt->month + 1, dt->day);
    }
    if (dt->HasTime()) {
      if (!out.empty()) {
        out += ' ';
      }
      out += fmt::format("{:02}:{:02}:{:02}.{:06}", dt->hour, dt->minute, dt->second, dt->microseconds);
    }
    return shWiden(out);
  }
  return {};
}

// Two kinds of "nothing" must be kept apart: an empty mask gives a present optional holding
// monostate, while content that is incomplete or out of range gives nullopt.
// ApplyValueNoSideEffects is the reverse direction.
std::optional<EditMaskValue> EditMask::Value() const {
  const Model& m = *model_;
  if (m.IsEmpty()) {
    return EditMaskValue();
  }
  switch (m.pattern.kind) {
    case EditMaskKind::String: {
      std::u16string text = Text();
      // Unfilled positions at the end are not part of the string; blanks in the middle stay, as
      // they hold the later characters in place.
      while (!text.empty() && text.back() == Model::kBlank) {
        text.pop_back();
      }
      return EditMaskValue(text);
    }
    case EditMaskKind::Number:
      return EditMaskValue(std::strtod(Narrow(DigitNumberText(NumberFromModel(m))).c_str(), nullptr));
    case EditMaskKind::Decimal: {
      Decimal d;
      if (!DecimalOfDigits(NumberFromModel(m), d)) {
        return std::nullopt;
      }
      return EditMaskValue(d);
    }
    default:
      break;
  }
  Parts p;
  bool pm = false;
  for (const MaskField& f : m.pattern.fields) {
    if (f.kind == FieldKind::AmPm) {
      const char16_t first = m.chars[f.start];
      if (first == Model::kBlank) {
        return std::nullopt;
      }
      // The first letter alone tells the halves apart, compared with the regional afternoon word
      // that ApplyValueNoSideEffects also writes. Both must use the same regional_.
      pm = first == DayHalfWord(regional_, true)[0];
      continue;
    }
    const int v = FieldValue(m, f);
    if (v < 0) {
      return std::nullopt;  // typed in part
    }
    switch (f.kind) {
      case FieldKind::Year2:
        p.year = ExpandTwoDigitYear(v);
        break;
      case FieldKind::Year4:
        p.year = v;
        break;
      case FieldKind::Month:
        p.month = v;
        break;
      case FieldKind::Day:
        p.day = v;
        break;
      case FieldKind::Hour:
        p.hour = v;
        break;
      case FieldKind::Minute:
        p.minute = v;
        break;
      case FieldKind::Second:
        p.second = v;
        break;
      case FieldKind::Fraction: {
        std::uint32_t micro = static_cast<std::uint32_t>(v);
        // The typed digits are the leading decimals, so they are scaled up to microseconds: "25"
        // in a field of width 2 is multiplied by 10 four times and gives 250000.
        for (int w = f.width; w < 6; ++w) {
          micro *= 10;
        }
        p.micro = micro;
        break;
      }
      case FieldKind::AmPm:
        break;
    }
  }
  if (m.pattern.twelveHour) {
    if (p.hour < 1 || p.hour > 12) {
      return std::nullopt;
    }
    // Twelve counts as zero on a twelve-hour clock: 12 AM becomes 0, 12 PM becomes 12 and 1 PM
    // becomes 13. The range check above has to come first, or a typed 0 or 13 would be folded into
    // a valid hour.
    p.hour = p.hour % 12 + (pm ? 12 : 0);
  }
  if (m.pattern.kind != EditMaskKind::Time) {
    // The month is checked before DaysInMonth is called with it. February 30 is refused here, not
    // moved into March.
    if (p.year < 1 || p.month < 1 || p.month > 12 || p.day < 1 || p.day > DaysInMonth(p.year, p.month)) {
      return std::nullopt;
    }
  }
  if (m.pattern.kind != EditMaskKind::Date && (p.hour < 0 || p.hour > 23 || p.minute > 59 || p.second > 59)) {
    return std::nullopt;
  }
  return EditMaskValue(RecordOf(p, m.pattern.kind));
}

std::optional<std::u16string> EditMask::ValueText() const {
  const auto value = Value();
  if (!value) {
    return std::nullopt;
  }
  return NeutralText(*value);
}

// Writes the value into the model and leaves caret_ and modified_ to SetValue. The number and date
// branches build a copy and assign it at the end, so a value refused there leaves the old content
// in place.
bool EditMask::ApplyValueNoSideEffects(const EditMaskValue& value) {
  Model& m = *model_;
  if (std::holds_alternative<std::monostate>(value)) {
    m.ResetContent();
    return true;
  }
  if (const auto* text = std::get_if<std::u16string>(&value); text && m.pattern.kind != EditMaskKind::String) {
    // Text for a non-string mask is tried in its neutral form first, then as if it were typed
    // through the mask. The recursive call gets a typed value, so it goes one level deep.
    const auto parsed = ParseNeutralValue(m.pattern.kind, *text);
    return parsed ? ApplyValueNoSideEffects(*parsed) : SetText(*text);
  }
  switch (m.pattern.kind) {
    case EditMaskKind::String:
      return SetText(NeutralText(value));
    case EditMaskKind::Number:
    case EditMaskKind::Decimal: {
      std::optional<DigitNumber> n;
      if (const auto* d = std::get_if<double>(&value)) {
        // Tested before the conversion, since DBL_MAX is finite and would otherwise be laid out as
        // a number of 309 digits.
        if (*d == DBL_MAX) {
          m.ResetContent();  // the null double
          return true;
        }
        n = DigitsOfDouble(*d, m.pattern.number);
      } else if (const auto* dec = std::get_if<Decimal>(&value)) {
        if (dec->IsNull()) {
          m.ResetContent();
          return true;
        }
        n = DigitsOfDecimal(*dec);
      }
      if (!n) {
        return false;
      }
      *n = RoundTo(*n, m.pattern.number.maxFraction);
      Model next = m;
      next.ResetContent();
      if (!NumberToModel(next, *n)) {
        return false;
      }
      m = next;
      return true;
    }
    default:
      break;
  }
  const auto* dt = std::get_if<DateTime>(&value);
  if (dt == nullptr) {
    return false;
  }
  if (dt->IsNull()) {
    m.ResetContent();
    return true;
  }
  const bool needDate = m.pattern.kind != EditMaskKind::Time;
  const bool needTime = m.pattern.kind != EditMaskKind::Date;
  // A value lacking a half that the mask needs is refused. An extra half is ignored, so a full
  // date and time can fill a date mask.
  if ((needDate && !dt->HasDate()) || (needTime && !dt->HasTime())) {
    return false;
  }
  const int year = dt->year + 1900;
  // The record's month counts from 0, so 11 is December, and DaysInMonth gets it plus one.
  if (needDate &&
      (year < 1 || year > 9999 || dt->month > 11 || dt->day < 1 || dt->day > DaysInMonth(year, dt->month + 1))) {
    return false;
  }
  if (needTime && (dt->hour > 23 || dt->minute > 59 || dt->second > 59 || dt->microseconds > 999999)) {
    return false;
  }
  Model next = m;
  next.ResetContent();
  for (const MaskField& f : next.pattern.fields) {
    switch (f.kind) {
      case FieldKind::Year2:
        SetFieldValue(next, f, year % 100);
        break;
      case FieldKind::Year4:
        SetFieldValue(next, f, year);
        break;
      case FieldKind::Month:
        SetFieldValue(next, f, dt->month + 1);
        break;
      case FieldKind::Day:
        SetFieldValue(next, f, dt->day);
        break;
      case FieldKind::Hour:
        // Maps 0-23 to 1-12: hour 0 gives 11 % 12 + 1 = 12, hour 12 gives 23 % 12 + 1 = 12 and
        // hour 13 gives 24 % 12 + 1 = 1. The AM/PM field holds the half that is lost here.
        SetFieldValue(next, f, next.pattern.twelveHour ? (dt->hour + 11) % 12 + 1 : dt->hour);
        break;
      case FieldKind::Minute:
        SetFieldValue(next, f, dt->minute);
        break;
      case FieldKind::Second:
        SetFieldValue(next, f, dt->second);
        break;
      case FieldKind::Fraction: {
        std::uint32_t micro = dt->microseconds;
        // Digits beyond the field's width are cut, not rounded: 129999 in a field of width 2 shows
        // 12. Rounding could carry into the seconds.
        for (int w = f.width; w < 6; ++w) {
          micro /= 10;
        }
        SetFieldValue(next, f, static_cast<int>(micro));
        break;
      }
      case FieldKind::AmPm: {
        const std::u16string word = DayHalfWord(regional_, dt->hour >= 12);
        next.chars[f.start] = word[0];
        next.chars[f.start + 1] = word[1];
        break;
      }
    }
  }
  m = next;
  return true;
}

// Caret and modified flag are reset after success only; a refused value leaves both as they were.
bool EditMask::SetValue(const EditMaskValue& value) {
  if (!ApplyValueNoSideEffects(value)) {
    return false;
  }
  caret_ = 0;
  modified_ = false;
  return true;
}

// Works on a scratch mask that gets the model's content and the regional settings, so this mask's
// own content is untouched. A value that the mask refuses is still shown, in its neutral form.
std::u16string EditMask::FormatValue(const EditMaskValue& value) const {
  EditMask copy;
  *copy.model_ = *model_;
  copy.regional_ = regional_;
  if (copy.ApplyValueNoSideEffects(value)) {
    return copy.Text();
  }
  return NeutralText(value);
}

std::optional<EditMaskValue> EditMask::ParseText(std::u16string_view text) const {
  EditMask copy;
  *copy.model_ = *model_;
  copy.regional_ = regional_;
  // Text that fits the mask but leaves a field half filled gives no Value(), so it too falls
  // through to the neutral form. "2024-01-05" can thus be read under a mask with another field
  // order.
  if (copy.SetText(text)) {
    if (auto value = copy.Value()) {
      return value;
    }
  }
  return ParseNeutralValue(Kind(), text);
}

// ----- doors -----

std::unique_ptr<EditMask> shEditMaskCreate(const EditMaskCreateInfo& info) {
  return EditMask::Create(info);
}

int shEditMaskCheck(EditMask& mask, std::u16string_view maskText, EditMaskKind kind) {
  return mask.SetMask(maskText, kind) ? 0 : -1;
}

int shEditMaskApplyFormat(EditMask& mask, std::u16string_view format, EditMaskKind kind) {
  return mask.ApplyFormat(format, kind) ? 0 : -1;
}

void shEditMaskSetLocale(std::u16string_view locale, EditMask& mask) {
  mask.SetRegionalSettings(locale.empty() ? CurrentRegionalSettings() : RegionalSettingsForLocale(locale));
}

EditMaskState shEditMaskSave(const EditMask& mask) {
  return mask.Save();
}
void shEditMaskRestore(EditMask& mask, const EditMaskState& state) {
  mask.Restore(state);
}
int shEditMaskRestoreDate(EditMask& mask, const EditMaskValue& value) {
  return mask.SetValue(value) ? 0 : -1;
}
std::u16string shEditMaskFormatValue(const EditMask& mask, const EditMaskValue& value) {
  return mask.FormatValue(value);
}

// The mask is built on the first call and reused from then on. `info` is read while `cache` is
// empty, so a caller whose settings change must clear the cache itself. If creation fails, the
// neutral text is returned and the next call tries again.
std::u16string shEditMaskFormatThrough(std::unique_ptr<EditMask>& cache, const EditMaskCreateInfo& info,
                                       const EditMaskValue& value) {
  if (!cache) {
    cache = EditMask::Create(info);
  }
  return cache ? cache->FormatValue(value) : NeutralText(value);
}

// `value` is written on success only. Success can still leave it empty, when the mask took the
// text but holds nothing.
int shEditMaskParseText(const EditMask& mask, std::u16string_view text, EditMaskValue& value) {
  const auto parsed = mask.ParseText(text);
  if (!parsed) {
    return -1;
  }
  value = *parsed;
  return 0;
}

void shEditMaskReset(EditMask& mask) {
  mask.Reset();
}
// Spin and calendar exclude each other: turning one on turns the other off, while turning one off
// leaves the other alone.
void shEditMaskSpinOn(EditMask& mask) {
  mask.SetSpin(true);
  mask.SetCalendar(false);
}
void shEditMaskSpinOff(EditMask& mask) {
  mask.SetSpin(false);
}
int shEditMaskSetSpin(EditMask& mask, int increment, std::u16string_view range, std::u16string_view codeTable,
                      std::uint32_t editStyle) {
  return mask.SetupSpin(increment, range, codeTable, editStyle) ? 0 : -1;
}
void shEditMaskCalendarOn(EditMask& mask) {
  mask.SetCalendar(true);
  mask.SetSpin(false);
}
void shEditMaskCalendarOff(EditMask& mask) {
  mask.SetCalendar(false);
}
void shEditMaskCalendarAlign(EditMask& mask, bool right) {
  mask.SetCalendarAlignRight(right);
}
int shEditMaskCalendarColor(EditMask& mask, int selector, std::uint32_t color) {
  return mask.SetCalendarColor(selector, color) ? 0 : -1;
}

}  // namespace rp::runtime
