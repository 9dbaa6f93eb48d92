#pragma once
// The column object (kind 1, clause "column"): shows and edits one table column in a band. Besides the attributes
// every gob has it carries the column's edit style: one style code with its option bits in the edit-style word, a
// limit, an input-method mode and the style's own sub-record; and, in any style, an optional ink block.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/gobs/edit_style_options.h"
#include "engine/gobs/gob.h"

namespace rp {

class RPDropDownChildIndex;

// The sub-records of the styles that have one. A sub-record made by a style switch is all zero; the clause gives
// the defaults.
struct RPColumnEditRecord {
  AttrRef format;  // display format, stamped with the column type
  std::int32_t focusRectangle = 0;
};
struct RPColumnCheckBoxRecord {
  std::optional<std::u16string> text, on, off, other;
};
struct RPColumnDdrpRecord {
  std::optional<std::u16string> name, displayColumn, dataColumn;
  std::int32_t percentWidth = 0;
  std::int32_t lines = 0;
  // The child's rows by data-column text, made on the first lookup.
  std::shared_ptr<RPDropDownChildIndex> childIndex;
};
struct RPColumnEditMaskRecord {
  AttrRef mask;
  std::optional<std::u16string> spinRange;
  std::int32_t focusRectangle = 0;
  std::int32_t spinIncrement = 0;
  std::int32_t textColour = 0, titleTextColour = 0, trailingTextColour = 0, backColour = 0, titleBackColour = 0;
  std::int32_t calendarFlags = 0;

  static constexpr std::int32_t kCalendarAlignRight = 0x0001;  // of calendarFlags
  // The calendar's colours a clause gives (stored colour values: the window text, the window colour and the
  // system colours 13, 14 and 17); a colour that differs from its default is written.
  static constexpr std::int32_t kDefaultTextColour = 0x02000000, kDefaultBackColour = 0x40000000,
                                kDefaultTitleTextColour = 0x0800000E, kDefaultTitleBackColour = 0x0800000D,
                                kDefaultTrailingTextColour = 0x08000011;
};
struct RPColumnInkEditRecord {
  std::optional<std::u16string> factoid;
  std::int32_t recognitionTimer = 0;
  std::int32_t inkMode = 0;
  std::int32_t zoomFactor = 0;
  std::int32_t flags = 0;

  // The bits of flags.
  static constexpr std::int32_t kEditBar = 0x0001, kInsertAsText = 0x0002, kUseMouseForInput = 0x0004,
                                kFocusRectangle = 0x0008;
};
struct RPColumnRichEditRecord {
  std::int32_t focusRectangle = 0;
};

// At most the sub-record of the column's style is set.
struct RPColumnStyleRecords {
  std::unique_ptr<RPColumnEditRecord> edit;
  std::unique_ptr<RPColumnCheckBoxRecord> checkBox;
  std::unique_ptr<RPColumnDdrpRecord> ddrp;
  std::unique_ptr<RPColumnEditMaskRecord> editMask;
  std::unique_ptr<RPColumnInkEditRecord> inkEdit;
  std::unique_ptr<RPColumnRichEditRecord> richEdit;

  // Drops every sub-record, then makes a zeroed one for `style` when that style has one.
  void Reset(EditStyle style);
  bool Has(EditStyle style) const;
};

// The ink attributes, any style; made on the first ink attribute.
struct RPColumnInk {
  std::int32_t colour = 0, height = 0, width = 0;
  std::int32_t penTip = 0, transparency = 0, rasterOperation = 0;
  std::int32_t flags = 0;

  // The bits of flags.
  static constexpr std::int32_t kAntialiased = 0x01, kFitToCurve = 0x02, kIgnorePressure = 0x04;
};

enum class ColumnFlag : std::uint16_t {
  Multiline = 0x0002,
  LineRemove = 0x0004,
  CrosstabRepeat = 0x0010,
  BitmapName = 0x0020,
  CriteriaOverrideEdit = 0x0040,
  CriteriaRequired = 0x0080,
  UseInternalLeading = 0x0100,
};

struct RPColumnClauseDraft;

// The tab sequence of a column that takes no part in the tab order.
inline constexpr std::int16_t kTabSequenceOutside = 32766;

struct RPColumnPart final : RPGobKindPart {
  RPColumnPart();
  ~RPColumnPart() override;

