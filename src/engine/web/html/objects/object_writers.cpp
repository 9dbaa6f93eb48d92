/*
 * Maps an object's kind to the functions that write it on an HTML or an XHTML page. A caller looks
 * the row up by kind, picks the function for its renderer and calls it with the object, its cell
 * and its text. The functions are thin lambdas that forward to a renderer method and hold no
 * state. One of them makes a choice first: the HTML entry for columns goes to the sort list
 * instead of the column on the first row of a query-sort page.
 */
#include "engine/web/html/objects/object_writers.h"

#include "engine/core/instance.h"
#include "engine/web/html_renderer.h"
#include "engine/web/web_gen_args.h"
#include "engine/web/xhtml_renderer.h"

namespace rp {
namespace {

using Html = RPHTMLRenderer;
using Xhtml = RPXHTMLRenderer;
using Text = const std::u16string;

// The first row of a query page in query-sort mode shows the sort list in place of the column's control.
bool WritesQuerySortRow(const RPHTMLRenderer& renderer) {
  // Rendering argument and instance state must agree: the renderer has to be asked for query mode
  // while the instance has both the QueryMode and QuerySort bits. Rows count from 0, so row 0 is
  // the first.
  const RPInstance& instance = *renderer.Instance();
  return renderer.Arguments()->queryModeRendering && instance.state.Has(State::QueryMode) &&
         instance.state2.Has(State2::QuerySort) && renderer.CurrentRow() == 0;
}

// Members left out of a row keep the defaults of the struct, so Report has a null HTML writer and
// needsRow is true for Column alone. Designated initializers have to follow the order of
// declaration: kind, html, xhtml, needsRow. The lambdas capture nothing, which lets them convert
// to plain function pointers. The XHTML entry for Text passes the fixed-band flag on; the others
// drop it.
constexpr RPWebObjectWriter kObjectWriters[] = {
    {.kind = ObjectKind::Bitmap,
     .html = [](Html& r, RPObjectRecord& o, RPCellStyle* c, Text& t) { return r.WritePicture(&o, c, t); },
     .xhtml = [](Xhtml& r, RPObjectRecord& o, RPCellStyle* c, Text& t, bool) { return r.WriteBitmap(&o, c, t); }},
    {.kind = ObjectKind::Column,
     .html = [](Html& r, RPObjectRecord& o, RPCellStyle* c,
                Text& t) { return WritesQuerySortRow(r) ? r.WriteQuerySortColumn(&o, c, t) : r.WriteColumn(&o, c, t); },
     .xhtml = [](Xhtml& r, RPObjectRecord& o, RPCellStyle* c, Text& t, bool) { return r.WriteColumn(&o, c, t); },
     .needsRow = true},
    {.kind = ObjectKind::Compute,
     .html = [](Html& r, RPObjectRecord& o, RPCellStyle* c, Text& t) { return r.WriteCompute(&o, c, t); },
     .xhtml = [](Xhtml& r, RPObjectRecord& o, RPCellStyle* c, Text& t, bool) { return r.WriteCompute(&o, c, t); }},
    {.kind = ObjectKind::Ellipse,
     .html = [](Html& r, RPObjectRecord& o, RPCellStyle* c, Text& t) { return r.WriteEllipse(&o, c, t); },
     .xhtml = [](Xhtml& r, RPObjectRecord& o, RPCellStyle* c, Text& t, bool) { return r.WriteEllipse(&o, c, t); }},
    {.kind = ObjectKind::Line,
     .html = [](Html& r, RPObjectRecord& o, RPCellStyle* c, Text& t) { return r.WriteLine(&o, c, t); },
     .xhtml = [](Xhtml& r, RPObjectRecord& o, RPCellStyle* c, Text& t, bool) { return r.WriteLine(&o, c, t); }},
    {.kind = ObjectKind::Rectangle,
     .html = [](Html& r, RPObjectRecord& o, RPCellStyle* c, Text& t) { return r.WriteRectangle(&o, c, t); },
     .xhtml = [](Xhtml& r, RPObjectRecord& o, RPCellStyle* c, Text& t, bool) { return r.WriteRectangle(&o, c, t); }},
    {.kind = ObjectKind::RoundRectangle,
     .html = [](Html& r, RPObjectRecord& o, RPCellStyle* c, Text& t) { return r.WriteRoundRectangle(&o, c, t); },
     .xhtml = [](Xhtml& r, RPObjectRecord& o, RPCellStyle* c, Text& t,
                 bool) { return r.WriteRoundRectangle(&o, c, t); }},
    {.kind = ObjectKind::Text,
     .html = [](Html& r, RPObjectRecord& o, RPCellStyle* c, Text& t) { return r.WriteText(&o, c, t); },
     .xhtml = [](Xhtml& r, RPObjectRecord& o, RPCellStyle* c, Text& t,
                 bool fixedBand) { return r.WriteText(&o, c, t, fixedBand); }},
    {.kind = ObjectKind::Graph,
     .html = [](Html& r, RPObjectRecord& o, RPCellStyle* c, Text& t) { return r.WriteGraph(&o, c, t); },
     .xhtml = [](Xhtml& r, RPObjectRecord& o, RPCellStyle* c, Text& t, bool) { return r.WriteGraph(&o, c, t); }},
    // Nested reports are written on XHTML pages only.
    {.kind = ObjectKind::Report,
     .xhtml = [](Xhtml& r, RPObjectRecord& o, RPCellStyle* c, Text& t, bool) { return r.WriteNestedReport(&o, c, t); }},
    {.kind = ObjectKind::Button,
     .html = [](Html& r, RPObjectRecord& o, RPCellStyle* c, Text& t) { return r.WriteButton(&o, c, t); },
     .xhtml = [](Xhtml& r, RPObjectRecord& o, RPCellStyle* c, Text& t, bool) { return r.WriteButton(&o, c, t); }},
    {.kind = ObjectKind::GroupBox,
     .html = [](Html& r, RPObjectRecord& o, RPCellStyle* c, Text& t) { return r.WriteGroupBox(&o, c, t); },
     .xhtml = [](Xhtml& r, RPObjectRecord& o, RPCellStyle* c, Text& t, bool) { return r.WriteGroupBox(&o, c, t); }},
};

}  // namespace

// Searches the table from the top, so the first of two rows with the same kind would win. The
// pointer leads into a static table: it stays valid and is not the caller's to free. A row that is
// found can still lack a writer, as Report does for HTML, so the function pointer needs its own
// test before the call.
const RPWebObjectWriter* rpWebObjectWriter(ObjectKind kind) {
  for (const RPWebObjectWriter& writer : kObjectWriters) {
    if (writer.kind == kind) return &writer;
  }
  return nullptr;
}

}  // namespace rp
