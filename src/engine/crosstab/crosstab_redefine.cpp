#include "engine/crosstab/crosstab_redefine.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/control/cell_selection.h"
#include "engine/control/create_window.h"
#include "engine/control/instance_lifecycle.h"
#include "engine/core/compile.h"
#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "engine/crosstab/crosstab_generation.h"
#include "engine/crosstab/crosstab_model.h"
#include "engine/crosstab/crosstab_rebuild.h"
#include "engine/crosstab/crosstab_source.h"
#include "engine/data/table_record.h"
#include "engine/data/table_retrieve.h"
#include "engine/gobs/crosstab_gob.h"
#include "engine/gobs/object_record.h"
#include "platform/window/window_system.h"
#include "runtime/text/string_table.h"

namespace rp {
namespace {

// The generated crosstab's definition, read before the generated object and its hidden window end.
std::optional<std::u16string> TakeSyntax(RPInstance* generated, platform::Hwnd window) {
  if (generated == nullptr) return std::nullopt;
  std::optional<std::u16string> syntax = RPRecordpane::GetDescribe(generated, u"recordpane.syntax");
  if (platform::IsWindow(window)) platform::DestroyWindow(window);
  if (IsLiveInstance(generated)) rpDestroyInstance(*generated);
  return syntax;
}

// Makes `syntax` the crosstab's definition copy, with a hidden window of its own; false when it does not compile.
bool InstallDefinitionCopy(RPInstance& instance, std::u16string_view syntax) {
  std::u16string error;
  std::unique_ptr<RPInstance> compiled = rpCompile(syntax, &error, instance.script);
  if (compiled == nullptr || compiled->presentation == nullptr) return false;
  compiled->state2.Set(State2::NoMessageBoxes, instance.state2.Has(State2::NoMessageBoxes));
  // The crosstab's groups stay, read against the new columns, after the ones the generation made.
  if (const RPInstance* previous = instance.crosstabSource.get()) {
    rpCrosstabKeepGroups(*compiled->presentation, *previous);
  }
  rpFreeCrosstabSource(instance);
  RPInstance& copy = *compiled;
  instance.crosstabSource = std::move(compiled);
  rpCreateControlWindow(copy, RPCreateWindowArgs{});
  return true;
}

}  // namespace

bool rpCrosstabRedefine(RPInstance& instance, AttrRef columns, AttrRef rows, AttrRef values, RPTableRecord& source,
                        bool dynamic) {
  RPObjectRecord* record = rpFindCrosstabRecord(instance);
  if (record == nullptr || instance.presentation == nullptr || columns == nullptr || rows == nullptr ||
      values == nullptr) {
    return false;
  }
  RPCrosstabPart& part = record->KindPart<RPCrosstabPart>();
  // What stands again when the regeneration fails.
  const AttrRef oldColumns = part.columns, oldRows = part.rows, oldValues = part.values;
  const bool wasDynamic = part.dynamic;
  auto restore = [&] {
    part.columns = oldColumns;
    part.rows = oldRows;
    part.values = oldValues;
    part.dynamic = wasDynamic;
  };

  std::unique_ptr<RPCrosstabModel> model;
  if (RPInstance* copy = rpEnsureCrosstabSource(instance)) {
    model = rpCrosstabBuildModel(*copy, columns->source, rows->source, values->source, &source, &instance);
  }
  part.columns = columns;
  part.rows = rows;
  part.values = values;
  part.dynamic = true;

  instance.state2.Set(State2::BuildInProgress);
  RPInstance* generated = nullptr;
  const platform::Hwnd window =
      model != nullptr ? CrosstabModifyDynamic(instance, &generated, *model) : CrossTabDefDynamic(instance, &generated);
  const std::optional<std::u16string> syntax = TakeSyntax(generated, window);
  if (!syntax || !InstallDefinitionCopy(instance, *syntax)) {
    restore();
    instance.state2.Clear(State2::BuildInProgress);
    return false;
  }
  // The regeneration leaves the crosstab object holding what it was written from; the rebuild under way ends with
  // the reload. Selected cells were cells of the objects the rebuild replaces.
  part.dynamic = true;
  rpClearSelection(instance);
  instance.presentation->NotifyProgress(runtime::string_id::kReadingData);
  // The rebuild takes the regenerated definition's header bands, sort and sparse columns along.
  bool reloaded = false;
  {
    const ScopedFlag redefining(instance.state3, State3::CrosstabDefinitionRebuild);
    reloaded = instance.presentation->ReloadCrosstabSource() && instance.table != nullptr;
  }
  if (reloaded) {
    rpArrangeRetrievedRows(instance, *instance.table);
  } else {
    instance.presentation->NotifyProgress(runtime::string_id::kReady);
  }
  if (!dynamic) {
    // A static crosstab keeps the columns that its kept rows gave: it is written, and fills its later retrieves,
    // from its own objects and crosstab data texts, with no definition copy to be made again from. When its rows
    // could not be read, it stays as it was.
    if (!reloaded) restore();
    part.dynamic = false;
    rpFreeCrosstabSource(instance);
  }
  instance.state2.Clear(State2::BuildInProgress);
  return reloaded;
}

}  // namespace rp
