/*
 * Sends modify requests to a live control window and checks their effect outside the definition:
 * the painted pixels, the window's timer and the dependency lists. Each test first calls Control,
 * which compiles the definition, hands the instance to the fixture and creates the window. Modify
 * relies on the instance pointer set there, so it can't be called earlier.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/api/engine_fixture.h"
#include "engine/control/recordpane_ctrl.h"
#include "engine/core/dependencies.h"
#include "engine/core/recordpane.h"
#include "platform/draw/device_context.h"
#include "platform/window/message_queue.h"
#include "platform/window/paint.h"
#include "runtime/files/temp_file.h"
#include "support/compile_fixture.h"

namespace rp::testing {
namespace {

constexpr std::string_view kPlain = R"(release 11.5;
recordpane(units=1 color=16777215 timer_interval=0)
header(height=20)
detail(height=18)
table(column=(type=long name=a dbname="a"))
compute(band=detail x="1" y="1" height="16" width="60" name=twice expression="a * 2")
)";

// A modify request changes what the control window shows and does, not only the definition.
class ModifyView : public EngineFixture {
 protected:
  platform::Hwnd Control() {
    Compiled compiled = Compile(kPlain);
    EXPECT_TRUE(compiled.instance) << compiled.error;
    // The plain pointer has to be taken before the next line moves ownership away, since
    // compiled.instance is empty afterwards.
    instance = compiled.instance.get();
    handles.push_back(AdoptInstance(std::move(compiled.instance)));
    RPCreateWindowArgs args;
    args.style = platform::WS_CHILD | platform::WS_VISIBLE;
    args.width = 300;
    args.height = 200;
    args.parent = parent;
    args.id = 7;
    return rpCreateControlWindow(*instance, args);
  }
  // An empty result means that the request was accepted; otherwise it is the error text, which a
  // failing assertion then prints.
  std::string Modify(const std::string& request) {
    auto error = instance->presentation->ModifyRequest(U(request));
    return error ? A(*error) : std::string();
  }
  RPInstance* instance = nullptr;
};

TEST_F(ModifyView, SettingThePictureFileAgainReadsTheFileAgain) {
  const auto dir = runtime::TempDirectory::Create();
  ASSERT_TRUE(dir);
  const std::string path = dir->Path() + "/late.png";
  const platform::Hwnd control = Control();
  ASSERT_TRUE(control);
  // Each call paints into a new raster, so no pixel is carried over from an earlier paint. The
  // point 150,100 is the middle of the 300 by 200 window, below the header and the single computed
  // field, where the background shows.
  const auto paint = [&] {
    auto dc = platform::DeviceContext::CreateRaster(300, 200);
    platform::SendMessage(control, platform::WM_PRINTCLIENT, reinterpret_cast<platform::WParam>(dc.get()), 0);
    return dc->GetPixel({150, 100});
  };
  const std::string request = "recordpane.picture.file=\"" + path + "\"";
  ASSERT_EQ(Modify(request), "");
  EXPECT_EQ(paint(), platform::Rgb(255, 255, 255));  // no file yet: the colour shows
  auto blue = platform::DeviceContext::CreateRaster(4, 4);
  blue->FillSolidRect({0, 0, 4, 4}, platform::Rgb(0, 0, 255));
  ASSERT_TRUE(blue->WritePng(path));
  // The request text is identical to the first one, so treating an unchanged file name as nothing
  // to do would leave the background white.
  ASSERT_EQ(Modify(request), "");
  EXPECT_EQ(paint(), platform::Rgb(0, 0, 255));
}

// KillTimer reports whether the timer existed and also removes it. Each successful check therefore
// clears the way for the next one, which can pass only if the request in between started a timer
// again.
TEST_F(ModifyView, ATimerIntervalStartsTheObjectTimer) {
  const platform::Hwnd control = Control();
  ASSERT_TRUE(control);
  EXPECT_FALSE(platform::KillTimer(control, kObjectTimerId)) << "no interval, no timer";
  ASSERT_EQ(Modify("recordpane.timer_interval=500"), "");
  EXPECT_TRUE(platform::KillTimer(control, kObjectTimerId));
  ASSERT_EQ(Modify("recordpane.timer_interval=0"), "");  // 0 stands for a minute
  EXPECT_TRUE(platform::KillTimer(control, kObjectTimerId));
}

TEST_F(ModifyView, AnObjectIsRedrawnWithTheColumnsItShowsUntilItIsDestroyed) {
  ASSERT_TRUE(Control());
  RPObjectRecord* twice = instance->presentation->LookupRecord(u"twice");
  ASSERT_NE(twice, nullptr);
  const auto registered = [&] {
    const RPDependencyLists& lists = rpDependencies(*instance);
    // The list at index 1 is the one checked for the field that reads column a, and the size test
    // keeps that access in range.
    if (lists.columns.size() < 2) return false;
    for (const RPDependency& entry : lists.columns[1]) {
      if (entry.object == twice) return true;
    }
    return false;
  };
  EXPECT_TRUE(registered());
  // The record is gone after this request, so twice may only be compared as an address, which is
  // all that registered does with it.
  ASSERT_EQ(Modify("destroy twice"), "");
  EXPECT_FALSE(registered());
}

}  // namespace
}  // namespace rp::testing
