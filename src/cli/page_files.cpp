// The private folder of a served page's files.

#include "page_files.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string_view>

#include "engine_text.h"
#include "recordpane/control.h"
#include "text_convert.h"

namespace recordpane_cli {
namespace {

std::string ContentType(const std::filesystem::path& name) {
  const std::string extension = name.extension().string();
  if (extension == ".xml" || extension == ".xsl") return "text/xml; charset=utf-8";
  if (extension == ".css") return "text/css; charset=utf-8";
  if (extension == ".js") return "text/javascript; charset=utf-8";
  if (extension == ".png") return "image/png";
  return "application/octet-stream";
}

}  // namespace

PageFiles::~PageFiles() {
  if (graphsOf_ != 0) rpSetGraphImageCallback(graphsOf_, nullptr, 0);
  if (folder_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

bool PageFiles::Prepare(RPHwnd control, const std::function<std::u16string(const std::u16string&)>& describe,
                        std::string& error) {
  std::error_code failure;
  std::string pattern = (std::filesystem::temp_directory_path(failure) / "recordpane-page.XXXXXX").string();
  if (failure || mkdtemp(pattern.data()) == nullptr) {
    error = "cannot make a folder for the page's files";
    return false;
  }
  folder_ = pattern;
  const std::u16string folder = Utf8ToUtf16(folder_.string()).value_or(u"");
  for (const std::u16string_view kind : {u"cssgen", u"jsgen", u"xmlgen", u"xsltgen"}) {
    const std::u16string prefix = u"recordpane." + std::u16string(kind) + u".";
    if (!describe(prefix + u"publishpath").empty()) continue;
    std::u16string quoted;
    for (const char16_t c : folder) {
      if (c == u'\'' || c == u'~') quoted.push_back(u'~');
      quoted.push_back(c);
    }
    const EngineText refused(
        rpModify(control, Units(prefix + u"publishPath='" + quoted + u"' " + prefix + u"resourceBase='/files'")));
  }
  return true;
}

std::optional<PageAnswer> PageFiles::Answer(const PageRequest& request) const {
  constexpr std::string_view kPrefix = "/files/";
  if (request.method != "GET" || !request.path.starts_with(kPrefix) || folder_.empty()) return std::nullopt;
  // Only a plain name of a regular file directly inside the folder: nothing above or beside it, no link out.
  const std::string name = request.path.substr(kPrefix.size());
  const PageAnswer missing{404, "text/plain; charset=utf-8", "Not found\n", {}};
  if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
      name.front() == '.') {
    return missing;
  }
  std::error_code failed;
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(folder_ / name, failed))) return missing;
  std::ifstream file(folder_ / name, std::ios::binary);
  if (!file) return missing;
  std::string body((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return PageAnswer{200, ContentType(name), std::move(body), {}};
}

void PageFiles::ServeGraphs(RPHwnd control) {
  if (folder_.empty()) return;
  graphsOf_ = control;
  rpSetGraphImageCallback(control, &PageFiles::WriteGraph, reinterpret_cast<intptr_t>(this));
}

int32_t PageFiles::WriteGraph(intptr_t context, const unsigned char* png, int64_t length, const RPChar* /*objectName*/,
                              int32_t /*row*/, RPChar* source, int32_t capacity) {
  auto& files = *reinterpret_cast<PageFiles*>(context);
  // Every drawing is a file of its own: a page made again never changes a picture that a browser still shows.
  const std::string name = "graph" + std::to_string(++files.graphCount_) + ".png";
  const std::filesystem::path partial = files.folder_ / (name + ".part");
  bool written = false;
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    written = out.write(reinterpret_cast<const char*>(png), static_cast<std::streamsize>(length)) && out.flush();
  }
  std::error_code failed;
  if (written) std::filesystem::rename(partial, files.folder_ / name, failed);
  if (!written || failed) {
    std::filesystem::remove(partial, failed);
    return 0;
  }
  const std::string address = "/files/" + name;
  if (capacity <= 0 || address.size() >= static_cast<std::size_t>(capacity)) return 0;
  for (std::size_t i = 0; i < address.size(); ++i) source[i] = static_cast<RPChar>(address[i]);
  source[address.size()] = 0;
  return 1;
}

}  // namespace recordpane_cli
