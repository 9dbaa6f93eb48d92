/*
 * Lets a test run a table's web-service retrieve without a service. FakeWSEngineScope puts its own
 * factory in place of the current one, and the engines it makes share one FakeWSState, so a test
 * fills the state first and reads it afterwards, even when the engine is gone. WSTableTest joins
 * this to a compiled table. Error events arrive through HostCallback, which works on the globals
 * reports and watched, so one table is observed at a time.
 */
#pragma once
// A web-service engine for the tests of the engine's web-service source and update: it records every call as a
// line ("SetInt32Parameter 1 7"), answers what the test put into it, and fails the calls the test names. While a
// FakeWSEngineScope lives, every connection gets the scope's engine state.

#include <fmt/format.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/data/data_buffer.h"
#include "engine/data/item_text.h"
#include "engine/data/table_record.h"
#include "engine/data/table_retrieve.h"
#include "engine/data/ws_connection.h"
#include "platform/window/messages.h"
#include "runtime/files/text_encoding.h"
#include "runtime/ws/ws_engine.h"
#include "support/compile_fixture.h"

namespace rp::testing {

// Results and type names are keyed by the index the caller asks for; an index without an entry
// gives an empty answer, not a failure. The counters run over all engines made from this state.
struct FakeWSState {
  std::vector<std::string> calls;
  // The calls (by operation name) that fail, and the error text they leave.
  std::set<std::string> failing;
  // Handed out only while the last recorded call of that engine has failed.
  std::string errorText = "the fake service failed";
  // Fails the n-th Invoke (from 1); 0 none.
  int failInvokeNumber = 0;
  // The throw comes before the counting and recording, so such an Invoke appears in neither
  // invokes nor calls.
  bool throwOnInvoke = false;
  // Runs in every Invoke, as the host's code may while the call waits.
  std::function<void()> onInvoke;
  int invokes = 0;
  std::map<int, std::u16string> typeNames;
  std::map<int, runtime::ws::WSVariant> results;
  std::map<int, std::vector<runtime::ws::WSVariant>> resultValues;
  std::map<int, std::vector<runtime::ws::WSStructure>> structures;
  // Goes up by one for each engine the factory makes, so a test can tell a reused connection from
  // a new one.
  int engines = 0;
};

// Calls that act on the service go through Log, which records them and decides whether they fail.
// The getters only read the state and leave no record.
class FakeWSEngine : public runtime::ws::IWSEngine {
 public:
  explicit FakeWSEngine(FakeWSState& state) : state_(state) {}

