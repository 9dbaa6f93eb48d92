// External slots of an object's graphs: whether it has them, the sample-data switch, the graph anchors and what a
// click hit.

#include "engine/api/external_slots.h"

#include <cstdint>

#include "engine/core/band_walk.h"
#include "engine/gobs/graph_gob.h"
#include "engine/graph/graph_object_anchors.h"
#include "recordpane/graph.h"
#include "runtime/text/case_mapping.h"

namespace rp::callin::external {

std::int32_t HasGraph(Self*, ::RPObject object, const RPChar* name, std::int32_t* flag, std::int32_t* out) {
  const std::int32_t handled = Presented(object, [&](RPInstance& instance) -> std::int32_t {
    RPObjectRecord* record = instance.presentation->LookupRecord(runtime::shLowerText(HostText(name)));
    if (record == nullptr || record->kind != ObjectKind::Graph) {
      Put(out, -5);
      return 1;
    }
    Put(flag, record->KindPart<RPGraphPart>().graph.Empty() ? 0 : 1);
    Put(out, 0);
    return 1;
  });
  if (handled == 0) Put(out, kNoObject);
  return handled;
}

std::int32_t HasGraphObject(Self*, ::RPObject object) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    bool found = false;
    rpForEachBandRecord(instance, [&](RPBandRecord& band) {
      for (const auto& record : band.objects) found = found || (record && record->kind == ObjectKind::Graph);
    });
    return found ? 1 : 0;
  });
}

std::int32_t DestroyGraphAnchors(Self*, ::RPObject object) {
  return Presented(object, [&](RPInstance& instance) -> std::int32_t {
    rpDestroyGraphAnchors(instance);
    return 1;
  });
}

// While set, graphs show the graph engine's sample data in place of the rows' values.
std::int32_t SetGraphSampleData(Self*, ::RPObject object, std::int32_t flag) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    instance.state.Set(State::GraphSampleData, flag != 0);
    return 1;
  });
}

// The part of the named graph under a point of its own: type, series and data index; -14 in the part when the
// object holds no graph of that name (or none built yet).
std::int32_t GraphClickedObject(Self*, ::RPObject object, const RPChar* name, std::int32_t x, std::int32_t y,
                                std::int32_t* series, std::int32_t* item, std::int32_t* part) {
  return Presented(object, [&](RPInstance& instance) -> std::int32_t {
    RPObjectRecord* record = instance.presentation->LookupRecord(runtime::shLowerText(HostText(name)));
    const std::uintptr_t graph =
        record != nullptr && record->kind == ObjectKind::Graph ? record->KindPart<RPGraphPart>().graph.Handle() : 0;
    if (graph == 0) {
      Put(part, -14);
      return 1;
    }
    std::int32_t type = 0, number = 0, index = 0;
    ::BGR_GetClickedObject(reinterpret_cast<BGRGraphHandle>(graph), BGRPoint{x, y}, &type, &number, &index);
    Put(part, type);
    Put(series, number);
    Put(item, index);
    return 1;
  });
}

}  // namespace rp::callin::external
