#pragma once
// The band reference of object clauses and modify requests ("band=detail", "band=header[2]", "band=trailer.1").

#include "engine/core/syntax_input.h"

namespace rp {

struct RPBandRecord;

// The band record named by the next word, with an optional "[n]" for the n-th header. `notFound` is set when no
// record was found. `compiling` says whether group numbers are the levels of a running compile (as written) or the
// positions after it (written from 1).
RPBandRecord* rpSyntaxReadBandName(RPSyntaxInput& input, bool compiling, bool& notFound,
                                   std::u16string* name = nullptr);

}  // namespace rp
