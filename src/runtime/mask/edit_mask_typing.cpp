// Typing into an edit mask and deleting from it: the fixed masks slot by slot, free text, and numbers by digit.

#include "runtime/mask/edit_mask.h"

#include <algorithm>

#include "runtime/mask/edit_mask_model.h"
#include "runtime/text/case_mapping.h"
#include "runtime/text/code_point.h"

namespace rp::runtime {

using namespace mask_model;

namespace {

// The caret after a deletion from a number, which is no number once it has no digit and no typed separator.
int AfterNumberDeletion(Model& m, const RegionalSettings& regional, const NumberCaret& at) {
  if (m.integer.empty() && m.fraction.empty() && !m.pointTyped) {
    m.hasNumber = false;
  }
  // The layout is taken after hasNumber is settled, since padding and separator depend on it.
  return NumberCaretPosition(m, LayoutNumber(m, regional), at);
}

}  // namespace

// Works on the live model and leaves through `done`, which keeps or undoes the change. Numbers and
// free text are handled first and return; the rest is for fixed masks, where literals are tried
// before the character is fitted to a slot.
EditResult EditMask::Type(char16_t c) {
  if ((options_ & kEditMaskReadOnly) != 0) {
    return EditResult::Refused;
  }
  Model& m = *model_;
  const Model before = m;
  const int caretBefore = caret_;
  auto done = [&](bool changed) {
    if (!changed) {
      // Restores content and caret together, so a branch may write first and check afterwards.
      m = before;
      caret_ = caretBefore;
      return EditResult::Refused;
    }
    // A keystroke that only moves the caret, such as a typed literal, is accepted without marking
    // the mask as modified.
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
        // The caret can stand behind shown zeros that are not in the model. In "1.00" with the
        // caret after the first zero, the fraction is filled to "0" and a typed 3 makes "03".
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
        // In the padding the index is 0, so the new digit goes before the typed ones.
        if (overwrite_ && at.index < static_cast<int>(m.integer.size())) {
          m.integer[at.index] = c;
        } else {
          m.integer.insert(m.integer.begin() + at.index, c);
        }
        ++at.index;
        // A typed "0" with no other digits is dropped again here, and the mask shows it as
        // padding. A following 5 then gives "5", not "05".
        StripLeadingZeros(m, at);
      }
      // For a zero this flag is the only trace, as both digit strings may be empty.
      m.hasNumber = true;
      if (!DigitsFit(m)) {
        return done(false);
      }
      // Grouping may have shifted the text: "123" with a 4 added shows "1,234", and index 4 stands
      // at position 5.
      caret_ = NumberCaretPosition(m, LayoutNumber(m, regional_), at);
      return done(true);
    }
    // Tested before the thousand separator, so "." is the decimal separator here even where the
    // region groups with it.
    if (c == regional_.decimalSeparator || c == u'.') {
      if (!n.hasPoint || n.maxFraction == 0) {
        return done(false);
      }
      m.pointTyped = true;
      const NumberLayout after = LayoutNumber(m, regional_);
      // The integer is not split at the caret: typed inside "1234", the separator goes to the end
      // and the caret behind it. With pointTyped set and decimals allowed, the point is sure to be
      // shown.
      caret_ = after.point + 1;
      return done(true);
    }
    // Signs are kept out of this test, since a prefix or suffix may contain one and the sign must
    // still be settable.
    if (c != u'-' && c != u'+' &&
        ((c == regional_.thousandSeparator && n.grouping) || n.prefix.find(c) != std::u16string::npos ||
         n.suffix.find(c) != std::u16string::npos)) {
      return done(true);  // characters the mask shows by itself: typing them out changes nothing
    }
    if (c == u'-' || c == u'+') {
      // A minus toggles the sign, a plus can only clear it.
      const bool negative = c == u'-' ? !m.negative : false;
      if (negative == m.negative) {
        // Only a plus on a number that is not negative gets here: accepted, with nothing to
        // change.
        return done(c == u'+');
      }
      m.negative = negative;
      // `at` comes from the layout without the new sign but stays valid, because it counts digits;
      // only the position has to be worked out again.
      caret_ = NumberCaretPosition(m, LayoutNumber(m, regional_), at);
      return done(true);
    }
    return done(false);
  }

  if (m.pattern.freeText) {
    if (c < 0x20 || IsHighSurrogate(c) || IsLowSurrogate(c)) {
      return done(false);
    }
    // Also brings a caret beyond the end of the text back to its end.
    const std::size_t at = static_cast<std::size_t>(std::min<int>(caret_, static_cast<int>(m.freeText.size())));
    if (overwrite_ && at < m.freeText.size()) {
      // A surrogate pair is replaced as a whole, or its second half would be left behind.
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
    // Looks only at the run of literals at the caret, up to the next editable slot, and any of
    // them may match.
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
  // String masks have no date or time fields to complete. The caret has to be above 0 for the slot
  // before it to exist.
  if (!IsStringKind(m.pattern) && caret_ > 0 && caret_ <= count) {
    const MaskSlot& previous = m.pattern.slots[caret_ - 1];
    if (previous.kind == SlotKind::FieldDigit) {
      const MaskField& f = m.pattern.fields[previous.field];
      int literalAt = f.start + f.width;
      if (literalAt < count && !IsEditable(m.pattern.slots[literalAt]) && m.pattern.slots[literalAt].literal == c) {
        // Only the digits before the caret count as typed; what the field holds behind it is
        // overwritten below.
        const int typed = caret_ - f.start;
        std::u16string digits = m.chars.substr(f.start, typed);
        // A full field needs no zeros, and one with a gap before the caret is not completed.
        if (digits.find(Model::kBlank) == std::u16string::npos && typed < f.width) {
          digits.insert(0, static_cast<std::size_t>(f.width - typed), u'0');
          for (int i = 0; i < f.width; ++i) {
            m.chars[f.start + i] = digits[i];
          }
          // "0/" in a month would give "00", below the minimum of 1, so it is refused and the
          // blank comes back.
          if (!FieldCanBeValid(m, f) || FieldValue(m, f) < LimitsOf(m.pattern, f).min) {
            return done(false);
          }
          caret_ = CaretAfter(m, literalAt);
          return done(true);
        }
      }
    }
  }
  // Passes over literals at the caret; with no slot left, the mask is full to its end.
  const int slot = NextEditable(m, caret_);
  if (slot < 0) {
    return done(false);
  }
  const MaskSlot& s = m.pattern.slots[slot];
  if (s.kind == SlotKind::AmPm) {
    const MaskField& f = m.pattern.fields[s.field];
    const char16_t folded = shUpperChar(c);
    const std::u16string am = DayHalfWord(regional_, false);
    const std::u16string pm = DayHalfWord(regional_, true);
    // The first letter alone decides, in either case, and both characters are written at once from
    // the start of the field, whichever of its slots the caret is at.
    const std::u16string* word = folded == shUpperChar(am[0]) ? &am : folded == shUpperChar(pm[0]) ? &pm : nullptr;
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
    // Written before the checks, because they read the field from the model.
    m.chars[slot] = fitted;
    // For a day, 4 * 10 = 40 exceeds 31 and gives "04", while 3 * 10 = 30 does not, so a 3 waits
    // for its second digit.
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
    // A month "1_" still passes, as it can become 10 to 12; "19" cannot be valid and is refused.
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
    // `places` holds at least `slot` itself, so back() has an element.
    if (m.chars[places.back()] != Model::kBlank) {
      return done(false);
    }
    // Runs from the right so that each character is read before its place is overwritten: X typed
    // before "AB" moves B, then A, and gives "XAB".
    for (std::size_t k = places.size() - 1; k > 0; --k) {
      const char16_t moved = m.chars[places[k - 1]];
      // A blank moves without Fit, which would refuse it for a digit slot and stop the insertion.
      if (moved == Model::kBlank) {
        m.chars[places[k]] = Model::kBlank;
        continue;
      }
      // The new slot applies its own case, so a letter may change from lower to upper as it moves.
      const char16_t fits = Fit(m.pattern.slots[places[k]], moved);
      if (fits == 0) {
        // Characters further right have already moved by now; `done` puts them back.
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
  // Closing up would pull digits across into another field, turning a month's digit into a day's.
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
      // In a mask of two digits and an alphanumeric, deleting the 1 of "12A" moves the 2, but A
      // does not fit a digit slot, so the gap stays there: "2 A".
      break;
    }
    m.chars[places[k]] = fits;
  }
  // Holds for both ways out of the loop: k is either where the moving stopped or the last place.
  m.chars[places[k]] = Model::kBlank;
}

}  // namespace

// Deletes at caret_, which DeleteBackward and DeleteRange set before they call it for fixed masks;
// number ranges come through here too.
EditResult EditMask::DeleteForward() {
  if ((options_ & kEditMaskReadOnly) != 0) {
    return EditResult::Refused;
  }
  Model& m = *model_;
  if (m.pattern.IsNumeric()) {
    const NumberLayout l = LayoutNumber(m, regional_);
    // With the caret before the minus, the sign is what gets deleted.
    if (m.negative && caret_ < l.signEnd) {
      m.negative = false;
      caret_ = 0;
      modified_ = true;
      return EditResult::Accepted;
    }
    NumberCaret at = LocateNumberCaret(m, l, caret_);
    if (at.inFraction) {
      // Zeros shown beyond the typed fraction are not in the model and cannot be deleted.
      if (at.index >= static_cast<int>(m.fraction.size())) {
        return EditResult::Refused;
      }
      m.fraction.erase(m.fraction.begin() + at.index);
    } else if (at.index < static_cast<int>(m.integer.size())) {
      m.integer.erase(m.integer.begin() + at.index);
      // Deleting the 1 of "105" leaves "05", which becomes "5".
      StripLeadingZeros(m, at);
    } else if (!m.fraction.empty()) {
      // At the end of the integer the separator is passed over: "12.34" becomes "12.4" and the
      // caret stays put.
      m.fraction.erase(m.fraction.begin());
    } else {
      return EditResult::Refused;
    }
    m.hasNumber = !m.integer.empty() || !m.fraction.empty() || m.hasNumber;
    caret_ = AfterNumberDeletion(m, regional_, at);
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
    // The two characters form one word, so both go, whichever the caret was at.
    m.chars[f.start] = m.chars[f.start + 1] = Model::kBlank;
  } else {
    RemoveSlot(m, slot);
  }
  // The caret may have stood on a literal before the slot; it now stands on the emptied place,
  // ready for typing.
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
        // Either way the caret ends behind the last integer digit. A fraction that still has
        // digits keeps them and its separator.
        at.inFraction = false;
        at.index = static_cast<int>(m.integer.size());
      } else {
        // Behind a shown zero that is not in the model there is nothing to erase, and only the
        // caret steps back.
        if (at.index <= static_cast<int>(m.fraction.size())) {
          m.fraction.erase(m.fraction.begin() + at.index - 1);
        }
        --at.index;
      }
    } else if (at.index > 0) {
      m.integer.erase(m.integer.begin() + at.index - 1);
      // The index is lowered first for the erased digit; StripLeadingZeros then takes off the
      // zeros and stops at 0. In "105" with the caret after the 1, the result is "5" with index 0.
      --at.index;
      StripLeadingZeros(m, at);
    } else if (m.negative && caret_ > 0 && caret_ <= l.integerStart) {
      // From anywhere between the sign and the first digit, the prefix included, the deletion
      // takes the sign, as prefix characters cannot be removed.
      m.negative = false;
    } else {
      return EditResult::Refused;
    }
    caret_ = AfterNumberDeletion(m, regional_, at);
    modified_ = true;
    return EditResult::Accepted;
  }
  if (m.pattern.freeText) {
    if (caret_ == 0) {
      return EditResult::Refused;
    }
    const bool pair = caret_ >= 2 && IsLowSurrogate(m.freeText[caret_ - 1]) && IsHighSurrogate(m.freeText[caret_ - 2]);
    // The caret moves first, so it is also the start of the erased part.
    caret_ -= pair ? 2 : 1;
    m.freeText.erase(static_cast<std::size_t>(caret_), pair ? 2 : 1);
    modified_ = true;
    return EditResult::Accepted;
  }
  const int slot = PreviousEditable(m, caret_);
  if (slot < 0) {
    return EditResult::Refused;
  }
  // Placed on the previous editable slot, DeleteForward clears exactly that one, and literals
  // between are stepped over.
  caret_ = slot;
  return DeleteForward();
}

