/*
 * Builds, copies, changes and tears down a graph together with the texts, legend, axes, categories
 * and series it owns. A new graph gets its colours first, then its sub-objects, then its defaults,
 * because each stage reads what the one before it made. Later changes of type, sort or size mark
 * the graph dirty for the next paint; changes of type and sort also discard the chart library's
 * chart and make test or sample data again. Real data are never made again here, so a new sort
 * order rearranges the series in place.
 */
#include "engine/graph/graph.h"

#include "engine/graph/anchor_control.h"
#include "engine/graph/axis.h"
#include "engine/graph/category_list.h"
#include "engine/graph/chart_handle.h"
#include "engine/graph/legend.h"
#include "engine/graph/merge_sort.h"
#include "engine/graph/painter_context.h"
#include "engine/graph/sample_data.h"
#include "engine/graph/series.h"
#include "engine/graph/text.h"
#include "engine/graph/value.h"
#include "runtime/text/string_table.h"

namespace rp {
namespace {

constexpr std::uint32_t kClearBackground = 0x20000000;

std::int32_t Margin(std::int32_t size) {
  // Eight per cent of the size, rounded to the nearest pixel: 640 gives 51.2 + 0.5, cut to 51, and
  // 600 gives 48.
  return static_cast<std::int32_t>(size * 0.08 + 0.5);
}

// The text "(None)" that new titles show.
std::u16string NoneText() {
  return std::u16string(runtime::StringTableText(runtime::string_id::kNone1008).value_or(u"(None)"));
}

// A text object on a copy of `look` whose background is clear, with the given alignment and anchoring.
std::shared_ptr<BGRText> ClearText(const BGRDisplayAttributes& look, BGRAlignment alignment, BGRAnchoring anchoring) {
  // The look is copied before its background is cleared, so the caller's attributes keep their own
  // background.
  auto attributes = std::make_shared<BGRDisplayAttributes>(look);
  attributes->SetColor(BGRColourRole::Background, kClearBackground);
  auto text = std::make_shared<BGRText>(attributes);
  text->attributes = attributes;
  text->alignment = alignment;
  text->verticalAnchoring = anchoring;
  return text;
}

}  // namespace

// Three-dimensional and stacked variants share the family of their plain type, so
// StackedBar3DObjects gives Bar. Numbers outside the list, such as 17 or kBgrNoGraphType, match no
// case and reach the empty result.
std::optional<BGRFamily> bgrFamilyOfType(BGRGraphType type) {
  switch (type) {
    case BGRGraphType::Area:
    case BGRGraphType::Area3D:
      return BGRFamily::Area;
    case BGRGraphType::Bar:
    case BGRGraphType::Bar3D:
    case BGRGraphType::Bar3DObjects:
    case BGRGraphType::StackedBar:
    case BGRGraphType::StackedBar3DObjects:
      return BGRFamily::Bar;
    case BGRGraphType::Column:
    case BGRGraphType::Column3D:
    case BGRGraphType::Column3DObjects:
    case BGRGraphType::StackedColumn:
    case BGRGraphType::StackedColumn3DObjects:
      return BGRFamily::Column;
    case BGRGraphType::Line:
    case BGRGraphType::Line3D:
      return BGRFamily::Line;
    case BGRGraphType::Pie:
    case BGRGraphType::Pie3D:
      return BGRFamily::Pie;
    case BGRGraphType::Scatter:
      return BGRFamily::Scatter;
  }
  return std::nullopt;
}

BGRGraph::BGRGraph(void* graphOwner, std::uint64_t graphWindow, std::int32_t graphWidth, std::int32_t graphHeight,
                   const BGRGraphColours& colours)
    : window(graphWindow),
      owner(graphOwner),
      width(graphWidth),
      height(graphHeight),
      horizontalMargin(Margin(graphWidth)),
      verticalMargin(Margin(graphHeight)) {
  // A twentieth of the graph's height in whole pixels, 480 giving 24. It is set before
  // MakeSubObjects creates the first texts.
  bgrGetDefaultFont().height = static_cast<std::int16_t>(graphHeight / 20);
  SetOwnDisplayAttributes(colours.foreground, colours.background, colours.shade, 0);
  MakeSubObjects();
  // The defaults run through the type setter from a blank type, so that the view of a Column graph applies.
  type = BGRGraphType::Area;
  family = BGRFamily::Area;
  ApplyDefaults();
  dirty = true;
}

// Needs the graph's own display attributes to be set already, since the texts and axes are made
// from them. defaultText comes first because the legend and the three axes are constructed from
// it.
void BGRGraph::MakeSubObjects() {
  defaultText = ClearText(*Attributes(), BGRAlignment::Left, BGRAnchoring::Bottom);
  pieLabelText = ClearText(*Attributes(), BGRAlignment::Left, BGRAnchoring::Bottom);
  legend = std::make_unique<BGRLegend>(*defaultText);
  categoryAxis = std::make_unique<BGRAxis>(*this, BGRAxisKind::Category, Attributes(), *defaultText);
  valueAxis = std::make_unique<BGRAxis>(*this, BGRAxisKind::Value, Attributes(), *defaultText);
  seriesAxis = std::make_unique<BGRAxis>(*this, BGRAxisKind::Series, Attributes(), *defaultText);
  categories = std::make_unique<BGRCategoryList>(*this);
  auto titleText = ClearText(*Attributes(), BGRAlignment::Centre, BGRAnchoring::Top);
  // The title is half as tall again as the font it starts from, with the fraction dropped: 25
  // becomes 37. Weight 700 is bold.
  titleText->font.height = static_cast<std::int32_t>(titleText->font.height * 1.5);
  titleText->font.weight = 700;
  title = std::make_unique<BGRStringValue>(titleText, u"");
}

// The sub-objects are duplicated, not shared, and the axes, categories and series are constructed
// against the new graph. The axes are made before the categories and series, whose values are made
// on text objects of the axes and the graph.
BGRGraph::BGRGraph(const BGRGraph& source, void* graphOwner)
    : BGRAttrObject(),
      window(source.window),
      owner(graphOwner != nullptr ? graphOwner : source.owner),
      type(source.type),
      family(source.family),
      width(source.width),
      height(source.height),
      border(source.border),
      horizontalMargin(source.horizontalMargin),
      verticalMargin(source.verticalMargin),
      is3D(source.is3D),
      objects3D(source.objects3D),
      stacked(source.stacked),
      overlapRatio(source.overlapRatio),
      gapRatio(source.gapRatio),
      elevation(source.elevation),
      rotation(source.rotation),
      perspective(source.perspective),
      depthRatio(source.depthRatio),
      allowDataTypeChange(source.allowDataTypeChange),
      anchorReleasable(0) {
  AssignDisplayAttributes(*source.Attributes());
  defaultText = std::make_shared<BGRText>(*source.defaultText);
  pieLabelText = std::make_shared<BGRText>(*source.pieLabelText);
  legend = std::make_unique<BGRLegend>(*source.legend);
  categoryAxis = std::make_unique<BGRAxis>(*source.categoryAxis, *this);
  valueAxis = std::make_unique<BGRAxis>(*source.valueAxis, *this);
  seriesAxis = std::make_unique<BGRAxis>(*source.seriesAxis, *this);
  categories = std::make_unique<BGRCategoryList>(*source.categories, *this);
  title = std::make_unique<BGRStringValue>(*source.title);
  seriesSort = source.seriesSort;
  for (std::int32_t n = 1; n <= source.SeriesCount(); ++n) {
    // An empty slot is skipped and the others keep their number, so positions in the copy match
    // those in the source.
    if (const BGRSeries* one = source.Series(n)) series.SetAt(n, std::make_unique<BGRSeries>(*one, *this, n));
  }
  dataMode = source.dataMode;
  // The last picture and painter context are not copied, so the copy starts as a graph that still
  // has to be painted.
  dirty = true;
  painted = false;
}

BGRPainterContext& BGRGraph::Painter() {
  if (!painter) painter = std::make_unique<BGRPainterContext>(this);
  return *painter;
}

// The chart and the anchor control are released first, while every member they may reach through
// the graph still exists.
BGRGraph::~BGRGraph() {
  bgrReleaseD3DChart(*this);
  bgrDestroyAnchorControl(*this);
  // The elements of the last paint hold values made on the texts.
  painter.reset();
  // The series and categories hold values made on the axes' and the graph's text objects: they go first.
  series.Clear();
  categories.reset();
}

void BGRGraph::DropD3DChart() {
  bgrDestroyD3DChart(*this);
}

// The painted flag reads false while the defaults are applied and gets its former value back at
// the end.
void BGRGraph::ApplyDefaults() {
  bool wasPainted = painted;
  painted = false;
  // SetType returns at once on a graph that is already a Column, so the view is applied only when
  // the type really changes. The settings below are made either way.
  SetType(BGRGraphType::Column);
  // A legend that is switched off stays off.
  if (legend->position != BGRLegendPosition::None) {
    legend->position = IsPie() ? BGRLegendPosition::Left : BGRLegendPosition::Bottom;
  }
  overlapRatio = 0.0;
  gapRatio = 1.0;
  border = 1;
  // Stored directly, without the reordering that SetSeriesSort does for series already held.
  seriesSort = BGRSort::Ascending;
  categories->SetSort(BGRSort::Ascending);
  std::u16string none = NoneText();
  title->FromText(none);
  for (std::int32_t selector = 0; selector <= 2; ++selector) SetAxisTitleText(selector, none);
  bgrResetTextExpressions(*this);
  // The pie labels get a fresh copy of the graph's attributes, so clearing the background here
  // does not touch the graph's own.
  auto look = std::make_shared<BGRDisplayAttributes>(*Attributes());
  look->SetColor(BGRColourRole::Background, kClearBackground);
  pieLabelText->attributes = look;
  pieLabelText->verticalAnchoring = BGRAnchoring::Bottom;
  pieLabelText->alignment = BGRAlignment::Left;
  painted = wasPainted;
}

// The old type is needed to detect a move into or out of Scatter and to save the category types,
// so both happen before the new type is stored. The type defaults then run on the new type and
// family, and the series are set up after them.
int BGRGraph::SetType(BGRGraphType newType, bool newTestData) {
  if (newType == type) return 1;
  MarkDirty();
  bgrReleaseD3DChart(*this);
  // An anchor already handed out to a host is left alone.
  if (anchorReleasable != 0) bgrDestroyAnchorControl(*this);
  // Only crossing the Scatter boundary resets the category labels to the general format; Bar to
  // Line keeps the format they have.
  if ((newType == BGRGraphType::Scatter) != (type == BGRGraphType::Scatter) && categoryAxis) {
    std::u16string general(runtime::StringTableText(runtime::string_id::kGeneral1006).value_or(u"[General]"));
    categoryAxis->labelText->SetValueFormat(&general, std::nullopt, true);
  }
  // Categories already held keep their axis type across a change that neither enters nor leaves Scatter: the
  // kind defaults would make an axis of dates a text axis while its categories stay dates, and every text drawn
  // from them (the labels, a pie's legend) would come out empty.
  const bool keepCategoryType = categoryAxis && categories && categories->Count() > 0 &&
                                type != BGRGraphType::Scatter && newType != BGRGraphType::Scatter;
  const BGRDataType categoryType = keepCategoryType ? categoryAxis->dataType : BGRDataType::String;
  const BGRDataType categoryLabelType = keepCategoryType ? categoryAxis->labelText->dataType : BGRDataType::String;
  type = newType;
  // A number that names no type leaves the family as it was: a Pie graph set to 17 still answers
  // IsPie.
  if (const std::optional<BGRFamily> newFamily = bgrFamilyOfType(newType)) family = *newFamily;
  bgrApplyTypeDefaults(*this);
  if (keepCategoryType) {
    categoryAxis->dataType = categoryType;
    // Copied first, because SetValueFormat receives a pointer to the format while it changes the
    // text object that holds it.
    const std::u16string format = categoryAxis->labelText->format;
    categoryAxis->labelText->SetValueFormat(&format, categoryLabelType, true);
  }
  for (std::int32_t n = 1; n <= SeriesCount(); ++n) {
    if (BGRSeries* one = Series(n)) one->SetUp(n);
  }
  // An explicit request makes test data whatever the current data mode; otherwise only graphs
  // already in test or sample mode get new data.
  if (newTestData) {
    bgrCreateTestData(*this);
  } else {
    RefreshSampleData();
  }
  return 0;
}

// SetSeriesSort relies on the answer 1 to know that the series are real data it must sort itself.
int BGRGraph::RefreshSampleData() {
  switch (dataMode) {
    case BGRDataMode::Test:
      bgrCreateTestData(*this);
      return 0;
    case BGRDataMode::Sample:
    case BGRDataMode::SampleOther:
      bgrCreateSampleData(*this, dataMode == BGRDataMode::SampleOther);
      return 0;
    default:
      return 1;
  }
}

BGRText* BGRGraph::TextObject(std::int32_t kind) {
  using namespace bgr_text_kind;
  switch (kind) {
    case kGraph:
    case kLegend:
      // The graph kind and the legend kind share one text object, so a change through either shows
      // in both.
      return &legend->legendText;
    case kTitle:
      return &title->Text();
    case kSeriesAxisTitle:
    case kCategoryAxisTitle:
    case kValueAxisTitle: {
      // The title and text kinds run in the order of the axis selectors, so subtracting the first
      // kind gives the selector: kValueAxisTitle is 4 - 2 = 2, the value axis. Renumbering either
      // set breaks this.
      BGRAxis* axis = Axis(kind - kSeriesAxisTitle);
      return axis && axis->title ? &axis->title->Text() : nullptr;
    }
    case kSeriesAxisText:
    case kCategoryAxisText:
    case kValueAxisText: {
      BGRAxis* axis = Axis(kind - kSeriesAxisText);
      return axis ? axis->labelText.get() : nullptr;
    }
    case kPieLabels:
      return pieLabelText.get();
    default:
      return nullptr;
  }
}

BGRAxis* BGRGraph::Axis(std::int32_t selector) const {
  switch (selector) {
    case 0:
      return seriesAxis.get();
    case 1:
      return categoryAxis.get();
    case 2:
      return valueAxis.get();
    default:
      return nullptr;
  }
}

const std::u16string& BGRGraph::TitleText() const {
  return title->Value();
}

int BGRGraph::SetTitleText(std::u16string_view text) {
  return title->FromText(text);
}

int BGRGraph::SetAxisTitleText(std::int32_t selector, std::u16string_view text) {
  BGRAxis* axis = Axis(selector);
  if (axis == nullptr) return -1;
  // Each new axis title gets its own copy of the default text, so formatting one title leaves the
  // others unchanged. FromText then runs for new and existing titles alike and supplies the
  // result.
  if (!axis->title) axis->title = std::make_unique<BGRStringValue>(std::make_shared<BGRText>(*defaultText), text);
  return axis->title->FromText(text);
}

int BGRGraph::SetSeriesSort(BGRSort mode) {
  if (mode == seriesSort) return 0;
  MarkDirty();
  DropD3DChart();
  // Stored before the data are made again or sorted, because both are given the graph and no
  // separate mode.
  seriesSort = mode;
  if (RefreshSampleData() == 1 && (mode == BGRSort::Ascending || mode == BGRSort::Descending)) {
    // Ownership of the series moves to the local list during the sort, so the comparison works on
    // the objects it is handed and must not look series up by position. Assign gives them back.
    std::vector<std::unique_ptr<BGRSeries>> sorted = series.TakeAll();
    bgrMergeSort(sorted, [&](const std::unique_ptr<BGRSeries>& later, const std::unique_ptr<BGRSeries>& earlier) {
      // An empty slot never compares as smaller, on either side, so it is not dereferenced. The
      // same test serves both sort modes.
      return later && earlier && bgrCompareSeriesByName(*this, *later, *earlier) < 0;
    });
    series.Assign(std::move(sorted));
  }
  return 0;
}

void BGRGraph::SetWidth(std::int32_t pixels) {
  width = pixels;
  horizontalMargin = Margin(pixels);
  MarkDirty();
}

// The margin follows the new height, but the default font height chosen by the constructor is not
// worked out again.
void BGRGraph::SetHeight(std::int32_t pixels) {
  height = pixels;
  verticalMargin = Margin(pixels);
  MarkDirty();
}

}  // namespace rp
