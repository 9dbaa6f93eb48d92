// Text objects on both pages: their label as a value text.

#include "engine/web/html_renderer.h"
#include "engine/web/xhtml_renderer.h"

namespace rp {

// The object must not be null, as it is dereferenced at once; the cell is passed on untested.
int RPHTMLRenderer::WriteText(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text) {
  const RPWebObjectParts& parts = ObjectParts(*object);
  return WriteValueText(object, cell, text, parts.link, parts.valueIsHtml, parts.appendedHtml, true);
}

// A null object gives 0. The flag is the fixed-band mark from the writer table, handed on
// unchanged to WriteTextCell.
int RPXHTMLRenderer::WriteText(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text, bool flag) {
  if (object == nullptr) return 0;
  const RPWebObjectParts parts = rpWebObjectParts(*object);
  return WriteTextCell(object, cell, text, parts.link, parts.valueIsHtml, parts.appendedHtml, true, flag);
}

}  // namespace rp
