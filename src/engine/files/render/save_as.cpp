#include "engine/files/render/save_as.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/core/settings_object.h"
#include "engine/core/template_lists.h"
#include "engine/data/data_buffer.h"
#include "engine/data/query_mode.h"
#include "engine/data/table.h"
#include "engine/data/table_record.h"
#include "engine/dialogs/save_as_types.h"
#include "engine/expr/attr_eval.h"
#include "engine/files/data/save_rows.h"
#include "engine/files/pdf/postscript_pdf_export.h"
#include "engine/files/pdf/xslfo_pdf_export.h"
#include "engine/files/render/xml_output.h"
#include "engine/files/report/report_files.h"
#include "engine/paint/metafile_picture.h"
#include "engine/paint/print_document.h"
#include "engine/web/html/page_stream.h"
#include "engine/web/render_driver.h"
#include "platform/draw/wmf_conversion.h"
#include "platform/print/printers.h"
#include "platform/window/clipboard.h"
#include "runtime/files/atomic_file.h"
#include "runtime/files/text_encoding.h"
#include "runtime/files/text_file.h"
#include "runtime/files/write_budget.h"
#include "runtime/writers/ordered_work.h"
#include "runtime/writers/row_writer.h"

namespace rp {

namespace {

constexpr std::int32_t kFailed = -1;
constexpr std::int32_t kNoFileChosen = -2;
constexpr std::int32_t kNoInstance = -5;

// What a request asks for, with the type made positive.
struct SaveAsState {
  std::u16string fileName;
  std::int32_t type = 2;
  bool headerRow = false;
  bool shortList = false;
  std::int32_t encoding = 8;
};

std::int32_t PrimaryRows(const RPInstance& instance) {
  return instance.table && instance.table->primary ? instance.table->primary->RowCount() : 0;
}

// Windows (13) and enhanced (21) metafiles of the whole object; a Windows metafile file begins with its placeable
// header, whose box is the enhanced picture's frame.
std::int32_t SaveMetafile(RPInstance& instance, const SaveAsState& state) {
  constexpr int kUnitsPerInch = 1000;
  RPMetafileSize tooLarge;
  const std::optional<RPMetafileBits> picture = rpEnhancedMetaFile(instance, 0, 0, &tooLarge);
  if (!picture) {
    if (tooLarge.height > 0) {
      const bool windows = state.type == static_cast<std::int32_t>(SaveType::Metafile);
      instance.messageText = runtime::Utf8ToUtf16(
          std::string(windows ? "a Windows metafile" : "an enhanced metafile") + " is a picture of at most " +
          runtime::CountText(kMaxMetafileSide) + " pixels a side, and the report's " +
          runtime::CountText(PrimaryRows(instance)) + " rows make one " + runtime::CountText(tooLarge.width) + " by " +
          runtime::CountText(tooLarge.height));
    }
    return kFailed;
  }
  std::string bytes = picture->bytes;
  if (state.type == static_cast<std::int32_t>(SaveType::Metafile)) {
    const std::optional<platform::Rect> frame = platform::EnhancedMetafileFrame(picture->bytes);
    std::optional<std::string> windows = platform::ConvertToWindowsMetafile(picture->bytes);
    if (!frame || !windows) {
      return kFailed;
    }
    // A frame wider than the header's 16 bits is scaled down whole by the header, keeping its proportions.
    const auto extent = [](std::int32_t v) { return std::max(v, 0); };
    const platform::Rect box{0, 0, extent(frame->Width()), extent(frame->Height())};
    bytes = platform::PlaceableHeader(box, kUnitsPerInch) + *windows;
  }
  return runtime::WriteFileAtomically(runtime::Utf16ToUtf8(state.fileName), bytes) ? PrimaryRows(instance) : kFailed;
}

// The types that the row writers save, after leaving query mode and accepting the pending edit.
std::int32_t SaveRowsOfType(RPInstance& instance, const SaveAsState& state) {
  const std::optional<runtime::TextEncoding> encoding = runtime::TextEncodingFromCode(state.encoding);
  if (!encoding || !instance.table) {
    return kFailed;
  }
  const RPQueryModeOff queryOff(instance);
  // A refused pending edit fails the save: the file would not hold what the user sees.
  RPTable* table = instance.presentation ? instance.presentation->Table() : nullptr;
  if (table != nullptr && table->AcceptText(std::nullopt, 0) == RPAccept::Refused) {
    return kFailed;
  }
  RPSaveRowsRequest request{runtime::Utf16ToUtf8(state.fileName), state.type, state.headerRow, *encoding};
  if (state.type == static_cast<std::int32_t>(SaveType::Clipboard)) {
    request.clipboard = [](std::u16string text) { return platform::SetClipboardText(text); };
  }
  std::u16string failure;
  const std::int32_t saved = rpSaveRows(*instance.table, request, &failure);
  if (saved < 0 && !failure.empty()) {
    instance.messageText = failure;
  }
  return saved;
}

// The file of an HTML save, written in pieces: its lead (the page's opening tags and head, or a table's head),
// then the page as the writer sends it. A long page's front and body come while it is made, the rest after it.
// The body's pieces are encoded and written on a thread of the file's own, in the order they came, while the
// caller makes the next ones; everything else waits for the pieces handed in before it.
class HtmlPageFile final : public RPPageStream {
 public:
  HtmlPageFile(runtime::TextFileWriter& file, bool tableOnly, const std::u16string& head)
      : file_(file), tableOnly_(tableOnly), head_(head), pieces_(1, [this](BodyPiece& piece) { WritePiece(piece); }) {}

