// The small runtime functions of the client script: one template section each, so that a page carries only the
// functions its translated expressions call. Values are the client's own: numbers, texts, and the date and time
// objects of the date-time section; null stands for a null value.

//#s RP_LeftTrim
function RP_LeftTrim(text)
{
    if (text == null) return null;
    return String(text).replace(/^ +/, "");
}
//#es

//#s RP_RightTrim
function RP_RightTrim(text)
{
    if (text == null) return null;
    return String(text).replace(/[ \t]+$/, "");
}
//#es

//#s RP_DaysAfter
function RP_DaysAfter(date1, date2)
{
    if (date1 == null || date2 == null) return null;
    return RP_daysDiff(date2.year + 1900, date2.month + 1, date2.day) -
           RP_daysDiff(date1.year + 1900, date1.month + 1, date1.day);
}
//#es

//#s RP_SecondsAfter
// The seconds from time1 to time2, as the server counts them: later times give positive numbers.
function RP_SecondsAfter(time1, time2)
{
    if (time1 == null || time2 == null) return null;
    return (time2.hour * 3600 + time2.min * 60 + time2.sec) - (time1.hour * 3600 + time1.min * 60 + time1.sec);
}
//#es

//#s RP_Fact
function RP_Fact(n)
{
    if (n == null || n != Math.floor(n) || n < 1 || n > 170) return null;
    var result = 1;
    for (var i = 2; i <= n; i++) result *= i;
    return result;
}
//#es

//#s RP_LogTen
function RP_LogTen(n)
{
    if (n == null || !(n > 0)) return null;
    return Math.log10 ? Math.log10(n) : Math.log(n) / Math.LN10;
}
//#es

//#s RP_Sign
function RP_Sign(n)
{
    if (n == null) return null;
    return n > 0 ? 1 : (n < 0 ? -1 : 0);
}
//#es

//#s RP_Truncate
function RP_Truncate(n, places)
{
    if (n == null || places == null) return null;
    var scale = Math.pow(10, places);
    var scaled = n * scale;
    scaled = scaled >= 0 ? Math.floor(scaled + 0.000000000000005) : Math.ceil(scaled - 0.000000000000005);
    return scaled / scale;
}
//#es

//#s RP_Between
function RP_Between(value, low, high)
{
    if (value == null || low == null || high == null) return false;
    return low <= value && value <= high;
}
//#es

//#s RP_BetweenByFunc
function RP_BetweenByFunc(value, low, high, compare)
{
    return compare(value, low) >= 0 && compare(value, high) <= 0;
}
//#es

//#s RP_In
function RP_In(value)
{
    for (var i = 1; i < arguments.length; i++) {
        if (arguments[i] == value) return true;
    }
    return false;
}
//#es

//#s RP_InByFunc
function RP_InByFunc(value, compare)
{
    for (var i = 2; i < arguments.length; i++) {
        if (compare(arguments[i], value) == 0) return true;
    }
    return false;
}
//#es

//#s RP_ConvertLike
// A regular expression for a LIKE pattern that must match the whole text: "%" is any run of characters, "_" any
// one character, the escape character makes the next character literal, and every other character stands for
// itself (characters that are syntax in a regular expression are escaped).
function RP_ConvertLike(pattern, escape)
{
    var source = "^";
    var text = pattern == null ? "" : String(pattern);
    for (var i = 0; i < text.length; i++) {
        var c = text.charAt(i);
        if (escape != null && escape != "" && c == escape && i + 1 < text.length) {
            c = text.charAt(++i);
            source += c.replace(/[\\^$.*+?()[\]{}|\/-]/g, "\\$&");
        } else if (c == "%") {
            source += "[\\s\\S]*";
        } else if (c == "_") {
            source += "[\\s\\S]";
        } else {
            source += c.replace(/[\\^$.*+?()[\]{}|\/-]/g, "\\$&");
        }
    }
    return new RegExp(source + "$");
}
//#es

//#s RP_Fill
function RP_Fill(text, length)
{
    if (text == null || length == null) return null;
    text = String(text);
    if (text.length == 0 || length <= 0) return "";
    var result = "";
    while (result.length < length) result += text;
    return result.substring(0, length);
}
//#es

//#s RP_Mid
function RP_Mid(text, start, length)
{
    if (text == null || start == null) return null;
    text = String(text);
    if (start < 1) start = 1;
    if (arguments.length < 3 || length == null) return text.substring(start - 1);
    if (length <= 0) return "";
    return text.substring(start - 1, start - 1 + length);
}
//#es

