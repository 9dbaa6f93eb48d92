/*
 * Keeps the points, look and sums of a graph's series, and the graph's list of series with an
 * index of names beside it. Series and points are numbered from 1, and a slot may be empty.
 * Outside Scatter graphs a point's position comes from the graph's categories when one is given,
 * so the series line up. bgrCreateSeries looks the name up, picks a place by the sort order,
 * inserts and then colours by position. The index is taken again when the list's change count
 * moved or a rename cleared its flag; other changes mostly just mark the graph dirty.
 */
#include "engine/graph/series.h"

#include <cmath>

#include "engine/graph/category_list.h"
#include "engine/graph/colour_word.h"
#include "engine/graph/graph.h"
#include "engine/graph/merge_sort.h"
#include "engine/graph/text.h"
#include "engine/graph/value.h"
#include "runtime/text/case_mapping.h"
#include "runtime/text/string_table.h"

namespace rp {

// Compares without regard to case by raising only the start of the name, which requires
// kBgrOverlayPrefix itself to be in upper case. A name that is just the prefix counts too.
bool bgrHasOverlayPrefix(std::u16string_view name) {
  return name.size() >= kBgrOverlayPrefix.size() &&
         runtime::shUpperText(name.substr(0, kBgrOverlayPrefix.size())) == kBgrOverlayPrefix;
}

// The answer is a view into `name`, so the caller's text must outlive it. One prefix is taken off,
// not several.
std::u16string_view bgrNameWithoutOverlayPrefix(std::u16string_view name) {
  return bgrHasOverlayPrefix(name) ? name.substr(kBgrOverlayPrefix.size()) : name;
}

namespace {

// The text is copied before its attributes are replaced, so later changes to it, such as the key's
// alignment, leave the graph's default text alone.
std::shared_ptr<BGRText> TextOnGraphLook(const BGRText& source, const BGRGraph& graph) {
  auto text = std::make_shared<BGRText>(source);
  text->attributes = graph.Attributes();
  return text;
}

}  // namespace

// The prefix is dropped from the stored name and lives on only as the overlay flag. SetUp comes
// first because it resets line type and marker to those of the graph's family; SetOverlay then has
// the last word. In a graph that allows no overlays the prefix has no other effect.
BGRSeries::BGRSeries(BGRGraph& graph, std::u16string_view seriesName, std::int32_t position)
    : BGRAttrObject(graph.Attributes()), name(bgrNameWithoutOverlayPrefix(seriesName)), graph_(&graph) {
  auto keyText = TextOnGraphLook(*graph.defaultText, graph);
  keyText->alignment = BGRAlignment::Left;
  keyText->verticalAnchoring = BGRAnchoring::Bottom;
  key = std::make_unique<BGRStringValue>(keyText, name);
  labelText = TextOnGraphLook(*graph.defaultText, graph);
  SetUp(position);
  SetOverlay(bgrHasOverlayPrefix(seriesName), position);
}

// Copies a series into a graph that may be another one: texts and borrowed attributes are tied to
// the new graph, the points are copied one by one, and an overlay gets the marker of its new
// position.
BGRSeries::BGRSeries(const BGRSeries& source, BGRGraph& graph, std::int32_t position)
    : BGRAttrObject(source), name(source.name), graph_(&graph) {
  key = std::make_unique<BGRStringValue>(TextOnGraphLook(source.key->Text(), graph), source.key->Value());
  labelText = TextOnGraphLook(*source.labelText, graph);
  // The series' own group: the source's look, on the new graph.
  BorrowAttributes(graph.Attributes());
  if (source.Attributes()) AssignDisplayAttributes(*source.Attributes());
  // Going down from the last point stretches the list to its length with the first SetAt.
  for (std::int32_t n = source.PointCount(); n >= 1; --n) {
    const BGRDataItem* point = source.Point(n);
    if (point == nullptr) continue;
    auto copy = std::make_unique<BGRDataItem>(*point);
    // A point without a look of its own must follow the new series, not the source.
    if (!point->OwnsAttributes()) copy->BorrowAttributes(Attributes());
    points.SetAt(n, std::move(copy));
  }
  // Empty slots at the end count too: the copy has as many points as its source.
  if (PointCount() < source.PointCount()) points.SetAt(source.PointCount(), nullptr);
  marker = source.marker;
  markerName = source.markerName;
  lineType = source.lineType;
  // Only line attributes the source owns are copied, into a group of the new series' own; borrowed
  // ones are not taken over.
  if (source.ownsLineAttributes && source.lineAttributes) {
    lineAttributes = std::make_shared<BGRDisplayAttributes>(*source.lineAttributes);
    ownsLineAttributes = true;
  }
  transparency = source.transparency;
  labelling = source.labelling;
  overlay = false;
  // Replaces the line type and marker copied above, since an overlay is drawn solid with the
  // marker of its position.
  if (graph.AllowsOverlays() && source.overlay) {
    overlay = true;
    lineType = bgr_line_style::kSolid;
    SetMarker(bgrMarkerOfPosition(position));
  }
  graph.MarkDirty();
}

BGRSeries::~BGRSeries() = default;

// Both sides are stripped: the constructor stores names without the prefix, but SetName stores
// them as given.
bool BGRSeries::NameMatches(std::u16string_view other) const {
  return bgrNameWithoutOverlayPrefix(name) == bgrNameWithoutOverlayPrefix(other);
}

int BGRSeries::SetName(const char16_t* newName) {
  if (newName == nullptr) return -1;
  name = newName;
  // A rename does not move the list's change count, so the flag must be cleared or lookups would
  // go on finding the old name. The key keeps its text; SetLabel changes that.
  graph_->seriesIndexed = false;
  graph_->MarkDirty();
  return 0;
}

int BGRSeries::SetLabel(std::u16string_view text) {
  // The index also records whether the keys stand in order, and a new key text can break that
  // order, so it has to be taken again.
  graph_->seriesIndexed = false;
  graph_->MarkDirty();
  return key->FromText(text);
}

// Line graphs get a solid line and markers, Scatter graphs markers alone, other families neither.
// A marker named by the caller survives this unless the overlay step at the end replaces it.
void BGRSeries::SetUp(std::int32_t position) {
  const BGRFamily family = graph_->family;
  bool marked = family == BGRFamily::Line || family == BGRFamily::Scatter;
  lineType = family == BGRFamily::Line ? bgr_line_style::kSolid : bgr_line_style::kNone;
  if (marker != bgr_marker::kNamed) {
    if (!marked && marker != bgr_marker::kNone) {
      markerName.clear();
      marker = bgr_marker::kNone;
      graph_->MarkDirty();
    } else if (marked) {
      SetMarker(bgrMarkerOfPosition(position));
    }
  }
  // Run last, with the flag unchanged, because the family's line type set above would otherwise
  // take an overlay's solid line away.
  SetOverlay(overlay, position);
}

// Answers 1 and clears the flag where the graph allows no overlays. Turning the flag off leaves
// line type and marker as they are; SetUp brings back those of the family.
int BGRSeries::SetOverlay(bool flag, std::int32_t position) {
  if (!graph_->AllowsOverlays()) {
    overlay = false;
    return 1;
  }
  overlay = flag;
  if (flag) {
    lineType = bgr_line_style::kSolid;
    SetMarker(bgrMarkerOfPosition(position));
  }
  graph_->MarkDirty();
  return 0;
}

// Refuses kNamed, which needs a bitmap name and so goes through SetMarkerByName. The number is
// already stored when the answer is -2. Unless it is kNone, number 3 is looked up as string 2503.
int BGRSeries::SetMarker(std::int32_t number) {
  if (number == bgr_marker::kNamed) return -1;
  if (number == marker) return 0;
  markerName.clear();
  marker = number;
  graph_->MarkDirty();
  // The built-in markers are the bitmaps named by the string table; a number without a name has none.
  if (number != bgr_marker::kNone && !runtime::StringTableText(2500 + number)) return -2;
  return 0;
}

// A null name takes the marker away, whether it was a numbered or a named one.
void BGRSeries::SetMarkerByName(const char16_t* bitmapName) {
  if (bitmapName != nullptr) {
    markerName = bitmapName;
    marker = bgr_marker::kNamed;
    graph_->MarkDirty();
  } else if (marker != bgr_marker::kNone) {
    markerName.clear();
    marker = bgr_marker::kNone;
  }
}

// The loop compares with the series' old value, so the new one is stored after it. With an old
// value of 40, a point set to 60 goes back to -1 and from then on follows the series.
std::int32_t BGRSeries::SetTransparency(std::int32_t value) {
  graph_->MarkDirty();
  for (const auto& point : points) {
    if (!point) continue;
    std::int32_t effective = point->transparency > -1 ? point->transparency : transparency;
    if (effective != transparency) point->transparency = -1;
  }
  graph_->DropD3DChart();
  transparency = value;
  return value;
}

// Every point goes back to -1, so the new flag holds for the whole series, including points that
// had a flag of their own.
std::int32_t BGRSeries::SetLabelling(std::int32_t flag) {
  graph_->MarkDirty();
  for (const auto& point : points) {
    if (point) point->labelling = -1;
  }
  graph_->DropD3DChart();
  labelling = flag;
  return flag;
}

// Gives the point at n, making an empty one if the slot has none. A position past the end
// stretches the list and leaves empty slots between. The series owns the point; the pointer holds
// only while the point stays in the list. Positions below 1 give null, which callers use as their
// range check.
BGRDataItem* BGRSeries::PointMade(std::int32_t n) {
  if (n < 1) return nullptr;
  if (BGRDataItem* point = points.At(n)) return point;
  points.SetAt(n, std::make_unique<BGRDataItem>(Attributes()));
  return points.At(n);
}

// Answers the position the list really used, which callers must take instead of n.
std::int32_t BGRSeries::InsertEmptyItem(std::int32_t n) {
  if (n < 0) return -1;
  std::int32_t used = points.Insert(std::make_unique<BGRDataItem>(Attributes()), n);
  if (used < 1) return -1;
  graph_->MarkDirty();
  return used;
}

// With a category, an existing one decides the position: if it stands at 2 and n is 5, point 2 is
// set. Only an unknown category is placed at n, and n = 0 leaves the place to the category list.
// Without a category n is the position, and an n below 1 is handed back with nothing set.
std::int32_t BGRSeries::SetItem(std::int32_t n, std::u16string_view category, double y) {
  if (graph_->IsScatter()) return -1;
  BGRCategoryList& categories = graph_->Categories();
  std::int32_t position = n;
  if (!category.empty()) {
    if (n > 0) {
      position = categories.FindText(category);
      if (position == -1) position = categories.SetLabelAt(n, category);
    } else if (n == 0) {
      position = categories.InsertText(category, 0, true);
    } else {
      return -1;
    }
    if (position < 1) return -1;
  } else if (n < 1) {
    return n;
  }
  BGRDataItem* point = PointMade(position);
  if (point == nullptr) return -1;
  point->SetYDouble(labelText, y);
  graph_->MarkDirty();
  return position;
}

std::int32_t BGRSeries::SetItemXY(std::int32_t n, double x, double y) {
  BGRDataItem* point = PointMade(n);
  if (point == nullptr) return -1;
  point->SetXDouble(labelText, x);
  point->SetYDouble(labelText, y);
  graph_->MarkDirty();
  return n;
}

// With no category to go by, n = 0 appends: after 4 points the new one is 5. Otherwise the
// category's position counts, as in SetItem.
std::int32_t BGRSeries::SetItemValues(std::int32_t n, const BGRValue* x, const BGRValue* y) {
  if (n < 0) return -1;
  std::int32_t position = n;
  BGRDataItem* point = nullptr;
  if (graph_->IsScatter() || x == nullptr) {
    if (position == 0) position = PointCount() + 1;
    point = PointMade(position);
    if (point == nullptr) return -1;
    if (x != nullptr) point->SetX(x);
  } else {
    BGRCategoryList& categories = graph_->Categories();
    if (n > 0) {
      position = categories.FindValue(*x);
      // The answer needs no check here, since PointMade refuses a position below 1.
      if (position == -1) position = categories.SetValueAt(n, *x);
    } else {
      position = categories.InsertValue(*x, 0, true);
      if (position < 1) return -1;
    }
    point = PointMade(position);
    if (point == nullptr) return -1;
  }
  point->SetY(y);
  graph_->MarkDirty();
  return position;
}

// For n = 0 the point is appended or goes where its category belongs. For n above 0 a category is
// first entered at n, and SetItem then asks the list for its position instead of trusting n.
// Without a category an empty slot is inserted: at 2 of three points, the old 2 and 3 become 3 and
// 4.
std::int32_t BGRSeries::InsertItem(std::int32_t n, std::u16string_view category, double y) {
  if (n < 0) return -1;
  if (n == 0) return category.empty() ? SetItem(PointCount() + 1, {}, y) : SetItem(0, category, y);
  if (!category.empty()) {
    graph_->Categories().InsertText(category, n, true);
    return SetItem(0, category, y);
  }
  std::int32_t used = InsertEmptyItem(n);
  if (used < 1) return -1;
  points.At(used)->SetYDouble(labelText, y);
  graph_->MarkDirty();
  return used;
}

// With three points, n = 0 sets point 4, n = 6 sets point 6 and leaves 4 and 5 empty, and n = 2
// moves points 2 and 3 up by one.
std::int32_t BGRSeries::InsertItemXY(std::int32_t n, double x, double y) {
  if (n < 0) return -1;
  if (n == 0) return SetItemXY(PointCount() + 1, x, y);
  if (n > PointCount()) return SetItemXY(n, x, y);
  if (InsertEmptyItem(n) < 1) return -1;
  return SetItemXY(n, x, y);
}

// Past the end there is nothing to move, so the point is just set. Within the list a category's
// position comes from the category list, and PointMade takes the point already standing there;
// without a category this series gets a new slot. In a Scatter graph x is needed, and is set on
// the new slot before y.
std::int32_t BGRSeries::InsertItemValues(std::int32_t n, const BGRValue* x, const BGRValue* y) {
  if (n < 0) return -1;
  if (n > PointCount()) return SetItemValues(n, x, y);
  std::int32_t position = n;
  if (!graph_->IsScatter()) {
    if (x != nullptr) {
      position = graph_->Categories().InsertValue(*x, n, true);
      if (position < 1) return -1;
    } else if (n > 0) {
      if (InsertEmptyItem(n) < 1) return -1;
    } else {
      position = PointCount() + 1;
    }
  } else {
    if (x == nullptr) return -1;
    position = InsertEmptyItem(n);
    if (position < 1) return -1;
    points.At(position)->SetX(x);
  }
  BGRDataItem* point = PointMade(position);
  if (point == nullptr) return -1;
  point->SetY(y);
  graph_->MarkDirty();
  return position;
}

// Takes the slot out, so later points move down, while MakeItemNull keeps the position. An empty
// slot answers -1 and stays.
int BGRSeries::DeleteItem(std::int32_t n) {
  if (Point(n) == nullptr) return -1;
  points.RemoveAt(n);
  graph_->MarkDirty();
  return 0;
}

int BGRSeries::MakeItemNull(std::int32_t n) {
  if (n < 1) return -1;
  BGRDataItem* point = Point(n);
  // An empty slot has no value already, so this counts as success.
  if (point == nullptr) return 0;
  graph_->MarkDirty();
  point->MakeNull();
  return 0;
}

void BGRSeries::DeleteAllItems() {
  points.Clear();
}

// A point's own 0 is a real setting, because only values above -1 count as its own; -1 means "as
// the series". `out` is left alone when there is no point.
int BGRSeries::ItemTransparency(std::int32_t n, std::int32_t& out) const {
  const BGRDataItem* point = Point(n);
  if (point == nullptr) return -1;
  out = point->transparency > -1 ? point->transparency : transparency;
  return 0;
}

int BGRSeries::ItemLabelling(std::int32_t n, std::int32_t& out) const {
  const BGRDataItem* point = Point(n);
  if (point == nullptr) return -1;
  out = point->labelling > -1 ? point->labelling : labelling;
  return 0;
}

// Compares with the flag in force before, own or inherited: if the series gives 1 and the caller
// passes 5, 1 is stored and the D3D chart is kept. Point(n) cannot be null after ItemLabelling
// succeeded.
int BGRSeries::SetItemLabelling(std::int32_t n, std::int32_t flag) {
  std::int32_t before = 0;
  if (ItemLabelling(n, before) != 0) return -1;
  Point(n)->labelling = flag != 0 ? 1 : 0;
  if (Point(n)->labelling != before) graph_->DropD3DChart();
  graph_->MarkDirty();
  return 0;
}

int BGRSeries::ResetItemTransparency(std::int32_t n) {
  BGRDataItem* point = Point(n);
  if (point == nullptr) return -1;
  point->transparency = -1;
  graph_->MarkDirty();
  graph_->DropD3DChart();
  return 0;
}

int BGRSeries::ResetItemLabelling(std::int32_t n) {
  BGRDataItem* point = Point(n);
  if (point == nullptr) return -1;
  point->labelling = -1;
  graph_->MarkDirty();
  graph_->DropD3DChart();
  return 0;
}

// kInvalid says there is no point, while a point set to kInherit answers with the series' marker.
std::int32_t BGRSeries::ItemMarker(std::int32_t n) const {
  const BGRDataItem* point = Point(n);
  if (point == nullptr) return bgr_marker::kInvalid;
  return point->marker == bgr_marker::kInherit ? marker : point->marker;
}

std::int32_t BGRSeries::ItemLineType(std::int32_t n) const {
  const BGRDataItem* point = Point(n);
  if (point == nullptr) return bgr_line_style::kInvalid;
  return point->lineType == bgr_line_style::kInherit ? lineType : point->lineType;
}

// No point or no y counts as 0, but a y that cannot be read as a number counts as its position: a
// text at point 3 adds 3 to the sums.
double BGRSeries::ItemNumber(std::int32_t n) const {
  const BGRDataItem* point = Point(n);
  if (point == nullptr || !point->y) return 0.0;
  double number = 0;
  return point->y->GetDouble(number) == 0 ? number : static_cast<double>(n);
}

double BGRSeries::Sum() const {
  double sum = 0;
  for (std::int32_t n = 1; n <= PointCount(); ++n) sum += ItemNumber(n);
  return sum;
}

double BGRSeries::NegativeSum() const {
  double sum = 0;
  for (std::int32_t n = 1; n <= PointCount(); ++n) {
    if (double number = ItemNumber(n); number < 0) sum += number;
  }
  return sum;
}

namespace {

// Scales each number before adding, so that a sum too large for a double can still be formed.
// Infinite numbers and NaN are left out, so an infinite result can only come from overflow.
double PositiveSum(const BGRSeries& series, double scale) {
  double sum = 0;
  for (std::int32_t n = 1; n <= series.PointCount(); ++n) {
    if (double number = series.ItemNumber(n); number > 0 && std::isfinite(number)) sum += number * scale;
  }
  return sum;
}

}  // namespace

double BGRSeries::Total() const {
  return PositiveSum(*this, 1.0);
}

// Callers multiply a point's number by `scale` before dividing by `total`. Two points of 1e308
// overflow to infinity; scaled by 2^-64 they add up to about 1.08e289, and each share is still
// 0.5. Even 2^31 points of the largest double stay below 2^991 then, so one step is enough.
BGRSeries::ShareBase BGRSeries::Shares() const {
  ShareBase base{1.0, PositiveSum(*this, 1.0)};
  if (std::isinf(base.total)) {
    base.scale = 0x1p-64;
    base.total = PositiveSum(*this, base.scale);
  }
  return base;
}

namespace {

// A value that is not a number is not negative, so the non-negative lists keep it.
bool IsNegative(const BGRValue& value) {
  double number = 0;
  return value.GetDouble(number) == 0 && number < 0;
}

// The value that wins by `wins` over the candidates in order; the first wins ties.
template <class Values, class Wins>
const BGRValue* Extreme(const Values& values, Wins wins) {
  // Null candidates come from series without values, and the answer stays null if nothing else is
  // offered.
  const BGRValue* best = nullptr;
  for (const BGRValue* value : values) {
    if (value != nullptr && (best == nullptr || wins(*value, *best))) best = value;
  }
  return best;
}

bool Smaller(const BGRValue& a, const BGRValue& b) {
  return a.Compare(b) < 0;
}
bool Larger(const BGRValue& a, const BGRValue& b) {
  return a.Compare(b) > 0;
}

// Collects pointers to values the points own, so the list must not outlive a change to the series.
// Empty slots and points without the wanted value are left out.
std::vector<const BGRValue*> Values(const BGRSeries& series, bool ofX, bool nonNegative) {
  std::vector<const BGRValue*> values;
  for (const auto& point : series.points) {
    const BGRValue* value = point ? (ofX ? point->x.get() : point->y.get()) : nullptr;
    if (value != nullptr && !(nonNegative && IsNegative(*value))) values.push_back(value);
  }
  return values;
}

}  // namespace

// Null for a series without values; otherwise the value belongs to its point.
const BGRValue* BGRSeries::MinY() const {
  return Extreme(Values(*this, false, false), Smaller);
}
const BGRValue* BGRSeries::MaxY() const {
  return Extreme(Values(*this, false, false), Larger);
}
const BGRValue* BGRSeries::MinNonNegativeY() const {
  return Extreme(Values(*this, false, true), Smaller);
}
const BGRValue* BGRSeries::MinX() const {
  return Extreme(Values(*this, true, false), Smaller);
}
const BGRValue* BGRSeries::MaxX() const {
  return Extreme(Values(*this, true, false), Larger);
}
const BGRValue* BGRSeries::MinNonNegativeX() const {
  return Extreme(Values(*this, true, true), Smaller);
}

// The series list.

namespace {

// Takes the series index again when the series changed since it was taken.
void CatchUpSeriesIndex(const BGRGraph& graph) {
  // Both tests are needed: the flag covers renamed series and new key texts, the change count
  // covers series added or removed. The index is written although the graph is const, so a mere
  // lookup may change shared state.
  if (graph.seriesIndexed && graph.seriesIndexChanges == graph.series.Changes()) return;
  graph.seriesIndex.clear();
  graph.seriesKeysAscending = graph.seriesKeysDescending = true;
  const std::u16string* previous = nullptr;
  for (std::int32_t n = 1; n <= graph.SeriesCount(); ++n) {
    const BGRSeries* series = graph.Series(n);
    if (series == nullptr) {
      // One empty slot rules out both orders, because OrderedBound reads the key at any position
      // without a null test.
      graph.seriesKeysAscending = graph.seriesKeysDescending = false;
      continue;
    }
    // Of two series with one name the first position stays, since emplace does not overwrite.
    graph.seriesIndex.emplace(std::u16string(bgrNameWithoutOverlayPrefix(series->name)), n);
    const std::u16string& key = series->key->Value();
    // Equal neighbours leave both flags standing. For the keys A, C, B the step from A to C clears
    // descending and the one from C to B clears ascending.
    if (previous != nullptr && *previous > key) graph.seriesKeysAscending = false;
    if (previous != nullptr && *previous < key) graph.seriesKeysDescending = false;
    previous = &key;
  }
  graph.seriesIndexChanges = graph.series.Changes();
  graph.seriesIndexed = true;
}

// The first position from 1 whose key is not above `name` (`above` true) or not at or below it (false), over keys
// that are known to stand in order.
std::int32_t OrderedBound(const BGRGraph& graph, std::u16string_view name, bool above) {
  // Narrows the range from 1 to count + 1. Ascending A, C, C, E with the name C gives 4, after its
  // equals; descending E, C, C, A gives 2, before them. The walks in InsertPosition choose the
  // same places.
  std::int32_t low = 1, high = graph.SeriesCount() + 1;
  while (low < high) {
    const std::int32_t middle = low + (high - low) / 2;
    const std::u16string& key = graph.Series(middle)->key->Value();
    if (above ? key > name : key <= name) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

std::int32_t InsertPosition(const BGRGraph& graph, std::u16string_view name, std::int32_t position) {
  std::int32_t count = graph.SeriesCount();
  if (count == 0) return 1;
  // Keys in order give the place the walk below finds by a binary search: a graph of a series per customer.
  CatchUpSeriesIndex(graph);
  // The sort setting alone does not prove the order, as SetLabel can change a key afterwards;
  // without the index's flag the walks below do the work.
  if (graph.seriesSort == BGRSort::Ascending && graph.seriesKeysAscending) return OrderedBound(graph, name, false);
  if (graph.seriesSort == BGRSort::Descending && graph.seriesKeysDescending) return OrderedBound(graph, name, true);
  if (graph.seriesSort == BGRSort::Ascending) {
    for (std::int32_t i = 1; i <= count; ++i) {
      if (graph.Series(i)->key->Value() > name) return i;
    }
    return count + 1;
  }
  if (graph.seriesSort == BGRSort::Descending) {
    for (std::int32_t i = count; i >= 1; --i) {
      if (graph.Series(i)->key->Value() > name) return i + 1;
    }
    return 1;
  }
  return position == 0 ? count + 1 : position;
}

// Colours and marker follow from the position, and colours the series had before are overwritten.
// The background is the graph's foreground, if the graph has attributes.
void GivePaletteColours(BGRGraph& graph, BGRSeries& series, std::int32_t position) {
  std::uint32_t colour = bgrDefaultSeriesColor(position);
  series.SetColor(BGRColourRole::Foreground, colour);
  series.SetColor(BGRColourRole::Shade, bgrHalvedColour(colour));
  if (graph.Attributes()) {
    series.Attributes()->Part(BGRColourRole::Background).SetFrom(graph.Attributes()->Part(BGRColourRole::Foreground));
  }
  series.SetUp(position);
}

}  // namespace

// A name that exists already answers its position and creates nothing; a null name skips that
// search. A position past the end is cut to the next free one, so 10 becomes 4 with three series.
// In a sorted graph the name decides and the given position is dropped.
std::int32_t bgrCreateSeries(BGRGraph& graph, const char16_t* name, std::int32_t position) {
  if (position < 0) return -1;
  std::u16string_view given = name != nullptr ? std::u16string_view(name) : std::u16string_view();
  if (name != nullptr) {
    if (std::int32_t found = bgrFindSeriesByName(graph, given); found != -1) return found;
  }
  std::int32_t count = graph.SeriesCount();
  if (position > count) position = count + 1;
  if (graph.seriesSort == BGRSort::Ascending || graph.seriesSort == BGRSort::Descending) {
    position = InsertPosition(graph, given, position);
  } else if (position == 0) {
    position = count + 1;
  }
  // An index that held every series before keeps doing so when the new one comes last: no other moves.
  const bool indexCurrent = graph.seriesIndexed && graph.seriesIndexChanges == graph.series.Changes();
  // The insertion moves the list's change count, which is why indexCurrent had to be read before
  // it.
  std::int32_t used = graph.series.Insert(std::make_unique<BGRSeries>(graph, given, position), position);
  if (used < 1) return -1;
  if (indexCurrent && used == graph.SeriesCount()) {
    const BGRSeries& added = *graph.Series(used);
    graph.seriesIndex.emplace(std::u16string(bgrNameWithoutOverlayPrefix(added.name)), used);
    // The flags held for all earlier keys, so comparing with the neighbour is enough. An empty
    // slot before the new series clears both, as a full pass would.
    if (const BGRSeries* before = used > 1 ? graph.Series(used - 1) : nullptr) {
      if (before->key->Value() > added.key->Value()) graph.seriesKeysAscending = false;
      if (before->key->Value() < added.key->Value()) graph.seriesKeysDescending = false;
    } else if (used > 1) {
      graph.seriesKeysAscending = graph.seriesKeysDescending = false;
    }
    graph.seriesIndexChanges = graph.series.Changes();
  }
  // At the end no other series moves, so only the new one needs colours; anywhere else the later
  // positions shift and all are coloured again.
  if (used >= graph.SeriesCount()) {
    GivePaletteColours(graph, *graph.Series(used), used);
  } else {
    bgrRecolorSeries(graph);
  }
  graph.MarkDirty();
  return used;
}

// Later series move down, and their colours go by position, so all are coloured again. The name
// index needs no care here: the change count makes the next lookup take it again.
int bgrDestroySeries(BGRGraph& graph, std::int32_t position) {
  if (graph.Series(position) == nullptr) return -1;
  graph.series.RemoveAt(position);
  graph.MarkDirty();
  bgrRecolorSeries(graph);
  return 0;
}

std::int32_t bgrFindSeriesByName(const BGRGraph& graph, std::u16string_view name) {
  // A graph of a series per customer looks its series up once a row: by an index, taken again after the series
  // changed.
  CatchUpSeriesIndex(graph);
  // The prefix is dropped as it was when the index was filled, so a name finds its series with or
  // without it.
  const auto found = graph.seriesIndex.find(std::u16string(bgrNameWithoutOverlayPrefix(name)));
  return found != graph.seriesIndex.end() ? found->second : -1;
}

// Also replaces colours set by hand, since each series gets those of its position.
void bgrRecolorSeries(BGRGraph& graph) {
  for (std::int32_t n = 1; n <= graph.SeriesCount(); ++n) {
    if (BGRSeries* series = graph.Series(n)) GivePaletteColours(graph, *series, n);
  }
  graph.MarkDirty();
}

// Counts only the overlays at the start: overlay, overlay, plain, overlay gives 2. An empty slot
// ends the count as well.
std::int32_t bgrCountOverlaySeries(const BGRGraph& graph) {
  std::int32_t count = 0;
  while (count < graph.SeriesCount() && graph.Series(count + 1) != nullptr && graph.Series(count + 1)->overlay) {
    ++count;
  }
  return count;
}

// With 5 categories and series of 3 and 7 points the answer is 7. Empty slots within a series
// count too.
std::int32_t bgrGetMaxDataCount(const BGRGraph& graph) {
  std::int32_t most = graph.Categories().Count();
  for (const auto& series : graph.series) {
    if (series && series->PointCount() > most) most = series->PointCount();
  }
  return most;
}

int bgrGetSeriesTransparency(const BGRGraph& graph, std::int32_t series, std::int32_t* out) {
  const BGRSeries* found = graph.Series(series);
  if (found == nullptr || out == nullptr) return -1;
  *out = found->transparency;
  return 0;
}

int bgrGetSeriesLabelling(const BGRGraph& graph, std::int32_t series, std::int32_t* out) {
  const BGRSeries* found = graph.Series(series);
  if (found == nullptr || out == nullptr) return -1;
  *out = found->labelling;
  return 0;
}

// Success answers the value that was set, not 0.
std::int32_t bgrSetSeriesTransparency(BGRGraph& graph, std::int32_t series, std::int32_t value) {
  BGRSeries* found = graph.Series(series);
  return found != nullptr ? found->SetTransparency(value) : -1;
}

std::int32_t bgrSetSeriesLabelling(BGRGraph& graph, std::int32_t series, std::int32_t flag) {
  BGRSeries* found = graph.Series(series);
  return found != nullptr ? found->SetLabelling(flag) : -1;
}

// -2 stands for a missing series; -1 for a null `out` or a missing point.
int bgrGetItemLabelling(const BGRGraph& graph, std::int32_t series, std::int32_t point, std::int32_t* out) {
  if (out == nullptr) return -1;
  const BGRSeries* found = graph.Series(series);
  if (found == nullptr) return -2;
  return found->ItemLabelling(point, *out);
}

int bgrSetItemLabelling(BGRGraph& graph, std::int32_t series, std::int32_t point, std::int32_t flag) {
  BGRSeries* found = graph.Series(series);
  return found != nullptr ? found->SetItemLabelling(point, flag) : -1;
}

int bgrResetItemTransparency(BGRGraph& graph, std::int32_t series, std::int32_t point) {
  BGRSeries* found = graph.Series(series);
  return found != nullptr ? found->ResetItemTransparency(point) : -1;
}

int bgrResetItemLabelling(BGRGraph& graph, std::int32_t series, std::int32_t point) {
  BGRSeries* found = graph.Series(series);
  return found != nullptr ? found->ResetItemLabelling(point) : -1;
}

// Tries 14 palette colours from `start` and takes the first that is unused, or else the one with
// the fewest uses, the earlier on a tie. The series itself is not counted, so its present colour
// can be chosen again. The graph's own two colours are counted once per series present, which
// weighs them as if each series used them.
std::uint32_t bgrLeastUsedSeriesColor(const BGRGraph& graph, const BGRSeries& series, std::int32_t start) {
  std::uint32_t best = bgrDefaultSeriesColor(start);
  int fewest = -1;
  std::uint32_t graphForeground = graph.Color(BGRColourRole::Foreground);
  std::uint32_t graphBackground = graph.Color(BGRColourRole::Background);
  for (std::int32_t i = start; i < start + 14; ++i) {
    std::uint32_t candidate = bgrDefaultSeriesColor(i);
    int uses = 0;
    for (const auto& other : graph.series) {
      if (!other) continue;
      if (other.get() != &series && other->Color(BGRColourRole::Foreground) == candidate) ++uses;
      if (graphForeground == candidate) ++uses;
      if (graphBackground == candidate) ++uses;
    }
    if (uses == 0) return candidate;
    if (fewest == -1 || uses < fewest) {
      fewest = uses;
      best = candidate;
    }
  }
  return best;
}

// Compares folded names, unlike the insertion place, which compares key texts as they are: "apple"
// comes before "Banana" here though its first character has the higher code. The sign is turned
// for a descending graph, so a sort can use the answer directly.
int bgrCompareSeriesByName(const BGRGraph& graph, const BGRSeries& a, const BGRSeries& b) {
  std::u16string left = runtime::shFoldText(bgrNameWithoutOverlayPrefix(a.name));
  std::u16string right = runtime::shFoldText(bgrNameWithoutOverlayPrefix(b.name));
  int c = left < right ? -1 : (right < left ? 1 : 0);
  return graph.seriesSort == BGRSort::Descending ? -c : c;
}

namespace {

// Calls `pick` once per series and keeps its null answers; Extreme passes over them.
template <class Pick>
std::vector<const BGRValue*> OverSeries(const BGRGraph& graph, Pick pick) {
  std::vector<const BGRValue*> values;
  for (const auto& series : graph.series) {
    if (series) values.push_back(pick(*series));
  }
  return values;
}

// The sums at each position over all series of the numbers that `take` keeps.
template <class Take>
std::vector<double> PositionSums(const BGRGraph& graph, Take take) {
  // Sized by the longest series or the category count; a shorter series adds 0 at the positions it
  // lacks. With 5, -3 and 4 at one position, the negative sum is -3, the positive 9 and the sum of
  // all 6.
  std::vector<double> sums(bgrGetMaxDataCount(graph), 0.0);
  for (const auto& series : graph.series) {
    if (!series) continue;
    for (std::size_t i = 0; i < sums.size(); ++i) {
      double number = series->ItemNumber(static_cast<std::int32_t>(i + 1));
      if (take(number)) sums[i] += number;
    }
  }
  return sums;
}

}  // namespace

// Takes each series' smallest value first and then the smallest of these; null when no series has
// a value.
const BGRValue* bgrGraphMinY(const BGRGraph& graph) {
  return Extreme(OverSeries(graph, [](const BGRSeries& s) { return s.MinY(); }), Smaller);
}
const BGRValue* bgrGraphMaxY(const BGRGraph& graph) {
  return Extreme(OverSeries(graph, [](const BGRSeries& s) { return s.MaxY(); }), Larger);
}
const BGRValue* bgrGraphMinNonNegativeY(const BGRGraph& graph) {
  return Extreme(OverSeries(graph, [](const BGRSeries& s) { return s.MinNonNegativeY(); }), Smaller);
}
const BGRValue* bgrGraphMinX(const BGRGraph& graph) {
  // The first category in list order, not the smallest by value; bgrGraphMaxX takes the last in
  // the same way.
  if (!graph.IsScatter()) return graph.Categories().At(1);
  return Extreme(OverSeries(graph, [](const BGRSeries& s) { return s.MinX(); }), Smaller);
}
const BGRValue* bgrGraphMaxX(const BGRGraph& graph) {
  if (!graph.IsScatter()) return graph.Categories().At(graph.Categories().Count());
  return Extreme(OverSeries(graph, [](const BGRSeries& s) { return s.MaxX(); }), Larger);
}
const BGRValue* bgrGraphMinNonNegativeX(const BGRGraph& graph) {
  // Categories offer no such minimum, so only Scatter graphs can give an answer.
  if (!graph.IsScatter()) return nullptr;
  return Extreme(OverSeries(graph, [](const BGRSeries& s) { return s.MinNonNegativeX(); }), Smaller);
}
// Null when there is no series or the first slot is empty.
const BGRValue* bgrFirstSeriesKey(const BGRGraph& graph) {
  const BGRSeries* series = graph.Series(1);
  return series ? series->key.get() : nullptr;
}
const BGRValue* bgrLastSeriesKey(const BGRGraph& graph) {
  const BGRSeries* series = graph.Series(graph.SeriesCount());
  return series ? series->key.get() : nullptr;
}

// Starts from 0, so a graph without negative numbers gives 0 and the answer is never above it.
double bgrGraphMinStackedSum(const BGRGraph& graph) {
  double least = 0.0;
  for (double sum : PositionSums(graph, [](double n) { return n < 0; })) least = std::min(least, sum);
  return least;
}
double bgrGraphMaxStackedSum(const BGRGraph& graph) {
  double most = 0.0;
  for (double sum : PositionSums(graph, [](double n) { return n > 0; })) most = std::max(most, sum);
  return most;
}
// Adds positive and negative numbers together, so they cancel out; if every position comes out
// negative, the answer is 0.
double bgrGraphMaxCategorySum(const BGRGraph& graph) {
  double most = 0.0;
  for (double sum : PositionSums(graph, [](double) { return true; })) most = std::max(most, sum);
  return most;
}

}  // namespace rp
