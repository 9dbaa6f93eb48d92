#pragma once
// Syntax generation: the object definition of a new Recordpane, written from a SELECT statement (or a stored
// procedure call) that the database describes, or from a column description that the caller fills in, in one of
// the presentation styles that a style text chooses.

#include <optional>
#include <string>
#include <vector>

#include "engine/generate/generation_context.h"

namespace rp {

namespace runtime {
class DbTransaction;
}

// From a statement: `sql` may be null (the table clause then gets an empty source); an empty one fails with
// message 103. A style text that cannot be read still gives a definition, made with the options read before the
// fault, and leaves message 98 in `error`. Nothing on failure, with the message in `error` (at most 255
// characters).
std::optional<std::u16string> rpSynGenerateFromSQL(runtime::DbTransaction* transaction, const std::u16string* sql,
                                                   const std::vector<RPDefaultArgument>& arguments,
                                                   const std::u16string* style, std::u16string& error);

// From a description: `sql` is the retrieve source written into the table clause, or null. A style text that
// cannot be read fails with message 98.
std::optional<std::u16string> rpSynGenerateFromDescription(const RPGenDescription& description,
                                                           const std::u16string* sql,
                                                           const std::vector<RPDefaultArgument>& arguments,
                                                           const std::u16string* style, std::u16string& error);

}  // namespace rp
