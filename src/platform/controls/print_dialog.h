#pragma once
// The modal print dialog and the "Print to file" dialog. The print dialog shows the pages to print (empty: all of
// them, else a list such as "1,3-5"), the number of copies, and three buttons: Print (the default, Enter),
// Print to File... and Cancel (Escape). The "Print to file" dialog asks for the name of the file.
// Both answer false when cancelled, while prompts are off, or when no input can ever arrive (headless).

#include <string>

#include "platform/controls/dialog.h"

namespace rp::platform {

inline constexpr int kPrintDialogRangeId = 1001, kPrintDialogCopiesId = 1002, kPrintDialogToFileId = 1003;
inline constexpr int kPrintToFileNameId = 1101;

struct PrintDialogChoice {
  int pageCount = 0;         // in: the pages of the document, shown in the dialog (0: not known)
  std::u16string pageRange;  // in/out
  int copies = 1;            // in/out, at least 1
  bool printToFile = false;  // out: Print to File... was chosen
};

DialogTemplate PrintDialogTemplate(const PrintDialogChoice& choice);
bool ShowPrintDialog(Hwnd owner, PrintDialogChoice& choice);

// `fileName` holds the suggestion on entry and the name typed on return; an empty name counts as cancelled.
bool ShowPrintToFileDialog(Hwnd owner, std::u16string& fileName);

}  // namespace rp::platform
