#include "step_support.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine_text.h"
#include "recordpane/control.h"
#include "recordpane/report.h"
#include "text_convert.h"

namespace recordpane_cli {

// Applies one of the program's own settings; whether the definition counts as changed stays as it was, since no
// user asked for the change.
RPChar* ModifyKeepingSyntaxState(RPHwnd control, const std::u16string& request) {
  const EngineText modified(rpDescribe(control, Units(u"recordpane.syntax.modified")));
  RPChar* refused = rpModify(control, Units(request));
  const std::u16string state = modified.text != nullptr ? FromUnits(modified.text) : std::u16string();
  if (state == u"yes" || state == u"no") {
    const EngineText restored(rpModify(control, Units(u"recordpane.syntax.modified=" + state)));
  }
  return refused;
}

void Print(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
}

// The reason that the object's last file, sort or filter step left (a refused cell of a save, the line of an
// import, a text that does not compile), or empty.
std::string FileStepReason(RPHwnd control) {
  const RPChar* text = rpGetMessageText(control);
  return text != nullptr ? Utf16ToUtf8(FromUnits(text)) : std::string();
}

std::optional<std::u16string> Operand(const std::string& text, std::string& error) {
  auto converted = Utf8ToUtf16(text);
  if (!converted) {
    error = "an operand is not UTF-8: " + text;
  }
  return converted;
}

// The answer of a describe request of an attribute, without the quotes of a text; empty for none.
std::u16string DescribedValue(RPHwnd control, const std::u16string& request) {
  EngineText answer(rpDescribe(control, Units(request)));
  std::u16string value = FromUnits(answer.text);
  if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"') {
    value = value.substr(1, value.size() - 2);
  }
  return value == u"?" || value == u"!" ? std::u16string() : value;
}

// Why a file cannot be written at `path`, as far as its folder tells; empty when nothing there explains it.
std::string UnwritableReason(const std::string& path) {
  std::error_code ignored;
  const std::filesystem::path target(path);
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  if (path.empty()) return ": no file name was given";
  if (std::filesystem::is_directory(target, ignored)) return ": it is a folder";
  if (!std::filesystem::is_directory(folder, ignored)) return ": the folder " + folder.string() + " does not exist";
  return {};
}

// Why the engine could not write `path`: what its folder tells, else the system's reason for the file that failed
// ("No space left on device", and that file when it is another); empty when nothing explains it.
std::string WriteFailure(const std::string& path) {
  if (std::string reason = UnwritableReason(path); !reason.empty()) return reason;
  std::string said(static_cast<std::size_t>(std::max(rpGetLastFileError(nullptr, 0), 0)), '\0');
  if (!said.empty()) {
    rpGetLastFileError(said.data(), static_cast<int>(said.size()) + 1);
    const std::string own = ": " + path;
    if (said.ends_with(own)) said.erase(said.size() - own.size());
    return ": " + said;
  }
  return {};
}

}  // namespace recordpane_cli
