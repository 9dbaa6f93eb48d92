// The lists of the graph's property pages: line styles, colours and fonts, each item with its value as item data,
// and the drawing of their owner-drawn items; the type icons and their image list; help for the pages.

#include "engine/graph/page_lists.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/api/engine_fixture.h"
#include "engine/dialogs/help_viewer.h"
#include "engine/graph/page_help.h"
#include "engine/graph/type_icons.h"
#include "platform/controls/combo_box_control.h"
#include "platform/controls/controls.h"
#include "platform/window/message_box.h"
#include "platform/window/styles.h"
#include "platform/window/window_system.h"

namespace rp::testing {
namespace {

using platform::Hwnd;

// Checks the lists by filling a real drop-down combo box and reading it back through window
// messages, and the drawing by painting items into a raster and probing single pixels. The style
// and colour lists tie a text to a number kept as item data, and selection goes by that number,
// not by position; Items and SelectedData read both back for comparison. SetUp registers the
// control classes first, since creating the combo box needs its class. Two tests also write a PNG
// to be looked at.
class PageLists : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    ASSERT_TRUE(platform::RegisterControlClasses());
    combo_ = platform::CreateWindowEx(0, platform::kComboBoxClassName, u"",
                                      platform::WS_CHILD | platform::CBS_DROPDOWNLIST, 0, 0, 160, 200, parent, 9);
    ASSERT_TRUE(combo_);
  }
  // The items as (text, item data).
  std::vector<std::pair<std::u16string, std::intptr_t>> Items() const {
    std::vector<std::pair<std::u16string, std::intptr_t>> items;
    const auto count = platform::SendMessage(combo_, platform::CB_GETCOUNT);
    for (int i = 0; i < count; ++i) {
      items.emplace_back(platform::ComboBoxText(combo_, i),
                         platform::SendMessage(combo_, platform::CB_GETITEMDATA, static_cast<platform::WParam>(i)));
    }
    return items;
  }
  // The result -1 stands for no selection. It has to differ from 0, which is the data of a real
  // item: "(None)" among the styles, Black among the colours.
  std::intptr_t SelectedData() const {
    const auto at = platform::SendMessage(combo_, platform::CB_GETCURSEL);
    return at < 0 ? -1 : platform::SendMessage(combo_, platform::CB_GETITEMDATA, static_cast<platform::WParam>(at));
  }
  static std::string SnapshotPath(const std::string& name) {
    const char* folder = std::getenv("RP_SNAPSHOT_DIR");
    // An empty RP_SNAPSHOT_DIR counts as unset, and /tmp is used when neither variable is set.
    if (folder == nullptr || *folder == 0) folder = std::getenv("TEST_TMPDIR");
    return std::string(folder != nullptr ? folder : "/tmp") + "/" + name + ".png";
  }

  Hwnd combo_;
};

TEST_F(PageLists, LineStylesCarryStylePlusOneAndNoneZero) {
  EXPECT_EQ(shFillLineStyleCombo(combo_, 3), 6);
  const std::vector<std::pair<std::u16string, std::intptr_t>> expected = {
      {u"Solid", 1}, {u"Dash", 2}, {u"Dot", 3}, {u"Dash-Dot", 4}, {u"Dash-Dot-Dot", 5}, {u"(None)", 0}};
  EXPECT_EQ(Items(), expected);
  // The 3 passed in is item data, so Dot is selected, although it stands at index 2.
  EXPECT_EQ(SelectedData(), 3);
  // Filling again replaces the items; a number no item has selects none.
  EXPECT_EQ(shFillLineStyleCombo(combo_, 0), 6);
  EXPECT_EQ(SelectedData(), 0);
  EXPECT_EQ(shFillLineStyleCombo(combo_, 9), 6);
  EXPECT_EQ(SelectedData(), -1);

  // Styles and items, both ways: whatever is not one of the five styles is none.
  const struct {
    std::int32_t style;
    std::intptr_t item;
    std::int32_t back;
  } cases[] = {{0, 1, 0}, {4, 5, 4}, {5, 0, 5}, {88, 0, 5}, {-1, 0, 5}};
  // The way back is not an exact inverse: style 88 becomes item 0 and returns as 5, the one number
  // used for no line. Only styles 0 to 5 can survive the round trip.
  for (const auto& c : cases) {
    EXPECT_EQ(bgrLineStyleItem(c.style), c.item) << c.style;
    EXPECT_EQ(bgrLineStyleOfItem(c.item), c.back) << c.style;
  }
  EXPECT_EQ(bgrLineStyleOfItem(6), 5);
}

