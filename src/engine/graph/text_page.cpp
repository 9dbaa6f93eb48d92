// The Text page of the graph's property sheet: font, style, height, colours, alignment, rotation, display format
// and expression of one text of the working copy at a time, with a live sample.

#include "engine/graph/text_page.h"

#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/graph/anchor_control.h"
#include "engine/graph/code_names.h"
#include "engine/graph/format_library.h"
#include "engine/graph/graph.h"
#include "engine/graph/page_help.h"
#include "engine/graph/painter_tools.h"
#include "engine/graph/text.h"
#include "platform/controls/button_control.h"
#include "platform/controls/combo_box_control.h"
#include "platform/controls/edit_control.h"
#include "platform/controls/edit_messages.h"
#include "platform/controls/list_box_control.h"
#include "platform/controls/owner_draw.h"
#include "platform/controls/static_control.h"
#include "platform/text/font.h"
#include "platform/window/message_box.h"
#include "platform/window/message_queue.h"
#include "platform/window/messages.h"
#include "platform/window/paint.h"
#include "platform/window/styles.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window_system.h"
#include "recordpane/control.h"
#include "recordpane/recordpane.h"
#include "recordpane/rows.h"
#include "recordpane/window.h"
#include "runtime/syntax/syntax_escape.h"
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
namespace id = text_page_id;

// Stands for "no such name" in the kind and alignment lookups.
constexpr std::int32_t kNoKind = 99;
constexpr int kBoldWeight = 700, kNormalWeight = 400;

// The rotation names with their escapements, in list order.
constexpr std::array<std::pair<std::uint16_t, std::int32_t>, 5> kRotations = {{
    {sid::kRotationNone, 0},
    {sid::kRotation45DegreesLeft, 450},
    {sid::kRotation90DegreesLeft, 900},
    {sid::kRotation45DegreesRight, 3150},
    {sid::kRotation90DegreesRight, 2700},
}};

// Takes a size but stores right and bottom edges: x = 7, y = 5, width 60 and height 10 become {7,
// 5, 67, 15}.
DialogItem Item(std::u16string_view className, std::u16string_view text, int controlId, std::uint32_t style, int x,
                int y, int width, int height) {
  return {std::u16string(className), std::u16string(text), controlId, style, {x, y, x + width, y + height}};
}

// Makes a copy the page can keep after the owner of the text changes or frees it; null gives an
// empty string.
std::u16string HostTextOf(const RPChar* text) {
  std::u16string copy;
  if (text != nullptr) {
    for (; *text != 0; ++text) copy += static_cast<char16_t>(*text);
  }
  return copy;
}

// A whole number with an optional sign, blanks around it allowed; nothing for any other text.
std::optional<std::int32_t> ReadSigned(std::u16string_view text) {
  while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == u'-' || text.front() == u'+')) {
    negative = text.front() == u'-';
    text.remove_prefix(1);
  }
  // Nine digits stay below the 32-bit limit, so the sum cannot overflow. A lone sign is empty by
  // now and is refused; "-12" gives -12 and "12pt" gives nothing.
  if (text.empty() || text.size() > 9) return std::nullopt;
  std::int32_t number = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    number = number * 10 + (c - u'0');
  }
  return negative ? -number : number;
}

// Null until SetUp has attached the state, so code that runs on early messages must test the
// result.
BGRTextPageState* StateOf(Hwnd page) {
  return bgrPageStateAs<BGRTextPageState>(page);
}

BGRGraphHandle Handle(const BGRDialogPageState& state) {
  return state.working;
}

Hwnd Control(Hwnd page, int controlId) {
  return platform::GetDlgItem(page, controlId);
}

LResult SendTo(Hwnd page, int controlId, unsigned message, WParam wParam = 0, LParam lParam = 0) {
  return platform::SendDlgItemMessage(page, controlId, message, wParam, lParam);
}

bool IsChecked(Hwnd page, int controlId) {
  return SendTo(page, controlId, platform::BM_GETCHECK) == platform::BST_CHECKED;
}

// The view need not end in a zero, but the control reads up to one, so a terminated copy is sent.
void AddText(Hwnd page, int controlId, std::u16string_view text, unsigned message = platform::CB_ADDSTRING) {
  const std::u16string item(text);
  SendTo(page, controlId, message, 0, reinterpret_cast<LParam>(item.c_str()));
}

// A string missing from the table still adds an empty entry, which keeps the positions of the
// later ones. The font style list depends on its positions.
void AddString(Hwnd page, int controlId, std::uint16_t stringId, unsigned message = platform::CB_ADDSTRING) {
  AddText(page, controlId, runtime::StringTableText(stringId).value_or(u""), message);
}

// Selects the entry of a combo box that shows `text` exactly: its index, or -1 (nothing selected).
LResult SelectExact(Hwnd page, int controlId, std::u16string_view text) {
  const std::u16string item(text);
  // The start index -1 makes the search cover the list from its first entry.
  const LResult at = SendTo(page, controlId, platform::CB_FINDSTRINGEXACT, static_cast<WParam>(-1),
                            reinterpret_cast<LParam>(item.c_str()));
  SendTo(page, controlId, platform::CB_SETCURSEL, static_cast<WParam>(at));
  return at;
}

