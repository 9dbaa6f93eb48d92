#include "runtime/mask/edit_mask.h"

#include <unicode/uchar.h>

#include <algorithm>

#include "runtime/mask/edit_mask_model.h"
#include "runtime/text/code_point.h"

namespace rp::runtime {
namespace {

using Model = EditMask::Model;

bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

char16_t ToUpper(char16_t c) {
  const UChar32 u = u_toupper(c);
  return u <= 0xFFFF ? static_cast<char16_t>(u) : c;
}
char16_t ToLower(char16_t c) {
  const UChar32 u = u_tolower(c);
  return u <= 0xFFFF ? static_cast<char16_t>(u) : c;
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
      return ToUpper(c);
    case SlotKind::Lower:
      return ToLower(c);
    case SlotKind::AmPm:
      return 0;  // typed through TypeAmPm
    case SlotKind::Literal:
      break;
  }
  return 0;
}

struct FieldLimits {
  int min;
  int max;
};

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

}  // namespace

int FieldValue(const Model& m, const MaskField& f) {
  int value = 0;
  for (int i = 0; i < f.width; ++i) {
    const char16_t c = m.chars[f.start + i];
    if (!IsDigit(c)) {
      return -1;
    }
    value = value * 10 + (c - u'0');
  }
  return value;
}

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
  return word.size() == 2 ? word : std::u16string(pm ? u"PM" : u"AM");
}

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
    return l;
  }
  if (m.negative) {
    l.text.push_back(u'-');
  }
  l.signEnd = static_cast<int>(l.text.size());
  l.text += n.prefix;
  l.integerStart = static_cast<int>(l.text.size());
  const bool pointShown = n.hasPoint && n.maxFraction > 0 &&
                          (m.pointTyped || !m.fraction.empty() || (!n.free && n.minFraction > 0 && m.hasNumber));
  int minimum = std::max(n.minInteger, (m.hasNumber || pointShown) && (n.free || n.minInteger == 0) ? 1 : 0);
  if (!n.free && n.minInteger == 0 && pointShown && m.integer.empty()) {
    minimum = 0;  // "###.##" shows ".5"
  }
  l.padding = std::max(0, minimum - static_cast<int>(m.integer.size()));
  const std::u16string shown = std::u16string(static_cast<std::size_t>(l.padding), u'0') + m.integer;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const std::size_t fromRight = shown.size() - i;
    if (n.grouping && i > 0 && fromRight % 3 == 0) {
      l.text.push_back(regional.thousandSeparator);
    }
    l.integerDigits.push_back(static_cast<int>(l.text.size()));
    l.text.push_back(shown[i]);
  }
  if (pointShown) {
    l.point = static_cast<int>(l.text.size());
    l.text.push_back(regional.decimalSeparator);
    l.fractionStart = static_cast<int>(l.text.size());
    std::u16string fraction = m.fraction;
    if (!n.free && fraction.size() < static_cast<std::size_t>(n.minFraction)) {
      fraction.resize(n.minFraction, u'0');
    }
    l.fractionShown = static_cast<int>(fraction.size());
    l.text += fraction;
  }
  l.text += n.suffix;
  return l;
}

EditMaskKind EditMaskKindForColumnType(int columnType) {
  switch (columnType) {
    case 2:
    case 11:
    case 12:
    case 13:
      return EditMaskKind::Number;
    case 3:
      return EditMaskKind::DateTime;
    case 4:
      return EditMaskKind::Date;
    case 5:
      return EditMaskKind::Time;
    case 10:
      return EditMaskKind::Decimal;
    default:
      return EditMaskKind::String;
  }
}

EditMask::EditMask() : model_(std::make_unique<Model>()) {}
EditMask::~EditMask() = default;

std::unique_ptr<EditMask> EditMask::Create(const EditMaskCreateInfo& info, const RegionalSettings& regional) {
  auto pattern = CompileMask(info.mask, info.kind, regional);
  if (!pattern) {
    return nullptr;
  }
  std::unique_ptr<EditMask> mask(new EditMask());
  mask->regional_ = regional;
  mask->model_->pattern = std::move(*pattern);
  mask->model_->ResetContent();
  mask->options_ = info.options;
  mask->alignment_ = info.alignment;
  mask->calendarAlignRight_ = info.calendarAlignRight;
  mask->calendarColors_ = info.calendarColors;
  const std::uint32_t style = (info.options & kEditMaskCodeTable) != 0 ? kEditStyleCodeTable : 0;
  mask->SetupSpin(info.spinIncrement, info.spinRange, info.codeTable, style);
  if (!info.text.empty()) {
    mask->SetText(info.text);
  }
  mask->caret_ = 0;
  mask->modified_ = false;
  return mask;
}

