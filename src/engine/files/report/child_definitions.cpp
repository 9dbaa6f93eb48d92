// Where the definitions of an object's children (nested reports, drop-downs) are loaded from: the report file the
// object came from, then the object libraries.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/library_list.h"
#include "engine/core/nested_link.h"
#include "engine/core/recordpane.h"
#include "engine/files/report/report_files.h"

namespace rp {

namespace {

// The nested definition named `name`: from the report file the root came from, else from the libraries the root
// was loaded from, else from the parent's library list; each library is a folder that holds "NAME.rps".
std::unique_ptr<RPInstance> LoadChild(RPInstance& parent, RPInstance& root, std::u16string_view name) {
  if (auto child = rpLoadChildFromReportFile(parent, name)) return child;
  if (!root.librarySearch.empty()) {
    if (auto child = RPRecordpane::LoadFromLibraries(root.librarySearch, name, parent.script)) return child;
  }
  const std::vector<std::u16string> libraries = rpSplitLibraryList(parent.libraryList);
  if (!libraries.empty()) return RPRecordpane::LoadFromLibraries(libraries, name, parent.script);
  return nullptr;
}

// Drop-down parents above a child, at most.
constexpr int kDepthLimit = 64;

// The libraries a child is loaded from: the instance's own, else those of the nearest drop-down parent with any.
std::vector<std::u16string> LibrariesOf(const RPInstance& instance) {
  const RPInstance* at = &instance;
  for (int depth = 0; at != nullptr && depth < kDepthLimit; ++depth, at = at->dropDownParent) {
    if (!at->librarySearch.empty()) return at->librarySearch;
    std::vector<std::u16string> listed = rpSplitLibraryList(at->libraryList);
    if (!listed.empty()) return listed;
  }
  return {};
}

RPInstance& RootOf(RPInstance& parent) {
  return parent.nestedLink != nullptr && parent.nestedLink->root != nullptr ? *parent.nestedLink->root : parent;
}

}  // namespace

std::unique_ptr<RPInstance> RPRecordpane::LoadNestedDefinition(std::u16string_view name) {
  RPInstance& parent = Instance();
  return LoadChild(parent, RootOf(parent), name);
}

std::unique_ptr<RPInstance> RPRecordpane::LoadDropDownDefinition(std::u16string_view name) {
  RPInstance& parent = Instance();
  std::unique_ptr<RPInstance> loaded = rpLoadChildFromReportFile(parent, name);
  if (loaded == nullptr) loaded = RPRecordpane::LoadFromLibraries(LibrariesOf(parent), name, parent.script);
  return loaded;
}

}  // namespace rp