TEST_F(PageLists, ColourListsCarryTheirWordsAndOnlyTheBackgroundOffersTransparent) {
  EXPECT_EQ(shColorComboFill(combo_, 0x0000FF, false), 21);
  const auto text = Items();
  ASSERT_EQ(text.size(), 21u);
  EXPECT_EQ(text[0], (std::pair<std::u16string, std::intptr_t>{u"Black", 0x000000}));
  EXPECT_EQ(text[2], (std::pair<std::u16string, std::intptr_t>{u"Red", 0x0000FF}));
  EXPECT_EQ(text[15], (std::pair<std::u16string, std::intptr_t>{u"Gray", 0x808080}));
  EXPECT_EQ(text[16], (std::pair<std::u16string, std::intptr_t>{u"Window Text", 0x02000000}));
  // On a 64-bit build this word must come back from the item data without sign extension, since
  // its top bit is set and the number compared here is positive.
  EXPECT_EQ(text[20], (std::pair<std::u16string, std::intptr_t>{u"Desktop", 0x80000000}));
  EXPECT_EQ(SelectedData(), 0x0000FF);
  // The sixteen basic colours are all different plain colours.
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(text[i].second & 0xFF000000, 0) << i;
    for (int j = 0; j < i; ++j) EXPECT_NE(text[i].second, text[j].second) << i << " " << j;
  }

  EXPECT_EQ(shColorComboFill(combo_, 0x20000000, true), 22);
  EXPECT_EQ(Items().back(), (std::pair<std::u16string, std::intptr_t>{u"Transparent", 0x20000000}));
  EXPECT_EQ(SelectedData(), 0x20000000);
  // The result is the index, not the word: the basic colours fill 0 to 15 and Window Text is 16,
  // so this is the second system colour. An unknown word gives -1 and also clears the selection.
  EXPECT_EQ(shColorComboSelect(combo_, 0x40000000), 17);
  EXPECT_EQ(SelectedData(), 0x40000000);
  EXPECT_EQ(shColorComboSelect(combo_, 0x123456), -1);
  EXPECT_EQ(SelectedData(), -1);
}

TEST_F(PageLists, FontListOffersTheInstalledFacesAndSizesEightToSeventyTwo) {
  const auto list = shFontListCreate(6, 13);
  ASSERT_FALSE(list->Faces().empty());
  EXPECT_EQ(shFontListFillCombo(*list, combo_), static_cast<int>(list->Faces().size()));
  // The lookup ignores case but returns the name as installed; a face that is not installed gives
  // an empty string.
  EXPECT_EQ(shFontListCheckFace(*list, u"liberation sans"), u"Liberation Sans");
  EXPECT_EQ(shFontListCheckFace(*list, u"No Such Face Here"), u"");
  EXPECT_GE(shFontListMeasureItem(*list), 13);

  EXPECT_EQ(shFontListFillSizes(combo_), 16);
  // The first item being 8 also shows that the face names filled in before were replaced.
  const auto sizes = Items();
  EXPECT_EQ(sizes.front(), (std::pair<std::u16string, std::intptr_t>{u"8", 8}));
  EXPECT_EQ(sizes.back(), (std::pair<std::u16string, std::intptr_t>{u"72", 72}));
  for (std::size_t i = 1; i < sizes.size(); ++i) EXPECT_LT(sizes[i - 1].second, sizes[i].second);
}

TEST_F(PageLists, OwnerDrawnItemsShowTheirStyleColourAndFace) {
  auto dc = platform::DeviceContext::CreateRaster(160, 6 * 18);
  for (int style = 0; style <= 5; ++style) {
    shDrawLineStyleItem(*dc, {0, style * 18, 80, style * 18 + 18}, style, style == 2);
  }
  // Solid (item 1) is a line without gaps across the middle; dash (item 2) is drawn on the highlight.
  int solid = 0;
  // Item 1 covers rows 18 to 35, with its middle at 27. The 76 pixels from x = 2 to 77 must all be
  // black; two pixels at each end of the 80 are left unchecked.
  for (int x = 2; x < 78; ++x) solid += dc->GetPixel({x, 18 + 9}) == 0x000000 ? 1 : 0;
  EXPECT_EQ(solid, 76);
  EXPECT_NE(dc->GetPixel({1, 36 + 1}), 0xFFFFFF);
  shColorComboDrawItem(*dc, {80, 0, 160, 18}, 0x0000FF, u"Red", false);
  shColorComboDrawItem(*dc, {80, 18, 160, 36}, 0x20000000, u"Transparent", false);
  shFontListDrawItem(*dc, {80, 36, 160, 54}, u"Liberation Serif", false);
  EXPECT_EQ(dc->GetPixel({85, 9}), 0x0000FF);
  EXPECT_TRUE(dc->WritePng(SnapshotPath("graph_page_list_items")));
}

