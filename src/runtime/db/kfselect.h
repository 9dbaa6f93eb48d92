#pragma once
// The structured query syntax ("KFSELECT(...)") and its translation into SQL. docs/kfselect.md describes the form.

#include <string>
#include <string_view>

#include "runtime/db/sql_dialect.h"

namespace rp::runtime {

struct KfSelectResult {
  std::u16string sql;
  std::u16string error;  // empty on success
};

// Translates a structured statement into one SELECT; names are written in the dialect's identifier form.
KfSelectResult ConvertKfSelect(std::u16string_view statement, const SqlDialect& dialect);

}  // namespace rp::runtime
