#include "runtime/settings/settings.h"

#include <cstdlib>
#include <limits>
#include <mutex>
#include <optional>

#include "runtime/settings/profile.h"
#include "runtime/text/text_basics.h"

namespace rp::runtime {
namespace {

struct BuiltInValue {
  std::u16string_view key;
  std::u16string_view value;
};

// The United States regional settings, as a machine without a settings file has them.
constexpr BuiltInValue kBuiltInRegional[] = {
    {u"sDecimal", u"."},
    {u"sThousand", u","},
    {u"sDate", u"/"},
    {u"sTime", u":"},
    {u"sShortDate", u"m/d/yyyy"},
    {u"sLongDate", u"dddd, mmmm d, yyyy"},
    {u"sTimeFormat", u"h:mm:ss AM/PM"},
    {u"sCurrency", u"$"},
    {u"s1159", u"AM"},
    {u"s2359", u"PM"},
    {u"sList", u","},
    {u"sCountry", u"United States"},
    {u"sLanguage", u"ENU"},
    {u"iCountry", u"1"},
    {u"iDate", u"0"},
    {u"iTime", u"0"},
    {u"iTLZero", u"0"},
    {u"iMeasure", u"1"},
    {u"iCurrency", u"0"},
    {u"iCurrDigits", u"2"},
    {u"iNegCurr", u"0"},
    {u"iDigits", u"2"},
    {u"iLZero", u"1"},
};

constexpr std::u16string_view kRegionalSection = u"intl";

struct State {
  std::mutex mutex;
  bool loaded = false;
  Profile profile;
};

State& GlobalState() {
  static State state;
  return state;
}

std::string DefaultDirectory() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && *xdg == '/') {
    return std::string(xdg) + "/recordpane";
  }
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') {
    return std::string(home) + "/.config/recordpane";
  }
  return {};
}

std::optional<std::u16string> BuiltIn(std::u16string_view section, std::u16string_view key) {
  if (!shEqualsKeyword(section, kRegionalSection)) {
    return std::nullopt;
  }
  for (const BuiltInValue& v : kBuiltInRegional) {
    if (shEqualsKeyword(v.key, key)) {
      return std::u16string(v.value);
    }
  }
  return std::nullopt;
}

// The file's value, else the built-in one.
std::optional<std::u16string> Lookup(std::u16string_view section, std::u16string_view key) {
  State& state = GlobalState();
  {
    std::lock_guard lock(state.mutex);
    if (!state.loaded) {
      const std::string path = SettingsFilePath();
      state.profile = path.empty() ? Profile() : Profile::Load(path).value_or(Profile());
      state.loaded = true;
    }
    if (auto value = state.profile.Find(section, key)) {
      return value;
    }
  }
  return BuiltIn(section, key);
}

std::u16string Cut(std::u16string text, std::size_t capacity) {
  if (capacity > 0 && text.size() > capacity - 1) {
    text.resize(capacity - 1);
  }
  return text;
}

int ParseLeadingInt(std::u16string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) {
    ++i;
  }
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
    negative = text[i++] == u'-';
  }
  long long value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = value * 10 + (text[i] - u'0');
    if (value > std::numeric_limits<int>::max() + 1LL) {
      value = std::numeric_limits<int>::max() + 1LL;
    }
  }
  if (negative) {
    value = -value;
  }
  if (value > std::numeric_limits<int>::max()) {
    value = std::numeric_limits<int>::max();
  }
  return static_cast<int>(value);
}

std::u16string LocaleSection(std::u16string_view locale) {
  return std::u16string(kRegionalSection) + u"." + std::u16string(locale);
}

std::optional<std::u16string> LookupLocale(std::u16string_view locale, std::u16string_view key) {
  if (!locale.empty()) {
    if (auto value = Lookup(LocaleSection(locale), key)) {
      return value;
    }
  }
  return Lookup(kRegionalSection, key);
}

}  // namespace

