// The Graph page: type, three-dimensional view, title, sorts, legend and bar spacing of the working copy, with a
// preview that follows every change.

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/graph/graph.h"
#include "engine/graph/graph_settings.h"
#include "engine/graph/graph_sheet.h"
#include "engine/graph/page_help.h"
#include "engine/graph/paint_pipeline.h"
#include "engine/graph/type_icons.h"
#include "platform/controls/combo_box_control.h"
#include "platform/controls/edit_control.h"
#include "platform/controls/edit_messages.h"
#include "platform/controls/image_list.h"
#include "platform/controls/list_view_control.h"
#include "platform/controls/scroll_bar_control.h"
#include "platform/controls/static_control.h"
#include "platform/draw/picture.h"
#include "platform/window/messages.h"
#include "platform/window/paint.h"
#include "platform/window/styles.h"
#include "platform/window/window_scroll_bars.h"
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

// The page's controls.
enum : int {
  // The dialog procedure and OnNotify route messages by these ids, and the template gives the same
  // ids to its items, so a changed number takes effect in both places only through this list.
  kTypeListId = 1557,
  kPerspectiveId = 1616,
  kElevationId = 1614,
  kRotationId = 1615,
  kPreviewId = 1547,
  kTitleId = 1529,
  kSeriesSortId = 1554,
  kCategorySortId = 1555,
  kLegendLabelId = 1560,
  kLegendId = 1517,
  kOverlapId = 1527,
  kOverlapSpinId = 1558,
  kGapId = 1528,
  kGapSpinId = 1559,
  kDepthId = 1619,
  kDepthSpinId = 1622,
};

// The graph type of each entry of the type list.
constexpr std::array<BGRGraphType, kTypeIconCount> kEntryTypes = {BGRGraphType::Area,
                                                                  BGRGraphType::Bar,
                                                                  BGRGraphType::Column,
                                                                  BGRGraphType::Line,
                                                                  BGRGraphType::Pie,
                                                                  BGRGraphType::Scatter,
                                                                  BGRGraphType::Area3D,
                                                                  BGRGraphType::Bar3D,
                                                                  BGRGraphType::Column3D,
                                                                  BGRGraphType::Line3D,
                                                                  BGRGraphType::Pie3D,
                                                                  BGRGraphType::StackedBar,
                                                                  BGRGraphType::StackedColumn,
                                                                  BGRGraphType::Bar3DObjects,
                                                                  BGRGraphType::Column3DObjects,
                                                                  BGRGraphType::StackedBar3DObjects,
                                                                  BGRGraphType::StackedColumn3DObjects};
// The legend positions in the order of the legend list.
constexpr std::array<std::int32_t, 5> kLegendOrder = {0, 4, 3, 1, 2};

// The limits only set the ranges of the spin bars. Whether a typed or stepped number is accepted
// is decided by the setter's result, not by a comparison with these constants.
constexpr int kGapSpinMax = 999, kOverlapSpinMax = 100, kDepthMin = 10, kDepthMax = 500, kSpinStep = 5;
constexpr platform::Colour kTypeListBackground = 0xC0C0C0;
// What the preview shows beside a graph of other proportions than its own.
constexpr platform::Colour kPreviewSurround = 0xFFFFFF;

// The page's state owns the type icons because the list view is handed only a raw pointer to them.
// They have to live as long as the list shows them, and they go when the page state is destroyed.
struct GraphPageState final : BGRDialogPageState {
  std::unique_ptr<platform::ImageList> typeImages;
};

// An index outside the table, such as the -1 a list view uses for no item, gives kBgrNoGraphType
// and does not read past the array.
BGRGraphType TypeOfEntry(int entry) {
  return entry >= 0 && entry < static_cast<int>(kEntryTypes.size()) ? kEntryTypes[static_cast<std::size_t>(entry)]
                                                                    : kBgrNoGraphType;
}

// The inverse of TypeOfEntry: Bar gives 1, and a type without an entry gives -1, which InitPage
// takes as nothing to select.
int EntryOfType(BGRGraphType type) {
  const auto found = std::find(kEntryTypes.begin(), kEntryTypes.end(), type);
  return found != kEntryTypes.end() ? static_cast<int>(found - kEntryTypes.begin()) : -1;
}

// An id without a string gives an empty text. The result is an own string, so callers can pass its
// c_str() to a message as long as they keep it in a local.
std::u16string Text(std::uint16_t id) {
  return std::u16string(runtime::StringTableText(id).value_or(u""));
}

// Takes a position and a size but stores edges: the type list's 12, 19, 156, 79 becomes the
// rectangle 12, 19, 168, 98.
DialogItem Item(std::u16string_view className, std::u16string_view text, int id, std::uint32_t style, int x, int y,
                int width, int height) {
  return {std::u16string(className), std::u16string(text), id, style, {x, y, x + width, y + height}};
}

GraphPageState* StateOf(Hwnd page) {
  return bgrPageStateAs<GraphPageState>(page);
}

BGRGraphHandle WorkingOf(const BGRDialogPageState& state) {
  return state.working;
}

// The 64-bit parameter takes the unsigned numbers of gap and overlap as well as the signed depth
// without changing their value.
void SetNumber(Hwnd page, int id, std::int64_t value) {
  platform::SetWindowText(platform::GetDlgItem(page, id), runtime::shNumberText(value));
}

