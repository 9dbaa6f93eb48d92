#pragma once
// Compiled edit masks. A mask text is compiled once for a data kind into either a row of fixed slots (texts, dates,
// times) or a number pattern (numbers, decimals). The mask language is written down in docs/edit-masks.md.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/settings/regional_settings.h"

namespace rp::runtime {

// The data kinds of an edit mask.
enum class EditMaskKind : int { String = 1, Number = 2, Date = 3, Time = 4, DateTime = 5, Decimal = 6 };

// What one slot of a fixed mask takes.
enum class SlotKind {
  Literal,       // shown as is, skipped by the caret
  Digit,         // "#"
  Alphanumeric,  // "a": a letter or a digit
  Any,           // "x"
  Upper,         // "!": any character, upper-cased
  Lower,         // "^": any character, lower-cased
  FieldDigit,    // a digit of a date or time field
  AmPm,          // one of the two characters of an AM/PM field
};

// The date and time fields.
enum class FieldKind { Year2, Year4, Month, Day, Hour, Minute, Second, Fraction, AmPm };

struct MaskField {
  FieldKind kind;
  int start = 0;  // first slot
  int width = 0;  // slots
};

struct MaskSlot {
  SlotKind kind = SlotKind::Literal;
  char16_t literal = 0;  // for Literal
  int field = -1;        // index into the fields, for FieldDigit and AmPm
};

// A number pattern: [prefix] integer digits [point fraction digits] [suffix].
struct NumberPattern {
  bool free = false;  // no mask: digits as typed, up to the limits of the kind
  std::u16string prefix;
  std::u16string suffix;
  int maxInteger = 0;
  int minInteger = 0;  // "0" placeholders
  bool grouping = false;
  bool hasPoint = false;
  int maxFraction = 0;
  int minFraction = 0;
  int maxDigits = 0;  // integer and fraction digits together; 0 for no limit beyond the two above
};

struct MaskPattern {
  EditMaskKind kind = EditMaskKind::String;
  std::u16string source;  // the mask text as given
  bool freeText = false;  // a string mask without slots: any text
  std::vector<MaskSlot> slots;
  std::vector<MaskField> fields;
  bool twelveHour = false;
  NumberPattern number;

  bool IsNumeric() const { return kind == EditMaskKind::Number || kind == EditMaskKind::Decimal; }
  // The field of a kind, or nullptr.
  const MaskField* Field(FieldKind kind) const;
};

// Compiles `mask` for `kind`; nothing when the mask cannot serve the kind. "[date]", "[time]" and "[datetime]"
// (any case), and an empty mask of a date or time kind, take the regional forms.
std::optional<MaskPattern> CompileMask(std::u16string_view mask, EditMaskKind kind, const RegionalSettings& regional);

// Turns a display format into a mask of the same look for `kind` (first section only; colours and conditions
// dropped; "[GENERAL]" a free mask; month and day names not being typeable, a date format with names gives the
// regional short date). Nothing when the format cannot be a mask of that kind.
std::optional<std::u16string> MaskFromDisplayFormat(std::u16string_view format, EditMaskKind kind,
                                                    const RegionalSettings& regional);

}  // namespace rp::runtime
