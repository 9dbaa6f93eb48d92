// Texts on the client: reading typed texts and writing texts by a display format.

//#s StringManagement
function RP_StringParse(text)
{
    return text == null ? null : String(text);
}

function RP_IsString(text, bNilIsNull)
{
    return true;
}

// A text read against an edit mask: "!" and "^" turn letters upper and lower case; the mask's literals stay.
function RP_parseStringAgainstMask(text, mask)
{
    if (text == null) return null;
    var t = String(text);
    if (mask == null || mask == "") return t;
    var out = "";
    for (var i = 0; i < t.length; i++) {
        var m = i < mask.length ? mask.charAt(i) : "";
        var c = t.charAt(i);
        out += m == "!" ? c.toUpperCase() : (m == "^" ? c.toLowerCase() : c);
    }
    return out;
}
//#es

//#s RP_FormatString
var RPFMT_allChars = 0;
var RPFMT_allChar = 1;
var RPFMT_stringChar = 2;
var RPFMT_upperCaseChar = 3;
var RPFMT_lowerCaseChar = 4;
var RPFMT_numberChar = 5;

function RP_StringClass(text)
{
    this.text = text == null ? "" : String(text);
}

function RP_StringEncodingClass(code, literal)
{
    this.code = code;
    this.literal = literal;
}

// A prepared text format: the items in order; one "@" (or "[general]") takes the whole text.
function RP_StringFormatClass(format)
{
    this.items = [];
    var placeholders = 0;
    for (var i = 0; i < format.length; i++) {
        var c = format.charAt(i);
        if (c == "\"") {
            var end = format.indexOf("\"", i + 1);
            if (end < 0) end = format.length;
            this.items.push(new RP_StringEncodingClass(null, format.substring(i + 1, end)));
            i = end;
        } else if (c == "\\" && i + 1 < format.length) {
            this.items.push(new RP_StringEncodingClass(null, format.charAt(++i)));
        } else if (c == "[") {
            var close = format.indexOf("]", i);
            if (format.substring(i + 1, close).toLowerCase() == "general") {
                this.items.push(new RP_StringEncodingClass(RPFMT_allChars, null));
                placeholders += 2;
            }
            i = close < 0 ? format.length : close;
        } else if (c == "@") {
            this.items.push(new RP_StringEncodingClass(RPFMT_allChar, null));
            placeholders++;
        } else {
            this.items.push(new RP_StringEncodingClass(null, c));
        }
    }
    if (placeholders == 1) {
        for (var k = 0; k < this.items.length; k++) if (this.items[k].code == RPFMT_allChar) this.items[k].code = RPFMT_allChars;
    }
}

RP_StringFormatClass.prototype.apply = function (text) {
    var chars = Array.from ? Array.from(text) : text.split("");
    var at = 0, out = "";
    for (var i = 0; i < this.items.length; i++) {
        var item = this.items[i];
        if (item.code == RPFMT_allChars) { out += chars.slice(at).join(""); at = chars.length; }
        else if (item.code == RPFMT_allChar) { if (at < chars.length) out += chars[at]; at++; }
        else out += item.literal;
    }
    return out;
};

// Writes a text by a display format of up to two sections, main and null.
function RP_FormatString(format, value, control)
{
    if (typeof format == "function") format = format(control ? control.exprCtx : null);
    if (format == null || format == "") format = "[general]";
    var sections = typeof RP_splitSections == "function" ? RP_splitSections(String(format)) : String(format).split(";");
    if (value == null) return sections.length > 1 ? new RP_StringFormatClass(sections[1]).apply("") : "";
    if (typeof value == "object" && value.toString) value = value.toString();
    return new RP_StringFormatClass(sections[0]).apply(String(value));
}
//#es
