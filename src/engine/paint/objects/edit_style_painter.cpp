/*
 * Carries out clicks on check box, radio button and drop-down cells, and works out the rectangles
 * to measure or repaint for them. Clicks start at FindCurrent, which turns the table's current
 * position into a row and column for Find; the rectangle queries call Find directly. A newly
 * chosen check box or radio value goes through AcceptCellValue, which can run host code, so the
 * instance is looked up again by handle before the accessibility event. Drop-downs instead work on
 * the companion window of an edit record: it is moved and sized by the placing methods, then shown
 * or hidden by ShowDropDown.
 */
#include "engine/paint/objects/edit_style_painter.h"

#include "engine/core/accessible_events.h"
#include "engine/core/dependencies.h"
#include "engine/core/edit_record.h"
#include "engine/core/host_events.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "engine/core/window_classes.h"
#include "engine/data/code_table.h"
#include "engine/data/data_buffer.h"
#include "engine/data/table.h"
#include "engine/gobs/column_gob.h"
#include "engine/layout/rows_on_screen.h"
#include "engine/paint/objects/cell_paint.h"
#include "engine/paint/objects/check_box_painter.h"
#include "engine/paint/objects/column_painter.h"
#include "engine/paint/objects/drop_down_painter.h"
#include "engine/paint/objects/object_text_rules.h"
#include "engine/paint/objects/object_visit.h"
#include "engine/paint/objects/radio_button_painter.h"
#include "engine/paint/screen_renderer.h"
#include "platform/text/font.h"
#include "platform/window/window_system.h"

namespace rp {

using platform::Rect;
using namespace edit_options;

namespace {

// The answer of an operation that cannot run yet.
constexpr int kNotAvailable = -1;

// Holds nothing but the reference to its Recordpane; table, current cell and edit records are
// fetched anew in each call, so changes made by the host between calls are picked up.
class RPEditStyles final : public IRPEditStylePainter {
 public:
  explicit RPEditStyles(RPRecordpane& presentation) : presentation_(presentation) {}