std::u16string SelectedText(Hwnd page, int controlId) {
  const Hwnd combo = Control(page, controlId);
  return platform::ComboBoxText(combo, static_cast<int>(platform::SendMessage(combo, platform::CB_GETCURSEL)));
}

// The shown points of a font height: |-MulDiv(height, 72, LOGPIXELSY)|, the plain height without a resolution.
std::int32_t PointsOfHeight(std::int32_t height, int logPixelsY) {
  // At 96 pixels per inch a height of -16 shows as 12 points and 13 shows as 10, rounded from
  // 9.75.
  return logPixelsY != 0 ? std::abs(-bgrMulDiv(height, 72, logPixelsY)) : height;
}

// The kind's computed column of the working copy's hidden control.
std::uint16_t ComputeColumn(const BGRTextPageState& state) {
  return static_cast<std::uint16_t>(
      BGR_GetExpressionComputeColumnNumber(Handle(state), static_cast<std::int16_t>(state.textKind)));
}

// The graph holds only a window number, which can outlast its window, so the window is checked on
// each use. Each failure gives 0, the one value callers test for.
RPHwnd AnchorOf(const BGRTextPageState& state) {
  const BGRGraph* graph = bgrWorkingGraph(state);
  if (graph == nullptr || graph->anchorWindow == 0) return 0;
  const auto window = static_cast<RPHwnd>(graph->anchorWindow);
  return rpwIsWindow(window) != 0 ? window : 0;
}

// Posted rather than sent, so the repaint comes after the message now being handled.
// KFBGraphTextDlgProc receives it and calls RepaintSampleNow.
void PostRepaintSample(Hwnd page) {
  platform::PostMessage(page, platform::WM_COMMAND, static_cast<WParam>(id::kRepaintSample), 0);
}

// The changed step: the sample is repainted and, unless a text is being loaded, the sheet hears of the change.
void Changed(Hwnd page, BGRTextPageState& state) {
  PostRepaintSample(page);
  if (state.loading == 0) bgrPageChanged(page);
}

// InvalidateRect only marks the sample; UpdateWindow makes it paint at once instead of when the
// queue runs dry.
void RepaintSampleNow(Hwnd page) {
  const Hwnd sample = Control(page, id::kSample);
  platform::InvalidateRect(sample, nullptr, false);
  platform::UpdateWindow(sample);
}

// Shows a font height in points in the height list, selected when the list has it.
void ShowHeight(Hwnd page, std::int32_t height) {
  const std::u16string text = runtime::shNumberText(PointsOfHeight(height, bgrPageLogPixelsY(page)));
  // A height that is not among the offered sizes is written into the entry field as text.
  if (SelectExact(page, id::kHeight, text) < 0) platform::SetWindowText(Control(page, id::kHeight), text);
}

void EnableHeight(Hwnd page, bool enable) {
  platform::EnableWindow(Control(page, id::kHeight), enable);
  platform::EnableWindow(Control(page, id::kHeightLabel), enable);
}

// Fills the format list for the data type of the kind's computed column. 0 filled; 1 the same type as before;
// -1 without working copy; -2 without hidden control.
int RefreshFormatList(Hwnd page, BGRTextPageState& state) {
  BGRGraph* graph = bgrWorkingGraph(state);
  if (graph == nullptr) return -1;
  const RPHwnd anchor = AnchorOf(state);
  if (anchor == 0) return -2;
  // A computed field is typed by its item type; its column type is none.
  const auto dataType = static_cast<std::int16_t>(rpGetItemType(anchor, ComputeColumn(state)));
  // The sample is dropped even when the type is unchanged, because the expression behind it may be
  // a different one.
  state.sample.reset();
  // With the same type the list and the format now in the field stay as they are, which matters
  // while an expression is being typed.
  if (dataType == state.formatListDataType) return 1;
  state.formatListDataType = dataType;
  const Hwnd combo = Control(page, id::kFormat);
  // Read before the reset, so that a format the new list also offers can be selected again.
  const std::u16string remembered = platform::GetWindowText(combo);
  platform::SendMessage(combo, platform::CB_RESETCONTENT);
  shFormatLoad(combo, bgrFormatKindOfDataType(dataType).value_or(BGRFormatKind::String));
  if (SelectExact(page, id::kFormat, remembered) < 0) {
    platform::SetWindowText(combo, dataType == static_cast<std::int16_t>(BGRDataType::Time) ? u"[TIME]" : u"[General]");
  }
  const std::u16string chosen = platform::GetWindowText(combo);
  // The type change may have replaced the format, so the hidden control is given the one now
  // shown.
  bgrSetAnchorFormat(*graph, state.textKind, &chosen);
  PostRepaintSample(page);
  return 0;
}

