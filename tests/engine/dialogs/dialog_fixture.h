#pragma once
// A control of a compiled definition with rows, and a script of steps that run inside a built-in dialog's modal
// loop: each step runs when the queue has worked off the input and the painting of the step before it, with the
// dialog that is active then. Prompts are on; message boxes are recorded (also while a dialog runs) and answered with
// OK.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/control/shown_control_fixture.h"
#include "engine/core/instance.h"
#include "engine/data/item_operations.h"
#include "platform/controls/controls.h"
#include "platform/draw/device_context.h"
#include "platform/text/font.h"
#include "platform/window/beep.h"
#include "platform/window/input.h"
#include "platform/window/keys.h"
#include "platform/window/message_box.h"
#include "platform/window/message_queue.h"
#include "platform/window/paint.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window_system.h"

namespace rp::testing {

// Customers' orders: mixed-case names, a 64-bit-sized key, a decimal, a column without a name, non-ASCII text.
inline constexpr std::string_view kOrders =
    "release 11.5;\n"
    "recordpane(units=1 processing=1 color=16777215)\n"
    "header(height=20)\ndetail(height=20)\nsummary(height=0)\nfooter(height=0)\n"
    "table(column=(type=long name=OrderId dbname=\"orders.id\" key=yes)\n"
    " column=(type=char(40) name=Customer dbname=\"customer.name\")\n"
    " column=(type=decimal(2) name=Price dbname=\"orders.price\")\n"
    " column=(type=long dbname=\"orders.qty\")\n"
    " column=(type=char(60) name=Note dbname=\"orders.note\"))\n"
    "column(name=orderid band=detail id=1 x=\"0\" y=\"0\" width=\"50\" height=\"16\")\n"
    "column(name=customer band=detail id=2 x=\"52\" y=\"0\" width=\"100\" height=\"16\")\n"
    "column(name=price band=detail id=3 x=\"154\" y=\"0\" width=\"60\" height=\"16\")\n"
    "column(band=detail id=4 x=\"216\" y=\"0\" width=\"40\" height=\"16\")\n"
    "compute(name=Total band=detail expression=\"price * #4\" x=\"258\" y=\"0\" width=\"60\" height=\"16\")\n";

class DialogFixture : public ShownControlFixture {
 protected:
  using Step = std::function<void(platform::Hwnd dialog)>;

  void SetUp() override {
    ShownControlFixture::SetUp();
    platform::RegisterControlClasses();
    platform::SetPromptsEnabled(true);
    platform::SetMessageBoxPrompt([this](const platform::MessageBoxRequest& request) {
      boxes.emplace_back(A(request.text));
      boxOwners.emplace_back(A(platform::GetWindowText(request.owner)));
      return platform::IDOK;
    });
    platform::SetBeepSink([this](unsigned) { ++beeps; });
    platform::MoveWindow(parent, 100, 80, 640, 480, false);
    platform::WindowClass steps;
    steps.name = u"test.steps";
    steps.proc = [this](platform::Hwnd window, unsigned message, platform::WParam wParam, platform::LParam lParam) {
      if (message == platform::WM_TIMER) {
        RunNextStep(window);
        return platform::LResult{0};
      }
      return platform::DefWindowProc(window, message, wParam, lParam);
    };
    ASSERT_TRUE(platform::RegisterClass(steps));
    stepWindow = platform::CreateWindowEx(0, u"test.steps", u"", platform::WS_POPUP, 0, 0, 1, 1, {});
  }

  void TearDown() override {
    platform::SetPromptsEnabled(false);
    platform::SetMessageBoxPrompt(nullptr);
    platform::SetBeepSink(nullptr);
    ShownControlFixture::TearDown();
  }

