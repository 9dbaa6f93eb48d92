#pragma once
// The host's settings: the profile section "intl" (regional settings) and the product's sections ("DataStore
// Behavior", "Record Pane", "Graph", ...), read from one settings file.
//
// The file is the one named by the environment variable RECORDPANE_SETTINGS; without it
// $XDG_CONFIG_HOME/recordpane/settings.ini, or ~/.config/recordpane/settings.ini when XDG_CONFIG_HOME is not set.
// A missing file is no error: every read then gives the built-in value. The file is read once, on first use;
// ReloadSettings makes the next read take it afresh.
//
// Where a read looks, in order: the file; for "intl", the built-in United States values; the caller's default.

#include <cstddef>
#include <string>
#include <string_view>

#include "runtime/settings/regional_settings.h"

namespace rp::runtime {

inline constexpr char kSettingsFileVariable[] = "RECORDPANE_SETTINGS";

// The settings file path as chosen above; empty when neither the variable nor a home directory is known.
std::string SettingsFilePath();
// Forgets the file read and any regional settings a host set: the next read loads the file again. The record that
// CurrentRegionalSettings answers stays where it is and takes the new values then.
void ReloadSettings();
// The host's settings changed: the same as ReloadSettings.
void shSettingsChanged();

// A setting as text. With a capacity (in characters, room for a terminator included, as a fixed buffer has) the
// text is cut to capacity - 1 characters; 0 means no limit.
std::u16string shReadProfileString(std::u16string_view section, std::u16string_view key,
                                   std::u16string_view defaultValue, std::size_t capacity = 0);
// A setting as a number: the default when the key is missing; otherwise the value of its leading sign and
// digits (0 when there are none), clamped to 32 bits.
int shReadProfileInt(std::u16string_view section, std::u16string_view key, int defaultValue);

// A regional setting of a named locale: its section "intl.<locale>" of the settings file first; an empty locale
// name, or a key that section lacks, reads "intl" as shReadProfileString does.
std::u16string shReadLocaleString(std::u16string_view locale, std::u16string_view key, std::u16string_view defaultValue,
                                  std::size_t capacity = 0);
// The same as a number (rules of shReadProfileInt). Answers 0 and stores the value or the default in `value`.
int shReadLocaleInt(std::u16string_view locale, std::u16string_view key, int defaultValue, int& value);

// The path of a separate settings file: a `file` without "/" lies in the directory of the default settings file.
std::string PrivateSettingsPath(std::string_view file);
// Reads a separate settings file afresh on every call (no cache). A `file` without "/" names a file in the
// directory of the default settings file.
std::u16string shReadPrivateProfileString(std::string_view file, std::u16string_view section, std::u16string_view key,
                                          std::u16string_view defaultValue, std::size_t capacity = 0);
int shReadPrivateProfileInt(std::string_view file, std::u16string_view section, std::u16string_view key,
                            int defaultValue);

// Whether a switch setting is on: "YES", "1" or "TRUE" in any letter case.
bool IsSettingOn(std::u16string_view text);

// The regional settings of a named locale (empty: the profile's), read by the rules of shReadLocaleString.
RegionalSettings RegionalSettingsForLocale(std::u16string_view locale);
// Makes CurrentRegionalSettings read the profile again on its next call (ReloadSettings does this), dropping
// settings a host set.
void ForgetRegionalSettings();

// The process-wide settings the engine reads when it starts.
struct EngineStartupSettings {
  char16_t decimalSeparator = u'.';   // first character of "intl" "sDecimal"
  char16_t thousandSeparator = u',';  // first character of "intl" "sThousand"
  bool htmlGenOnKeyPress = true;      // "DataStore Behavior": "HTMLGenOnKeyPress", default "YES"
  bool htmlThinBorder = false;        // "HTMLThinBorder", default "FALSE"
  bool htmlEnhancedGrid = false;      // "HTMLEnhancedGrid", default "FALSE"
  bool htmlClipText = false;          // "HTMLClipText", default "FALSE"
  bool htmlDynamicEventHook = false;  // "HTMLDynamicEventHook", default "FALSE"
  bool rtlNoAlignment = false;        // "Record Pane": "RTL_NoAlignment", default "NO"
};
EngineStartupSettings ReadEngineStartupSettings();

}  // namespace rp::runtime
