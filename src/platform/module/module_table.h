#pragma once
// Modules found by their file name, as shared libraries would be: the modules are built in, and a name (in any
// case, with or without a folder) is answered when it names one of them. A module is loaded once, on the first
// LoadModule, and stays loaded for the life of the process; loading it registers its window classes.

#include <string_view>

namespace rp::platform {

struct BuiltInModule;
using ModuleHandle = const BuiltInModule*;
using ModuleProcAddress = void (*)();

// Whether a module of that file name can be loaded.
bool ModulePresent(std::u16string_view fileName);
// The module, loaded; null when there is none of that name or it cannot be loaded.
ModuleHandle LoadModule(std::u16string_view fileName);
// An exported function of a loaded module by its name (cast it back to its own type); null when it has none.
ModuleProcAddress ModuleProc(ModuleHandle module, std::string_view name);

}  // namespace rp::platform
