#pragma once
// The presentation object of an instance (RPRecordpane): it owns the band objects, the group objects and the
// table object, made from the instance's records once a compile has read every clause, and writes the whole
// definition back as text.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/band.h"
#include "engine/core/group.h"
#include "engine/core/object.h"

namespace rp {

struct RPInstance;
class RPTable;
class RPGob;
struct RPObjectRecord;

// The table's own connection settings, in their stored order.
enum class ConnectionSetting : int {
  Dbms,
  LogId,
  LogPassword,
  Server,
  Database,
  UserId,
  DatabasePassword,
  DbParameter
};

class RPRecordpane : public RPVisualObject {
 public:
  explicit RPRecordpane(RPInstance& instance);
  ~RPRecordpane() override;

  int Describe(RPSyntaxOutput& output, std::u16string_view attribute) override;
  int Modify(RPModifyContext& context, std::u16string_view attribute) override;
  // Appends the whole definition: the release statement, the "recordpane(" clause, then every part's clause.
  void WriteSyntax(RPSyntaxOutput& output) override;
  int Accept(IRPVisitor& visitor) override;
  // Destroys one object: its name leaves the name table, its record leaves its band record and the object leaves
  // its band object, which deletes it. A null object does nothing.
  void DestroyGob(RPModifyContext& context, RPGob* gob);
  // The success status of a modify verb loop that applied nothing of its own: 0.
  static int ModifyNothing(RPModifyContext& /*context*/) { return 0; }
  // Starts a new describe answer and appends the rows of the Primary buffer (the definition's own rows while it
  // holds none) as a "data(" clause. 0, or -1 when an item could not be read back; the answer is then unfinished.
  int DescribeDataSyntax(RPSyntaxOutput& output);

  RPInstance& Instance() const { return instance_; }

  // Table operations behind the exported functions. Buffers take at most `length` characters: a shorter text is
  // terminated, a text as long as the buffer or longer fills it without a terminator. Rows and columns count
  // from 1. Defined beside the table.

  // The connection settings exist only for a SQL or procedure source; otherwise each answers -5.
  int GetConnectionSetting(ConnectionSetting setting, char16_t* buffer, int length) const;
  int GetConnectionSettingLength(ConnectionSetting setting) const;
  int SetConnectionSetting(ConnectionSetting setting, std::u16string_view text);
  // Copies the last database error text; answers the last database error code.
  int GetDBError(char16_t* buffer, int length) const;
  int GetDBErrorLength() const;
  // 1 cancelled; -3 without an active transaction; -7 when the transaction reports an error after the cancel.
  int DBCancel();
  // Lets go of the host's transactions, cancelling a running retrieval first: 0.
  int ResetTrans();
  // The column number of a column name (lower-cased, cut at a tab) or of a column object; 0 unknown; -5 no name.
  int GetColumnNumber(const char16_t* name);
  // The validation rule's source: 0, or -2 for a column not in 1 .. count - 1.
  int GetColumnValidation(int column, char16_t* buffer, int length) const;
  int GetColumnValidationLength(int column) const;
  // An empty text frees the rule; otherwise it is compiled and replaces the old one: 0; -2 bad column or crosstab;
  // -5 nested-report child; -7 the rule does not compile (the old one stays).
  int SetColumnValidation(int column, std::u16string_view rule);
  // Code-table entry `entry` (from 1) as its display text, a tab and its data value: 0; -2 bad column; -4 no code
  // table; -15 entry out of range; -5 rich text or a bad buffer.
  int GetColumnValue(int column, char16_t* buffer, int length, int entry) const;
  // Its length, as long as the texts are; 0 when the entry holds neither part; the codes of GetColumnValue.
  int GetColumnValueLength(int column, int entry) const;
  // The first row from `start` to `end` (either direction, inclusive) for which the expression is true; 0 none;
  // -5 no text or a text that does not compile. The compiled expression is kept for the same text.
  int Find(const char16_t* expression, int start, int end);
  // `result` 1 when the column has a code table: 0; -2 bad column; -5 rich text.
  int HasCodeTable(int column, int& result) const;

  // The gob of the object named `name` (lower-cased), or null.
  RPGob* LookupName(std::u16string_view name) const;
  // The object record registered under `name` (lower-cased), or null.
  RPObjectRecord* LookupRecord(std::u16string_view name) const;
  // Makes the name tables again from every named object record of every band: the background band, the headers
  // in order, detail, summary, footer, foreground, then each group's header and trailer.
  void RebuildNameTables();
  void FreeNameTables();
  // The group object over `record`, or null.
  RPGroup* FindGroupEntry(const RPGroupRecord* record) const;
  // The band object over `record`, or null.
  RPBand* FindBandById(const RPBandRecord* record) const;
  RPTable* Table() const { return table_.get(); }
  const std::vector<std::unique_ptr<RPHeaderBand>>& HeaderBands() const { return headers_; }
  const std::vector<std::unique_ptr<RPGroup>>& Groups() const { return groups_; }

 private:
  void WriteRecordpaneClause(RPSyntaxOutput& output) const;

  RPInstance& instance_;
  std::vector<std::unique_ptr<RPHeaderBand>> headers_;
  std::unique_ptr<RPDetailBand> detail_;
  std::unique_ptr<RPFooterBand> footer_;
  std::unique_ptr<RPSummaryBand> summary_;
  std::unique_ptr<RPBackgroundBand> background_;
  std::unique_ptr<RPForegroundBand> foreground_;
  std::vector<std::unique_ptr<RPGroup>> groups_;
  std::unique_ptr<RPTable> table_;
  std::unordered_map<std::u16string, RPObjectRecord*> recordNames_;
  // TODO: the name table of the gobs arrives with the presentation objects.
};

// Makes the instance's presentation object over its records.
void rpCreatePresentation(RPInstance& instance);

}  // namespace rp
