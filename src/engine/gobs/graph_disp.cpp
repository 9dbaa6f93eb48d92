/*
 * Reads one display attribute by finding its keyword's table row, whose member pointer picks the
 * field of the part to fill.
 */
#include "engine/gobs/graph_disp.h"

namespace rp {

bool rpParseGraphDispAttribute(RPCompileContext& context, std::u16string_view keyword, RPGraphDispPart& part) {
  const int row = rpAttributeRowOf(rpRows(kGraphDispAttributes), keyword);
  if (row < 0) {
    return false;
  }
  const auto& each = kGraphDispAttributes[row];
  return rpReadAttributeValue(context, part.*(each.slot), each.valueKind, each.unit) == 1;
}

}  // namespace rp
