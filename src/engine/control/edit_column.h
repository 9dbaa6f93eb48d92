// What the files of the edit service share about the edited column: the column object of a cell or tab stop, its
// definition and effective edit options, its attributes evaluated for a row, and the editor's hidden state.
#pragma once

#include <cstdint>

#include "engine/core/flag_word.h"
#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "engine/data/table.h"
#include "engine/data/table_record.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/edit_style_options.h"
#include "engine/gobs/object_record.h"

namespace rp::edit_column {

namespace eo = edit_options;

// The first child window id of the editors.
inline constexpr int kEditorIdBase = 10;

inline RPColumnPart* PartOf(RPObjectRecord* object) {
  if (object == nullptr || object->kind != ObjectKind::Column || object->part == nullptr) return nullptr;
  return &object->KindPart<RPColumnPart>();
}

// The column object at tab stop `column` (0-based), or null when there is no such stop or it holds another kind.
inline RPObjectRecord* TabStopColumn(const RPInstance& instance, std::int16_t column) {
  if (!instance.table || column < 0 || static_cast<std::size_t>(column) >= instance.table->tabOrder.size()) {
    return nullptr;
  }
  RPObjectRecord* object = instance.table->tabOrder[static_cast<std::size_t>(column)];
  return PartOf(object) != nullptr ? object : nullptr;
}

inline const RPColumnDef* DefOf(const RPInstance& instance, const RPColumnPart& part) {
  if (!instance.table || part.column < 1 || part.column >= instance.table->ColumnCount()) return nullptr;
  return &instance.table->columns[static_cast<std::size_t>(part.column)];
}

inline std::uint32_t EffectiveFlags(const RPInstance& instance, const RPColumnPart& part) {
  const RPColumnDef* def = DefOf(instance, part);
  return eo::Effective(part.editStyle, def != nullptr && !def->values.empty());
}

inline bool IsWindowless(const RPInstance& instance) {
  return instance.style.Has(InstanceStyle::Windowless) && !instance.window;
}

inline std::int32_t Evaluated(RPInstance& instance, const AttrRef& attribute, std::int32_t row, std::int32_t fallback) {
  if (!attribute) return fallback;
  ScopedValue<std::int32_t> evaluating(instance.evaluationRow, row);
  return rpEvalNumAttr(instance, attribute.get());
}

inline void SetEditorHidden(RPInstance& instance) {
  instance.state.Set(State::EditorHidden);
  instance.edit.InvalidateCache();
}

}  // namespace rp::edit_column
