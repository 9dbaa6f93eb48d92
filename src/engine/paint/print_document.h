#pragma once
// Printing to a document file: the report is laid out in pages of the definition's paper and margins and each
// selected page is drawn, with real text, into a PDF: every copy, every sheet across of a page wider than the
// paper, and every newspaper column of a page.

#include <string>

#include "platform/draw/paged_target.h"

namespace rp {

struct RPInstance;

// Prints the instance into the PDF file `path`. The pages are those of "PRINT.PAGE.RANGE" ("1,3-5"; empty: all)
// and "PRINT.PAGE.RANGEINCLUDE" (1 even pages only, 2 odd pages only), "PRINT.COPIES" times: the engine prints
// the whole document once per copy (1 2 3, 1 2 3), collated ("PRINT.COLLATE") or not, unless the output makes the
// uncollated copies itself. With `printDialog` the print dialog comes first (its choices of printer, pages and
// copies become the settings), and with its "Print to File..." the "Print to file" dialog names the output file;
// cancelling either cancels the print.
// Raises 2323 (pages) before the first page, 2324 (page, copy) before each page (a non-zero answer skips it) and
// 2325 (sheets printed) at the end, as the first event mask enables them.
// Answers 1 on success; -1 when the instance has no presentation, while the instance is already printing, when a
// dialog was cancelled, when a message pump saw WM_QUIT, or when the document, a page or the file cannot be
// started, ended or written (the file is then not left behind as a finished document).
int rpPrintToPdf(RPInstance& instance, const std::string& path, bool printDialog = false);

// The same into a document file of `format`: PDF, or PostScript (the page description that the PDF export
// converts).
// With `cancelDialog` (and "NOUSERPROMPT" off) a modeless dialog "Print: <printer> on <file>" shows the page being
// prepared ("Preparing page n of m.", with ". Copy c." while copies are made) and its Cancel button stops the job
// after the page, as rpCancelPrint does; the job then answers -1 and leaves no document behind.
int rpPrintToDocument(RPInstance& instance, const std::string& path, platform::PagedFormat format,
                      bool printDialog = false, bool cancelDialog = false);

// Prints the instance to paper: to the printer of its print settings (platform/print/printers.h), whose port
// takes the document to a print queue or a file, or, with `callerDc`, into the caller's paged context at print
// resolution (the caller's document: only pages are started; with "PRINT.OVERRIDEPRINTJOB" they take the paper and
// orientation of the print settings, and the caller's later pages the caller's sheet). With `printDialog` the print
// dialog comes first; its "Print to File..." names the document's file. `cancelDialog` shows the abort dialog as
// rpPrintToDocument does. Events, page range, copies and the refusals are those of rpPrintToDocument. Answers 0 when
// the job completed, -1 when it could not start (no printer, a cancelled dialog), was cancelled or failed.
int rpPrint(RPInstance& instance, bool cancelDialog, platform::DeviceContext* callerDc = nullptr,
            bool printDialog = false);

// Asks the instance's running print job to stop after the page it prints: 1, or -1 when the instance is not
// printing.
int rpCancelPrint(RPInstance& instance);

}  // namespace rp