EditMaskKind EditMask::Kind() const {
  return model_->pattern.kind;
}
const std::u16string& EditMask::MaskText() const {
  return model_->pattern.source;
}

std::u16string EditMask::Text() const {
  const Model& m = *model_;
  if (m.pattern.IsNumeric()) {
    return LayoutNumber(m, regional_).text;
  }
  if (m.pattern.freeText) {
    return m.freeText;
  }
  return m.IsEmpty() ? std::u16string() : m.chars;
}

bool EditMask::IsEmpty() const {
  return model_->IsEmpty();
}

bool EditMask::IsComplete() const {
  const Model& m = *model_;
  if (m.pattern.IsNumeric()) {
    const NumberPattern& n = m.pattern.number;
    return !n.free && static_cast<int>(m.integer.size()) == n.maxInteger &&
           static_cast<int>(m.fraction.size()) == n.maxFraction;
  }
  if (m.pattern.freeText) {
    return false;
  }
  return m.chars.find(Model::kBlank) == std::u16string::npos || [&] {
    for (std::size_t i = 0; i < m.chars.size(); ++i) {
      if (IsEditable(m.pattern.slots[i]) && m.chars[i] == Model::kBlank) {
        return false;
      }
    }
    return true;
  }();
}

void EditMask::SetCaret(int position) {
  const Model& m = *model_;
  int length;
  if (m.pattern.IsNumeric()) {
    length = static_cast<int>(LayoutNumber(m, regional_).text.size());
  } else if (m.pattern.freeText) {
    length = static_cast<int>(m.freeText.size());
  } else {
    length = SlotCount(m);
  }
  caret_ = std::clamp(position, 0, length);
  if (m.pattern.freeText && caret_ > 0 && caret_ < length && IsHighSurrogate(m.freeText[caret_ - 1]) &&
      IsLowSurrogate(m.freeText[caret_])) {
    --caret_;
  }
}

EditResult EditMask::TypeCodePoint(char32_t c) {
  if (c < 0x10000) {
    return Type(static_cast<char16_t>(c));
  }
  Model& m = *model_;
  if (c > 0x10FFFF || !m.pattern.freeText || (options_ & kEditMaskReadOnly) != 0) {
    return EditResult::Refused;
  }
  const char16_t pair[2] = {static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)),
                            static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF))};
  if (overwrite_ && caret_ < static_cast<int>(m.freeText.size())) {
    DeleteForward();
  }
  m.freeText.insert(static_cast<std::size_t>(caret_), pair, 2);
  caret_ += 2;
  modified_ = true;
  return EditResult::Accepted;
}

void EditMask::Reset() {
  model_->ResetContent();
  caret_ = 0;
  modified_ = false;
}

// ----- numbers -----

namespace {

struct NumberCaret {
  bool inFraction = false;
  int index = 0;  // into Model::integer (may be 0 in the padding) or Model::fraction
};

NumberCaret LocateNumberCaret(const Model& m, const NumberLayout& l, int caret) {
  NumberCaret c;
  if (l.point >= 0 && caret > l.point) {
    c.inFraction = true;
    c.index = std::min(caret - l.fractionStart, l.fractionShown);
    return c;
  }
  int before = 0;
  for (int position : l.integerDigits) {
    if (position < caret) {
      ++before;
    }
  }
  c.index = std::clamp(before - l.padding, 0, static_cast<int>(m.integer.size()));
  return c;
}

int NumberCaretPosition(const Model& m, const NumberLayout& l, const NumberCaret& c) {
  if (c.inFraction && l.point >= 0) {
    return l.fractionStart + std::min(c.index, l.fractionShown);
  }
  const int size = static_cast<int>(m.integer.size());
  // A caret in a fraction that is no longer shown (a free number spun to a whole value) stands after the integer.
  const int index = c.inFraction ? size : std::clamp(c.index, 0, size);
  const int shown = static_cast<int>(l.integerDigits.size());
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
  m.integer.erase(0, zeros);
  if (!c.inFraction) {
    c.index = std::max(0, c.index - static_cast<int>(zeros));
  }
}

bool DigitsFit(const Model& m) {
  const NumberPattern& n = m.pattern.number;
  const int total = static_cast<int>(m.integer.size() + m.fraction.size());
  return static_cast<int>(m.integer.size()) <= n.maxInteger && static_cast<int>(m.fraction.size()) <= n.maxFraction &&
         (n.maxDigits == 0 || total <= n.maxDigits);
}

}  // namespace

// ----- typing -----