void SetBar(Hwnd page, int id, int position, bool redraw) {
  platform::SetScrollPos(platform::GetDlgItem(page, id), platform::SB_CTL, position, redraw);
}

// Callers set the range before the position, since a scroll bar keeps its position within the
// range it has at that moment.
void SetBarRange(Hwnd page, int id, int low, int high) {
  platform::SetScrollRange(platform::GetDlgItem(page, id), platform::SB_CTL, low, high, false);
}

void Enable(Hwnd page, int id, bool enable) {
  platform::EnableWindow(platform::GetDlgItem(page, id), enable);
}

// Selects the text of string `id` in a combo box.
void SelectText(Hwnd page, int comboId, std::uint16_t id) {
  // The local keeps the characters alive while the message below reads them through a raw pointer.
  const std::u16string text = Text(id);
  const Hwnd combo = platform::GetDlgItem(page, comboId);
  // The search goes by text and not by index because the legend list is not in the order of its
  // values: legend 4 stands at index 1. Starting at -1 searches the whole list. Without a match
  // the result is -1, and selecting -1 leaves the combo with no selection.
  const LResult at = platform::SendMessage(combo, platform::CB_FINDSTRINGEXACT, static_cast<WParam>(-1),
                                           reinterpret_cast<LParam>(text.c_str()));
  platform::SendMessage(combo, platform::CB_SETCURSEL, static_cast<WParam>(at));
}

// The old entries go first, so filling twice does not double them. The combos of this page have no
// sorting style, so the entries stay in the order of `ids`.
void FillCombo(Hwnd page, int comboId, std::span<const std::uint16_t> ids) {
  const Hwnd combo = platform::GetDlgItem(page, comboId);
  platform::SendMessage(combo, platform::CB_RESETCONTENT);
  for (const std::uint16_t id : ids) {
    const std::u16string text = Text(id);
    platform::SendMessage(combo, platform::CB_ADDSTRING, 0, reinterpret_cast<LParam>(text.c_str()));
  }
}

// The sort whose name is the combo's text: 0-2, or 99 for any other text.
std::int32_t SortOfCombo(Hwnd page, int comboId) {
  // The comparison uses the same string ids that filled the combo. The three ids are consecutive,
  // so the offset from the first one is the sort itself: the text of kSortOrderUnsorted + 2 gives
  // 2.
  const std::u16string chosen = bgrControlText(page, comboId);
  for (std::int32_t sort = 0; sort <= 2; ++sort) {
    if (chosen == Text(static_cast<std::uint16_t>(runtime::string_id::kSortOrderUnsorted + sort))) return sort;
  }
  // An empty selection ends here too. Validate turns the 99 into the id of the combo that failed.
  return 99;
}

// The start value 0 is what the caller sees if the getter writes nothing, and it stands for the
// first entry, unsorted.
std::int32_t SeriesSort(BGRGraphHandle graph) {
  std::int32_t mode = 0;
  BGR_GetSeriesSort(graph, &mode);
  return mode;
}

std::int32_t CategorySort(BGRGraphHandle graph) {
  std::int32_t mode = 0;
  BGR_GetCategorySort(graph, &mode);
  return mode;
}

// Selects entries that must already be in the combos, so it may only run after FillCombo has
// filled all three.
void SelectSortsAndLegend(Hwnd page, BGRGraphHandle graph) {
  const auto sortText = [](std::int32_t sort) {
    // The clamp keeps the id within the three sort names: a stored 7 selects the last sort, where
    // an unclamped offset would name some other string.
    return static_cast<std::uint16_t>(runtime::string_id::kSortOrderUnsorted + std::clamp(sort, 0, 2));
  };
  SelectText(page, kSeriesSortId, sortText(SeriesSort(graph)));
  SelectText(page, kCategorySortId, sortText(CategorySort(graph)));
  // The legend value is the offset into the consecutive legend strings, independent of the place
  // the entry has in the list.
  SelectText(page, kLegendId, static_cast<std::uint16_t>(runtime::string_id::kLegendAtNone + BGR_GetLegend(graph)));
}

