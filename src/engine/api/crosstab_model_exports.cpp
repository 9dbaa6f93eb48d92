// The doors of the crosstab model (a changed definition compared with a crosstab's present one) and of the
// crosstab's source-name lists.

#include <cstddef>

#include "engine/api/export_support.h"
#include "engine/control/engine_startup.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/crosstab/crosstab_model.h"
#include "engine/crosstab/crosstab_source.h"
#include "recordpane/crosstab.h"

using namespace rp;

// A list can pass between its public and its engine type by pointer because count and names sit at
// the same offsets in both. Moving either field in one struct alone stops the build here.
static_assert(offsetof(RPCrosstabSourceNameList, count) == offsetof(RPCrosstabSourceList, count) &&
                  offsetof(RPCrosstabSourceNameList, names) == offsetof(RPCrosstabSourceList, names),
              "a handed-out source-name list begins as the public list");

extern "C" {

RP_API RPCrosstabModelRef rpCrosstabBuildModel(RPObject object, const RPChar* columns, const RPChar* rows,
                                               const RPChar* values, RPObject tableObject, RPObject compileObject) {
  return Guarded(RPCrosstabModelRef{nullptr}, [&]() -> RPCrosstabModelRef {
    EngineState();
    if (columns == nullptr || rows == nullptr || values == nullptr) return nullptr;
    InstanceEntry entry(ResolveInstance(reinterpret_cast<InstanceHandle>(object)));
    RPInstance* instance = entry.Instance();
    if (instance == nullptr) return nullptr;
    // A null tableObject means that no table is given, but a handle that is given and does not
    // resolve fails the call. The same holds for compileObject below.
    RPInstance* tables =
        tableObject != nullptr ? ResolveInstance(reinterpret_cast<InstanceHandle>(tableObject)) : nullptr;
    if (tableObject != nullptr && tables == nullptr) return nullptr;
    RPInstance* compiler =
        compileObject != nullptr ? ResolveInstance(reinterpret_cast<InstanceHandle>(compileObject)) : nullptr;
    if (compileObject != nullptr && compiler == nullptr) return nullptr;
    // The rp:: prefix picks the engine's builder over the exported function of the same name. A
    // table object without a table record passes null, just as if no table object had been given.
    std::unique_ptr<RPCrosstabModel> model =
        rp::rpCrosstabBuildModel(*instance, HostText(columns), HostText(rows), HostText(values),
                                 tables != nullptr ? tables->table.get() : nullptr, compiler);
    if (model == nullptr) return nullptr;
    // The address is taken before the move, which leaves model empty.
    RPCrosstabModel* handed = model.get();
    // The instance's source data owns the model from here on. The caller gets a borrowed
    // reference, valid while that list holds the model, and must not delete it.
    rpCrosstabSourceData(*instance).models.push_back(std::move(model));
    return reinterpret_cast<RPCrosstabModelRef>(handed);
  });
}

RP_API void rpDeleteCrosstabSourceList(RPObject object, RPCrosstabSourceList* list) {
  Guarded(0, [&] {
    if (list == nullptr) return 0;
    InstanceEntry entry(ResolveInstance(reinterpret_cast<InstanceHandle>(object)));
    // The list is released through its instance, so nothing is released when the object no longer
    // resolves.
    if (entry.Instance() != nullptr) rpDeleteCrosstabSourceNameList(*entry.Instance(), list);
    return 0;
  });
}

}  // extern "C"