EditResult EditMask::Type(char16_t c) {
  if ((options_ & kEditMaskReadOnly) != 0) {
    return EditResult::Refused;
  }
  Model& m = *model_;
  const Model before = m;
  const int caretBefore = caret_;
  auto done = [&](bool changed) {
    if (!changed) {
      m = before;
      caret_ = caretBefore;
      return EditResult::Refused;
    }
    if (m.chars != before.chars || m.freeText != before.freeText || m.integer != before.integer ||
        m.fraction != before.fraction || m.negative != before.negative || m.pointTyped != before.pointTyped ||
        m.hasNumber != before.hasNumber) {
      modified_ = true;
    }
    return (options_ & kEditMaskAutoSkip) != 0 && IsComplete() ? EditResult::Full : EditResult::Accepted;
  };

  if (m.pattern.IsNumeric()) {
    const NumberLayout layout = LayoutNumber(m, regional_);
    NumberCaret at = LocateNumberCaret(m, layout, caret_);
    const NumberPattern& n = m.pattern.number;
    if (IsDigit(c)) {
      if (at.inFraction) {
        if (static_cast<int>(m.fraction.size()) < at.index) {
          m.fraction.resize(at.index, u'0');
        }
        if (overwrite_ && at.index < static_cast<int>(m.fraction.size())) {
          m.fraction[at.index] = c;
        } else {
          m.fraction.insert(m.fraction.begin() + at.index, c);
        }
        ++at.index;
      } else {
        if (overwrite_ && at.index < static_cast<int>(m.integer.size())) {
          m.integer[at.index] = c;
        } else {
          m.integer.insert(m.integer.begin() + at.index, c);
        }
        ++at.index;
        StripLeadingZeros(m, at);
      }
      m.hasNumber = true;
      if (!DigitsFit(m)) {
        return done(false);
      }
      caret_ = NumberCaretPosition(m, LayoutNumber(m, regional_), at);
      return done(true);
    }
    if (c == regional_.decimalSeparator || c == u'.') {
      if (!n.hasPoint || n.maxFraction == 0) {
        return done(false);
      }
      m.pointTyped = true;
      const NumberLayout after = LayoutNumber(m, regional_);
      caret_ = after.point + 1;
      return done(true);
    }
    if (c != u'-' && c != u'+' &&
        ((c == regional_.thousandSeparator && n.grouping) || n.prefix.find(c) != std::u16string::npos ||
         n.suffix.find(c) != std::u16string::npos)) {
      return done(true);  // characters the mask shows by itself: typing them out changes nothing
    }
    if (c == u'-' || c == u'+') {
      const bool negative = c == u'-' ? !m.negative : false;
      if (negative == m.negative) {
        return done(c == u'+');
      }
      m.negative = negative;
      caret_ = NumberCaretPosition(m, LayoutNumber(m, regional_), at);
      return done(true);
    }
    return done(false);
  }

  if (m.pattern.freeText) {
    if (c < 0x20 || IsHighSurrogate(c) || IsLowSurrogate(c)) {
      return done(false);
    }
    const std::size_t at = static_cast<std::size_t>(std::min<int>(caret_, static_cast<int>(m.freeText.size())));
    if (overwrite_ && at < m.freeText.size()) {
      const bool pair = at + 1 < m.freeText.size() && IsHighSurrogate(m.freeText[at]);
      m.freeText.replace(at, pair ? 2 : 1, 1, c);
    } else {
      m.freeText.insert(m.freeText.begin() + static_cast<std::ptrdiff_t>(at), c);
    }
    caret_ = static_cast<int>(at) + 1;
    return done(true);
  }

  const int count = SlotCount(m);
  // A literal typed where it stands, or behind a field typed in part: the caret moves past it, and a field typed
  // in part is completed with leading zeros ("1/" in "mm/dd" gives "01/").
  for (int i = caret_; i < count && !IsEditable(m.pattern.slots[i]); ++i) {
    if (m.pattern.slots[i].literal == c) {
      caret_ = CaretAfter(m, i);
      return done(true);
    }
  }
  // The caret passes literals by itself; the user typing them out anyway ("01/31/2020") changes nothing.
  for (int i = std::min(caret_, count) - 1; i >= 0 && !IsEditable(m.pattern.slots[i]); --i) {
    if (m.pattern.slots[i].literal == c) {
      return done(true);
    }
  }
  if (!IsStringKind(m.pattern) && caret_ > 0 && caret_ <= count) {
    const MaskSlot& previous = m.pattern.slots[caret_ - 1];
    if (previous.kind == SlotKind::FieldDigit) {
      const MaskField& f = m.pattern.fields[previous.field];
      int literalAt = f.start + f.width;
      if (literalAt < count && !IsEditable(m.pattern.slots[literalAt]) && m.pattern.slots[literalAt].literal == c) {
        const int typed = caret_ - f.start;
        std::u16string digits = m.chars.substr(f.start, typed);
        if (digits.find(Model::kBlank) == std::u16string::npos && typed < f.width) {
          digits.insert(0, static_cast<std::size_t>(f.width - typed), u'0');
          for (int i = 0; i < f.width; ++i) {
            m.chars[f.start + i] = digits[i];
          }
          if (!FieldCanBeValid(m, f) || FieldValue(m, f) < LimitsOf(m.pattern, f).min) {
            return done(false);
          }
          caret_ = CaretAfter(m, literalAt);
          return done(true);
        }
      }
    }
  }
  const int slot = NextEditable(m, caret_);
  if (slot < 0) {
    return done(false);
  }
  const MaskSlot& s = m.pattern.slots[slot];
  if (s.kind == SlotKind::AmPm) {
    const MaskField& f = m.pattern.fields[s.field];
    const char16_t folded = ToUpper(c);
    const std::u16string am = DayHalfWord(regional_, false);
    const std::u16string pm = DayHalfWord(regional_, true);
    const std::u16string* word = folded == ToUpper(am[0]) ? &am : folded == ToUpper(pm[0]) ? &pm : nullptr;
    if (word == nullptr) {
      return done(false);
    }
    m.chars[f.start] = (*word)[0];
    m.chars[f.start + 1] = (*word)[1];
    caret_ = CaretAfter(m, f.start + 1);
    return done(true);
  }
  const char16_t fitted = Fit(s, c);
  if (fitted == 0) {
    return done(false);
  }
  if (s.kind == SlotKind::FieldDigit) {
    const MaskField& f = m.pattern.fields[s.field];
    const FieldLimits limits = LimitsOf(m.pattern, f);
    m.chars[slot] = fitted;
    if (slot == f.start && f.width == 2 && (fitted - u'0') * 10 > limits.max) {
      // A first digit that no two-digit value can start ("4" of a day): the field becomes "04".
      m.chars[f.start] = u'0';
      m.chars[f.start + 1] = fitted;
      if (FieldValue(m, f) < limits.min) {
        return done(false);
      }
      caret_ = CaretAfter(m, f.start + 1);
      return done(true);
    }
    if (!FieldCanBeValid(m, f)) {
      return done(false);
    }
    const int value = FieldValue(m, f);
    if (value >= 0 && value < limits.min) {
      return done(false);
    }
    caret_ = CaretAfter(m, slot);
    return done(true);
  }
  if (overwrite_ || !IsStringKind(m.pattern)) {
    m.chars[slot] = fitted;
  } else {
    // Insert: the characters from the slot on move one editable place right; the last place must be free and each
    // moved character must fit its new place.
    std::vector<int> places;
    for (int i = slot; i < count; ++i) {
      if (IsEditable(m.pattern.slots[i])) {
        places.push_back(i);
      }
    }
    if (m.chars[places.back()] != Model::kBlank) {
      return done(false);
    }
    for (std::size_t k = places.size() - 1; k > 0; --k) {
      const char16_t moved = m.chars[places[k - 1]];
      if (moved == Model::kBlank) {
        m.chars[places[k]] = Model::kBlank;
        continue;
      }
      const char16_t fits = Fit(m.pattern.slots[places[k]], moved);
      if (fits == 0) {
        return done(false);
      }
      m.chars[places[k]] = fits;
    }
    m.chars[slot] = fitted;
  }
  caret_ = CaretAfter(m, slot);
  return done(true);
}

