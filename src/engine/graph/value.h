#pragma once
// Typed values: every datum of a graph (series and category keys, the x and y values of data points, the title,
// axis bounds) is a string, number or date-time value. Each value is shown through a text object whose data type
// and display format decide its text; values share one (a series' values share its label text) until one changes
// its format, which first gives it a copy of its own.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/graph/text.h"
#include "runtime/value/date_time.h"

namespace rp {

class BGRDisplayAttributes;

class BGRValue {
 public:
  explicit BGRValue(std::shared_ptr<BGRText> text, bool ownsText = false);
  BGRValue(const BGRValue& source);
  BGRValue& operator=(const BGRValue&) = delete;
  virtual ~BGRValue();

  // String, Number, or the date-time kind: DateTime, Date or Time.
  virtual BGRDataType DataType() const = 0;
  // -1, 0 or 1. Values of two data types answer -1 both ways.
  virtual int Compare(const BGRValue& other) const = 0;
  // The text form, at most `capacity` - 1 units, through the text object's display format. `formatResult`
  // receives the formatting's colour answer, 0 when no format was used.
  virtual std::u16string ToText(std::int32_t capacity, std::int32_t* formatResult = nullptr) = 0;
  // Parses `text` into the value: 0, or a negative code (number: -1 no number, -2 characters after it, -3 out of
  // range; date-time: -1 neither a time, a date nor both).
  virtual int FromText(std::u16string_view text) = 0;
  // Takes the other value's datum when it is of the same class (date-time values of any kind); else -1.
  virtual int Assign(const BGRValue& other) = 0;
  virtual std::unique_ptr<BGRValue> Clone() const = 0;

  // The operations a class lacks answer -1.
  virtual int SetDateTime(const runtime::DateTime&) { return -1; }
  virtual int SetDouble(double) { return -1; }
  // The value's own record, or null.
  virtual runtime::DateTime* DateTimeRecord() { return nullptr; }
  // Copies the record out; other classes write "no date, no time" and answer -1.
  virtual int GetDateTime(runtime::DateTime& out) const;
  // The number; other classes write 0.0 and answer -1.
  virtual int GetDouble(double& out) const;
  // The text of a string value, else null.
  virtual const std::u16string* GetText() const { return nullptr; }

  BGRText& Text() const { return *text_; }
  const std::shared_ptr<BGRText>& SharedText() const { return text_; }
  bool OwnsText() const { return ownsText_; }
  // Gives the value a text object of its own (a copy of the shared one) and answers it.
  BGRText& OwnText();
  // Sets the display format with the value's data type, on a text object of its own.
  int SetDisplayFormat(const std::u16string& format, bool store);

 protected:
  // The prepared format of the text object, or null when none applies.
  const runtime::DisplayFormat* PreparedFormat() const;
  // Makes the text object carry `type`, with the default format, unless it does already.
  void CarryDataType(BGRDataType type);

 private:
  std::shared_ptr<BGRText> text_;
  // The text is this value's own, not its series' or axis'.
  bool ownsText_;
  // The own text is shared with copies of this value or with values of its type on the same text: it is copied
  // before it is changed.
  mutable bool textShared_ = false;
};

class BGRStringValue final : public BGRValue {
 public:
  BGRStringValue(std::shared_ptr<BGRText> text, std::u16string_view value);
  // A string value with a text object of its own made on `attributes`.
  static std::unique_ptr<BGRStringValue> WithOwnText(std::shared_ptr<const BGRDisplayAttributes> attributes,
                                                     std::u16string_view value);
  BGRStringValue(const BGRStringValue& source);

  BGRDataType DataType() const override { return BGRDataType::String; }
  int Compare(const BGRValue& other) const override;
  std::u16string ToText(std::int32_t capacity, std::int32_t* formatResult = nullptr) override;
  int FromText(std::u16string_view text) override;
  int Assign(const BGRValue& other) override;
  std::unique_ptr<BGRValue> Clone() const override;
  const std::u16string* GetText() const override { return &value_; }
  const std::u16string& Value() const { return value_; }

 private:
  std::u16string value_;
};

class BGRNumberValue final : public BGRValue {
 public:
  // A text object whose data type is not number is first copied and given the default format as a number.
  BGRNumberValue(std::shared_ptr<BGRText> text, double value);
  BGRNumberValue(const BGRNumberValue& source);

  BGRDataType DataType() const override { return BGRDataType::Number; }
  int Compare(const BGRValue& other) const override;
  std::u16string ToText(std::int32_t capacity, std::int32_t* formatResult = nullptr) override;
  int FromText(std::u16string_view text) override;
  int Assign(const BGRValue& other) override;
  std::unique_ptr<BGRValue> Clone() const override;
  int SetDouble(double value) override;
  int GetDouble(double& out) const override;
  double Value() const { return value_; }

 private:
  double value_;
};

class BGRDateTimeValue final : public BGRValue {
 public:
  BGRDateTimeValue(std::shared_ptr<BGRText> text, const runtime::DateTime* value = nullptr);
  BGRDateTimeValue(const BGRDateTimeValue& source);

  BGRDataType DataType() const override { return kind_; }
  int Compare(const BGRValue& other) const override;
  std::u16string ToText(std::int32_t capacity, std::int32_t* formatResult = nullptr) override;
  int FromText(std::u16string_view text) override;
  int Assign(const BGRValue& other) override;
  std::unique_ptr<BGRValue> Clone() const override;
  int SetDateTime(const runtime::DateTime& value) override;
  int SetDouble(double) override { return 0; }
  runtime::DateTime* DateTimeRecord() override { return &value_; }
  int GetDateTime(runtime::DateTime& out) const override;
  const runtime::DateTime& Value() const { return value_; }

  // Derives the kind from the record (date only Date, time only Time, else DateTime) and fits the display format
  // to it.
  void UpdateKind();

  // Calendar steps by N >= 0, in place. Months keep the day; hours of a time-only value may reach 128, beyond
  // which AddHours refuses (-1) and changes nothing. The finer steps drop a carry that the hours refuse.
  void AddYears(std::int32_t n);
  void AddMonths(std::int32_t n);
  void AddDays(std::int32_t n);
  int AddHours(std::int32_t n);
  void AddMinutes(std::int32_t n);
  void AddSeconds(std::int32_t n);
  void AddMicroseconds(std::int64_t n);

 private:
  runtime::DateTime value_{};
  BGRDataType kind_ = BGRDataType::DateTime;
};

// 1 when `value` sorts before / after / not after `other`.
inline bool bgrValueLess(const BGRValue& value, const BGRValue& other) {
  return value.Compare(other) < 0;
}
inline bool bgrValueGreater(const BGRValue& value, const BGRValue& other) {
  return value.Compare(other) > 0;
}

// A value read from text, for the data import: without a wanted type it takes a time (a text with ":"), a date, a
// date-time, a number or else a string, in that order; a date-time kind only the date-time forms, Number only a
// number, String a string. Null when the wanted kind cannot be read.
std::unique_ptr<BGRValue> bgrValueFromText(std::shared_ptr<BGRText> text, std::u16string_view input,
                                           std::optional<BGRDataType> wantedType);

}  // namespace rp
