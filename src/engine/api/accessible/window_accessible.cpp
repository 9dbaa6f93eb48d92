// The standard accessible object of a window: the window's frame, answering its text, role, state, location and
// parent. It has no children of its own; the control's object stands beside it and names it as its parent.

#include "engine/api/accessible/window_accessible.h"

#include <atomic>
#include <new>

#include "engine/api/accessible/accessible_text.h"
#include "platform/window/window_system.h"

namespace rp {

namespace {

// Answers a client's questions about a window's frame through kWindowSlots, a table of plain
// functions in the order of COM's IAccessible. rpWindowStandardAccessible makes the object, points
// it at the table and hands out its one reference; Release deletes it with the last. The query
// slots run through Guard, which refuses a null object and a window that is gone, and questions
// about the frame itself go on through ForSelf. The object stores just the window handle, so name,
// state, location and parent are asked of the window system at each call.
struct RPWindowAccessible {
  RPAccessible face;  // first: the client's pointer is this object's address
  std::atomic<std::uint32_t> references{1};
  platform::Hwnd window;
};

using Self = RPAccessible;

// Valid only for a non-null pointer that rpWindowStandardAccessible handed out, so callers test
// for null first.
RPWindowAccessible& Of(Self* self) {
  return *reinterpret_cast<RPWindowAccessible*>(self);
}

// Runs `work` for a window that still exists; E_FAIL once it was destroyed.
template <class Work>
RPHResult Guard(Self* self, Work&& work) {
  if (self == nullptr) {
    return RP_E_INVALIDARG;
  }
  // The client calls in through a table of C functions, so an exception must end here; it is
  // answered like a destroyed window.
  try {
    RPWindowAccessible& object = Of(self);
    // Checked on each call because a client may hold its reference longer than the window lives.
    if (!platform::IsWindow(object.window)) {
      return RP_E_FAIL;
    }
    return work(object);
  } catch (...) {
    return RP_E_FAIL;
  }
}

// A question about the frame itself: the child argument must be VT_I4 0.
template <class Work>
RPHResult ForSelf(Self* self, const RPVariant& child, Work&& work) {
  return Guard(self, [&](RPWindowAccessible& object) -> RPHResult {
    // The type is tested before lVal is read, as another type would keep something else in the
    // value. This runs inside Guard, so a destroyed window answers E_FAIL even when the child is
    // wrong too.
    if (child.vt != RP_VT_I4 || child.value.lVal != 0) {
      return RP_E_INVALIDARG;
    }
    return work(object);
  });
}

// Does not pass through Guard: identity and reference counting must go on working after the window
// is destroyed.
RPHResult QueryInterface(Self* self, const RPGuid* iid, void** result) {
  // The frame answers IAccessible under its own id as well: it has no interface of its own beyond it.
  return rpQueryAccessible(self, self != nullptr ? &Of(self).references : nullptr, RP_IID_IAccessible, iid, result);
}

std::uint32_t Release(Self* self) {
  if (self == nullptr) {
    return 0;
  }
  // fetch_sub gives the count before the subtraction, so a count of 2 leaves 1 and a count of 1
  // leaves 0. The result is kept in a local because the object may be gone by the return.
  const std::uint32_t left = Of(self).references.fetch_sub(1) - 1;
  if (left == 0) {
    delete &Of(self);
  }
  return left;
}

// The result is cleared before Guard runs, so that each failure leaves the client a null pointer
// and not an old value.
RPHResult GetParent(Self* self, void** parent) {
  if (parent != nullptr) {
    *parent = nullptr;
  }
  return Guard(self, [&](RPWindowAccessible& object) -> RPHResult {
    if (parent == nullptr) {
      return RP_E_INVALIDARG;
    }
    // A top-level window stands on the desktop, which has no object here.
    const platform::Hwnd above = platform::GetParent(object.window);
    if (!above) {
      return RP_S_FALSE;
    }
    *parent = rpWindowStandardAccessible(above);
    // The new parent object carries one reference, which passes to the client. A null here can
    // also mean that the parent window vanished after it was looked up.
    return *parent != nullptr ? RP_S_OK : RP_E_OUTOFMEMORY;
  });
}

RPHResult GetChildCount(Self* self, std::int32_t* count) {
  return Guard(self, [&](RPWindowAccessible&) {
    if (count == nullptr) {
      return RP_E_INVALIDARG;
    }
    *count = 0;
    return RP_S_OK;
  });
}

// With a child count of 0 no child argument can be right, so a live window refuses them all.
RPHResult GetChild(Self* self, RPVariant, void** result) {
  if (result != nullptr) {
    *result = nullptr;
  }
  return Guard(self, [](RPWindowAccessible&) { return RP_E_INVALIDARG; });
}

RPHResult GetName(Self* self, RPVariant child, RPChar** name) {
  if (name != nullptr) {
    *name = nullptr;
  }
  return ForSelf(self, child,
                 [&](RPWindowAccessible& object) { return HandText(platform::GetWindowText(object.window), name); });
}

// The texts a frame has none of.
RPHResult NoText(Self* self, RPVariant child, RPChar** text) {
  // Cleared even when the child is refused. The S_FALSE that follows tells "no such text" apart
  // from an error.
  if (text != nullptr) {
    *text = nullptr;
  }
  return ForSelf(self, child, [](RPWindowAccessible&) { return RP_S_FALSE; });
}

RPHResult GetRole(Self* self, RPVariant child, RPVariant* role) {
  return ForSelf(self, child, [&](RPWindowAccessible&) { return HandInteger(RP_ROLE_SYSTEM_WINDOW, role); });
}

RPHResult GetState(Self* self, RPVariant child, RPVariant* state) {
  return ForSelf(self, child, [&](RPWindowAccessible& object) {
    return HandInteger(platform::IsWindowVisible(object.window) ? 0 : RP_STATE_SYSTEM_INVISIBLE, state);
  });
}

// The slot takes its arguments in another order than NoText, so it cannot stand in the table as
// NoText itself and forwards instead.
RPHResult GetHelpTopic(Self* self, RPChar** file, RPVariant child, std::int32_t* topic) {
  if (topic != nullptr) {
    *topic = 0;
  }
  return NoText(self, child, file);
}

RPHResult GetFocus(Self* self, RPVariant* focus) {
  return Guard(self, [&](RPWindowAccessible& object) -> RPHResult {
    if (focus == nullptr) {
      return RP_E_INVALIDARG;
    }
    *focus = RPVariant{};
    const platform::Hwnd focused = platform::GetFocus();
    // Focus in a window inside this one counts as the frame's own, since the frame has no children
    // to name. The answer is then integer 0, the frame itself; otherwise the variant stays empty.
    if (focused && (focused == object.window || platform::IsChild(object.window, focused))) {
      return HandInteger(0, focus);
    }
    return RP_S_FALSE;
  });
}

RPHResult GetSelection(Self* self, RPVariant* children) {
  if (children != nullptr) {
    *children = RPVariant{};
  }
  return Guard(self, [](RPWindowAccessible&) { return RP_S_FALSE; });
}

RPHResult Select(Self* self, std::int32_t, RPVariant child) {
  return ForSelf(self, child, [](RPWindowAccessible&) { return RP_S_FALSE; });
}

RPHResult Location(Self* self, std::int32_t* left, std::int32_t* top, std::int32_t* width, std::int32_t* height,
                   RPVariant child) {
  return ForSelf(self, child, [&](RPWindowAccessible& object) {
    // All four are tested before any is written, so a refused call leaves no half-filled
    // rectangle.
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) {
      return RP_E_INVALIDARG;
    }
    const platform::Rect rect = platform::GetWindowRect(object.window);
    *left = rect.left;
    *top = rect.top;
    *width = rect.Width();
    *height = rect.Height();
    return RP_S_OK;
  });
}

RPHResult Navigate(Self* self, std::int32_t, RPVariant start, RPVariant* end) {
  if (end != nullptr) {
    *end = RPVariant{};
  }
  return ForSelf(self, start, [](RPWindowAccessible&) { return RP_S_FALSE; });
}

RPHResult HitTest(Self* self, std::int32_t x, std::int32_t y, RPVariant* child) {
  return Guard(self, [&](RPWindowAccessible& object) -> RPHResult {
    if (child == nullptr) {
      return RP_E_INVALIDARG;
    }
    *child = RPVariant{};
    const platform::Rect rect = platform::GetWindowRect(object.window);
    // The right and bottom edges lie outside: with left 100 and right 300, x = 299 hits and x =
    // 300 does not.
    if (x < rect.left || x >= rect.right || y < rect.top || y >= rect.bottom) {
      return RP_S_FALSE;
    }
    return HandInteger(0, child);
  });
}

RPHResult DoDefaultAction(Self* self, RPVariant child) {
  return ForSelf(self, child, [](RPWindowAccessible&) { return RP_DISP_E_MEMBERNOTFOUND; });
}

// The two writers look at none of their arguments, so their answer is the same for a destroyed
// window.
RPHResult PutName(Self*, RPVariant, const RPChar*) {
  return RP_E_NOTIMPL;
}
RPHResult PutValue(Self*, RPVariant, const RPChar*) {
  return RP_DISP_E_MEMBERNOTFOUND;
}

// Filled by position, so the order must match RPAccessibleSlots. NoText stands for value,
// description, help, keyboard shortcut and default action, whose slots share one signature;
// swapping two of them with another such slot would still compile.
const RPAccessibleSlots kWindowSlots = {QueryInterface,
                                        rpAddRef<RPWindowAccessible, Self>,
                                        Release,
                                        rpNoTypeInfoCount<Self>,
                                        rpNoTypeInfo<Self>,
                                        rpNoIDsOfNames<Self>,
                                        rpNoInvoke<Self>,
                                        GetParent,
                                        GetChildCount,
                                        GetChild,
                                        GetName,
                                        NoText,
                                        NoText,
                                        GetRole,
                                        GetState,
                                        NoText,
                                        GetHelpTopic,
                                        NoText,
                                        GetFocus,
                                        GetSelection,
                                        NoText,
                                        Select,
                                        Location,
                                        Navigate,
                                        HitTest,
                                        DoDefaultAction,
                                        PutName,
                                        PutValue};

}  // namespace

RPAccessible* rpWindowStandardAccessible(platform::Hwnd window) {
  if (!platform::IsWindow(window)) {
    return nullptr;
  }
  // The nothrow form turns lack of memory into null, which GetParent reports as E_OUTOFMEMORY. The
  // count starts at 1, so the caller owns the object without a further AddRef.
  auto* made = new (std::nothrow) RPWindowAccessible();
  if (made == nullptr) {
    return nullptr;
  }
  made->face.lpVtbl = &kWindowSlots;
  made->window = window;
  return &made->face;
}

}  // namespace rp