// ----- deleting -----

namespace {

// Removes the character of an editable slot: texts close up (each following character moving one editable place
// left while it fits), dates and times leave a blank.
void RemoveSlot(Model& m, int slot) {
  if (!IsStringKind(m.pattern)) {
    m.chars[slot] = Model::kBlank;
    return;
  }
  std::vector<int> places;
  for (int i = slot; i < SlotCount(m); ++i) {
    if (IsEditable(m.pattern.slots[i])) {
      places.push_back(i);
    }
  }
  std::size_t k = 0;
  for (; k + 1 < places.size(); ++k) {
    const char16_t next = m.chars[places[k + 1]];
    const char16_t fits = next == Model::kBlank ? Model::kBlank : Fit(m.pattern.slots[places[k]], next);
    if (fits == 0) {
      break;
    }
    m.chars[places[k]] = fits;
  }
  m.chars[places[k]] = Model::kBlank;
}

}  // namespace

EditResult EditMask::DeleteForward() {
  if ((options_ & kEditMaskReadOnly) != 0) {
    return EditResult::Refused;
  }
  Model& m = *model_;
  if (m.pattern.IsNumeric()) {
    const NumberLayout l = LayoutNumber(m, regional_);
    if (m.negative && caret_ < l.signEnd) {
      m.negative = false;
      caret_ = 0;
      modified_ = true;
      return EditResult::Accepted;
    }
    NumberCaret at = LocateNumberCaret(m, l, caret_);
    if (at.inFraction) {
      if (at.index >= static_cast<int>(m.fraction.size())) {
        return EditResult::Refused;
      }
      m.fraction.erase(m.fraction.begin() + at.index);
    } else if (at.index < static_cast<int>(m.integer.size())) {
      m.integer.erase(m.integer.begin() + at.index);
      StripLeadingZeros(m, at);
    } else if (!m.fraction.empty()) {
      m.fraction.erase(m.fraction.begin());
    } else {
      return EditResult::Refused;
    }
    m.hasNumber = !m.integer.empty() || !m.fraction.empty() || m.hasNumber;
    if (m.integer.empty() && m.fraction.empty() && !m.pointTyped) {
      m.hasNumber = false;
    }
    caret_ = NumberCaretPosition(m, LayoutNumber(m, regional_), at);
    modified_ = true;
    return EditResult::Accepted;
  }
  if (m.pattern.freeText) {
    const std::size_t at = static_cast<std::size_t>(caret_);
    if (at >= m.freeText.size()) {
      return EditResult::Refused;
    }
    const bool pair =
        at + 1 < m.freeText.size() && IsHighSurrogate(m.freeText[at]) && IsLowSurrogate(m.freeText[at + 1]);
    m.freeText.erase(at, pair ? 2 : 1);
    modified_ = true;
    return EditResult::Accepted;
  }
  const int slot = NextEditable(m, caret_);
  if (slot < 0) {
    return EditResult::Refused;
  }
  if (m.pattern.slots[slot].kind == SlotKind::AmPm) {
    const MaskField& f = m.pattern.fields[m.pattern.slots[slot].field];
    m.chars[f.start] = m.chars[f.start + 1] = Model::kBlank;
  } else {
    RemoveSlot(m, slot);
  }
  caret_ = slot;
  modified_ = true;
  return EditResult::Accepted;
}

