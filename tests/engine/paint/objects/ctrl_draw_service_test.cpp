/*
 * Covers the service that draws controls in the themed look: when it is created, the rectangles
 * and parts it yields, and its effect on a whole paint. The fixture switches the look on or off
 * through a settings file named by an environment variable. The last test compiles a definition,
 * fills its buffer and paints it twice, to a plain raster and then with its own resolution.
 */
#include "engine/paint/objects/ctrl_draw_service.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/paint/paint_service.h"
#include "engine/paint/row_placement.h"
#include "engine/paint/screen_renderer.h"
#include "runtime/files/atomic_file.h"
#include "runtime/files/temp_file.h"
#include "runtime/settings/settings.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

using platform::Rect;

class CtrlDrawService : public ::testing::Test {
 protected:
  // The variable goes first and the reload second; the other way round, the settings of this test
  // would stay loaded for the next one.
  void TearDown() override {
    ::unsetenv(runtime::kSettingsFileVariable);
    runtime::ReloadSettings();
  }
  // The reload comes last because it has to find both the new file and the variable that points to
  // it. Tests call this before they create the service or the renderer.
  void VisualStyles(std::string_view value) {
    ASSERT_TRUE(runtime::WriteFileAtomically(path_, "[Record Pane]\nVisualStyles=" + std::string(value) + "\n"));
    ::setenv(runtime::kSettingsFileVariable, path_.c_str(), 1);
    runtime::ReloadSettings();
  }
  std::optional<runtime::TempDirectory> dir_ = runtime::TempDirectory::Create();
  // Built from dir_, so it must stay declared after it: members are initialised in order of
  // declaration.
  std::string path_ = dir_->Path() + "/settings.ini";
};

TEST_F(CtrlDrawService, MadeOnlyWhenTheSettingAsks) {
  VisualStyles("no");
  EXPECT_EQ(RPCtrlDrawService::Create({}), nullptr);
  VisualStyles("yes");
  auto service = RPCtrlDrawService::Create({});
  ASSERT_NE(service, nullptr);
  EXPECT_TRUE(service->IsComplete());
  // A row and item of -1 mean that nothing is hot yet.
  EXPECT_EQ(service->hotRow, -1);
  EXPECT_EQ(service->hotItem, -1);
  service->OnThemeMessage(kThemeChangedMessage, 0, 0);
  EXPECT_TRUE(service->IsComplete());
}

TEST_F(CtrlDrawService, ContentRectanglesAndPartStates) {
  // Constructed directly, without Create(), so this test does not depend on the setting.
  RPCtrlDrawService service({});
  auto dc = platform::DeviceContext::CreateRaster(100, 40);
  const Rect button{0, 0, 80, 24};
  // The push button's content is inset by 3 pixels on each side, the edit's by 1, and the group
  // box's not at all.
  EXPECT_EQ(service.GetPushButtonContentRect(*dc, 1, button), (Rect{3, 3, 77, 21}));
  EXPECT_EQ(service.GetGroupBoxContentRect(*dc, 1, button), button);
  EXPECT_EQ(service.GetEditContentRect(*dc, 1, button), (Rect{1, 1, 79, 23}));
  EXPECT_EQ(service.GetCheckBoxSize(*dc, 1), (platform::Size{13, 13}));
  // The hot and pressed faces differ from the normal one; a checked box shows its mark, an unchecked one does not.
  std::vector<platform::Colour> faces;
  for (const int state : {1, 2, 3, 4}) {
    service.DrawPushButton(*dc, state, button);
    // The middle of the 80 by 24 button. State n ends up at index n - 1.
    faces.push_back(dc->GetPixel({40, 12}));
  }
  EXPECT_NE(faces[0], faces[1]);
  EXPECT_NE(faces[1], faces[2]);
  EXPECT_NE(faces[0], faces[3]);
  service.DrawCheckBoxPart(*dc, theme_state::kCheckUncheckedNormal, {84, 0, 97, 13});
  EXPECT_EQ(dc->GetPixel({89, 7}), platform::Rgb(255, 255, 255));
  service.DrawCheckBoxPart(*dc, theme_state::kCheckMixedNormal, {84, 0, 97, 13});
  // Drawn over the unchecked box in the same place, so a change at its centre comes from the mixed
  // mark.
  EXPECT_NE(dc->GetPixel({90, 6}), platform::Rgb(255, 255, 255));
  service.DrawRadioButtonPart(*dc, theme_state::kRadioCheckedNormal, {84, 20, 97, 33});
  EXPECT_NE(dc->GetPixel({90, 26}), platform::Rgb(255, 255, 255));
  EXPECT_TRUE(service.GetGroupBoxTextColor(1).has_value());
}

