#include "runtime/settings/regional_settings.h"

#include <mutex>

namespace rp::runtime {
namespace {

std::mutex& SettingsMutex() {
  static std::mutex mutex;
  return mutex;
}

RegionalSettings& SettingsInForce() {
  static RegionalSettings settings;
  return settings;
}

}  // namespace

// TODO: read the profile section "intl" on first use; until then the built-in US defaults are in force.
const RegionalSettings& CurrentRegionalSettings() {
  return SettingsInForce();
}

void SetRegionalSettings(const RegionalSettings& settings) {
  std::lock_guard lock(SettingsMutex());
  SettingsInForce() = settings;
}

}  // namespace rp::runtime
