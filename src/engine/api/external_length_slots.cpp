// External slots that measure texts before the host reads them: item texts, settings, formats and messages.

#include "engine/api/external_slots.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/data/item_operations.h"

namespace rp::callin::external {

std::int32_t DBErrorLength(Self*, ::RPObject object, std::int16_t* out) {
  return Length(object, out, [](RPRecordpane& p) { return p.GetDBErrorLength(); });
}

std::int32_t ColumnFormatLength(Self*, ::RPObject object, std::int32_t column, std::int16_t* out) {
  return Length(object, out, [&](RPRecordpane& p) { return p.GetColumnFormatLength(column); });
}

std::int32_t ItemLength(Self*, ::RPObject object, std::int32_t row, std::int32_t column, std::int32_t buffer,
                        std::int32_t original, std::int32_t* out) {
  return Length(object, out, [&](RPRecordpane& p) {
    return OnItems(p.Instance(),
                   [&](RPTableRecord& table) { return rpItemLength(table, row, column, buffer, original != 0); });
  });
}

std::int32_t ItemLengthByHwnd(Self* self, RPHwnd window, std::int32_t row, std::int32_t column, std::int32_t buffer,
                              std::int32_t original, std::int32_t* out) {
  return self->table->GetItemLength(self, WindowObject(window), row, column, buffer, original, out);
}

namespace {

// The length of an item's text as the item text slots report it: with its terminator, except for a computed
// field's text when `computedWithout` is set; a negative status as it is.
enum class TextForm { Plain, Display };

std::int32_t TextLength(::RPObject object, std::int32_t row, std::int32_t column, std::int32_t buffer,
                        std::int32_t original, std::int32_t* out, TextForm form, bool computedWithout,
                        std::int32_t* status) {
  const std::int32_t handled = Enter(object, -1, [&](RPInstance& instance) -> std::int32_t {
    const auto format = form == TextForm::Display ? ColumnDisplayFormat(instance, column) : nullptr;
    const int code = OnItems(instance, [&](RPTableRecord& table) {
      std::u16string text;
      const int read = form == TextForm::Display
                           ? rpGetItemDataEx(table, row, column, buffer, original != 0, format.get(), text)
                           : rpItemString(table, row, column, buffer, original != 0, text);
      if (read < 0) return read;
      const bool terminated = !(computedWithout && rpIsComputedFieldId(column));
      Put(out, static_cast<std::int32_t>(std::min<std::size_t>(text.size(), INT32_MAX - 1)) + (terminated ? 1 : 0));
      return read;
    });
    if (code < 0) Put(out, code);
    Put(status, code);
    return 1;
  });
  if (handled == -1) {
    Put(out, -5);
    return 0;
  }
  return handled;
}

}  // namespace

std::int32_t ItemTextLength(Self*, ::RPObject object, std::int32_t row, std::int32_t column, std::int32_t buffer,
                            std::int32_t original, std::int32_t* out) {
  std::int32_t status = -5;
  if (TextLength(object, row, column, buffer, original, out, TextForm::Plain, false, &status) == 0) return 0;
  return status;
}

std::int32_t ItemTextLengthByHwnd(Self*, RPHwnd window, std::int32_t row, std::int32_t column, std::int32_t buffer,
                                  std::int32_t original, std::int32_t* out) {
  return TextLength(WindowObject(window), row, column, buffer, original, out, TextForm::Plain, false, nullptr);
}

std::int32_t ItemTextLengthWithCompute(Self*, ::RPObject object, std::int32_t row, std::int32_t column,
                                       std::int32_t buffer, std::int32_t original, std::int32_t* out) {
  return TextLength(object, row, column, buffer, original, out, TextForm::Plain, true, nullptr);
}

std::int32_t ItemDisplayTextLength(Self*, ::RPObject object, std::int32_t row, std::int32_t column, std::int32_t buffer,
                                   std::int32_t original, std::int32_t* out) {
  return TextLength(object, row, column, buffer, original, out, TextForm::Display, false, nullptr);
}

std::int32_t CurrentTextLength(Self*, ::RPObject object, std::int32_t* out) {
  return Length(object, out, [](RPRecordpane& p) { return p.GetCurrentTextLength(); });
}

template <ConnectionSetting Setting>
std::int32_t SettingLength(Self*, ::RPObject object, std::int16_t* out) {
  return Length(object, out, [](RPRecordpane& p) { return p.GetConnectionSettingLength(Setting); });
}
template std::int32_t SettingLength<ConnectionSetting::Dbms>(Self*, ::RPObject object, std::int16_t* out);
template std::int32_t SettingLength<ConnectionSetting::LogId>(Self*, ::RPObject object, std::int16_t* out);
template std::int32_t SettingLength<ConnectionSetting::LogPassword>(Self*, ::RPObject object, std::int16_t* out);
template std::int32_t SettingLength<ConnectionSetting::Server>(Self*, ::RPObject object, std::int16_t* out);
template std::int32_t SettingLength<ConnectionSetting::Database>(Self*, ::RPObject object, std::int16_t* out);
template std::int32_t SettingLength<ConnectionSetting::UserId>(Self*, ::RPObject object, std::int16_t* out);
template std::int32_t SettingLength<ConnectionSetting::DatabasePassword>(Self*, ::RPObject object, std::int16_t* out);
template std::int32_t SettingLength<ConnectionSetting::DbParameter>(Self*, ::RPObject object, std::int16_t* out);

std::int32_t ColumnValidationLength(Self*, ::RPObject object, std::int32_t column, std::int16_t* out) {
  return Length(object, out, [&](RPRecordpane& p) { return p.GetColumnValidationLength(column); });
}

std::int32_t ColumnValueLength(Self*, ::RPObject object, std::int32_t column, std::int32_t entry, std::int16_t* out) {
  return Length(object, out, [&](RPRecordpane& p) { return p.GetColumnValueLength(column, entry); });
}

}  // namespace rp::callin::external