// Fills the text list; the current kind is selected (the title when the list lacks it).
void FillTextObjects(Hwnd page, BGRTextPageState& state, const BGRGraph& graph) {
  const Hwnd list = Control(page, id::kTextObjects);
  platform::SendMessage(list, platform::LB_RESETCONTENT);
  // The list depends on the graph type: a pie has no axes and offers its labels in place of the
  // axis titles and texts.
  std::vector<std::int32_t> kinds = {bgr_text_kind::kTitle, bgr_text_kind::kLegend};
  if (graph.IsPie()) {
    kinds.push_back(bgr_text_kind::kPieLabels);
  } else {
    for (std::int32_t kind = bgr_text_kind::kSeriesAxisTitle; kind <= bgr_text_kind::kValueAxisText; ++kind) {
      kinds.push_back(kind);
    }
  }
  for (std::int32_t kind : kinds) {
    AddText(page, id::kTextObjects, bgrNameOfCode(BGRCodeList::TextKind, kind).value_or(u""), platform::LB_ADDSTRING);
  }
  // The list box sorts its entries, so the place of a kind is found by its name and never worked
  // out from its code.
  const auto select = [&](std::int32_t kind) {
    const std::u16string name(bgrNameOfCode(BGRCodeList::TextKind, kind).value_or(u""));
    const LResult at = platform::SendMessage(list, platform::LB_FINDSTRINGEXACT, static_cast<WParam>(-1),
                                             reinterpret_cast<LParam>(name.c_str()));
    if (at >= 0) platform::SendMessage(list, platform::LB_SETCURSEL, static_cast<WParam>(at));
    return at >= 0;
  };
  // The remembered kind may not fit this graph type, for example an axis title when the graph is
  // now a pie.
  if (!select(state.textKind)) {
    state.textKind = bgr_text_kind::kTitle;
    select(state.textKind);
  }
}

// Shows the current text's settings, and makes the working copy's hidden control for it.
void LoadTextKind(Hwnd page, BGRTextPageState& state) {
  BGRGraph* graph = bgrWorkingGraph(state);
  if (graph == nullptr) return;
  const BGRGraphHandle working = Handle(state);
  FillTextObjects(page, state, *graph);
  const std::int32_t kind = state.textKind;

  // The zeroed record has null text pointers, which HostTextOf reads as empty, so nothing of the
  // text shown before remains.
  state.record = {};
  BGR_GetDisplayAttributes(working, kind, &state.record);
  // The record arrives with pointers into the text object. Both texts are copied into the page
  // state before the calls below change the graph's expression and format.
  state.format = HostTextOf(state.record.format);
  state.expression = HostTextOf(state.record.displayExpression);
  state.PointRecord();

  std::u16string face;
  for (int i = 0; i < 32 && state.record.font.faceName[i] != 0; ++i)
    face += static_cast<char16_t>(state.record.font.faceName[i]);
  if (state.fonts) face = shFontListCheckFace(*state.fonts, face);
  platform::SetWindowText(Control(page, id::kFont), face);
  SelectExact(page, id::kFont, face);
  const bool italic = state.record.font.italic != 0;
  // The index follows the order in which SetUp fills the list: normal, italic, bold, bold italic.
  // A weight other than 400 shows as bold, so 600 is listed there too.
  const int style = state.record.font.weight == kNormalWeight ? (italic ? 1 : 0) : (italic ? 3 : 2);
  SendTo(page, id::kFontStyle, platform::CB_SETCURSEL, static_cast<WParam>(style));
  SendTo(page, id::kUnderline, platform::BM_SETCHECK, state.record.font.underline != 0 ? platform::BST_CHECKED : 0);
  shColorComboSelect(Control(page, id::kTextColour), state.record.textColor);
  shColorComboSelect(Control(page, id::kBackColour), state.record.backColor);

  shFontListFillSizes(Control(page, id::kHeight));
  const bool autosize = state.record.autosize != 0;
  SendTo(page, id::kAutosize, platform::BM_SETCHECK, autosize ? platform::BST_CHECKED : 0);
  EnableHeight(page, !autosize);
  // The record carries height 0 for an autosized text, so the height in use is asked for
  // separately.
  if (autosize) state.record.font.height = BGR_GetFontHeight(working, kind);
  ShowHeight(page, state.record.font.height);

  SendTo(page, id::kAlignment, platform::CB_RESETCONTENT);
  // From this kind upwards the alignment is not a choice. The list holds one disabled entry, and
  // ApplyToWorkingCopy skips a disabled list, so the stored alignment survives.
  if (kind >= bgr_text_kind::kSeriesAxisText) {
    AddString(page, id::kAlignment, sid::kAuto);
    SendTo(page, id::kAlignment, platform::CB_SETCURSEL, 0);
    platform::EnableWindow(Control(page, id::kAlignment), false);
  } else {
    for (std::uint16_t name : {sid::kAlignCenter, sid::kAlignLeft, sid::kAlignRight})
      AddString(page, id::kAlignment, name);
    SelectExact(page, id::kAlignment,
                bgrAlignmentName(static_cast<std::int32_t>(state.record.alignment)).value_or(u""));
    platform::EnableWindow(Control(page, id::kAlignment), true);
  }

  SendTo(page, id::kRotation, platform::CB_RESETCONTENT);
  for (const auto& rotation : kRotations) AddString(page, id::kRotation, rotation.first);
  SelectExact(page, id::kRotation, bgrRotationName(state.record.font.escapement));
  // A disabled list is skipped when the page is applied, so the title and the legend keep the
  // escapement they have.
  platform::EnableWindow(Control(page, id::kRotation), kind != bgr_text_kind::kTitle && kind != bgr_text_kind::kLegend);

  // Forgetting the type makes RefreshFormatList below fill the list again, instead of taking the
  // previous text's type as unchanged.
  state.formatListDataType = -1;
  // Every text shows its own expression: a text without one shows none, not the one loaded before.
  platform::SetWindowText(Control(page, id::kExpression), state.expression);

  // Order matters here: the expression and format are stored first, then the hidden control is
  // destroyed and made again from them, then it is loaded and set to the first series, category
  // and data point. RefreshFormatList comes last because it reads the column's type from that
  // control.
  bgrSetAnchorExpression(*graph, kind, &state.expression);
  bgrSetAnchorFormat(*graph, kind, &state.format);
  BGR_DestroyExpressionAnchor(working);
  bgrCreateExpressionAnchor(*graph, kind);
  RPHwnd anchor = 0;
  BGR_GetExpressionAnchor(working, &anchor);
  bgrLoadAnchorGraph(*graph);
  bgrSetAnchorSeries(*graph, 1);
  bgrSetAnchorCategory(*graph, 1);
  bgrSetAnchorDataPoint(*graph, 1, 1);

  RefreshFormatList(page, state);
  // RefreshFormatList may have put a remembered or default format into the field, so the text's
  // own format is written back. When the text has none, the format chosen there stays shown.
  if (!state.format.empty()) platform::SetWindowText(Control(page, id::kFormat), state.format);
  state.sample.reset();
  RepaintSampleNow(page);
}