// Brings the page's controls in line with the working copy, and enables the sheet's axis tabs that its family and
// its 3D setting use. Runs when the page opens, when the type changes and whenever the page becomes active.
void Refresh(Hwnd page, const BGRDialogPageState& state) {
  // Without a working copy the controls and tabs stay as they are.
  BGRGraph* graph = bgrWorkingGraph(state);
  if (graph == nullptr) return;
  const BGRGraphHandle handle = WorkingOf(state);
  SelectSortsAndLegend(page, handle);

  const bool pie = graph->IsPie();
  // A legend tells series apart, so one series needs none. A pie is the exception and keeps the
  // legend controls with a single series.
  const bool legend = pie || graph->SeriesCount() > 1;
  Enable(page, kLegendId, legend);
  Enable(page, kLegendLabelId, legend);

  SetNumber(page, kOverlapId, static_cast<std::uint32_t>(BGR_GetOverlap(handle)));
  SetNumber(page, kGapId, static_cast<std::uint32_t>(BGR_GetGap(handle)));
  // Every type has a gap but Scatter and the flat Area, Line and Pie.
  const BGRGraphType type = graph->type;
  // A type that belongs to no family gives an empty optional, which also disables the spacing
  // edit.
  const std::optional<BGRFamily> family = bgrFamilyOfType(type);
  const bool gap = family && type != BGRGraphType::Area && type != BGRGraphType::Line && type != BGRGraphType::Pie &&
                   type != BGRGraphType::Scatter;
  Enable(page, kGapId, gap);
  // Validate reads the overlap for the same two types. The two tests have to stay alike, or a
  // disabled edit could block the page or an enabled one go unread.
  Enable(page, kOverlapId, type == BGRGraphType::Bar || type == BGRGraphType::Column);

  // The flag is read from the working copy after any type change, so the view bars and the depth
  // controls follow the type just chosen.
  const bool threeD = BGR_Get3D(handle) != 0;
  for (const int id : {kRotationId, kElevationId, kPerspectiveId, kDepthSpinId, kDepthId}) Enable(page, id, threeD);

  const Hwnd sheet = platform::GetParent(page);
  platform::SendMessage(sheet, platform::kSheetNamePageMessage, page.ToParam());
  // The axis tabs are numbered from a base that moves by one with allowDataTypeChange: the
  // messages below name tabs 5, 6 and 7 when it is set, and 4, 5 and 6 when it is not.
  const WParam base = graph->allowDataTypeChange != 0 ? 4 : 3;
  // The first of the three tabs needs a graph that is three-dimensional and not a pie, the other
  // two only one that is not a pie. A flat Bar therefore disables base + 1 and enables base + 2
  // and base + 3.
  const unsigned seriesTab = pie || !threeD ? platform::kSheetDisableTabMessage : platform::kSheetEnableTabMessage;
  const unsigned otherTabs = pie ? platform::kSheetDisableTabMessage : platform::kSheetEnableTabMessage;
  platform::SendMessage(sheet, seriesTab, base + 1);
  platform::SendMessage(sheet, otherTabs, base + 2);
  platform::SendMessage(sheet, otherTabs, base + 3);
}

// The working copy as a miniature in `client` of `dc`: drawn at its own size, where its texts leave its plot the
// room they leave it on the graph itself, and shrunk smoothly into the middle of the control, its proportions kept.
// False when no picture of that size can be made.
bool PaintMiniature(BGRGraph& graph, platform::DeviceContext& dc, const platform::Rect& client) {
  const int width = graph.width, height = graph.height;
  // This also keeps the divisions for the scale below away from zero. Each false return comes
  // before anything is drawn to `dc`, so the caller can still paint the preview another way.
  if (width < 1 || height < 1 || client.IsEmpty()) return false;
  const std::unique_ptr<platform::DeviceContext> full = dc.CreateCompatible(width, height);
  if (!full) return false;
  bgrShowGraph(graph, *full, 0, 0, width, height);
  // DrawPicture takes a Picture, so the off-screen drawing is handed over as PNG bytes and loaded
  // again. A failure of either step ends in the false below.
  const std::optional<std::string> png = full->EncodePng();
  const std::shared_ptr<const platform::Picture> picture =
      png ? platform::Picture::LoadBytes(reinterpret_cast<const std::uint8_t*>(png->data()), png->size()) : nullptr;
  if (!picture) return false;
  // The smaller ratio makes both sides fit. A graph of 800 by 400 in a control of 200 by 150 has
  // the ratios 0.25 and 0.375; 0.25 gives 200 by 100, centred with 25 free above and below.
  const double scale =
      std::min(static_cast<double>(client.Width()) / width, static_cast<double>(client.Height()) / height);
  // Adding 0.5 rounds to the nearest pixel, and the lower limit of 1 keeps a very flat graph
  // visible: a height of 3 at scale 0.1 would otherwise round to 0.
  const int w = std::max(1, static_cast<int>(width * scale + 0.5)),
            h = std::max(1, static_cast<int>(height * scale + 0.5));
  const int left = client.left + (client.Width() - w) / 2, top = client.top + (client.Height() - h) / 2;
  // The surround covers the whole control and has to come before the picture, which it would
  // otherwise paint over.
  dc.FillSolidRect(client, kPreviewSurround);
  dc.DrawPicture(*picture, {left, top, left + w, top + h});
  return true;
}

// The preview: the working copy painted into the control's client area.
LResult GraphWindowProc(const platform::WindowProc& previous, Hwnd window, unsigned message, WParam wParam,
                        LParam lParam) {
  // The state is looked up through the parent at each message and not captured, so the procedure
  // holds no pointer to a state that may already be destroyed.
  const Hwnd page = platform::GetParent(window);
  const BGRDialogPageState* state = bgrPageState(page);
  BGRGraph* graph = state != nullptr ? bgrWorkingGraph(*state) : nullptr;
  if (graph == nullptr) return 0;
  if (message == platform::WM_PAINT) {
    platform::PaintStruct paint;
    // EndPaint belongs to a BeginPaint that gave a context, so it stays inside this branch.
    if (platform::DeviceContext* dc = platform::BeginPaint(window, paint)) {
      const platform::Rect client = platform::GetClientRect(window);
      // The fallback draws the graph directly at the control's size. It fills the control, but
      // neither the graph's proportions nor the room its texts leave are kept.
      if (!PaintMiniature(*graph, *dc, client)) bgrShowGraph(*graph, *dc, 0, 0, client.Width(), client.Height());
      platform::EndPaint(window, paint);
    }
    // The picture is the control's whole face: its own paint would clear it again.
    return 0;
  }
  return platform::CallWindowProc(previous, window, message, wParam, lParam);
}

