/*
 * Creates edit masks and moves whole texts, settings and saved states through them. The model
 * holds the compiled pattern and the content; caret, flags, options and regional settings sit
 * beside it in EditMask. The pattern decides which form the content takes: the digits of a number,
 * free text, or one character per slot, and the methods branch on that. When a pattern is
 * replaced, the old value is read first, then the pattern is swapped, the content emptied and the
 * value put back. SetText works on the live model and rolls back on failure.
 */
#include "runtime/mask/edit_mask.h"

#include <unicode/uchar.h>

#include <algorithm>

#include "runtime/mask/edit_mask_model.h"
#include "runtime/text/case_mapping.h"
#include "runtime/text/code_point.h"

namespace rp::runtime {

using namespace mask_model;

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

// Constructor and destructor stand here because unique_ptr needs the complete Model to delete it,
// and the public header only declares that type.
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
  // SetupSpin takes the code-table switch from an edit-style word, so the option bit is translated
  // first.
  const std::uint32_t style = (info.options & kEditMaskCodeTable) != 0 ? kEditStyleCodeTable : 0;
  mask->SetupSpin(info.spinIncrement, info.spinRange, info.codeTable, style);
  // The result is not checked: a start text that does not fit does not fail the creation.
  if (!info.text.empty()) {
    mask->SetText(info.text);
  }
  // SetText leaves the caret at the end; a new mask starts at the front and unmodified, whatever
  // its start text.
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
    // A free number mask, like free text below, does not count as complete; otherwise both digit
    // groups must have reached their maximum.
    return !n.free && static_cast<int>(m.integer.size()) == n.maxInteger &&
           static_cast<int>(m.fraction.size()) == n.maxFraction;
  }
  if (m.pattern.freeText) {
    return false;
  }
  // Without a blank anywhere the answer is quick. Otherwise the slots are checked, since a literal
  // may itself be a blank, as between a date and a time, and is no unfilled place.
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
  // A caret between the halves of a pair steps back: position 1 in a text that starts with a pair
  // becomes 0.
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
  // U+1F600 less 0x10000 is 0xF600: the upper bits 0x3D give D83D, the lower ten bits 0x200 give
  // DE00.
  const char16_t pair[2] = {static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)),
                            static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF))};
  // In overwrite mode the character at the caret goes first, so that the pair replaces it; at the
  // end of the text there is nothing to replace.
  if (overwrite_ && caret_ < static_cast<int>(m.freeText.size())) {
    DeleteForward();
  }
  m.freeText.insert(static_cast<std::size_t>(caret_), pair, 2);
  caret_ += 2;
  modified_ = true;
  return EditResult::Accepted;
}

// Mask, options, overwrite switch and regional settings stay as they are.
void EditMask::Reset() {
  model_->ResetContent();
  caret_ = 0;
  modified_ = false;
}

// ----- masks and settings -----

bool EditMask::SetMask(std::u16string_view mask, EditMaskKind kind) {
  auto pattern = CompileMask(mask, kind, regional_);
  if (!pattern) {
    return false;
  }
  // Value and text must be read while the old pattern and content still stand; ResetContent below
  // empties what they are made from.
  const auto value = Value();
  const std::u16string text = Text();
  const EditMaskKind oldKind = Kind();
  model_->pattern = std::move(*pattern);
  model_->ResetContent();
  // Within one kind the value is carried over, so a date can move to a mask with another field
  // order, and the text is the fallback. After a change of kind, or without a valid value, the old
  // text is tried instead.
  if (value && oldKind == kind && !std::holds_alternative<std::monostate>(*value)) {
    if (!ApplyValueNoSideEffects(*value)) {
      SetText(text);
    }
  } else if (!text.empty()) {
    SetText(text);
  }
  // The new text may be shorter, so the old caret is clamped to it.
  SetCaret(caret_);
  return true;
}

bool EditMask::ApplyFormat(std::u16string_view format, EditMaskKind kind) {
  const auto mask = MaskFromDisplayFormat(format, kind, regional_);
  return mask && SetMask(*mask, kind);
}

