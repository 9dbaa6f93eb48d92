// The object painters and edit styles that a paint service is given.

#include "engine/paint/paint_service.h"

namespace rp {

RPPainterKit rpMakePainterKit(RPRecordpane& /*presentation*/) {
  // TODO: the per-kind object painters (column, computed field, text, button, bitmap, shapes, group box, nested
  // report) and the check-box, drop-down and radio-button edit styles register here once they exist; until then
  // objects are not drawn and the edit-style operations fail.
  return {};
}

}  // namespace rp