  // Whether the page started coming before it was whole.
  bool Streamed() const { return streamed_; }
  bool Written() {
    Finish();
    return written_;
  }

  void WriteFront(std::u16string_view front) override {
    streamed_ = true;
    WriteLead();
    frontFrom_ = file_.Written();
    Write(front);
    frontTo_ = file_.Written();
  }
  void WriteBody(std::u16string& text) override {
    while (pieces_.OldestDone()) Collect(pieces_.TakeOldest());
    if (pieces_.Pending() >= kPiecesAhead) Collect(pieces_.TakeOldest());
    BodyPiece piece;
    if (!spare_.empty()) {
      piece.text = std::move(spare_.back());
      spare_.pop_back();
    }
    piece.text.swap(text);
    if (!roomGiven_) {
      room_ = runtime::WriteRoomLeft();
      roomGiven_ = true;
    }
    pieces_.Hand(std::move(piece));
  }
  void ReplaceFront(std::u16string_view front) override {
    Finish();
    written_ = written_ && file_.Replace(frontFrom_, frontTo_, front);
  }

  // The lead, where the page did not start it.
  void WriteLead() {
    if (leadWritten_) return;
    leadWritten_ = true;
    // A whole page holds its title in its head; a table is a piece of another page and starts with it.
    if (tableOnly_) {
      Write(head_);
      return;
    }
    Write(u"<HTML>\n");
    if (!head_.empty()) {
      Write(u"<HEAD>\n");
      Write(head_);
      Write(u"</HEAD>\n");
    }
    Write(u"<BODY>\n");
  }

  void Write(std::u16string_view text) {
    Finish();
    // A page held whole runs to many megabytes: it is encoded and written in pieces rather than in one more copy.
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    for (std::size_t at = 0; written_ && at < text.size(); at += kPiece) {
      written_ = file_.Write(text.substr(at, kPiece));
    }
  }

 private:
  struct BodyPiece {
    std::u16string text;
    bool written = false;
    // Why the piece could not be written: the file's failure is the writing thread's, and is the caller's to know.
    std::optional<runtime::FileFailure> failure;
  };

  // On the file's thread. A piece after a failed one is not written: the file is spoilt already.
  void WritePiece(BodyPiece& piece) {
    runtime::SetWriteRoomLeft(room_);
    piece.written = file_.Write(piece.text);
    room_ = runtime::WriteRoomLeft();
    if (!piece.written) piece.failure = runtime::LastFileFailure();
  }
  // A written piece's result, and its room for a later piece.
  void Collect(BodyPiece piece) {
    if (written_ && !piece.written) {
      written_ = false;
      if (piece.failure) runtime::NoteFileFailure(piece.failure->code, piece.failure->target);
    }
    piece.text.clear();
    if (spare_.size() < kPiecesAhead + 1) spare_.push_back(std::move(piece.text));
  }
  // Waits for the pieces handed in; the room their writes left is the caller's again.
  void Finish() {
    while (pieces_.Pending() != 0) Collect(pieces_.TakeOldest());
    if (roomGiven_) {
      runtime::SetWriteRoomLeft(room_);
      roomGiven_ = false;
    }
  }

