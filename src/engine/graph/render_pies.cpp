// The pie renderers: a slice element per placed slice, and a leader and a text element per label
// (pie_placement.h).

#include <memory>
#include <utility>

#include "engine/graph/data_item.h"
#include "engine/graph/elements.h"
#include "engine/graph/graph.h"
#include "engine/graph/painter_context.h"
#include "engine/graph/pie_placement.h"
#include "engine/graph/renderers.h"
#include "engine/graph/series.h"
#include "engine/graph/text_measure.h"
#include "engine/graph/value.h"
#include "engine/graph/value_text.h"

namespace rp {

namespace {

// Pie labels answer the painter-object question with the pie-label text kind.
constexpr std::int32_t kPieLabelPainterType = 12;
constexpr std::int32_t kTextKey = -1;
// A slice reports itself as an item of its series.
constexpr std::int32_t kItem = 2;
// Leaders are solid lines in the foreground colour of the graph.
constexpr std::int32_t kSolid = 0;
constexpr BGRWhichPart kForeground = 0;

class PieElements final : public BGRPieSink {
 public:
  PieElements(BGRGraph& graph, bool threeD) : graph_(graph), painter_(graph.Painter()), threeD_(threeD) {}

  void Slice(BGRPieSlicePlacement& slice) override {
    const BGRElementTag tag{slice.point, kItem, kItem, graph_.Series(slice.series), slice.index, false, slice.orderKey};
    if (threeD_) {
      painter_.Make<BGRPieSlice3DElement>(tag, slice.centreX, slice.centreY, slice.z, slice.thickness, slice.radius,
                                          slice.start, slice.end, std::move(slice.attributes));
    } else {
      painter_.Make<BGRPieSliceElement>(tag, slice.centreX, slice.centreY, slice.radius, slice.end, slice.start,
                                        std::move(slice.attributes));
    }
  }

  void Label(BGRPieLabelPlacement& label) override {
    BGRAttrObject* series = graph_.Series(label.series);
    const BGRElementTag leader{&graph_, label.objectType, label.objectType, series, label.index,
                               false,   label.leaderKey};
    if (threeD_) {
      painter_.Make<BGRLeader3DElement>(leader, label.anchorX, label.anchorY,
                                        BGRPoint3{static_cast<double>(label.fromX), static_cast<double>(label.fromY),
                                                  static_cast<double>(label.fromZ)},
                                        kSolid, kForeground);
    } else {
      painter_.Make<BGRLineElement>(leader, label.fromX, label.fromY, label.anchorX, label.anchorY, kSolid,
                                    kForeground);
    }
    int width = 0, height = 0;
    if (painter_.referenceDc != nullptr && painter_.targetDc != nullptr) {
      int left = 0, top = 0;
      bgrMeasureTextBlock(*label.text, *painter_.referenceDc, *painter_.targetDc, label.anchorX, label.anchorY, left,
                          top, width, height);
    } else {
      bgrMeasureText(*label.text, width, height);
    }
    const BGRElementTag text{&graph_, label.objectType, kPieLabelPainterType, series, label.index, false, kTextKey};
    // The text shape measures its own block about the anchor: no box is given.
    painter_.Make<BGRTextElement>(text, std::move(label.text), width, height, label.horizontal, label.vertical,
                                  label.anchorX, label.anchorY, -1, -1);
  }

 private:
  BGRGraph& graph_;
  BGRPainterContext& painter_;
  bool threeD_;
};

}  // namespace

int bgrRenderPie2D(BGRGraph& graph) {
  PieElements elements(graph, false);
  return bgrPlacePie2D(graph, elements);
}

int bgrRenderPie3D(BGRGraph& graph) {
  PieElements elements(graph, true);
  bgrPlacePie3D(graph, elements);
  return 0;
}

}  // namespace rp