void EditMask::SetRegionalSettings(const RegionalSettings& regional) {
  // Read before regional_ changes, as the content was typed under the old settings. A half-typed
  // date gives no value and is not carried over.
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
  // The text is built in the live model, and this copy is what a failure puts back.
  const Model saved = *model_;
  const int caret = caret_;
  const bool overwrite = overwrite_;
  const unsigned options = options_;
  model_->ResetContent();
  caret_ = 0;
  // Typed characters replace what is there, and the read-only bit is lifted so that a program can
  // still set the text. Both settings are put back on success and on failure.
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
               // Literals must stand in their places, as in "31.01.2020" for a mask with "." in
               // the third and sixth. One mismatch sends the text to the typing branch at the end.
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
        // The field is handled whole at its first slot and its second slot is passed over. Letter
        // case does not count in the comparison; the regional spelling is what gets stored.
        if (static_cast<int>(i) != f.start) {
          continue;
        }
        const std::u16string amWord = DayHalfWord(regional_, false);
        const std::u16string pmWord = DayHalfWord(regional_, true);
        const std::u16string word{shUpperChar(text[i]), shUpperChar(text[i + 1])};
        const std::u16string am{shUpperChar(amWord[0]), shUpperChar(amWord[1])};
        const std::u16string pm{shUpperChar(pmWord[0]), shUpperChar(pmWord[1])};
        ok = word == am || word == pm;
        if (ok) {
          const std::u16string& canonical = word == am ? amWord : pmWord;
          m.chars[i] = canonical[0];
          m.chars[i + 1] = canonical[1];
        }
        continue;
      }
      // Fit answers 0 for a character the slot refuses; the 0 stored then is undone by the
      // rollback.
      const char16_t fitted = Fit(s, text[i]);
      ok = fitted != 0;
      m.chars[i] = fitted;
    }
    // Limits can be judged only once the field is whole: 1 and 3 may fit their slots while 13
    // exceeds a maximum of 12. Blank fields and negative field values are not checked.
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
    // The minus may also follow the prefix: with prefix "$" both "-$5" and "$-5" are negative.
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
    // With "," as decimal and "." as thousand separator, "1.234,5" gives integer "1234" and
    // fraction "5". Where "." does not group, it serves as a decimal point too. The spacing of
    // grouping characters is not checked, but one inside the fraction, or a second point, is
    // refused.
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
    // Surplus zeros do not change the number: with two places "1.500" becomes "1.50", while
    // "1.505" keeps its third digit for DigitsFit to judge.
    while (!m.fraction.empty() && m.fraction.back() == u'0' &&
           static_cast<int>(m.fraction.size()) > m.pattern.number.maxFraction) {
      m.fraction.pop_back();
    }
    // A mask without fraction places takes "5." and "5.0" as 5; "5.3" still has a digit here and
    // fails below.
    if (inFraction && m.pattern.number.maxFraction == 0 && m.fraction.empty()) {
      m.pointTyped = false;
    }
    if (m.pointTyped && (!m.pattern.number.hasPoint || m.pattern.number.maxFraction == 0) && !m.fraction.empty()) {
      ok = false;
    }
    // A sign without digits does not make the number negative.
    m.negative = negative && m.hasNumber;
    ok = ok && DigitsFit(m);
  } else {
    // Any other text: its characters are typed in order; a character equal to the literal in its place passes
    // over it, a blank leaves an editable place empty.
    int slot = 0;
    const int count = SlotCount(m);
    for (char16_t c : text) {
      // With a "/" literal in the third place, "12/34" passes over it by matching, and "1234"
      // reaches it with "3", which NextEditable carries on to the fourth place.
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
      // Type works at the caret, so the slot is handed over in caret_ and read back from it
      // afterwards.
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
  // The caret ends behind the shown text, which is position 0 when nothing was placed.
  caret_ = static_cast<int>(Text().size());
  SetCaret(caret_);
  return true;
}

bool EditMask::SetCalendarColor(int selector, std::uint32_t color) {
  if (selector < 0 || selector >= static_cast<int>(calendarColors_.size())) {
    return false;
  }
  calendarColors_[selector] = color;
  return true;
}

// An unknown selector gives 0, which looks the same as a stored colour of 0.
std::uint32_t EditMask::CalendarColor(int selector) const {
  return selector >= 0 && selector < static_cast<int>(calendarColors_.size()) ? calendarColors_[selector] : 0;
}

// ----- state -----

struct EditMaskSnapshot {
  // The regional settings are kept with the model because its pattern was compiled from them.
  // Options, alignment and spin setup are not part of a snapshot, so Restore leaves them alone.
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
  // The state holds this as shared_ptr<const void>, which still destroys it as the right type.
  // Copies of a state share one unchanging snapshot.
  state.snapshot =
      std::make_shared<EditMaskSnapshot>(EditMaskSnapshot{*model_, regional_, caret_, overwrite_, modified_});
  return state;
}

void EditMask::Restore(const EditMaskState& state) {
  // The cast holds because the pointer is private to the state and Save fills it with this type. A
  // state that did not come from Save has a null pointer and changes nothing.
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
