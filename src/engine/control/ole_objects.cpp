#include "engine/control/ole_objects.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/control/ole_row_transfer.h"
#include "engine/core/flag_word.h"
#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "engine/data/data_buffer.h"
#include "engine/data/nested_report.h"
#include "engine/data/table_record.h"
#include "engine/expr/ordered_rows.h"
#include "engine/gobs/object_record.h"
#include "engine/gobs/ole_gob.h"
#include "platform/embed/container.h"

namespace rp {

namespace {

using platform::embed::RPContainer;

bool HasTargets(const RPOlePart& part) {
  return part.target != nullptr && !part.target->children.empty();
}

void StoreRect(RPOleServerEntry& entry, const platform::Rect& rect) {
  entry.rect[0] = rect.left;
  entry.rect[1] = rect.top;
  entry.rect[2] = rect.right;
  entry.rect[3] = rect.bottom;
}

// A nested child shows all its rows again for every parent row, unless a composite report at the top holds it.
bool ResendsAllRows(const RPInstance& instance) {
  const RPInstance* parent = rpNestedParent(instance);
  return parent != nullptr &&
         (parent->presentationStyle != PresentationStyle::Composite || rpNestedParent(*parent) != nullptr);
}

}  // namespace

bool rpOleReleasesAfterPaint(const RPObjectRecord& record) {
  if (record.kind != ObjectKind::Ole || !record.part) return false;
  const auto& part = static_cast<const RPOlePart&>(*record.part);
  return part.range != 0 && HasTargets(part);
}

std::shared_ptr<RPContainer> rpOlePrepareObject(RPInstance& instance, RPObjectRecord& record, std::int32_t row,
                                                const platform::Rect& rect) {
  if (record.kind != ObjectKind::Ole || !record.part) return nullptr;
  auto& part = record.KindPart<RPOlePart>();
  ScopedValue<std::int32_t> current(instance.evaluationRow);
  const RPDataBuffer* primary = instance.table != nullptr ? instance.table->primary.get() : nullptr;
  const std::int32_t count = primary != nullptr ? primary->RowCount() : 0;
  const bool targets = HasTargets(part);
  const auto server = [&]() -> RPOleServerEntry* {
    return !part.servers.empty() && part.servers.front().container != nullptr ? &part.servers.front() : nullptr;
  };

  std::pair<std::int32_t, std::int32_t> range{0, 0};
  if (!targets || (part.range == 0 && !ResendsAllRows(instance))) {
    // All rows are sent again only when something changed them.
    if (!part.state.Has(OleState::RefreshRows)) {
      if (RPOleServerEntry* entry = server()) {
        StoreRect(*entry, rect);
        return entry->container;
      }
      if (targets) return nullptr;
    }
    range = {0, count};
  } else if (part.range == -2) {
    if (row >= 0 && row < count) range = {row, 1};
  } else {
    range = rpObjectRangeRows(instance, part.range, count);
  }
  part.state.Clear(OleState::RefreshRows);

  bool answer = true;
  if (range.second <= 0 || !targets) {
    if (RPOleServerEntry* entry = server()) {
      if (!targets) {
        StoreRect(*entry, rect);
        return entry->container;
      }
      // No rows to show: the rows shown before go with the server object.
      rpOleGobReleaseOrMark(part, true);
      answer = false;
    }
  }
  if (part.servers.empty()) part.servers.emplace_back();
  RPOleServerEntry& entry = part.servers.front();
  StoreRect(entry, rect);
  if (!answer || part.storedData.empty()) return nullptr;
  if (entry.container == nullptr) {
    entry.container = std::make_shared<RPContainer>(part.clientName);
    entry.container->Load(part.storedData);
  }
  instance.state2.Set(State2::HasOleObjects);
  if (targets && range.second > 0) {
    std::vector<std::int32_t> rows(static_cast<std::size_t>(range.second));
    for (std::int32_t i = 0; i < range.second; ++i) rows[static_cast<std::size_t>(i)] = range.first + i;
    // The container is held here: a host event of the transfer may release the object's servers.
    const std::shared_ptr<RPContainer> held = entry.container;
    rpOleSendRows(instance, part, *held, std::move(rows));
    return server() != nullptr ? server()->container : nullptr;
  }
  return entry.container;
}

}  // namespace rp
