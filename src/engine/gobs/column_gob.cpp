#include "engine/gobs/column_gob.h"
#include "runtime/mask/edit_mask.h"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

#include "engine/core/clause_parsers.h"
#include "engine/core/compile.h"
#include "engine/core/compile_context.h"
#include "engine/core/instance.h"
#include "engine/core/kept_text.h"
#include "engine/core/modify_context.h"
#include "engine/core/recordpane.h"
#include "engine/core/syntax_output.h"
#include "engine/core/syntax_reader.h"
#include "engine/core/tab_order.h"
#include "engine/core/visitor.h"
#include "engine/data/code_table.h"
#include "engine/data/table_record.h"
#include "engine/expr/compile_expression.h"
#include "engine/expr/expr_context.h"
#include "engine/expr/opcode.h"
#include "engine/gobs/background.h"
#include "engine/gobs/field_rows.h"
#include "engine/gobs/font.h"
#include "engine/gobs/tooltip.h"

namespace rp {

using runtime::TokenKind;

// What a column clause has read before the record is built: the option words of every style, the sub-records
// with their clause defaults, and the values that are checked or placed after the loop.
struct RPColumnClauseDraft {
  std::uint8_t seen = 0;                 // the styles whose keywords were read
  std::array<std::uint32_t, 8> words{};  // per style, by bit position of its code
  RPColumnStyleRecords records;
  std::int32_t limit = 0;
  std::int32_t columns = 1;
  std::int32_t imeMode = 0;
  bool idGiven = false;
  std::int32_t tabSequence = 0;
};

namespace {

using P = RPColumnPart;
using R = RPColumnStyleRecords;
using namespace gob_rows;

constexpr std::uint8_t Code(EditStyle style) {
  return static_cast<std::uint8_t>(style);
}
constexpr std::size_t IndexOf(EditStyle style) {
  return static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(Code(style))));
}

template <auto Sub, auto Field>
std::int32_t* SubNumber(R& records) {
  auto& sub = records.*Sub;
  return sub ? &((*sub).*Field) : nullptr;
}
template <auto Sub, auto Field>
std::optional<std::u16string>* SubText(R& records) {
  auto& sub = records.*Sub;
  return sub ? &((*sub).*Field) : nullptr;
}
template <auto Sub, auto Field>
AttrRef* SubAttribute(R& records) {
  auto& sub = records.*Sub;
  return sub ? &((*sub).*Field) : nullptr;
}

constexpr EditStyle kE = EditStyle::Edit, kL = EditStyle::Ddlb, kC = EditStyle::CheckBox, kB = EditStyle::RadioButtons,
                    kD = EditStyle::Ddrp, kM = EditStyle::EditMask, kI = EditStyle::InkEdit, kT = EditStyle::RichEdit;
using V = StyleValue;
using W = StyleWrite;

// The styles whose earlier keywords a style keyword of a clause refuses. Not symmetric: radio buttons and the
// masked edit accept an earlier ink edit, which refuses both.
constexpr std::uint8_t ClashesOf(EditStyle style) {
  switch (style) {
    case EditStyle::Edit:
      return Code(kB) | Code(kL) | Code(kC) | Code(kD) | Code(kM) | Code(kI);
    case EditStyle::Ddlb:
      return Code(kB) | Code(kE) | Code(kC) | Code(kD) | Code(kM) | Code(kI);
    case EditStyle::CheckBox:
      return Code(kB) | Code(kE) | Code(kL) | Code(kD) | Code(kM) | Code(kI);
    case EditStyle::RadioButtons:
      return Code(kE) | Code(kL) | Code(kC) | Code(kD) | Code(kM);
    case EditStyle::Ddrp:
      return Code(kB) | Code(kE) | Code(kC) | Code(kL) | Code(kM) | Code(kI);
    case EditStyle::EditMask:
      return Code(kE) | Code(kL) | Code(kC) | Code(kD) | Code(kB);
    case EditStyle::InkEdit:
      return Code(kB) | Code(kL) | Code(kC) | Code(kD) | Code(kM) | Code(kE);
    case EditStyle::RichEdit:
      return Code(kB) | Code(kL) | Code(kC) | Code(kD) | Code(kM) | Code(kI) | Code(kE);
  }
  return 0;
}

using namespace edit_options;

constexpr std::uint32_t kCalendar = kMaskCalendar;
constexpr std::uint32_t kSpin = kMaskSpin;

