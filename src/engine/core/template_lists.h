#pragma once
// The export and import template lists of an instance.

namespace rp {

struct RPTemplateLists {
  // TODO: the fields arrive with the data export and import clauses.
};

}  // namespace rp
