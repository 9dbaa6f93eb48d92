// Destroying one object of the presentation.

#include "engine/core/band.h"
#include "engine/core/object_pictures.h"
#include "engine/core/recordpane.h"
#include "engine/data/compute_fields.h"
#include "engine/gobs/gob.h"
#include "engine/gobs/object_record.h"

namespace rp {

void RPRecordpane::DestroyGob(RPModifyContext& context, RPGob* gob) {
  if (gob == nullptr) {
    return;
  }
  RPBand* band = nullptr;
  // Everything that needs the record happens before gob->Destroy, including the band lookup by the
  // record's id.
  if (const RPObjectRecord* record = gob->Record()) {
    if (!record->name.empty()) {
      // The entry is erased only if it points to this record; another object of the same name may
      // hold it.
      if (auto entry = recordNames_.find(record->name); entry != recordNames_.end() && entry->second == record) {
        recordNames_.erase(entry);
      }
    }
    band = FindBandById(record->band);
    rpDropObjectPictures(instance_, record);
    rpForgetComputedField(instance_, record);
  }
  gob->Destroy(context);
  // The band drops the object last, since `gob` is still used above.
  if (band != nullptr) {
    band->DeleteGob(gob);
  }
}

}  // namespace rp
