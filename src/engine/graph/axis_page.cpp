// The three axis pages of the graph's property sheet: one template and one procedure for the series, category and
// value axis. Each edits one axis of the working copy; applying copies that axis into the edited graph.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "engine/graph/axis.h"
#include "engine/graph/code_names.h"
#include "engine/graph/general_number.h"
#include "engine/graph/graph.h"
#include "engine/graph/graph_sheet.h"
#include "engine/graph/page_help.h"
#include "engine/graph/page_lists.h"
#include "engine/graph/value.h"
#include "platform/controls/button_control.h"
#include "platform/controls/combo_box_control.h"
#include "platform/controls/edit_control.h"
#include "platform/controls/edit_messages.h"
#include "platform/controls/owner_draw.h"
#include "platform/controls/static_control.h"
#include "platform/window/messages.h"
#include "platform/window/styles.h"
#include "platform/window/window_system.h"
#include "runtime/text/string_table.h"
#include "runtime/text/text_basics.h"

namespace rp {

namespace {

using platform::DialogItem;
using platform::Hwnd;
using platform::LParam;
using platform::LResult;
using platform::WParam;
namespace sid = runtime::string_id;

// The controls of the page.
enum AxisControl : int {
  kLabelId = 1710,
  kAutoScaleId = 1712,
  kScaleId = 1713,
  kMaximumId = 1715,
  kMinimumId = 1716,
  kRoundToId = 1717,
  kMajorDivsId = 1721,
  kMajorTicId = 1722,
  kDropLinesId = 1723,
  kMajorGridId = 1724,
  kMinorDivsId = 1731,
  kMinorTicId = 1732,
  kMinorGridId = 1734,
  kPrimaryLineId = 1741,
  kSecondaryLineId = 1742,
  kFrameId = 1743,
  kOriginLineId = 1744,
  kShadeBackEdgeId = 1745,
  kRoundToUnitId = 1795,
  kDataTypeId = 1796,
  kLabelEveryId = 1797,
};

// What the user typed into a bound edit is kept while automatic scaling hides it, up to this many characters.
constexpr std::size_t kSavedBoundLength = 63;

// What one axis page keeps between messages. The selector (0 series, 1 category, 2 value) finds
// the axis in the working copy; the saved bounds let typed texts outlive a spell of automatic
// scaling.
struct BGRAxisPageState final : BGRDialogPageState {
  std::int32_t axisSelector = 0;
  std::u16string savedMinimum, savedMaximum;
  std::int32_t allowDataTypeChange = 0;
  // The type whose units the round-to list offers. It must be set before RefreshRoundToAndBounds
  // runs and follows the axis after an accepted change.
  BGRDataType shownDataType = BGRDataType::String;
  BGRDataType roundToListDataType = BGRDataType::String;
};

// The seven line-style combos and the axis field each edits.
constexpr struct {
  // SetUp fills the combos from this table and OnCommand stores their choices through it, so a
  // line-style combo without a row here would stay empty and its changes would be lost.
  int id;
  BGRAxisLine BGRAxisScale::*field;
} kLineStyleCombos[] = {
    {kDropLinesId, &BGRAxisScale::dropLines},         {kMajorGridId, &BGRAxisScale::majorGridLine},
    {kMinorGridId, &BGRAxisScale::minorGridLine},     {kPrimaryLineId, &BGRAxisScale::primaryLine},
    {kSecondaryLineId, &BGRAxisScale::secondaryLine}, {kFrameId, &BGRAxisScale::frame},
    {kOriginLineId, &BGRAxisScale::originLine},
};

// The three number edits and the axis field each edits.
constexpr struct {
  int id;
  // The label step is a std::uint16_t, which the pointer type of the other two fields cannot
  // address. Its row therefore carries a flag and a null pointer, and the flag must be tested
  // before the pointer is used.
  bool labelEvery;
  std::int16_t BGRAxisScale::*divisions;
} kNumberEdits[] = {
    {kMajorDivsId, false, &BGRAxisScale::majorDivs},
    {kMinorDivsId, false, &BGRAxisScale::minorDivs},
    {kLabelEveryId, true, nullptr},
};

// The round-to units offered for a data type, in list order.
std::span<const BGRRoundUnit> RoundToUnits(BGRDataType dataType) {
  using enum BGRRoundUnit;
  // The last entry of a list is its fallback: it is chosen when the axis' unit is not offered. No
  // list may be empty, since the caller takes size() - 1, and the arrays are static because the
  // returned span only points at them.
  static constexpr BGRRoundUnit kText[] = {DefaultForText};
  static constexpr BGRRoundUnit kNumber[] = {Units};
  static constexpr BGRRoundUnit kDate[] = {Years, Months, Days, Default};
  static constexpr BGRRoundUnit kTime[] = {Hours, Minutes, Seconds, Microseconds, Default};
  static constexpr BGRRoundUnit kDateTime[] = {Years, Months, Days, Hours, Minutes, Seconds, Microseconds, Default};
  static constexpr BGRRoundUnit kOther[] = {Default};
  switch (dataType) {
    case BGRDataType::String:
      return kText;
    case BGRDataType::Number:
      return kNumber;
    case BGRDataType::Date:
      return kDate;
    case BGRDataType::Time:
      return kTime;
    case BGRDataType::DateTime:
      return kDateTime;
    default:
      return kOther;
  }
}

DialogItem Item(std::u16string_view className, std::u16string_view text, int id, std::uint32_t style, int x, int y,
                int width, int height) {
  // Takes position and size but stores edges: x 50, y 52, width 50 and height 80 become {50, 52,
  // 100, 132}.
  return {std::u16string(className), std::u16string(text), id, style, {x, y, x + width, y + height}};
}

BGRAxisPageState* StateOf(Hwnd page) {
  return bgrPageStateAs<BGRAxisPageState>(page);
}

BGRAxis* AxisOf(const BGRAxisPageState& state) {
  // Null when there is no working graph or the graph has no such axis, so callers test the result
  // before use.
  BGRGraph* working = bgrWorkingGraph(state);
  return working != nullptr ? working->Axis(state.axisSelector) : nullptr;
}

Hwnd Control(Hwnd page, int id) {
  return platform::GetDlgItem(page, id);
}

void Enable(Hwnd page, int id, bool enable) {
  platform::EnableWindow(Control(page, id), enable);
}

bool IsChecked(Hwnd page, int id) {
  return platform::SendDlgItemMessage(page, id, platform::BM_GETCHECK) == platform::BST_CHECKED;
}

void SetChecked(Hwnd page, int id, bool checked) {
  platform::SendDlgItemMessage(page, id, platform::BM_SETCHECK, checked ? platform::BST_CHECKED : 0);
}

void SetText(Hwnd page, int id, std::u16string_view text) {
  platform::SetWindowText(Control(page, id), text);
}

// The text of the combo's selected entry; empty without a selection.
std::u16string SelectedText(Hwnd page, int id) {
  const Hwnd combo = Control(page, id);
  return platform::ComboBoxText(combo, static_cast<int>(platform::SendMessage(combo, platform::CB_GETCURSEL)));
}

// Adds the name of each code of `list` to the combo in the order given.
void FillNames(Hwnd page, int id, BGRCodeList list, std::span<const std::int32_t> codes) {
  const Hwnd combo = Control(page, id);
  platform::SendMessage(combo, platform::CB_RESETCONTENT);
  for (std::int32_t code : codes) {
    const std::optional<std::u16string_view> name = bgrNameOfCode(list, code);
    // A code without a name is left out, and the codes need not come in numeric order, so an
    // entry's position says nothing about its code. That is why SelectName and ChosenCode go by
    // the text.
    if (!name) continue;
    const std::u16string text(*name);
    platform::SendMessage(combo, platform::CB_ADDSTRING, 0, reinterpret_cast<LParam>(text.c_str()));
  }
}

// Selects the entry that shows the name of `code`; none when no entry does.
void SelectName(Hwnd page, int id, BGRCodeList list, std::int32_t code) {
  const Hwnd combo = Control(page, id);
  const std::optional<std::u16string_view> name = bgrNameOfCode(list, code);
  LResult at = -1;
  if (name) {
    const std::u16string text(*name);
    // The search begins before the first entry (-1) and takes whole texts only, so a name that
    // merely starts with the wanted one is not picked.
    at = platform::SendMessage(combo, platform::CB_FINDSTRINGEXACT, static_cast<WParam>(-1),
                               reinterpret_cast<LParam>(text.c_str()));
  }
  // Without a match the index is still -1, which clears the selection.
  platform::SendMessage(combo, platform::CB_SETCURSEL, static_cast<WParam>(at));
}

// The code of the combo's chosen text, found again among the names of its list (99 for none).
std::int32_t ChosenCode(Hwnd page, int id, BGRCodeList list) {
  // This works only while the names within one list differ from each other.
  return bgrCodeFromName(list, SelectedText(page, id));
}

// The axes whose bounds are numbers or dates: the value axis, and the category axis of a scatter graph.
bool HasBounds(const BGRGraph& graph, std::int32_t selector) {
  return selector == 2 || (selector == 1 && graph.IsScatter());
}

// Fills the round-to unit list for the data type shown and, with the bounds, shows the axis' settings for it.
void RefreshRoundToAndBounds(Hwnd page, BGRAxisPageState& state, BGRAxis& axis) {
  const Hwnd units = Control(page, kRoundToUnitId);
  platform::SendMessage(units, platform::CB_RESETCONTENT);
  const std::span<const BGRRoundUnit> offered = RoundToUnits(state.shownDataType);
  for (BGRRoundUnit unit : offered) {
    const std::u16string text(bgrNameOfCode(BGRCodeList::RoundToUnit, static_cast<std::int32_t>(unit)).value_or(u""));
    platform::SendMessage(units, platform::CB_ADDSTRING, 0, reinterpret_cast<LParam>(text.c_str()));
  }
  // The fallback unit is selected first, and the axis' own unit replaces it further down if the
  // list offers it. An axis that returns early keeps the fallback on show.
  const auto last = static_cast<WParam>(offered.size() - 1);
  platform::SendMessage(units, platform::CB_SETCURSEL, last);
  // Texts and numbers have a single unit each, so there is nothing to choose.
  platform::EnableWindow(units,
                         state.shownDataType != BGRDataType::String && state.shownDataType != BGRDataType::Number);
  state.roundToListDataType = state.shownDataType;

  // This one test reads the family of the edited graph, not of the working copy.
  const BGRGraph* edited = bgrEditedGraph(state);
  // A category axis outside scatter graphs has no bounds to show. The return comes before the unit
  // is compared, so the axis' own unit is not changed here.
  if (state.axisSelector == 1 && (edited == nullptr || !edited->IsScatter())) {
    SetText(page, kMinimumId, u"");
    SetText(page, kMaximumId, u"");
    platform::EnableWindow(units, false);
    return;
  }
  SetText(page, kMinimumId, axis.BoundText(false, 4096).value_or(u""));
  SetText(page, kMaximumId, axis.BoundText(true, 4096).value_or(u""));
  LResult at = -1;
  for (std::size_t i = 0; i < offered.size(); ++i) {
    if (offered[i] == axis.roundToUnit) at = static_cast<LResult>(i);
  }
  if (at >= 0) {
    platform::SendMessage(units, platform::CB_SETCURSEL, static_cast<WParam>(at));
  } else {
    // The axis' unit is not among those offered, for instance Hours after a change to Date. The
    // axis takes the fallback that the combo already shows, so page and axis agree; this can write
    // to the axis even during set-up.
    axis.SetRoundToUnit(offered.back());
  }
}

// Which controls are usable, by the axis, the family, the three-dimensional flag and automatic scaling.
void Refresh(Hwnd page, BGRAxisPageState& state) {
  // Works from the general to the particular: all children are switched at once, then later lines
  // override single controls. A new rule must therefore come after the loop over the children, or
  // the loop undoes it.
  BGRGraph* graph = bgrWorkingGraph(state);
  BGRAxis* axis = AxisOf(state);
  if (graph == nullptr || axis == nullptr) return;
  const std::int32_t selector = state.axisSelector;
  // Nothing on the page applies to a pie, nor to the series axis of a flat graph; the whole page
  // is then disabled and the rest is skipped.
  const bool usable = !graph->IsPie() && !(graph->is3D == 0 && selector == 0);
  for (Hwnd child = platform::GetWindow(page, platform::GW_CHILD); child;
       child = platform::GetWindow(child, platform::GW_HWNDNEXT)) {
    bgrEnableChildWindow(child, usable);
  }
  if (!usable) return;

  // All four go off first, and then only the pair that suits the scaling comes back: round-to for
  // automatic scaling, the bounds for fixed scaling. An axis without bounds keeps all four
  // disabled.
  for (int id : {kRoundToId, kRoundToUnitId, kMinimumId, kMaximumId}) Enable(page, id, false);
  if (HasBounds(*graph, selector)) {
    if (axis->autoScale != 0) {
      Enable(page, kRoundToId, true);
      Enable(page, kRoundToUnitId, true);
      std::u16string minimum = bgrControlText(page, kMinimumId), maximum = bgrControlText(page, kMaximumId);
      // Once hidden the edits are empty: what they held before stays saved.
      if (!minimum.empty() || !maximum.empty()) {
        // Both texts are saved even if one is empty. An emptied edit thus clears its saved text,
        // and the return to fixed scaling then shows the axis' own bounds.
        state.savedMinimum = minimum.substr(0, kSavedBoundLength);
        state.savedMaximum = maximum.substr(0, kSavedBoundLength);
      }
      SetText(page, kMinimumId, u"");
      SetText(page, kMaximumId, u"");
    } else {
      // The saved texts return only if both exist and the axis accepts them as a pair. Numbers
      // saved before a change to a date type may no longer be readable; the axis' own bounds are
      // shown then.
      if (!state.savedMinimum.empty() && !state.savedMaximum.empty() &&
          axis->SetMinMaxFromText(state.savedMinimum, state.savedMaximum) == 0) {
        SetText(page, kMinimumId, state.savedMinimum);
        SetText(page, kMaximumId, state.savedMaximum);
      } else {
        SetText(page, kMinimumId, axis->BoundText(false, 4096).value_or(u""));
        SetText(page, kMaximumId, axis->BoundText(true, 4096).value_or(u""));
      }
      Enable(page, kMinimumId, true);
      Enable(page, kMaximumId, true);
    }
  }

  const bool allow = state.allowDataTypeChange != 0;
  // The value axis of a pie or stacked graph takes numbers only, the same limit bgrValueTypeFits
  // applies, and the series axis offers no choice at all.
  Enable(page, kDataTypeId,
         selector == 1   ? allow
         : selector == 2 ? allow && !graph->IsPie() && graph->stacked == 0
                         : false);

  // The value axis always has these four. Its automatic scaling, scale and origin controls are not
  // listed because the loop over the children already enabled them. On the other axes the whole
  // set needs a scatter graph, whose category axis has numbers or dates.
  if (selector == 2) {
    for (int id : {kMajorDivsId, kMinorDivsId, kMinorTicId, kMinorGridId}) Enable(page, id, true);
  } else {
    for (int id : {kAutoScaleId, kScaleId, kMajorDivsId, kMinorDivsId, kMinorTicId, kMinorGridId, kOriginLineId}) {
      Enable(page, id, graph->IsScatter());
    }
  }
  const BGRFamily family = graph->family;
  Enable(page, kDropLinesId,
         selector != 0 && (family == BGRFamily::Area || family == BGRFamily::Line || family == BGRFamily::Scatter));
  Enable(page, kFrameId, graph->is3D != 0);
  Enable(page, kShadeBackEdgeId, graph->is3D != 0);
}

// Attaches the state, fills each list before selecting in it, writes the edits and calls Refresh
// last, since Refresh reads the bound edits and the automatic scaling setting. Answers 0, -1
// without a working graph or axis, and -2 if no state could be attached.
int SetUp(Hwnd page, LParam initParam) {
  const BGRPageContext* context = bgrPageContextOf(initParam);
  if (context == nullptr || context->working == nullptr) return -1;
  auto* state =
      static_cast<BGRAxisPageState*>(bgrAttachPageState(page, *context, std::make_unique<BGRAxisPageState>()));
  if (state == nullptr) return -2;
  // The page kinds must follow one another in the order series, category, value, so that the
  // difference gives the selector 0, 1 or 2.
  state->axisSelector = context->kind - bgr_page_kind::kSeriesAxis;
  state->previewId = 0;
  BGRGraph* graph = bgrWorkingGraph(*state);
  BGRAxis* axis = AxisOf(*state);
  if (graph == nullptr || axis == nullptr) return -1;
  state->allowDataTypeChange = graph->allowDataTypeChange;

  const std::u16string* title = axis->title ? axis->title->GetText() : nullptr;
  SetText(page, kLabelId, title != nullptr ? std::u16string_view(*title) : std::u16string_view());

  // "String" only where an axis may hold texts: the series axis, and the category axis outside scatter graphs.
  const bool offersText = state->axisSelector == 0 || (state->axisSelector == 1 && !graph->IsScatter());
  // The text type has to stay first, because an axis that may not hold texts simply skips the
  // first entry. The other four are listed in the order the user sees.
  std::array<std::int32_t, 5> types = {1, 2, 4, 5, 3};
  FillNames(page, kDataTypeId, BGRCodeList::DataType, std::span<const std::int32_t>(types).subspan(offersText ? 0 : 1));
  SelectName(page, kDataTypeId, BGRCodeList::DataType, static_cast<std::int32_t>(axis->dataType));
  state->shownDataType = axis->dataType;
  Enable(page, kDataTypeId, state->allowDataTypeChange != 0 && state->axisSelector != 0);

  RefreshRoundToAndBounds(page, *state, *axis);

  static constexpr std::int32_t kScales[] = {0, 1, 2};
  FillNames(page, kScaleId, BGRCodeList::ScaleType,
            std::span<const std::int32_t>(kScales).first(graph->IsPie() ? 1 : 3));
  SelectName(page, kScaleId, BGRCodeList::ScaleType, static_cast<std::int32_t>(axis->scaleType));
  if (graph->IsPie()) Enable(page, kScaleId, false);
  static constexpr std::int32_t kTics[] = {0, 2, 1, 3};
  for (const auto& [id, field] : {std::pair{kMajorTicId, axis->majorTic}, std::pair{kMinorTicId, axis->minorTic}}) {
    FillNames(page, id, BGRCodeList::TicType, kTics);
    SelectName(page, id, BGRCodeList::TicType, static_cast<std::int32_t>(field));
  }
  for (const auto& combo : kLineStyleCombos) {
    // These combos are owner-drawn and are read back by item data, not by name, so they are filled
    // by their own helper instead of FillNames.
    shFillLineStyleCombo(Control(page, combo.id), bgrLineStyleItem(static_cast<std::int32_t>(axis->*combo.field)));
  }

  if (const std::optional<std::u16string> roundTo = bgrFormatGeneralNumber(axis->roundTo)) {
    SetText(page, kRoundToId, *roundTo);
  }
  // With automatic scaling on, the Refresh below moves these two texts into the saved bounds and
  // empties the edits. Switching automatic scaling off later then starts from the bounds the axis
  // had when the page opened.
  SetText(page, kMaximumId, axis->BoundText(true, 4096).value_or(u""));
  SetText(page, kMinimumId, axis->BoundText(false, 4096).value_or(u""));
  SetText(page, kMajorDivsId, runtime::shNumberText(axis->majorDivs));
  SetText(page, kMinorDivsId, runtime::shNumberText(axis->minorDivs));
  SetText(page, kLabelEveryId, runtime::shNumberText(axis->labelEveryN));
  SetChecked(page, kAutoScaleId, axis->autoScale != 0);
  SetChecked(page, kShadeBackEdgeId, axis->shadeBackEdge != 0);
  Refresh(page, *state);
  return 0;
}

// Whether the edit lost the focus after the user changed it; the modified flag is cleared.
bool TakeModified(Hwnd edit) {
  if (platform::SendMessage(edit, platform::EM_GETMODIFY) == 0) return false;
  // Clearing the flag makes one change count once: leaving the edit again without typing neither
  // stores the text a second time nor reports a second error.
  platform::SendMessage(edit, platform::EM_SETMODIFY, 0);
  return true;
}

// Stores the text of a number edit; false when it is not a whole number without sign.
bool StoreNumberEdit(Hwnd page, BGRAxis& axis, int id) {
  const std::optional<std::uint32_t> number = bgrReadUnsigned(bgrControlText(page, id));
  // Left before anything is stored, so an unreadable text keeps the axis' old number.
  if (!number) return false;
  for (const auto& edit : kNumberEdits) {
    if (edit.id != id) continue;
    if (edit.labelEvery) {
      axis.labelEveryN = static_cast<std::uint16_t>(*number);
    } else {
      axis.*edit.divisions = static_cast<std::int16_t>(*number);
    }
  }
  return true;
}

// A change that the user made to a control: stored into the working copy's axis at once.
void OnCommand(Hwnd page, BGRAxisPageState& state, BGRAxis& axis, int id, unsigned code) {
  // The label is stored while it is typed, but the other edits wait until they lose the focus,
  // because a half-typed number or date would be refused. Check boxes and combos are stored as
  // soon as they change.
  const auto changed = [&] { bgrPageChanged(page); };
  const Hwnd control = Control(page, id);
  if (code == platform::EN_UPDATE && id == kLabelId) {
    if (!TakeModified(control)) return;
    if (axis.title) axis.title->FromText(bgrControlText(page, kLabelId));
    changed();
    return;
  }
  if (code == platform::EN_KILLFOCUS) {
    if (!TakeModified(control)) return;
    const std::u16string text = bgrControlText(page, id);
    int result = 0;
    switch (id) {
      case kRoundToId:
        result = axis.SetNumberFromText(text);
        break;
      case kMinimumId:
        result = axis.SetMinFromText(text);
        break;
      case kMaximumId:
        result = axis.SetMaxFromText(text);
        break;
      case kMajorDivsId:
      case kMinorDivsId:
      case kLabelEveryId:
        result = StoreNumberEdit(page, axis, id) ? 0 : -1;
        break;
      default:
        // Other edits are not stored on losing the focus; the label has already been stored while
        // typing.
        return;
    }
    // Only negative answers are errors. The 1 a text axis gives for a bound passes as done.
    if (result < 0) {
      // The message is posted and not shown at once, so the change of focus can finish first. It
      // comes back as a command that KFBGraphAXDlgProc hands to bgrHandleEntryErrorCommand.
      bgrPostEntryError(page, id);
    } else {
      changed();
    }
    return;
  }
  if (code == platform::BN_CLICKED && id == kAutoScaleId) {
    axis.autoScale = IsChecked(page, kAutoScaleId) ? 1 : 0;
    // Must follow the new setting: Refresh reads it to decide whether the typed bounds are saved
    // and hidden or brought back.
    Refresh(page, state);
    changed();
    return;
  }
  if (code == platform::BN_CLICKED && id == kShadeBackEdgeId) {
    axis.shadeBackEdge = IsChecked(page, kShadeBackEdgeId) ? 1 : 0;
    changed();
    return;
  }
  if (code != platform::CBN_SELCHANGE) return;
  switch (id) {
    case kDataTypeId: {
      const std::optional<BGRDataType> type = bgrDataTypeOf(ChosenCode(page, kDataTypeId, BGRCodeList::DataType));
      // A type that is unknown or refused ends here with nothing stored. An unchanged type (1)
      // goes on and merely refills the list.
      if (!type || axis.SetDataType(*type) < 0) return;
      // Read back from the axis, which has the last word on its type. The unit list and the bound
      // texts depend on it and are refilled straight after.
      state.shownDataType = axis.dataType;
      RefreshRoundToAndBounds(page, state, axis);
      changed();
      return;
    }
    case kRoundToUnitId:
      axis.SetRoundToUnit(static_cast<BGRRoundUnit>(ChosenCode(page, kRoundToUnitId, BGRCodeList::RoundToUnit)));
      changed();
      return;
    case kScaleId:
      axis.scaleType = static_cast<BGRScaleType>(ChosenCode(page, kScaleId, BGRCodeList::ScaleType));
      changed();
      return;
    case kMajorTicId:
      axis.majorTic = static_cast<BGRTicType>(ChosenCode(page, kMajorTicId, BGRCodeList::TicType));
      changed();
      return;
    case kMinorTicId:
      axis.minorTic = static_cast<BGRTicType>(ChosenCode(page, kMinorTicId, BGRCodeList::TicType));
      changed();
      return;
    default:
      break;
  }
  for (const auto& combo : kLineStyleCombos) {
    if (combo.id != id) continue;
    const LResult at = platform::SendMessage(control, platform::CB_GETCURSEL);
    const LResult item = platform::SendMessage(control, platform::CB_GETITEMDATA, static_cast<WParam>(at));
    // The item data carries the line style. Without a selection the index is -1 and the data are
    // no style, so item 0 is used instead.
    axis.*combo.field = static_cast<BGRAxisLine>(bgrLineStyleOfItem(at < 0 ? 0 : item));
    changed();
  }
}

// Stores every entry into the working copy's axis: 0, or the id of the first control whose entry is bad.
int Validate(Hwnd page, const BGRAxisPageState& state, BGRAxis& axis) {
  // Entries are stored as they are checked, so those before the first bad one are already in the
  // working copy when its id is returned. The edited graph is not touched until Apply.
  if (axis.title) axis.title->FromText(bgrControlText(page, kLabelId));
  if (axis.SetNumberFromText(bgrControlText(page, kRoundToId)) < 0) return kRoundToId;
  const std::int32_t unit = ChosenCode(page, kRoundToUnitId, BGRCodeList::RoundToUnit);
  if (axis.SetRoundToUnit(static_cast<BGRRoundUnit>(unit)) < 0) return kRoundToUnitId;
  // Only an axis of numbers or dates has bounds to check: on a text axis the bound edits stay empty.
  const BGRGraph* graph = bgrWorkingGraph(state);
  // Under automatic scaling the bound edits are empty and would fail the check, so they are left
  // out.
  if (axis.autoScale == 0 && graph != nullptr && HasBounds(*graph, state.axisSelector) &&
      axis.SetMinMaxFromText(bgrControlText(page, kMinimumId), bgrControlText(page, kMaximumId)) < 0) {
    // The two bounds are checked as a pair, so an unreadable maximum or a wrong order also sends
    // the user to the minimum.
    return kMinimumId;
  }
  for (const auto& edit : kNumberEdits) {
    if (!StoreNumberEdit(page, axis, edit.id)) return edit.id;
  }
  return 0;
}

// Copies the working copy's axis into the edited graph's axis of the same kind.
void Apply(const BGRAxisPageState& state, BGRAxis& axis) {
  BGRGraph* edited = bgrEditedGraph(state);
  BGRAxis* target = edited != nullptr ? edited->Axis(state.axisSelector) : nullptr;
  // Without an edited graph, or without that axis in it, nothing is applied and the working copy
  // keeps its changes.
  if (target == nullptr) return;
  ::BGRAxisValues values{};
  // The record starts zeroed because the bounds are filled only while automatic scaling is off.
  // Its title text still belongs to the source axis, so the record must be used while that axis
  // lives and is not kept beyond this function.
  axis.GetValues(values);
  target->SetValues(values);
  // Both calls come after the new settings are in place, so whatever is painted or built next
  // starts from them.
  edited->MarkDirty();
  edited->DropD3DChart();
}

LResult OnNotify(Hwnd page, BGRAxisPageState& state, BGRAxis& axis, const platform::NMHDR& header) {
  // The shared page code decides from the notification which of the three steps runs. Validate
  // answers 0 or the id of the bad control; Apply has no failure to report, so its step answers
  // true.
  return bgrAnswerPageNotify(
      page, header.code, kAxisPageHelpTopic, [&] { Refresh(page, state); }, [&] { return Validate(page, state, axis); },
      [&] {
        Apply(state, axis);
        return true;
      });
}

}  // namespace

platform::DialogTemplate bgrAxisPageTemplate() {
  using namespace platform;
  DialogTemplate t;
  t.caption = u"Axis";
  t.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_3DLOOK;
  t.rect = {12, 10, 12 + 292, 10 + 163};
  t.fontFace = u"Tahoma";
  t.pointSize = 8;
  // The order of the items below matters: the access key of a static text moves the focus to the
  // next control that can take it, so each label stands directly before its field. The tab order
  // follows the list too.
  const std::uint32_t label = SS_LEFTNOWORDWRAP;
  const std::uint32_t edit = ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
  const std::uint32_t leftCheck = BS_AUTOCHECKBOX | BS_LEFTTEXT | WS_TABSTOP;
  const std::uint32_t list = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
  // Owner-drawn combos ask their parent to paint the entries, which arrives as WM_DRAWITEM in
  // KFBGraphAXDlgProc. A combo given the plain list style would show text instead of line samples.
  const std::uint32_t lines = CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP;
  const std::uint32_t group = BS_GROUPBOX;
  // The classic arrangement spread over the sheet's full width, so that every combo shows its longest entry.
  t.items = {
      Item(kStaticClassName, u"&Label:", 1781, label, 5, 10, 28, 8),
      Item(kEditClassName, u"", kLabelId, edit, 35, 8, 66, 12),
      Item(kButtonClassName, u"Scale", 1711, group, 3, 26, 99, 130),
      Item(kButtonClassName, u"A&utoscale", kAutoScaleId, leftCheck, 7, 37, 58, 12),
      Item(kStaticClassName, u"Data &Type:", -1, label, 7, 54, 43, 8),
      Item(kComboBoxClassName, u"", kDataTypeId, list, 50, 52, 50, 80),
      Item(kStaticClassName, u"&Round Maximum To:", 1790, SS_LEFT, 7, 69, 43, 26),
      Item(kEditClassName, u"", kRoundToId, edit, 50, 68, 50, 12),
      Item(kComboBoxClassName, u"", kRoundToUnitId, list, 50, 85, 50, 80),
      Item(kStaticClassName, u"Mi&nimum:", 1785, label, 7, 105, 43, 8),
      Item(kEditClassName, u"", kMinimumId, edit, 50, 103, 50, 12),
      Item(kStaticClassName, u"Ma&ximum:", 1784, label, 7, 122, 43, 8),
      Item(kEditClassName, u"", kMaximumId, edit, 50, 119, 50, 12),
      Item(kStaticClassName, u"&Scale:", 1791, label, 7, 139, 43, 8),
      Item(kComboBoxClassName, u"", kScaleId, list, 50, 136, 50, 42),
      Item(kButtonClassName, u"Major Divisions", 1720, group, 104, 3, 186, 64),
      Item(kStaticClassName, u"Nu&mber:", 1787, label, 107, 16, 34, 8),
      Item(kEditClassName, u"", kMajorDivsId, edit, 141, 14, 48, 12),
      Item(kStaticClassName, u"Tic&ks:", 1793, label, 107, 32, 34, 8),
      Item(kComboBoxClassName, u"", kMajorTicId, list, 141, 30, 48, 46),
      Item(kStaticClassName, u"&Grid:", 1783, label, 107, 50, 34, 8),
      Item(kComboBoxClassName, u"", kMajorGridId, lines, 141, 47, 48, 62),
      Item(kStaticClassName, u"&Drop Lines:", 1782, label, 193, 16, 48, 8),
      Item(kComboBoxClassName, u"", kDropLinesId, lines, 241, 15, 47, 62),
      Item(kStaticClassName, u"Label E&very:", -1, SS_LEFT, 196, 41, 45, 18),
      Item(kEditClassName, u"", kLabelEveryId, edit, 241, 43, 47, 12),
      Item(kButtonClassName, u"Minor Divisions", 1730, group, 104, 72, 87, 65),
      Item(kStaticClassName, u"Num&ber:", -1, label, 107, 85, 34, 8),
      Item(kEditClassName, u"", kMinorDivsId, edit, 141, 84, 48, 12),
      Item(kStaticClassName, u"Ti&cks:", -1, label, 107, 101, 34, 8),
      Item(kComboBoxClassName, u"", kMinorTicId, list, 141, 100, 48, 46),
      Item(kStaticClassName, u"Gr&id:", 1786, label, 107, 119, 34, 8),
      Item(kComboBoxClassName, u"", kMinorGridId, lines, 141, 116, 48, 62),
      Item(kButtonClassName, u"Shade Back &Edge", kShadeBackEdgeId, leftCheck, 104, 143, 87, 12),
      Item(kButtonClassName, u"Line Style", 1740, group, 193, 72, 97, 84),
      Item(kStaticClassName, u"&Primary:", 1789, label, 196, 85, 45, 8),
      Item(kComboBoxClassName, u"", kPrimaryLineId, lines, 241, 82, 47, 62),
      Item(kStaticClassName, u"Secondar&y:", 1792, label, 196, 103, 45, 8),
      Item(kComboBoxClassName, u"", kSecondaryLineId, lines, 241, 100, 47, 62),
      Item(kStaticClassName, u"&Origin:", 1788, label, 196, 121, 45, 8),
      Item(kComboBoxClassName, u"", kOriginLineId, lines, 241, 118, 47, 62),
      Item(kStaticClassName, u"&Frame:", 1780, label, 196, 139, 45, 8),
      Item(kComboBoxClassName, u"", kFrameId, lines, 241, 136, 47, 62),
  };
  return t;
}

LResult KFBGraphAXDlgProc(Hwnd page, unsigned message, WParam wParam, LParam lParam) {
  // Comes first because the state does not exist until SetUp has attached it. Every message
  // handled below needs both the state and its axis, and without them is answered with 0.
  if (bgrPageLifeMessage(page, message, lParam, SetUp)) return 0;
  BGRAxisPageState* state = StateOf(page);
  BGRAxis* axis = state != nullptr ? AxisOf(*state) : nullptr;
  if (axis == nullptr) return 0;
  switch (message) {
    case platform::WM_COMMAND:
      // A posted entry error also arrives as a command, so it is taken out before OnCommand could
      // read it as a change to a control.
      if (bgrHandleEntryErrorCommand(page, wParam, lParam)) return 1;
      // The low word is the control's id and the high word the notification code.
      OnCommand(page, *state, *axis, static_cast<int>(platform::LoWord(wParam)), platform::HiWord(wParam));
      return 0;
    case platform::WM_NOTIFY:
      return lParam != 0 ? OnNotify(page, *state, *axis, *reinterpret_cast<const platform::NMHDR*>(lParam)) : 0;
    case platform::WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const platform::DRAWITEMSTRUCT*>(lParam);
      if (item == nullptr || item->hDC == nullptr) return 0;
      // A combo with nothing selected is painted with a negative item, which has no item data; -1
      // is passed on in place of a line style.
      shDrawLineStyleItem(*item->hDC, item->rcItem, item->itemID < 0 ? -1 : item->itemData,
                          (item->itemState & platform::ODS_SELECTED) != 0);
      return 0;
    }
    default:
      return 0;
  }
}

}  // namespace rp
