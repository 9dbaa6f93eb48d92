#pragma once
// The check of a filter text typed into the filter dialog or handed to the information door.

#include <string_view>

#include "engine/expr/expr_parser.h"

namespace rp {

struct RPInstance;
struct RPTableRecord;

// True when `text` is a true/false expression over the table's columns (with the instance's object names and the
// table's retrieval arguments) without aggregate functions; else false with the reason in `error`.
[[nodiscard]] bool rpVerifyFilterText(RPInstance& instance, RPTableRecord& table, std::u16string_view text,
                                      RPExprError& error);

}  // namespace rp
