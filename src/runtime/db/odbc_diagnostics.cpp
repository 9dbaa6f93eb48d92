/*
 * Turns the return code of a driver call into an exception: Check lets success and no data pass,
 * and otherwise has Diagnostics collect the handle's records for the DbFailure it throws.
 */
#include "runtime/db/odbc_diagnostics.h"

#include <sqlext.h>

#include <algorithm>

#include "runtime/db/db_driver.h"

namespace rp::runtime::db_detail {

std::u16string Diagnostics(SQLSMALLINT kind, SQLHANDLE handle, std::int32_t& native) {
  std::u16string text;
  // Records count from 1, and the first one that cannot be read ends the loop.
  for (SQLSMALLINT record = 1;; ++record) {
    SQLWCHAR state[6] = {};
    SQLINTEGER code = 0;
    SQLWCHAR message[1024] = {};
    SQLSMALLINT length = 0;
    SQLRETURN rc = SQLGetDiagRecW(kind, handle, record, state, &code, message, 1024, &length);
    if (!SQL_SUCCEEDED(rc)) {
      break;
    }
    if (record == 1) {
      native = code;
    }
    if (!text.empty()) {
      text += u"\n";
    }
    text.append(reinterpret_cast<const char16_t*>(state), 5);
    text += u" ";
    text.append(reinterpret_cast<const char16_t*>(message), std::min<std::size_t>(length, 1023));
  }
  return text.empty() ? u"ODBC call failed." : text;
}

// Call it directly after the driver call, because the next call on the same handle replaces its
// diagnostics.
void Check(SQLRETURN rc, SQLSMALLINT kind, SQLHANDLE handle) {
  if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) {
    std::int32_t native = 0;
    std::u16string text = Diagnostics(kind, handle, native);
    throw DbFailure{native, text};
  }
}

}  // namespace rp::runtime::db_detail
