// Moving and resizing objects with the mouse through the control's messages: an object without a name is written
// back like a named one.

#include <gtest/gtest.h>

#include "engine/api/engine_fixture.h"
#include "engine/core/instance.h"
#include "engine/gobs/object_record.h"
#include "engine/layout/object_geometry.h"
#include "platform/window/messages.h"
#include "platform/window/paint.h"
#include "platform/window/window_system.h"
#include "recordpane/messages.h"
#include "support/compile_fixture.h"

namespace rp::testing {
namespace {

// An unnamed resizeable rectangle in a 30 pixel header (x 300 to 340, y 2 to 22) over one row.
constexpr std::string_view kDefinition = R"(release 11.5;
recordpane(units=1)
header(height=30)
detail(height=20)
table(column=(type=long name=a dbname="a"))
rectangle(band=header x="300" y="2" width="40" height="20" moveable=1 resizeable=1)
column(band=detail id=1 x="0" y="0" height="20" width="100" name=a)
)";

class ObjectDrag : public EngineFixture {};

TEST_F(ObjectDrag, AnUnnamedObjectIsResizedAndNamed) {
  Compiled compiled = Compile(kDefinition);
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPInstance& instance = *compiled.instance;
  handles.push_back(AdoptInstance(std::move(compiled.instance)));
  platform::ShowWindow(parent, platform::SW_SHOW);
  const platform::Hwnd control = NewControl(instance, platform::WS_CHILD | platform::WS_VISIBLE);
  ASSERT_TRUE(control);
  platform::MoveWindow(control, 0, 0, 400, 200, false);
  platform::SendMessage(control, RPM_RECALC);
  platform::UpdateWindow(control);
  ASSERT_FALSE(instance.headers.empty());
  RPObjectRecord& box = *instance.headers.front()->objects.front();
  ASSERT_TRUE(box.name.empty());
  // The bottom-right corner, 10 right and 5 down.
  platform::SendMessage(control, platform::WM_MOUSEMOVE, 0, platform::MakeLParam(341, 23));
  platform::SendMessage(control, platform::WM_LBUTTONDOWN, 0, platform::MakeLParam(341, 23));
  platform::SendMessage(control, platform::WM_MOUSEMOVE, platform::MK_LBUTTON, platform::MakeLParam(346, 26));
  platform::SendMessage(control, platform::WM_MOUSEMOVE, platform::MK_LBUTTON, platform::MakeLParam(351, 28));
  platform::SendMessage(control, platform::WM_LBUTTONUP, 0, platform::MakeLParam(351, 28));
  EXPECT_FALSE(box.name.empty());
  EXPECT_EQ(rpGeometryValue(instance, box, GobGeometry::X), 300);
  EXPECT_EQ(rpGeometryValue(instance, box, GobGeometry::Width), 50);
  EXPECT_EQ(rpGeometryValue(instance, box, GobGeometry::Height), 25);
}

}  // namespace
}  // namespace rp::testing
