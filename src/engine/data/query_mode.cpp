/*
 * Switches a table between its data rows and its criteria rows, stores the criteria typed into
 * them and turns these into where and order texts for the statement. One criteria set holds the
 * parsed cells and also the rows not shown at the moment; each switch swaps those with the Primary
 * buffer, so State::QueryMode and the swap have to change together. While State2::QuerySort is
 * set, row 0 is the sort row, and the flag, the shown rows and the cells must agree on that. Rows
 * change under a SwitchingMark. Steps that may run other code, such as accepting typed text, are
 * followed by a new look at the table.
 */
#include "engine/data/query_mode.h"

#include <algorithm>
#include <utility>

#include "engine/core/grid_column_order.h"
#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "engine/core/nested_link.h"
#include "engine/core/query_mode_windows.h"
#include "engine/core/recordpane.h"
#include "engine/data/criterion_parser.h"
#include "engine/data/data_buffer.h"
#include "engine/data/host_database.h"
#include "engine/data/item_operations.h"
#include "engine/data/query_criteria.h"
#include "engine/data/query_text.h"
#include "engine/data/retrieve_clause_edit.h"
#include "engine/data/table.h"
#include "engine/data/table_record.h"
#include "engine/data/table_retrieve.h"
#include "engine/data/view_metrics.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/object_record.h"
#include "runtime/db/kfselect.h"
#include "runtime/db/select_list.h"
#include "runtime/db/sql_clause_finder.h"
#include "runtime/text/text_basics.h"
#include "runtime/value/date_time.h"

