#pragma once
// One record of the instance's editor table: a set of editor windows built for one combination of window style,
// extended style, edit-style word and background colour. Every column object with that combination shares the
// record; the column object keeps the record's index. Records are never removed: a record whose use count falls to
// 0 loses its windows and stays as a free slot.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/draw/geometry.h"
#include "platform/window/window_types.h"

namespace rp {

namespace runtime {
class EditMask;
}
struct RPInstance;

// Ends a drop-down child that an editor record holds: its window, then the instance.
struct RPDropDownChildRelease {
  void operator()(RPInstance* child) const noexcept;
};

struct RPEditRecord {
  RPEditRecord();
  RPEditRecord(RPEditRecord&&) noexcept;
  RPEditRecord& operator=(RPEditRecord&&) noexcept;
  ~RPEditRecord();

  std::uint32_t style = 0;    // the editor's window style
  std::uint32_t exStyle = 0;  // its extended style
  platform::Hwnd editor;      // takes the text; null for check boxes, radio buttons, window-less instances
  platform::Hwnd companion;   // the list of a drop-down list, the control window of a drop-down child
  std::unique_ptr<RPInstance, RPDropDownChildRelease> dropDownChild;  // the child of a drop-down child
  platform::WindowProc oldProc;                                       // the editor's procedure before it was subclassed
  std::uint32_t flags = 0;                      // the edit-style word of the columns that share the record
  std::int16_t percentWidth = 0;                // drop-down width in percent of the cell
  bool hasBrush = false;                        // a background brush of `colour` is held
  std::uint32_t colour = 0;                     // the background colour
  std::int16_t useCount = 0;                    // columns that use the record
  std::unique_ptr<runtime::EditMask> editMask;  // the mask object of a window-less instance
  std::optional<std::u16string> pendingText;    // the editor text of a window-less instance
  bool ink = false;                             // an ink-edit record (made by the ink service)
};

// Where an instance's editor stands: the record table and the current editor.
struct RPEditState {
  std::int16_t currentRecord = -1;  // index in the table; -1 none
  platform::Hwnd currentEditor;
  platform::Rect cachedCell{-1, -1, -1, -1};  // where the editor was placed; left and top -1 while invalid
  // The three windows of query mode, made by the control object.
  platform::Hwnd queryEditor, querySortList, querySortText;
  // An item's error message is on the screen: the focus it takes from the editor accepts nothing (the text was
  // just refused; accepting it again would only show the message once more).
  bool reportingItemError = false;

  void InvalidateCache() { cachedCell = {-1, -1, -1, -1}; }
};

}  // namespace rp
