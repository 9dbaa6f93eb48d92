#include "engine/web/cell_style.h"

#include <utility>

#include "runtime/script/host_runtime.h"

namespace rp {

void rpInitCellStyle(RPCellStyle& style) {
  // A style used again for the next cell keeps the room of its texts.
  std::u16string fontText = std::move(style.fontText);
  std::u16string className = std::move(style.className);
  fontText.clear();
  className.clear();
  style = RPCellStyle{};
  style.fontText = std::move(fontText);
  style.className = std::move(className);
  style.uniqueNumber = runtime::shUniqueNumber();
}

}  // namespace rp
