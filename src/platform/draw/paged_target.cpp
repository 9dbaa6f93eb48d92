// Paged targets: PDF and PostScript documents. The file is written beside its target and renamed into place when
// the document ends, so an aborted or failed job leaves no file and never a half-written one.

#include "platform/draw/paged_target.h"

#include <cairo-pdf.h>
#include <cairo-ps.h>
#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/draw/device_context_impl.h"
#include "platform/text/utf8_conversion.h"

namespace rp::platform {
namespace {

// A PostScript comment must stay on one line and print as text.
std::string CommentText(const std::string& text) {
  std::string out;
  for (char c : text) out += (c == '\n' || c == '\r') ? ' ' : c;
  return out;
}

// How many bytes wait before they go into the document's file.
constexpr std::size_t kOutputBlock = 64 * 1024;

// Puts the waiting bytes into the document's file; false when it does not take them all.
bool FlushOutput(DeviceContext::Impl::PagedOutput& output) {
  const bool written = output.pending.empty() || output.file.Write(output.pending);
  output.pending.clear();
  return written;
}

// PostScript prolog procedures replaced by ones that draw the same with less work for the interpreter. Every run
// of text sets the text matrix and then the font, and each selected the font afresh (a font dictionary made at
// that matrix): now the font is selected only when its name or matrix changes, and set again only when the
// font in force is not that one (a grestore may have put back another). Every page's setup forgets the font
// selected, so a font of the same name defined by a later document is never taken for it. The page setup asked
// for the page device twice, once is enough.
struct PrologReplacement {
  std::string_view from;
  std::string_view to;
};
constexpr PrologReplacement kPrologReplacements[] = {
    {"/cairo_selectfont { cairo_font_matrix aload pop pop pop 0 0 6 array astore\n"
     "    cairo_font exch selectfont cairo_point_x cairo_point_y moveto } bind def\n",
     "/rp_font_name null def\n"
     "/cairo_selectfont { cairo_font_matrix aload pop pop pop\n"
     "    cairo_font rp_font_name eq\n"
     "    { 3 index rp_xx eq 3 index rp_xy eq and 2 index rp_yx eq and 1 index rp_yy eq and } { false } ifelse\n"
     "    { pop pop pop pop }\n"
     "    { /rp_yy exch def /rp_yx exch def /rp_xy exch def /rp_xx exch def /rp_font_name cairo_font def\n"
     "      rp_xx rp_xy rp_yx rp_yy 0 0 6 array astore cairo_font exch selectfont\n"
     "      /rp_font currentfont def } ifelse\n"
     "    currentfont rp_font ne { rp_font setfont } if\n"
     "    cairo_point_x cairo_point_y moveto } bind def\n"},
    {"/cairo_set_page_size {\n", "/cairo_set_page_size {\n  /rp_font_name null def\n"},
    {"    pop currentpagedevice\n"
     "    /PageSize known {\n"
     "      2 copy\n"
     "      currentpagedevice /PageSize get aload pop\n"
     "      exch 4 1 roll\n"
     "      sub abs 5 gt\n"
     "      3 1 roll\n"
     "      sub abs 5 gt\n"
     "      or\n"
     "    } {\n"
     "      true\n"
     "    } ifelse\n",
     "    pop currentpagedevice dup\n"
     "    /PageSize known {\n"
     "      /PageSize get aload pop\n"
     "      2 index sub abs 5 gt\n"
     "      exch 3 index sub abs 5 gt\n"
     "      or\n"
     "    } {\n"
     "      pop true\n"
     "    } ifelse\n"},
};
constexpr std::string_view kEndProlog = "\n%%EndProlog\n";

// Replaces the procedures in the prolog, the first `length` bytes of `text`: all of them, or none when one is not
// found as it was written (a prolog of another form is kept as it is).
void ReplacePrologProcedures(std::string& text, std::size_t length) {
  std::size_t at[std::size(kPrologReplacements)];
  for (std::size_t i = 0; i < std::size(kPrologReplacements); ++i) {
    at[i] = std::string_view(text).substr(0, length).find(kPrologReplacements[i].from);
    if (at[i] == std::string_view::npos) return;
  }
  // From the last to the first, so that the places found earlier stay where they are.
  std::size_t order[std::size(kPrologReplacements)];
  for (std::size_t i = 0; i < std::size(order); ++i) order[i] = i;
  std::sort(std::begin(order), std::end(order), [&](std::size_t a, std::size_t b) { return at[a] > at[b]; });
  for (std::size_t i : order) text.replace(at[i], kPrologReplacements[i].from.size(), kPrologReplacements[i].to);
}

// Cairo's writer: the bytes go into the document's file, a block at a time; a write that the file does not take
// fails the document. A PostScript prolog is held until its end is written, and its procedures replaced.
cairo_status_t WriteToOutput(void* closure, const unsigned char* data, unsigned int length) {
  auto& output = *static_cast<DeviceContext::Impl::PagedOutput*>(closure);
  const std::string_view bytes(reinterpret_cast<const char*>(data), length);
  if (output.inProlog) {
    const std::size_t searchFrom = output.pending.size() - std::min(output.pending.size(), kEndProlog.size());
    output.pending.append(bytes);
    const std::size_t end = output.pending.find(kEndProlog, searchFrom);
    if (end != std::string::npos) {
      output.inProlog = false;
      ReplacePrologProcedures(output.pending, end + 1);
    } else if (output.pending.size() > kOutputBlock) {
      output.inProlog = false;  // no prolog of the form known
    }
    if (output.pending.size() > kOutputBlock && !FlushOutput(output)) return CAIRO_STATUS_WRITE_ERROR;
    return CAIRO_STATUS_SUCCESS;
  }
  if (output.pending.size() + bytes.size() > kOutputBlock && !FlushOutput(output)) {
    return CAIRO_STATUS_WRITE_ERROR;
  }
  if (bytes.size() >= kOutputBlock) {
    return output.file.Write(bytes) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
  }
  output.pending.append(bytes);
  return CAIRO_STATUS_SUCCESS;
}

// The PostScript documents that are written in parts, by path.
std::mutex& PartsMutex() {
  static std::mutex mutex;
  return mutex;
}

std::vector<const PostScriptParts*>& PartsInForce() {
  static std::vector<const PostScriptParts*> parts;
  return parts;
}

const PostScriptParts* PartsFor(const std::string& path) {
  std::lock_guard lock(PartsMutex());
  for (const PostScriptParts* parts : PartsInForce()) {
    if (parts->Path() == path) return parts;
  }
  return nullptr;
}

// Opens the surface on `path`, which then takes the pages until it is finished.
bool OpenSurface(DeviceContext::Impl& impl, const std::string& path) {
  std::optional<runtime::AtomicFile> file = runtime::AtomicFile::Begin(path);
  if (!file) return false;
  impl.output.emplace(
      DeviceContext::Impl::PagedOutput{std::move(*file), {}, impl.pagedFormat == PagedFormat::PostScript});
  impl.output->pending.reserve(kOutputBlock);
  const double widthPoints = impl.size.cx * 72.0 / impl.dpiX;
  const double heightPoints = impl.size.cy * 72.0 / impl.dpiY;
  if (impl.pagedFormat == PagedFormat::Pdf) {
    impl.surface = cairo_pdf_surface_create_for_stream(WriteToOutput, &*impl.output, widthPoints, heightPoints);
    if (cairo_surface_status(impl.surface) == CAIRO_STATUS_SUCCESS && !impl.title.empty()) {
      cairo_pdf_surface_set_metadata(impl.surface, CAIRO_PDF_METADATA_TITLE, impl.title.c_str());
    }
  } else {
    impl.surface = cairo_ps_surface_create_for_stream(WriteToOutput, &*impl.output, widthPoints, heightPoints);
    if (cairo_surface_status(impl.surface) == CAIRO_STATUS_SUCCESS && !impl.title.empty()) {
      cairo_ps_surface_dsc_comment(impl.surface, fmt::format("%%Title: {}", CommentText(impl.title)).c_str());
    }
  }
  if (cairo_surface_status(impl.surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(impl.surface);
    impl.surface = nullptr;
    impl.output.reset();
    return false;
  }
  impl.baseCr = cairo_create(impl.surface);
  impl.ForgetClip();
  cairo_scale(impl.baseCr, 72.0 / impl.dpiX, 72.0 / impl.dpiY);
  return true;
}

// Finishes the surface and puts its file in place; false when either fails.
bool FinishSurface(DeviceContext::Impl& impl) {
  cairo_destroy(impl.baseCr);
  impl.baseCr = nullptr;
  impl.cr = nullptr;
  cairo_surface_finish(impl.surface);
  const bool written = cairo_surface_status(impl.surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(impl.surface);
  impl.surface = nullptr;
  const bool committed = written && FlushOutput(*impl.output) && impl.output->file.Commit();
  impl.output.reset();
  return committed;
}

std::string PartPath(const DeviceContext::Impl& impl) {
  return fmt::format("{}.{}", impl.partsPath, impl.partsWritten + 1);
}

// Ends the part being written and hands it over.
bool EndPart(DeviceContext::Impl& impl) {
  const std::string path = PartPath(impl);
  impl.partFailed = !FinishSurface(impl) || !impl.parts->Finish(path);
  ++impl.partsWritten;
  return !impl.partFailed;
}

void CloseSurface(DeviceContext::Impl& impl) {
  impl.pendingGlyphs.Discard();
  for (auto& layer : impl.layers) layer.grouped = false;
  if (impl.baseCr) cairo_destroy(impl.baseCr);
  impl.baseCr = nullptr;
  impl.cr = nullptr;
  if (impl.surface) cairo_surface_destroy(impl.surface);
  impl.surface = nullptr;
  impl.documentOpen = false;
  impl.pageOpen = false;
  impl.parts = nullptr;
}

}  // namespace

PostScriptParts::PostScriptParts(std::string path, int pagesPerPart, Finished finished)
    : path_(std::move(path)), pagesPerPart_(std::max(pagesPerPart, 1)), finished_(std::move(finished)) {
  std::lock_guard lock(PartsMutex());
  PartsInForce().push_back(this);
}

PostScriptParts::~PostScriptParts() {
  std::lock_guard lock(PartsMutex());
  auto& parts = PartsInForce();
  parts.erase(std::remove(parts.begin(), parts.end(), this), parts.end());
}

std::unique_ptr<DeviceContext> CreatePagedContext(PagedFormat format, int dpiX, int dpiY, Size pagePixels) {
  auto impl = MakeDeviceContextImpl(TargetKind::Paged, dpiX, dpiY);
  impl->pagedFormat = format;
  impl->size = {std::max(pagePixels.cx, 1), std::max(pagePixels.cy, 1)};
  return MakeDeviceContext(std::move(impl));
}

int DeviceContext::StartDocument(std::u16string_view documentName, const std::string& outputPath) {
  Impl& impl = *impl_;
  if (impl.kind != TargetKind::Paged || impl.documentOpen || outputPath.empty()) return -1;
  impl.title = ToUtf8(documentName);
  impl.parts = impl.pagedFormat == PagedFormat::PostScript ? PartsFor(outputPath) : nullptr;
  impl.partsPath = outputPath;
  impl.partsWritten = 0;
  impl.partFailed = false;
  if (!OpenSurface(impl, impl.parts != nullptr ? PartPath(impl) : outputPath)) {
    impl.parts = nullptr;
    return -1;
  }
  impl.documentOpen = true;
  impl.pageOpen = false;
  impl.pagesEnded = 0;
  return 1;
}

int DeviceContext::StartPage() {
  Impl& impl = *impl_;
  if (!impl.documentOpen || impl.pageOpen) return -1;
  // The page after a finished part begins the next.
  if (impl.surface == nullptr && (impl.parts == nullptr || impl.partFailed || !OpenSurface(impl, PartPath(impl)))) {
    return -1;
  }
  impl.pageOpen = true;
  impl.cr = impl.baseCr;
  impl.ForgetClip();
  return 1;
}

int DeviceContext::EndPage() {
  Impl& impl = *impl_;
  if (!impl.documentOpen || !impl.pageOpen) return -1;
  impl.pendingGlyphs.Flush();
  // Layers left open on the page are composited before it is shown.
  while (!impl.layers.empty()) EndLayer();
  cairo_show_page(impl.baseCr);
  impl.pageOpen = false;
  impl.cr = nullptr;
  ++impl.pagesEnded;
  if (cairo_status(impl.baseCr) != CAIRO_STATUS_SUCCESS) return -1;
  if (impl.parts != nullptr && impl.pagesEnded % impl.parts->PagesPerPart() == 0 && !EndPart(impl)) return -1;
  return 1;
}

int DeviceContext::EndDocument() {
  Impl& impl = *impl_;
  if (!impl.documentOpen) return -1;
  if (impl.pageOpen && EndPage() <= 0) {
    AbortDocument();
    return -1;
  }
  // A document in parts whose last page ended a part has nothing left to write.
  bool ended = !impl.partFailed;
  if (ended && impl.surface != nullptr) {
    ended = impl.parts != nullptr ? EndPart(impl) : FinishSurface(impl);
  }
  CloseSurface(impl);
  impl.output.reset();
  return ended ? 1 : -1;
}

int DeviceContext::ResetSheet(Size pagePixels) {
  Impl& impl = *impl_;
  if (impl.kind != TargetKind::Paged || impl.pageOpen || pagePixels.cx <= 0 || pagePixels.cy <= 0) return -1;
  impl.size = pagePixels;
  if (!impl.documentOpen || impl.surface == nullptr) return 1;
  const double widthPoints = impl.size.cx * 72.0 / impl.dpiX;
  const double heightPoints = impl.size.cy * 72.0 / impl.dpiY;
  if (impl.pagedFormat == PagedFormat::Pdf) {
    cairo_pdf_surface_set_size(impl.surface, widthPoints, heightPoints);
  } else {
    cairo_ps_surface_set_size(impl.surface, widthPoints, heightPoints);
  }
  return cairo_surface_status(impl.surface) == CAIRO_STATUS_SUCCESS ? 1 : -1;
}

int DeviceContext::AbortDocument() {
  Impl& impl = *impl_;
  if (!impl.documentOpen) return -1;
  CloseSurface(impl);
  impl.output.reset();
  return 1;
}

}  // namespace rp::platform
