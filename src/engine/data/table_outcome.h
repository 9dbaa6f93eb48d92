#pragma once
// What a retrieve and an update of a table answer inside the engine. The doors that hand a code to the host (the
// exports, the window messages, a button's action) turn the answer into that code, and only they.

#include <cstdint>

namespace rp {

// How a retrieve ended.
// clang-format off
enum class [[nodiscard]] RPRetrieveOutcome : std::uint8_t {
  Retrieved,         // the rows are in the Primary buffer
  Failed,            // the reason is in the table's last database error
  Running,           // a retrieve of the table runs (this one was started from its events)
  Refused,           // the host refused at retrieve start
  WebServiceFailed,  // reported as a web-service error; the rows stay as they were
};
// clang-format on

// The answer of a retrieve: how it ended, and the Primary row count after a retrieve that succeeded.
struct [[nodiscard]] RPRetrieved {
  RPRetrieveOutcome outcome = RPRetrieveOutcome::Failed;
  std::int32_t rows = 0;

  static constexpr RPRetrieved Rows(std::int32_t count) { return {RPRetrieveOutcome::Retrieved, count}; }
  constexpr bool Succeeded() const { return outcome == RPRetrieveOutcome::Retrieved; }
  bool operator==(const RPRetrieved&) const = default;
};

// How an update ended.
// clang-format off
enum class [[nodiscard]] RPUpdateOutcome : std::uint8_t {
  Updated,           // every change was sent (and committed on the table's own connection)
  Failed,            // no update table, no connection, or a row failed (reported through the error event)
  Refused,           // the host refused at update start
  WebServiceFailed,  // a web-service method failed (reported as a web-service error)
};
// clang-format on

// The host's codes: the row count (0 for an empty result); -1 failure; -2 while a retrieve of the table runs; -9
// refused at retrieve start; -17 a web-service source failed.
constexpr std::int32_t rpRetrieveCode(RPRetrieved answer) {
  switch (answer.outcome) {
    case RPRetrieveOutcome::Retrieved:
      return answer.rows;
    case RPRetrieveOutcome::Failed:
      return -1;
    case RPRetrieveOutcome::Running:
      return -2;
    case RPRetrieveOutcome::Refused:
      return -9;
    case RPRetrieveOutcome::WebServiceFailed:
      return -17;
  }
  return -1;
}

// The host's codes: 0 success; -1 failure; -9 refused at update start; -17 a web-service method failed.
constexpr std::int32_t rpUpdateCode(RPUpdateOutcome outcome) {
  switch (outcome) {
    case RPUpdateOutcome::Updated:
      return 0;
    case RPUpdateOutcome::Failed:
      return -1;
    case RPUpdateOutcome::Refused:
      return -9;
    case RPUpdateOutcome::WebServiceFailed:
      return -17;
  }
  return -1;
}

}  // namespace rp
