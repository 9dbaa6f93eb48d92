#pragma once
// A compiled definition in a shown control window of the host window, with empty rows laid out.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/api/engine_fixture.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "platform/window/message_queue.h"
#include "platform/window/messages.h"
#include "platform/window/window_system.h"
#include "recordpane/messages.h"
#include "support/compile_fixture.h"

namespace rp::testing {

class ShownControlFixture : public EngineFixture {
 protected:
  void OpenShown(std::string_view definition, int width, int height, std::int32_t rows) {
    Compiled compiled = Compile(definition);
    ASSERT_TRUE(compiled.instance) << compiled.error;
    instance = compiled.instance.get();
    handles.push_back(AdoptInstance(std::move(compiled.instance)));
    platform::ShowWindow(parent, platform::SW_SHOW);
    control = NewControl(*instance, platform::WS_CHILD | platform::WS_VISIBLE);
    ASSERT_TRUE(control);
    platform::MoveWindow(control, 0, 0, width, height, false);
    for (std::int32_t i = 0; i < rows; ++i) instance->presentation->InsertRow(0, 0, 0);
    platform::SendMessage(control, RPM_RECALC);
  }

  // Shown as above, with the focus and a first paint.
  void OpenFocused(std::string_view definition, int width, int height, std::int32_t rows) {
    OpenShown(definition, width, height, rows);
    platform::SetFocus(control);
    platform::UpdateWindow(control);
  }
  // A click of the left button at (x, y) of the control, and the paint after it.
  void Click(int x, int y) {
    platform::SendMessage(control, platform::WM_LBUTTONDOWN, 0, platform::MakeLParam(x, y));
    platform::SendMessage(control, platform::WM_LBUTTONUP, 0, platform::MakeLParam(x, y));
    platform::UpdateWindow(control);
  }
  platform::Hwnd Editor() const { return instance->edit.currentEditor; }
  // The value of a column (by name) in a row (1-based to 9), as an expression reads it.
  std::u16string Item(int row, std::u16string_view column) {
    return instance->presentation
        ->DescribeRequest(u"evaluate('" + std::u16string(column) + u"', " + std::u16string(1, u'0' + row) + u")")
        .value_or(u"(none)");
  }

  RPInstance* instance = nullptr;
  platform::Hwnd control;
};

}  // namespace rp::testing
