#pragma once
// What a crosstab keeps beside its result: the second instance compiled from the crosstab's own written syntax, and
// the source rows that the result table puts aside.
//
// A crosstab instance alternates between two tables. While it retrieves, its table is the source table (the columns
// of the retrieve statement) and fills with the source rows; the calculation then pivots them into the result table
// and swaps that in, and the source rows go into a private temporary storage as a data block, so that a report-file
// save, a reload after a change of definition and a dynamic rebuild can find them again. When the storage cannot be
// made or written, the block stays in memory instead.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/table_record.h"

namespace rp {

struct RPInstance;

// The source side of a crosstab instance; one per instance (RPInstance::crosstabSourceData), made on first use.
struct RPCrosstabSourceData {
  RPCrosstabSourceData() = default;
  RPCrosstabSourceData(const RPCrosstabSourceData&) = delete;
  RPCrosstabSourceData& operator=(const RPCrosstabSourceData&) = delete;
  // Removes the temporary storage file.
  ~RPCrosstabSourceData();

  // The source table record (its columns and settings, no rows) while the result table is shown; null before the
  // first calculation.
  std::unique_ptr<RPTableRecord> sourceTable;
  // The source columns that the crosstab dialog lists, described from the retrieve statement by its first run and
  // kept for later runs.
  std::unique_ptr<RPTableRecord> dialogSource;
  // The private temporary storage file that holds the saved source rows, one stream per name ("data",
  // or the name of a nested crosstab's parent row); empty until it is made, and when it cannot be made.
  std::u16string storagePath;
  // The data blocks that could not go into the storage, by stream name: the rows are kept here instead.
  std::vector<std::pair<std::u16string, std::vector<std::uint8_t>>> heldBlocks;
  // Cleared on every swap into the result; set while a definition copy is made from the source side.
  std::int16_t flag = 0;
};

// The instance's source-data record, made (empty) on first use.
RPCrosstabSourceData& rpCrosstabSourceData(RPInstance& instance);

// The crosstab's second instance (RPInstance::crosstabSource): the source instance whose objects are the templates
// of a dynamic crosstab's result objects, the compiled definition copy that describe and modify are redirected to,
// and the crosstab dialog's model. Made by the first caller that needs it: compiled from the crosstab's written
// syntax (its "recordpane.syntax" describe value) as a report-file save compiles copies, given a hidden control
// window, and kept until the crosstab instance ends. Null when the instance is no crosstab or the syntax does not
// compile.
RPInstance* rpEnsureCrosstabSource(RPInstance& instance);

// The stream name under which the source rows of `instance` are saved: "data", or for a nested crosstab
// "crossnest_<parent row + 1>_<entry number>" with the nested index path and the parent's row path appended.
std::u16string rpCrosstabSourceStreamName(RPInstance& instance);

// Saves the rows of the instance's current table (the source table) as a data block under `name`: into the private
// storage when it can be made and written, else kept in memory. True when the rows were kept either way.
bool rpCrosstabKeepSourceRows(RPInstance& instance, std::u16string_view name);

// The data block saved under `name` (the storage first, then the held blocks); nothing when none was saved.
std::optional<std::vector<std::uint8_t>> rpCrosstabSourceBlock(RPInstance& instance, std::u16string_view name);

// Drops every saved source block (the storage file is removed, the held blocks freed), as when the crosstab gets a
// new source.
void rpCrosstabDropSourceRows(RPInstance& instance);

}  // namespace rp
