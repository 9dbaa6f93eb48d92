#pragma once
// The grid of the retrieval criteria dialog and of the criteria form a host sets up: one column per column of the
// Recordpane whose criteria are asked for, switched into query mode, with the criteria typed last time.

#include <optional>
#include <string>

namespace rp {

struct RPInstance;

// What the modify text of a criteria grid gives the grid `form` for the columns of `source`: per column its
// database name; a column that asks for no criteria (unless `keepData`) is hidden without a tab stop; the others
// are left-aligned and at least 1000 units wide, get the drop-down settings of their edit style (a code table
// becomes the grid's values), the required mark (underlined heading) and the edit override. Every name and value
// that comes from the definition is escaped and quoted. `firstCriteriaColumn` receives the first column that asks
// for criteria (0 none).
std::u16string rpCriteriaModifyText(RPInstance& source, RPInstance& form, bool keepData, int& firstCriteriaColumn);
// The drop-down marks: a Wingdings arrow text in the header over every column that shows a drop-down list or a
// drop-down Recordpane; `namePrefix` names them ("dd_indicator" gives "dd_indicator_N_t"), empty: unnamed.
std::u16string rpCriteriaDropDownMarks(RPInstance& form, std::u16string_view namePrefix);
// Sets the grid up over its source: the modify text, the drop-down marks, the source's transaction, query mode and
// the source's remembered criteria; (row 1, first criteria column) becomes current. False when the grid refused
// the modify text or query mode.
bool rpCriteriaFormSetup(RPInstance& source, RPInstance& form, bool keepData, std::u16string_view markPrefix);
// The criteria typed into a grid, one line ("\r\n") per criteria row up to the last row in use and one tab between
// the columns; nothing when no criterion is typed.
std::optional<std::u16string> rpCriteriaGridText(const RPInstance& grid);

}  // namespace rp
