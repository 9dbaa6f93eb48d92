#include "engine/core/band.h"
#include "engine/core/band_record.h"
#include "engine/core/group_record.h"
#include "engine/core/instance.h"
#include "engine/core/label_settings.h"
#include "engine/core/recordpane_variants.h"
#include "engine/gobs/gob.h"
#include "engine/gobs/object_record.h"
#include "engine/layout/label_sheet.h"
#include "engine/layout/object_walk.h"

namespace rp {

int RPLabelRP::SetupLabels() {
  RPInstance& instance = Instance();
  if (!instance.label || !instance.detail) {
    return 0;
  }
  instance.state.Set(State::PrintPreview);
  const auto flatten = [](const std::unique_ptr<RPBandRecord>& band) {
    if (band) {
      band->height = 0;
    }
  };
  flatten(instance.footer);
  flatten(instance.summary);
  for (const auto& header : instance.headers) {
    flatten(header);
  }
  for (const auto& group : instance.groups) {
    flatten(group->header);
    flatten(group->trailer);
  }
  instance.detail->height = rpLabelSheetHeight(*instance.label);
  rpComputeMaxObjectRight(instance);
  return rpLabelsPerSheet(*instance.label);
}

RPObjectRecord* RPLabelRP::RemoveLabelCopies() {
  RPInstance& instance = Instance();
  if (!instance.detail) {
    return nullptr;
  }
  auto& objects = instance.detail->objects;
  while (!objects.empty() && objects.back()->flags.Has(ObjectFlag::LabelCopy)) {
    RPObjectRecord* copy = objects.back().get();
    if (RPBand* band = DetailBand()) {
      band->DeleteGob(band->FindGob(copy));
    }
    objects.pop_back();
  }
  return objects.empty() ? nullptr : objects.back().get();
}

}  // namespace rp