  int Initialize() override { return Log("Initialize", ""); }
  // Not recorded, and therefore not something that failing can name.
  int Release() override { return 0; }
  int LoadAssembly(std::u16string_view a) override { return Log("LoadAssembly", Text(a)); }
  int CreateClassInstance(std::u16string_view c) override { return Log("CreateClassInstance", Text(c)); }
  int SetMethodDefinition(std::u16string_view d) override { return Log("SetMethodDefinition", Text(d)); }
  std::u16string GetLastErrorText() const override { return failed_ ? Units(state_.errorText) : u""; }
  // The integer setters receive widened values, so the recorded method name is what shows which
  // parameter type the caller chose.
  int SetByteParameter(int i, std::int64_t v) override { return Set("SetByteParameter", i, std::to_string(v)); }
  int SetSByteParameter(int i, std::int64_t v) override { return Set("SetSByteParameter", i, std::to_string(v)); }
  int SetInt16Parameter(int i, std::int64_t v) override { return Set("SetInt16Parameter", i, std::to_string(v)); }
  int SetUInt16Parameter(int i, std::int64_t v) override { return Set("SetUInt16Parameter", i, std::to_string(v)); }
  int SetInt32Parameter(int i, std::int64_t v) override { return Set("SetInt32Parameter", i, std::to_string(v)); }
  int SetUInt32Parameter(int i, std::int64_t v) override { return Set("SetUInt32Parameter", i, std::to_string(v)); }
  int SetInt64Parameter(int i, std::int64_t v) override { return Set("SetInt64Parameter", i, std::to_string(v)); }
  int SetUInt64Parameter(int i, std::uint64_t v) override { return Set("SetUInt64Parameter", i, std::to_string(v)); }
  // The fmt form is the shortest that reads back, so 0.1 is recorded as 0.1 and not as 0.100000.
  int SetSingleParameter(int i, float v) override { return Set("SetSingleParameter", i, fmt::format("{}", v)); }
  int SetDoubleParameter(int i, double v) override { return Set("SetDoubleParameter", i, fmt::format("{}", v)); }
  // A missing string is recorded as null, the same as the text "null". An empty one leaves just
  // the index and a trailing space.
  int SetStringParameter(int i, std::optional<std::u16string_view> v) override {
    return Set("SetStringParameter", i, v ? Text(*v) : "null");
  }
  int SetBooleanParameter(int i, bool v) override { return Set("SetBooleanParameter", i, v ? "true" : "false"); }
  int SetDecimalParameter(int i, std::u16string_view v) override { return Set("SetDecimalParameter", i, Text(v)); }
  int SetDateTimeParameter(int i, std::u16string_view v) override { return Set("SetDateTimeParameter", i, Text(v)); }
  int SetArrayParameter(int i, std::span<const runtime::ws::WSVariant> elements,
                        runtime::ws::WSTypeCode code) override {
    std::string values;
    for (const auto& e : elements) {
      // An element is shown by its text if it has one, else by its integer unless that is zero,
      // else by its number. A text "a" and a number 1.5 at index 1 under type code 9 give
      // "SetArrayParameter 1 9 a 1.5".
      values +=
          " " + (e.text.empty() ? fmt::format("{}", e.integer != 0 ? double(e.integer) : e.number) : Text(e.text));
    }
    return Set("SetArrayParameter", i, fmt::format("{}{}", static_cast<int>(code), values));
  }
  int Invoke() override {
    if (state_.throwOnInvoke) throw std::runtime_error("the fake engine broke");
    ++state_.invokes;
    // The hook runs before the outcome is decided, so it can still change failInvokeNumber or
    // failing for this very call.
    if (state_.onInvoke) state_.onInvoke();
    const bool fail = state_.invokes == state_.failInvokeNumber;
    const int result = Log("Invoke", "");
    if (fail) {
      // Set after Log, which clears the flag when it succeeds. The numbered failure is thus
      // recorded as a call too, and its -9 differs from the -5 of a call failed by name.
      failed_ = true;
      return -9;
    }
    return result;
  }
  // A missing value is recorded as "-".
  int SetOptionA(std::optional<std::u16string_view> a) override { return Log("SetOptionA", a ? Text(*a) : "-"); }
  int SetOptionsDE(std::optional<std::u16string_view>, std::optional<std::u16string_view>) override {
    return Log("SetOptionsDE", "");
  }
  // The second argument is left out of the record; the flag ends the line as 1 or 0.
  int SetOptionsBC(std::optional<std::u16string_view> u, std::optional<std::u16string_view>, bool f) override {
    return Log("SetOptionsBC", (u ? Text(*u) : "-") + (f ? " 1" : " 0"));
  }
  int SetOptionF(std::optional<std::u16string_view>) override { return Log("SetOptionF", ""); }
  int SetOptionsGHI(std::optional<std::u16string_view>, std::optional<std::u16string_view> host,
                    std::optional<std::u16string_view> port, std::optional<std::u16string_view>,
                    std::optional<std::u16string_view>, std::optional<std::u16string_view>, std::int32_t, std::int32_t,
                    std::optional<std::u16string_view>) override {
    // Only host and port are recorded, so a call with neither reads "SetOptionsGHI - -".
    return Log("SetOptionsGHI", (host ? Text(*host) : "-") + " " + (port ? Text(*port) : "-"));
  }
  int SetOptionN(std::int32_t seconds) override { return Log("SetOptionN", std::to_string(seconds)); }
  int SetBaseDirectory(std::u16string_view) override { return Log("SetBaseDirectory", ""); }
  std::u16string GetParameterTypeName(int index) const override {
    const auto it = state_.typeNames.find(index);
    return it != state_.typeNames.end() ? it->second : u"";
  }
  runtime::ws::WSVariant GetResultValue(int index) const override {
    const auto it = state_.results.find(index);
    return it != state_.results.end() ? it->second : runtime::ws::WSVariant{};
  }
  // Replaces what the caller's vector held and returns the new count, so an unknown index empties
  // it and gives 0.
  int GetResultValues(int index, std::vector<runtime::ws::WSVariant>& values) const override {
    const auto it = state_.resultValues.find(index);
    values = it != state_.resultValues.end() ? it->second : std::vector<runtime::ws::WSVariant>{};
    return static_cast<int>(values.size());
  }
  int GetStructureArray(int index, std::vector<runtime::ws::WSStructure>& rows) const override {
    const auto it = state_.structures.find(index);
    rows = it != state_.structures.end() ? it->second : std::vector<runtime::ws::WSStructure>{};
    return static_cast<int>(rows.size());
  }

