#pragma once
// Accepting the text of the in-place editor into the current item. RPTable::AcceptText (declared with the table)
// runs the step for the current cell; in query mode the cell is a criteria cell and rpAcceptCriterionText takes
// its place. Both answer whether the edit is accepted (the focus may move on) or refused (the focus stays).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rp {

// The answer of an accepted or refused edit. A caller acts on it, or says why it need not.
enum class [[nodiscard]] RPAccept : std::uint8_t{Refused, Accepted};

// The answer as the message result and the host's code: 1 accepted, 0 refused.
constexpr std::int32_t rpAcceptCode(RPAccept accept) {
  return accept == RPAccept::Accepted ? 1 : 0;
}

struct RPColumnDef;
struct RPInstance;
struct RPObjectRecord;

// The sentinel text that stands for a null value, compared without case.
inline constexpr std::u16string_view kNullSentinel = u"null!";
bool rpIsNullSentinel(std::u16string_view text);

// Whether the validation rule of column `def` holds for `row` while GetText() answers `text` (an empty text for
// null); true without a rule. The rule that accepting an edit checks, and an import checks for every field.
bool rpPassesValidationRule(RPInstance& instance, RPColumnDef& def, std::int32_t row,
                            const std::optional<std::u16string>& text);

// The query-mode variant: the text (nothing: the editor's) for the criteria cell of table column `column` in the
// 0-based criteria `row`.
RPAccept rpAcceptCriterionText(RPInstance& instance, std::optional<std::u16string> text, int column, std::int32_t row,
                               int dropDownIndex);

}  // namespace rp
