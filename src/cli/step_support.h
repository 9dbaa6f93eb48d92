#pragma once
// What the steps of the program share: the control's class, printing, operands, and the reasons a step gives for
// a failure.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "recordpane/recordpane.h"

namespace recordpane_cli {

inline constexpr RPChar kControlClass[] = {'k', 'f', 'r', 'p', '1', '1', '5', 0};
inline constexpr int kControlId = 1;
inline constexpr std::size_t kErrorCapacity = 1024;
// How a null value is given and printed.
inline constexpr std::string_view kNull = "null!";

RPChar* ModifyKeepingSyntaxState(RPHwnd control, const std::u16string& request);
void Print(std::string_view text);
std::string FileStepReason(RPHwnd control);
// The operand as UTF-16; nothing, with the reason in `error`, for a text that is not UTF-8.
std::optional<std::u16string> Operand(const std::string& text, std::string& error);
std::u16string DescribedValue(RPHwnd control, const std::u16string& request);
std::string UnwritableReason(const std::string& path);
std::string WriteFailure(const std::string& path);

}  // namespace recordpane_cli