  // The orders with three rows.
  void OpenOrders() {
    OpenShown(kOrders, 400, 200, 3);
    const char* rows[][5] = {{"1", "Zoë", "12.50", "2", "first"},
                             {"2", "adam", "7.25", "10", "second"},
                             {"3", "Émile", "30.00", "1", "third"}};
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 5; ++column) {
        const std::u16string text = Utf16(rows[row][column]);
        rpSetItemFromText(*instance->table, row + 1, column + 1, &text, 0);
      }
    }
  }

  static std::u16string Utf16(std::string_view utf8) {
    std::u16string text;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
      const auto c = static_cast<unsigned char>(utf8[i]);
      if (c < 0x80) {
        text.push_back(c);
      } else {
        text.push_back(static_cast<char16_t>(((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F)));
      }
    }
    return text;
  }

  // Runs the steps in the next dialog's loop; the last one should end it.
  void Script(std::vector<Step> steps) {
    steps_ = std::move(steps);
    next_ = 0;
    platform::SetTimer(stepWindow, 1, 0);
  }
  bool ScriptDone() const { return next_ >= steps_.size(); }
  // A last step for a script whose steps before it should have ended the dialog: when it runs, the dialog was
  // still open, and it cancels it, so that the test goes on to fail instead of waiting.
  static Step StillOpen(bool& open) {
    return [&open](platform::Hwnd dialog) {
      open = true;
      platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDCANCEL, 0);
    };
  }

  // Input, in screen coordinates of a child of the dialog.
  static platform::Point CentreOf(platform::Hwnd window) {
    const platform::Rect r = platform::GetWindowRect(window);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  static platform::Point ClientPoint(platform::Hwnd window, int x, int y) {
    return platform::ClientToScreen(window, {x, y});
  }
  static void Click(platform::Point at) {
    platform::InjectMouseMove(at);
    platform::InjectMouseButton(platform::MouseButton::Left, true, at);
    platform::InjectMouseButton(platform::MouseButton::Left, false, at);
  }
  static void DoubleClick(platform::Point at) {
    Click(at);
    Click(at);
  }
  static void Drag(platform::Point from, platform::Point to) {
    platform::InjectMouseMove(from);
    platform::InjectMouseButton(platform::MouseButton::Left, true, from);
    platform::InjectMouseMove({(from.x + to.x) / 2, (from.y + to.y) / 2});
    platform::InjectMouseMove(to);
    platform::InjectMouseButton(platform::MouseButton::Left, false, to);
  }
  static void ClickItem(platform::Hwnd dialog, int id) { Click(CentreOf(platform::GetDlgItem(dialog, id))); }
  static void Press(unsigned key) {
    platform::InjectKey(key, true);
    platform::InjectKey(key, false);
  }
  static void Type(std::string_view text) { platform::InjectText(Utf16(text)); }
  static std::string Text(platform::Hwnd dialog, int id) {
    return A(platform::GetWindowText(platform::GetDlgItem(dialog, id)));
  }

  // Paints the dialog into a picture file of the test output folder and checks the template's layout: every
  // control lies inside the dialog, no two overlap, and every label fits its control.
  void Snapshot(platform::Hwnd dialog, const std::string& name) {
    platform::UpdateWindow(dialog);
    platform::DeviceContext* buffer = platform::BackBuffer(dialog);
    ASSERT_NE(buffer, nullptr);
    // The folder that RP_SNAPSHOT_DIR names, to look at the pictures; else one of the temporary folder.
    const char* chosen = std::getenv("RP_SNAPSHOT_DIR");
    const std::filesystem::path folder = chosen != nullptr && *chosen != 0
                                             ? std::filesystem::path(chosen)
                                             : std::filesystem::temp_directory_path() / "recordpane-dialogs";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(buffer->WritePng((folder / (name + ".png")).string()));
    ExpectLaidOut(dialog);
  }

  static void ExpectLaidOut(platform::Hwnd dialog) {
    using namespace platform;
    FontDescription description;
    description.face = u"Tahoma";
    description.height = -(8 * kScreenDpi + 36) / 72;
    auto measure = DeviceContext::CreateMeasure(kScreenDpi);
    measure->SelectFont(Font::Create(description));
    const Rect client = GetClientRect(dialog);
    std::vector<std::pair<Hwnd, Rect>> placed;
    for (Hwnd child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      if (!IsWindowVisible(child)) continue;
      const Rect screen = GetWindowRect(child);
      const Point at = ScreenToClient(dialog, {screen.left, screen.top});
      const Rect r{at.x, at.y, at.x + screen.Width(), at.y + screen.Height()};
      const std::string name = A(GetWindowText(child)) + " (" + std::to_string(GetDlgCtrlID(child)) + ")";
      EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= client.right && r.bottom <= client.bottom)
          << name << " leaves the dialog";
      const std::u16string cls = GetClassName(child);
      if (cls == u"button" || cls == u"static") {
        std::u16string label = GetWindowText(child);
        std::erase(label, u'&');
        const int room = r.Width() - (cls == u"button" ? 4 : 0);
        EXPECT_LE(measure->GetTextExtent(label).cx, room) << name << " is clipped";
        EXPECT_LE(measure->GetTextExtent(u"Xg").cy, r.Height()) << name << " is too low for its text";
      }
      for (const auto& [other, rect] : placed) {
        const bool apart = r.right <= rect.left || rect.right <= r.left || r.bottom <= rect.top || rect.bottom <= r.top;
        EXPECT_TRUE(apart) << name << " overlaps " << A(GetWindowText(other));
      }
      placed.emplace_back(child, r);
    }
  }

  std::vector<std::string> boxes;
  std::vector<std::string> boxOwners;  // the caption of each box's owner, empty for none
  int beeps = 0;
  platform::Hwnd stepWindow;

 private:
  void RunNextStep(platform::Hwnd window) {
    if (next_ >= steps_.size()) {
      platform::KillTimer(window, 1);
      return;
    }
    const platform::Hwnd dialog = platform::GetActiveWindow();
    steps_[next_++](dialog);
    if (next_ >= steps_.size()) platform::KillTimer(window, 1);
  }

  std::vector<Step> steps_;
  std::size_t next_ = 0;
};

}  // namespace rp::testing
