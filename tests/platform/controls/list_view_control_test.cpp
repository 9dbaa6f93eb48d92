// The icon list view with an image list, driven by clicks and keys.

#include "platform/controls/list_view_control.h"

#include <string>
#include <vector>

#include "control_test_fixture.h"
#include "platform/controls/image_list.h"

namespace rp::platform::testing {
namespace {

// Drives an icon list view of five items with clicks, arrow keys and messages, then checks the
// selection and the notices its parent gets. The fixture builds the image list first, since the
// view is handed a raw pointer to it, and its hook on the parent's messages turns LVN_ITEMCHANGED
// notices into a log. Tests compare that log by value and in order, so it is cleared before a
// stage whose exact notices count. A second test uses the image list without a view, drawing into
// a raster and reading pixels back.
struct Change {
  int item = -1;
  unsigned oldState = 0;
  unsigned newState = 0;
  friend bool operator==(const Change&, const Change&) = default;
};

class ListViews : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    images_ = ImageList::Create(32, 32);
    // Each picture a square of its own colour on a magenta see-through ground.
    for (const Colour colour : {0x0000C0u, 0x00A000u, 0xC00000u, 0x008080u, 0x800080u}) {
      const auto picture = DeviceContext::CreateRaster(32, 32);
      picture->FillSolidRect({0, 0, 32, 32}, 0xFF00FF);
      // The square stops 6 pixels short of each edge, so a pixel near the corner tests the mask
      // and one near the middle tests the colour.
      picture->FillSolidRect({6, 6, 26, 26}, colour);
      images_->Add(*picture, 0xFF00FF);
    }
    onMessage_ = [this](Hwnd, unsigned m, WParam, LParam l, LResult& answer) {
      if (m != WM_NOTIFY) {
        return false;
      }
      const auto* notify = reinterpret_cast<const NMLISTVIEW*>(l);
      if (notify->hdr.code == LVN_ITEMCHANGED) {
        EXPECT_EQ(notify->uChanged, LVIF_STATE);
        changes_.push_back({notify->iItem, notify->uOldState, notify->uNewState});
      }
      answer = 0;
      return true;
    };
  }
  Hwnd MakeView(std::uint32_t style = LVS_ICON | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_AUTOARRANGE | WS_BORDER |
                                      WS_VSCROLL) {
    const Hwnd view = MakeControl(kListViewClassName, style, {10, 10, 250, 150});
    EXPECT_EQ(SendMessage(view, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LParam>(images_.get())), 0);
    const char16_t* names[] = {u"Area", u"Bar", u"Column", u"Stacked Column", u"Line"};
    for (int i = 0; i < 5; ++i) {
      std::u16string text = names[i];
      // The item's number is also its picture's number, so item 3 shows picture 3. Only item 1
      // starts selected, and none starts with the focus.
      LVITEM item{
          LVIF_TEXT | LVIF_IMAGE | LVIF_STATE, i, 0, i == 1 ? LVIS_SELECTED : 0u, LVIS_SELECTED, text.data(), 0, i};
      EXPECT_EQ(SendMessage(view, LVM_INSERTITEMW, 0, reinterpret_cast<LParam>(&item)), i);
    }
    return view;
  }
  int Selected(Hwnd view) {
    // Starting from -1 makes the search include item 0; an answer of -1 means that nothing is
    // selected.
    return static_cast<int>(SendMessage(view, LVM_GETNEXTITEM, static_cast<WParam>(-1), LVNI_SELECTED));
  }

  std::unique_ptr<ImageList> images_;
  std::vector<Change> changes_;
};

