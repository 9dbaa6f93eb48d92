#pragma once
// The making of nested-report children: the bound on how deep reports may nest, the retrieval arguments a child
// takes from its parent row, and the reports of the failures that stop a child.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/data/retrieve_statement.h"
#include "engine/data/table_record.h"
#include "engine/expr/expr_node.h"

namespace rp {

struct RPInstance;
struct RPObjectRecord;

// The deepest level a nested child may stand at below its root. A definition that nests itself loads a fresh
// child per level, so without the bound it would nest until the stack runs out.
inline constexpr int kMaxNestedDepth = 16;

// The outermost instance of the child's nesting (the child itself when it is not nested).
RPInstance& rpNestedRoot(RPInstance& child);

// Whether a child made under `parent` stays within kMaxNestedDepth. Beyond it the nesting counts as recursion
// (rpReportNestedRecursion).
bool rpNestedDepthAllowed(const RPInstance& parent);

// Marks the root (the parent's root, or the parent itself at the top) so that no more children are made under it,
// and reports message 107 with the report's dataobject name, unless the parent is quiet.
void rpReportNestedRecursion(RPInstance& parent, std::u16string_view dataObject);
// Whether the root of `instance`'s nesting carries that mark: a walk over the children (a save of their rows) goes
// no deeper once it is set, since below it every level would repeat the one above.
bool rpNestedRecursionSeen(const RPInstance& instance);

// Reports a creation failure (messages 37, 105, 106, 107 and 108, with the dataobject name for %s) in a box titled
// by the parent's message title, or "Recordpane Error"; nothing when the parent is quiet. Answers whether it was
// shown.
bool rpShowNestedMessage(RPInstance& parent, std::uint16_t message, std::u16string_view dataObject);

// The child's retrieval arguments from the parent's current row: each nest argument evaluated and taken as its
// definition's type. An empty result is a null value. A different count, or an expression of another kind than
// its argument's type, gives nothing and shows message 39 "Nest arguments are incorrectly specified.", which
// tells the designer of the definition and so is shown even when the parent is quiet.
std::optional<RPArgValues> rpBuildNestedRetrieveArgs(RPInstance& parent, const std::vector<RPRetrieveArg>& definitions,
                                                     const std::vector<AttrRef>& nestArguments);

// The child of nested report `report` of a composite for the composite's first row, as the host asks for it by
// name: made now, without retrieving, when it is not made yet. A composite without rows gets its one row of null
// items first, as its retrieve would make it. Null for another style or object kind, or when no child can be made
// (the definition cannot be loaded, or is refused).
RPInstance* rpCompositeFirstRowChild(RPInstance& composite, RPObjectRecord& report);

}  // namespace rp
