#include "engine/core/recordpane.h"

#include "engine/core/instance.h"
#include "engine/data/table.h"

namespace rp {

RPRecordpane::RPRecordpane(RPInstance& instance) : instance_(instance) {
  for (const auto& header : instance.headers) {
    headers_.push_back(std::make_unique<RPHeaderBand>(instance, header.get()));
  }
  detail_ = std::make_unique<RPDetailBand>(instance, instance.detail.get());
  footer_ = std::make_unique<RPFooterBand>(instance, instance.footer.get());
  summary_ = std::make_unique<RPSummaryBand>(instance, instance.summary.get());
  if (instance.background) {
    background_ = std::make_unique<RPBackgroundBand>(instance, instance.background.get());
  }
  if (instance.foreground) {
    foreground_ = std::make_unique<RPForegroundBand>(instance, instance.foreground.get());
  }
  for (const auto& group : instance.groups) {
    groups_.push_back(std::make_unique<RPGroup>(instance, *group));
  }
  if (instance.table) {
    table_ = std::make_unique<RPTable>(instance, instance.table.get());
  }
}

RPRecordpane::~RPRecordpane() = default;

int RPRecordpane::Describe(RPSyntaxOutput& /*output*/, std::u16string_view /*attribute*/) {
  // TODO: describe of the presentation's properties arrives with describe requests.
  return -1;
}

int RPRecordpane::Modify(RPModifyContext& /*context*/, std::u16string_view /*attribute*/) {
  // TODO: modify of the presentation's properties arrives with modify requests.
  return -1;
}

int RPRecordpane::Accept(IRPVisitor& /*visitor*/) {
  // TODO: the presentation visit arrives with the visitor interface.
  return 1;
}

void rpCreatePresentation(RPInstance& instance) {
  instance.presentation = std::make_unique<RPRecordpane>(instance);
}

}  // namespace rp
