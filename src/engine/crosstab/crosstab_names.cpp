/*
 * Derives names, labels and placeholders from the texts of crosstab fields and values, by
 * searching the text and not by parsing it. rpCrosstabIsComplexName is the common gate: a text
 * that fails it gives way to a stock word such as "val" or "@col". RPCrosstabNameSet remembers
 * each name it hands out, so one set has to serve all columns of one crosstab. Only
 * rpCrosstabSourceColumn works on the expression tree, which it checks against the table's column
 * types.
 */
#include "engine/crosstab/crosstab_names.h"

#include <cwctype>

#include "engine/crosstab/crosstab_build.h"
#include "engine/data/table_record.h"
#include "engine/expr/expr_node.h"
#include "engine/expr/expr_tree.h"
#include "runtime/text/label_from_name.h"
#include "runtime/text/text_basics.h"

namespace rp {
namespace {

constexpr std::size_t kMaxComplexLength = 390;
constexpr std::size_t kMaxGeneratedName = 512;
constexpr std::u16string_view kCrosstabEnding = u"for crosstab)";

// The argument of "f(argument for crosstab)" between `start` and the blank before the ending; nothing when the
// text does not end so.
std::optional<std::u16string_view> CrosstabArgument(std::u16string_view value, std::size_t start) {
  // Keeps the subtractions below from wrapping: the ending has 13 characters, so with its blank at
  // least 14 must follow `start`. For "sum(amount for crosstab)" with `start` 4, the size is 24,
  // `at` is 11 and the result is the 6 characters "amount".
  if (value.size() < start + kCrosstabEnding.size() + 1) {
    return std::nullopt;
  }
  const std::size_t at = value.size() - kCrosstabEnding.size();
  if (!runtime::shEqualsKeyword(value.substr(at), kCrosstabEnding) || value[at - 1] != u' ') {
    return std::nullopt;
  }
  return value.substr(start, at - 1 - start);
}

bool StartsWith(std::u16string_view text, std::u16string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

bool rpCrosstabIsComplexName(std::u16string_view text) {
  if (text.empty() || text.size() > kMaxComplexLength || !std::iswalpha(static_cast<wint_t>(text.front()))) {
    return true;
  }
  // A blank is not in this set, so "unit price" passes as plain; a caller that needs one word cuts
  // the text itself, as rpCrosstabValueName does.
  return text.find_first_of(u"(+)*-/:%='\"") != std::u16string_view::npos;
}

std::u16string rpCrosstabValueName(std::u16string_view value) {
  const std::size_t open = value.find(u'(');
  if (open == std::u16string_view::npos) {
    return rpCrosstabIsComplexName(value) ? u"val" : std::u16string(value);
  }
  std::size_t start = open + 1;
  while (start < value.size() && value[start] == u' ') {
    ++start;
  }
  const std::optional<std::u16string_view> argument = CrosstabArgument(value, start);
  if (!argument || rpCrosstabIsComplexName(*argument)) {
    return u"val";
  }
  return std::u16string(argument->substr(0, argument->find(u' ')));
}

std::u16string rpCrosstabValueLabel(const std::u16string* given, std::u16string_view value) {
  if (given != nullptr) {
    return *given;
  }
  const std::size_t open = value.find(u'(');
  if (open == std::u16string_view::npos) {
    return u" ";
  }
  const std::optional<std::u16string_view> argument = CrosstabArgument(value, open + 1);
  // The argument is kept whole here, blanks included, while the column name stops at the first
  // blank.
  const std::u16string_view shown = argument && !rpCrosstabIsComplexName(*argument) ? *argument : u"val";
  std::u16string label(value.substr(0, open));
  label += u" of ";
  label += shown;
  return runtime::shLabelFromName(label);
}

std::u16string_view rpCrosstabFunctionName(std::u16string_view value) {
  return value.substr(0, value.find(u'('));
}

bool rpCrosstabIsAggregateValue(std::u16string_view value) {
  // The shortest call with an argument, "sum(a)", has 6 characters; "sum()" has 5 and is turned
  // down.
  if (value.size() < 6) {
    return false;
  }
  for (const std::u16string_view prefix : {u"sum(", u"max(", u"min(", u"count(", u"avg("}) {
    if (StartsWith(value, prefix)) {
      return true;
    }
  }
  return false;
}

std::u16string rpCrosstabTotalFunction(std::u16string_view value) {
  const std::u16string_view function = rpCrosstabFunctionName(value);
  return function == u"count" ? u"sum" : std::u16string(function);
}

std::u16string rpCrosstabPlaceholder(std::u16string_view field) {
  return rpCrosstabIsComplexName(field) ? u"@col" : u"@" + std::u16string(field);
}

std::u16string rpCrosstabComputationsList(const std::vector<std::u16string>& values) {
  bool any = false;
  std::u16string list;
  for (const std::u16string& value : values) {
    const bool aggregate = rpCrosstabIsAggregateValue(value);
    any = any || aggregate;
    list += u'"';
    list += aggregate ? std::u16string(rpCrosstabFunctionName(value)) : u"none";
    list += u"\" ";
  }
  // A sum followed by a plain value gives "sum" "none", each quoted and followed by a blank, the
  // last one too. Without an aggregate the collected "none" entries are dropped.
  return any ? list : u"\"\"";
}

bool RPCrosstabNameSet::Taken(std::u16string_view name) const {
  const std::u16string folded = runtime::shLowerKeyword(name);
  for (const std::u16string& taken : folded_) {
    if (taken == folded) {
      return true;
    }
  }
  return false;
}

std::u16string RPCrosstabNameSet::Take(std::u16string_view base, std::u16string_view fallback) {
  // The size plus one must stay below 512, so the longest base used has 510 characters. The length
  // of `fallback` is not checked: callers must pass a short one.
  std::u16string_view stem = base.size() + 1 < kMaxGeneratedName ? base : fallback;
  std::u16string name(stem);
  for (int n = 1; Taken(name); ++n) {
    const std::string suffix = "_" + std::to_string(n);
    if (stem.size() + suffix.size() + 1 >= kMaxGeneratedName) {
      // The count runs on after the switch: a taken base of 509 characters has no room for "_1"
      // (509 + 2 + 1 = 512), so the next try is the fallback with "_1".
      stem = fallback;
    }
    name.assign(stem);
    name.append(suffix.begin(), suffix.end());
  }
  folded_.push_back(runtime::shLowerKeyword(name));
  return name;
}

std::int16_t rpCrosstabSourceColumn(const RPTableRecord& table, const RPAttrValue& field) {
  if (StartsWith(field.source, u"count(")) {
    return 0;
  }
  std::vector<const RPExprNode*> references;
  rpExprCollectColumnRefs(references, field.expression ? field.expression.get() : &field);
  const ColumnType kind = rpCrosstabRootType(field.opcode);
  for (const RPExprNode* reference : references) {
    const int column = reference->column;
    // Slot 0 is no source column and ColumnCount() includes it: a count of 4 allows columns 1 to
    // 3.
    if (column < 1 || column >= table.ColumnCount()) {
      continue;
    }
    const ColumnType type = table.columns[static_cast<std::size_t>(column)].type;
    const bool numeric = type == ColumnType::Decimal || type == ColumnType::Real || type == ColumnType::Long ||
                         type == ColumnType::ULong;
    // For a numeric expression that tests a Char column and adds up a Long one, the Char reference
    // is passed over and the Long column is returned.
    if (type == kind || (kind == ColumnType::Number && numeric)) {
      return static_cast<std::int16_t>(column);
    }
  }
  return 0;
}

}  // namespace rp
