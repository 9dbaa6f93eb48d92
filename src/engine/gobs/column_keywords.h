#pragma once
// The column's vocabulary beside its kind table, shared by the files that read its clause, describe and modify it
// and write its syntax: the style and ink keyword tables (rpColumnStyleRows, rpColumnInkRows), the column's own
// keywords, the style codes as bit positions, and the case words. Not for use outside the gobs.

#include <bit>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/instance.h"
#include "engine/data/table_record.h"
#include "engine/gobs/column_gob.h"
#include "runtime/text/text_basics.h"

namespace rp {

// The ink keywords.
std::span<const ColumnInkRow> rpColumnInkRows();

namespace column_keywords {

using P = RPColumnPart;
using R = RPColumnStyleRecords;

constexpr std::uint8_t Code(EditStyle style) {
  return static_cast<std::uint8_t>(style);
}
// The bit position of a style code: its index among the per-style option words.
constexpr std::size_t IndexOf(EditStyle style) {
  return static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(Code(style))));
}

constexpr EditStyle kE = EditStyle::Edit, kL = EditStyle::Ddlb, kC = EditStyle::CheckBox, kB = EditStyle::RadioButtons,
                    kD = EditStyle::Ddrp, kM = EditStyle::EditMask, kI = EditStyle::InkEdit, kT = EditStyle::RichEdit;
using V = StyleValue;
using W = StyleWrite;

inline constexpr std::uint32_t kCalendar = edit_options::kMaskCalendar;
inline constexpr std::uint32_t kSpin = edit_options::kMaskSpin;

// The column's own keywords that are neither rows of the kind table nor style or ink keywords.
enum class Own : std::uint8_t {
  Id,
  RowInDetail,
  TabSequence,
  Accelerator,
  EditName,
  EditStyleName,
  Format,
  WidthAutosize,
  Multiline,
  LineRemove,
  BitmapName,
  CrosstabRepeat,
  CriteriaRequired,
  CriteriaOverrideEdit,
  UseInternalLeading,
  // The table column's attributes: describe and modify only.
  Compute,
  DbName,
  DbAlias,
  Identity,
  Initial,
  Key,
  Update,
  UpdateWhereClause,
  Validation,
  ValidationMsg,
  Values,
  CriteriaDialog,
  ColType,
  BinaryHex,
};
struct OwnRow {
  std::u16string_view keyword;
  Own own;
};
inline constexpr OwnRow kOwnRows[] = {
    {u"ID", Own::Id},
    {u"ROW_IN_DETAIL", Own::RowInDetail},
    {u"TABSEQUENCE", Own::TabSequence},
    {u"ACCELERATOR", Own::Accelerator},
    {u"EDIT.NAME", Own::EditName},
    {u"EDIT.STYLE", Own::EditStyleName},
    {u"FORMAT", Own::Format},
    {u"WIDTH.AUTOSIZE", Own::WidthAutosize},
    {u"MULTILINE", Own::Multiline},
    {u"LINEREMOVE", Own::LineRemove},
    {u"BITMAPNAME", Own::BitmapName},
    {u"CROSSTAB.REPEAT", Own::CrosstabRepeat},
    {u"CRITERIA.REQUIRED", Own::CriteriaRequired},
    {u"CRITERIA.OVERRIDE_EDIT", Own::CriteriaOverrideEdit},
    {u"USEINTERNALLEADING", Own::UseInternalLeading},
    {u"COMPUTE", Own::Compute},
    {u"DBNAME", Own::DbName},
    {u"DBALIAS", Own::DbAlias},
    {u"IDENTITY", Own::Identity},
    {u"INITIAL", Own::Initial},
    {u"KEY", Own::Key},
    {u"UPDATE", Own::Update},
    {u"UPDATEWHERECLAUSE", Own::UpdateWhereClause},
    {u"VALIDATION", Own::Validation},
    {u"VALIDATIONMSG", Own::ValidationMsg},
    {u"VALUES", Own::Values},
    {u"CRITERIA.DIALOG", Own::CriteriaDialog},
    {u"COLTYPE", Own::ColType},
    {u"BINARYHEX", Own::BinaryHex},
};

// The yes/no column flags, by keyword.
constexpr std::optional<ColumnFlag> FlagOf(Own own) {
  switch (own) {
    case Own::Multiline:
      return ColumnFlag::Multiline;
    case Own::LineRemove:
      return ColumnFlag::LineRemove;
    case Own::BitmapName:
      return ColumnFlag::BitmapName;
    case Own::CrosstabRepeat:
      return ColumnFlag::CrosstabRepeat;
    case Own::CriteriaRequired:
      return ColumnFlag::CriteriaRequired;
    case Own::CriteriaOverrideEdit:
      return ColumnFlag::CriteriaOverrideEdit;
    case Own::UseInternalLeading:
      return ColumnFlag::UseInternalLeading;
    default:
      return std::nullopt;
  }
}

inline RPColumnPart& PartOf(RPObjectRecord& record) {
  return record.KindPart<RPColumnPart>();
}

// The table column `column` (1 to column count - 1) of the instance, or null.
inline RPColumnDef* ColumnOf(RPInstance* instance, std::int32_t column) {
  if (instance == nullptr || !instance->table || column < 1 || column >= instance->table->ColumnCount()) {
    return nullptr;
  }
  return &instance->table->columns[static_cast<std::size_t>(column)];
}

// any, upper or lower as 0, 1, 2; -1 for another word. `digits` also takes "0", "1" and "2".
inline int CaseOf(std::u16string_view word, bool digits) {
  const std::u16string lower = runtime::shLowerKeyword(word);
  if (lower == u"any" || (digits && lower == u"0")) {
    return 0;
  }
  if (lower == u"upper" || (digits && lower == u"1")) {
    return 1;
  }
  if (lower == u"lower" || (digits && lower == u"2")) {
    return 2;
  }
  return -1;
}

// The option bits of a case code: the upper bit for upper, the bit below it for lower.
inline std::uint32_t CaseBits(std::uint32_t upperBit, int caseCode) {
  return caseCode == 1 ? upperBit : caseCode == 2 ? upperBit >> 1 : 0;
}

}  // namespace column_keywords

}  // namespace rp
