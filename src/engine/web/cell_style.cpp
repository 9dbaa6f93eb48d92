#include "engine/web/cell_style.h"

#include "runtime/script/host_runtime.h"

namespace rp {

void rpInitCellStyle(RPCellStyle& style) {
  // Copied from a fresh style: a style used again for the next cell keeps the room of its texts, since an empty
  // text copied over one empties it in place.
  static const RPCellStyle kFresh{};
  style = kFresh;
  style.uniqueNumber = runtime::shUniqueNumber();
}

void rpRenumberCellStyle(RPCellStyle& style) {
  style.uniqueNumber = runtime::shUniqueNumber();
}

void rpSetThinBorderWidth(RPCellStyle& style, bool internetExplorer) {
  switch (style.borderKind) {
    case -1:
    case 0:
    case 1:
    case 3:
      return;
    case 2:
    case 4:
      style.borderWidth = 1;
      return;
    default:
      if (internetExplorer) {
        style.namedBorderWidth = 1;
      } else {
        style.borderWidth = 2;
      }
  }
}

}  // namespace rp
