// The exported C interface of database transactions and retrieval. Transactions are checked against the set of
// open ones; objects against the table of live instances.

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/api/export_support.h"
#include "engine/api/host_call.h"
#include "engine/api/transaction_table.h"
#include "engine/control/host_text.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/recovery.h"
#include "engine/data/data_buffer.h"
#include "engine/data/default_arguments.h"
#include "engine/data/delete_buffer.h"
#include "engine/data/filter_buffer.h"
#include "engine/data/host_database.h"
#include "engine/data/table_record.h"
#include "engine/data/table_retrieve.h"
#include "recordpane/database.h"
#include "runtime/db/sql_dialect.h"
#include "runtime/value/date_time.h"
#include "runtime/value/decimal.h"
#include "runtime/value/number_text.h"

namespace rp {
namespace {

// The answer for an object that does not resolve. rpQueryTransaction also gives it for a
// transaction that is not open, since -1 there means a failed statement.
constexpr int kNoInstance = -5;
constexpr int kNotOpen = -1;

// The open transactions, owned here; the handle is the record's address, looked up before every use.
std::unordered_map<const void*, std::unique_ptr<RPTransaction>>& OpenTransactions() {
  static std::unordered_map<const void*, std::unique_ptr<RPTransaction>> open;
  return open;
}

// The objects each transaction was attached to, so that closing it detaches them.
std::unordered_map<const void*, std::vector<InstanceHandle>>& Attachments() {
  static std::unordered_map<const void*, std::vector<InstanceHandle>> attached;
  return attached;
}

// Compares the handle as a key and does not dereference it, so a closed or null handle simply
// gives null. The map keeps ownership of the record returned.
RPTransaction* Find(RPDbTransaction handle) {
  auto& open = OpenTransactions();
  const auto found = open.find(handle);
  return found == open.end() ? nullptr : found->second.get();
}

// The caller's arguments against the table's definitions: texts are read as the declared type. Nothing when a
// text does not read as its type; the check of counts and types is the retrieve's.
std::optional<RPRetrieveArgValues> ReadArguments(const RPTableRecord& table, const RPRetrieveArgument* arguments,
                                                 int count) {
  RPRetrieveArgValues values;
  for (int i = 0; i < count; ++i) {
    const RPRetrieveArgument& argument = arguments[i];
    const auto index = static_cast<std::size_t>(i);
    // An argument past the table's definitions is still read, with String standing in where a
    // declared type is needed, so that the retrieve sees the full count and can judge it.
    const bool defined = index < table.retrieveArgs.size();
    switch (argument.type) {
      case RP_ARG_NULL:
        // A null carries no type of its own and takes the declared one, list flag included. For a
        // second null argument with one definition, the type is String and the flag is false.
        values.values.push_back(RPArgValue{defined ? table.retrieveArgs[index].type : ArgumentType::String,
                                           defined && table.retrieveArgs[index].isList,
                                           {runtime::DbValue{}}});
        break;
      case RP_ARG_NUMBER:
        values.values.push_back(RPArgValue{ArgumentType::Number, false, {argument.number}});
        break;
      case RP_ARG_STRING:
        values.values.push_back(RPArgValue{ArgumentType::String, false, {std::u16string(HostText(argument.text))}});
        break;
      case RP_ARG_TEXT: {
        if (!defined) {
          values.values.push_back(RPArgValue{ArgumentType::String, false, {std::u16string(HostText(argument.text))}});
          break;
        }
        // This is the one kind that is converted to the declared type. RP_ARG_NUMBER and
        // RP_ARG_STRING keep the type the caller chose, even where the definition differs.
        std::optional<RPArgValue> value = rpArgValueFromText(HostText(argument.text), table.retrieveArgs[index]);
        if (!value) {
          return std::nullopt;
        }
        values.values.push_back(std::move(*value));
        break;
      }
      default:
        return std::nullopt;
    }
  }
  return values;
}

// The argument table of rpDefaultArgs, read from the host's bytes.
std::vector<RPDefaultArgument> ReadDefaultArgTable(const void* table) {
  const auto* bytes = static_cast<const unsigned char*>(table);
  // The count is a signed 16-bit number at byte 2. Values are copied out with memcpy because the
  // host's bytes need not be aligned for wider reads. A count of zero or below gives an empty
  // list.
  std::int16_t count = 0;
  std::memcpy(&count, bytes + 2, sizeof count);
  std::vector<RPDefaultArgument> arguments;
  for (std::int16_t i = 0; i < count; ++i) {
    const unsigned char* entry =
        bytes + RP_DEFAULT_ARG_TABLE_HEADER + static_cast<std::size_t>(i) * RP_DEFAULT_ARG_ENTRY_SIZE;
    RPDefaultArgument argument;
    // The name ends at its terminator, and within the bytes before the type code.
    for (std::size_t at = 0; at + 1 < RP_DEFAULT_ARG_TYPE_AT; at += 2) {
      char16_t unit = 0;
      std::memcpy(&unit, entry + at, sizeof unit);
      if (unit == 0) break;
      argument.name.push_back(unit);
    }
    argument.type = entry[RP_DEFAULT_ARG_TYPE_AT];
    arguments.push_back(std::move(argument));
  }
  return arguments;
}

// A result value as rpQueryTransaction hands it over.
std::u16string QueryValueText(const runtime::DbValue& value) {
  // One overload for each kind of value. A null becomes empty text here, and rpQueryTransaction
  // tells the two apart by passing a null pointer for it.
  struct Text {
    std::u16string operator()(std::monostate) const { return {}; }
    std::u16string operator()(const std::u16string& text) const { return text; }
    std::u16string operator()(std::int64_t number) const {
      const std::string digits = std::to_string(number);
      return std::u16string(digits.begin(), digits.end());
    }
    std::u16string operator()(double number) const { return runtime::shDoubleToText(number); }
    std::u16string operator()(const runtime::Decimal& number) const { return runtime::shDecToText(number); }
    // ISO form: a fraction of a second follows a full stop.
    std::u16string operator()(const runtime::DateTime& moment) const {
      // The text separates the fraction with a colon, as in 10:20:30:5, and the last colon is the
      // one to replace, giving 10:20:30.5. Without a fraction the last colon belongs to the time
      // itself, hence the test for microseconds.
      std::u16string text = runtime::shDateTimeToText(moment);
      if (moment.HasTime() && moment.microseconds != 0) {
        text[text.rfind(u':')] = u'.';
      }
      return text;
    }
    std::u16string operator()(const runtime::DbBytes& bytes) const {
      static constexpr char16_t kDigits[] = u"0123456789abcdef";
      std::u16string text;
      // Two digits for each byte, high half first: 0x3F becomes "3f".
      for (const std::uint8_t byte : bytes) {
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 0xF]);
      }
      return text;
    }
  };
  return std::visit(Text{}, value);
}

}  // namespace

