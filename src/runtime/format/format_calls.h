#pragma once
// The display-format calls of the run-time library, in the forms the engine uses: a prepared format, a value and
// a null flag in; the text in the destination, cut to `limit` characters.
//
// Preparing answers 0 when the text is a format of the kind, 2 when it is not (the destination is then left as
// it was). Formatting answers the colour that the format gives the value (red | green << 8 | blue << 16, 0 when
// the section used names none; a "[BLACK]" tag also answers 0), or -1 when the format serves another kind of
// value or the limit is negative; the destination is then empty. The length written is the destination's size.
// An unprepared (default-constructed) format writes every value as "[GENERAL]" does.
//
// The null flag and the mode of the Ex forms mean the same: bit 0 set asks for the null section, and the value
// is not read. The Ex forms take a format context (separators, AM/PM texts, names); null means the regional
// settings in force and the English names.

#include <string>
#include <string_view>

#include "runtime/format/display_format.h"

namespace rp::runtime {

inline constexpr int kFormatPrepared = 0;
inline constexpr int kFormatInvalid = 2;
inline constexpr int kFormatFailed = -1;

// Number formats, for doubles and decimals.
int shPrepareNumberFormat(DisplayFormat& result, std::u16string_view text);
int shPrepareFormat(DisplayFormat& result, std::u16string_view text);
// Date-time formats, for dates, times and date-times.
int shPrepareDateFormat(DisplayFormat& result, std::u16string_view text);
// A date-time format whose "[SHORTDATE]" is written in `order` (the presentation's date order).
int shPrepareDateFormatInOrder(DisplayFormat& result, std::u16string_view text, DateOrder order);
// Text formats.
int shPrepareStringFormat(DisplayFormat& result, std::u16string_view text);

int shFormatNumber(std::u16string& destination, int limit, const DisplayFormat& format, double value, int nullFlag);
int shFormatNumberEx(std::u16string& destination, int limit, const DisplayFormat& format, double value, int mode,
                     const FormatContext* context);
// A four-byte real, through the number form, from its shortest text (the real 0.1 reads 0.1).
int shFormatReal(std::u16string& destination, int limit, const DisplayFormat& format, float value, int nullFlag);
int shFormatValueEx(std::u16string& destination, int limit, const DisplayFormat& format, float value, int mode,
                    const FormatContext* context);

int shFormatDecimal(std::u16string& destination, int limit, const DisplayFormat& format, const Decimal& value,
                    int nullFlag);
int shFormatStringEx(std::u16string& destination, int limit, const DisplayFormat& format, const Decimal& value,
                     int mode, const FormatContext* context);

int shFormatDateTime(std::u16string& destination, int limit, const DisplayFormat& format, const DateTime& value,
                     int nullFlag);
int shFormatValueEx(std::u16string& destination, int limit, const DisplayFormat& format, const DateTime& value,
                    int nullFlag, const FormatContext* context);
int shFormatValueEx2(std::u16string& destination, int limit, const DisplayFormat& format, const DateTime& value,
                     int nullFlag, const FormatContext* context);

int shFormatString(std::u16string& destination, int limit, const DisplayFormat& format, std::u16string_view text,
                   int nullFlag);
int shFormatStringEx(std::u16string& destination, int limit, const DisplayFormat& format, std::u16string_view text,
                     int nullFlag, const FormatContext* context);

// The colour word of a formatted text: its colour, or 0 without one.
int ColourWord(const FormattedText& text);
// Cuts `text` to at most `limit` UTF-16 units without splitting a surrogate pair.
void CutToLimit(std::u16string& text, int limit);

}  // namespace rp::runtime
