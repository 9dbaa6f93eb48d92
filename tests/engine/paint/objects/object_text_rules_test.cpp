#include "engine/paint/objects/object_text_rules.h"

#include <gtest/gtest.h>

namespace rp {
namespace {

using namespace edit_options;

TEST(ObjectTextRules, ColumnFlags) {
  const struct {
    std::uint32_t style;
    bool rightToLeft;
    bool leading;
    unsigned flags;
  } cases[] = {
      {kEdit, false, false, 0x810},
      {kEdit | kEditAutoHScroll, false, false, 0x800},
      {kDdlb | kDdlbAutoHScroll, false, false, 0x800},
      {kDdrp | kDdrpAutoHScroll, false, false, 0x800},
      {kInkEdit | kInkAutoHScroll, false, false, 0x800},
      {kDdlb | kEditAutoHScroll, false, false, 0x810},  // another style's option bit does not count
      {kEdit | kEditAutoHScroll, true, true, 0xA10},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rpColumnBaseTextFlags(c.style, c.rightToLeft, c.leading), c.flags) << std::hex << c.style;
  }
  // Lower than one and a half lines: one line, and centred while printing.
  EXPECT_EQ(rpShortCellTextFlags(0x810, 20, 14, false), 0x820u);
  EXPECT_EQ(rpShortCellTextFlags(0x810, 20, 14, true), 0x824u);
  EXPECT_EQ(rpShortCellTextFlags(0x810, 21, 14, true), 0x810u);
  // An auto-scrolling edit has no word break, yet is still kept to one line.
  EXPECT_EQ(rpShortCellTextFlags(0x800, 20, 14, false), 0x820u);
  EXPECT_EQ(rpShortCellTextFlags(0x800, 21, 14, false), 0x800u);
}

// A cell's text keeps its margin on the side it is aligned to; a right-aligned one only while it fits beside it.
TEST(ObjectTextRules, AlignedTextKeepsAMarginThatCostsNoCharacter) {
  const platform::Rect cell{10, 0, 70, 16};
  const struct {
    unsigned flags;
    int textWidth;
    platform::Rect laid;
  } cases[] = {
      {0x810, 40, {12, 0, 70, 16}},  // left
      {0x812, 40, {10, 0, 68, 16}},  // right
      {0x812, 58, {10, 0, 68, 16}},  // just fits beside the margin
      {0x812, 59, cell},             // would lose a pixel of its start: the whole cell
      {0x810, 90, {12, 0, 70, 16}},  // a left-aligned text too wide loses its end either way
      {0x811, 10, cell},             // centred
      {0x1810, 10, cell},            // justified
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rpAlignedTextRect(cell, c.flags, c.textWidth, 2), c.laid)
        << std::hex << c.flags << " " << std::dec << c.textWidth;
  }
  EXPECT_EQ(rpAlignedTextRect({10, 0, 14, 16}, 0x810, 1, 2), (platform::Rect{10, 0, 14, 16}));  // too narrow
  EXPECT_EQ(rpCellTextMargin(96), 2);
  EXPECT_EQ(rpCellTextMargin(600), 13);
  EXPECT_EQ(rpCellTextMargin(20), 1);
}

TEST(ObjectTextRules, ComputeTextAndButtonFlags) {
  const std::pair<int, unsigned> compute[] = {{1, 0x812}, {2, 0x811}, {3, 0x1810}, {0, 0x810}, {9, 0x810}};
  for (const auto& [alignment, flags] : compute) {
    EXPECT_EQ(rpComputeTextFlags(alignment), flags);
  }
  EXPECT_EQ(rpTextObjectFlags(1, 40, 14, false, false, 0, false), 0x12u);
  EXPECT_EQ(rpTextObjectFlags(0, 14, 14, true, false, 0, false), 0x124u);  // printed, borderless: not clipped
  EXPECT_EQ(rpTextObjectFlags(0, 14, 14, true, true, 0, false), 0x24u);    // unless clip text is on
  EXPECT_EQ(rpTextObjectFlags(0, 14, 14, true, false, 2, false), 0x24u);
  EXPECT_EQ(rpTextObjectFlags(0, 14, 14, true, false, 0, true), 0x24u);
  const struct {
    int h, v;
    unsigned flags;
  } buttons[] = {{0, 0, 0x25}, {1, 1, 0x20}, {2, 2, 0x2A}, {7, 3, 0x11}, {1, 9, 0x24}};
  for (const auto& b : buttons) {
    EXPECT_EQ(rpButtonTextFlags(b.h, b.v), b.flags);
  }
}

TEST(ObjectTextRules, ValueKinds) {
  EXPECT_EQ(rpColumnValueKind(kDdlb, false, 1), kDisplayKindLookup);
  EXPECT_EQ(rpColumnValueKind(kEdit | kEditCodeTable, false, 2), kDisplayKindLookup);
  EXPECT_EQ(rpColumnValueKind(kEdit, false, 2), 2);
  EXPECT_EQ(rpColumnValueKind(kEditMask, true, 12), kDisplayKindEditMask);
  EXPECT_EQ(rpColumnValueKind(kEditMask, false, 12), 12);
  const std::pair<int, int> kinds[] = {{2, 2}, {12, 2}, {13, 2}, {11, 2}, {3, 5},
                                       {4, 3}, {5, 4},  {10, 6}, {1, 1},  {7, 1}};
  for (const auto& [type, kind] : kinds) {
    EXPECT_EQ(rpEditMaskDataKind(type), kind);
  }
}

TEST(ObjectTextRules, PasswordsShowOneMaskPerCharacter) {
  EXPECT_EQ(rpMaskPassword(u""), u"");
  EXPECT_EQ(rpMaskPassword(u"secret"), u"******");
  EXPECT_EQ(rpMaskPassword(u"a\U0001F600b"), u"***");  // a surrogate pair is one character
  EXPECT_EQ(rpMaskPassword(std::u16string(1, char16_t{0xD800})), u"*");
}

TEST(ObjectTextRules, PressedButtonMovesOneUnit) {
  const RPButtonAreas a = rpButtonAreas({10, 10, 90, 30}, {1, 1});
  EXPECT_EQ(a.picture, (platform::Rect{9, 9, 90, 30}));
  EXPECT_EQ(a.pressedPicture, (platform::Rect{10, 10, 91, 31}));
  EXPECT_EQ(a.text, (platform::Rect{11, 11, 89, 29}));
  EXPECT_EQ(a.pressedText, (platform::Rect{12, 12, 90, 30}));
}

}  // namespace
}  // namespace rp
