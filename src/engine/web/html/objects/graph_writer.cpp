// Graph objects on both pages: the picture of the drawn graph.

#include <optional>

#include "engine/core/generator_records.h"
#include "engine/core/units.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/graph_gob.h"
#include "engine/graph/object_graphs.h"
#include "engine/paint/objects/graph_painter.h"
#include "engine/web/html/html32_writer.h"
#include "engine/web/html/xhtml10_writer.h"
#include "engine/web/html_renderer.h"
#include "engine/web/web_gen_args.h"
#include "engine/web/xhtml_renderer.h"

namespace rp {

int RPHTMLRenderer::WriteGraph(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& /*text*/) {
  RPHTMLGenArgs& a = *genArgs_;
  // The picture's source is what the host's graph-image callback makes of the graph drawn at its size in screen
  // pixels; without a callback it is empty.
  std::u16string source;
  if (a.runtime != nullptr && a.runtime->graphImageCallback && object->kind == ObjectKind::Graph) {
    const RPGraphPart& part = object->KindPart<RPGraphPart>();
    Writer().RestoreDeviceResolution();
    std::int32_t width = rpUnitsToPixelsX(*instance_, EvaluateNumber(part.width.get()));
    std::int32_t height = rpUnitsToPixelsY(*instance_, EvaluateNumber(part.height.get()));
    Writer().ApplyOutputResolution();
    // A graph that fills the display is drawn as large as the window shows it.
    if (const std::optional<platform::Size> display = rpGraphDisplaySize(*instance_, *object)) {
      width = display->cx;
      height = display->cy;
    }
    const std::string png = rpGraphObjectPng(*instance_, *object, width, height);
    std::u16string answer;
    if (!png.empty() && a.runtime->graphImageCallback(png, object->name, currentRow_, answer)) source = answer;
  }
  std::u16string events;
  if (a.kfNetButtonRendering) {
    rpInitObjectInfo(templateArgs_, currentRow_, -1, object->name, 0);
    GetObjectBandKind(object, templateArgs_.numbers[1], templateArgs_.numbers[2]);
    events = ObjectEventText(object, u"ImgEvents", false, true);
  }
  const std::int32_t height = cell != nullptr ? cell->height : -1;
  const std::int32_t width = cell != nullptr ? cell->width : -1;
  if (a.isNetscape && a.freeLayout) {
    Writer().WriteSpanBegin({}, cell, {}, {});
    Writer().WriteImage(source, {}, height, width, events, nullptr, false);
    Writer().WriteSpanEnd();
  } else if (a.isNetscape) {
    Writer().WriteImage(source, {}, height, width, events, cell, false);
  } else {
    Writer().WriteImage(source, {}, -1, -1, events, cell, false);
  }
  if (webGenOption_ != 0) rpDestroyObjectGraphs(*instance_, *object);
  return 1;
}

int RPXHTMLRenderer::WriteGraph(RPObjectRecord* object, RPCellStyle* cell, const std::u16string&) {
  if (object == nullptr || Writer() == nullptr) return 0;
  // The graph's picture is what the host's graph-image callback names for it; no picture is made here, so without
  // the callback the image has an empty source.
  const RPXHTMLGenArgs& a = *genArgs_;
  std::u16string source;
  if (a.runtime != nullptr && a.runtime->graphImageCallback && object->kind == ObjectKind::Graph) {
    const RPGraphPart& part = object->KindPart<RPGraphPart>();
    std::int32_t width = rpEvalNumAttr(*instance_, part.width.get());
    std::int32_t height = rpEvalNumAttr(*instance_, part.height.get());
    if (const std::optional<platform::Size> display = rpGraphDisplaySize(*instance_, *object)) {
      width = display->cx;
      height = display->cy;
    }
    const std::string png = rpGraphObjectPng(*instance_, *object, width, height);
    std::u16string answer;
    if (!png.empty() && a.runtime->graphImageCallback(png, object->name, currentRow_, answer)) source = answer;
  }
  rpDestroyObjectGraphs(*instance_, *object);
  const bool pixels = genArgs_->isNetscape && cell != nullptr;
  Writer()->WriteImage(GetObjectId(object, cell, -1), source, {}, pixels ? OutputToPixelsY(cell->height) : -1,
                       pixels ? OutputToPixelsX(cell->width) : -1, {}, cell);
  return 1;
}

}  // namespace rp