void LoadWithoutChange(Hwnd page, BGRTextPageState& state) {
  // Filling the controls can send the same notifications as a user's edit. While `loading` is set,
  // Changed repaints the sample but does not report a change to the sheet.
  state.loading = 1;
  LoadTextKind(page, state);
  state.loading = 0;
}

// Reads the controls into the record and stores it in the working copy: 0, or the id of the control whose entry
// is refused.
int ApplyToWorkingCopy(Hwnd page, BGRTextPageState& state) {
  BGRGraph* graph = bgrWorkingGraph(state);
  BGRText* text = graph != nullptr ? graph->TextObject(state.textKind) : nullptr;
  if (text == nullptr) return 0;
  ::BGRTextAttributes& record = state.record;
  const LResult fontAt = SendTo(page, id::kFont, platform::CB_GETCURSEL);
  // With no list entry selected the record keeps the face name it was loaded with.
  if (fontAt >= 0) {
    const std::u16string face = platform::ComboBoxText(Control(page, id::kFont), static_cast<int>(fontAt));
    std::fill(std::begin(record.font.faceName), std::end(record.font.faceName), RPChar{0});
    // The limit leaves the last unit at zero, so a longer name is cut and still terminated.
    for (std::size_t i = 0; i < face.size() && i + 1 < std::size(record.font.faceName); ++i) {
      record.font.faceName[i] = face[i];
    }
  }
  const LResult style = SendTo(page, id::kFontStyle, platform::CB_GETCURSEL);
  // The weight becomes 700 or 400 and nothing between, so a stored 600 is written back as 700. No
  // selection counts as normal.
  record.font.weight = style == 2 || style == 3 ? kBoldWeight : kNormalWeight;
  record.font.italic = style == 1 || style == 3 ? 1 : 0;
  // An autosized text keeps the record's height, and so does a height entry that is empty, zero or
  // not a number.
  if (!IsChecked(page, id::kAutosize)) {
    if (const std::optional<std::int32_t> height = bgrHeightListHeight(page)) record.font.height = *height;
  }
  record.font.underline = IsChecked(page, id::kUnderline) ? 1 : 0;

  const std::u16string format = platform::GetWindowText(Control(page, id::kFormat));
  // A format that CheckFormat refuses is passed over without a message, and the last accepted one
  // is stored.
  if (format != state.format && text->CheckFormat(&format, std::nullopt)) state.format = format;

  const std::u16string expression = bgrControlText(page, id::kExpression);
  // An unchanged expression is not handed to the hidden control again, so applying other settings
  // cannot raise the expression message.
  if (expression != state.expression) {
    const int taken = bgrSetAnchorExpression(*graph, state.textKind, &expression);
    if (taken < 0) {
      if (const auto message = runtime::StringTableText(sid::kExpressionIsNotValidColon)) {
        const std::u16string caption(runtime::StringTableText(sid::kGraphCaption).value_or(u"Graph"));
        platform::MessageBox(page, std::u16string(*message) + expression, caption, platform::MB_OK);
      }
      // Leaves before BGR_SetDisplayAttributes, so none of the values collected in the record
      // reach the working copy. The caller uses the id to point the user to the field.
      return id::kExpression;
    }
    // A text that is no expression is kept as a quoted text constant, written so that it reads back as typed.
    state.expression = taken == 1 ? u"\"" + runtime::EscapeSyntaxText(expression) + u"\"" : expression;
  }
  // Comes after both strings have their final values and before the record is stored, because the
  // assignments above can move a string's buffer.
  state.PointRecord();

  for (const auto& [controlId, colour] :
       {std::pair{id::kTextColour, &record.textColor}, std::pair{id::kBackColour, &record.backColor}}) {
    // The colour is the entry's item data, not its text. Without a selection the record keeps its
    // colour.
    const LResult at = SendTo(page, controlId, platform::CB_GETCURSEL);
    if (at >= 0)
      *colour = static_cast<std::uint32_t>(SendTo(page, controlId, platform::CB_GETITEMDATA, static_cast<WParam>(at)));
  }
  record.autosize = IsChecked(page, id::kAutosize) ? 1 : 0;
  // For kinds with the single automatic entry the list is disabled, and its text is no alignment
  // name.
  if (platform::IsWindowEnabled(Control(page, id::kAlignment))) {
    record.alignment = static_cast<std::uint32_t>(bgrAlignmentOfName(SelectedText(page, id::kAlignment)));
  }
  if (platform::IsWindowEnabled(Control(page, id::kRotation))) {
    const std::int32_t escapement = bgrRotationOfName(SelectedText(page, id::kRotation));
    // A name outside the rotation table gives -1, and the record keeps its escapement. An angle
    // the list cannot show is not flattened to 0 this way.
    if (escapement >= 0) record.font.escapement = escapement;
  }
  BGR_SetDisplayAttributes(Handle(state), state.textKind, &record);
  return 0;
}

