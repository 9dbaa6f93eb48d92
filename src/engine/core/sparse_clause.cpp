// The "sparse(" clause (the columns whose repeated values are suppressed) and the "combine(" clause, which is
// accepted and ignored.

#include "engine/core/clause_parsers.h"
#include "engine/core/compile_context.h"
#include "engine/core/instance.h"
#include "engine/core/keyword_table.h"
#include "engine/core/syntax_reader.h"

namespace rp {
namespace {

constexpr RPKeywordEntry kSparseEntries[] = {{u"NAMES", 0}};
constexpr auto kSparseWords = rpKeywordTable(kSparseEntries);

}  // namespace

int rpParseSparseClause(RPCompileContext& context) {
  std::optional<std::u16string> names;
  while (auto word = rpSyntaxReadWord(context)) {
    if (rpKeywordLookup(*word, kSparseWords) != 0 || !rpSyntaxExpectEquals(context)) {
      return 1;
    }
    auto text = rpSyntaxReadString(context);
    if (!text) {
      return 1;
    }
    names = std::move(text);
  }
  if (!names) {
    return 1;
  }
  context.instance->sparseNames = std::move(*names);
  context.instance->sparseColumns.clear();  // resolved from the names when they are used
  return 0;
}

int rpParseCombineClause(RPCompileContext& /*context*/) {
  return 0;
}

}  // namespace rp
