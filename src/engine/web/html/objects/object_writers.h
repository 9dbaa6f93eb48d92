#pragma once
// The writer of each object kind on a page: one row per kind, found by the kind, so that a renderer looks the
// writer of an object up once. Each row names what the HTML and the XHTML renderer write for the kind; the writers
// themselves stand one file per kind beside this one. A kind without a row, or without a writer for the renderer,
// writes nothing.

#include <string>

#include "engine/gobs/object_record.h"

namespace rp {

class RPHTMLRenderer;
class RPXHTMLRenderer;
struct RPCellStyle;

struct RPWebObjectWriter {
  // Each answers 0 when it wrote nothing. `fixedBand`: the object's band does not scroll with the rows.
  using HtmlWrite = int (*)(RPHTMLRenderer& renderer, RPObjectRecord& object, RPCellStyle* cell,
                            const std::u16string& text);
  using XhtmlWrite = int (*)(RPXHTMLRenderer& renderer, RPObjectRecord& object, RPCellStyle* cell,
                             const std::u16string& text, bool fixedBand);
  ObjectKind kind{};
  HtmlWrite html = nullptr;
  XhtmlWrite xhtml = nullptr;
  // The kind shows a row's data: nothing is written before the first row.
  bool needsRow = false;
};

// The writer of an object kind; null for a kind that no page writes.
const RPWebObjectWriter* rpWebObjectWriter(ObjectKind kind);

}  // namespace rp