// Copies the nine texts of the working copy into the edited graph.
void ApplyToEditedGraph(const BGRTextPageState& state) {
  const BGRGraphHandle edited = state.request != nullptr ? state.request->graph : nullptr;
  if (edited == nullptr) return;
  // Goes through every kind, whichever the graph type shows, so changes to texts that were
  // selected earlier are carried over too. A kind that cannot be read is skipped.
  for (std::int32_t kind = bgr_text_kind::kTitle; kind <= bgr_text_kind::kPieLabels; ++kind) {
    ::BGRTextAttributes record{};
    if (BGR_GetDisplayAttributes(Handle(state), kind, &record) == 0) BGR_SetDisplayAttributes(edited, kind, &record);
  }
  // The edited graph's hidden control is made again with the new expressions.
  BGR_DestroyExpressionAnchor(edited);
}

// Gives 0 when the page is ready, -1 without a context or working copy, and -2 when no state could
// be attached. The state and the fixed lists must exist before LoadWithoutChange, which selects
// entries in them.
int SetUp(Hwnd page, LParam initParam) {
  const BGRPageContext* context = bgrPageContextOf(initParam);
  if (context == nullptr || context->working == nullptr) return -1;
  auto* state =
      static_cast<BGRTextPageState*>(bgrAttachPageState(page, *context, std::make_unique<BGRTextPageState>()));
  if (state == nullptr) return -2;
  // A page kind without a text falls back to 0; FillTextObjects then moves to the title if the
  // list lacks that kind.
  state->textKind = bgrTextKindOfPageKind(context->kind).value_or(0);

  const auto* font = reinterpret_cast<const platform::Font*>(platform::SendMessage(page, platform::WM_GETFONT));
  const platform::TextMetrics metrics = font != nullptr ? font->Metrics() : platform::TextMetrics{};
  state->fonts = shFontListCreate(metrics.averageCharWidth, metrics.height);
  if (state->fonts) shFontListFillCombo(*state->fonts, Control(page, id::kFont));
  // This order is the meaning of the style index: LoadTextKind and ApplyToWorkingCopy both read 0
  // to 3 from it.
  for (std::uint16_t name :
       {sid::kFontStyleNormal, sid::kFontStyleItalic, sid::kFontStyleBold, sid::kFontStyleBoldItalic}) {
    AddString(page, id::kFontStyle, name);
  }
  shColorComboFill(Control(page, id::kTextColour), 0, false);
  shColorComboFill(Control(page, id::kBackColour), 0, true);

  LoadWithoutChange(page, *state);

  const Hwnd sample = Control(page, id::kSample);
  // The former window procedure is kept in the state when the sample gets its own, so that it is
  // not lost.
  state->previousPreviewProc = platform::SetWindowProc(sample, &BGR_TextSampleWindowProc);
  state->previewId = static_cast<std::uint16_t>(id::kSample);
  // Tells the sheet that the page starts without changes, whatever filling its controls has
  // reported.
  platform::SendMessage(platform::GetParent(page), platform::PSM_UNCHANGED, page.ToParam());
  return 0;
}

