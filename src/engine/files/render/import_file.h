#pragma once
// Import of data files by type, and rows handed over as a table of typed values.

#include <cstdint>

#include "recordpane/import.h"

namespace rp {

struct RPInstance;

// Appends rows from tab- or comma-separated text, a dBASE file or an XML document, as the request's type word
// says: the number of rows imported, or the reader's negative code; -3 for a type word that selects no reader,
// -8 for a file whose kind is to come from an unknown or missing extension. Without a request the import dialog asks
// for a file (0 when cancelled); an ask-only request (type bit 0x8000) receives the dialog's answer, its source
// pointing at a name the instance keeps until the next such answer: 1, or 0 when cancelled. The request's type word
// receives the kind an extension gave.
[[nodiscard]] std::int32_t rpImportFile(RPInstance& instance, RPImportRequest* request);

// Appends the rows of a value table to the Primary buffer, converting each value to its column's type: 0, or
// -10 a value kind that does not fit its column, -11 a column count that differs from the table's, -12 a date or
// time text that cannot be read. Every call checks the column count and the value kinds before it resets or
// appends anything.
[[nodiscard]] std::int16_t rpLoadValueTable(RPInstance& instance, const RPValueTable& values);

}  // namespace rp
