#include "engine/core/name_generation.h"

#include <fmt/format.h>

#include <cassert>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/expr/expr_context.h"
#include "engine/expr/text_case.h"
#include "engine/gobs/object_record.h"
#include "platform/window/clock.h"
#include "runtime/text/text_basics.h"

namespace rp {
namespace {

bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

bool IsNameChar(char16_t c) {
  return rpIsLetter(c) || IsDigit(c) || c == u'_' || c == u'$';
}

std::u16string_view AfterLastDot(std::u16string_view text) {
  const std::size_t dot = text.rfind(u'.');
  return dot == std::u16string_view::npos ? text : text.substr(dot + 1);
}

std::optional<std::u16string> Suffixed(std::u16string name, bool addT, int index, int count) {
  if (addT) {
    name += u"_t";
  }
  if (count != 1 && index >= 0) {
    name += runtime::shWiden(fmt::format("_{}", static_cast<std::int64_t>(index) + 1));
  }
  return rpMakeColumnName(name);
}

// "<prefix>_" and the number with at least four digits; a sign comes before the digits, not in their place.
std::u16string Numbered(std::string_view prefix, std::int16_t number) {
  const int value = number;
  return runtime::shWiden(fmt::format("{}_{}{:04d}", prefix, value < 0 ? "-" : "", value < 0 ? -value : value));
}

}  // namespace

bool rpIsValidColumnName(std::u16string_view name) {
  if (name.empty() || name.size() > kMaxColumnNameLength || !rpIsLetter(name.front()) ||
      runtime::shEqualsExprName(name, u"column")) {
    return false;
  }
  for (char16_t c : name) {
    if (!IsNameChar(c)) return false;
  }
  return true;
}

std::optional<std::u16string> rpMakeColumnName(std::u16string_view text) {
  std::u16string name(text.substr(0, kMaxColumnNameLength));
  if (!name.empty() && !rpIsLetter(name.front())) {
    name.front() = u'c';
  }
  if (runtime::shEqualsExprName(name, u"column")) {
    name += u"_c";
  }
  for (char16_t& c : name) {
    if (!IsNameChar(c)) c = u'_';
  }
  if (!rpIsValidColumnName(name)) {
    return std::nullopt;
  }
  return runtime::shLowerExprName(name);
}

std::optional<std::u16string> rpGenXTableName(bool addT, int index, int count, const std::u16string* base,
                                              std::int16_t number) {
  return Suffixed(base != nullptr ? *base : Numbered("column", number), addT, index, count);
}

std::optional<std::u16string> rpGenTableName(bool addT, int index, int count, const RPSelectColumn& column,
                                             std::int16_t namingMode, std::int16_t number) {
  std::u16string name;
  if (column.isExpression && !column.fromSource) {
    name = Numbered("compute", number);
  } else if (!column.name) {
    name = Numbered("column", number);
  } else if (namingMode < 2) {
    name = AfterLastDot(*column.name);
  } else {
    name = column.tableName;
    if (!name.empty()) {
      name += u'_';
    }
    name += AfterLastDot(*column.name);
  }
  return Suffixed(std::move(name), addT, index, count);
}

std::optional<std::u16string> rpGenUniqueSuffixedName(std::u16string_view base,
                                                      const std::function<bool(std::u16string_view)>& isTaken,
                                                      bool addT) {
  std::u16string stem = runtime::shLowerExprName(base.substr(0, kMaxColumnNameLength));  // name tables key lower-case
  for (std::uint64_t n = 1;; ++n) {
    std::u16string name = stem + runtime::shWiden(addT ? fmt::format("_{}_t", n) : fmt::format("_{}", n));
    if (name.size() > kMaxColumnNameLength) {
      if (stem.size() <= 2) {
        return std::nullopt;
      }
      stem.pop_back();
      n = 0;
      continue;
    }
    if (!isTaken(name)) {
      return name;
    }
  }
}

std::u16string rpGenUniqueObjectName(RPInstance& instance, RPObjectRecord* record, std::uint32_t* counter) {
  std::uint32_t number = counter != nullptr ? *counter : platform::GetTickCount();
  const RPExprContext& names = instance.exprContext ? *instance.exprContext : rpBuildExprContext(instance);
  auto taken = [&](std::u16string_view name) {
    if (instance.presentation && instance.presentation->LookupRecord(name) != nullptr) return true;
    return names.FindColumn(name) != 0;
  };
  std::u16string name = runtime::shWiden(fmt::format("obj_{}", number));
  while (taken(name)) {
    ++number;
    name = runtime::shWiden(fmt::format("obj_{}", number));
  }
  if (record != nullptr) {
    record->name = name;
    if (instance.presentation) {
      instance.presentation->RebuildNameTables();
    }
  }
  if (counter != nullptr) {
    *counter = number + 1;
  }
  return name;
}

const std::u16string& rpEnsureColumnName(RPInstance& instance, int column) {
  assert(instance.table != nullptr && column > 0 && column < instance.table->ColumnCount() &&
         "a data column of the instance's table");
  RPColumnDef& def = instance.table->columns[static_cast<std::size_t>(column)];
  if (def.name.empty()) {
    def.name = rpGenUniqueObjectName(instance, nullptr, nullptr);
    if (instance.exprContext) {
      instance.exprContext->columnNames[def.name] = column;
    }
  }
  return def.name;
}

}  // namespace rp
