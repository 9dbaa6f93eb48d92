// The children of a control's accessible object: one per object (and row, for detail objects), answering by kind.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/api/accessible/accessible_objects.h"
#include "engine/api/accessible/accessible_text.h"
#include "engine/api/accessible/child_answers.h"
#include "engine/control/recordpane_ctrl.h"
#include "engine/core/recordpane.h"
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
#include "engine/layout/rows_on_screen.h"
#include "engine/paint/paint_service.h"
#include "engine/paint/screen_renderer.h"
#include "platform/window/window_system.h"

namespace rp {

namespace {

using namespace child_answers;
using child_answers::State;

using Self = IKF_RP_ChildAccessible;

RPChildAccessible& Of(Self* self) {
  return *reinterpret_cast<RPChildAccessible*>(self);
}

// The instance's evaluation row switched to the child's row for the scope.
class EvaluationRow {
 public:
  EvaluationRow(RPInstance& instance, std::int32_t row) : instance_(instance), saved_(instance.evaluationRow) {
    instance.evaluationRow = row;
  }
  ~EvaluationRow() { instance_.evaluationRow = saved_; }
  EvaluationRow(const EvaluationRow&) = delete;
  EvaluationRow& operator=(const EvaluationRow&) = delete;

 private:
  RPInstance& instance_;
  std::int32_t saved_;
};

template <class Work>
RPHResult Guard(Self* self, Work&& work) {
  if (self == nullptr) {
    return RP_E_INVALIDARG;
  }
  try {
    RPChildAccessible& child = Of(self);
    // Entered: a default action may destroy the control, and the instance then stays until this call returns.
    InstanceEntry entry(child.Instance());
    RPInstance* instance = entry.Instance();
    if (instance == nullptr) {
      return RP_E_FAIL;
    }
    EvaluationRow row(*instance, child.row);
    return work(child, *instance);
  } catch (...) {
    return RP_E_FAIL;
  }
}

RPHResult QueryInterface(Self* self, const RPGuid* iid, void** result) {
  return rpQueryAccessible(self, self != nullptr ? &Of(self).references : nullptr, RP_IID_IKF_RP_ChildAccessible, iid,
                           result);
}

std::uint32_t Release(Self* self) {
  if (self == nullptr) {
    return 0;
  }
  RPChildAccessible* child = &Of(self);
  const std::uint32_t left = child->references.fetch_sub(1) - 1;
  if (left == 0) {
    const platform::Hwnd window = child->window;
    const std::int32_t id = child->id;
    delete child;
    rpRaiseAccessibleEvent(window, RP_EVENT_OBJECT_DESTROY, id);
  }
  return left;
}

RPHResult GetParent(Self* self, void** parent) {
  if (parent != nullptr) {
    *parent = nullptr;
  }
  return Guard(self, [&](RPChildAccessible& child, RPInstance&) {
    auto* control = static_cast<RPRecordpaneAccessible*>(child.link->object);
    if (parent == nullptr || control == nullptr) {
      return RP_E_FAIL;
    }
    control->references.fetch_add(1);
    *parent = &control->face;
    return RP_S_OK;
  });
}

RPHResult GetChildCount(Self* self, std::int32_t* count) {
  return Guard(self, [&](RPChildAccessible& child, RPInstance& instance) {
    if (count == nullptr) {
      return RP_E_INVALIDARG;
    }
    *count = 0;
    if (child.slot.kind != ChildKind::ComboBox && child.slot.kind != ChildKind::Ddrp) {
      return RP_S_OK;
    }
    *count = SubItemCount(child, instance);
    return *count != 0 ? RP_S_OK : RP_S_FALSE;
  });
}

RPHResult GetChild(Self* self, RPVariant, void** result) {
  if (result != nullptr) {
    *result = nullptr;
  }
  return Guard(self, [](RPChildAccessible&, RPInstance&) { return RP_S_FALSE; });
}

// A text question of a kind that refuses sub-items: the general child answers S_FALSE for them, the others
// E_INVALIDARG.
RPHResult SubItemAnswer(const RPChildAccessible& child, const RPVariant& argument) {
  if (argument.vt != RP_VT_I4) {
    return RP_E_INVALIDARG;
  }
  return child.slot.kind == ChildKind::General ? RP_S_FALSE : RP_E_INVALIDARG;
}

RPHResult GetName(Self* self, RPVariant argument, RPChar** name) {
  if (name != nullptr) {
    *name = nullptr;
  }
  return Guard(self, [&](RPChildAccessible& child, RPInstance& instance) {
    if (const std::int32_t item = SubItemOf(child, instance, argument)) {
      return HandText(SubItemName(child, instance, item), name);
    }
    return IsSelf(argument) ? HandText(Name(child, instance), name) : SubItemAnswer(child, argument);
  });
}

RPHResult GetValue(Self* self, RPVariant argument, RPChar** value) {
  if (value != nullptr) {
    *value = nullptr;
  }
  return Guard(self, [&](RPChildAccessible& child, RPInstance& instance) -> RPHResult {
    if (!IsSelf(argument)) {
      return SubItemAnswer(child, argument);
    }
    RPObjectRecord& object = *child.slot.object;
    switch (child.slot.kind) {
      case ChildKind::Edit: {
        RPColumnPart& column = *ColumnOf(child);
        // A password is never read out.
        if (column.HasStyle(EditStyle::Edit) && (column.editStyle & edit_options::kEditPassword) != 0) {
          return RP_S_FALSE;
        }
        return HandText(rpGetGobItemText(instance, child.row, object), value);
      }
      case ChildKind::Compute: {
        auto& part = object.KindPart<RPComputePart>();
        return HandText(rpEvalToDisplayText(instance, part.format.get(), part.expression.get()), value);
      }
      case ChildKind::Text: {
        const RPAttrValue* text = object.KindPart<RPTextPart>().text.get();
        return HandText(text != nullptr ? rpWithoutAccelerator(rpEvalToText(instance, text)) : u"", value);
      }
      default:
        return RP_S_FALSE;
    }
  });
}

RPHResult GetDescription(Self* self, RPVariant argument, RPChar** text) {
  if (text != nullptr) {
    *text = nullptr;
  }
  return Guard(self, [&](RPChildAccessible& child, RPInstance& instance) -> RPHResult {
    if (!IsSelf(argument)) {
      return SubItemAnswer(child, argument);
    }
    return child.slot.kind == ChildKind::General ? RP_S_FALSE : HandText(AccessibleDescription(child, instance), text);
  });
}

RPHResult GetRole(Self* self, RPVariant argument, RPVariant* role) {
  return Guard(self, [&](RPChildAccessible& child, RPInstance& instance) -> RPHResult {
    if (role == nullptr || argument.vt != RP_VT_I4) {
      return RP_E_INVALIDARG;
    }
    *role = RPVariant{};
    if (SubItemOf(child, instance, argument) != 0) {
      return HandInteger(RP_ROLE_SYSTEM_LISTITEM, role);
    }
    const std::int32_t own = child.slot.kind == ChildKind::General ? 0 : AccessibleRole(child);
    const std::int32_t answer = own != 0 ? own : RoleByKind(child);
    return answer != 0 ? HandInteger(answer, role) : RP_S_FALSE;
  });
}

RPHResult GetState(Self* self, RPVariant argument, RPVariant* state) {
  return Guard(self, [&](RPChildAccessible& child, RPInstance& instance) -> RPHResult {
    if (state == nullptr || argument.vt != RP_VT_I4) {
      return RP_E_INVALIDARG;
    }
    if (const std::int32_t item = SubItemOf(child, instance, argument)) {
      return HandInteger(SubItemState(child, instance, item), state);
    }
    return HandInteger(State(child, instance), state);
  });
}

RPHResult GetHelp(Self* self, RPVariant, RPChar** help) {
  if (help != nullptr) {
    *help = nullptr;
  }
  return Guard(self, [](RPChildAccessible&, RPInstance&) { return RP_S_FALSE; });
}

RPHResult GetHelpTopic(Self* self, RPChar** file, RPVariant, std::int32_t* topic) {
  if (file != nullptr) {
    *file = nullptr;
  }
  if (topic != nullptr) {
    *topic = 0;
  }
  return Guard(self, [](RPChildAccessible&, RPInstance&) { return RP_S_FALSE; });
}

RPHResult GetShortcut(Self* self, RPVariant argument, RPChar** shortcut) {
  if (shortcut != nullptr) {
    *shortcut = nullptr;
  }
  return Guard(self, [&](RPChildAccessible& child, RPInstance& instance) -> RPHResult {
    if (!IsSelf(argument)) {
      return SubItemAnswer(child, argument);
    }
    RPObjectRecord& object = *child.slot.object;
    switch (child.slot.kind) {
      case ChildKind::Button: {
        const RPAttrValue* text = object.KindPart<RPButtonPart>().text.get();
        return HandText(text != nullptr ? rpAcceleratorShortcut(rpEvalToText(instance, text)) : u"", shortcut);
      }
      case ChildKind::CheckBox: {
        const auto& record = ColumnOf(child)->styleRecord.checkBox;
        return HandText(record != nullptr && record->text ? rpAcceleratorShortcut(*record->text) : u"", shortcut);
      }
      case ChildKind::Radio: {
        const RPCodeTable* table = CodeTableOf(instance, *ColumnOf(child));
        const bool has = table != nullptr && static_cast<std::size_t>(child.slot.option) < table->entries.size();
        return HandText(
            has ? rpAcceleratorShortcut(table->entries[static_cast<std::size_t>(child.slot.option)].display) : u"",
            shortcut);
      }
      default:
        if (const RPColumnPart* column = ColumnOf(child); column != nullptr && column->accelerator != 0) {
          return HandText(u"Alt+" + std::u16string(1, column->accelerator), shortcut);
        }
        return RP_S_FALSE;
    }
  });
}

RPHResult GetFocus(Self* self, RPVariant* focus) {
  return Guard(self, [&](RPChildAccessible& child, RPInstance&) -> RPHResult {
    if (focus == nullptr) {
      return RP_E_INVALIDARG;
    }
    *focus = RPVariant{};
    if (ColumnOf(child) != nullptr && child.face.lpVtbl->IsCell(&child.face, child.row, ColumnOf(child)->column) == 0) {
      const bool checkedEntry =
          child.slot.kind != ChildKind::Radio || (State(child, *child.Instance()) & RP_STATE_SYSTEM_CHECKED) != 0;
      RPInstance& instance = *child.Instance();
      if (checkedEntry && instance.table != nullptr && instance.table->currentRow == child.row &&
          instance.table->currentColumn == ColumnOf(child)->column) {
        return HandInteger(0, focus);
      }
    }
    return RP_S_OK;
  });
}

RPHResult GetSelection(Self* self, RPVariant* children) {
  if (children != nullptr) {
    *children = RPVariant{};
  }
  return Guard(self, [&](RPChildAccessible& child, RPInstance&) {
    return child.slot.kind == ChildKind::Text ? RP_S_OK : RP_S_FALSE;
  });
}

RPHResult GetDefaultAction(Self* self, RPVariant argument, RPChar** action) {
  if (action != nullptr) {
    *action = nullptr;
  }
  return Guard(self, [&](RPChildAccessible& child, RPInstance& instance) -> RPHResult {
    if (SubItemOf(child, instance, argument) != 0) {
      return HandText(u"Select", action);
    }
    if (!IsSelf(argument)) {
      return SubItemAnswer(child, argument);
    }
    switch (child.slot.kind) {
      case ChildKind::Button:
        return HandText(u"Press", action);
      case ChildKind::ComboBox:
      case ChildKind::Ddrp: {
        return HandText(ListShown(child, instance) ? u"Close" : u"Open", action);
      }
      case ChildKind::CheckBox:
        return HandText((State(child, instance) & RP_STATE_SYSTEM_CHECKED) != 0 ? u"Uncheck" : u"Check", action);
      case ChildKind::Radio:
        return HandText(u"Check", action);
      default:
        return RP_S_FALSE;
    }
  });
}

RPHResult Select(Self* self, std::int32_t, RPVariant) {
  return Guard(self, [](RPChildAccessible&, RPInstance&) { return RP_S_FALSE; });
}

RPHResult Location(Self* self, std::int32_t* left, std::int32_t* top, std::int32_t* width, std::int32_t* height,
                   RPVariant argument) {
  return Guard(self, [&](RPChildAccessible& child, RPInstance& instance) -> RPHResult {
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr || argument.vt != RP_VT_I4) {
      return RP_E_INVALIDARG;
    }
    platform::Rect rect;
    if (!ScreenRect(child, instance, rect)) {
      return RP_S_FALSE;
    }
    *left = rect.left;
    *top = rect.top;
    *width = rect.Width();
    *height = rect.Height();
    return RP_S_OK;
  });
}

RPHResult Navigate(Self* self, std::int32_t direction, RPVariant start, RPVariant* end) {
  if (end != nullptr) {
    *end = RPVariant{};
  }
  return Guard(self, [&](RPChildAccessible& child, RPInstance&) -> RPHResult {
    if (!IsSelf(start) || end == nullptr) {
      return RP_S_FALSE;
    }
    auto* control = static_cast<RPRecordpaneAccessible*>(child.link->object);
    if (control == nullptr) {
      return RP_E_FAIL;
    }
    // Next and previous move from this child among its siblings; first and last child go with the start as it
    // came, so that a child, which has no children, names none.
    RPVariant from = start;
    if (direction != RP_NAVDIR_FIRSTCHILD && direction != RP_NAVDIR_LASTCHILD) {
      from.value.lVal = child.id;
    }
    return control->face.lpVtbl->accNavigate(&control->face, direction, from, end);
  });
}

RPHResult HitTest(Self* self, std::int32_t x, std::int32_t y, RPVariant* result) {
  return Guard(self, [&](RPChildAccessible& child, RPInstance&) -> RPHResult {
    if (result == nullptr) {
      return RP_E_INVALIDARG;
    }
    *result = RPVariant{};
    return child.face.lpVtbl->ContainsPoint(&child.face, x, y) == 0 ? HandInteger(0, result) : RP_S_FALSE;
  });
}

RPHResult DoDefaultAction(Self* self, RPVariant argument) {
  return Guard(self, [&](RPChildAccessible& child, RPInstance& instance) -> RPHResult {
    switch (child.slot.kind) {
      case ChildKind::CheckBox:
      case ChildKind::Radio: {
        if (!IsSelf(argument)) {
          return RP_E_INVALIDARG;
        }
        RPColumnPart* column = ColumnOf(child);
        RPPaintService* paint = instance.presentation != nullptr ? instance.presentation->PaintService() : nullptr;
        if (paint == nullptr || instance.table == nullptr || column->column < 1 ||
            static_cast<std::size_t>(column->column) >= instance.table->columns.size()) {
          return RP_E_FAIL;
        }
        const InstanceHandle handle = HandleOfInstance(&instance);
        {
          ChildCell cell(instance, child);
          if (child.slot.kind == ChildKind::CheckBox) {
            paint->ToggleCheckBox(-1, -1);
          } else {
            paint->SelectRadioButton(-3, child.slot.option);
          }
        }
        if (ResolveInstance(handle) != nullptr) {
          rpRaiseAccessibleEvent(child.window, RP_EVENT_OBJECT_STATECHANGE, child.id);
        }
        return RP_S_OK;
      }
      case ChildKind::Button:
        if (!IsSelf(argument)) {
          return RP_E_INVALIDARG;
        }
        return PressButton(child, instance);
      case ChildKind::ComboBox:
      case ChildKind::Ddrp:
        return DropDownAction(child, instance, argument);
      default:
        return RP_DISP_E_MEMBERNOTFOUND;
    }
  });
}

RPHResult PutName(Self*, RPVariant, const RPChar*) {
  return RP_DISP_E_MEMBERNOTFOUND;
}
RPHResult PutValue(Self*, RPVariant, const RPChar*) {
  return RP_DISP_E_MEMBERNOTFOUND;
}

RPHResult GetChildId(Self* self, std::int32_t* id) {
  return Guard(self, [&](RPChildAccessible& child, RPInstance&) {
    if (id == nullptr) {
      return RP_E_INVALIDARG;
    }
    *id = child.id;
    return RP_S_OK;
  });
}

RPHResult GetObjectRecord(Self* self, void** object) {
  return Guard(self, [&](RPChildAccessible& child, RPInstance&) {
    if (object == nullptr) {
      return RP_E_INVALIDARG;
    }
    *object = child.slot.object;
    return RP_S_OK;
  });
}

RPHResult GetRow(Self* self, std::int32_t* row) {
  return Guard(self, [&](RPChildAccessible& child, RPInstance&) {
    if (row == nullptr) {
      return RP_E_INVALIDARG;
    }
    *row = child.row;
    return RP_S_OK;
  });
}

// The three tests answer 0 for yes, 1 for no (and for a disconnected child).
std::int32_t IntersectsRect(Self* self, const std::int32_t* screen) {
  std::int32_t answer = 1;
  Guard(self, [&](RPChildAccessible& child, RPInstance& instance) {
    platform::Rect rect;
    if (screen != nullptr && ScreenRect(child, instance, rect)) {
      answer =
          rect.left < screen[2] && screen[0] < rect.right && rect.top < screen[3] && screen[1] < rect.bottom ? 0 : 1;
    }
    return RP_S_OK;
  });
  return answer;
}

std::int32_t IsCell(Self* self, std::int32_t row, std::int32_t column) {
  std::int32_t answer = 1;
  Guard(self, [&](RPChildAccessible& child, RPInstance&) {
    const RPColumnPart* part = ColumnOf(child);
    answer =
        part != nullptr && child.slot.band == ChildBand::Detail && child.row == row && part->column == column ? 0 : 1;
    return RP_S_OK;
  });
  return answer;
}

std::int32_t ContainsPoint(Self* self, std::int32_t x, std::int32_t y) {
  std::int32_t answer = 1;
  Guard(self, [&](RPChildAccessible& child, RPInstance& instance) {
    platform::Rect rect;
    if (ScreenRect(child, instance, rect)) {
      answer = x >= rect.left && x <= rect.right && y >= rect.top && y <= rect.bottom ? 0 : 1;
    }
    return RP_S_OK;
  });
  return answer;
}

std::int32_t IsOutsideView(Self* self) {
  std::int32_t answer = 0;
  Guard(self, [&](RPChildAccessible& child, RPInstance& instance) {
    platform::Rect rect;
    if (ScreenRect(child, instance, rect)) {
      // The header bands cover the top of the window and the footer its bottom, but for their own objects.
      platform::Rect view = platform::GetWindowRect(child.window);
      if (!instance.headers.empty() && child.slot.band != ChildBand::Header) {
        view.top += rpSumHeaderHeights(instance);
      }
      if (instance.footer != nullptr && child.slot.band != ChildBand::Footer) {
        view.bottom -= rpBandHeightPixels(instance, instance.footer.get());
      }
      answer = rect.right <= view.left || rect.left >= view.right || rect.bottom <= view.top || rect.top >= view.bottom
                   ? 1
                   : 0;
    }
    return RP_S_OK;
  });
  return answer;
}

const IKF_RP_ChildAccessibleSlots kChildSlots = {RP_ACCESSIBLE_SHARED_SLOTS(RPChildAccessible, Self),
                                                 GetChildId,
                                                 GetObjectRecord,
                                                 GetRow,
                                                 IntersectsRect,
                                                 IsCell,
                                                 ContainsPoint,
                                                 IsOutsideView};

ChildKind ColumnKind(const RPColumnPart& column) {
  const std::uint32_t style = edit_options::Style(column.editStyle);
  if ((style & (edit_options::kEdit | edit_options::kEditMask | edit_options::kInkEdit)) != 0) {
    return ChildKind::Edit;
  }
  if ((style & edit_options::kDdlb) != 0) {
    return ChildKind::ComboBox;
  }
  if ((style & edit_options::kCheckBox) != 0) {
    return ChildKind::CheckBox;
  }
  if ((style & edit_options::kRadioButtons) != 0) {
    return ChildKind::Radio;
  }
  if ((style & edit_options::kDdrp) != 0) {
    return ChildKind::Ddrp;
  }
  return ChildKind::Column;
}

}  // namespace