EditResult EditMask::DeleteBackward() {
  if ((options_ & kEditMaskReadOnly) != 0) {
    return EditResult::Refused;
  }
  Model& m = *model_;
  if (m.pattern.IsNumeric()) {
    const NumberLayout l = LayoutNumber(m, regional_);
    NumberCaret at = LocateNumberCaret(m, l, caret_);
    if (at.inFraction) {
      if (at.index == 0) {
        // Right behind the separator: an empty fraction loses the separator, else the caret steps before it.
        if (m.fraction.empty()) {
          m.pointTyped = false;
        }
        at.inFraction = false;
        at.index = static_cast<int>(m.integer.size());
      } else {
        if (at.index <= static_cast<int>(m.fraction.size())) {
          m.fraction.erase(m.fraction.begin() + at.index - 1);
        }
        --at.index;
      }
    } else if (at.index > 0) {
      m.integer.erase(m.integer.begin() + at.index - 1);
      --at.index;
      StripLeadingZeros(m, at);
    } else if (m.negative && caret_ > 0 && caret_ <= l.integerStart) {
      m.negative = false;
    } else {
      return EditResult::Refused;
    }
    if (m.integer.empty() && m.fraction.empty() && !m.pointTyped) {
      m.hasNumber = false;
    }
    caret_ = NumberCaretPosition(m, LayoutNumber(m, regional_), at);
    modified_ = true;
    return EditResult::Accepted;
  }
  if (m.pattern.freeText) {
    if (caret_ == 0) {
      return EditResult::Refused;
    }
    const bool pair = caret_ >= 2 && IsLowSurrogate(m.freeText[caret_ - 1]) && IsHighSurrogate(m.freeText[caret_ - 2]);
    caret_ -= pair ? 2 : 1;
    m.freeText.erase(static_cast<std::size_t>(caret_), pair ? 2 : 1);
    modified_ = true;
    return EditResult::Accepted;
  }
  const int slot = PreviousEditable(m, caret_);
  if (slot < 0) {
    return EditResult::Refused;
  }
  caret_ = slot;
  return DeleteForward();
}

EditResult EditMask::DeleteRange(int from, int to) {
  if (from > to) {
    std::swap(from, to);
  }
  SetCaret(to);
  to = caret_;
  SetCaret(from);
  from = caret_;
  if (from == to) {
    return EditResult::Refused;
  }
  bool any = false;
  if (model_->pattern.freeText) {
    if ((options_ & kEditMaskReadOnly) != 0) {
      return EditResult::Refused;
    }
    // The caret positions never split a pair (SetCaret), so the range holds whole characters.
    model_->freeText.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    caret_ = from;
    modified_ = true;
    return EditResult::Accepted;
  }
  if (model_->pattern.IsNumeric()) {
    // Each deletion shortens the text by one character or leaves the caret where it is.
    const int width = to - from;
    for (int k = 0; k < width; ++k) {
      const std::u16string text = Text();
      caret_ = from;
      if (DeleteForward() == EditResult::Refused) {
        break;
      }
      any = true;
      if (Text().size() + 1 < text.size()) {
        break;  // a regrouped number: stop rather than eat more
      }
    }
  } else {
    for (int i = to - 1; i >= from; --i) {
      if (IsEditable(model_->pattern.slots[i]) && model_->chars[i] != Model::kBlank) {
        caret_ = i;
        any = DeleteForward() != EditResult::Refused || any;
      }
    }
  }
  caret_ = from;
  return any ? EditResult::Accepted : EditResult::Refused;
}

