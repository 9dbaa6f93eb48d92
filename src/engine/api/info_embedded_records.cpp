// The object records of a scan for the objects that hold another document or presentation: nested reports, table
// blobs, OLE objects, ink pictures and crosstabs.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/api/export_support.h"
#include "engine/api/info_record_filler.h"
#include "engine/api/info_scan_state.h"
#include "engine/core/instance.h"
#include "engine/crosstab/crosstab_source.h"
#include "engine/gobs/crosstab_gob.h"
#include "engine/gobs/ink_picture_gob.h"
#include "engine/gobs/ole_gob.h"
#include "engine/gobs/report_gob.h"
#include "engine/gobs/table_blob_gob.h"
#include "recordpane/info.h"

using namespace rp;
using namespace rp::info;

extern "C" {

RP_API void rpInfoReport(RPInfoScan* scan, RPInfoObject object, RPInfoReportRecord* record) {
  FillRecord(scan, object, record, {ObjectKind::Report}, [](Filler& f, RPInfoReportRecord& r, RPObjectRecord& o) {
    const RPReportPart& part = o.KindPart<RPReportPart>();
    // Position and size come from the part here, not by keyword as for the shapes and pictures.
    Place(f, r, part);
    r.criteria = f.Plain(part.criteria);
    r.dataObject = f.Plain(part.dataObject);
    TagAndPointer(f, r);
    r.border = f.Of(part.border);
    // A report without an argument list leaves the record's field alone, which differs from a list
    // that is present but empty.
    if (part.nestArguments) {
      std::vector<std::u16string> texts;
      // A missing argument becomes an empty text instead of being skipped, so that the others keep
      // their positions: a, none, b gives three texts with the second one empty.
      for (const AttrRef& argument : *part.nestArguments) texts.push_back(argument != nullptr ? argument->source : u"");
      r.nestArguments = f.List(texts);
    }
    // A report's switches are read flag by flag, without LayoutSwitches; the height, snaking and
    // page switches that follow are part of the same set.
    r.resizeable = f.Flag(ObjectFlag::Resizeable);
    r.moveable = f.Flag(ObjectFlag::Moveable);
    r.slideLeft = f.Flag(ObjectFlag::SlideLeft);
    r.slideUpAllAbove = f.Flag(ObjectFlag::SlideUpAllAbove);
    r.slideUpDirectlyAbove = f.Flag(ObjectFlag::SlideUpDirectlyAbove);
    r.heightAutosize = f.Flag(ObjectFlag::HeightAutosize);
    r.hideSnaked = f.Flag(ObjectFlag::HideSnaked);
    // These three are kept in the part and not among the object's flags; any non-zero value is
    // reported as 1.
    r.newPage = part.newPage != 0 ? 1 : 0;
    r.showBackground = part.showBackground != 0 ? 1 : 0;
    r.trailFooter = part.trailFooter != 0 ? 1 : 0;
    Accessible(f, r, part);
  });
}

RP_API void rpInfoBlob(RPInfoScan* scan, RPInfoObject object, RPInfoBlobRecord* record) {
  FillRecord(scan, object, record, {ObjectKind::TableBlob}, [](Filler& f, RPInfoBlobRecord& r, RPObjectRecord& o) {
    const RPTableBlobPart& part = o.KindPart<RPTableBlobPart>();
    Place(f, r, part);
    r.table = f.Plain(part.table);
    r.keyClause = f.Plain(part.keyClause);
    // The part holds only a column reference, from which the filler looks up the database name.
    // The ink picture below does the same.
    r.dbName = f.ColumnDbName(part.column);
    r.templateFile = f.Of(part.templateFile);
    r.oleClass = f.Of(part.oleClass);
    r.clientName = f.Of(part.clientName);
    TagAndPointer(f, r);
    r.border = f.Of(part.border);
    LayoutSwitches(f, &r.resizeable, false);
    Accessible(f, r, part);
  });
}

RP_API void rpInfoOle(RPInfoScan* scan, RPInfoObject object, RPInfoOleRecord* record) {
  FillRecord(scan, object, record, {ObjectKind::Ole}, [](Filler& f, RPInfoOleRecord& r, RPObjectRecord& o) {
    const RPOlePart& part = o.KindPart<RPOlePart>();
    Place(f, r, part);
    TagAndPointer(f, r);
    r.border = f.Of(part.border);
    r.target = f.Of(part.target);
    r.groupBy = f.Of(part.groupBy);
    // The index and the settings from objectType to range are passed on as stored, without a check
    // or a change of numbering; only the switches after them are reduced to 0 or 1.
    r.storedDataIndex = part.binaryIndex;
    r.clientName = f.Plain(part.clientName);
    r.objectType = part.type;
    r.activation = part.activation;
    r.displayType = part.displayType;
    r.contentsAllowed = part.contentsAllowed;
    r.linkUpdateOptions = part.linkUpdateOptions;
    r.range = part.range;
    r.isDragTarget = part.dragTarget != 0 ? 1 : 0;
    // Tells whether there is stored data from the part's state bit; storedDataIndex alone does not
    // say so.
    r.hasStoredData = part.state.Has(OleState::HasStoredData) ? 1 : 0;
    LayoutSwitches(f, &r.resizeable, false);
    // Set separately from LayoutSwitches, from the object's own flag.
    r.sizeToDisplay = f.Flag(ObjectFlag::SizeToDisplay);
    Accessible(f, r, part);
  });
}

RP_API void rpInfoInkpic(RPInfoScan* scan, RPInfoObject object, RPInfoInkpicRecord* record) {
  FillRecord(scan, object, record, {ObjectKind::InkPicture}, [](Filler& f, RPInfoInkpicRecord& r, RPObjectRecord& o) {
    const RPInkPicturePart& part = o.KindPart<RPInkPicturePart>();
    Place(f, r, part);
    r.table = f.Plain(part.table);
    r.keyClause = f.Plain(part.keyClause);
    r.dbName = f.ColumnDbName(part.column);
    r.backImage = f.Of(part.backImage);
    r.autoErase = part.autoErase;
    r.backColour = part.backColour;
    // The modes, the pen tip and the transparency are narrowed to 16 bits for the record; the
    // sizes, colours and switches are assigned without a cast.
    r.collectionMode = static_cast<int16_t>(part.collectionMode);
    r.dynamicRendering = part.dynamicRendering;
    r.editMode = static_cast<int16_t>(part.editMode);
    r.enabled = part.enabled;
    r.eraserMode = static_cast<int16_t>(part.eraserMode);
    r.eraserWidth = part.eraserWidth;
    r.highContrastInk = part.highContrastInk;
    r.inkEnabled = part.inkEnabled;
    r.marginX = part.marginX;
    r.marginY = part.marginY;
    // The pointer comes from the part while the tag further down is asked for by keyword, so this
    // record does not use TagAndPointer.
    r.pointer = f.Of(part.pointer);
    r.pictureSizeMode = static_cast<int16_t>(part.pictureSizeMode);
    r.antialiased = part.antialiased;
    r.ignorePressure = part.ignorePressure;
    r.inkColour = part.inkColour;
    r.inkHeight = part.inkHeight;
    r.inkWidth = part.inkWidth;
    r.penTip = static_cast<int16_t>(part.penTip);
    r.transparency = static_cast<int16_t>(part.transparency);
    r.tag = f(u"TAG");
    r.border = f.Of(part.border);
    LayoutSwitches(f, &r.resizeable, false);
    Accessible(f, r, part);
  });
}

// Does its own lookup and checks instead of calling FillRecord. A null scan, an object that is not
// found, a null record or another kind of object ends the call with the record untouched.
RP_API void rpInfoCrosstab(RPInfoScan* scan, RPInfoObject object, RPInfoCrosstabRecord* record) {
  // The zeros returned inside only satisfy Guarded; the export returns nothing, so the host gets
  // no sign of a refusal.
  Guarded(0, [&] {
    ScanState* state = StateOf(scan);
    const RPObjectRecord* found = state != nullptr ? ObjectOf(*state, object) : nullptr;
    if (record == nullptr || found == nullptr || found->kind != ObjectKind::Crosstab) return 0;
    // The lookup gives a const object, while the filler and the source-name call are given a
    // mutable one. Nothing in this function assigns to the object.
    auto& o = const_cast<RPObjectRecord&>(*found);
    const RPCrosstabPart& part = o.KindPart<RPCrosstabPart>();
    Filler f(*state, o);
    record->columns = f.Of(part.columns);
    record->rows = f.Of(part.rows);
    record->values = f.Of(part.values);
    // The names are made for the described instance and this object, and reach the host as a
    // pointer to its own list type.
    record->sourceNames = reinterpret_cast<RPCrosstabSourceList*>(rpHandOutCrosstabSourceNames(*state->described, o));
    // Only the top two bits are replaced and the lower six keep what the host's record held: 0xC5
    // for a crosstab that is only dynamic becomes 0x05, then 0x45.
    std::uint8_t flags = record->flags & 0x3F;
    if (part.crosstabOnly != 0) flags |= 0x80;
    if (part.dynamic) flags |= 0x40;
    record->flags = flags;
    record->accessibleName = f.Of(part.accessibleName);
    record->accessibleDescription = f.Of(part.accessibleDescription);
    // A role of 0 counts as not set and leaves the role already in the record, while the name and
    // description are overwritten each time.
    if (part.accessibleRole != 0) record->accessibleRole = part.accessibleRole;
    return 0;
  });
}

}  // extern "C"
