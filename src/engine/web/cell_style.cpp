#include "engine/web/cell_style.h"

#include "runtime/script/host_runtime.h"

namespace rp {

void rpInitCellStyle(RPCellStyle& style) {
  style = RPCellStyle{};
  style.uniqueNumber = runtime::shUniqueNumber();
}

}  // namespace rp
