// Result sets: the value objects both sides make, the engine's read-only view of one buffer, and an object built
// from a result set that a host (or the engine) serves.

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/api/export_support.h"
#include "engine/api/host_records.h"
#include "engine/api/result_set_impl.h"
#include "engine/control/create_window.h"
#include "engine/control/instance_lifecycle.h"
#include "engine/core/compile.h"
#include "engine/core/instance.h"
#include "engine/core/instance_lookup.h"
#include "engine/core/instance_table.h"
#include "engine/core/keyword_table.h"
#include "engine/core/recordpane.h"
#include "engine/core/syntax_output.h"
#include "engine/data/data_buffer.h"
#include "engine/data/delete_buffer.h"
#include "engine/data/filter_buffer.h"
#include "engine/data/item_operations.h"
#include "engine/data/table_record.h"
#include "platform/window/window_system.h"
#include "recordpane/resultset.h"
#include "runtime/text/text_basics.h"
#include "runtime/value/decimal.h"

// `kind` tells which of `text`, `decimal` and `moment` counts; the others keep their defaults. The
// count starts at 1, and that first reference belongs to whoever had the value made.
struct RPValueTag {
  std::atomic<std::uint32_t> references{1};
  std::int32_t kind = 0;
  std::u16string text;
  RPDecimal decimal{};
  RPDateTime moment{};
};

