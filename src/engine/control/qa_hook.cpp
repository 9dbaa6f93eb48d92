// The automation hook: a test tool writes the parameters of one action into the settings file "tnqarpi.ini",
// sends RPM_QAHOOK with the action, and reads the action's text from the output file that the settings name.

#include <string>
#include <string_view>

#include "engine/control/recordpane_ctrl.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/core/save_as_request.h"
#include "engine/data/item_operations.h"
#include "engine/data/table_record.h"
#include "runtime/files/atomic_file.h"
#include "runtime/files/text_encoding.h"
#include "runtime/settings/settings.h"

namespace rp {
namespace {

constexpr std::string_view kHookSettings = "tnqarpi.ini";
constexpr std::size_t kSettingCapacity = 512;  // characters, the terminator's room included
constexpr std::size_t kSaveNameCapacity = 256;
constexpr std::int32_t kUnicodeEncoding = 8;
constexpr int kNotWritten = -1, kMissingInput = -5;

std::u16string Setting(std::u16string_view section, std::u16string_view key) {
  return runtime::shReadPrivateProfileString(kHookSettings, section, key, u"", kSettingCapacity);
}
int SettingInt(std::u16string_view section, std::u16string_view key) {
  return runtime::shReadPrivateProfileInt(kHookSettings, section, key, 0);
}

// The result text as UTF-16 little-endian behind its byte-order mark, written beside the file and renamed.
int WriteOutput(const std::u16string& result) {
  const std::u16string name = Setting(u"Output", u"Filename");
  if (name.empty()) return kNotWritten;
  std::optional<runtime::AtomicFile> file = runtime::AtomicFile::Begin(runtime::Utf16ToUtf8(name));
  if (!file) return kNotWritten;
  std::string bytes = "\xFF\xFE";
  bytes.reserve(2 + result.size() * 2);
  for (const char16_t unit : result) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  if (!file->Write(bytes) || !file->Commit()) return kNotWritten;
  return 0;
}

}  // namespace

platform::LResult RPRecordpaneCtrl::QAHook(int action) {
  RPRecordpane* presentation = instance_ != nullptr ? instance_->presentation.get() : nullptr;
  if (presentation == nullptr) return kNotWritten;
  std::u16string result;
  switch (action) {
    case 1: {
      const std::u16string command = Setting(u"Describe", u"Command");
      if (command.empty()) return kMissingInput;
      result = presentation->DescribeRequest(command).value_or(u"");
      break;
    }
    case 2: {
      const int row = SettingInt(u"Item", u"Row");
      const int column = SettingInt(u"Item", u"Column");
      if (row == 0 || column == 0) return kMissingInput;
      if (instance_->table == nullptr) return kMissingInput;
      const int code = rpItemString(*instance_->table, row, column, 0, false, result);
      if (code < 0) return code;
      if (result.size() > kSettingCapacity) result.resize(kSettingCapacity);
      break;
    }
    case 3: {
      RPSaveAsRequest request;
      request.fileName = Setting(u"Save", u"Filename");
      // The name must fit the save request's field with its terminator; a longer one is refused, not cut.
      if (request.fileName.empty() || request.fileName.size() >= kSaveNameCapacity) return kNotWritten;
      request.type = SettingInt(u"Save", u"Type") + 1;
      if (SettingInt(u"Save", u"Headings") != 0) request.type = -request.type;
      request.encoding = kUnicodeEncoding;
      const std::int32_t saved = rpSaveAs(*instance_, request);
      if (saved < 0) return saved;
      break;
    }
    default:
      break;
  }
  return WriteOutput(result);
}

}  // namespace rp
