#pragma once
// Ink-edit columns. Every ink-edit column of an instance shares one editor record (marked `ink`, made on first use
// and kept) and one editor: our edit control inside a container window of class "KFInkEditContainer", a child of
// the control window that placement moves and hiding hides. The settings of the column that becomes current are
// applied to the editor where they mean something to typed text: locked (display only), the background colour,
// alignment, right-to-left reading, case and the text limit. Nothing here recognises handwriting: the stroke and
// recognition notifications (2049 started, 2051 result) that a pen-input control reflects to its window are
// handled by the editor's procedure as they come.
//
// The container passes its editor's notifications on to the control; a change of the text reaches the control
// only when the user changed it (typing, deleting, pasting, cutting) or a recognition result changed it, cut to
// the column's limit.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/window/window_types.h"

namespace rp {

class RPRecordpane;
class RPEditService;
struct RPEditRecord;
struct RPEditorWindowStyle;
struct RPInstance;
struct RPObjectRecord;

inline constexpr std::u16string_view kInkEditContainerClass = u"KFInkEditContainer";
// The notification codes of a pen-input control, reflected to its window as message 0x204E.
inline constexpr unsigned kReflectedNotify = 0x204E;
inline constexpr unsigned kInkStrokeStarted = 2049, kInkRecognitionResult = 2051;

class RPInkEditService {
 public:
  explicit RPInkEditService(RPRecordpane& owner) : owner_(owner) {}

  // Gives an ink-edit column (the current one, when there is a current cell) the shared ink record and applies
  // its settings to the editor when one exists. Creation never fails: a column stays an ink-edit column.
  void ConfigureInkEdit(RPObjectRecord& column, bool release);
  // Applies the settings of the ink-edit column of tab-order `column` for `row` (0-based) to the shared editor.
  // 0 without instance, records, table or column; 1 otherwise (also for a column that is no ink-edit column).
  int ApplyInkEditSettings(std::int16_t column, std::int32_t row);
  // Makes the record's container (hidden) and the editor inside it; the editor, null when it cannot be made.
  platform::Hwnd CreateEditor(RPEditRecord& record, const RPEditorWindowStyle& window, std::u16string_view text,
                              std::intptr_t id);

 private:
  RPRecordpane& owner_;
};

// Whether the editor stands in an ink-edit container.
bool rpIsInkEditor(platform::Hwnd editor);
// The control window of an in-place editor: its parent, or the parent of its ink-edit container.
platform::Hwnd rpEditorControlWindow(platform::Hwnd editor);

// What the ink editor's procedure keeps between messages (one set for every ink editor of the process).
struct RPInkEditState {
  bool keyboardChanged = false;              // a deletion, paste or cut changed the text
  bool typed = false;                        // a character was typed
  bool recognitionPending = false;           // a recognition result arrived
  std::optional<std::u16string> recognised;  // the editor's text when it did
  const RPObjectRecord* stroking = nullptr;  // the column in which a stroke is being drawn
};
RPInkEditState& rpInkEditState();

}  // namespace rp
