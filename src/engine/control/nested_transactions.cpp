// Letting go of a transaction in the object and in the nested report children that work on it.

#include <set>

#include "engine/control/recordpane_ctrl.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/nested_report.h"
#include "engine/data/nested_row_state.h"
#include "engine/data/table_record.h"
#include "engine/gobs/object_record.h"

namespace rp {
namespace {

// Only entries in these bands are searched, so a band left out would keep its children on the
// transaction.
constexpr NestedBand kReportBands[] = {NestedBand::Detail,     NestedBand::Header,      NestedBand::Footer,
                                       NestedBand::Summary,    NestedBand::GroupHeader, NestedBand::GroupTrailer,
                                       NestedBand::Background, NestedBand::Foreground};

// A null transaction would match any table that has none, so both callers rule out null first.
bool WorksOn(const RPInstance& instance, const RPTransaction* transaction) {
  return instance.table != nullptr && instance.table->hostTransaction == transaction;
}

}  // namespace

// Works in two passes: it collects the matching children, then resets them. A child shared by
// three parent rows appears in three entries but only once in the set.
void RPRecordpaneCtrl::ResetNestedTrans(const RPTransaction* transaction) {
  RPInstance& parent = *instance_;
  if (transaction == nullptr || !parent.table || !parent.table->primary) {
    return;
  }
  // The children are shared by the rows of a report object: each is reset once.
  std::set<RPInstance*> children;
  const std::int32_t rows = parent.table->primary->RowCount();
  for (const NestedBand band : kReportBands) {
    for (std::int32_t row = 0; row < rows; ++row) {
      if (const RPNestedEntryList* entries = rpNestedEntryList(parent, band, row, false)) {
        for (const auto& entry : *entries) {
          if (entry != nullptr && entry->child != nullptr && entry->report != nullptr &&
              entry->report->kind == ObjectKind::Report && WorksOn(*entry->child, transaction)) {
            children.insert(entry->child);
          }
        }
      }
    }
  }
  // The resets start only after the walk, so nothing they change can disturb the entry lists while
  // these are being read.
  for (RPInstance* child : children) {
    if (child->presentation) {
      child->presentation->ResetTrans();
    }
  }
}

// The pointer from the message is only compared here, not dereferenced. The object's own reset
// needs a match, but the nested search runs without one, because a child may work on a transaction
// its parent doesn't use.
platform::LResult RPRecordpaneCtrl::OnResetTrans(platform::LParam lParam) {
  const auto* transaction = reinterpret_cast<const RPTransaction*>(lParam);
  if (transaction != nullptr && WorksOn(*instance_, transaction) && instance_->presentation) {
    instance_->presentation->ResetTrans();
  }
  if (instance_->presentationStyle == PresentationStyle::Composite && instance_->state2.Has(State2::HasNestedReports)) {
    ResetNestedTrans(transaction);
  }
  return 0;
}

}  // namespace rp
