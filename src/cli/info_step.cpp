/*
 * Lists an object's regions, the objects in them and its table columns as tab-separated lines.
 * InfoLines drives one scan from rpInfoBegin to rpInfoEnd and writes the lines; for each object it
 * asks the kind and has ObjectLine read the record that belongs to that kind. Placed and Text turn
 * the record's fields into UTF-8.
 */
#include "info_step.h"

#include <array>
#include <string_view>

#include "engine_text.h"
#include "recordpane/info.h"
#include "text_convert.h"

namespace recordpane_cli {

namespace {

// Indexed by the region's kind number. Entry 0 only fills the place: InfoLines shows "?" for kind
// 0, as for numbers outside the table, so 2 gives "detail" and 9 gives "?".
constexpr std::array<std::string_view, 9> kRegionNames = {
    "", "header", "detail", "summary", "footer", "groupheader", "grouptrailer", "background", "foreground"};
// Indexed by the object's kind number, so the order is fixed by the engine's numbering and not
// free to sort.
constexpr std::array<std::string_view, 16> kKindNames = {
    "bitmap",    "column", "compute",  "ellipse", "line", "rectangle", "roundrectangle", "text",
    "tableblob", "graph",  "crosstab", "report",  "ole",  "button",    "groupbox",       "inkpicture"};

// A null text becomes an empty field; its tabs are still written, so later fields keep their
// places.
std::string Text(const RPChar* text) {
  return text != nullptr ? Utf16ToUtf8(FromUnits(text)) : std::string();
}

// The name and the position texts of an object, from its kind's record.
template <class Record>
std::string Placed(const Record& r) {
  // A template because the record types are separate structs that merely share these five field
  // names.
  return Text(r.name) + "\t" + Text(r.x) + "\t" + Text(r.y) + "\t" + Text(r.width) + "\t" + Text(r.height);
}

// `kind` must be the object's own, since it decides which record is read. The result has no line
// end; InfoLines adds it.
std::string ObjectLine(RPInfoScan& scan, RPInfoObject object, int32_t kind) {
  switch (kind) {
    case RP_INFO_KIND_BITMAP: {
      RPInfoBitmapRecord r;
      rpInfoBitmap(&scan, object, &r);
      return Placed(r);
    }
    case RP_INFO_KIND_COLUMN: {
      RPInfoColumnRecord r;
      rpInfoColumn(&scan, object, &r);
      return Placed(r);
    }
    case RP_INFO_KIND_COMPUTE: {
      RPInfoComputeRecord r;
      rpInfoCompute(&scan, object, &r);
      return Placed(r);
    }
    case RP_INFO_KIND_OVAL:
    case RP_INFO_KIND_RECT:
    case RP_INFO_KIND_ROUNDRECT: {
      RPInfoShapeRecord r;
      // The three shapes share one record type but have a call each; the case labels ensure that
      // exactly one of these runs and fills `r`.
      if (kind == RP_INFO_KIND_OVAL) rpInfoOval(&scan, object, &r);
      if (kind == RP_INFO_KIND_RECT) rpInfoRect(&scan, object, &r);
      if (kind == RP_INFO_KIND_ROUNDRECT) rpInfoRoundRect(&scan, object, &r);
      return Placed(r);
    }
    case RP_INFO_KIND_LINE: {
      RPInfoLineRecord r;
      rpInfoLine(&scan, object, &r);
      // A line has two end points instead of a place and size. It still yields five fields, but
      // the last two are x2 and y2, not width and height.
      return Text(r.name) + "\t" + Text(r.x1) + "\t" + Text(r.y1) + "\t" + Text(r.x2) + "\t" + Text(r.y2);
    }
    case RP_INFO_KIND_TEXT: {
      RPInfoTextRecord r;
      rpInfoText(&scan, object, &r);
      return Placed(r);
    }
    case RP_INFO_KIND_BLOB: {
      RPInfoBlobRecord r;
      rpInfoBlob(&scan, object, &r);
      return Placed(r);
    }
    case RP_INFO_KIND_GRAPH: {
      RPInfoGraphRecord r;
      rpInfoGraph(&scan, object, &r);
      return Placed(r);
    }
    case RP_INFO_KIND_CROSSTAB:
      return "";  // a crosstab has no place of its own
    case RP_INFO_KIND_REPORT: {
      RPInfoReportRecord r;
      rpInfoReport(&scan, object, &r);
      return Placed(r);
    }
    case RP_INFO_KIND_OLE: {
      RPInfoOleRecord r;
      rpInfoOle(&scan, object, &r);
      return Placed(r);
    }
    case RP_INFO_KIND_BUTTON: {
      RPInfoButtonRecord r;
      rpInfoButton(&scan, object, &r);
      return Placed(r);
    }
    case RP_INFO_KIND_GROUPBOX: {
      RPInfoGroupBoxRecord r;
      rpInfoGroupBox(&scan, object, &r);
      return Placed(r);
    }
    case RP_INFO_KIND_INKPIC: {
      RPInfoInkpicRecord r;
      rpInfoInkpic(&scan, object, &r);
      return Placed(r);
    }
    default:
      // A kind without a case still gets its line, with nothing after the kind's name.
      return "";
  }
}

}  // namespace

// Lines are appended to `out`, which is not cleared first. On failure it is unchanged, because the
// first region is asked for before anything is written.
bool InfoLines(RPObject object, std::string& out, std::string& error) {
  RPInfoScan scan;
  rpInfoBegin(object, &scan);
  RPInfoRegion region;
  int32_t more = rpInfoRegionFirst(&scan, &region);
  if (more != 1) {
    // The scan is ended on this early way out too, as each begun scan must be.
    rpInfoEnd(&scan);
    error = "the object has no regions to list";
    return false;
  }
  // The first region is already loaded by the check above, so the loop starts without fetching
  // one.
  for (; more == 1; more = rpInfoRegionNext(&scan, &region)) {
    const std::string_view kind =
        region.kind > 0 && region.kind < static_cast<int16_t>(kRegionNames.size()) ? kRegionNames[region.kind] : "?";
    out += "region\t" + std::string(kind) + "\t" + std::to_string(region.index) + "\t" + std::to_string(region.height) +
           "\n";
    for (RPInfoObject o = rpInfoGetFirstObject(&scan); o != nullptr; o = rpInfoGetNextObject(&scan)) {
      const int32_t objectKind = rpInfoGetObjectType(&scan, o);
      const std::string_view name = objectKind >= 0 ? kKindNames[static_cast<std::size_t>(objectKind)] : "?";
      out += "object\t" + std::string(name) + "\t" + ObjectLine(scan, o, objectKind) + "\n";
    }
  }
  RPInfoTableColumn column;
  // Having no columns is no error: the loop then adds nothing. The column's type is written as the
  // engine's number, not as a name.
  for (more = rpInfoGetFirstColumn(&scan, &column); more == 1; more = rpInfoGetNextColumn(&scan, &column)) {
    out += "column\t" + std::to_string(column.number) + "\t" + Text(column.name) + "\t" + std::to_string(column.type) +
           "\t" + Text(column.dbName) + "\n";
  }
  rpInfoEnd(&scan);
  return true;
}

}  // namespace recordpane_cli