// Returns 0 on success and a negative number on failure. It may stop halfway with the state
// already attached; the dialog procedure then destroys the state and ends the dialog.
int InitPage(Hwnd page, LParam lParam) {
  const BGRPageContext* context = bgrPageContextOf(lParam);
  if (context == nullptr || context->working == nullptr) return -1;
  // The page takes ownership of the new state here. The cast back is valid because the object
  // passed in is a GraphPageState.
  auto* state = static_cast<GraphPageState*>(bgrAttachPageState(page, *context, std::make_unique<GraphPageState>()));
  if (state == nullptr) return -2;
  BGRGraph* graph = bgrWorkingGraph(*state);
  if (graph == nullptr) return -1;
  const BGRGraphHandle handle = state->working;

  state->previewId = kPreviewId;
  const Hwnd preview = platform::GetDlgItem(page, kPreviewId);
  // The old procedure is read before it is replaced and captured by value, because the new one
  // passes on to it the messages it does not answer itself.
  const platform::WindowProc previous = platform::GetWindowProc(preview);
  state->previousPreviewProc =
      platform::SetWindowProc(preview, [previous](Hwnd window, unsigned message, WParam wParam, LParam lParam) {
        return GraphWindowProc(previous, window, message, wParam, lParam);
      });
  // The working copy keeps the size of the edited graph, which the preview shrinks; a graph smaller than the preview
  // takes the preview's size.
  const platform::Rect client = platform::GetClientRect(preview);
  // If one side is too small, both go through the maximum, which leaves the larger side alone: 100
  // by 500 with a preview of 150 by 120 becomes 150 by 500.
  if (graph->width < client.Width() || graph->height < client.Height()) {
    bgrSetGraphWidth(*graph, std::max(graph->width, client.Width()));
    bgrSetGraphHeight(*graph, std::max(graph->height, client.Height()));
  }
  BGR_SetBorder(handle, 1);

  using namespace runtime::string_id;
  // SortOfCombo and SelectSortsAndLegend count from the same first id, so the three names have to
  // stay consecutive in the string table.
  const std::array<std::uint16_t, 3> sorts = {kSortOrderUnsorted, static_cast<std::uint16_t>(kSortOrderUnsorted + 1),
                                              static_cast<std::uint16_t>(kSortOrderUnsorted + 2)};
  FillCombo(page, kSeriesSortId, sorts);
  FillCombo(page, kCategorySortId, sorts);
  // The list shows the positions in the order of kLegendOrder, so an index in this combo is not a
  // legend value. Selection and reading therefore both go by name.
  std::array<std::uint16_t, kLegendOrder.size()> legends{};
  for (std::size_t i = 0; i < kLegendOrder.size(); ++i) {
    legends[i] = static_cast<std::uint16_t>(kLegendAtNone + kLegendOrder[i]);
  }
  FillCombo(page, kLegendId, legends);

  const std::int32_t gap = BGR_GetGap(handle);
  SetNumber(page, kGapId, static_cast<std::uint32_t>(gap));
  SetBarRange(page, kGapSpinId, 0, kGapSpinMax);
  SetBar(page, kGapSpinId, gap, false);
  const std::int32_t overlap = BGR_GetOverlap(handle);
  SetNumber(page, kOverlapId, static_cast<std::uint32_t>(overlap));
  SetBarRange(page, kOverlapSpinId, 0, kOverlapSpinMax);
  SetBar(page, kOverlapSpinId, overlap, false);
  platform::SetWindowText(platform::GetDlgItem(page, kTitleId), graph->TitleText());

  // Comes after the combos are filled, since it selects their entries by text, which would find
  // nothing in an empty list.
  Refresh(page, *state);

  SetBarRange(page, kRotationId, -90, 90);
  SetBar(page, kRotationId, BGR_GetRotation(handle), false);
  SetBarRange(page, kElevationId, -90, 90);
  SetBar(page, kElevationId, BGR_GetElevation(handle), false);
  SetBarRange(page, kPerspectiveId, 1, 100);
  // The bar runs against the value: perspective 30 puts it at 70. OnViewBar applies the same
  // mirror in both directions.
  SetBar(page, kPerspectiveId, 100 - BGR_GetPerspective(handle), false);
  const std::int32_t depth = BGR_GetDepth(handle);
  SetNumber(page, kDepthId, depth);
  // Three digits are enough for the largest depth of the spin bar, 500. The limit concerns typing;
  // the number itself is checked when the edit loses the focus.
  platform::SendDlgItemMessage(page, kDepthId, platform::EM_LIMITTEXT, 3);
  SetBarRange(page, kDepthSpinId, kDepthMin, kDepthMax);
  SetBar(page, kDepthSpinId, depth, false);

  const Hwnd list = platform::GetDlgItem(page, kTypeListId);
  state->typeImages = bgrTypeImageList();
  // Each entry uses its own index as its image index, so the icons have to match the entries in
  // number before any is inserted.
  if (!state->typeImages || state->typeImages->Count() != kTypeIconCount) return -1;
  // Only the pointer goes to the list; the image list itself stays with the page state.
  platform::SendMessage(list, platform::LVM_SETIMAGELIST, platform::LVSIL_NORMAL,
                        reinterpret_cast<LParam>(state->typeImages.get()));
  platform::SendMessage(list, platform::LVM_SETBKCOLOR, 0, kTypeListBackground);
  platform::SendMessage(list, platform::LVM_SETTEXTBKCOLOR, 0, kTypeListBackground);
  platform::SendMessage(list, platform::WM_SETFONT,
                        static_cast<WParam>(platform::SendMessage(page, platform::WM_GETFONT)));
  // May be -1 for a type the list does not offer. No entry is then marked as selected and none is
  // scrolled into view.
  const int selected = EntryOfType(graph->type);
  for (int entry = 0; entry < kTypeIconCount; ++entry) {
    // The entry names are consecutive strings in the order of kEntryTypes and of the icons, so a
    // new type needs its place in all three. The string is not const because the item structure
    // takes a writable pointer.
    std::u16string text = Text(static_cast<std::uint16_t>(kGraphTypeEntryArea + entry));
    platform::LVITEM item;
    item.mask = platform::LVIF_TEXT | platform::LVIF_IMAGE | platform::LVIF_STATE;
    item.iItem = entry;
    item.pszText = text.data();
    item.iImage = entry;
    // If the list reports this first selection, OnNotify ignores it, because the entry's type is
    // already the type of the working copy.
    item.state = entry == selected ? platform::LVIS_SELECTED | platform::LVIS_FOCUSED : 0;
    item.stateMask = platform::LVIS_SELECTED | platform::LVIS_FOCUSED;
    if (platform::SendMessage(list, platform::LVM_INSERTITEMW, 0, reinterpret_cast<LParam>(&item)) < 0) return -1;
  }
  if (selected >= 0) platform::SendMessage(list, platform::LVM_ENSUREVISIBLE, static_cast<WParam>(selected));
  platform::SetFocus(list);
  return 0;
}

