#pragma once
// A compiled definition in a shown control window of the host window, with empty rows laid out.

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "engine/api/engine_fixture.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "platform/window/message_queue.h"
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

  RPInstance* instance = nullptr;
  platform::Hwnd control;
};

}  // namespace rp::testing
