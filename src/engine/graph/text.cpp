// The text object of a graph: its defaults, display formats, rotation, and the expansion of escapes in its text.

#include "engine/graph/text.h"

#include "engine/control/engine_startup.h"
#include "runtime/format/format_calls.h"
#include "runtime/settings/settings.h"
#include "runtime/text/string_table.h"
#include "runtime/text/text_basics.h"

namespace rp {

namespace {

// Keeps one set of text defaults for the program, prepares display formats per data type, and
// turns tilde escapes into characters. The defaults are built on first request, and a new text
// object copies them, so later changes to them do not reach it. A text holds its format as a
// string beside a prepared form that is dropped when the type or string changes and made again on
// demand. TypedCopy builds on the same path to share one prepared text among many values. Line
// counting runs on the expanded text.
constexpr std::size_t kDefaultTextLength = 31;

struct TextDefaults {
  bool made = false;
  BGRLogFont font;
  std::u16string formatText;
};

TextDefaults& Defaults() {
  static TextDefaults defaults;
  return defaults;
}

std::u16string Cut(std::u16string_view text, std::size_t length) {
  return std::u16string(text.substr(0, std::min(text.size(), length)));
}

}  // namespace

// A forced call starts from a fresh BGRLogFont, so a height set through the reference from
// bgrGetDefaultFont is lost, while that reference itself stays valid.
void bgrInitDefaultFont(bool force) {
  TextDefaults& defaults = Defaults();
  if (defaults.made && !force) return;
  defaults.font = BGRLogFont{};
  const std::u16string loaded(runtime::StringTableText(runtime::string_id::kTahoma).value_or(u""));
  // The string table's face name is passed as the fallback for the setting, and the result is cut
  // to 31 units to fit kFaceNameLength with its terminator.
  defaults.font.faceName = Cut(runtime::shReadProfileString(u"Graph", u"FontName", loaded), kDefaultTextLength);
  defaults.formatText =
      Cut(runtime::StringTableText(runtime::string_id::kGeneral5191).value_or(u"[General]"), kDefaultTextLength);
  defaults.made = true;
}

BGRLogFont& bgrGetDefaultFont() {
  bgrInitDefaultFont();
  return Defaults().font;
}

const std::u16string& bgrGetDefaultFormatText() {
  bgrInitDefaultFont();
  return Defaults().formatText;
}

std::uint32_t bgrGetDefaultAutosize() {
  bgrInitDefaultFont();
  return 1;
}

std::optional<runtime::DisplayFormat> bgrPrepareFormat(std::u16string_view text, BGRDataType dataType) {
  runtime::DisplayFormat prepared;
  // Starting as invalid makes a data type outside the enumeration, which no case handles, come out
  // as nullopt.
  int result = runtime::kFormatInvalid;
  switch (dataType) {
    case BGRDataType::String:
      result = runtime::shPrepareStringFormat(prepared, text);
      break;
    case BGRDataType::Number:
      result = runtime::shPrepareNumberFormat(prepared, text);
      break;
    case BGRDataType::DateTime:
    case BGRDataType::Date:
    case BGRDataType::Time:
      result = runtime::shPrepareDateFormat(prepared, text);
      break;
  }
  if (result != runtime::kFormatPrepared) return std::nullopt;
  return prepared;
}

BGRText::BGRText(std::shared_ptr<const BGRDisplayAttributes> group)
    : autosize(bgrGetDefaultAutosize()),
      font(bgrGetDefaultFont()),
      format(bgrGetDefaultFormatText()),
      attributes(std::move(group)) {}

BGRText::BGRText(const BGRText& other) = default;
BGRText& BGRText::operator=(const BGRText& other) = default;
BGRText::~BGRText() = default;

bool BGRText::SameLook(const BGRText& copy) const {
  return alignment == copy.alignment && verticalAnchoring == copy.verticalAnchoring && autosize == copy.autosize &&
         font == copy.font && displayExpression == copy.displayExpression &&
         textColourOverride == copy.textColourOverride && attributes == copy.attributes;
}

std::shared_ptr<BGRText> BGRText::TypedCopy(BGRDataType type) const {
  const std::u16string& defaultFormat = bgrGetDefaultFormatText();
  // The types count from 1, so String uses element 0 and Time (5) uses element 4.
  std::shared_ptr<BGRText>& slot =
      typedCopies_[static_cast<std::size_t>(type) - static_cast<std::size_t>(BGRDataType::String)];
  // The fields are public and can change without notice, so a stored copy is compared again on
  // each call before it is handed out.
  if (slot && slot->dataType == type && slot->format == defaultFormat && SameLook(*slot)) return slot;
  auto copy = std::make_shared<BGRText>(*this);
  // Copying this text also copied its pointers to typed copies; dropping them keeps the new copy
  // from holding its siblings alive.
  for (auto& nested : copy->typedCopies_) nested.reset();
  // Only a copy whose default format could be prepared stands for every value of the type.
  if (copy->SetValueFormat(&defaultFormat, type, true) >= 0 && copy->format == defaultFormat) slot = copy;
  return copy;
}

int BGRText::SetValueFormat(const std::u16string* newFormat, std::optional<BGRDataType> newDataType, bool store) {
  if (newFormat == nullptr) return -1;
  // A prepared form may still be absent when 1 is returned; PreparedFormat makes it when asked.
  if (*newFormat == format && (!newDataType || *newDataType == dataType)) return 1;
  prepared_.reset();
  // The type is assigned before the format is tried, so it stays changed even when the answer is
  // -2.
  if (newDataType) dataType = *newDataType;
  prepared_ = bgrPrepareFormat(*newFormat, dataType);
  if (!prepared_) return -2;
  if (store) format = *newFormat;
  return 0;
}

bool BGRText::CheckFormat(const std::u16string* text, std::optional<BGRDataType> type) const {
  if (text == nullptr) return false;
  return bgrPrepareFormat(*text, type.value_or(dataType)).has_value();
}

// May rewrite `format` itself, dropping the form prepared from the old string. The pointer leads
// into this object and lasts only until the prepared form is next replaced or dropped. A failure
// is not remembered, so the next call tries again.
const runtime::DisplayFormat* BGRText::PreparedFormat() {
  if (format.empty()) format = bgrGetDefaultFormatText();
  if (dataType == BGRDataType::Time && runtime::shEqualsKeyword(format, u"[General]")) {
    format = u"[TIME]";
    prepared_.reset();
  } else if (dataType != BGRDataType::Time && runtime::shEqualsKeyword(format, u"[TIME]")) {
    format = u"[General]";
    prepared_.reset();
  }
  if (!prepared_) prepared_ = bgrPrepareFormat(format, dataType);
  return prepared_ ? &*prepared_ : nullptr;
}

int BGRText::SetDisplayExpression(const std::u16string* text) {
  if (text == nullptr) return -1;
  // Compares addresses, not contents: an equal string held elsewhere is stored again and answers
  // 0.
  if (text == &displayExpression) return 1;
  displayExpression = *text;
  return 0;
}

void BGRText::NormalizeRotation() {
  font.escapement %= 3600;
  // The remainder keeps its sign, so one addition is enough: -4500 becomes -900, then 2700.
  if (font.escapement < 0) font.escapement += 3600;
  font.outPrecision = font.escapement != 0 ? 7 : 0;
}

namespace {

int DigitValue(char16_t c, int base) {
  if (c >= u'0' && c <= u'9' && c - u'0' < base) return c - u'0';
  // Hexadecimal digits above 9 are upper-case letters only.
  if (base == 16 && c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Reads up to `count` digits of `base` from `input` at `at`; the value, and `at` past them.
int ReadDigits(std::u16string_view input, std::size_t& at, int base, int count) {
  int value = 0;
  for (int read = 0; read < count && at < input.size(); ++read) {
    const int digit = DigitValue(input[at], base);
    // The character that stops the reading is left for the caller: "~h4a" gives code 4 followed by
    // a plain "a". With no digit at all the value is 0.
    if (digit < 0) break;
    value = value * base + digit;
    ++at;
  }
  return value;
}

}  // namespace

std::u16string bgrExpandText(std::u16string_view input) {
  std::u16string output;
  output.reserve(input.size());
  std::size_t at = 0;
  while (at < input.size()) {
    const char16_t c = input[at++];
    if (c != u'~' || at == input.size()) {
      // A tilde at the very end has nothing to escape and stays.
      output += c;
      continue;
    }
    const char16_t escape = input[at];
    char16_t produced = escape;
    // `at` still points at the first digit here, so ReadDigits takes it as part of the number; the
    // letter escapes step past their letter first. At most three digits are read, so "~0651" gives
    // "A1", and only the low byte counts: "~300" gives 44.
    if (escape >= u'0' && escape <= u'9') {
      produced = static_cast<char16_t>(ReadDigits(input, at, 10, 3) & 0xFF);
    } else {
      ++at;
      switch (escape) {
        case u'b':
        case u'B':
          produced = 8;
          break;
        case u'f':
        case u'F':
        case u'v':
        case u'V':
          produced = 11;
          break;
        case u'n':
        case u'N':
          produced = 10;
          break;
        case u'r':
        case u'R':
          produced = 13;
          break;
        case u't':
        case u'T':
          produced = 9;
          break;
        case u'h':
        case u'H':
          // Two hexadecimal digits reach 255 at most, so no mask is needed, unlike three octal
          // digits, where "~o777" is 511 and becomes 255.
          produced = static_cast<char16_t>(ReadDigits(input, at, 16, 2));
          break;
        case u'o':
        case u'O':
          produced = static_cast<char16_t>(ReadDigits(input, at, 8, 3) & 0xFF);
          break;
        // Any other character stands for itself, which is how "~~" yields one tilde.
        default:
          break;
      }
    }
    // A character code 0 ends the text, as the terminator it is.
    if (produced == 0) break;
    output += produced;
  }
  return output;
}

// Expanding first lets "~n", "~10" and a literal line feed count alike: "a~nb~10c" has 3 lines. A
// line feed at the end opens one more line, and anything after a zero code is not counted.
int bgrCountTextLines(std::u16string_view input) {
  const std::u16string expanded = bgrExpandText(input);
  int lines = 1;
  for (char16_t c : expanded) {
    if (c == u'\n') ++lines;
  }
  return lines;
}

}  // namespace rp
