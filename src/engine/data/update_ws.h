#pragma once
// The update of a table whose changes go to web-service methods (update method type WS) instead of SQL.
//
// Row by row, with no transaction: the delete method for every retrieved row of the Deleted buffer, then the
// insert method for every new modified row and the update method for every other modified row of the Primary and
// then the Filter buffer. A row whose operation has no method (or whose method has no method definition) is not
// sent and stays as it is. Each call sets the method's parameters from the row (the arguments that are not OUT),
// calls the method and, when the call succeeded, stores its OUT and INOUT results into their columns.
//
// The first failure (a connection, a value that does not fit its parameter, a call) is reported through
// rpWSReportError and ends the update: the rows written before it are saved, the others stay as they were. A
// successful update saves the rows it wrote (unless asked to keep the statuses) and raises update end.

#include <cstdint>

namespace rp {

struct RPInstance;
struct RPTableRecord;
struct RPUpdateCounts;

// The table names a web-service method for one of the three operations.
bool rpHasWebServiceMethods(const RPTableRecord& table);

// Sends the changes: 0 success, -17 after a reported failure. `keepStatus`: a successful update leaves the row
// statuses as they are. `counts`, when given, receives the rows inserted, updated and deleted.
[[nodiscard]] std::int32_t rpUpdateTableWS(RPInstance& instance, RPTableRecord& table, bool keepStatus,
                                           RPUpdateCounts* counts = nullptr);

}  // namespace rp
