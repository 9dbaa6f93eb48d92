#pragma once
// The engine's process-wide state and its start-up: the window classes, the property atom, the separators of the
// regional settings and the data-store window behaviour. Start-up runs on the first call into the engine (and
// again after the window system was reset), on the user-interface thread.

#include <cstdint>
#include <string_view>

#include "engine/core/window_classes.h"

namespace rp {

struct RPEngineState {
  std::uint16_t propertyAtom = 0;  // "rpprop"
  char16_t decimalSeparator = u'.';
  char16_t thousandSeparator = u',';
  std::int32_t dataStoreWindows = 1;  // whether window-less objects get a window
  // Settings of the web generators; the values that stand when no setting says otherwise.
  bool generateOnKeyPress = true;
  bool thinBorder = true;
  bool enhancedGrid = false;
  bool clipText = false;
  bool dynamicEventHook = false;
  bool rightToLeftNoAlignment = false;
  // The host's default keyboard layout: the one active when the engine started.
  std::uintptr_t defaultKeyboardLayout = 0;
};

// Starts the engine when it has not started (or its window classes were forgotten) and answers its state.
RPEngineState& EngineState();
// The same state for reading its settings: started when it has not, without looking for the window classes (a page
// reads a setting for every cell it writes).
const RPEngineState& EngineSettings();

// Sets the graphs' process-wide defaults (their text face, from the settings) as the engine starts, through the
// graph's texts (engine/core/output_hooks.h).
void rpStartGraphDefaults();

// A setting text counts as true when it is "YES", "1" or "TRUE" in any case.
bool SettingIsTrue(std::u16string_view text);

}  // namespace rp
