#include "engine/expr/mouse_pointer.h"

#include <array>

#include "engine/expr/attr_eval.h"
#include "runtime/settings/profile.h"
#include "runtime/text/text_basics.h"

namespace rp {

namespace {

struct PointerName {
  std::u16string_view name;
  int code;
  platform::SystemCursor cursor;
};

using platform::SystemCursor;
constexpr int kHyperlinkCode = 15;

constexpr std::array<PointerName, 16> kPointerNames = {{
    {u"APPSTARTING!", 13, SystemCursor::AppStarting},
    {u"ARROW!", 1, SystemCursor::Arrow},
    {u"BEAM!", 2, SystemCursor::IBeam},
    {u"CROSS!", 4, SystemCursor::Cross},
    {u"HELP!", 14, SystemCursor::Help},
    {u"HOURGLASS!", 3, SystemCursor::Wait},
    {u"HYPERLINK!", kHyperlinkCode, SystemCursor::Hand},
    {u"IBEAM!", 2, SystemCursor::IBeam},
    {u"ICON!", 7, SystemCursor::Arrow},
    {u"NO!", 12, SystemCursor::No},
    {u"SIZE!", 6, SystemCursor::SizeAll},
    {u"SIZENESW!", 9, SystemCursor::SizeNESW},
    {u"SIZENS!", 11, SystemCursor::SizeNS},
    {u"SIZENWSE!", 8, SystemCursor::SizeNWSE},
    {u"SIZEWE!", 10, SystemCursor::SizeWE},
    {u"UPARROW!", 5, SystemCursor::UpArrow},
}};

const PointerName* Find(std::u16string_view name) {
  for (const PointerName& entry : kPointerNames)
    if (runtime::shEqualsKeyword(entry.name, name)) return &entry;
  return nullptr;
}

}  // namespace

int rpMousePointerCode(std::u16string_view name) {
  const PointerName* entry = Find(name);
  return entry != nullptr ? entry->code : 0;
}

RPPointerChoice rpEvalMousePointer(RPInstance& instance, RPAttrValue* holder) {
  RPPointerChoice choice;
  if (holder == nullptr) return choice;
  const TextRef name = rpEvalStrAttr(instance, holder);
  if (name.IsNull() || name.Length() == 0) return choice;
  if (const PointerName* entry = Find(name.View())) {
    choice.kind = entry->code == kHyperlinkCode ? RPPointerChoice::Kind::Hyperlink : RPPointerChoice::Kind::System;
    choice.cursor = entry->cursor;
    return choice;
  }
  // Any other name is a cursor file, which the layout's pointer loads and shows (the class cursor when it cannot).
  choice.kind = RPPointerChoice::Kind::File;
  choice.file = std::u16string(name.View());
  return choice;
}

}  // namespace rp
