/*
 * Keeps the data attached to a window: its window words, properties, text and control id, with the
 * table of atoms that names properties. Words, properties and ids are read and written directly in
 * the Window record, and an unknown handle gives 0, false or an empty result. Text goes through
 * messages instead, so a window's own procedure can supply or handle it. Property calls by name
 * first turn the name into an atom, then use the overload by atom. The atom table is one for all
 * windows and is reached only on the owner thread.
 */
#include "platform/window/window_system.h"

#include <algorithm>
#include <cstring>

#include "platform/window/owner_thread.h"
#include "platform/window/window_state.h"
#include "runtime/text/text_basics.h"

namespace rp::platform {

using namespace detail;  // NOLINT(google-build-using-namespace): the window system's inside

std::intptr_t GetWindowLongPtr(Hwnd hwnd, int index) {
  const Window* w = Find(hwnd);
  if (!w) {
    return 0;
  }
  switch (index) {
    case 0:
      return w->extra;
    case GWLP_USERDATA:
      return w->userData;
    case GWL_STYLE:
      return static_cast<std::intptr_t>(w->style);
    case GWL_EXSTYLE:
      return static_cast<std::intptr_t>(w->exStyle);
    case GWLP_ID:
      return w->id;
    default:
      return 0;
  }
}

// Returns the previous value, so 0 can mean an old value of 0, an unknown window or an unknown
// index. Only the field changes here: nothing is repainted and no message is sent.
std::intptr_t SetWindowLongPtr(Hwnd hwnd, int index, std::intptr_t value) {
  Window* w = Find(hwnd);
  if (!w) {
    return 0;
  }
  // Generic because the fields differ in type; the old value is widened to intptr_t before it is
  // overwritten.
  auto swap = [&](auto& field, auto v) {
    const auto old = static_cast<std::intptr_t>(field);
    field = v;
    return old;
  };
  switch (index) {
    case 0:
      return swap(w->extra, value);
    case GWLP_USERDATA:
      return swap(w->userData, value);
    case GWL_STYLE:
      // WS_CHILD decides where the window lives in the tree: it cannot be switched here.
      return swap(w->style, (static_cast<std::uint32_t>(value) & ~WS_CHILD) | (w->style & WS_CHILD));
    case GWL_EXSTYLE:
      return swap(w->exStyle, static_cast<std::uint32_t>(value));
    case GWLP_ID:
      return swap(w->id, value);
    default:
      return 0;
  }
}

std::uint16_t AddAtom(std::u16string_view name) {
  if (name.empty() || !OnOwnerThread()) {
    return 0;
  }
  // A name such as "#123" is the number itself and takes no place in the table. Numbers from
  // 0xC000 (49152) up are refused, since they belong to named atoms.
  if (name[0] == u'#') {
    unsigned value = 0;
    for (char16_t c : name.substr(1)) {
      // Stopping once the value has passed 0xFFFF keeps a long row of digits from overflowing.
      if (c < u'0' || c > u'9' || value > 0xFFFF) {
        return 0;
      }
      value = value * 10 + (c - u'0');
    }
    return value < 0xC000 ? static_cast<std::uint16_t>(value) : 0;
  }
  // A name already in the table gives its existing atom, so adding it twice is harmless.
  if (std::uint16_t atom = FindAtom(name)) {
    return atom;
  }
  auto& atoms = GetState().atoms;
  // The last atom handed out is 0xC000 + 0x3FFE = 0xFFFE, which still fits in 16 bits.
  if (atoms.size() >= 0x3FFF) {
    return 0;
  }
  atoms.emplace_back(name);
  // An atom is its position in the table plus 0xC000, so the entries must keep their order: the
  // third name is 0xC002.
  return static_cast<std::uint16_t>(0xC000 + atoms.size() - 1);
}

std::uint16_t FindAtom(std::u16string_view name) {
  if (!OnOwnerThread()) {
    return 0;
  }
  const auto& atoms = GetState().atoms;
  for (std::size_t i = 0; i < atoms.size(); ++i) {
    if (runtime::shEqualsKeyword(atoms[i], name)) {
      return static_cast<std::uint16_t>(0xC000 + i);
    }
  }
  return 0;
}

std::u16string GetAtomName(std::uint16_t atom) {
  if (!OnOwnerThread()) {
    return {};
  }
  const auto& atoms = GetState().atoms;
  if (atom >= 0xC000 && atom - 0xC000u < atoms.size()) {
    return atoms[atom - 0xC000u];
  }
  return {};
}

bool SetProp(Hwnd hwnd, std::uint16_t atom, std::intptr_t value) {
  Window* w = Find(hwnd);
  // Atom 0 is the failure value of AddAtom and FindAtom, so it cannot be a key.
  if (!w || atom == 0) {
    return false;
  }
  for (auto& [key, v] : w->properties) {
    if (key == atom) {
      v = value;
      return true;
    }
  }
  w->properties.emplace_back(atom, value);
  return true;
}

bool SetProp(Hwnd hwnd, std::u16string_view name, std::intptr_t value) {
  // The window is checked first, so a bad handle does not add a name to the table.
  return IsWindow(hwnd) && SetProp(hwnd, AddAtom(name), value);
}

// A property stored as 0 looks the same as one that is not there.
std::intptr_t GetProp(Hwnd hwnd, std::uint16_t atom) {
  const Window* w = Find(hwnd);
  if (!w) {
    return 0;
  }
  for (const auto& [key, v] : w->properties) {
    if (key == atom) {
      return v;
    }
  }
  return 0;
}

std::intptr_t GetProp(Hwnd hwnd, std::u16string_view name) {
  // Uses FindAtom, not AddAtom, so that asking for a name does not add it to the table.
  const std::uint16_t atom = FindAtom(name);
  return atom ? GetProp(hwnd, atom) : 0;
}

std::intptr_t RemoveProp(Hwnd hwnd, std::uint16_t atom) {
  Window* w = Find(hwnd);
  if (!w) {
    return 0;
  }
  for (auto it = w->properties.begin(); it != w->properties.end(); ++it) {
    if (it->first == atom) {
      const std::intptr_t value = it->second;
      w->properties.erase(it);
      return value;
    }
  }
  return 0;
}

std::intptr_t RemoveProp(Hwnd hwnd, std::u16string_view name) {
  const std::uint16_t atom = FindAtom(name);
  return atom ? RemoveProp(hwnd, atom) : 0;
}

bool SetWindowText(Hwnd hwnd, std::u16string_view text) {
  // A view need not end in a zero, but WM_SETTEXT expects a terminated string. The copy lives
  // until the send returns.
  const std::u16string copy(text);
  return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LParam>(copy.c_str())) != 0;
}

std::u16string GetWindowText(Hwnd hwnd) {
  const LResult length = SendMessage(hwnd, WM_GETTEXTLENGTH);
  if (length <= 0) {
    return {};
  }
  // One more character than the length, because WM_GETTEXT also writes the terminator.
  std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
  const LResult copied = SendMessage(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LParam>(text.data()));
  // The window's procedure may return any number, so it is held between 0 and the length before
  // the string is cut to it.
  text.resize(static_cast<std::size_t>(std::clamp<LResult>(copied, 0, length)));
  return text;
}

int GetDlgCtrlID(Hwnd hwnd) {
  const Window* w = Find(hwnd);
  return w && w->IsChild() ? static_cast<int>(w->id) : 0;
}

// Looks at direct children only, from the top of the stacking order down; if several share the id,
// the topmost is returned.
Hwnd GetDlgItem(Hwnd parent, int id) {
  const Window* p = Find(parent);
  if (!p) {
    return Hwnd();
  }
  for (Hwnd child : p->children) {
    if (const Window* c = Find(child); c && c->id == id) {
      return child;
    }
  }
  return Hwnd();
}

}  // namespace rp::platform
