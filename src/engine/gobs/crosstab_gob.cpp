/*
 * Reads and writes the definition that a crosstab is calculated from, and finds that definition
 * among the objects of an instance's foreground band. Finishing a clause strips its three lists
 * down to their text, so binding the values list has an effect only once the list has been
 * compiled again. The lookup prefers an object marked crosstab-only and falls back on the first
 * crosstab object. Source names are kept as one text, and are split and checked anew at each
 * request.
 */
#include "engine/gobs/crosstab_gob.h"

#include "engine/expr/opcode.h"

#include <array>

#include "engine/core/clause_parsers.h"
#include "engine/core/compile_context.h"
#include "engine/core/instance.h"
#include "engine/core/keyword_table.h"
#include "engine/core/syntax_output.h"
#include "engine/core/visitor.h"
#include "engine/expr/aggregate_list.h"
#include "engine/expr/expr_tree.h"
#include "runtime/text/text_basics.h"

namespace rp {

namespace {

using P = RPCrosstabPart;
using namespace gob_rows;

// BAND is read but not written from this table, because WriteSyntax puts out a fixed band.
constexpr std::array<GobRow, 9> kRows = {{
    kAccessibleDescription<P>,
    kAccessibleName<P>,
    kAccessibleRole<P>,
    {.keyword = u"BAND", .read = GobRead::Band, .written = false, .answers = false},
    {.keyword = u"COLUMNS", .slot = &rpOwnSlot<&P::columns>, .valueKind = 182},
    {.keyword = u"CROSSTABONLY",
     .read = GobRead::YesNoOption,
     .number = &rpOwnNumber<&P::crosstabOnly>,
     .answers = false},
    {.keyword = u"ROWS", .slot = &rpOwnSlot<&P::rows>, .valueKind = 182},
    {.keyword = u"SOURCENAMES", .read = GobRead::Text, .text = &rpOwnText<&P::sourceNames>, .answers = false},
    {.keyword = u"VALUES", .slot = &rpOwnSlot<&P::values>, .valueKind = 182},
}};
constexpr auto kNames = rpGobNames<9>(kRows);

// A list names the columns of the crosstab's source, which only a calculation has: it keeps its text, and the
// calculation compiles it against the source table.
void KeepListText(AttrRef& list) {
  // An absent list stays null. Otherwise a fresh value takes over the source text alone, as both
  // `source` and `text`; compiled children stay behind with the old value, which is not altered
  // and so remains usable for any other owner.
  if (list == nullptr) return;
  auto kept = std::make_shared<RPAttrValue>(op::kExpressionList);
  kept->source = list->source;
  kept->text = list->source;
  list = std::move(kept);
}

// Accepts every clause, even one without lists. The dynamic setting is copied now because it is
// the context's value at this moment that counts.
int FinishClause(RPCompileContext& context, RPObjectRecord& record, RPBandRecord*& /*band*/) {
  P& part = record.KindPart<P>();
  part.dynamic = context.dynamicCrosstab;
  for (AttrRef* list : {&part.columns, &part.rows, &part.values}) KeepListText(*list);
  return 0;
}

std::int32_t NoExtent(RPCompileContext& /*context*/, RPObjectRecord& /*record*/) {
  return 0;
}

// Each UTF-16 unit from 0x80 up counts as a letter, so accented letters pass, and so do both
// halves of a surrogate pair.
bool IsLetter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c >= 0x80;
}

// The empty test must come before front(), which may not be called on an empty view. "region_1"
// passes, "1region" fails on its first character, and "Data" fails as a reserved word whatever its
// case. The limit of 391 counts UTF-16 units.
bool IsSourceName(std::u16string_view name) {
  if (name.empty() || name.size() > 391 || !IsLetter(name.front())) return false;
  for (const char16_t c : name) {
    if (!IsLetter(c) && !(c >= u'0' && c <= u'9') && c != u'_' && c != u'$') return false;
  }
  for (const std::u16string_view word : {u"column", u"recordpane", u"data"}) {
    if (runtime::shCompareKeyword(name, word) == 0) return false;
  }
  return true;
}

}  // namespace

// Returns the first match in the band's order. The band keeps ownership, so the pointer is good
// only as long as the object stays in it.
RPObjectRecord* rpFindCrosstabRecord(const RPInstance& instance) {
  if (instance.foreground == nullptr) return nullptr;
  for (const auto& record : instance.foreground->objects) {
    if (record->kind == ObjectKind::Crosstab && record->part != nullptr) return record.get();
  }
  return nullptr;
}

RPObjectRecord* rpCrosstabDefinition(const RPInstance& instance) {
  if (instance.foreground == nullptr) return nullptr;
  for (const auto& record : instance.foreground->objects) {
    // The part must be tested before it is read through the cast, and the kind test is what makes
    // the cast valid.
    if (record->kind == ObjectKind::Crosstab && record->part != nullptr &&
        static_cast<P&>(*record->part).crosstabOnly != 0) {
      return record.get();
    }
  }
  return nullptr;
}

RPObjectRecord* rpCrosstabObjectOf(const RPInstance& instance) {
  RPObjectRecord* record = rpCrosstabDefinition(instance);
  return record != nullptr ? record : rpFindCrosstabRecord(instance);
}

