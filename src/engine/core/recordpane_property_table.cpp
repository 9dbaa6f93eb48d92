// The rows of the presentation's own properties: first those of the written clause, in its writing order, then
// those of describe and modify alone.

#include "engine/core/recordpane_property_table.h"

#include "engine/core/recordpane_property_rules.h"
#include "engine/data/table_record.h"

namespace rp {

namespace {

using P = RPPropertyParts;
using Kind = RPPropertyKind;
using Shown = RPShownText;
using Share = RPCrosstabShare;
using After = RPAfterChange;
using Clause = RPClauseValue;
using W = RPWritten;
using For = RPWrittenFor;

// The largest signed 32-bit number. A range that ends with it, such as {1, kMax}, limits the value
// at its lower end alone.
constexpr std::int32_t kMax = 0x7FFFFFFF;

// A number or flag kept in a field of a part (a member of a member).
template <auto Part, auto Member>
std::int32_t GetField(const P& parts) {
  // `Part` names a member of RPPropertyParts that is itself a pointer, and `Member` a field of
  // what it points to. For LABEL.WIDTH, GetField<&P::label, &L::width> reads parts.label->width.
  // Since both are template arguments, each pair becomes an ordinary function with the same
  // signature, which a constexpr row can point to.
  const auto* part = parts.*Part;
  // A missing part reads as 0, so a caller cannot tell it from a stored 0. The cast lets enums and
  // flags pass through the same number: a true flag comes out as 1.
  return part != nullptr ? static_cast<std::int32_t>((*part).*Member) : 0;
}
// Writes straight into the instance through the part's pointer. Nothing is checked here: the value
// is converted to the field's own type, and in a field 16 bits wide 70000 would end up as 4464.
// Limits therefore have to be applied before the call, from the ranges of the row or by its modify
// rule.
template <auto Part, auto Member>
void SetField(P& parts, std::int32_t value) {
  // A missing part makes the call do nothing, and the caller gets no sign of it. Whoever sets a
  // label or rich-text field must see to it that the part exists first. The field's type is taken
  // with its reference stripped, because `(*part).*Member` is an lvalue and its decltype is a
  // reference.
  if (auto* part = parts.*Part) {
    using T = std::remove_reference_t<decltype((*part).*Member)>;
    (*part).*Member = static_cast<T>(value);
  }
}
// A number kept in a part of its own.
template <auto Part>
std::int32_t GetOwn(const P& parts) {
  // Here the part is the number itself, as with units, gridLines or fontBias. rpPropertyPartsOf
  // points these parts at fields held inside the instance, so with parts made there a 0 is a
  // stored 0 and not a missing part.
  return parts.*Part != nullptr ? static_cast<std::int32_t>(*(parts.*Part)) : 0;
}
// Stores the number and does nothing further. Work that has to follow a change is named by the
// row, through `after` or a modify rule; PROCESSING, for one, sends modify to rpModifyProcessing
// instead of coming straight here.
template <auto Part>
void SetOwn(P& parts, std::int32_t value) {
  // `*part` has a reference type. The reference is stripped so that the cast converts the number
  // to the field's type instead of trying to bind a reference to it.
  if (auto* part = parts.*Part) {
    *part = static_cast<std::remove_reference_t<decltype(*part)>>(value);
  }
}
// A flag of a flag word that is a part.
template <auto Part, auto Flag>
std::int32_t GetFlag(const P& parts) {
  // The && is evaluated before the ?:, so a null word gives 0 without Has being called, and a set
  // flag gives exactly 1.
  return parts.*Part != nullptr && (parts.*Part)->Has(Flag) ? 1 : 0;
}
// The flag is fixed when the template is instantiated, so every flag row has a setter of its own
// and the caller passes nothing but the new state.
template <auto Part, auto Flag>
void SetFlag(P& parts, std::int32_t on) {
  // The word is changed in place in the instance; with no word to change, the request is dropped.
  if (auto* word = parts.*Part) {
    // Any number other than 0 counts as yes: 2 and -1 set the flag just as 1 does.
    word->Set(Flag, on != 0);
  }
}
// A flag of a flag word inside a part.
template <auto Part, auto Word, auto Flag>
std::int32_t GetSubFlag(const P& parts) {
  // One level deeper than GetFlag: `Part` leads to a struct, `Word` to the flag word inside it.
  // PRINT.CLIPTEXT goes from parts.print to its `flags` and asks there for PrintFlag::ClipText.
  const auto* part = parts.*Part;
  // The parentheses around `(*part).*Word` are needed, because a member call binds tighter than
  // `.*`; without them Has would be looked up on `Word` itself.
  return part != nullptr && ((*part).*Word).Has(Flag) ? 1 : 0;
}
// The setter for flags such as the print flags, the rich-text options and the table's
// RetrieveAsNeeded. The latter two live in parts that may be missing.
template <auto Part, auto Word, auto Flag>
void SetSubFlag(P& parts, std::int32_t on) {
  // For an instance without rich-text settings a rich-text option is silently not stored, as in
  // SetField.
  if (auto* part = parts.*Part) {
    ((*part).*Word).Set(Flag, on != 0);
  }
}
// A text kept in a field of a part, or in a part of its own.
template <auto Part, auto Member>
std::u16string* TextField(const P& parts) {
  // The parts are const here, but that covers their pointers and not what they point to. The
  // result is therefore a writable text, and one function serves reading as well as changing.
  auto* part = parts.*Part;
  // Null means that the part is missing, which differs from a part whose text is empty; callers
  // must test for it before they read. The pointer leads into the part and dies with it, so it
  // must not be kept after label, rich-text or table settings are replaced.
  return part != nullptr ? &((*part).*Member) : nullptr;
}
// For a text that is a part of its own; the message title is the one that uses it.
template <auto Part>
std::u16string* OwnText(const P& parts) {
  // The part already is a pointer to the text, so a null is handed on as it is.
  return parts.*Part;
}
// `N` is the slot in the instance's help topics: 0 for HELP.TYPEID up to 8 for
// HELP.TYPEID.SETSORTEXPR. The array must have at least nine entries, and a slot number must not
// be given to two keywords, or a change of one would show in the other.
template <std::size_t N>
std::u16string* HelpTypeId(const P& parts) {
  // An element of an array cannot be named by a pointer to member, so TextField does not fit here
  // and the index is a template argument instead.
  return parts.instance != nullptr ? &parts.instance->helpTypeIds[N] : nullptr;
}

// The row fields of each kind of field.
#define RP_NUMBER(part, member) \
  .kind = Kind::Number, .get = &GetField<&P::part, member>, .set = &SetField<&P::part, member>
// These macros expand to designated initializers, which C++ requires in the order the members are
// declared. In a row they must therefore stand after `.keyword` and `.listed` and before the rest,
// such as `.variant`, `.describe` or `.share`.
#define RP_OWN_NUMBER(part) .kind = Kind::Number, .get = &GetOwn<&P::part>, .set = &SetOwn<&P::part>
// Takes the flag with its enum, which has to belong to the word that is named: state with State,
// state2 with State2, state3 with State3. For example, PRINT.PROMPT is RP_FLAG(state2,
// State2::PrintPrompt).
#define RP_FLAG(part, flag) .kind = Kind::YesNo, .get = &GetFlag<&P::part, flag>, .set = &SetFlag<&P::part, flag>
// The part is given as a bare name, to which the macro adds `&P::`; the word must come as a full
// pointer to member, such as &Pr::flags.
#define RP_SUB_FLAG(part, word, flag) \
  .kind = Kind::YesNo, .get = &GetSubFlag<&P::part, word, flag>, .set = &SetSubFlag<&P::part, word, flag>
// Uses the same accessors as RP_NUMBER. Just the kind differs, so the 0 or 1 is treated as a yes
// or no; on storing, the cast to bool turns every number but 0 into true.
#define RP_BOOL(part, member) \
  .kind = Kind::YesNo, .get = &GetField<&P::part, member>, .set = &SetField<&P::part, member>
// A text row fills `text` and leaves `get` and `set` alone, so code that walks the rows has to
// look at the kind before it calls an accessor.
#define RP_TEXT(part, member) .kind = Kind::Text, .text = &TextField<&P::part, member>
// Like RP_TEXT, but without a member to name, since the part is the text.
#define RP_OWN_TEXT(part) .kind = Kind::Text, .text = &OwnText<&P::part>

using B = RPBackgroundRecord;
using Pr = RPPrintSettings;
using L = RPLabelSettings;
using Rt = RPRichTextSettings;
using I = RPInstance;

// The parameter is put behind `PrintFlag::`, so the bare name is passed: RP_PRINT_FLAG(ClipText)
// tests PrintFlag::ClipText in print->flags.
#define RP_PRINT_FLAG(flag) RP_SUB_FLAG(print, &Pr::flags, PrintFlag::flag)
// Unlike RP_PRINT_FLAG this takes the complete option value, because RichTextOptionRow passes its
// template parameter and not a name.
#define RP_RICH_OPTION(option) RP_SUB_FLAG(richText, &Rt::options, option)

// 0 to 32767, what a signed 16-bit number can hold from 0 up. PRINT.SCALE uses it for modify and
// clause alike. ROW.RESIZE uses it for modify, while its clause range begins at 1; that agrees
// with its W::WhenNonZero, which leaves a 0 out of the written clause.
constexpr RPValueRange kShort{0, 0x7FFF};

// The numbers of the background: shared with a crosstab's copy, read by the clause and always written.
template <auto Member>
consteval RPRecordpaneProperty BackgroundNumber(std::u16string_view keyword) {
  // Each row built here takes the general path for describe, modify and clause, with no rule and
  // no range. Background properties that need more are spelled out in kRows instead: BRUSHMODE for
  // its `normal` function, PICTURE.MODE for its `after`, and PICTURE.FILE because it is a text
  // with a modify rule.
  return {.keyword = keyword,
          RP_NUMBER(background, Member),
          .share = Share::Both,
          .clause = Clause::Field,
          .write = W::Always};
}

// The numbers and flags of the label settings, which a modify makes when missing; written by the label style.
template <auto Member>
consteval RPRecordpaneProperty LabelNumber(std::u16string_view keyword) {
  // The range of 0 to 32000 is given for modify alone; the row sets no range for the clause. With
  // After::LabelRelayout a change asks for the label layout to be worked out again, and with
  // For::LabelStyle the word belongs to the written clause of label presentations.
  return {.keyword = keyword,
          RP_NUMBER(label, Member),
          .modifyValue = RPModifyValue::Optional,
          .modifyRange = {0, 32000},
          .after = After::LabelRelayout,
          .clause = Clause::Field,
          .write = W::Always,
          .writtenFor = For::LabelStyle};
}
// The yes/no counterpart of LabelNumber, used for LABEL.TOPDOWN and LABEL.SHEET. It needs neither
// a range nor an optional value.
template <auto Member>
consteval RPRecordpaneProperty LabelFlag(std::u16string_view keyword) {
  // Written whether yes or no, so no clause default has to be agreed between writer and reader, as
  // it must be for flags written in one state alone.
  return {.keyword = keyword,
          RP_BOOL(label, Member),
          .after = After::LabelRelayout,
          .clause = Clause::Field,
          .write = W::Always,
          .writtenFor = For::LabelStyle};
}

// An option of the rich-text style: describe and modify go through the style's own property table.
template <RichTextOption Option>
consteval RPRecordpaneProperty RichTextOptionRow(std::u16string_view keyword, bool byDefault, RPWritten write) {
  // `byDefault` and `write` have to fit together, and nothing checks that they do: true goes with
  // W::WhenNo, false with W::WhenYes. Word wrap, for example, defaults to true. When it is on,
  // nothing is written and reading falls back to true; when it is off, the word is written. With a
  // wrong pair a setting would be lost on the way through the clause. PRINT.PREVIEW.OUTLINE and
  // GRID.COLUMNMOVE keep the same pairing in rows of their own.
  return {.keyword = keyword,
          RP_RICH_OPTION(Option),
          .describe = &rpDescribeRichTextProperty,
          .modify = &rpModifyRichTextProperty,
          .clause = Clause::Field,
          .clauseDefault = byDefault,
          .write = write,
          .writtenFor = For::RichTextStyle};
}

// The help topic of a kind of dialog, shared with a crosstab's copy and answered by the crosstab.
template <std::size_t N>
consteval RPRecordpaneProperty HelpTypeIdRow(std::u16string_view keyword) {
  // No clause value and no writing condition is set, so these topics are reached by describe and
  // modify and play no part in the clause's text.
  return {
      .keyword = keyword, .kind = Kind::Text, .text = &HelpTypeId<N>, .answeredByCrosstab = true, .share = Share::Both};
}

// A print margin; a left or right one (variant 1) also makes a grid layout again.
template <auto Member>
consteval RPRecordpaneProperty PrintMargin(std::u16string_view keyword, std::int8_t variant) {
  // The caller passes variant 1 for left and right and 0 for top and bottom. The row names no
  // `after`, unlike the paper size and source rows; what follows a changed margin is left to
  // rpModifyPrintMargin.
  return {.keyword = keyword,
          RP_NUMBER(print, Member),
          .variant = variant,
          .share = Share::Both,
          .modify = &rpModifyPrintMargin,
          .clause = Clause::Field,
          .write = W::Always,
          .writtenOfPrinting = true};
}

using G = RPGenerationOption;

// The row with the generation option that its word sets.
consteval RPRecordpaneProperty Generated(RPRecordpaneProperty row, RPGenerationOption option) {
  // `row` is a copy, so the helper's result can be changed and returned, all at compile time. The
  // row helpers take no generation option, which is why their rows are wrapped here, while rows
  // written out in full set `.generation` themselves. Two words may carry the same option:
  // RICHTEXT.DISPLAYONLY and RICHTEXT.READONLY both set RichTextDisplayOnly.
  row.generation = option;
  return row;
}

// The order of the first group is the order of the written clause, so moving a row there moves its
// word in the text. A row's place is also its keyword code; Keywords works the codes out anew from
// this array, so rows can be inserted without renumbering, but a code must not be stored elsewhere
// as a lasting number. Fields left out of a row keep the defaults of RPRecordpaneProperty. Two
// rows may share one field, as PRINT.PRINTERNAME and PRINTER do; a writing condition then belongs
// in one of them, or the value would be written twice.
constexpr RPRecordpaneProperty kRows[] = {
    // The presentation.
    {.keyword = u"UNITS",
     RP_OWN_NUMBER(units),
     .modifyValue = RPModifyValue::Refused,
     .clause = Clause::Field,
     .clauseRange = {0, 3},
     .write = W::Always,
     .generation = G::Units},
    {.keyword = u"TIMER_INTERVAL",
     RP_OWN_NUMBER(timerInterval),
     .modify = &rpModifyTimerInterval,
     .clause = Clause::Field,
     .write = W::Always,
     .generation = G::TimerInterval},
    {.keyword = u"PROCESSING",
     RP_OWN_NUMBER(style),
     .modify = &rpModifyProcessing,
     .clause = Clause::Field,
     .clauseRange = {0, 9},
     .write = W::Always,
     .generation = G::Processing},
    // The background.
    Generated(BackgroundNumber<&B::colour>(u"COLOR"), G::Colour),
    {.keyword = u"BRUSHMODE",
     RP_NUMBER(background, &B::brushMode),
     .normal = &rpNormalBrushMode,
     .share = Share::Both,
     .clause = Clause::Field,
     .write = W::Always},
    BackgroundNumber<&B::transparency>(u"TRANSPARENCY"),
    BackgroundNumber<&B::gradientColour>(u"GRADIENT.COLOR"),
    BackgroundNumber<&B::gradientTransparency>(u"GRADIENT.TRANSPARENCY"),
    BackgroundNumber<&B::gradientAngle>(u"GRADIENT.ANGLE"),
    BackgroundNumber<&B::gradientRepetitionMode>(u"GRADIENT.REPETITION.MODE"),
    BackgroundNumber<&B::gradientRepetitionCount>(u"GRADIENT.REPETITION.COUNT"),
    BackgroundNumber<&B::gradientRepetitionLength>(u"GRADIENT.REPETITION.LENGTH"),
    BackgroundNumber<&B::gradientFocus>(u"GRADIENT.FOCUS"),
    BackgroundNumber<&B::gradientScale>(u"GRADIENT.SCALE"),
    BackgroundNumber<&B::gradientSpread>(u"GRADIENT.SPREAD"),
    {.keyword = u"PICTURE.FILE",
     RP_TEXT(background, &B::pictureFile),
     .shown = Shown::AsIsOrUnknown,
     .share = Share::Both,
     .modify = &rpModifyPictureFile,
     .clause = Clause::Field,
     .write = W::WhenText},
    {.keyword = u"PICTURE.MODE",
     RP_NUMBER(background, &B::pictureMode),
     .share = Share::Both,
     .after = After::HandledInPlace,
     .clause = Clause::Field,
     .write = W::Always},
    BackgroundNumber<&B::pictureScaleX>(u"PICTURE.SCALE.X"),
    BackgroundNumber<&B::pictureScaleY>(u"PICTURE.SCALE.Y"),
    BackgroundNumber<&B::pictureClipLeft>(u"PICTURE.CLIP.LEFT"),
    BackgroundNumber<&B::pictureClipRight>(u"PICTURE.CLIP.RIGHT"),
    BackgroundNumber<&B::pictureClipTop>(u"PICTURE.CLIP.TOP"),
    BackgroundNumber<&B::pictureClipBottom>(u"PICTURE.CLIP.BOTTOM"),
    BackgroundNumber<&B::pictureBlur>(u"PICTURE.BLUR"),
    BackgroundNumber<&B::pictureTransparency>(u"PICTURE.TRANSPARENCY"),
    {.keyword = u"POINTER",
     .describe = &rpDescribePointer,
     .modify = &rpModifyPointer,
     .read = &rpReadPointer,
     .write = W::ByRule,
     .writeRule = &rpWritePointer},
    // Printing, written of the crosstab whose definition copy is written.
    {.keyword = u"PRINT.PRINTERNAME",
     RP_TEXT(print, &Pr::printerName),
     .describe = &rpDescribePrinterName,
     .modify = &rpModifyPrinterName,
     .read = &rpReadPrinterName,
     .write = W::WhenText,
     .writtenOfPrinting = true},
    {.keyword = u"PRINT.DOCUMENTNAME",
     RP_TEXT(print, &Pr::documentName),
     .shown = Shown::EscapedOrUnknown,
     .share = Share::Both,
     .clause = Clause::Field,
     .write = W::WhenText,
     .writtenOfPrinting = true},
    {.keyword = u"PRINT.FILENAME",
     RP_TEXT(print, &Pr::fileName),
     .shown = Shown::Escaped,
     .share = Share::Both,
     .clause = Clause::Field,
     .write = W::WhenText,
     .writtenOfPrinting = true},
    {.keyword = u"PRINT.ORIENTATION",
     RP_NUMBER(print, &Pr::orientation),
     .share = Share::Both,
     .modify = &rpModifyPrintOrientation,
     .clause = Clause::Field,
     .clauseRange = {0, 3},
     .write = W::Always,
     .writtenOfPrinting = true},
    Generated(PrintMargin<&Pr::marginLeft>(u"PRINT.MARGIN.LEFT", 1), G::PrintMarginLeft),
    Generated(PrintMargin<&Pr::marginRight>(u"PRINT.MARGIN.RIGHT", 1), G::PrintMarginRight),
    Generated(PrintMargin<&Pr::marginTop>(u"PRINT.MARGIN.TOP", 0), G::PrintMarginTop),
    Generated(PrintMargin<&Pr::marginBottom>(u"PRINT.MARGIN.BOTTOM", 0), G::PrintMarginBottom),
    {.keyword = u"PRINT.PAPER.SIZE",
     RP_NUMBER(print, &Pr::paperSize),
     .modifyValue = RPModifyValue::Optional,
     .modifyRange = {0, 32000},
     .share = Share::Both,
     .after = After::Relayout,
     .clause = Clause::Field,
     .clauseRange = {0, 32000},
     .write = W::Always,
     .writtenOfPrinting = true},
    {.keyword = u"PRINT.PAPER.SOURCE",
     RP_NUMBER(print, &Pr::paperSource),
     .modifyValue = RPModifyValue::Optional,
     .modifyRange = {0, 32000},
     .share = Share::Both,
     .after = After::Relayout,
     .clause = Clause::Field,
     .clauseRange = {0, 32000},
     .write = W::Always,
     .writtenOfPrinting = true},
    {.keyword = u"PRINT.CANUSEDEFAULTPRINTER",
     RP_PRINT_FLAG(CanUseDefaultPrinter),
     .modify = &rpModifyCanUseDefaultPrinter,
     .clause = Clause::Field,
     .write = W::WhenYes,
     .writtenOfPrinting = true},
    {.keyword = u"PRINT.PROMPT",
     RP_FLAG(state2, State2::PrintPrompt),
     .share = Share::Both,
     .clause = Clause::Field,
     .write = W::WhenYes,
     .writtenOfPrinting = true},
    {.keyword = u"PRINT.BUTTONS",
     RP_FLAG(state3, State3::PrintButtons),
     .clause = Clause::Field,
     .write = W::WhenYes,
     .writtenOfPrinting = true},
    {.keyword = u"PRINT.PREVIEW.BUTTONS",
     RP_FLAG(state3, State3::PrintPreviewButtons),
     .after = After::Relayout,
     .clause = Clause::Field,
     .write = W::WhenYes,
     .writtenOfPrinting = true,
     .generation = G::PrintPreviewButtons},
    {.keyword = u"PRINT.PREVIEW.OUTLINE",
     RP_FLAG(state3, State3::PrintPreviewOutline),
     .after = After::Relayout,
     .clause = Clause::Field,
     .clauseDefault = true,
     .write = W::WhenNo,
     .writtenOfPrinting = true},
    {.keyword = u"PRINT.BACKGROUND",
     RP_FLAG(state3, State3::PrintBackground),
     .share = Share::Both,
     .after = After::Relayout,
     .clause = Clause::Field,
     .write = W::WhenYes,
     .writtenOfPrinting = true},
    {.keyword = u"PRINT.PREVIEW.BACKGROUND",
     RP_FLAG(state3, State3::PrintPreviewBackground),
     .share = Share::Both,
     .after = After::Relayout,
     .clause = Clause::Field,
     .write = W::WhenYes,
     .writtenOfPrinting = true},
    {.keyword = u"PRINT.CLIPTEXT",
     RP_PRINT_FLAG(ClipText),
     .clause = Clause::Field,
     .write = W::WhenYes,
     .writtenOfPrinting = true},
    {.keyword = u"PRINT.OVERRIDEPRINTJOB",
     RP_PRINT_FLAG(OverridePrintJob),
     .clause = Clause::Field,
     .write = W::WhenYes,
     .writtenOfPrinting = true},
    {.keyword = u"HTMLRP",
     RP_FLAG(state3, State3::HtmlRp),
     .share = Share::Both,
     .clause = Clause::Field,
     .write = W::WhenYes,
     .writtenOfPrinting = true},
    {.keyword = u"PRINT.COLUMNS",
     RP_NUMBER(print, &Pr::columns),
     .modifyValue = RPModifyValue::Optional,
     .modifyRange = {1, 32000},
     .share = Share::Both,
     .after = After::Relayout,
     .clause = Clause::Field,
     .clauseRange = {1, 0x7FFF},
     .write = W::Always,
     .writtenFor = For::PrintColumns,
     .writtenOfPrinting = true},
    {.keyword = u"PRINT.COLUMNS.WIDTH",
     RP_NUMBER(print, &Pr::columnWidth),
     .modifyValue = RPModifyValue::Optional,
     .modifyRange = {0, kMax},
     .share = Share::Both,
     .after = After::Relayout,
     .clause = Clause::Field,
     .clauseRange = {1, kMax},
     .write = W::Always,
     .writtenFor = For::PrintColumns,
     .writtenOfPrinting = true},
    // The grid.
    {.keyword = u"GRID.LINES",
     RP_OWN_NUMBER(gridLines),
     .share = Share::Both,
     .clause = Clause::Field,
     .write = W::Always,
     .writtenFor = For::GridStyles},
    {.keyword = u"GRID.COLUMNMOVE",
     RP_FLAG(state2, State2::GridColumnMove),
     .share = Share::Both,
     .clause = Clause::Field,
     .clauseDefault = true,
     .write = W::WhenNo,
     .writtenFor = For::GridStyles},
    {.keyword = u"SELECTED.MOUSE",
     RP_FLAG(state, State::SelectedMouse),
     .share = Share::Both,
     .read = &rpReadSelectedMouse,
     .write = W::Always},
    {.keyword = u"HIDEGRAYLINE", RP_FLAG(state3, State3::HideGrayLine), .clause = Clause::Field, .write = W::Always},
    {.keyword = u"SHOWBACKCOLORONXP",
     RP_FLAG(state3, State3::ShowBackColorOnXp),
     .clause = Clause::Field,
     .write = W::Always},
    {.keyword = u"ROW.RESIZE",
     RP_OWN_NUMBER(rowResize),
     .modifyValue = RPModifyValue::Optional,
     .modifyRange = kShort,
     .share = Share::Both,
     .clause = Clause::Field,
     .clauseRange = {1, 0x7FFF},
     .write = W::WhenNonZero,
     .generation = G::RowResize},
    {.keyword = u"CROSSTAB.DYNAMIC",
     .listed = false,
     .variant = 3,
     .modify = &rpModifyCrosstabDefinition,
     .read = &rpReadDynamicCrosstab,
     .write = W::ByRule,
     .writeRule = &rpWriteCrosstabDynamic,
     .generation = G::CrosstabDynamic},
    // The label presentation.
    {.keyword = u"LABEL.NAME",
     RP_TEXT(label, &L::name),
     .shown = Shown::EscapedOrUnknown,
     .modifyValue = RPModifyValue::Optional,
     .after = After::LabelRelayout,
     .clause = Clause::Field,
     .write = W::ByRule,
     .writtenFor = For::LabelStyle,
     .writeRule = &rpWriteLabelName,
     .generation = G::LabelName},
    Generated(LabelNumber<&L::width>(u"LABEL.WIDTH"), G::LabelWidth),
    Generated(LabelNumber<&L::height>(u"LABEL.HEIGHT"), G::LabelHeight),
    Generated(LabelNumber<&L::rows>(u"LABEL.ROWS"), G::LabelRows),
    Generated(LabelNumber<&L::rowSpacing>(u"LABEL.ROWS.SPACING"), G::LabelRowsSpacing),
    Generated(LabelNumber<&L::columns>(u"LABEL.COLUMNS"), G::LabelColumns),
    Generated(LabelNumber<&L::columnSpacing>(u"LABEL.COLUMNS.SPACING"), G::LabelColumnsSpacing),
    // clang-format off
    Generated(LabelFlag<&L::topDown>(u"LABEL.TOPDOWN"), G::LabelTopDown),
    Generated(LabelFlag<&L::sheet>(u"LABEL.SHEET"), G::LabelSheet),
    // clang-format on
    {.keyword = u"LABEL.SHAPE",
     .describe = &rpDescribeLabelShape,
     .after = After::LabelRelayout,
     .modify = &rpModifyLabelShape,
     .read = &rpReadLabelShape,
     .write = W::ByRule,
     .writtenFor = For::LabelStyle,
     .writeRule = &rpWriteLabelShape,
     .generation = G::LabelShape},
    Generated(LabelNumber<&L::ellipseHeight>(u"LABEL.ELLIPSE_HEIGHT"), G::LabelEllipseHeight),
    Generated(LabelNumber<&L::ellipseWidth>(u"LABEL.ELLIPSE_WIDTH"), G::LabelEllipseWidth),
    {.keyword = u"ROWS_PER_DETAIL",
     RP_OWN_NUMBER(rowsPerDetail),
     .modifyValue = RPModifyValue::Refused,
     .clause = Clause::Field,
     .clauseRange = {1, kMax},
     .write = W::ByRule,
     .writeRule = &rpWriteRowsPerDetail,
     .generation = G::RowsPerDetail},
    // The rich-text presentation: describe and modify through its own property table.
    {.keyword = u"RICHTEXT.INPUTFIELDBACKCOLOR",
     RP_NUMBER(richText, &Rt::inputFieldBackColour),
     .describe = &rpDescribeRichTextProperty,
     .modify = &rpModifyRichTextProperty,
     .clause = Clause::Field,
     .write = W::Always,
     .writtenFor = For::RichTextStyle,
     .generation = G::RichTextInputFieldBackColour},
    {.keyword = u"RICHTEXT.BACKCOLOR",
     RP_NUMBER(richText, &Rt::backColour),
     .describe = &rpDescribeRichTextProperty,
     .modify = &rpModifyRichTextProperty,
     .clause = Clause::Field,
     .write = W::ByRule,
     .writtenFor = For::RichTextStyle,
     .writeRule = &rpWriteRichTextBackColour,
     .generation = G::RichTextBackColour},
    Generated(RichTextOptionRow<RichTextOption::HeaderFooter>(u"RICHTEXT.HEADERFOOTER", true, W::WhenNo),
              G::RichTextHeaderFooter),
    Generated(RichTextOptionRow<RichTextOption::PopupMenu>(u"RICHTEXT.POPMENU", true, W::WhenNo), G::RichTextPopMenu),
    Generated(RichTextOptionRow<RichTextOption::WordWrap>(u"RICHTEXT.WORDWRAP", true, W::WhenNo), G::RichTextWordWrap),
    Generated(RichTextOptionRow<RichTextOption::InputFieldNamesVisible>(u"RICHTEXT.INPUTFIELDNAMESVISIBLE", false,
                                                                        W::WhenYes),
              G::RichTextInputFieldNamesVisible),
    Generated(RichTextOptionRow<RichTextOption::InputFieldsVisible>(u"RICHTEXT.INPUTFIELDSVISIBLE", false, W::WhenYes),
              G::RichTextInputFieldsVisible),
    Generated(RichTextOptionRow<RichTextOption::PictureFrame>(u"RICHTEXT.PICTUREFRAME", false, W::WhenYes),
              G::RichTextPictureFrame),
    Generated(RichTextOptionRow<RichTextOption::TabsVisible>(u"RICHTEXT.TABSVISIBLE", false, W::WhenYes),
              G::RichTextTabsVisible),
    Generated(RichTextOptionRow<RichTextOption::ReturnsVisible>(u"RICHTEXT.RETURNSVISIBLE", false, W::WhenYes),
              G::RichTextReturnsVisible),
    Generated(RichTextOptionRow<RichTextOption::SpacesVisible>(u"RICHTEXT.SPACESVISIBLE", false, W::WhenYes),
              G::RichTextSpacesVisible),
    Generated(RichTextOptionRow<RichTextOption::TabBar>(u"RICHTEXT.TABBAR", false, W::WhenYes), G::RichTextTabBar),
    Generated(RichTextOptionRow<RichTextOption::RulerBar>(u"RICHTEXT.RULERBAR", false, W::WhenYes),
              G::RichTextRulerBar),
    Generated(RichTextOptionRow<RichTextOption::ToolBar>(u"RICHTEXT.TOOLBAR", false, W::WhenYes), G::RichTextToolBar),
    // A read-only document is written as display-only.
    Generated(RichTextOptionRow<RichTextOption::ReadOnly>(u"RICHTEXT.DISPLAYONLY", false, W::WhenYes),
              G::RichTextDisplayOnly),
    Generated(RichTextOptionRow<RichTextOption::ReadOnly>(u"RICHTEXT.READONLY", false, W::Never),
              G::RichTextDisplayOnly),
    {.keyword = u"RICHTEXT.CONTROLCHARSVISIBLE",
     .describe = &rpDescribeRichTextProperty,
     .modify = &rpModifyRichTextProperty,
     .clause = Clause::Skip,
     .generation = G::RichTextIgnored},
    {.keyword = u"RICHTEXT.STATUSBAR",
     .describe = &rpDescribeRichTextProperty,
     .modify = &rpModifyRichTextProperty,
     .clause = Clause::Skip,
     .generation = G::RichTextIgnored},
    {.keyword = u"RICHTEXT.INITIALFILE",
     .describe = &rpDescribeRichTextProperty,
     .modify = &rpModifyRichTextInitialFile,
     .read = &rpReadRichTextInitialFile,
     .generation = G::RichTextInitialFile},

    // Read by the clause, never written.
    {.keyword = u"MESSAGE.TITLE",
     RP_OWN_TEXT(messageTitle),
     .shown = Shown::EscapedOrUnknown,
     .modifyValue = RPModifyValue::Optional,
     .share = Share::Both,
     .clause = Clause::Field,
     .generation = G::MessageTitle},
    {.keyword = u"OLE.CLIENT.CLASS",
     RP_TEXT(table, &RPTableRecord::oleClientClass),
     .shown = Shown::EscapedOrUnknown,
     .share = Share::Both,
     .read = &rpReadOleClientClass},
    {.keyword = u"OLE.CLIENT.NAME",
     RP_TEXT(table, &RPTableRecord::oleClientName),
     .shown = Shown::EscapedOrUnknown,
     .share = Share::Both,
     .read = &rpReadOleClientName},
    {.keyword = u"PRINT.PREVIEW",
     RP_FLAG(state, State::PrintPreview),
     .answeredByCrosstab = true,
     .share = Share::CrosstabOnly,
     .modify = &rpModifyPrintPreview,
     .clause = Clause::Field},
    {.keyword = u"PRINT.COLOR",
     RP_NUMBER(print, &Pr::colourMode),
     .modifyValue = RPModifyValue::Optional,
     .modifyRange = {0, 2},
     .share = Share::Both,
     .after = After::Relayout,
     .clause = Clause::Field,
     .clauseRange = {0, 2}},
    {.keyword = u"PRINT.COPIES",
     RP_NUMBER(print, &Pr::copies),
     .describe = &rpDescribeCopies,
     .share = Share::Both,
     .modify = &rpModifyCopies,
     .read = &rpReadCopies},
    {.keyword = u"PRINT.DUPLEX",
     RP_NUMBER(print, &Pr::duplex),
     .modifyValue = RPModifyValue::Optional,
     .modifyRange = {0, 3},
     .share = Share::Both,
     .clause = Clause::Field,
     .clauseRange = {0, 3}},
    {.keyword = u"PRINT.QUALITY",
     RP_NUMBER(print, &Pr::quality),
     .modifyValue = RPModifyValue::Optional,
     .modifyRange = {0, 4},
     .share = Share::Both,
     .clause = Clause::Field,
     .clauseRange = {0, 4}},
    {.keyword = u"PRINT.SCALE",
     RP_NUMBER(print, &Pr::scale),
     .modifyValue = RPModifyValue::Optional,
     .modifyRange = kShort,
     .share = Share::Both,
     .after = After::Relayout,
     .clause = Clause::Field,
     .clauseRange = kShort},
    {.keyword = u"PRINT.PAGE.RANGE",
     RP_TEXT(print, &Pr::pageRange),
     .shown = Shown::Escaped,
     .share = Share::Both,
     .clause = Clause::Field},
    {.keyword = u"PRINT.PAGE.RANGEINCLUDE",
     RP_NUMBER(print, &Pr::pageRangeInclude),
     .modifyRange = {0, 2},
     .share = Share::Both,
     .clause = Clause::Field},
    {.keyword = u"PRINT.COLLATE",
     RP_FLAG(state2, State2::PrintCollate),
     .share = Share::Both,
     .clause = Clause::Field,
     .clauseDefault = true},
    {.keyword = u"PRINT.CUSTOMPAGE.WIDTH",
     RP_NUMBER(print, &Pr::customPageWidth),
     .share = Share::Both,
     .modify = &rpModifyCustomPageSize,
     .clause = Clause::Field,
     .clauseRange = {1, kMax}},
    {.keyword = u"PRINT.CUSTOMPAGE.LENGTH",
     RP_NUMBER(print, &Pr::customPageLength),
     .share = Share::Both,
     .modify = &rpModifyCustomPageSize,
     .clause = Clause::Field,
     .clauseRange = {1, kMax}},
    {.keyword = u"PRINTER",
     RP_TEXT(print, &Pr::printerName),
     .describe = &rpDescribePrinterName,
     .modify = &rpModifyPrinterName,
     .read = &rpReadPrinterName},
    {.keyword = u"FONT.BIAS",
     RP_OWN_NUMBER(fontBias),
     .answeredByCrosstab = true,
     .share = Share::Both,
     .clause = Clause::Field},
    {.keyword = u"GRID.COLOR",
     .listed = false,
     RP_OWN_NUMBER(gridColour),
     .notDescribed = true,
     .modifyValue = RPModifyValue::Refused,
     .clause = Clause::Field},
    {.keyword = u"NOUSERPROMPT",
     RP_FLAG(state2, State2::NoMessageBoxes),
     .share = Share::Both,
     .clause = Clause::Field},
    {.keyword = u"CROSSTAB.IGNORENEW",
     .listed = false,
     .variant = 4,
     .modify = &rpModifyCrosstabDefinition,
     .read = &rpReadIgnoreNewCrosstab},

    // Describe and modify alone.
    {.keyword = u"ATTRIBUTES", .describe = &rpDescribeAttributeNames},
    {.keyword = u"BANDS", .describe = &rpDescribeBands},
    {.keyword = u"OBJECTS", .variant = 1, .describe = &rpDescribeObjectNames},
    {.keyword = u"VISUALOBJECTS", .describe = &rpDescribeObjectNames},
    {.keyword = u"COLUMN.COUNT", .describe = &rpDescribeColumnCount},
    {.keyword = u"TYPE", .describe = &rpDescribeObjectType},
    {.keyword = u"NAME", .describe = &rpDescribeObjectType},
    {.keyword = u"SYNTAX", .describe = &rpDescribeSyntax},
    {.keyword = u"SYNTAX.DATA", .answeredByCrosstab = true, .describe = &rpDescribeDataSyntax},
    {.keyword = u"DATA", .answeredByCrosstab = true, .describe = &rpDescribeRowsAsText},
    {.keyword = u"DATA.HTML", .answeredByCrosstab = true, .describe = &rpDescribeHtml},
    {.keyword = u"DATA.HTMLTABLE", .variant = 1, .answeredByCrosstab = true, .describe = &rpDescribeHtml},
    {.keyword = u"DATA.XHTML", .answeredByCrosstab = true, .describe = &rpDescribeXhtml},
    {.keyword = u"DATA.XMLWEB", .variant = 1, .answeredByCrosstab = true, .describe = &rpDescribeXhtml},
    {.keyword = u"DATA.XML", .answeredByCrosstab = true, .describe = &rpDescribeXml},
    {.keyword = u"DATA.XMLSCHEMA", .variant = 1, .answeredByCrosstab = true, .describe = &rpDescribeXml},
    {.keyword = u"DATA.XMLDTD", .variant = 2, .answeredByCrosstab = true, .describe = &rpDescribeXml},
    {.keyword = u"DATA.XSLFO", .answeredByCrosstab = true, .describe = &rpDescribeXslFo},
    {.keyword = u"SELECTED",
     .answeredByCrosstab = true,
     .describe = &rpDescribeSelected,
     .share = Share::CrosstabOnly,
     .modify = &rpModifySelected},
    {.keyword = u"SELECTED.DATA", .answeredByCrosstab = true, .describe = &rpDescribeSelectedData},
    {.keyword = u"FIRSTROWONPAGE", .answeredByCrosstab = true, .describe = &rpDescribeRowOnPage},
    {.keyword = u"LASTROWONPAGE", .variant = 1, .answeredByCrosstab = true, .describe = &rpDescribeRowOnPage},
    {.keyword = u"VERTICALSCROLLPOSITION",
     .answeredByCrosstab = true,
     .describe = &rpDescribeScrollPosition,
     .share = Share::CrosstabOnly,
     .modify = &rpModifyScrollPosition},
    {.keyword = u"HORIZONTALSCROLLPOSITION",
     .variant = 1,
     .answeredByCrosstab = true,
     .describe = &rpDescribeScrollPosition,
     .share = Share::CrosstabOnly,
     .modify = &rpModifyScrollPosition},
    {.keyword = u"HORIZONTALSCROLLPOSITION2",
     .variant = 2,
     .answeredByCrosstab = true,
     .describe = &rpDescribeScrollPosition,
     .modify = &rpModifyScrollPosition},
    {.keyword = u"HORIZONTALSCROLLSPLIT",
     .answeredByCrosstab = true,
     .describe = &rpDescribeScrollSplit,
     .modify = &rpModifyScrollSplit},
    {.keyword = u"VERTICALSCROLLMAXIMUM", .answeredByCrosstab = true, .describe = &rpDescribeScrollMaximum},
    {.keyword = u"HORIZONTALSCROLLMAXIMUM",
     .variant = 1,
     .answeredByCrosstab = true,
     .describe = &rpDescribeScrollMaximum},
    {.keyword = u"HORIZONTALSCROLLMAXIMUM2",
     .variant = 2,
     .answeredByCrosstab = true,
     .describe = &rpDescribeScrollMaximum},
    {.keyword = u"SCROLLBYPAGE", RP_FLAG(state3, State3::ScrollByPage)},
    {.keyword = u"STORAGE", .answeredByCrosstab = true, .describe = &rpDescribeStorage},
    {.keyword = u"STORAGEFULL", .variant = 1, .answeredByCrosstab = true, .describe = &rpDescribeStorage},
    {.keyword = u"STORAGEPAGESIZE", .describe = &rpDescribeStoragePageSize, .modify = &rpModifyStoragePageSize},
    {.keyword = u"PRINT.PREVIEW.RULERS",
     RP_FLAG(state, State::PreviewRulers),
     .share = Share::Both,
     .modify = &rpModifyPreviewRulers},
    {.keyword = u"PRINT.PREVIEW.ZOOM",
     .answeredByCrosstab = true,
     .describe = &rpDescribePreviewZoom,
     .share = Share::Both,
     .modify = &rpModifyPreviewZoom},
    {.keyword = u"ZOOM", .describe = &rpDescribeZoom, .share = Share::Both, .modify = &rpModifyZoom},
    {.keyword = u"HELP.COMMAND", RP_NUMBER(instance, &I::helpCommand), .share = Share::Both},
    {.keyword = u"HELP.FILE", RP_TEXT(instance, &I::helpFile), .share = Share::Both},
    // The help topics of the dialogs.
    // clang-format off
    HelpTypeIdRow<0>(u"HELP.TYPEID"),
    HelpTypeIdRow<1>(u"HELP.TYPEID.IMPORTFILE"),
    HelpTypeIdRow<2>(u"HELP.TYPEID.RETRIEVE.ARGUMENT"),
    HelpTypeIdRow<3>(u"HELP.TYPEID.RETRIEVE.CRITERIA"),
    HelpTypeIdRow<4>(u"HELP.TYPEID.SAVEAS"),
    HelpTypeIdRow<5>(u"HELP.TYPEID.SETCROSSTAB"),
    HelpTypeIdRow<6>(u"HELP.TYPEID.SETFILTER"),
    HelpTypeIdRow<7>(u"HELP.TYPEID.SETSORT"),
    HelpTypeIdRow<8>(u"HELP.TYPEID.SETSORTEXPR"),
    // clang-format on
    {.keyword = u"QUERYMODE", RP_FLAG(state, State::QueryMode), .modify = &rpModifyQueryMode},
    {.keyword = u"QUERYSORT", .describe = &rpDescribeQuerySort, .modify = &rpModifyQuerySort},
    {.keyword = u"QUERYCLEAR", .listed = false, .modify = &rpModifyQueryClear},
    {.keyword = u"READONLY", RP_FLAG(state, State::ReadOnly), .modify = &rpModifyReadOnly},
    {.keyword = u"REPLACETABWITHSPACE",
     RP_FLAG(state3, State3::ReplaceTabWithSpace),
     .modify = &rpModifyReplaceTabWithSpace},
    {.keyword = u"RETRIEVE.ASNEEDED",
     RP_SUB_FLAG(table, &RPTableRecord::flags, TableFlag::RetrieveAsNeeded),
     .modify = &rpModifyRetrieveAsNeeded},
    {.keyword = u"SHOWDEFINITION", RP_FLAG(state, State::ShowNames), .share = Share::Both},
    {.keyword = u"SPARSE", RP_TEXT(instance, &I::sparseNames), .modify = &rpModifySparse},
    {.keyword = u"SYNTAX.MODIFIED", RP_FLAG(state, State::SyntaxModified), .after = After::HandledInPlace},
    {.keyword = u"NESTED", RP_FLAG(state2, State2::HasNestedReports), .modifyValue = RPModifyValue::Refused},
    {.keyword = u"DATASTOREWIDTH",
     .listed = false,
     RP_NUMBER(instance, &I::windowlessWidth),
     .notDescribed = true,
     .modifyRange = {0, kMax}},
    {.keyword = u"DATASTOREHEIGHT",
     .listed = false,
     RP_NUMBER(instance, &I::windowlessHeight),
     .notDescribed = true,
     .modifyRange = {0, kMax}},
    {.keyword = u"PUSHCUTCONTROLTONEXTPAGE", .listed = false, .modify = &rpModifyPushCutObjects},
    {.keyword = u"CROSSTAB.COLUMNS", .describe = &rpDescribeCrosstabList, .modify = &rpModifyCrosstabDefinition},
    {.keyword = u"CROSSTAB.ROWS",
     .variant = 1,
     .describe = &rpDescribeCrosstabList,
     .modify = &rpModifyCrosstabDefinition},
    {.keyword = u"CROSSTAB.VALUES",
     .variant = 2,
     .describe = &rpDescribeCrosstabList,
     .modify = &rpModifyCrosstabDefinition},
    {.keyword = u"CROSSTAB.SOURCENAMES",
     .variant = 3,
     .describe = &rpDescribeCrosstabList,
     .modify = &rpModifyCrosstabSourceNames},
    {.keyword = u"CROSSTAB.STATICMODE",
     .describe = &rpDescribeCrosstabStaticMode,
     .modify = &rpModifyCrosstabStaticMode},
    // The band paths ("header[2].height", "trailer.1.height") are read before the table is looked at; the bare
    // words are no property.
    {.keyword = u"HEADER"},
    {.keyword = u"TRAILER"},
};

#undef RP_NUMBER
#undef RP_OWN_NUMBER
#undef RP_FLAG
#undef RP_SUB_FLAG
#undef RP_BOOL
#undef RP_TEXT
#undef RP_OWN_TEXT
#undef RP_PRINT_FLAG
#undef RP_RICH_OPTION

// Taken from the array, so it follows when rows are added. The codes are 16-bit signed numbers,
// which limits the table to 32768 rows.
constexpr std::size_t kRowCount = std::size(kRows);

// The keyword table of the rows; each code is the row's place in kRows.
consteval std::array<RPKeywordEntry, kRowCount> Keywords() {
  // The entries start without values. That is allowed because the loop fills each of them before
  // the array is used; reading an unset one would stop the compilation, as the function runs at
  // compile time.
  RPKeywordEntry entries[kRowCount];
  // Unlisted rows are entered as well. They are found by keyword like the others and differ just
  // in the mark passed along with them.
  for (std::size_t i = 0; i < kRowCount; ++i) {
    // UNITS gets code 0, TIMER_INTERVAL 1, PROCESSING 2 and so on. The cast has to be written out,
    // since braces do not accept a silent narrowing from size_t to 16 bits.
    entries[i] = {kRows[i].keyword, static_cast<std::int16_t>(i), kRows[i].listed};
  }
  // Each entry carries its code with it, so the way back to its row does not depend on the order
  // in which the entries are returned.
  return rpKeywordTable(entries);
}
// Built during compilation and kept for the whole run, so lookups need no set-up and spans over it
// stay valid.
constexpr auto kKeywords = Keywords();

}  // namespace

// Collects pointers to the places in the instance that the rows read and write. Nothing is copied
// or owned: a setter called with these parts changes the instance at once, and the parts must not
// outlive it. They show the state at the time of the call. If label settings are created
// afterwards, an earlier result still holds a null label and would go on reading 0 and dropping
// changes, so the parts must be taken again.
RPPropertyParts rpPropertyPartsOf(RPInstance& instance) {
  // The accessors reach the instance through these pointers and no other way, so a part that is
  // newly used by a row also needs its line here.
  RPPropertyParts parts;
  // The instance is a part too, for properties that are its direct fields: the help command, file
  // and topics, the sparse names and the windowless width and height.
  parts.instance = &instance;
  // Background and print settings are members of the instance itself, so these two pointers are
  // not null.
  parts.background = &instance.backgroundSettings;
  parts.print = &instance.print;
  // Label, rich-text and table settings are held through owning pointers and may be absent. Their
  // parts are then null, which is the case the null tests in the accessors are there for.
  parts.label = instance.label.get();
  parts.richText = instance.richText.get();
  // OLE.CLIENT.CLASS, OLE.CLIENT.NAME and RETRIEVE.ASNEEDED depend on this one: without a table
  // the texts come back as null and the flag as 0.
  parts.table = instance.table.get();
  // The three flag words are passed by address, so SetFlag changes the instance's own words and
  // not a copy.
  parts.state = &instance.state;
  parts.state2 = &instance.state2;
  parts.state3 = &instance.state3;
  // From here on come single values that are parts of their own, read by GetOwn and stored by
  // SetOwn.
  parts.timerInterval = &instance.timerInterval;
  parts.rowsPerDetail = &instance.rowsPerDetail;
  parts.gridLines = &instance.gridLines;
  parts.fontBias = &instance.fontBias;
  parts.rowResize = &instance.rowResize;
  parts.gridColour = &instance.gridColour;
  parts.units = &instance.units;
  // The part is called `style`, the field presentationStyle; it is the number behind PROCESSING.
  parts.style = &instance.presentationStyle;
  // The one text among the single values, reached through OwnText.
  parts.messageTitle = &instance.messageTitle;
  return parts;
}

// All rows in table order, which for the first group is the order of writing. The span looks at a
// constant array, so it and the pointers taken from it stay valid for the whole run.
std::span<const RPRecordpaneProperty> rpRecordpaneProperties() {
  return kRows;
}

// Gives the row for a keyword, or null when there is none. A row that is found need not be a
// usable property: the bare words HEADER and TRAILER have rows with neither a field nor a rule, so
// callers still have to look at what the row offers.
const RPRecordpaneProperty* rpFindRecordpaneProperty(std::u16string_view keyword) {
  // A negative code means that no keyword matched.
  const std::int16_t code = rpKeywordLookup(keyword, kKeywords);
  // The sign is tested before the cast, because a negative code turned into size_t would become a
  // huge index far beyond the table.
  return code >= 0 ? &kRows[static_cast<std::size_t>(code)] : nullptr;
}

// Holds an entry for every row, the unlisted ones included; a caller that wants the listed names
// alone must go by the mark in each entry.
std::span<const RPKeywordEntry> rpRecordpaneKeywords() {
  return kKeywords;
}

// The `normal` function of the BRUSHMODE row. It has external linkage, unlike the accessors above,
// because the rules header declares it for use elsewhere.
std::int32_t rpNormalBrushMode(std::int32_t mode) {
  // Both ends belong to the range: 1 and 6 stay as they are, while 7 and -1 become 0. A 0 stays 0,
  // so applying the function twice changes nothing more.
  return mode >= 1 && mode <= 6 ? mode : 0;
}

}  // namespace rp
