// The semantic slots of the database: retrieve and update, the SQL statements, the connection settings and the
// transaction, shared data, result sets and the changes kept as blocks.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/api/callin_door.h"
#include "engine/api/host_blocks.h"
#include "engine/api/result_set_impl.h"
#include "engine/api/semantic_slots.h"
#include "engine/control/host_text.h"
#include "recordpane/database.h"
#include "recordpane/messages.h"

namespace rp::callin::semantic {

// Turns calls from a host, which names a Recordpane by handle, into database operations on the
// instance behind it. A slot gives Report, Redirected or Enter a lambda that works on the entered
// instance, and the lambda's answer becomes the code the host reads through its result pointer.
// The slot's own return value is separate: where it is spelled out, 0 goes with kNoObject and 1
// means the call was carried out. Text comes in through HostText; results leave in caller buffers,
// as handed-out text or as blocks kept by the instance.
std::int32_t GetResultSet(Self*, ::RPObject object, std::int16_t buffer, void** resultSet, std::int32_t* out) {
  Put(resultSet, nullptr);
  return Report(object, out, [&](RPInstance& instance, RPRecordpane&) {
    Put(resultSet, static_cast<void*>(rpMakeResultSet(instance, buffer)));
    return 0;
  });
}

std::int32_t SendResultSetToServer(Self*, ::RPObject object, std::int32_t buffer, std::int32_t* out) {
  return Report(object, out, [&](RPInstance& instance, RPRecordpane&) { return rpSendResultSet(instance, buffer); });
}

// The host gets a pointer into the presentation's own string, not a copy, so it holds only while
// that string is left unchanged. A presentation without a statement answers null.
std::int32_t SQLGetSyntax(Self*, ::RPObject object, const RPChar** out) {
  return ReportOrZero(object, out, [&](RPInstance&, RPRecordpane& presentation) -> const RPChar* {
    const std::u16string* syntax = presentation.SQLGetSyntax();
    return syntax != nullptr ? reinterpret_cast<const RPChar*>(syntax->c_str()) : nullptr;
  });
}

// There is no result pointer here, so the return value alone tells success: 1 once both numbers
// are read.
std::int32_t UpdateSQLGetRow(Self*, ::RPObject object, std::int32_t* row, std::int16_t* buffer) {
  return Enter(object, 0, [&](RPInstance& instance) -> std::int32_t {
    Put(row, instance.presentation->UpdateSQLGetRow());
    Put(buffer, instance.presentation->UpdateSQLGetQ());
    return 1;
  });
}

// rowCount doubles as the result: a negative code on failure, else the number of rows. With 3
// changed rows in 120 bytes the host reads rowCount 3 and length 120; with a result of -1 it reads
// -1 in rowCount, and blob and length are not written.
std::int32_t GetChanges(Self*, ::RPObject object, void** blob, intptr_t, std::int32_t* rowCount, std::int32_t* length) {
  return Report(object, rowCount, [&](RPInstance& instance, RPRecordpane& presentation) -> std::int32_t {
    std::vector<std::uint8_t> bytes;
    std::int32_t rows = 0;
    const std::int32_t result = presentation.GetChanges(bytes, rows);
    if (result >= 0) {
      // The vector ends with this lambda, so the host is given a block tied to the instance
      // instead of the vector's memory.
      Put(blob, KeepHostBlock(instance, bytes.data(), bytes.size()));
      Put(length, static_cast<std::int32_t>(bytes.size()));
    }
    return result < 0 ? result : rows;
  });
}

std::int32_t SQLSetSyntax(Self*, ::RPObject object, const RPChar* statement, std::int32_t* out) {
  return Report(object, out, [&](RPInstance&, RPRecordpane& presentation) {
    return presentation.SQLSetSyntax(HostText(statement));
  });
}

// A null target is answered before the object is looked at, with kNoObject and a return of 0. A
// target that is given but does not resolve is a failure of the operation instead and reports -5.
std::int32_t ShareData(Self*, ::RPObject object, ::RPObject target, std::int32_t* out) {
  if (target == nullptr) {
    Put(out, kNoObject);
    return 0;
  }
  return Report(object, out, [&](RPInstance&, RPRecordpane& presentation) {
    RPInstance* secondary = SlotInstance(target);
    return secondary != nullptr ? presentation.ShareData(*secondary) : -5;
  });
}

std::int32_t ShareDataOff(Self*, ::RPObject object, std::int32_t* out) {
  return Report(object, out, [&](RPInstance&, RPRecordpane& presentation) {
    presentation.ShareDataOff();
    return 0;
  });
}

std::int32_t DBCancel(Self*, ::RPObject object, std::int32_t* out) {
  return Report(object, out, [&](RPInstance&, RPRecordpane& presentation) { return presentation.DBCancel(); });
}

std::int32_t GetDBError(Self*, ::RPObject object, RPChar* buffer, std::int32_t capacity, std::int32_t* out) {
  return Report(object, out, [&](RPInstance&, RPRecordpane& presentation) {
    return presentation.GetDBError(reinterpret_cast<char16_t*>(buffer), capacity);
  });
}

std::int32_t GetSQLSelect(Self*, ::RPObject object, RPChar** select, std::int32_t* out) {
  return Redirected(object, out, {RPM_GETSQLSELECT, 0, reinterpret_cast<RPLParam>(select)},
                    [&](RPInstance&, RPRecordpane& presentation) {
                      std::u16string statement;
                      const int answer = presentation.GetSQLSelect(statement);
                      // Any answer but 0 stores null, so the caller does not go on with an older
                      // pointer as if it were the statement.
                      Put(select, answer == 0 ? HandOutText(statement) : nullptr);
                      return answer;
                    });
}

// The setting is a template argument, so each instantiation is a plain function with the slot
// signature and can stand in a function table. The answer is narrowed to a signed 16-bit number
// before it is reported.
template <ConnectionSetting Setting>
std::int32_t GetSetting(Self*, ::RPObject object, RPChar* buffer, std::int32_t capacity, std::int32_t* out) {
  return Report(object, out, [&](RPInstance&, RPRecordpane& presentation) {
    return static_cast<std::int16_t>(
        presentation.GetConnectionSetting(Setting, reinterpret_cast<char16_t*>(buffer), capacity));
  });
}

std::int32_t GetMessageText(Self*, ::RPObject object, const RPChar** out) {
  return ReportOrZero(object, out, [&](RPInstance&, RPRecordpane& presentation) {
    return reinterpret_cast<const RPChar*>(presentation.GetMessageText().c_str());
  });
}

std::int32_t ResetTrans(Self*, ::RPObject object, std::int32_t* out) {
  return Report(object, out, [&](RPInstance&, RPRecordpane& presentation) {
    presentation.ResetTrans();
    return 0;
  });
}

std::int32_t Retrieve(Self*, ::RPObject object, std::int32_t count, const RPRetrieveArgument* values,
                      std::int32_t* out) {
  return Redirected(object, out, {RPM_RETRIEVE, static_cast<RPWParam>(count), reinterpret_cast<RPLParam>(values), -1},
                    [&](RPInstance&, RPRecordpane&) { return ::rpRetrieveRows(object, 1, values, count); });
}

// When the instance shares its rows from a master that still has a presentation, the changes are
// applied to the master's presentation. Each link is tested first, and if one is missing the
// object's own presentation takes the block.
std::int32_t SetChanges(Self*, ::RPObject object, const void* blob, std::int32_t length, intptr_t, std::int32_t* out) {
  return Report(object, out, [&](RPInstance& instance, RPRecordpane& presentation) {
    RPRecordpane* target = &presentation;
    if (instance.table != nullptr && instance.table->shareMaster != nullptr &&
        instance.table->shareMaster->presentation != nullptr) {
      target = instance.table->shareMaster->presentation.get();
    }
    return target->SetChanges(static_cast<const std::uint8_t*>(blob), static_cast<std::uint32_t>(length));
  });
}

std::int32_t SetSQLSelect(Self*, ::RPObject object, const RPChar* select, std::int32_t* out) {
  return Redirected(object, out, {RPM_SETSQLSELECT, 0, reinterpret_cast<RPLParam>(select)},
                    [&](RPInstance&, RPRecordpane& presentation) {
                      // A null pointer is refused with -1, while an empty text is still passed on
                      // as a statement.
                      return select != nullptr ? presentation.SetSQLSelect(HostText(select)) : -1;
                    });
}

std::int32_t SetDBParameters(Self*, ::RPObject object, const RPChar* database, const RPChar* vendor,
                             const RPChar* databasePassword, const RPChar* loginId, const RPChar* loginPassword,
                             const RPChar* server, const RPChar* userId, const RPChar* parameters, std::int32_t* out) {
  const std::int32_t handled = Enter(object, -1, [&](RPInstance& instance) -> std::int32_t {
    RPRecordpane& presentation = *instance.presentation;
    presentation.SetConnectionSetting(ConnectionSetting::Database, HostText(database));
    presentation.SetConnectionSetting(ConnectionSetting::Dbms, HostText(vendor));
    presentation.SetConnectionSetting(ConnectionSetting::DatabasePassword, HostText(databasePassword));
    presentation.SetConnectionSetting(ConnectionSetting::LogId, HostText(loginId));
    presentation.SetConnectionSetting(ConnectionSetting::LogPassword, HostText(loginPassword));
    presentation.SetConnectionSetting(ConnectionSetting::Server, HostText(server));
    presentation.SetConnectionSetting(ConnectionSetting::UserId, HostText(userId));
    // This call's code alone is kept; the codes of the seven settings before it are not looked at.
    // It is written to out when the host gave a parameter text.
    const int last = presentation.SetConnectionSetting(ConnectionSetting::DbParameter, HostText(parameters));
    if (parameters != nullptr) Put(out, static_cast<std::int16_t>(last));
    return 1;
  });
  return Answer(handled, out, kNoObject);
}

std::int32_t SetTrans(Self*, ::RPObject object, RPDbTransaction transaction, std::int32_t* out) {
  // The handle is resolved just to tell a missing object from a failed call. The exported function
  // then takes the handle itself, and its code goes to out while the slot returns 1.
  if (SlotInstance(object) == nullptr) {
    Put(out, kNoObject);
    return 0;
  }
  Put(out, ::rpSetTransaction(object, transaction));
  return 1;
}

std::int32_t Update(Self*, ::RPObject object, std::int32_t first, std::int32_t second, std::int32_t* out) {
  return Redirected(object, out, {RPM_UPDATE, static_cast<RPWParam>(first), second},
                    [&](RPInstance&, RPRecordpane& presentation) {
                      // The presentation's answer passes through rpUpdateCode before the host sees
                      // it.
                      return rpUpdateCode(presentation.Update(first != 0, second != 0));
                    });
}

std::int32_t ResetTransOnMessage(Self*, ::RPObject object, std::int32_t code, std::uint32_t message, RPWParam,
                                 RPLParam lParam, std::int32_t* out) {
  // Both numbers must match; any other notification returns 1 at once, with the object unresolved
  // and out unwritten.
  if (code != 16522 || message != RPM_RESETTRANS) return 1;
  return Report(object, out, [&](RPInstance& instance, RPRecordpane& presentation) {
    // lParam carries the address of the transaction concerned. A message about another
    // transaction, or an object without one, changes nothing and still reports 0.
    if (instance.table != nullptr && instance.table->hostTransaction != nullptr &&
        reinterpret_cast<RPLParam>(instance.table->hostTransaction) == lParam) {
      presentation.ResetTrans();
    }
    return 0;
  });
}

// The table holds one getter for each connection setting.
template std::int32_t GetSetting<ConnectionSetting::Dbms>(Self*, ::RPObject, RPChar*, std::int32_t, std::int32_t*);
// The template's body is in this source file, so other units can link only to the instantiations
// named here. A new setting in the table needs a line of its own.
template std::int32_t GetSetting<ConnectionSetting::LogId>(Self*, ::RPObject, RPChar*, std::int32_t, std::int32_t*);
template std::int32_t GetSetting<ConnectionSetting::LogPassword>(Self*, ::RPObject, RPChar*, std::int32_t,
                                                                 std::int32_t*);
template std::int32_t GetSetting<ConnectionSetting::Server>(Self*, ::RPObject, RPChar*, std::int32_t, std::int32_t*);
template std::int32_t GetSetting<ConnectionSetting::Database>(Self*, ::RPObject, RPChar*, std::int32_t, std::int32_t*);
template std::int32_t GetSetting<ConnectionSetting::UserId>(Self*, ::RPObject, RPChar*, std::int32_t, std::int32_t*);
template std::int32_t GetSetting<ConnectionSetting::DatabasePassword>(Self*, ::RPObject, RPChar*, std::int32_t,
                                                                      std::int32_t*);
template std::int32_t GetSetting<ConnectionSetting::DbParameter>(Self*, ::RPObject, RPChar*, std::int32_t,
                                                                 std::int32_t*);

}  // namespace rp::callin::semantic
