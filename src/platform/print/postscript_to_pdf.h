#pragma once
// PostScript to PDF, by Ghostscript.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/files/temp_file.h"

namespace rp::platform {

// Converts the PostScript file `postScriptPath` into the PDF file `pdfPath`, as PDF 1.`pdfMinorVersion` (2 to 7).
// Ghostscript runs with -dSAFER, started by argument vector, and writes into a private temporary directory; the
// result is then put in place of `pdfPath` beside it and renamed, so a failed conversion leaves an old file whole.
// Answers 0 on success; -1 for a bad argument or an unreadable input, -2 when Ghostscript cannot be started, -3
// when it fails or makes no PDF, -4 when the target cannot be written.
int shPostScriptToPdf(std::string_view postScriptPath, std::string_view pdfPath, int pdfMinorVersion);

class FedProcess;

// A conversion that runs while its PostScript is still being written: Ghostscript starts at once and converts the
// files it is handed, each a complete PostScript document, one after the other into one PDF document, while the
// next is made. Ghostscript runs as for shPostScriptToPdf, allowed to read the one folder the files are in; the
// result goes in place of the target only when every file converted. A conversion never finished is stopped and
// leaves nothing.
class PostScriptToPdfStream {
 public:
  // Starts Ghostscript for PDF 1.`pdfMinorVersion` (2 to 7), reading files of `folder`.
  PostScriptToPdfStream(std::string_view folder, int pdfMinorVersion);
  ~PostScriptToPdfStream();
  PostScriptToPdfStream(const PostScriptToPdfStream&) = delete;
  PostScriptToPdfStream& operator=(const PostScriptToPdfStream&) = delete;

  // Whether Ghostscript started.
  bool Started() const { return process_ != nullptr; }
  // Hands over the next file, a readable file of the folder; false when Ghostscript is gone or the file is not.
  bool Add(const std::string& postScriptPath);
  // Waits for the conversion of every file handed over and puts the PDF in place of `pdfPath`. Answers as
  // shPostScriptToPdf: 0; -1 when nothing was handed over, -2 when Ghostscript did not start, -3 when it failed
  // or made no PDF, -4 when the target cannot be written.
  int Finish(std::string_view pdfPath);

 private:
  std::string folder_;
  std::optional<runtime::TempDirectory> output_;
  std::unique_ptr<FedProcess> process_;
  int added_ = 0;
};

}  // namespace rp::platform
