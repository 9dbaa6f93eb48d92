// The flat doors of the object's connection settings, database errors, update statements and row operations.

#include <string>

#include "engine/api/export_support.h"
#include "engine/api/transaction_table.h"
#include "engine/api/window_door.h"
#include "engine/control/host_text.h"
#include "engine/control/table_blob_edit.h"
#include "engine/core/instance.h"
#include "engine/data/data_buffer.h"
#include "engine/data/table_record.h"
#include "engine/data/table_retrieve.h"
#include "engine/gobs/object_record.h"
#include "recordpane/control.h"

namespace rp {
namespace {

template <class Work>
std::int16_t PresentationDoor(RPHwnd window, Work&& work) {
  return WindowDoor<std::int16_t>(
      window, [&](RPInstance&, RPRecordpane& presentation) { return static_cast<std::int16_t>(work(presentation)); });
}

std::int16_t GetSetting(RPHwnd window, ConnectionSetting setting, RPChar* buffer, std::int32_t capacity) {
  return PresentationDoor(window, [&](RPRecordpane& presentation) {
    return presentation.GetConnectionSetting(setting, reinterpret_cast<char16_t*>(buffer), capacity);
  });
}
std::int16_t GetSettingLength(RPHwnd window, ConnectionSetting setting) {
  return PresentationDoor(window,
                          [&](RPRecordpane& presentation) { return presentation.GetConnectionSettingLength(setting); });
}
std::int16_t SetSetting(RPHwnd window, ConnectionSetting setting, const RPChar* text) {
  return PresentationDoor(
      window, [&](RPRecordpane& presentation) { return presentation.SetConnectionSetting(setting, HostText(text)); });
}

}  // namespace
}  // namespace rp

using namespace rp;

extern "C" {

#define RP_CONNECTION_SETTING_DOORS(name, setting)                                \
  RP_API int16_t rpGetDB##name(RPHwnd window, RPChar* buffer, int32_t capacity) { \
    return GetSetting(window, setting, buffer, capacity);                         \
  }                                                                               \
  RP_API int16_t rpGetDB##name##Length(RPHwnd window) {                           \
    return GetSettingLength(window, setting);                                     \
  }                                                                               \
  RP_API int16_t rpSetDB##name(RPHwnd window, const RPChar* text) {               \
    return SetSetting(window, setting, text);                                     \
  }
RP_CONNECTION_SETTING_DOORS(vendor, ConnectionSetting::Dbms)
RP_CONNECTION_SETTING_DOORS(logid, ConnectionSetting::LogId)
RP_CONNECTION_SETTING_DOORS(logpass, ConnectionSetting::LogPassword)
RP_CONNECTION_SETTING_DOORS(server, ConnectionSetting::Server)
RP_CONNECTION_SETTING_DOORS(database, ConnectionSetting::Database)
RP_CONNECTION_SETTING_DOORS(userid, ConnectionSetting::UserId)
RP_CONNECTION_SETTING_DOORS(databasepass, ConnectionSetting::DatabasePassword)
RP_CONNECTION_SETTING_DOORS(parm, ConnectionSetting::DbParameter)
#undef RP_CONNECTION_SETTING_DOORS

RP_API int32_t rpGetDBError(RPHwnd window, RPChar* buffer, int32_t capacity) {
  return WindowDoor<std::int32_t>(window, [&](RPInstance&, RPRecordpane& presentation) {
    return presentation.GetDBError(reinterpret_cast<char16_t*>(buffer), capacity);
  });
}

RP_API int16_t rpGetDBErrorLength(RPHwnd window) {
  return PresentationDoor(window, [](RPRecordpane& presentation) { return presentation.GetDBErrorLength(); });
}

RP_API int16_t rpResetTrans(RPHwnd window) {
  return PresentationDoor(window, [](RPRecordpane& presentation) {
    presentation.ResetTrans();
    return 0;
  });
}

RP_API int16_t rpDBCancel(RPHwnd window) {
  return PresentationDoor(window, [](RPRecordpane& presentation) { return presentation.DBCancel(); });
}

RP_API const RPChar* rpSQLGetSyntax(RPHwnd window) {
  return WindowDoor<const RPChar*>(window, nullptr, nullptr, [](RPInstance&, RPRecordpane& presentation) {
    const std::u16string* sql = presentation.SQLGetSyntax();
    return sql == nullptr ? nullptr : reinterpret_cast<const RPChar*>(sql->c_str());
  });
}

