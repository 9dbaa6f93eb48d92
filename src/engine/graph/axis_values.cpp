// All the settings of an axis at once, as the host's axis-values record carries them.

#include <optional>
#include <string>

#include "engine/graph/axis.h"
#include "engine/graph/graph.h"
#include "engine/graph/value.h"
#include "recordpane/graph.h"

namespace rp {

namespace {

// Copies field by field between the two record types; a field added to both has to be added here
// and in ToHost, or it is dropped on the way.
runtime::DateTime FromHost(const RPDateTime& host) {
  runtime::DateTime record;
  record.microseconds = host.microseconds;
  record.year = host.year;
  record.month = host.month;
  record.day = host.day;
  record.hour = host.hour;
  record.minute = host.minute;
  record.second = host.second;
  return record;
}

RPDateTime ToHost(const runtime::DateTime& record) {
  RPDateTime host{};
  host.microseconds = record.microseconds;
  host.year = record.year;
  host.month = record.month;
  host.day = record.day;
  host.hour = record.hour;
  host.minute = record.minute;
  host.second = record.second;
  return host;
}

}  // namespace

namespace {

// A copy of a text the host hands in, which may point into the axis itself.
std::optional<std::u16string> HostText(const RPChar* text) {
  // Null and empty stay apart: null gives no text, and SetValues then keeps the title's text,
  // while an empty string gives an empty text that is passed on to the title.
  if (text == nullptr) return std::nullopt;
  std::u16string copy;
  for (; *text != 0; ++text) copy += static_cast<char16_t>(*text);
  return copy;
}

// A text-attributes record whose texts point into `format` and `expression`.
::BGRTextAttributes Pointing(const ::BGRTextAttributes& record, const std::optional<std::u16string>& format,
                             const std::optional<std::u16string>& expression) {
  ::BGRTextAttributes copy = record;
  // The record borrows the characters: its pointers hold only while the two strings live, which
  // for the locals of SetValues is until it returns. An absent text becomes a null pointer.
  copy.format = format ? reinterpret_cast<const RPChar*>(format->c_str()) : nullptr;
  copy.displayExpression = expression ? reinterpret_cast<const RPChar*>(expression->c_str()) : nullptr;
  return copy;
}

}  // namespace

// Takes over the record in a fixed order: the texts are copied out, the bounds cleared and,
// without autoscaling, set again, then come the plain settings, and the data type goes in ahead of
// the round-to unit and the label attributes, which depend on it.
void BGRAxis::SetValues(const ::BGRAxisValues& values) {
  // A record read from this axis points into it: its texts are copied before anything changes.
  const std::optional<std::u16string> titleText = HostText(values.title);
  const std::optional<std::u16string> labelFormat = HostText(values.labelAttributes.format);
  const std::optional<std::u16string> labelExpression = HostText(values.labelAttributes.displayExpression);
  const std::optional<std::u16string> titleFormat = HostText(values.titleAttributes.format);
  const std::optional<std::u16string> titleExpression = HostText(values.titleAttributes.displayExpression);
  // Cleared first, so an autoscaled axis, or one whose new bounds are refused, does not keep its
  // former range.
  min = 0;
  max = 0;
  autoScale = values.autoScale;
  // The record's 0 asks for the kind's default type; a number that names no type leaves the type as it is.
  const std::optional<BGRDataType> type = bgrDataTypeOf(values.dataType);
  minValue.reset();
  maxValue.reset();
  if (autoScale == 0) {
    // With the record's type at 0 the kind decides: a value axis counts as a number axis, and so
    // does the category axis of a scatter graph, so values.min and values.max are taken as its
    // bounds.
    const bool numberAxis = kind == BGRAxisKind::Value || (kind == BGRAxisKind::Category && graph->IsScatter());
    if (type == BGRDataType::Number || (values.dataType == 0 && numberAxis)) {
      SetMinMax(values.min, values.max);
    } else if (type && bgrIsDateTimeType(*type)) {
      SetMinMaxDateTime(FromHost(values.minDateTime), FromHost(values.maxDateTime));
    }
  }
  roundTo = values.roundTo;
  labelEveryN = values.labelEveryN;
  majorDivs = values.majorDivs;
  minorDivs = values.minorDivs;
  // The enums share the host's numbers, so a cast is the whole conversion, here and back again in
  // GetValues.
  valueType = static_cast<BGRValueType>(values.valueType);
  scaleType = static_cast<BGRScaleType>(values.scaleType);
  frame = static_cast<BGRAxisLine>(values.frame);
  primaryLine = static_cast<BGRAxisLine>(values.primaryLine);
  secondaryLine = static_cast<BGRAxisLine>(values.secondaryLine);
  majorGridLine = static_cast<BGRAxisLine>(values.majorGridLine);
  minorGridLine = static_cast<BGRAxisLine>(values.minorGridLine);
  dropLines = static_cast<BGRAxisLine>(values.dropLines);
  originLine = static_cast<BGRAxisLine>(values.originLine);
  majorTic = static_cast<BGRTicType>(values.majorTic);
  minorTic = static_cast<BGRTicType>(values.minorTic);
  shadeBackEdge = values.shadeBackEdge;
  if (type || values.dataType == 0) SetDataType(type);
  // Has to follow SetDataType, because the unit is checked against the axis' data type: days (3)
  // fit a date axis and are refused on a time axis.
  SetRoundToUnit(static_cast<BGRRoundUnit>(values.roundToUnit));

  if (titleText) title->FromText(*titleText);
  // Uses dataType as SetDataType has left it, not the record's number, which may be the 0 that
  // asks for a default.
  labelText->SetDisplayAttributes(Pointing(values.labelAttributes, labelFormat, labelExpression), dataType);
  title->OwnText().SetDisplayAttributes(Pointing(values.titleAttributes, titleFormat, titleExpression),
                                        BGRDataType::String);
}

void BGRAxis::GetValues(::BGRAxisValues& values) const {
  values.autoScale = autoScale;
  values.min = 0;
  values.max = 0;
  // The null date stays in the record unless the axis has fixed date/time bounds that can be read,
  // so a reused record shows no leftovers from an earlier call.
  values.minDateTime = ToHost(runtime::DateTime::Null());
  values.maxDateTime = ToHost(runtime::DateTime::Null());
  // Only fixed bounds are reported. On an autoscaled axis min and max may hold what the scaling
  // computed, and the record shows 0 for both.
  if (autoScale == 0) {
    if (dataType == BGRDataType::Number) {
      values.min = min;
      values.max = max;
    } else if (bgrIsDateTimeType(dataType)) {
      runtime::DateTime record;
      // Each bound stands on its own: one that is absent or yields no date/time keeps the null
      // date while the other can still be filled.
      if (minValue && minValue->GetDateTime(record) == 0) values.minDateTime = ToHost(record);
      if (maxValue && maxValue->GetDateTime(record) == 0) values.maxDateTime = ToHost(record);
    }
  }
  values.roundTo = roundTo;
  values.majorDivs = majorDivs;
  values.minorDivs = minorDivs;
  values.valueType = static_cast<std::uint32_t>(valueType);
  values.scaleType = static_cast<std::uint32_t>(scaleType);
  values.frame = static_cast<std::uint32_t>(frame);
  values.primaryLine = static_cast<std::uint32_t>(primaryLine);
  values.secondaryLine = static_cast<std::uint32_t>(secondaryLine);
  values.majorGridLine = static_cast<std::uint32_t>(majorGridLine);
  values.minorGridLine = static_cast<std::uint32_t>(minorGridLine);
  values.dropLines = static_cast<std::uint32_t>(dropLines);
  values.originLine = static_cast<std::uint32_t>(originLine);
  values.majorTic = static_cast<std::uint32_t>(majorTic);
  values.minorTic = static_cast<std::uint32_t>(minorTic);
  values.shadeBackEdge = shadeBackEdge;
  values.dataType = static_cast<std::uint32_t>(dataType);
  values.labelEveryN = labelEveryN;
  values.roundToUnit = static_cast<std::uint32_t>(roundToUnit);
  const std::u16string* text = title ? title->GetText() : nullptr;
  // The host gets a pointer into the title's own string, not a copy, so it holds only until that
  // text changes or goes away. This is why SetValues copies its texts before it touches the axis.
  // Without a title or a text the pointer is null.
  values.title = text ? reinterpret_cast<const RPChar*>(text->c_str()) : nullptr;
  labelText->GetDisplayAttributes(values.labelAttributes);
  // Without a title the record's title attributes stay as the caller passed them in.
  if (title) title->Text().GetDisplayAttributes(values.titleAttributes);
}

}  // namespace rp
