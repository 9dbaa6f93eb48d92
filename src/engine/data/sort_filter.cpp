#include "engine/data/sort_filter.h"
#include "engine/gobs/graph_cache.h"

#include <algorithm>
#include <cwctype>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/core/scoped_cursor.h"
#include "engine/data/data_buffer.h"
#include "engine/data/filter_buffer.h"
#include "engine/data/nested_report.h"
#include "engine/data/query_mode.h"
#include "engine/data/recompute_schedule.h"
#include "engine/data/row.h"
#include "engine/data/row_sharing.h"
#include "engine/data/row_sort.h"
#include "engine/data/view_catch_up.h"
#include "engine/data/view_metrics.h"
#include "engine/expr/compile_expression.h"
#include "engine/expr/eval_context.h"
#include "engine/expr/evaluator.h"
#include "engine/expr/expr_context.h"
#include "engine/expr/opcode.h"
#include "engine/gobs/ole_gob.h"
#include "runtime/text/text_basics.h"

namespace rp {

namespace {

constexpr std::size_t kMaxNumberDigits = 5;
constexpr std::size_t kMaxNameLength = 389;
constexpr int kTypeNotSortable = 7;

bool IsLetter(char16_t c) {
  return std::iswalpha(static_cast<wint_t>(c)) != 0;
}
bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

// The column a name of the simple form names: the first of columns 1 .. count - 1 with that name, without regard to
// case; the column count when none has it.
int FindNamedColumn(const RPTableRecord& table, std::u16string_view name) {
  for (int c = 1; c < table.ColumnCount(); ++c) {
    const std::u16string& own = table.columns[static_cast<std::size_t>(c)].name;
    if (!own.empty() && runtime::shEqualsKeyword(own, name)) return c;
  }
  return table.ColumnCount();
}

// Reads the simple column-list form: entries of a column number or name, each followed by a direction letter (at
// once after a number, after blanks after a name), separated by blanks and commas. Nothing when the text is not of
// that form.
std::optional<RPSortList> ParseSimpleForm(const RPTableRecord& table, const RPExprContext& context,
                                          std::u16string_view text) {
  RPSortList keys;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    const char16_t c = text[i];
    if (std::iswspace(static_cast<wint_t>(c)) != 0 || c == u',') {
      ++i;
      continue;
    }
    int column = 0;
    if (IsDigit(c)) {
      const std::size_t start = i;
      while (i < n && IsDigit(text[i])) ++i;
      if (i - start > kMaxNumberDigits) return std::nullopt;
      column = std::stoi(std::string(text.begin() + static_cast<std::ptrdiff_t>(start),
                                     text.begin() + static_cast<std::ptrdiff_t>(i)));
    } else if (IsLetter(c)) {
      const std::size_t start = i;
      while (i < n && (IsLetter(text[i]) || IsDigit(text[i]) || text[i] == u'_' || text[i] == u'$')) ++i;
      if (i - start > kMaxNameLength) return std::nullopt;
      column = FindNamedColumn(table, text.substr(start, i - start));
      while (i < n && text[i] == u' ') ++i;
    } else {
      return std::nullopt;
    }
    if (i >= n) return std::nullopt;
    SortDirection direction;
    switch (text[i]) {
      case u'A':
      case u'a':
        direction = SortDirection::Ascending;
        break;
      case u'D':
      case u'd':
        direction = SortDirection::Descending;
        break;
      default:
        return std::nullopt;
    }
    ++i;
    if (column < 1 || column >= table.ColumnCount()) return std::nullopt;
    const RPColumnDef& def = table.columns[static_cast<std::size_t>(column)];
    if (def.compute || static_cast<int>(def.type) == kTypeNotSortable) return std::nullopt;
    // A column of a type that cannot be referenced gives an entry without a key, which the sort passes over.
    keys.push_back({rpExprNewColumnRef(context, column), direction});
  }
  return keys;
}

}  // namespace

int rpParseColumnList(RPInstance& instance, RPExprContext& context, std::optional<std::u16string_view> text,
                      RPSortList& target, bool keep) {
  std::optional<std::u16string> asked;
  if (!text) {
    // Without a text the user is asked for one; a cancelled dialog sets nothing.
    if (instance.presentation == nullptr) return -1;
    asked = instance.presentation->AskSortText();
    if (!asked) return -1;
    text = *asked;
  }
  RPTableRecord* table = instance.table.get();
  if (table == nullptr) return -1;
  std::optional<RPSortList> keys = ParseSimpleForm(*table, context, *text);
  if (!keys) {
    if (!keep) return -1;  // without keep the compiler only checks the text
    std::optional<std::u16string> previous = std::exchange(context.currentText, std::u16string(*text));
    RPSortListResult compiled = rpCompileSortList(context);
    context.currentText = std::move(previous);
    // An element that does not compile, or whose kind cannot be sorted on, keeps the old keys.
    if (!compiled.complete) {
      instance.messageText = compiled.error.IsSet() ? rpExprFailureText(*text, compiled.error)
                                                    : u"A sort key is of a kind that cannot be sorted on.";
      return -1;
    }
    keys = std::move(compiled.keys);
  }
  instance.state.Set(State::SyntaxModified);
  target = std::move(*keys);
  if (&target == &table->sortKeys) table->hasSortKeys = !target.empty();
  return 1;
}