RPTransaction* FindOpenTransaction(RPDbTransaction handle) {
  return Find(handle);
}

// A null table gives an empty list here, whereas rpDefaultArgs tells a missing table from an empty
// one.
std::vector<RPDefaultArgument> ReadArgumentTable(const void* table) {
  return table != nullptr ? ReadDefaultArgTable(table) : std::vector<RPDefaultArgument>{};
}

// Code that attaches a transaction to an object without rpSetTransaction has to note it here, or
// rpCloseTransaction will not find the object to detach it.
void NoteAttachment(RPDbTransaction handle, InstanceHandle object) {
  Attachments()[handle].push_back(object);
}

std::optional<RPRetrieveArgValues> ReadRetrieveArguments(const RPTableRecord& table,
                                                         const RPRetrieveArgument* arguments, int count) {
  return ReadArguments(table, arguments, count);
}

}  // namespace rp

using namespace rp;

extern "C" {

RP_API RPDbTransaction rpOpenTransaction(const RPChar* target, RPChar* errorText, size_t errorCapacity) {
  return Guarded(RPDbTransaction{nullptr}, [&] {
    std::unique_ptr<RPTransaction> transaction = rpOpenHostTransaction(HostText(target));
    // A transaction that did not connect is never entered in the map. Its message is copied out
    // first, because the record is destroyed on return.
    if (!transaction->db->Connected()) {
      CopyMessage(transaction->db->ErrorText(), errorText, errorCapacity);
      return RPDbTransaction{nullptr};
    }
    // The handle is taken while the pointer still owns the record, as the next line moves it into
    // the map.
    auto* handle = reinterpret_cast<RPDbTransaction>(transaction.get());
    OpenTransactions().emplace(handle, std::move(transaction));
    return handle;
  });
}

RP_API int rpCommitTransaction(RPDbTransaction handle) {
  return Guarded(kNotOpen, [&] {
    RPTransaction* transaction = Find(handle);
    // Three answers: 1 when the changes were committed, 0 when the database refused, and -1 when
    // the handle is not open. Rollback answers in the same way.
    return transaction == nullptr ? kNotOpen : (rpDbCommitChanges(*transaction) ? 1 : 0);
  });
}

RP_API int rpRollbackTransaction(RPDbTransaction handle) {
  return Guarded(kNotOpen, [&] {
    RPTransaction* transaction = Find(handle);
    return transaction == nullptr ? kNotOpen : (rpDbRollbackChanges(*transaction) ? 1 : 0);
  });
}

RP_API int rpCloseTransaction(RPDbTransaction handle) {
  return Guarded(kNotOpen, [&] {
    RPTransaction* transaction = Find(handle);
    if (transaction == nullptr) {
      return kNotOpen;
    }
    // Objects must be detached before the record is erased below, or their tables would point at a
    // destroyed transaction.
    for (const InstanceHandle object : Attachments()[handle]) {
      RPInstance* instance = ResolveInstance(object);
      // The list may name objects that are gone, that have moved to another transaction since, or
      // that were attached twice. Comparing with the table's present transaction leaves an object
      // alone if it now uses another one.
      if (instance != nullptr && instance->table != nullptr && instance->table->hostTransaction == transaction) {
        rpSetTableTransaction(*instance, nullptr);
      }
    }
    Attachments().erase(handle);
    OpenTransactions().erase(handle);
    return 1;
  });
}

RP_API int rpSetTransaction(RPObject object, RPDbTransaction handle) {
  return Guarded(kNoInstance, [&] {
    RPTransaction* transaction = nullptr;
    // A null handle is valid and detaches the object. Any other handle must be open, and this is
    // tested before the object, so two bad arguments answer -1 and not -5.
    if (handle != nullptr) {
      transaction = Find(handle);
      if (transaction == nullptr) {
        return kNotOpen;
      }
    }
    InstanceEntry entry(ResolveInstance(reinterpret_cast<InstanceHandle>(object)));
    if (entry.Instance() == nullptr || entry.Instance()->table == nullptr) {
      return kNoInstance;
    }
    if (handle != nullptr) {
      // Noted before the table is set. A note for an object that ends up without this transaction
      // does no harm, because closing compares the two again.
      Attachments()[handle].push_back(reinterpret_cast<InstanceHandle>(object));
    }
    return rpSetTableTransaction(*entry.Instance(), transaction);
  });
}

RP_API int32_t rpRetrieveRows(RPObject object, int redraw, const RPRetrieveArgument* arguments, int count) {
  return Guarded(std::int32_t{-1}, [&]() -> std::int32_t {
    InstanceEntry entry(ResolveInstance(reinterpret_cast<InstanceHandle>(object)));
    RPInstance* instance = entry.Instance();
    if (instance == nullptr) {
      return kNoInstance;
    }
    // Arguments may be null when count is 0. These failures answer -1, which keeps -5 for an
    // object that does not resolve.
    if (instance->table == nullptr || count < 0 || (count > 0 && arguments == nullptr)) {
      return -1;
    }
    std::optional<RPRetrieveArgValues> values = ReadArguments(*instance->table, arguments, count);
    if (!values) {
      return -1;
    }
    // The retrieve gets null when count is 0, so it sees that no arguments were given and not an
    // empty set of them.
    return RunHostCall(
        *instance,
        [&] { return rpRetrieveCode(rpTableRetrieve(*instance, redraw != 0, count > 0 ? &*values : nullptr)); },
        std::int32_t{-1});
  });
}

RP_API int rpDbCancel(RPObject object) {
  return Guarded(kNoInstance, [&] {
    InstanceEntry entry(ResolveInstance(reinterpret_cast<InstanceHandle>(object)));
    if (entry.Instance() == nullptr) {
      return kNoInstance;
    }
    return RunHostCall(
        *entry.Instance(), [&] { return rpDbCancel(*entry.Instance()); }, 0);
  });
}

RP_API int32_t rpGetRowCount(RPObject object, int buffer) {
  return Guarded(std::int32_t{-1}, [&]() -> std::int32_t {
    InstanceEntry entry(ResolveInstance(reinterpret_cast<InstanceHandle>(object)));
    const RPInstance* instance = entry.Instance();
    if (instance == nullptr) {
      return kNoInstance;
    }
    if (instance->table == nullptr) {
      return -1;
    }
    const RPTableRecord& table = *instance->table;
    const RPDataBuffer* rows = nullptr;
    // A buffer that the table has not created counts as 0 rows, while an unknown buffer code
    // answers -1.
    switch (buffer) {
      case RP_BUFFER_PRIMARY:
        rows = table.primary.get();
        break;
      case RP_BUFFER_DELETED:
        rows = table.deleted.get();
        break;
      case RP_BUFFER_FILTERED:
        rows = table.filter.get();
        break;
      default:
        return -1;
    }
    return rows == nullptr ? 0 : rows->RowCount();
  });
}

RP_API RPChar* rpDefaultArgs(void* /*pool*/, const RPChar* statement, RPDbTransaction database, const void* arguments,
                             int16_t* unusedArgument) {
  // Set before any work, so -2 remains when the work does not reach the assignment further down.
  if (unusedArgument != nullptr) {
    *unusedArgument = -2;
  }
  return Guarded(static_cast<RPChar*>(nullptr), [&]() -> RPChar* {
    static const runtime::SqlDialect kStandard{};
    // A handle that is not open is no error here: the statement is then read with the standard
    // dialect, as with a null handle.
    const RPTransaction* transaction = database != nullptr ? Find(database) : nullptr;
    const runtime::SqlDialect& dialect =
        transaction != nullptr && transaction->db != nullptr ? transaction->db->Dialect() : kStandard;
    // Stays empty when the caller passes no table, so the engine gets null. A table with no
    // entries is passed on as an empty list.
    std::optional<std::vector<RPDefaultArgument>> table;
    if (arguments != nullptr) {
      table = ReadDefaultArgTable(arguments);
    }
    RPDefaultedStatement result = rpDefaultArgs(HostText(statement), dialect, table ? &*table : nullptr);
    if (unusedArgument != nullptr) {
      *unusedArgument = result.unusedArgument;
    }
    // The text is handed to the caller, who gives it back through rpDefaultArgsFree. Null means
    // that no statement was produced.
    return result.text ? HandOutText(*result.text) : nullptr;
  });
}

RP_API void rpDefaultArgsFree(void* /*pool*/, RPChar* text) {
  FreeHandedText(text);
}

RP_API int32_t rpQueryTransaction(RPDbTransaction handle, const RPChar* sql, RPQueryRowFunc row, void* context,
                                  RPChar* errorText, size_t errorCapacity) {
  return Guarded(std::int32_t{-1}, [&]() -> std::int32_t {
    RPTransaction* transaction = Find(handle);
    if (transaction == nullptr) {
      return kNoInstance;
    }
    runtime::DbTransaction& db = transaction->Db();
    const auto failed = [&] {
      CopyMessage(db.ErrorText(), errorText, errorCapacity);
      return std::int32_t{-1};
    };
    if (!db.Prepare(HostText(sql)) || !db.Execute()) {
      return failed();
    }
    std::int32_t rows = 0;
    std::vector<runtime::DbValue> values;
    while (db.Fetch(values)) {
      // Counted before the callback runs, so the row at which the host stops is included: stopping
      // at the third row answers 3.
      ++rows;
      std::vector<std::u16string> texts;
      std::vector<const RPChar*> pointers;
      // The room must be reserved first. The pointers lead into the strings of texts, and a
      // growing vector would move short strings and leave earlier pointers dangling.
      texts.reserve(values.size());
      for (const runtime::DbValue& value : values) {
        texts.push_back(QueryValueText(value));
        pointers.push_back(runtime::IsNull(value) ? nullptr : reinterpret_cast<const RPChar*>(texts.back().c_str()));
      }
      // The texts live for this one turn of the loop, so the host must copy what it wants to keep.
      // An answer other than 0 ends the reading without an error.
      if (row != nullptr && row(context, static_cast<int>(pointers.size()), pointers.data()) != 0) {
        break;
      }
    }
    // Fetch returns false both at the end of the rows and on an error, and the code tells them
    // apart. After an error the answer is -1, even if rows were already handed over.
    if (db.ErrorCode() != runtime::kDbOk && db.ErrorCode() != runtime::kDbEndOfData) {
      return failed();
    }
    db.Close();
    return rows;
  });
}

}  // extern "C"