EditResult EditMask::DeleteRange(int from, int to) {
  if (from > to) {
    std::swap(from, to);
  }
  // Both ends go through SetCaret and are read back, so the range runs between positions that the
  // caret can take; a range that shrinks to nothing is refused.
  SetCaret(to);
  to = caret_;
  SetCaret(from);
  from = caret_;
  if (from == to) {
    return EditResult::Refused;
  }
  bool any = false;
  if (model_->pattern.freeText) {
    // Checked here because this branch erases directly; the others leave the check to
    // DeleteForward.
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
      // Set again each round, since DeleteForward places the caret anew after the number is laid
      // out.
      caret_ = from;
      if (DeleteForward() == EditResult::Refused) {
        break;
      }
      any = true;
      // Deleting the 1 of "1,234" leaves "234", two characters fewer, because the separator went
      // too.
      if (Text().size() + 1 < text.size()) {
        break;  // a regrouped number: stop rather than eat more
      }
    }
  } else {
    // Runs from the right because a text closes up. For the first two of "ABCD", B goes and then
    // A, leaving "CD"; from the left, A would go, C would move into place 1 and be deleted instead
    // of B.
    for (int i = to - 1; i >= from; --i) {
      // Literals are skipped here, as DeleteForward would go on to the next editable slot, which
      // may lie outside the range.
      if (IsEditable(model_->pattern.slots[i]) && model_->chars[i] != Model::kBlank) {
        caret_ = i;
        // The call stands first in the condition, so it still runs once `any` is true.
        any = DeleteForward() != EditResult::Refused || any;
      }
    }
  }
  caret_ = from;
  return any ? EditResult::Accepted : EditResult::Refused;
}

}  // namespace rp::runtime
