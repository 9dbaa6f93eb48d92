/*
 * Lets the user extend one SQL select by criteria typed into a grid. QueryCriteriaDialog checks
 * the source, fills a block on its stack and runs the dialog; the dialog procedure attaches that
 * block to the window and builds the grid over a placeholder frame. OK and Enter in the grid both
 * go through rpCriteriaApply, which writes the new statement to the block and the typed criteria
 * to the instance. The grid's instance is held by handle and resolved anew after calls that can
 * run other handlers, since the dialog or the grid may be gone by then.
 */
#include "engine/dialogs/criteria_dialog.h"

#include <string>

#include "engine/control/engine_startup.h"
#include "engine/core/compile.h"
#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "engine/core/recordpane.h"
#include "engine/data/query_mode.h"
#include "engine/data/table_record.h"
#include "engine/dialogs/criteria_grid.h"
#include "engine/dialogs/dialog_conventions.h"
#include "platform/controls/button_control.h"
#include "platform/controls/controls.h"
#include "platform/controls/static_control.h"
#include "platform/text/font.h"
#include "platform/window/message_box.h"
#include "platform/window/messages.h"
#include "platform/window/styles.h"
#include "platform/window/window_system.h"
#include "recordpane/messages.h"
#include "runtime/db/sql_clause_finder.h"
#include "runtime/text/message_text.h"
#include "runtime/text/string_table.h"
#include "runtime/text/text_basics.h"

