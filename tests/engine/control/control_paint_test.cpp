#include <gtest/gtest.h>

#include "engine/api/engine_fixture.h"
#include "engine/control/recordpane_ctrl.h"
#include "engine/core/recordpane.h"
#include "platform/draw/device_context.h"
#include "platform/window/paint.h"
#include "support/compile_fixture.h"

namespace rp::testing {
namespace {

constexpr std::string_view kColoured = R"(release 11.5;
recordpane(units=1 color=16777215)
header(height=20 color="255")
detail(height=18)
footer(height=10 color="65280")
table(column=(type=long name=a dbname="a"))
)";

class ControlPaint : public EngineFixture {
 protected:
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

TEST_F(ControlPaint, WmPaintRendersIntoTheWindowAndValidatesIt) {
  const platform::Hwnd control = Control(200, 100);
  ASSERT_TRUE(control);
  platform::ShowWindow(parent, platform::SW_SHOW);
  platform::InvalidateRect(control, nullptr, true);
  platform::UpdateWindow(control);
  platform::Rect stale;
  EXPECT_FALSE(platform::GetUpdateRect(control, stale)) << "the paint took the update region";
  platform::DeviceContext* buffer = platform::BackBuffer(parent);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(buffer->GetPixel({100, 5}), platform::Rgb(255, 0, 0));
  EXPECT_EQ(buffer->GetPixel({100, 95}), platform::Rgb(0, 255, 0));
}

}  // namespace
}  // namespace rp::testing
