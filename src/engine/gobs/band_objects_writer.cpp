#include "engine/gobs/band_objects_writer.h"

#include "engine/core/band.h"
#include "engine/gobs/gob.h"
#include "engine/gobs/object_record.h"

namespace rp {

void rpWriteBandObjects(RPSyntaxOutput& output, const RPBand* band) {
  if (band == nullptr) {
    return;
  }
  for (const auto& gob : band->Gobs()) {
    const RPObjectRecord* record = gob->Record();
    if (record != nullptr && record->flags.Has(ObjectFlag::LabelCopy)) {
      continue;
    }
    gob->WriteSyntax(output);
  }
}

}  // namespace rp
