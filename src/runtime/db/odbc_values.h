// The values of an ODBC result made from what the driver gives: its date and timestamp structures, and texts.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <string_view>

#include "runtime/db/db_driver.h"

namespace rp::runtime::db_detail {

// The room of a decimal, a date or a time read as its text.
inline constexpr SQLLEN kNumberTextRoom = 48;

DbValue FromDate(const SQL_DATE_STRUCT& date);
DbValue FromTimestamp(const SQL_TIMESTAMP_STRUCT& stamp);
// A decimal, a date or a time read as its text; the text itself when it is none.
DbValue FromText(std::string_view text, const ColumnDescription& column);
// Whether the bytes are UTF-8 (ASCII is).
bool IsUtf8(std::string_view bytes);
// A text the driver gave as UTF-8, in UTF-16, into the slot (whose text buffer is reused); false when its bytes are
// no UTF-8.
bool DecodeText(std::string_view bytes, DbValue& slot);
// A text of UTF-16 units into the slot, whose text buffer is reused.
void PutText(std::u16string_view units, DbValue& slot);

}  // namespace rp::runtime::db_detail
