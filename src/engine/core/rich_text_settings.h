#pragma once
// The settings of the rich-text style ("richtext." properties of the "recordpane(" clause, and the section texts
// of its bands).

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/flag_word.h"
#include "platform/window/window_types.h"

namespace rp {

enum class RichTextOption : std::uint32_t {
  HeaderFooter = 0x80000000,
  WordWrap = 0x40000000,
  PopupMenu = 0x20000000,
  PictureFrame = 0x10000000,
  InputFieldNamesVisible = 0x08000000,
  InputFieldsVisible = 0x04000000,
  TabsVisible = 0x02000000,
  SpacesVisible = 0x01000000,
  ReturnsVisible = 0x00800000,
  TabBar = 0x00400000,
  RulerBar = 0x00200000,
  ToolBar = 0x00100000,
  ReadOnly = 0x00080000,
};

struct RPRichTextSettings {
  std::u16string initialFile;
  std::u16string detailText, headerText, footerText;  // the section texts given by the band clauses
  std::uint32_t backColour = 0x40000000;
  std::uint32_t inputFieldBackColour = 0x40000000;
  std::int16_t thousandthsPerInch = 2540;  // 1000 for units of thousandths of an inch
  FlagWord<RichTextOption> options;
  // Answered by the document while it is laid out in pages: how many pages it has, and the page being drawn or
  // shown (from 1; 0 when none).
  std::int32_t documentPages = 0;
  std::int32_t currentPage = 0;
  std::int32_t shownRow = -1;  // the row (0-based) of the page the document's window shows first; -1 for none
  platform::Hwnd fieldEditor;  // the edit over the input field being typed into in the window, or none
};

// Messages of the presentation's window (class "KFRTC115RP") beyond the control's own.
// The rows, their values or the fields' formats changed: the pages are laid out again from the rows (a field being
// typed into stays open). With wParam 1 the rows are about to move: the field being typed into is stored first,
// while its row is still where it was.
inline constexpr unsigned kRichTextRelayout = 3051;
// How many rows the first fetch of a retrieve as needed brings: one a page, as many pages as the window shows and one
// more (at least 1).
inline constexpr unsigned kRichTextRowsWanted = 0x0C2A;
// The host made a row current (lParam, from 1; wParam the column, 0 for none): the row's first page is shown first.
// -1 when the row has no page.
inline constexpr unsigned kRichTextSetCurrent = 3122;
// Print preview on (wParam 1) or off (0): the document is shown at the preview's zoom from its first page.
inline constexpr unsigned kRichTextPrintPreview = 0x400 + 1989;

struct RPInstance;
// Tells the window of a rich-text object (when it has one) to lay its pages out again, or that its rows are about
// to move; nothing for other styles.
void rpRichTextRelayout(RPInstance& instance, bool aboutTo = false);

// The "RICHTEXT." properties that describe and modify answer (INITIALFILE aside): an option, one of the two colours,
// or a property that is read and ignored (answered "no").
enum class RichTextPropertyKind { Option, BackColour, InputFieldBackColour, Ignored };
struct RichTextProperty {
  std::u16string_view keyword;  // without "RICHTEXT."
  RichTextPropertyKind kind;
  RichTextOption option = RichTextOption::HeaderFooter;
};
// The property of a keyword (in any case), or null.
const RichTextProperty* rpFindRichTextProperty(std::u16string_view keyword);

}  // namespace rp
