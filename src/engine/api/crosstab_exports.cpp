// The doors of crosstab generation: crosstabs written from a crosstab definition object or from a crosstab model.

#include "engine/api/export_support.h"
#include "engine/control/engine_startup.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/crosstab/crosstab_generation.h"
#include "engine/crosstab/crosstab_model.h"
#include "recordpane/crosstab.h"

namespace rp {
namespace {

RPInstance* Resolve(RPObject object) {
  return ResolveInstance(reinterpret_cast<InstanceHandle>(object));
}

// Runs one generation for the four doors. The object stays entered while work runs, since entry
// lives to the end of the lambda. A handle that does not resolve answers 0 before work is called.
template <class Work>
RPHwnd Generate(RPObject object, RPObject* newObject, Work&& work) {
  return Guarded(RPHwnd{0}, [&] {
    EngineState();
    InstanceEntry entry(Resolve(object));
    if (entry.Instance() == nullptr) {
      return RPHwnd{0};
    }
    // Work reports the generated instance here apart from the window it returns. While this stays
    // null, *newObject is not written, so the caller's variable keeps its former value and should
    // be set to null beforehand.
    RPInstance* generated = nullptr;
    const platform::Hwnd window = work(*entry.Instance(), &generated);
    if (generated != nullptr && newObject != nullptr) {
      *newObject = reinterpret_cast<RPObject>(HandleOfInstance(generated));
    }
    return static_cast<RPHwnd>(window.ToParam());
  });
}

}  // namespace
}  // namespace rp

using namespace rp;

extern "C" {

RP_API RPHwnd rpCrosstabDef(RPObject object, RPObject* newObject) {
  return Generate(object, newObject,
                  [](RPInstance& instance, RPInstance** generated) { return CrossTabDef(instance, generated); });
}

RP_API RPHwnd rpCrosstabDefDynamic(RPObject object, RPObject* newObject) {
  return Generate(object, newObject,
                  [](RPInstance& instance, RPInstance** generated) { return CrossTabDefDynamic(instance, generated); });
}

RP_API RPHwnd rpCrosstabModifyStatic(RPObject object, RPObject* newObject, RPCrosstabModelRef model,
                                     RPObject rowsObject) {
  // The second object is entered inside the work, after the first, and stays entered until
  // generation returns, because its table is lent by reference.
  return Generate(object, newObject, [&](RPInstance& instance, RPInstance** generated) {
    InstanceEntry rows(Resolve(rowsObject));
    if (model == nullptr || rows.Instance() == nullptr || !rows.Instance()->table) {
      return platform::Hwnd{};
    }
    // The model must be a reference that rpCrosstabBuildModel handed out and whose instance still
    // holds it, as it is dereferenced right here after the null check.
    return CrosstabModifyStatic(instance, generated, *reinterpret_cast<rp::RPCrosstabModel*>(model),
                                *rows.Instance()->table);
  });
}

RP_API RPHwnd rpCrosstabModifyDynamic(RPObject object, RPObject* newObject, RPCrosstabModelRef model) {
  return Generate(object, newObject, [&](RPInstance& instance, RPInstance** generated) {
    if (model == nullptr) {
      return platform::Hwnd{};
    }
    return CrosstabModifyDynamic(instance, generated, *reinterpret_cast<rp::RPCrosstabModel*>(model));
  });
}

}  // extern "C"
