// The object record of a scan for a column object: its look, its edit style and its ink.

#include <cstdint>

#include "engine/api/info_record_filler.h"
#include "engine/api/info_scan_state.h"
#include "engine/data/table_record.h"
#include "engine/gobs/column_gob.h"
#include "recordpane/info.h"

using namespace rp;
using namespace rp::info;

namespace {

// The column's edit-style word, its style's name, limit and focus rectangle, and the blocks of the drop-down
// object, ink-edit and edit-mask styles.
void FillEditStyle(Filler& f, RPInfoColumnRecord& r, const RPColumnPart& part) {
  // Fields that belong to a style the column does not have are not written here.
  const RPColumnStyleRecords& style = part.styleRecord;
  r.editStyle = part.editStyle;
  // This bit is added to the stored edit-style word in the record only; the column's own word does
  // not change.
  if (part.HasStyle(EditStyle::CheckBox) && style.checkBox != nullptr && style.checkBox->other) {
    r.editStyle |= 0x40000000;
  }
  if (part.editName) r.editName = f.Plain(*part.editName);
  r.limit = part.limit;
  // At most one branch runs. Each asks for both the style and its record, so a style whose record
  // is null falls through to the next test and, if none fits, its fields are left alone.
  if (part.HasStyle(EditStyle::Edit) && style.edit != nullptr) {
    r.editFormat = f.Of(style.edit->format);
    r.focusRectangle = style.edit->focusRectangle != 0 ? 1 : 0;
  } else if (part.HasStyle(EditStyle::Ddrp) && style.ddrp != nullptr) {
    const RPColumnDdrpRecord& ddrp = *style.ddrp;
    if (ddrp.name) r.ddrpName = f.Plain(*ddrp.name);
    if (ddrp.displayColumn) r.ddrpDisplayColumn = f.Plain(*ddrp.displayColumn);
    if (ddrp.dataColumn) r.ddrpDataColumn = f.Plain(*ddrp.dataColumn);
    r.ddrpPercentWidth = static_cast<int16_t>(ddrp.percentWidth);
    r.ddrpLines = static_cast<int16_t>(ddrp.lines);
  } else if (part.HasStyle(EditStyle::EditMask) && style.editMask != nullptr) {
    const RPColumnEditMaskRecord& mask = *style.editMask;
    r.editFormat = f.Of(mask.mask);
    // Handed out as stored, whereas the other styles reduce their focus rectangle to 0 or 1.
    r.focusRectangle = mask.focusRectangle;
    r.calendarTextColour = mask.textColour;
    r.calendarTitleTextColour = mask.titleTextColour;
    r.calendarTrailingTextColour = mask.trailingTextColour;
    r.calendarBackColour = mask.backColour;
    r.calendarTitleBackColour = mask.titleBackColour;
    // The other calendar bits are masked off and do not reach the host.
    r.calendarFlags = mask.calendarFlags & RPColumnEditMaskRecord::kCalendarAlignRight;
    if (mask.spinRange) r.spinRange = f.Plain(*mask.spinRange);
  } else if (part.HasStyle(EditStyle::RichEdit) && style.richEdit != nullptr) {
    r.focusRectangle = style.richEdit->focusRectangle != 0 ? 1 : 0;
  } else if (part.HasStyle(EditStyle::InkEdit) && style.inkEdit != nullptr) {
    const RPColumnInkEditRecord& ink = *style.inkEdit;
    // The ink-edit switches the host may see; other bits of the flags are dropped below.
    const std::int32_t switches = RPColumnInkEditRecord::kFocusRectangle | RPColumnInkEditRecord::kUseMouseForInput |
                                  RPColumnInkEditRecord::kInsertAsText;
    // The focus rectangle is reported twice for this style: here as 0 or 1, and again as a bit of
    // inkEditFlags.
    r.focusRectangle = (ink.flags & RPColumnInkEditRecord::kFocusRectangle) != 0 ? 1 : 0;
    if (ink.factoid) r.inkEditFactoid = f.Plain(*ink.factoid);
    r.inkEditRecognitionTimer = ink.recognitionTimer;
    r.inkEditInkMode = static_cast<int16_t>(ink.inkMode);
    r.inkEditFlags = static_cast<uint16_t>(ink.flags & switches);
  }
}

}  // namespace

extern "C" {

RP_API void rpInfoColumn(RPInfoScan* scan, RPInfoObject object, RPInfoColumnRecord* record) {
  FillRecord(scan, object, record, {ObjectKind::Column}, [](Filler& f, RPInfoColumnRecord& r, RPObjectRecord& o) {
    // Reading the part as a column's relies on the kind list given to FillRecord, which names
    // columns alone.
    const RPColumnPart& part = o.KindPart<RPColumnPart>();
    r.format = f(u"FORMAT");
    FillShownValue(f, r);
    FillEditStyle(f, r, part);
    r.protect = f(u"PROTECT");
    // Stored from 0 and reported from 1: the first row of the detail, 0, goes out as 1.
    r.rowInDetail = part.rowInDetail + 1;
    r.id = part.column;
    // A column without a usable tab position, either 0 or the "outside" mark, gets one from its
    // number: column 3 reports 30. The gaps of ten keep such columns in column order.
    r.tabSequence = part.tabSequence != 0 && part.tabSequence != kTabSequenceOutside
                        ? part.tabSequence
                        : static_cast<int16_t>(part.column * 10);
    r.bitmapName = part.columnFlags.Has(ColumnFlag::BitmapName) ? 1 : 0;
    r.accelerator = part.accelerator;
    LayoutSwitches(f, &r.resizeable, true);
    // Packs four switches into the upper half of the byte and leaves the lower half 0: a column
    // with required criteria that reads right to left gives 0x80 | 0x10 = 0x90.
    r.bits = static_cast<uint8_t>((part.columnFlags.Has(ColumnFlag::CriteriaRequired) ? 0x80 : 0) |
                                  (part.columnFlags.Has(ColumnFlag::CriteriaOverrideEdit) ? 0x40 : 0) |
                                  (part.columnFlags.Has(ColumnFlag::CrosstabRepeat) ? 0x20 : 0) |
                                  (o.flags.Has(ObjectFlag::RightToLeft) ? 0x10 : 0));
    Accessible(f, r);
    // Ink settings are optional; without them the record's ink fields are not touched here.
    if (const RPColumnInk* ink = part.ink.get()) {
      r.inkColour = ink->colour;
      r.inkHeight = ink->height;
      r.inkWidth = ink->width;
      r.inkPenTip = static_cast<int16_t>(ink->penTip);
      r.inkTransparency = static_cast<int16_t>(ink->transparency);
      r.inkRasterOperation = static_cast<int16_t>(ink->rasterOperation);
      // Passes on these three ink switches and masks off the rest.
      r.inkFlags = static_cast<uint16_t>(
          ink->flags & (RPColumnInk::kAntialiased | RPColumnInk::kFitToCurve | RPColumnInk::kIgnorePressure));
    }
  });
}

}  // extern "C"