// The style keywords; within a style in writing order.
constexpr ColumnStyleRow kStyleRows[] = {
    // edit
    {.keyword = u"EDIT.FORMAT",
     .style = kE,
     .value = V::SubFormat,
     .write = W::Expression,
     .switchesFirst = true,
     .attribute = &SubAttribute<&R::edit, &RPColumnEditRecord::format>},
    {.keyword = u"EDIT.FOCUSRECTANGLE",
     .style = kE,
     .value = V::SubFlag,
     .bit = 1,
     .write = W::WhenOff,
     .switchesFirst = true,
     .number = &SubNumber<&R::edit, &RPColumnEditRecord::focusRectangle>},
    {.keyword = u"EDIT.AUTOHSCROLL", .style = kE, .value = V::Bit, .bit = kEditAutoHScroll},
    {.keyword = u"EDIT.AUTOSELECT", .style = kE, .value = V::Bit, .bit = kEditAutoSelect},
    {.keyword = u"EDIT.AUTOVSCROLL", .style = kE, .value = V::Bit, .bit = kEditAutoVScroll},
    {.keyword = u"EDIT.CASE", .style = kE, .value = V::Case, .bit = kEditUpper, .write = W::CaseAlways},
    {.keyword = u"EDIT.CODETABLE", .style = kE, .value = V::Bit, .bit = kEditCodeTable},
    {.keyword = u"EDIT.DISPLAYONLY", .style = kE, .value = V::Bit, .bit = kEditDisplayOnly},
    {.keyword = u"EDIT.HSCROLLBAR", .style = kE, .value = V::Bit, .bit = kEditHScrollBar},
    {.keyword = u"EDIT.IMEMODE", .style = kE, .value = V::ImeMode, .write = W::Number, .clash = StyleClash::ImeMode},
    {.keyword = u"EDIT.LIMIT", .style = kE, .value = V::Limit, .write = W::Number},
    {.keyword = u"EDIT.PASSWORD", .style = kE, .value = V::Bit, .bit = kEditPassword},
    {.keyword = u"EDIT.VSCROLLBAR", .style = kE, .value = V::Bit, .bit = kEditVScrollBar},
    {.keyword = u"EDIT.VALIDATECODE", .style = kE, .value = V::Bit, .bit = kEditValidateCode},
    {.keyword = u"EDIT.NILISNULL", .style = kE, .value = V::Bit, .bit = kEditNilIsNull},
    {.keyword = u"EDIT.REQUIRED", .style = kE, .value = V::Bit, .bit = kEditRequired},
    {.keyword = u"EDIT.USEELLIPSIS",
     .style = kE,
     .value = V::Bit,
     .bit = kEditUseEllipsis,
     .clash = StyleClash::None,
     .marks = false,
     .anyStyle = true},
    // richedit
    {.keyword = u"RICHEDIT.FOCUSRECTANGLE",
     .style = kT,
     .value = V::SubFlag,
     .bit = 1,
     .write = W::WhenOff,
     .switchesFirst = true,
     .number = &SubNumber<&R::richEdit, &RPColumnRichEditRecord::focusRectangle>},
    {.keyword = u"RICHEDIT.AUTOHSCROLL", .style = kT, .value = V::Bit, .bit = kRichAutoHScroll},
    {.keyword = u"RICHEDIT.AUTOSELECT", .style = kT, .value = V::Bit, .bit = kRichAutoSelect},
    {.keyword = u"RICHEDIT.AUTOVSCROLL", .style = kT, .value = V::Bit, .bit = kRichAutoVScroll},
    {.keyword = u"RICHEDIT.DISPLAYONLY", .style = kT, .value = V::Bit, .bit = kRichDisplayOnly},
    {.keyword = u"RICHEDIT.HSCROLLBAR", .style = kT, .value = V::Bit, .bit = kRichHScrollBar},
    {.keyword = u"RICHEDIT.LIMIT", .style = kT, .value = V::Limit, .write = W::Number},
    {.keyword = u"RICHEDIT.VSCROLLBAR", .style = kT, .value = V::Bit, .bit = kRichVScrollBar},
    {.keyword = u"RICHEDIT.NILISNULL", .style = kT, .value = V::Bit, .bit = kRichNilIsNull},
    {.keyword = u"RICHEDIT.REQUIRED", .style = kT, .value = V::Bit, .bit = kRichRequired},
    // inkedit
    {.keyword = u"INKEDIT.FOCUSRECTANGLE",
     .style = kI,
     .value = V::SubFlag,
     .bit = RPColumnInkEditRecord::kFocusRectangle,
     .write = W::WhenOff,
     .switchesFirst = true,
     .number = &SubNumber<&R::inkEdit, &RPColumnInkEditRecord::flags>},
    {.keyword = u"INKEDIT.AUTOSELECT", .style = kI, .value = V::Bit, .bit = kInkAutoSelect},
    {.keyword = u"INKEDIT.DISPLAYONLY", .style = kI, .value = V::Bit, .bit = kInkDisplayOnly},
    {.keyword = u"INKEDIT.HSCROLLBAR", .style = kI, .value = V::Bit, .bit = kInkHScrollBar},
    {.keyword = u"INKEDIT.IMEMODE",
     .style = kI,
     .value = V::ImeMode,
     .write = W::Number,
     .clash = StyleClash::ImeMode,
     .modifyRefused = true},
    {.keyword = u"INKEDIT.LIMIT", .style = kI, .value = V::Limit, .write = W::Number},
    {.keyword = u"INKEDIT.VSCROLLBAR", .style = kI, .value = V::Bit, .bit = kInkVScrollBar},
    {.keyword = u"INKEDIT.NILISNULL", .style = kI, .value = V::Bit, .bit = kInkNilIsNull},
    {.keyword = u"INKEDIT.REQUIRED", .style = kI, .value = V::Bit, .bit = kInkRequired},
    {.keyword = u"INKEDIT.FACTOID",
     .style = kI,
     .value = V::SubText,
     .write = W::Quoted,
     .switchesFirst = true,
     .writtenAs = u"inkedit.Factoid",
     .text = &SubText<&R::inkEdit, &RPColumnInkEditRecord::factoid>},
    {.keyword = u"INKEDIT.USEMOUSEFORINPUT",
     .style = kI,
     .value = V::SubFlag,
     .bit = RPColumnInkEditRecord::kUseMouseForInput,
     .switchesFirst = true,
     .number = &SubNumber<&R::inkEdit, &RPColumnInkEditRecord::flags>},
    {.keyword = u"INKEDIT.INSERTASTEXT",
     .style = kI,
     .value = V::SubFlag,
     .bit = RPColumnInkEditRecord::kInsertAsText,
     .switchesFirst = true,
     .clauseIgnores = true,
     .number = &SubNumber<&R::inkEdit, &RPColumnInkEditRecord::flags>},
    {.keyword = u"INKEDIT.RECOGNITIONTIMER",
     .style = kI,
     .value = V::SubNumber,
     .write = W::Number,
     .switchesFirst = true,
     .number = &SubNumber<&R::inkEdit, &RPColumnInkEditRecord::recognitionTimer>},
    {.keyword = u"INKEDIT.INKMODE",
     .style = kI,
     .value = V::SubNumber,
     .write = W::Number,
     .switchesFirst = true,
     .number = &SubNumber<&R::inkEdit, &RPColumnInkEditRecord::inkMode>},
    // Written when they differ from the default, so that a written definition reads back the same.
    {.keyword = u"INKEDIT.CASE", .style = kI, .value = V::Case, .bit = kInkUpper, .write = W::CaseNotAny},
    {.keyword = u"INKEDIT.AUTOHSCROLL", .style = kI, .value = V::Bit, .bit = kInkAutoHScroll, .write = W::WhenSet},
    {.keyword = u"INKEDIT.AUTOVSCROLL", .style = kI, .value = V::Bit, .bit = kInkAutoVScroll, .write = W::WhenSet},
    {.keyword = u"INKEDIT.EDITBAR",
     .style = kI,
     .value = V::SubFlag,
     .bit = RPColumnInkEditRecord::kEditBar,
     .write = W::WhenSet,
     .switchesFirst = true,
     .number = &SubNumber<&R::inkEdit, &RPColumnInkEditRecord::flags>},
    {.keyword = u"INKEDIT.ZOOMFACTOR",
     .style = kI,
     .value = V::SubNumber,
     .write = W::NotDefault,
     .switchesFirst = true,
     .defaultValue = 1,
     .number = &SubNumber<&R::inkEdit, &RPColumnInkEditRecord::zoomFactor>},
    {.keyword = u"INKEDIT.STATUS", .style = kI, .value = V::Ignored, .write = W::Never, .clash = StyleClash::None},
    {.keyword = u"INKEDIT.CODETABLE", .style = kI, .value = V::Refused, .write = W::Never},
    {.keyword = u"INKEDIT.FORMAT", .style = kI, .value = V::Refused, .write = W::Never},
    {.keyword = u"INKEDIT.PASSWORD", .style = kI, .value = V::Refused, .write = W::Never},
    {.keyword = u"INKEDIT.VALIDATECODE", .style = kI, .value = V::Refused, .write = W::Never},
    // ddlb
    {.keyword = u"DDLB.ALLOWEDIT", .style = kL, .value = V::Bit, .bit = kDdlbAllowEdit},
    {.keyword = u"DDLB.AUTOHSCROLL", .style = kL, .value = V::Bit, .bit = kDdlbAutoHScroll},
    {.keyword = u"DDLB.IMEMODE", .style = kL, .value = V::ImeMode, .write = W::Number, .clash = StyleClash::ImeMode},
    {.keyword = u"DDLB.LIMIT", .style = kL, .value = V::Limit, .write = W::Number},
    {.keyword = u"DDLB.SHOWLIST", .style = kL, .value = V::Bit, .bit = kDdlbShowList},
    {.keyword = u"DDLB.SORTED", .style = kL, .value = V::Bit, .bit = kDdlbSorted},
    {.keyword = u"DDLB.USEASBORDER", .style = kL, .value = V::Bit, .bit = kDdlbUseAsBorder},
    {.keyword = u"DDLB.VSCROLLBAR", .style = kL, .value = V::Bit, .bit = kDdlbVScrollBar},
    {.keyword = u"DDLB.CASE", .style = kL, .value = V::Case, .bit = kDdlbUpper, .write = W::CaseNotAny},
    {.keyword = u"DDLB.NILISNULL", .style = kL, .value = V::Bit, .bit = kDdlbNilIsNull},
    {.keyword = u"DDLB.REQUIRED", .style = kL, .value = V::Bit, .bit = kDdlbRequired},
    // checkbox
    {.keyword = u"CHECKBOX.LEFTTEXT", .style = kC, .value = V::Bit, .bit = kCheckBoxLeftText},
    {.keyword = u"CHECKBOX.SCALE", .style = kC, .value = V::Bit, .bit = kCheckBoxScale},
    {.keyword = u"CHECKBOX.THREED", .style = kC, .value = V::Bit, .bit = kCheckBoxThreeD},
    {.keyword = u"CHECKBOX.3D", .style = kC, .value = V::Bit, .bit = kCheckBoxThreeD, .write = W::Never},
    {.keyword = u"CHECKBOX.TEXT",
     .style = kC,
     .value = V::SubText,
     .write = W::QuotedEmpty,
     .text = &SubText<&R::checkBox, &RPColumnCheckBoxRecord::text>},
    {.keyword = u"CHECKBOX.ON",
     .style = kC,
     .value = V::SubText,
     .write = W::QuotedEmpty,
     .text = &SubText<&R::checkBox, &RPColumnCheckBoxRecord::on>},
    {.keyword = u"CHECKBOX.OFF",
     .style = kC,
     .value = V::SubText,
     .write = W::QuotedEmpty,
     .text = &SubText<&R::checkBox, &RPColumnCheckBoxRecord::off>},
    {.keyword = u"CHECKBOX.OTHER",
     .style = kC,
     .value = V::SubText,
     .write = W::QuotedEmpty,
     .needs = kCheckBoxOther,
     .text = &SubText<&R::checkBox, &RPColumnCheckBoxRecord::other>},
    // radiobuttons
    {.keyword = u"RADIOBUTTONS.COLUMNS", .style = kB, .value = V::Columns, .write = W::Number},
    {.keyword = u"RADIOBUTTONS.LEFTTEXT", .style = kB, .value = V::Bit, .bit = kRadioLeftText},
    {.keyword = u"RADIOBUTTONS.SCALE", .style = kB, .value = V::Bit, .bit = kRadioScale},
    {.keyword = u"RADIOBUTTONS.THREED", .style = kB, .value = V::Bit, .bit = kRadioThreeD},
    {.keyword = u"RADIOBUTTONS.3D", .style = kB, .value = V::Bit, .bit = kRadioThreeD, .write = W::Never},
    // ddrp
    {.keyword = u"DDRP.ALLOWEDIT", .style = kD, .value = V::Bit, .bit = kDdrpAllowEdit},
    {.keyword = u"DDRP.AUTOHSCROLL", .style = kD, .value = V::Bit, .bit = kDdrpAutoHScroll},
    {.keyword = u"DDRP.AUTORETRIEVE", .style = kD, .value = V::Bit, .bit = kDdrpAutoRetrieve},
    {.keyword = u"DDRP.USEASBORDER", .style = kD, .value = V::Bit, .bit = kDdrpUseAsBorder},
    {.keyword = u"DDRP.CASE", .style = kD, .value = V::Case, .bit = kDdrpUpper, .write = W::CaseNotAny},
    {.keyword = u"DDRP.DATACOLUMN",
     .style = kD,
     .value = V::SubWord,
     .write = W::Raw,
     .text = &SubText<&R::ddrp, &RPColumnDdrpRecord::dataColumn>},
    {.keyword = u"DDRP.DISPLAYCOLUMN",
     .style = kD,
     .value = V::SubWord,
     .write = W::Raw,
     .text = &SubText<&R::ddrp, &RPColumnDdrpRecord::displayColumn>},
    {.keyword = u"DDRP.HSCROLLBAR", .style = kD, .value = V::Bit, .bit = kDdrpHScrollBar},
    {.keyword = u"DDRP.HSPLITSCROLL", .style = kD, .value = V::Bit, .bit = kDdrpHSplitScroll},
    {.keyword = u"DDRP.IMEMODE", .style = kD, .value = V::ImeMode, .write = W::Number, .clash = StyleClash::ImeMode},
    {.keyword = u"DDRP.LIMIT", .style = kD, .value = V::Limit, .write = W::Number},
    {.keyword = u"DDRP.NAME",
     .style = kD,
     .value = V::SubWord,
     .write = W::Raw,
     .text = &SubText<&R::ddrp, &RPColumnDdrpRecord::name>},
    {.keyword = u"DDRP.NILISNULL", .style = kD, .value = V::Bit, .bit = kDdrpNilIsNull},
    {.keyword = u"DDRP.PERCENTWIDTH",
     .style = kD,
     .value = V::SubNumber,
     .write = W::Number,
     .number = &SubNumber<&R::ddrp, &RPColumnDdrpRecord::percentWidth>},
    {.keyword = u"DDRP.LINES",
     .style = kD,
     .value = V::SubNumber,
     .write = W::NonZero,
     .number = &SubNumber<&R::ddrp, &RPColumnDdrpRecord::lines>},
    {.keyword = u"DDRP.REQUIRED", .style = kD, .value = V::Bit, .bit = kDdrpRequired},
    {.keyword = u"DDRP.SHOWLIST", .style = kD, .value = V::Bit, .bit = kDdrpShowList},
    {.keyword = u"DDRP.VSCROLLBAR", .style = kD, .value = V::Bit, .bit = kDdrpVScrollBar},
    // editmask
    {.keyword = u"EDITMASK.FOCUSRECTANGLE",
     .style = kM,
     .value = V::SubFlag,
     .bit = 1,
     .switchesFirst = true,
     .number = &SubNumber<&R::editMask, &RPColumnEditMaskRecord::focusRectangle>},
    {.keyword = u"EDITMASK.AUTOSKIP", .style = kM, .value = V::Bit, .bit = kMaskAutoSkip, .switchesFirst = true},
    {.keyword = u"EDITMASK.REQUIRED", .style = kM, .value = V::Bit, .bit = kMaskRequired, .switchesFirst = true},
    {.keyword = u"EDITMASK.READONLY", .style = kM, .value = V::Bit, .bit = kMaskReadOnly, .switchesFirst = true},
    {.keyword = u"EDITMASK.CODETABLE", .style = kM, .value = V::Bit, .bit = kMaskCodeTable, .switchesFirst = true},
    {.keyword = u"EDITMASK.DDCALENDAR", .style = kM, .value = V::Bit, .bit = kCalendar, .switchesFirst = true},
    {.keyword = u"EDITMASK.DDCAL_ALIGNRIGHT",
     .style = kM,
     .value = V::SubFlag,
     .bit = RPColumnEditMaskRecord::kCalendarAlignRight,
     .write = W::WhenSet,
     .switchesFirst = true,
     .needs = kCalendar,
     .describeNeeds = true,
     .number = &SubNumber<&R::editMask, &RPColumnEditMaskRecord::calendarFlags>},
    {.keyword = u"EDITMASK.DDCAL_TEXTCOLOR",
     .style = kM,
     .value = V::SubNumber,
     .write = W::NotDefault,
     .clash = StyleClash::None,
     .switchesFirst = true,
     .needs = kCalendar,
     .describeNeeds = true,
     .defaultValue = RPColumnEditMaskRecord::kDefaultTextColour,
     .number = &SubNumber<&R::editMask, &RPColumnEditMaskRecord::textColour>},
    {.keyword = u"EDITMASK.DDCAL_BACKCOLOR",
     .style = kM,
     .value = V::SubNumber,
     .write = W::NotDefault,
     .clash = StyleClash::None,
     .switchesFirst = true,
     .needs = kCalendar,
     .describeNeeds = true,
     .defaultValue = RPColumnEditMaskRecord::kDefaultBackColour,
     .number = &SubNumber<&R::editMask, &RPColumnEditMaskRecord::backColour>},
    {.keyword = u"EDITMASK.DDCAL_TITLETEXTCOLOR",
     .style = kM,
     .value = V::SubNumber,
     .write = W::NotDefault,
     .clash = StyleClash::None,
     .switchesFirst = true,
     .needs = kCalendar,
     .describeNeeds = true,
     .defaultValue = RPColumnEditMaskRecord::kDefaultTitleTextColour,
     .number = &SubNumber<&R::editMask, &RPColumnEditMaskRecord::titleTextColour>},
    {.keyword = u"EDITMASK.DDCAL_TITLEBACKCOLOR",
     .style = kM,
     .value = V::SubNumber,
     .write = W::NotDefault,
     .clash = StyleClash::None,
     .switchesFirst = true,
     .needs = kCalendar,
     .describeNeeds = true,
     .defaultValue = RPColumnEditMaskRecord::kDefaultTitleBackColour,
     .number = &SubNumber<&R::editMask, &RPColumnEditMaskRecord::titleBackColour>},
    {.keyword = u"EDITMASK.DDCAL_TRAILINGTEXTCOLOR",
     .style = kM,
     .value = V::SubNumber,
     .write = W::NotDefault,
     .clash = StyleClash::None,
     .switchesFirst = true,
     .needs = kCalendar,
     .describeNeeds = true,
     .defaultValue = RPColumnEditMaskRecord::kDefaultTrailingTextColour,
     .number = &SubNumber<&R::editMask, &RPColumnEditMaskRecord::trailingTextColour>},
    {.keyword = u"EDITMASK.SPIN", .style = kM, .value = V::Bit, .bit = kSpin, .switchesFirst = true},
    {.keyword = u"EDITMASK.USEFORMAT",
     .style = kM,
     .value = V::Bit,
     .bit = kMaskUseFormat,
     .clash = StyleClash::None,
     .marks = false,
     .anyStyle = true},
    {.keyword = u"EDITMASK.SPININCR",
     .style = kM,
     .value = V::SubNumber,
     .write = W::Number,
     .clash = StyleClash::None,
     .switchesFirst = true,
     .needs = kSpin,
     .number = &SubNumber<&R::editMask, &RPColumnEditMaskRecord::spinIncrement>},
    {.keyword = u"EDITMASK.SPINRANGE",
     .style = kM,
     .value = V::SubText,
     .write = W::Quoted,
     .clash = StyleClash::None,
     .switchesFirst = true,
     .needs = kSpin,
     .text = &SubText<&R::editMask, &RPColumnEditMaskRecord::spinRange>},
    {.keyword = u"EDITMASK.MASK",
     .style = kM,
     .value = V::SubMask,
     .write = W::Expression,
     .switchesFirst = true,
     .attribute = &SubAttribute<&R::editMask, &RPColumnEditMaskRecord::mask>},
    {.keyword = u"EDITMASK.IMEMODE",
     .style = kM,
     .value = V::ImeMode,
     .write = W::Number,
     .clash = StyleClash::ImeMode},
    {.keyword = u"EDITMASK.USEELLIPSIS",
     .style = kM,
     .value = V::Bit,
     .bit = kMaskUseEllipsis,
     .clash = StyleClash::None,
     .marks = false,
     .anyStyle = true},
};

