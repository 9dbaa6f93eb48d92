#include "engine/dialogs/save_as_dialog.h"

#include "engine/core/recordpane.h"
#include "engine/files/render/save_as.h"

namespace rp {

bool RPRecordpane::SaveAsDialog(RPSaveAsChoice& choice) {
  // TODO: the platform's save-file dialog with a hook and a child template, once the controls have one; until
  // then no file is chosen.
  static_cast<void>(choice);
  return false;
}

}  // namespace rp
