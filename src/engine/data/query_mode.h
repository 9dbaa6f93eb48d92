#pragma once
// Switching query mode. In query mode the Primary buffer holds the criteria rows that the user types; switching
// it off swaps the data rows back in, switching it on swaps the criteria rows in again. Operations that set up or
// dissolve the sharing of rows work on the data rows, so they hold query mode off while they run. Also: storing the
// criteria the user types, and the WHERE and ORDER texts that retrieval puts into the statement.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rp {

struct RPInstance;
struct RPQueryCriteria;

// Switches query mode over: on, the Primary buffer shows the criteria rows (24 empty ones, and the sort row in
// front with query sort on, the first time) and the data rows wait in the criteria set; off, they change places
// again and the criteria stay for the next switch. The text being typed is accepted first, into the rows shown
// then. With `redraw` the view shows the rows from the top with the first cell current. True when switched;
// false, with nothing changed, when query mode cannot be used (rpCanEditQuery) or the label and graph styles would
// enter it. The mode-switch mark is set while the rows change places.
[[nodiscard]] bool rpToggleQueryMode(RPInstance& instance, bool redraw);
// Switches the instance's query mode on or off without redraw: true when it is in the asked mode afterwards, false
// when it cannot be switched.
[[nodiscard]] bool rpSetQueryMode(RPInstance& instance, bool on);

// Holds query mode off for its lifetime: the data rows stand in the Primary buffer meanwhile, and the criteria
// rows come back at the end (unless their criteria set went meanwhile). Only the rows change places: no text is
// accepted and nothing is redrawn, so that an operation on the data rows can run in query mode.
class RPQueryModeOff {
 public:
  explicit RPQueryModeOff(RPInstance& instance);
  RPQueryModeOff(const RPQueryModeOff&) = delete;
  RPQueryModeOff& operator=(const RPQueryModeOff&) = delete;
  ~RPQueryModeOff();

 private:
  RPInstance& instance_;
  bool wasOn_ = false;
};
// Whether query mode can be used: false for a nested child attached to a parent, while a retrieval runs, for a
// table that shows another instance's rows, for the crosstab, composite, OLE and rich-text styles, and for a
// statement that is missing, joins several selects or is no select at all.
bool rpCanEditQuery(const RPInstance& instance);

// Stores the criterion typed into criteria cell (row, column): row is 0-based (the sort row is row 0 while query
// sort is on; its text is kept as typed), column 1-based. An empty text empties the cell. The criteria set is made
// on first use. 0 when accepted; 1 when the text is no criterion for the column (the cell is then emptied) or when
// the column is marked required and its criteria would no longer pin it down (an emptied cell then keeps its
// criterion); -5 without a table or for a cell outside the criteria rows.
std::int16_t rpQuerySetCriterion(RPInstance& instance, std::u16string_view text, int column, std::int32_t row);

// A required column whose criteria do not pin it down (see rpCheckRequiredColumn): its number (0 for none), the
// first criteria row (1-based; 2 behind the sort row) and the name of its column object.
struct RPQueryRequiredColumn {
  int column = 0;
  std::int32_t row = 0;
  std::u16string name;
};
// The first such column from `startColumn` on, among the columns whose objects are marked as required.
// How many criteria rows the shown columns use, counted from the first row to the last one holding a criterion
// (the sort row counts as used); 0 without criteria.
std::int32_t rpQueryCriteriaRowsInUse(RPInstance& instance);

// Gives the instance's table record `criteria` (moved over from the record it replaced), with criteria rows of its
// own kept aside; query mode is off meanwhile and the caller switches it back on. Null does nothing.
void rpQueryAdoptCriteria(RPInstance& instance, std::unique_ptr<RPQueryCriteria> criteria);

RPQueryRequiredColumn rpQueryFindRequired(const RPInstance& instance, int startColumn);

// Turns the sort row of query mode on or off, switching query mode on first when it is off: on, a row is inserted
// before criteria row 1 and every column of it reads "(not sorted)", and every criterion moves down with its row;
// off, that row is deleted and the criteria move back up. The view then shows the rows from the top, with no
// current column. False, with nothing changed, while a retrieval runs or when query mode cannot be switched on.
bool rpQueryToggleSortRow(RPInstance& instance);

// Drops every criterion and the sort row: the criteria rows become 24 empty ones, whether query mode is on or off.
// False when query mode cannot be switched on to rebuild them. Nothing happens (true) without a criteria set.
[[nodiscard]] bool rpQueryClearCriteria(RPInstance& instance);

// Which form the query texts take: that of the retrieve statement (the clause form for a structured statement,
// SQL otherwise), or SQL whatever the statement is (for the SQL that a structured statement converts into).
enum class QueryTextForm { OfStatement, Sql };

// The condition that the criteria make; nothing without criteria or without a host transaction.
std::optional<std::u16string> rpQueryWhereText(RPInstance& instance, QueryTextForm form = QueryTextForm::OfStatement);
// The ORDER items of the sort row likewise, in the order of a grid's columns; nothing while query sort is off.
std::optional<std::u16string> rpQueryOrderText(RPInstance& instance, QueryTextForm form = QueryTextForm::OfStatement);

// A plain SQL statement with the condition of the criteria joined to its where clause (rpSqlAddWhereClause) and the
// ORDER items in place of its sort list (rpSqlApplyOrderBy); either text may be absent.
std::u16string rpQueryMergeIntoStatement(std::u16string_view statement, const std::optional<std::u16string>& where,
                                         const std::optional<std::u16string>& order);

}  // namespace rp
