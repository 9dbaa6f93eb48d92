// The window style of the in-place editor for each edit style: its class, style bits and case.

#include "engine/control/edit_service.h"

#include <algorithm>
#include <cstdlib>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/control/edit_column.h"
#include "engine/control/engine_startup.h"
#include "platform/controls/edit_messages.h"
#include "platform/window/window_system.h"

namespace rp {
namespace {

namespace eo = edit_options;
using platform::Hwnd;
using namespace edit_column;

constexpr std::uint32_t kChildEditStyle = 0x46000004;  // child, clip siblings, clip children, multi-line
// Differs from kChildEditStyle only in bit 0x2; the multi-line bit 0x4 is in both.
constexpr std::uint32_t kRtlEditStyle = 0x46000006;
constexpr std::uint32_t kRtlExStyle = 0x3000;
constexpr std::uint32_t kStaticTextStyle = 0x46000000;
constexpr std::uint32_t kPopupListStyle = 0x80800000;
constexpr std::uint32_t kPopupListExStyle = 0x6000;
// The three mask styles differ only in their two lowest bits, which carry the alignment.
constexpr std::uint32_t kMaskStyle = 0x46000084, kMaskRightStyle = 0x46000086, kMaskCentreStyle = 0x46000085;

// The case options of the text window of each style.
std::uint32_t CaseBits(std::uint32_t flags, std::uint32_t upper, std::uint32_t lower) {
  // Upper case wins when both options are set, so the two style bits are never combined.
  if ((flags & upper) != 0) return platform::ES_UPPERCASE;
  if ((flags & lower) != 0) return platform::ES_LOWERCASE;
  return 0;
}

}  // namespace

// Computes everything from its arguments and creates no window. Each style reads the option word
// with its own constants, so the same bit may mean different things in different cases; an option
// added to one style must be handled in that style's branch.
RPEditorWindowStyle rpEditorWindowStyle(std::uint32_t flags, bool rightToLeft, int alignment) {
  RPEditorWindowStyle out;
  const std::uint32_t editStyle = rightToLeft ? kRtlEditStyle : kChildEditStyle;
  const std::uint32_t exStyle = rightToLeft ? kRtlExStyle : 0;
  switch (eo::Style(flags)) {
    case eo::kDdlb: {
      const bool allowEdit = (flags & eo::kDdlbAllowEdit) != 0;
      // Without typing the text part is a static window, and the case, scrolling and reading-order
      // options are left out because they apply to an edit window.
      out.className = allowEdit ? kEditClass : std::u16string_view(kStaticClass);
      out.style = allowEdit ? editStyle | CaseBits(flags, eo::kDdlbUpper, eo::kDdlbLower) |
                                  ((flags & eo::kDdlbAutoHScroll) != 0 ? platform::ES_AUTOHSCROLL : 0)
                            : kStaticTextStyle;
      out.exStyle = allowEdit ? exStyle : 0;
      // The list's own options sit in the low bits: sorted and always shown, left to right, give
      // 0x80800000 | 0x1 | 0x2 = 0x80800003.
      out.companionStyle = (rightToLeft ? kPopupListStyle | 0x4 : kPopupListStyle) |
                           ((flags & eo::kDdlbSorted) != 0 ? 0x1 : 0) | ((flags & eo::kDdlbShowList) != 0 ? 0x2 : 0) |
                           ((flags & eo::kDdlbVScrollBar) != 0 ? platform::WS_VSCROLL : 0);
      out.companionExStyle = rightToLeft ? kPopupListExStyle : 0;
      return out;
    }
    case eo::kDdrp: {
      const bool allowEdit = (flags & eo::kDdrpAllowEdit) != 0;
      out.className = allowEdit ? kEditClass : std::u16string_view(kStaticClass);
      out.style = allowEdit ? editStyle | CaseBits(flags, eo::kDdrpUpper, eo::kDdrpLower) |
                                  ((flags & eo::kDdrpAutoHScroll) != 0 ? platform::ES_AUTOHSCROLL : 0)
                            : kStaticTextStyle;
      out.exStyle = allowEdit ? exStyle : 0;
      // The drop-down child is another kind of window than the list above, with its own bits:
      // right to left is 0x800 here and 0x4 there, always shown 0x20 here and 0x2 there. The two
      // sets must not be exchanged.
      std::uint32_t companion = rightToLeft ? kPopupListStyle | 0x800 : kPopupListStyle;
      if ((flags & eo::kDdrpShowList) != 0) companion |= 0x20;
      if ((flags & eo::kDdrpVScrollBar) != 0) companion |= platform::WS_VSCROLL;
      if ((flags & eo::kDdrpHScrollBar) != 0) companion |= platform::WS_HSCROLL;
      if ((flags & eo::kDdrpHSplitScroll) != 0) companion |= 0x100001;
      out.companionStyle = companion;
      out.companionExStyle = rightToLeft ? kPopupListExStyle : 0;
      return out;
    }
    case eo::kEditMask:
      out.className = kMaskEditClass;
      // Right-to-left reading outranks the alignment: a centred column (2) read right to left
      // still gets the right-aligned mask.
      out.style = alignment == 1 || rightToLeft ? kMaskRightStyle : alignment == 2 ? kMaskCentreStyle : kMaskStyle;
      return out;
    case eo::kCheckBox:
    case eo::kRadioButtons:
      // The class name stays empty and all styles 0, which tells the caller to create no window.
      return out;
    case eo::kInkEdit: {
      // The ink editor is multi-line; right-to-left reading stands it on the right, else the column's alignment.
      std::uint32_t style = editStyle | CaseBits(flags, eo::kInkUpper, eo::kInkLower);
      if ((flags & eo::kInkAutoHScroll) != 0) style |= platform::ES_AUTOHSCROLL;
      if ((flags & eo::kInkAutoVScroll) != 0) style |= platform::ES_AUTOVSCROLL;
      if ((flags & eo::kInkDisplayOnly) != 0) style |= platform::ES_READONLY;
      if ((flags & eo::kInkHScrollBar) != 0) style |= platform::WS_HSCROLL;
      if ((flags & eo::kInkVScrollBar) != 0) style |= platform::WS_VSCROLL;
      // Right-to-left reading has already put bit 0x2 in the base style, so the column's alignment
      // is added only for left-to-right text; centring on top would mix two alignments.
      if (!rightToLeft && alignment == 1) style |= platform::ES_RIGHT;
      if (!rightToLeft && alignment == 2) style |= platform::ES_CENTER;
      out.className = kEditClass;
      out.style = style;
      out.exStyle = exStyle;
      return out;
    }
    case eo::kRichEdit: {
      // The rich-text editor holds paragraphs: it is always multi-line.
      std::uint32_t style = editStyle | platform::ES_MULTILINE;
      if ((flags & eo::kRichAutoHScroll) != 0) style |= platform::ES_AUTOHSCROLL;
      if ((flags & eo::kRichAutoVScroll) != 0) style |= platform::ES_AUTOVSCROLL;
      if ((flags & eo::kRichDisplayOnly) != 0) style |= platform::ES_READONLY;
      if ((flags & eo::kRichHScrollBar) != 0) style |= platform::WS_HSCROLL;
      if ((flags & eo::kRichVScrollBar) != 0) style |= platform::WS_VSCROLL;
      out.className = kRichEditClass;
      out.style = style;
      out.exStyle = exStyle;
      return out;
    }
    default:
      break;
  }
  // A plain edit, and every other style that gets here.
  std::uint32_t style = editStyle | CaseBits(flags, eo::kEditUpper, eo::kEditLower);
  if ((flags & eo::kEditAutoHScroll) != 0) style |= platform::ES_AUTOHSCROLL;
  if ((flags & eo::kEditAutoVScroll) != 0) style |= platform::ES_AUTOVSCROLL;
  if ((flags & eo::kEditDisplayOnly) != 0) style |= platform::ES_READONLY;
  if ((flags & eo::kEditHScrollBar) != 0) style |= platform::WS_HSCROLL;
  if ((flags & eo::kEditVScrollBar) != 0) style |= platform::WS_VSCROLL;
  if (alignment == 1) style |= platform::ES_RIGHT;
  if (alignment == 2) style |= platform::ES_CENTER;
  // A password is single-line and left-aligned whatever else is asked.
  if ((flags & eo::kEditPassword) != 0) style = (style & ~0x7u) | platform::ES_PASSWORD;
  out.className = kEditClass;
  out.style = style;
  out.exStyle = exStyle;
  return out;
}

}  // namespace rp
