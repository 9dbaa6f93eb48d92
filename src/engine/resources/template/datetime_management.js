// The client's date and time model: values, day arithmetic, parsing of typed texts and the drop-down calendar.
// Years are counted from 1900 and months from 0, as the server writes them; the time's msec holds the fraction of
// the second in millionths.

//#s DatetimeManagement
var bDateTimeProcessingEnabled = true;
if (typeof RP_shortMonthNames == "undefined") var RP_shortMonthNames = ["JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"];
if (typeof RP_longMonthNames == "undefined") var RP_longMonthNames = ["January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November", "December"];
if (typeof RP_shortDayNames == "undefined") var RP_shortDayNames = ["Sun", "Mon", "Tues", "Wed", "Thurs", "Fri", "Sat"];
if (typeof RP_longDayNames == "undefined") var RP_longDayNames = ["Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"];
if (typeof RP_PARSEDT_monseq == "undefined") { var RP_PARSEDT_monseq = 0; var RP_PARSEDT_dayseq = 1; var RP_PARSEDT_yearseq = 2; }
var RP_PARSEDT_DATE = 0;
var RP_PARSEDT_TIME = 1;
var RP_PARSEDT_DATETIME = 2;
var RP_PARSEDT_hourseq = 3;
var RP_PARSEDT_minseq = 4;
var RP_PARSEDT_secseq = 5;
var RP_PARSEDT_msecseq = 6;
var RP_dayTable = [0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31];
var RP_cumDayTable = [0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365];

function RP_Pad(number, width)
{
    var text = String(number);
    while (text.length < width) text = "0" + text;
    return text;
}

function RP_DateClass(year, month, day)
{
    this.year = arguments.length > 0 ? year : 0;
    this.month = arguments.length > 1 ? month : 0;
    this.day = arguments.length > 2 ? day : 0;
    this.toString = RP_DateToString;
    this.equals = RP_EqualsDatetime;
}

function RP_TimeClass(hour, min, sec, msec)
{
    this.hour = hour || 0;
    this.min = min || 0;
    this.sec = sec || 0;
    this.msec = msec || 0;
    this.toString = RP_TimeToString;
    this.equals = RP_EqualsDatetime;
}

// (year, month, day, hour, min, sec, msec), or (date object, time object): a null time is midnight.
function RP_DatetimeClass(year, month, day, hour, min, sec, msec)
{
    if (typeof year == "object" && year != null) {
        var date = year, time = month;
        this.year = date.year; this.month = date.month; this.day = date.day;
        this.hour = time ? time.hour : 0; this.min = time ? time.min : 0;
        this.sec = time ? time.sec : 0; this.msec = time ? time.msec : 0;
    } else {
        this.year = year || 0; this.month = month || 0; this.day = day || 0;
        this.hour = hour || 0; this.min = min || 0; this.sec = sec || 0; this.msec = msec || 0;
    }
    this.toString = RP_DatetimeToString;
    this.equals = RP_EqualsDatetime;
}

function RP_DatetimeClass2(date, time)
{
    return new RP_DatetimeClass(date, time);
}

function RP_DateToString()
{
    var parts = [];
    parts[RP_PARSEDT_monseq] = this.month + 1;
    parts[RP_PARSEDT_dayseq] = this.day;
    parts[RP_PARSEDT_yearseq] = this.year + 1900;
    return parts[0] + "/" + parts[1] + "/" + parts[2];
}

function RP_TimeToString()
{
    return RP_Pad(this.hour, 2) + ":" + RP_Pad(this.min, 2) + ":" + RP_Pad(this.sec, 2) + ":" + RP_Pad(this.msec, 6);
}

function RP_DatetimeToString()
{
    return RP_DateToString.call(this) + " " + RP_TimeToString.call(this);
}

function RP_EqualsDatetime(other)
{
    if (other == null || typeof other != "object") return false;
    var fields = ["year", "month", "day", "hour", "min", "sec", "msec"];
    for (var i = 0; i < fields.length; i++) {
        var f = fields[i];
        if ((f in this) != (f in other)) return false;
        if ((f in this) && this[f] != other[f]) return false;
    }
    return true;
}

