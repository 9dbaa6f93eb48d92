#pragma once
// The web-service connections of a table, and the report of a web-service error.
//
// A table with a web-service source or web-service update methods keeps one RPWSRuntime with four connection
// slots: slot 0 serves retrieval and carries the options that the host sets, slots 1, 2 and 3 the insert, update
// and delete methods. A connection owns one engine and remembers the service description, service and method it
// last sent, so that repeated calls send only what changed; a failed send is forgotten and sent again next time.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/ws/ws_engine.h"

namespace rp {

struct RPInstance;
struct RPTableRecord;
struct RPWebServiceSettings;

// The connection options that a host hands in for retrieval (connection 0). A null text leaves the text that an
// earlier record set; the flag and the numbers are always taken. Text 1 is the service's address, texts 2 and 3
// the user and password (flag 1: sent with the first request), text 7, number 1 and texts 8 and 9 a proxy (host,
// port, user, password), number 2 the time-out of a call in seconds (0: 30). Texts 4, 5 and 6 are not taken by
// the engine: giving one makes the options fail.
struct RPWSConnectionInfo {
  const char16_t* text1 = nullptr;
  std::int32_t flag = 0;
  const char16_t* text2 = nullptr;
  const char16_t* text3 = nullptr;
  const char16_t* text4 = nullptr;
  const char16_t* text5 = nullptr;
  const char16_t* text6 = nullptr;
  const char16_t* text7 = nullptr;
  std::uint16_t number1 = 0;
  const char16_t* text8 = nullptr;
  const char16_t* text9 = nullptr;
  std::int32_t number2 = 0;
};

class RPWSConnection {
 public:
  // The connection converts results for the columns of `table`.
  explicit RPWSConnection(RPTableRecord& table) : table_(&table) {}
  RPWSConnection(const RPWSConnection&) = delete;
  RPWSConnection& operator=(const RPWSConnection&) = delete;
  // Releases the engine.
  ~RPWSConnection();

  RPTableRecord& Table() const { return *table_; }
  void SetTable(RPTableRecord& table) { table_ = &table; }
  // Null until EnsureEngine made one.
  runtime::ws::IWSEngine* Engine() const { return engine_.get(); }

  void SetOptions(const RPWSConnectionInfo& info);
  void CopyOptions(const RPWSConnection& other);

  // Makes and initialises the engine once: 0, or -1 when none can be made.
  int EnsureEngine();
  // EnsureEngine, then the settings' service description and service (namespace "." classname): 0 or the failure.
  int Attach(const RPWebServiceSettings& settings);
  // Each sends its text unless it equals the one last sent: 0 or the engine's failure (its text fetched).
  [[nodiscard]] int LoadAssembly(std::u16string_view text);
  int CreateClassInstance(std::u16string_view text);
  int SetMethodDefinition(std::u16string_view text);
  // Sends the options, stopping at the first the engine refuses: 0 or the failure.
  int ApplyOptions();
  // Calls the method: 0 success; otherwise a failure, its text fetched. An exception of the engine shows a box
  // and counts as a failure.
  int Invoke();

  // The text of the last failure, as fetched from the engine or set by a caller that refused a value itself.
  const std::u16string& ErrorText() const { return errorText_; }
  void SetErrorText(std::u16string text) { errorText_ = std::move(text); }
  // Replaces the error text with the engine's, when the engine has one.
  void FetchErrorText();

 private:
  int SendRemembered(std::optional<std::u16string>& last, std::u16string_view text,
                     int (runtime::ws::IWSEngine::*send)(std::u16string_view));

  RPTableRecord* table_;
  std::unique_ptr<runtime::ws::IWSEngine> engine_;
  std::array<std::optional<std::u16string>, 9> texts_;
  bool flag_ = false;
  std::uint16_t number1_ = 0;
  std::int32_t number2_ = 0;
  std::optional<std::u16string> lastAssembly_, lastClass_, lastMethod_;
  std::u16string errorText_;
};

// The connection slots of a table.
class RPWSRuntime {
 public:
  static constexpr int kRetrieveSlot = 0, kInsertSlot = 1, kUpdateSlot = 2, kDeleteSlot = 3;

  explicit RPWSRuntime(RPTableRecord& table) : table_(&table) {}
  // A new connection in the slot, replacing the one there; null for a slot outside 0 to 3.
  RPWSConnection* NewConnection(int slot);
  // The connection of the slot; null when it is empty or outside 0 to 3.
  RPWSConnection* GetConnection(int slot) const;
  // Points the holder and its connections at another table record.
  void SetTable(RPTableRecord& table);

 private:
  RPTableRecord* table_;
  std::array<std::unique_ptr<RPWSConnection>, 4> slots_;
};

// The table's holder, made on first use.
RPWSRuntime& rpWSRuntimeOf(RPTableRecord& table);

// Event 1537 and its enable bit in the second mask.
inline constexpr std::uint16_t kEventWebServiceError = 1537;
inline constexpr std::uint32_t kMaskWebServiceError = 0x4000;

// What a web-service error report tells.
struct RPWSErrorReport {
  std::u16string_view operation;  // "Connect", "Retrieve", "Insert", "Update" or "Delete"
  std::int32_t row = 0;           // 1-based; 0 for none
  std::u16string_view buffer;     // "Primary", "Deleted" or "Filter"
  std::u16string_view source;     // the WSDL setting, else the assembly setting
  std::u16string_view method;
  std::u16string_view error;
};

// Reports a web-service error while the host enables it: event 1537 with the operation, the row, the buffer, the
// source line (the source as it stands when it begins with "file:", "http:" or "https:", else "Assembly:" and
// it), the method and the error text; when the host answers 0 and the instance shows message boxes, the
// "Web Service Error" box with the same lines. The host's answer; 0 while the event is disabled.
std::int32_t rpWSReportError(RPInstance& instance, const RPWSErrorReport& report);

}  // namespace rp
