// Spinning an edit mask: its increment, range and code table, and a step up or down of the field at the caret.

#include "runtime/mask/edit_mask.h"

#include <algorithm>

#include "runtime/mask/edit_mask_model.h"
#include "runtime/text/code_point.h"

namespace rp::runtime {

using namespace mask_model;

// Steps the content of a mask up or down, within an optional range. SetupSpin stores the
// increment, the code table and the range, and Spin reads them on each step. Spin takes the first
// way that applies: the next code table entry, the whole number, or the date or time field at the
// caret. Numbers are held to the range before they are stored, fields after the step. A refused
// spin leaves modified_ alone.
bool EditMask::SetupSpin(int increment, std::u16string_view range, std::u16string_view codeTable,
                         std::uint32_t editStyle) {
  // An increment of 0 would make a spin do nothing, so it counts as 1.
  spinIncrement_ = increment == 0 ? 1 : increment;
  codeTable_ = ParseCodeTable(codeTable);
  useCodeTable_ = (editStyle & kEditStyleCodeTable) != 0 && !codeTable_.empty();
  if ((editStyle & kEditStyleCodeTable) != 0) {
    options_ |= kEditMaskCodeTable;
  }
  // By now the increment and the code table are already stored; a refused range does not undo
  // them.
  if (!range.empty() && range.find(u'~') == std::u16string_view::npos) {
    spinRange_.clear();
    return false;
  }
  spinRange_ = std::u16string(range);
  if (!range.empty()) {
    // Either side may be empty, which leaves it open: "~100" has an upper bound only.
    const std::u16string_view low = range.substr(0, range.find(u'~'));
    const std::u16string_view high = range.substr(range.find(u'~') + 1);
    const EditMaskKind kind = Kind();
    // The bounds are checked against the kind that the mask has now, so the mask has to be set
    // before its range.
    if ((!low.empty() && !ParseNeutralValue(kind, low)) || (!high.empty() && !ParseNeutralValue(kind, high))) {
      spinRange_.clear();
      return false;
    }
  }
  return true;
}

EditResult EditMask::Spin(int direction) {
  if ((options_ & kEditMaskReadOnly) != 0 || !SpinOn() || direction == 0) {
    return EditResult::Refused;
  }
  Model& m = *model_;
  if (useCodeTable_) {
    const std::u16string current = Text();
    std::u16string trimmed = current;
    while (!trimmed.empty() && trimmed.back() == u' ') {
      trimmed.pop_back();
    }
    const int n = static_cast<int>(codeTable_.size());
    int index = -1;
    for (int i = 0; i < n; ++i) {
      // Both forms are compared, so a display that itself ends in blanks is found too.
      if (codeTable_[i].display == trimmed || codeTable_[i].display == current) {
        index = i;
      }
    }
    // Every entry is tried once, from the next one on, until one fits the mask.
    for (int step = 1; step <= n; ++step) {
      int next;
      if (index < 0) {
        // With no match, spinning up starts at the first entry and spinning down at the last: for
        // n = 3 and step 1, index 0 or 2.
        next = direction > 0 ? step - 1 : n - step;
      } else {
        // The second modulo brings a negative remainder back into the table: from 0 down with n =
        // 3, -1 becomes 2.
        next = ((index + (direction > 0 ? step : -step)) % n + n) % n;
      }
      if (SetText(codeTable_[next].display)) {
        caret_ = 0;
        modified_ = true;
        return EditResult::Accepted;
      }
    }
    return EditResult::Refused;
  }

  std::optional<std::u16string> low, high;
  if (!spinRange_.empty()) {
    const auto tilde = spinRange_.find(u'~');
    if (tilde > 0) {
      // A side without text stays nullopt and sets no limit.
      low = spinRange_.substr(0, tilde);
    }
    if (tilde + 1 < spinRange_.size()) {
      high = spinRange_.substr(tilde + 1);
    }
  }

  if (m.pattern.IsNumeric()) {
    DigitNumber step;
    // Two negatives make a step up. Only the sign of `direction` counts for numbers, while fields
    // multiply by its value.
    step.negative = (spinIncrement_ < 0) != (direction < 0);
    step.digits = DigitsOf(std::abs(spinIncrement_));
    const int places = m.pattern.number.maxFraction;
    DigitNumber next = RoundTo(Add(NumberFromModel(m), step), places);
    // A bound with more places than the mask is met by the nearest value inside it.
    auto inside = [&](const DigitNumber& bound, bool isHigh) {
      // With no decimal places, a high bound of 9.7 rounds to 10, which lies outside, so one unit
      // is taken off and 9 is used. A low bound of 0.4 rounds to 0 and is raised to 1.
      DigitNumber r = RoundTo(bound, places);
      if (isHigh ? Compare(r, bound) > 0 : Compare(r, bound) < 0) {
        DigitNumber unit;
        unit.digits = u"1";
        unit.scale = places;
        unit.negative = isHigh;
        r = Add(r, unit);
      }
      return r;
    };
    if (low) {
      if (const auto bound = ParseDigitNumber(*low); bound && Compare(next, *bound) < 0) {
        next = inside(*bound, false);
      }
    }
    if (high) {
      // Applied after the low bound, so the high one wins should the two cross.
      if (const auto bound = ParseDigitNumber(*high); bound && Compare(next, *bound) > 0) {
        next = inside(*bound, true);
      }
    }
    const NumberLayout before = LayoutNumber(m, regional_);
    const NumberCaret at = LocateNumberCaret(m, before, caret_);
    // The caret keeps its distance from the last integer digit, measured before the model changes:
    // in "99" with index 1 it is 1, so after a step to "100" the index is 3 - 1 = 2.
    const int fromRight = static_cast<int>(m.integer.size()) - at.index;
    // A result too long for the mask, such as 100 with two integer places, is refused with the old
    // number intact.
    if (!NumberToModel(m, next)) {
      return EditResult::Refused;
    }
    NumberCaret after = at;
    if (!after.inFraction) {
      after.index = std::max(0, static_cast<int>(m.integer.size()) - fromRight);
    }
    caret_ = NumberCaretPosition(m, LayoutNumber(m, regional_), after);
    modified_ = true;
    return EditResult::Accepted;
  }
  if (m.pattern.fields.empty()) {
    return EditResult::Refused;  // texts spin only through a code table
  }

  // Kept to tell at the end whether the step changed anything.
  const Model before = m;
  if (m.IsEmpty()) {
    // An empty date or time starts from now.
    const DateTime now = shCurrentDateTime();
    for (const MaskField& f : m.pattern.fields) {
      switch (f.kind) {
        case FieldKind::Year4:
          // The clock's year counts from 1900 and its month from 0, hence the additions.
          SetFieldValue(m, f, now.year + 1900);
          break;
        case FieldKind::Year2:
          SetFieldValue(m, f, (now.year + 1900) % 100);
          break;
        case FieldKind::Month:
          SetFieldValue(m, f, now.month + 1);
          break;
        case FieldKind::Day:
          SetFieldValue(m, f, now.day);
          break;
        case FieldKind::Hour:
          // Maps hour 0 to 12, 12 to 12 and 13 to 1.
          SetFieldValue(m, f, m.pattern.twelveHour ? (now.hour + 11) % 12 + 1 : now.hour);
          break;
        case FieldKind::Minute:
          SetFieldValue(m, f, now.minute);
          break;
        case FieldKind::Second:
          SetFieldValue(m, f, now.second);
          break;
        case FieldKind::Fraction:
          SetFieldValue(m, f, 0);
          break;
        case FieldKind::AmPm: {
          const std::u16string word = DayHalfWord(regional_, now.hour >= 12);
          m.chars[f.start] = word[0];
          m.chars[f.start + 1] = word[1];
          break;
        }
      }
    }
    modified_ = true;
    return EditResult::Accepted;
  }
  // The field at the caret, else the one before it, else the first.
  const MaskField* field = nullptr;
  for (const MaskField& f : m.pattern.fields) {
    // The end is exclusive, so in "mm/dd" a caret at 2, before the slash, matches no field here
    // and the next loop finds the month.
    if (caret_ >= f.start && caret_ < f.start + f.width) {
      field = &f;
    }
  }
  if (field == nullptr) {
    for (const MaskField& f : m.pattern.fields) {
      if (f.start + f.width <= caret_) {
        field = &f;
      }
    }
  }
  if (field == nullptr) {
    field = &m.pattern.fields.front();
  }
  if (field->kind == FieldKind::AmPm) {
    // The direction does not matter, as there are two halves only. A blank field counts as not AM
    // and becomes AM.
    const bool isAm = m.chars[field->start] == DayHalfWord(regional_, false)[0];
    const std::u16string word = DayHalfWord(regional_, isAm);
    m.chars[field->start] = word[0];
    m.chars[field->start + 1] = word[1];
  } else {
    FieldLimits limits = LimitsOf(m.pattern, *field);
    if (field->kind == FieldKind::Day) {
      const MaskField* month = m.pattern.Field(FieldKind::Month);
      const MaskField* year4 = m.pattern.Field(FieldKind::Year4);
      const MaskField* year2 = m.pattern.Field(FieldKind::Year2);
      const int monthValue = month ? FieldValue(m, *month) : -1;
      int yearValue = year4 ? FieldValue(m, *year4) : (year2 ? FieldValue(m, *year2) : -1);
      if (year2 && yearValue >= 0) {
        yearValue = ExpandTwoDigitYear(yearValue);
      }
      if (monthValue >= 1) {
        // With no known year the length is taken from 2000, a leap year, so February 29 stays
        // within reach.
        limits.max = DaysInMonth(yearValue < 0 ? 2000 : yearValue, monthValue);
      }
    }
    const int span = limits.max - limits.min + 1;
    int value = FieldValue(m, *field);
    if (value < 0) {
      // An incomplete field is set to its lowest value, without adding the increment.
      value = limits.min;
    } else if (field->kind == FieldKind::Year4) {
      value = std::clamp(value + direction * spinIncrement_, limits.min, limits.max);  // years do not wrap
    } else {
      // Wraps within the limits. Month 12 up: (11 + 1) % 12 + 1 = 1. Month 1 down: -1 becomes 11
      // by the added span, then 12.
      value = ((value - limits.min + direction * spinIncrement_) % span + span) % span + limits.min;
    }
    SetFieldValue(m, *field, value);
  }
  // A day that the new month or year lacks becomes the month's last.
  if (const MaskField* day = m.pattern.Field(FieldKind::Day); day && FieldValue(m, *day) > 0) {
    const MaskField* month = m.pattern.Field(FieldKind::Month);
    const MaskField* year4 = m.pattern.Field(FieldKind::Year4);
    const MaskField* year2 = m.pattern.Field(FieldKind::Year2);
    int year = year4 ? FieldValue(m, *year4) : (year2 ? FieldValue(m, *year2) : -1);
    if (year2 && year >= 0) {
      year = ExpandTwoDigitYear(year);
    }
    const int monthValue = month ? FieldValue(m, *month) : -1;
    if (monthValue >= 1) {
      const int last = DaysInMonth(year < 0 ? 2000 : year, monthValue);
      // January 31 spun to February becomes the 28th or 29th; with a blank month the day is left
      // alone.
      if (FieldValue(m, *day) > last) {
        SetFieldValue(m, *day, last);
      }
    }
  }
  // The range, in the neutral form of the kind, holds the value in (fixed-width neutral texts of one kind order as
  // their values do).
  if (const auto current = ValueText(); current && !current->empty()) {
    const auto low = spinRange_.empty() ? std::u16string() : spinRange_.substr(0, spinRange_.find(u'~'));
    const auto high = spinRange_.empty() ? std::u16string() : spinRange_.substr(spinRange_.find(u'~') + 1);
    for (const auto& [bound, below] : {std::pair{low, true}, std::pair{high, false}}) {
      if (bound.empty()) {
        continue;
      }
      const auto value = ParseNeutralValue(Kind(), bound);
      if (!value) {
        continue;
      }
      // Written anew so that both texts have the same width: a bound "2020-01-31 08:05:09" gains
      // ".000000" before it is compared.
      const std::u16string boundText = NeutralText(*value);
      if (below ? *current < boundText : *current > boundText) {
        ApplyValueNoSideEffects(*value);
      }
    }
  }
  // Compared after the range is applied, so a step that ends where it began, such as year 9999
  // going up by 1, is refused.
  if (m.chars == before.chars) {
    return EditResult::Refused;
  }
  modified_ = true;
  return EditResult::Accepted;
}

}  // namespace rp::runtime