constexpr ColumnInkRow kInkRows[] = {
    {u"INK.IGNOREPRESSURE", &RPColumnInk::flags, RPColumnInk::kIgnorePressure},
    {u"INK.FITTOCURVE", &RPColumnInk::flags, RPColumnInk::kFitToCurve},
    {u"INK.ANTIALIASED", &RPColumnInk::flags, RPColumnInk::kAntialiased},
    {u"INK.COLOR", &RPColumnInk::colour},
    {u"INK.WIDTH", &RPColumnInk::width},
    {u"INK.HEIGHT", &RPColumnInk::height},
    {u"INK.PENTIP", &RPColumnInk::penTip, 0, 0xFFFF},
    {u"INK.TRANSPARENCY", &RPColumnInk::transparency, 0, 0xFF},
    {u"INK.RASTEROPERATION", &RPColumnInk::rasterOperation, 0, 0xFF},
};

// The column's own keywords that are neither rows of the kind table nor style or ink keywords.
enum class Own : std::uint8_t {
  Id,
  RowInDetail,
  TabSequence,
  Accelerator,
  EditName,
  EditStyleName,
  Format,
  WidthAutosize,
  Multiline,
  LineRemove,
  BitmapName,
  CrosstabRepeat,
  CriteriaRequired,
  CriteriaOverrideEdit,
  UseInternalLeading,
  // The table column's attributes: describe and modify only.
  Compute,
  DbName,
  DbAlias,
  Identity,
  Initial,
  Key,
  Update,
  UpdateWhereClause,
  Validation,
  ValidationMsg,
  Values,
  CriteriaDialog,
  ColType,
  BinaryHex,
};
struct OwnRow {
  std::u16string_view keyword;
  Own own;
};
constexpr OwnRow kOwnRows[] = {
    {u"ID", Own::Id},
    {u"ROW_IN_DETAIL", Own::RowInDetail},
    {u"TABSEQUENCE", Own::TabSequence},
    {u"ACCELERATOR", Own::Accelerator},
    {u"EDIT.NAME", Own::EditName},
    {u"EDIT.STYLE", Own::EditStyleName},
    {u"FORMAT", Own::Format},
    {u"WIDTH.AUTOSIZE", Own::WidthAutosize},
    {u"MULTILINE", Own::Multiline},
    {u"LINEREMOVE", Own::LineRemove},
    {u"BITMAPNAME", Own::BitmapName},
    {u"CROSSTAB.REPEAT", Own::CrosstabRepeat},
    {u"CRITERIA.REQUIRED", Own::CriteriaRequired},
    {u"CRITERIA.OVERRIDE_EDIT", Own::CriteriaOverrideEdit},
    {u"USEINTERNALLEADING", Own::UseInternalLeading},
    {u"COMPUTE", Own::Compute},
    {u"DBNAME", Own::DbName},
    {u"DBALIAS", Own::DbAlias},
    {u"IDENTITY", Own::Identity},
    {u"INITIAL", Own::Initial},
    {u"KEY", Own::Key},
    {u"UPDATE", Own::Update},
    {u"UPDATEWHERECLAUSE", Own::UpdateWhereClause},
    {u"VALIDATION", Own::Validation},
    {u"VALIDATIONMSG", Own::ValidationMsg},
    {u"VALUES", Own::Values},
    {u"CRITERIA.DIALOG", Own::CriteriaDialog},
    {u"COLTYPE", Own::ColType},
    {u"BINARYHEX", Own::BinaryHex},
};

// The yes/no column flags, by keyword.
std::optional<ColumnFlag> FlagOf(Own own) {
  switch (own) {
    case Own::Multiline:
      return ColumnFlag::Multiline;
    case Own::LineRemove:
      return ColumnFlag::LineRemove;
    case Own::BitmapName:
      return ColumnFlag::BitmapName;
    case Own::CrosstabRepeat:
      return ColumnFlag::CrosstabRepeat;
    case Own::CriteriaRequired:
      return ColumnFlag::CriteriaRequired;
    case Own::CriteriaOverrideEdit:
      return ColumnFlag::CriteriaOverrideEdit;
    case Own::UseInternalLeading:
      return ColumnFlag::UseInternalLeading;
    default:
      return std::nullopt;
  }
}

// The rows of the kind table: the attributes the gob base reads, describes and modifies. The column writes its
// clause itself, so none is written by the base.
constexpr std::array<GobRow, 31> kRows = {{
    field_rows::kColour<P>,
    field_rows::kBorder<P>,
    {.keyword = u"ACCENT", .slot = &rpOwnSlot<&P::border>, .written = false, .geometry = GobGeometry::Border},
    field_rows::kAlignment<P>,
    field_rows::kX<P>,
    field_rows::kY<P>,
    field_rows::kHeight<P>,
    {.keyword = u"WIDTH",
     .slot = &rpOwnSlot<&P::width>,
     .unit = UnitKind::Horizontal,
     .written = false,
     .geometry = GobGeometry::Width,
     .refreshWhenAutosized = true},
    {.keyword = u"PROTECT", .slot = &rpOwnSlot<&P::protect>, .written = false, .describeDefault = u"0"},
    field_rows::kValueIsHtml<P>,
    field_rows::kAppendedHtml<P>,
    field_rows::kAccessibleDescription<P>,
    field_rows::kAccessibleName<P>,
    field_rows::kAccessibleRole<P>,
    field_rows::kHtmlLinkArgs,
    kHtmlLink,
    kHtmlLinkTarget,
    kAttributes,
    kType,
    kName,
    kBand,
    kVisible,
    kTag,
    kPointer,
    kMoveable,
    kResizeable,
    kHideSnaked,
    kRightToLeft,
    kSlideLeft,
    kSlideUp,
    kHeightAutosize,
}};
constexpr auto kNames = rpGobNames<30>(kRows);
constexpr AttributeGroup kReadOrder[] = {AttributeGroup::Background, AttributeGroup::Effects, AttributeGroup::Tooltip,
                                         AttributeGroup::Font};
constexpr AttributeGroup kWriteOrder[] = {AttributeGroup::Background, AttributeGroup::Effects, AttributeGroup::Tooltip,
                                          AttributeGroup::Font};
constexpr AttributeGroup kListed[] = {AttributeGroup::Background, AttributeGroup::Tooltip, AttributeGroup::Font};

// Every keyword of the column, sorted, for describe of "attributes".
std::span<const RPKeywordEntry> AllNames() {
  static const std::vector<RPKeywordEntry> names = rpListedKeywords(kNames, kStyleRows, kInkRows, kOwnRows);
  return names;
}

RPColumnPart& PartOf(RPObjectRecord& record) {
  return record.KindPart<RPColumnPart>();
}

RPColumnDef* ColumnOf(RPInstance* instance, std::int32_t column) {
  if (instance == nullptr || !instance->table || column < 1 || column >= instance->table->ColumnCount()) {
    return nullptr;
  }
  return &instance->table->columns[static_cast<std::size_t>(column)];
}

void WriteKeyword(RPSyntaxOutput& output, std::u16string_view keyword) {
  for (char16_t c : keyword) {
    output.Append(rpFoldKeywordChar(c));
  }
}

void WriteYesNoItem(RPSyntaxOutput& output, std::u16string_view keyword, bool on) {
  WriteKeyword(output, keyword);
  output.AppendAscii(on ? "=yes " : "=no ");
}

