// The inside of an edit mask: its slots, fields and number layout, shared by its editing and its conversions.

#include <unicode/uchar.h>

#include <algorithm>

#include "runtime/mask/edit_mask_model.h"
#include "runtime/text/case_mapping.h"
#include "runtime/text/code_point.h"

namespace rp::runtime {

namespace mask_model {

// Answers questions about the content of a mask and computes the shown form of a number from it.
// Fixed masks keep one character per slot, and a field is a run of those slots that is read and
// checked as one number. Number masks keep bare digits; LayoutNumber builds their text and records
// where each digit stands, and LocateNumberCaret and NumberCaretPosition use that record to turn a
// text position into a digit index and back. A layout describes the model at one moment, so it has
// to be rebuilt after the digits, sign or separator change.
bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

bool IsEditable(const MaskSlot& slot) {
  return slot.kind != SlotKind::Literal;
}

// The character a slot takes for `c` (case applied), or 0 when it takes none.
char16_t Fit(const MaskSlot& slot, char16_t c) {
  if (c < 0x20 || (c >= 0xD800 && c <= 0xDFFF)) {
    return 0;  // controls and halves of pairs never fit
  }
  switch (slot.kind) {
    case SlotKind::Digit:
    case SlotKind::FieldDigit:
      return IsDigit(c) ? c : 0;
    case SlotKind::Alphanumeric:
      return u_isalnum(c) ? c : 0;
    case SlotKind::Any:
      return c;
    case SlotKind::Upper:
      return shUpperChar(c);
    case SlotKind::Lower:
      return shLowerChar(c);
    case SlotKind::AmPm:
      return 0;  // typed through TypeAmPm
    case SlotKind::Literal:
      break;
  }
  return 0;
}

// The range is that of the field alone: a day goes up to 31 whatever the month, and Spin narrows
// it when it knows the month.
FieldLimits LimitsOf(const MaskPattern& p, const MaskField& f) {
  switch (f.kind) {
    case FieldKind::Month:
      return {1, 12};
    case FieldKind::Day:
      return {1, 31};
    case FieldKind::Hour:
      return p.twelveHour ? FieldLimits{1, 12} : FieldLimits{0, 23};
    case FieldKind::Minute:
    case FieldKind::Second:
      return {0, 59};
    case FieldKind::Year2:
      return {0, 99};
    case FieldKind::Year4:
      return {1, 9999};
    case FieldKind::Fraction: {
      // The largest value is one less than the power of ten: width 3 gives 1000 - 1 = 999.
      int max = 1;
      for (int i = 0; i < f.width; ++i) {
        max *= 10;
      }
      return {0, max - 1};
    }
    case FieldKind::AmPm:
      break;
  }
  return {0, 0};
}

// True only when nothing at all is typed; a field typed in part is not blank, though FieldValue
// gives -1 for both.
bool FieldBlank(const Model& m, const MaskField& f) {
  for (int i = 0; i < f.width; ++i) {
    if (m.chars[f.start + i] != Model::kBlank) {
      return false;
    }
  }
  return true;
}

int SlotCount(const Model& m) {
  return static_cast<int>(m.pattern.slots.size());
}

// The first editable slot at or after `from`, or -1.
int NextEditable(const Model& m, int from) {
  for (int i = std::max(from, 0); i < SlotCount(m); ++i) {
    if (IsEditable(m.pattern.slots[i])) {
      return i;
    }
  }
  return -1;
}

// The last editable slot before `before`, or -1.
int PreviousEditable(const Model& m, int before) {
  for (int i = std::min(before, SlotCount(m)) - 1; i >= 0; --i) {
    if (IsEditable(m.pattern.slots[i])) {
      return i;
    }
  }
  return -1;
}

// The caret position after typing into slot `slot`: past the slot and any literals behind it.
int CaretAfter(const Model& m, int slot) {
  const int next = NextEditable(m, slot + 1);
  return next < 0 ? SlotCount(m) : next;
}

// Whether the digits of a field could still make a valid field, blanks read as the best digits.
bool FieldCanBeValid(const Model& m, const MaskField& f) {
  const FieldLimits limits = LimitsOf(m.pattern, f);
  // Blanks count as 0 in `low` and as 9 in `high`. A month "1_" spans 10 to 19, which meets 1 to
  // 12; "3_" spans 30 to 39 and does not.
  int low = 0, high = 0;
  for (int i = 0; i < f.width; ++i) {
    const char16_t c = m.chars[f.start + i];
    low = low * 10 + (IsDigit(c) ? c - u'0' : 0);
    high = high * 10 + (IsDigit(c) ? c - u'0' : 9);
  }
  return high >= limits.min && low <= limits.max;
}

bool IsStringKind(const MaskPattern& p) {
  return p.kind == EditMaskKind::String;
}

// Counts digits instead of characters, so the index survives a change of grouping or sign.
NumberCaret LocateNumberCaret(const Model& m, const NumberLayout& l, int caret) {
  NumberCaret c;
  // A caret directly before the separator still belongs to the integer.
  if (l.point >= 0 && caret > l.point) {
    c.inFraction = true;
    // A caret inside the suffix is taken as the end of the shown fraction.
    c.index = std::min(caret - l.fractionStart, l.fractionShown);
    return c;
  }
  int before = 0;
  for (int position : l.integerDigits) {
    if (position < caret) {
      ++before;
    }
  }
  // Padding zeros are not in the model, so they are taken off: behind the "0" of a padded "0.5",
  // before is 1, padding is 1 and the index is 0.
  c.index = std::clamp(before - l.padding, 0, static_cast<int>(m.integer.size()));
  return c;
}

// The inverse of LocateNumberCaret, to be given the layout of the model as it is now.
int NumberCaretPosition(const Model& m, const NumberLayout& l, const NumberCaret& c) {
  if (c.inFraction && l.point >= 0) {
    return l.fractionStart + std::min(c.index, l.fractionShown);
  }
  const int size = static_cast<int>(m.integer.size());
  // A caret in a fraction that is no longer shown (a free number spun to a whole value) stands after the integer.
  const int index = c.inFraction ? size : std::clamp(c.index, 0, size);
  const int shown = static_cast<int>(l.integerDigits.size());
  // Digits are counted from the right, which puts the padding to the left of index 0. For "1234"
  // shown as "1,234" and index 2, this is 4 - (4 - 2) = 2, and the second digit stands at 2, so
  // the caret goes to 3.
  const int digitsBefore = std::min(shown - (size - index), shown);
  if (digitsBefore <= 0 || shown == 0) {
    return shown == 0 ? l.integerStart : l.integerDigits.front();
  }
  return l.integerDigits[digitsBefore - 1] + 1;
}

// Drops leading zeros of the integer, moving the caret index with them.
void StripLeadingZeros(Model& m, NumberCaret& c) {
  std::size_t zeros = 0;
  while (zeros < m.integer.size() && m.integer[zeros] == u'0') {
    ++zeros;
  }
  // A typed "0" leaves the integer empty, so hasNumber has to tell zero from nothing typed.
  m.integer.erase(0, zeros);
  if (!c.inFraction) {
    c.index = std::max(0, c.index - static_cast<int>(zeros));
  }
}

bool DigitsFit(const Model& m) {
  const NumberPattern& n = m.pattern.number;
  const int total = static_cast<int>(m.integer.size() + m.fraction.size());
  // A maxDigits of 0 sets no joint limit; the integer and fraction limits still hold.
  return static_cast<int>(m.integer.size()) <= n.maxInteger && static_cast<int>(m.fraction.size()) <= n.maxFraction &&
         (n.maxDigits == 0 || total <= n.maxDigits);
}

}  // namespace mask_model

using namespace mask_model;

int FieldValue(const Model& m, const MaskField& f) {
  int value = 0;
  for (int i = 0; i < f.width; ++i) {
    const char16_t c = m.chars[f.start + i];
    // One blank spoils the whole field: "1 " gives -1, not 1.
    if (!IsDigit(c)) {
      return -1;
    }
    value = value * 10 + (c - u'0');
  }
  return value;
}

// Expects a value of 0 or more. In a field of width 2, 7 becomes "07" and 2024 becomes "24".
void SetFieldValue(Model& m, const MaskField& f, int value) {
  for (int i = f.width - 1; i >= 0; --i) {
    m.chars[f.start + i] = static_cast<char16_t>(u'0' + value % 10);
    value /= 10;
  }
}

int ExpandTwoDigitYear(int yy) {
  return yy >= 30 ? 1900 + yy : 2000 + yy;
}

std::u16string DayHalfWord(const RegionalSettings& regional, bool pm) {
  const std::u16string& word = pm ? regional.pm : regional.am;
  // Callers write word[0] and word[1] straight into two slots, so any other length falls back to
  // the fixed words.
  return word.size() == 2 ? word : std::u16string(pm ? u"PM" : u"AM");
}

// Rebuilds chars from the pattern, so the pattern has to be set first.
void Model::ResetContent() {
  chars.clear();
  for (const MaskSlot& s : pattern.slots) {
    chars.push_back(s.kind == SlotKind::Literal ? s.literal : kBlank);
  }
  freeText.clear();
  negative = hasNumber = pointTyped = false;
  integer.clear();
  fraction.clear();
}

bool Model::IsEmpty() const {
  if (pattern.IsNumeric()) {
    // A lone sign or separator already counts as content, as it has to be shown.
    return !hasNumber && !pointTyped && !negative;
  }
  if (pattern.freeText) {
    return freeText.empty();
  }
  for (std::size_t i = 0; i < chars.size(); ++i) {
    if (IsEditable(pattern.slots[i]) && chars[i] != kBlank) {
      return false;
    }
  }
  return true;
}

NumberLayout LayoutNumber(const Model& m, const RegionalSettings& regional) {
  NumberLayout l;
  const NumberPattern& n = m.pattern.number;
  if (m.IsEmpty()) {
    // An empty number shows no prefix or suffix either, and its point stays -1.
    return l;
  }
  if (m.negative) {
    l.text.push_back(u'-');
  }
  l.signEnd = static_cast<int>(l.text.size());
  l.text += n.prefix;
  l.integerStart = static_cast<int>(l.text.size());
  // The separator shows once typed, once there are fraction digits, or when a mask that is not
  // free demands decimals for a number.
  const bool pointShown = n.hasPoint && n.maxFraction > 0 &&
                          (m.pointTyped || !m.fraction.empty() || (!n.free && n.minFraction > 0 && m.hasNumber));
  // A number without required integer places still shows one digit, so a typed zero appears as
  // "0".
  int minimum = std::max(n.minInteger, (m.hasNumber || pointShown) && (n.free || n.minInteger == 0) ? 1 : 0);
  if (!n.free && n.minInteger == 0 && pointShown && m.integer.empty()) {
    minimum = 0;  // "###.##" shows ".5"
  }
  l.padding = std::max(0, minimum - static_cast<int>(m.integer.size()));
  // The padding is grouped like typed digits: "12" with four required places shows "0,012".
  const std::u16string shown = std::u16string(static_cast<std::size_t>(l.padding), u'0') + m.integer;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // In "1234567" the separator goes in at i = 1 and i = 4, with 6 and 3 digits left:
    // "1,234,567".
    const std::size_t fromRight = shown.size() - i;
    if (n.grouping && i > 0 && fromRight % 3 == 0) {
      l.text.push_back(regional.thousandSeparator);
    }
    // Recorded after the separator is added, so that the position is the digit's own.
    l.integerDigits.push_back(static_cast<int>(l.text.size()));
    l.text.push_back(shown[i]);
  }
  if (pointShown) {
    l.point = static_cast<int>(l.text.size());
    l.text.push_back(regional.decimalSeparator);
    l.fractionStart = static_cast<int>(l.text.size());
    std::u16string fraction = m.fraction;
    // Only the shown copy is filled up. The model keeps "5" while "50" is shown, so fractionShown
    // can exceed the size of m.fraction.
    if (!n.free && fraction.size() < static_cast<std::size_t>(n.minFraction)) {
      fraction.resize(n.minFraction, u'0');
    }
    l.fractionShown = static_cast<int>(fraction.size());
    l.text += fraction;
  }
  l.text += n.suffix;
  return l;
}

