#include <unistd.h>

#include <array>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine_text.h"
#include "recordpane/control.h"
#include "recordpane/generation.h"
#include "recordpane/graph.h"
#include "recordpane/messages.h"
#include "recordpane/window.h"
#include "session.h"
#include "step_support.h"
#include "text_convert.h"

namespace recordpane_cli {

namespace {

// The child objects the object of a control names, each once, in object order: the data objects of its nested
// reports and the drop-down Recordpanes of its columns.
std::vector<std::u16string> ChildNames(RPHwnd control) {
  std::vector<std::u16string> names;
  const std::u16string objects = DescribedValue(control, u"recordpane.objects");
  std::size_t start = 0;
  while (start < objects.size()) {
    std::size_t end = objects.find(u'\t', start);
    if (end == std::u16string::npos) {
      end = objects.size();
    }
    const std::u16string object = objects.substr(start, end - start);
    start = end + 1;
    const std::u16string type = DescribedValue(control, object + u".type");
    std::u16string child;
    if (type == u"report") {
      child = DescribedValue(control, object + u".dataobject");
    } else if (type == u"column") {
      child = DescribedValue(control, object + u".ddrp.name");
    }
    if (!child.empty() && std::find(names.begin(), names.end(), child) == names.end()) {
      names.push_back(child);
    }
  }
  return names;
}

// Why a PDF through the XSL-FO formatter could not be made when the engine gives no reason: the formatter is not
// on the PATH; empty otherwise.
std::string FormatterAbsence(RPHwnd control) {
  const std::u16string method = DescribedValue(control, u"recordpane.export.pdf.method");
  if (method.rfind(u"XSLFOP", 0) != 0) return {};
  const char* path = std::getenv("PATH");
  std::string_view folders = path != nullptr ? path : "";
  while (true) {
    const std::size_t colon = folders.find(':');
    const std::string folder(folders.substr(0, colon));
    if (::access(((folder.empty() ? std::string(".") : folder) + "/fop").c_str(), X_OK) == 0) return {};
    if (colon == std::string_view::npos) break;
    folders.remove_prefix(colon + 1);
  }
  return "the formatter \"fop\" is not on the PATH";
}

// The file that holds an entry of a library folder: ENTRY.rpo, or the entry's own name when it has a dot.
std::string EntryFile(const std::string& library, const std::string& entry) {
  return (std::filesystem::path(library) / (entry.find('.') == std::string::npos ? entry + ".rpo" : entry)).string();
}

}  // namespace

bool Session::SaveLibrary(const std::string& library, const std::string& entry, std::string& error) {
  const auto libraryName = Operand(library, error);
  const auto entryName = Operand(entry, error);
  if (!libraryName || !entryName) {
    return false;
  }
  // The step writes every entry or none: those it replaces are kept until the last is written.
  KeptEntries kept;
  if (!kept.Before(EntryFile(library, entry), error)) {
    error = "cannot write entry " + entry + " of library " + library + ": " + error;
    return false;
  }
  if (rpSaveLibrary(object_, Units(*libraryName), Units(*entryName)) != 1) {
    error = "cannot write entry " + entry + " of library " + library + WriteFailure(EntryFile(library, entry));
    return false;
  }
  std::vector<std::u16string> written = {*entryName};
  if (!SaveChildEntries(control_, *libraryName, written, kept, 0, error)) return false;
  kept.Keep();
  return true;
}

bool Session::SaveChildEntries(RPHwnd control, const std::u16string& library, std::vector<std::u16string>& written,
                               KeptEntries& kept, int depth, std::string& error) {
  // Deeper than this a definition nests itself; the engine stops there too.
  constexpr int kDepthLimit = 16;
  if (depth >= kDepthLimit) {
    return true;
  }
  for (const std::u16string& name : ChildNames(control)) {
    if (std::find(written.begin(), written.end(), name) != written.end()) {
      continue;
    }
    written.push_back(name);
    // Found where the object finds it: in the report file it came from, else in its folder. A child that is not
    // found is not shown by the object either.
    RPObject child = reportFile_.empty() ? nullptr : rpLoadRP(object_, Units(name));
    if (child == nullptr) {
      const RPChar* libraries[] = {Units(libraryFolder_)};
      child = rpLoadLibrary(libraries, 1, Units(name), nullptr);
    }
    if (child == nullptr) {
      continue;
    }
    const std::string file = EntryFile(Utf16ToUtf8(library), Utf16ToUtf8(name));
    if (!kept.Before(file, error)) {
      rpFree(child);
      error = "cannot write entry " + Utf16ToUtf8(name) + " of library " + Utf16ToUtf8(library) + ": " + error;
      return false;
    }
    const bool saved = rpSaveLibrary(child, Units(library), Units(name)) == 1;
    const RPHwnd childControl =
        saved ? rpCreateWindow(kControlClass, nullptr, RP_WS_CHILD, 0, 0, 0, 0, parent_, kControlId + 1, nullptr, child)
              : 0;
    const bool below = childControl != 0 && SaveChildEntries(childControl, library, written, kept, depth + 1, error);
    rpFree(child);
    if (childControl != 0) {
      rpwDestroyWindow(childControl);
    }
    if (!saved) {
      error = "cannot write entry " + Utf16ToUtf8(name) + " of library " + Utf16ToUtf8(library) + WriteFailure(file);
      return false;
    }
    if (!below) {
      if (error.empty()) {
        error = "cannot describe the child object " + Utf16ToUtf8(name);
      }
      return false;
    }
  }
  return true;
}

namespace {

constexpr int kTextType = 2;
constexpr int kClipboardType = 11;

// The save type of a --save-as operand: a name, or a number (negative: with a header row). The named types save a
// header row; nothing for an unknown name.
std::optional<int> SaveTypeOf(const std::string& operand) {
  for (const SaveTypeName& named : SaveTypeNames()) {
    if (operand == named.name) {
      return named.withHeader ? -named.type : named.type;
    }
  }
  int number = 0;
  const auto [end, failure] = std::from_chars(operand.data(), operand.data() + operand.size(), number);
  if (failure != std::errc() || end != operand.data() + operand.size()) {
    return std::nullopt;
  }
  // The engine hands the text of type 11 to the host's clipboard and writes no file: the program saves that text,
  // type 2's, into the file, as it does for every other number without a name.
  if (number == kClipboardType || number == -kClipboardType) return number / kClipboardType * kTextType;
  return number;
}

constexpr int kHtmlTableType = 14;
constexpr int kHtmlPageType = 16;
constexpr int kPdfType = 19;

// The pictures of the graphs that a saved page shows, written beside the page: "<page>_<graph>.png", and
// "<page>_<graph>_<n>.png" for the graph's n-th picture where the page draws it more than once (a graph in the
// detail band). The page refers to each by its file name.
class GraphPictures {
 public:
  explicit GraphPictures(const std::filesystem::path& page)
      : folder_(page.parent_path()), stem_(page.stem().string()) {}