namespace rp {

namespace {

constexpr std::int16_t kRefused = 1;
constexpr std::int16_t kBadArgument = -5;

const runtime::SqlDialect& DialectOf(const RPTableRecord& table) {
  // Static, so the callbacks made in TextInput can keep a reference to it after this function
  // returns.
  static const runtime::SqlDialect kStandard{};
  return table.hostTransaction != nullptr && table.hostTransaction->db != nullptr
             ? table.hostTransaction->Db().Dialect()
             : kStandard;
}

bool IsRequired(const RPColumnDef& column) {
  // The kind is tested first, because KindPart is read here as the part of a column object.
  return column.columnObject != nullptr && column.columnObject->kind == ObjectKind::Column &&
         column.columnObject->KindPart<RPColumnPart>().columnFlags.Has(ColumnFlag::CriteriaRequired);
}

int CriteriaRowsOf(const RPInstance& instance) {
  return instance.state2.Has(State2::QuerySort) ? kCriteriaRowsWithSort : kCriteriaRows;
}

bool StartsWithStructuredKeyword(std::u16string_view statement) {
  return runtime::shStartsWithKeyword(statement, u"kfselect");
}

// The database name split at its dots into at most three parts, each in the dialect's identifier form.
std::u16string QuotedColumnName(const RPColumnDef& column, const runtime::SqlDialect& dialect) {
  // A computed column has an expression and not a dotted name, so it is taken as it stands.
  if (column.compute != nullptr) return column.dbName;
  std::u16string name;
  std::u16string_view rest = column.dbName;
  for (int part = 0; part < 3; ++part) {
    // The third part takes all that is left, dots included: "a.b.c.d" is split into "a", "b" and
    // "c.d".
    const std::size_t dot = part < 2 ? rest.find(u'.') : std::u16string_view::npos;
    const std::u16string_view piece = rest.substr(0, dot);
    const std::u16string quoted = dialect.IdentifierForm(piece);
    // An empty answer from the dialect leaves the piece unquoted, so no part of the name gets
    // lost.
    name += quoted.empty() ? std::u16string(piece) : quoted;
    if (dot == std::u16string_view::npos) break;
    name += u'.';
    rest.remove_prefix(dot + 1);
  }
  return name;
}

// Whether the column takes part in the query texts: it has an object whose visible attribute is not 0 for the
// current row.
bool ColumnShown(RPInstance& instance, const RPColumnDef& column) {
  RPObjectRecord* object = column.columnObject;
  if (object == nullptr) return false;
  if (object->visible == nullptr) return true;
  // The visible expression is evaluated for the current row; the evaluation row is put back
  // afterwards, because a caller may be in the middle of its own evaluation.
  const std::int32_t saved = std::exchange(instance.evaluationRow, instance.table->currentRow);
  const bool visible = static_cast<std::int16_t>(rpEvalNumAttr(instance, object->visible.get())) != 0;
  instance.evaluationRow = saved;
  return visible;
}

// The parent report of a nested child, when its link names one.
RPInstance* ParentOf(const RPInstance& instance) {
  if (!instance.state2.Has(State2::NestedChildInstance) || instance.nestedLink == nullptr) return nullptr;
  RPInstance* parent = instance.nestedLink->parent;
  // A parent without a presentation or table counts as none, so callers can use both without
  // testing them.
  return parent != nullptr && parent->presentation != nullptr && parent->table != nullptr ? parent : nullptr;
}

// The column of the parent report that a ":name" value names; 0 for none.
int ParentColumn(RPInstance& parent, std::u16string_view name) {
  // GetColumnNumber takes a zero-terminated text, which a string_view does not promise; the copy
  // adds the terminator.
  const std::u16string terminated(name);
  const int column = parent.presentation->GetColumnNumber(terminated.c_str());
  return column > 0 && parent.table != nullptr && column < parent.table->ColumnCount() ? column : 0;
}

// The parent's item in the row the child stands for, read with the parent's own nested-child mark off.
RPParentItem ParentItem(RPInstance& parent, std::int32_t parentRow, std::u16string_view name) {
  constexpr std::size_t kParentTextLimit = 511;
  RPParentItem item;
  const int column = ParentColumn(parent, name);
  // An unknown name leaves the item in its default state, as does any read code other than 0 and
  // -6 below.
  if (column == 0) return item;
  const bool wasChild = parent.state2.Has(State2::NestedChildInstance);
  parent.state2.Clear(State2::NestedChildInstance);
  std::u16string text;
  // The link's row is 0-based and the item read counts from 1, so parent row 4 is read as 5.
  const int code = rpItemString(*parent.table, parentRow + 1, column, 0, false, text);
  parent.state2.Set(State2::NestedChildInstance, wasChild);
  if (code == 0) {
    item.state = RPParentItem::State::Text;
    item.text = text.substr(0, kParentTextLimit);
  } else if (code == -6) {
    item.state = RPParentItem::State::Null;
  }
  return item;
}

// Collects what the text builders need. The result points into the criteria set, and its callbacks
// hold the dialect by reference and the parent by pointer, so it must be used up before any of
// these is replaced. It is built anew for each request and not kept.
RPQueryTextInput TextInput(RPInstance& instance, QueryTextForm form) {
  RPTableRecord& table = *instance.table;
  const runtime::SqlDialect& dialect = DialectOf(table);
  RPQueryTextInput input;
  input.criteria = table.queryCriteria.get();
  // The structured form needs both: the caller asks for text that fits the statement, and the
  // statement begins with "kfselect". Otherwise plain SQL parts are made, even for a structured
  // statement.
  input.structured = form == QueryTextForm::OfStatement && StartsWithStructuredKeyword(table.retrieveStatement);
  input.querySort = instance.state2.Has(State2::QuerySort);
  input.sortByName = instance.state2.Has(State2::QuerySortByName);
  input.quoteString = [&dialect](std::u16string_view text) { return dialect.StringLiteral(text); };
  input.dateTimeLiteral = [&dialect](ColumnType type, std::u16string_view text) -> std::optional<std::u16string> {
    // Column types other than Date and Time are read as a date with a time.
    const runtime::DateTimeKind kind = type == ColumnType::Date   ? runtime::DateTimeKind::Date
                                       : type == ColumnType::Time ? runtime::DateTimeKind::Time
                                                                  : runtime::DateTimeKind::DateTime;
    runtime::DateTime value;
    // The second parser runs only when the first one fails; no literal is given when both do.
    if (runtime::shParseDateTime(value, text, kind) != 0 && runtime::shParseDateTimeAlt(value, text, kind) != 0)
      return std::nullopt;
    return dialect.DateTimeLiteral(value);
  };
  if (RPInstance* parent = ParentOf(instance)) {
    const std::int32_t parentRow = instance.nestedLink->parentRow;
    input.parentItem = [parent, parentRow](std::u16string_view name) { return ParentItem(*parent, parentRow, name); };
  }
  // The SQL of the statement tells which expression gives each column; a structured statement is read in the SQL
  // it converts into.
  std::u16string sql = StartsWithStructuredKeyword(table.retrieveStatement)
                           ? runtime::ConvertKfSelect(table.retrieveStatement, dialect).sql
                           : table.retrieveStatement;
  // Each line break becomes one blank, so words on two lines stay apart when the select list is
  // searched.
  std::replace_if(
      sql.begin(), sql.end(), [](char16_t c) { return c == u'\r' || c == u'\n'; }, u' ');
  input.columns.resize(static_cast<std::size_t>(table.ColumnCount()));
  for (int c = 1; c < table.ColumnCount(); ++c) {
    const RPColumnDef& column = table.columns[static_cast<std::size_t>(c)];
    RPQueryColumn& info = input.columns[static_cast<std::size_t>(c)];
    info.shown = ColumnShown(instance, column);
    info.type = column.type;
    // Column c is matched with the c-th expression of the select list. Where there is none, the
    // column's database name takes its place.
    const std::optional<std::u16string> expression = runtime::SqlSelectListExpression(sql, c);
    if (input.structured) {
      info.part = rpEscapeSyntaxText(expression.value_or(column.dbName));
      // Ordering in a structured statement goes by the bare name, without the quotes that the
      // where part may keep.
      info.orderName = expression ? runtime::SqlUnquotedName(*expression) : column.dbName;
    } else {
      info.part = expression.value_or(QuotedColumnName(column, dialect));
      info.orderName = info.part;
    }
  }
  return input;
}

bool CanBuild(const RPInstance& instance) {
  return instance.table != nullptr && instance.table->queryCriteria != nullptr &&
         instance.table->hostTransaction != nullptr;
}

// Holds the mode-switch mark for its lifetime: meanwhile nothing is accepted and no sharing client is refreshed.
class SwitchingMark {
 public:
  // Remembers the earlier state, so marks can be nested: rpQueryAdoptCriteria holds one while
  // SwapInRows sets and drops another, and the mark stays on until the outer one ends.
  explicit SwitchingMark(RPInstance& instance)
      : instance_(instance), was_(instance.state.Has(State::QueryModeSwitching)) {
    instance.state.Set(State::QueryModeSwitching);
  }
  SwitchingMark(const SwitchingMark&) = delete;
  SwitchingMark& operator=(const SwitchingMark&) = delete;
  ~SwitchingMark() { instance_.state.Set(State::QueryModeSwitching, was_); }

