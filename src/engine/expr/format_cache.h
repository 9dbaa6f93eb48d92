#pragma once
// Display formats prepared for the evaluators: a format text is prepared once per data type and kept while it is
// asked for again, so a constant format costs one preparation however many rows it formats.

#include <memory>
#include <string>
#include <string_view>

#include "engine/data/column_type.h"
#include "runtime/format/display_format.h"
#include "runtime/value/date_time.h"

namespace rp {

struct RPInstance;

// The prepared format of a text for a column type (Char, Number, Decimal, DateTime, Date, Time); null when the
// text is not a format of that type.
std::shared_ptr<const runtime::DisplayFormat> rpPreparedFormat(std::u16string_view text, ColumnType type);

enum class DefaultFormat { Number, DateTime, Date, Time };
// The instance's default display format of a kind ("[GENERAL]", "[SHORTDATE] [TIME]", "[SHORTDATE]", "[TIME]"
// when the instance has made none).
const runtime::DisplayFormat& rpDefaultFormat(const RPInstance* instance, DefaultFormat which);
// Formats a date, time or date-time value as shFormatDateTime does, with the instance's month and day names (the
// host's, or the English ones when it set none; also for a null instance).
int rpFormatDateTime(const RPInstance* instance, std::u16string& destination, int limit,
                     const runtime::DisplayFormat& format, const runtime::DateTime& value, int nullFlag);

// Makes the instance's default display formats from the regional settings in force: the number format "[GENERAL]",
// the date-time format "[SHORTDATE] [TIME]", the date format "[SHORTDATE]" and the time format "[TIME]". Done when
// the instance is brought up.
void rpPrepareDefaultFormats(RPInstance& instance);

}  // namespace rp
