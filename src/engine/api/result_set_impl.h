#pragma once
// The engine's side of result sets, for the call-in tables and the tests.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/instance_table.h"
#include "engine/data/column_type.h"
#include "platform/window/window_types.h"
#include "recordpane/resultset.h"

namespace rp {

struct RPInstance;
struct RPTableRecord;
class RPDataBuffer;

// The result-set type code of a table column type; 0 for a type that has none.
std::int16_t rpResultSetTypeCode(ColumnType type);
// The column name a generated definition gives a result-set column named `raw` (the part after the first point,
// made a valid name; "col" and the number for none).
std::u16string rpResultSetColumnName(std::u16string_view raw, std::int32_t number);
// The buffer a selector names (0 Primary, 1 Deleted, 2 Filter); null for any other.
const RPDataBuffer* rpResultSetBuffer(const RPTableRecord& table, int selector);
// The object whose rows an object shows: its sharing master's, else its own.
RPInstance& rpRowsOwner(RPInstance& instance);
// A read-only view of one buffer (0 Primary, 1 Deleted, 2 Filter) of the object, or of its sharing master, with one
// reference.
IKF_ResultSet* rpMakeResultSet(RPInstance& instance, std::int16_t buffer);
// Builds an object from the result set in place of the window's object or of `old`; `made` receives it (0 when
// none was made). 0, or -5 when a window is missing, the definition does not compile or a result-set call failed.
[[nodiscard]] int rpBuildFromResultSet(platform::Hwnd window, InstanceHandle old, IKF_ResultSet* resultSet,
                                       InstanceHandle& made);

// Sends the rows of a buffer (0 Primary, 1 Deleted, 2 Filter) to the host's application server; an object that shares
// another's rows sends its master's. 0, or the failure codes of the semantic table's send.
[[nodiscard]] int rpSendResultSet(RPInstance& instance, int buffer);
// The server's day number of a date (month 0 to 11): days from 1900-01-01, negative before.
std::int32_t rpServerDayNumber(int year, int month, int day);
// The server's time of day in three-hundredths of a second; 0 for hour 255 (no time).
std::int32_t rpServerTime(int hour, int minute, int second, std::uint32_t microseconds);

}  // namespace rp
