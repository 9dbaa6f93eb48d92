#pragma once
// The options of a column's edit-style word that editing reads, and the rules derived from them. The low byte of
// the word names the style (one bit each); the high bits are options whose meaning depends on the style.

#include <cstdint>

namespace rp {

// The style codes of the edit-style word's low byte.
enum class EditStyle : std::uint8_t {
  Edit = 1,
  Ddlb = 2,
  CheckBox = 4,
  RadioButtons = 8,
  Ddrp = 16,
  EditMask = 32,
  InkEdit = 64,
  RichEdit = 128,
};

}  // namespace rp

namespace rp::edit_options {

inline constexpr std::uint32_t kStyleMask = 0xFF;

// The style codes as bits of the word.
constexpr std::uint32_t StyleBit(EditStyle style) {
  return static_cast<std::uint32_t>(style);
}
inline constexpr std::uint32_t kEdit = StyleBit(EditStyle::Edit), kDdlb = StyleBit(EditStyle::Ddlb),
                               kCheckBox = StyleBit(EditStyle::CheckBox),
                               kRadioButtons = StyleBit(EditStyle::RadioButtons), kDdrp = StyleBit(EditStyle::Ddrp),
                               kEditMask = StyleBit(EditStyle::EditMask), kInkEdit = StyleBit(EditStyle::InkEdit),
                               kRichEdit = StyleBit(EditStyle::RichEdit);

// edit
inline constexpr std::uint32_t kEditUpper = 0x80000000, kEditLower = 0x40000000, kEditAutoSelect = 0x20000000,
                               kEditPassword = 0x10000000, kEditAutoHScroll = 0x08000000, kEditAutoVScroll = 0x04000000,
                               kEditHScrollBar = 0x02000000, kEditVScrollBar = 0x01000000, kEditCodeTable = 0x00800000,
                               kEditValidateCode = 0x00400000, kEditDisplayOnly = 0x00200000,
                               kEditNilIsNull = 0x00100000, kEditRequired = 0x00080000;
// Set in any style: the text ends in an ellipsis where it does not fit.
inline constexpr std::uint32_t kEditUseEllipsis = 0x00040000;
// ddlb
inline constexpr std::uint32_t kDdlbSorted = 0x80000000, kDdlbAllowEdit = 0x40000000, kDdlbAutoHScroll = 0x20000000,
                               kDdlbVScrollBar = 0x10000000, kDdlbShowList = 0x08000000, kDdlbUseAsBorder = 0x04000000,
                               kDdlbUpper = 0x02000000, kDdlbLower = 0x01000000, kDdlbNilIsNull = 0x00800000,
                               kDdlbRequired = 0x00400000;
// ddrp
inline constexpr std::uint32_t kDdrpAllowEdit = 0x80000000, kDdrpAutoHScroll = 0x40000000, kDdrpVScrollBar = 0x20000000,
                               kDdrpShowList = 0x10000000, kDdrpUpper = 0x08000000, kDdrpLower = 0x04000000,
                               kDdrpNilIsNull = 0x00800000, kDdrpRequired = 0x00400000, kDdrpUseAsBorder = 0x00200000,
                               kDdrpAutoRetrieve = 0x00100000, kDdrpHScrollBar = 0x02000000,
                               kDdrpHSplitScroll = 0x01000000;
// checkbox
inline constexpr std::uint32_t kCheckBoxLeftText = 0x80000000, kCheckBoxThreeD = 0x20000000,
                               kCheckBoxScale = 0x10000000;
inline constexpr std::uint32_t kCheckBoxOther = 0x40000000;  // a third state, shown for any other value
// radiobuttons
inline constexpr std::uint32_t kRadioLeftText = 0x80000000, kRadioThreeD = 0x40000000, kRadioScale = 0x20000000;
// editmask
inline constexpr std::uint32_t kMaskRequired = 0x80000000, kMaskAutoSkip = 0x40000000, kMaskSpin = 0x20000000,
                               kMaskReadOnly = 0x10000000, kMaskCodeTable = 0x08000000, kMaskCalendar = 0x02000000;
// Set in any style: the masked text keeps the display format; the text ends in an ellipsis where it does not fit.
inline constexpr std::uint32_t kMaskUseFormat = 0x04000000, kMaskUseEllipsis = 0x01000000;
// richedit
inline constexpr std::uint32_t kRichAutoSelect = 0x80000000, kRichAutoHScroll = 0x40000000,
                               kRichAutoVScroll = 0x20000000, kRichHScrollBar = 0x10000000,
                               kRichVScrollBar = 0x08000000, kRichDisplayOnly = 0x04000000, kRichNilIsNull = 0x02000000,
                               kRichRequired = 0x01000000 | 0x00080000;
// inkedit
inline constexpr std::uint32_t kInkUpper = 0x80000000, kInkLower = 0x40000000, kInkAutoSelect = 0x20000000,
                               kInkAutoHScroll = 0x08000000, kInkAutoVScroll = 0x04000000, kInkHScrollBar = 0x02000000,
                               kInkVScrollBar = 0x01000000, kInkDisplayOnly = 0x00200000, kInkNilIsNull = 0x00100000,
                               kInkRequired = 0x00080000;

constexpr std::uint32_t Style(std::uint32_t word) {
  return word & kStyleMask;
}

// The word a column is edited with: a word of 0 edits as a drop-down list that allows editing when the table
// column has a values list, else as a plain edit.
constexpr std::uint32_t Effective(std::uint32_t word, bool hasValues) {
  if (word != 0) return word;
  return hasValues ? (kDdlb | kDdlbAllowEdit) : kEdit;
}

// Whether the style demands a value.
constexpr bool RequiresValue(std::uint32_t word) {
  switch (Style(word)) {
    case kEdit:
    case kInkEdit:
      return (word & kEditRequired) != 0;
    case kRichEdit:
      return (word & kRichRequired) != 0;
    case kDdrp:
    case kDdlb:
      return (word & kDdlbRequired) != 0;
    case kEditMask:
      return (word & kMaskRequired) != 0;
    default:
      return false;
  }
}

// Whether the style stores an empty text as null.
constexpr bool EmptyIsNull(std::uint32_t word) {
  switch (Style(word)) {
    case kEdit:
    case kInkEdit:
      return (word & kEditNilIsNull) != 0;
    case kRichEdit:
      return (word & kRichNilIsNull) != 0;
    case kDdrp:
    case kDdlb:
      return (word & kDdlbNilIsNull) != 0;
    default:
      return false;
  }
}

// Whether the style lets its cell be read but not edited: each style's own option (edit and ink edit "displayonly",
// edit mask "readonly"); the other styles have none.
constexpr bool ReadOnly(std::uint32_t word) {
  switch (Style(word)) {
    case kEdit:
      return (word & kEditDisplayOnly) != 0;
    case kInkEdit:
      return (word & kInkDisplayOnly) != 0;
    case kEditMask:
      return (word & kMaskReadOnly) != 0;
    default:
      return false;
  }
}

// Whether a drop-down (list or child) shows its list all the time.
constexpr bool ShowsList(std::uint32_t word) {
  return (Style(word) == kDdlb && (word & kDdlbShowList) != 0) || (Style(word) == kDdrp && (word & kDdrpShowList) != 0);
}

}  // namespace rp::edit_options