TEST_F(CtrlDrawService, ThemedColumnsDrawTheEditFrameOfTheirState) {
  VisualStyles("yes");
  auto compiled = testing::Compile(R"(release 11.5;
recordpane(units=1 color=16777215)
detail(height=24)
table(column=(type=char(10) name=a dbname="a") column=(type=char(10) name=b dbname="b"))
column(name=a band=detail id=1 x="10" y="2" width="80" height="18" border="5" font.face="Liberation Sans" font.height="-10")
column(name=b band=detail id=2 x="110" y="2" width="80" height="18" border="5" protect="1" font.face="Liberation Sans" font.height="-10")
)");
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPInstance& instance = *compiled.instance;
  // The buffers must exist before items are stored. Rows count from 0 here and columns from 1.
  rpMakeBuffers(*instance.table);
  instance.table->primary->StoreItemAt(0, 1, TextRef(u"x"));
  instance.table->primary->StoreItemAt(0, 2, TextRef(u"y"));
  rpEnsureScreenRenderer(instance);
  // Ends the test early if the setting did not reach the renderer, since the frame colours below
  // depend on the theme painter.
  ASSERT_NE(rpRenderer(instance)->ThemePainter(), nullptr);
  instance.presentation->EnsureHelperObjects();
  instance.presentation->PaintService()->SetClientSize(200, 30);
  // Runs after the client size is set and the items are stored, because it places the rows that
  // the paint then draws.
  rpPaintUpdateVisibleRows(instance);
  auto dc = platform::DeviceContext::CreateRaster(200, 30);
  RPPaintContext context;
  context.dc = dc.get();
  ASSERT_EQ(instance.presentation->PaintWithContext(context), 1);
  // The frame lies one pixel outside the column, in the normal edge colour, or the read-only one when protected;
  // the content keeps the column's own background.
  EXPECT_EQ(dc->GetPixel({9, 10}), platform::Rgb(122, 122, 122));
  EXPECT_EQ(dc->GetPixel({109, 10}), platform::Rgb(204, 204, 204));
  // Inside the second column, which spans 110 to 190, but far to the right of its one-letter text.
  EXPECT_EQ(dc->GetPixel({185, 10}), platform::Rgb(255, 255, 255));
  // Painting off-screen (no clip regions), the frame's clip exclusion must not outlive it: the text is drawn.
  instance.state2.Set(State2::OwnResolution);
  auto offscreen = platform::DeviceContext::CreateRaster(200, 30);
  RPPaintContext second;
  second.dc = offscreen.get();
  ASSERT_EQ(instance.presentation->PaintWithContext(second), 1);
  int ink = 0;
  // The scan keeps inside the first column, 10 to 90, so the frame around it is not counted and
  // any pixel that is not white belongs to the text.
  for (int x = 12; x < 88; ++x) {
    for (int y = 4; y < 19; ++y) {
      ink += offscreen->GetPixel({x, y}) != platform::Rgb(255, 255, 255) ? 1 : 0;
    }
  }
  EXPECT_GT(ink, 0);
}

}  // namespace
}  // namespace rp
