#include "engine/core/object_walk.h"

#include <algorithm>
#include <vector>

#include "engine/core/band_record.h"
#include "engine/core/group_record.h"
#include "engine/core/instance.h"
#include "engine/core/layout_hooks.h"
#include "engine/core/nested_link.h"
#include "engine/gobs/object_record.h"
#include "platform/window/window_system.h"

namespace rp {

namespace {

std::vector<RPBandRecord*> WalkOrder(const RPInstance& instance) {
  std::vector<RPBandRecord*> bands;
  bands.push_back(instance.foreground.get());
  for (const auto& header : instance.headers) bands.push_back(header.get());
  bands.push_back(instance.detail.get());
  bands.push_back(instance.footer.get());
  bands.push_back(instance.summary.get());
  for (const auto& group : instance.groups) {
    bands.push_back(group->header.get());
    bands.push_back(group->trailer.get());
  }
  bands.push_back(instance.background.get());
  return bands;
}

template <bool TopMostFirst>
RPObjectRecord* Walk(RPInstance& instance, const RPObjectPredicate& predicate, const ObjectKind* kind) {
  for (RPBandRecord* band : WalkOrder(instance)) {
    if (band == nullptr) continue;
    const std::size_t count = band->objects.size();
    for (std::size_t i = 0; i < count; ++i) {
      RPObjectRecord* object = band->objects[TopMostFirst ? count - 1 - i : i].get();
      if (kind != nullptr && object->kind != *kind) continue;
      if (predicate(instance, *object)) return object;
    }
  }
  return nullptr;
}

}  // namespace

RPObjectRecord* rpFindObjectIf(RPInstance& instance, const RPObjectPredicate& predicate, const ObjectKind* kind) {
  return Walk<false>(instance, predicate, kind);
}

RPObjectRecord* rpFindObjectIfAlt(RPInstance& instance, const RPObjectPredicate& predicate, const ObjectKind* kind) {
  return Walk<true>(instance, predicate, kind);
}

bool rpIsHeaderBand(const RPInstance& instance, const RPBandRecord* band) {
  return band != nullptr && std::any_of(instance.headers.begin(), instance.headers.end(),
                                        [band](const auto& header) { return header.get() == band; });
}

std::int32_t rpBandGroupLevel(const RPInstance& instance, const RPBandRecord* band) {
  if (band == nullptr) return -1;
  if (band == instance.detail.get()) return static_cast<std::int32_t>(instance.groups.size());
  for (std::size_t i = 0; i < instance.groups.size(); ++i) {
    if (instance.groups[i]->header.get() == band || instance.groups[i]->trailer.get() == band) {
      return static_cast<std::int32_t>(i);
    }
  }
  return -1;
}

void rpInvalidate(RPInstance& instance, const platform::Rect* rect, bool erase) {
  // A nested child is drawn in its parent's window; the chain of parents is as deep as the nesting, which the
  // walk bounds.
  constexpr int kMaxNesting = 64;
  RPInstance* target = &instance;
  for (int depth = 0; depth < kMaxNesting && target->state2.Has(State2::NestedChildInstance) &&
                      target->nestedLink != nullptr && target->nestedLink->parent != nullptr;
       ++depth) {
    target = target->nestedLink->parent;
  }
  if (!target->window) return;
  platform::InvalidateRect(target->window, rect, erase);
}

bool rpRectsOverlap(const platform::Rect& a, const platform::Rect& b) {
  return !(a.right < b.left || b.right < a.left || a.bottom < b.top || b.bottom < a.top);
}

bool rpIsTopInstance(const RPInstance& instance) {
  return !instance.state2.Has(State2::NestedChildInstance) || instance.nestedLink == nullptr;
}

void rpComputeMaxObjectRight(RPInstance& instance) {
  if (rpLayoutHooks().computeMaxObjectRight != nullptr) rpLayoutHooks().computeMaxObjectRight(instance);
}

}  // namespace rp
