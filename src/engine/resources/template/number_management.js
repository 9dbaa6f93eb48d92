// Numbers on the client: reading typed texts with the regional decimal and thousands characters, and writing
// numbers by a display format as the server does (docs/display-formats.md).

//#s NumberManagement
// The number of a text, or null: an optional sign, digits with thousands characters, an optional decimal part and
// exponent. `decimalChar` and `thousandsChar` default to the regional ones.
function RP_parseNumberString(text, decimalChar, thousandsChar)
{
    if (text == null) return null;
    var t = RP_Trim(String(text));
    if (t == "") return null;
    var dec = decimalChar || (typeof RP_decimalChar != "undefined" ? RP_decimalChar : ".");
    var sep = thousandsChar || (typeof RP_thousandsChar != "undefined" ? RP_thousandsChar : ",");
    var plain = "";
    var seenDecimal = false;
    for (var i = 0; i < t.length; i++) {
        var c = t.charAt(i);
        if (c == dec && !seenDecimal) { plain += "."; seenDecimal = true; }
        else if (c == sep && !seenDecimal && sep != "") continue;
        else plain += c;
    }
    if (!/^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/.test(plain)) return null;
    return parseFloat(plain);
}

function RP_ParseFloatString(text)
{
    return RP_parseNumberString(text);
}

function RP_FloatParse(text)
{
    return RP_parseNumberString(text);
}

function RP_ParseIntString(text)
{
    if (text == null) return null;
    var t = RP_Trim(String(text)).replace(/,/g, "");
    if (!/^[+-]?\d+$/.test(t)) return null;
    return parseInt(t, 10);
}

function RP_IntParse(text)
{
    var value = RP_parseNumberString(text);
    if (value == null) return null;
    return value < 0 ? Math.ceil(value) : Math.floor(value);
}

// The value of the expression functions that read a number from a text, as the server gives it (null for null):
// kind 0 (a number) reads a text that is not wholly a number up to its first foreign character, and 0 when
// nothing can be read; kind 1 (a real or a decimal) gives 0 for a text that is no number; kinds 2 and 3 (a long or
// an integer) give 0 for a text that is no number or lies outside the type, and null for one with a fraction or
// an exponent.
function RP_NumberOfText(text, kind)
{
    if (text == null) return null;
    var value = RP_parseNumberString(text);
    if (kind == 0) {
        if (value != null) return value;
        var dec = typeof RP_decimalChar != "undefined" ? RP_decimalChar : ".";
        var lead = /^\s*[+-]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?/.exec(String(text).split(dec).join("."));
        return lead ? parseFloat(lead[0]) : 0;
    }
    if (value == null) return 0;
    if (kind == 1) return value;
    if (/[.eE]/.test(String(text).split(typeof RP_decimalChar != "undefined" ? RP_decimalChar : ".").join("."))) return null;
    var limit = kind == 2 ? 2147483648 : 32768;
    return value >= limit || value < -limit ? 0 : value;
}

// A text read against an edit mask of digit placeholders: the mask's literals may stand in the text.
function RP_parseNumberStringAgainstMask(text, mask)
{
    if (mask == null || mask == "") return RP_parseNumberString(text, ".", ",");
    var t = String(text);
    var cleaned = "";
    for (var i = 0; i < t.length; i++) {
        var c = t.charAt(i);
        if ((c >= "0" && c <= "9") || c == "." || c == "-" || c == "+" || c == "e" || c == "E") cleaned += c;
        else if (c == "," || c == " " || c == "$" || c == "%") continue;
        else if (mask.indexOf(c) < 0) return null;
    }
    return RP_parseNumberString(cleaned, ".", ",");
}
//#es

