/*
 * Checks the pixels a control produces through three routes: a print message into a raster the
 * test owns, a paint into its window, and a paint that interrupts a running print job. The fixture
 * compiles one coloured definition, hands the instance to the engine and keeps a raw pointer, so
 * tests can change settings and read the view behind the window. The last test works through
 * globals, because its event callback is a plain function that can capture nothing; they have to
 * be set before the job starts.
 */
#include <gtest/gtest.h>

#include "engine/api/engine_fixture.h"
#include "engine/control/recordpane_ctrl.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/paint/print_document.h"
#include "platform/draw/device_context.h"
#include "platform/window/paint.h"
#include "runtime/files/temp_file.h"
#include "runtime/files/text_encoding.h"
#include "support/compile_fixture.h"

namespace rp::testing {
namespace {

// Colours are numbers with red in the low byte: 255 is red, 65280 (0x00FF00) green and 16777215
// (0xFFFFFF) white. There is no data, so the area between header and footer shows the plain
// background.
constexpr std::string_view kColoured = R"(release 11.5;
recordpane(units=1 color=16777215)
header(height=20 color="255")
detail(height=18)
footer(height=10 color="65280")
table(column=(type=long name=a dbname="a"))
)";

class ControlPaint : public EngineFixture {
 protected:
  // The raw pointer is taken before the instance is moved into AdoptInstance, because the unique
  // owner in `compiled` is empty afterwards. The returned handle goes into the fixture's list.
  platform::Hwnd Control(int width, int height) {
    Compiled compiled = Compile(kColoured);
    EXPECT_TRUE(compiled.instance) << compiled.error;
    instance = compiled.instance.get();
    handles.push_back(AdoptInstance(std::move(compiled.instance)));
    RPCreateWindowArgs args;
    args.style = platform::WS_CHILD | platform::WS_VISIBLE;
    args.width = width;
    args.height = height;
    args.parent = parent;
    args.id = 7;
    return rpCreateControlWindow(*instance, args);
  }
  RPInstance* instance = nullptr;
};

// At a height of 1100 the 10 pixel footer covers y 1090 to 1099, so y 1095 lies inside it, while
// (600, 500) lies between the bands.
TEST_F(ControlPaint, PrintMessagesPaintTheWholeClientArea) {
  const platform::Hwnd control = Control(1300, 1100);
  ASSERT_TRUE(control);
  for (const unsigned message : {platform::WM_PRINTCLIENT, platform::WM_PRINT}) {
    auto dc = platform::DeviceContext::CreateRaster(1300, 1100);
    platform::SendMessage(control, message, reinterpret_cast<platform::WParam>(dc.get()), 0);
    // Header band red across the whole width, beyond 1024; the footer green at the bottom, below 1024.
    EXPECT_EQ(dc->GetPixel({1200, 5}), platform::Rgb(255, 0, 0)) << message;
    EXPECT_EQ(dc->GetPixel({5, 1095}), platform::Rgb(0, 255, 0)) << message;
    EXPECT_EQ(dc->GetPixel({600, 500}), platform::Rgb(255, 255, 255)) << message;
  }
}

// The setting is changed directly on the instance and each paint has to pick up its current value,
// with no other call in between.
TEST_F(ControlPaint, TheBackgroundPictureFillsTheClientArea) {
  const auto dir = runtime::TempDirectory::Create();
  ASSERT_TRUE(dir);
  auto blue = platform::DeviceContext::CreateRaster(4, 4);
  // The picture is only 4 by 4, so blue at (150, 100) shows that it was spread over the area and
  // not just drawn once in a corner.
  blue->FillSolidRect({0, 0, 4, 4}, platform::Rgb(0, 0, 255));
  const std::string path = dir->Path() + "/blue.png";
  ASSERT_TRUE(blue->WritePng(path));
  const platform::Hwnd control = Control(300, 200);
  ASSERT_TRUE(control);
  // Each call paints into a fresh raster, so a pixel from an earlier picture can't pass for the
  // present one.
  const auto paint = [&] {
    auto dc = platform::DeviceContext::CreateRaster(300, 200);
    platform::SendMessage(control, platform::WM_PRINTCLIENT, reinterpret_cast<platform::WParam>(dc.get()), 0);
    return dc->GetPixel({150, 100});
  };
  instance->backgroundSettings.pictureFile = runtime::Utf8ToUtf16(path);
  EXPECT_EQ(paint(), platform::Rgb(0, 0, 255));  // between the bands the picture shows
  instance->backgroundSettings.pictureFile = u"/nowhere/missing.png";
  EXPECT_EQ(paint(), platform::Rgb(255, 255, 255));  // a picture that does not load leaves the colour
  // One that could not be loaded is tried again at the next paint.
  const std::string late = dir->Path() + "/late.png";
  instance->backgroundSettings.pictureFile = runtime::Utf8ToUtf16(late);
  EXPECT_EQ(paint(), platform::Rgb(255, 255, 255));
  // The setting still holds the same path and only the file is new, so a remembered failure would
  // keep the area white here.
  ASSERT_TRUE(blue->WritePng(late));
  EXPECT_EQ(paint(), platform::Rgb(0, 0, 255));
}

TEST_F(ControlPaint, WmPaintRendersIntoTheWindowAndValidatesIt) {
  const platform::Hwnd control = Control(200, 100);
  ASSERT_TRUE(control);
  platform::ShowWindow(parent, platform::SW_SHOW);
  platform::InvalidateRect(control, nullptr, true);
  // UpdateWindow delivers the paint message directly, without a message loop, so the result can be
  // checked on the next lines.
  platform::UpdateWindow(control);
  platform::Rect stale;
  EXPECT_FALSE(platform::GetUpdateRect(control, stale)) << "the paint took the update region";
  // The child's pixels are read from the parent's buffer, using the control's own coordinates.
  platform::DeviceContext* buffer = platform::BackBuffer(parent);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(buffer->GetPixel({100, 5}), platform::Rgb(255, 0, 0));
  EXPECT_EQ(buffer->GetPixel({100, 95}), platform::Rgb(0, 255, 0));
}

RPInstance* g_printing = nullptr;
// The starting values can't satisfy the test: if the page event never came, -1 would fail the
// check for more than 100, and a header colour of 0 is black, not red.
std::int32_t g_pageHeightBefore = -1, g_pageHeightAfter = -1;
platform::Colour g_headerShown = 0;

// Repaints the window while the job prepares page 1.
void PaintDuringThePage(std::uint64_t, unsigned, std::uintptr_t wParam, std::intptr_t, void*, std::uintptr_t) {
  // The high word of wParam carries the event code. A null g_printing turns the callback off
  // outside the job.
  if (static_cast<int>(wParam >> 16) != 2324 || g_printing == nullptr) return;
  // While a page is being prepared the view holds the job's layout, so its height is read on both
  // sides of the nested paint to show whether the paint disturbed it.
  g_pageHeightBefore = g_printing->view.clientHeight;
  platform::InvalidateRect(g_printing->window, nullptr, true);
  platform::UpdateWindow(g_printing->window);
  g_pageHeightAfter = g_printing->view.clientHeight;
  if (platform::DeviceContext* buffer = platform::BackBuffer(platform::GetParent(g_printing->window)))
    g_headerShown = buffer->GetPixel({100, 5});
}

TEST_F(ControlPaint, APaintWhileAJobPrintsShowsTheWindowAsItWasAndLeavesTheJobsPageAlone) {
  const platform::Hwnd control = Control(200, 100);
  ASSERT_TRUE(control);
  platform::ShowWindow(parent, platform::SW_SHOW);
  // The window is painted once before the job, which gives it the picture that the nested paint
  // must show again.
  platform::UpdateWindow(control);
  instance->events.callback = &PaintDuringThePage;
  instance->events.noParentNotification = true;
  g_printing = instance;
  const auto dir = runtime::TempDirectory::Create();
  ASSERT_TRUE(dir);
  ASSERT_EQ(rpPrintToPdf(*instance, dir->Path() + "/job.pdf"), 1);
  // Switched off as soon as the job returns, so later events don't reach the instance through the
  // global.
  g_printing = nullptr;
  EXPECT_GT(g_pageHeightBefore, 100) << "the job lays out a page taller than the window";
  EXPECT_EQ(g_pageHeightAfter, g_pageHeightBefore) << "the paint left the job's page as it was";
  EXPECT_EQ(g_headerShown, platform::Rgb(255, 0, 0)) << "the window shows its picture from before the job";
  EXPECT_EQ(instance->view.clientHeight, 100) << "the window's own area after the job";
}

}  // namespace
}  // namespace rp::testing
