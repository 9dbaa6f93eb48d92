#pragma once
// The table's member of the object tree (RPTable): writes the "table(" clause back and owns the retrieve driver.
// The table record it stands over belongs to the instance.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/data/accept_text.h"
#include "engine/data/retrieve_driver.h"
#include "engine/data/table_record.h"

namespace rp {

struct RPInstance;
struct RPCompileContext;
struct RPSyntaxOutput;
struct RPWSConnectionInfo;

class RPTable : public RPObject {
 public:
  // Points the record back to the table object.
  RPTable(RPInstance& instance, RPTableRecord* record);
  ~RPTable() override;

  RPAnswer Describe(RPSyntaxOutput& output, std::u16string_view attribute) override;
  RPAnswer Modify(RPModifyContext& context, std::u16string_view attribute) override;
  // Replaces the table definition with the clause body ("(" ... ")") that the context's tokens hold. Done when
  // replaced; Refused when the clause does not read, and then the old definition stays in place.
  RPAnswer ModifyDefinition(RPModifyContext& context);
  void WriteSyntax(RPSyntaxOutput& output) override;

  bool IsSharingData() const { return record_ != nullptr && record_->shareMaster != nullptr; }
  bool HasShareClients() const { return record_ != nullptr && !record_->sharingClients.empty(); }
  RPTableRecord* Record() const { return record_; }

  // The retrieve statement with each placeholder character replaced by the next placeholder's name; nothing when
  // the table has no retrieve statement.
  std::optional<std::u16string> ExpandRetrieveText() const;

  // The web-service source's name: the namespace, ".", the class name, a backslash and "t" (two characters), and
  // the method; nothing when there are no settings or they name no assembly.
  static std::optional<std::u16string> DescribeWebService(const RPWebServiceSettings* settings);

  // The retrieve driver for the record's source kind; null for a table without a source.
  RPRetrieveBase* Driver() const { return driver_.get(); }
  // Makes the driver again for the record's source kind, as after a change of the source.
  void ReplaceDriver();
  // Stands over another record of the same source (a crosstab switching between its source and result tables):
  // the record points back here and the driver, running or not, fills it from now on.
  void Repoint(RPTableRecord& record);

  // Sets the options of the retrieval connection of a web-service source (sent when a retrieve or an update
  // applies them): 0; -5 when the table's source is no web service.
  int SetWSConnectionInfo(const RPWSConnectionInfo& info);

  // Accepts the edit of the current cell (engine/data/accept_text.h): `text` is the text to accept, or nothing
  // for the in-place editor's; `dropDownIndex` picks an entry of a drop-down child (from 1; 0 or less: none).
  // Accepted or refused. The host may destroy the instance during the events: the operation then ends through
  // the recovery point.
  RPAccept AcceptText(std::optional<std::u16string> text, int dropDownIndex);
  // Stores `text` (nothing for null) into the item of table column `column` in the 1-based Primary `row` as if it
  // had been typed there: the null sentinel, the edit style's code table and rules, the item-changed event; in
  // query mode the item is a criteria cell and the text its criterion. The in-place editor is left as it is.
  // `dropDownIndex` as for AcceptText. 1 stored or left by the host, 0 refused, -1 bad row, -2 bad column or a
  // column without a column object, -5 no rows.
  int StoreText(std::optional<std::u16string> text, int column, std::int32_t row, int dropDownIndex);

 private:
  RPInstance& instance_;
  RPTableRecord* record_;
  std::unique_ptr<RPRetrieveBase> driver_;
};

// The record's table object: true and `table` set; false and null for no record.
bool rpTableObjectOf(const RPTableRecord* record, RPTable*& table);

// Reads one column definition ("(" attributes ")") and adds it to the instance's table. Returns 0 when added, 1
// when the definition is bad or a column of that name exists. A dropped column's slot is reused.
int rpAddTableColumn(RPCompileContext& context);

// Frees a table record with everything it owns and points the instance and the table object at the instance's
// table record again.
void rpFreeTableRecord(RPTable* table, RPInstance& instance, std::unique_ptr<RPTableRecord> record);

// Installs `record` as the instance's table, with the instance's table object standing over it (RPTable::Repoint),
// and answers the record it replaces: a crosstab switches between its source and result tables this way.
std::unique_ptr<RPTableRecord> rpInstallTableRecord(RPInstance& instance, std::unique_ptr<RPTableRecord> record);

// The two table words that the control's messages answer (RPM_GETTABLEWORD333 and 334): the number of table columns
// that are not removed, and the number of rows in the Primary buffer. 0 for an instance without a table.
std::int16_t rpTableColumnCount(const RPInstance& instance);
std::int32_t rpTableRowCount(const RPInstance& instance);

// Writes the keys of a sort list: each key's escaped source, a blank and "A" or "D", separated by ", ". A key that
// still holds the whole unparsed sort text is written as that text alone.
void rpWriteSortKeys(RPSyntaxOutput& output, const RPSortList& keys);

// The update-argument text of a method ("( ( "param", COLUMN=("name", NEW, IN)), ... )"), as the table clause
// reads it back.
std::u16string rpDescribeUpdateArgs(const std::vector<RPUpdateArg>& arguments);

}  // namespace rp
