// The control's accessible object and its factory.

#include <algorithm>
#include <cstring>
#include <map>
#include <new>
#include <string>

#include "engine/api/accessible/accessible_objects.h"
#include "engine/api/accessible/accessible_text.h"
#include "engine/api/accessible/window_accessible.h"
#include "engine/api/export_support.h"
#include "engine/api/script_host.h"
#include "engine/control/host_text.h"
#include "engine/core/accessible_events.h"
#include "engine/core/group_record.h"
#include "engine/core/instance_lookup.h"
#include "engine/core/instance_table.h"
#include "engine/data/data_buffer.h"
#include "engine/data/group_break.h"
#include "engine/data/regroup.h"
#include "engine/data/row.h"
#include "engine/data/table_record.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/object_record.h"
#include "platform/accessibility/win_events.h"
#include "platform/window/window_system.h"

// Answers accessibility clients for a whole control window and numbers its parts as children with
// ids from 1. ForChild answers id 0 for the control itself and forwards other ids to the child's
// own object. Refresh lays out the slots band by band, and Child turns an id into a cached object
// made from them, so Refresh has to run before an id is resolved. Links ties an instance handle to
// its accessible object: KF_CreateRecordpaneAccessible fills it, Release empties it, and the focus
// and cell-state hooks search it to raise events.
const RPGuid RP_IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const RPGuid RP_IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const RPGuid RP_IID_IAccessible = {0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
const RPGuid RP_IID_IKF_RP_Accessible = {0x1911C30D, 0x6075, 0x4165, {0xBF, 0xA6, 0x9E, 0x89, 0xFA, 0xF4, 0x84, 0x90}};
const RPGuid RP_IID_IKF_RP_ChildAccessible = {
    0xA254B2EB, 0x4975, 0x4035, {0xA5, 0x5D, 0xC1, 0x2F, 0x94, 0x0C, 0xD0, 0x46}};

namespace rp {

namespace {

using Self = IKF_RP_Accessible;
// Name of the window property that holds the pointer to the control's RPControlData.
constexpr char16_t kControlDataProperty[] = u"CTLDATA";

// Clients hold a pointer to the object's face member, and this cast turns it back into the object.
// That works only while face stays at the very start of RPRecordpaneAccessible.
RPRecordpaneAccessible& Of(Self* self) {
  return *reinterpret_cast<RPRecordpaneAccessible*>(self);
}

// The links of the instances that have an accessible object, by instance handle.
std::map<InstanceHandle, std::shared_ptr<RPAccessibleLink>>& Links() {
  // A function-local static is built on first use, so the map does not depend on the order in
  // which statics of different source files are set up.
  static std::map<InstanceHandle, std::shared_ptr<RPAccessibleLink>> links;
  return links;
}

// Read from the window on each call and not kept, since the block belongs to the window. The
// result is null when the property is not set, which callers have to test.
RPControlData* ControlData(const RPRecordpaneAccessible& object) {
  return reinterpret_cast<RPControlData*>(platform::GetProp(object.window, kControlDataProperty));
}

// The host's text or role of the control's host object; empty or 0 without a host object or context.
std::u16string HostObjectText(const RPRecordpaneAccessible& object, int query) {
  const RPControlData* data = ControlData(object);
  if (data == nullptr || data->hostObject == 0 || data->scriptContext == nullptr) {
    return {};
  }
  return static_cast<RPScriptContext*>(data->scriptContext)
      ->HostObjectText(static_cast<std::uintptr_t>(data->hostObject), query);
}

// Common entry check for the interface methods. A null self gives RP_E_INVALIDARG, and an object
// whose instance is gone gives RP_E_FAIL. Exceptions end here as RP_E_FAIL, because they must not
// cross the interface into a client.
template <class Work>
RPHResult Guard(Self* self, Work&& work) {
  if (self == nullptr) {
    return RP_E_INVALIDARG;
  }
  try {
    RPRecordpaneAccessible& object = Of(self);
    if (object.Instance() == nullptr) {
      return RP_E_FAIL;
    }
    return work(object);
  } catch (...) {
    return RP_E_FAIL;
  }
}

// A question about a child goes to it with its own self value; id 0 runs `own`.
template <class Own, class Pass>
RPHResult ForChild(Self* self, const RPVariant& child, Own&& own, Pass&& pass) {
  return Guard(self, [&](RPRecordpaneAccessible& object) -> RPHResult {
    if (child.vt != RP_VT_I4) {
      return RP_E_INVALIDARG;
    }
    if (child.value.lVal == 0) {
      return own(object);
    }
    // The layout is brought up to date before the id is looked up, since a changed row count or
    // band gives the same id to a different part.
    object.Refresh();
    RPChildAccessible* found = object.Child(child.value.lVal);
    if (found == nullptr) {
      return RP_E_INVALIDARG;
    }
    // The child is asked about itself, not about the id the control knows it by: id 7 here becomes
    // the child's own self value.
    return pass(&found->face, SelfVariant());
  });
}

RPHResult QueryInterface(Self* self, const RPGuid* iid, void** result) {
  return rpQueryAccessible(self, self != nullptr ? &Of(self).references : nullptr, RP_IID_IKF_RP_Accessible, iid,
                           result);
}

// Does not go through Guard, because the object has to be torn down even when its instance no
// longer exists. Only the call that drops the last reference goes on to the teardown; fetch_sub
// returns the old count, so an old count of 1 leaves 0.
std::uint32_t Release(Self* self) {
  if (self == nullptr) {
    return 0;
  }
  RPRecordpaneAccessible* object = &Of(self);
  const std::uint32_t left = object->references.fetch_sub(1) - 1;
  if (left != 0) {
    return left;
  }
  if (object->frame != nullptr) {
    object->frame->lpVtbl->Release(object->frame);
    object->frame = nullptr;
  }
  object->ReleaseChildren();
  // The instance may already be gone, so its flag is cleared only if it can still be reached.
  if (RPInstance* instance = object->Instance(); instance != nullptr && instance->table != nullptr) {
    instance->table->flags.Clear(kAccessibleExists);
  }
  // The host's block is the window's, which may outlive the instance.
  if (platform::IsWindow(object->window)) {
    if (RPControlData* data = ControlData(*object); data != nullptr && data->accessible == self) {
      data->accessible = nullptr;
    }
  }
  // The link is shared with the children made from this object, and clients may still hold some of
  // them. Clearing the pointer first keeps them from reaching the deleted object through it.
  object->link->object = nullptr;
  Links().erase(object->link->instance);
  // Copied out because the destroy event is raised after the object is deleted, when its window
  // field can no longer be read.
  const platform::Hwnd window = object->window;
  delete object;
  rpRaiseAccessibleEvent(window, RP_EVENT_OBJECT_DESTROY, 0);
  return 0;
}

RPHResult GetParent(Self* self, void** parent) {
  if (parent != nullptr) {
    *parent = nullptr;
  }
  return Guard(self, [&](RPRecordpaneAccessible& object) {
    if (parent == nullptr || object.frame == nullptr) {
      return parent == nullptr ? RP_E_INVALIDARG : RP_S_FALSE;
    }
    // The caller receives a reference of its own; the one in object.frame stays with the control
    // until its last Release.
    object.frame->lpVtbl->AddRef(object.frame);
    *parent = object.frame;
    return RP_S_OK;
  });
}

RPHResult GetChildCount(Self* self, std::int32_t* count) {
  return Guard(self, [&](RPRecordpaneAccessible& object) {
    if (count == nullptr) {
      return RP_E_INVALIDARG;
    }
    object.Refresh();
    *count = object.ChildCount();
    return RP_S_OK;
  });
}

RPHResult GetChild(Self* self, RPVariant child, void** result) {
  if (result != nullptr) {
    *result = nullptr;
  }
  return Guard(self, [&](RPRecordpaneAccessible& object) {
    const RPControlData* data = ControlData(object);
    // Id 0 is refused here, unlike in the property calls, because it means the control itself,
    // which is not one of its children. A control without a host object hands out no children by
    // this call.
    if (result == nullptr || child.vt != RP_VT_I4 || child.value.lVal == 0 || data == nullptr ||
        data->hostObject == 0) {
      return RP_E_INVALIDARG;
    }
    object.Refresh();
    RPChildAccessible* found = object.Child(child.value.lVal);
    if (found == nullptr) {
      return RP_E_INVALIDARG;
    }
    // This reference is the caller's. The map of children keeps its own, so the child outlives a
    // new layout for as long as the client holds it.
    found->references.fetch_add(1);
    *result = &found->face;
    return RP_S_OK;
  });
}

RPHResult GetName(Self* self, RPVariant child, RPChar** name) {
  if (name != nullptr) {
    *name = nullptr;
  }
  return ForChild(
      self, child,
      [&](RPRecordpaneAccessible& object) {
        // The text of query 3 wins. Only when it is empty is the text of query 16 used, with its
        // accelerator mark taken out so that it is not read aloud as part of the name.
        std::u16string text = HostObjectText(object, 3);
        if (text.empty()) {
          text = rpWithoutAccelerator(HostObjectText(object, 16));
        }
        return HandText(text, name);
      },
      [&](IKF_RP_ChildAccessible* found, RPVariant own) { return found->lpVtbl->get_accName(found, own, name); });
}

RPHResult GetValue(Self* self, RPVariant child, RPChar** value) {
  if (value != nullptr) {
    *value = nullptr;
  }
  // The control itself has no value, so id 0 gives RP_S_FALSE and leaves the caller's pointer
  // null.
  return ForChild(
      self, child, [](RPRecordpaneAccessible&) { return RP_S_FALSE; },
      [&](IKF_RP_ChildAccessible* found, RPVariant own) {
        // A child's value is read out only for a control the host stands behind.
        const RPControlData* data = ControlData(*reinterpret_cast<RPRecordpaneAccessible*>(self));
        return data != nullptr && data->hostObject != 0 ? found->lpVtbl->get_accValue(found, own, value) : RP_S_FALSE;
      });
}

RPHResult GetDescription(Self* self, RPVariant child, RPChar** text) {
  if (text != nullptr) {
    *text = nullptr;
  }
  return ForChild(
      self, child, [&](RPRecordpaneAccessible& object) { return HandText(HostObjectText(object, 4), text); },
      [&](IKF_RP_ChildAccessible* found, RPVariant own) {
        return found->lpVtbl->get_accDescription(found, own, text);
      });
}

RPHResult GetRole(Self* self, RPVariant child, RPVariant* role) {
  return ForChild(
      self, child,
      [&](RPRecordpaneAccessible& object) {
        const RPControlData* data = ControlData(object);
        std::int32_t answer = 0;
        if (data != nullptr && data->hostObject != 0 && data->scriptContext != nullptr) {
          answer = static_cast<RPScriptContext*>(data->scriptContext)
                       ->HostObjectLong(static_cast<std::uintptr_t>(data->hostObject), 5);
        }
        // An answer of 0 from the host, or no host to ask, falls back to the client-area role, so
        // the control does not report an empty role.
        return HandInteger(answer != 0 ? answer : RP_ROLE_SYSTEM_CLIENT, role);
      },
      [&](IKF_RP_ChildAccessible* found, RPVariant own) { return found->lpVtbl->get_accRole(found, own, role); });
}

RPHResult GetState(Self* self, RPVariant child, RPVariant* state) {
  return ForChild(
      self, child,
      [&](RPRecordpaneAccessible& object) {
        return HandInteger(platform::IsWindowVisible(object.window) ? 0 : RP_STATE_SYSTEM_INVISIBLE, state);
      },
      [&](IKF_RP_ChildAccessible* found, RPVariant own) { return found->lpVtbl->get_accState(found, own, state); });
}

RPHResult GetHelp(Self* self, RPVariant child, RPChar** help) {
  if (help != nullptr) {
    *help = nullptr;
  }
  // There is no help text for the control or its children, but the id is still checked: an unknown
  // child gives RP_E_INVALIDARG instead of RP_S_FALSE.
  return ForChild(
      self, child, [](RPRecordpaneAccessible&) { return RP_S_FALSE; },
      [](IKF_RP_ChildAccessible*, RPVariant) { return RP_S_FALSE; });
}

RPHResult GetHelpTopic(Self* self, RPChar** file, RPVariant child, std::int32_t* topic) {
  if (file != nullptr) {
    *file = nullptr;
  }
  if (topic != nullptr) {
    *topic = 0;
  }
  // Passing null for the text is fine, as GetHelp writes through that pointer only when it is set.
  // The child check and the result are the same as for help text.
  return GetHelp(self, child, nullptr);
}

RPHResult GetShortcut(Self* self, RPVariant child, RPChar** shortcut) {
  if (shortcut != nullptr) {
    *shortcut = nullptr;
  }
  return ForChild(
      self, child,
      [&](RPRecordpaneAccessible& object) {
        const RPControlData* data = ControlData(object);
        const std::u16string text = data != nullptr ? std::u16string(HostText(data->text)) : std::u16string();
        return HandText(rpAcceleratorShortcut(text), shortcut);
      },
      [&](IKF_RP_ChildAccessible* found, RPVariant own) {
        return found->lpVtbl->get_accKeyboardShortcut(found, own, shortcut);
      });
}

RPHResult GetFocusedChild(Self* self, void** child);

RPHResult GetFocus(Self* self, RPVariant* focus) {
  return Guard(self, [&](RPRecordpaneAccessible& object) -> RPHResult {
    if (focus == nullptr) {
      return RP_E_INVALIDARG;
    }
    *focus = RPVariant{};
    const platform::Hwnd focused = platform::GetFocus();
    if (!focused) {
      return RP_S_FALSE;
    }
    // Focus counts when it is on the control's window or on a window inside it, such as an open
    // editor. Elsewhere the answer is an empty variant with RP_S_FALSE.
    if (focused != object.window && !platform::IsChild(object.window, focused)) {
      return RP_S_FALSE;
    }
    // An editor inside the control stands on the current cell, as the control itself does.
    void* child = nullptr;
    if (GetFocusedChild(self, &child) == RP_S_OK) {
      focus->vt = RP_VT_DISPATCH;
      // GetFocusedChild has already added a reference, and it passes to the caller with the
      // variant, so nothing is added or released here.
      focus->value.pdispVal = child;
      return RP_S_OK;
    }
    // The control has the focus but no child does, so the integer 0 names the control itself.
    return HandInteger(0, focus);
  });
}

RPHResult GetSelection(Self* self, RPVariant* children) {
  if (children != nullptr) {
    *children = RPVariant{};
  }
  return self != nullptr ? RP_DISP_E_MEMBERNOTFOUND : RP_E_INVALIDARG;
}

RPHResult GetDefaultAction(Self* self, RPVariant child, RPChar** action) {
  if (action != nullptr) {
    *action = nullptr;
  }
  return ForChild(
      self, child, [](RPRecordpaneAccessible&) { return RP_S_FALSE; },
      [&](IKF_RP_ChildAccessible* found, RPVariant own) {
        return found->lpVtbl->get_accDefaultAction(found, own, action);
      });
}

// The selection flags are ignored and nothing is selected. A known child or the control gives
// RP_S_FALSE, and a bad id is still reported as an error.
RPHResult Select(Self* self, std::int32_t, RPVariant child) {
  return ForChild(
      self, child, [](RPRecordpaneAccessible&) { return RP_S_FALSE; },
      [](IKF_RP_ChildAccessible*, RPVariant) { return RP_S_FALSE; });
}

RPHResult Location(Self* self, std::int32_t* left, std::int32_t* top, std::int32_t* width, std::int32_t* height,
                   RPVariant child) {
  return ForChild(
      self, child,
      [&](RPRecordpaneAccessible& object) {
        // All four pointers are needed before anything is written, so a failing call leaves the
        // caller's values as they were.
        if (left == nullptr || top == nullptr || width == nullptr || height == nullptr ||
            !platform::IsWindow(object.window)) {
          return RP_E_FAIL;
        }
        const platform::Rect rect = platform::GetWindowRect(object.window);
        *left = rect.left;
        *top = rect.top;
        *width = rect.Width();
        *height = rect.Height();
        return RP_S_OK;
      },
      [&](IKF_RP_ChildAccessible* found, RPVariant own) {
        return found->lpVtbl->accLocation(found, left, top, width, height, own);
      });
}

RPHResult Navigate(Self* self, std::int32_t direction, RPVariant start, RPVariant* end) {
  if (end != nullptr) {
    *end = RPVariant{};
  }
  return Guard(self, [&](RPRecordpaneAccessible& object) -> RPHResult {
    if (start.vt != RP_VT_I4) {
      return RP_E_INVALIDARG;
    }
    // Navigation starts from a child only. Starting at the control itself, or having nowhere to
    // put the result, ends with RP_S_FALSE before the layout is touched.
    if (start.value.lVal == 0 || end == nullptr) {
      return RP_S_FALSE;
    }
    object.Refresh();
    return rpNavigateChildren(object, direction, start.value.lVal, *end);
  });
}

RPHResult HitTest(Self* self, std::int32_t x, std::int32_t y, RPVariant* child) {
  return Guard(self, [&](RPRecordpaneAccessible& object) -> RPHResult {
    if (child == nullptr) {
      return RP_E_INVALIDARG;
    }
    *child = RPVariant{};
    const platform::Rect rect = platform::GetWindowRect(object.window);
    // The right and bottom edges are outside the window: for a window from 100 to 300, x = 299 is
    // a hit and x = 300 is not.
    if (x < rect.left || x >= rect.right || y < rect.top || y >= rect.bottom) {
      return RP_S_FALSE;
    }
    object.Refresh();
    if (RPChildAccessible* found = rpChildAtPoint(object, x, y)) {
      found->references.fetch_add(1);
      child->vt = RP_VT_DISPATCH;
      child->value.pdispVal = &found->face;
      return RP_S_OK;
    }
    // The point is inside the window but on no child, so the control answers with id 0.
    return HandInteger(0, child);
  });
}

RPHResult DoDefaultAction(Self* self, RPVariant child) {
  return ForChild(
      self, child, [](RPRecordpaneAccessible&) { return RP_DISP_E_MEMBERNOTFOUND; },
      [](IKF_RP_ChildAccessible* found, RPVariant own) { return found->lpVtbl->accDoDefaultAction(found, own); });
}

RPHResult PutName(Self*, RPVariant, const RPChar*) {
  return RP_E_NOTIMPL;
}
RPHResult PutValue(Self*, RPVariant, const RPChar*) {
  return RP_DISP_E_MEMBERNOTFOUND;
}

RPHResult GetFocusedChild(Self* self, void** child) {
  if (child != nullptr) {
    *child = nullptr;
  }
  return Guard(self, [&](RPRecordpaneAccessible& object) -> RPHResult {
    if (child == nullptr) {
      return RP_E_INVALIDARG;
    }
    object.Refresh();
    RPChildAccessible* found = rpFocusedChild(object);
    if (found == nullptr) {
      return RP_S_FALSE;
    }
    found->references.fetch_add(1);
    *child = &found->face;
    return RP_S_OK;
  });
}

RPHResult ChildFromWindow(Self* self, RPHwnd window, void** child) {
  if (child != nullptr) {
    *child = nullptr;
  }
  return Guard(self, [&](RPRecordpaneAccessible& object) -> RPHResult {
    const platform::Hwnd handle = platform::Hwnd::FromParam(static_cast<std::uintptr_t>(window));
    if (child == nullptr || !platform::IsWindow(handle)) {
      return RP_E_INVALIDARG;
    }
    object.Refresh();
    const platform::Rect rect = platform::GetWindowRect(handle);
    // The edges are passed in the order left, top, right, bottom, in screen coordinates as
    // GetWindowRect gives them.
    const std::int32_t corners[4] = {rect.left, rect.top, rect.right, rect.bottom};
    // The first child in view for which IntersectsRect answers 0 is taken, so a window that covers
    // several children gives the earliest one the search meets.
    RPChildAccessible* found = rpFirstChildInView(object, [&](RPChildAccessible& candidate) {
      return candidate.face.lpVtbl->IntersectsRect(&candidate.face, corners) == 0;
    });
    if (found == nullptr) {
      return RP_S_FALSE;
    }
    found->references.fetch_add(1);
    *child = &found->face;
    return RP_S_OK;
  });
}

RPHResult GetFocusedChildId(Self* self, std::int32_t* id) {
  // The child is fetched only to read its id, so the reference that GetFocusedChild added is
  // released again below, even when the caller passed no place for the id.
  void* child = nullptr;
  const RPHResult found = GetFocusedChild(self, &child);
  if (found != RP_S_OK) {
    return found;
  }
  auto* face = static_cast<IKF_RP_ChildAccessible*>(child);
  if (id != nullptr) {
    face->lpVtbl->GetChildId(face, id);
  }
  face->lpVtbl->Release(face);
  return RP_S_OK;
}

// The table is filled by position, so the shared slots come first and the three control-only
// methods must keep the order of the members of IKF_RP_AccessibleSlots.
const IKF_RP_AccessibleSlots kControlSlots = {RP_ACCESSIBLE_SHARED_SLOTS(RPRecordpaneAccessible, Self), GetFocusedChild,
                                              ChildFromWindow, GetFocusedChildId};

}  // namespace

// Gives up the map's one reference to each child. The map is moved aside first, so that anything
// run by a child's Release finds it empty and not half released.
void RPRecordpaneAccessible::ReleaseChildren() {
  auto made = std::move(children);
  children.clear();
  for (auto& [id, child] : made) {
    child->face.lpVtbl->Release(&child->face);
  }
}

namespace {

// A row being deleted has no detail children; neither has one that is gone since the layout was made.
bool RowBeingDeleted(const RPInstance& instance, std::int32_t row) {
  const RPDataBuffer* primary = instance.table != nullptr ? instance.table->primary.get() : nullptr;
  // The row number is tested before Row(row) is called, so a row past the end counts as being
  // deleted and is never read.
  return primary == nullptr || row >= primary->RowCount() || primary->Row(row)->header.status.Has(RowStatus::Deleted);
}

// Visits the pieces of a row's children in their order, until `visit` answers true: the header slots of each
// group the row opens (outermost first), its detail slots unless the row is being deleted, and the trailer slots
// of each group it closes (innermost first).
template <class Visit>
void ForRowPieces(const RPRecordpaneAccessible& object, const RPInstance& instance, std::int32_t row, Visit&& visit) {
  // Looking up the group break is skipped when no group band has children, since the result could
  // not change which pieces are visited.
  const RPGroupBreak* groups =
      object.groupHeaders.empty() && object.groupTrailers.empty() ? nullptr : rpGroupBreakOf(instance, row);
  const auto levels = static_cast<std::int16_t>(object.groupHeaders.size());
  if (groups != nullptr && groups->firstGroup != kNoGroup) {
    // With three levels and firstGroup 1, the headers of levels 1 and 2 are visited, in that
    // order.
    for (std::int16_t level = groups->firstGroup; level < levels; ++level) {
      if (visit(object.groupHeaders[static_cast<std::size_t>(level)])) {
        return;
      }
    }
  }
  if (!RowBeingDeleted(instance, row) && visit(object.perRow)) {
    return;
  }
  if (groups != nullptr && groups->endingGroup != kNoGroup) {
    // The decrement happens inside the test, so the loop body sees levels - 1 first and
    // endingGroup last. With three levels and endingGroup 1, the trailers of level 2 and then
    // level 1 are visited.
    for (std::int16_t level = levels; level-- > groups->endingGroup;) {
      if (visit(object.groupTrailers[static_cast<std::size_t>(level)])) {
        return;
      }
    }
  }
}

// Counts the row children that come before this row; the slots in `before` are not included. With
// no rowStarts each row has the same number of children, so a product is enough.
std::int32_t RowStart(const RPRecordpaneAccessible& object, std::int32_t row) {
  return object.rowStarts.empty() ? row * static_cast<std::int32_t>(object.perRow.size())
                                  : object.rowStarts[static_cast<std::size_t>(row)];
}

}  // namespace

std::int32_t RPRecordpaneAccessible::FirstDetailId(std::int32_t row) const {
  const RPInstance* instance = Instance();
  if (instance == nullptr || row < 0 || row >= rows || perRow.empty()) {
    return 0;
  }
  // Ids start at 1 and run through `before` first. With 4 slots there, 3 per row and no rowStarts,
  // row 2 starts at 4 + 6 + 1 = 11. Group headers the row opens are added below.
  std::int32_t id = static_cast<std::int32_t>(before.size()) + RowStart(*this, row) + 1;
  bool found = false;
  ForRowPieces(*this, *instance, row, [&](const std::vector<RPChildSlot>& piece) {
    // Comparing addresses identifies the detail piece, which works because ForRowPieces passes the
    // member vectors by reference. A row being deleted never reaches it, and the answer is then 0.
    if (&piece == &perRow) {
      found = true;
      return true;
    }
    id += static_cast<std::int32_t>(piece.size());
    return false;
  });
  return found ? id : 0;
}

RPChildAccessible* RPRecordpaneAccessible::Child(std::int32_t id) {
  RPInstance* instance = Instance();
  if (instance == nullptr || id < 1 || id > ChildCount()) {
    return nullptr;
  }
  // Within one layout an id keeps the same child object; only Refresh, through ReleaseChildren, or
  // the control's teardown empties this map.
  if (const auto found = children.find(id); found != children.end()) {
    return found->second;
  }
  const auto index = static_cast<std::size_t>(id - 1);
  const auto rowChildren = static_cast<std::size_t>(RowChildCount());
  const RPChildSlot* slot = nullptr;
  std::int32_t row = 0;
  if (index < before.size()) {
    slot = &before[index];
  } else if (index < before.size() + rowChildren) {
    const auto inRows = static_cast<std::int32_t>(index - before.size());
    if (rowStarts.empty()) {
      row = inRows / static_cast<std::int32_t>(perRow.size());
    } else {
      // Finds the last row that starts at or before the position. With rowStarts {0, 5, 8, 8, 12}
      // and position 8, upper_bound stops at index 4, which gives row 3; row 2 has no children and
      // is skipped.
      row =
          static_cast<std::int32_t>(std::upper_bound(rowStarts.begin(), rowStarts.end(), inRows) - rowStarts.begin()) -
          1;
    }
    // What remains is the position inside the row. Each piece that is too short takes its size
    // off, until the offset falls within one.
    auto offset = static_cast<std::size_t>(inRows - RowStart(*this, row));
    ForRowPieces(*this, *instance, row, [&](const std::vector<RPChildSlot>& piece) {
      if (offset < piece.size()) {
        slot = &piece[offset];
        return true;
      }
      offset -= piece.size();
      return false;
    });
  } else {
    slot = &after[index - before.size() - rowChildren];
  }
  if (slot == nullptr) {
    return nullptr;  // the rows changed behind the layout
  }
  RPChildAccessible* child = rpMakeChildAccessible(link, window, id, row, *slot);
  children.emplace(id, child);
  return child;
}

void RPRecordpaneAccessible::Refresh() {
  RPInstance* instance = Instance();
  if (instance == nullptr) {
    return;
  }
  const std::int32_t rowCount =
      instance->table != nullptr && instance->table->primary != nullptr ? instance->table->primary->RowCount() : 0;
  // An instance without a table has no flag to consult, so its layout is made anew on every call.
  const bool stale = instance->table == nullptr || instance->table->flags.Has(kChildrenStale);
  if (!stale && rowCount == rows && laidOut) {
    return;
  }
  if (instance->table != nullptr) {
    instance->table->flags.Clear(kChildrenStale);
  }
  // Cached children have to go with the old layout: their ids would otherwise stand for parts that
  // have moved to other numbers.
  ReleaseChildren();
  before.clear();
  perRow.clear();
  after.clear();
  groupHeaders.clear();
  groupTrailers.clear();
  rowStarts.clear();
  rows = rowCount;
  laidOut = true;
  // The order of the calls to this helper fixes the order of the ids: foreground and headers, then
  // the rows, then summary, footer and background. A missing band adds nothing.
  const auto add = [&](RPBandRecord* band, ChildBand code, std::vector<RPChildSlot>& to) {
    if (band != nullptr) {
      for (const auto& object : band->objects) {
        rpAppendChildSlots(*instance, *object, code, to);
      }
    }
  };
  add(instance->foreground.get(), ChildBand::Foreground, before);
  for (const auto& header : instance->headers) {
    add(header.get(), ChildBand::Header, before);
  }
  add(instance->detail.get(), ChildBand::Detail, perRow);
  bool groupChildren = false;
  if (rows > 0) {
    // Both vectors get one entry per group, even an empty one, so that ForRowPieces can index
    // headers and trailers by the same level.
    groupHeaders.resize(instance->groups.size());
    groupTrailers.resize(instance->groups.size());
    for (std::size_t level = 0; level < instance->groups.size(); ++level) {
      add(instance->groups[level]->header.get(), ChildBand::GroupHeader, groupHeaders[level]);
      add(instance->groups[level]->trailer.get(), ChildBand::GroupTrailer, groupTrailers[level]);
      groupChildren = groupChildren || !groupHeaders[level].empty() || !groupTrailers[level].empty();
    }
    // When no group band gives a child, both vectors are emptied again. That spares the group
    // lookup and lets rows without deletions be counted by a product.
    if (!groupChildren) {
      groupHeaders.clear();
      groupTrailers.clear();
    }
  }
  add(instance->summary.get(), ChildBand::Summary, after);
  add(instance->footer.get(), ChildBand::Footer, after);
  add(instance->background.get(), ChildBand::Background, after);
  // Rows of varying children (group bands, rows being deleted) are counted once here, so that an id finds its
  // row by a binary search.
  bool varying = groupChildren;
  // One row being deleted is enough to need the table, so the search stops at the first. If rows
  // have no detail children, deletion changes no count and the search is skipped.
  for (std::int32_t row = 0; !varying && !perRow.empty() && row < rows; ++row) {
    varying = RowBeingDeleted(*instance, row);
  }
  if (varying) {
    // One entry more than there are rows, so the last holds the total. Rows with 5, 3, 0 and 4
    // children give {0, 5, 8, 8, 12}.
    rowStarts.resize(static_cast<std::size_t>(rows) + 1, 0);
    for (std::int32_t row = 0; row < rows; ++row) {
      std::int32_t count = 0;
      ForRowPieces(*this, *instance, row, [&](const std::vector<RPChildSlot>& piece) {
        count += static_cast<std::int32_t>(piece.size());
        return false;
      });
      rowStarts[static_cast<std::size_t>(row) + 1] = rowStarts[static_cast<std::size_t>(row)] + count;
    }
  }
}

namespace {

// The control's accessible object of an instance, its children laid out anew when stale; null when there is none.
RPRecordpaneAccessible* AccessibleOf(RPInstance& instance) {
  const auto found = Links().find(HandleOfInstance(&instance));
  // An entry can be present without an object, for example when creating the object ran out of
  // memory, so both cases are tested.
  if (found == Links().end() || found->second->object == nullptr) {
    return nullptr;
  }
  found->second->object->Refresh();
  return found->second->object;
}

// Raises the focus event for the focused child, or with id 0 for the control when no child has the
// focus. An instance without an accessible object raises nothing.
void FocusChanged(RPInstance& instance) {
  try {
    if (RPRecordpaneAccessible* control = AccessibleOf(instance)) {
      RPChildAccessible* child = rpFocusedChild(*control);
      rpRaiseAccessibleEvent(control->window, RP_EVENT_OBJECT_FOCUS, child != nullptr ? child->id : 0);
    }
  } catch (...) {
    // A notification: nothing to give back.
  }
}

void CellStateChanged(RPInstance& instance, std::int32_t row, std::int16_t column, int option) {
  try {
    RPRecordpaneAccessible* control = AccessibleOf(instance);
    // FirstDetailId gives 0 for a row out of range or being deleted, and a control without an
    // accessible object gives 0 as well, so one test covers them all.
    const std::int32_t first = control != nullptr ? control->FirstDetailId(row) : 0;
    if (first == 0) {
      return;
    }
    for (std::size_t i = 0; i < control->perRow.size(); ++i) {
      const RPChildSlot& slot = control->perRow[i];
      if (slot.object->kind == ObjectKind::Column && slot.object->KindPart<RPColumnPart>().column == column &&
          (option < 0 || slot.option == option)) {
        // A row's detail children have consecutive ids in the order of perRow: with a first id of
        // 11, the slot at index 1 is child 12.
        rpRaiseAccessibleEvent(control->window, RP_EVENT_OBJECT_STATECHANGE, first + static_cast<std::int32_t>(i));
        return;
      }
    }
  } catch (...) {
    // A notification: nothing to give back.
  }
}

// The model tells the accessible objects through these.
[[maybe_unused]] const bool kAccessibleHooksInstalled = [] {
  // Runs while this file's statics are initialised, so no explicit setup call is needed. The
  // constant exists only to trigger it, and its value is not read.
  rpSetAccessibleHooks({.focusChanged = FocusChanged, .cellStateChanged = CellStateChanged});
  return true;
}();

}  // namespace

void rpRaiseAccessibleEvent(platform::Hwnd window, std::uint32_t event, std::int32_t childId) {
  platform::NotifyWinEvent(event, window, RP_OBJID_CLIENT, childId);
}

}  // namespace rp

RP_API RPHResult KF_CreateRecordpaneAccessible(RPHwnd window, IKF_RP_Accessible** accessible) {
  using namespace rp;
  try {
    const platform::Hwnd handle = platform::Hwnd::FromParam(static_cast<std::uintptr_t>(window));
    if (accessible == nullptr || window == 0 || !platform::IsWindow(handle)) {
      return 0;
    }
    RPInstance* instance = rpWindowInstance(handle);
    if (instance == nullptr || !IsLiveInstance(instance)) {
      return 0;
    }
    // Adds an empty entry when the instance has none. The reference stays valid while the Release
    // below erases another object's entry, since a std::map keeps its other elements in place.
    std::shared_ptr<RPAccessibleLink>& link = Links()[HandleOfInstance(instance)];
    RPRecordpaneAccessible* current = link != nullptr ? link->object : nullptr;
    // The caller already holds the object of this instance, so its pointer stays as it is.
    if (*accessible != nullptr && current != nullptr && *accessible == &current->face) {
      return 0;
    }
    if (*accessible != nullptr) {
      // The caller's reference to another object: given back through its own teardown.
      (*accessible)->lpVtbl->Release(*accessible);
      *accessible = nullptr;
    }
    if (current != nullptr) {
      *accessible = &current->face;
      return 0;
    }
    // An entry left without an object is used again; only a new one needs its link made and the
    // handle set, which Release later uses to erase it.
    if (link == nullptr) {
      link = std::make_shared<RPAccessibleLink>();
      link->instance = HandleOfInstance(instance);
    }
    auto* made = new (std::nothrow) RPRecordpaneAccessible();
    if (made == nullptr) {
      return RP_E_OUTOFMEMORY;
    }
    made->face.lpVtbl = &kControlSlots;
    made->link = link;
    made->window = handle;
    // Entered before the layout and the create event, so that a hook called from here on finds the
    // object.
    made->link->object = made;
    made->frame = rpWindowStandardAccessible(handle);
    if (instance->table != nullptr) {
      instance->table->flags.Set(kAccessibleExists);
    }
    made->Refresh();
    *accessible = &made->face;
    // Raised last, when the object is laid out and the caller's pointer is set, so a client that
    // reacts at once meets a finished object.
    rpRaiseAccessibleEvent(handle, RP_EVENT_OBJECT_CREATE, 0);
    return 0;
  } catch (...) {
    return RP_E_OUTOFMEMORY;
  }
}