// An edit's modified flag, taken back.
bool TakeModified(Hwnd page, int id) {
  // The flag is only read here. Callers reset it with ClearModified at a point of their own
  // choosing, which decides whether a refused entry is tried again.
  if (platform::SendDlgItemMessage(page, id, platform::EM_GETMODIFY) == 0) return false;
  return true;
}
// After this, leaving the edit again without typing changes nothing and reports nothing.
void ClearModified(Hwnd page, int id) {
  platform::SendDlgItemMessage(page, id, platform::EM_SETMODIFY, 0);
}

// A plain cast would wrap a large entry into a plausible number, 70000 into 4464. With the limit
// it arrives at the setter as 32767.
std::int16_t Percent16(std::uint32_t value) {
  return static_cast<std::int16_t>(std::min<std::uint32_t>(value, 32767));
}

void OnCommand(Hwnd page, BGRDialogPageState& state, WParam wParam) {
  const int id = static_cast<int>(platform::LoWord(wParam));
  const unsigned code = platform::HiWord(wParam);
  BGRGraph* graph = bgrWorkingGraph(state);
  if (graph == nullptr) return;
  const BGRGraphHandle handle = state.working;
  switch (id) {
    case kLegendId:
      // CBN_SELCHANGE reports a choice made by the user. Selections that Refresh makes by message
      // do not raise it, so refreshing does not count as a change.
      if (code == platform::CBN_SELCHANGE && bgrSetLegendByName(*graph, bgrControlText(page, kLegendId)) == 0) {
        bgrPageChanged(page);
      }
      break;
    case kSeriesSortId:
    case kCategorySortId:
      if (code == platform::CBN_SELCHANGE) {
        const std::int32_t sort = SortOfCombo(page, id);
        const std::int32_t result =
            id == kSeriesSortId ? BGR_SetSeriesSort(handle, sort) : BGR_SetCategorySort(handle, sort);
        if (result >= 0) bgrPageChanged(page);
      }
      break;
    case kTitleId:
      // Edits are taken over when they lose the focus, not at each key, and only if their text was
      // changed since the flag was last reset.
      if (code == platform::EN_KILLFOCUS && TakeModified(page, kTitleId)) {
        const std::u16string title = bgrControlText(page, kTitleId);
        BGR_SetTitle(handle, reinterpret_cast<const RPChar*>(title.c_str()));
        bgrPageChanged(page);
        ClearModified(page, kTitleId);
      }
      break;
    case kOverlapId:
      if (code == platform::EN_KILLFOCUS && TakeModified(page, kOverlapId)) {
        // Overlap and gap reset the flag before the entry is judged, so a refused number is
        // reported once and not again at the next loss of focus unless it is edited.
        ClearModified(page, kOverlapId);
        const std::optional<std::uint32_t> number = bgrReadUnsigned(bgrControlText(page, kOverlapId));
        if (number && BGR_SetOverlap(handle, Percent16(*number)) >= 0) {
          SetBar(page, kOverlapSpinId, static_cast<int>(*number), false);
          bgrPageChanged(page);
        } else {
          bgrPostEntryError(page, kOverlapId);
        }
      }
      break;
    case kGapId:
      if (code == platform::EN_KILLFOCUS && TakeModified(page, kGapId)) {
        const std::optional<std::uint32_t> number = bgrReadUnsigned(bgrControlText(page, kGapId));
        ClearModified(page, kGapId);
        if (number && BGR_SetGap(handle, Percent16(*number)) == 0) {
          SetBar(page, kGapSpinId, static_cast<int>(*number), false);
          bgrPageChanged(page);
        } else {
          bgrPostEntryError(page, kGapId);
        }
      }
      break;
    case kDepthId:
      if (code == platform::EN_KILLFOCUS && TakeModified(page, kDepthId)) {
        const std::optional<std::uint32_t> number = bgrReadUnsigned(bgrControlText(page, kDepthId));
        // The limit keeps the conversion to a signed number from turning negative: 3000000000 is
        // passed on as 2147483647.
        if (number &&
            BGR_SetDepth(handle, static_cast<std::int32_t>(std::min<std::uint32_t>(*number, 0x7FFFFFFF))) == 0) {
          // Unlike overlap and gap, the depth resets its flag only on success, so a refused depth
          // is checked again the next time the edit loses the focus.
          ClearModified(page, kDepthId);
          SetBar(page, kDepthSpinId, static_cast<int>(*number), false);
          bgrPageChanged(page);
        } else {
          bgrPostEntryError(page, kDepthId);
        }
      }
      break;
    default:
      break;
  }
}

