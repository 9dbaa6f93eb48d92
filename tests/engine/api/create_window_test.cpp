/*
 * Creates windows for instances of several styles and checks what creation leaves on both sides:
 * the window's styles, class and properties, and the instance's links, event mask and screen
 * metrics. Most tests take an instance from NewInstance, set its presentation style or state, and
 * pass it to NewControl, since creation reads those settings. The metrics test also compares
 * instances that were compiled or set up without a window. The switch for windowless objects is
 * shared by the instances, so the test that changes it puts it back.
 */
#include "engine/control/create_window.h"

#include "engine/api/engine_fixture.h"
#include "engine/control/engine_startup.h"
#include "engine/control/instance_lifecycle.h"
#include "engine/control/richtext/rich_text_window.h"
#include "engine/control/win_proc.h"
#include "platform/draw/device_context.h"
#include "platform/window/system_metrics.h"
#include "support/compile_fixture.h"

namespace rp::testing {
namespace {

using CreateWindow = EngineFixture;

// With the switch off, the windowless style alone gets no window, but adding right-to-left brings
// one back. rpSetDataStoreHWndBehavior returns the previous value: the first call gives 1, and the
// restoring call gives 0.
TEST_F(CreateWindow, AWindowlessObjectGetsAWindowOnlyWhileTheBehaviourIsOn) {
  const std::int32_t first = rpSetDataStoreHWndBehavior(0);
  EXPECT_EQ(first, 1) << "on from start-up";
  struct Case {
    std::uint32_t style;
    bool window;
  };
  for (const Case c : {Case{kStyleWindowless, false}, Case{kStyleWindowless | kStyleRightToLeft, true},
                       Case{platform::WS_CHILD, true}}) {
    RPInstance& instance = NewInstance();
    const platform::Hwnd made = NewControl(instance, c.style | platform::WS_CHILD);
    EXPECT_EQ(static_cast<bool>(made), c.window) << std::hex << c.style;
    if (!c.window) {
      EXPECT_TRUE(instance.style.Has(InstanceStyle::Windowless));
      // Events are enabled even when no window is made.
      EXPECT_EQ(instance.events.firstMask, 0xFFFFFFFFu);
    }
  }
  EXPECT_EQ(rpSetDataStoreHWndBehavior(first), 0);
  RPInstance& instance = NewInstance();
  EXPECT_TRUE(NewControl(instance, kStyleWindowless | platform::WS_CHILD));
}

TEST_F(CreateWindow, TheControlIsLinkedToItsInstance) {
  RPInstance& instance = NewInstance();
  // Cleared first, so the full mask seen later must come from the creation.
  instance.events.firstMask = 0;
  const platform::Hwnd control = NewControl(instance, platform::WS_CHILD | kStyleHScroll);
  ASSERT_TRUE(control);
  EXPECT_EQ(rpWindowInstance(control), &instance);
  EXPECT_EQ(instance.window, control);
  ASSERT_TRUE(instance.control);
  // The window's property holds the address of the control owned by the instance, so the two must
  // be the same object.
  EXPECT_EQ(platform::GetProp(control, kControlProperty), reinterpret_cast<std::intptr_t>(instance.control.get()));
  EXPECT_EQ(instance.events.firstMask, 0xFFFFFFFFu) << "every event enabled at creation";
  // The style asks for the bar; the window shows it only once there is something to scroll.
  EXPECT_NE(instance.style.Bits() & platform::WS_HSCROLL, 0u);
  EXPECT_EQ(platform::GetWindowLongPtr(control, platform::GWL_STYLE) & platform::WS_HSCROLL, 0);
  EXPECT_EQ(platform::GetClientRect(control).right, 200) << "the requested size after the nudge";
  EXPECT_FALSE(NewControl(instance)) << "one window per instance";
}

// The requested vertical bar is missing from the window's own style, yet rpRichTextWindowStyle
// reports it, so reading the style directly would lose it.
TEST_F(CreateWindow, TheRichTextStyleGetsItsDocumentWindowQuietOrNot) {
  RPInstance& instance = NewInstance();
  instance.presentationStyle = PresentationStyle::RichText;
  const platform::Hwnd window = NewControl(instance, platform::WS_CHILD | platform::WS_VSCROLL);
  ASSERT_TRUE(window);
  EXPECT_EQ(platform::GetClassName(window), u"KFRTC115RP");
  EXPECT_EQ(instance.window, window);
  EXPECT_EQ(platform::GetWindowLongPtr(window, platform::GWL_STYLE) & platform::WS_VSCROLL, 0);
  // A window made in its place takes the document's bar back, and no other.
  EXPECT_EQ(rpRichTextWindowStyle(window) & (platform::WS_HSCROLL | platform::WS_VSCROLL), platform::WS_VSCROLL);
  // An instance with message boxes turned off must still get its window.
  RPInstance& quiet = NewInstance();
  quiet.presentationStyle = PresentationStyle::RichText;
  quiet.state2.Set(State2::NoMessageBoxes);
  EXPECT_TRUE(NewControl(quiet));
}

// The extended style is compared whole: a tree gets the mirrored layout and none of the three
// separate right-to-left flags, a grid gets those three without mirroring.
TEST_F(CreateWindow, RightToLeftUsesTheMirroredLayoutForTreeStyles) {
  struct Case {
    PresentationStyle style;
    std::uint32_t expected;
  };
  for (const Case c : {Case{PresentationStyle::Tree, platform::WS_EX_LAYOUTRTL},
                       Case{PresentationStyle::Grid,
                            platform::WS_EX_RIGHT | platform::WS_EX_RTLREADING | platform::WS_EX_LEFTSCROLLBAR}}) {
    RPInstance& instance = NewInstance();
    instance.presentationStyle = c.style;
    const platform::Hwnd control = NewControl(instance, platform::WS_CHILD | kStyleRightToLeft);
    ASSERT_TRUE(control);
    EXPECT_EQ(static_cast<std::uint32_t>(platform::GetWindowLongPtr(control, platform::GWL_EXSTYLE)), c.expected);
  }
}

// Three routes fill in the same metrics: compiling, creating a window, and the windowless set-up
// called directly.
TEST_F(CreateWindow, CompileWindowAndWindowlessObjectTakeTheSameScreenMetrics) {
  const platform::TextMetrics screen = platform::DeviceContext::CreateMeasure(platform::kScreenDpi)->GetTextMetrics();
  // Height and width must differ, or the checks below could not notice the two being swapped.
  ASSERT_GT(screen.height, screen.averageCharWidth);
  auto expect = [&](const RPInstance& instance, const char* what) {
    EXPECT_EQ(instance.screenCharHeight, screen.height) << what;
    EXPECT_EQ(instance.screenCharWidth, screen.averageCharWidth) << what;
    EXPECT_EQ(instance.resolution.screenDpiX, platform::kScreenDpi) << what;
    EXPECT_EQ(instance.resolution.printerDpiY, platform::kScreenDpi) << what;
  };
  for (const char* style : {"", "processing=1"}) {
    auto compiled = Compile(std::string("release 9;\nrecordpane(") + style +
                            ")\ntable(column=(type=long name=a dbname=\"t.a\"))\n");
    ASSERT_TRUE(compiled.instance) << compiled.error;
    expect(*compiled.instance, style);
  }
  RPInstance& windowed = NewInstance();
  ASSERT_TRUE(NewControl(windowed));
  expect(windowed, "window");
  RPInstance& windowless = NewInstance();
  rpSetUpWindowless(windowless);
  expect(windowless, "windowless");
}

// Case is ignored but the whole text must match: "True" counts, while "Y" and "yes " with its
// trailing space do not.
TEST_F(CreateWindow, SettingTextsAreTrueOnlyForTheirWords) {
  for (const auto* word : {u"YES", u"yes", u"1", u"true", u"True"}) {
    EXPECT_TRUE(SettingIsTrue(word));
  }
  for (const auto* word : {u"Y", u"no", u"0", u"", u"yes "}) {
    EXPECT_FALSE(SettingIsTrue(word));
  }
}

// The control and its two child classes double-click, repaint whole on a resize and erase with the window colour;
// the pop-up list also saves what it covers.
TEST_F(CreateWindow, TheEngineClassesAreRegisteredAsTheControlIs) {
  RPInstance& instance = NewInstance();
  ASSERT_TRUE(NewControl(instance));
  // The list's style differs from the other two by the single bit 0x0800, which is the saving of
  // what it covers.
  const std::pair<const char16_t*, std::uint32_t> cases[] = {
      {kControlClass, 0x400B}, {kStaticClass, 0x400B}, {kListBoxClass, 0x480B}};
  for (const auto& [name, style] : cases) {
    const auto info = platform::GetClassInfo(name);
    ASSERT_TRUE(info.has_value()) << A(name);
    EXPECT_EQ(info->style, style) << A(name);
    EXPECT_EQ(info->background, platform::kSystemColourFlag | 5) << A(name);
    EXPECT_EQ(info->cursor, platform::SystemCursor::Arrow) << A(name);
  }
}

}  // namespace
}  // namespace rp::testing