TEST_F(PageLists, SeventeenTypeIconsAreDistinctMiniaturesInOneImageList) {
  EXPECT_EQ(bgrDrawTypeIcon(1879), nullptr);
  EXPECT_EQ(bgrDrawTypeIcon(1897), nullptr);
  // Each icon sits in a cell of 34 with a margin of one pixel, so neighbours do not touch.
  auto sheet = platform::DeviceContext::CreateRaster(kTypeIconCount * 34, 34);
  const auto list = bgrTypeImageList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Count(), kTypeIconCount);
  EXPECT_EQ(list->Width(), 32);
  EXPECT_EQ(list->Height(), 32);
  std::vector<std::vector<std::uint32_t>> seen;
  for (int i = 0; i < kTypeIconCount; ++i) {
    const auto icon = bgrDrawTypeIcon(kFirstTypeIconId + i);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->DeviceSize(), (platform::Size{32, 32}));
    const auto pixels = icon->Pixels();
    // Each icon is compared with those before it, which covers every pair once.
    for (const auto& other : seen) EXPECT_NE(pixels, other) << "icon " << kFirstTypeIconId + i;
    seen.push_back(pixels);
    EXPECT_TRUE(list->Draw(i, *sheet, {i * 34 + 1, 1}, false));
  }
  // The clear pixels stay as the sheet was.
  EXPECT_EQ(sheet->GetPixel({31, 1}), 0xFFFFFF);
  EXPECT_FALSE(list->Draw(kTypeIconCount, *sheet, {0, 0}, false));
  // The list does not grow past the seventeen.
  EXPECT_EQ(shImageListAddIcon(*list, *bgrDrawTypeIcon(kFirstTypeIconId)), -1);
  // Written three times as large, to be looked at.
  const platform::Size size = sheet->DeviceSize();
  auto large = platform::DeviceContext::CreateRaster(size.cx * 3, size.cy * 3);
  large->StretchBlt({0, 0, size.cx * 3, size.cy * 3}, *sheet, {0, 0, size.cx, size.cy});
  EXPECT_TRUE(large->WritePng(SnapshotPath("graph_type_icons")));
}

TEST_F(PageLists, HelpGoesToTheViewerElseALibraryLoadBox) {
  // The viewer installed below is a lambda without captures, so it records into static data. That
  // data survives a repeated run in the same process, hence the clear before use.
  static std::vector<std::int32_t> asked;
  asked.clear();
  std::vector<std::u16string> boxes;
  platform::SetMessageSink([&](const platform::MessageBoxRequest& request) {
    boxes.push_back(std::u16string(request.caption) + u": " + std::u16string(request.text));
    EXPECT_FALSE(request.owner);
    return platform::IDOK;
  });
  // Installing null removes the viewer and returns the one before, which is put back at the end so
  // that later tests find it.
  const RPHelpViewerFunc before = rpInstallHelpViewer(nullptr);
  EXPECT_FALSE(bgrShowPageHelp(parent, kAxisPageHelpTopic));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].starts_with(u"Library Load: Error loading library: "))
      << std::string(boxes[0].begin(), boxes[0].end());

  rpInstallHelpViewer([](RPHwnd, const RPChar*, int32_t kind, int32_t context, const RPChar*) -> int32_t {
    EXPECT_EQ(kind, RP_HELP_CONTEXT);
    asked.push_back(context);
    return 1;
  });
  for (const int topic : {kGraphPageHelpTopic, kAxisPageHelpTopic, kTextPageHelpTopic}) {
    EXPECT_TRUE(bgrShowPageHelp(parent, topic));
  }
  rpInstallHelpViewer(before);
  // The message sink refers to the local boxes, so it has to be removed before that vector goes.
  platform::SetMessageSink(nullptr);
  EXPECT_EQ(asked, (std::vector<std::int32_t>{171, 174, 312}));
  // There is still one box: with a viewer installed, no message is shown.
  EXPECT_EQ(boxes.size(), 1u);
}

}  // namespace
}  // namespace rp::testing