//#s RP_FormatNumber
var RPFMT_integer_comma = 0;
var RPFMT_integer = 1;
var RPFMT_fraction = 2;
var RPFMT_decimal = 3;
var RPFMT_exp_integer_comma = 4;
var RPFMT_exp_integer = 5;
var RPFMT_exp_fraction = 6;
var RPFMT_exp_exp = 7;
var RPFMT_exp_sign = 8;
var RPFMT_exp_sign_opt = 9;
var RPFMT_general = 10;
var RPFMT_asis_digit = 11;
var RPFMT_type_normal = 0;
var RPFMT_type_exp = 1;
var RPFMT_type_percent = 2;
var RPFMT_type_asis = 3;
var RPFMT_section_positive = 0;
var RPFMT_section_negative = 1;
var RPFMT_section_zero = 2;
var RPFMT_section_null = 3;
var STATE_START = 0;
var STATE_LEFTDEC = 1;
var STATE_RIGHTDEC = 2;
var STATE_TESTASIS = 3;
var STATE_ASIS = 4;

// A number as exact decimal digits: sign, digit string and the position of the decimal point in it.
function RP_NumberClass(value)
{
    this.number = value;
    var text = Math.abs(value).toString();
    var exponent = 0;
    var e = text.indexOf("e");
    if (e >= 0) { exponent = parseInt(text.substring(e + 1), 10); text = text.substring(0, e); }
    var point = text.indexOf(".");
    var digits = point < 0 ? text : text.substring(0, point) + text.substring(point + 1);
    var whole = (point < 0 ? text.length : point) + exponent;
    var lead = 0;
    while (lead < digits.length - 1 && digits.charAt(lead) == "0") { lead++; whole--; }
    this.negative = value < 0 || (value == 0 && 1 / value < 0);
    this.digits = digits.substring(lead);
    this.point = whole;
}

// The digits rounded half away from zero to `places` decimals: [whole digits text, fraction digits text].
function RP_NumberEncodingClass(number, places)
{
    var digits = number.digits, point = number.point;
    while (point <= 0) { digits = "0" + digits; point++; }
    while (digits.length < point + places + 1) digits += "0";
    var keep = digits.substring(0, point + places).split("");
    if (digits.charAt(point + places) >= "5") {
        var i = keep.length - 1;
        while (i >= 0) {
            if (keep[i] == "9") { keep[i] = "0"; i--; }
            else { keep[i] = String.fromCharCode(keep[i].charCodeAt(0) + 1); break; }
        }
        if (i < 0) { keep.unshift("1"); point++; }
    }
    var whole = keep.slice(0, point).join("").replace(/^0+/, "");
    this.whole = whole;
    this.fraction = keep.slice(point).join("");
}

function RP_GeneralNumber(value)
{
    if (value == 0) return "0";
    var magnitude = Math.abs(value);
    if (magnitude >= 1e15 || magnitude < 0.00001) {
        var exp = value.toExponential(14).replace(/\.?0+e/, "e");
        var m = /^(-?[\d.]+)e([+-])(\d+)$/.exec(exp);
        return m[1] + "E" + m[2] + (m[3].length < 2 ? "0" + m[3] : m[3]);
    }
    var text = String(parseFloat(value.toPrecision(15)));
    return text;
}

