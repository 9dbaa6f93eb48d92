/*
 * Swaps a temporary source table into the instance for a crosstab retrieve and sees that a result
 * table stands there again afterwards. Begin parks the instance's table in result_, and that
 * pointer is the only state that tells whether a fill is running. Either Calculate hands it on to
 * the pivot, or the destructor puts it back. The web-service runtime moves with whichever table is
 * installed.
 */
#include "engine/data/crosstab_source_fill.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/table.h"
#include "engine/data/table_record.h"
#include "engine/data/ws_connection.h"
#include "engine/gobs/crosstab_gob.h"

namespace rp {

RPCrosstabSourceFill::~RPCrosstabSourceFill() {
  // Null when Begin never ran or Calculate has already passed the table on, so there is nothing to
  // restore.
  if (result_ == nullptr) return;
  // Taken out before the install below, which displaces the source table that holds it.
  std::unique_ptr<RPWSRuntime> connections = std::move(instance_->table->wsRuntime);
  rpInstallTableRecord(*instance_, std::move(result_));
  instance_->table->activeTransaction = nullptr;  // the retrieval's connection has ended
  if (connections != nullptr) {
    connections->SetTable(*instance_->table);
    instance_->table->wsRuntime = std::move(connections);
  }
}

void RPCrosstabSourceFill::Begin(RPInstance& instance, RPTableRecord& current,
                                 std::span<const RPDescribedColumn> described, std::int16_t nameMode) {
  const std::optional<std::vector<std::u16string>> names = rpCrosstabSourceNames(instance);
  std::unique_ptr<RPTableRecord> source =
      rpTableFromDescription(&current, &instance, described, nameMode, names ? &*names : nullptr);
  source->hostTransaction = current.hostTransaction;
  source->activeTransaction = current.activeTransaction;
  source->sourceKind = current.sourceKind;
  // The runtime is pointed at its new table on each move, since it has to follow the one that owns
  // it.
  if (current.wsRuntime != nullptr) {
    source->wsRuntime = std::move(current.wsRuntime);
    source->wsRuntime->SetTable(*source);
  }
  // The result table receives the pivoted rows.
  rpMakeBuffers(current);
  instance_ = &instance;
  result_ = rpInstallTableRecord(instance, std::move(source));
}

void RPCrosstabSourceFill::Calculate() {
  // Without a presentation result_ stays set, so the destructor still reinstates the waiting
  // table.
  if (result_ == nullptr || instance_->presentation == nullptr) return;
  // The source rows outlive the retrieval's connection; the result table forgets it when the retrieval ends.
  RPTableRecord& source = *instance_->table;
  source.activeTransaction = nullptr;
  source.hostTransaction = nullptr;
  // Held locally across the pivot, which replaces the table `source` refers to; `source` is not
  // used after it.
  std::unique_ptr<RPWSRuntime> connections = std::move(source.wsRuntime);
  instance_->presentation->CrosstabCalcData(std::move(result_));
  if (connections != nullptr && instance_->table != nullptr) {
    connections->SetTable(*instance_->table);
    instance_->table->wsRuntime = std::move(connections);
  }
}

}  // namespace rp
