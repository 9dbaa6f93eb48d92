// The hooks that the rooms above the model lend it are installed in every link, this static one included: an
// installer in a file that nothing else references would be left out of it, and the model would answer as if
// nothing had lent them.
#include <gtest/gtest.h>

#include "engine/core/accessible_events.h"
#include "engine/core/control_hooks.h"
#include "engine/core/host_events.h"
#include "engine/core/layout_hooks.h"
#include "engine/core/output_hooks.h"
#include "engine/core/paint_hooks.h"
#include "engine/gobs/graph_cache.h"

namespace rp {
namespace {

TEST(HookTables, EveryTableIsInstalledInEveryLink) {
  const std::pair<const char*, bool> installed[] = {
      {"layout", rpLayoutHooks().redrawObject != nullptr},
      {"paint", rpPaintHooks().dropObjectPictures != nullptr},
      {"control", rpControlHooks().createQuerySortControls != nullptr},
      {"outputs", rpOutputHooks().saveAs != nullptr},
      {"graph", rpGraphHooks().destroyHandle != nullptr && rpGraphHooks().namedGraph != nullptr},
      {"host events", rpHostEventHooks().newObjectRef != nullptr && rpHostEventHooks().propertyAtom != nullptr},
      {"accessible events",
       rpAccessibleHooks().focusChanged != nullptr && rpAccessibleHooks().cellStateChanged != nullptr},
  };
  for (const auto& [hooks, ok] : installed) EXPECT_TRUE(ok) << hooks;
}

}  // namespace
}  // namespace rp
