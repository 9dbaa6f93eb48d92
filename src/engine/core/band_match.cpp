/*
 * Maps bands, groups and attribute values of one instance to their counterparts in another. Bands
 * and groups are matched by identity in `from` and then by slot or list position in `to`, which
 * works only while both lists were built in the same order.
 */
#include "engine/core/band_match.h"

#include "engine/core/instance.h"
#include "engine/expr/attr_expr.h"
#include "engine/expr/expr_context.h"
#include "engine/expr/expr_tree.h"

namespace rp {

RPBandRecord* rpMatchingBand(const RPInstance& from, const RPBandRecord* band, const RPInstance& to) {
  // Without this test a null band would match the first optional slot that is empty in `from`.
  if (band == nullptr) return nullptr;
  for (const auto& [mine, theirs] :
       {std::pair{&from.detail, &to.detail}, std::pair{&from.footer, &to.footer}, std::pair{&from.summary, &to.summary},
        std::pair{&from.background, &to.background}, std::pair{&from.foreground, &to.foreground}}) {
    if (mine->get() == band) return theirs->get();
  }
  // The position in the list decides, not the stored headerIndex; a shorter list in `to` gives
  // null.
  for (std::size_t i = 0; i < from.headers.size(); ++i) {
    if (from.headers[i].get() == band) return i < to.headers.size() ? to.headers[i].get() : nullptr;
  }
  for (std::size_t i = 0; i < from.groups.size(); ++i) {
    const RPGroupRecord& group = *from.groups[i];
    if (group.header.get() != band && group.trailer.get() != band) continue;
    if (i >= to.groups.size()) return nullptr;
    return group.header.get() == band ? to.groups[i]->header.get() : to.groups[i]->trailer.get();
  }
  return nullptr;
}

RPGroupRecord* rpMatchingGroup(const RPInstance& from, const RPGroupRecord* group, const RPInstance& to) {
  for (std::size_t i = 0; i < from.groups.size() && i < to.groups.size(); ++i) {
    if (from.groups[i].get() == group) return to.groups[i].get();
  }
  return nullptr;
}

AttrRef rpMatchingValue(RPInstance& to, const AttrRef& value, bool typed) {
  // Constants depend on no columns, so both instances can share the same holder.
  if (!value || !value->expression) return value;
  // The copy is compiled again in place of `value`, which `from` still uses with its own columns.
  AttrRef copy = rpExprCopyHolder(*value);
  if (!copy) return nullptr;
  RPExprContext& context = to.exprContext != nullptr ? *to.exprContext : rpBuildExprContext(to);
  rpAttrExprRecompile(context, copy, typed);
  return copy;
}

}  // namespace rp
