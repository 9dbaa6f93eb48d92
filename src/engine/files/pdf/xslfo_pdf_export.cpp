#include "engine/files/pdf/xslfo_pdf_export.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "engine/core/instance.h"
#include "engine/data/data_buffer.h"
#include "engine/data/table_record.h"
#include "engine/files/xml/xml_utilities.h"
#include "engine/web/html/html_escaping.h"
#include "engine/web/render_driver.h"
#include "platform/print/command_runner.h"
#include "platform/print/print_spool.h"
#include "platform/text/font_file.h"
#include "runtime/files/atomic_file.h"
#include "runtime/files/temp_file.h"
#include "runtime/files/text_encoding.h"
#include "runtime/files/text_file.h"

namespace rp {
namespace {

constexpr std::int32_t kFailed = -1;
// The family the documents name for text beyond code page 1252, and the wide font that shows it.
constexpr std::string_view kWideFamily = "Cyberbit";
constexpr std::string_view kWideFont = "WenQuanYi Micro Hei";

std::int32_t PrimaryRows(const RPInstance& instance) {
  return instance.table && instance.table->primary ? instance.table->primary->RowCount() : 0;
}

// A text of the formatter's configuration, as an attribute value or element content.
std::string XmlEscaped(std::string_view text) {
  std::u16string out;
  rpAppendAttributeEscaped(out, runtime::Utf8ToUtf16(text));
  return runtime::Utf16ToUtf8(out);
}

// A path as a file URI, its bytes outside the unreserved ones percent-encoded.
std::string FileUri(std::string_view path, bool directory) {
  std::string uri = "file://";
  for (unsigned char c : path) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
        c == '_' || c == '.' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      char code[4];
      std::snprintf(code, sizeof code, "%%%02X", c);
      uri += code;
    }
  }
  if (directory && (uri.empty() || uri.back() != '/')) uri += '/';
  return uri;
}

// The formatter's configuration: pictures resolve against the current directory, and, for text beyond code page
// 1252, the documents' wide family is the wide font, embedded.
std::string Configuration(bool wideText) {
  std::error_code ignored;
  const std::string here = std::filesystem::current_path(ignored).string();
  std::string config = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<fop version=\"1.0\">\n";
  config += "  <base>" + XmlEscaped(FileUri(here, true)) + "</base>\n";
  config += "  <renderers>\n    <renderer mime=\"application/pdf\">\n      <fonts>\n";
  if (wideText) {
    if (const std::optional<platform::FontFile> font = platform::FindFontFile(kWideFont)) {
      config += "        <font embed-url=\"" + XmlEscaped(FileUri(font->path, false)) + "\"";
      if (font->collection) config += " sub-font=\"" + XmlEscaped(font->family) + "\"";
      config += ">\n";
      for (const char* style : {"normal", "italic"}) {
        for (const char* weight : {"normal", "bold"}) {
          config += "          <font-triplet name=\"" + std::string(kWideFamily) + "\" style=\"" + style +
                    "\" weight=\"" + weight + "\"/>\n";
        }
      }
      config += "        </font>\n";
    }
  }
  config += "      </fonts>\n    </renderer>\n  </renderers>\n</fop>\n";
  return config;
}

// What a failed run says: its first error line without the prefix, else its last line.
std::string FailureText(const std::string& error) {
  std::string last;
  std::size_t at = 0;
  while (at < error.size()) {
    std::size_t end = error.find('\n', at);
    if (end == std::string::npos) end = error.size();
    std::string line = error.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with("[ERROR]")) {
      line.erase(0, 7);
      while (!line.empty() && line.front() == ' ') line.erase(0, 1);
      return line;
    }
    if (!line.empty()) last = line;
    at = end + 1;
  }
  return last;
}

bool IsFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

std::int32_t rpFormatterLogSuppression() {
  const char* value = std::getenv("KF_FOP_SUPPRESSLOG");
  if (value == nullptr) return 0;
  return static_cast<std::int32_t>(std::strtol(value, nullptr, 10));
}

std::int32_t rpExportPdfThroughFormatter(RPInstance& instance, const std::string& target, bool print) {
  if (target.empty()) return kFailed;
  const std::u16string absence = rpXslFoAbsence(instance);
  if (!absence.empty()) {
    instance.messageText = absence;
    return kFailed;
  }
  std::optional<runtime::TempDirectory> directory = runtime::TempDirectory::Create("rpe");
  if (!directory) return kFailed;
  const std::string foFile = directory->Path() + "/report.fo";
  const std::string configFile = directory->Path() + "/fop.xconf";
  const std::string pdfFile = directory->Path() + "/report.pdf";
  // The document goes to its file as it is made; whether it holds text beyond code page 1252 is seen on the way.
  runtime::TextFileWriter fo;
  if (!fo.Open(foFile, runtime::TextEncoding::Utf16LE, false)) return kFailed;
  bool wideText = false;
  std::u16string refusal;
  const bool written = rpWriteXSLFO(
      instance,
      [&](std::u16string_view piece) {
        wideText = wideText || rpHasNonAnsiChars(std::u16string(piece));
        return fo.Write(piece);
      },
      &refusal);
  if (!written) {
    if (!refusal.empty()) instance.messageText = refusal;
    return kFailed;
  }
  if (!fo.Commit() || !runtime::WriteFileAtomically(configFile, Configuration(wideText))) return kFailed;
  const bool quiet = rpFormatterLogSuppression() == 1;

  // Runs the formatter into `pdf`; false with the message text set when it fails.
  auto format = [&](const std::string& pdf, bool& started) {
    std::string error;
    const int status =
        platform::RunCommandCapturingError({kXslFoFormatter, "-c", configFile, "-fo", foFile, "-pdf", pdf}, error);
    if (!quiet && !error.empty()) {
      [[maybe_unused]] const ssize_t passed = ::write(STDERR_FILENO, error.data(), error.size());
    }
    started = status >= 0;
    if (status == 0 && IsFile(pdf)) return true;
    if (started) {
      std::string text = FailureText(error);
      if (text.empty()) text = "the formatter failed";
      instance.messageText = runtime::Utf8ToUtf16(text);
    }
    return false;
  };

  bool started = false;
  if (!format(pdfFile, started)) {
    if (started) {
      // The document stays for the user to look into, and the message says where.
      const std::string kept = directory->Keep();
      instance.messageText += runtime::Utf8ToUtf16(" (the document stays in " + kept + "/report.fo)");
    }
    return kFailed;
  }
  // The PDF is put in place first: a print queue that refuses the copy for paper does not take it away.
  const std::optional<std::string> pdf = runtime::ReadWholeFile(pdfFile);
  if (!pdf || !runtime::WriteFileAtomically(target, *pdf)) return kFailed;
  if (print) {
    // The formatter's PDF of the same document goes to lp's default queue.
    platform::PrintSpool spool;
    platform::SpoolJob job;
    job.title = instance.messageTitle.empty() ? std::u16string(u"Recordpane") : instance.messageTitle;
    job.format = platform::PagedFormat::Pdf;
    const std::optional<std::string> printed = spool.Begin(u"lp:", {}, job);
    bool printStarted = false;
    if (!printed || !format(*printed, printStarted) || spool.Finish() < 0) {
      if (printed) spool.Abort();
      instance.messageText = runtime::Utf8ToUtf16(
          "the PDF was written, but its copy for the printer was refused: the queue refused the job or lp is "
          "missing");
      return kFailed;
    }
  }
  return PrimaryRows(instance);
}

}  // namespace rp