  // The pieces that may wait for the file's thread.
  static constexpr std::size_t kPiecesAhead = 4;
  runtime::TextFileWriter& file_;
  bool tableOnly_;
  const std::u16string& head_;
  bool written_ = true;
  bool streamed_ = false;
  bool leadWritten_ = false;
  std::uint64_t frontFrom_ = 0, frontTo_ = 0;
  std::vector<std::u16string> spare_;
  // The room of the caller's writes (a full disk met on purpose), given to the file's thread while it writes.
  std::optional<std::size_t> room_;
  bool roomGiven_ = false;
  // Last, so that its thread stops before what it writes goes.
  runtime::OrderedWork<BodyPiece> pieces_;
};

// An HTML table (the rows only) or a whole HTML page. Written beside the target and renamed over it once whole, so
// a failed save leaves an earlier file as it was.
std::int32_t SaveHtml(RPInstance& instance, const SaveAsState& state, bool tableOnly) {
  const std::optional<runtime::TextEncoding> encoding = runtime::TextEncodingFromCode(state.encoding);
  if (!encoding) {
    return kFailed;
  }
  runtime::TextFileWriter file;
  if (!file.Open(runtime::Utf16ToUtf8(state.fileName), *encoding)) {
    return kFailed;
  }
  std::u16string head, body;
  HtmlPageFile page(file, tableOnly, head);
  // A page goes to its file as it is made only where the front can still be written again; a device or a pipe
  // takes the page whole.
  rpGenerateHTML(instance, tableOnly, tableOnly, head, body, file.CanReplace() ? &page : nullptr);
  if (body.empty() && !page.Streamed()) {
    return kFailed;
  }
  page.WriteLead();
  page.Write(body);
  if (!tableOnly) {
    page.Write(u"\n</BODY>\n</HTML>\n");
  }
  return page.Written() && file.Commit() ? PrimaryRows(instance) : kFailed;
}

// A numbered PDF setting ("distill.customPostScript", "xslfop.print"): the value as it stands, or its
// expression's value for the current row; 0 without settings.
bool PdfSettingOn(RPInstance& instance, const RPPDFSettings* settings, RPNumberedEntry RPPDFOptions::*setting) {
  if (settings == nullptr) {
    return false;
  }
  const RPNumberedEntry& entry = settings->*setting;
  if (entry.value != nullptr && entry.value->expression != nullptr) {
    return rpEvalNumAttr(instance, entry.value.get()) != 0;
  }
  return entry.number != 0;
}

// The XSL-FO document with its byte-order mark, written beside the target as it is made and renamed over it once
// whole.
std::int32_t SaveXslFo(RPInstance& instance, const SaveAsState& state) {
  const std::u16string absence = rpXslFoAbsence(instance);
  if (!absence.empty()) {
    instance.messageText = absence;
    return kFailed;
  }
  runtime::TextFileWriter file;
  if (!file.Open(runtime::Utf16ToUtf8(state.fileName), runtime::TextEncoding::Utf16LE)) return kFailed;
  std::u16string refusal;
  if (!rpWriteXSLFO(
          instance, [&file](std::u16string_view piece) { return file.Write(piece); }, &refusal)) {
    if (!refusal.empty()) instance.messageText = refusal;
    return kFailed;
  }
  return file.Commit() ? PrimaryRows(instance) : kFailed;
}

// Prints into `postScript` through the printer that the object's print settings name (the default printer when
// they name none), which must be a PostScript printer. The print-to-file name and the port are put back after.
std::int32_t PrintThroughOwnPrinter(RPInstance& instance, const std::string& postScript) {
  RPPrintSettings& print = instance.print;
  const std::optional<platform::PrinterInfo> printer =
      platform::FindPrinter(!print.printerName.empty() ? print.printerName : platform::shGetDefaultPrinter().device);
  if (!printer || printer->format != platform::PagedFormat::PostScript) {
    return kFailed;
  }
  const std::u16string fileName = std::exchange(print.fileName, runtime::Utf8ToUtf16(postScript));
  const std::u16string port = print.port;
  const std::int32_t printed = rpPrint(instance, false);
  print.fileName = fileName;
  print.port = port;
  return printed;
}

// The PDF settings: a crosstab with a source copy keeps them there, with the rest of its definition.
const RPPDFSettings* PdfSettingsOf(RPInstance& instance) {
  RPInstance& holder = instance.presentationStyle == PresentationStyle::Crosstab && instance.crosstabSource != nullptr
                           ? *instance.crosstabSource
                           : instance;
  return rpExportChainOf(holder).FindAs<RPPDFSettings>(TemplateListKind::PDF);
}

}  // namespace

std::int32_t rpExportPdf(RPInstance& instance, const std::string& target) {
  const RPPDFSettings* settings = PdfSettingsOf(instance);
  const std::int32_t method = settings != nullptr ? settings->method : 0;
  if (method == static_cast<std::int32_t>(PDFMethod::XSLFOP)) {
    return rpExportPdfThroughFormatter(instance, target, PdfSettingOn(instance, settings, &RPPDFOptions::xslfopPrint));
  }
  return rpExportPdfThroughPrint(instance, target);
}

std::int32_t rpExportPdfThroughPrint(RPInstance& instance, const std::string& target) {
  const RPPDFSettings* settings = PdfSettingsOf(instance);
  const bool ownPrinter = PdfSettingOn(instance, settings, &RPPDFOptions::customPostScript);
  const std::int32_t converted =
      rpExportPdfThroughPostScript(target, [&instance, ownPrinter](const std::string& postScript) {
        if (ownPrinter) {
          return PrintThroughOwnPrinter(instance, postScript);
        }
        return std::int32_t{rpPrintToDocument(instance, postScript, platform::PagedFormat::PostScript)};
      });
  return converted < 0 ? kFailed : PrimaryRows(instance);
}

std::int32_t rpSaveRows(RPInstance& instance, RPSaveAsRequest& request) {
  const bool onlyAsk = (request.encoding & kOnlyAskBit) != 0;
  request.encoding &= ~kOnlyAskBit;
  instance.messageText.clear();  // a failure of this save leaves its own
  SaveAsState state;
  state.fileName = request.fileName;
  state.headerRow = request.type < 0;
  state.type = request.type == INT32_MIN ? 0 : std::abs(request.type);
  if (state.type == kAskWithShortList) {
    state.type = 0;
    state.shortList = true;
  }
  state.encoding = request.encoding & 0x7FFF;

  const bool needsFile = state.type != static_cast<std::int32_t>(SaveType::Clipboard) && state.fileName.empty();
  if (needsFile) {
    if (instance.state2.Has(State2::NoMessageBoxes)) {
      return kNoFileChosen;
    }
    RPSaveAsChoice choice;
    choice.fileName = state.fileName;
    choice.type = state.type;  // a type 0 opens on text with a header row
    choice.flags = state.headerRow ? kSaveAsHeaderRow : 0;
    choice.encoding = state.encoding;
    choice.shortList = state.shortList;
    choice.instance = &instance;
    if (!instance.presentation || !instance.presentation->SaveAsDialog(choice) || choice.fileName.empty()) {
      return kNoFileChosen;
    }
    state.fileName = choice.fileName;
    state.type = choice.type;
    state.headerRow = (choice.flags & kSaveAsHeaderRow) != 0;
    if (choice.encoding >= 0) {
      state.encoding = choice.encoding;
    }
  }
  if (onlyAsk) {
    request.fileName = state.fileName;
    request.type = state.headerRow ? -state.type : state.type;
    request.encoding = state.encoding;
    return 1;
  }
  if (!instance.table) {
    return kNoInstance;
  }
  if (state.type < 1 || state.type > 23) {
    state.type = static_cast<std::int32_t>(SaveType::Text);
  }
  switch (static_cast<SaveType>(state.type)) {
    case SaveType::Xml:
      return rpSaveXml(instance, state.fileName);
    case SaveType::Pdf:
      return rpExportPdf(instance, runtime::Utf16ToUtf8(state.fileName));
    case SaveType::ReportFile: {
      // The object with its rows; the Primary row count, or -1.
      const std::int32_t rows = rpSaveReportFile(instance, state.fileName);
      return rows >= 0 ? rows : kFailed;
    }
    case SaveType::HtmlTable:
      return SaveHtml(instance, state, true);
    case SaveType::HtmlPage:
      return SaveHtml(instance, state, false);
    case SaveType::XslFo:
      return SaveXslFo(instance, state);
    case SaveType::Metafile:
    case SaveType::EnhancedMetafile:
      return SaveMetafile(instance, state);
    default:
      return SaveRowsOfType(instance, state);
  }
}

}  // namespace rp
