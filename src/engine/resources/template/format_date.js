// Dates and times written by a display format, as the server writes them (docs/display-formats.md).

//#s RP_FormatDate
var RPFMT_daynz = 0;
var RPFMT_dayz = 1;
var RPFMT_dayshortname = 2;
var RPFMT_daylongname = 3;
var RPFMT_monthnz = 4;
var RPFMT_monthz = 5;
var RPFMT_monthshortname = 6;
var RPFMT_monthlongname = 7;
var RPFMT_2digityear = 8;
var RPFMT_4digityear = 9;
var RPFMT_hournz = 10;
var RPFMT_hourz = 11;
var RPFMT_minnz = 12;
var RPFMT_minz = 13;
var RPFMT_secnz = 14;
var RPFMT_secz = 15;
var RPFMT_msec = 16;
var RPFMT_apCaps = 17;
var RPFMT_apNCaps = 18;
var RPFMT_ampmCaps = 19;
var RPFMT_ampmNCaps = 20;
var RPFMT_changeToCurrent = 21;

function RP_DateEncodingClass(code, literal, width)
{
    this.code = code;
    this.literal = literal;
    this.width = width || 0;
}

function RP_DateFormatClass(format)
{
    var regional = {
        "[SHORTDATE]": typeof RP_shortDateFormat != "undefined" && RP_shortDateFormat != "" ? RP_shortDateFormat : "m/d/yyyy",
        "[LONGDATE]": typeof RP_longDateFormat != "undefined" && RP_longDateFormat != "" ? RP_longDateFormat : "dddd, mmmm d, yyyy",
        "[TIME]": typeof RP_timeFormat != "undefined" && RP_timeFormat != "" ? RP_timeFormat : "h:mm:ss AM/PM"
    };
    var text = String(format).replace(/\[(SHORTDATE|LONGDATE|TIME)\]/gi, function (m) { return regional[m.toUpperCase()]; });
    this.items = [];
    this.hasAmPm = /AM\/PM|A\/P/i.test(text.replace(/"[^"]*"/g, ""));
    this.valid = true;
    var lastWasHour = false;
    for (var i = 0; i < text.length; i++) {
        var c = text.charAt(i), lower = c.toLowerCase();
        var run = 1;
        while (i + run < text.length && text.charAt(i + run).toLowerCase() == lower) run++;
        if (c == "\"") {
            var end = text.indexOf("\"", i + 1);
            if (end < 0) { this.valid = false; end = text.length; }
            this.items.push(new RP_DateEncodingClass(null, text.substring(i + 1, end)));
            i = end;
            continue;
        }
        if (c == "\\" && i + 1 < text.length) { this.items.push(new RP_DateEncodingClass(null, text.charAt(++i))); continue; }
        if (text.substring(i, i + 5) == "AM/PM") { this.items.push(new RP_DateEncodingClass(RPFMT_ampmCaps)); i += 4; continue; }
        if (text.substring(i, i + 5) == "am/pm") { this.items.push(new RP_DateEncodingClass(RPFMT_ampmNCaps)); i += 4; continue; }
        if (text.substring(i, i + 3) == "A/P") { this.items.push(new RP_DateEncodingClass(RPFMT_apCaps)); i += 2; continue; }
        if (text.substring(i, i + 3) == "a/p") { this.items.push(new RP_DateEncodingClass(RPFMT_apNCaps)); i += 2; continue; }
        var code = null;
        if (lower == "d") code = run == 1 ? RPFMT_daynz : run == 2 ? RPFMT_dayz : run == 3 ? RPFMT_dayshortname : RPFMT_daylongname;
        else if (lower == "m") {
            var minute = lastWasHour || /^[^a-zA-Z]*s/i.test(text.substring(i + run));
            if (minute && run <= 2) code = run == 1 ? RPFMT_minnz : RPFMT_minz;
            else code = run == 1 ? RPFMT_monthnz : run == 2 ? RPFMT_monthz : run == 3 ? RPFMT_monthshortname : RPFMT_monthlongname;
        }
        else if (lower == "y") code = run <= 2 ? RPFMT_2digityear : RPFMT_4digityear;
        else if (lower == "h") code = run == 1 ? RPFMT_hournz : RPFMT_hourz;
        else if (lower == "s") code = run == 1 ? RPFMT_secnz : RPFMT_secz;
        else if (lower == "f") code = RPFMT_msec;
        else if (/[a-z]/i.test(c)) this.valid = false;
        if (code != null) {
            this.items.push(new RP_DateEncodingClass(code, null, run));
            lastWasHour = code == RPFMT_hournz || code == RPFMT_hourz;
            i += run - 1;
        } else {
            this.items.push(new RP_DateEncodingClass(null, c));
        }
    }
}

RP_DateFormatClass.prototype.apply = function (value) {
    var hasDate = "year" in value, hasTime = "hour" in value;
    var out = "";
    var pad = function (n, w) { var t = String(n); while (t.length < w) t = "0" + t; return t; };
    var weekday = hasDate ? RP_dayOfWeek(value.year + 1900, value.month + 1, value.day) - 1 : 0;
    var hour = hasTime ? value.hour : 0, min = hasTime ? value.min : 0, sec = hasTime ? value.sec : 0;
    var fraction = hasTime ? value.msec || 0 : 0;
    for (var i = 0; i < this.items.length; i++) {
        var item = this.items[i];
        var dateCode = item.code != null && item.code <= RPFMT_4digityear;
        if (item.code == null) { out += item.literal; continue; }
        if (dateCode && !hasDate) continue;
        switch (item.code) {
            case RPFMT_daynz: out += value.day; break;
            case RPFMT_dayz: out += pad(value.day, 2); break;
            case RPFMT_dayshortname: out += RP_shortDayNames[weekday].substring(0, 3); break;
            case RPFMT_daylongname: out += RP_longDayNames[weekday]; break;
            case RPFMT_monthnz: out += value.month + 1; break;
            case RPFMT_monthz: out += pad(value.month + 1, 2); break;
            case RPFMT_monthshortname: out += RP_longMonthNames[value.month].substring(0, 3); break;
            case RPFMT_monthlongname: out += RP_longMonthNames[value.month]; break;
            case RPFMT_2digityear: out += pad((value.year + 1900) % 100, 2); break;
            case RPFMT_4digityear: out += pad(value.year + 1900, 4); break;
            case RPFMT_hournz: case RPFMT_hourz:
                var h = this.hasAmPm ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
                out += item.code == RPFMT_hourz ? pad(h, 2) : h; break;
            case RPFMT_minnz: out += min; break;
            case RPFMT_minz: out += pad(min, 2); break;
            case RPFMT_secnz: out += sec; break;
            case RPFMT_secz: out += pad(sec, 2); break;
            case RPFMT_msec: out += pad(fraction, 6).substring(0, Math.min(item.width, 6)); break;
            case RPFMT_ampmCaps: out += hour < 12 ? "AM" : "PM"; break;
            case RPFMT_ampmNCaps: out += hour < 12 ? "am" : "pm"; break;
            case RPFMT_apCaps: out += hour < 12 ? "A" : "P"; break;
            case RPFMT_apNCaps: out += hour < 12 ? "a" : "p"; break;
        }
    }
    return out;
};

// Writes a date, time or date-time value (a text is read as a date first) by a display format of up to two
// sections, main and null. An invalid format falls back to the general form of the value's kind.
function RP_FormatDate(format, value, control)
{
    if (typeof format == "function") format = format(control ? control.exprCtx : null);
    if (value != null && typeof value != "object") value = RP_DateParse(String(value));
    if (format == null || format == "" || String(format).toLowerCase() == "[general]") {
        if (value == null) return "";
        format = value instanceof RP_TimeClass ? "[TIME]" : (value instanceof RP_DateClass ? "[SHORTDATE]" :
            (value.hour == 0 && value.min == 0 && value.sec == 0 && !value.msec ? "[SHORTDATE]" : "[SHORTDATE] [TIME]"));
    }
    var sections = RP_splitDateSections(String(format));
    if (value == null) return sections.length > 1 ? new RP_DateFormatClass(sections[1]).apply({}) : "";
    var prepared = new RP_DateFormatClass(sections[0]);
    if (!prepared.valid) {
        prepared = new RP_DateFormatClass(value instanceof RP_TimeClass ? "[TIME]" : (value instanceof RP_DateClass ? "[SHORTDATE]" : "[SHORTDATE] [TIME]"));
    }
    return prepared.apply(value);
}

function RP_splitDateSections(format)
{
    var sections = [], current = "", quoted = false;
    for (var i = 0; i < format.length; i++) {
        var c = format.charAt(i);
        if (c == "\"") quoted = !quoted;
        if (c == ";" && !quoted) { sections.push(current); current = ""; continue; }
        current += c;
    }
    sections.push(current);
    return sections;
}
//#es
