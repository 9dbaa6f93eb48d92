#pragma once
// The transactions a host opened through the C interface, and the reading of its retrieval arguments, shared by
// the doors that take them.

#include <optional>
#include <vector>

#include "engine/core/instance_table.h"
#include "engine/data/default_arguments.h"
#include "engine/data/retrieve_statement.h"
#include "recordpane/database.h"

namespace rp {

struct RPTransaction;
struct RPTableRecord;

// The open transaction of a handle, or null.
RPTransaction* FindOpenTransaction(RPDbTransaction handle);
// Remembers that the object was attached to the transaction, so that closing the transaction detaches it.
void NoteAttachment(RPDbTransaction handle, InstanceHandle object);
// The caller's arguments against the table's definitions: texts are read as the declared type. Nothing when a
// text does not read as its type.
[[nodiscard]] std::optional<RPRetrieveArgValues> ReadRetrieveArguments(const RPTableRecord& table,
                                                                       const RPRetrieveArgument* arguments, int count);
// A host's retrieval-argument table (the bytes rpDefaultArgs reads); empty for null or a count below 1.
std::vector<RPDefaultArgument> ReadArgumentTable(const void* table);

}  // namespace rp
