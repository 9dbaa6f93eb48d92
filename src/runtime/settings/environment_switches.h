#pragma once
// The process environment's switches of printing, each read once per process on first use, and the drawing-mode
// code of rotated text. A variable's value of 10 or more characters counts as absent.

#include <cstdint>
#include <optional>
#include <string_view>

namespace rp::runtime {

// KF_NoPageBreakForNestedReport: 0 when the value's whole number (leading digits) is not 0, else 1.
int NoPageBreakForNestedReport();
// RP_PUSH_CUT_CONTROL_TO_NEXT_PAGE: 1 when the value is "YES" in any case (exactly three characters), else 0.
int PushCutControlToNextPage();
// KF_ForcePrintLineBreakSame: the value's whole number, 0 without one.
int ForcePrintLineBreakSame();

// The same rules applied to a value (nothing for an absent variable); the switches above read the environment.
int NoPageBreakForNestedReportFrom(std::optional<std::string_view> value);
int PushCutControlToNextPageFrom(std::optional<std::string_view> value);
int ForcePrintLineBreakSameFrom(std::optional<std::string_view> value);

// The drawing-mode code of rotated text for the alignment bits (bit 1 first, then bit 0), by the escapement-mode
// setting: 2312, 1092 or 642 with the setting 0; 2121, 2117 or 2115 with any other.
int TextDrawMode(int escapementModeSetting, std::uint32_t alignmentBits);

}  // namespace rp::runtime
