// Lines, rectangles, round rectangles and ellipses on both pages: the shapes a page can draw.

#include "engine/gobs/text_gob.h"
#include "engine/web/html/html32_writer.h"
#include "engine/web/html/xhtml10_writer.h"
#include "engine/web/html_renderer.h"
#include "engine/web/web_gen_args.h"
#include "engine/web/xhtml_renderer.h"

namespace rp {

int RPHTMLRenderer::WriteEllipse(RPObjectRecord*, RPCellStyle*, const std::u16string&) {
  return 0;
}

int RPHTMLRenderer::WriteRoundRectangle(RPObjectRecord*, RPCellStyle*, const std::u16string&) {
  return 0;
}

int RPHTMLRenderer::WriteLine(RPObjectRecord* /*object*/, RPCellStyle* cell, const std::u16string& /*text*/) {
  if (cell == nullptr) return 0;
  const std::int32_t piece = PixelsToOutputY(100);
  if (cell->height <= piece || piece <= 0) {
    Writer().WriteHorizontalRule(cell);
    return 1;
  }
  // A high line is written as rules of at most 100 pixels, one below the other.
  const std::int32_t y = cell->y, height = cell->height;
  const std::int32_t whole = height / piece;
  for (std::int32_t k = 0; k < whole; ++k) {
    cell->y = y + k * piece;
    cell->height = piece;
    Writer().WriteHorizontalRule(cell);
  }
  cell->y = y + whole * piece;
  cell->height = height - whole * piece;
  Writer().WriteHorizontalRule(cell);
  cell->y = y;
  cell->height = height;
  return 1;
}

int RPHTMLRenderer::WriteRectangle(RPObjectRecord*, RPCellStyle* cell, const std::u16string&) {
  Writer().WriteDivBegin({}, cell, {});
  Writer().WriteDivEnd();
  return 1;
}

int RPXHTMLRenderer::WriteEllipse(RPObjectRecord*, RPCellStyle*, const std::u16string&) {
  return 0;
}

int RPXHTMLRenderer::WriteRoundRectangle(RPObjectRecord*, RPCellStyle*, const std::u16string&) {
  return 0;
}

int RPXHTMLRenderer::WriteLine(RPObjectRecord*, RPCellStyle* cell, const std::u16string&) {
  if (cell == nullptr || cell->height == 0 || Writer() == nullptr) return 0;
  if (Writer()->WriteHorizontalRule(cell, genArgs_->parentRow) < 0) return 0;
  // A browser draws a rule with a sunken border of its own: the line is the rule's area, in its pen's colour.
  if (runtime::XmlNode* rule = Writer()->GetLastChild()) rule->SetAttribute(u"style", u"border-style:none;");
  return 1;
}

int RPXHTMLRenderer::WriteRectangle(RPObjectRecord* object, RPCellStyle* cell, const std::u16string&) {
  if (object == nullptr || Writer() == nullptr) return 0;
  std::u16string events;
  if (genArgs_->generateJavaScript) {
    rpInitObjectInfo(templateArgs_, currentRow_, -1, object->name, 0);
    GetObjectBandKind(object, templateArgs_.numbers[1], templateArgs_.numbers[2]);
    events = SectionText(u"TextEvents");
  }
  const std::u16string id = GetObjectId(object, cell, -1);
  Writer()->BeginDiv(id, events, cell, {}, {});
  Writer()->EndDiv();
  return 1;
}

}  // namespace rp
