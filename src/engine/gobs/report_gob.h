#pragma once
// The nested report (kind 11, clause "report"): another Recordpane definition, named by its data object, shown for
// every row of its band, optionally retrieved with arguments computed from the parent row and restricted by
// selection criteria. Report objects are numbered per band kind.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/gobs/gob.h"

namespace rp {

struct RPReportPart final : RPGobKindPart {
  AttrRef x, y, height, width, border;
  std::u16string criteria;       // empty: none
  std::u16string dataObject;     // the nested definition's name; never empty
  std::int32_t creatingRow = 0;  // run time: the parent row whose entry created the shared child
  RPInstance* child = nullptr;   // run time: the shared child; the parent instance owns it
  std::uint16_t refusal = 0;     // run time: the entry flags (NestedEntryFlag) that refuse every later parent row
  bool childOwnRows = false;     // run time: the shared child's definition came with rows, shown for every row
  std::optional<std::vector<AttrRef>> nestArguments;  // none when the clause gave none
  std::uint16_t nestedNumber = 0;                     // 1-based within the band kind
  std::int32_t newPage = 0, trailFooter = 1, showBackground = 0;
  AttrRef accessibleName, accessibleDescription;
  std::int32_t accessibleRole = 0;

  RPGobParts Parts() override { return {}; }
};

extern const GobKindTable kReportKind;

class RPReportGob final : public RPGob {
 public:
  explicit RPReportGob(RPObjectRecord* record) : RPGob(record, kReportKind) {}
  RPAnswer Describe(RPSyntaxOutput& output, std::u16string_view attribute) override;
  RPAnswer Modify(RPModifyContext& context, std::u16string_view attribute) override;
  void WriteSyntax(RPSyntaxOutput& output) override;
  bool Accept(IRPVisitor& visitor) override;
  // Throws away the nested children of this object, when the instance has nested reports: the entries of every
  // Primary row for an object in the detail band, else the entry of the current row. With `removeEntries` the
  // entries leave their rows' lists; without, each is emptied down to its row and this object, and the entry of
  // the row that created the shared child is marked not to retrieve, so that the next use loads the child again.
  void DiscardChildren(RPInstance& instance, bool removeEntries);
  // The position and size, and every nest argument, are evaluated again on their next read.
  void InvalidateAttributes() override;
  // The base destroy; the report objects left are numbered again, and the instance without any no longer has
  // nested reports.
  void Destroy(RPModifyContext& context) override;
};

// The nest argument list in its written form: (("source"),("source")) with each source escaped; "?" for none.
std::u16string rpWriteNestArguments(const std::optional<std::vector<AttrRef>>& arguments);
// Numbers the report objects of the instance again, 1, 2, 3 within each band kind, as the compile counts them: the
// detail band, then the other bands in one sequence when the instance has a header band, else each of footer,
// background, foreground and summary, all group headers and all group trailers on its own. The objects of a kind
// keep the order of their numbers, so a destroyed object's gap closes and the others keep their places; objects
// numbered 0 come last, in band order.
void rpRenumberReportObjects(RPInstance& instance);
// After a modify request created the report object `created`: it is numbered last of its kind, and the instance
// has nested reports, shown in print preview.
void rpReportObjectCreated(RPInstance& instance, RPObjectRecord& created);
// Whether the child of `report` stands its footer at the bottom of every page it is printed on (a report of a
// composite without trail_footer, on pages: printing or print preview); its part then reaches to the end of the page
// it ends on, and what follows it starts on the next page.
bool rpReportFooterAtPageBottom(const RPInstance& parent, const RPObjectRecord& report);
// An instance that holds report objects, and is not itself a nested child, shows them in print preview.
void rpShowNestedReportsInPreview(RPInstance& instance);

}  // namespace rp