  static int32_t Write(intptr_t context, const unsigned char* png, int64_t length, const RPChar* objectName,
                       int32_t /*row*/, RPChar* source, int32_t capacity) {
    auto& pictures = *reinterpret_cast<GraphPictures*>(context);
    return pictures.Write(std::string_view(reinterpret_cast<const char*>(png), static_cast<std::size_t>(length)),
                          Utf16ToUtf8(FromUnits(objectName)), source, capacity)
               ? 1
               : 0;
  }

  // The first picture that could not be written; empty when all were.
  const std::string& Failure() const { return failure_; }

 private:
  bool Write(std::string_view png, const std::string& objectName, RPChar* source, int32_t capacity) {
    // The name keeps the graph's letters and digits; anything else in it, a path separator above all, is a "_".
    std::string graph;
    for (const char c : objectName) graph += std::isalnum(static_cast<unsigned char>(c)) || c == '-' ? c : '_';
    const int n = ++pictures_[graph];
    const std::string name = stem_ + "_" + graph + (n > 1 ? "_" + std::to_string(n) : "") + ".png";
    const std::filesystem::path file = folder_ / name;
    const std::filesystem::path partial = folder_ / (name + ".part");
    bool written = false;
    {
      std::ofstream out(partial, std::ios::binary | std::ios::trunc);
      written = out.write(png.data(), static_cast<std::streamsize>(png.size())) && out.flush();
    }
    std::error_code renamed;
    if (written) std::filesystem::rename(partial, file, renamed);
    if (!written || renamed) {
      std::filesystem::remove(partial, renamed);
      if (failure_.empty()) failure_ = "cannot write the graph picture " + file.string();
      return false;
    }
    // The source is the file's name as a relative address: bytes other than letters, digits and "-._~" are
    // percent-escaped.
    std::u16string address;
    for (const unsigned char c : name) {
      if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
        address += static_cast<char16_t>(c);
      } else {
        constexpr char kHex[] = "0123456789ABCDEF";
        address += u'%';
        address += static_cast<char16_t>(kHex[c >> 4]);
        address += static_cast<char16_t>(kHex[c & 0xF]);
      }
    }
    if (capacity <= 0 || address.size() >= static_cast<std::size_t>(capacity)) return false;
    std::copy(address.begin(), address.end(), source);
    source[address.size()] = 0;
    return true;
  }