// The first switch deals with controls that need steps of their own and returns. Only a format
// chosen from the list, and controls it does not name, go on to the shared selection step below.
void OnCommand(Hwnd page, BGRTextPageState& state, int controlId, unsigned code) {
  BGRGraph* graph = bgrWorkingGraph(state);
  if (graph == nullptr) return;
  switch (controlId) {
    case id::kTextObjects: {
      if (code != platform::LBN_SELCHANGE) return;
      const Hwnd list = Control(page, id::kTextObjects);
      const LResult at = platform::SendMessage(list, platform::LB_GETCURSEL);
      const std::int32_t kind =
          bgrCodeFromName(BGRCodeList::TextKind, platform::ListBoxText(list, static_cast<int>(at)));
      // Selecting the text already shown must not reload it, as that would throw away entries not
      // yet applied.
      if (kind == kNoKind || kind == state.textKind) return;
      // The entries belong to the kind being left, so they are stored before `textKind` changes.
      // If one is refused the page stays on the old kind and the error is posted.
      if (const int bad = ApplyToWorkingCopy(page, state); bad != 0) {
        bgrPostEntryError(page, bad);
        return;
      }
      state.textKind = kind;
      LoadWithoutChange(page, state);
      RepaintSampleNow(page);
      return;
    }
    case id::kExpression:
      if (code != platform::EN_UPDATE) return;
      {
        // Each edit goes to the hidden control at once and the result is not looked at, since a
        // half-typed expression is often invalid. ApplyToWorkingCopy makes the real check.
        const std::u16string text = bgrControlText(page, id::kExpression);
        bgrSetAnchorExpression(*graph, state.textKind, &text);
      }
      // A new expression can have another data type, and the formats on offer follow that type.
      RefreshFormatList(page, state);
      Changed(page, state);
      return;
    case id::kFormat:
      // Covers typing in the field; choosing from the list is handled with the other lists below.
      if (code == platform::CBN_EDITCHANGE) {
        const std::u16string text = platform::GetWindowText(Control(page, id::kFormat));
        bgrSetAnchorFormat(*graph, state.textKind, &text);
        Changed(page, state);
        return;
      }
      break;
    case id::kTextColour:
    case id::kBackColour:
      if (code == platform::CBN_SELCHANGE) Changed(page, state);
      return;
    case id::kUnderline:
      if (code == platform::BN_CLICKED) Changed(page, state);
      return;
    case id::kAutosize: {
      if (code != platform::BN_CLICKED) return;
      const bool autosize = IsChecked(page, id::kAutosize);
      // Written straight to the working text, before BGR_GetFontHeight is asked, so that the
      // height answered belongs to the new setting.
      if (BGRText* text = graph->TextObject(state.textKind)) text->autosize = autosize ? 1 : 0;
      state.record.autosize = autosize ? 1 : 0;
      if (autosize) {
        state.record.font.height = BGR_GetFontHeight(Handle(state), state.textKind);
        // Without a resolution the height cannot be turned into points, so the field is left as it
        // is.
        if (bgrPageLogPixelsY(page) != 0) ShowHeight(page, state.record.font.height);
      }
      EnableHeight(page, !autosize);
      Changed(page, state);
      return;
    }
    case id::kMore: {
      if (code != platform::BN_CLICKED) return;
      const RPHwnd anchor = AnchorOf(state);
      if (anchor == 0) return;
      std::u16string request(runtime::StringTableText(sid::kGraphExpressionTitlePrefix).value_or(u""));
      // The page title goes into a quoted part of the request, closed by the quote added here, and
      // is escaped so that a quote inside it does not end that part early.
      request += runtime::EscapeSyntaxText(platform::GetWindowText(page)) + u"'";
      // The answer is not needed, but the caller owns it and has to free it.
      if (RPChar* answer = rpModify(anchor, reinterpret_cast<const RPChar*>(request.c_str()))) rpStgFree(answer);
      std::u16string current = bgrControlText(page, id::kExpression);
      // The dialog starts from the local buffer and may point `expression` at a string of its own.
      // Only after a result of 1 is that string copied and then freed; on the other path nothing
      // is freed, because the pointer may still be aimed at `current`.
      RPChar* expression = reinterpret_cast<RPChar*>(current.data());
      const Hwnd sheet = platform::GetParent(page);
      if (rpExprDialog(anchor, static_cast<RPHwnd>(sheet.ToParam()), 0, &expression, 0) != 1) return;
      const std::u16string chosen = HostTextOf(expression);
      platform::SetWindowText(Control(page, id::kExpression), chosen);
      bgrSetAnchorExpression(*graph, state.textKind, &chosen);
      rpStgFree(expression);
      Changed(page, state);
      return;
    }
    case id::kFormats: {
      if (code != platform::BN_CLICKED) return;
      // The dialog opens with the format in the field and the formats of the current data type, or
      // those for strings when the type has no format kind. No result leaves everything unchanged.
      const std::optional<std::u16string> chosen =
          shFormatDlg(platform::GetParent(page), platform::GetWindowText(Control(page, id::kFormat)),
                      bgrFormatKindOfDataType(state.formatListDataType).value_or(BGRFormatKind::String));
      if (!chosen) return;
      platform::SetWindowText(Control(page, id::kFormat), *chosen);
      bgrSetAnchorFormat(*graph, state.textKind, &*chosen);
      Changed(page, state);
      return;
    }
    default:
      break;
  }
  if (code != platform::CBN_SELCHANGE) return;
  switch (controlId) {
    case id::kAlignment:
    case id::kRotation:
    case id::kFormat:
    case id::kFont:
    case id::kFontStyle:
    case id::kHeight: {
      const std::u16string selected = SelectedText(page, controlId);
      // During CBN_SELCHANGE the entry field can still hold the old text, so the new choice is
      // written into it before anything reads it.
      platform::SetWindowText(Control(page, controlId), selected);
      if (controlId == id::kFont) {
        // The sizes are offered again for the new face; the height shown stays.
        const std::u16string height = bgrControlText(page, id::kHeight);
        shFontListFillSizes(Control(page, id::kHeight));
        if (SelectExact(page, id::kHeight, height) < 0) platform::SetWindowText(Control(page, id::kHeight), height);
      }
      Changed(page, state);
      return;
    }
    default:
      return;
  }
}

// Passes three steps to the shared page handler: load the controls again, store them in the
// working copy (answering the id of a refused control, or 0), and copy the working copy into the
// edited graph.
LResult OnNotify(Hwnd page, BGRTextPageState& state, const platform::NMHDR& header) {
  return bgrAnswerPageNotify(
      page, header.code, kTextPageHelpTopic,
      [&] {
        LoadWithoutChange(page, state);
        RepaintSampleNow(page);
      },
      [&] { return ApplyToWorkingCopy(page, state); },
      [&] {
        ApplyToEditedGraph(state);
        return true;
      });
}

