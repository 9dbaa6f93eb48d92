#pragma once
// The "Save Graph As" dialog: the classic file dialog with the engine's template, whose hook adds the text
// encoding and whether a heading row is written.

#include <cstdint>

#include "engine/graph/graph_save.h"
#include "platform/controls/dialog.h"

namespace rp {

// The ids of the dialog's own parts.
inline constexpr int kSaveDataHeadingsId = 2002, kSaveDataEncodingId = 2003;

// The template 2000 of the dialog.
platform::DialogTemplate bgrSaveDataTemplate();

// Runs the dialog over `owner` with the title and filter texts of the string table (0: none): 0 when the user
// confirmed (the request's file, type, flags and encoding updated), -1 when cancelled or when the dialog cannot be
// shown (the request unchanged), -4 or -5 when the title or the filter text is missing.
int bgrRunSaveDataDialog(platform::Hwnd owner, BGRSaveRequest& request, std::uint16_t titleId, std::uint16_t filterId);

// The hook of the dialog: WM_INITDIALOG and WM_COMMAND; 0 for every message.
platform::LResult bgrSaveDataDialogHook(platform::Hwnd dialog, unsigned message, platform::WParam wParam,
                                        platform::LParam lParam);

}  // namespace rp
