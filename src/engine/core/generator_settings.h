#pragma once
// The settings of the generation and export clauses of an instance.

namespace rp {

struct RPGeneratorSettings {
  // TODO: the fields arrive with the generation and export clauses.
};

}  // namespace rp
