#pragma once
// Printing to a document file: the report is laid out in pages of the definition's paper and margins and each
// page is drawn, with real text, into a PDF.

#include <string>

namespace rp {

struct RPInstance;

// Prints every page of the instance into the PDF file `path`. Answers 1 on success; -1 when the instance has no
// presentation, while the instance is already printing, or when the document, a page or the file cannot be
// started, ended or written (the file is then not left behind as a finished document).
int rpPrintToPdf(RPInstance& instance, const std::string& path);

}  // namespace rp
