// The private folder of a served page's files.

#include "page_files.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string_view>

#include "engine_text.h"
#include "recordpane/control.h"
#include "text_convert.h"

namespace recordpane_cli {
namespace {

// The extension is compared exactly, so a name ending in `.PNG` falls through to the last return
// and is sent as plain bytes.
std::string ContentType(const std::filesystem::path& name) {
  const std::string extension = name.extension().string();
  if (extension == ".xml" || extension == ".xsl") return "text/xml; charset=utf-8";
  if (extension == ".css") return "text/css; charset=utf-8";
  if (extension == ".js") return "text/javascript; charset=utf-8";
  if (extension == ".png") return "image/png";
  if (extension == ".bmp") return "image/bmp";
  return "application/octet-stream";
}

// The names of the tree icons that a tree page asks for beside itself ("./NAME") unless its definition names
// icons of its own.
constexpr std::string_view kMinusIcon = "fn1498minusxp.bmp";
constexpr std::string_view kPlusIcon = "fn1499plusxp.bmp";

// A tree icon of 9 by 9 pixels as a 24-bit picture file: a grey frame on white with a black minus, or a plus.
std::string TreeIcon(bool plus) {
  constexpr std::uint32_t kSide = 9;
  // Picture rows are padded to a multiple of four bytes: 9 pixels take 27 bytes, and (27 + 3) / 4
  // * 4 makes that 28, so each row ends in one padding byte.
  constexpr std::uint32_t kRowBytes = (kSide * 3 + 3) / 4 * 4;
  constexpr std::uint32_t kHeader = 54;
  std::string out;
  // Appends the lowest `bytes` bytes of the value, lowest first, as the format stores its numbers
  // whatever the byte order of the machine.
  const auto put = [&out](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
  };
  out += "BM";
  // The size of the whole file: 54 + 28 * 9 = 306 bytes.
  put(kHeader + kRowBytes * kSide, 4);
  put(0, 4);
  put(kHeader, 4);
  put(40, 4);  // the information header: size, width, height, planes, bits, no compression, image size, dpi
  put(kSide, 4);
  // A positive height declares that the rows are stored from the bottom up, which the loop below
  // must match.
  put(kSide, 4);
  put(1, 2);
  put(24, 2);
  put(0, 4);
  put(kRowBytes * kSide, 4);
  put(2835, 4);
  put(2835, 4);
  put(0, 4);
  put(0, 4);
  for (std::uint32_t line = 0; line < kSide; ++line) {  // bottom line first
    const std::uint32_t y = kSide - 1 - line;
    for (std::uint32_t x = 0; x < kSide; ++x) {
      std::uint32_t colour = 0xFFFFFF;
      // The frame is tested first. The strokes run from 2 to 6, which leaves one white pixel
      // between the sign and the frame.
      if (x == 0 || y == 0 || x == kSide - 1 || y == kSide - 1) {
        colour = 0x808080;
      } else if ((y == 4 && x >= 2 && x <= 6) || (plus && x == 4 && y >= 2 && y <= 6)) {
        colour = 0x000000;
      }
      put(colour, 3);
    }
    for (std::uint32_t pad = kSide * 3; pad < kRowBytes; ++pad) out.push_back('\0');
  }
  return out;
}

// A text as a string of a modify request: in apostrophes, with a tilde before each apostrophe and tilde.
std::u16string Quoted(std::u16string_view text) {
  // For example, `a~b'c` becomes `'a~~b~'c'`.
  std::u16string out = u"'";
  for (const char16_t c : text) {
    if (c == u'\'' || c == u'~') out.push_back(u'~');
    out.push_back(c);
  }
  return out + u"'";
}

}  // namespace

PageFiles::~PageFiles() {
  // The callback holds the address of this object, so it is taken back before the object and its
  // folder go.
  if (graphsOf_ != 0) rpSetGraphImageCallback(graphsOf_, nullptr, 0);
  if (folder_.empty()) return;
  // The error code form does not throw for a file that cannot be removed, as an exception must not
  // leave a destructor.
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::filesystem::path MakePageFolder(std::string& error) {
  std::error_code failure;
  std::string pattern = (std::filesystem::temp_directory_path(failure) / "recordpane-page.XXXXXX").string();
  // The failure is tested first: without a temporary folder the pattern would be a relative name,
  // and mkdtemp would make the folder in the current directory. On success mkdtemp has replaced
  // the X's in `pattern` itself, which is then the folder's name.
  if (failure || mkdtemp(pattern.data()) == nullptr) {
    error = "cannot make a folder for the page's files";
    return {};
  }
  return pattern;
}

std::vector<PointedFiles> PointPageFiles(RPHwnd control,
                                         const std::function<std::u16string(const std::u16string&)>& describe,
                                         std::span<const std::u16string_view> kinds,
                                         const std::filesystem::path& folder, std::u16string_view resourceBase) {
  std::vector<PointedFiles> pointed;
  const std::u16string path = Utf8ToUtf16(folder.string()).value_or(u"");
  for (const std::u16string_view kind : kinds) {
    const std::u16string prefix = u"recordpane." + std::u16string(kind) + u".";
    // A kind with a publish path of its own is neither changed nor returned. Every kind returned
    // thus had an empty path, which is why RestorePageFiles can set '' without having stored the
    // old one.
    if (!describe(prefix + u"publishpath").empty()) continue;
    // The old resource base must be read before the request below overwrites it.
    pointed.push_back({std::u16string(kind), describe(prefix + u"resourcebase")});
    const EngineText refused(rpModify(control, Units(prefix + u"publishPath=" + Quoted(path) + u" " + prefix +
                                                     u"resourceBase=" + Quoted(resourceBase))));
  }
  return pointed;
}

void RestorePageFiles(RPHwnd control, const std::vector<PointedFiles>& pointed) {
  for (const PointedFiles& kind : pointed) {
    const std::u16string prefix = u"recordpane." + kind.kind + u".";
    const EngineText refused(
        rpModify(control, Units(prefix + u"publishPath='' " + prefix + u"resourceBase=" + Quoted(kind.resourceBase))));
  }
}

bool PageFiles::MakeFolder(std::string& error) {
  // To be called once for an object, directly or through Prepare: the destructor removes only the
  // folder that `folder_` names last.
  folder_ = MakePageFolder(error);
  return !folder_.empty();
}

bool PageFiles::Prepare(RPHwnd control, const std::function<std::u16string(const std::u16string&)>& describe,
                        std::string& error) {
  if (!MakeFolder(error)) return false;
  // The list of kinds is dropped because nothing is restored here. The resource base matches the
  // prefix under which Answer serves the folder.
  static_cast<void>(PointPageFiles(control, describe, kPageFileKinds, folder_, u"/files"));
  return true;
}

bool PageFiles::PublishTreeIcons() {
  if (folder_.empty()) return false;
  for (const bool plus : {false, true}) {
    std::ofstream file(folder_ / (plus ? kPlusIcon : kMinusIcon), std::ios::binary);
    file << TreeIcon(plus);
    // Flushing here brings a write error to light, such as a full disk, which the stream's
    // destructor would swallow.
    if (!file.flush()) return false;
  }
  // Set only when both icons are written, since Answer takes the icon addresses as its own from
  // then on.
  treeIcons_ = true;
  return true;
}

// No value means that the path is not one of these files and the caller may answer it otherwise; a
// path under the prefix that names no servable file gets the 404 instead. HEAD requests arrive
// here as GET, because the server passes them on so.
std::optional<PageAnswer> PageFiles::Answer(const PageRequest& request) const {
  constexpr std::string_view kPrefix = "/files/";
  if (request.method != "GET" || folder_.empty()) return std::nullopt;
  // The tree icons' default addresses stand beside the page.
  const bool icon = treeIcons_ && (request.path.substr(1) == kMinusIcon || request.path.substr(1) == kPlusIcon);
  if (!icon && !request.path.starts_with(kPrefix)) return std::nullopt;
  // Only a plain name of a regular file directly inside the folder: nothing above or beside it, no link out.
  const std::string name = icon ? request.path.substr(1) : request.path.substr(kPrefix.size());
  const PageAnswer missing{404, "text/plain; charset=utf-8", "Not found\n", {}};
  // Refusing a leading dot covers `.` and `..` as well as hidden names.
  if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
      name.front() == '.') {
    return missing;
  }
  std::error_code failed;
  // symlink_status looks at the link itself, where status would follow it and report the type of
  // its target.
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(folder_ / name, failed))) return missing;
  std::ifstream file(folder_ / name, std::ios::binary);
  if (!file) return missing;
  // The extra parentheses keep this from being read as the declaration of a function.
  std::string body((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return PageAnswer{200, ContentType(name), std::move(body), {}};
}

void PageFiles::ServeGraphs(RPHwnd control) {
  // Without a folder nothing is registered, so MakeFolder or Prepare must come first.
  if (folder_.empty()) return;
  graphsOf_ = control;
  // The address of this object goes along as a number and comes back as WriteGraph's context, so
  // the object must stay where it is while the callback is set.
  rpSetGraphImageCallback(control, &PageFiles::WriteGraph, reinterpret_cast<intptr_t>(this));
}

// If page 1 draws A and B and page 2 draws B and C, the call before page 3 removes A, keeps B and
// C as the shown ones and starts an empty set. A is still there while page 2 is made, for a
// browser that still shows page 1.
void PageFiles::BeginPage() {
  std::error_code ignored;
  for (const std::string& name : shownGraphs_) {
    if (!drawnGraphs_.contains(name)) std::filesystem::remove(folder_ / name, ignored);
  }
  shownGraphs_ = std::move(drawnGraphs_);
  // A set that was moved from holds unspecified contents, so it is emptied explicitly.
  drawnGraphs_.clear();
}

std::string PageFiles::GraphName(std::string_view png) {
  // Named for the bytes: a page made again draws the same picture into the same file, and the picture that a
  // browser shows never changes under it. Two drawings that share a hash take numbered names.
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016zx", std::hash<std::string_view>{}(png));
  const std::string name = "graph-" + std::string(hash) + "-" + std::to_string(png.size()) + ".png";
  // A name that cannot be opened counts as free; one that can is compared byte by byte, since an
  // equal hash and size do not prove equal pictures.
  std::ifstream existing(folder_ / name, std::ios::binary);
  if (!existing) return name;
  const std::string bytes((std::istreambuf_iterator<char>(existing)), std::istreambuf_iterator<char>());
  return bytes == png ? name : "graph" + std::to_string(++graphCount_) + ".png";
}

int32_t PageFiles::WriteGraph(intptr_t context, const unsigned char* png, int64_t length, const RPChar* /*objectName*/,
                              int32_t /*row*/, RPChar* source, int32_t capacity) {
  // Returns 1 with the picture's address in `source`, or 0 when the picture or its address could
  // not be delivered.
  auto& files = *reinterpret_cast<PageFiles*>(context);
  if (length < 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(png), static_cast<std::size_t>(length));
  const std::string name = files.GraphName(bytes);
  std::error_code failed;
  // GraphName returns an existing name only for equal bytes, so a file that is there needs no
  // writing.
  if (!std::filesystem::exists(files.folder_ / name, failed)) {
    // The picture is written under another name and then renamed, so that its final name never
    // shows half a picture. The inner block closes the stream before the rename.
    const std::filesystem::path partial = files.folder_ / (name + ".part");
    bool written = false;
    {
      std::ofstream out(partial, std::ios::binary | std::ios::trunc);
      written = out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) && out.flush();
    }
    if (written) std::filesystem::rename(partial, files.folder_ / name, failed);
    if (!written || failed) {
      std::filesystem::remove(partial, failed);
      return 0;
    }
  }
  // Noted also when the file was there already, or BeginPage would remove a picture that the new
  // page still uses. It comes before the capacity test, so that a picture whose address does not
  // fit is still cleared away later.
  files.drawnGraphs_.insert(name);
  const std::string address = "/files/" + name;
  // The closing zero needs room too: `/files/graph1.png` has 17 characters and needs a capacity of
  // 18.
  if (capacity <= 0 || address.size() >= static_cast<std::size_t>(capacity)) return 0;
  for (std::size_t i = 0; i < address.size(); ++i) source[i] = static_cast<RPChar>(address[i]);
  source[address.size()] = 0;
  return 1;
}

}  // namespace recordpane_cli
