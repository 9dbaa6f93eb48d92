#include "engine/paint/objects/object_text_rules.h"

#include <algorithm>

namespace rp {

namespace dt = platform::draw_text;
using namespace edit_options;

unsigned rpColumnBaseTextFlags(std::uint32_t editStyle, bool rightToLeft, bool useInternalLeading) {
  unsigned flags = dt::kNoPrefix | dt::kWordBreak;
  const bool oneLine = (rpHasEditStyle(editStyle, kEdit) && (editStyle & kEditAutoHScroll) != 0) ||
                       (rpHasEditStyle(editStyle, kInkEdit) && (editStyle & kInkAutoHScroll) != 0) ||
                       (rpHasEditStyle(editStyle, kDdlb) && (editStyle & kDdlbAutoHScroll) != 0) ||
                       (rpHasEditStyle(editStyle, kDdrp) && (editStyle & kDdrpAutoHScroll) != 0);
  if (oneLine) {
    flags &= ~dt::kWordBreak;
  }
  if (rightToLeft) {
    flags |= dt::kWordBreak;
  }
  if (useInternalLeading) {
    flags |= dt::kExternalLeading;
  }
  return flags;
}

unsigned rpAlignmentTextFlags(int alignment) {
  switch (alignment) {
    case 1:
      return dt::kRight;
    case 2:
      return dt::kCenter;
    case 3:
      return dt::kJustify;
    default:
      return 0;
  }
}

unsigned rpShortCellTextFlags(unsigned flags, int rectHeight, int lineHeight, bool printing) {
  if (rectHeight < lineHeight + lineHeight / 2) {
    // Whatever its word-wrap setting: a cell without word break still starts a line at each line break, and the
    // second line would show cut in half.
    flags = (flags & ~dt::kWordBreak) | dt::kSingleLine;
    if (printing) {
      flags |= dt::kVCenter;
    }
  }
  return flags;
}

int rpCellTextMargin(int dpiX) {
  return std::max(1, (2 * dpiX + 48) / 96);
}

platform::Rect rpAlignedTextRect(const platform::Rect& rect, unsigned flags, int textWidth, int margin) {
  if ((flags & (dt::kCenter | dt::kJustify)) != 0 || margin <= 0 || 2 * margin >= rect.Width()) {
    return rect;
  }
  platform::Rect laid = rect;
  if ((flags & dt::kRight) == 0) {
    laid.left += margin;  // a text too wide loses its end either way
  } else if (static_cast<long long>(textWidth) + margin <= rect.Width()) {
    laid.right -= margin;  // a right-aligned text too wide would lose its first characters, a number its leading digits
  }
  return laid;
}

unsigned rpComputeTextFlags(int alignment) {
  return dt::kNoPrefix | dt::kWordBreak | rpAlignmentTextFlags(alignment);
}

unsigned rpTextObjectFlags(int alignment, int rectHeight, int lineHeight, bool printing, bool clipText, int border,
                           bool gridStyle) {
  unsigned flags = rpAlignmentTextFlags(alignment);
  if (rectHeight < lineHeight + lineHeight / 2) {
    flags |= dt::kSingleLine;
    if (printing) {
      flags |= dt::kVCenter;
    }
  } else {
    flags |= dt::kWordBreak;
  }
  if (printing && !clipText && border == 0 && !gridStyle) {
    flags |= dt::kNoClip;
  }
  return flags;
}

unsigned rpButtonTextFlags(int horizontal, int vertical) {
  unsigned flags = horizontal == 1 ? dt::kLeft : horizontal == 2 ? dt::kRight : dt::kCenter;
  switch (vertical) {
    case 1:
      return flags | dt::kSingleLine;
    case 2:
      return flags | dt::kSingleLine | dt::kBottom;
    case 3:
      return flags | dt::kWordBreak;
    default:
      return flags | dt::kSingleLine | dt::kVCenter;
  }
}

int rpColumnValueKind(std::uint32_t editStyle, bool hasEditMaskData, int columnType) {
  if (rpHasEditStyle(editStyle, kDdlb) || (rpHasEditStyle(editStyle, kEdit) && (editStyle & kEditCodeTable) != 0) ||
      rpHasEditStyle(editStyle, kDdrp)) {
    return kDisplayKindLookup;
  }
  if (rpHasEditStyle(editStyle, kEditMask) && hasEditMaskData) {
    return kDisplayKindEditMask;
  }
  return columnType;
}

int rpEditMaskDataKind(int columnType) {
  switch (columnType) {
    case 2:
    case 11:
    case 12:
    case 13:
      return 2;
    case 3:
      return 5;
    case 4:
      return 3;
    case 5:
      return 4;
    case 10:
      return 6;
    default:
      return 1;
  }
}

std::u16string rpMaskPassword(std::u16string_view text) {
  std::u16string masked;
  masked.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      ++i;
    }
    masked.push_back(kPasswordMask);
  }
  return masked;
}

RPButtonAreas rpButtonAreas(const platform::Rect& f, platform::Point u) {
  return {{f.left - u.x, f.top - u.y, f.right, f.bottom},
          {f.left, f.top, f.right + u.x, f.bottom + u.y},
          {f.left + u.x, f.top + u.y, f.right - u.x, f.bottom - u.y},
          {f.left + 2 * u.x, f.top + 2 * u.y, f.right, f.bottom}};
}

}  // namespace rp