  std::shared_ptr<RPFontRecord> font;
  RPGobBackground background;
  AttrRef colour;
  RPEffectsPart effects;
  AttrRef x, y, height, width, alignment, border, format, protect;
  std::int32_t rowInDetail = 0;  // 0-based
  std::int16_t column = 0;       // 1 to column count - 1
  std::int16_t tabSequence = kTabSequenceOutside;
  std::uint32_t editStyle = 0;  // low byte the style, upper bits its options
  std::unique_ptr<RPHtmlLink> htmlLink;
  AttrRef valueIsHtml, appendedHtml;
  std::optional<std::u16string> editName;
  RPColumnStyleRecords styleRecord;
  std::int16_t limit = 0;
  std::int16_t imeMode = 0;
  char16_t accelerator = 0;
  FlagWord<ColumnFlag, std::uint16_t> columnFlags;
  AttrRef accessibleName, accessibleDescription;
  std::int32_t accessibleRole = 0;
  std::unique_ptr<RPColumnInk> ink;
  // Editing: the index of the column's editor record (-1 none), and the keyboard layout and input-method state
  // the user last chose in its editor (layout 0 until the editor first had the focus).
  std::int16_t editRecord = -1;
  std::uintptr_t keyboardLayout = 0;
  bool imeOpen = true;
  std::uint32_t imeConversion = 0, imeSentence = 0;
  // What the clause has read so far; only while the clause is read.
  std::unique_ptr<RPColumnClauseDraft> draft;

  RPGobParts Parts() override {
    return {.background = &background, .effects = &effects, .font = &font, .htmlLink = &htmlLink, .format = &format};
  }
  EditStyle Style() const { return static_cast<EditStyle>(edit_options::Style(editStyle)); }
  // The ink block the stored form keeps: an ink-edit column's. Every other style stores none (a 0 field), whatever
  // ink attributes the column carries, so that no reader is handed a block it drops.
  const RPColumnInk* StoredInk() const { return HasStyle(EditStyle::InkEdit) ? ink.get() : nullptr; }
  bool HasStyle(EditStyle style) const { return edit_options::Style(editStyle) == edit_options::StyleBit(style); }
};

extern const GobKindTable kColumnKind;

// How a style keyword is read and kept.
enum class StyleValue : std::uint8_t {
  Bit,        // yes/no: an option bit of the edit-style word
  Case,       // any, upper or lower: `bit` is the upper bit, the lower bit is the next one down
  Limit,      // the record's limit (a clause caps it at 32000)
  Columns,    // radiobuttons.columns: the limit, answered for radio buttons only
  ImeMode,    // the record's input-method mode
  SubNumber,  // a number of the sub-record
  SubFlag,    // yes/no: `bit` of a number of the sub-record
  SubText,    // a quoted text of the sub-record, written escaped
  SubWord,    // a bare word of the sub-record (ddrp names), written as it stands
  SubFormat,  // edit.format: a display format stamped with the column type
  SubMask,    // editmask.mask: a text expression
  Ignored,    // read by the clause and dropped
  Refused,    // known, refused by the clause, describe and modify
};

// Which earlier styles a style keyword of a clause clashes with.
enum class StyleClash : std::uint8_t { Style, ImeMode, None };

// How a style keyword is written back; rows are in writing order within their style.
enum class StyleWrite : std::uint8_t {
  Never,
  YesNo,        // always
  WhenSet,      // yes/no, only when on
  WhenOff,      // "=no " only when off
  Number,       // "=%d " always
  NonZero,      // "=%d " when not 0
  NotDefault,   // "=%d " when it differs from `defaultValue`
  CaseAlways,   // upper, lower or any
  CaseNotAny,   // upper or lower, nothing for any
  CaseUpper,    // "=upper " only when upper
  Quoted,       // text between quotes, escaped, when set
  QuotedEmpty,  // text between quotes, escaped, empty when none
  Raw,          // the word as it stands, when set
  Expression,   // the attribute's source, when set
};

struct ColumnStyleRow {
  std::u16string_view keyword;  // upper case
  EditStyle style;
  StyleValue value;
  std::uint32_t bit = 0;
  StyleWrite write = StyleWrite::YesNo;
  StyleClash clash = StyleClash::Style;
  bool marks = true;                   // the clause counts it as choosing its style
  bool anyStyle = false;               // describe answers it whatever the column's style
  bool switchesFirst = false;          // modify switches the style (or re-makes the sub-record) before it reads
  bool clauseIgnores = false;          // the clause reads the value and drops it
  bool modifyRefused = false;          // read by the clause, refused by modify
  std::uint32_t needs = 0;             // written only while these option bits are set
  bool describeNeeds = false;          // describe answers only while `needs` is set, "?" otherwise
  std::int32_t defaultValue = 0;       // NotDefault rows: the value not written
  std::u16string_view writtenAs = {};  // the keyword as written, when it is not the lower-cased keyword
  std::int32_t* (*number)(RPColumnStyleRecords& records) = nullptr;
  std::optional<std::u16string>* (*text)(RPColumnStyleRecords& records) = nullptr;
  AttrRef* (*attribute)(RPColumnStyleRecords& records) = nullptr;
  RPObjectGenerationOption generation = RPObjectGenerationOption::None;  // what syntax generation sets from it
};

// The style keywords, in writing order within each style.
std::span<const ColumnStyleRow> rpColumnStyleRows();
// The ink keywords.
struct ColumnInkRow {
  std::u16string_view keyword;
  std::int32_t RPColumnInk::*field;
  std::int32_t flag = 0;   // nonzero: a yes/no flag of `flags`
  std::int32_t mask = -1;  // the bits a clause keeps of a number
};

// The options of the run-time edit mask that a masked edit's edit-style word asks for: autoskip, spin, read-only,
// the code table and the drop-down calendar (not with spin: a spin box wins).
unsigned rpEditMaskOptions(std::uint32_t editStyle);

// The code-table text of a check box: text TAB on "/" text TAB off, then "/" text TAB other when other is given,
// every "/" inside the texts doubled.
std::u16string rpBuildCheckBoxCodeTable(std::u16string_view text, std::u16string_view on, std::u16string_view off,
                                        const std::u16string* other);

class RPColumnGob final : public RPGob {
 public:
  explicit RPColumnGob(RPObjectRecord* record) : RPGob(record, kColumnKind) {}
  // A temporary column object of table column `column`: over its column object's record, or over none (then it
  // answers the table column's attributes and "?" for the object's).
  RPColumnGob(RPObjectRecord* record, std::int16_t column) : RPGob(record, kColumnKind), column_(column) {}

