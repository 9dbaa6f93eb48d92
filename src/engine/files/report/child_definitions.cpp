// Where the definitions of an object's children are loaded from: the report file the root came from, then the object
// libraries.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/library_files.h"
#include "engine/core/nested_link.h"
#include "engine/core/recordpane.h"
#include "engine/files/compiled/library_load.h"
#include "engine/files/report/report_files.h"

namespace rp {

namespace {

// The nested definition named `name`: from the report file the root came from, else from the libraries the root
// was loaded from, else from the parent's library list; each library is a folder that holds "NAME.rps".
std::unique_ptr<RPInstance> LoadChild(RPInstance& parent, RPInstance& root, std::u16string_view name) {
  if (auto child = rpLoadChildFromReportFile(parent, name)) return child;
  if (!root.librarySearch.empty()) {
    if (auto child = rpLoadFromLibraries(root.librarySearch, name, parent.script)) return child;
  }
  const std::vector<std::u16string> libraries = rpSplitLibraryList(parent.libraryList);
  if (!libraries.empty()) return rpLoadFromLibraries(libraries, name, parent.script);
  return nullptr;
}

RPInstance& RootOf(RPInstance& parent) {
  return parent.nestedLink != nullptr && parent.nestedLink->root != nullptr ? *parent.nestedLink->root : parent;
}

}  // namespace

std::unique_ptr<RPInstance> RPRecordpane::LoadNestedDefinition(std::u16string_view name) {
  RPInstance& parent = Instance();
  return LoadChild(parent, RootOf(parent), name);
}

}  // namespace rp
