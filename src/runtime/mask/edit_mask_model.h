#pragma once
// The inside of an edit mask, shared by its editing and its value conversions. Not for use outside this folder.

#include <string>

#include "runtime/mask/digit_number.h"
#include "runtime/mask/edit_mask.h"
#include "runtime/mask/mask_pattern.h"

namespace rp::runtime {

struct EditMask::Model {
  MaskPattern pattern;
  // Fixed masks: one character per slot, kBlank where nothing is typed, the literal where the slot is one.
  std::u16string chars;
  // Free text masks.
  std::u16string freeText;
  // Number masks: digits as typed, without leading zeros in the integer part.
  bool negative = false;
  bool hasNumber = false;   // a digit was typed (the integer may still be empty: "0")
  bool pointTyped = false;  // the decimal separator was typed
  std::u16string integer;
  std::u16string fraction;

  static constexpr char16_t kBlank = u' ';

  void ResetContent();
  bool IsEmpty() const;
};

// Where the parts of a number stand in its shown text.
struct NumberLayout {
  std::u16string text;
  int signEnd = 0;                 // after the sign (0 when positive)
  int integerStart = 0;            // after the prefix
  std::vector<int> integerDigits;  // positions of the shown integer digits (padding included)
  int padding = 0;                 // leading zeros shown that were not typed
  int point = -1;                  // position of the decimal separator, -1 when not shown
  int fractionStart = 0;
  int fractionShown = 0;
};

NumberLayout LayoutNumber(const EditMask::Model& model, const RegionalSettings& regional);

// The number a number mask holds, and a number put into one with the mask's places (false: it does not fit).
DigitNumber NumberFromModel(const EditMask::Model& m);
bool NumberToModel(EditMask::Model& m, const DigitNumber& n);

// Reads a value in the neutral form of a kind: "-1234.5" for numbers and decimals, the ISO forms for dates and
// times ("2020-01-31", "08:05:09", "2020-01-31 08:05:09", with ".ffffff" or ":ffffff"), any text for strings.
std::optional<EditMaskValue> ParseNeutralValue(EditMaskKind kind, std::u16string_view text);
// The neutral text of a value; dates in fixed widths ("2020-01-31 08:05:09.000000" for date-times).
std::u16string NeutralText(const EditMaskValue& value);

// The word an AM/PM field shows for a half of the day: the regional one when it has two characters, else "AM" or
// "PM".
std::u16string DayHalfWord(const RegionalSettings& regional, bool pm);

// The value of a fixed field's digits; -1 when any of them is blank.
int FieldValue(const EditMask::Model& m, const MaskField& f);
// Writes a value into a fixed field, right-aligned with leading zeros, its lowest digits when it is too wide.
void SetFieldValue(EditMask::Model& m, const MaskField& f, int value);

// The year a two-digit year field means: 30 to 99 in the 1900s, 00 to 29 in the 2000s.
int ExpandTwoDigitYear(int yy);

// The helpers that the mask's editing, spinning and conversions share.
namespace mask_model {

using Model = EditMask::Model;

bool IsDigit(char16_t c);
bool IsEditable(const MaskSlot& slot);
// The character a slot takes for `c` (case applied), or 0 when it takes none.
char16_t Fit(const MaskSlot& slot, char16_t c);

struct FieldLimits {
  int min;
  int max;
};
FieldLimits LimitsOf(const MaskPattern& p, const MaskField& f);
bool FieldBlank(const Model& m, const MaskField& f);
int SlotCount(const Model& m);
// The first editable slot at or after `from`, or -1.
int NextEditable(const Model& m, int from);
// The last editable slot before `before`, or -1.
int PreviousEditable(const Model& m, int before);
// The caret position after typing into slot `slot`: past the slot and any literals behind it.
int CaretAfter(const Model& m, int slot);
// Whether the digits of a field could still make a valid field, blanks read as the best digits.
bool FieldCanBeValid(const Model& m, const MaskField& f);
bool IsStringKind(const MaskPattern& p);

// A caret in a number mask: in the integer or the fraction, by digit.
struct NumberCaret {
  bool inFraction = false;
  int index = 0;  // into Model::integer (may be 0 in the padding) or Model::fraction
};
NumberCaret LocateNumberCaret(const Model& m, const NumberLayout& l, int caret);
int NumberCaretPosition(const Model& m, const NumberLayout& l, const NumberCaret& c);
// Drops leading zeros of the integer, moving the caret index with them.
void StripLeadingZeros(Model& m, NumberCaret& c);
// Whether the digits typed fit the mask's places.
bool DigitsFit(const Model& m);

}  // namespace mask_model

}  // namespace rp::runtime