// The owner-drawn combos measure their items when they are made, before the page has its state: the font list
// is measured at the page font's height then, as it would be.
LResult OnMeasureItem(Hwnd page, platform::MEASUREITEMSTRUCT& item) {
  const auto* font = reinterpret_cast<const platform::Font*>(platform::SendMessage(page, platform::WM_GETFONT));
  const int height = font != nullptr ? font->Metrics().height : 0;
  if (item.CtlID == static_cast<unsigned>(id::kFont)) {
    const BGRTextPageState* state = StateOf(page);
    // Before the state exists a temporary font list of the same height gives the measure.
    item.itemHeight = static_cast<unsigned>(state != nullptr && state->fonts ? shFontListMeasureItem(*state->fonts)
                                                                             : BGRFontList(0, height).ItemHeight());
    return 1;
  }
  if (item.CtlID == static_cast<unsigned>(id::kTextColour) || item.CtlID == static_cast<unsigned>(id::kBackColour)) {
    item.itemHeight = static_cast<unsigned>(shColorComboMeasureItem(height));
    return 1;
  }
  return 0;
}

LResult OnDrawItem(const platform::DRAWITEMSTRUCT& item) {
  if (item.hDC == nullptr) return 0;
  const bool selected = (item.itemState & platform::ODS_SELECTED) != 0;
  // A negative item number means there is no entry to draw, as for an empty selection, so the text
  // is empty.
  const std::u16string text = item.itemID >= 0 ? platform::ComboBoxText(item.hwndItem, item.itemID) : std::u16string();
  if (item.CtlID == static_cast<unsigned>(id::kFont)) {
    shFontListDrawItem(*item.hDC, item.rcItem, text, selected);
    return 1;
  }
  if (item.CtlID == static_cast<unsigned>(id::kTextColour) || item.CtlID == static_cast<unsigned>(id::kBackColour)) {
    // Without an entry there is no item data to read a colour from, so only the window background
    // is painted.
    if (item.itemID < 0) {
      item.hDC->FillSolidRect(item.rcItem, platform::GetSysColor(platform::COLOR_WINDOW));
    } else {
      shColorComboDrawItem(*item.hDC, item.rcItem, static_cast<std::uint32_t>(item.itemData), text, selected);
    }
    return 1;
  }
  return 0;
}

}  // namespace

