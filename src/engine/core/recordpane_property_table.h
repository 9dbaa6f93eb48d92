#pragma once
// The presentation's own properties ("recordpane." paths and the words of the "recordpane(" clause), one row each:
// the keyword, the field it is kept in, its kind, how a crosstab's definition copy shares it, and what a change
// of it sets off. The clause reader, the written clause, describe and modify all walk these rows; what a row
// cannot say is a named rule of recordpane_property_rules.h that the row points to.

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/answer.h"
#include "engine/core/instance.h"
#include "engine/core/keyword_table.h"
#include "engine/core/label_settings.h"
#include "engine/core/rich_text_settings.h"

namespace rp {

class RPRecordpane;
struct RPCompileContext;
struct RPModifyContext;
struct RPSyntaxOutput;
struct RPTableRecord;

// Where the properties are kept: the instance's own fields, or, while a clause is read, the clause's settings,
// which the instance takes once the clause is complete. A part that does not exist is null.
struct RPPropertyParts {
  RPInstance* instance = nullptr;  // the rest of the instance; null while a clause is read
  RPBackgroundRecord* background = nullptr;
  RPPrintSettings* print = nullptr;
  RPLabelSettings* label = nullptr;
  RPRichTextSettings* richText = nullptr;
  RPTableRecord* table = nullptr;
  FlagWord<State>* state = nullptr;
  FlagWord<State2>* state2 = nullptr;
  FlagWord<State3>* state3 = nullptr;
  std::int32_t* timerInterval = nullptr;
  std::int32_t* rowsPerDetail = nullptr;
  std::int16_t* gridLines = nullptr;
  std::int16_t* fontBias = nullptr;
  std::int16_t* rowResize = nullptr;
  std::uint32_t* gridColour = nullptr;
  Units* units = nullptr;
  PresentationStyle* style = nullptr;
  std::u16string* messageTitle = nullptr;
};

// The parts of a live instance (its label and rich-text settings only while it has them).
RPPropertyParts rpPropertyPartsOf(RPInstance& instance);

// Everything the "recordpane(" clause sets, held apart from the instance until the clause is complete.
struct RPRecordpaneClauseSettings {
  RPBackgroundRecord background;
  RPPrintSettings print;
  RPLabelSettings label;
  RPRichTextSettings richText;
  std::int32_t timerInterval = 0;
  std::int32_t rowsPerDetail = 1;
  std::uint32_t gridColour = 0xFFFFFFFF;
  std::int16_t gridLines = 0, fontBias = 0, rowResize = 0;
  Units units = Units::Engine;
  PresentationStyle style = PresentationStyle::Tabular;
  std::optional<bool> selectedMouse;
  std::u16string messageTitle;
  std::optional<std::u16string> pointer, oleClientClass, oleClientName, initialFile;
  FlagWord<State> state;
  FlagWord<State2> state2;
  FlagWord<State3> state3;
  // Every flag the clause reads at its default.
  RPRecordpaneClauseSettings();
  RPPropertyParts Parts();
};

// What a property's field holds, and so how describe answers it and modify and the clause read it.
enum class RPPropertyKind : std::uint8_t {
  None,    // no field of its own: the row's rules do everything
  Number,  // a whole number (16 or 32 bits, a colour or a code)
  YesNo,   // a flag
  Text,
};

// How describe answers a text.
enum class RPShownText : std::uint8_t {
  AsIs,
  AsIsOrUnknown,     // "?" for an empty text
  Escaped,           // with the escapes of written syntax
  EscapedOrUnknown,  // escaped, "?" for an empty text
};

// How a modify reads the value of a field.
enum class RPModifyValue : std::uint8_t {
  Required,  // a missing or unreadable value fails the item
  Optional,  // a missing value changes nothing and is no error
  Refused,   // a modify of it fails
};

// Where a crosstab's own property changes while its definition copy takes the request: in the copy alone, in
// both (the copy is what the crosstab is remade from, the crosstab is what is shown and printed), or in the
// crosstab alone (what it shows now: its scrolling, its preview and its selected cells).
enum class RPCrosstabShare : std::uint8_t { CopyOnly, Both, CrosstabOnly };

// What a modify of the property sets off, before its value is read.
enum class RPAfterChange : std::uint8_t {
  None,
  Relayout,        // the bands are laid out again
  HandledInPlace,  // a crosstab's data need not be made again
  LabelRelayout,   // the label settings are made when missing, and the label layout runs again
};

// How the clause reads the property.
enum class RPClauseValue : std::uint8_t {
  None,   // not a word of the clause: describe and modify only
  Field,  // read into the field (a number within the clause range)
  Skip,   // a yes/no that is read and kept nowhere
};

// When the written clause holds the property.
enum class RPWritten : std::uint8_t {
  Never,
  Always,
  WhenYes,      // a flag, written as "yes" when set
  WhenNo,       // a flag, written as "no" when clear
  WhenNonZero,  // a number other than 0
  WhenText,     // a text that is not empty, quoted and followed by a blank
  ByRule,       // the row's write rule writes it
};

// Which presentations write the property.
enum class RPWrittenFor : std::uint8_t {
  All,
  GridStyles,
  LabelStyle,
  RichTextStyle,  // the rich-text style, while it has its settings
  PrintColumns,   // printing in more than one column
};

// What syntax generation's "recordpane" option group sets from the property's word (engine/generate/): its own
// option of the same name, or nothing (the word is no option of the group). DisplayOnly stands for both words of
// the rich-text read-only flag; Ignored for the rich-text words that the group reads and keeps nowhere.
enum class RPGenerationOption : std::uint8_t {
  None,
  Colour,
  Processing,
  RowsPerDetail,
  Units,
  TimerInterval,
  RowResize,
  MessageTitle,
  PrintMarginLeft,
  PrintMarginRight,
  PrintMarginTop,
  PrintMarginBottom,
  PrintPreviewButtons,
  CrosstabDynamic,
  LabelName,
  LabelWidth,
  LabelHeight,
  LabelRows,
  LabelRowsSpacing,
  LabelColumns,
  LabelColumnsSpacing,
  LabelEllipseHeight,
  LabelEllipseWidth,
  LabelTopDown,
  LabelSheet,
  LabelShape,
  // The rich-text flags, in the order of the generation options that keep them.
  RichTextHeaderFooter,
  RichTextWordWrap,
  RichTextPopMenu,
  RichTextPictureFrame,
  RichTextInputFieldsVisible,
  RichTextInputFieldNamesVisible,
  RichTextReturnsVisible,
  RichTextRulerBar,
  RichTextSpacesVisible,
  RichTextTabBar,
  RichTextTabsVisible,
  RichTextToolBar,
  RichTextDisplayOnly,
  RichTextIgnored,
  RichTextBackColour,
  RichTextInputFieldBackColour,
  RichTextInitialFile,
};

struct RPValueRange {
  std::int32_t low = std::numeric_limits<std::int32_t>::min();
  std::int32_t high = std::numeric_limits<std::int32_t>::max();
  constexpr bool Holds(std::int32_t value) const { return value >= low && value <= high; }
};

struct RPRecordpaneProperty;

// The rules of the special cases.
using RPDescribeRule = RPAnswer (*)(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
using RPModifyRule = RPAnswer (*)(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
// False on a bad value.
using RPReadRule = bool (*)(RPCompileContext& context, RPRecordpaneClauseSettings& settings);
using RPWriteRule = void (*)(RPSyntaxOutput& output, const RPInstance& instance, const RPPropertyParts& parts);

struct RPRecordpaneProperty {
  std::u16string_view keyword;
  bool listed = true;  // offered in the attribute-name listing
  RPPropertyKind kind = RPPropertyKind::None;
  // The field: a number or flag (get and set), or a text. Null when the part that holds it does not exist.
  std::int32_t (*get)(const RPPropertyParts& parts) = nullptr;
  void (*set)(RPPropertyParts& parts, std::int32_t value) = nullptr;
  std::u16string* (*text)(const RPPropertyParts& parts) = nullptr;
  // A number's stored form of any value read (and so of what is answered and written), when not the value.
  std::int32_t (*normal)(std::int32_t value) = nullptr;
  // Which one of a family of properties that share a rule (an axis, a kind of page).
  std::int8_t variant = 0;

  // Describe.
  RPShownText shown = RPShownText::AsIs;
  bool notDescribed = false;        // the field is not answered
  bool answeredByCrosstab = false;  // the crosstab answers it while its definition copy answers the rest
  RPDescribeRule describe = nullptr;

  // Modify.
  RPModifyValue modifyValue = RPModifyValue::Required;
  RPValueRange modifyRange;  // a number outside is ignored
  RPCrosstabShare share = RPCrosstabShare::CopyOnly;
  RPAfterChange after = RPAfterChange::None;
  RPModifyRule modify = nullptr;

  // The clause.
  RPClauseValue clause = RPClauseValue::None;
  RPValueRange clauseRange;    // a number outside fails the clause
  bool clauseDefault = false;  // a flag that is set until the clause says otherwise
  RPReadRule read = nullptr;

  // The written clause.
  RPWritten write = RPWritten::Never;
  RPWrittenFor writtenFor = RPWrittenFor::All;
  bool writtenOfPrinting = false;  // of the crosstab whose definition copy is written, which is what prints
  RPWriteRule writeRule = nullptr;

  // Syntax generation.
  RPGenerationOption generation = RPGenerationOption::None;
};

// Every row, in the order of the written clause.
std::span<const RPRecordpaneProperty> rpRecordpaneProperties();
// The row of a keyword (in any case), or null.
const RPRecordpaneProperty* rpFindRecordpaneProperty(std::u16string_view keyword);
// The keywords, for the attribute-name listing.
std::span<const RPKeywordEntry> rpRecordpaneKeywords();

}  // namespace rp