DigitNumber NumberFromModel(const EditMask::Model& m) {
  DigitNumber n;
  n.negative = m.negative;
  // 12.50 is held as the digits "1250" with scale 2.
  n.digits = Trimmed(m.integer + m.fraction);
  n.scale = static_cast<int>(m.fraction.size());
  return n;
}

// Puts a number into the model with the mask's places; false when it does not fit.
bool NumberToModel(EditMask::Model& m, const DigitNumber& n) {
  std::u16string all = n.digits;
  // Leaves at least one digit before the point, without which the substr lengths below would
  // underflow: "5" with scale 2 becomes "005", split into "0" and "05".
  if (static_cast<int>(all.size()) <= n.scale) {
    all.insert(0, static_cast<std::size_t>(n.scale + 1 - all.size()), u'0');
  }
  const std::u16string integer = Trimmed(all.substr(0, all.size() - static_cast<std::size_t>(n.scale)));
  std::u16string fraction = all.substr(all.size() - static_cast<std::size_t>(n.scale));
  // LayoutNumber adds back the zeros that the mask demands.
  while (!fraction.empty() && fraction.back() == u'0') {
    fraction.pop_back();
  }
  // Built in a copy, so a number that does not fit leaves the model as it was.
  EditMask::Model next = m;
  next.integer = integer;
  next.fraction = fraction;
  // Zero carries no sign.
  next.negative = n.negative && !(integer.empty() && fraction.empty());
  next.hasNumber = true;
  next.pointTyped = !fraction.empty();
  if (!DigitsFit(next)) {
    return false;
  }
  m = next;
  return true;
}

}  // namespace rp::runtime
