#pragma once
// The display-format library of the graph's Text page: the format texts offered for a kind of value, and the
// format dialog in which a user picks or types a format and sees a sample written with it as they type.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/controls/dialog.h"

namespace rp {

// Format kinds, one for each data type of a text's value.
enum class BGRFormatKind { String = 80, Number = 81, DateTime = 82, Date = 83, Time = 84 };

// The format kind of a value's data type (1 string, 2 number, 3 date-time, 4 date, 5 time); none for another type.
constexpr std::optional<BGRFormatKind> bgrFormatKindOfDataType(int dataType) {
  if (dataType < 1 || dataType > 5) return std::nullopt;
  return static_cast<BGRFormatKind>(static_cast<int>(BGRFormatKind::String) + dataType - 1);
}

// Control ids of the format dialog.
inline constexpr int kFormatListId = 100, kFormatEditId = 101, kFormatSampleId = 102;

// The format texts of a kind, in the order offered; empty for an unknown kind.
std::span<const std::u16string_view> bgrFormatTexts(BGRFormatKind kind);

// Adds the format texts of `kind` to the combo box `combo` (which keeps what it held). Answers how many were
// added, or -1 for an unknown kind or a combo box that refused a text.
int shFormatLoad(platform::Hwnd combo, BGRFormatKind kind);

// The sample value of `kind` (a text, 1234.5678, or 31 December 2026 13:45:30 as a date-time, a date or a time)
// written with the format text; nothing for an unknown kind or a text that is not a format of the kind.
std::optional<std::u16string> bgrFormatSample(BGRFormatKind kind, std::u16string_view format);

// The format dialog's template.
platform::DialogTemplate bgrFormatDialogTemplate();

// Runs the format dialog over `owner`, opened on `current`: the formats of `kind` in a list, an edit holding the
// chosen or typed text and the sample. Answers the edit's text on OK, nothing on Cancel, for an unknown kind or
// when the dialog cannot be shown.
std::optional<std::u16string> shFormatDlg(platform::Hwnd owner, std::u16string_view current, BGRFormatKind kind);

}  // namespace rp
