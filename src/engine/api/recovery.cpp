/*
 * Decides whether an instance is still usable, from the table of live instances and its window,
 * and throws RPAbandon with the caller's value when it is not.
 */
#include "engine/api/recovery.h"

#include "engine/api/instance_table.h"
#include "platform/window/window_system.h"

namespace rp {

bool InstanceAlive(const RPInstance* instance, platform::Hwnd window) {
  if (instance == nullptr || !IsLiveInstance(instance)) {
    return false;
  }
  // Only a windowless instance that holds no window skips the window test.
  if (!instance->style.Has(InstanceStyle::Windowless) || instance->window) {
    return platform::IsWindow(window);
  }
  return true;
}

void EnsureInstanceAlive(const RPInstance& instance, std::int32_t value) {
  if (!InstanceAlive(&instance, instance.window)) {
    throw RPAbandon(value);
  }
}

}  // namespace rp