//#s RP_Replace
function RP_Replace(text, start, length, newText)
{
    if (text == null || start == null || length == null || newText == null) return null;
    text = String(text);
    if (start < 1) start = 1;
    if (length < 0) length = 0;
    return text.substring(0, start - 1) + newText + text.substring(start - 1 + length);
}
//#es

//#s RP_Right
function RP_Right(text, length)
{
    if (text == null || length == null) return null;
    text = String(text);
    if (length <= 0) return "";
    return length >= text.length ? text : text.substring(text.length - length);
}
//#es

//#s RP_Space
// n blanks, as the server gives them: at least one, and no value for more than a text may hold.
function RP_Space(n)
{
    if (n == null || isNaN(n)) return null;
    var count = n < 0 ? Math.ceil(n) : Math.floor(n);
    if (count > 32000) return null;
    var result = "";
    for (var i = 0; i < Math.max(count, 1); i++) result += " ";
    return result;
}
//#es

//#s RP_WordCap
function RP_WordCap(text)
{
    if (text == null) return null;
    var lower = String(text).toLowerCase();
    var result = "";
    var atWordStart = true;
    for (var i = 0; i < lower.length; i++) {
        var c = lower.charAt(i);
        result += atWordStart ? c.toUpperCase() : c;
        atWordStart = c == " ";
    }
    return result;
}
//#es

//#s RP_DatetimeToDate
function RP_DatetimeToDate(datetime)
{
    if (datetime == null) return null;
    return new RP_DateClass(datetime.year, datetime.month, datetime.day);
}
//#es

//#s RP_DatetimeToTime
function RP_DatetimeToTime(datetime)
{
    if (datetime == null) return null;
    return new RP_TimeClass(datetime.hour, datetime.min, datetime.sec, datetime.msec);
}
//#es

//#s RP_RelativeDate
function RP_RelativeDate(date, days)
{
    if (date == null || days == null) return null;
    var moved = new Date(Date.UTC(date.year + 1900, date.month, date.day) + days * 86400000);
    return new RP_DateClass(moved.getUTCFullYear() - 1900, moved.getUTCMonth(), moved.getUTCDate());
}
//#es

//#s RP_RelativeTime
function RP_RelativeTime(time, seconds)
{
    if (time == null || seconds == null) return null;
    var total = time.hour * 3600 + time.min * 60 + time.sec + seconds;
    if (total < 0 || total >= 86400) return null;
    return new RP_TimeClass(Math.floor(total / 3600), Math.floor(total / 60) % 60, total % 60, time.msec);
}
//#es

//#s RP_DatetimeCompare
function RP_DatetimeCompare(a, b)
{
    var fields = ["year", "month", "day", "hour", "min", "sec", "msec"];
    for (var i = 0; i < fields.length; i++) {
        var x = a[fields[i]] || 0, y = b[fields[i]] || 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}
//#es

//#s RP_DateCompare
function RP_DateCompare(a, b)
{
    if (a.year != b.year) return a.year < b.year ? -1 : 1;
    if (a.month != b.month) return a.month < b.month ? -1 : 1;
    if (a.day != b.day) return a.day < b.day ? -1 : 1;
    return 0;
}
//#es

//#s RP_TimeCompare
function RP_TimeCompare(a, b)
{
    var fields = ["hour", "min", "sec", "msec"];
    for (var i = 0; i < fields.length; i++) {
        var x = a[fields[i]] || 0, y = b[fields[i]] || 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}
//#es

//#s RP_DayNumber
function RP_DayNumber(date)
{
    if (date == null) return null;
    return RP_dayOfWeek(date.year + 1900, date.month + 1, date.day);
}
//#es

//#s RP_DayName
function RP_DayName(date)
{
    if (date == null) return null;
    var names = typeof RP_longDayNames != "undefined" ? RP_longDayNames :
        ["Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"];
    return names[RP_dayOfWeek(date.year + 1900, date.month + 1, date.day) - 1];
}
//#es

//#s RP_ShowCodeTableDisplayValue
function RP_ShowCodeTableDisplayValue(format, value)
{
    if (value == null) return "";
    var text = String(value);
    var column = this && this.column ? this.column : null;
    if (column != null) {
        for (var i = 0; i < column.dataValue.length; i++) {
            if (column.dataValue[i] == text) return column.displayValue[i];
        }
    }
    return text;
}
//#es
