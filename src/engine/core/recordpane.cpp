#include "engine/core/recordpane.h"

#include "engine/core/group_record.h"
#include "engine/core/instance.h"
#include "engine/data/table.h"
#include "engine/gobs/gob.h"
#include "engine/gobs/object_record.h"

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

RPGob* RPRecordpane::LookupName(std::u16string_view name) const {
  if (name.empty()) {
    return nullptr;
  }
  std::vector<RPBand*> bands;
  for (const auto& header : headers_) {
    bands.push_back(header.get());
  }
  bands.insert(bands.end(), {detail_.get(), summary_.get(), footer_.get(), background_.get(), foreground_.get()});
  for (const auto& group : groups_) {
    bands.push_back(group->HeaderBand());
    bands.push_back(group->TrailerBand());
  }
  for (RPBand* band : bands) {
    if (band == nullptr) {
      continue;
    }
    for (const auto& gob : band->Gobs()) {
      if (gob->Record() != nullptr && gob->Record()->name == name) {
        return gob.get();
      }
    }
  }
  return nullptr;
}

RPObjectRecord* RPRecordpane::LookupRecord(std::u16string_view name) const {
  const auto found = recordNames_.find(std::u16string(name));
  return found != recordNames_.end() ? found->second : nullptr;
}

void RPRecordpane::RebuildNameTables() {
  recordNames_.clear();
  auto enter = [&](const RPBandRecord* band) {
    if (band == nullptr) {
      return;
    }
    for (const auto& record : band->objects) {
      if (!record->name.empty()) {
        recordNames_[record->name] = record.get();
      }
    }
  };
  enter(instance_.background.get());
  for (const auto& header : instance_.headers) {
    enter(header.get());
  }
  enter(instance_.detail.get());
  enter(instance_.summary.get());
  enter(instance_.footer.get());
  enter(instance_.foreground.get());
  for (const auto& group : instance_.groups) {
    enter(group->header.get());
    enter(group->trailer.get());
  }
}

void RPRecordpane::FreeNameTables() {
  recordNames_.clear();
}

RPGroup* RPRecordpane::FindGroupEntry(const RPGroupRecord* record) const {
  for (const auto& group : groups_) {
    if (&group->Record() == record) {
      return group.get();
    }
  }
  return nullptr;
}

RPBand* RPRecordpane::FindBandById(const RPBandRecord* record) const {
  if (record == nullptr) {
    return nullptr;
  }
  for (const auto& header : headers_) {
    if (header->Record() == record) {
      return header.get();
    }
  }
  for (RPBand* band :
       {static_cast<RPBand*>(detail_.get()), static_cast<RPBand*>(footer_.get()), static_cast<RPBand*>(summary_.get()),
        static_cast<RPBand*>(foreground_.get()), static_cast<RPBand*>(background_.get())}) {
    if (band != nullptr && band->Record() == record) {
      return band;
    }
  }
  for (const auto& group : groups_) {
    for (RPBand* band : {group->HeaderBand(), group->TrailerBand()}) {
      if (band != nullptr && band->Record() == record) {
        return band;
      }
    }
  }
  return nullptr;
}

void rpCreatePresentation(RPInstance& instance) {
  instance.presentation = std::make_unique<RPRecordpane>(instance);
}

}  // namespace rp
