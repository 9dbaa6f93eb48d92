#include "platform/controls/controls.h"

#include "platform/controls/button_control.h"
#include "platform/controls/combo_box_control.h"
#include "platform/controls/dialog.h"
#include "platform/controls/edit_control.h"
#include "platform/controls/list_box_control.h"
#include "platform/controls/list_view_control.h"
#include "platform/controls/mask_edit_control.h"
#include "platform/controls/message_box_dialog.h"
#include "platform/controls/print_dialog.h"
#include "platform/controls/printer_properties_dialog.h"
#include "platform/controls/scroll_bar_control.h"
#include "platform/controls/static_control.h"
#include "platform/controls/tooltip_control.h"
#include "platform/print/print_spool.h"
#include "platform/print/printers.h"
#include "platform/window/message_box.h"

namespace rp::platform {

bool RegisterControlClasses() {
  // A prompt installed before (the host's, a test's) stays: a dialog that registers the classes again before it
  // runs must not take the boxes away from it.
  if (!HasMessageBoxPrompt()) SetMessageBoxPrompt(ShowMessageBoxDialog);
  SetPrinterPropertiesDialog(PromptPrinterProperties);
  SetPrintFilePrompt(PromptPrintFile);
  const bool registered[] = {RegisterEditClass(),      RegisterButtonClass(),  RegisterStaticClass(),
                             RegisterScrollBarClass(), RegisterTooltipClass(), RegisterDialogClass(),
                             RegisterMaskEditClass(),  RegisterListBoxClass(), RegisterComboBoxClass(),
                             RegisterListViewClass()};
  for (bool ok : registered) {
    if (!ok) {
      return false;
    }
  }
  return true;
}

}  // namespace rp::platform