namespace rp {
namespace {

// ---- Value objects: kept in a table so that a pointer the engine never made is left alone. ----

std::mutex g_valuesMutex;
// Holds addresses and owns nothing: rpValueRelease takes the address out and then frees the value.
std::unordered_set<const RPValueTag*> g_values;

// A new value of `kind`, completed by `fill`: null when memory runs out on the way, leaving nothing behind. Values
// belong to no control, and the table of them is kept under its own lock: unlike the other doors, those of the
// values work on any thread, the engine's or not.
template <class Fill>
RPValue NewValue(std::int32_t kind, Fill&& fill) noexcept {
  // Until release() the unique_ptr owns the value, so a throw from `fill` or from the insertion
  // frees it. The insertion is the last step that can throw, so the table never keeps the address
  // of a value freed on this path.
  try {
    auto value = std::make_unique<RPValueTag>();
    value->kind = kind;
    fill(*value);
    std::lock_guard lock(g_valuesMutex);
    g_values.insert(value.get());
    return value.release();
  } catch (...) {
    return nullptr;
  }
}

// Looks the address up without dereferencing it. The lock is dropped on return, so the caller must
// hold a reference if the value is to stay alive while it is used.
bool Known(RPValue value) {
  if (value == nullptr) return false;
  std::lock_guard lock(g_valuesMutex);
  return g_values.contains(value);
}

// ---- The engine's view of one buffer. ----

struct ResultSetImpl {
  IKF_ResultSet face;  // first: the interface pointer is this object's address
  std::atomic<std::uint32_t> references{1};
  platform::Hwnd window;  // the control window; null for an object without one
  // A handle instead of a pointer, so that each call can find out whether the instance still
  // exists.
  InstanceHandle handle = 0;
  // The selector of rpResultSetBuffer: 0 primary, 1 deleted, 2 filter.
  std::int16_t buffer = 0;
};

// This cast holds only while `face` is the first member and the struct has no virtual functions.
ResultSetImpl& Impl(IKF_ResultSet* self) {
  return *reinterpret_cast<ResultSetImpl*>(self);
}

// The instance behind the view while it is still the one the view was made for; null otherwise.
RPInstance* ValidInstance(ResultSetImpl& impl) {
  // Looked up afresh on each call, because the host may keep a view longer than its object lives.
  RPInstance* instance = ResolveInstance(impl.handle);
  if (instance == nullptr) return nullptr;
  if (impl.window) {
    // A view of an object on a window also ends when the window is gone or carries another
    // instance, as after rpBuildFromResultSet has replaced the object.
    if (!platform::IsWindow(impl.window) || rpWindowInstance(impl.window) != instance) return nullptr;
  }
  return instance->table != nullptr ? instance : nullptr;
}

bool SameGuid(const RPGuid& a, const RPGuid& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The column of a live view, or null for a column outside 1 to the last.
const RPColumnDef* ColumnOf(const RPTableRecord& table, std::int32_t column) {
  // Entry 0 of `columns` is not a column. With 4 entries, columns 1 to 3 are valid and 4 is
  // refused. Negative numbers are caught before the cast, which would make them huge.
  if (column < 1 || static_cast<std::size_t>(column) >= table.columns.size()) return nullptr;
  return &table.columns[static_cast<std::size_t>(column)];
}

// Reads the item of a 1-based row and column; false for a bad row, column or buffer.
bool ReadItem(IKF_ResultSet* self, std::int32_t row, std::int32_t column, const RPColumnDef*& def, RPItemValue& item) {
  // `def` is set before the row and buffer are tested, and may be null or filled when the result
  // is false. Callers may look at it only after a true result.
  RPInstance* instance = ValidInstance(Impl(self));
  if (instance == nullptr) return false;
  const RPTableRecord& table = *instance->table;
  def = ColumnOf(table, column);
  const RPDataBuffer* buffer = rpResultSetBuffer(table, Impl(self).buffer);
  if (def == nullptr || buffer == nullptr || row < 1 || row > buffer->RowCount()) return false;
  // Rows count from 1 in the interface and from 0 in the buffer, while columns count from 1 in
  // both: row 1, column 2 is read as (0, 2).
  return buffer->GetItem(row - 1, column, item) == ItemAccess::Done;
}

std::int32_t QueryInterface(IKF_ResultSet* self, const RPGuid* iid, void** out) {
  if (out == nullptr) return RP_RS_E_INVALIDARG;
  static const RPGuid kResultSet = RP_IID_RESULT_SET;
  static const RPGuid kUnknown = RP_IID_UNKNOWN;
  if (iid != nullptr && (SameGuid(*iid, kResultSet) || SameGuid(*iid, kUnknown))) {
    // The caller receives a reference of its own and must give it back through Release. Both
    // accepted ids lead to the same pointer.
    self->table->AddRef(self);
    *out = self;
    return RP_RS_OK;
  }
  *out = nullptr;
  return RP_RS_E_NOINTERFACE;
}

std::uint32_t AddRef(IKF_ResultSet* self) {
  return ++Impl(self).references;
}

// The view deletes itself with its last reference, the first being the one from rpMakeResultSet.
// The count is kept in a local because `self` is gone after the delete.
std::uint32_t Release(IKF_ResultSet* self) {
  const std::uint32_t left = --Impl(self).references;
  if (left == 0) delete &Impl(self);
  return left;
}

std::int32_t GetRowCount(IKF_ResultSet* self, std::int32_t* count) {
  return Guarded(RP_RS_E_FAIL, [&]() -> std::int32_t {
    RPInstance* instance = ValidInstance(Impl(self));
    const RPDataBuffer* buffer = instance != nullptr ? rpResultSetBuffer(*instance->table, Impl(self).buffer) : nullptr;
    if (buffer == nullptr) return RP_RS_E_FAIL;
    // A null `count` is accepted, and the result still tells whether the view is live and its
    // buffer exists.
    if (count != nullptr) *count = buffer->RowCount();
    return RP_RS_OK;
  });
}

std::int32_t GetColumnCount(IKF_ResultSet* self, std::int32_t* count) {
  return Guarded(RP_RS_E_FAIL, [&]() -> std::int32_t {
    RPInstance* instance = ValidInstance(Impl(self));
    if (instance == nullptr) return RP_RS_E_FAIL;
    // Entry 0 is left out of the count: 4 entries are reported as 3 columns.
    if (count != nullptr) *count = static_cast<std::int32_t>(instance->table->columns.size()) - 1;
    return RP_RS_OK;
  });
}

std::int32_t GetColumnMetadata(IKF_ResultSet* self, std::int32_t column, RPValue* name, std::int32_t* reserved1,
                               std::int16_t* type, std::int32_t* length, std::int32_t* reserved2) {
  return Guarded(RP_RS_E_INVALIDARG, [&]() -> std::int32_t {
    RPInstance* instance = ValidInstance(Impl(self));
    const RPColumnDef* def = instance != nullptr ? ColumnOf(*instance->table, column) : nullptr;
    if (def == nullptr) return RP_RS_E_INVALIDARG;
    const std::int16_t code = rpResultSetTypeCode(def->type);
    // Makes a new value that the caller has to release. Each out parameter may be null, and then
    // no name value is made at all.
    if (name != nullptr) *name = rpValueText(reinterpret_cast<const RPChar*>(def->name.c_str()));
    if (reserved1 != nullptr) *reserved1 = 0;
    if (type != nullptr) *type = code;
    // The meaning of the length depends on the code: the decimals of a decimal, the size less one
    // of a text, else the plain size. A text column of size 21 reports 20, which GeneratedSyntax
    // writes as char(20).
    if (length != nullptr) {
      *length = code == RP_RS_DECIMAL ? def->decimals : code == RP_RS_CHAR ? def->size - 1 : def->size;
    }
    if (reserved2 != nullptr) *reserved2 = 0;
    return RP_RS_OK;
  });
}

std::int32_t GetString(IKF_ResultSet* self, std::int32_t row, std::int32_t column, RPValue* out) {
  return Guarded(RP_RS_E_INVALIDARG, [&]() -> std::int32_t {
    const RPColumnDef* def = nullptr;
    RPItemValue item;
    // The order of the tests matters: `def` is looked at only once ReadItem has succeeded.
    if (out == nullptr || !ReadItem(self, row, column, def, item) || !IsTextType(def->type)) return RP_RS_E_INVALIDARG;
    // An item without text gives a null value and still RP_RS_OK, so null is told apart from a bad
    // row or column. The temporary string adds the closing zero that a view need not have, and it
    // lives until rpValueText has copied it.
    const auto* text = std::get_if<TextRef>(&item);
    *out =
        text != nullptr ? rpValueText(reinterpret_cast<const RPChar*>(std::u16string(text->View()).c_str())) : nullptr;
    return RP_RS_OK;
  });
}

// The date, time and date-time reads: only for a column of `type`.
std::int32_t GetMoment(IKF_ResultSet* self, std::int32_t row, std::int32_t column, RPValue* out, ColumnType type,
                       std::int32_t kind) {
  return Guarded(RP_RS_E_INVALIDARG, [&]() -> std::int32_t {
    const RPColumnDef* def = nullptr;
    RPItemValue item;
    // The type must match exactly: GetDate on a date-time column is refused, not cut down to its
    // date.
    if (out == nullptr || !ReadItem(self, row, column, def, item) || def->type != type) return RP_RS_E_INVALIDARG;
    const auto* moment = std::get_if<runtime::DateTime>(&item);
    // A null item is a success with a null value, as in GetString.
    if (moment == nullptr) {
      *out = nullptr;
      return RP_RS_OK;
    }
    const RPDateTime host = ToHost(*moment);
    *out = rpValueDateTime(kind, &host);
    return RP_RS_OK;
  });
}

// This read and the two after it differ only in the column type they accept and the kind given to
// the new value.
std::int32_t GetDateTime(IKF_ResultSet* self, std::int32_t row, std::int32_t column, RPValue* out) {
  return GetMoment(self, row, column, out, ColumnType::DateTime, RP_VALUE_DATETIME);
}
std::int32_t GetDate(IKF_ResultSet* self, std::int32_t row, std::int32_t column, RPValue* out) {
  return GetMoment(self, row, column, out, ColumnType::Date, RP_VALUE_DATE);
}
std::int32_t GetTime(IKF_ResultSet* self, std::int32_t row, std::int32_t column, RPValue* out) {
  return GetMoment(self, row, column, out, ColumnType::Time, RP_VALUE_TIME);
}

std::int32_t GetNumber(IKF_ResultSet* self, std::int32_t row, std::int32_t column, double* value,
                       std::int32_t* isNull) {
  return Guarded(RP_RS_E_INVALIDARG, [&]() -> std::int32_t {
    // Cleared before anything can fail, so the flag is set even when the call is refused.
    if (isNull != nullptr) *isNull = 0;
    const RPColumnDef* def = nullptr;
    RPItemValue item;
    if (value == nullptr || !ReadItem(self, row, column, def, item) || !IsNumericType(def->type)) {
      return RP_RS_E_INVALIDARG;
    }
    // A null reads as 0.0 with the flag at 1. A caller that passes no `isNull` cannot tell it from
    // a real zero.
    if (IsNullItem(item)) {
      *value = 0.0;
      if (isNull != nullptr) *isNull = 1;
    } else if (const auto* d = std::get_if<double>(&item)) {
      *value = *d;
    } else if (const auto* f = std::get_if<float>(&item)) {
      *value = *f;
    } else if (const auto* l = std::get_if<std::int32_t>(&item)) {
      *value = *l;
    } else if (const auto* u = std::get_if<std::uint32_t>(&item)) {
      *value = *u;
    } else if (const auto* m = std::get_if<runtime::Decimal>(&item)) {
      *value = runtime::shDecToDouble(*m);
    }
    return RP_RS_OK;
  });
}

std::int32_t GetDecimal(IKF_ResultSet* self, std::int32_t row, std::int32_t column, RPValue* out) {
  return Guarded(RP_RS_E_INVALIDARG, [&]() -> std::int32_t {
    const RPColumnDef* def = nullptr;
    RPItemValue item;
    if (out == nullptr || !ReadItem(self, row, column, def, item) || !IsNumericType(def->type)) {
      return RP_RS_E_INVALIDARG;
    }
    // Stays empty when the item holds none of the number types below, as a null does; the call
    // then succeeds with a null value.
    std::optional<runtime::Decimal> decimal;
    runtime::Decimal converted;
    // The conversion follows the type the item is held in, not the column's type. A decimal is
    // taken as it is, without a detour through double.
    if (const auto* m = std::get_if<runtime::Decimal>(&item)) {
      decimal = *m;
    } else if (const auto* d = std::get_if<double>(&item)) {
      runtime::shDecFromDouble(converted, *d);
      decimal = converted;
    } else if (const auto* f = std::get_if<float>(&item)) {
      runtime::shDecFromFloat(converted, *f);
      decimal = converted;
    } else if (const auto* l = std::get_if<std::int32_t>(&item)) {
      runtime::shDecFromLong(converted, *l);
      decimal = converted;
    } else if (const auto* u = std::get_if<std::uint32_t>(&item)) {
      runtime::shDecFromULong(converted, *u);
      decimal = converted;
    }
    if (!decimal) {
      *out = nullptr;
      return RP_RS_OK;
    }
    const RPDecimal host = ToHost(*decimal);
    *out = rpValueDecimal(&host);
    return RP_RS_OK;
  });
}

// Keeps a slot of the table filled, so that GetVersion stays in the place where callers expect it.
std::int32_t Reserved12(IKF_ResultSet*, std::intptr_t) {
  return RP_RS_E_NOTIMPL;
}

std::int32_t GetVersion(IKF_ResultSet*, std::int32_t* version) {
  if (version != nullptr) *version = 1;
  return RP_RS_OK;
}

// Filled by position, so the order must be that of the fields of IKF_ResultSetTable. GetString,
// GetDateTime, GetDate, GetTime and GetDecimal share one signature; swapping two of them would
// still compile.
constexpr IKF_ResultSetTable kTable = {
    QueryInterface, AddRef,  Release, GetRowCount, GetColumnCount, GetColumnMetadata, GetString,
    GetDateTime,    GetDate, GetTime, GetNumber,   GetDecimal,     Reserved12,        GetVersion,
};

// ---- An object from a result set. ----

// The syntax type word of a result-set type code.
std::u16string_view TypeWord(std::int16_t code) {
  // Codes outside the list are not reported as an error here: the words of the default branch go
  // into the syntax as the column's type.
  switch (code) {
    case 1:
    case 2:
    case 9:
      return u"long";
    case 3:
      return u"real";
    case 4:
    case 7:
      return u"number";
    case 5:
      return u"decimal";
    case 6:
      return u"char";
    case 10:
      return u"ulong";
    case 11:
      return u"blob";
    case 12:
      return u"date";
    case 13:
      return u"time";
    case 14:
      return u"datetime";
    default:
      return u"bad type";
  }
}

bool IsNameLetter(char16_t c) {
  // Every unit from 0x80 up counts as a letter, so accented letters and both halves of a surrogate
  // pair stay in a name.
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c >= 0x80;
}

// Releases a value that a result set handed out; a host's own values are its own to release.
struct HeldValue {
  RPValue value = nullptr;
  // Runs on every way out, early returns included. Null and pointers that are not in the table of
  // values are ignored, so a slot that failed without setting `value` needs no special care.
  ~HeldValue() { rpValueRelease(value); }
};

std::u16string ValueText(RPValue value) {
  const RPChar* text = rpValueTextOf(value);
  return text != nullptr ? std::u16string(HostText(text)) : std::u16string();
}

// The object definition of a result set's columns; empty when a call failed.
std::u16string GeneratedSyntax(IKF_ResultSet* resultSet) {
  std::u16string text = u"release 11.5;\nrecordpane()\nheader()\nsummary()\nfooter()\ndetail()\ntable(\n";
  std::int32_t count = 0;
  // The empty string serves as the failure sign. It cannot be mistaken for a result, since a
  // finished definition has at least its fixed opening lines.
  if (resultSet->table->GetColumnCount(resultSet, &count) != RP_RS_OK) return {};
  for (std::int32_t i = 1; i <= count; ++i) {
    HeldValue name;
    std::int16_t type = 0;
    std::int32_t length = 0;
    if (resultSet->table->GetColumnMetadata(resultSet, i, &name.value, nullptr, &type, &length, nullptr) != RP_RS_OK) {
      return {};
    }
    const std::u16string raw = ValueText(name.value);
    text += u"column=(type=";
    text += TypeWord(type);
    // Only these two types carry a length: a text column of length 20 becomes type=char(20), while
    // a long stays type=long.
    if (type == RP_RS_DECIMAL || type == RP_RS_CHAR) text += u"(" + runtime::shNumberText(length) + u")";
    const std::u16string valid = rpResultSetColumnName(raw, i);
    // The database name is the name as the result set gives it: empty for a column without one.
    text += u" updatewhereclause=yes name=" + valid + u" dbname=\"" + rpSyntaxEscape(raw) + u"\")\n";
  }
  text += u")\nhtmltable()\n";
  return text;
}

// The rows of a result set, read before the object they may come from is replaced: per column its type code and
// the engine's type it is stored as, per row its values (monostate for null).
struct StagedRows {
  // Entry 0 is unused in this and the next vector, so a column number is its own index.
  std::vector<std::int16_t> codes;  // by column, 1-based
  std::vector<int> storeTypes;
  // Holds one entry for each column of each row, blobs too. With 3 columns, row 2, column 1 is at
  // index 3.
  std::vector<RPItemValue> values;  // row after row
  std::int32_t rowCount = 0;
};

// Reads every value of the result set; false when a call failed.
bool ReadRows(IKF_ResultSet* resultSet, StagedRows& staged) {
  const IKF_ResultSetTable& slots = *resultSet->table;
  std::int32_t columns = 0;
  // The result set may be a host's own, so a negative count is refused before it is used as a
  // size.
  if (slots.GetColumnCount(resultSet, &columns) != RP_RS_OK || columns < 0) return false;
  staged.codes.assign(static_cast<std::size_t>(columns) + 1, 0);
  staged.storeTypes.assign(static_cast<std::size_t>(columns) + 1, 0);
  for (std::int32_t c = 1; c <= columns; ++c) {
    std::int16_t& code = staged.codes[static_cast<std::size_t>(c)];
    // Only the code is asked for; a result set has to accept null for the other out parameters.
    if (slots.GetColumnMetadata(resultSet, c, nullptr, nullptr, &code, nullptr, nullptr) != RP_RS_OK) return false;
    int& type = staged.storeTypes[static_cast<std::size_t>(c)];
    // The number chosen here decides twice: which slot reads the values in the loop below, and
    // which type StoreRows passes to rpSetItemTyped. Codes without a case of their own are read as
    // double.
    switch (code) {
      case RP_RS_DECIMAL:
        type = 10;
        break;
      case RP_RS_CHAR:
        type = 1;
        break;
      case RP_RS_DATE:
        type = 4;
        break;
      case RP_RS_TIME:
        type = 5;
        break;
      case RP_RS_DATETIME:
        type = 3;
        break;
      case RP_RS_BLOB:
        type = 0;  // a blob copies nothing
        break;
      default:
        type = 2;
        break;
    }
  }
  if (slots.GetRowCount(resultSet, &staged.rowCount) != RP_RS_OK || staged.rowCount < 0) return false;
  staged.values.reserve(static_cast<std::size_t>(staged.rowCount) * static_cast<std::size_t>(columns));
  for (std::int32_t r = 1; r <= staged.rowCount; ++r) {
    for (std::int32_t c = 1; c <= columns; ++c) {
      // An entry is added before the type is looked at, so a blob leaves a null in its place.
      // Without it, StoreRows would give the following columns the wrong values.
      RPItemValue& item = staged.values.emplace_back();
      switch (staged.storeTypes[static_cast<std::size_t>(c)]) {
        case 2: {
          double value = 0.0;
          std::int32_t isNull = 0;
          if (slots.GetNumber(resultSet, r, c, &value, &isNull) != RP_RS_OK) return false;
          // When the flag is set the item is left as monostate, which stands for null.
          if (isNull == 0) item = value;
          break;
        }
        case 10: {
          HeldValue value;
          if (slots.GetDecimal(resultSet, r, c, &value.value) != RP_RS_OK) return false;
          RPDecimal decimal{};
          // A null value, or one of another kind, does not answer 1, and the item stays null.
          if (rpValueDecimalOf(value.value, &decimal) == 1) item = FromHost(decimal);
          break;
        }
        case 1: {
          HeldValue value;
          if (slots.GetString(resultSet, r, c, &value.value) != RP_RS_OK) return false;
          if (const RPChar* text = rpValueTextOf(value.value)) item = TextRef(HostText(text));
          break;
        }
        case 3:
        case 4:
        case 5: {
          const std::int16_t code = staged.codes[static_cast<std::size_t>(c)];
          HeldValue value;
          // The three store types share this branch, so the column's code picks the slot. The
          // slots have one signature and can be held in one variable.
          const auto read = code == RP_RS_DATE ? slots.GetDate : code == RP_RS_TIME ? slots.GetTime : slots.GetDateTime;
          if (read(resultSet, r, c, &value.value) != RP_RS_OK) return false;
          RPDateTime moment{};
          if (rpValueDateTimeOf(value.value, &moment) == 1) item = FromHost(moment);
          break;
        }
        default:
          break;
      }
    }
  }
  return true;
}

// Appends the staged rows to the Primary buffer of `instance`. 0, or -5 when a row or value was refused.
int StoreRows(RPInstance& instance, const StagedRows& staged) {
  if (instance.table == nullptr || instance.presentation == nullptr) return -5;
  RPTableRecord& table = *instance.table;
  const auto columns = static_cast<std::int32_t>(staged.codes.size()) - 1;
  std::size_t next = 0;
  for (std::int32_t r = 1; r <= staged.rowCount; ++r) {
    // The values are written to the row number that comes back, not to `r`, because the object may
    // already hold rows.
    const std::int32_t row = instance.presentation->InsertRow(0, 0, 0);
    // Liveness is tested after each insertion and before `table` is touched again, since the
    // reference would dangle once the instance is gone.
    if (row < 1 || !IsLiveInstance(&instance)) return -5;
    for (std::int32_t c = 1; c <= columns; ++c) {
      // `next` moves on before the blob test below, to stay in step with the entry ReadRows added
      // for the blob.
      const RPItemValue& item = staged.values[next++];
      const int type = staged.storeTypes[static_cast<std::size_t>(c)];
      if (type == 0) continue;
      // One refused value ends the whole transfer; rows stored up to then stay in the buffer.
      if (rpSetItemTyped(table, row, c, type, 0, item) < 0) return -5;
    }
  }
  return 0;
}

}  // namespace

// The buffer stays owned by the table. An unknown selector gives null, which the reads of the view
// turn into an error result.
const RPDataBuffer* rpResultSetBuffer(const RPTableRecord& table, int selector) {
  switch (selector) {
    case 0:
      return table.primary.get();
    case 1:
      return table.deleted.get();
    case 2:
      return table.filter.get();
    default:
      return nullptr;
  }
}

RPInstance& rpRowsOwner(RPInstance& instance) {
  RPInstance* source = &instance;
  // Follows the chain of masters: if A shares B's rows and B shares C's, the result is C. A master
  // that is no longer live ends the walk at the object before it, and the limit of 64 steps ends
  // it when masters point at each other in a circle.
  for (int depth = 0; depth < 64 && source->table != nullptr && source->table->shareMaster != nullptr &&
                      IsLiveInstance(source->table->shareMaster);
       ++depth) {
    source = source->table->shareMaster;
  }
  return *source;
}

std::int16_t rpResultSetTypeCode(ColumnType type) {
  switch (type) {
    case ColumnType::Char:
    case ColumnType::Timestamp:  // held as text
      return RP_RS_CHAR;
    case ColumnType::Number:
      return RP_RS_NUMBER;
    case ColumnType::DateTime:
      return RP_RS_DATETIME;
    case ColumnType::Date:
      return RP_RS_DATE;
    case ColumnType::Time:
      return RP_RS_TIME;
    case ColumnType::Blob:
    case ColumnType::Blob2:
      return RP_RS_BLOB;
    case ColumnType::Decimal:
      return RP_RS_DECIMAL;
    case ColumnType::Real:
      return RP_RS_REAL;
    case ColumnType::Long:
      return RP_RS_LONG;
    case ColumnType::ULong:
      return RP_RS_ULONG;
    // 0 is the answer for a column type not listed above; TypeWord has no case for it either.
    default:
      return 0;
  }
}

std::u16string rpResultSetColumnName(std::u16string_view raw, std::int32_t number) {
  if (raw.empty()) return u"col" + runtime::shNumberText(number);
  // Only the part up to the first point goes: "dbo.emp.name" becomes "emp.name" here and
  // "emp_name" after the loop below.
  if (const std::size_t point = raw.find(u'.'); point != std::u16string_view::npos) raw.remove_prefix(point + 1);
  std::u16string name(raw.substr(0, 390));
  // Tested again because a raw name such as "emp." is empty once its prefix is gone; as column 3
  // it is then called col3.
  if (name.empty()) return u"col" + runtime::shNumberText(number);
  // The first character is replaced, not preceded: "1st" becomes "cst".
  if (!IsNameLetter(name.front())) name.front() = u'c';
  // The word column opens each column's definition in the syntax, so a column of that name is
  // called column_c.
  if (runtime::shCompareKeyword(name, u"column") == 0) name += u"_c";
  for (char16_t& c : name) {
    if (!IsNameLetter(c) && !(c >= u'0' && c <= u'9') && c != u'_' && c != u'$') c = u'_';
  }
  return name;
}

IKF_ResultSet* rpMakeResultSet(RPInstance& instance, std::int16_t buffer) {
  // A table that shares another object's rows is read through its master.
  RPInstance* source = &rpRowsOwner(instance);
  // The caller owns the one reference the view starts with. Window and handle are the master's, so
  // the view lives and dies with the master. The selector is not checked here; a bad one shows
  // when rows are counted or read.
  auto* impl = new ResultSetImpl;
  impl->face.table = &kTable;
  impl->window = source->window;
  impl->handle = HandleOfInstance(source);
  impl->buffer = buffer;
  return &impl->face;
}

int rpBuildFromResultSet(platform::Hwnd window, InstanceHandle old, IKF_ResultSet* resultSet, InstanceHandle& made) {
  made = 0;
  if (resultSet == nullptr || resultSet->table == nullptr) return -5;
  if (window && !platform::IsWindow(window)) return -5;
  const std::u16string syntax = GeneratedSyntax(resultSet);
  if (syntax.empty()) return -5;
  // Definition and compilation come before the old object is touched, so a failure up to this
  // point leaves it in place.
  std::unique_ptr<RPInstance> compiled = rpCompile(syntax);
  if (compiled == nullptr) return -5;
  // The rows are read first: the result set may be a view of the very object that is replaced.
  StagedRows staged;
  // A failed read does not end the call. The new object is still made and put in place, without
  // rows, and -5 is returned at the end.
  const bool read = ReadRows(resultSet, staged);
  const InstanceHandle handle = AdoptInstance(std::move(compiled));
  RPInstance* instance = ResolveInstance(handle);
  // A given window takes precedence: `old` is consulted only when there is none.
  RPInstance* previous = window ? rpWindowInstance(window) : ResolveInstance(old);
  std::uint32_t style = static_cast<std::uint32_t>(InstanceStyle::Windowless);
  if (previous != nullptr && IsLiveInstance(previous)) {
    // The style has to be taken before the old object is destroyed below. Without an old object
    // the new one keeps the windowless bit set above.
    style = static_cast<std::uint32_t>(previous->style.Bits());
    // An old object on a window, handed without that window, passes its window on.
    if (!window && previous->window && platform::IsWindow(previous->window)) window = previous->window;
    rpDestroyInstance(*previous);
  }
  if (!window) {
    rpSetUpWindowless(*instance);
  } else {
    // The control takes the new object as it takes one it is created with; the bits that make it look elsewhere
    // for its object are left out.
    platform::CreateStruct create;
    create.createParam = reinterpret_cast<platform::LParam>(instance);
    // Clears just the two bits: 0x50001080 becomes 0x50000000.
    create.style = style & ~std::uint32_t{0x1000 | 0x80};
    // SendMessage returns only after the window has handled the message, so `create` may live on
    // the stack.
    platform::SendMessage(window, platform::WM_CREATE, 0, reinterpret_cast<platform::LParam>(&create));
  }
  // Set before the last tests, so the caller receives the handle even when the result is -5.
  made = handle;
  // Handling the message may have ended the instance, so it is tested before StoreRows
  // dereferences it.
  if (!IsLiveInstance(instance) || !read) return -5;
  return StoreRows(*instance, staged);
}

}  // namespace rp

using namespace rp;

extern "C" {

RP_API RPValue rpValueText(const RPChar* text) {
  if (text == nullptr) return nullptr;
  // The text is copied into the value, so the host may free its own buffer after the call.
  return NewValue(RP_VALUE_TEXT, [&](RPValueTag& value) { value.text = HostText(text); });
}

RP_API RPValue rpValueDecimal(const RPDecimal* decimal) {
  if (decimal == nullptr) return nullptr;
  return NewValue(RP_VALUE_DECIMAL, [&](RPValueTag& value) { value.decimal = *decimal; });
}

RP_API RPValue rpValueDateTime(int32_t kind, const RPDateTime* moment) {
  // NewValue stores any kind it is given, so a wrong one must be stopped here; rpValueDateTimeOf
  // accepts only these three.
  if (moment == nullptr || (kind != RP_VALUE_DATE && kind != RP_VALUE_TIME && kind != RP_VALUE_DATETIME)) {
    return nullptr;
  }
  return NewValue(kind, [&](RPValueTag& value) { value.moment = *moment; });
}

RP_API uint32_t rpValueAddRef(RPValue value) {
  return Known(value) ? ++value->references : 0;
}

// Returns the references left, and also 0 for a value that is not known.
RP_API uint32_t rpValueRelease(RPValue value) {
  if (!Known(value)) return 0;
  const std::uint32_t left = --value->references;
  if (left == 0) {
    {
      std::lock_guard lock(g_valuesMutex);
      // The address leaves the table before the value is freed; otherwise Known could still accept
      // it afterwards.
      g_values.erase(value);
    }
    delete value;
  }
  return left;
}

RP_API int32_t rpValueKind(RPValue value) {
  return Known(value) ? value->kind : 0;
}

RP_API const RPChar* rpValueTextOf(RPValue value) {
  // Points into the value itself and stays good only until the last reference is released.
  return Known(value) && value->kind == RP_VALUE_TEXT ? reinterpret_cast<const RPChar*>(value->text.c_str()) : nullptr;
}

RP_API int32_t rpValueDecimalOf(RPValue value, RPDecimal* out) {
  // When the result is 0, `out` is left as it was.
  if (!Known(value) || value->kind != RP_VALUE_DECIMAL || out == nullptr) return 0;
  *out = value->decimal;
  return 1;
}

RP_API int32_t rpValueDateTimeOf(RPValue value, RPDateTime* out) {
  // Accepts all three kinds alike; a caller that must tell a date from a time asks rpValueKind.
  if (!Known(value) || out == nullptr ||
      (value->kind != RP_VALUE_DATE && value->kind != RP_VALUE_TIME && value->kind != RP_VALUE_DATETIME)) {
    return 0;
  }
  *out = value->moment;
  return 1;
}

RP_API int32_t rpCreateFromResultSet(RPHwnd window, ::RPObject object, IKF_ResultSet* resultSet, ::RPObject* out) {
  // Cleared outside Guarded, so the host finds null here when the call is abandoned.
  if (out != nullptr) *out = nullptr;
  return Guarded(int32_t{-5}, [&]() -> int32_t {
    InstanceHandle made = 0;
    const int result =
        rpBuildFromResultSet(WindowOf(window), reinterpret_cast<InstanceHandle>(object), resultSet, made);
    // Set whatever the result is: with -5 there may still be a new object, made without all of its
    // rows, that the host has to take over.
    if (out != nullptr) *out = reinterpret_cast<::RPObject>(made);
    return result;
  });
}

}  // extern "C"
