// What a child says of itself: its name, description, role and state, by the kind of its object.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/api/accessible/accessible_objects.h"
#include "engine/api/accessible/accessible_text.h"
#include "engine/api/accessible/child_answers.h"
#include "engine/data/code_table.h"
#include "engine/data/data_buffer.h"
#include "engine/data/table_record.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/button_gob.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/compute_gob.h"
#include "engine/gobs/object_record.h"
#include "engine/gobs/text_gob.h"
#include "engine/layout/band_geometry.h"
#include "engine/layout/object_geometry.h"
#include "engine/layout/rows_on_screen.h"

namespace rp::child_answers {

namespace {

// Runs read(part) on the part of the kinds that keep accessible settings (columns, computed fields, texts,
// buttons); `none` for the other kinds.
template <class Answer, class Read>
Answer OnAccessibleKind(RPObjectRecord& object, Answer none, Read&& read) {
  // `read` is compiled against each of the four part types, so a kind added here needs a part with
  // every field the callers read: accessibleName, accessibleDescription and accessibleRole.
  switch (object.kind) {
    case ObjectKind::Column:
      return read(object.KindPart<RPColumnPart>());
    case ObjectKind::Compute:
      return read(object.KindPart<RPComputePart>());
    case ObjectKind::Text:
      return read(object.KindPart<RPTextPart>());
    case ObjectKind::Button:
      return read(object.KindPart<RPButtonPart>());
    default:
      return none;
  }
}

// An accessible text attribute of the kinds that have one, evaluated for the child's row.
template <class Holder>
std::u16string AccessibleText(RPChildAccessible& child, RPInstance& instance, Holder&& holderOf) {
  // The answer type is spelled out because `none` is a bare nullptr here. The pointer stays owned
  // by the object's part; null, from another kind or an unset attribute, becomes an empty text.
  const RPAttrValue* holder = OnAccessibleKind<const RPAttrValue*>(*child.slot.object, nullptr, holderOf);
  return holder != nullptr ? rpEvalToText(instance, holder) : std::u16string();
}

// The accessible name attribute of kinds that have one, evaluated for the child's row.
std::u16string AccessibleName(RPChildAccessible& child, RPInstance& instance) {
  return AccessibleText(child, instance, [](const auto& part) { return part.accessibleName.get(); });
}

}  // namespace

// Unlike Name, this has no fallback: a kind without the attribute, or an object that leaves it
// unset, answers an empty text.
std::u16string AccessibleDescription(RPChildAccessible& child, RPInstance& instance) {
  return AccessibleText(child, instance, [](const auto& part) { return part.accessibleDescription.get(); });
}

// 0 is ambiguous: it comes back for a kind without accessible settings and for a part whose
// setting is 0. RoleByKind derives a role without looking at this setting.
std::int32_t AccessibleRole(RPChildAccessible& child) {
  return OnAccessibleKind<std::int32_t>(*child.slot.object, 0,
                                        [](const auto& part) -> std::int32_t { return part.accessibleRole; });
}

// Takes the first text that is not empty: the accessible name, then the label the control shows,
// then the object's name. A check box with neither an accessible name nor a label text thus
// answers the object's name.
std::u16string Name(RPChildAccessible& child, RPInstance& instance) {
  RPObjectRecord& object = *child.slot.object;
  // General children leave before the accessible name is evaluated, even when their object is of a
  // kind that has one.
  if (child.slot.kind == ChildKind::General) {
    return object.name;
  }
  std::u16string name = AccessibleName(child, instance);
  if (!name.empty()) {
    return name;
  }
  switch (child.slot.kind) {
    case ChildKind::Button: {
      const RPAttrValue* text = object.KindPart<RPButtonPart>().text.get();
      name = text != nullptr ? rpWithoutAccelerator(rpEvalToText(instance, text)) : std::u16string();
      break;
    }
    case ChildKind::CheckBox: {
      const auto& record = ColumnOf(child)->styleRecord.checkBox;
      if (record != nullptr && record->text && !record->text->empty()) {
        name = rpWithoutAccelerator(*record->text);
      }
      break;
    }
    case ChildKind::Radio:
      // The option is an index from 0 into the code table. With two entries, option 2 fails the
      // bounds test, the name stays empty and the object's name is used.
      if (const RPCodeTable* table = CodeTableOf(instance, *ColumnOf(child));
          table != nullptr && static_cast<std::size_t>(child.slot.option) < table->entries.size()) {
        name = rpWithoutAccelerator(table->entries[static_cast<std::size_t>(child.slot.option)].display);
      }
      break;
    default:
      break;
  }
  return name.empty() ? object.name : name;
}

// The object's kind decides, except for a column, which can appear as several controls and so
// needs the slot's kind too. A kind not listed, such as a crosstab, gives 0.
std::int32_t RoleByKind(RPChildAccessible& child) {
  switch (child.slot.object->kind) {
    case ObjectKind::Bitmap:
    case ObjectKind::Graph:
      return RP_ROLE_SYSTEM_GRAPHIC;
    case ObjectKind::TableBlob:
    case ObjectKind::Report:
    case ObjectKind::Ole:
      return RP_ROLE_SYSTEM_WINDOW;
    case ObjectKind::GroupBox:
      return RP_ROLE_SYSTEM_GROUPING;
    case ObjectKind::Text:
      return RP_ROLE_SYSTEM_STATICTEXT;
    case ObjectKind::Compute:
      return RP_ROLE_SYSTEM_TEXT;
    case ObjectKind::Button:
      return RP_ROLE_SYSTEM_PUSHBUTTON;
    case ObjectKind::Column:
      switch (child.slot.kind) {
        case ChildKind::ComboBox:
          return RP_ROLE_SYSTEM_COMBOBOX;
        case ChildKind::CheckBox:
          return RP_ROLE_SYSTEM_CHECKBUTTON;
        case ChildKind::Radio:
          return RP_ROLE_SYSTEM_RADIOBUTTON;
        case ChildKind::Ddrp:
          return RP_ROLE_SYSTEM_DROPLIST;
        default:
          return RP_ROLE_SYSTEM_TEXT;
      }
    default:
      return 0;
  }
}

// At most one of the three visibility branches applies; the later bits are then added
// independently, so a hidden column can still report itself protected, read-only or checked.
std::int32_t State(RPChildAccessible& child, RPInstance& instance) {
  RPObjectRecord& object = *child.slot.object;
  std::int32_t state = 0;
  // HasNoPlace must be asked first, since a crosstab has no visible attribute to evaluate. An
  // object hidden by its attribute gets INVISIBLE without OFFSCREEN, even when its row is also
  // scrolled away.
  if (HasNoPlace(object) || !rpObjectVisible(instance, object, child.row)) {
    state = RP_STATE_SYSTEM_INVISIBLE;
  } else if (child.slot.band == ChildBand::Detail && !rpRowIsShown(instance, child.row)) {
    state = RP_STATE_SYSTEM_INVISIBLE | RP_STATE_SYSTEM_OFFSCREEN;
  } else if (child.face.lpVtbl->IsOutsideView(&child.face) == 1) {
    // Only the exact answer 1 counts as outside; any other return value leaves the child visible.
    state = RP_STATE_SYSTEM_INVISIBLE | RP_STATE_SYSTEM_OFFSCREEN;
  }
  if (object.flags.Has(ObjectFlag::Resizeable)) {
    state |= RP_STATE_SYSTEM_SIZEABLE;
  }
  // Objects that are not columns give null here and keep just the visibility and sizeable bits.
  if (RPColumnPart* column = ColumnOf(child)) {
    // Either reason is enough: a protect attribute that evaluates to non-zero, or a tab sequence
    // that keeps the column outside the tab order. An unset attribute is not evaluated.
    const bool protectedNow = (column->protect != nullptr && rpEvalNumAttr(instance, column->protect.get()) != 0) ||
                              column->tabSequence == kTabSequenceOutside;
    // The password bit is read only when the column has the Edit style, whereas the read-only test
    // below is made for every column.
    const bool password = child.slot.kind == ChildKind::Edit && column->HasStyle(EditStyle::Edit) &&
                          (column->editStyle & edit_options::kEditPassword) != 0;
    if (protectedNow || password) {
      state |= RP_STATE_SYSTEM_PROTECTED;
    }
    if (edit_options::ReadOnly(column->editStyle)) {
      state |= RP_STATE_SYSTEM_READONLY;
    }
    const std::u16string item = rpItemEditText(instance, child.row, column->column);
    if (child.slot.kind == ChildKind::CheckBox) {
      // Checked means the item equals the style's "on" value exactly. With "Y" as that value, "Y"
      // is checked while "N", an empty text or anything else is not; without an "on" value the box
      // is never checked.
      const auto& record = column->styleRecord.checkBox;
      if (record != nullptr && record->on && item == *record->on) {
        state |= RP_STATE_SYSTEM_CHECKED;
      }
    } else if (child.slot.kind == ChildKind::Radio) {
      // The item is compared with the entry's data value, while Name shows its display text: for
      // an entry with data "1" and display "Open", the item "1" sets the bit. Each radio child
      // tests only its own option, so two entries with the same data would both report checked.
      const RPCodeTable* table = CodeTableOf(instance, *column);
      if (table != nullptr && static_cast<std::size_t>(child.slot.option) < table->entries.size() &&
          item == table->DataOf(table->entries[static_cast<std::size_t>(child.slot.option)])) {
        state |= RP_STATE_SYSTEM_CHECKED;
      }
    }
  }
  return state;
}

}  // namespace rp::child_answers