// ----- masks and settings -----

bool EditMask::SetMask(std::u16string_view mask, EditMaskKind kind) {
  auto pattern = CompileMask(mask, kind, regional_);
  if (!pattern) {
    return false;
  }
  const auto value = Value();
  const std::u16string text = Text();
  const EditMaskKind oldKind = Kind();
  model_->pattern = std::move(*pattern);
  model_->ResetContent();
  if (value && oldKind == kind && !std::holds_alternative<std::monostate>(*value)) {
    if (!ApplyValueNoSideEffects(*value)) {
      SetText(text);
    }
  } else if (!text.empty()) {
    SetText(text);
  }
  SetCaret(caret_);
  return true;
}

bool EditMask::ApplyFormat(std::u16string_view format, EditMaskKind kind) {
  const auto mask = MaskFromDisplayFormat(format, kind, regional_);
  return mask && SetMask(*mask, kind);
}

void EditMask::SetRegionalSettings(const RegionalSettings& regional) {
  const auto value = Value();
  auto pattern = CompileMask(model_->pattern.source, model_->pattern.kind, regional);
  regional_ = regional;
  if (!pattern) {
    return;  // the mask stays as compiled before
  }
  model_->pattern = std::move(*pattern);
  model_->ResetContent();
  if (value) {
    ApplyValueNoSideEffects(*value);
  }
  SetCaret(caret_);
}