  RPAnswer Describe(RPSyntaxOutput& output, std::u16string_view attribute) override;
  RPAnswer Modify(RPModifyContext& context, std::u16string_view attribute) override;
  void WriteSyntax(RPSyntaxOutput& output) override;
  bool Accept(IRPVisitor& visitor) override;
  void Destroy(RPModifyContext& context) override;
  void FreeAttributeObjects(RPModifyContext& context) override;

  // Sets the edit-style word to `style` alone, dropping every option, and makes the style's zeroed sub-record in
  // place of the old one; radio buttons get a limit of at least 1. Applies no defaults.
  static void SwitchEditStyle(RPObjectRecord& record, EditStyle style);
  // Reads yes or no and sets or clears `bit` of `style`, switching to it first when the column has another. Done,
  // or Refused for a value that is not yes or no (nothing changed).
  static RPAnswer ModifyStyleFlag(RPModifyContext& context, RPObjectRecord& record, EditStyle style, std::uint32_t bit);

 private:
  RPAnswer DescribeStyle(RPSyntaxOutput& output, const ColumnStyleRow& row);
  RPAnswer DescribeWithoutRecord(RPSyntaxOutput& output, std::u16string_view attribute);
  RPAnswer DescribeTableColumn(RPSyntaxOutput& output, std::u16string_view attribute, std::int16_t column);
  RPAnswer ModifyTableColumn(RPModifyContext& context, std::u16string_view attribute, std::int16_t column);

  std::int16_t column_ = 0;
  RPAnswer ModifyStyle(RPModifyContext& context, const ColumnStyleRow& row);
};

}  // namespace rp
