/*
 * Rebuilds the name tables of the rich-text presentation by gathering the objects of all its
 * fields in the background band and registering each one. Computed fields are also announced to
 * the document's window, whose copies of expression and format are later used to lay out pages.
 */
#include <unordered_map>

#include "engine/control/richtext/rich_text_callbacks.h"
#include "engine/control/richtext/rich_text_window.h"
#include "engine/core/band.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane_variants.h"
#include "engine/gobs/compute_gob.h"
#include "engine/gobs/gob.h"
#include "engine/gobs/object_record.h"
#include "platform/window/window_system.h"
#include "runtime/text/case_mapping.h"

namespace rp {

void RPRichTextRP::RebuildNameTables() {
  FreeNameTables();
  RPInstance& instance = Instance();
  const std::vector<RPObjectRecord*> columns = rpRichTextFields(instance, false);
  const std::vector<RPObjectRecord*> computes = rpRichTextFields(instance, true);
  // The fields' objects as they stand, in whichever band: an object is kept, moved to the background band.
  std::unordered_map<const RPObjectRecord*, std::pair<RPBand*, RPGob*>> gobOf;
  // The map is filled before any object moves, because unlinking changes the lists walked here. If
  // a record has several objects, the first one found is kept.
  for (RPBand* band : Bands()) {
    for (const auto& gob : band->Gobs()) {
      if (gob->Record() != nullptr) gobOf.try_emplace(gob->Record(), band, gob.get());
    }
  }
  RPBand& background = EnsureBackgroundBand();
  const bool toWindow = platform::IsWindow(instance.window);
  for (const std::vector<RPObjectRecord*>* fields : {&columns, &computes}) {
    for (RPObjectRecord* record : *fields) {
      record->name = runtime::shLowerText(record->name);
      RPGob* gob = nullptr;
      if (const auto found = gobOf.find(record); found != gobOf.end()) {
        gob = background.AppendGob(found->second.first->UnlinkGob(found->second.second));
      } else {
        gob = background.CreateGob(*record);
      }
      RegisterObject(*record, gob);
      if (fields != &computes || record->name.empty() || !toWindow) continue;
      // The document's window keeps the field's texts in its own field table, and lays its pages out with them.
      const auto& part = record->KindPart<RPComputePart>();
      // The notice carries bare pointers, so these strings must live until SendMessage returns;
      // the window copies what it keeps.
      const std::u16string expression = part.expression ? part.expression->source : std::u16string();
      const std::optional<std::u16string> format = rpRichTextFormatText(instance, *record);
      RPRichTextComputeNotice notice;
      notice.name = record->name.c_str();
      notice.expression = expression.c_str();
      notice.format = format ? format->c_str() : nullptr;
      platform::SendMessage(instance.window, kRichTextComputeField, 0, reinterpret_cast<platform::LParam>(&notice));
      // Handling the message may destroy the object, and with it the bands and records this loop
      // still refers to.
      if (!IsLiveInstance(&instance)) return;
    }
  }
}

}  // namespace rp
