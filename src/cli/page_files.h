#pragma once
// The files that a served web page publishes beside itself (style sheets, scripts, XML data and its stylesheet):
// a private folder, served under /files/.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "page_server.h"
#include "recordpane/control.h"
#include "recordpane/recordpane.h"

namespace recordpane_cli {

class PageFiles {
 public:
  PageFiles() = default;
  PageFiles(const PageFiles&) = delete;
  PageFiles& operator=(const PageFiles&) = delete;
  // Removes the folder and what it holds.
  ~PageFiles();

  // Makes the folder and points the publish path and resource base of every kind of file the object publishes at
  // it, unless the definition names a publish path of its own. False with the reason in `error`.
  bool Prepare(RPHwnd control, const std::function<std::u16string(const std::u16string&)>& describe,
               std::string& error);
  // Writes the expand and collapse icons of a tree page into the folder, under the names that a tree page's
  // default icon addresses ask for beside the page. False when they cannot be written.
  bool PublishTreeIcons();
  // The answer to GET /files/NAME: the file of that name in the folder (a name only, never a path); to GET of a
  // default tree icon's address, that icon; none for another path.
  std::optional<PageAnswer> Answer(const PageRequest& request) const;
  // Has the pictures of the object's graphs written into the folder while the page is served, each answered under
  // /files/ like the page's other files; the destructor takes the callback back.
  void ServeGraphs(RPHwnd control);

 private:
  static int32_t WriteGraph(intptr_t context, const unsigned char* png, int64_t length, const RPChar* objectName,
                            int32_t row, RPChar* source, int32_t capacity);

  std::filesystem::path folder_;
  RPHwnd graphsOf_ = 0;
  std::uint64_t graphCount_ = 0;
  bool treeIcons_ = false;
};

}  // namespace recordpane_cli
