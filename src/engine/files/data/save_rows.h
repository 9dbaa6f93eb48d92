#pragma once
// Saving the rows of a table's primary buffer into a data file of a save type: the data-writer types, text and
// the spreadsheet types. Each exportable column becomes a field: the table columns that are not dropped and not of
// the timestamp or blob types, in table order, headed by the database name's part after its last period, else
// the name, else "col_<number>".

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/save_as_request.h"
#include "runtime/files/text_encoding.h"

namespace rp {

struct RPTableRecord;

struct RPSaveRowsRequest {
  std::string fileName;  // unused for the clipboard
  int type = 2;          // a save type; a type that names no other output saves text
  bool headerRow = false;
  runtime::TextEncoding encoding = runtime::TextEncoding::Utf8;
  // Receives the text of the clipboard type; its result is the save's.
  std::function<bool(std::u16string text)> clipboard;
};

// Whether `type` is saved by rpSaveRows: the row types above, and every type outside 1 to 23 (saved as text).
bool rpIsRowSaveType(int type);

// Saves the primary buffer's rows. The row count; -1 when the type is not a row type, the table has no exportable
// column, the format cannot hold the rows (an Excel 2 sheet holds 65,535 rows, header included; an Excel 2007
// workbook 999,999 rows), an item cannot be read, or the file cannot be written. A failed save leaves an earlier
// file whole. A cell or heading that the format cannot hold leaves its reason in `failure` (when given).
[[nodiscard]] std::int32_t rpSaveRows(RPTableRecord& table, const RPSaveRowsRequest& request,
                                      std::u16string* failure = nullptr);

}  // namespace rp