std::string PrivateSettingsPath(std::string_view file) {
  if (file.find('/') != std::string_view::npos) {
    return std::string(file);
  }
  const std::string settings = SettingsFilePath();
  const auto slash = settings.rfind('/');
  const std::string directory = slash == std::string::npos ? DefaultDirectory() : settings.substr(0, slash);
  return directory.empty() ? std::string(file) : directory + "/" + std::string(file);
}

std::string SettingsFilePath() {
  const char* named = std::getenv(kSettingsFileVariable);
  if (named != nullptr && *named != '\0') {
    return named;
  }
  const std::string directory = DefaultDirectory();
  return directory.empty() ? std::string() : directory + "/settings.ini";
}

void ReloadSettings() {
  State& state = GlobalState();
  std::lock_guard lock(state.mutex);
  state.loaded = false;
  state.profile = Profile();
  ForgetRegionalSettings();
}

void shSettingsChanged() {
  ReloadSettings();
}

std::u16string shReadProfileString(std::u16string_view section, std::u16string_view key,
                                   std::u16string_view defaultValue, std::size_t capacity) {
  return Cut(Lookup(section, key).value_or(std::u16string(defaultValue)), capacity);
}

int shReadProfileInt(std::u16string_view section, std::u16string_view key, int defaultValue) {
  const auto value = Lookup(section, key);
  return value ? ParseLeadingInt(*value) : defaultValue;
}

std::u16string shReadLocaleString(std::u16string_view locale, std::u16string_view key, std::u16string_view defaultValue,
                                  std::size_t capacity) {
  return Cut(LookupLocale(locale, key).value_or(std::u16string(defaultValue)), capacity);
}

int shReadLocaleInt(std::u16string_view locale, std::u16string_view key, int defaultValue, int& value) {
  const auto text = LookupLocale(locale, key);
  value = text ? ParseLeadingInt(*text) : defaultValue;
  return 0;
}

std::u16string shReadPrivateProfileString(std::string_view file, std::u16string_view section, std::u16string_view key,
                                          std::u16string_view defaultValue, std::size_t capacity) {
  const auto profile = Profile::Load(PrivateSettingsPath(file));
  auto value = profile ? profile->Find(section, key) : std::nullopt;
  return Cut(value.value_or(std::u16string(defaultValue)), capacity);
}

int shReadPrivateProfileInt(std::string_view file, std::u16string_view section, std::u16string_view key,
                            int defaultValue) {
  const auto profile = Profile::Load(PrivateSettingsPath(file));
  const auto value = profile ? profile->Find(section, key) : std::nullopt;
  return value ? ParseLeadingInt(*value) : defaultValue;
}

bool IsSettingOn(std::u16string_view text) {
  return shEqualsKeyword(text, u"YES") || shEqualsKeyword(text, u"TRUE") || text == u"1";
}

EngineStartupSettings ReadEngineStartupSettings() {
  EngineStartupSettings s;
  auto first = [](std::u16string_view key, char16_t fallback) {
    const std::u16string value = shReadProfileString(kRegionalSection, key, std::u16string(1, fallback), 10);
    return value.empty() ? fallback : value.front();
  };
  auto on = [](std::u16string_view section, std::u16string_view key, std::u16string_view defaultValue) {
    return IsSettingOn(shReadProfileString(section, key, defaultValue, 64));
  };
  s.decimalSeparator = first(u"sDecimal", u'.');
  s.thousandSeparator = first(u"sThousand", u',');
  s.htmlGenOnKeyPress = on(u"DataStore Behavior", u"HTMLGenOnKeyPress", u"YES");
  s.htmlThinBorder = on(u"DataStore Behavior", u"HTMLThinBorder", u"FALSE");
  s.htmlEnhancedGrid = on(u"DataStore Behavior", u"HTMLEnhancedGrid", u"FALSE");
  s.htmlClipText = on(u"DataStore Behavior", u"HTMLClipText", u"FALSE");
  s.htmlDynamicEventHook = on(u"DataStore Behavior", u"HTMLDynamicEventHook", u"FALSE");
  s.rtlNoAlignment = on(u"Record Pane", u"RTL_NoAlignment", u"NO");
  return s;
}

}  // namespace rp::runtime
