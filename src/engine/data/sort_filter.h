#pragma once
// The sort specification and the filter of a table. A sort text becomes the table's sort keys; a filter text a
// compiled boolean kept in the Filter buffer. Neither sorts nor filters when set: rpSortPrimary and
// rpReapplyFilterSortGroup do.
//
// Applying a filter moves every Primary row that does not pass to the Filter buffer, the last row first, with the
// same outcome as removing them one by one: while a row is tested, ROWCOUNT, GETROW and row offsets see the rows
// before it and the rows kept so far. After a new filter text the filtered rows first come back, at the end of the
// Primary buffer in their order in the Filter buffer (the reverse of their earlier order), and are then filtered again.

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/data/table_record.h"

namespace rp {

struct RPInstance;
struct RPExprContext;

// Parses a sort text into `target`: the simple form ("name a, 2 d") directly, anything else through the sort
// compiler (only with `keep`; without it a text that is not of the simple form answers -1). An empty text, or
// blanks and commas, removes the keys. 1 when the target was set; -1 when it keeps its keys: no text (the sort
// dialog is not built), a text that does not compile, or an element of a kind that cannot be sorted on; with `keep`
// the reason then is the instance's message text.
int rpParseColumnList(RPInstance& instance, RPExprContext& context, std::optional<std::u16string_view> text,
                      RPSortList& target, bool keep);

// Sets the table's sort keys from a text without sorting; builds the instance's compile context when it has none.
// As rpParseColumnList; -1 without a table.
int rpSetSort(RPInstance& instance, std::optional<std::u16string_view> text);

// Sets the filter text without applying it. A text ending in " \s" (then blanks) is compiled without the marker and
// makes string comparisons of the instance compare code units. An empty text removes the filter. 0 when the filter
// was set; -1 when it was not and the old one stays: no text (the filter dialog is not built), or a text that does
// not compile, whose reason is then the instance's message text.
int rpSetFilterText(RPInstance& instance, std::optional<std::u16string_view> text);
inline int rpSetFilter(RPInstance& instance, std::optional<std::u16string_view> text) {
  return rpSetFilterText(instance, text);
}

// Applies the filter (bringing filtered rows back first when the filter text changed) and re-sorts when rows came
// back and the table has sort keys. The Filter buffer's row count afterwards (0 without one).
std::int32_t rpReapplyFilterSortGroup(RPInstance& instance, bool accept, bool redraw);

// Filters with the current filter (rpReapplyFilterSortGroup with accept and redraw); -1 without a table.
std::int32_t rpFilter(RPInstance& instance);

}  // namespace rp
