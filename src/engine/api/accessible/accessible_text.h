#pragma once
// What the accessible objects share: handing texts and values to the client, the accelerator marker, and the
// searches among the children.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/api/accessible/accessible_objects.h"

namespace rp {

// QueryInterface of an accessible object whose own interface is `own`: the object itself, with a reference added,
// for IUnknown, IDispatch, IAccessible and `own`; E_NOINTERFACE and null for any other.
RPHResult rpQueryAccessible(void* self, std::atomic<std::uint32_t>* references, const RPGuid& own, const RPGuid* iid,
                            void** result);

// The IDispatch slots, which no accessible object implements: E_NOTIMPL, and no type information.
template <class Self>
RPHResult rpNoTypeInfo(Self*, std::uint32_t, std::uint32_t, void** info) {
  if (info != nullptr) {
    *info = nullptr;
  }
  return RP_E_NOTIMPL;
}
template <class Self>
RPHResult rpNoIDsOfNames(Self*, const RPGuid*, RPChar**, std::uint32_t, std::uint32_t, std::int32_t*) {
  return RP_E_NOTIMPL;
}
template <class Self>
RPHResult rpNoInvoke(Self*, std::int32_t, const RPGuid*, std::uint32_t, std::uint16_t, void*, RPVariant*, void*,
                     std::uint32_t*) {
  return RP_E_NOTIMPL;
}

// AddRef of an accessible object whose slot table pointer comes first: the reference count after it.
template <class Object, class Self>
std::uint32_t rpAddRef(Self* self) {
  return self != nullptr ? reinterpret_cast<Object*>(self)->references.fetch_add(1) + 1 : 0;
}

// GetTypeInfoCount: no type information (0); E_NOTIMPL, E_INVALIDARG without an object.
template <class Self>
RPHResult rpNoTypeInfoCount(Self* self, std::uint32_t* count) {
  if (count != nullptr) {
    *count = 0;
  }
  return self != nullptr ? RP_E_NOTIMPL : RP_E_INVALIDARG;
}

// The 28 slots that the control's object and its children share with IAccessible, in slot order: each file names
// its own functions so, and its object type is `Object`.
#define RP_ACCESSIBLE_SHARED_SLOTS(Object, Self)                                                                      \
  QueryInterface, rpAddRef<Object, Self>, Release, rpNoTypeInfoCount<Self>, rpNoTypeInfo<Self>, rpNoIDsOfNames<Self>, \
      rpNoInvoke<Self>, GetParent, GetChildCount, GetChild, GetName, GetValue, GetDescription, GetRole, GetState,     \
      GetHelp, GetHelpTopic, GetShortcut, GetFocus, GetSelection, GetDefaultAction, Select, Location, Navigate,       \
      HitTest, DoDefaultAction, PutName, PutValue

// A text for the client (freed with rpStgFree): S_OK, or S_FALSE and null for an empty text.
RPHResult HandText(std::u16string_view text, RPChar** to);
// A VT_I4 value: S_OK; E_INVALIDARG for a null out value.
RPHResult HandInteger(std::int32_t value, RPVariant* to);
// The value that names an object itself: VT_I4 0.
RPVariant SelfVariant();

// A text with exactly one "&" followed by a character: the text without it; else the text unchanged.
std::u16string rpWithoutAccelerator(std::u16string_view text);
// "Alt+" and the character after that single marker; empty when the text has none.
std::u16string rpAcceleratorShortcut(std::u16string_view text);

// The column child of the current cell; null when there is none.
RPChildAccessible* rpFocusedChild(RPRecordpaneAccessible& control);
// The first child, in id order, that `accepts`, of those that can be in view: the children before and after the
// rows, and those of the rows on screen. Null when none does.
RPChildAccessible* rpFirstChildInView(RPRecordpaneAccessible& control,
                                      const std::function<bool(RPChildAccessible&)>& accepts);
// The first child whose location holds the screen point; null when none does.
RPChildAccessible* rpChildAtPoint(RPRecordpaneAccessible& control, std::int32_t x, std::int32_t y);
// Moves from the child `start` among the column children by tab sequence (next, previous, first, last child).
RPHResult rpNavigateChildren(RPRecordpaneAccessible& control, std::int32_t direction, std::int32_t start,
                             RPVariant& end);

}  // namespace rp
