// Picture objects on both pages: the image of their file name.

#include "engine/gobs/bitmap_gob.h"
#include "engine/web/html_renderer.h"
#include "engine/web/xhtml_renderer.h"

namespace rp {

// Dereferences the object without a test, so it must not be null; the kind is not checked here
// either.
int RPHTMLRenderer::WritePicture(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text) {
  const RPWebObjectParts parts = rpWebObjectParts(*object);
  return WritePictureObject(object, cell, text, parts.link, parts.appendedHtml);
}

// The kind is checked before KindPart is asked for the bitmap part, so another kind of object
// gives 0 and writes nothing.
int RPXHTMLRenderer::WriteBitmap(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text) {
  if (object == nullptr || object->kind != ObjectKind::Bitmap) return 0;
  auto& part = object->KindPart<RPBitmapPart>();
  return WritePictureObject(object, cell, text, part.htmlLink.get(), part.appendedHtml.get(), false);
}

}  // namespace rp
