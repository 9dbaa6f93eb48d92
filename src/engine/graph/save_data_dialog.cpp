#include "engine/graph/save_data_dialog.h"

namespace rp {

int bgrRunSaveDataDialog(std::uint64_t /*owner*/, BGRSaveRequest& /*request*/) {
  // TODO: the classic file dialog with the encoding list and the headings box is not built yet.
  return -1;
}

}  // namespace rp