  void ToggleCheckBox(int x, int y) override {
    Cell cell;
    std::int32_t row = 0;
    if (!FindCurrent(EditStyle::CheckBox, cell, row) || !cell.part->styleRecord.checkBox) return;
    // The pair (-1, -1) means that no position is given and skips the hit test. A pair with a
    // single -1 is still tested like any other point.
    if ((x != -1 || y != -1) && !cell.rect.Contains({x, y})) return;
    const bool threeStates = (cell.part->editStyle & check_flags::kThreeStates) != 0;
    // A missing item is passed on as nullopt, not as an empty string, so that the next-value rule
    // can tell the two apart.
    const auto item = rpColumnItemText(Instance(), cell.part->column, row);
    const std::optional<std::u16string> next = rpCheckBoxNextValue(
        *cell.part->styleRecord.checkBox, threeStates, item ? std::optional<std::u16string_view>(*item) : std::nullopt);
    if (next) {
      // The handle is taken before the value is accepted, because the host may destroy the
      // instance during the accept. Resolving it afterwards gives null in that case, and no event
      // is raised.
      const InstanceHandle handle = HandleOfInstance(&Instance());
      AcceptCellValue(*next);
      if (RPInstance* instance = ResolveInstance(handle))
        rpAccessibleCellStateChanged(*instance, row, cell.part->column, -1);
    }
  }
  void ToggleDropDown(int x, int y) override {
    RPInstance& instance = Instance();
    Cell cell;
    std::int32_t row = 0;
    // The list and the child Recordpane share this path; the second lookup runs when the column
    // does not have the first style.
    if (!FindCurrent(EditStyle::Ddlb, cell, row) && !FindCurrent(EditStyle::Ddrp, cell, row)) return;
    const RPEditRecord* record = CurrentEditRecord();
    if (record == nullptr || !platform::IsWindow(record->companion)) return;
    const std::uint32_t flags = rpDropDownPainterFlags(record->flags);
    // A list that is always shown has no button, so there is nothing to toggle.
    if ((flags & drop_flags::kShowList) != 0) return;
    RPObjectRecord* column = CurrentColumnObject();
    // In a split window the cell can appear in both panes, so its rectangle is measured again in
    // the pane that was clicked. With splitX at 300, x = 450 uses pane 1 and x = 120 uses pane 0;
    // a splitX of 0 means pane 0 throughout.
    const int pane = instance.view.splitX != 0 && x > instance.view.splitX ? 1 : 0;
    Rect rect;
    if (column == nullptr || !rpGetItemRect(instance, rect, row, column, pane)) return;
    // Read before the update below, which may itself change the window; the final call opens or
    // closes by this earlier state.
    const bool visible = platform::IsWindowVisible(record->companion);
    if (rect.Contains({x, y})) {
      // With editing allowed, a click on the text belongs to the editor, and just the button
      // toggles the list. For a cell ending at 200 with a button 17 wide, x = 183 is the first
      // position that counts; right-to-left columns measure from the left edge instead.
      if ((flags & drop_flags::kAllowEdit) != 0) {
        const double scale = instance.zoom > 0 ? instance.zoom / 100.0 : 1.0;
        const int button = rpDropDownButtonMetrics(rect, scale, scale).width;
        const bool onButton = cell.rightToLeft ? x <= rect.left + button : x >= rect.right - button;
        if (!onButton) return;
      }
      if (!visible) {
        // The mark is set before the update so that the paint it triggers already finds it.
        instance.state.Set(State::DropDownOpenedByKey);
        if (RPRenderingEngine* engine = rpRenderer(instance)) engine->Update(instance.window);
      } else {
        instance.state.Clear(State::DropDownOpenedByKey);
      }
      // The host may end the control while the window updates.
      if (!IsLiveInstance(&instance)) return;
      // The record is fetched again because it lives in a vector: the update can run host code,
      // and the earlier pointer need not survive that.
      const RPEditRecord* now = CurrentEditRecord();
      if (now == nullptr) return;
      // The paint just made may have taken the open mark back: the list opens when it was closed.
      ShowDropDown(now->companion, instance.edit.currentEditor, !visible);
    } else if (visible) {
      // A click outside the cell closes an open list and never opens one.
      instance.state.Clear(State::DropDownOpenedByKey);
      ShowDropDown(record->companion, instance.edit.currentEditor, false);
    }
  }
  int PlaceDropDownWindow(int column, const Rect& cell, int listHeight, int minimumHeight) override {
    RPInstance& instance = Instance();
    RPTableRecord* table = instance.table.get();
    // Column numbers start at 1, so 0 is refused along with numbers past the end.
    if (table == nullptr || column < 1 || column >= table->ColumnCount() || !instance.window) return 0;
    RPObjectRecord* object = table->columns[static_cast<std::size_t>(column)].columnObject;
    if (object == nullptr || object->kind != ObjectKind::Column) return 0;
    const RPEditRecord* record = EditRecordOf(object->KindPart<RPColumnPart>());
    if (record == nullptr || !platform::IsWindow(record->companion)) return 0;
    // The cell is widened by one pixel on each side before the conversion, which is the form
    // rpPlaceDropDownList expects. Both corners are converted separately because a mirrored window
    // reverses the horizontal direction.
    const platform::Point topLeft = platform::ClientToScreen(instance.window, {cell.left - 1, cell.top - 1});
    const platform::Point bottomRight = platform::ClientToScreen(instance.window, {cell.right + 1, cell.bottom + 1});
    Rect onScreen{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    if (onScreen.right < onScreen.left) std::swap(onScreen.left, onScreen.right);  // a mirrored window
    const bool allowEdit = (rpDropDownPainterFlags(record->flags) & drop_flags::kAllowEdit) != 0;
    const RPObjectRecord* current = CurrentColumnObject();
    const Rect placed =
        rpPlaceDropDownList(onScreen, listHeight, minimumHeight, record->percentWidth, allowEdit,
                            current != nullptr && current->flags.Has(ObjectFlag::RightToLeft), rpDropDownWorkArea());
    // The result is 1 when the window was moved and 0 when the move failed, the same 0 that the
    // early exits give.
    return platform::MoveWindow(record->companion, placed.left, placed.top, placed.Width(), placed.Height(), true) ? 1
                                                                                                                   : 0;
  }
  void ShowDropDown(platform::Hwnd list, platform::Hwnd edit, bool show) override {
    RPInstance& instance = Instance();
    if (!platform::IsWindow(list)) return;
    const platform::Hwnd window = instance.window;
    if (!show) {
      // Redraws the current cell before the list is hidden. A non-null column object implies that
      // the table exists, so currentRow can be read without another test.
      if (RPObjectRecord* column = CurrentColumnObject()) {
        rpRedrawObject(instance, column, instance.table->currentRow, false);
      }
      platform::ShowWindow(list, platform::SW_HIDE);
      // A static editor window is told about the list's state with this message: 0 here for
      // closed, 1 below for opened. Editors of other window classes get no message.
      if (IsStatic(edit)) platform::SendMessage(edit, platform::WM_USER + 2, 0);
      return;
    }
    // Opening needs the focus, while hiding above does not, so a list can still be closed after
    // the focus has gone.
    if (!instance.state.Has(State::Focus)) return;
    // The host is asked first, if it has this event enabled, and any answer other than 0 keeps the
    // list closed. Hiding asks nobody.
    if (Enabled(instance, FirstMaskBit::DropDown) && NotifyHost(instance, HostEvent::DropDown) != 0) return;
    // The host may end the control or its list while it answers.
    if (!IsLiveInstance(&instance) || !platform::IsWindow(list) || !platform::IsWindow(window)) return;
    const RPObjectRecord* column = CurrentColumnObject();
    // Without a live editor window the list's own rectangle takes the editor's place in the
    // calculation.
    const platform::Point at =
        rpShowDropDownPosition(platform::GetWindowRect(list), platform::GetWindowRect(window),
                               platform::IsWindow(edit) ? platform::GetWindowRect(edit) : platform::GetWindowRect(list),
                               column != nullptr && column->flags.Has(ObjectFlag::RightToLeft), rpDropDownWorkArea());
    // The list is moved while still hidden, so it does not appear at its old place first.
    // SWP_NOSIZE makes the two zeros meaningless and keeps the size set by PlaceDropDownWindow;
    // neither this call nor the next activates the list, so the focus stays where it is.
    platform::SetWindowPos(list, {}, at.x, at.y, 0, 0,
                           platform::SWP_NOSIZE | platform::SWP_NOREDRAW | platform::SWP_NOACTIVATE);
    platform::ShowWindow(list, platform::SW_SHOWNOACTIVATE);
    if (IsStatic(edit)) platform::SendMessage(edit, platform::WM_USER + 2, 1);
  }
  int PlaceCurrentDropDown(int minimumHeight) override {
    RPInstance& instance = Instance();
    const RPEditRecord* record = CurrentEditRecord();
    RPObjectRecord* column = CurrentColumnObject();
    if (record == nullptr || column == nullptr || !platform::IsWindow(record->companion)) return 0;
    // An edit record of another style can also have a companion window, so the style is tested
    // before anything is moved.
    const std::uint32_t style = edit_options::Style(record->flags);
    if (style != drop_flags::kList && style != drop_flags::kChild) return 0;
    Rect cell = instance.edit.cachedCell;
    // A left edge of -1 marks the cached cell as not set.
    if (cell.left == -1) return 0;
    // An editable cell is raised to the minimum height first, so that the list is placed against
    // the raised cell. With a top of 100, a height of 14 and a minimum of 20, the bottom becomes
    // 120.
    if ((rpDropDownPainterFlags(record->flags) & drop_flags::kAllowEdit) != 0 && cell.Height() < minimumHeight) {
      cell.bottom = cell.top + minimumHeight;
    }
    // The list's height is taken from its window as it stands now, so a call here repositions the
    // list without choosing a new number of rows.
    const Rect now = platform::GetWindowRect(record->companion);
    return PlaceDropDownWindow(column->KindPart<RPColumnPart>().column, cell, now.Height() - 1, minimumHeight);
  }
  void SelectRadioButton(int x, int y) override {
    Cell cell;
    std::int32_t row = 0;
    if (!FindCurrent(EditStyle::RadioButtons, cell, row)) return;
    const RPCodeTable* codes = rpColumnCodeTable(Instance(), cell.part->column);
    // A code table with fewer than two entries offers no choice, so the click is ignored.
    if (codes == nullptr || codes->entries.size() < 2) return;
    const auto item = rpColumnItemText(Instance(), cell.part->column, row);
    const int current = rpRadioCurrentIndex(*codes, item ? std::optional<std::u16string_view>(*item) : std::nullopt);
    const RPRadioGrid grid = rpRadioButtonGrid(static_cast<int>(codes->entries.size()), cell.part->limit, cell.rect);
    const std::optional<int> chosen = rpRadioSelection(grid, current, {x, y});
    // No selection comes back when the click changes nothing, and the value is then not accepted a
    // second time.
    if (!chosen) return;
    const InstanceHandle handle = HandleOfInstance(&Instance());
    // Copied out of the part now, because the accept on the next line can run host code and the
    // event after it still needs the column number.
    const std::int16_t column = cell.part->column;
    // The grid index picks a code-table entry, and it is the entry's data value, not its display
    // text, that is accepted.
    AcceptCellValue(codes->DataOf(codes->entries[static_cast<std::size_t>(*chosen)]));
    if (RPInstance* instance = ResolveInstance(handle)) rpAccessibleCellStateChanged(*instance, row, column, *chosen);
  }

  // Answers 1 with `rect` filled, or 0 with `rect` left as the caller passed it.
  int GetCheckBoxTextRect(std::int32_t row, int column, Rect& rect) override {
    Cell cell;
    if (!Find(row, column, EditStyle::CheckBox, cell) || !cell.part->styleRecord.checkBox) {
      return 0;
    }
    const auto& style = *cell.part->styleRecord.checkBox;
    // A check box without a label is measured as an empty text; whether that still gives a
    // rectangle is decided by rpCheckBoxTextRect.
    const std::u16string label = style.text.value_or(u"");
    auto dc = MeasuringContext(*cell.part);
    const int size = rpEditGlyphSize(*dc, false, false, (cell.part->editStyle & check_flags::kScale) != 0);
    const auto placed = rpCheckBoxTextRect(cell.rect, label, dc->GetTextMetrics().height, dc->GetTextExtent(label).cx,
                                           size, cell.part->editStyle, cell.rightToLeft);
    if (!placed) {
      return 0;
    }
    rect = *placed;
    return 1;
  }

  int GetCheckBoxRect(std::int32_t row, int column, Rect& rect) override {
    Cell cell;
    if (!Find(row, column, EditStyle::CheckBox, cell) || !cell.part->styleRecord.checkBox) {
      return 0;
    }
    const auto& style = *cell.part->styleRecord.checkBox;
    auto dc = MeasuringContext(*cell.part);
    const int size = rpEditGlyphSize(*dc, false, false, (cell.part->editStyle & check_flags::kScale) != 0);
    // A label that is present but empty counts as no label when the glyph is placed.
    rect = rpCheckBoxGlyphRect(cell.rect, size, cell.part->editStyle, style.text && !style.text->empty(),
                               rpNumber(Instance(), cell.part->alignment) == 2);
    return 1;
  }

  // The answers differ from the neighbouring queries: 0 means that `rect` was filled, and
  // kNotAvailable (-1) that the cell was not found.
  int GetDropDownTextRect(std::int32_t row, int column, Rect& rect, int minimumHeight) override {
    Cell cell;
    if (!Find(row, column, EditStyle::Ddlb, cell) && !Find(row, column, EditStyle::Ddrp, cell)) {
      return kNotAvailable;
    }
    // The zoom is a percentage, so 150 gives a scale of 1.5; zero or a negative zoom counts as
    // 1.0.
    const double scale = Instance().zoom > 0 ? Instance().zoom / 100.0 : 1.0;
    rect = rpDropDownTextRect(cell.rect, rpDropDownPainterFlags(cell.part->editStyle), cell.rightToLeft, minimumHeight,
                              rpDropDownButtonMetrics(cell.rect, scale, scale));
    return 0;
  }

  int GetRadioButtonRect(std::int32_t row, int column, Rect& rect) override {
    Cell cell;
    if (!Find(row, column, EditStyle::RadioButtons, cell)) {
      return 0;
    }
    const RPCodeTable* codes = rpColumnCodeTable(Instance(), cell.part->column);
    if (codes == nullptr || codes->entries.size() < 2) {
      return 0;
    }
    const auto item = rpColumnItemText(Instance(), cell.part->column, row);
    int index = rpRadioCurrentIndex(*codes, item ? std::optional<std::u16string_view>(*item) : std::nullopt);
    // An index at or past the end falls back to the first button, which also keeps the entry
    // lookup below in range: with three entries, 3 becomes 0.
    if (index >= static_cast<int>(codes->entries.size())) {
      index = 0;
    }
    auto dc = MeasuringContext(*cell.part);
    const int size = rpEditGlyphSize(*dc, false, false, (cell.part->editStyle & radio_flags::kScale) != 0);
    const RPRadioGrid grid = rpRadioButtonGrid(static_cast<int>(codes->entries.size()), cell.part->limit, cell.rect);
    const std::u16string& display = codes->entries[static_cast<std::size_t>(index)].display;
    rect = rpRadioButtonTextRect(grid, index, dc->GetTextMetrics().height, dc->GetTextExtent(display).cx, size,
                                 cell.part->editStyle, cell.rightToLeft);
    return 1;
  }

  // The caller supplies the cell rectangle and the column, so Find and its print-preview and
  // read-only tests play no part here.
  void InvalidateCheckBox(const Rect& cellRect, RPGob& column, bool withText) override {
    RPObjectRecord* record = column.Record();
    if (record == nullptr || record->kind != ObjectKind::Column) {
      return;
    }
    auto& part = record->KindPart<RPColumnPart>();
    auto dc = MeasuringContext(part);
    const int size = rpEditGlyphSize(*dc, false, false, (part.editStyle & check_flags::kScale) != 0);
    if (withText && part.styleRecord.checkBox && part.styleRecord.checkBox->text) {
      const std::u16string& label = *part.styleRecord.checkBox->text;
      if (const auto text =
              rpCheckBoxTextRect(cellRect, label, dc->GetTextMetrics().height, dc->GetTextExtent(label).cx, size,
                                 part.editStyle, record->flags.Has(ObjectFlag::RightToLeft))) {
        InvalidateFrame(*text);
      }
    }
    // The glyph is at the right edge when the text is on the left, otherwise at the left edge. The
    // square is shifted by one pixel both ways: a cell starting at 10 with a glyph of 13
    // invalidates x from 11 to 24.
    const int x = (part.editStyle & check_flags::kLeftText) != 0 ? cellRect.right - size : cellRect.left;
    Invalidate({x + 1, cellRect.top + 1, x + size + 1, cellRect.top + size + 1});
  }

  void InvalidateRadioButtons(const Rect& cellRect, RPGob& column, bool withText) override {
    RPObjectRecord* record = column.Record();
    if (record == nullptr || record->kind != ObjectKind::Column) {
      return;
    }
    auto& part = record->KindPart<RPColumnPart>();
    const RPCodeTable* codes = rpColumnCodeTable(Instance(), part.column);
    if (codes == nullptr) {
      return;
    }
    auto dc = MeasuringContext(part);
    const int size = rpEditGlyphSize(*dc, false, false, (part.editStyle & radio_flags::kScale) != 0);
    const int textHeight = dc->GetTextMetrics().height;
    const RPRadioGrid grid = rpRadioButtonGrid(static_cast<int>(codes->entries.size()), part.limit, cellRect);
    // The old and the new choice are not known here, so the buttons are invalidated one by one
    // over the whole grid, with their text frames when `withText` is set.
    for (int i = 0; i < grid.count; ++i) {
      const Rect box = rpRadioButtonBox(grid, i);
      Invalidate(box);
      if (withText) {
        const std::u16string& display = codes->entries[static_cast<std::size_t>(i)].display;
        InvalidateFrame(rpRadioButtonTextRect(grid, i, textHeight, dc->GetTextExtent(display).cx, size, part.editStyle,
                                              record->flags.Has(ObjectFlag::RightToLeft)));
      }
      Invalidate({box.left, box.top, box.left + size, box.top + textHeight});
    }
  }

 private:
  // What a lookup yields. `part` points into the column's object record, so it is valid no longer
  // than that record; it stays null until Find succeeds.
  struct Cell {
    RPColumnPart* part = nullptr;
    Rect rect;
    bool rightToLeft = false;
  };

  RPInstance& Instance() const { return presentation_.Instance(); }

  // The column object of the current cell, when it is a column.
  RPObjectRecord* CurrentColumnObject() const {
    // currentEntry is an index into the tab order, not a column number, and the entry there may be
    // an object of another kind.
    RPTableRecord* table = Instance().table.get();
    if (table == nullptr || table->currentEntry >= table->tabOrder.size()) return nullptr;
    RPObjectRecord* object = table->tabOrder[table->currentEntry];
    return object != nullptr && object->kind == ObjectKind::Column ? object : nullptr;
  }
  // An index out of range, including a negative one, gives null. The pointer refers to a vector
  // element and must not be kept across calls that can change the vector.
  RPEditRecord* EditRecordAt(std::int32_t index) const {
    std::vector<RPEditRecord>& records = Instance().editRecords;
    if (index < 0 || static_cast<std::size_t>(index) >= records.size()) return nullptr;
    return &records[static_cast<std::size_t>(index)];
  }
  // The editor record of the current cell, and that of a column.
  RPEditRecord* CurrentEditRecord() const { return EditRecordAt(Instance().edit.currentRecord); }
  RPEditRecord* EditRecordOf(const RPColumnPart& part) const { return EditRecordAt(part.editRecord); }
  static bool IsStatic(platform::Hwnd window) {
    return platform::IsWindow(window) && platform::GetClassName(window) == kStaticClass;
  }

  // The current cell when its column has `style`; `row` its Primary row (the column's row offset added).
  bool FindCurrent(EditStyle style, Cell& cell, std::int32_t& row) const {
    RPTableRecord* table = Instance().table.get();
    if (table == nullptr || table->currentEntry >= table->tabOrder.size()) return false;
    RPObjectRecord* object = table->tabOrder[table->currentEntry];
    if (object == nullptr || object->kind != ObjectKind::Column) return false;
    // With currentRow 6 and a rowInDetail of 2, the row is 8. It is written before Find decides,
    // so callers should use it just when the result is true.
    row = table->currentRow + object->KindPart<RPColumnPart>().rowInDetail;
    return Find(row, object->KindPart<RPColumnPart>().column, style, cell);
  }

  // The value the user chose becomes the current cell's typed text and is accepted (rules, item events); the
  // control is repainted whatever the answer, so that a refused value shows the item's own value again. The host
  // may destroy the control meanwhile: nothing is touched after that.
  void AcceptCellValue(const std::u16string& value) {
    RPInstance& instance = Instance();
    // Set before AcceptText, so that the value counts as modified text while it is being accepted.
    instance.state.Set(State::EditTextModified);
    RPTable* table = presentation_.Table();
    if (table == nullptr) return;
    static_cast<void>(table->AcceptText(value, 0));
    if (instance.window && platform::IsWindow(instance.window)) {
      // UpdateWindow paints at once instead of waiting for the message loop, so the repaint is
      // done before the caller raises its accessibility event.
      platform::InvalidateRect(instance.window, nullptr, true);
      platform::UpdateWindow(instance.window);
    }
  }

  // The column object of table column `column` with edit style `style` and its cell in `row` (0-based), when the
  // cell is shown and the object may be worked with.
  bool Find(std::int32_t row, int column, EditStyle style, Cell& cell) const {
    RPInstance& instance = Instance();
    RPTableRecord* table = instance.table.get();
    // Print preview and read-only mode are refused here, which makes the clicks and the rectangle
    // queries built on this method fail together. The row is not checked against the row count;
    // beyond that, rpGetItemRect decides whether the cell is shown.
    if (table == nullptr || !table->primary || table->primary->RowCount() == 0 || column < 1 ||
        column >= table->ColumnCount() || rpInPrintPreview(instance) || instance.state.Has(State::ReadOnly)) {
      return false;
    }
    RPObjectRecord* object = table->columns[static_cast<std::size_t>(column)].columnObject;
    if (object == nullptr || object->kind != ObjectKind::Column) {
      return false;
    }
    auto& part = object->KindPart<RPColumnPart>();
    // The rectangle is that of pane 0; ToggleDropDown measures again when the click was in the
    // other pane.
    if (!part.HasStyle(style) || !rpGetItemRect(instance, cell.rect, row, object, 0)) {
      return false;
    }
    cell.part = &part;
    cell.rightToLeft = object->flags.Has(ObjectFlag::RightToLeft);
    return true;
  }

  // A context that measures with the column's font at the screen's resolution.
  std::unique_ptr<platform::DeviceContext> MeasuringContext(RPColumnPart& part) const {
    // The glyph and text sizes taken from this context are therefore for 96 dpi. Without a paint
    // service or a column font, no font is selected and the context measures with the one it
    // starts with.
    auto dc = platform::DeviceContext::CreateMeasure(96);
    RPPaintService* service = presentation_.PaintService();
    platform::FontDescription description;
    if (service != nullptr && part.font) {
      service->DescribeFont(*part.font, description, *dc);
      dc->SelectFont(platform::Font::Create(description));
    }
    return dc;
  }

  void Invalidate(const Rect& rect) const {
    RPInstance& instance = Instance();
    // Without a rendering engine there is nothing to repaint, and the request is dropped.
    if (RPRenderingEngine* engine = rpRenderer(instance)) {
      engine->Invalidate(instance.window, &rect, true);
    }
  }
  // The four one-pixel edges of the focus frame around a text box.
  void InvalidateFrame(const Rect& text) const {
    // Just the edges are invalidated, so the text inside is not repainted. For a text box from
    // (10, 10) to (50, 24) the strips are y 9 to 10, y 24 to 25, x 9 to 10 and x 51 to 52, which
    // leaves one free pixel column between the text and the right edge.
    Invalidate({text.left - 1, text.top - 1, text.right + 2, text.top});
    Invalidate({text.left - 1, text.bottom, text.right + 2, text.bottom + 1});
    Invalidate({text.left - 1, text.top - 1, text.left, text.bottom + 1});
    Invalidate({text.right + 1, text.top - 1, text.right + 2, text.bottom + 1});
  }

  // Not owned: the Recordpane must outlive this painter.
  RPRecordpane& presentation_;
};

}  // namespace

// The caller owns the painter and must release it before `presentation` goes away.
std::unique_ptr<IRPEditStylePainter> rpMakeEditStylePainter(RPRecordpane& presentation) {
  return std::make_unique<RPEditStyles>(presentation);
}

}  // namespace rp