TEST_F(ListViews, ClicksAndArrowsMoveTheSingleSelectionAndTellTheParent) {
  const Hwnd view = MakeView();
  EXPECT_EQ(SendMessage(view, LVM_GETITEMCOUNT), 5);
  EXPECT_EQ(Selected(view), 1);
  EXPECT_TRUE(changes_.empty());  // inserting with a state tells nothing

  Rect cell;
  ASSERT_EQ(SendMessage(view, LVM_GETITEMRECT, 3, reinterpret_cast<LParam>(&cell)), 1);
  Click(view, {(cell.left + cell.right) / 2, cell.top + 20});
  EXPECT_EQ(Selected(view), 3);
  EXPECT_EQ(GetFocus(), view);
  // The old item loses its selection before the new one gains it. Item 1 had no focus to lose,
  // while the click gives item 3 both states in a single notice.
  EXPECT_EQ(changes_, (std::vector<Change>{{1, LVIS_SELECTED, 0}, {3, 0, LVIS_SELECTED | LVIS_FOCUSED}}));
  Snapshot(host_, "list-view-icons");

  // The rows are 0 1, 2 3 and 4, so the keys lead from 3 left to 2, up to 0 and with End to 4.
  changes_.clear();
  Key(VK_LEFT);
  EXPECT_EQ(Selected(view), 2);
  Key(VK_UP);  // a row up: two cells a row in this width
  EXPECT_EQ(Selected(view), 0);
  Key(VK_END);
  EXPECT_EQ(Selected(view), 4);
  EXPECT_EQ(SendMessage(view, LVM_GETNEXTITEM, static_cast<WParam>(-1), LVNI_FOCUSED), 4);
  ASSERT_GE(changes_.size(), 4u);
  EXPECT_EQ(changes_.back(), (Change{4, 0, LVIS_SELECTED | LVIS_FOCUSED}));

  // A click beside the items keeps the selection; LVM_SETITEMSTATE moves it and tells the parent too.
  Click(view, {225, 125});
  EXPECT_EQ(Selected(view), 4);
  changes_.clear();
  LVITEM state{LVIF_STATE, 0, 0, LVIS_SELECTED, LVIS_SELECTED};
  EXPECT_EQ(SendMessage(view, LVM_SETITEMSTATE, 0, reinterpret_cast<LParam>(&state)), 1);
  EXPECT_EQ(Selected(view), 0);
  // The message sets just the selected bit, so the focus stays behind on item 4 while item 0 is
  // selected without it.
  EXPECT_EQ(changes_, (std::vector<Change>{{4, LVIS_SELECTED | LVIS_FOCUSED, LVIS_FOCUSED}, {0, 0, LVIS_SELECTED}}));
  EXPECT_EQ(SendMessage(view, LVM_SETITEMSTATE, 9, reinterpret_cast<LParam>(&state)), 0);

  char16_t buffer[8];
  // Room for 8 characters includes the terminating zero, so 7 of "Stacked Column" fit.
  LVITEM read{LVIF_TEXT | LVIF_IMAGE, 3, 0, 0, 0, buffer, 8};
  ASSERT_EQ(SendMessage(view, LVM_GETITEMW, 0, reinterpret_cast<LParam>(&read)), 1);
  EXPECT_EQ(std::u16string(buffer), u"Stacked");  // cut to the buffer
  EXPECT_EQ(read.iImage, 3);
}

TEST_F(ListViews, ImageListsKeepTheirPicturesAndDrawThemThroughTheMask) {
  EXPECT_EQ(ImageList::Create(0, 32), nullptr);
  EXPECT_EQ(images_->Count(), 5);
  EXPECT_EQ(images_->Add(*DeviceContext::CreateRaster(16, 16), kNoColour), -1);  // too small
  const auto target = DeviceContext::CreateRaster(40, 40);
  target->FillSolidRect({0, 0, 40, 40}, 0x123456);
  // Drawn at {4, 4}, the target's pixel {5, 5} is the picture's {1, 1}, on the ground, and {20,
  // 20} is its {16, 16}, inside the square.
  ASSERT_TRUE(images_->Draw(2, *target, {4, 4}, false));
  EXPECT_EQ(target->GetPixel({5, 5}), 0x123456u);  // the see-through ground
  EXPECT_EQ(target->GetPixel({20, 20}), 0xC00000u);
  ASSERT_TRUE(images_->Draw(2, *target, {4, 4}, true));
  EXPECT_NE(target->GetPixel({20, 20}), target->GetPixel({21, 20}));  // shaded every other pixel
  EXPECT_EQ(target->GetPixel({5, 5}), 0x123456u);
  // Five pictures have the indexes 0 to 4, so 5 is the first one refused.
  EXPECT_FALSE(images_->Draw(5, *target, {0, 0}, false));
}

}  // namespace
}  // namespace rp::platform::testing
