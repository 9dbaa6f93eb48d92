#include "runtime/settings/regional_settings.h"

#include <atomic>
#include <mutex>

#include "runtime/settings/settings.h"

namespace rp::runtime {
namespace {

// The record in force lives in one place for the process: references handed out stay valid and see later changes.
struct RegionalState {
  std::mutex mutex;
  RegionalSettings settings;
  // Set once the record is read or given; read without the lock, since every formatted value asks for it.
  std::atomic<bool> read = false;
};

RegionalState& State() {
  static RegionalState state;
  return state;
}

}  // namespace

RegionalSettings RegionalSettingsForLocale(std::u16string_view locale) {
  RegionalSettings r;
  auto first = [&](std::u16string_view key, char16_t fallback) {
    const std::u16string value = shReadLocaleString(locale, key, u"");
    return value.empty() ? fallback : value.front();
  };
  auto text = [&](std::u16string_view key, const std::u16string& fallback) {
    return shReadLocaleString(locale, key, fallback);
  };
  r.decimalSeparator = first(u"sDecimal", r.decimalSeparator);
  r.thousandSeparator = first(u"sThousand", r.thousandSeparator);
  r.dateSeparator = text(u"sDate", r.dateSeparator);
  r.timeSeparator = text(u"sTime", r.timeSeparator);
  r.shortDate = text(u"sShortDate", r.shortDate);
  r.longDate = text(u"sLongDate", r.longDate);
  r.timeFormat = text(u"sTimeFormat", r.timeFormat);
  r.currencySymbol = text(u"sCurrency", r.currencySymbol);
  r.am = text(u"s1159", r.am);
  r.pm = text(u"s2359", r.pm);
  if (r.currencySymbol != u"$") {
    // The currency form follows the symbol; "$" is the built-in form's own.
    std::u16string format;
    for (char16_t c : RegionalSettings{}.currencyFormat) {
      if (c == u'$') {
        format += u'"' + r.currencySymbol + u'"';
      } else {
        format += c;
      }
    }
    r.currencyFormat = format;
  }
  return r;
}

const RegionalSettings& CurrentRegionalSettings() {
  RegionalState& state = State();
  if (state.read.load(std::memory_order_acquire)) {
    return state.settings;
  }
  RegionalSettings read = RegionalSettingsForLocale(u"");
  std::lock_guard lock(state.mutex);
  if (!state.read) {
    state.settings = std::move(read);
    state.read = true;
  }
  return state.settings;
}

void SetRegionalSettings(const RegionalSettings& settings) {
  RegionalState& state = State();
  std::lock_guard lock(state.mutex);
  state.settings = settings;
  state.read = true;
}

void ForgetRegionalSettings() {
  RegionalState& state = State();
  std::lock_guard lock(state.mutex);
  state.read = false;
}

}  // namespace rp::runtime