int rpSetSort(RPInstance& instance, std::optional<std::u16string_view> text) {
  if (instance.table == nullptr) return -1;
  instance.messageText.clear();  // a text that does not compile leaves its reason
  RPExprContext& context = instance.exprContext != nullptr ? *instance.exprContext : rpBuildExprContext(instance);
  return rpParseColumnList(instance, context, text, instance.table->sortKeys, true);
}

int rpSetFilterText(RPInstance& instance, std::optional<std::u16string_view> text) {
  RPTableRecord* table = instance.table.get();
  if (table == nullptr) return -1;
  instance.messageText.clear();  // a text that does not compile leaves its reason
  std::optional<std::u16string> asked;
  if (!text) {
    // Without a text the user is asked for one (also on a quiet instance); a cancelled dialog sets nothing, and a
    // dialog text that does not compile answers -1 and keeps the old filter, like any other text.
    if (instance.presentation == nullptr) return -1;
    asked = instance.presentation->AskFilterText();
    if (!asked) return -1;
    text = *asked;
  }
  AttrRef compiled;
  bool marker = false;
  if (!text->empty()) {
    std::u16string_view body = *text;
    const std::size_t last = body.find_last_not_of(u' ');
    if (last != std::u16string_view::npos && last >= 2 && body.substr(last - 2, 3) == u" \\s") {
      marker = true;
      body = body.substr(0, last - 2);
    }
    RPExprError failure;
    compiled = rpCompileExprReport(instance, body, op::kHolderBoolean, false, &failure);
    if (!compiled) {
      if (failure.IsSet()) instance.messageText = rpExprFailureText(body, failure);
      return -1;
    }
  }
  if (table->filter == nullptr) {
    table->filter = std::make_unique<RPFilterBuffer>(&instance, table);
  } else {
    table->filter->SetTable(table);
  }
  table->filter->filter = std::move(compiled);
  table->filter->filterPending = true;
  table->filter->suffix = marker;
  instance.state.Set(State::SyntaxModified);
  return 0;
}

namespace {

// The Primary rows as removing the filtered rows one by one leaves them while row `current` is tested: the rows
// 0 .. current, then the rows kept so far, which stand packed at slots `keptFrom` .. count - 1 of the array.
class ShrinkingRows final : public RPEvalRows {
 public:
  ShrinkingRows(const RPEvalContext& primary, std::int32_t count) : primary_(primary), count_(count) {}
  void Set(std::int32_t current, std::int32_t keptFrom) { current_ = current, keptFrom_ = keptFrom; }
  std::int32_t RowCount() const override { return current_ + 1 + (count_ - keptFrom_); }
  bool ReadItem(std::int32_t row, int column, bool original, RPEvalItem& item) const override {
    return rpEvalReadItem(primary_, column, Slot(row), original, item);
  }
  std::uint16_t RowStatus(std::int32_t row) const override { return rpEvalRowStatus(primary_, Slot(row)); }
  std::uint16_t ViewFlags(std::int32_t row) const override { return rpEvalViewFlags(primary_, Slot(row)); }

 private:
  std::int32_t Slot(std::int32_t row) const {
    if (row < 0 || row >= RowCount()) return -1;
    return row <= current_ ? row : row - (current_ + 1) + keptFrom_;
  }
  const RPEvalContext& primary_;
  std::int32_t count_;
  std::int32_t current_ = 0;
  std::int32_t keptFrom_ = 0;
};

// Moves every Primary row for which the filter is not exactly true to the Filter buffer, the last row first, in one
// pass over the rows.
void FilterPrimary(RPInstance& instance, RPTableRecord& table, RPDataBuffer& primary, RPFilterBuffer& filtered) {
  const std::int32_t count = primary.RowCount();
  if (count == 0) return;
  RPEvalContext source;
  source.instance = &instance;
  source.table = &table;
  ShrinkingRows rows(source, count);
  RPEvalContext context = source;
  context.rows = &rows;
  const std::span<RPRowRecord*> slots = primary.Slots();
  // Room for every row at once: the buffer would otherwise grow by a tenth again and again, copying its slots each
  // time, while the rows move in.
  const std::int64_t room = std::int64_t{filtered.RowCount()} + count + 1 - std::int64_t{filtered.Capacity()};
  if (room > 0) filtered.GrowBy(static_cast<std::uint32_t>(room));
  std::int32_t keptFrom = count;
  for (std::int32_t i = count - 1; i >= 0; --i) {
    rows.Set(i, keptFrom);
    context.row = i;
    RPRowRecord* row = slots[static_cast<std::size_t>(i)];
    if (rpEvalBool(table.filter->filter.get(), context) == 1) {
      slots[static_cast<std::size_t>(--keptFrom)] = row;
    } else {
      filtered.AppendRow(row);
      ++row->header.changeCount;
    }
  }
  const std::int32_t kept = count - keptFrom;
  std::move(slots.begin() + keptFrom, slots.begin() + count, slots.begin());
  std::fill(slots.begin() + kept, slots.begin() + count, nullptr);
  primary.SetRowCount(kept);
  primary.RowsReordered();
}

}  // namespace

