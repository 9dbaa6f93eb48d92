#pragma once
// The files that a served web page publishes beside itself (style sheets, scripts, XML data and its stylesheet):
// a private folder, served under /files/.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "page_server.h"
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

 private:
  std::filesystem::path folder_;
  bool treeIcons_ = false;
};

}  // namespace recordpane_cli