namespace rp {
namespace {

using platform::Hwnd;
using platform::LParam;
using platform::LResult;
using platform::WParam;

// Attaching, looking up and ending must all use this same name, or the procedure no longer finds
// its block.
constexpr std::u16string_view kBlockProperty = u"PQRYDLG";
// The grid window: child, visible, clipping siblings and children, with a border and both scroll bars.
constexpr std::uint32_t kGridStyle = 0x56B00003;

// Null before the grid is made and once the handle no longer resolves; callers test for it instead
// of keeping the pointer across messages.
RPInstance* GridOf(const RPCriteriaDlgBlock& block) {
  return block.gridInstance != 0 ? ResolveInstance(block.gridInstance) : nullptr;
}

// A required column's label: its heading's text, else the name made into a label.
std::u16string RequiredLabel(RPInstance& grid, const std::u16string& name) {
  // The heading is looked up by the column's name plus "_t". An answer that starts with "!" or "?"
  // is taken as no heading, so the name is used instead.
  const std::optional<std::u16string> heading =
      grid.presentation ? grid.presentation->DescribeRequest(name + u"_t.text") : std::nullopt;
  if (heading && !heading->empty() && heading->front() != u'!' && heading->front() != u'?') {
    std::u16string text = *heading;
    // Takes off one enclosing pair of quotes. The size test keeps a lone quote from counting as
    // both the opening and the closing one.
    if (text.size() >= 2 && text.front() == u'"' && text.back() == u'"') text = text.substr(1, text.size() - 2);
    return text;
  }
  // Underscores become spaces and the first letter is raised, so "dept_id" reads "Dept id".
  std::u16string label = name;
  for (char16_t& c : label) {
    if (c == u'_') c = u' ';
  }
  if (!label.empty()) label[0] = runtime::shUpperKeywordChar(label[0]);
  return label;
}

}  // namespace

// The window goes before the instance because it was created with a pointer to that instance. If
// the grid window has already gone with its dialog, only the instance is left to retire.
RPCriteriaDlgBlock::~RPCriteriaDlgBlock() {
  if (platform::IsWindow(grid)) platform::DestroyWindow(grid);
  if (RPInstance* made = GridOf(*this)) RetireInstance(made);
}

// Sizes are in dialog units, each rectangle given as left, top, right, bottom: OK is 48 wide and
// 14 high. The black frame only marks the grid's place, and rpCriteriaGridCreate hides it once the
// grid covers it.
platform::DialogTemplate rpCriteriaDialogTemplate() {
  using platform::Rect;
  const std::u16string button(platform::kButtonClassName), stat(platform::kStaticClassName);
  platform::DialogTemplate t;
  t.caption = u"Specify Retrieval Criteria";
  t.style =
      platform::WS_POPUP | platform::WS_CAPTION | platform::WS_SYSMENU | platform::DS_MODALFRAME | platform::DS_SETFONT;
  t.rect = {0, 0, 314, 97};
  t.fontFace = u"Tahoma";
  t.pointSize = 8;
  t.items = {
      {stat, u"Column:", -1, platform::SS_LEFT, Rect{6, 8, 44, 17}},
      {stat, u"Criteria:", -1, platform::SS_LEFT, Rect{6, 18, 44, 27}},
      {stat, u"Or:", -1, platform::SS_LEFT, Rect{6, 30, 44, 39}},
      {stat, u"", kCriteriaFrameId, platform::SS_BLACKFRAME, Rect{46, 5, 254, 92}},
      {button, u"OK", platform::IDOK, platform::BS_DEFPUSHBUTTON | platform::WS_TABSTOP, Rect{260, 5, 308, 19}},
      {button, u"Cancel", platform::IDCANCEL, platform::WS_TABSTOP, Rect{260, 23, 308, 37}},
      {button, u"&Help", kCriteriaHelpId, platform::WS_TABSTOP, Rect{260, 41, 308, 55}},
  };
  return t;
}

// A failure at any step returns at once without undoing the earlier ones; what was already made is
// recorded in the block, whose destructor frees it.
bool rpCriteriaGridCreate(Hwnd dialog, RPCriteriaDlgBlock& block) {
  RPInstance& instance = *block.instance;
  rpHideHelpWithoutFile(instance, dialog, kCriteriaHelpId);
  // The grid's texts take the font of the OK button: the dialog's, or on a page the sheet's.
  const Hwnd fontSource = platform::GetDlgItem(block.page ? platform::GetParent(dialog) : dialog, platform::IDOK);
  const auto* font = reinterpret_cast<const platform::Font*>(platform::SendMessage(fontSource, platform::WM_GETFONT));
  const std::optional<std::u16string> syntax = RPRecordpane::GridSyntaxFromColumns(instance, &block.statement, font);
  if (!syntax) return false;
  std::u16string error;
  // The error text is not shown. A failed compile ends the dialog with 0, which the caller of
  // QueryCriteriaDialog sees as no result.
  std::unique_ptr<RPInstance> compiled = rpCompile(*syntax, &error, instance.script);
  if (!compiled) return false;
  compiled->libraryList = instance.libraryList;
  // The grid's prompts follow the Recordpane's.
  if (instance.state2.Has(State2::NoMessageBoxes)) compiled->state2.Set(State2::NoMessageBoxes);
  // Ownership moves to the instance table here, so the pointer has to be fetched again through the
  // handle.
  block.gridInstance = AdoptInstance(std::move(compiled));
  RPInstance* grid = GridOf(block);
  if (grid == nullptr) return false;
  const Hwnd frame = platform::GetDlgItem(dialog, kCriteriaFrameId);
  // The grid is a child of the dialog, so the frame's client area is converted to dialog
  // coordinates first.
  const platform::Rect place = platform::MapWindowRect(frame, dialog, platform::GetClientRect(frame));
  block.grid = platform::CreateWindowEx(0, kControlClass, u"", kGridStyle, place.left, place.top, place.Width(),
                                        place.Height(), dialog, kCriteriaGridId, reinterpret_cast<LParam>(grid));
  if (!platform::IsWindow(block.grid)) return false;
  // Puts the grid directly behind the frame in the z-order, which is also the order of the
  // dialog's items, so it comes ahead of the buttons.
  platform::SetWindowPos(
      block.grid, frame, 0, 0, 0, 0,
      platform::SWP_NOSIZE | platform::SWP_NOMOVE | platform::SWP_NOACTIVATE | platform::SWP_SHOWWINDOW);
  platform::ShowWindow(frame, platform::SW_HIDE);
  // Setup works on a live window and can run handlers, hence the second window test before the
  // focus is set. The empty prefix leaves the drop-down marks unnamed.
  if (!rpCriteriaFormSetup(instance, *grid, block.keepData, u"")) return false;
  if (!platform::IsWindow(block.grid)) return false;
  platform::SetFocus(block.grid);
  if (block.keepData) grid->state.Set(State::QueryCriteriaKept);
  return true;
}

// The statement and the remembered criteria are written only after every check has passed, so a
// false return leaves both as they were.
bool rpCriteriaApply(Hwnd dialog, RPCriteriaDlgBlock& block) {
  RPInstance* grid = GridOf(block);
  if (grid == nullptr || !platform::IsWindow(block.grid)) return false;
  // The pending criterion first: one the grid refuses (0) keeps the dialog on it, as a failure does.
  if (platform::SendMessage(block.grid, RPM_ACCEPTTEXT, 0, 0) <= 0) return false;
  // Accepting the edit runs the grid's handlers, so the dialog and the grid are both checked
  // again.
  if (!platform::IsWindow(dialog) || (grid = GridOf(block)) == nullptr) return false;
  // The search starts at row 1; column 0 in the answer means that no required value is missing.
  const RPQueryRequiredColumn required = rpQueryFindRequired(*grid, 1);
  if (required.column != 0) {
    const std::u16string text =
        runtime::MessageText(runtime::string_id::kValuesMustBeProvided, {RequiredLabel(*grid, required.name)})
            .value_or(u"");
    rpDialogErrorBox(*block.instance, text, dialog);
    if (!platform::IsWindow(dialog) || (grid = GridOf(block)) == nullptr) return false;
    // The cursor goes to the cell that lacks its value, and the focus returns to the grid from the
    // message box.
    grid->presentation->SetCurrentRowCol(required.row, required.column);
    platform::SetFocus(block.grid);
    return false;
  }
  block.statement = rpQueryMergeIntoStatement(block.statement, rpQueryWhereText(*grid, QueryTextForm::Sql),
                                              rpQueryOrderText(*grid, QueryTextForm::Sql));
  // When every cell is blank the text is absent, which also clears criteria remembered from an
  // earlier run.
  block.instance->rememberedCriteria = rpCriteriaGridText(*grid);
  return true;
}

LResult rpQryDlgProc(Hwnd dialog, unsigned message, WParam wParam, LParam lParam) {
  // Messages that arrive before this one find no block and are answered with 0 below. Returning 0
  // here keeps the dialog manager from moving the focus away from the grid.
  if (message == platform::WM_INITDIALOG) {
    auto* block = reinterpret_cast<RPCriteriaDlgBlock*>(lParam);
    rpAttachDialogBlock(dialog, kBlockProperty, block);
    if (!rpCriteriaGridCreate(dialog, *block)) {
      rpEndBuiltInDialog(dialog, kBlockProperty, 0);
      return 0;
    }
    rpPlaceBuiltInDialog(dialog);
    return 0;
  }
  RPCriteriaDlgBlock* block = rpDialogBlock<RPCriteriaDlgBlock>(dialog, kBlockProperty);
  if (block == nullptr) return 0;
  switch (message) {
    case platform::WM_CTLCOLORDLG:
    case platform::WM_CTLCOLORSTATIC:
      return rpDialogButtonFace(wParam);
    case platform::WM_COMMAND: {
      const int id = static_cast<int>(platform::LoWord(wParam));
      const unsigned code = platform::HiWord(wParam);
      // The grid reports through WM_COMMAND with its own codes in the high word, so it must be
      // handled before the test that lets only button clicks through.
      if (id == kCriteriaGridId) {
        if (code == kGridNoNextCell) {
          platform::SetFocus(platform::GetDlgItem(dialog, platform::IDOK));
        } else if (code == kGridNoPriorCell) {
          platform::SetFocus(platform::GetDlgItem(dialog, platform::IDCANCEL));
        } else if (code == kGridEnterPressed) {
          if (RPInstance* grid = GridOf(*block)) grid->events.answer = 1;
          if (rpCriteriaApply(dialog, *block)) rpEndBuiltInDialog(dialog, kBlockProperty, 1);
        }
        return 0;
      }
      if (code != platform::BN_CLICKED) return 0;
      if (id == platform::IDOK) {
        if (rpCriteriaApply(dialog, *block)) rpEndBuiltInDialog(dialog, kBlockProperty, 1);
        return 1;
      }
      if (id == platform::IDCANCEL) {
        rpEndBuiltInDialog(dialog, kBlockProperty, 0);
        return 1;
      }
      if (id == kCriteriaHelpId) {
        rpShowDialogHelp(*block->instance, dialog, DialogHelp::RetrieveCriteria);
        return 1;
      }
      return 0;
    }
    default:
      return 0;
  }
}

// With keepData the result is the criteria text, empty when the user accepted blank rows;
// otherwise it is the extended statement. No value means refused, failed or cancelled. A refused
// prompt or a missing window returns silently, while an unsuitable source or statement shows an
// error box.
std::optional<std::u16string> RPRecordpane::QueryCriteriaDialog(std::u16string_view statement, bool keepData,
                                                                const std::u16string* initialCriteria,
                                                                std::int32_t generationArgument) {
  RPInstance& instance = Instance();
  if (rpDialogPromptsRefused(instance) || !platform::IsWindow(instance.window)) return std::nullopt;
  const bool composite = instance.state2.Has(State2::NestedChildInstance);
  const bool sqlSource = instance.table != nullptr && instance.table->sourceKind == SourceKind::Sql;
  if (composite || !sqlSource || !runtime::IsOneSelect(statement)) {
    rpDialogErrorBox(instance, rpDialogText(runtime::string_id::kCannotApplyCriteria));
    return std::nullopt;
  }
  platform::RegisterControlClasses();  // a control never shown has registered only its own classes
  // The block lives on this stack frame for the whole run of the dialog, and its destructor frees
  // the grid on each return below.
  RPCriteriaDlgBlock block;
  block.instance = &instance;
  block.statement = std::u16string(statement);
  block.keepData = keepData;
  block.generationArgument = generationArgument;
  // Seeds the instance because rpCriteriaFormSetup reads the rows to import from there.
  if (keepData && initialCriteria != nullptr) instance.rememberedCriteria = *initialCriteria;
  const platform::DialogTemplate dialogTemplate = rpCriteriaDialogTemplate();
  const RPDialogRun run{instance, dialogTemplate, &rpQryDlgProc, &block, {}, true};
  if (rpRunBuiltInDialog(run) < 1) return std::nullopt;
  if (keepData) return instance.rememberedCriteria.value_or(u"");
  return block.statement;
}

}  // namespace rp