  static std::string Text(std::u16string_view text) { return runtime::Utf16ToUtf8(text); }
  static std::u16string Units(const std::string& text) { return runtime::Utf8ToUtf16(text); }

 private:
  int Log(const std::string& name, const std::string& detail) {
    // The record is made before the failure check, so failed calls are listed as well.
    state_.calls.push_back(detail.empty() ? name : name + " " + detail);
    if (state_.failing.count(name) != 0) {
      failed_ = true;
      return -5;
    }
    // A later successful call clears the error, so the caller has to fetch the text right after
    // the failure.
    failed_ = false;
    return 0;
  }
  // The index comes before the value, as in "SetInt32Parameter 1 7". Since failing is matched by
  // name alone, naming a setter fails it for every index.
  int Set(const std::string& name, int index, const std::string& value) {
    return Log(name, std::to_string(index) + " " + value);
  }

  // Not owned: the state has to outlive every engine made over it.
  FakeWSState& state_;
  bool failed_ = false;
};

// Every connection made while the scope lives gets a fake engine over `state`.
class FakeWSEngineScope {
 public:
  explicit FakeWSEngineScope(FakeWSState& state) {
    // The factory keeps a reference to the state, and the one it replaces is held for the
    // destructor.
    previous_ = runtime::ws::ReplaceWSEngineFactory([&state]() -> std::unique_ptr<runtime::ws::IWSEngine> {
      ++state.engines;
      return std::make_unique<FakeWSEngine>(state);
    });
  }
  // A copy would put the previous factory back a second time, so copying is ruled out.
  FakeWSEngineScope(const FakeWSEngineScope&) = delete;
  FakeWSEngineScope& operator=(const FakeWSEngineScope&) = delete;
  // Nested scopes work as long as they end in reverse order, since each restores what it found.
  ~FakeWSEngineScope() { runtime::ws::ReplaceWSEngineFactory(std::move(previous_)); }

