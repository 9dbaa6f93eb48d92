#pragma once
// The standard controls of the window system: "edit", "button", "static", "scrollbar", "listbox", "combobox",
// "tooltips_class32", the icon list view and the dialog class, and the prompts of message boxes.

namespace rp::platform {

// Registers every control class (again after ResetWindowSystem) and installs the prompts of message boxes (unless
// one is installed), of the printer's properties and of the file a "FILE:" port prints to. Answers whether all of
// them are registered.
bool RegisterControlClasses();

}  // namespace rp::platform
