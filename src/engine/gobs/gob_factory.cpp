/*
 * Turns an object kind into the two things that stand for it at run time: a live object built
 * around a record, and the constant table that describes its clause. Two switches over the same
 * kinds do this and must be kept in step, so a new kind needs a case in both. A band asks for the
 * live object through CreateGob, while code that needs only the attribute rows takes the table and
 * builds nothing. A kind number outside the list gives null from either switch.
 */
#include "engine/core/band.h"
#include "engine/gobs/bitmap_gob.h"
#include "engine/gobs/button_gob.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/compute_gob.h"
#include "engine/gobs/crosstab_gob.h"
#include "engine/gobs/graph_gob.h"
#include "engine/gobs/group_box_gob.h"
#include "engine/gobs/ink_picture_gob.h"
#include "engine/gobs/line_gob.h"
#include "engine/gobs/ole_gob.h"
#include "engine/gobs/report_gob.h"
#include "engine/gobs/shape_gob.h"
#include "engine/gobs/table_blob_gob.h"
#include "engine/gobs/text_gob.h"

// The gob factory: the live class of each object kind.

namespace rp {

namespace {

// The gob gets a bare pointer to the record and does not own it, so the record must outlive the
// gob. The switch has no default, which lets a compiler warn when an enumerator has no case.
std::unique_ptr<RPGob> MakeGob(RPObjectRecord& record) {
  switch (record.kind) {
    case ObjectKind::Column:
      return std::make_unique<RPColumnGob>(&record);
    case ObjectKind::Compute:
      return std::make_unique<RPComputeGob>(&record);
    case ObjectKind::Text:
      return std::make_unique<RPTextGob>(&record);
    case ObjectKind::Bitmap:
      return std::make_unique<RPBitmapGob>(&record);
    case ObjectKind::GroupBox:
      return std::make_unique<RPGroupBoxGob>(&record);
    case ObjectKind::Rectangle:
      return std::make_unique<RPRectGob>(&record);
    case ObjectKind::RoundRectangle:
      return std::make_unique<RPRoundRectGob>(&record);
    case ObjectKind::Ellipse:
      return std::make_unique<RPEllipseGob>(&record);
    case ObjectKind::Line:
      return std::make_unique<RPLineGob>(&record);
    case ObjectKind::TableBlob:
      return std::make_unique<RPTableBlobGob>(&record);
    case ObjectKind::InkPicture:
      return std::make_unique<RPInkPicGob>(&record);
    case ObjectKind::Crosstab:
      return std::make_unique<RPCrosstabGob>(&record);
    case ObjectKind::Ole:
      return std::make_unique<RPOleGob>(&record);
    case ObjectKind::Graph:
      return std::make_unique<RPGraphGob>(&record);
    case ObjectKind::Button:
      return std::make_unique<RPButtonGob>(&record);
    case ObjectKind::Report:
      return std::make_unique<RPReportGob>(&record);
  }
  return nullptr;  // a kind number no object has
}

}  // namespace

// The result points to a shared constant that the caller must not free. Check it for null when the
// kind may come from outside the enumeration.
const GobKindTable* rpGobKindTable(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::Column:
      return &kColumnKind;
    case ObjectKind::Compute:
      return &kComputeKind;
    case ObjectKind::Text:
      return &kTextKind;
    case ObjectKind::Bitmap:
      return &kBitmapKind;
    case ObjectKind::GroupBox:
      return &kGroupBoxKind;
    case ObjectKind::Rectangle:
      return &kRectangleKind;
    case ObjectKind::RoundRectangle:
      return &kRoundRectangleKind;
    case ObjectKind::Ellipse:
      return &kEllipseKind;
    case ObjectKind::Line:
      return &kLineKind;
    case ObjectKind::TableBlob:
      return &kTableBlobKind;
    case ObjectKind::InkPicture:
      return &kInkPictureKind;
    case ObjectKind::Crosstab:
      return &kCrosstabKind;
    case ObjectKind::Ole:
      return &kOleKind;
    case ObjectKind::Graph:
      return &kGraphKind;
    case ObjectKind::Button:
      return &kButtonKind;
    case ObjectKind::Report:
      return &kReportKind;
  }
  return nullptr;
}

// Ownership of the new gob passes to AppendGob and the caller gets a plain pointer. For an unknown
// kind AppendGob is handed an empty pointer.
RPGob* RPBand::CreateGob(RPObjectRecord& record) {
  return AppendGob(MakeGob(record));
}

}  // namespace rp