void WriteEscapedItem(RPSyntaxOutput& output, std::u16string_view keyword, std::u16string_view text,
                      bool asSpelled = false) {
  asSpelled ? output.Append(keyword) : WriteKeyword(output, keyword);
  output.AppendAscii("=\"");
  output.Append(rpSyntaxEscape(text));
  output.AppendAscii("\" ");
}

std::u16string Lowered(std::u16string_view text) {
  std::u16string lower(text);
  for (char16_t& c : lower) {
    c = rpFoldKeywordChar(c);
  }
  return lower;
}

// any, upper or lower as 0, 1, 2; -1 for another word. `digits` also takes "0", "1" and "2".
int CaseOf(std::u16string_view word, bool digits) {
  const std::u16string lower = Lowered(word);
  if (lower == u"any" || (digits && lower == u"0")) {
    return 0;
  }
  if (lower == u"upper" || (digits && lower == u"1")) {
    return 1;
  }
  if (lower == u"lower" || (digits && lower == u"2")) {
    return 2;
  }
  return -1;
}

std::uint32_t CaseBits(std::uint32_t upperBit, int caseCode) {
  return caseCode == 1 ? upperBit : caseCode == 2 ? upperBit >> 1 : 0;
}

// A masked edit shows a spin box or a drop-down calendar, not both: a modify request of spin turns the calendar
// off and one of the calendar turns spin off, whichever value they set; one of the code table turns spin on.
void FollowSpinAndCalendar(RPColumnPart& part, std::uint32_t bit) {
  if (bit == kSpin) {
    part.editStyle &= ~kCalendar;
  } else if (bit == kCalendar) {
    part.editStyle &= ~kSpin;
  } else if (bit == kMaskCodeTable) {
    part.editStyle |= kSpin;
  }
  // The column's editor, queued to be made again by the flag's modify, takes the new buttons.
}

std::int16_t CapLimit(std::int32_t value) {
  return static_cast<std::int16_t>(std::clamp<std::int32_t>(value, INT16_MIN, 32000));
}

// The default options and sub-record values a clause gives each style.
void ApplyClauseDefaults(RPColumnClauseDraft& draft) {
  draft.words[IndexOf(kE)] = kEditAutoSelect;
  draft.words[IndexOf(kC)] = kCheckBoxScale;
  draft.words[IndexOf(kB)] = kRadioScale;
  draft.words[IndexOf(kD)] = kDdrpUseAsBorder | kDdrpAutoRetrieve;
  draft.words[IndexOf(kI)] = kInkAutoSelect;
  draft.words[IndexOf(kT)] = kRichAutoSelect;
  R& r = draft.records;
  r.edit = std::make_unique<RPColumnEditRecord>();
  r.edit->focusRectangle = 1;
  r.checkBox = std::make_unique<RPColumnCheckBoxRecord>();
  r.ddrp = std::make_unique<RPColumnDdrpRecord>();
  r.ddrp->percentWidth = 100;
  r.editMask = std::make_unique<RPColumnEditMaskRecord>();
  r.editMask->focusRectangle = 1;
  r.editMask->textColour = RPColumnEditMaskRecord::kDefaultTextColour;
  r.editMask->titleTextColour = RPColumnEditMaskRecord::kDefaultTitleTextColour;
  r.editMask->trailingTextColour = RPColumnEditMaskRecord::kDefaultTrailingTextColour;
  r.editMask->backColour = RPColumnEditMaskRecord::kDefaultBackColour;
  r.editMask->titleBackColour = RPColumnEditMaskRecord::kDefaultTitleBackColour;
  r.inkEdit = std::make_unique<RPColumnInkEditRecord>();
  r.inkEdit->zoomFactor = 1;
  r.inkEdit->flags = RPColumnInkEditRecord::kFocusRectangle;
  r.richEdit = std::make_unique<RPColumnRichEditRecord>();
  r.richEdit->focusRectangle = 1;
}

// Reads the value of a style keyword of a clause into the draft. 1 read, 0 a clash or an unreadable value.
int ReadStyleKeyword(RPCompileContext& context, RPColumnPart& part, const ColumnStyleRow& row) {
  RPColumnClauseDraft& draft = *part.draft;
  if (row.value == V::Refused) {
    return 0;
  }
  std::uint8_t clashes = 0;
  switch (row.clash) {
    case StyleClash::Style:
      clashes = ClashesOf(row.style);
      break;
    case StyleClash::ImeMode:
      clashes = Code(kB) | Code(kC);
      break;
    case StyleClash::None:
      break;
  }
  if ((draft.seen & clashes) != 0) {
    return 0;
  }
  if (row.marks) {
    draft.seen |= Code(row.style);
  }
  std::uint32_t& word = draft.words[IndexOf(row.style)];
  switch (row.value) {
    case V::Bit: {
      bool error = false;
      const bool on = rpSyntaxReadBool(context, error);
      if (error) {
        return 0;
      }
      std::uint32_t bits = row.bit;
      if (row.style == kE && row.bit == kEditValidateCode) {
        bits |= kEditCodeTable;  // validatecode in a clause brings the code table with it
      }
      word = on ? (word | bits) : (word & ~bits);
      return 1;
    }
    case V::Case: {
      bool error = false;
      const std::u16string text = rpSyntaxReadWordLower(context, error);
      const int code = error ? -1 : CaseOf(text, false);
      if (code < 0) {
        return 0;
      }
      word = (word & ~(row.bit | row.bit >> 1)) | CaseBits(row.bit, code);
      return 1;
    }
    case V::Limit:
    case V::Columns:
    case V::ImeMode: {
      std::int32_t value = 0;
      if (rpSyntaxReadLong(context, value) != 0) {
        return 0;
      }
      (row.value == V::Limit ? draft.limit : row.value == V::Columns ? draft.columns : draft.imeMode) = value;
      return 1;
    }
    case V::SubNumber: {
      std::int32_t value = 0;
      if (rpSyntaxReadLong(context, value) != 0) {
        return 0;
      }
      *row.number(draft.records) = value;
      return 1;
    }
    case V::SubFlag: {
      bool error = false;
      const bool on = rpSyntaxReadBool(context, error);
      if (error) {
        return 0;
      }
      if (!row.clauseIgnores) {
        std::int32_t& flags = *row.number(draft.records);
        flags = on ? (flags | static_cast<std::int32_t>(row.bit)) : (flags & ~static_cast<std::int32_t>(row.bit));
      }
      return 1;
    }
    case V::SubText: {
      auto text = rpSyntaxReadString(context);
      if (!text) {
        return 0;
      }
      if (row.text == &SubText<&R::checkBox, &RPColumnCheckBoxRecord::other>) {
        word |= kCheckBoxOther;
      }
      *row.text(draft.records) = std::move(*text);
      return 1;
    }
    case V::SubWord: {
      auto text = rpSyntaxReadWord(context);
      if (!text) {
        return 0;
      }
      *row.text(draft.records) = std::move(*text);
      return 1;
    }
    case V::SubFormat:
    case V::SubMask: {
      if (row.value == V::SubFormat && !draft.idGiven) {
        return 0;  // the format is stamped with the column type, which the column number gives
      }
      AttrRef value = rpSyntaxReadAttrExpr(context, row.value == V::SubFormat ? 38 : 37);
      if (!value) {
        return 0;
      }
      if (row.value == V::SubFormat) {
        value->unitKind = static_cast<UnitKind>(ColumnOf(context.instance, part.column)->type);
      }
      *row.attribute(draft.records) = std::move(value);
      return 1;
    }
    case V::Ignored: {
      std::int32_t value = 0;
      return rpSyntaxReadLong(context, value) == 0 ? 1 : 0;
    }
    case V::Refused:
      return 0;
  }
  return 0;
}

int ReadInkKeyword(RPCompileContext& context, RPColumnPart& part, const ColumnInkRow& row) {
  if (!part.ink) {
    part.ink = std::make_unique<RPColumnInk>();
    part.ink->flags = RPColumnInk::kAntialiased;
  }
  if (row.flag != 0) {
    bool error = false;
    const bool on = rpSyntaxReadBool(context, error);
    if (error) {
      return 0;
    }
    part.ink->flags = on ? (part.ink->flags | row.flag) : (part.ink->flags & ~row.flag);
    return 1;
  }
  std::int32_t value = 0;
  if (rpSyntaxReadLong(context, value) != 0) {
    return 0;
  }
  (*part.ink).*(row.field) = value & row.mask;
  return 1;
}

int ReadOwnKeyword(RPCompileContext& context, RPObjectRecord& record, RPColumnPart& part, Own own) {
  RPColumnClauseDraft& draft = *part.draft;
  if (const auto flag = FlagOf(own); flag && own != Own::UseInternalLeading) {
    bool error = false;
    part.columnFlags.Set(*flag, rpSyntaxReadBool(context, error));
    return error ? 0 : 1;
  }
  std::int32_t value = 0;
  switch (own) {
    case Own::Id:
      if (rpSyntaxReadLong(context, value) != 0 || ColumnOf(context.instance, value) == nullptr) {
        return 0;
      }
      part.column = static_cast<std::int16_t>(value);
      draft.idGiven = true;
      return 1;
    case Own::RowInDetail:
      if (rpSyntaxReadLong(context, value) != 0 || value - 1 < 0 ||
          (context.instance != nullptr && value - 1 > context.instance->rowsPerDetail)) {
        return 0;
      }
      part.rowInDetail = value - 1;
      return 1;
    case Own::TabSequence:
      if (rpSyntaxReadLong(context, value) != 0) {
        return 0;
      }
      draft.tabSequence = value;
      return 1;
    case Own::Accelerator: {
      auto text = rpSyntaxReadString(context);
      if (!text || text->size() != 1) {
        return 0;
      }
      part.accelerator = text->front();
      return 1;
    }
    case Own::EditName: {
      auto text = rpSyntaxReadString(context);
      if (!text) {
        return 0;
      }
      part.editName = std::move(*text);
      return 1;
    }
    case Own::Format: {
      AttrRef format = rpSyntaxReadAttrExpr(context, 38);
      if (!format) {
        return 0;
      }
      part.format = std::move(format);
      return 1;
    }
    case Own::WidthAutosize: {
      bool error = false;
      if (rpSyntaxReadBool(context, error)) {
        record.flags.Set(ObjectFlag::WidthAutosize);
      }
      return error ? 0 : 1;
    }
    default:
      // useinternalleading is set by modify alone; the table column's attributes belong to the table clause.
      return 0;
  }
}

int ReadMore(RPCompileContext& context, RPObjectRecord& record, std::u16string_view keyword) {
  RPColumnPart& part = PartOf(record);
  if (!part.draft) {
    part.draft = std::make_unique<RPColumnClauseDraft>();
    ApplyClauseDefaults(*part.draft);
  }
  if (const ColumnStyleRow* row = rpFindKeywordRow(kStyleRows, keyword)) {
    return ReadStyleKeyword(context, part, *row);
  }
  if (const ColumnInkRow* row = rpFindKeywordRow(kInkRows, keyword)) {
    return ReadInkKeyword(context, part, *row);
  }
  if (const OwnRow* row = rpFindKeywordRow(kOwnRows, keyword)) {
    return ReadOwnKeyword(context, record, part, row->own);
  }
  return -1;
}

