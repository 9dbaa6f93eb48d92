#pragma once
// The dynamic crosstab rebuild: after every pivot a dynamic crosstab gets a new result table, with one column per
// build entry, and new result objects made from the template objects of its source instance (the second instance
// compiled from its own definition). Each rebuild destroys the result objects and editors of the previous one, so a
// retrieve with fewer column groups leaves nothing of the dropped ones.
//
// The template's grid columns fall into three parts: the row part (row columns and computed fields that use no
// value column), made once; the value part (value columns and the computed fields that use them), made once per
// column group; and the trailing part (computed fields with crosstab functions), made once after them. The objects
// stacked in a grid column (header texts, totals) follow the copy of its leading object; the "@" placeholders of a
// copy made for a column group (a header text's text, and any other value of it) become the header values of
// that group, escaped for the expression language.

#include <cstdint>
#include <string>
#include <string_view>

namespace rp {

class RPRecordpane;
struct RPCrosstabBuild;
struct RPInstance;
struct RPObjectRecord;

// Rebuilds the result table and objects of the presentation's instance from the build, after the pivot. True when
// done; false when the crosstab has no source instance (nothing has been changed then), or when the pivoted rows
// could not all be put into the result table (its columns and objects are made all the same).
[[nodiscard]] bool rpCrosstabRebuild(RPRecordpane& presentation, RPCrosstabBuild& build);

// A regenerated definition's groups for the crosstab: the crosstab's groups, with what their bands hold, give
// way to copies of the groups of `source` (its definition copy), their by-expressions and sort keys compiled
// against the crosstab's columns, in ascending level order; the group objects are made again. Result objects for
// the new group bands come with the rebuild that follows.
void rpCrosstabCopyGroups(RPRecordpane& presentation, RPInstance& source);

// A regenerated definition keeps the groups of `previous`, the definition it replaces: each group whose by-items
// still stand among the new columns and that the definition does not already have follows the definition's own
// groups, with its bands and sort as they were, and the objects of its bands that name only what the new
// definition has, compiled against its columns and placed under the new columns of the names they stood under.
void rpCrosstabKeepGroups(RPRecordpane& presentation, const RPInstance& previous);

// A name for a result object: `base` when it is shorter than 41 characters and neither the instance nor its
// source instance has an object of that name; otherwise the base cut to 34 characters (or "obj" without one)
// followed by "_" and the first of start, start + 1, ... that makes it free.
std::u16string rpCrosstabUniqueName(RPRecordpane& presentation, std::uint32_t start, std::u16string_view base);

}  // namespace rp
