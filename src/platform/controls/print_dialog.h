#pragma once
// The modal print dialog and the "Print to file" dialog. The print dialog shows the pages to print (empty: all of
// them, else a list such as "1,3-5"), the number of copies, the printer (a button that shows it and turns to the
// next printer of the list when pressed), and three buttons: Print (the default, Enter), Print to File... and
// Cancel (Escape). The "Print to file" dialog asks for the name of the file and its type.
// Both answer false when cancelled, while prompts are off, or when no input can ever arrive (headless).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/controls/dialog.h"

namespace rp::platform {

inline constexpr int kPrintDialogRangeId = 1001, kPrintDialogCopiesId = 1002, kPrintDialogToFileId = 1003;
inline constexpr int kPrintDialogPrinterId = 1004;
inline constexpr int kPrintToFileNameId = 1101, kPrintToFileTypeId = 1102;

struct PrintDialogChoice {
  int pageCount = 0;                     // in: the pages of the document, shown in the dialog (0: not known)
  std::u16string pageRange;              // in/out
  int copies = 1;                        // in/out, at least 1
  bool printToFile = false;              // out: Print to File... was chosen
  std::vector<std::u16string> printers;  // in: the printers to choose from, in order
  std::u16string printer;                // in/out: the printer chosen (one of `printers`, else shown first)
};

DialogTemplate PrintDialogTemplate(const PrintDialogChoice& choice);
bool ShowPrintDialog(Hwnd owner, PrintDialogChoice& choice);

// The types the "Print to file" dialog offers: "All Files(*.*)" keeps the name as typed; "Print files(*.prn)", the
// first choice, gives a name without an extension the ending ".prn" (while the name is shorter than 251
// characters).
enum class PrintFileType { AllFiles = 1, PrintFiles = 2 };

struct PrintToFileChoice {
  std::u16string fileName;                         // in: the suggestion; out: the file, with its ending
  PrintFileType type = PrintFileType::PrintFiles;  // in/out; the type button switches between the two
};

// The name of a print file of `type` for the name typed.
std::u16string PrintFileName(std::u16string typed, PrintFileType type);

// Asks for the file of a document printed to a "FILE:" port through the save dialog ("Print files(*.prn)" or
// "All Files(*.*)", the name proposed from the document's, ".prn" added to a name without an extension, a file
// that exists replaced only when the user says so). The path chosen in UTF-8; nothing when cancelled or while
// prompts are off.
std::optional<std::string> PromptPrintFile(std::u16string_view documentName);

// Shows the "Print to file" dialog. An empty name keeps the dialog open, as do a folder that does not exist and a
// read-only file; a file that exists already is replaced only when the user says so. Answers false when cancelled.
bool ShowPrintToFileDialog(Hwnd owner, PrintToFileChoice& choice);

}  // namespace rp::platform