bool EditMask::SetText(std::u16string_view text) {
  const Model saved = *model_;
  const int caret = caret_;
  const bool overwrite = overwrite_;
  const unsigned options = options_;
  model_->ResetContent();
  caret_ = 0;
  overwrite_ = true;
  options_ &= ~kEditMaskReadOnly;
  bool ok = true;
  Model& m = *model_;
  if (m.pattern.freeText) {
    // Halves of pairs standing alone are no characters: they become U+FFFD.
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
        m.freeText.append(text.substr(i, 2));
        ++i;
      } else if (IsHighSurrogate(text[i]) || IsLowSurrogate(text[i])) {
        m.freeText.push_back(u'\uFFFD');
      } else {
        m.freeText.push_back(text[i]);
      }
    }
  } else if (!m.pattern.IsNumeric() && text.size() == m.chars.size() && [&] {
               for (std::size_t i = 0; i < text.size(); ++i) {
                 const MaskSlot& s = m.pattern.slots[i];
                 if (!IsEditable(s) && s.literal != text[i]) {
                   return false;
                 }
               }
               return true;
             }()) {
    // The text has the mask's shape: each character goes to its own place.
    for (std::size_t i = 0; i < text.size() && ok; ++i) {
      const MaskSlot& s = m.pattern.slots[i];
      if (!IsEditable(s) || text[i] == Model::kBlank) {
        continue;
      }
      if (s.kind == SlotKind::AmPm) {
        // Both characters of the field name one half of the day.
        const MaskField& f = m.pattern.fields[s.field];
        if (static_cast<int>(i) != f.start) {
          continue;
        }
        const std::u16string amWord = DayHalfWord(regional_, false);
        const std::u16string pmWord = DayHalfWord(regional_, true);
        const std::u16string word{ToUpper(text[i]), ToUpper(text[i + 1])};
        const std::u16string am{ToUpper(amWord[0]), ToUpper(amWord[1])};
        const std::u16string pm{ToUpper(pmWord[0]), ToUpper(pmWord[1])};
        ok = word == am || word == pm;
        if (ok) {
          const std::u16string& canonical = word == am ? amWord : pmWord;
          m.chars[i] = canonical[0];
          m.chars[i + 1] = canonical[1];
        }
        continue;
      }
      const char16_t fitted = Fit(s, text[i]);
      ok = fitted != 0;
      m.chars[i] = fitted;
    }
    for (const MaskField& f : m.pattern.fields) {
      if (f.kind != FieldKind::AmPm && !FieldBlank(m, f) && FieldValue(m, f) >= 0) {
        const FieldLimits limits = LimitsOf(m.pattern, f);
        ok = ok && FieldValue(m, f) >= limits.min && FieldValue(m, f) <= limits.max;
      }
    }
  } else if (m.pattern.IsNumeric()) {
    // A number in the user's notation: sign, digits, grouping characters and one decimal separator; literals of
    // the mask are skipped.
    std::u16string_view rest = text;
    auto skip = [&](const std::u16string& literal) {
      if (!literal.empty() && rest.substr(0, literal.size()) == literal) {
        rest.remove_prefix(literal.size());
      }
    };
    while (!rest.empty() && rest.front() == u' ') {
      rest.remove_prefix(1);
    }
    bool negative = false;
    if (!rest.empty() && (rest.front() == u'-' || rest.front() == u'+')) {
      negative = rest.front() == u'-';
      rest.remove_prefix(1);
    }
    skip(m.pattern.number.prefix);
    if (!rest.empty() && rest.front() == u'-') {
      negative = true;
      rest.remove_prefix(1);
    }
    if (!m.pattern.number.suffix.empty() && rest.size() >= m.pattern.number.suffix.size() &&
        rest.substr(rest.size() - m.pattern.number.suffix.size()) == m.pattern.number.suffix) {
      rest.remove_suffix(m.pattern.number.suffix.size());
    }
    while (!rest.empty() && rest.back() == u' ') {
      rest.remove_suffix(1);
    }
    bool inFraction = false;
    for (char16_t c : rest) {
      if (IsDigit(c)) {
        (inFraction ? m.fraction : m.integer).push_back(c);
        m.hasNumber = true;
      } else if (!inFraction &&
                 (c == regional_.decimalSeparator || (c == u'.' && regional_.thousandSeparator != u'.'))) {
        inFraction = true;
        m.pointTyped = true;
      } else if (!inFraction && c == regional_.thousandSeparator) {
        continue;
      } else {
        ok = false;
        break;
      }
    }
    NumberCaret unused;
    StripLeadingZeros(m, unused);
    while (!m.fraction.empty() && m.fraction.back() == u'0' &&
           static_cast<int>(m.fraction.size()) > m.pattern.number.maxFraction) {
      m.fraction.pop_back();
    }
    if (inFraction && m.pattern.number.maxFraction == 0 && m.fraction.empty()) {
      m.pointTyped = false;
    }
    if (m.pointTyped && (!m.pattern.number.hasPoint || m.pattern.number.maxFraction == 0) && !m.fraction.empty()) {
      ok = false;
    }
    m.negative = negative && m.hasNumber;
    ok = ok && DigitsFit(m);
  } else {
    // Any other text: its characters are typed in order; a character equal to the literal in its place passes
    // over it, a blank leaves an editable place empty.
    int slot = 0;
    const int count = SlotCount(m);
    for (char16_t c : text) {
      if (slot < count && !IsEditable(m.pattern.slots[slot])) {
        if (m.pattern.slots[slot].literal == c) {
          ++slot;
          continue;
        }
        slot = NextEditable(m, slot);
      }
      if (slot < 0 || slot >= count) {
        ok = false;
        break;
      }
      if (c == Model::kBlank) {
        ++slot;
        continue;
      }
      caret_ = slot;
      if (Type(c) == EditResult::Refused) {
        ok = false;
        break;
      }
      // Back to the first literal behind what was typed: the text may spell it out next.
      slot = caret_;
      while (slot > 0 && !IsEditable(m.pattern.slots[slot - 1])) {
        --slot;
      }
    }
  }
  overwrite_ = overwrite;
  options_ = options;
  if (!ok) {
    *model_ = saved;
    caret_ = caret;
    return false;
  }
  caret_ = static_cast<int>(Text().size());
  SetCaret(caret_);
  return true;
}

// ----- spin -----

bool EditMask::SetupSpin(int increment, std::u16string_view range, std::u16string_view codeTable,
                         std::uint32_t editStyle) {
  spinIncrement_ = increment == 0 ? 1 : increment;
  codeTable_ = ParseCodeTable(codeTable);
  useCodeTable_ = (editStyle & kEditStyleCodeTable) != 0 && !codeTable_.empty();
  if ((editStyle & kEditStyleCodeTable) != 0) {
    options_ |= kEditMaskCodeTable;
  }
  if (!range.empty() && range.find(u'~') == std::u16string_view::npos) {
    spinRange_.clear();
    return false;
  }
  spinRange_ = std::u16string(range);
  if (!range.empty()) {
    const std::u16string_view low = range.substr(0, range.find(u'~'));
    const std::u16string_view high = range.substr(range.find(u'~') + 1);
    const EditMaskKind kind = Kind();
    if ((!low.empty() && !ParseNeutralValue(kind, low)) || (!high.empty() && !ParseNeutralValue(kind, high))) {
      spinRange_.clear();
      return false;
    }
  }
  return true;
}

bool EditMask::SetCalendarColor(int selector, std::uint32_t color) {
  if (selector < 0 || selector >= static_cast<int>(calendarColors_.size())) {
    return false;
  }
  calendarColors_[selector] = color;
  return true;
}

