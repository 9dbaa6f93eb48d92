/*
 * Keeps the connections of a table to its web services and reports their errors. RPWSRuntime holds
 * one RPWSConnection per slot, and each connection makes its engine at the first Attach. Assembly,
 * class and method must be set in that order, and a text equal to the last one sent is not sent
 * again. Options are only stored until ApplyOptions hands them to the engine, after which Invoke
 * makes the call. rpWSReportError offers a failure to the host first and falls back to a message
 * box.
 */
#include "engine/data/ws_connection.h"

#include <string>

#include "engine/core/host_events.h"
#include "engine/core/instance.h"
#include "engine/data/table.h"
#include "engine/data/table_record.h"
#include "platform/window/message_box.h"
#include "runtime/db/secret_filter.h"
#include "runtime/text/case_mapping.h"
#include "runtime/text/text_basics.h"

namespace rp {
namespace {

constexpr std::int32_t kAbandonedAfterBox = 1536;

// Keeps an unset text apart from an empty one. The view points into `text`, which must outlive its
// use.
std::optional<std::u16string_view> View(const std::optional<std::u16string>& text) {
  if (!text) return std::nullopt;
  return std::u16string_view(*text);
}

}  // namespace

RPWSConnection::~RPWSConnection() {
  if (engine_) engine_->Release();
}

void RPWSConnection::SetOptions(const RPWSConnectionInfo& info) {
  const char16_t* given[] = {info.text1, info.text2, info.text3, info.text4, info.text5,
                             info.text6, info.text7, info.text8, info.text9};
  for (std::size_t i = 0; i < texts_.size(); ++i) {
    // A null pointer keeps the text set earlier, so a caller can change single texts; the flag and
    // the numbers are always replaced.
    if (given[i] != nullptr) texts_[i] = std::u16string(given[i]);
  }
  flag_ = info.flag == 1;
  number1_ = info.number1;
  number2_ = info.number2;
}

// Replaces every option, unset texts included, but sends nothing: ApplyOptions has to follow.
void RPWSConnection::CopyOptions(const RPWSConnection& other) {
  texts_ = other.texts_;
  flag_ = other.flag_;
  number1_ = other.number1_;
  number2_ = other.number2_;
}

int RPWSConnection::EnsureEngine() {
  if (engine_) return 0;
  engine_ = runtime::ws::CreateWSEngine();
  if (!engine_) {
    errorText_ = u"The web-service engine cannot be made.";
    return -1;
  }
  engine_->Initialize();
  return 0;
}

int RPWSConnection::Attach(const RPWebServiceSettings& settings) {
  if (const int result = EnsureEngine(); result != 0) return result;
  // No base directory is sent: a relative description path is the working directory's.
  if (const int result = LoadAssembly(settings.assembly); result != 0) return result;
  // The engine gets the qualified name: name space "Shop" and class "Orders" give "Shop.Orders".
  return CreateClassInstance(settings.nameSpace + u"." + settings.className);
}

int RPWSConnection::SendRemembered(std::optional<std::u16string>& last, std::u16string_view text,
                                   int (runtime::ws::IWSEngine::*send)(std::u16string_view)) {
  if (!engine_) return -1;
  // The same text again costs no engine call. This is right only while `last` mirrors the engine's
  // state, so whatever makes that state stale must reset it.
  if (last && *last == text) return 0;
  const int result = (engine_.get()->*send)(text);
  if (result != 0) {
    FetchErrorText();
    // After a failure the engine's state is unknown; forgetting the text makes the next call send
    // it again.
    last.reset();
    return result;
  }
  last = std::u16string(text);
  return 0;
}

int RPWSConnection::LoadAssembly(std::u16string_view text) {
  // A new description makes the service and the method unknown again.
  if (!lastAssembly_ || *lastAssembly_ != text) {
    lastClass_.reset();
    lastMethod_.reset();
  }
  return SendRemembered(lastAssembly_, text, &runtime::ws::IWSEngine::LoadAssembly);
}

int RPWSConnection::CreateClassInstance(std::u16string_view text) {
  // The method belongs to the class: after a change of class even an unchanged definition must be
  // sent again.
  if (!lastClass_ || *lastClass_ != text) lastMethod_.reset();
  return SendRemembered(lastClass_, text, &runtime::ws::IWSEngine::CreateClassInstance);
}

int RPWSConnection::SetMethodDefinition(std::u16string_view text) {
  return SendRemembered(lastMethod_, text, &runtime::ws::IWSEngine::SetMethodDefinition);
}

int RPWSConnection::ApplyOptions() {
  if (!engine_) return -1;
  runtime::ws::IWSEngine& engine = *engine_;
  // Held in a local because the engine call below receives only a view of it.
  const std::u16string port = runtime::shNumberText(number1_);
  const std::u16string_view empty;
  // The groups are sent in turn, and the first one that fails keeps the later ones from being
  // sent.
  int result = engine.SetOptionA(View(texts_[0]));
  if (result == 0) result = engine.SetOptionsDE(View(texts_[3]), View(texts_[4]));
  if (result == 0) result = engine.SetOptionsBC(View(texts_[1]), View(texts_[2]), flag_);
  if (result == 0) result = engine.SetOptionF(View(texts_[5]));
  if (result == 0) {
    result = engine.SetOptionsGHI(empty, View(texts_[6]), std::u16string_view(port), empty, View(texts_[7]),
                                  View(texts_[8]), 0, 0, empty);
  }
  if (result == 0) result = engine.SetOptionN(number2_);
  if (result != 0) FetchErrorText();
  return result;
}

int RPWSConnection::Invoke() {
  if (!engine_) return -1;
  int result = 0;
  // An exception becomes an ordinary -1, so callers such as the update loop handle it like any
  // failed call.
  try {
    result = engine_->Invoke();
  } catch (...) {
    platform::MessageBox(platform::Hwnd{}, u"Caught excption", u"WS Execption", platform::MB_OKCANCEL);
    errorText_ = u"The web-service call failed.";
    return -1;
  }
  if (result != 0) FetchErrorText();
  return result;
}

void RPWSConnection::FetchErrorText() {
  if (!engine_) return;
  std::u16string text = engine_->GetLastErrorText();
  // An empty engine text leaves the stored one in place.
  if (!text.empty()) errorText_ = std::move(text);
}

RPWSConnection* RPWSRuntime::NewConnection(int slot) {
  if (slot < 0 || slot >= static_cast<int>(slots_.size())) return nullptr;
  auto& held = slots_[static_cast<std::size_t>(slot)];
  // The old connection goes before the new one is made, so pointers to it from GetConnection are
  // invalid from here on.
  held.reset();
  held = std::make_unique<RPWSConnection>(*table_);
  return held.get();
}

RPWSConnection* RPWSRuntime::GetConnection(int slot) const {
  if (slot < 0 || slot >= static_cast<int>(slots_.size())) return nullptr;
  return slots_[static_cast<std::size_t>(slot)].get();
}

// The runtime and its connections refer to the table without owning it, so all of them must be
// told when the record changes.
void RPWSRuntime::SetTable(RPTableRecord& table) {
  table_ = &table;
  for (const auto& connection : slots_) {
    if (connection) connection->SetTable(table);
  }
}

// The runtime is made at first use and owned by the table.
RPWSRuntime& rpWSRuntimeOf(RPTableRecord& table) {
  if (!table.wsRuntime) table.wsRuntime = std::make_unique<RPWSRuntime>(table);
  return *table.wsRuntime;
}

std::int32_t rpWSReportError(RPInstance& instance, const RPWSErrorReport& report) {
  // A host that did not ask for this event gets neither the event nor the box.
  if ((instance.events.secondMask & kMaskWebServiceError) == 0) return 0;
  // The prefix decides how the source is shown: "Orders.dll" becomes "Assembly:Orders.dll", while
  // an address stays without a prefix.
  const bool located = runtime::shStartsWithNoCase(report.source, u"file:") ||
                       runtime::shStartsWithNoCase(report.source, u"http:") ||
                       runtime::shStartsWithNoCase(report.source, u"https:");
  // An address may carry a user's password: neither the host nor the box sees it.
  const std::u16string shown = runtime::RemoveSecrets(report.source, {});
  const std::u16string source = located ? shown : u"Assembly:" + shown;
  // The event passes raw pointers, so the views are copied into null-terminated strings that live
  // through the call.
  const std::u16string operation(report.operation), buffer(report.buffer), method(report.method);
  const std::u16string error = runtime::RemoveSecrets(report.error, {});
  const std::int32_t answer =
      NotifyHost(instance, static_cast<HostEvent>(kEventWebServiceError),
                 {reinterpret_cast<std::intptr_t>(operation.c_str()), report.row,
                  reinterpret_cast<std::intptr_t>(buffer.c_str()), reinterpret_cast<std::intptr_t>(source.c_str()),
                  reinterpret_cast<std::intptr_t>(method.c_str()), reinterpret_cast<std::intptr_t>(error.c_str())});
  // A non-zero answer means that the host dealt with the error, so no box follows.
  if (answer != 0) return answer;
  std::u16string text = u"Operation: " + operation + u"\r\n";
  // Row 0, as a failed connect reports it, belongs to no row and gets no line.
  if (report.row > 0) text += u"Row: " + runtime::shNumberText(report.row) + u"\r\n";
  text += u"Buffer: " + buffer + u"\r\nWS Info: " + source + u"\r\nMethod: " + method + u"\r\nError message: " + error;
  if (instance.state2.Has(State2::NoMessageBoxes)) {
    platform::LogUnshownMessage(text, u"Web Service Error");
    return answer;
  }
  platform::MessageBox(instance.window, text, u"Web Service Error",
                       platform::MB_OK | platform::MB_ICONEXCLAMATION | platform::MB_TASKMODAL);
  // The host's code may have run while the box was up.
  rpEnterInstance(instance, kAbandonedAfterBox);
  return answer;
}

int RPTable::SetWSConnectionInfo(const RPWSConnectionInfo& info) {
  // Only a table that retrieves through a web service takes these options; others answer -5.
  if (driver_ == nullptr || driver_->GetKind() != RetrieveDriverKind::WebService || record_ == nullptr) return -5;
  RPWSRuntime& runtime = rpWSRuntimeOf(*record_);
  RPWSConnection* connection = runtime.GetConnection(RPWSRuntime::kRetrieveSlot);
  // An existing connection is kept, so texts given earlier survive a call that passes null for
  // them.
  if (connection == nullptr) connection = runtime.NewConnection(RPWSRuntime::kRetrieveSlot);
  if (connection == nullptr) return 0;
  connection->SetOptions(info);
  return 0;
}

}  // namespace rp
