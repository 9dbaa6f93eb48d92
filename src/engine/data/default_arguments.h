#pragma once
// A retrieve statement with a harmless literal of each argument's type in place of every ":name" reference, for
// tools that must run or analyse the statement before real argument values exist.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rp {
namespace runtime {
struct SqlDialect;
}

// One argument as a tool names it: its name and its type code (1, 2 and 11, 12 numbers; 3, 4 strings; 5, 6
// date-times; 7, 8 dates; 9, 10 times).
struct RPDefaultArgument {
  std::u16string name;
  int type = 0;
};

struct RPDefaultedStatement {
  // Nothing when a reference names no argument (or there are no arguments), or an argument's type is unknown.
  std::optional<std::u16string> text;
  // The first argument the statement does not use; -1 when it uses all (or there are none); -2 on failure.
  std::int16_t unusedArgument = -2;
};

// Replaces every ":name" reference (":" and a letter, then letters, digits, "_" and "$"; outside '...' and
// /* ... */; the name compared without regard to case) by the default literal of the first argument of that name:
// 0 for numbers, '0' for strings, the dialect's literal of 1990-07-14 00:00:00 for dates and times. A "TOP 0"
// after SELECT becomes "TOP 1", so that a default of no rows asks for one.
RPDefaultedStatement rpDefaultArgs(std::u16string_view statement, const runtime::SqlDialect& dialect,
                                   const std::vector<RPDefaultArgument>* arguments);

}  // namespace rp