std::uint32_t EditMask::CalendarColor(int selector) const {
  return selector >= 0 && selector < static_cast<int>(calendarColors_.size()) ? calendarColors_[selector] : 0;
}

DigitNumber NumberFromModel(const EditMask::Model& m) {
  DigitNumber n;
  n.negative = m.negative;
  n.digits = Trimmed(m.integer + m.fraction);
  n.scale = static_cast<int>(m.fraction.size());
  return n;
}

// Puts a number into the model with the mask's places; false when it does not fit.
bool NumberToModel(EditMask::Model& m, const DigitNumber& n) {
  std::u16string all = n.digits;
  if (static_cast<int>(all.size()) <= n.scale) {
    all.insert(0, static_cast<std::size_t>(n.scale + 1 - all.size()), u'0');
  }
  const std::u16string integer = Trimmed(all.substr(0, all.size() - static_cast<std::size_t>(n.scale)));
  std::u16string fraction = all.substr(all.size() - static_cast<std::size_t>(n.scale));
  while (!fraction.empty() && fraction.back() == u'0') {
    fraction.pop_back();
  }
  EditMask::Model next = m;
  next.integer = integer;
  next.fraction = fraction;
  next.negative = n.negative && !(integer.empty() && fraction.empty());
  next.hasNumber = true;
  next.pointTyped = !fraction.empty();
  if (!DigitsFit(next)) {
    return false;
  }
  m = next;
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
      if (codeTable_[i].display == trimmed || codeTable_[i].display == current) {
        index = i;
      }
    }
    // Every entry is tried once, from the next one on, until one fits the mask.
    for (int step = 1; step <= n; ++step) {
      int next;
      if (index < 0) {
        next = direction > 0 ? step - 1 : n - step;
      } else {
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
      low = spinRange_.substr(0, tilde);
    }
    if (tilde + 1 < spinRange_.size()) {
      high = spinRange_.substr(tilde + 1);
    }
  }

  if (m.pattern.IsNumeric()) {
    DigitNumber step;
    step.negative = (spinIncrement_ < 0) != (direction < 0);
    step.digits = DigitsOf(std::abs(spinIncrement_));
    const int places = m.pattern.number.maxFraction;
    DigitNumber next = RoundTo(Add(NumberFromModel(m), step), places);
    // A bound with more places than the mask is met by the nearest value inside it.
    auto inside = [&](const DigitNumber& bound, bool isHigh) {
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
      if (const auto bound = ParseDigitNumber(*high); bound && Compare(next, *bound) > 0) {
        next = inside(*bound, true);
      }
    }
    const NumberLayout before = LayoutNumber(m, regional_);
    const NumberCaret at = LocateNumberCaret(m, before, caret_);
    const int fromRight = static_cast<int>(m.integer.size()) - at.index;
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

  const Model before = m;
  if (m.IsEmpty()) {
    // An empty date or time starts from now.
    const DateTime now = shCurrentDateTime();
    for (const MaskField& f : m.pattern.fields) {
      switch (f.kind) {
        case FieldKind::Year4:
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
        limits.max = DaysInMonth(yearValue < 0 ? 2000 : yearValue, monthValue);
      }
    }
    const int span = limits.max - limits.min + 1;
    int value = FieldValue(m, *field);
    if (value < 0) {
      value = limits.min;
    } else if (field->kind == FieldKind::Year4) {
      value = std::clamp(value + direction * spinIncrement_, limits.min, limits.max);  // years do not wrap
    } else {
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
      const std::u16string boundText = NeutralText(*value);
      if (below ? *current < boundText : *current > boundText) {
        ApplyValueNoSideEffects(*value);
      }
    }
  }
  if (m.chars == before.chars) {
    return EditResult::Refused;
  }
  modified_ = true;
  return EditResult::Accepted;
}

// ----- state -----

struct EditMaskSnapshot {
  EditMask::Model model;
  RegionalSettings regional;
  int caret;
  bool overwrite;
  bool modified;
};

EditMaskState EditMask::Save() const {
  EditMaskState state;
  state.text = Text();
  state.value = Value();
  state.snapshot =
      std::make_shared<EditMaskSnapshot>(EditMaskSnapshot{*model_, regional_, caret_, overwrite_, modified_});
  return state;
}

void EditMask::Restore(const EditMaskState& state) {
  const auto* snapshot = static_cast<const EditMaskSnapshot*>(state.snapshot.get());
  if (snapshot == nullptr) {
    return;
  }
  *model_ = snapshot->model;
  regional_ = snapshot->regional;
  caret_ = snapshot->caret;
  overwrite_ = snapshot->overwrite;
  modified_ = snapshot->modified;
}

}  // namespace rp::runtime
