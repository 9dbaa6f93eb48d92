#pragma once
// The drop-down service of a presentation object: the drop-down child Recordpanes of its columns. A drop-down child
// column shows and edits a data value through a second Recordpane whose rows pair a data column with a display
// column; the user picks a row from the child's window, which opens under the cell.
//
// The service holds only its presentation object; each child lives in the editor record of its column (made on the
// column's first use) and is loaded from the parent's object libraries by the column's ddrp.name. A child retrieves
// with the parent's connection when the column asks for ddrp.autoretrieve.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/window/window_types.h"

namespace rp {

struct RPInstance;
struct RPObjectRecord;
struct RPEditRecord;
struct RPTransaction;
class RPRecordpane;

class RPDropDownService {
 public:
  explicit RPDropDownService(RPRecordpane& owner) : owner_(owner) {}

  // Loads the child named by the column's ddrp.name into its editor record: with a window when the parent has one
  // (hidden, a pop-up owned by the control window), else window-less. A name that is the parent's own, or that of
  // a drop-down parent above it, loads nothing, so a child never contains itself.
  void LoadChild(RPObjectRecord& column, RPEditRecord& record);
  // A column that stays a drop-down child column was remade: its new child `fresh` takes over from `old` the
  // transaction, the sharing of another object's rows or else the filter and the rows of every buffer that `fresh`
  // has none of (as retrieved, nothing changed), and the computed fields named so far. Rows go only between children
  // of the same columns.
  void CarryOverChild(RPInstance& old, RPInstance& fresh);
  // Retrieves, with `transaction`, every child of an autoretrieve column (only `column`'s when given) that has no
  // rows yet; nothing in query mode or without a transaction.
  void ShareDropDownConnection(RPObjectRecord* column, RPTransaction* transaction);

  // The child row (from 1) whose data column (`which` 0) or display column (1) reads `value`; 0 when none.
  std::int32_t FindRowByValue(RPObjectRecord& column, std::u16string_view value, int which);
  // The data-column text of child row `row` (from 1); nothing for a null item, no child or no such row; `isNull`
  // tells the two apart.
  std::optional<std::u16string> GetDropDownItem(RPObjectRecord& column, std::int32_t row, bool& isNull);
  // The data text of a display text: the data column of the child row that shows it; the text itself when no row
  // does; nothing when that row's data value is null.
  std::optional<std::u16string> DropDownDisplayToData(RPObjectRecord& column, const std::u16string& text);

  // The editor of a drop-down child column shows data value `text`: the child row whose data column holds it
  // becomes the child's only selected row, in view, and its display text is answered; without such a row the
  // child shows its first row with none selected, and the text itself is answered.
  std::u16string ShowDataValue(RPObjectRecord& column, const std::u16string& text);
  // The typed text searches the current column's child (`child` its window) from its current row on, wrapping to
  // the first row: the row found is selected alone and scrolled to, and its display text becomes the editor's.
  // 1 found, 0 not.
  int DropDownTypeAhead(platform::Hwnd child, std::u16string_view typed);
  // The first child row (from 1) whose display text begins with `text` (case ignored, "." any character); 0 none.
  std::int32_t DropDownFindPrefixRow(platform::Hwnd child, std::u16string_view text);
  // The user typed into the current drop-down child column's editor: the row the text begins becomes the child's
  // only selected row and comes into view.
  void OnEditorTextChanged();
  // The child window `child` ended a pick: the display text of its current row goes into the editor and the cell
  // accepts the row's data value.
  void OnChildPicked(platform::Hwnd child);
  // Up or Down (`down`) in the editor of a drop-down child column whose child window is `child`: the child's
  // current row becomes its only selected row when no row is selected; else the selection moves one row (at the
  // last row Down fetches more rows of a retrieve as needed instead). Answers the 1-based row now selected, 0 when
  // nothing moved.
  std::int32_t StepChildSelection(platform::Hwnd child, bool down);

 private:
  RPInstance& Instance() const;
  // The child of the current column when its window is `child`; null otherwise.
  RPInstance* CurrentChild(platform::Hwnd child) const;

  RPRecordpane& owner_;
};

// A drop-down child's window ends a pick (the left button came up at x, y): the row there becomes the child's
// current row, event 2049 goes to the parent, and the child's window hides.
void rpDropDownChildReleased(RPInstance& child, int x, int y);

}  // namespace rp
