/*
 * Keeps one replaceable factory for the whole process; while it is empty, engines come from
 * MakeSoapEngine, so putting back an empty one restores that default.
 */
#include <utility>

#include "runtime/ws/ws_engine.h"

namespace rp::runtime::ws {

namespace {

WSEngineFactory& CurrentFactory() {
  static WSEngineFactory factory;
  return factory;
}

}  // namespace

std::unique_ptr<IWSEngine> CreateWSEngine() {
  if (const auto& factory = CurrentFactory()) return factory();
  return MakeSoapEngine();
}

WSEngineFactory ReplaceWSEngineFactory(WSEngineFactory factory) {
  return std::exchange(CurrentFactory(), std::move(factory));
}

}  // namespace rp::runtime::ws
