#pragma once
// The mouse-pointer attribute: a pointer name ("HYPERLINK!", "SizeWE!" ...) or the name of a cursor file,
// evaluated for the current row.

#include <string>

#include "engine/expr/expr_node.h"
#include "platform/window/window_system.h"

namespace rp {

struct RPInstance;

// What the pointer attribute asks for: a standard cursor, the engine's own hyperlink cursor, a cursor file for the
// host to load, or the class cursor of the control window.
struct RPPointerChoice {
  enum class Kind { ClassCursor, System, Hyperlink, File } kind = Kind::ClassCursor;
  platform::SystemCursor cursor = platform::SystemCursor::None;  // System
  std::u16string file;                                           // File
  friend bool operator==(const RPPointerChoice&, const RPPointerChoice&) = default;
};

// The cursor code of a pointer name, compared without regard to case: 1 "ARROW!" to 15 "HYPERLINK!"; 0 for a name
// that is not a pointer name (a cursor file).
int rpMousePointerCode(std::u16string_view name);

// Evaluates a pointer holder (43; null: the class cursor). The name is the expression's text or the constant text;
// no name gives the class cursor. A holder without expression has its evaluate flag cleared.
RPPointerChoice rpEvalMousePointer(RPInstance& instance, RPAttrValue* holder);

}  // namespace rp