 private:
  runtime::ws::WSEngineFactory previous_;
};

// The web-service error events that the host saw, each as its six arguments on one line.
inline std::vector<std::string> reports;
// The callback gets no pointer to the fixture and finds the instance here. While this is null,
// events are ignored.
inline RPInstance* watched = nullptr;
inline void HostCallback(std::uint64_t, unsigned message, std::uintptr_t wParam, std::intptr_t, void*, std::uintptr_t) {
  // For WM_COMMAND the high word of wParam carries the notification code, which picks out the
  // error event among the others.
  if (message != platform::WM_COMMAND || platform::HiWord(wParam) != kEventWebServiceError || watched == nullptr) {
    return;
  }
  const auto& args = watched->events.args;
  // Slot 1 is a plain number; the other five hold addresses of zero-terminated UTF-16 texts passed
  // as integers.
  const auto text = [&](int i) { return A(reinterpret_cast<const char16_t*>(args[static_cast<std::size_t>(i)])); };
  reports.push_back(text(0) + "|" + std::to_string(args[1]) + "|" + text(2) + "|" + text(3) + "|" + text(4) + "|" +
                    text(5));
}

// A table with a web-service source over a fake engine, its host seeing the web-service error reports.
class WSTableTest : public ::testing::Test {
 protected:
  // The list is global and would otherwise still hold the lines of the test before.
  void SetUp() override { reports.clear(); }
  void TearDown() override {
    // Cleared before the instance is retired, so events raised while it goes away are not
    // reported. A test that made no table has nothing to retire.
    watched = nullptr;
    if (instance_ != nullptr) RetireInstance(instance_);
  }

  // A table of the columns with a web-service source of the settings.
  RPInstance& Make(const std::string& columns, const std::string& settings, const std::string& arguments = "") {
    return MakeFrom("release 11.5;\n", columns, settings, arguments, "");
  }
  // The same table between the clauses before and after it.
  RPInstance& MakeFrom(const std::string& before, const std::string& columns, const std::string& settings,
                       const std::string& arguments, const std::string& after) {
    // The settings go inside the webservice parentheses, while the arguments follow them within
    // the table clause.
    auto compiled = Compile(before + "table(" + columns +
                            " webservice=(wsdl=\"http://127.0.0.1/shop?wsdl\" assembly=\"shop.wsdl\" "
                            "namespace=\"Shop\" classname=\"ShopService\" method=\"Find\" " +
                            settings + ")" + arguments + ")\n" + after);
    EXPECT_TRUE(compiled.instance) << compiled.error;
    // Ownership passes to the instance registry and the fixture keeps a plain pointer. Make one
    // table per test, because TearDown retires only the instance held here.
    instance_ = ResolveInstance(AdoptInstance(std::move(compiled.instance)));
    instance_->state2.Set(State2::NoMessageBoxes);
    instance_->style.Set(InstanceStyle::Windowless);
    instance_->events.callback = &HostCallback;
    // Set before any retrieve, or its error events would be dropped.
    watched = instance_;
    return *instance_;
  }

  std::int32_t Retrieve(std::vector<RPArgValue> values = {}) {
    RPRetrieveArgValues arguments{std::move(values)};
    // Without values a null pointer is passed instead of an empty list.
    return rpRetrieveCode(rpTableRetrieve(*instance_, false, arguments.empty() ? nullptr : &arguments));
  }

  // The Primary rows, each as its items' texts separated by "|" ("null" for a null item).
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    const RPTableRecord& table = *instance_->table;
    // A table without a Primary buffer gives no rows.
    for (std::int32_t r = 0; table.primary && r < table.primary->RowCount(); ++r) {
      std::string row;
      // Starts at 1 to leave out the row column; an item 5 followed by a null gives "5|null".
      for (int c = 1; c < table.ColumnCount(); ++c) {
        RPItemValue value;
        table.primary->GetItem(r, c, value);
        row += (c > 1 ? "|" : "") +
               (IsNullItem(value) ? std::string("null") : A(rpItemValueToNeutralText(value, table.columns[c].type)));
      }
      rows.push_back(row);
    }
    return rows;
  }

  bool Called(const std::string& call) const {
    // The whole line has to match, arguments included, so a setter's name alone is not found.
    return std::find(state_.calls.begin(), state_.calls.end(), call) != state_.calls.end();
  }

  // Declared before the scope so that it is built first and destroyed last, as the scope's factory
  // refers to it.
  FakeWSState state_;
  FakeWSEngineScope scope_{state_};
  RPInstance* instance_ = nullptr;
};

}  // namespace rp::testing
