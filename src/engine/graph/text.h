#pragma once
// The text object of a graph: the font, colours, alignment, automatic sizing, display format with its data type,
// and the text or expression that one graph text shows (the title, an axis title, axis value labels, the legend,
// pie labels). Typed values carry one as their format.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/format/display_format.h"

struct BGRTextAttributes;

namespace rp {

class BGRDisplayAttributes;

// The data type of graph values and axes. The numbers are the ones a host reads and sets and the exchange records
// carry; the date-time kinds are DateTime, Date and Time.
enum class BGRDataType : std::uint32_t { String = 1, Number = 2, DateTime = 3, Date = 4, Time = 5 };

// The data type a number from outside the engine names: 1 to 5; empty for any other.
constexpr std::optional<BGRDataType> bgrDataTypeOf(std::int64_t code) {
  if (code < static_cast<std::int64_t>(BGRDataType::String) || code > static_cast<std::int64_t>(BGRDataType::Time)) {
    return std::nullopt;
  }
  return static_cast<BGRDataType>(code);
}

// Whether `type` is one of the date-time kinds.
constexpr bool bgrIsDateTimeType(BGRDataType type) {
  return type == BGRDataType::DateTime || type == BGRDataType::Date || type == BGRDataType::Time;
}

// Horizontal alignment of a text object, numbered as the text-attributes record carries it.
enum class BGRAlignment : std::uint32_t { Left = 0, Centre = 1, Right = 2 };
// Vertical anchoring of a text object.
enum class BGRAnchoring : std::uint32_t { Top = 0, Bottom = 1, Baseline = 2 };

// The logical font of a text object, field by field as the text-attributes record carries it.
struct BGRLogFont {
  std::int32_t height = 0;
  std::int32_t width = 0;
  std::int32_t escapement = 0;  // tenths of a degree
  std::int32_t orientation = 0;
  std::int32_t weight = 400;
  std::uint8_t italic = 0;
  std::uint8_t underline = 0;
  std::uint8_t strikeOut = 0;
  std::uint8_t charSet = 0;
  std::uint8_t outPrecision = 3;
  std::uint8_t clipPrecision = 0x30;
  std::uint8_t quality = 2;
  std::uint8_t pitchAndFamily = 0x26;
  std::u16string faceName;  // at most kFaceNameLength - 1 units

  static constexpr int kFaceNameLength = 32;
  friend bool operator==(const BGRLogFont&, const BGRLogFont&) = default;
};

class BGRText {
 public:
  // A text object with the engine-wide defaults, its display attributes a copy of `attributes` (none when null).
  explicit BGRText(std::shared_ptr<const BGRDisplayAttributes> attributes = nullptr);
  BGRText(const BGRText& other);
  BGRText& operator=(const BGRText& other);
  ~BGRText();

  BGRAlignment alignment = BGRAlignment::Left;
  BGRAnchoring verticalAnchoring = BGRAnchoring::Bottom;
  std::uint32_t autosize = 1;
  BGRLogFont font;
  BGRDataType dataType = BGRDataType::String;
  std::u16string format;
  std::u16string displayExpression;
  // Set before a value's text is drawn from the colour its display format names; 0: the foreground colour.
  std::uint32_t textColourOverride = 0;

  // The colours and pattern: borrowed from the group given at construction until changed, then the text's own.
  std::shared_ptr<const BGRDisplayAttributes> attributes;

  // The clicked-object type of a text.
  static constexpr int kClickedObjectType = 50;

  // Sets the display format and, when `newDataType` is given, the data type. Answers -1 for a null format; 1 when
  // neither changes; -2 when the format cannot be prepared for the type (the old format then stays, without a
  // prepared form); 0 when done. The format text is stored only when `store` is set.
  int SetValueFormat(const std::u16string* newFormat, std::optional<BGRDataType> newDataType, bool store);
  // Whether `text` can be prepared as a format of `type` (none: the text's own type).
  bool CheckFormat(const std::u16string* text, std::optional<BGRDataType> type) const;
  // The format prepared for the data type, made on demand: a text without format takes the default format text;
  // "[General]" and "[TIME]" follow a change to or from the time type. Null when it cannot be prepared.
  const runtime::DisplayFormat* PreparedFormat();
  // -1 for null; 1 when it is the same text; 0 stored.
  int SetDisplayExpression(const std::u16string* text);

  // The exchange record of the text: alignment, automatic sizing, the font (height 0 while it sizes itself), the
  // format and expression texts (valid while the text is unchanged), the colours resolved and the pattern.
  void GetDisplayAttributes(::BGRTextAttributes& record) const;
  // Takes a record: an alignment outside 0-2 is 0; the format is set with `newDataType` (none keeps the type); the
  // expression when given; the colours and pattern into a group of the text's own.
  void SetDisplayAttributes(const ::BGRTextAttributes& record, std::optional<BGRDataType> newDataType);

  // Brings the escapement into 0..3599 and sets the output precision to match (7 when rotated, else 0).
  void NormalizeRotation();

  // A text with this one's look that carries `type` with the default format: what a value of that type made on
  // this text formats with. Made once and handed to every such value while this text's look stays as it was, so
  // that a million numbers on one series' text share one prepared format. Callers must copy it before changing it.
  std::shared_ptr<BGRText> TypedCopy(BGRDataType type) const;

 private:
  // Whether `copy` has this text's look: everything but the format and the data type.
  bool SameLook(const BGRText& copy) const;

  std::optional<runtime::DisplayFormat> prepared_;
  // The typed copies, by data type from String on.
  mutable std::shared_ptr<BGRText> typedCopies_[5];
};

// The engine-wide text defaults, made on first use (again when `force` is set): the default font (face from the
// string table, then the "Graph" section's "FontName" setting), the default format text "[General]" and the codes.
void bgrInitDefaultFont(bool force = false);
// The default font. Callers may change its height: text objects made afterwards start with it.
BGRLogFont& bgrGetDefaultFont();
const std::u16string& bgrGetDefaultFormatText();
std::uint32_t bgrGetDefaultAutosize();

// Tilde expansion of a graph text: "~n" a line feed, "~065", "~h41" and "~o101" the letter A, "~~" a tilde, ...
std::u16string bgrExpandText(std::u16string_view input);
// The number of lines of `input` after expansion; 1 for an empty text.
int bgrCountTextLines(std::u16string_view input);

// Degrees to radians, with pi taken as 3.141592.
inline constexpr double kBgrRadiansPerDegree = 0.01745328888888889;

// Prepares a format text for a graph data type; nothing for a text that is not a format of it.
std::optional<runtime::DisplayFormat> bgrPrepareFormat(std::u16string_view text, BGRDataType dataType);

}  // namespace rp
