#pragma once
// The walk over every band record of an instance.

#include "engine/core/group_record.h"
#include "engine/core/instance.h"

namespace rp {

// Calls visit(RPBandRecord&) for every band record of the instance, in band order: background, headers, detail,
// footer, summary, the groups' headers and trailers, foreground.
template <class Visit>
void rpForEachBandRecord(RPInstance& instance, Visit&& visit) {
  auto one = [&](RPBandRecord* band) {
    if (band != nullptr) {
      visit(*band);
    }
  };
  one(instance.background.get());
  for (const auto& header : instance.headers) {
    one(header.get());
  }
  one(instance.detail.get());
  one(instance.footer.get());
  one(instance.summary.get());
  for (const auto& group : instance.groups) {
    one(group->header.get());
    one(group->trailer.get());
  }
  one(instance.foreground.get());
}

}  // namespace rp