 private:
  RPInstance& instance_;
  bool was_;
};

// Takes the text typed into the in-place editor into the rows shown now. The switch goes on whatever the answer:
// a refused text is not stored, and the item error report has told the user.
void AcceptPendingEdit(RPInstance& instance) {
  if (instance.presentation == nullptr || !instance.state.Has(State::EditTextModified)) return;
  if (RPTable* table = instance.presentation->Table()) static_cast<void>(table->AcceptText(std::nullopt, 0));
}

// Gives the Primary buffer the rows kept aside in the criteria set, and the set the rows it showed.
void SwapRows(RPTableRecord& table, RPQueryCriteria& criteria) {
  // The first swap meets an empty buffer, so the Primary buffer then has no rows and the caller
  // has to make the criteria rows.
  if (criteria.savedRows == nullptr) criteria.savedRows = std::make_unique<RPDataBuffer>(table.instance, &table);
  RPDataBuffer shown(table.instance, &table);
  // The local buffer keeps the shown rows while the Primary buffer is overwritten; it forgets them
  // only after the set has taken them.
  shown.CopyRowsFrom(*table.primary);
  table.primary->CopyRowsFrom(*criteria.savedRows);
  criteria.savedRows->CopyRowsFrom(shown);
  shown.Forget();
  // The rows on screen belong to the rows themselves: coming back to the data restores the range
  // that was shown before.
  std::swap(table.firstRowOnScreen, criteria.savedFirstRowOnScreen);
  std::swap(table.lastRowOnScreen, criteria.savedLastRowOnScreen);
}

// Switches the query-mode flag and swaps the rows to match, under the mode-switch mark; nothing else.
void SwapInRows(RPInstance& instance, bool on) {
  // The table, its Primary buffer and its criteria set must exist. Typed text is not accepted here
  // and the current row is not adjusted, unlike in rpToggleQueryMode.
  const SwitchingMark switching(instance);
  instance.state.Set(State::QueryMode, on);
  SwapRows(*instance.table, *instance.table->queryCriteria);
}

void InsertEmptyCriteriaRows(RPInstance& instance) {
  // Position 0 appends, so the Primary buffer has to be empty before this if there are to be 24
  // rows.
  for (int row = 0; row < kCriteriaRows; ++row) instance.presentation->InsertRow(0, 0, 0);
}

// The sort row goes in front of the criteria rows, so that each criterion stays with the row that shows it.
bool AddSortRow(RPInstance& instance) {
  RPTableRecord& table = *instance.table;
  // InsertRow answers the number of the new row. Anything but 1 means that no sort row came in
  // front, and the cells must then stay where they are.
  if (instance.presentation->InsertRow(1, 0, 0) != 1) return false;
  table.queryCriteria->ShiftForSortRow(true);
  return true;
}

bool RemoveSortRow(RPInstance& instance) {
  // The cells shift only after the row has gone; shifting them on a failure would put each
  // criterion one row above the row that shows it.
  if (instance.presentation->DeleteRow(1, 0) != 1) return false;
  instance.table->queryCriteria->ShiftForSortRow(false);
  return true;
}

// After the rows changed places: the view shows them from the top, with the first cell current.
void ShowCriteriaFromTheTop(RPInstance& instance, bool firstCell) {
  RPRecordpane& pane = *instance.presentation;
  instance.view.vScrollPos = instance.view.vScrollPos2 = 0;
  instance.view.hScrollPos = instance.view.hScrollPos2 = 0;
  pane.ScrollToPosition(0, 0);
  pane.ScrollToPosition(1, 0);
  pane.RefreshView();
  // An empty buffer has no cell to make current.
  if (firstCell && instance.table != nullptr && instance.table->primary->RowCount() > 0 &&
      pane.SetCurrentRowCol(1, 1) != 0) {
    pane.SetCurrentRowCol(1, 0);  // the first column takes no focus: the row at least
  }
  if (!firstCell && instance.table != nullptr) instance.table->currentEntry = 65535;
}

}  // namespace

// Whether the table can be in query mode at all; rpToggleQueryMode asks this for both directions.
// Criteria end up in the statement of this table, so its rows must come from its own single
// select, not from a share master or a parent report.
bool rpCanEditQuery(const RPInstance& instance) {
  const RPTableRecord* table = instance.table.get();
  if (table == nullptr) return false;
  // The mark alone does not refuse: a child whose link names no parent goes on to the other tests.
  if (instance.state2.Has(State2::NestedChildInstance) && instance.nestedLink != nullptr &&
      instance.nestedLink->parent != nullptr)
    return false;
  if (table->flags.Has(TableFlag::RetrievingMore) || table->shareMaster != nullptr) return false;
  switch (instance.presentationStyle) {
    case PresentationStyle::Crosstab:
    case PresentationStyle::Composite:
    case PresentationStyle::Ole:
    case PresentationStyle::RichText:
      return false;
    default:
      break;
  }
  if (table->retrieveStatement.empty()) return false;
  return runtime::IsOneSelect(table->retrieveStatement);
}

// Answers 0 when the criterion is taken, 1 when it is refused or a required column is left without
// a valid "=", and -5 for a bad position. `row` is 0-based and counts the sort row while there is
// one.
std::int16_t rpQuerySetCriterion(RPInstance& instance, std::u16string_view text, int column, std::int32_t row) {
  if (instance.table == nullptr) return kBadArgument;
  RPTableRecord& table = *instance.table;
  const int rows = CriteriaRowsOf(instance);
  if (column < 1 || column >= table.ColumnCount() || row < 0 || row >= rows) return kBadArgument;
  if (table.queryCriteria == nullptr) table.queryCriteria = std::make_unique<RPQueryCriteria>(table.ColumnCount());
  RPQueryCriteria& criteria = *table.queryCriteria;
  // A set made for another number of columns is refused and not resized, since its indexes would
  // not fit this table.
  if (criteria.ColumnCount() != table.ColumnCount()) return kBadArgument;
  const RPColumnDef& definition = table.columns[static_cast<std::size_t>(column)];

  // The sort row holds a choice and not a condition, so its text is stored unparsed, as the one
  // value token and as the shown text.
  if (instance.state2.Has(State2::QuerySort) && row == 0) {
    criteria.CellToWrite(0, column) = {{CriterionTokenKind::Value, std::u16string(text), false}};
    criteria.SetText(0, column, std::u16string(text));
    return false;
  }
  RPCriterionTokenList& cell = criteria.CellToWrite(row, column);
  if (text.empty()) {
    if (IsRequired(definition)) {
      // The check looks at the whole column, so the cell is emptied first and put back if the
      // verdict is bad. Clearing the only "=" of a required column answers 1 and keeps it; with
      // another "=" in a different row the clearing goes through.
      RPCriterionTokenList kept = std::move(cell);
      cell.clear();
      const std::int16_t verdict = rpCheckRequiredColumn(criteria, column, rows);
      if (verdict != 0) {
        cell = std::move(kept);
        return verdict;
      }
    }
    cell.clear();
    return false;
  }
  const runtime::SqlDialect& dialect = DialectOf(table);
  RPCriterionContext context;
  context.numeric = rpIsQueryNumeric(definition.type);
  context.earlierCriterion = rpFindEarlierCriterion(criteria, column, row) != nullptr;
  context.quoteString = [&dialect](std::u16string_view item) { return dialect.StringLiteral(item); };
  // Only a nested child gets this callback; without a parent there is no column that a ":name"
  // could name.
  if (RPInstance* parent = ParentOf(instance)) {
    context.parentHasColumn = [parent](std::u16string_view name) { return ParentColumn(*parent, name) != 0; };
  }
  RPParsedCriterion parsed = rpParseCriterion(text, context);
  cell = std::move(parsed.tokens);
  if (!parsed.valid) return kRefused;
  // Runs after the new tokens are in the cell, so they count in the verdict.
  return IsRequired(definition) ? rpCheckRequiredColumn(criteria, column, rows) : 0;
}

std::int32_t rpQueryCriteriaRowsInUse(RPInstance& instance) {
  if (instance.table == nullptr || instance.table->queryCriteria == nullptr) return false;
  RPTableRecord& table = *instance.table;
  const RPQueryCriteria& criteria = *table.queryCriteria;
  const bool sortRow = instance.state2.Has(State2::QuerySort);
  // `last` is a 0-based row. Without criteria the answer is still 1, or 2 with a sort row; a
  // criterion in row 3 gives 4. Columns that are not shown do not count.
  std::int32_t last = sortRow ? 1 : 0;
  for (int c = 1; c < table.ColumnCount(); ++c) {
    if (!ColumnShown(instance, table.columns[static_cast<std::size_t>(c)])) continue;
    for (int row = sortRow ? 1 : 0; row < CriteriaRowsOf(instance); ++row) {
      if (!criteria.Cell(row, c).empty()) last = std::max<std::int32_t>(last, row);
    }
  }
  return last + 1;
}

void rpQueryAdoptCriteria(RPInstance& instance, std::unique_ptr<RPQueryCriteria> criteria) {
  if (criteria == nullptr || instance.table == nullptr || instance.table->primary == nullptr ||
      instance.presentation == nullptr || instance.state.Has(State::QueryMode))
    return;
  // Replaces the former set together with the rows kept in it; that loses no data rows, because
  // query mode is off here.
  instance.table->queryCriteria = std::move(criteria);
  const SwitchingMark switching(instance);
  // InsertRow works on the rows shown, so the data rows are put aside while the criteria rows are
  // made, then swapped back. The set should bring no saved rows of its own, as the new ones are
  // added behind them.
  SwapInRows(instance, true);
  for (int row = 0; row < CriteriaRowsOf(instance); ++row) instance.presentation->InsertRow(0, 0, 0);
  // Looked at again, because the inserts go through the presentation.
  if (instance.table != nullptr && instance.table->queryCriteria != nullptr) SwapInRows(instance, false);
}

RPQueryRequiredColumn rpQueryFindRequired(const RPInstance& instance, int startColumn) {
  RPQueryRequiredColumn found;
  if (instance.table == nullptr) return found;
  const RPTableRecord& table = *instance.table;
  // Has no columns, so without a criteria set each required column is reported as unfilled.
  static const RPQueryCriteria kNoCriteria;
  const RPQueryCriteria& criteria = table.queryCriteria != nullptr ? *table.queryCriteria : kNoCriteria;
  // A start below 1 begins at column 1. To find the next one, a caller can pass the found column
  // plus 1.
  for (int c = std::max(startColumn, 1); c < table.ColumnCount(); ++c) {
    const RPColumnDef& column = table.columns[static_cast<std::size_t>(c)];
    if (!IsRequired(column) || rpCheckRequiredColumn(criteria, c, CriteriaRowsOf(instance)) == 0) continue;
    found.column = c;
    // Rows count from 1 here: the first criteria row is 1, or 2 below a sort row.
    found.row = instance.state2.Has(State2::QuerySort) ? 2 : 1;
    found.name = column.columnObject->name;
    return found;
  }
  return found;
}

bool rpQueryToggleSortRow(RPInstance& instance) {
  if (instance.table == nullptr || instance.presentation == nullptr || instance.table->primary == nullptr ||
      instance.table->flags.Has(TableFlag::RetrievingMore))
    return false;
  AcceptPendingEdit(instance);
  if (instance.table == nullptr) return false;
  const bool on = !instance.state2.Has(State2::QuerySort);
  if (instance.table->queryCriteria == nullptr) {
    // The first switch into query mode makes the criteria rows, and the sort row with them.
    instance.state2.Set(State2::QuerySort, on);
    if (!rpToggleQueryMode(instance, true)) {
      instance.state2.Set(State2::QuerySort, !on);
      return false;
    }
    return true;
  }
  // The criteria rows must be the ones in the Primary buffer, or the insert or delete would hit a
  // data row.
  if (!rpInQueryMode(&instance) && !rpToggleQueryMode(instance, true)) return false;
  {
    const SwitchingMark switching(instance);
    // The flag follows the rows: when the row cannot be added or removed, the flag still tells
    // what is shown.
    if (on ? !AddSortRow(instance) : !RemoveSortRow(instance)) return false;
    instance.state2.Set(State2::QuerySort, on);
    if (!on) instance.state2.Clear(State2::QuerySortByName);
  }
  rpHideQueryModeWindows(instance);
  ShowCriteriaFromTheTop(instance, false);
  return true;
}

bool rpQueryClearCriteria(RPInstance& instance) {
  if (instance.table == nullptr || instance.table->queryCriteria == nullptr) return true;
  // Cleared before the rows are rebuilt, as the new set of rows has no sort row.
  instance.state2.Clear(State2::QuerySort);
  instance.state2.Clear(State2::QuerySortByName);
  instance.table->queryCriteria->Clear();
  // With query mode off, the Primary buffer holds the data rows, and freeing it would lose them.
  // The mode is therefore switched on for the rebuild and off again at the end, both times without
  // a redraw.
  const bool switchedOn = !rpInQueryMode(&instance);
  if (switchedOn && !rpToggleQueryMode(instance, false)) return false;
  {
    const SwitchingMark switching(instance);
    RPTableRecord& table = *instance.table;
    table.primary->FreeAllRows();
    table.primary->Reset();
    table.firstRowOnScreen = table.lastRowOnScreen = 0;
    InsertEmptyCriteriaRows(instance);
  }
  if (switchedOn) return rpToggleQueryMode(instance, false);
  rpHideQueryModeWindows(instance);
  ShowCriteriaFromTheTop(instance, true);
  return true;
}

std::optional<std::u16string> rpQueryWhereText(RPInstance& instance, QueryTextForm form) {
  if (!CanBuild(instance)) return std::nullopt;
  return rpQueryBuildWhere(TextInput(instance, form));
}

std::optional<std::u16string> rpQueryOrderText(RPInstance& instance, QueryTextForm form) {
  // Without a sort row there are no sort choices to turn into an order text.
  if (!CanBuild(instance) || !instance.state2.Has(State2::QuerySort)) return std::nullopt;
  const RPQueryTextInput input = TextInput(instance, form);
  // A grid orders the items as its columns stand; other styles in column order.
  std::optional<std::vector<int>> order = rpGridColumnOrder(instance);
  if (!order) {
    order.emplace();
    // The fallback lists the columns by number: a column count of 4 gives 1, 2, 3.
    for (int c = 1; c < instance.table->ColumnCount(); ++c) order->push_back(c);
  }
  return rpQueryBuildOrder(input, *order);
}

std::u16string rpQueryMergeIntoStatement(std::u16string_view statement, const std::optional<std::u16string>& where,
                                         const std::optional<std::u16string>& order) {
  std::u16string text(statement);
  // A plain statement always takes the criteria.
  if (where) text = rpSqlAddWhereClause(text, *where).value_or(text);
  if (order) text = rpSqlApplyOrderBy(text, *order);
  return text;
}

// Changes to the other set of rows. The order matters: a running retrieve is cancelled and typed
// text accepted while the old rows are still shown, then flag and rows change under the mark, and
// only after that are the current row, the windows and the view fitted to the new rows.
bool rpToggleQueryMode(RPInstance& instance, bool redraw) {
  if (instance.table == nullptr || instance.table->primary == nullptr || instance.presentation == nullptr ||
      !rpCanEditQuery(instance))
    return false;
  const bool on = !instance.state.Has(State::QueryMode);
  // These two styles are refused only on the way in; leaving query mode is not blocked by them.
  if (on && (instance.presentationStyle == PresentationStyle::Label ||
             instance.presentationStyle == PresentationStyle::Graph))
    return false;
  if (instance.table->flags.Has(TableFlag::Retrieving)) rpDbCancel(instance);
  // The text being typed belongs to the rows shown now: it is taken before they go.
  AcceptPendingEdit(instance);
  // Accepting text may have dropped the table or switched the mode already; a second switch would
  // undo that one.
  if (instance.table == nullptr || instance.state.Has(State::QueryMode) == on) return false;
  // Criteria cells of drop-down child columns offer the child's rows: the children retrieve on this connection.
  if (on && instance.table->hostTransaction != nullptr) {
    instance.presentation->ShareDropDownConnection(nullptr, instance.table->hostTransaction);
    if (instance.table == nullptr || instance.presentation == nullptr) return false;
  }
  RPTableRecord& table = *instance.table;
  {
    const SwitchingMark switching(instance);
    instance.state.Set(State::QueryMode, on);
    // Criteria rows are made once per set. Later switches only swap, so the criteria typed before
    // come back.
    const bool fresh = table.queryCriteria == nullptr;
    if (fresh) table.queryCriteria = std::make_unique<RPQueryCriteria>(table.ColumnCount());
    RPQueryCriteria& criteria = *table.queryCriteria;
    SwapRows(table, criteria);
    if (on && fresh) {
      table.firstRowOnScreen = table.lastRowOnScreen = 0;
      InsertEmptyCriteriaRows(instance);
      if (instance.state2.Has(State2::QuerySort)) AddSortRow(instance);
    }
  }
  const std::int32_t shown = table.primary->RowCount();
  // The two sets differ in length: current row 40 becomes 23 when 24 criteria rows are shown, and
  // 0 when there are none.
  if (table.currentRow >= shown) table.currentRow = shown > 0 ? shown - 1 : 0;
  if (!instance.state2.Has(State2::NestedChildInstance)) {
    // The windows that stand for the cells that cannot be edited in query mode are made at the first switch on;
    // they show only over such a cell, and never outside query mode.
    if (on) rpCreateQueryModeWindows(instance);
    rpHideQueryModeWindows(instance);
  }
  if (redraw && !instance.state2.Has(State2::NestedChildInstance)) ShowCriteriaFromTheTop(instance, true);
  return true;
}

bool rpSetQueryMode(RPInstance& instance, bool on) {
  if (instance.state.Has(State::QueryMode) == on) {
    return true;
  }
  // Switches without a redraw, so the caller has to refresh the view if it is to show the new
  // rows.
  return rpToggleQueryMode(instance, false);
}

RPQueryModeOff::RPQueryModeOff(RPInstance& instance) : instance_(instance) {
  // Remembers whether there was anything to swap, so that the destructor leaves a table alone that
  // was showing its data anyway. The swap changes neither the current row nor the scroll position.
  wasOn_ = instance.state.Has(State::QueryMode) && instance.table != nullptr &&
           instance.table->queryCriteria != nullptr && instance.table->primary != nullptr;
  if (wasOn_) SwapInRows(instance, false);
}

RPQueryModeOff::~RPQueryModeOff() {
  // The criteria rows come back unless the operation dropped them with their set.
  if (wasOn_ && !instance_.state.Has(State::QueryMode) && instance_.table != nullptr &&
      instance_.table->queryCriteria != nullptr && instance_.table->primary != nullptr) {
    SwapInRows(instance_, true);
  }
}

}  // namespace rp