// The spins of overlap, gap and depth: 5 up or down, through the setter.
void OnSpin(Hwnd page, BGRDialogPageState& state, int id, unsigned request) {
  const BGRGraphHandle handle = state.working;
  int step = 0;
  // Up means more here, the opposite of an ordinary vertical scroll bar, where a line up lowers
  // the position.
  if (request == platform::SB_LINEUP) step = kSpinStep;
  if (request == platform::SB_LINEDOWN) step = -kSpinStep;
  // Thumb, page and end-of-scroll requests leave the step at 0 and end here; only the two arrows
  // count.
  if (step == 0) return;
  std::int32_t stored = 0;
  int edit = 0;
  switch (id) {
    case kOverlapSpinId:
      // The step starts from the stored value, not from the text in the edit: 40 becomes 45
      // whatever was typed and not yet taken over. If the setter refuses, the edit and the bar
      // keep what they showed.
      if (BGR_SetOverlap(handle, static_cast<std::int16_t>(BGR_GetOverlap(handle) + step)) < 0) return;
      stored = BGR_GetOverlap(handle);
      edit = kOverlapId;
      break;
    case kGapSpinId:
      if (BGR_SetGap(handle, static_cast<std::int16_t>(BGR_GetGap(handle) + step)) < 0) return;
      stored = BGR_GetGap(handle);
      edit = kGapId;
      break;
    case kDepthSpinId:
      if (BGR_SetDepth(handle, BGR_GetDepth(handle) + step) < 0) return;
      stored = BGR_GetDepth(handle);
      edit = kDepthId;
      break;
    default:
      return;
  }
  // The edit and the bar get the value read back from the graph, so they show what was really
  // stored.
  SetNumber(page, edit, stored);
  // The number in the edit is already in the working copy, so losing the focus must not take it
  // over a second time.
  ClearModified(page, edit);
  SetBar(page, id, stored, false);
  bgrPageChanged(page);
}

// The view bars: elevation and perspective (vertical), rotation (horizontal).
void OnViewBar(Hwnd page, BGRDialogPageState& state, int id, unsigned request, WParam wParam) {
  const BGRGraphHandle handle = state.working;
  const Hwnd bar = platform::GetDlgItem(page, id);
  const int position = platform::GetScrollPos(bar, platform::SB_CTL);
  // The position arrives as 16 unsigned bits. The signed cast restores negative angles: 65506
  // becomes -30.
  const int thumb = static_cast<std::int16_t>(platform::HiWord(wParam));
  // The perspective bar is upside down: its top is perspective 100.
  const bool upsideDown = id == kPerspectiveId;
  int target = 0;
  switch (request) {
    case platform::SB_LINEUP:
      // A line up moves elevation and rotation 5 back from the bar's position, 20 to 15, while the
      // perspective grows by 1 from its stored value.
      target = upsideDown ? BGR_GetPerspective(handle) + 1 : position - kSpinStep;
      break;
    case platform::SB_LINEDOWN:
      target = upsideDown ? BGR_GetPerspective(handle) - 1 : position + kSpinStep;
      break;
    case platform::SB_PAGEUP:
      target = upsideDown ? BGR_GetPerspective(handle) + 10 : position - 10;
      break;
    case platform::SB_PAGEDOWN:
      target = upsideDown ? BGR_GetPerspective(handle) - 10 : position + 10;
      break;
    // Only the final position of a drag is used. The tracking requests during the drag fall to the
    // default and change nothing.
    case platform::SB_THUMBPOSITION:
      target = upsideDown ? 100 - thumb : thumb;
      break;
    default:
      return;
  }
  // The target may lie beyond the ends of the bar, so the bar is set from the value the graph
  // holds after the setter, not from the target.
  std::int32_t stored = 0;
  if (id == kElevationId) {
    BGR_SetElevation(handle, target);
    stored = BGR_GetElevation(handle);
  } else if (id == kRotationId) {
    BGR_SetRotation(handle, target);
    stored = BGR_GetRotation(handle);
  } else {
    BGR_SetPerspective(handle, target);
    // Turned back into a bar position: a stored perspective of 70 puts the bar at 30.
    stored = 100 - BGR_GetPerspective(handle);
  }
  platform::SetScrollPos(bar, platform::SB_CTL, stored, true);
  bgrPageChanged(page);
}

