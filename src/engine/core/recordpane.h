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

class RPRecordpane : public RPVisualObject {
 public:
  explicit RPRecordpane(RPInstance& instance);
  ~RPRecordpane() override;

  int Describe(RPSyntaxOutput& output, std::u16string_view attribute) override;
  int Modify(RPModifyContext& context, std::u16string_view attribute) override;
  // Appends the whole definition: the release statement, the "recordpane(" clause, then every part's clause.
  void WriteSyntax(RPSyntaxOutput& output) override;
  int Accept(IRPVisitor& visitor) override;

  RPInstance& Instance() const { return instance_; }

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