// The style a clause chose: the first of radio buttons, ddlb, check box, ddrp, masked edit, ink edit, rich text
// that it gave keywords of; else the edit field.
EditStyle ChosenStyle(std::uint8_t seen) {
  for (EditStyle style : {kB, kL, kC, kD, kM, kI, kT}) {
    if ((seen & Code(style)) != 0) {
      return style;
    }
  }
  return kE;
}

int FinishClause(RPCompileContext& context, RPObjectRecord& record, RPBandRecord*& band) {
  RPColumnPart& part = PartOf(record);
  if (!part.draft) {
    part.draft = std::make_unique<RPColumnClauseDraft>();
    ApplyClauseDefaults(*part.draft);
  }
  std::unique_ptr<RPColumnClauseDraft> draft = std::move(part.draft);
  RPInstance& instance = *context.instance;
  RPColumnDef* def = ColumnOf(&instance, part.column);
  if (!draft->idGiven || def == nullptr) {
    return 1;
  }
  const bool richText = instance.presentationStyle == PresentationStyle::RichText;
  if (!richText && (!part.x || !part.y || !part.height || !part.width)) {
    return 1;
  }
  const EditStyle style = ChosenStyle(draft->seen);
  R& records = draft->records;
  if (style == kC && (!records.checkBox->text || !records.checkBox->on || !records.checkBox->off)) {
    return 1;
  }
  if (style == kD && (!records.ddrp->name || !records.ddrp->displayColumn || !records.ddrp->dataColumn)) {
    return 1;
  }
  if (band == nullptr) {
    band = instance.detail.get();
  }
  if (record.name.empty()) {
    record.name = def->name;
  }
  if (def->columnObject == nullptr) {
    def->columnObject = &record;
  }
  // A column showing a bitmap expression shows a picture, as bitmapname asks.
  if (def->compute && def->compute->opcode == op::kHolderBitmap) {
    part.columnFlags.Set(ColumnFlag::BitmapName);
  }
  const auto type = static_cast<UnitKind>(def->type);
  if (part.format) {
    part.format->unitKind = type;  // read for this column alone, so the stamp is its own
  } else {
    part.format = rpDefaultDisplayFormat(context, static_cast<std::int16_t>(def->type));
  }
  part.tabSequence =
      draft->tabSequence == 0 || def->compute ? kTabSequenceOutside : static_cast<std::int16_t>(draft->tabSequence);
  // TODO: in the rich-text presentation style the column joins the rich-text column list instead of a band once
  // that presentation exists; until then it is linked into its band as in every other style.

  part.editStyle = Code(style) | (draft->words[IndexOf(style)] & ~kStyleMask);
  part.imeMode = static_cast<std::int16_t>(draft->imeMode);
  part.limit = CapLimit(draft->limit);
  switch (style) {
    case EditStyle::RadioButtons:
      part.limit = CapLimit(draft->columns);
      part.imeMode = 0;
      break;
    case EditStyle::CheckBox: {
      part.limit = 0;
      part.imeMode = 0;
      RPColumnCheckBoxRecord& box = *records.checkBox;
      def->values = rpBuildCheckBoxCodeTable(*box.text, *box.on, *box.off, box.other ? &*box.other : nullptr);
      def->codeTable.reset();  // built again from the new text when next asked for
      part.styleRecord.checkBox = std::move(records.checkBox);
      break;
    }
    case EditStyle::Ddrp:
      if (records.ddrp->lines > 32000) {
        records.ddrp->lines = 0;
      }
      part.styleRecord.ddrp = std::move(records.ddrp);
      break;
    case EditStyle::EditMask:
      part.limit = static_cast<std::int16_t>(records.editMask->spinIncrement);
      part.styleRecord.editMask = std::move(records.editMask);
      break;
    case EditStyle::InkEdit:
      records.inkEdit->flags |= RPColumnInkEditRecord::kInsertAsText;  // always
      part.styleRecord.inkEdit = std::move(records.inkEdit);
      break;
    case EditStyle::RichEdit:
      part.imeMode = 0;
      part.styleRecord.richEdit = std::move(records.richEdit);
      break;
    case EditStyle::Edit:
      part.styleRecord.edit = std::move(records.edit);
      break;
    case EditStyle::Ddlb:
      break;
  }
  return 0;
}

std::int32_t ClauseExtent(RPCompileContext& /*context*/, RPObjectRecord& record) {
  const RPColumnPart& part = PartOf(record);
  return rpSaturate32(static_cast<std::int64_t>(rpAttrConstant(part.x)) + rpAttrConstant(part.width));
}

}  // namespace

RPColumnPart::RPColumnPart() = default;
RPColumnPart::~RPColumnPart() = default;

void RPColumnStyleRecords::Reset(EditStyle style) {
  *this = RPColumnStyleRecords{};
  switch (style) {
    case EditStyle::Edit:
      edit = std::make_unique<RPColumnEditRecord>();
      break;
    case EditStyle::CheckBox:
      checkBox = std::make_unique<RPColumnCheckBoxRecord>();
      break;
    case EditStyle::Ddrp:
      ddrp = std::make_unique<RPColumnDdrpRecord>();
      break;
    case EditStyle::EditMask:
      editMask = std::make_unique<RPColumnEditMaskRecord>();
      break;
    case EditStyle::InkEdit:
      inkEdit = std::make_unique<RPColumnInkEditRecord>();
      break;
    case EditStyle::RichEdit:
      richEdit = std::make_unique<RPColumnRichEditRecord>();
      break;
    case EditStyle::Ddlb:
    case EditStyle::RadioButtons:
      break;
  }
}

bool RPColumnStyleRecords::Has(EditStyle style) const {
  switch (style) {
    case EditStyle::Edit:
      return edit != nullptr;
    case EditStyle::CheckBox:
      return checkBox != nullptr;
    case EditStyle::Ddrp:
      return ddrp != nullptr;
    case EditStyle::EditMask:
      return editMask != nullptr;
    case EditStyle::InkEdit:
      return inkEdit != nullptr;
    case EditStyle::RichEdit:
      return richEdit != nullptr;
    case EditStyle::Ddlb:
    case EditStyle::RadioButtons:
      return true;
  }
  return false;
}

std::span<const ColumnStyleRow> rpColumnStyleRows() {
  return kStyleRows;
}

unsigned rpEditMaskOptions(std::uint32_t editStyle) {
  const auto has = [editStyle](std::uint32_t bit) { return (editStyle & bit) != 0; };
  return (has(kMaskAutoSkip) ? runtime::kEditMaskAutoSkip : 0) | (has(kMaskSpin) ? runtime::kEditMaskSpin : 0) |
         (has(kMaskReadOnly) ? runtime::kEditMaskReadOnly : 0) |
         (has(kMaskCodeTable) ? runtime::kEditMaskCodeTable : 0) |
         (has(kMaskCalendar) && !has(kMaskSpin) ? runtime::kEditMaskCalendar : 0);
}

std::u16string rpBuildCheckBoxCodeTable(std::u16string_view text, std::u16string_view on, std::u16string_view off,
                                        const std::u16string* other) {
  auto doubled = [](std::u16string_view piece) {
    std::u16string out;
    for (char16_t c : piece) {
      out.push_back(c);
      if (c == u'/') {
        out.push_back(u'/');
      }
    }
    return out;
  };
  std::u16string table = doubled(text) + u'\t' + doubled(on) + u'/' + doubled(text) + u'\t' + doubled(off);
  if (other != nullptr) {
    table += u'/' + doubled(text) + u'\t' + doubled(*other);
  }
  return table;
}

const GobKindTable kColumnKind = {
    .kind = ObjectKind::Column,
    .clause = u"column",
    .rows = kRows,
    .names = kNames,
    .readOrder = kReadOrder,
    .writeOrder = kWriteOrder,
    .listedGroups = kListed,
    .recordSize = 316,
    .borderWidens = true,
    .keepLoneLinkTarget = false,
    .makePart = []() -> std::unique_ptr<RPGobKindPart> { return std::make_unique<RPColumnPart>(); },
    .readMore = &ReadMore,
    .finishClause = &FinishClause,
    .clauseExtent = &ClauseExtent,
};

int rpParseColumnClause(RPCompileContext& context, RPObjectRecord* /*parent*/) {
  // The table column's compute decides the default format, the tab order and bitmapname.
  if (context.pending && context.instance != nullptr && context.instance->table) {
    rpSyntaxCompilePendingTexts(context);
    context.pending = true;  // the finishing pass retries the texts that name objects defined further on
  }
  return rpParseGobClause(context, kColumnKind);
}

int RPColumnGob::Accept(IRPVisitor& visitor) {
  return visitor.VisitColumn(*this);
}

// ---- Styles ----

void RPColumnGob::SwitchEditStyle(RPObjectRecord& record, EditStyle style) {
  RPColumnPart& part = PartOf(record);
  part.styleRecord.Reset(style);
  part.editStyle = Code(style);
  if (style == EditStyle::RadioButtons && part.limit < 1) {
    part.limit = 1;
  }
}

int RPColumnGob::ModifyStyleFlag(RPModifyContext& context, RPObjectRecord& record, EditStyle style, std::uint32_t bit) {
  bool error = false;
  const bool on = rpSyntaxReadBoolWord(context, error);
  if (error) {
    return 1;
  }
  RPColumnPart& part = PartOf(record);
  if (!part.HasStyle(style)) {
    SwitchEditStyle(record, style);
  }
  part.editStyle = on ? (part.editStyle | bit) : (part.editStyle & ~bit);
  context.QueueEditorUpdate(&record);
  return 0;
}