std::optional<std::vector<std::u16string>> rpCrosstabSourceNames(const RPInstance& instance) {
  // The names belong to the crosstab object the calculation pivots by: its lists name the source columns by them.
  const RPObjectRecord* record = rpCrosstabObjectOf(instance);
  if (record == nullptr) return std::nullopt;
  return rpCrosstabSourceNames(*record);
}

// One unusable name discards the whole list, so a caller never gets a partial result whose
// positions no longer match the text.
std::optional<std::vector<std::u16string>> rpCrosstabSourceNames(const RPObjectRecord& record) {
  if (record.kind != ObjectKind::Crosstab || record.part == nullptr) return std::nullopt;
  const std::u16string_view text = static_cast<const P&>(*record.part).sourceNames;
  if (text.empty()) return std::nullopt;
  std::vector<std::u16string> names;
  // "a, b," gives a and b: the second name starts at index 3, past the blank, and nothing follows
  // the last comma. "a,,b" is refused for its empty name, and "a ,b" because a blank before a
  // comma stays part of the name.
  for (std::size_t start = 0;;) {
    const std::size_t comma = text.find(u',', start);
    const std::u16string_view name = text.substr(start, comma == std::u16string_view::npos ? comma : comma - start);
    if (!IsSourceName(name)) return std::nullopt;
    // Names are compared without regard to case: a name given twice names no column.
    for (const std::u16string& earlier : names) {
      if (runtime::shCompareKeyword(earlier, name) == 0) return std::nullopt;
    }
    names.emplace_back(name);
    if (comma == std::u16string_view::npos) break;
    // Blanks after a comma are skipped; a text that ends there ends the list.
    start = text.find_first_not_of(u' ', comma + 1);
    if (start == std::u16string_view::npos) break;
  }
  return names;
}

// There is no `readMore` hook: kRows covers all the clause's own keywords.
const GobKindTable kCrosstabKind = {
    .kind = ObjectKind::Crosstab,
    .clause = u"crosstab",
    .rows = kRows,
    .names = kNames,
    .readOrder = {},
    .writeOrder = {},
    .listedGroups = {},
    .recordSize = 128,
    .borderWidens = false,
    .keepLoneLinkTarget = false,
    .makePart = []() -> std::unique_ptr<RPGobKindPart> { return std::make_unique<P>(); },
    .finishClause = &FinishClause,
    .clauseExtent = &NoExtent,
};

int rpParseCrosstabClause(RPCompileContext& context, RPObjectRecord* /*parent*/) {
  return rpParseGobClause(context, kCrosstabKind);
}

bool RPCrosstabGob::Accept(IRPVisitor& visitor) {
  return visitor.VisitCrosstab(*this);
}

RPAnswer RPCrosstabGob::Modify(RPModifyContext& /*context*/, std::u16string_view /*attribute*/) {
  return RPAnswer::Refused;
}

std::int32_t RPCrosstabGob::GetRect(RPInstance& /*instance*/, std::int32_t /*out*/[4]) {
  return 0;
}

void RPCrosstabGob::WriteSyntax(RPSyntaxOutput& output) {
  RPObjectRecord* record = Record();
  if (record == nullptr) {
    return;
  }
  const P& part = record->KindPart<P>();
  output.AppendAscii("crosstab(");
  rpSyntaxWriteQuoted(output, part.columns, u"columns");
  rpSyntaxWriteQuoted(output, part.rows, u"rows");
  rpSyntaxWriteQuoted(output, part.values, u"values");
  // An empty text is left out altogether, while crosstabonly is written for both settings.
  if (!part.sourceNames.empty()) {
    output.AppendAscii("sourcenames = ");
    output.AppendQuoted(part.sourceNames);
    output.Append(u' ');
  }
  output.AppendAscii(part.crosstabOnly != 0 ? "crosstabonly=yes " : "crosstabonly=no ");
  // The definition always stands in the foreground band of the written text.
  output.AppendAscii(" band=foreground ");
  rpWriteAccessibleEnd(output, part.accessibleDescription, part.accessibleName, part.accessibleRole);
}

void rpBindCrosstabValues(RPInstance& instance, RPObjectRecord& record) {
  if (record.kind != ObjectKind::Crosstab || !record.part) return;
  P& part = record.KindPart<P>();
  if (part.crosstabOnly != 0) return;
  const auto count = [&instance] {
    return static_cast<std::int32_t>(instance.objectAggregates ? instance.objectAggregates->aggregates.size() : 0);
  };
  // The count is taken afresh on each call, and is 0 while the instance has no aggregate list. If
  // 3 aggregates exist and binding adds 2, the nest numbers become 3 and 5.
  part.nestBefore = count();
  // A list that kept only its text (until a calculation compiles it) binds nothing.
  if (part.values) {
    for (ExprPtr& element : part.values->children) {
      // Elements that are not attribute values, or that hold no compiled expression, are skipped.
      auto* holder = dynamic_cast<RPAttrValue*>(element.get());
      if (holder != nullptr && holder->expression) rpExprRebind(instance, holder->expression);
    }
  }
  part.nestAfter = count();
}

}  // namespace rp