// One prepared section: its items (codes and literals) and what they ask for.
function RP_NumberFormatClass(text)
{
    this.items = [];
    this.general = false;
    this.percent = 0;
    this.scale = 0;
    this.exponent = null;
    this.wholeCount = 0;
    this.zeroWhole = 0;
    this.places = 0;
    this.zeroPlaces = 0;
    this.grouping = false;
    this.hasPoint = false;
    var state = STATE_LEFTDEC;
    var items = this.items;
    for (var i = 0; i < text.length; i++) {
        var c = text.charAt(i);
        if (c == "\"") {
            var end = text.indexOf("\"", i + 1);
            if (end < 0) end = text.length;
            items.push({ literal: text.substring(i + 1, end) });
            i = end;
        } else if (c == "\\" && i + 1 < text.length) {
            items.push({ literal: text.charAt(++i) });
        } else if (c == "[") {
            var close = text.indexOf("]", i);
            var name = text.substring(i + 1, close < 0 ? text.length : close).toUpperCase();
            if (name == "GENERAL") { this.general = true; items.push({ general: true }); }
            i = close < 0 ? text.length : close;
        } else if ((c == "0" || c == "#") && this.exponent == null) {
            if (state == STATE_LEFTDEC) { this.wholeCount++; if (c == "0") this.zeroWhole++; items.push({ whole: c }); }
            else { this.places++; if (c == "0") this.zeroPlaces = this.places; items.push({ fraction: c }); }
        } else if ((c == "0" || c == "#") && this.exponent != null) {
            this.exponent.digits++;
        } else if (c == "." && state == STATE_LEFTDEC) {
            state = STATE_RIGHTDEC; this.hasPoint = true; items.push({ point: true });
        } else if (c == "," && state == STATE_LEFTDEC && this.wholeCount > 0) {
            var next = i + 1 < text.length ? text.charAt(i + 1) : "";
            if (next == "0" || next == "#") this.grouping = true;
            else this.scale++;
        } else if (c == "%") {
            this.percent++; items.push({ literal: "%" });
        } else if ((c == "E" || c == "e") && (text.charAt(i + 1) == "+" || text.charAt(i + 1) == "-")) {
            this.exponent = { letter: c, sign: text.charAt(i + 1) == "+", digits: 0 };
            items.push({ exponent: true });
            i++;
        } else if (text.substring(i, i + 7).toLowerCase() == "general") {
            this.general = true; items.push({ general: true }); i += 6;
        } else {
            items.push({ literal: c });
        }
    }
}

RP_NumberFormatClass.prototype.apply = function (value, withSign) {
    var dec = typeof RP_decimalChar != "undefined" ? RP_decimalChar : ".";
    var sep = typeof RP_thousandsChar != "undefined" ? RP_thousandsChar : ",";
    var out = "";
    if (this.general) {
        var general = RP_GeneralNumber(Math.abs(value));
        if (dec != ".") general = general.replace(".", dec);
        for (var g = 0; g < this.items.length; g++) out += this.items[g].general ? general : (this.items[g].literal || "");
        return (withSign && value < 0 ? "-" : "") + out;
    }
    var scaled = value * Math.pow(100, this.percent) / Math.pow(1000, this.scale);
    var expText = "";
    if (this.exponent != null && scaled != 0) {
        var steps = this.wholeCount > 1 && this.wholeCount > this.zeroWhole ? this.wholeCount : Math.max(this.wholeCount, 1);
        var e = Math.floor(Math.log(Math.abs(scaled)) / Math.LN10);
        var wholeDigits = this.wholeCount > 1 && this.wholeCount > this.zeroWhole ? 1 : Math.max(this.wholeCount, 1);
        var power = this.wholeCount > 1 && this.wholeCount > this.zeroWhole ? Math.floor(e / steps) * steps : e - wholeDigits + 1;
        scaled = scaled / Math.pow(10, power);
        var check = new RP_NumberEncodingClass(new RP_NumberClass(scaled), this.places);
        if (check.whole.length > Math.max(wholeDigits, this.wholeCount > this.zeroWhole ? steps : wholeDigits)) {
            power += this.wholeCount > 1 && this.wholeCount > this.zeroWhole ? steps : 1;
            scaled = scaled / Math.pow(10, this.wholeCount > 1 && this.wholeCount > this.zeroWhole ? steps : 1);
        }
        var ex = String(Math.abs(power));
        while (ex.length < this.exponent.digits) ex = "0" + ex;
        expText = this.exponent.letter + (power < 0 ? "-" : (this.exponent.sign ? "+" : "")) + ex;
    } else if (this.exponent != null) {
        var zeros = "";
        while (zeros.length < this.exponent.digits) zeros += "0";
        expText = this.exponent.letter + (this.exponent.sign ? "+" : "") + zeros;
    }
    var encoded = new RP_NumberEncodingClass(new RP_NumberClass(scaled), this.places);
    var whole = encoded.whole, fraction = encoded.fraction;
    while (fraction.length > this.zeroPlaces && fraction.charAt(fraction.length - 1) == "0") fraction = fraction.substring(0, fraction.length - 1);
    while (whole.length < this.zeroWhole) whole = "0" + whole;
    var wholePlaces = [];
    for (var k = 0; k < this.items.length; k++) if (this.items[k].whole) wholePlaces.push(k);
    var pieces = {};
    if (this.wholeCount > 0) {
        var digitsLeft = whole;
        for (var w = wholePlaces.length - 1; w >= 0; w--) {
            if (w == 0) { pieces[wholePlaces[w]] = digitsLeft; digitsLeft = ""; }
            else { pieces[wholePlaces[w]] = digitsLeft.substring(Math.max(digitsLeft.length - 1, 0)); digitsLeft = digitsLeft.substring(0, Math.max(digitsLeft.length - 1, 0)); }
        }
        if (this.grouping) {
            var all = "";
            for (var p = 0; p < wholePlaces.length; p++) all += pieces[wholePlaces[p]];
            var grouped = "";
            for (var q = 0; q < all.length; q++) {
                if (q > 0 && (all.length - q) % 3 == 0) grouped += sep;
                grouped += all.charAt(q);
            }
            for (var r = 0; r < wholePlaces.length; r++) pieces[wholePlaces[r]] = r == 0 ? grouped : "";
        }
    }
    var allZero = /^0*$/.test(whole + fraction);
    var fractionAt = 0;
    for (var j = 0; j < this.items.length; j++) {
        var item = this.items[j];
        if (item.whole) out += pieces[j];
        else if (item.fraction) { out += fractionAt < fraction.length ? fraction.charAt(fractionAt) : ""; fractionAt++; }
        else if (item.point) out += (this.wholeCount == 0 ? whole : "") + dec;
        else if (item.exponent) out += expText;
        else if (item.literal != null) out += item.literal;
    }
    if (this.wholeCount == 0 && !this.hasPoint && this.places == 0 && this.exponent == null) {
        // A section of literals only writes them.
    }
    return (withSign && value < 0 && !allZero ? "-" : "") + out;
};

