#pragma once
// The texts that values take in XML output: dates "yyyy-mm-dd", times "hh:mm:ss" with ".ffffff" when the
// microseconds are not 0, date-times joined by "T" or a blank, numbers with "." as decimal point whatever the
// locale, and an empty text for null.

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/value/date_time.h"

namespace rp {

struct RPInstance;
struct RPObjectRecord;
struct RPAttrValue;

// Nothing for a null date.
std::u16string rpXmlFormatDate(const runtime::DateTime& value);
// Nothing for a null time.
std::u16string rpXmlFormatTime(const runtime::DateTime& value);
// Null date: nothing; null time: the date alone; else date, "T" (with `separatorT`) or a blank, and the time.
std::u16string rpXmlFormatDateTime(const runtime::DateTime& value, bool separatorT);

// Splits a template text at its first "~t": true and the expression after it when there is one (the literal
// part before it is handed out too); false, the whole text as literal and no expression otherwise.
bool rpXmlSplitExpressionText(std::u16string_view text, std::u16string* literal, std::u16string* expression);

// A compiled holder's value for a 1-based row (held to the last row): booleans "true" and "false", numbers
// neutral, dates and times in the XML forms, texts as they are; empty for null.
std::u16string rpXmlHolderText(RPInstance& instance, RPAttrValue* holder, std::int32_t row, bool separatorT);
// The value of a column, computed field, text or bitmap object for a 1-based row, as XML output writes it; empty
// for kinds that have no value.
std::u16string rpXmlObjectValueText(RPInstance& instance, RPObjectRecord& object, std::int32_t row, bool separatorT);
// The value of table column `column` (1-based) for a 1-based row, as XML output writes it; empty for null.
std::u16string rpXmlColumnValueText(RPInstance& instance, int column, std::int32_t row, bool separatorT);
// Whether writing the object's value moves on to the next row (columns, computed fields, blobs, nested reports).
bool rpXmlObjectAdvancesRow(const RPObjectRecord& object);

}  // namespace rp
