#pragma once
// The import file dialog ("Select Import File"): the open-file dialog over tab-separated, CSV, dBASE and XML files,
// with a hook that shows the import's help.

#include "platform/controls/file_dialog.h"

namespace rp {

struct RPInstance;

// The open-file request of the import dialog for the instance (its owner, types, title, flags and hook).
platform::FileDialogRequest rpImportDialogRequest(RPInstance& instance);
// The hook: Help (the dialog's Help button or CDN_HELP) shows the import's help topic.
platform::LResult rpImportDlgProc(platform::Hwnd dialog, unsigned message, platform::WParam wParam,
                                  platform::LParam lParam);
// The hook a host gives its own print-to-file name dialog: it answers 0 to every message.
platform::LResult rpPrintFilenameProc(platform::Hwnd dialog, unsigned message, platform::WParam wParam,
                                      platform::LParam lParam);

}  // namespace rp
