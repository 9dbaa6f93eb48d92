// The exports beside the built-in dialogs: the criteria dialog and its property page, the hook of a host's
// print-to-file name dialog, and the control-style doors of a dialog editor, which do nothing here.

#include <string>

#include "engine/api/export_support.h"
#include "engine/api/window_door.h"
#include "engine/control/host_text.h"
#include "engine/core/instance.h"
#include "engine/core/instance_lookup.h"
#include "engine/core/recordpane.h"
#include "engine/dialogs/criteria_page.h"
#include "engine/dialogs/import_dialog.h"
#include "recordpane/criteria.h"
#include "recordpane/dialogs.h"

extern "C" {

RP_API RPChar* rpQryDialog(RPHwnd window, const RPChar* statement, int32_t keepData, const RPChar* initialCriteria,
                           int32_t generationArgument) {
  using namespace rp;
  std::uint16_t* answer = nullptr;
  WindowDoor<int>(window, [&](RPInstance&, RPRecordpane& presentation) {
    const std::u16string initial(HostText(initialCriteria));
    const std::optional<std::u16string> text = presentation.QueryCriteriaDialog(
        HostText(statement), keepData != 0, initialCriteria != nullptr ? &initial : nullptr, generationArgument);
    if (text) answer = HandOutText(*text);
    return 0;
  });
  return reinterpret_cast<RPChar*>(answer);
}

RP_API RPLResult RP_PSXcritDlgProc(RPHwnd page, unsigned message, RPWParam wParam, RPLParam lParam) {
  using namespace rp;
  return Guarded(RPLResult{0}, [&] { return rpCriteriaPageProc(WindowOf(page), message, wParam, lParam); });
}

RP_API int32_t rpInvokeCriteriaUpdate(RPCriteriaPageRecord* record) {
  using namespace rp;
  constexpr int32_t kNoObject = -5;
  if (record == nullptr) return kNoObject;
  return Guarded(kNoObject, [&]() -> int32_t {
    RPInstance* instance = rpWindowInstance(WindowOf(record->control));
    if (instance == nullptr) return kNoObject;
    if (record->criteria != nullptr) {
      // The new text is handed out before the old one is freed: a failure leaves the record as it was.
      RPChar* remembered = instance->rememberedCriteria
                               ? reinterpret_cast<RPChar*>(HandOutText(*instance->rememberedCriteria))
                               : nullptr;
      FreeHandedText(reinterpret_cast<std::uint16_t*>(*record->criteria));
      *record->criteria = remembered;
    }
    record->flags = static_cast<uint8_t>(record->flags | RP_CRITERIA_PAGE_TAKEN);
    return 0;
  });
}

RP_API RPLResult RP_Print_Filename_Proc(RPHwnd dialog, unsigned message, RPWParam wParam, RPLParam lParam) {
  using namespace rp;
  return Guarded(RPLResult{0}, [&] { return rpPrintFilenameProc(WindowOf(dialog), message, wParam, lParam); });
}

RP_API int32_t rpControlInfo(void) {
  return 0;
}

RP_API int32_t rpControlStyle(intptr_t, intptr_t, intptr_t, intptr_t) {
  return 0;
}

RP_API int16_t rpControlFlags(intptr_t, intptr_t, intptr_t) {
  return 0;
}

RP_API RPLResult rpControlStyleDlgProc(RPHwnd, unsigned, RPWParam, RPLParam) {
  return 1;
}

}  // extern "C"
