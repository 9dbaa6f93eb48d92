// The semantic slots of columns: the current column and its text, formats, validation rules, code tables and values.

#include <cstdint>
#include <optional>

#include "engine/api/callin_door.h"
#include "engine/api/semantic_slots.h"
#include "engine/data/table.h"
#include "recordpane/callin.h"
#include "recordpane/messages.h"
#include "recordpane/window.h"

namespace rp::callin::semantic {

std::int32_t AcceptText(Self*, ::RPObject object, std::int32_t* out) {
  return Redirected(object, out, {RPM_ACCEPTTEXT}, [&](RPInstance&, RPRecordpane& presentation) {
    RPTable* table = presentation.Table();
    return table != nullptr ? rpAcceptCode(table->AcceptText(std::nullopt, 0)) : -5;
  });
}

std::int32_t ResetColumnValues(Self*, ::RPObject object, std::int32_t column, std::int32_t* out) {
  return Report(object, out,
                [&](RPInstance&, RPRecordpane& presentation) { return presentation.ResetColumnValues(column); });
}

std::int32_t GetColumnGobValue(Self*, ::RPObject object, std::int32_t column, std::int32_t* out) {
  const auto wide = static_cast<RPWParam>(static_cast<std::intptr_t>(static_cast<std::int16_t>(column)));
  return Redirected(object, out, {RPM_GETCOLUMNVALUE, wide}, [&](RPInstance& instance, RPRecordpane&) {
    return instance.window ? rpwSendMessage(WindowHandle(instance), RPM_GETCOLUMNVALUE, wide, 0) : RPLResult{-5};
  });
}

std::int32_t GetHitColumn(Self*, ::RPObject object, std::int32_t* out) {
  return Redirected(object, out, {RPM_GETCLICKEDCOLUMN},
                    [&](RPInstance&, RPRecordpane& presentation) { return presentation.GetHitColumn(); });
}

std::int32_t GetHitRow(Self*, ::RPObject object, std::int32_t* out) {
  return Redirected(object, out, {RPM_GETCLICKEDROW},
                    [&](RPInstance&, RPRecordpane& presentation) { return presentation.GetHitRow(); });
}

std::int32_t GetCurrentCol(Self*, ::RPObject object, std::int32_t* out) {
  return Redirected(object, out, {RPM_GETCOLUMN, 0},
                    [&](RPInstance&, RPRecordpane& presentation) { return presentation.GetCurrentCol(0); });
}

std::int32_t GetCurrentColByHwnd(Self* self, RPHwnd window, std::int32_t* out) {
  return self->table->rpGetCurrentCol(self, WindowObject(window), out);
}

std::int32_t GetCurrentColEx(Self*, ::RPObject object, std::int32_t* out) {
  if (SlotInstance(object) == nullptr) return 0;
  return Redirected(object, out, {RPM_GETCOLUMN, 1},
                    [&](RPInstance&, RPRecordpane& presentation) { return presentation.GetCurrentCol(1); });
}

std::int32_t GetColumnFormat(Self*, ::RPObject object, std::int32_t column, RPChar** buffer, std::int32_t capacity) {
  return Enter(object, 0, [&](RPInstance& instance) -> std::int32_t {
    if (buffer != nullptr) {
      instance.presentation->GetColumnFormat(column, reinterpret_cast<char16_t*>(*buffer), capacity);
    }
    return 1;
  });
}

std::int32_t GetCurrentText(Self*, ::RPObject object, RPChar* buffer, std::int32_t capacity, std::int32_t* out) {
  return Report(object, out, [&](RPInstance&, RPRecordpane& presentation) {
    return presentation.GetCurrentText(reinterpret_cast<char16_t*>(buffer), capacity);
  });
}

std::int32_t GetColumnValidation(Self*, ::RPObject object, std::int32_t column, RPChar* buffer, std::int32_t capacity,
                                 std::int32_t* out) {
  return Report(object, out, [&](RPInstance&, RPRecordpane& presentation) {
    return static_cast<std::int16_t>(
        presentation.GetColumnValidation(column, reinterpret_cast<char16_t*>(buffer), capacity));
  });
}

std::int32_t GetColumnValue(Self*, ::RPObject object, std::int32_t column, std::int32_t entry, RPChar* buffer,
                            std::int32_t capacity, std::int32_t* out) {
  return Report(object, out, [&](RPInstance&, RPRecordpane& presentation) {
    return presentation.GetColumnValue(column, reinterpret_cast<char16_t*>(buffer), capacity, entry);
  });
}

std::int32_t HasCodeTable(Self*, ::RPObject object, std::int32_t column, std::int32_t* flag, std::int32_t* out) {
  return Report(object, out, [&](RPInstance&, RPRecordpane& presentation) {
    int result = 0;
    const int code = presentation.HasCodeTable(column, result);
    Put(flag, result);
    return code;
  });
}

std::int32_t SetColumnCode(Self*, ::RPObject object, std::int32_t column, std::int32_t code, std::int32_t* out) {
  const auto wide = static_cast<RPWParam>(static_cast<std::intptr_t>(static_cast<std::int16_t>(column)));
  return Redirected(object, out, {RPM_SETCOLUMNCODE, wide, static_cast<std::int16_t>(code)},
                    [&](RPInstance&, RPRecordpane& presentation) { return presentation.SetColumnCode(column, code); });
}

std::int32_t SetCurrentColumnNumber(Self*, ::RPObject object, std::int32_t column, std::int32_t* out) {
  return Report(object, out, [&](RPInstance&, RPRecordpane& presentation) {
    return presentation.SetCurrentRowCol(presentation.GetCurrentRow(), column);
  });
}

std::int32_t SetCurrentColumnNumberByHwnd(Self* self, RPHwnd window, std::int32_t column, std::int32_t* out) {
  return self->table->SetCurrentColumnNumber(self, WindowObject(window), column, out);
}

std::int32_t SetColumnFormat(Self*, ::RPObject object, std::int32_t column, const RPChar* format, std::int32_t* out) {
  return Report(object, out, [&](RPInstance&, RPRecordpane& presentation) {
    return presentation.SetColumnFormat(column, reinterpret_cast<const char16_t*>(format));
  });
}

std::int32_t SetColumn(Self*, ::RPObject object, std::int32_t column, std::int32_t row, std::int32_t* out) {
  return Redirected(
      object, out,
      {RPM_SETCOLUMN, static_cast<RPWParam>(static_cast<std::intptr_t>(static_cast<std::int16_t>(column))),
       static_cast<std::int16_t>(row)},
      [&](RPInstance&, RPRecordpane& presentation) { return presentation.SetColumn(column, row); });
}

std::int32_t SetCurrentText(Self*, ::RPObject object, const RPChar* text, std::int32_t* out) {
  return Report(object, out,
                [&](RPInstance&, RPRecordpane& presentation) { return presentation.SetCurrentText(HostText(text)); });
}

std::int32_t SetColumnValidation(Self*, ::RPObject object, std::int32_t column, const RPChar* rule, std::int32_t* out) {
  return Report(object, out, [&](RPInstance&, RPRecordpane& presentation) {
    return static_cast<std::int16_t>(presentation.SetColumnValidation(column, HostText(rule)));
  });
}

std::int32_t SetColumnValue(Self*, ::RPObject object, std::int32_t column, const RPChar* entry, std::int32_t number,
                            std::int32_t* out) {
  return Report(object, out, [&](RPInstance&, RPRecordpane& presentation) {
    return presentation.SetColumnValue(column, number, HostText(entry));
  });
}

}  // namespace rp::callin::semantic
