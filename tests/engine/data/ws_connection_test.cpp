/*
 * Feeds rpWSReportError one error after another on a single compiled instance and checks its
 * return value, the number of events and the exact message box. The callback plays the host: it
 * counts web-service error events, keeps the source line they carry and writes hostAnswer into the
 * instance, while a message sink records the box request. Both work through state outside the
 * instance, so that state is reset before each case and the hooks are removed before the instance
 * is retired.
 */
#include "engine/data/ws_connection.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "platform/window/message_box.h"
#include "platform/window/messages.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

using testing::A;

std::int32_t hostAnswer = 0;
int events = 0;
std::string eventSource;  // the source line the event gave
RPInstance* host = nullptr;
// The source is copied into an owned string here because the test compares it only after the
// report has returned.
void Host(std::uint64_t, unsigned message, std::uintptr_t wParam, std::intptr_t, void*, std::uintptr_t) {
  if (message == platform::WM_COMMAND && platform::HiWord(wParam) == kEventWebServiceError && host != nullptr) {
    ++events;
    eventSource = A(reinterpret_cast<const char16_t*>(host->events.args[3]));
    host->events.answer = hostAnswer;
  }
}

// The host sees the error first; its answer, its enable bit and the quiet flag decide whether the box shows.
TEST(WSErrorReport, TheHostDecidesWhetherTheBoxShows) {
  auto compiled = testing::Compile("release 11.5;\ntable(column=(type=long name=n dbname=\"n\"))");
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPInstance* instance = ResolveInstance(AdoptInstance(std::move(compiled.instance)));
  instance->style.Set(InstanceStyle::Windowless);
  instance->events.callback = &Host;
  host = instance;
  std::optional<std::string> box;
  // The sink writes to box by reference, so it must be removed before the test returns. An empty
  // optional means that no box was requested, which differs from a box with empty text.
  platform::SetMessageSink([&](const platform::MessageBoxRequest& request) {
    box = A(request.caption) + "|" + A(request.text) + "|" + std::to_string(request.type);
    return platform::IDOK;
  });
  const struct {
    const char* why;
    bool enabled;
    std::int32_t answer;
    bool quiet;
    std::int32_t row;
    const char* source;
    int events;
    std::optional<std::string> box;
  } cases[] = {
      {"the box after the event", true, 0, false, 3, "HTTPS://h/s?wsdl", 1,
       "Web Service Error|Operation: Update\r\nRow: 3\r\nBuffer: Filter\r\nWS Info: HTTPS://h/s?wsdl\r\nMethod: "
       "SetItem\r\nError message: SOAP fault soap:Server: down|8240"},
      {"no row line for row 0; an assembly's name", true, 0, false, 0, "shop.wsdl", 1,
       "Web Service Error|Operation: Update\r\nBuffer: Filter\r\nWS Info: Assembly:shop.wsdl\r\nMethod: "
       "SetItem\r\nError message: SOAP fault soap:Server: down|8240"},
      {"no password of the address", true, 0, false, 0, "https://clerk:s3cret@h/s?wsdl", 1,
       "Web Service Error|Operation: Update\r\nBuffer: Filter\r\nWS Info: https://clerk:***@h/s?wsdl\r\nMethod: "
       "SetItem\r\nError message: SOAP fault soap:Server: down|8240"},
      {"the host handled it", true, 1, false, 3, "shop.wsdl", 1, std::nullopt},
      {"no boxes for this instance", true, 0, true, 3, "shop.wsdl", 1, std::nullopt},
      {"the event disabled", false, 0, false, 3, "shop.wsdl", 0, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    box.reset();
    events = 0;
    hostAnswer = c.answer;
    instance->state2.Set(State2::NoMessageBoxes, c.quiet);
    // The complement clears just the web-service error bit and leaves the other bits of the mask
    // set.
    instance->events.secondMask = c.enabled ? 0xFFFFFFFFu : ~kMaskWebServiceError;
    const std::string source = c.source;
    // Widening char by char is enough here because the sources in the table are plain ASCII.
    const std::u16string sourceText(source.begin(), source.end());
    // The host's answer is also the return value; with the event disabled nobody is asked and 0
    // comes back.
    EXPECT_EQ(rpWSReportError(*instance, {.operation = u"Update",
                                          .row = c.row,
                                          .buffer = u"Filter",
                                          .source = sourceText,
                                          .method = u"SetItem",
                                          .error = u"SOAP fault soap:Server: down"}),
              c.enabled ? c.answer : 0);
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(box, c.box);
    // Without an event eventSource still holds the line of an earlier case, so it is looked at
    // only when one arrived. The password has to be absent from the event as well as from the box.
    if (c.events != 0) {
      EXPECT_EQ(eventSource.find("s3cret"), std::string::npos) << eventSource;
    }
  }
  platform::SetMessageSink({});
  host = nullptr;
  RetireInstance(instance);
}

}  // namespace
}  // namespace rp
