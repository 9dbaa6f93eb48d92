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

#include "engine/crosstab/crosstab_model.h"
#include "engine/data/retrieve_statement.h"
#include "engine/data/table_record.h"

namespace rp {

struct RPInstance;
struct RPObjectRecord;

// A list of the crosstab's source names handed to a host; it lives until the host deletes it or the crosstab ends.
// `count` and `names` come first, in the layout of the list of the public interface.
struct RPCrosstabSourceNameList {
  std::int32_t count = 0;
  const char16_t* const* names = nullptr;
  std::vector<std::u16string> texts;
  std::vector<const char16_t*> pointers;
};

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
  // The source columns that the crosstab dialog lists while it runs, described from the retrieve statement.
  std::unique_ptr<RPTableRecord> dialogSource;
  // The crosstab models built over this crosstab for a host; they live as long as the crosstab.
  std::vector<std::unique_ptr<RPCrosstabModel>> models;
  // The source-name lists handed to a host and not deleted yet.
  std::vector<std::unique_ptr<RPCrosstabSourceNameList>> nameLists;
  // The private temporary storage file that holds the saved source rows, one stream per name ("data",
  // or the name of a nested crosstab's parent row); empty until it is made, and when it cannot be made.
  std::u16string storagePath;
  // Its slot among the files that a process ending on a signal removes (-1: none).
  int storageSlot = -1;
  // The data blocks that could not go into the storage, by stream name: the rows are kept here instead.
  std::vector<std::pair<std::u16string, std::vector<std::uint8_t>>> heldBlocks;
  // The texts of the column fields of the last rebuild, the outermost first: the fields whose header values the
  // "@" placeholders of its result objects name.
  std::vector<std::u16string> columnFields;
  // Cleared on every swap into the result; set while a definition copy is made from the source side.
  std::int16_t flag = 0;
  // While a caller holds the source rows temporarily (RPCrosstabSourceScope), a loaded source block goes here
  // instead of being pivoted.
  bool holdingTemporarily = false;
  std::unique_ptr<RPTableRecord> loadedSource;
};

// The instance's source-data record, made (empty) on first use.
RPCrosstabSourceData& rpCrosstabSourceData(RPInstance& instance);

// A new list of the crosstab's source names (rpCrosstabSourceNames), kept for a host until
// rpDeleteCrosstabSourceNameList; null when the crosstab gives none.
RPCrosstabSourceNameList* rpHandOutCrosstabSourceNames(RPInstance& instance);
// The same for one crosstab object of the instance.
RPCrosstabSourceNameList* rpHandOutCrosstabSourceNames(RPInstance& instance, const RPObjectRecord& crosstab);
// Deletes a list that rpHandOutCrosstabSourceNames made for the instance: true; false (nothing freed) for a null
// list and for one the instance did not hand out, or that is gone already.
bool rpDeleteCrosstabSourceNameList(RPInstance& instance, const void* list);

// The crosstab's second instance (RPInstance::crosstabSource): the source instance whose objects are the templates
// of a dynamic crosstab's result objects, the compiled definition copy that describe and modify are redirected to,
// and the crosstab dialog's model. Made by the first caller that needs it: compiled from the crosstab's written
// syntax (its "recordpane.syntax" describe value) as a report-file save compiles copies, given a hidden control
// window, and kept until the crosstab instance ends. Null when the instance is no crosstab or the syntax does not
// compile.
RPInstance* rpEnsureCrosstabSource(RPInstance& instance);

// Ends the crosstab's second instance: its hidden window, then the instance.
void rpFreeCrosstabSource(RPInstance& instance);

// The stream name under which the source rows of `instance` are saved: "data", or for a nested crosstab
// "crossnest_<parent row + 1>_<entry number>" with the nested index path and the parent's row path appended.
std::u16string rpCrosstabSourceStreamName(RPInstance& instance);

// Saves the rows of the instance's current table (the source table) as a data block under `name`: into the private
// storage when it can be made and written, else kept in memory. True when the rows were kept either way.
bool rpCrosstabKeepSourceRows(RPInstance& instance, std::u16string_view name);

// The data block saved under `name` (the storage first, then the held blocks); nothing when none was saved.
std::optional<std::vector<std::uint8_t>> rpCrosstabSourceBlock(RPInstance& instance, std::u16string_view name);

// A source block has been read into `source` (a table of the block's columns with its rows). While the rows are
// held temporarily the holder takes it; otherwise the crosstab pivots it into its result table, which then gets
// the retrieval-argument values read with the block. False when the instance is no crosstab.
bool rpCrosstabTakeLoadedSource(RPInstance& instance, std::unique_ptr<RPTableRecord> source,
                                const RPRetrieveArgValues& arguments);

// For the life of the scope the crosstab's table is its source table with the saved source rows, so that the rows
// can be written to a report file; afterwards the result table is back and the loaded rows are freed. Nothing is
// switched when the instance is no crosstab, or its source table is installed already (during a retrieval).
class RPCrosstabSourceScope {
 public:
  explicit RPCrosstabSourceScope(RPInstance& instance);
  RPCrosstabSourceScope(const RPCrosstabSourceScope&) = delete;
  RPCrosstabSourceScope& operator=(const RPCrosstabSourceScope&) = delete;
  ~RPCrosstabSourceScope();
  // False for a crosstab that has no source rows to show (never calculated, or its saved rows cannot be read).
  bool Ready() const { return ready_; }

 private:
  RPInstance& instance_;
  std::unique_ptr<RPTableRecord> result_;  // the result table, put aside while the source shows
  bool ready_ = true;
};

// Drops every saved source block (the storage file is removed, the held blocks freed), as when the crosstab gets a
// new source.
void rpCrosstabDropSourceRows(RPInstance& instance);

}  // namespace rp