int RPColumnGob::DescribeStyle(RPSyntaxOutput& output, const ColumnStyleRow& row) {
  RPColumnPart& part = PartOf(*Record());
  const bool factoid = row.keyword == u"INKEDIT.FACTOID";
  auto unknown = [&] {
    rpSyntaxWriteText(output, factoid ? u"DEFAULT" : u"?");
    return 0;
  };
  switch (row.value) {
    case V::Refused:
      return 1;
    case V::Limit:
      rpSyntaxWriteLong(output, part.limit);
      return 0;
    case V::Ignored:
      // TODO: the status of the live ink edit control of the current column, once the control exists; "0"
      // whenever there is none.
      rpSyntaxWriteLong(output, 0);
      return 0;
    default:
      break;
  }
  if (row.anyStyle) {
    rpSyntaxWriteYesNo(output, (part.editStyle & row.bit) != 0);
    return 0;
  }
  if (!part.HasStyle(row.style)) {
    return unknown();
  }
  // Values of the sub-record need it; so do the input-method modes of the edit and ink edit, and every ddrp (but
  // its case) and masked-edit attribute.
  const bool needsSubRecord = row.number != nullptr || row.text != nullptr || row.attribute != nullptr ||
                              (row.value == V::ImeMode && (row.style == kE || row.style == kI)) ||
                              (row.style == kD && row.value != V::Case) || row.style == kM;
  if ((needsSubRecord && !part.styleRecord.Has(row.style)) ||
      (row.describeNeeds && (part.editStyle & row.needs) != row.needs)) {
    return unknown();
  }
  switch (row.value) {
    case V::Bit:
      rpSyntaxWriteYesNo(output, (part.editStyle & row.bit) != 0);
      return 0;
    case V::Case: {
      const std::uint32_t bits = part.editStyle & (row.bit | row.bit >> 1);
      rpSyntaxWriteText(output, bits == row.bit ? u"upper" : bits == row.bit >> 1 ? u"lower" : u"any");
      return 0;
    }
    case V::Columns:
      rpSyntaxWriteLong(output, part.limit);
      return 0;
    case V::ImeMode:
      rpSyntaxWriteLong(output, part.imeMode);
      return 0;
    case V::SubNumber:
      rpSyntaxWriteLong(output, *row.number(part.styleRecord));
      return 0;
    case V::SubFlag:
      rpSyntaxWriteYesNo(output, (*row.number(part.styleRecord) & static_cast<std::int32_t>(row.bit)) != 0);
      return 0;
    case V::SubText:
    case V::SubWord: {
      const std::optional<std::u16string>& text = *row.text(part.styleRecord);
      if (!text) {
        return unknown();
      }
      rpSyntaxWriteText(output, row.write == W::Quoted ? rpSyntaxEscape(*text) : *text);
      return 0;
    }
    case V::SubFormat:
    case V::SubMask:
      rpSyntaxWriteExpression(output, row.attribute(part.styleRecord)->get());
      return 0;
    default:
      return 1;
  }
}

int RPColumnGob::ModifyStyle(RPModifyContext& context, const ColumnStyleRow& row) {
  RPObjectRecord& record = *Record();
  RPColumnPart& part = PartOf(record);
  if (row.value == V::Refused || row.value == V::Ignored || row.modifyRefused) {
    return 1;
  }
  auto ensure = [&] {
    if (!part.HasStyle(row.style) || !part.styleRecord.Has(row.style)) {
      SwitchEditStyle(record, row.style);
    }
  };
  if (row.switchesFirst) {
    ensure();
  }
  switch (row.value) {
    case V::Bit: {
      if (ModifyStyleFlag(context, record, row.style, row.bit) != 0) {
        return 1;
      }
      if (row.style == kM) {
        FollowSpinAndCalendar(part, row.bit);
      }
      return 0;
    }
    case V::Case: {
      std::optional<std::u16string> word = rpSyntaxReadWord(context);
      if (!word) {
        word = rpSyntaxModifyReadString(context);
      }
      if (std::int32_t digit = 0; !word && rpSyntaxModifyReadLong(context, digit) == 0) {
        word = std::u16string(1, static_cast<char16_t>(u'0' + std::clamp(digit, 0, 9)));
      }
      const int code = word ? CaseOf(*word, row.style == kE || row.style == kI) : -1;
      if (code < 0) {
        return 1;
      }
      ensure();
      part.editStyle = (part.editStyle & ~(row.bit | row.bit >> 1)) | CaseBits(row.bit, code);
      return 0;
    }
    case V::Limit:
    case V::Columns: {
      std::int32_t value = 0;
      if (!ReadCoordinate(context, value)) {
        return 1;
      }
      part.limit = static_cast<std::int16_t>(value);
      // The in-place editor of the current column takes the new limit at once.
      if (RPInstance* instance = context.instance;
          instance != nullptr && instance->table && instance->presentation &&
          instance->table->currentEntry < instance->table->tabOrder.size() &&
          instance->table->tabOrder[instance->table->currentEntry] == &record) {
        instance->presentation->SetEditTextLimit(part.limit);
      }
      return 0;
    }
    case V::ImeMode: {
      std::int32_t value = 0;
      if (!ReadCoordinate(context, value)) {
        return 1;
      }
      ensure();
      part.imeMode = static_cast<std::int16_t>(value);
      return 0;
    }
    case V::SubNumber: {
      std::int32_t value = 0;
      if (!ReadCoordinate(context, value)) {
        // An unreadable spin increment leaves the switched style in place and is not refused.
        return row.keyword == u"EDITMASK.SPININCR" ? 0 : 1;
      }
      ensure();
      *row.number(part.styleRecord) = value;
      if (row.needs == kSpin) {
        part.editStyle |= kSpin;
      }
      // The column's editor is made again with the new spin, calendar or drop-down settings.
      context.QueueEditorUpdate(&record);
      return 0;
    }
    case V::SubFlag: {
      bool error = false;
      const bool on = rpSyntaxReadBoolWord(context, error);
      if (error) {
        return 1;
      }
      ensure();
      std::int32_t& flags = *row.number(part.styleRecord);
      flags = on ? (flags | static_cast<std::int32_t>(row.bit)) : (flags & ~static_cast<std::int32_t>(row.bit));
      return 0;
    }
    case V::SubText:
    case V::SubWord: {
      std::optional<std::u16string> text;
      if (row.value == V::SubWord) {
        text = rpSyntaxReadWord(context);
      }
      if (!text) {
        text = rpSyntaxModifyReadString(context);
      }
      if (!text) {
        return 1;
      }
      ensure();
      if (row.value == V::SubWord && row.keyword != u"DDRP.NAME") {
        *text = Lowered(*text);
      }
      if (row.needs == kCheckBoxOther || row.needs == kSpin) {
        part.editStyle |= row.needs;  // an other value is given; a spin range turns spin on
      }
      *row.text(part.styleRecord) = std::move(*text);
      if (row.style == EditStyle::CheckBox) {
        // The code table follows the texts as the clause builds it, so that a written definition reads back the
        // same.
        const RPColumnCheckBoxRecord& box = *part.styleRecord.checkBox;
        RPColumnDef* def = ColumnOf(context.instance, part.column);
        if (def != nullptr && box.text && box.on && box.off) {
          def->values =
              rpBuildCheckBoxCodeTable(*box.text, *box.on, *box.off,
                                       (part.editStyle & kCheckBoxOther) != 0 && box.other ? &*box.other : nullptr);
          def->codeTable.reset();  // built again from the new text when next asked for
        }
      }
      return 0;
    }
    case V::SubFormat:
    case V::SubMask: {
      AttrRef value = rpModifyReadAttribute(context, row.value == V::SubFormat ? 38 : 37);
      if (!value) {
        return 1;
      }
      ensure();
      if (row.value == V::SubFormat) {
        if (const RPColumnDef* def = ColumnOf(context.instance, part.column)) {
          value->unitKind = static_cast<UnitKind>(def->type);
        }
      }
      if (row.value == V::SubMask && value->expression == nullptr) {
        // A constant mask that the column's data kind cannot take fails the request.
        runtime::EditMaskCreateInfo info;
        info.mask = value->source;
        const RPColumnDef* def = ColumnOf(context.instance, part.column);
        info.kind = runtime::EditMaskKindForColumnType(def != nullptr ? static_cast<int>(def->type) : 1);
        if (!runtime::EditMask::Create(info)) {
          return 1;
        }
      }
      *row.attribute(part.styleRecord) = std::move(value);
      // The column's editor is made again with the new mask.
      context.QueueEditorUpdate(&record);
      return 0;
    }
    default:
      return 1;
  }
}

// ---- Describe and modify ----

int RPColumnGob::Describe(RPSyntaxOutput& output, std::u16string_view attribute) {
  RPObjectRecord* record = Record();
  if (record == nullptr) {
    return DescribeWithoutRecord(output, attribute);
  }
  RPColumnPart& part = PartOf(*record);
  RPColumnDef* def = ColumnOf(output.instance, part.column);
  if (const ColumnStyleRow* row = rpFindKeywordRow(kStyleRows, attribute)) {
    return DescribeStyle(output, *row);
  }
  if (const ColumnInkRow* row = rpFindKeywordRow(kInkRows, attribute)) {
    if (!part.ink) {
      rpSyntaxWriteText(output, u"?");
    } else if (row->flag != 0) {
      rpSyntaxWriteYesNo(output, (part.ink->flags & row->flag) != 0);
    } else {
      rpSyntaxWriteLong(output, (*part.ink).*(row->field));
    }
    return 0;
  }
  if (rpCompareKeyword(attribute, u"ATTRIBUTES") == 0) {
    rpDescribeAttributeNames(output, AllNames(), true, {});
    rpDescribeAttributeNames(output, kBackgroundNames, false, {});
    rpDescribeAttributeNames(output, kTooltipNames, false, {});
    rpDescribeAttributeNames(output, kFontNames, false, {});
    return 0;
  }
  if (rpCompareKeyword(attribute, u"NAME") == 0) {
    rpSyntaxWriteText(output, !record->name.empty()                  ? std::u16string_view(record->name)
                              : def != nullptr && !def->name.empty() ? std::u16string_view(def->name)
                                                                     : std::u16string_view(u"?"));
    return 0;
  }
  const OwnRow* own = rpFindKeywordRow(kOwnRows, attribute);
  if (own == nullptr) {
    return RPGob::Describe(output, attribute);
  }
  const bool richText = output.instance != nullptr && output.instance->presentationStyle == PresentationStyle::RichText;
  switch (own->own) {
    case Own::Id:
      rpSyntaxWriteLong(output, part.column);
      return 0;
    case Own::RowInDetail:
    case Own::CrosstabRepeat:
      return 1;
    case Own::TabSequence:
      rpSyntaxWriteLong(output, part.tabSequence == 32766 ? 0 : part.tabSequence);
      return 0;
    case Own::Accelerator:
      rpSyntaxWriteText(output, part.accelerator != 0 ? std::u16string(1, part.accelerator) : std::u16string(u"?"));
      return 0;
    case Own::EditName:
      rpSyntaxWriteText(output, part.editName ? std::u16string_view(*part.editName) : std::u16string_view(u"?"));
      return 0;
    case Own::EditStyleName: {
      static constexpr std::pair<EditStyle, std::u16string_view> kStyleNames[] = {
          {kE, u"edit"}, {kT, u"richtext"}, {kI, u"inkedit"},  {kL, u"ddlb"},
          {kD, u"ddrp"}, {kC, u"checkbox"}, {kM, u"editmask"}, {kB, u"radiobuttons"}};
      std::u16string_view name = u"?";
      for (const auto& [style, text] : kStyleNames) {
        if (part.HasStyle(style)) {
          name = text;
          break;
        }
      }
      rpSyntaxWriteText(output, name);
      return 0;
    }
    case Own::Format:
      rpSyntaxWriteExpression(output, part.format.get());
      return 0;
    case Own::WidthAutosize:
      if (!richText) {
        return 1;
      }
      rpSyntaxWriteLong(output, record->flags.Has(ObjectFlag::WidthAutosize) ? 1 : 0);
      return 0;
    case Own::Multiline:
    case Own::LineRemove:
      if (!richText) {
        return 1;
      }
      rpSyntaxWriteYesNo(output, part.columnFlags.Has(*FlagOf(own->own)));
      return 0;
    case Own::BitmapName:
    case Own::CriteriaRequired:
    case Own::CriteriaOverrideEdit:
    case Own::UseInternalLeading:
      rpSyntaxWriteYesNo(output, part.columnFlags.Has(*FlagOf(own->own)));
      return 0;
    default:
      break;
  }
  return DescribeTableColumn(output, attribute, part.column);
}