RP_API int16_t rpSQLSetSyntax(RPHwnd window, const RPChar* sql) {
  return PresentationDoor(window, [&](RPRecordpane& presentation) { return presentation.SQLSetSyntax(HostText(sql)); });
}

RP_API int16_t rpUpdateSQLGetQ(RPHwnd window) {
  return PresentationDoor(window, [](RPRecordpane& presentation) { return presentation.UpdateSQLGetQ(); });
}

RP_API int32_t rpUpdateSQLGetRow(RPHwnd window) {
  return WindowDoor<std::int32_t>(
      window, [](RPInstance&, RPRecordpane& presentation) { return presentation.UpdateSQLGetRow(); });
}

RP_API int32_t rpRetrieve(RPHwnd window, const RPRetrieveArgumentList* list, int32_t redraw) {
  return WindowDoor<std::int32_t>(window, [&](RPInstance& instance, RPRecordpane& presentation) -> std::int32_t {
    const int count = list != nullptr ? list->count : 0;
    if (instance.table == nullptr || count < 0 || (count > 0 && list->arguments == nullptr)) {
      return -1;
    }
    std::optional<RPRetrieveArgValues> values =
        ReadRetrieveArguments(*instance.table, count > 0 ? list->arguments : nullptr, count);
    if (!values) {
      return -1;
    }
    return rpRetrieveCode(presentation.Retrieve(redraw != 0, count > 0 ? &*values : nullptr));
  });
}

RP_API int16_t rpSetTrans(RPHwnd window, RPDbTransaction handle) {
  return WindowDoor<std::int16_t>(window, [&](RPInstance& instance, RPRecordpane&) -> std::int16_t {
    RPTransaction* transaction = nullptr;
    if (handle != nullptr) {
      transaction = FindOpenTransaction(handle);
      if (transaction == nullptr) return -1;
      NoteAttachment(handle, HandleOfInstance(&instance));
    }
    // The table record holds the instance's only row set: no second one is ever attached, so none takes it too.
    return rpSetTableTransaction(instance, transaction) < 0 ? kDoorNoObject : 0;
  });
}

RP_API int32_t rpShareData(RPHwnd window, RPHwnd secondary) {
  return WindowDoor<std::int32_t>(window, [&](RPInstance&, RPRecordpane& presentation) -> std::int32_t {
    InstanceEntry target(DoorInstance(secondary));
    if (target.Instance() == nullptr) return kDoorNoObject;
    return static_cast<std::int16_t>(presentation.ShareData(*target.Instance()));
  });
}

RP_API int16_t rpShareDataOff(RPHwnd window) {
  return PresentationDoor(window, [](RPRecordpane& presentation) {
    presentation.ShareDataOff();
    return 0;
  });
}

RP_API int16_t rpSetDetailHeight(RPHwnd window, int32_t first, int32_t last, int32_t height) {
  return PresentationDoor(
      window, [&](RPRecordpane& presentation) { return presentation.SetDetailHeight(first, last, height); });
}

// The doors below reach operations that do not exist yet: each resolves its window and then fails.

RP_API int16_t rpPosition(RPHwnd window, const RPChar* objectName, const RPChar* bandName, int32_t toFront) {
  if (objectName == nullptr) return kDoorNoObject;
  return PresentationDoor(window, [&](RPRecordpane& presentation) {
    return presentation.Position(HostText(objectName), bandName != nullptr ? HostText(bandName) : std::u16string_view{},
                                 toFront != 0);
  });
}
RP_API int16_t rpOleActivateItem(RPHwnd window, int32_t row, int32_t column, int32_t /*verb*/) {
  return WindowDoor<std::int16_t>(window, [&](RPInstance& instance, RPRecordpane&) -> std::int16_t {
    RPTableRecord* table = instance.table.get();
    if (table == nullptr || table->primary == nullptr || row < 1 || row > table->primary->RowCount()) return -1;
    if (column < 1 || column >= table->ColumnCount()) return -2;
    RPObjectRecord* object = table->columns[static_cast<std::size_t>(column)].columnObject;
    if (object == nullptr) return -5;
    if (object->kind != ObjectKind::TableBlob) return -2;
    // Our documents open in one way only, whatever the verb: in the editor the settings name for their class.
    return rpTableBlobOpen(instance, *object, row - 1) ? 0 : -1;
  });
}

}  // extern "C"
