// The calls into the ODBC driver manager that every part of the ODBC driver makes: texts as the driver takes them,
// and a failed call turned into a DbFailure with the driver's diagnostics.
#pragma once

#include <sql.h>

#include <cstdint>
#include <string>

namespace rp::runtime::db_detail {

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t));

inline SQLWCHAR* Wide(std::u16string& text) {
  return reinterpret_cast<SQLWCHAR*>(text.data());
}

// The diagnostic records of a handle as one text, a line each ("state message"); `native` gets the first record's
// native code.
std::u16string Diagnostics(SQLSMALLINT kind, SQLHANDLE handle, std::int32_t& native);

// Throws a DbFailure with the handle's diagnostics when the call failed; no data is no failure.
void Check(SQLRETURN rc, SQLSMALLINT kind, SQLHANDLE handle);

}  // namespace rp::runtime::db_detail
