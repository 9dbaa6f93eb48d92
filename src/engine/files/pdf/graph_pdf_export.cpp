#include "engine/files/pdf/graph_pdf_export.h"

#include <memory>
#include <optional>

#include "engine/core/compile.h"
#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "engine/core/object_walk.h"
#include "engine/core/recordpane.h"
#include "engine/expr/expr_node.h"
#include "engine/files/render/save_as.h"
#include "engine/files/report/report_files.h"
#include "engine/gobs/object_record.h"
#include "engine/graph/graph_paint.h"
#include "engine/layout/object_geometry.h"
#include "platform/draw/device_context.h"
#include "runtime/text/case_mapping.h"

namespace rp {
namespace {

constexpr std::int32_t kFailed = -1;
constexpr std::int16_t kVisibleRequest = 36;

// A visible attribute of its own, fixed at invisible: the value is no longer evaluated.
AttrRef Invisible() {
  auto hidden = std::make_shared<RPAttrValue>(kVisibleRequest);
  hidden->source = u"0";
  hidden->constantLong = 0;
  hidden->lastLong = 0;
  return hidden;
}

}  // namespace

std::int32_t rpGraphSaveAsPdf(RPInstance& instance, std::u16string_view graphName, const std::string& target) {
  RPRecordpane* presentation = instance.presentation.get();
  if (presentation == nullptr || target.empty()) return kFailed;

  // A copy of the whole object with its rows: the definition compiled again, the rows through a memory image.
  const std::optional<std::u16string> syntax = presentation->DescribeRequest(u"recordpane.syntax");
  if (!syntax || syntax->empty()) return kFailed;
  std::u16string error;
  std::unique_ptr<RPInstance> compiled = rpCompile(*syntax, &error, instance.script);
  if (!compiled) return kFailed;
  // The copy runs as the source does: its style, its state and the host's event settings, which a load of the same
  // layout carries over from the compiled instance.
  compiled->style = instance.style;
  compiled->state = instance.state;
  compiled->state2 = instance.state2;
  compiled->state3 = instance.state3;
  compiled->events.callback = instance.events.callback;
  compiled->events.firstMask = instance.events.firstMask;
  compiled->events.secondMask = instance.events.secondMask;
  compiled->events.noParentNotification = instance.events.noParentNotification;
  std::string image;
  int saved = 0;
  if (presentation->SaveStateToBlob(image, saved) < 0) return kFailed;
  std::unique_ptr<RPInstance> copy;
  std::shared_ptr<runtime::RPStorage> storage;
  if (RPRecordpane::LoadStateFromBlob(compiled.get(), image, instance.script, copy, &storage) < 0 || !copy ||
      !copy->presentation) {
    return kFailed;
  }
  if (storage && rpLoadDataStorage(storage, *copy, true) < 0) return kFailed;
  // The host hears the copy's print as it would the source's.
  copy->events.callback = instance.events.callback;
  // The copy has no window of its own: its print runs as a windowless control's, which no pump abandons.
  copy->style.Set(InstanceStyle::Windowless, true);

  // Every object but the graph is hidden; names are lower-cased when compiled.
  const std::u16string name = runtime::shLowerText(graphName);
  RPObjectRecord* graph = nullptr;
  rpFindObjectIf(*copy, [&](RPInstance&, RPObjectRecord& object) {
    if (graph == nullptr && object.kind == ObjectKind::Graph && object.name == name) {
      graph = &object;
    } else {
      object.visible = Invisible();
    }
    return false;
  });
  if (graph == nullptr) return kFailed;

  // The graph must be able to draw its picture, or the PDF would be empty.
  auto measure = platform::DeviceContext::CreateMeasure(96);
  const RPObjectBox box = rpObjectDesignBox(*copy, *graph, 0);
  const platform::Rect area{0, 0, static_cast<int>(box.width), static_cast<int>(box.height)};
  if (rpPaintGraphObject(*copy, *graph, *measure, area) < 0) return kFailed;

  // Always through print: the XSL-FO document leaves graphs out, so the other route would make an empty page.
  return rpExportPdfThroughPrint(*copy, target);
}

}  // namespace rp
