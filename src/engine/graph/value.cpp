/*
 * Holds, compares, parses and formats the string, number and date-time data of a graph, each value
 * showing itself through a BGRText that it may share with others. The base class manages that
 * sharing by copy on write: changes go through OwnText, which copies a text that is not the
 * value's own or is marked as shared. The derived classes keep the datum and retype the text where
 * its data type must follow theirs. For date-time values UpdateKind does this after the record has
 * been set, since the kind depends on which parts the record has. bgrValueFromText sits on top,
 * trying the parsers in turn and building the first class that fits.
 */
#include "engine/graph/value.h"

#include <cerrno>
#include <cmath>

#include <fmt/format.h>

#include "engine/graph/calendar_step.h"
#include "runtime/format/format_calls.h"
#include "runtime/text/case_mapping.h"
#include "runtime/text/text_basics.h"
#include "runtime/value/number_text.h"

namespace rp {
namespace {

// At most `capacity` - 1 units of `text`.
std::u16string CutToCapacity(std::u16string text, std::int32_t capacity) {
  // The limit leaves out one unit of the capacity: 5 keeps 4 units, while 1, 0 and negative
  // capacities all give an empty text.
  runtime::CutToLimit(text, capacity < 1 ? 0 : capacity - 1);
  return text;
}

template <class T>
int Order(const T& a, const T& b) {
  // Needs only the < operator, so it serves strings and doubles alike. A NaN answers 0 against
  // every number, because both tests fail.
  return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

// A null text is replaced by a fresh one that the value owns, whatever `ownsText` says, so Text()
// can dereference without a test.
BGRValue::BGRValue(std::shared_ptr<BGRText> text, bool ownsText) : text_(std::move(text)), ownsText_(ownsText) {
  if (!text_) {
    text_ = std::make_shared<BGRText>();
    ownsText_ = true;
  }
}

// A copy shares the text; whichever of the two changes its own text first takes a copy of it then.
BGRValue::BGRValue(const BGRValue& source)
    : text_(source.text_), ownsText_(source.ownsText_), textShared_(source.ownsText_) {
  // The source is marked too, which is why the flag is mutable: otherwise it would change the
  // common text under its copy. A text that is not owned needs no mark, as OwnText copies it
  // anyway.
  if (ownsText_) source.textShared_ = true;
}

BGRValue::~BGRValue() = default;

int BGRValue::GetDateTime(runtime::DateTime& out) const {
  out.year = runtime::kNoDate;
  out.hour = runtime::kNoTime;
  return -1;
}

int BGRValue::GetDouble(double& out) const {
  out = 0.0;
  return -1;
}

BGRText& BGRValue::OwnText() {
  // Only this value's flag is cleared. After b is copied from a, b's first change copies the text,
  // and a's first change later does so as well, even if a is by then the last holder. A reference
  // taken from Text() before this call may refer to the old object.
  if (!ownsText_ || textShared_) {
    text_ = std::make_shared<BGRText>(*text_);
    ownsText_ = true;
    textShared_ = false;
  }
  return *text_;
}

int BGRValue::SetDisplayFormat(const std::u16string& format, bool store) {
  return OwnText().SetValueFormat(&format, DataType(), store);
}

const runtime::DisplayFormat* BGRValue::PreparedFormat() const {
  return text_->PreparedFormat();
}

// The typed copy is owned yet marked as shared, so a later format change takes another copy rather
// than altering an object that other values may hold. When the type already matches, ownership
// stays as it was.
void BGRValue::CarryDataType(BGRDataType type) {
  if (text_->dataType == type) return;
  text_ = text_->TypedCopy(type);
  ownsText_ = true;
  textShared_ = true;
}

// String values.

BGRStringValue::BGRStringValue(std::shared_ptr<BGRText> text, std::u16string_view value)
    : BGRValue(std::move(text)), value_(value) {}

std::unique_ptr<BGRStringValue> BGRStringValue::WithOwnText(std::shared_ptr<const BGRDisplayAttributes> attributes,
                                                            std::u16string_view value) {
  // The null text makes the base class create an owned, unshared one, so OwnText hands back that
  // object without copying and the attributes land on it.
  auto result = std::make_unique<BGRStringValue>(nullptr, value);
  result->OwnText().attributes = std::move(attributes);
  return result;
}

BGRStringValue::BGRStringValue(const BGRStringValue& source) : BGRValue(source), value_(source.value_) {
  // The constructor from a text leaves the text's type alone, but a copy retypes it to String.
  // ToText therefore skips the format of a number or date text on the first value, while its copy
  // carries a string format.
  CarryDataType(BGRDataType::String);
}

int BGRStringValue::Compare(const BGRValue& other) const {
  const std::u16string* theirs = other.GetText();
  if (other.DataType() != DataType() || theirs == nullptr) return -1;
  return Order(value_, *theirs);
}

std::u16string BGRStringValue::ToText(std::int32_t capacity, std::int32_t* formatResult) {
  if (formatResult != nullptr) *formatResult = 0;
  // A text that formats numbers or dates (a label expression answering a string on such an axis) has no format for
  // a string: the string stands as it is.
  const bool stringFormat = Text().dataType == BGRDataType::String;
  if (const runtime::DisplayFormat* format = stringFormat ? PreparedFormat() : nullptr) {
    std::u16string text;
    int colour = runtime::shFormatString(text, capacity < 1 ? 0 : capacity - 1, *format, value_, 0);
    if (formatResult != nullptr) *formatResult = colour;
    return text;
  }
  return CutToCapacity(value_, capacity);
}

int BGRStringValue::FromText(std::u16string_view text) {
  value_ = text;
  return 0;
}

int BGRStringValue::Assign(const BGRValue& other) {
  const std::u16string* text = other.GetText();
  if (other.DataType() != BGRDataType::String || text == nullptr) return -1;
  value_ = *text;
  return 0;
}

std::unique_ptr<BGRValue> BGRStringValue::Clone() const {
  return std::make_unique<BGRStringValue>(*this);
}

// Number values.

BGRNumberValue::BGRNumberValue(std::shared_ptr<BGRText> text, double value) : BGRValue(std::move(text)), value_(value) {
  CarryDataType(BGRDataType::Number);
}

BGRNumberValue::BGRNumberValue(const BGRNumberValue& source) : BGRValue(source), value_(source.value_) {
  CarryDataType(BGRDataType::Number);
}

int BGRNumberValue::Compare(const BGRValue& other) const {
  double theirs = 0;
  if (other.DataType() != DataType() || other.GetDouble(theirs) != 0) return -1;
  return Order(value_, theirs);
}

// Without a format, halves go up towards positive infinity: 2.5 becomes "3" and -2.5 becomes "-2".
std::u16string BGRNumberValue::ToText(std::int32_t capacity, std::int32_t* formatResult) {
  if (formatResult != nullptr) *formatResult = 0;
  if (const runtime::DisplayFormat* format = PreparedFormat()) {
    std::u16string text;
    int colour = runtime::shFormatNumber(text, capacity < 1 ? 0 : capacity - 1, *format, value_, 0);
    if (formatResult != nullptr) *formatResult = colour;
    return text;
  }
  // Without a format the number is rounded half up to a whole number, whatever its size.
  return CutToCapacity(runtime::shWiden(fmt::format("{:.0f}", std::floor(value_ + 0.5) + 0.0)), capacity);
}

// The value changes only on success. Leftover characters are tested before the range, so a number
// too large with letters after it answers -2, not -3.
int BGRNumberValue::FromText(std::u16string_view text) {
  const char16_t* end = nullptr;
  int savedErrno = errno;
  // A successful conversion need not reset errno, so a stale ERANGE would look like an overflow.
  // The caller's errno is put back afterwards.
  errno = 0;
  double number = runtime::shStrToDouble(text, &end);
  // ERANGE can also report a number too small to represent; asking for infinity as well lets such
  // a result through.
  bool overflow = errno == ERANGE && std::isinf(number);
  errno = savedErrno;
  if (end == nullptr) return -1;
  if (end != text.data() + text.size()) return -2;
  if (overflow) return -3;
  value_ = number;
  return 0;
}

int BGRNumberValue::Assign(const BGRValue& other) {
  double number = 0;
  if (other.DataType() != BGRDataType::Number || other.GetDouble(number) != 0) return -1;
  value_ = number;
  return 0;
}

std::unique_ptr<BGRValue> BGRNumberValue::Clone() const {
  return std::make_unique<BGRNumberValue>(*this);
}

int BGRNumberValue::SetDouble(double value) {
  value_ = value;
  return 0;
}

int BGRNumberValue::GetDouble(double& out) const {
  out = value_;
  return 0;
}

// Date-time values.

BGRDateTimeValue::BGRDateTimeValue(std::shared_ptr<BGRText> text, const runtime::DateTime* value)
    : BGRValue(std::move(text)) {
  // A text already formatting dates or times keeps its format: the kind below only retypes it.
  if (!bgrIsDateTimeType(Text().dataType)) CarryDataType(BGRDataType::DateTime);
  // A null `value` keeps the default record. Either way the record must be in place before
  // UpdateKind reads it.
  if (value != nullptr) value_ = *value;
  UpdateKind();
}

BGRDateTimeValue::BGRDateTimeValue(const BGRDateTimeValue& source)
    : BGRValue(source), value_(source.value_), kind_(source.kind_) {
  // The copied kind can lag behind the record when that was edited through DateTimeRecord(), so
  // UpdateKind derives it again from the copied record.
  CarryDataType(kind_);
  UpdateKind();
}

int BGRDateTimeValue::Compare(const BGRValue& other) const {
  // The kinds must match exactly: a Date against a DateTime answers -1, although Assign accepts
  // any date-time kind.
  if (other.DataType() != DataType()) return -1;
  runtime::DateTime theirs;
  if (other.GetDateTime(theirs) != 0) return -1;
  return bgrCompareDateTime(value_, theirs);
}

std::u16string BGRDateTimeValue::ToText(std::int32_t capacity, std::int32_t* formatResult) {
  if (formatResult != nullptr) *formatResult = 0;
  if (const runtime::DisplayFormat* format = PreparedFormat()) {
    std::u16string text;
    int colour = runtime::shFormatDateTime(text, capacity < 1 ? 0 : capacity - 1, *format, value_, 0);
    if (formatResult != nullptr) *formatResult = colour;
    return text;
  }
  // Years count from 1900 and months from 0: year 124, month 0, day 5 begins the text with
  // "2024/1/5".
  return CutToCapacity(
      runtime::shWiden(fmt::format("{}/{}/{} {}:{} {}.{}", value_.year + 1900, value_.month + 1, value_.day,
                                   value_.hour, value_.minute, value_.second, value_.microseconds)),
      capacity);
}

int BGRDateTimeValue::FromText(std::u16string_view text) {
  // The old record is gone even when nothing parses; kind and format then stay as they were, since
  // UpdateKind runs only on success.
  value_ = runtime::DateTime::Null();
  runtime::DateTime parsed = runtime::DateTime::Null();
  for (runtime::DateTimeKind kind :
       {runtime::DateTimeKind::Time, runtime::DateTimeKind::Date, runtime::DateTimeKind::DateTime}) {
    // Each attempt starts from a null record, so fields filled by a failed attempt cannot leak
    // into the next one.
    parsed = runtime::DateTime::Null();
    if (runtime::shParseDateTime(parsed, text, kind) == 0) {
      value_ = parsed;
      UpdateKind();
      return 0;
    }
  }
  return -1;
}

int BGRDateTimeValue::Assign(const BGRValue& other) {
  runtime::DateTime record;
  if (!bgrIsDateTimeType(other.DataType()) || other.GetDateTime(record) != 0) return -1;
  value_ = record;
  UpdateKind();
  return 0;
}

std::unique_ptr<BGRValue> BGRDateTimeValue::Clone() const {
  return std::make_unique<BGRDateTimeValue>(*this);
}

int BGRDateTimeValue::SetDateTime(const runtime::DateTime& value) {
  value_ = value;
  UpdateKind();
  return 0;
}

int BGRDateTimeValue::GetDateTime(runtime::DateTime& out) const {
  out = value_;
  return 0;
}

// Must be called after a change through DateTimeRecord() that adds or removes the date or the
// time. A record with both parts, or with neither, counts as DateTime.
void BGRDateTimeValue::UpdateKind() {
  if (value_.HasDate() && !value_.HasTime()) {
    kind_ = BGRDataType::Date;
  } else if (!value_.HasDate() && value_.HasTime()) {
    kind_ = BGRDataType::Time;
  } else {
    kind_ = BGRDataType::DateTime;
  }
  // A general format shows times as "[TIME]" does, and "[TIME]" dates as "[General]" does.
  const std::u16string& format = Text().format;
  // A copy, because `format` refers into the text object that OwnText may replace below. Formats
  // other than the two general ones keep their wording and are only retyped.
  std::u16string wanted = format;
  if (kind_ == BGRDataType::Time && runtime::shEqualsNoCase(format, u"[general]")) wanted = u"[TIME]";
  if (kind_ != BGRDataType::Time && runtime::shEqualsNoCase(format, u"[time]")) wanted = u"[General]";
  // Leaving early keeps the value on its shared text; going on would give it a text object of its
  // own for nothing.
  if (wanted == format && Text().dataType == kind_) return;
  OwnText().SetValueFormat(&wanted, kind_, true);
}

// None of the calendar steps calls UpdateKind, so the kind and the display format stay as they
// were.
void BGRDateTimeValue::AddYears(std::int32_t n) {
  bgrAddYears(value_, n);
}

void BGRDateTimeValue::AddMonths(std::int32_t n) {
  bgrAddMonths(value_, n);
}

void BGRDateTimeValue::AddDays(std::int32_t n) {
  bgrAddDays(value_, n);
}

int BGRDateTimeValue::AddHours(std::int32_t n) {
  return bgrAddHours(value_, n);
}
void BGRDateTimeValue::AddMinutes(std::int32_t n) {
  bgrAddMinutes(value_, n);
}
void BGRDateTimeValue::AddSeconds(std::int32_t n) {
  bgrAddSeconds(value_, n);
}
void BGRDateTimeValue::AddMicroseconds(std::int64_t n) {
  bgrAddMicroseconds(value_, n);
}

std::unique_ptr<BGRValue> bgrValueFromText(std::shared_ptr<BGRText> text, std::u16string_view input,
                                           std::optional<BGRDataType> wantedType) {
  const bool anyType = !wantedType;
  if (anyType || bgrIsDateTimeType(*wantedType)) {
    runtime::DateTime record = runtime::DateTime::Null();
    // The colon test keeps a plain "12" from being tried as a time.
    bool read = input.find(u':') != std::u16string_view::npos &&
                runtime::shParseDateTime(record, input, runtime::DateTimeKind::Time) == 0;
    for (runtime::DateTimeKind kind : {runtime::DateTimeKind::Date, runtime::DateTimeKind::DateTime}) {
      if (read) break;
      record = runtime::DateTime::Null();
      read = runtime::shParseDateTime(record, input, kind) == 0;
    }
    // The class derives its kind from the record, not from `wantedType`: "10:30" read as a time
    // gives a Time value even where Date was wanted.
    if (read) return std::make_unique<BGRDateTimeValue>(std::move(text), &record);
    if (!anyType) return nullptr;
  }
  if (anyType || *wantedType == BGRDataType::Number) {
    // The text is copied, not moved, because the string fallback below still needs it when the
    // number fails.
    auto number = std::make_unique<BGRNumberValue>(text, 0.0);
    // An empty input is no number: it gives null when Number is wanted and an empty string value
    // when any type will do.
    if (!input.empty() && number->FromText(input) == 0) return number;
    if (!anyType) return nullptr;
  }
  return std::make_unique<BGRStringValue>(std::move(text), input);
}

}  // namespace rp