// Validation, and with `apply` the copy into the edited graph: the control that failed, or 0.
int Validate(Hwnd page, BGRDialogPageState& state) {
  // Writes to the working copy only; the copy into the edited graph is a separate step in
  // OnNotify. The checks stop at the first failure, and values set before it stay in the working
  // copy.
  BGRGraph* graph = bgrWorkingGraph(state);
  if (graph == nullptr) return 0;
  const BGRGraphHandle handle = state.working;
  const std::int32_t seriesSort = SortOfCombo(page, kSeriesSortId);
  if (seriesSort == 99) return kSeriesSortId;
  BGR_SetSeriesSort(handle, seriesSort);
  const std::int32_t categorySort = SortOfCombo(page, kCategorySortId);
  if (categorySort == 99) return kCategorySortId;
  BGR_SetCategorySort(handle, categorySort);
  if (bgrSetLegendByName(*graph, bgrControlText(page, kLegendId)) < 0) return kLegendId;
  // Each edit is read here regardless of its modified flag, so a number still being typed counts
  // as well.
  const std::optional<std::uint32_t> gap = bgrReadUnsigned(bgrControlText(page, kGapId));
  if (!gap || BGR_SetGap(handle, Percent16(*gap)) < 0) return kGapId;
  // For other types Refresh has disabled the overlap edit, so its text must not make the page
  // fail.
  if (graph->type == BGRGraphType::Bar || graph->type == BGRGraphType::Column) {
    const std::optional<std::uint32_t> overlap = bgrReadUnsigned(bgrControlText(page, kOverlapId));
    if (!overlap || BGR_SetOverlap(handle, Percent16(*overlap)) < 0) return kOverlapId;
  }
  const std::u16string title = bgrControlText(page, kTitleId);
  if (BGR_SetTitle(handle, reinterpret_cast<const RPChar*>(title.c_str())) < 0) return kTitleId;
  return 0;
}

LResult OnNotify(Hwnd page, BGRDialogPageState& state, LParam lParam) {
  const auto* header = reinterpret_cast<const platform::NMHDR*>(lParam);
  if (header == nullptr) return 0;
  // The type list is answered here; notifications from any other sender go to the common page
  // handling at the end.
  if (header->idFrom == static_cast<std::uintptr_t>(kTypeListId)) {
    if (header->code != platform::LVN_ITEMCHANGED) return 0;
    const auto* change = reinterpret_cast<const platform::NMLISTVIEW*>(lParam);
    // Moving the selection reports the entry that loses it and the entry that gains it. Only the
    // second one names the new type.
    if ((change->uNewState & platform::LVIS_SELECTED) == 0) return 0;
    BGRGraph* graph = bgrWorkingGraph(state);
    const BGRGraphType type = TypeOfEntry(change->iItem);
    // Choosing the present type again is no change and must not mark the page as changed.
    if (graph == nullptr || type == graph->type) return 0;
    BGR_SetGraphType(state.working, static_cast<std::int32_t>(type));
    // The new type decides which controls and tabs apply, so they are brought in line before the
    // change is announced.
    Refresh(page, state);
    bgrPageChanged(page);
    return 0;
  }
  // The page supplies three steps to the common handling: refreshing the controls, validating
  // them, and copying the working copy's settings into the edited graph.
  return bgrAnswerPageNotify(
      page, header->code, kGraphPageHelpTopic, [&] { Refresh(page, state); }, [&] { return Validate(page, state); },
      [&] {
        BGRGraph* working = bgrWorkingGraph(state);
        BGRGraph* edited = bgrEditedGraph(state);
        if (working == nullptr || edited == nullptr) return false;
        bgrCopyGraphSettings(*edited, *working);
        bgrCopyViewSettings(*edited, *working);
        // Graph and view settings do not include the axes, so each of the three is copied by its
        // number, 0 to 2.
        for (std::int32_t axis = 0; axis <= 2; ++axis) bgrCopyAxisSettings(*edited, *working, axis);
        return true;
      });
}

}  // namespace

