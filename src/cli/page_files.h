#pragma once
// The files that a served web page publishes beside itself (style sheets, scripts, XML data and its stylesheet):
// a private folder, served under /files/.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "page_server.h"
#include "recordpane/control.h"
#include "recordpane/recordpane.h"

namespace recordpane_cli {

// Makes a private folder for a page's files in the temporary folder; an empty path, with the reason in `error`,
// when it cannot.
std::filesystem::path MakePageFolder(std::string& error);

// A kind of file that PointPageFiles pointed at a folder ("cssgen", "jsgen", "xmlgen", "xsltgen"), with the
// resource base it had.
struct PointedFiles {
  std::u16string kind;
  std::u16string resourceBase;
};

// The kinds of file an XHTML page publishes; an XML web page publishes all of kPageFileKinds.
inline constexpr std::u16string_view kPageFileKinds[] = {u"cssgen", u"jsgen", u"xmlgen", u"xsltgen"};
inline constexpr std::size_t kXhtmlFileKinds = 2;

// Points the publish path of each of `kinds` at `folder`, and its resource base at `resourceBase`, unless the
// definition names a publish path of its own for that kind. The kinds it pointed.
std::vector<PointedFiles> PointPageFiles(RPHwnd control,
                                         const std::function<std::u16string(const std::u16string&)>& describe,
                                         std::span<const std::u16string_view> kinds,
                                         const std::filesystem::path& folder, std::u16string_view resourceBase);
// Gives the kinds back their empty publish path and their resource base.
void RestorePageFiles(RPHwnd control, const std::vector<PointedFiles>& pointed);

class PageFiles {
 public:
  PageFiles() = default;
  PageFiles(const PageFiles&) = delete;
  PageFiles& operator=(const PageFiles&) = delete;
  // Removes the folder and what it holds.
  ~PageFiles();

  // Makes the folder, for the pictures of a page's graphs alone. False with the reason in `error`.
  bool MakeFolder(std::string& error);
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
  // Called before each page (or callback answer) is made: the pictures drawn from here on are that page's. A
  // picture that neither the page before it nor this one draws is removed, so that the folder holds the pictures
  // of two pages at most, however often the page is asked for.
  void BeginPage();

 private:
  static int32_t WriteGraph(intptr_t context, const unsigned char* png, int64_t length, const RPChar* objectName,
                            int32_t row, RPChar* source, int32_t capacity);

  // The name of a picture file for these bytes: one of the same bytes already written, else a new one.
  std::string GraphName(std::string_view png);

  std::filesystem::path folder_;
  RPHwnd graphsOf_ = 0;
  std::uint64_t graphCount_ = 0;
  std::set<std::string> shownGraphs_;  // the pictures the page before this one drew
  std::set<std::string> drawnGraphs_;  // the pictures drawn for the page being made
  bool treeIcons_ = false;
};

}  // namespace recordpane_cli
