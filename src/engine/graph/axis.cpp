// The axis object: construction and copy, the defaults of its kind, its data type and date/time bounds, scaling
// on the data values, and the walk of its labels through the expression anchor.

#include "engine/graph/axis.h"

#include <algorithm>

#include "engine/graph/calendar_step.h"
#include "engine/graph/category_list.h"
#include "engine/graph/expression_anchor.h"
#include "engine/graph/general_number.h"
#include "engine/graph/graph.h"
#include "engine/graph/series.h"
#include "engine/graph/text_measure.h"
#include "engine/graph/value.h"
#include "runtime/text/text_basics.h"
#include "runtime/value/number_text.h"

namespace rp {

namespace {

// The background word the graph gives its text objects: a clear background.
constexpr std::uint32_t kClearBackground = 0x20000000;

// Gives the axis a text of its own, so later changes to its alignment, font or format stay out of
// the text passed in. The attributes are replaced by a changed copy instead of being edited in
// place, because other texts may hold the same object through their pointer.
std::shared_ptr<BGRText> WithClearBackground(const BGRText& text) {
  auto copy = std::make_shared<BGRText>(text);
  if (copy->attributes && copy->attributes->Color(BGRColourRole::Background) != kClearBackground) {
    auto look = std::make_shared<BGRDisplayAttributes>(*copy->attributes);
    look->SetColor(BGRColourRole::Background, kClearBackground);
    copy->attributes = look;
  }
  return copy;
}

// The same datum as `value`, shown by `text`.
std::unique_ptr<BGRValue> CloneOnText(const BGRValue& value, const std::shared_ptr<BGRText>& text) {
  // The value is rebuilt instead of cloned, since the result has to be tied to `text` and not to
  // the text that shows the source. A string value without text becomes an empty string, and the
  // default branch handles the date and time types.
  switch (value.DataType()) {
    case BGRDataType::String: {
      const std::u16string* own = value.GetText();
      return std::make_unique<BGRStringValue>(text, own ? std::u16string_view(*own) : std::u16string_view());
    }
    case BGRDataType::Number: {
      double number = 0;
      value.GetDouble(number);
      return std::make_unique<BGRNumberValue>(text, number);
    }
    default: {
      runtime::DateTime record;
      value.GetDateTime(record);
      return std::make_unique<BGRDateTimeValue>(text, &record);
    }
  }
}

// Retypes the format without changing its wording. The string is copied first, because
// SetValueFormat gets a pointer to it while it works on the text that holds the original.
void SetTextFormatType(BGRText& text, BGRDataType type) {
  const std::u16string format = text.format;
  text.SetValueFormat(&format, type, true);
}

}  // namespace

// The order matters here: ApplyKindDefaults writes through `title` and switches on `kind`, so both
// are set before it. The label format is typed last, from the data type as it stands after
// SetDefaults.
BGRAxis::BGRAxis(BGRGraph& owner, BGRAxisKind axisKind, std::shared_ptr<BGRDisplayAttributes> group,
                 const BGRText& defaultText)
    : BGRAttrObject(group), graph(&owner), labelText(WithClearBackground(defaultText)) {
  // The axis lines take colours of their own, made from the group's.
  if (group) AssignDisplayAttributes(*group);
  kind = axisKind;
  title = std::make_unique<BGRStringValue>(WithClearBackground(defaultText), u"");
  ApplyKindDefaults(owner.family);
  SetDefaults();
  SetTextFormatType(*labelText, dataType);
}

// The copy belongs to `owner`, not to the graph of `other`. Both bounds are rebuilt on the new
// label text, which must therefore be initialised before them; member order in the class decides
// that, not the order of this list. A label walk under way in `other` is not carried over.
BGRAxis::BGRAxis(const BGRAxis& other, BGRGraph& owner)
    : BGRAxisScale(other),
      BGRAttrObject(other),
      graph(&owner),
      title(other.title ? other.title->Clone() : nullptr),
      labelText(std::make_shared<BGRText>(*other.labelText)),
      minValue(other.minValue ? CloneOnText(*other.minValue, labelText) : nullptr),
      maxValue(other.maxValue ? CloneOnText(*other.maxValue, labelText) : nullptr) {
  // The clone may still share its text with the source title, so it gets its own before anyone
  // changes it.
  if (title) title->OwnText();
  // The divisions, step unit and tic lengths start blank, so the copy needs scaling before they
  // can be used.
  divisions = 0;
  stepUnit = BGRRoundUnit::Default;
  majorTicLength = minorTicLength = 0;
  labelIndex = 0;
}

BGRAxis::~BGRAxis() = default;

int BGRAxis::ClickedObjectType() const {
  switch (kind) {
    case BGRAxisKind::Series:
      return 9;
    case BGRAxisKind::Category:
      return 10;
    case BGRAxisKind::Value:
      return 11;
  }
  return 0;
}

// Needs an existing title. Sets alignment, anchoring and rotation by whether the axis lies or
// stands, and the data type that suits the kind. Bar graphs swap the two directions: their
// category axis stands upright and their value axis runs across.
void BGRAxis::ApplyKindDefaults(BGRFamily family) {
  BGRText& titleText = title->Text();
  BGRText& labels = *labelText;
  auto across = [&] {
    titleText.alignment = BGRAlignment::Centre;
    titleText.verticalAnchoring = BGRAnchoring::Top;
    titleText.font.escapement = 0;
    labels.alignment = BGRAlignment::Centre;
    labels.verticalAnchoring = BGRAnchoring::Top;
  };
  auto upright = [&] {
    titleText.alignment = BGRAlignment::Centre;
    titleText.verticalAnchoring = BGRAnchoring::Baseline;
    // Escapement counts tenths of a degree, so 900 turns the title by 90 degrees to read along the
    // upright axis.
    titleText.font.escapement = 900;
    labels.alignment = BGRAlignment::Right;
    labels.verticalAnchoring = BGRAnchoring::Baseline;
  };
  const bool bars = family == BGRFamily::Bar;
  switch (kind) {
    case BGRAxisKind::Series:
      titleText.alignment = BGRAlignment::Centre;
      titleText.verticalAnchoring = BGRAnchoring::Top;
      titleText.font.escapement = 0;
      labels.alignment = BGRAlignment::Left;
      labels.verticalAnchoring = BGRAnchoring::Baseline;
      SetTextFormatType(labels, BGRDataType::String);
      break;
    case BGRAxisKind::Category:
      bars ? upright() : across();
      // A scatter graph has numbers on its category axis, so that axis gets a numeric range and
      // labels here; in the other families its labels are texts.
      if (family == BGRFamily::Scatter) {
        max = 100.0;
        dataType = BGRDataType::Number;
        majorDivs = 0;
        originLine = BGRAxisLine::Solid;
        SetTextFormatType(labels, BGRDataType::Number);
      } else {
        dataType = BGRDataType::String;
        SetTextFormatType(labels, BGRDataType::String);
      }
      break;
    case BGRAxisKind::Value:
      dataType = BGRDataType::Number;
      SetTextFormatType(labels, BGRDataType::Number);
      bars ? across() : upright();
      break;
  }
}

// A category axis of number type counts as a number axis only in a scatter graph. Elsewhere its
// labels come from the category list, whatever their type, and the label walk relies on this
// distinction.
bool BGRAxis::IsNumberAxis() const {
  if (dataType != BGRDataType::Number) return false;
  return kind == BGRAxisKind::Value || (kind == BGRAxisKind::Category && graph->IsScatter());
}

// Returns 0 when the type changed, 1 when it was already set and -1 when the kind or the graph
// does not allow it. An empty `wanted` asks for the default of the kind; it never equals dataType
// in the first test, so it is resolved in the switch and compared again there.
int BGRAxis::SetDataType(std::optional<BGRDataType> wanted) {
  if (wanted == dataType) return 1;
  BGRDataType type = BGRDataType::String;
  switch (kind) {
    case BGRAxisKind::Series:
      type = wanted.value_or(BGRDataType::String);
      if (type != BGRDataType::String) return -1;
      if (type == dataType) return 1;
      // The graph is reset only after the refusals and the test for an unchanged type, so a call
      // that returns -1 or 1 leaves it alone. The same order holds in the other two cases.
      bgrResetGraph(*graph, 1);
      break;
    case BGRAxisKind::Category:
      type = wanted.value_or(graph->IsScatter() ? BGRDataType::Number : BGRDataType::String);
      if (type == BGRDataType::String && graph->IsScatter()) return -1;
      if (type == dataType) return 1;
      bgrResetGraph(*graph, 2);
      break;
    case BGRAxisKind::Value:
      type = wanted.value_or(BGRDataType::Number);
      if (type == BGRDataType::String) return -1;
      // Pie shares and stacked values have to be added up, so these graphs accept numbers only.
      if ((graph->IsPie() || graph->stacked != 0) && type != BGRDataType::Number) return -1;
      if (type == dataType) return 1;
      bgrResetGraph(*graph, 3);
      break;
  }
  dataType = type;
  roundToUnit = type == BGRDataType::String   ? BGRRoundUnit::DefaultForText
                : type == BGRDataType::Number ? BGRRoundUnit::Units
                                              : BGRRoundUnit::Default;
  BGRText& labels = *labelText;
  // Only the two general-purpose formats are exchanged: [general] becomes [TIME] on a change to
  // times, and [time] becomes [General] on a change to another type. A format of another wording
  // is kept and merely typed anew.
  if (type == BGRDataType::Time && runtime::shEqualsKeyword(labels.format, u"[general]")) {
    const std::u16string time = u"[TIME]";
    labels.SetValueFormat(&time, type, true);
  } else if (type != BGRDataType::Time && runtime::shEqualsKeyword(labels.format, u"[time]")) {
    const std::u16string general = u"[General]";
    labels.SetValueFormat(&general, type, true);
  } else {
    SetTextFormatType(labels, type);
  }
  graph->RefreshSampleData();
  return 0;
}

namespace {

// A date/time value on the label format; the label format takes the default date-time format when it is not one.
std::unique_ptr<BGRDateTimeValue> DateTimeOnLabels(const std::shared_ptr<BGRText>& labels,
                                                   const runtime::DateTime& record) {
  // This changes the label text itself, before the caller compares the bounds, so the new format
  // stays even when the caller then refuses the value.
  if (!bgrIsDateTimeType(labels->dataType)) {
    const std::u16string general = bgrGetDefaultFormatText();
    labels->SetValueFormat(&general, BGRDataType::DateTime, true);
  }
  return std::make_unique<BGRDateTimeValue>(labels, &record);
}

}  // namespace

// Without a maximum, every non-null value is accepted; otherwise it must lie strictly below the
// maximum, and an equal one gives -3. With a range of 1 to 31 January, a minimum of 1 March is
// refused, so moving the whole range takes SetMinMaxDateTime.
int BGRAxis::SetMinDateTime(const runtime::DateTime& value) {
  if (value.IsNull()) return -2;
  auto made = DateTimeOnLabels(labelText, value);
  if (maxValue && !(maxValue->Compare(*made) > 0)) return -3;
  minValue = std::move(made);
  return 0;
}

// Needs a minimum first and returns -1 without one. The maximum must be strictly later than it.
int BGRAxis::SetMaxDateTime(const runtime::DateTime& value) {
  if (!minValue) return -1;
  if (value.IsNull()) return -3;
  auto made = DateTimeOnLabels(labelText, value);
  if (!(made->Compare(*minValue) > 0)) return -4;
  maxValue = std::move(made);
  return 0;
}

// The two values are compared with each other and not with the old bounds, so a range can move
// anywhere in one call. Both are stored after the last check, so a failure leaves the old pair.
int BGRAxis::SetMinMaxDateTime(const runtime::DateTime& minimum, const runtime::DateTime& maximum) {
  if (minimum.IsNull()) return -1;
  if (maximum.IsNull()) return -2;
  auto low = DateTimeOnLabels(labelText, minimum);
  auto high = DateTimeOnLabels(labelText, maximum);
  if (!(high->Compare(*low) > 0)) return -3;
  minValue = std::move(low);
  maxValue = std::move(high);
  return 0;
}

// Number and text axes are left to the base scale. For dates, -1 means that the text could not be
// read and -2 that it does not lie below the maximum.
int BGRAxis::SetMinFromText(std::u16string_view text) {
  if (!bgrIsDateTimeType(dataType)) return BGRAxisScale::SetMinFromText(text);
  auto made = std::make_unique<BGRDateTimeValue>(labelText);
  if (made->FromText(text) != 0) return -1;
  if (maxValue && !(maxValue->Compare(*made) > 0)) return -2;
  minValue = std::move(made);
  return 0;
}

// Unlike SetMaxDateTime, this accepts a maximum while no minimum is set.
int BGRAxis::SetMaxFromText(std::u16string_view text) {
  if (!bgrIsDateTimeType(dataType)) return BGRAxisScale::SetMaxFromText(text);
  auto made = std::make_unique<BGRDateTimeValue>(labelText);
  if (made->FromText(text) != 0) return -1;
  if (minValue && !(made->Compare(*minValue) > 0)) return -2;
  maxValue = std::move(made);
  return 0;
}

// `capacity` counts a terminator, so 8 allows at most 7 characters. A text axis or a capacity
// below 1 gives no result, whereas a date bound that is not set gives an empty text.
std::optional<std::u16string> BGRAxis::BoundText(bool ofMax, std::int32_t capacity) const {
  if (capacity < 1) return std::nullopt;
  std::u16string text;
  if (dataType == BGRDataType::Number) {
    text = bgrFormatGeneralNumber(ofMax ? max : min, capacity - 1).value_or(u"");
  } else if (bgrIsDateTimeType(dataType)) {
    BGRValue* bound = (ofMax ? maxValue : minValue).get();
    if (bound != nullptr) text = bound->ToText(capacity);
  } else {
    return std::nullopt;
  }
  if (text.size() > static_cast<std::size_t>(capacity - 1)) text.resize(static_cast<std::size_t>(capacity - 1));
  return text;
}

// Both texts are read and compared before anything is stored, so a failure leaves the axis as it
// was. The result -1 stands for a text axis as well as for an unreadable minimum.
int BGRAxis::SetMinMaxFromText(std::u16string_view minimum, std::u16string_view maximum) {
  std::unique_ptr<BGRValue> low, high;
  if (dataType == BGRDataType::Number) {
    low = std::make_unique<BGRNumberValue>(labelText, 0.0);
    high = std::make_unique<BGRNumberValue>(labelText, 0.0);
  } else if (bgrIsDateTimeType(dataType)) {
    low = std::make_unique<BGRDateTimeValue>(labelText);
    high = std::make_unique<BGRDateTimeValue>(labelText);
  } else {
    return -1;
  }
  if (low->FromText(minimum) != 0) return -1;
  if (high->FromText(maximum) != 0) return -2;
  if (!(high->Compare(*low) > 0)) return -3;
  minValue = std::move(low);
  maxValue = std::move(high);
  // A number axis holds its bounds twice, as values and as the plain numbers that BoundText reads,
  // so both forms are updated together.
  if (dataType == BGRDataType::Number) {
    minValue->GetDouble(min);
    maxValue->GetDouble(max);
  }
  return 0;
}

// Category axes outside scatter graphs take the other path even when their type is Number, because
// their labels come from the category list. A bound that is null or has no numeric form is passed
// on as missing.
int BGRAxis::Scale(const BGRValue* dataMin, const BGRValue* dataMax) {
  if (dataType != BGRDataType::Number || (kind == BGRAxisKind::Category && !graph->IsScatter())) {
    return ScaleNonNumeric(dataMin, dataMax);
  }
  std::optional<double> lo, hi;
  double number = 0;
  if (dataMin && dataMin->GetDouble(number) == 0) lo = number;
  if (dataMax && dataMax->GetDouble(number) == 0) hi = number;
  ScaleNumbers(lo, hi);
  return 0;
}

int BGRAxis::ScaleNonNumeric(const BGRValue* dataMin, const BGRValue* dataMax) {
  // Automatic scaling needs both data values, even for the series and category axes that do not
  // use them below. Without them the result is 1 and the old bounds stay, because the test comes
  // before the reset.
  if (autoScale != 0) {
    if (!dataMin || !dataMax) return 1;
    minValue.reset();
    maxValue.reset();
  }
  // Only the first key is stored, as the starting value of the label walk; NextLabel finds the
  // later ones by position.
  if (kind == BGRAxisKind::Series) {
    const BGRSeries* first = graph->SeriesCount() > 0 ? graph->Series(1) : nullptr;
    if (!first) return -2;
    if (!first->key) return -3;
    minValue = CloneOnText(*first->key, labelText);
    return 0;
  }
  if (kind == BGRAxisKind::Category && !graph->IsScatter()) {
    if (!graph->categories) return -3;
    const BGRValue* key = graph->categories->At(1);
    if (!key) return -4;
    minValue = CloneOnText(*key, labelText);
    if (bgrIsDateTimeType(dataType)) ScaleDateCategories();
    return 0;
  }
  // This cannot loop. Category axes outside scatter graphs have returned above, so Scale takes its
  // numeric branch for what is left.
  if (dataType == BGRDataType::Number) return Scale(dataMin, dataMax);
  if (bgrIsDateTimeType(dataType)) return ScaleDateTime(dataMin, dataMax);
  return -1;
}

// Dates and times of a category axis stand where their values fall between the first and the last category, labels
// and data alike; the step unit is the one that a date scale over that span would walk in. The bounds stay at the
// two categories, so that the first and the last stand on the axis ends. A single category has no span and keeps
// the even placement.
void BGRAxis::ScaleDateCategories() {
  // The old maximum goes first, so that each early return leaves the axis without a span.
  maxValue.reset();
  const BGRValue* last = graph->categories->At(graph->categories->Count());
  // Equal or descending ends, or ends of different types, give no span to place dates in.
  if (!last || last->DataType() != minValue->DataType() || last->Compare(*minValue) <= 0) return;
  runtime::DateTime low, high;
  minValue->GetDateTime(low);
  last->GetDateTime(high);
  // Called for the step it works out. Whatever it does to `low` and `high` is dropped, and the
  // maximum is taken from the last category itself.
  ScaleDateTimeBounds(low, high);
  maxValue = CloneOnText(*last, labelText);
}

// Bounds set by hand are used only when both exist and automatic scaling is off; otherwise they
// are made from the data. Returns 1 when that data is missing.
int BGRAxis::ScaleDateTime(const BGRValue* dataMin, const BGRValue* dataMax) {
  if (autoScale != 0 || !minValue || !maxValue) {
    if (!dataMin || !dataMax) return 1;
    runtime::DateTime low, high;
    dataMin->GetDateTime(low);
    dataMax->GetDateTime(high);
    // The scale starts at midnight of the first day: data from 14:30 to 18:00 gives a lower bound
    // of 00:00, while the upper one keeps its time.
    if (dataType == BGRDataType::DateTime || dataType == BGRDataType::Time) {
      low.hour = low.minute = low.second = 0;
      low.microseconds = 0;
    }
    minValue = std::make_unique<BGRDateTimeValue>(labelText, &low);
    maxValue = std::make_unique<BGRDateTimeValue>(labelText, &high);
  }
  runtime::DateTime low, high;
  minValue->GetDateTime(low);
  maxValue->GetDateTime(high);
  ScaleDateTimeBounds(low, high);
  // The bounds are written back, since the scaling takes them as its working values and may have
  // moved them.
  minValue->SetDateTime(low);
  maxValue->SetDateTime(high);
  return 0;
}

// Values with a numeric form are placed on the number scale and the others between the date
// bounds. A missing value or bound falls back to `start`, so the caller cannot tell that case from
// a value at the minimum.
std::int32_t BGRAxis::DateTimeToPosition(std::int32_t start, std::int32_t end, const BGRValue* value) const {
  if (!value) return start;
  double number = 0;
  if (value->GetDouble(number) == 0) return ValueToPosition(start, end, number);
  if (!minValue || !maxValue) return start;
  runtime::DateTime low, high, at;
  minValue->GetDateTime(low);
  maxValue->GetDateTime(high);
  value->GetDateTime(at);
  return BGRAxisScale::DateTimeToPosition(start, end, low, high, at);
}

// The label walk.

std::uint32_t BGRAxis::WalkLimit() const {
  // Caps the number of steps in a walk, so that a tiny step cannot keep it going endlessly. A
  // graph of 640 by 480 allows 1120; negative sizes count as 0.
  return static_cast<std::uint32_t>(std::max(graph->width, 0) + std::max(graph->height, 0));
}

// The raw value goes into the anchor's row and the computed field is read back, so the label shows
// the result of the display expression. When the read fails, currentLabel is empty and the next
// step of the walk is refused too.
int BGRAxis::ReadLabel(BGRExpressionAnchor& anchor) {
  anchor.WriteValue(labelValueColumn, *stepValue);
  currentLabel = anchor.ReadComputed(labelComputeColumn, labelText);
  return currentLabel ? 0 : -1;
}

// Starts or restarts the walk. stepValue holds the raw value that the walk advances, while
// currentLabel holds the computed label; keeping them apart lets an expression change the label
// without disturbing the steps.
int BGRAxis::FirstLabel(BGRExpressionAnchor* anchor) {
  stepValue.reset();
  if (IsNumberAxis()) {
    const std::optional<double> first = FirstNumberLabel();
    if (!first) return -1;
    stepValue = std::make_unique<BGRNumberValue>(labelText, *first);
  } else {
    if (!minValue) return -1;
    stepValue = CloneOnText(*minValue, labelText);
  }
  labelIndex = 1;
  labelsBelow = 0;
  int displayKind = bgr_display_kind::kValueText;
  switch (kind) {
    case BGRAxisKind::Series:
      if (graph->SeriesCount() < 1) return -1;
      displayKind = bgr_display_kind::kSeriesText;
      break;
    case BGRAxisKind::Category:
      if (!graph->IsScatter() && (!graph->categories || graph->categories->Count() < 1)) return -1;
      displayKind = bgr_display_kind::kCategoryText;
      break;
    case BGRAxisKind::Value:
      break;
  }
  labelValueColumn = static_cast<std::uint16_t>(displayKind);  // series 5, category 6, value 7
  if (!anchor) return -2;
  labelComputeColumn = anchor->ComputeColumn(displayKind);
  // The row is filled for the first series or category before ReadLabel, so that an expression
  // using its other columns sees matching facts.
  if (kind == BGRAxisKind::Series) anchor->SetSeries(1);
  if (kind == BGRAxisKind::Category && !graph->IsScatter()) anchor->SetCategory(1);
  return ReadLabel(*anchor);
}

// Needs a successful FirstLabel. Series and categories advance by position, dates by calendar
// units and numbers by the scale's own step. The result -1 also marks the normal end of the walk.
int BGRAxis::NextLabel(BGRExpressionAnchor* anchor) {
  if (!currentLabel || !stepValue) return -1;
  if (!anchor) return -2;
  ++labelIndex;
  if (kind == BGRAxisKind::Series) {
    const BGRSeries* series = graph->Series(static_cast<std::int32_t>(labelIndex));
    if (!series || !series->key || !series->key->GetText()) return -1;
    anchor->SetSeries(static_cast<std::int32_t>(labelIndex));
    stepValue->FromText(*series->key->GetText());
  } else if (kind == BGRAxisKind::Category && !graph->IsScatter()) {
    const BGRValue* key = graph->categories ? graph->categories->At(static_cast<std::int32_t>(labelIndex)) : nullptr;
    if (!key) return -1;
    anchor->SetCategory(static_cast<std::int32_t>(labelIndex));
    // When the existing value cannot take over the key, a new one is made on the label text.
    if (stepValue->Assign(*key) != 0) stepValue = CloneOnText(*key, labelText);
  } else if (bgrIsDateTimeType(dataType)) {
    if (labelIndex > WalkLimit()) return -1;
    runtime::DateTime* record = stepValue->DateTimeRecord();
    if (!record) return -1;
    // Rounds the step to whole units: 2.6 becomes 3.
    const auto n = static_cast<std::int32_t>(majorStep + 0.5);
    // A result of -1 ends the walk only for a unit outside Years to Microseconds. Within that
    // range the maximum and the walk limit decide where it stops.
    if (bgrAddUnits(*record, stepUnit, n) == -1 &&
        (stepUnit < BGRRoundUnit::Years || stepUnit > BGRRoundUnit::Microseconds))
      return -1;
    stepValue->SetDateTime(*record);
    // A label exactly on the maximum is still shown.
    if (maxValue && stepValue->Compare(*maxValue) > 0) return -1;
  } else {
    if (labelIndex > WalkLimit()) return -1;
    double current = 0;
    stepValue->GetDouble(current);
    const std::optional<double> next = NextNumberLabel(current);
    if (!next) return -1;
    stepValue->SetDouble(*next);
  }
  return ReadLabel(*anchor);
}

// Steps down from the current raw value, so it is called after FirstLabel to get the labels below
// the first one. It exists only for number axes. -1 is the end of the walk, while -2 to -5 mean
// that it cannot be walked this way.
int BGRAxis::PreviousLabel(BGRExpressionAnchor* anchor) {
  if (!currentLabel || !stepValue) return -2;
  if (dataType != BGRDataType::Number) return -3;
  if (kind == BGRAxisKind::Category && !graph->IsScatter()) return -4;
  if (!anchor) return -5;
  // Downward steps have a counter of their own, so they do not use up the allowance of the upward
  // walk.
  if (++labelsBelow > WalkLimit()) return -1;
  double current = 0;
  stepValue->GetDouble(current);
  const std::optional<double> previous = PreviousNumberLabel(current);
  if (!previous) return -1;
  stepValue->SetDouble(*previous);
  return ReadLabel(*anchor);
}

namespace {

// The caller gets a clone, because the next step replaces currentLabel. On failure `label` keeps
// what it held.
int HandOut(int result, const std::unique_ptr<BGRValue>& current, std::unique_ptr<BGRValue>& label) {
  if (result == 0) label = current->Clone();
  return result;
}

}  // namespace

int BGRAxis::GetFirstLabel(BGRExpressionAnchor* anchor, std::unique_ptr<BGRValue>& label) {
  // currentLabel is passed by reference, so HandOut sees the label that FirstLabel has just made,
  // whatever the order in which the arguments are evaluated.
  return HandOut(FirstLabel(anchor), currentLabel, label);
}
int BGRAxis::GetNextLabel(BGRExpressionAnchor* anchor, std::unique_ptr<BGRValue>& label) {
  return HandOut(NextLabel(anchor), currentLabel, label);
}
int BGRAxis::GetPreviousLabel(BGRExpressionAnchor* anchor, std::unique_ptr<BGRValue>& label) {
  return HandOut(PreviousLabel(anchor), currentLabel, label);
}

// After this, NextLabel and PreviousLabel refuse to go on until FirstLabel starts a new walk.
void BGRAxis::EndLabels() {
  stepValue.reset();
  currentLabel.reset();
}

// Width and height are maximised separately and may come from different labels: 40 by 12 and 25 by
// 20 give 40 by 20. Returns 1 for an axis without a line; an axis without labels gives 0 and an
// empty size.
int BGRAxis::MeasureLabels(BGRExpressionAnchor* anchor, int& width, int& height) {
  width = 0;
  height = 0;
  if (primaryLine == BGRAxisLine::None) return 1;
  auto measure = [&] {
    int w = 0, h = 0;
    bgrMeasureText(*currentLabel, w, h);
    width = std::max(width, w);
    height = std::max(height, h);
  };
  if (FirstLabel(anchor) != 0) return 0;
  measure();
  while (NextLabel(anchor) == 0) measure();
  // The upward walk has left stepValue at its far end, so the walk is restarted before it goes
  // down from the first label.
  if (FirstLabel(anchor) == 0) {
    while (PreviousLabel(anchor) == 0) measure();
  }
  EndLabels();
  return 0;
}

// Only texts with autosize follow the given height. The title is given its own text before the
// change, while the label text already belongs to this axis alone from construction.
void bgrSetAxisTextHeight(BGRAxis& axis, std::int16_t height) {
  if (axis.title && axis.title->Text().autosize != 0) axis.title->OwnText().font.height = height;
  if (axis.labelText->autosize != 0) axis.labelText->font.height = height;
}

void bgrScaleAxisLabelHeight(BGRAxis& axis, double factor) {
  BGRText& labels = *axis.labelText;
  if (labels.autosize == 0) return;
  // Rounds to the nearest whole height: 12 scaled by 0.8 is 9.6 and becomes 10. The factor applies
  // to the current height, so repeated calls add up.
  labels.font.height = static_cast<std::int16_t>(static_cast<std::int32_t>(labels.font.height * factor + 0.5));
}

// Measures the title as its display expression yields it, not as it is stored, and takes its
// rotation into account. Returns -1 without an anchor or a title, or when the field cannot be
// read.
int bgrMeasureAxisTitle(BGRAxis& axis, BGRExpressionAnchor* anchor, int& width, int& height) {
  if (!anchor || !axis.title) return -1;
  const int displayKind = axis.kind == BGRAxisKind::Series     ? bgr_display_kind::kSeriesAxisTitle
                          : axis.kind == BGRAxisKind::Category ? bgr_display_kind::kCategoryAxisTitle
                                                               : bgr_display_kind::kValueAxisTitle;
  auto computed = anchor->ReadComputed(anchor->ComputeColumn(displayKind), axis.title->SharedText());
  if (!computed) return -1;
  return bgrMeasureRotatedText(computed->Text(), computed->ToText(1024), width, height);
}

}  // namespace rp