function RP_splitSections(format)
{
    var sections = [], current = "", quoted = false;
    for (var i = 0; i < format.length; i++) {
        var c = format.charAt(i);
        if (c == "\"") quoted = !quoted;
        if (c == "\\" && !quoted && i + 1 < format.length) { current += c + format.charAt(++i); continue; }
        if (c == ";" && !quoted) { sections.push(current); current = ""; continue; }
        current += c;
    }
    sections.push(current);
    return sections;
}

// Writes a number (or a text that reads as one) by a display format of up to four sections: positive, negative,
// zero and null. "[currency]" takes the regional currency formats.
function RP_FormatNumber(format, value, control)
{
    if (typeof format == "function") format = format(control ? control.exprCtx : null);
    if (format == null || format == "") format = "[General]";
    format = String(format);
    if (format.toLowerCase() == "[currency]" && typeof RP_posCurrencyFormat != "undefined") {
        format = RP_posCurrencyFormat + ";" + RP_negCurrencyFormat;
    } else if (format.toLowerCase() == "[currency]") {
        format = "$#,##0.00;($#,##0.00)";
    }
    var sections = RP_splitSections(format);
    if (value != null && typeof value != "number") value = RP_parseNumberString(String(value));
    if (value == null) {
        if (sections.length < 4) return "";
        return new RP_NumberFormatClass(sections[RPFMT_section_null]).apply(0, false);
    }
    if (isNaN(value)) return "NaN";
    if (value == Infinity) return "Infinity";
    if (value == -Infinity) return "-Infinity";
    if (sections.length >= 3 && value == 0) return new RP_NumberFormatClass(sections[RPFMT_section_zero]).apply(0, false);
    if (sections.length >= 2 && value < 0) return new RP_NumberFormatClass(sections[RPFMT_section_negative]).apply(-value, false);
    return new RP_NumberFormatClass(sections[RPFMT_section_positive]).apply(value, true);
}
//#es