void rpAppendChildSlots(RPInstance& instance, RPObjectRecord& object, ChildBand band, std::vector<RPChildSlot>& to) {
  RPChildSlot slot{&object, band, ChildKind::General, 0};
  switch (object.kind) {
    case ObjectKind::Line:
    case ObjectKind::Rectangle:
    case ObjectKind::RoundRectangle:
    case ObjectKind::Ellipse:
    case ObjectKind::InkPicture:
      return;
    case ObjectKind::Compute:
      slot.kind = ChildKind::Compute;
      break;
    case ObjectKind::Text:
      slot.kind = ChildKind::Text;
      break;
    case ObjectKind::Button:
      slot.kind = ChildKind::Button;
      break;
    case ObjectKind::Column: {
      const RPColumnPart& column = object.KindPart<RPColumnPart>();
      slot.kind = ColumnKind(column);
      if (slot.kind == ChildKind::Column) {
        return;  // rich text or no style: no child
      }
      if (slot.kind == ChildKind::Radio) {
        const RPCodeTable* table = CodeTableOf(instance, column);
        const std::size_t entries = table != nullptr ? table->entries.size() : 0;
        for (std::size_t entry = 0; entry < entries; ++entry) {
          slot.option = static_cast<std::int16_t>(entry);
          to.push_back(slot);
        }
        return;
      }
      break;
    }
    default:
      break;
  }
  to.push_back(slot);
}

RPChildAccessible* rpMakeChildAccessible(const std::shared_ptr<RPAccessibleLink>& link, platform::Hwnd window,
                                         std::int32_t id, std::int32_t row, const RPChildSlot& slot) {
  auto* child = new RPChildAccessible();
  child->face.lpVtbl = &kChildSlots;
  child->link = link;
  child->window = window;
  child->id = id;
  child->row = row;
  child->slot = slot;
  rpRaiseAccessibleEvent(window, RP_EVENT_OBJECT_CREATE, id);
  return child;
}

}  // namespace rp