  std::filesystem::path folder_;
  std::string stem_;
  std::map<std::string, int> pictures_;
  std::string failure_;
};

}  // namespace

bool Session::SaveAs(const std::string& type, const std::string& path, std::string& error) {
  const std::optional<int> saveType = SaveTypeOf(type);
  if (!saveType) {
    error = "unknown save type " + type;
    return false;
  }
  // The control's save message takes every type; its block holds a name of 255 characters.
  RPSaveAsBlock block{};
  const std::optional<std::u16string> name = Utf8ToUtf16(path);
  if (!name || name->size() >= std::size(block.fileName)) {
    error = "the file name cannot be used: " + path;
    return false;
  }
  std::copy(name->begin(), name->end(), block.fileName);
  block.type = *saveType;
  block.encoding = encoding_;
  // A page's graphs are pictures beside it, for as long as the page is made; a page sent into a pipe or a device
  // has no place beside it.
  std::error_code unknown;
  const std::filesystem::file_status target = std::filesystem::status(path, unknown);
  const bool page = (*saveType == kHtmlTableType || *saveType == kHtmlPageType) &&
                    (!std::filesystem::exists(target) || std::filesystem::is_regular_file(target));
  GraphPictures pictures{std::filesystem::path(path)};
  if (page) rpSetGraphImageCallback(control_, &GraphPictures::Write, reinterpret_cast<intptr_t>(&pictures));
  const auto saved =
      static_cast<std::int32_t>(rpwSendMessage(control_, RPM_SAVEAS, 0, reinterpret_cast<RPLParam>(&block)));
  if (page) rpSetGraphImageCallback(control_, nullptr, 0);
  if (saved < 0) {
    // A refused cell is the engine's reason; a file the system refused is the system's.
    std::string reason = FileStepReason(control_);
    if (reason.empty() && *saveType == kPdfType) reason = FormatterAbsence(control_);
    keepWrittenFile_ = reason.starts_with("the PDF was written");
    error = "cannot save the rows as " + type + " into " + path + (reason.empty() ? WriteFailure(path) : ": " + reason);
    return false;
  }
  if (!pictures.Failure().empty()) {
    error = pictures.Failure();
    return false;
  }
  return true;
}

namespace {

// A separator, quote or line-end operand: "\t", "\r", "\n" and "\\" stand for tab, carriage return, line feed
// and a backslash.
std::string Unescaped(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      const char next = text[i + 1];
      const char meant = next == 't' ? '\t' : next == 'r' ? '\r' : next == 'n' ? '\n' : next == '\\' ? '\\' : 0;
      if (meant != 0) {
        out.push_back(meant);
        ++i;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

}  // namespace

bool Session::SaveText(const std::vector<std::string>& operands, std::string& error) {
  const std::string& keep = operands[4];
  if (keep != "yes" && keep != "no") {
    error = "--save-text takes yes or no to keep line breaks, not " + keep;
    return false;
  }
  std::array<std::u16string, 4> texts;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::optional<std::u16string> text = Utf8ToUtf16(i == 0 ? operands[i] : Unescaped(operands[i]));
    if (!text) {
      error = "the text cannot be used: " + operands[i];
      return false;
    }
    texts[i] = *text;
  }
  auto host = [](const std::u16string& t) { return reinterpret_cast<const RPChar*>(t.c_str()); };
  if (rpSaveAsFormattedText(control_, host(texts[0]), host(texts[1]), host(texts[2]), host(texts[3]), keep == "yes",
                            encoding_) != 1) {
    // A character the encoding cannot hold is the engine's reason; a file the system refused is the system's.
    const std::string reason = FileStepReason(control_);
    error = "cannot write the laid-out text into " + operands[0] +
            (reason.empty() ? WriteFailure(operands[0]) : ": " + reason);
    return false;
  }
  return true;
}

bool Session::Encoding(const std::string& name, std::string& error) {
  static constexpr std::pair<std::string_view, int> kEncodings[] = {
      {"utf-8", 4}, {"utf-16le", 8}, {"utf-16be", 9}, {"cp1252", 2}};
  std::string folded = name;
  for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const auto& [known, code] : kEncodings) {
    if (folded == known) {
      encoding_ = code;
      return true;
    }
  }
  error = "unknown encoding " + name + ": utf-8, utf-16le, utf-16be or cp1252";
  return false;
}

}  // namespace recordpane_cli