function RP_isLeap(year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

function RP_daysInYear(year)
{
    return RP_isLeap(year) ? 366 : 365;
}

function RP_daysInCentury(century)
{
    return century % 4 == 0 ? 36525 : 36524;
}

// Day of the year of a full year and a one-based month, counted from 1.
function RP_dayOfYear(year, month, day)
{
    return RP_cumDayTable[month] + day + (month > 2 && RP_isLeap(year) ? 1 : 0);
}

function RP_dayOfCentury(year, month, day)
{
    var start = year - year % 100;
    var days = 0;
    for (var y = start; y < year; y++) days += RP_daysInYear(y);
    return days + RP_dayOfYear(year, month, day);
}

// Days from 1 January of the year 1 to the date (full year, one-based month).
function RP_daysDiff(year, month, day)
{
    var y = year - 1;
    return y * 365 + Math.floor(y / 4) - Math.floor(y / 100) + Math.floor(y / 400) + RP_dayOfYear(year, month, day);
}

// 1 for Sunday to 7 for Saturday.
function RP_dayOfWeek(year, month, day)
{
    return RP_daysDiff(year, month, day) % 7 + 1;
}

function initDateSeq(format)
{
    var order = [];
    var text = (format || "").toLowerCase();
    var d = text.indexOf("d"), m = text.indexOf("m"), y = text.indexOf("y");
    if (d < 0 || m < 0 || y < 0) return;
    var sorted = [["m", m], ["d", d], ["y", y]].sort(function (a, b) { return a[1] - b[1]; });
    for (var i = 0; i < 3; i++) order[sorted[i][0]] = i;
    RP_PARSEDT_monseq = order.m;
    RP_PARSEDT_dayseq = order.d;
    RP_PARSEDT_yearseq = order.y;
}

// The zero-based month of a month name or its first three letters; -1 when none.
function RP_monthSearch(text)
{
    var word = String(text).toUpperCase();
    for (var i = 0; i < 12; i++) {
        if (word == RP_longMonthNames[i].toUpperCase() || word == RP_shortMonthNames[i].toUpperCase()) return i;
        if (word.length >= 3 && RP_longMonthNames[i].toUpperCase().indexOf(word) == 0) return i;
    }
    return -1;
}

// Reads a text against an edit mask: the digits of each mask field, in the mask's order.
function RP_parseDatetimeStringAgainstMask(text, mask, kind)
{
    var fields = { y: null, m: null, d: null, h: null, n: null, s: null, f: null };
    var t = String(text), k = String(mask).toLowerCase();
    var at = 0, lastHour = false;
    for (var i = 0; i < k.length && at <= t.length;) {
        var c = k.charAt(i), run = 1;
        while (i + run < k.length && k.charAt(i + run) == c) run++;
        if ("ymdhsf".indexOf(c) >= 0) {
            var piece = t.substr(at, run);
            var key = c == "m" && lastHour ? "n" : c;
            if (c == "m" && run > 2) {
                var month = RP_monthSearch(piece);
                if (month < 0) return null;
                fields.m = month + 1;
            } else {
                if (!/^\s*\d+\s*$/.test(piece)) return null;
                fields[key] = parseInt(piece, 10);
            }
            lastHour = c == "h";
            at += run;
        } else {
            at += run;
        }
        i += run;
    }
    return RP_makeDatetime(fields, kind);
}

function RP_makeDatetime(fields, kind)
{
    var year = fields.y, month = fields.m, day = fields.d;
    if (kind != RP_PARSEDT_TIME) {
        if (year == null || month == null || day == null) return null;
        if (year < 100) year += year < 50 ? 2000 : 1900;
        if (month < 1 || month > 12 || day < 1) return null;
        var limit = RP_dayTable[month] + (month == 2 && RP_isLeap(year) ? 1 : 0);
        if (day > limit) return null;
    }
    var hour = fields.h || 0, min = fields.n || 0, sec = fields.s || 0, msec = fields.f || 0;
    if (hour > 23 || min > 59 || sec > 59) return null;
    if (kind == RP_PARSEDT_DATE) return new RP_DateClass(year - 1900, month - 1, day);
    if (kind == RP_PARSEDT_TIME) return new RP_TimeClass(hour, min, sec, msec);
    return new RP_DatetimeClass(year - 1900, month - 1, day, hour, min, sec, msec);
}

// Reads a typed text: the date's numbers in the regional order (or a month name), then the time as
// hour:min[:sec[:fraction]] with an optional AM or PM. Null when the text is no such value.
function RP_parseDatetimeString(text, kind)
{
    if (text == null) return null;
    var t = RP_Trim(String(text));
    if (t == "") return null;
    var fields = { y: null, m: null, d: null, h: null, n: null, s: null, f: null };
    var rest = t;
    if (kind != RP_PARSEDT_TIME) {
        var date = /^(\d{1,4}|[A-Za-z]+)[\/\-. ](\d{1,2}|[A-Za-z]+)[\/\-. ,]+(\d{1,4})/.exec(rest);
        if (date == null) return null;
        var parts = [date[1], date[2], date[3]];
        if (/^\d{4}$/.test(parts[0])) {
            fields.y = parseInt(parts[0], 10); fields.m = parts[1]; fields.d = parts[2];
        } else {
            fields.m = parts[RP_PARSEDT_monseq]; fields.d = parts[RP_PARSEDT_dayseq]; fields.y = parts[RP_PARSEDT_yearseq];
        }
        for (var i = 0; i < 3; i++) {
            if (/^[A-Za-z]+$/.test(parts[i])) {
                var month = RP_monthSearch(parts[i]);
                if (month < 0) return null;
                var others = [parts[(i + 1) % 3], parts[(i + 2) % 3]];
                fields.m = month + 1;
                if (/^\d{4}$/.test(others[0])) { fields.y = others[0]; fields.d = others[1]; }
                else if (i == 0) { fields.d = others[0]; fields.y = others[1]; }
                else { fields.d = parts[0]; fields.y = parts[2]; }
            }
        }
        fields.y = parseInt(fields.y, 10);
        if (typeof fields.m != "number") fields.m = parseInt(fields.m, 10);
        fields.d = parseInt(fields.d, 10);
        if (isNaN(fields.y) || isNaN(fields.m) || isNaN(fields.d)) return null;
        if (String(date[3]).length <= 2 && fields.y < 100) fields.y += fields.y < 50 ? 2000 : 1900;
        rest = RP_Trim(rest.substring(date[0].length));
        if (kind == RP_PARSEDT_DATE && rest != "") return null;
    }
    if (rest != "") {
        var time = /^(\d{1,2})(?::(\d{1,2}))?(?::(\d{1,2}))?(?:[:.](\d{1,6}))?\s*([AaPp][Mm]?)?$/.exec(rest);
        if (time == null) return null;
        fields.h = parseInt(time[1], 10);
        fields.n = time[2] ? parseInt(time[2], 10) : 0;
        fields.s = time[3] ? parseInt(time[3], 10) : 0;
        fields.f = time[4] ? parseInt((time[4] + "000000").substring(0, 6), 10) : 0;
        if (time[5]) {
            var pm = time[5].charAt(0).toUpperCase() == "P";
            if (fields.h < 1 || fields.h > 12) return null;
            fields.h = fields.h % 12 + (pm ? 12 : 0);
        }
    } else if (kind == RP_PARSEDT_TIME) {
        return null;
    }
    return RP_makeDatetime(fields, kind);
}

function RP_DateParse(text)
{
    return RP_parseDatetimeString(text, RP_PARSEDT_DATE);
}

function RP_DatetimeParse(text)
{
    var value = RP_parseDatetimeString(text, RP_PARSEDT_DATETIME);
    if (value == null) value = RP_parseDatetimeString(text, RP_PARSEDT_DATE);
    if (value == null) return null;
    if (!(value instanceof RP_DatetimeClass)) value = new RP_DatetimeClass(value, null);
    if (value.year == 0 && value.month == 0 && value.day == 0 && value.hour == 0 && value.min == 0 &&
        value.sec == 0 && value.msec == 0) return null;
    return value;
}

function RP_TimeParse(text)
{
    return RP_parseDatetimeString(text, RP_PARSEDT_TIME);
}

function RP_IsDatetime(text, bNilIsNull)
{
    if (text == null || String(text) == "") return !!bNilIsNull;
    return RP_DatetimeParse(text) != null;
}

function RP_IsDate(text, bNilIsNull)
{
    if (text == null || String(text) == "") return !!bNilIsNull;
    return RP_DateParse(text) != null;
}

function RP_IsTime(text, bNilIsNull)
{
    if (text == null || String(text) == "") return !!bNilIsNull;
    return RP_TimeParse(text) != null;
}

function RP_Now()
{
    var now = new Date();
    // The milliseconds of the clock, in the millionths of a second that every time value holds.
    return new RP_TimeClass(now.getHours(), now.getMinutes(), now.getSeconds(), now.getMilliseconds() * 1000);
}

// Today as the expression language has it: the date with the time of day.
function RP_Today()
{
    var now = new Date();
    return new RP_DatetimeClass(now.getFullYear() - 1900, now.getMonth(), now.getDate(), now.getHours(),
                                now.getMinutes(), now.getSeconds(), now.getMilliseconds() * 1000);
}

// The drop-down calendar: one month of days in the frame element of the control, the chosen day written into the
// current control and accepted.
var RPCAL_WeekChar = 2;
var RPCAL_CellWidth = 20;
var RPCAL_ShowLongMonth = true;
var RPCAL_ShowMonthYear = true;
var RPCAL_MonthYearColor = "#cc0033";
var RPCAL_WeekHeadColor = "#18a6a6";
var RPCAL_SundayColor = "#ffcccc";
var RPCAL_SaturdayColor = "#ccffff";
var RPCAL_WeekDayColor = "#ffffff";
var RPCAL_FontColor = "#000000";
var RPCAL_TodayColor = "#ffff00";
var RPCAL_SelDateColor = "#8fbc8f";
var RPCAL_YrSelColor = "#cc0033";
var RPCAL_ThemeBg = "#f0f0f0";
var RP_Cal = null;

function RP_Calendar(control, value, format)
{
    this.control = control;
    this.format = format;
    var today = RP_Today();
    var base = value != null && typeof value == "object" && "year" in value ? value : today;
    this.year = base.year + 1900;
    this.month = base.month;
    this.day = base.day || 1;
    this.hour = value != null && "hour" in value ? value.hour : 0;
    this.minute = value != null && "min" in value ? value.min : 0;
    this.second = value != null && "sec" in value ? value.sec : 0;
    this.bShowTime = value != null && "hour" in value;
}

function RP_NewCalendar(control, value, format)
{
    RP_Cal = new RP_Calendar(control, value, format);
    RP_RenderCalendar();
    return RP_Cal;
}

function RP_IsLeapYear(year)
{
    return RP_isLeap(year);
}

function RP_GetMonDays(year, month)
{
    return RP_dayTable[month + 1] + (month == 1 && RP_isLeap(year) ? 1 : 0);
}

function RP_GetMonthName(month)
{
    return RP_longMonthNames[month];
}

function RP_GetDisplayMonthName(month)
{
    return RPCAL_ShowLongMonth ? RP_longMonthNames[month] : RP_shortMonthNames[month];
}

function RP_GetMonthIndex(name)
{
    return RP_monthSearch(name);
}

function RP_getShowHour(hour)
{
    return hour % 12 == 0 ? 12 : hour % 12;
}

function RP_IncYear() { if (RP_Cal) { RP_Cal.year++; RP_RenderCalendar(); } }
function RP_DecYear() { if (RP_Cal) { RP_Cal.year--; RP_RenderCalendar(); } }
function RP_SwitchMonth(month) { if (RP_Cal) { RP_Cal.month = month; RP_RenderCalendar(); } }
function RP_SetHour(hour) { if (RP_Cal) RP_Cal.hour = hour; }
function RP_SetMinute(minute) { if (RP_Cal) RP_Cal.minute = minute; }
function RP_SetSecond(second) { if (RP_Cal) RP_Cal.second = second; }
function RP_SetAmPm(pm) { if (RP_Cal) RP_Cal.hour = RP_Cal.hour % 12 + (pm ? 12 : 0); }

function RP_GenCalendarCell(day, weekday, today, selected)
{
    var colour = weekday == 0 ? RPCAL_SundayColor : (weekday == 6 ? RPCAL_SaturdayColor : RPCAL_WeekDayColor);
    if (selected) colour = RPCAL_SelDateColor;
    else if (today) colour = RPCAL_TodayColor;
    return "<td style=\"width:" + RPCAL_CellWidth + "px;text-align:right;cursor:pointer;background:" + colour +
        ";color:" + RPCAL_FontColor + "\" onmousedown=\"RP_CalendarPick(" + day + ");return false;\">" + day + "</td>";
}

function RP_RenderCalendar()
{
    if (RP_Cal == null || RP_Cal.control == null || typeof document == "undefined") return;
    var frame = document.getElementById(RP_Cal.control.name + "_calFrame");
    if (frame == null) return;
    var html = "<table cellspacing=\"0\" style=\"background:" + RPCAL_ThemeBg + ";font-size:8pt\">";
    if (RPCAL_ShowMonthYear) {
        html += "<tr><td colspan=\"7\" style=\"color:" + RPCAL_MonthYearColor + ";text-align:center\">" +
            "<span style=\"cursor:pointer\" onmousedown=\"RP_SwitchMonth((RP_Cal.month+11)%12);return false;\">&lt;</span> " +
            RP_GetDisplayMonthName(RP_Cal.month) + " " + RP_Cal.year +
            " <span style=\"cursor:pointer\" onmousedown=\"RP_SwitchMonth((RP_Cal.month+1)%12);return false;\">&gt;</span></td></tr>";
    }
    html += "<tr>";
    for (var w = 0; w < 7; w++) {
        html += "<td style=\"color:" + RPCAL_WeekHeadColor + "\">" + RP_shortDayNames[w].substring(0, RPCAL_WeekChar) + "</td>";
    }
    html += "</tr><tr>";
    var first = RP_dayOfWeek(RP_Cal.year, RP_Cal.month + 1, 1) - 1;
    for (var i = 0; i < first; i++) html += "<td></td>";
    var today = RP_Today();
    var days = RP_GetMonDays(RP_Cal.year, RP_Cal.month);
    for (var d = 1; d <= days; d++) {
        var weekday = (first + d - 1) % 7;
        var isToday = today.year + 1900 == RP_Cal.year && today.month == RP_Cal.month && today.day == d;
        html += RP_GenCalendarCell(d, weekday, isToday, d == RP_Cal.day);
        if (weekday == 6 && d < days) html += "</tr><tr>";
    }
    html += "</tr></table>";
    frame.innerHTML = html;
    frame.style.visibility = "visible";
    frame.style.display = "";
    var control = RP_Cal.control.currentControl;
    if (control && control.nodeType == 1 && RP_Cal.control.positionComboBox) RP_Cal.control.positionComboBox(control, frame);
}

function RP_CalendarPick(day)
{
    if (RP_Cal == null) return;
    RP_Cal.day = day;
    var rp = RP_Cal.control, element = rp.currentControl;
    var value = RP_Cal.bShowTime ?
        new RP_DatetimeClass(RP_Cal.year - 1900, RP_Cal.month, day, RP_Cal.hour, RP_Cal.minute, RP_Cal.second, 0) :
        new RP_DateClass(RP_Cal.year - 1900, RP_Cal.month, day);
    if (element && "value" in element) {
        element.value = typeof RP_FormatDate == "function" && typeof RP_Cal.format == "string" && RP_Cal.format != "" ?
            RP_FormatDate(RP_Cal.format, value, rp) : value.toString();
        element.bChanged = true;
        rp.AcceptText();
    }
    var frame = document.getElementById(rp.name + "_calFrame");
    if (frame) frame.style.visibility = "hidden";
}
//#es