int RPColumnGob::DescribeTableColumn(RPSyntaxOutput& output, std::u16string_view attribute, std::int16_t column) {
  const RPColumnDef* def = ColumnOf(output.instance, column);
  const OwnRow* own = rpFindKeywordRow(kOwnRows, attribute);
  if (def == nullptr || own == nullptr) {
    return 1;
  }
  switch (own->own) {
    case Own::Compute:
      rpSyntaxWriteExpression(output, def->compute.get());
      return 0;
    case Own::DbName:
      rpSyntaxWriteText(output, def->dbName.empty() ? std::u16string_view(u"?") : std::u16string_view(def->dbName));
      return 0;
    case Own::DbAlias:
      rpSyntaxWriteText(output, def->dbAlias.empty() ? std::u16string_view(u"?") : std::u16string_view(def->dbAlias));
      return 0;
    case Own::Initial:
      rpSyntaxWriteText(output, def->hasInitial ? std::u16string_view(def->initial) : std::u16string_view(u"null"));
      return 0;
    case Own::Validation:
      rpSyntaxWriteExpression(output, def->validation.get());
      return 0;
    case Own::ValidationMsg:
      rpSyntaxWriteExpression(output, def->validationMessage.get());
      return 0;
    case Own::Values: {
      RPSyntaxOutput codes;
      codes.instance = output.instance;
      const auto text = rpSyntaxWriteCodeTable(codes, column);
      rpSyntaxWriteText(output, text ? std::u16string_view(*text) : std::u16string_view(u"?"));
      return 0;
    }
    case Own::Identity:
      rpSyntaxWriteYesNo(output, def->flagsB.Has(ColumnFlagB::Identity));
      return 0;
    case Own::Key:
      rpSyntaxWriteYesNo(output, def->flagsB.Has(ColumnFlagB::Key));
      return 0;
    case Own::Update:
      rpSyntaxWriteYesNo(output, def->flagsB.Has(ColumnFlagB::Updatable));
      return 0;
    case Own::CriteriaDialog:
      rpSyntaxWriteYesNo(output, def->flagsB.Has(ColumnFlagB::CriteriaDialog));
      return 0;
    case Own::BinaryHex:
      rpSyntaxWriteYesNo(output, def->flagsA.Has(ColumnFlagA::BinaryHex));
      return 0;
    case Own::UpdateWhereClause:
      rpSyntaxWriteYesNo(output, !def->flagsB.Has(ColumnFlagB::NotInWhere));
      return 0;
    case Own::ColType: {
      output.NewAnswer();
      switch (static_cast<int>(def->type)) {
        case 1:
          output.Format("char({})", def->size > 0 ? def->size - 1 : 0);
          break;
        case 10:
          output.Format("decimal({})", def->decimals);
          break;
        default: {
          static constexpr std::pair<int, std::string_view> kTypes[] = {{2, "number"}, {3, "datetime"},  {4, "date"},
                                                                        {5, "time"},   {6, "timestamp"}, {7, "blob"},
                                                                        {11, "real"},  {12, "long"},     {13, "ulong"}};
          std::string_view name = "?";
          for (const auto& [code, text] : kTypes) {
            if (code == static_cast<int>(def->type)) {
              name = text;
            }
          }
          output.AppendAscii(name);
        }
      }
      return 0;
    }
    default:
      return 1;
  }
}

int RPColumnGob::DescribeWithoutRecord(RPSyntaxOutput& output, std::u16string_view attribute) {
  const RPColumnDef* def = ColumnOf(output.instance, column_);
  if (def == nullptr) {
    return 1;
  }
  const bool richText = output.instance != nullptr && output.instance->presentationStyle == PresentationStyle::RichText;
  auto unknown = [&](std::u16string_view answer = u"?") {
    rpSyntaxWriteText(output, answer);
    return 0;
  };
  if (const ColumnStyleRow* row = rpFindKeywordRow(kStyleRows, attribute)) {
    if (row->value == V::Refused) {
      return 1;
    }
    if (row->anyStyle) {
      output.NewAnswer();  // no answer
      return 0;
    }
    if (row->value == V::Ignored) {
      rpSyntaxWriteLong(output, 0);  // the ink status: no live ink edit control without a column object
      return 0;
    }
    return unknown(row->keyword == u"INKEDIT.FACTOID" ? u"DEFAULT" : u"?");
  }
  if (rpFindKeywordRow(kInkRows, attribute) != nullptr) {
    return unknown();
  }
  if (rpCompareKeyword(attribute, u"ATTRIBUTES") == 0) {
    rpDescribeAttributeNames(output, AllNames(), true, {});
    rpDescribeAttributeNames(output, kBackgroundNames, false, {});
    rpDescribeAttributeNames(output, kTooltipNames, false, {});
    rpDescribeAttributeNames(output, kFontNames, false, {});
    return 0;
  }
  if (rpCompareKeyword(attribute, u"TYPE") == 0) {
    return unknown(u"column");
  }
  if (rpCompareKeyword(attribute, u"NAME") == 0) {
    return unknown(def->name.empty() ? std::u16string_view(u"?") : std::u16string_view(def->name));
  }
  if (rpCompareKeyword(attribute, u"VISIBLE") == 0) {
    return unknown(u"0");
  }
  if (const OwnRow* own = rpFindKeywordRow(kOwnRows, attribute)) {
    switch (own->own) {
      case Own::Id:
        rpSyntaxWriteLong(output, column_);
        return 0;
      case Own::RowInDetail:
      case Own::CrosstabRepeat:
        return 1;
      case Own::CriteriaRequired:
      case Own::CriteriaOverrideEdit:
      case Own::UseInternalLeading:
        output.NewAnswer();  // no answer
        return 0;
      case Own::WidthAutosize:
      case Own::Multiline:
      case Own::LineRemove:
        return richText ? unknown() : 1;
      case Own::TabSequence:
      case Own::Accelerator:
      case Own::EditName:
      case Own::EditStyleName:
      case Own::Format:
      case Own::BitmapName:
        return unknown();
      default:
        return DescribeTableColumn(output, attribute, column_);
    }
  }
  for (const GobRow& row : kRows) {
    if (rpCompareKeyword(row.keyword, attribute) == 0) {
      return unknown();
    }
  }
  return 1;
}

int RPColumnGob::Modify(RPModifyContext& context, std::u16string_view attribute) {
  RPObjectRecord* record = Record();
  if (record == nullptr) {
    // Without a record only the table column's own attributes can change (the database alias excepted).
    const OwnRow* own = rpFindKeywordRow(kOwnRows, attribute);
    return own != nullptr && own->own != Own::DbAlias ? ModifyTableColumn(context, attribute, column_) : 1;
  }
  RPColumnPart& part = PartOf(*record);
  if (const ColumnStyleRow* row = rpFindKeywordRow(kStyleRows, attribute)) {
    return ModifyStyle(context, *row);
  }
  if (const ColumnInkRow* row = rpFindKeywordRow(kInkRows, attribute)) {
    if (!part.ink) {
      part.ink = std::make_unique<RPColumnInk>();
    }
    if (row->flag != 0) {
      bool error = false;
      const bool on = rpSyntaxReadBoolWord(context, error);
      if (error) {
        return 1;
      }
      part.ink->flags = on ? (part.ink->flags | row->flag) : (part.ink->flags & ~row->flag);
      context.QueueEditorUpdate(record);
      return 0;
    }
    std::int32_t value = 0;
    if (!ReadCoordinate(context, value)) {
      return 1;
    }
    std::int32_t& field = (*part.ink).*(row->field);
    if (const std::int32_t stored = row->mask == 0xFF ? (value & 0xFFFF) : value; stored != field) {
      field = stored;
      context.QueueEditorUpdate(record);
    }
    return 0;
  }
  const OwnRow* own = rpFindKeywordRow(kOwnRows, attribute);
  if (own == nullptr) {
    const int result = RPGob::Modify(context, attribute);
    if (result == 0 && rpCompareKeyword(attribute, u"ALIGNMENT") == 0) {
      context.QueueEditorUpdate(record);  // the in-place editor aligns its text the same way
    }
    return result;
  }
  const bool richText =
      context.instance != nullptr && context.instance->presentationStyle == PresentationStyle::RichText;
  RPColumnDef* def = ColumnOf(context.instance, part.column);
  switch (own->own) {
    case Own::TabSequence: {
      if (context.instance != nullptr && context.instance->presentationStyle == PresentationStyle::Crosstab) {
        return 1;
      }
      std::int32_t value = 0;
      if (ReadCoordinate(context, value)) {
        part.tabSequence =
            value == 0 || (def != nullptr && def->compute) ? kTabSequenceOutside : static_cast<std::int16_t>(value);
        if (context.instance != nullptr && !richText) rpBuildColumnTabOrder(*context.instance);
      }
      return 0;
    }
    case Own::Accelerator: {
      auto text = rpSyntaxModifyReadString(context);
      if (!text) {
        return 1;
      }
      part.accelerator = text->empty() ? char16_t{0} : text->front();
      return 0;
    }
    case Own::EditName: {
      auto text = rpSyntaxModifyReadString(context);
      if (!text) {
        return 1;
      }
      part.editName = std::move(*text);
      return 0;
    }
    case Own::Format: {
      AttrRef value = rpModifyReadAttribute(context, 38);
      if (!value) {
        return 1;
      }
      if (def != nullptr) {
        value->unitKind = static_cast<UnitKind>(def->type);
      }
      part.format = std::move(value);
      return 0;
    }
    case Own::WidthAutosize: {
      std::int32_t value = 0;
      if (!richText || !ReadCoordinate(context, value)) {
        return 1;
      }
      record->flags.Set(ObjectFlag::WidthAutosize, value != 0);
      return 0;
    }
    case Own::Multiline:
    case Own::LineRemove:
    case Own::BitmapName:
    case Own::CriteriaRequired:
    case Own::CriteriaOverrideEdit:
    case Own::UseInternalLeading: {
      if ((own->own == Own::Multiline || own->own == Own::LineRemove) && !richText) {
        return 1;
      }
      bool error = false;
      const bool on = rpSyntaxReadBoolWord(context, error);
      if (error) {
        return 1;
      }
      part.columnFlags.Set(*FlagOf(own->own), on);
      return 0;
    }
    default:
      break;
  }
  return ModifyTableColumn(context, attribute, part.column);
}