std::int32_t rpReapplyFilterSortGroup(RPInstance& instance, bool accept, bool redraw) {
  RPTableRecord* table = instance.table.get();
  if (table == nullptr || table->primary == nullptr) return 0;
  // A client's buffers are the master's: the rows move there, under the master's filter, and every client follows.
  if (table->masterTable != nullptr && table->masterTable->instance != nullptr &&
      table->masterTable->instance != &instance) {
    return rpReapplyFilterSortGroup(*table->masterTable->instance, accept, redraw);
  }
  RPFilterBuffer* filtered = table->filter.get();
  if (filtered != nullptr) filtered->SetTable(table);
  // The filter works on the data rows: query mode is left meanwhile, and no edit text is accepted into them.
  const bool queryMode = rpInQueryMode(&instance);
  const RPQueryModeOff dataRows(instance);
  if (queryMode) accept = false;
  ++instance.rowChanges;
  instance.state.Set(State::RecomputePending);  // rows may move between the buffers
  RPRecordpane* pane = instance.presentation.get();
  const bool richText = instance.presentationStyle == PresentationStyle::RichText;
  if (accept && !richText && pane != nullptr) {
    // The edit in progress goes into its row before rows move to the Filter buffer, and the editor leaves its
    // cell; a refused edit keeps every row where it is.
    if (!rpAcceptPendingEdit(&instance)) return -1;
    pane->RefreshEditControl(-1, -1, false, true, -1, false);
  }
  std::optional<RPCursor> hourglass;
  if (instance.window) hourglass.emplace();
  if (redraw && instance.state2.Has(State2::HasNestedReports) && !instance.state2.Has(State2::NestedChildInstance)) {
    rpRowsAboutToMove(instance);
  }
  RPDataBuffer& primary = *table->primary;
  bool resort = false;
  if (filtered != nullptr && filtered->filterPending && filtered->RowCount() > 0) {
    resort = !table->sortKeys.empty();
    const std::int64_t grow = std::int64_t{primary.RowCount()} - primary.Capacity() + filtered->RowCount();
    if (grow > 0) primary.GrowBy(static_cast<std::uint32_t>(grow));
    for (std::int32_t i = 0; i < filtered->RowCount(); ++i) {
      RPRowRecord* row = filtered->Row(i);
      primary.AppendRow(row);
      ++row->header.changeCount;
    }
    filtered->SetRowCount(0);
  }
  if (filtered != nullptr && filtered->filter) {
    FilterPrimary(instance, *table, primary, *filtered);
  }
  if (filtered != nullptr && filtered->RowCount() == 0 && filtered->RowArrayId() != nullptr) {
    filtered->Reset();
  }
  // A nested-report child's rows belong to its entry of the parent's current row, which takes the new buffers.
  rpStoreNestedChildAtParentRow(instance);
  if (resort && primary.RowCount() > 0) {
    rpSortPrimary(instance);
    if (pane != nullptr) pane->CatchUpRows(false, false);
  } else if (redraw && !richText && pane != nullptr) {
    pane->CatchUpRows(false, false);
  }
  rpRecomputeAggregatesDeferred(instance);
  if (pane != nullptr && table->blobColumns != 0) pane->TableBlobReset(true);
  if (pane != nullptr) pane->InvalidateAllAttributes();
  // The clients hold the master's row arrays with their counts: they take the moved rows.
  // A nested-report child has no clients (ShareData refuses it); its own rows went back into its parent row above.
  rpRefreshShareClients(*table);
  // The rows on screen start again from the first.
  if (!queryMode && !richText && pane != nullptr) pane->CatchUpRows(true, false);
  rpDestroyGraphs(instance);
  rpOleRefreshObjects(instance, false);
  if (filtered == nullptr) return 0;
  filtered->filterPending = false;
  return filtered->RowCount();
}

std::int32_t rpFilter(RPInstance& instance) {
  if (instance.table == nullptr) return -1;
  return rpReapplyFilterSortGroup(instance, true, true);
}

}  // namespace rp
