// The save-rows export: a control's rows saved into a data file.

#include <cstdlib>

#include "engine/control/recordpane_ctrl.h"
#include "engine/core/instance.h"
#include "engine/core/recovery.h"
#include "engine/files/data/save_rows.h"
#include "engine/files/render/save_as.h"
#include "engine/files/report/report_files.h"
#include "platform/window/window_system.h"
#include "recordpane/window.h"

extern "C" {

// Saves a control's content to a file, taking one of two routes by the size of the type number,
// whatever its sign. A report file is written straight from the instance; a row type also needs a
// table and a non-empty path and goes through rpSaveAs. The answer is -5 without an instance and
// -1 for refused arguments or an exception.
RP_API int32_t rpSaveRowsToFile(RPHwnd control, const char* path, int32_t type, int32_t encoding) {
  using namespace rp;
  constexpr std::int32_t kNoControl = -5;
  constexpr std::int32_t kNotSaved = -1;
  constexpr std::int32_t kReportFileType = 12;
  const std::optional<runtime::TextEncoding> textEncoding = runtime::TextEncodingFromCode(encoding);
  // INT32_MIN has no positive counterpart in 32 bits, so std::abs below could not take it.
  if (path == nullptr || !textEncoding || type == INT32_MIN) {
    return kNotSaved;
  }
  try {
    const auto window = platform::Hwnd::FromParam(static_cast<std::uintptr_t>(control));
    RPRecordpaneCtrl* ctrl = rpCtrlFromWindow(window);
    RPInstance* instance = ctrl != nullptr ? ctrl->Instance() : nullptr;
    if (instance == nullptr) {
      return kNoControl;
    }
    RecoveryScope scope(*instance);
    if (std::abs(type) == kReportFileType) {
      return rpSaveReportFile(*instance, runtime::Utf8ToUtf16(path));
    }
    if (!instance->table) {
      return kNotSaved;
    }
    const int saveType = std::abs(type);
    if (!rpIsRowSaveType(saveType) || saveType == static_cast<int>(SaveType::Clipboard) || *path == '\0') {
      return kNotSaved;  // only the row types, and the clipboard is no file
    }
    // The request carries the type with its sign; only the checks used the absolute value.
    RPSaveAsRequest request{runtime::Utf8ToUtf16(path), type, encoding};
    return rpSaveAs(*instance, request);
  } catch (...) {
    return kNotSaved;
  }
}

}  // extern "C"