// Describes the page as data; sizes and places are in dialog units, which follow the font named
// here.
platform::DialogTemplate bgrGraphPageTemplate() {
  using namespace platform;
  DialogTemplate t;
  t.caption = u"Graph";
  t.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_3DLOOK;
  t.rect = {15, 20, 15 + 292, 20 + 200};
  t.fontFace = u"Tahoma";
  t.pointSize = 8;
  // The style allows a choice from the list but no typing, which is why the combos' texts can be
  // compared with the string table.
  const std::uint32_t dropList = CBS_DROPDOWNLIST | CBS_HASSTRINGS | CBS_DISABLENOSCROLL | WS_VSCROLL | WS_TABSTOP;
  const std::uint32_t edit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
  // The order of the items is the tab order, and the mnemonic of a label leads to the next control
  // that can take the focus. A label therefore has to stay directly before its control. Labels
  // with id -1 are not addressed again; the legend label has an id of its own because Refresh
  // enables and disables it.
  t.items = {
      Item(kStaticClassName, u"Graph T&ype", -1, SS_LEFT, 12, 9, 55, 10),
      Item(kListViewClassName, u"", kTypeListId,
           LVS_ICON | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_AUTOARRANGE | WS_BORDER | WS_VSCROLL | WS_TABSTOP, 12, 19,
           156, 79),
      Item(kStaticClassName, u"&Perspective", -1, SS_LEFT, 182, 9, 55, 10),
      Item(kScrollBarClassName, u"", kPerspectiveId, SBS_VERT, 182, 19, 9, 69),
      Item(kStaticClassName, u"&Elevation", -1, SS_RIGHT, 234, 9, 55, 10),
      Item(kScrollBarClassName, u"", kElevationId, SBS_VERT, 279, 19, 9, 69),
      Item(kStaticClassName, u"&Rotation", -1, SS_CENTER, 191, 97, 88, 10),
      Item(kScrollBarClassName, u"", kRotationId, SBS_HORZ, 191, 88, 88, 9),
      Item(kStaticClassName, u"", kPreviewId, SS_LEFT, 191, 19, 88, 69),
      Item(kStaticClassName, u"&Title:", -1, SS_LEFT, 12, 118, 55, 10),
      Item(kEditClassName, u"", kTitleId, edit, 84, 116, 206, 12),
      Item(kStaticClassName, u"&Series Sort:", -1, SS_LEFT, 12, 142, 70, 10),
      Item(kComboBoxClassName, u"", kSeriesSortId, dropList, 84, 140, 72, 56),
      Item(kStaticClassName, u"&Category Sort:", -1, SS_LEFT, 12, 159, 70, 10),
      Item(kComboBoxClassName, u"", kCategorySortId, dropList, 84, 157, 72, 56),
      Item(kStaticClassName, u"&Legend Location:", kLegendLabelId, SS_LEFT, 12, 176, 70, 10),
      Item(kComboBoxClassName, u"", kLegendId, dropList, 84, 174, 72, 56),
      Item(kStaticClassName, u"&Overlap (% of width):", -1, SS_LEFT, 162, 142, 96, 10),
      Item(kEditClassName, u"", kOverlapId, edit, 260, 140, 20, 12),
      Item(kScrollBarClassName, u"", kOverlapSpinId, SBS_VERT, 281, 140, 9, 12),
      Item(kStaticClassName, u"Spacin&g (% of width):", -1, SS_LEFT, 162, 159, 96, 10),
      Item(kEditClassName, u"", kGapId, edit, 260, 157, 20, 12),
      Item(kScrollBarClassName, u"", kGapSpinId, SBS_VERT, 281, 157, 9, 12),
      Item(kStaticClassName, u"&Depth (% width):", -1, SS_LEFT, 162, 176, 96, 10),
      Item(kEditClassName, u"", kDepthId, edit, 260, 174, 20, 12),
      Item(kScrollBarClassName, u"", kDepthSpinId, SBS_VERT, 281, 174, 9, 12),
  };
  return t;
}

// Sets the page up, routes its commands, notifications and scroll messages to the handlers above,
// and releases its state at the end. The state attached during WM_INITDIALOG is what the other
// handlers work on.
LResult KFBGraphDefDlgProc(Hwnd page, unsigned message, WParam wParam, LParam lParam) {
  if (message == platform::WM_INITDIALOG) {
    if (InitPage(page, lParam) != 0) {
      // Runs even if InitPage failed before attaching a state, and WM_DESTROY asks for it again,
      // so the call has to cope with a page that has none.
      bgrDestroyPageState(page);
      platform::EndDialog(page, -1);
    }
    return 1;
  }
  if (message == platform::WM_DESTROY) {
    bgrDestroyPageState(page);
    return 0;
  }
  // Messages can arrive before WM_INITDIALOG has attached the state or after WM_DESTROY has
  // released it; they are answered with 0.
  GraphPageState* state = StateOf(page);
  if (state == nullptr) return 0;
  switch (message) {
    case platform::WM_COMMAND:
      // Gets each command first, so one it handles does not reach OnCommand as an ordinary control
      // message.
      if (bgrHandleEntryErrorCommand(page, wParam, lParam)) return 1;
      OnCommand(page, *state, wParam);
      return 0;
    case platform::WM_NOTIFY:
      return OnNotify(page, *state, lParam);
    case platform::WM_VSCROLL:
    case platform::WM_HSCROLL: {
      // For a scroll bar control, lParam carries its window. The id found from it tells the spins
      // from the view bars, so vertical and horizontal messages can share this branch.
      const int id = platform::GetDlgCtrlID(Hwnd::FromParam(static_cast<std::uintptr_t>(lParam)));
      const unsigned request = platform::LoWord(wParam);
      if (id == kOverlapSpinId || id == kGapSpinId || id == kDepthSpinId) {
        OnSpin(page, *state, id, request);
      } else if (id == kElevationId || id == kPerspectiveId || id == kRotationId) {
        OnViewBar(page, *state, id, request, wParam);
      }
      return 0;
    }
    default:
      return 0;
  }
}

}  // namespace rp
