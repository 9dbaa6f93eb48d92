#pragma once
// The arguments that the script template's sections ask while the tag writers expand them: conditions answered
// from the generation arguments, and the one-letter "$" arguments of the object being written. The renderer owns
// one for the whole page and resets it before each object, band or row (rpInitObjectInfo).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/text/template_expander.h"

namespace rp {

class RPWebGenArgs;

class RPHTMLTemplateArgs : public runtime::TemplateArguments {
 public:
  explicit RPHTMLTemplateArgs(const RPWebGenArgs* genArgs = nullptr);

  void SetGenArgs(const RPWebGenArgs* genArgs) { genArgs_ = genArgs; }
  const RPWebGenArgs* GenArgs() const { return genArgs_; }

  // The keyword that `name` begins with (compared over the keyword's length, ignoring case) decides; unknown
  // names are false.
  std::int32_t AnswerCondition(std::u16string_view name) const override;
  // "0" to "4", C, R, I: the number; "5" to "9": "true" or "false"; A B D E G S: the texts; M, N: the master and
  // the control name of the generation arguments; anything else: none.
  std::optional<std::u16string_view> ArgumentValue(char16_t c) const override;

  // The per-object values ("$R", "$C", ...), each reset by rpInitObjectInfo. Texts are borrowed: they stay alive
  // until the expansion is over.
  std::int32_t row = -1;                                    // R
  std::int32_t column = -1;                                 // C
  std::optional<std::u16string_view> action;                // A
  std::u16string_view objectName = u"no_name";              // G
  std::optional<std::u16string_view> body;                  // B
  std::optional<std::u16string_view> displayFormat;         // D
  std::optional<std::u16string_view> editFormat;            // E
  bool autoSelect = false;                                  // condition AUTOSELECT
  std::array<std::int32_t, 5> numbers{-1, -1, -1, -1, -1};  // 0 to 4
  std::array<bool, 5> booleans{};                           // 5 to 9
  std::optional<std::u16string_view> text;                  // S
  std::int32_t index = 0;                                   // I

 private:
  const RPWebGenArgs* genArgs_ = nullptr;
  mutable std::u16string numberText_;  // the last number asked, valid until the next call
  // The condition names asked last, with the keyword that decides each (its index among the keywords).
  struct RecentName {
    std::u16string name;
    std::size_t condition = 0;
  };
  static constexpr std::size_t kRecentNames = 8;
  mutable std::array<RecentName, kRecentNames> recentNames_;
  mutable std::size_t recentNameCount_ = 0;
  mutable std::size_t nextRecentName_ = 0;
};

// Resets every per-object argument for one object: row, column, name (null gives "no_name") and index as given,
// everything else at its reset value; the generation arguments stay.
void rpInitObjectInfo(RPHTMLTemplateArgs& args, std::int32_t row, std::int32_t column,
                      std::optional<std::u16string_view> name, std::int32_t index);

}  // namespace rp