int RPColumnGob::ModifyTableColumn(RPModifyContext& context, std::u16string_view attribute, std::int16_t column) {
  RPColumnDef* def = ColumnOf(context.instance, column);
  const OwnRow* own = rpFindKeywordRow(kOwnRows, attribute);
  if (def == nullptr || own == nullptr) {
    return 1;
  }
  switch (own->own) {
    case Own::DbName:
    case Own::DbAlias:
    case Own::Initial: {
      auto text = rpSyntaxModifyReadString(context);
      if (!text) {
        return 1;
      }
      if (own->own == Own::DbName) {
        def->dbName = std::move(*text);
      } else if (own->own == Own::DbAlias) {
        def->dbAlias = std::move(*text);
      } else {
        def->initial = std::move(*text);
        def->hasInitial = true;
      }
      return 0;
    }
    case Own::Identity:
    case Own::Update:
    case Own::UpdateWhereClause:
    case Own::CriteriaDialog: {
      bool error = false;
      const bool on = rpSyntaxReadBoolWord(context, error);
      if (error) {
        return 1;
      }
      switch (own->own) {
        case Own::Identity:
          def->flagsB.Set(ColumnFlagB::Identity, on);
          break;
        case Own::Update:
          def->flagsB.Set(ColumnFlagB::Updatable, on);
          break;
        case Own::UpdateWhereClause:
          def->flagsB.Set(ColumnFlagB::NotInWhere, !on);
          break;
        default: {
          def->flagsB.Set(ColumnFlagB::CriteriaDialog, on);
          auto& columns = context.instance->table->columns;
          const bool any = std::any_of(columns.begin() + 1, columns.end(), [](const RPColumnDef& each) {
            return each.flagsB.Has(ColumnFlagB::CriteriaDialog);
          });
          columns[0].flagsB.Set(ColumnFlagB::CriteriaDialog, any);
        }
      }
      return 0;
    }
    case Own::Key: {
      bool error = false;
      const bool on = rpSyntaxReadBoolWord(context, error);
      if (error) {
        return 1;
      }
      def->flagsB.Set(ColumnFlagB::Key, on);
      RPTableRecord& table = *context.instance->table;
      table.keyColumns.clear();
      for (int i = 1; i < table.ColumnCount(); ++i) {
        const RPColumnDef& each = table.columns[static_cast<std::size_t>(i)];
        if (each.flagsB.Has(ColumnFlagB::Key) && !each.compute) {
          table.keyColumns.push_back(static_cast<std::int16_t>(i));
        }
      }
      return 0;
    }
    case Own::Validation:
    case Own::ValidationMsg: {
      auto text = rpSyntaxModifyReadString(context);
      if (!text) {
        return 1;
      }
      AttrRef& slot = own->own == Own::Validation ? def->validation : def->validationMessage;
      if (text->empty()) {
        slot.reset();
        return 0;
      }
      // The rule must be a boolean expression and the message a text expression.
      RPExprContext* expressions = context.instance->exprContext.get();
      if (expressions == nullptr) {
        return 1;
      }
      expressions->currentText = std::move(*text);
      AttrRef compiled = rpCompileExpression(
          *expressions, own->own == Own::Validation ? attr_kind::kBoolean : attr_kind::kString, false);
      expressions->currentText.reset();
      if (!compiled) {
        return 1;
      }
      slot = std::move(compiled);
      return 0;
    }
    case Own::Values: {
      auto text = rpSyntaxModifyReadString(context);
      if (!text) {
        return 1;
      }
      def->values = std::move(*text);
      def->codeTable.reset();
      rpColumnCodeTable(*context.instance, column);
      // The column's editor is made again: a drop-down list refills its list, a masked edit its spin entries.
      context.QueueEditorUpdate(def->columnObject);
      return 0;
    }
    default:
      // The rest cannot be modified.
      return 1;
  }
}

// ---- Writing ----

void RPColumnGob::WriteSyntax(RPSyntaxOutput& output) {
  RPObjectRecord* record = Record();
  if (record == nullptr) {
    return;
  }
  RPColumnPart& part = PartOf(*record);
  const RPColumnDef* def = ColumnOf(output.instance, part.column);
  if (def == nullptr || def->number < 1) {
    return;
  }
  output.AppendAscii("column(");
  WriteCommonSyntax(output, *record);
  output.Format("id={} ", def->number);
  if (output.instance != nullptr && output.instance->rowsPerDetail != 1) {
    output.Format("row_in_detail={} ", part.rowInDetail + 1);
  }
  const std::pair<std::u16string_view, const AttrRef*> items[] = {{u"x", &part.x},
                                                                  {u"y", &part.y},
                                                                  {u"height", &part.height},
                                                                  {u"width", &part.width},
                                                                  {u"color", &part.colour},
                                                                  {u"border", &part.border},
                                                                  {u"alignment", &part.alignment},
                                                                  {u"format", &part.format},
                                                                  {u"protect", &part.protect}};
  for (const auto& [name, value] : items) {
    rpSyntaxWriteQuoted(output, *value, name);
  }
  if (part.columnFlags.Has(ColumnFlag::BitmapName)) {
    output.AppendAscii("bitmapname=yes ");
  }
  if (part.accelerator != 0) {
    WriteEscapedItem(output, u"ACCELERATOR", std::u16string_view(&part.accelerator, 1));
  }
  WriteHtmlLinkSyntax(output, part.htmlLink.get());
  rpSyntaxWriteQuoted(output, part.valueIsHtml, u"html.valueishtml");
  rpSyntaxWriteQuoted(output, part.appendedHtml, u"html.appendedhtml");
  if (part.editName) {
    WriteEscapedItem(output, u"EDIT.NAME", *part.editName);
  }
  const EditStyle style = part.Style();
  if (style != EditStyle::CheckBox || part.styleRecord.Has(style)) {
    for (const ColumnStyleRow& row : kStyleRows) {
      if (row.style != style || row.write == W::Never || (part.editStyle & row.needs) != row.needs) {
        continue;
      }
      const bool inSubRecord = row.number != nullptr || row.text != nullptr || row.attribute != nullptr;
      if (inSubRecord && !part.styleRecord.Has(style)) {
        continue;
      }
      const std::u16string_view keyword = row.writtenAs.empty() ? row.keyword : row.writtenAs;
      std::int32_t number = 0;
      bool on = false;
      switch (row.value) {
        case V::Bit:
          on = (part.editStyle & row.bit) != 0;
          break;
        case V::SubFlag:
          on = (*row.number(part.styleRecord) & static_cast<std::int32_t>(row.bit)) != 0;
          break;
        case V::Limit:
        case V::Columns:
          number = part.limit;
          break;
        case V::ImeMode:
          number = part.imeMode;
          break;
        case V::SubNumber:
          number = *row.number(part.styleRecord);
          break;
        default:
          break;
      }
      switch (row.write) {
        case W::YesNo:
          WriteYesNoItem(output, keyword, on);
          break;
        case W::WhenSet:
          if (on) {
            WriteYesNoItem(output, keyword, true);
          }
          break;
        case W::WhenOff:
          if (!on) {
            WriteYesNoItem(output, keyword, false);
          }
          break;
        case W::Number:
        case W::NonZero:
        case W::NotDefault:
          if ((row.write == W::NonZero && number == 0) || (row.write == W::NotDefault && number == row.defaultValue)) {
            break;
          }
          WriteKeyword(output, keyword);
          output.Format("={} ", number);
          break;
        case W::CaseAlways:
        case W::CaseNotAny:
        case W::CaseUpper: {
          const std::uint32_t bits = part.editStyle & (row.bit | row.bit >> 1);
          const std::string_view word = bits == row.bit ? "upper" : bits == row.bit >> 1 ? "lower" : "any";
          if ((row.write == W::CaseNotAny && word == "any") || (row.write == W::CaseUpper && word != "upper")) {
            break;
          }
          WriteKeyword(output, keyword);
          output.Format("={} ", word);
          break;
        }
        case W::Quoted:
        case W::QuotedEmpty: {
          const std::optional<std::u16string>& text = *row.text(part.styleRecord);
          if (text || row.write == W::QuotedEmpty) {
            WriteEscapedItem(output, keyword, text ? std::u16string_view(*text) : std::u16string_view{},
                             !row.writtenAs.empty());
          }
          break;
        }
        case W::Raw:
          if (const std::optional<std::u16string>& text = *row.text(part.styleRecord)) {
            WriteKeyword(output, keyword);
            output.Append(u'=');
            output.Append(*text);
            output.Append(u' ');
          }
          break;
        case W::Expression:
          rpSyntaxWriteQuoted(output, *row.attribute(part.styleRecord), Lowered(keyword));
          break;
        case W::Never:
          break;
      }
    }
  }
  if (part.ink) {
    for (const ColumnInkRow& row : kInkRows) {
      if (row.flag != 0) {
        WriteYesNoItem(output, row.keyword, (part.ink->flags & row.flag) != 0);
      } else {
        WriteKeyword(output, row.keyword);
        output.Format("={} ", (*part.ink).*(row.field));
      }
    }
  }
  WriteYesNoItem(output, u"CRITERIA.REQUIRED", part.columnFlags.Has(ColumnFlag::CriteriaRequired));
  WriteYesNoItem(output, u"CRITERIA.OVERRIDE_EDIT", part.columnFlags.Has(ColumnFlag::CriteriaOverrideEdit));
  WriteYesNoItem(output, u"CROSSTAB.REPEAT", part.columnFlags.Has(ColumnFlag::CrosstabRepeat));
  for (AttributeGroup group : kWriteOrder) {
    if (RPObject* object = AttributeObject(group)) {
      object->WriteSyntax(output);
    }
  }
  output.Format("tabsequence={} ", part.tabSequence == 32766 ? 0 : part.tabSequence);
  rpSyntaxWriteQuoted(output, part.accessibleDescription, u"accessibledescription");
  rpSyntaxWriteQuoted(output, part.accessibleName, u"accessiblename");
  if (part.accessibleRole != 0) {
    output.Format("accessiblerole={} ", part.accessibleRole);
  }
  output.AppendAscii(")\r\n");
}

// ---- Lifecycle ----

void RPColumnGob::Destroy(RPModifyContext& context) {
  if (RPObjectRecord* record = Record()) {
    RPColumnPart& part = PartOf(*record);
    if (RPColumnDef* def = ColumnOf(context.instance, part.column); def != nullptr && def->columnObject == record) {
      def->columnObject = nullptr;
    }
    // Whichever way the object is destroyed, the tab order keeps no pointer to the freed record.
    if (context.instance != nullptr && context.instance->table) {
      std::erase(context.instance->table->tabOrder, record);
      rpBuildColumnTabList(*context.instance);  // the tab stops are counted again
    }
  }
  RPGob::Destroy(context);
}

void RPColumnGob::FreeAttributeObjects(RPModifyContext& context) {
  RPGob::FreeAttributeObjects(context);
  if (RPObjectRecord* record = Record()) {
    RPColumnPart& part = PartOf(*record);
    for (const AttrRef* value : {&part.colour, &part.alignment, &part.border, &part.format, &part.valueIsHtml}) {
      rpReleaseExpression(*value);
    }
    part.ink.reset();
    if (part.Style() != EditStyle::RichEdit) {
      part.styleRecord = RPColumnStyleRecords{};
    }
  }
}

}  // namespace rp