// Multiplies in 64 bits, then divides and rounds halves away from zero: 5 * 1 / 2 gives 3 and -5 *
// 1 / 2 gives -3. A zero denominator gives -1.
std::int32_t bgrMulDiv(std::int32_t value, std::int32_t numerator, std::int32_t denominator) {
  if (denominator == 0) return -1;
  const long long product = static_cast<long long>(value) * numerator;
  const long long half = std::llabs(static_cast<long long>(denominator)) / 2;
  const bool negative = (product < 0) != (denominator < 0);
  // Rounding works on magnitudes and the sign is put back afterwards, which keeps positive and
  // negative values symmetric.
  const long long magnitude = (std::llabs(product) + half) / std::llabs(static_cast<long long>(denominator));
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

// -1 cannot be mistaken for an angle, because the table holds no negative one: 45 degrees to the
// right is stored as 3150, not -450.
std::int32_t bgrRotationOfName(std::u16string_view name) {
  for (const auto& [stringId, escapement] : kRotations) {
    if (runtime::StringTableText(stringId) == name) return escapement;
  }
  return -1;
}

std::int32_t bgrAlignmentOfName(std::u16string_view name) {
  for (std::int32_t code = 0; code <= 2; ++code) {
    if (bgrAlignmentName(code) == name) return code;
  }
  // The value is above every alignment code, so BGRText::SetDisplayAttributes turns it into Left.
  return kNoKind;
}

// Gives the height in pixels with its sign turned: 12 points at 96 pixels per inch become -16. By
// the usual font convention a negative height is that of the characters without internal leading.
// An empty, zero or unreadable entry gives nothing.
std::optional<std::int32_t> bgrHeightListHeight(Hwnd page) {
  const std::int32_t points = ReadSigned(bgrControlText(page, id::kHeight)).value_or(0);
  if (points == 0) return std::nullopt;
  return -bgrMulDiv(points, bgrPageLogPixelsY(page), 72);
}

// Gives 0 when no device context is to be had, which PointsOfHeight takes as "no resolution". The
// context is released before returning.
int bgrPageLogPixelsY(Hwnd page) {
  platform::DeviceContext* dc = platform::GetDC(page);
  if (dc == nullptr) return 0;
  const int dpi = dc->DpiY();
  platform::ReleaseDC(page, dc);
  return dpi;
}

// Positions are dialog units, scaled by the template's font. The order of the items is also the
// order in which the Tab key visits them, so moving an entry changes keyboard use.
platform::DialogTemplate bgrTextPageTemplate() {
  using namespace platform;
  DialogTemplate t;
  t.caption = u"Graph Text";
  t.style = WS_CAPTION | DS_SETFONT | DS_3DLOOK;
  t.rect = {0, 0, 292, 188};
  t.fontFace = u"Tahoma";
  t.pointSize = 8;
  // A label stands directly before its control because its access key moves the focus to the next
  // control that can take it. Most labels have the id -1; the height label has its own, since
  // EnableHeight greys it with the field.
  const std::uint32_t label = SS_LEFTNOWORDWRAP;
  const std::uint32_t dropList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
  // The colour lists are drawn by OnDrawItem, and CBS_HASSTRINGS keeps the entries' texts so that
  // it can fetch them.
  const std::uint32_t colours = CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP;
  const std::uint32_t check = BS_AUTOCHECKBOX | WS_TABSTOP;
  // The classic arrangement spread over the sheet's full width, so that the longest names are shown whole.
  t.items = {
      Item(kStaticClassName, u"&Text Object:", -1, label, 7, 5, 60, 10),
      Item(kListBoxClassName, u"", id::kTextObjects, LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 7, 15,
           98, 60),
      Item(kStaticClassName, u"Fo&nt:", -1, label, 109, 5, 30, 10),
      Item(kComboBoxClassName, u"", id::kFont,
           CBS_SIMPLE | CBS_OWNERDRAWFIXED | CBS_SORT | CBS_HASSTRINGS | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 109,
           15, 70, 60),
      Item(kStaticClassName, u"Font St&yle:", -1, label, 183, 5, 50, 10),
      Item(kComboBoxClassName, u"", id::kFontStyle, CBS_SIMPLE | CBS_HASSTRINGS | WS_TABSTOP, 183, 15, 50, 50),
      Item(kStaticClassName, u"&Height", id::kHeightLabel, label, 238, 5, 50, 10),
      Item(kComboBoxClassName, u"", id::kHeight, CBS_SIMPLE | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP, 238, 15, 50,
           48),
      Item(kButtonClassName, u"&Underline", id::kUnderline, check, 183, 66, 53, 12),
      Item(kButtonClassName, u"Auto&size", id::kAutosize, check, 238, 66, 50, 12),
      Item(kStaticClassName, u"A&lignment:", -1, label, 7, 79, 60, 8),
      Item(kComboBoxClassName, u"", id::kAlignment, dropList, 7, 88, 98, 40),
      Item(kStaticClassName, u"&Rotation:", -1, label, 7, 104, 60, 8),
      Item(kComboBoxClassName, u"", id::kRotation, dropList, 7, 113, 98, 52),
      Item(kStaticClassName, u"Text &Color:", -1, label, 7, 129, 79, 8),
      Item(kComboBoxClassName, u"", id::kTextColour, colours, 7, 138, 98, 80),
      Item(kStaticClassName, u"&Background Color:", -1, label, 7, 154, 79, 8),
      Item(kComboBoxClassName, u"", id::kBackColour, colours, 7, 163, 98, 80),
      Item(kStaticClassName, u"Display &Expression:", -1, label, 109, 129, 110, 8),
      Item(kEditClassName, u"", id::kExpression, ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 109, 138, 128, 12),
      Item(kStaticClassName, u"&Display Format:", -1, label, 109, 154, 110, 8),
      Item(kComboBoxClassName, u"", id::kFormat, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 109, 163,
           128, 80),
      Item(kButtonClassName, u"&More...", id::kMore, BS_PUSHBUTTON | WS_TABSTOP, 241, 137, 47, 14),
      Item(kButtonClassName, u"&Formats...", id::kFormats, BS_PUSHBUTTON | WS_TABSTOP, 241, 162, 47, 14),
      Item(kButtonClassName, u"Sample", id::kSampleGroup, BS_GROUPBOX, 109, 83, 179, 41),
      Item(kStaticClassName, u"", id::kSample, SS_LEFT, 117, 96, 163, 22),
  };
  return t;
}

// Messages are taken in a fixed order: the page's life cycle first, then item measuring, which has
// to work without a state, and after that the messages that need one. Until the state exists those
// are answered with 0.
LResult KFBGraphTextDlgProc(Hwnd page, unsigned message, WParam wParam, LParam lParam) {
  if (bgrPageLifeMessage(page, message, lParam, SetUp)) return 0;
  switch (message) {
    case platform::WM_MEASUREITEM:
      return lParam != 0 ? OnMeasureItem(page, *reinterpret_cast<platform::MEASUREITEMSTRUCT*>(lParam)) : 0;
    default:
      break;
  }
  BGRTextPageState* state = StateOf(page);
  if (state == nullptr) return 0;
  switch (message) {
    case platform::WM_COMMAND:
      // A posted entry error also arrives as WM_COMMAND, so it is picked out before the number is
      // taken for a control's id.
      if (bgrHandleEntryErrorCommand(page, wParam, lParam)) return 1;
      // This is the request posted by PostRepaintSample, not a control's notification.
      if (platform::LoWord(wParam) == id::kRepaintSample) {
        RepaintSampleNow(page);
        return 1;
      }
      // The low word holds the control's id and the high word its notification code.
      OnCommand(page, *state, static_cast<int>(platform::LoWord(wParam)), platform::HiWord(wParam));
      return 0;
    case platform::WM_NOTIFY:
      return lParam != 0 ? OnNotify(page, *state, *reinterpret_cast<const platform::NMHDR*>(lParam)) : 0;
    case platform::WM_DRAWITEM:
      return lParam != 0 ? OnDrawItem(*reinterpret_cast<const platform::DRAWITEMSTRUCT*>(lParam)) : 0;
    default:
      return 0;
  }
}

}  // namespace rp
