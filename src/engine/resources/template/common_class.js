// The client control library: the control class of a generated page with its row, column and object classes,
// the editing cycle, client events, the state text posted back to the server, the scripting interface, keys and
// tab order, element event hooking, the query-criteria check and shared data. Blocks marked with a condition
// reach a page only when the page asks for that feature; run as it stands, every feature is present.

//#s CommonClassHeader
// Recordpane client library: the control, row, column and object classes of generated pages and the runtime
// functions they call. Generated; changes are lost when the file is written again.
//#es

//#s CommonClass
//#ifdef INPUTFORM
var RP_shortDayNames = ["Sun", "Mon", "Tues", "Wed", "Thurs", "Fri", "Sat"];
var RP_longDayNames = ["Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"];
var RP_shortMonthNames = ["JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"];
var RP_longMonthNames = ["January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November", "December"];
var RP_PARSEDT_monseq = 0;
var RP_PARSEDT_dayseq = 1;
var RP_PARSEDT_yearseq = 2;
//#endif
var RP_ITEMSTATUS_NOCHANGE = 0;
var RP_ITEMSTATUS_MODIFIED = 1;
var RP_ITEMSTATUS_NEW = 2;
var RP_ITEMSTATUS_NEW_MODIFIED = 3;
var RP_PAGING_POSTBACK = 0;
var RP_PAGING_CALLBACK = 1;
var RP_PAGING_XMLCLIENTSIDE = 2;
if (typeof bDateTimeProcessingEnabled == "undefined") var bDateTimeProcessingEnabled = false;
var gMask = "";
var DDRP_SelectRowColor = "blue";
var DDRP_SelectTextColor = "white";
//#ifdef QUERYMODERENDERING
var alphas = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
var digits = "0123456789";
//#endif
if (typeof RP_decimalChar == "undefined") var RP_decimalChar = ".";
if (typeof RP_thousandsChar == "undefined") var RP_thousandsChar = ",";

// ---- Utilities ------------------------------------------------------------------------------------------------

function _evtDefault(value)
{
    return typeof value == "undefined" ? 0 : value;
}

function HTRP_findForm(name)
{
    if (typeof document == "undefined") return null;
    if (document.forms && document.forms[name]) return document.forms[name];
    var element = document.getElementById(name);
    return element && element.tagName == "FORM" ? element : null;
}

function HTRP_formField(form, name)
{
    if (form == null) return null;
    if (form.elements && form.elements[name]) return form.elements[name];
    return typeof document != "undefined" ? document.getElementById(name) : null;
}

function HTRP_mouseIsOver(element)
{
    return element != null && element.matches ? element.matches(":hover") : false;
}

function HTRP_isTextLike(element)
{
    if (element == null || !element.tagName) return false;
    var tag = element.tagName.toUpperCase();
    if (tag == "TEXTAREA") return true;
    if (tag != "INPUT") return false;
    var type = (element.type || "text").toLowerCase();
    return type == "text" || type == "password" || type == "hidden";
}

function HTRP_isList(element)
{
    return element != null && element.tagName && element.tagName.toUpperCase() == "SELECT";
}

function HTRP_inputType(element)
{
    return element != null && element.type ? String(element.type).toLowerCase() : "";
}

function convertToRGB(colour)
{
    var n = Number(colour) & 0xffffff;
    var swapped = ((n & 0xff) << 16) | (n & 0xff00) | ((n >> 16) & 0xff);
    var text = swapped.toString(16);
    while (text.length < 6) text = "0" + text;
    return text;
}

function RP_getfunctionName(f)
{
    var text = String(f);
    return text.substring(0, text.indexOf("(")).replace(/^\s*function\s*/, "").replace(/\s+$/, "");
}

//#ifdef JAVASCRIPT40
function RP_parseIsSpace(c) { return /^\s$/.test(c); }
function RP_parseIsDigit(c) { return /^\d$/.test(c); }
function RP_parseIsAlpha(c) { return /^[^\W\d]$/.test(c); }
//#endif
//#ifdef NOTJAVASCRIPT40
function RP_parseIsSpace(c) { return c == " " || c == "\t"; }
function RP_parseIsDigit(c) { return c >= "0" && c <= "9"; }
function RP_parseIsAlpha(c) { return (c >= "a" && c <= "z") || (c >= "A" && c <= "Z"); }
//#endif

function allowInString(text, allowed)
{
    for (var i = 0; i < text.length; i++) if (allowed.indexOf(text.charAt(i)) < 0) return false;
    return true;
}

function RP_Trim(text)
{
    if (text == null) return text;
    return String(text).replace(/^ +/, "").replace(/ +$/, "");
}

// The order of two texts as the server compares them: trailing blanks and tabs are ignored, then the language's order
// decides, and texts it holds equal are ordered by their characters. Negative, 0 or positive.
function RP_CompareText(a, b)
{
    var x = String(a).replace(/[ \t]+$/, ""), y = String(b).replace(/[ \t]+$/, "");
    if (x == y) return 0;
    var order = typeof x.localeCompare == "function" ? x.localeCompare(y) : 0;
    if (order != 0) return order < 0 ? -1 : 1;
    return x < y ? -1 : 1;
}

// The whole number of a position argument, as the server reads it.
function RP_PositionArgument(n)
{
    if (isNaN(n)) return 0;
    n = Math.max(-32768, Math.min(32767, n));
    return n < 0 ? Math.ceil(n) : Math.floor(n);
}

// Where a part stands in a text, from `start` on (from 1): from 1, and 0 when it is not found or either text is
// empty, as the server counts.
function RP_Pos(text, part, start)
{
    if (text == null || part == null || start === null) return null;
    var s = String(text), t = String(part), from = 0;
    if (start !== undefined) {
        var whole = RP_PositionArgument(start);
        from = whole >= 32767 ? 32766 : whole <= 1 ? 0 : whole - 1;
    }
    if (s.length == 0 || t.length == 0 || from >= s.length) return 0;
    return s.indexOf(t, from) + 1;
}

// Where a part stands last within the first `count` characters of a text (all when none is given), counted as
// RP_Pos counts.
function RP_LastPos(text, part, count)
{
    if (text == null || part == null || count === null) return null;
    var s = String(text), t = String(part), n = s.length;
    if (count !== undefined) n = Math.min(n, Math.max(0, RP_PositionArgument(count)));
    if (s.length == 0 || t.length == 0 || n == 0) return 0;
    return s.substring(0, n).lastIndexOf(t) + 1;
}

function RP_ChangeDecimalCharAndGroupCharToStd(text)
{
    if (RP_decimalChar != ",") return text;
    var out = "";
    for (var i = 0; i < text.length; i++) {
        var c = text.charAt(i);
        out += c == RP_decimalChar ? "." : (c == RP_thousandsChar ? "," : c);
    }
    return out;
}

function RP_ChangeDecimalCharAndGroupCharToStd2(text)
{
    var out = "";
    for (var i = 0; i < text.length; i++) {
        var c = text.charAt(i);
        if (c == RP_decimalChar) out += ".";
        else if (c != RP_thousandsChar) out += c;
    }
    return out;
}

function RP_ChangeDecimalCharAndGroupCharToCurrent(text)
{
    if (RP_decimalChar != ",") return text;
    var out = "";
    for (var i = 0; i < text.length; i++) {
        var c = text.charAt(i);
        out += c == "." ? RP_decimalChar : (c == "," ? RP_thousandsChar : c);
    }
    return out;
}

function RP_Round(number, places)
{
    if (number == null) return null;
    var scale = Math.pow(10, places || 0);
    var x = number * scale;
    return (x >= 0 ? Math.floor(x + 0.5) : Math.ceil(x - 0.5)) / scale;
}

function RP_IsNumber(text, bNilIsNull)
{
    if (text == null || String(text) == "") return typeof goEditMaskManager != "undefined" ? true : !!bNilIsNull;
    var t = String(text);
    if (/^ +$/.test(t)) return false;
    var standard = RP_ChangeDecimalCharAndGroupCharToStd(RP_Trim(t));
    if (typeof RP_parseNumberStringAgainstMask == "function") return RP_parseNumberStringAgainstMask(standard, gMask) != null;
    return /^[+-]?(\d[\d,]*\.?\d*|\.\d+)([eE][+-]?\d+)?$/.test(standard);
}

function RP_IsNonNegativeNumber(text, bNilIsNull)
{
    if (text == null || String(text) == "") return !!bNilIsNull;
    if (/^ +$/.test(String(text))) return false;
    if (!RP_IsNumber(text, bNilIsNull)) return false;
    var n = typeof RP_parseNumberString == "function" ? RP_parseNumberString(String(text)) : parseFloat(text);
    return n != null && n >= 0;
}

function RP_IsValidDisplayOrDataValue(text, bNilIsNull)
{
    if (text == null || String(text) == "") return !!bNilIsNull;
    var column = this && this.displayValue ? this : null;
    if (column == null) return false;
    for (var i = 0; i < column.displayValue.length; i++) {
        if (column.displayValue[i] == text || column.dataValue[i] == text) return true;
    }
    return false;
}

function HTRP_RegisterEditMask(name, type, mask)
{
    if (typeof goEditMaskManager == "undefined" || goEditMaskManager == null) return;
    var kind = parseInt(String(type).charAt(0), 10);
    var currency = "$", tail = "%";
    if ((kind == 2 || kind == 6) && type.length > 3 && type.charAt(1) == "C") {
        currency = type.substring(3).replace(/^\s+/, "");
        if (type.charAt(2) == "T") tail = type.substring(3);
    }
    if ((kind == 2 || kind == 6) && RP_decimalChar == ",") mask = RP_ChangeDecimalCharAndGroupCharToCurrent(mask);
    goEditMaskManager.Register(name, mask, kind, name, false, name, name, false, false, RP_decimalChar, RP_thousandsChar, currency, tail);
}

// ---- Rows, columns and objects ----------------------------------------------------------------------------------

function HTRP_Col0Class(rowId, itemStatus)
{
    this.rowId = rowId;
    this.itemStatus = itemStatus;
    this.colModified = [];
    // The values the page was built with, by column: what an expression's original value reads.
    this.original = [];
}

function HTRP_RowClass(rowId, itemStatus)
{
    this[0] = new HTRP_Col0Class(rowId, itemStatus);
    for (var i = 2; i < arguments.length; i++) {
        this[i - 1] = arguments[i];
        this[0].original[i - 1] = arguments[i];
        this[0].colModified[i - 1] = false;
    }
    this.numCols = arguments.length - 1;
}

function HTRP_escapeString(text)
{
    if (text == null) return "";
    var t = typeof text == "string" ? text : String(text);
    var out = "";
    for (var i = 0; i < t.length; i++) {
        var c = t.charAt(i);
        if (c == "~") out += "~~";
        else if (c == "'" || c == "\"") out += "~" + c;
        else if (c == "\r") out += "~r";
        else if (c == "\n") out += "~n";
        else out += c;
    }
    return out;
}

// A typed number with more digits than the page's numbers hold exactly (large keys and amounts): the text as
// typed, without thousands characters and with a "." decimal point, so that it reaches the server whole.
function HTRP_exactNumberText(text, value)
{
    if (typeof value != "number" || text == null) return undefined;
    var dec = typeof RP_decimalChar != "undefined" ? RP_decimalChar : ".";
    var sep = typeof RP_thousandsChar != "undefined" ? RP_thousandsChar : ",";
    var plain = RP_Trim(String(text));
    if (sep != "" && sep != dec) plain = plain.split(sep).join("");
    plain = plain.split(dec).join(".");
    if (!/^[+-]?\d+(\.\d*)?$/.test(plain) || plain.replace(/\D/g, "").replace(/^0+/, "").length <= 15) return undefined;
    return parseFloat(plain) === value ? plain : undefined;
}

// The value of a row's column as posted: the typed text of a number while the row still holds that number.
function HTRP_postedValue(row, column)
{
    var exact = row[0].exactText ? row[0].exactText[column] : undefined;
    return exact != null && parseFloat(exact) === row[column] ? exact : row[column];
}

function HTRP_itemText(column, value)
{
    if (value == null) return "(" + column + " 1)";
    return "(" + column + " 0 '" + HTRP_escapeString(value) + "')";
}

HTRP_RowClass.generateChange = function (index, row, pagingMode) {
    var status = row[0].itemStatus;
    var items = "";
    if (pagingMode == RP_PAGING_XMLCLIENTSIDE && (status == RP_ITEMSTATUS_NEW || status == RP_ITEMSTATUS_NEW_MODIFIED)) {
        for (var c = 1; c < row.numCols; c++) items += HTRP_itemText(c, HTRP_postedValue(row, c));
        return "(InsertRow " + index + " (" + items + "))";
    }
    if (status != RP_ITEMSTATUS_MODIFIED && status != RP_ITEMSTATUS_NEW_MODIFIED) return "";
    for (var k = 1; k < row.numCols; k++) if (row[0].colModified[k]) items += HTRP_itemText(k, HTRP_postedValue(row, k));
    return "(ModifyRow " + index + " " + row[0].rowId + " (" + items + "))";
};

//#ifdef QUERYMODERENDERING
HTRP_RowClass.generateQuery = function (index, row, word) {
    var status = row[0].itemStatus;
    if (status != RP_ITEMSTATUS_MODIFIED && status != RP_ITEMSTATUS_NEW_MODIFIED) return "";
    var items = "";
    for (var k = 1; k < row.numCols; k++) if (row[0].colModified[k]) items += HTRP_itemText(k, row[k]);
    return "(" + (word || "Query") + " " + index + " " + row[0].rowId + " (" + items + "))";
};
HTRP_RowClass.generateQuerySort = function (index, row) {
    return HTRP_RowClass.generateQuery(index, row, "QuerySort");
};
//#endif

function HTRP_RowInfoClass(key, idNo, bkColor, selected)
{
    this.key = key;
    this.idNo = idNo;
    this.origBkColor = [];
    this.origTextColor = [];
    if (arguments.length > 2) this.origBkColor[0] = bkColor;
    this.origSelected = arguments.length > 3 ? selected : 0;
    this.selected = this.origSelected;
}

function HTRP_exprContextClass(rp)
{
    this.rp = rp;
    this.row = -1;
    this.currentText = "";
}

function HTRP_ColumnClass(colId, name, convertFromString, validateByType, validateItem, validationError, compute, displayGobName)
{
    this.colId = colId;
    this.name = name;
    this.dependents = null;
    this.convertFromString = convertFromString;
    this.validateByType = validateByType;
    this.validateItem = validateItem;
    this.validationError = validationError;
    this.compute = compute;
    this.displayGobName = displayGobName;
    this.displayValue = [];
    this.dataValue = [];
}

HTRP_ColumnClass.prototype.addDepend = function (dependent) {
    if (this.dependents == null) this.dependents = [];
    this.dependents.push(dependent);
};

HTRP_ColumnClass.prototype.updateDependents = function (rp, row, skip) {
    if (this.dependents == null) return;
    for (var i = 0; i < this.dependents.length; i++) this.dependents[i].update(rp, row, skip);
};

HTRP_ColumnClass.prototype.RP_IsValidDisplayOrDataValue = RP_IsValidDisplayOrDataValue;

function HTRP_ColumnGob(name, colNum, rowInDetail, region, bRequired, bNilIsNull, bFocusRect, bDDCalendar, format, getDisplayFormat, getEditFormat, column)
{
    this.name = name;
    this.colNum = colNum;
    this.rowInDetail = rowInDetail;
    this.region = region;
    this.bRequired = bRequired;
    this.bNilIsNull = bNilIsNull;
    this.bFocusRect = bFocusRect;
    this.bDDCalendar = bDDCalendar;
    this.format = format;
    this.getDisplayFormat = getDisplayFormat;
    this.getEditFormat = getEditFormat;
    this.column = column;
    this.bUseCodeTable = false;
    this.bEditStyleIsEditMask = false;
}

function HTRP_ComputeGob(name, region, compute, format, getDisplayFormat)
{
    this.name = name;
    this.region = region;
    this.compute = compute;
    this.format = format;
    this.getDisplayFormat = getDisplayFormat;
}

// A display or edit format is a text or a function of the expression context.
function HTRP_formatText(rp, format)
{
    if (typeof format == "function") return format(rp.exprCtx);
    return format;
}

function HTRP_valueText(value)
{
    if (value == null) return "";
    return typeof value == "object" && value.toString ? value.toString() : String(value);
}

// The text of a value as an object shows it: formatted by its format function and display format, else its
// text form.
function HTRP_displayText(rp, gob, value, which)
{
    var format = gob ? HTRP_formatText(rp, which == "edit" ? gob.getEditFormat : gob.getDisplayFormat) : null;
    if (gob && typeof gob.format == "function" && format != null) return gob.format(format, value, rp);
    if (gob && typeof gob.format == "function" && gob.bUseCodeTable) return gob.format(null, value, rp);
    return HTRP_valueText(value);
}

function HTRP_DependCompute(gob)
{
    this.gob = gob;
}

HTRP_DependCompute.prototype.update = function (rp, row, skip) {
    var gob = this.gob;
    if (gob == null || typeof gob.compute != "function") return;
    var evalRow = gob.region == 1 ? rp.firstRow : (gob.region == 2 || gob.region == 3 ? rp.lastRow : row);
    var element = rp.findControl(gob.name, evalRow, gob.region == 0);
    if (!HTRP_isTextLike(element) && !(element && element.tagName && element.tagName.toUpperCase() == "SPAN")) return;
    var saved = rp.exprCtx.row;
    rp.exprCtx.row = evalRow;
    var value;
    try { value = gob.compute(rp.exprCtx); } finally { rp.exprCtx.row = saved; }
    var format = HTRP_formatText(rp, gob.getDisplayFormat);
    var text = typeof gob.format == "function" && format != null ? gob.format(format, value, rp) : HTRP_valueText(value);
    if ("value" in element && element.tagName.toUpperCase() != "SPAN") element.value = text;
    else element.textContent = text;
};

function HTRP_DependColumn(gob)
{
    this.gob = gob;
}

HTRP_DependColumn.prototype.update = function (rp, row, skip) {
    var gob = this.gob;
    if (gob == null || row < 0 || !rp.rows[row]) return;
    var element = rp.findControl(gob.name, row, gob.region == 0);
    if (element == null || (skip && element == rp.currentControl)) return;
    var value = rp.rows[row][gob.colNum];
    if (element.length != null && !element.tagName) {
        var text = HTRP_valueText(value);
        for (var i = 0; i < element.length; i++) {
            if (skip && element[i] == rp.currentControl) continue;
            element[i].checked = element[i].value == text;
        }
        return;
    }
    var type = HTRP_inputType(element);
    if (type == "checkbox") {
        var checkedText = HTRP_valueText(value);
        if (element.value != checkedText) { element.checked = !element.checked; element.value = checkedText; }
    } else if (HTRP_isTextLike(element) || HTRP_isList(element)) {
        element.value = HTRP_displayText(rp, gob, value, "display");
    }
};

// ---- The control ------------------------------------------------------------------------------------------------

function HTRP_RecordpaneClass(name)
{
    this.name = name;
    this.submitForm = null;
    this.actionField = null;
    this.contextField = null;
    this.sortString = null;
    this.sortCol = "";
    this.action = "";
    this.sortAscending = false;
    this.bRpDotNet = false;
    this.rpControlId = name + "_recordpane";
    this.indicatorRow = -1;
    this.rowCount = 0;
    this.deletedCount = 0;
    this.filteredCount = 0;
    this.modifiedCount = 0;
    this.firstRow = 0;
    this.lastRow = -1;
    this.pageCount = 1;
    this.currPage = 1;
    this.rowHeight = 0;
    this.rowsPerDetail = 1;
    this.pagingMode = RP_PAGING_POSTBACK;
    this.bHostedWeb = false;
    this.context = "";
    this.original = null;
    this.dataForm = null;
    this.xmlRenderer = null;
    this.rows = [];
    this.cols = [];
    this.gobs = {};
    this.navLayerForms = [];
    this.exprCtx = new HTRP_exprContextClass(this);
    this.buttonPress = HTRP_buttonPress;
    this.performAction = HTRP_performAction;
    this.getRowHtmlElement = HTRP_getRowHtmlElement;
    this.showRowFocusIndicator = HTRP_showRowFocusIndicator;
    this.getTreeContext = HTRP_getTreeContext;
    this.GetFullContext = HTRP_GetFullContext;
    this.completePage = HTRP_completePage;
    this.AcceptText = function () { return 1; };
    this.getChanges = function () { return ""; };
//#ifdef CLIENTEVENTS
    this.autoEventBind = true;
    this.bSuppressItemGainFocusCallback = false;
    this.oKFNETData = null;
    this.nOutOfFocusRow = -1;
    this.nOutOfFocusCol = -1;
    this.nNonDetailRow = 0;
    this.strRawNewValue = "";
    this.clickedRow = -1;
    this.clickedCol = -1;
    this.eventImplemented = HTRP_eventImplemented;
    this.itemClicked = HTRP_itemClicked;
    this.itemDoubleClicked = HTRP_itemDoubleClicked;
    this.itemRButtonDown = HTRP_itemRButtonDown;
    this.addEventImplementation = HTRP_addEventImplementation;
//#endif
//#ifdef INPUTFORM
    this.currRow = -1;
    this.currCol = -1;
    this.actionRow = -1;
    this.forcingBackFocusTo = null;
    this.currentControl = null;
    this.bSingleRow = false;
    this.acceptControl = null;
    this.refusedOnLoseFocus = null;
    this.bDisallowFocusChange = false;
    this.bProcessingLoseFocus = false;
    this.nOutOfFocusTabSeq = -1;
    this.nInFocusTabSeq = -1;
    this.bProcessingTab = false;
    this.getChanges = HTRP_getChanges;
    this.itemLoseFocus = HTRP_itemLoseFocus;
    this.selectControlContent = HTRP_selectControlContent;
    this.itemError = HTRP_itemError;
    this.itemGainFocus = HTRP_itemGainFocus;
    this.restoreFocus = HTRP_restoreFocus;
    this.forceBackFocus = HTRP_forceBackFocus;
    this.forceBackFocusTimeout = HTRP_forceBackFocusTimeout;
    this.findControl = HTRP_findControl;
    this.setCheckboxValue = HTRP_setCheckboxValue;
    this.positionComboBox = HTRP_positionComboBox;
    this.addDDRPOptions = HTRP_addDDRPOptions;
    this.removeDDRPOptions = HTRP_removeDDRPOptions;
    this.overrideDDRPSelect = HTRP_overrideDDRPSelect;
    this.setDDRPVisible = HTRP_setDDRPVisible;
    this.scrollDDRP = HTRP_scrollDDRP;
    this.setDDRPItem = HTRP_setDDRPItem;
    this.findReadOnlyRadioButtonControl = HTRP_findReadOnlyRadioButtonControl;
    this.AcceptText = HTRP_AcceptText;
//#endif
//#ifdef DYNAMICEVENTHOOK
    this.hookElementsEvent = HTRP_hookElementsEvent;
    this.hookBandElementsEvent = HTRP_hookBandElementsEvent;
    this.unhookElementsEvent = HTRP_unhookElementsEvent;
    this.unhookBandElementsEvent = HTRP_unhookBandElementsEvent;
//#endif
//#ifdef SHAREDATARENDERING
    this.linkedRecordpanes = [];
    this.bIsSlaveSharedRecordpane = false;
    this.share = HTRP_share;
    this.refreshSharedRecordpanes = HTRP_refreshSharedRecordpanes;
    this.refreshControl = HTRP_refreshControl;
//#endif
//#ifdef QUERYMODERENDERING
    this.bIsQueryMode = false;
    this.bIsQuerySort = false;
    this.ValidateQueryCriterion = HTRP_ValidateQueryCriterion;
//#endif
//#ifdef CLIENTSCRIPTABLE
    this.rowInfos = [];
    this.getColNum = HTRP_getColNum;
    this.getRowSelectedChanges = HTRP_getRowSelectedChanges;
    this.setRowSelected = HTRP_setRowSelected;
    this.AcceptText = typeof HTRP_AcceptText == "function" ? HTRP_AcceptText : this.AcceptText;
    HTRP_bindScripting(this);
//#endif
}

HTRP_RecordpaneClass.isNav4 = false;
HTRP_RecordpaneClass.isIE4 = false;
if (typeof navigator != "undefined" && parseInt(navigator.appVersion, 10) >= 4) {
    HTRP_RecordpaneClass.isNav4 = navigator.appName == "Netscape" && parseInt(navigator.appVersion, 10) == 4;
    HTRP_RecordpaneClass.isIE4 = String(navigator.appName).indexOf("Microsoft") >= 0;
}

// The page's own measures, once its rows and bands exist: the page count and current page from the first row and
// the page size, the detail row's height, and the values the page was built with.
function HTRP_completePage()
{
    var size = this.lastRow - this.firstRow + 1;
    if (size > 0) {
        this.currPage = Math.floor(this.firstRow / size) + 1;
        this.pageCount = Math.max(1, Math.ceil(this.rowCount / size));
    }
    if (typeof document != "undefined") {
        var detail = document.getElementById(this.name + "_detail_" + this.firstRow) ||
                     document.getElementById(this.name + "_detail_0");
        if (detail) this.rowHeight = detail.offsetHeight;
    }
    this.original = [];
    for (var r = 0; r < this.rows.length; r++) {
        var copy = [];
        if (this.rows[r]) for (var c = 1; c < this.rows[r].numCols; c++) copy[c] = this.rows[r][c];
        this.original[r] = copy;
    }
}

// ---- The state text -----------------------------------------------------------------------------------------

function HTRP_getTreeContext(context)
{
    if (this.xmlRenderer && typeof this.xmlRenderer.TVGetContext == "function") return this.xmlRenderer.TVGetContext(context);
    return context;
}

function HTRP_GetFullContext()
{
    var text = this.getTreeContext(this.context == null ? "" : this.context);
    if (text.indexOf("((DeleteRow") < 0) text += "(";
//#ifdef INPUTFORM
    text += this.getChanges();
    if (this.actionRow != -1) {
        text += "(row " + this.actionRow;
        if (this.action == "DeleteRow" && this.rows[this.actionRow]) text += " (" + this.rows[this.actionRow][0].rowId + ")";
        text += ")";
    }
    if (this.currRow != -1 && this.bRpDotNet) text += "(currentrow " + this.currRow + ")";
    if (this.currCol != -1 && this.bRpDotNet) text += "(currentcol " + this.currCol + ")";
//#endif
    if (this.sortString != null) text += "(sortString '" + HTRP_escapeString(this.sortString) + "')";
//#ifdef CLIENTSCRIPTABLE
    text += this.getRowSelectedChanges();
//#endif
    return text + ")";
}

function HTRP_getChanges()
{
    if (this.bIsSlaveSharedRecordpane || this.rows == null || this.rows.length == 0) return "";
    var text = "";
    for (var i = 0; i < this.rows.length; i++) {
        var row = this.rows[i];
        if (!row) continue;
        if (!this.bIsQueryMode) text += HTRP_RowClass.generateChange(i, row, this.pagingMode);
        else if (this.bIsQuerySort && i == 0) text += HTRP_RowClass.generateQuerySort(i, row);
        else text += HTRP_RowClass.generateQuery(i, row);
    }
    return text;
}

// ---- Client events --------------------------------------------------------------------------------------------

function HTRP_eventImplemented(event)
{
    if (typeof this[event] == "function") return true;
    if (this.autoEventBind && typeof window != "undefined" && typeof window[this.name + "_" + event] == "function") {
        this[event] = window[this.name + "_" + event];
        this[event].bAutoBound = true;
        return true;
    }
    return false;
}

function HTRP_addEventImplementation(event, functionName)
{
    if (typeof window != "undefined" && typeof window[functionName] == "function") this[event] = window[functionName];
}

// Calls a page author's event: 0 when it is not implemented or answers nothing.
function HTRP_fire(rp, event, args)
{
    if (typeof rp.eventImplemented != "function" || !rp.eventImplemented(event)) return 0;
    var f = rp[event];
    var result = f.bAutoBound || rp.autoEventBind ? f.apply(rp, args) : f.apply(rp, [rp].concat(args));
    return _evtDefault(result);
}

function HTRP_stopBubble(e)
{
    if (e && e.stopPropagation) e.stopPropagation();
}

function HTRP_itemClicked(row, column, name, band, groupLevel)
{
    var current = this.currentControl;
    if (current != null && typeof this.AcceptText == "function") {
        var type = HTRP_inputType(current);
        if (HTRP_isList(current) || type == "checkbox" || type == "radio") {
            if (this.AcceptText() != 1) return false;
        }
    }
    if ((this.presentationStyle == 8 || this.presentationStyle == 9) && (band == 0 || band == 4) && this.bSelectNodeByMouse &&
        this.xmlRenderer && this.xmlRenderer.selectTreeNode) {
        this.xmlRenderer.selectTreeNode(row + 1, groupLevel + 1, true);
    }
    if (this.bRpDotNet && band != 0) {
        this.nNonDetailRow = band >= 4 ? row + 1 : 0;
        row = -1;
        column = 0;
    }
    this.clickedRow = row;
    this.clickedCol = column;
    var result = HTRP_fire(this, "Clicked", [row + 1, name]);
    if (HTRP_allColumnsAreProtected(this) && row >= 0) {
        if (row != this.currRow) {
            if (HTRP_fire(this, "RowFocusChanging", [this.currRow + 1, row + 1]) == 1) return false;
            this.showRowFocusIndicator(row + 1, true);
            this.currRow = row;
            HTRP_fire(this, "RowFocusChanged", [row + 1]);
        }
    }
    return result != 1;
}

function HTRP_allColumnsAreProtected(rp)
{
    if (typeof document == "undefined") return false;
    var control = document.getElementById(rp.rpControlId);
    if (control == null) return false;
    var inputs = control.querySelectorAll ? control.querySelectorAll("input,select,textarea") : [];
    for (var i = 0; i < inputs.length; i++) {
        var type = HTRP_inputType(inputs[i]);
        if (type == "button" || type == "submit" || type == "image" || type == "hidden") continue;
        if (!inputs[i].readOnly && !inputs[i].disabled && inputs[i].tabIndex >= 0) return false;
    }
    return true;
}

function HTRP_itemDoubleClicked(row, column, name, band)
{
    if (row < 0) row = this.clickedRow;
    return HTRP_fire(this, "DoubleClicked", [row + 1, name]) != 1;
}

// The sections' handlers leave the mouse event to the window; hooked elements pass theirs.
function HTRP_itemRButtonDown(row, column, name, band, e)
{
    if (!e) e = typeof event != "undefined" ? event : null;
    if (e && e.button != 2) return true;
    if (this.bRpDotNet && band >= 1 && band <= 3) row = -1;
    this.clickedRow = row;
    this.clickedCol = column;
    return HTRP_fire(this, "RButtonDown", [row + 1, name]) != 1;
}

// ---- Focus and editing ----------------------------------------------------------------------------------------

function HTRP_selectControlContent(element)
{
    if (element && element.tabIndex >= 0 && element.select) element.select();
}

function HTRP_setCheckboxValue(element, checkedValue, uncheckedValue)
{
//#ifdef INPUTFORM
    // A check box that the page shows as radio buttons: each button stands for its own value.
    if (HTRP_inputType(element) == "radio") return;
    element.value = element.checked ? checkedValue : uncheckedValue;
//#endif
}

function HTRP_storedValue(rp, element)
{
    var row = rp.rows[element.rprow];
    if (!row || element.rpgob == null) return null;
    return row[element.rpgob.colNum];
}

function HTRP_itemGainFocus(row, column, element, gob)
{
    if (element == null) return;
    if (gob && gob.bEditStyleIsEditMask && !HTRP_isList(element) && element.dir) {
        element.setAttribute("DIR_SAVE", element.dir);
        element.dir = "LTR";
    }
    element.rprow = row;
    element.rpcol = column;
    element.rpgob = gob;
    element.gob = gob;
    var disallow = this.bDisallowFocusChange;
    this.bDisallowFocusChange = false;
    if (this.forcingBackFocusTo != null) {
        if (this.forcingBackFocusTo == element) {
            this.forcingBackFocusTo = null;
            this.currentControl = element;
        }
        return;
    }
    if (element == this.currentControl && !HTRP_isTextLike(element)) return;
    if (element.tabIndex < 0) { if (element.blur) element.blur(); return; }
    if (element != this.currentControl && disallow) { this.currentControl = element; return; }
    var rowChanged = false;
    if (row != -1 && row != this.currRow) {
        if (typeof this.nOutOfFocusRow != "undefined") {
            this.nOutOfFocusRow = this.currRow;
            if (!this.bSuppressItemGainFocusCallback &&
                HTRP_fire(this, "RowFocusChanging", [this.currRow + 1, row + 1]) == 1) {
                this.restoreFocus();
                return;
            }
        }
        this.currRow = row;
        this.actionRow = row;
        rowChanged = true;
    }
    if (column != -1) this.currCol = column;
    this.currentControl = element;
    if (HTRP_isTextLike(element) && !element.readOnly && !element.isddrp && row >= 0 && column >= 0 && this.rows[row]) {
        var value = this.rows[row][gob ? gob.colNum : column];
        var shown = element.value;
        var editFormat = gob ? HTRP_formatText(this, gob.getEditFormat) : null;
        if (gob && typeof gob.format == "function" && editFormat != null) {
            shown = gob.format(editFormat, value, this);
            if (gob.bEditStyleIsEditMask && typeof goEditMaskManager != "undefined" && goEditMaskManager && goEditMaskManager.OnClick) {
                goEditMaskManager.OnClick(element);
            }
        } else if (value == null) {
            shown = "";
        } else if (!(bDateTimeProcessingEnabled && typeof value == "object")) {
            shown = HTRP_valueText(value);
        }
        if (shown != element.value) { element.value = shown; element.bChanged = true; }
    }
    if (gob && gob.bDDCalendar && typeof document != "undefined" && document.getElementById(this.name + "_calFrame") &&
        typeof RP_NewCalendar == "function") {
        RP_NewCalendar(this, this.rows[row] ? this.rows[row][gob.colNum] : null, HTRP_formatText(this, gob.getEditFormat));
    }
    this.showRowFocusIndicator(this.currRow + 1, true);
    if (this.bSuppressItemGainFocusCallback) { this.bSuppressItemGainFocusCallback = false; return; }
    if (rowChanged) HTRP_fire(this, "RowFocusChanged", [row + 1]);
    if (column != -1 && this.cols[column]) HTRP_fire(this, "ItemFocusChanged", [row + 1, this.cols[column].name]);
}

function HTRP_itemLoseFocus(element)
{
    if (element == null) return 2;
    if (element.getAttribute && element.getAttribute("DIR_SAVE") != null) {
        element.dir = element.getAttribute("DIR_SAVE");
        element.removeAttribute("DIR_SAVE");
    }
    this.bDisallowFocusChange = false;
    if (element.tabIndex < 0 || element.rpgob == null || this.rows.length == 0 || this.forcingBackFocusTo != null ||
        element == this.acceptControl) return 2;
    if (element != this.currentControl) this.currentControl = element;
    this.bProcessingLoseFocus = true;
    var gob = element.rpgob;
    gMask = gob.bUseCodeTable ? "" : (HTRP_formatText(this, gob.getEditFormat) || "");
    this.nOutOfFocusRow = element.rprow;
    this.nOutOfFocusCol = element.rpcol;
    if (!element.bChanged && !element.readOnly) element.bChanged = HTRP_detectChange(this, element, gob);
    var result = this.AcceptText(true);
    gMask = "";
    if (result == 1 && this.rows.length > 0 && !element.isddrp && HTRP_isTextLike(element) && this.rows[element.rprow]) {
        element.value = HTRP_displayText(this, gob, this.rows[element.rprow][gob.colNum], "display");
    }
    this.bProcessingLoseFocus = false;
    return result;
}

function HTRP_detectChange(rp, element, gob)
{
    var text = HTRP_isList(element) ? (element.selectedIndex >= 0 ? element.options[element.selectedIndex].value : "") : element.value;
    var stored = rp.rows[element.rprow] ? rp.rows[element.rprow][gob.colNum] : null;
    if (text == "") return gob.bNilIsNull ? stored != null : (stored != null && stored !== "");
    if (typeof gob.format == "function" && stored != null && !HTRP_isList(element)) {
        var display = HTRP_formatText(rp, gob.getDisplayFormat), edit = HTRP_formatText(rp, gob.getEditFormat);
        var same = (typeof display == "string" && text == gob.format(display, stored, rp)) ||
                   (typeof edit == "string" && text == gob.format(edit, stored, rp));
        if (same) return false;
    }
    var column = gob.column;
    if (column && typeof column.convertFromString == "function") {
        var converted = column.convertFromString(text);
        // An edit mask shows a null text as its blank picture.
        if (gob.bEditStyleIsEditMask && typeof RP_StringParse == "function" && column.convertFromString == RP_StringParse &&
            typeof converted == "string" && RP_Trim(converted) == "") {
            converted = null;
        }
        if (converted == null) return false;
        if (typeof converted == "object" && stored != null && typeof stored == "object" && converted.equals) return !converted.equals(stored);
        if (HTRP_isList(element)) return RP_Trim(HTRP_valueText(converted)) != RP_Trim(HTRP_valueText(stored));
        return converted != stored;
    }
    return text != HTRP_valueText(stored);
}

// What an edit mask shows for a null value reads back as 0 or as a date and time whose every field is 0.
function HTRP_isEmptyPicture(value)
{
    if (value === 0) return true;
    if (value == null || typeof value != "object") return false;
    var fields = ["year", "month", "day", "hour", "min", "sec", "msec"], seen = false;
    for (var i = 0; i < fields.length; i++) {
        if (!(fields[i] in value)) continue;
        if (value[fields[i]] != 0) return false;
        seen = true;
    }
    return seen;
}

function HTRP_AcceptText(fromLoseFocus)
{
//#ifdef INPUTFORM
    var element = this.currentControl;
    if (element == null || this.rows.length == 0) return 1;
    var gob = element.rpgob;
    if (gob == null) return 1;
    gMask = gob.bUseCodeTable ? "" : (HTRP_formatText(this, gob.getEditFormat) || "");
    var row = element.rprow, column = gob.colNum;
    var rowObject = this.rows[row];
    if (!rowObject) return 1;
    var stored = rowObject[column];
    var text;
    if (HTRP_isList(element)) {
        if (element.selectedIndex < 0) return 1;
        text = element.options[element.selectedIndex].value;
        if (text == this.exprCtx.currentText && !element.bChanged) return 1;
    } else if (element.isddrp) {
        if (element.rpdatavalue == null || element.rpdatavalue == stored) return 1;
        text = element.rpdatavalue;
    } else {
        text = element.value;
    }
    if (this.acceptControl == element) return 1;
    // The cell lost the focus to the control that now acts (a button, an action): its refusal has been told once
    // already, so the action is refused without a second message and the focus goes back to the cell.
    var told = this.refusedOnLoseFocus;
    this.refusedOnLoseFocus = null;
    if (!fromLoseFocus && told && told.element == element && told.text == text) {
        this.forceBackFocus(element, false);
        return -1;
    }
    this.acceptControl = element;
    this.exprCtx.row = row;
    this.exprCtx.currentText = text;
    var changed = !!element.bChanged;
    if (HTRP_isTextLike(element) && typeof gob.format == "function" && stored != null) {
        var display = HTRP_formatText(this, gob.getDisplayFormat), edit = HTRP_formatText(this, gob.getEditFormat);
        var oldDisplay = typeof display == "string" ? gob.format(display, stored, this) : null;
        var oldEdit = typeof edit == "string" ? gob.format(edit, stored, this) : null;
        if (text == "" && gob.bNilIsNull) changed = true;
        else if (oldDisplay != null || oldEdit != null) changed = text != oldDisplay && text != oldEdit;
    }
    var action = 2;
    var col = this.cols[column] || gob.column || {};
    if (gob.bRequired && ((!changed && stored == null) || (gob.bNilIsNull && text == ""))) {
        action = this.itemError(row, column, this.exprCtx, true);
    }
    // A value the page author's ItemError accepted although required goes through the checks and is stored.
    if (changed && action == 2) {
        var valid = true;
        if (typeof col.validateByType == "function") {
            if (this.bIsQueryMode && !(this.bIsQuerySort && row == 0)) {
                var kind = col.validateByType == RP_IsNumber || col.validateByType == RP_IsNonNegativeNumber ? "NUMBER" : "";
                valid = this.ValidateQueryCriterion(text, kind, row, column);
            } else if (!(this.bIsQuerySort && row == 0)) {
                valid = col.validateByType.call(col, text, gob.bNilIsNull, gMask != "" ? stored : undefined);
            }
        }
        var dataValue = text, converted = text, dataChanged = true;
        if (!(gob.bNilIsNull && text == "")) {
            if (typeof col.convertFromString == "function" && valid) {
                converted = col.convertFromString(text);
                dataValue = HTRP_valueText(converted);
                if (converted == null && stored == null) dataChanged = false;
                else if (typeof converted == "object" && converted != null && stored != null && HTRP_valueText(stored) == dataValue) dataChanged = false;
                else if (typeof converted != "object" && converted == stored) dataChanged = false;
                else if (converted === "" && stored == null) dataChanged = false;
                else if (gob.bEditStyleIsEditMask && stored == null && HTRP_isEmptyPicture(converted)) dataChanged = false;
            }
        } else {
            converted = null;
            dataValue = "";
            dataChanged = stored != null;
        }
        if (valid && !this.bIsQueryMode && typeof col.validateItem == "function") {
            var savedText = this.exprCtx.currentText;
            this.exprCtx.currentText = dataValue;
            try { valid = !!col.validateItem(this.exprCtx); } finally { this.exprCtx.currentText = savedText; }
        }
        if (valid && dataChanged && typeof this.eventImplemented == "function") {
            this.strRawNewValue = this.bRpDotNet ? dataValue : text;
            var answer = HTRP_fire(this, "ItemChanged", [row + 1, col.name, this.bRpDotNet ? dataValue : text]);
            if (answer == 1 || answer == 2) valid = false;
        }
        if (!valid && dataChanged) action = this.itemError(row, column, this.exprCtx, false);
        if (action == 2 && (valid || !dataChanged)) {
            var value = this.bIsQueryMode ? text : converted;
            if (gob.bNilIsNull && text == "") value = null;
            var differs = value == null ? stored != null :
                (typeof value == "object" && value.equals ? !value.equals(stored) : value !== stored);
            if (differs && (dataChanged || this.bIsQueryMode)) {
                HTRP_storeValue(this, row, column, value, HTRP_exactNumberText(text, value));
            }
            element.bChanged = false;
            if (col.updateDependents) col.updateDependents(this, row, true);
            if (this.refreshSharedRecordpanes) this.refreshSharedRecordpanes(row, column);
        } else if (action == 2) {
            // The author's ItemError accepted the value.
            HTRP_storeValue(this, row, column, this.bIsQueryMode ? text : converted, HTRP_exactNumberText(text, converted));
            element.bChanged = false;
            if (col.updateDependents) col.updateDependents(this, row, true);
            if (this.refreshSharedRecordpanes) this.refreshSharedRecordpanes(row, column);
        }
    }
    if (action < 2) this.forceBackFocus(element, !!fromLoseFocus);
    if (action < 2 && fromLoseFocus) this.refusedOnLoseFocus = { element: element, text: text };
    this.acceptControl = null;
    gMask = "";
    return action < 2 ? -1 : 1;
//#endif
    return 1;
}

// Stores a value into a row; `exactText` is the typed text of a number that the value holds only roughly.
function HTRP_storeValue(rp, row, column, value, exactText)
{
    var rowObject = rp.rows[row];
    rowObject[column] = value;
    if (exactText != null || rowObject[0].exactText) {
        if (!rowObject[0].exactText) rowObject[0].exactText = [];
        rowObject[0].exactText[column] = exactText;
    }
    rowObject[0].colModified[column] = true;
    var status = rowObject[0].itemStatus;
    if (status != RP_ITEMSTATUS_MODIFIED && status != RP_ITEMSTATUS_NEW_MODIFIED) rp.modifiedCount++;
    if (status == RP_ITEMSTATUS_NOCHANGE) rowObject[0].itemStatus = RP_ITEMSTATUS_MODIFIED;
    else if (status == RP_ITEMSTATUS_NEW) rowObject[0].itemStatus = RP_ITEMSTATUS_NEW_MODIFIED;
    HTRP_storeXmlCell(rp, row, column, value);
}

// Pages turned on the client and tree nodes opened or closed are drawn again from the XML data, so that holds each
// stored value as it is shown.
function HTRP_storeXmlCell(rp, row, column, value)
{
    var renderer = rp.xmlRenderer;
    if (!renderer || !renderer.rpXML || !rp.cols[column]) return;
    if (rp.pagingMode != RP_PAGING_XMLCLIENTSIDE && !renderer.isTreeView()) return;
    var name = rp.cols[column].displayGobName;
    var cell = name ? renderer.cellOfRow(row, name) : null;
    if (cell) cell.textContent = HTRP_displayText(rp, rp.gobs[name], value, "display");
}

function HTRP_itemError(row, column, context, required)
{
    var col = this.cols[column];
    if (col == null) return 2;
    var action = HTRP_fire(this, "ItemError", [row + 1, col.name, context ? context.currentText : ""]);
    if (action != 1 && action != 2 && action != 3) action = 0;
    if (action == 0 || action == 1) this.bDisallowFocusChange = true;
    if (action == 0 && typeof alert != "undefined") {
        var message;
        if (typeof col.validationError == "function") message = col.validationError(context);
        else if (required) message = "Value required for item '" + col.name + "'.";
        else message = "Item '" + (context ? context.currentText : "") + "' does not pass validation test.";
        alert(message);
    }
    return action;
}

function HTRP_isHiddenOrDisabled(element)
{
    if (element == null || element.disabled) return true;
    return element.style && (element.style.visibility == "hidden" || element.style.display == "none");
}

function HTRP_restoreFocus()
{
    var element = this.currentControl;
    if (element == null || HTRP_isHiddenOrDisabled(element) || !element.focus) return;
    if (typeof document != "undefined" && document.hasFocus && !document.hasFocus() && element.setActive) element.setActive();
    else element.focus();
}

function HTRP_forceBackFocus(element, delayed)
{
    if (element == null || HTRP_isHiddenOrDisabled(this.currentControl)) return;
    this.forcingBackFocusTo = element;
    if (delayed && typeof setTimeout != "undefined") {
        var rp = this;
        setTimeout(function () { rp.forceBackFocusTimeout(); }, 50);
    } else if (element.focus) {
        element.focus();
    }
}

function HTRP_forceBackFocusTimeout()
{
    var element = this.forcingBackFocusTo;
    if (element && element.focus) element.focus();
    if (typeof document != "undefined" && document.activeElement == element) this.forcingBackFocusTo = null;
}

// The elements of an XHTML page are named after the page's element prefix, which may differ from the control's
// own name; other pages have none and use the control's name.
function HTRP_elementPrefix(rp)
{
    return rp.elementPrefix ? rp.elementPrefix : rp.name;
}

function HTRP_findControl(name, row, inBody)
{
    var elementName = inBody ? name + "_" + row : name;
    var prefix = HTRP_elementPrefix(this);
    if (this.dataForm) {
        var form = this.dataForm.elements || {};
        var found = form[elementName] || form[prefix + "_" + elementName] || form[prefix + "_" + name + "_" + (row - this.firstRow)];
        if (found) return found;
        if (typeof document != "undefined") {
            found = document.getElementById(prefix + "_" + elementName) || document.getElementById(elementName);
            if (found) return found;
        }
        return this.findReadOnlyRadioButtonControl(name, row);
    }
    if (this.navLayerForms.length > 0 && this.navLayerForms[0]) {
        var layer = this.navLayerForms[0].elements;
        var start = inBody ? row * (this.cols.length - 1) : 0;
        for (var i = start; i < layer.length; i++) if (layer[i].name == elementName) return layer[i];
    }
    if (typeof document != "undefined") return document.getElementById(prefix + "_" + elementName);
    return null;
}

function HTRP_findReadOnlyRadioButtonControl(name, row)
{
    if (typeof document == "undefined" || !document.querySelectorAll) return null;
    var want = HTRP_elementPrefix(this) + "_" + name + "_" + row;
    var all = document.querySelectorAll("input[type=radio]");
    var group = [];
    for (var i = 0; i < all.length; i++) if (all[i].getAttribute("KFReadOnlyRadioBtnName") == want) group.push(all[i]);
    return group.length > 0 ? group : null;
}

// ---- Actions ----------------------------------------------------------------------------------------------------

function HTRP_buttonPress(action, row, name, band, groupLevel)
{
    if (typeof this.itemClicked == "function") {
        if (this.bRpDotNet && band >= 1 && band <= 3) { row = -1; this.currCol = -1; }
        if (this.itemClicked(row, -1, name, band, groupLevel) === false) return;
        var saved = this.action;
        this.action = action;
        var cancel = HTRP_fire(this, "ButtonClicking", [row + 1, name]);
        this.action = saved;
        if (cancel != 0) return;
    }
    if (action != "" && typeof this.currRow != "undefined" && this.AcceptText() != 1) return;
    if (action == "Update" && HTRP_fire(this, "UpdateStart", []) == 1) return;
    if (action == "Print") { if (typeof window != "undefined" && window.print) window.print(); return; }
    if (action != "") {
        if (typeof this.currRow != "undefined") {
            this.actionRow = (action == "DeleteRow" || action == "InsertRow") && band == 0 ? row : this.currRow;
        }
        this.bButtonAction = true;
        this.performAction(action);
        this.bButtonAction = false;
    } else {
        HTRP_fire(this, "ButtonClicked", [row + 1, name]);
    }
}

function HTRP_performAction(action)
{
    this.action = action;
    if (this.printPreview && (action == "InsertRow" || action == "AppendRow" || action == "DeleteRow")) return;
//#ifdef CLIENTCALLBACK
    if (action.indexOf("DDRPCB|") == 0) {
        if (typeof ddrpcallback == "function") ddrpcallback(HTRP_ddrpCallbackHandler, action);
        return;
    }
//#endif
    if (this.pagingMode == RP_PAGING_XMLCLIENTSIDE && this.xmlRenderer) {
        if (action == "PageNext" || action == "PagePrior" || action == "PageFirst" || action == "PageLast") {
            this.xmlRenderer.transformClientSidePage(action);
            return;
        }
        if (action == "InsertRow" || action == "AppendRow") {
            if (action == "AppendRow") this.actionRow = this.rows.length;
            this.xmlRenderer.insertClientSide();
            return;
        }
        if (action == "DeleteRow") { this.xmlRenderer.deleteClientSide(); return; }
    }
    if (this.bHostedWeb) {
//#ifdef CLIENTCALLBACK
        if (typeof goWindowManager != "undefined" && goWindowManager && this.bButtonAction && typeof submit == "function") {
            submit();
            return;
        }
//#endif
        if (this.pagingMode == RP_PAGING_CALLBACK && typeof callback == "function" && typeof HTRP_callbackHandler == "function") {
            callback(HTRP_callbackHandler, action);
            return;
        }
        if (typeof submit == "function") { submit(); return; }
        if ((this.oKFNETData == null) && typeof document != "undefined" && document.page && document.page.submit) document.page.submit();
        return;
    }
    if (HTRP_fire(this, "OnSubmit", []) == 1) return;
    if (this.actionField) this.actionField.value = action;
    if (this.contextField) this.contextField.value = this.GetFullContext();
    if (this.submitForm) {
        this.bSubmitted = true;
        this.submitForm.submit();
    }
}

// ---- Row focus indicator and row selection --------------------------------------------------------------------

function HTRP_getRowHtmlElement(row)
{
    if (row < 1 || typeof document == "undefined" || document.getElementById(this.rpControlId) == null) return null;
    var id = this.name + "_detail_" + (row - 1);
    var first = document.getElementById(id);
    if (first == null) return null;
    var all = [first];
    for (var next = first.nextElementSibling; next != null; next = next.nextElementSibling) {
        if (next.id == id) all.push(next);
    }
    return all.length > 1 ? all : first;
}

function HTRP_rowElements(rp, row)
{
    var found = rp.getRowHtmlElement(row);
    if (found == null) return [];
    return found.length != null && !found.tagName ? found : [found];
}

function HTRP_showRowFocusIndicator(row, show)
{
//#ifdef ROWFOCUSINDICATOR
    if (!this.bHasRowFocusIndicator || row < 0 || typeof document == "undefined") return;
    if (show && row == this.indicatorRow) return;
    this.indicatorRow = show ? row : -1;
    var prefix = this.name + "_rowfocusindicator_";
    var parts = this.bRowFocusRect ?
        [document.getElementById(prefix + "left"), document.getElementById(prefix + "top"),
         document.getElementById(prefix + "right"), document.getElementById(prefix + "bottom")] :
        [document.getElementById(prefix + "wrapper")];
    for (var p = 0; p < parts.length; p++) if (parts[p] == null) return;
    if (!show) {
        for (var h = 0; h < parts.length; h++) {
            parts[h].style.visibility = "hidden";
            if (!this.bRowFocusRect) { parts[h].style.left = "0px"; parts[h].style.top = "0px"; }
        }
        return;
    }
    var elements = HTRP_rowElements(this, row);
    if (elements.length == 0) return;
    var first = elements[0];
    var left = first.offsetLeft, top = first.offsetTop;
    if (first.tagName && first.tagName.toUpperCase() == "TR") {
        var control = document.getElementById(this.rpControlId);
        left += control.offsetLeft;
        top += control.offsetTop;
    }
    var height = 0;
    for (var e = 0; e < elements.length; e++) height += elements[e].offsetHeight;
    var width = first.offsetWidth;
    if (this.bRowFocusRect) {
        var boxes = [[left, top, 1, height], [left, top, width, 1], [left + width - 1, top, 1, height], [left, top + height - 1, width, 1]];
        for (var b = 0; b < 4; b++) {
            var s = parts[b].style;
            s.left = boxes[b][0] + "px"; s.top = boxes[b][1] + "px";
            s.width = boxes[b][2] + "px"; s.height = boxes[b][3] + "px";
            s.zIndex = b + 1; s.visibility = "visible";
        }
    } else {
        var w = parts[0].style;
        w.left = (this.rowFocusIndicatorX + left) + "px";
        w.top = (this.rowFocusIndicatorY + top) + "px";
        w.height = height + "px";
        w.zIndex = 1;
        w.visibility = "visible";
    }
//#endif
}

//#ifdef CLIENTSCRIPTABLE
function HTRP_setRowSelected(row, select)
{
    var info = this.rowInfos[row - 1];
    if (info == null) return;
    var elements = HTRP_rowElements(this, row);
    for (var i = 0; i < elements.length; i++) {
        var all = [elements[i]].concat(Array.prototype.slice.call(elements[i].getElementsByTagName("*")));
        for (var k = 0; k < all.length; k++) {
            var slot = i * 1000 + k;
            if (select) {
                if (info.origBkColor[slot + 1] === undefined) {
                    info.origBkColor[slot + 1] = all[k].style.backgroundColor;
                    info.origTextColor[slot + 1] = all[k].style.color;
                }
                all[k].style.backgroundColor = this.selectedRowColor;
                if (k > 0) all[k].style.color = "white";
            } else if (info.origBkColor[slot + 1] !== undefined) {
                all[k].style.backgroundColor = info.origBkColor[slot + 1];
                all[k].style.color = info.origTextColor[slot + 1];
            }
        }
    }
    info.selected = select ? 1 : 0;
}

function HTRP_getRowSelectedChanges()
{
    var text = "";
    if (this.rowInfos == null || this.rowInfos.length == 0) return text;
    for (var i = this.firstRow; i <= this.lastRow; i++) {
        var info = this.rowInfos[i];
        if (info && info.selected != info.origSelected) {
            text += "(SelectRow " + info.key + " " + i + " " + info.idNo + " " + (info.selected ? 1 : 0) + ")";
        }
    }
    return text;
}

function HTRP_getColNum(column)
{
    if (typeof column == "number") return column;
    for (var i = 1; i < this.cols.length; i++) if (this.cols[i] && this.cols[i].name == column) return i;
    return -1;
}

// The scripting interface: rows are one-based; a column is a number or a name.
function HTRP_bindScripting(rp)
{
    var changing = function (rp) { return rp.AcceptText() == 1; };
    rp.DeletedCount = function () { return this.deletedCount; };
    rp.ModifiedCount = function () { return this.modifiedCount; };
    rp.RowCount = function () { return this.rowCount; };
    rp.DeleteRow = function (row) {
        if (row < 0 || !changing(this)) return -1;
        this.actionRow = row == 0 ? this.currRow : row - 1;
        this.performAction("DeleteRow");
        return 1;
    };
    rp.InsertRow = function (row) {
        if (row < 0 || !changing(this)) return -1;
        this.actionRow = row == 0 ? -1 : row - 1;
        this.performAction("InsertRow");
        return 1;
    };
    var perform = function (action) {
        return function () { if (!changing(this)) return -1; this.performAction(action); return 1; };
    };
    rp.Retrieve = perform("Retrieve");
    rp.Sort = perform("Sort");
    rp.Update = perform("Update");
    rp.ScrollFirstPage = perform("PageFirst");
    rp.ScrollLastPage = perform("PageLast");
    rp.ScrollNextPage = perform("PageNext");
    rp.ScrollPriorPage = perform("PagePrior");
    rp.GetClickedColumn = function () { return this.clickedCol; };
    rp.GetClickedRow = function () { return this.clickedRow + 1; };
    rp.GetColumn = function () { return this.currCol; };
    rp.GetRow = function () { return this.currRow + 1; };
    rp.GetNextModified = function (start) {
        if (start == null) return null;
        for (var r = Math.max(start, 1); r <= this.rows.length; r++) {
            var s = this.rows[r - 1] ? this.rows[r - 1][0].itemStatus : 0;
            if (s == RP_ITEMSTATUS_MODIFIED || s == RP_ITEMSTATUS_NEW_MODIFIED) return r;
        }
        return 0;
    };
    rp.GetItem = function (row, column) {
        var c = this.getColNum(column);
        var r = this.rows[row - 1];
        if (r == null || c < 1 || c >= r.numCols) return -1;
        return r[c];
    };
    rp.GetItemStatus = function (row, column) {
        if (row == null || column == null) return null;
        var c = this.getColNum(column);
        var r = this.rows[row - 1];
        if (r == null || c < 0 || c >= r.numCols) return -1;
        if (c == 0) return r[0].itemStatus;
        return r[0].colModified[c] ? RP_ITEMSTATUS_MODIFIED : RP_ITEMSTATUS_NOCHANGE;
    };
    rp.SetItem = function (row, column, value) {
        var c = this.getColNum(column);
        var r = this.rows[row - 1];
        if (r == null || c < 1 || c >= r.numCols) return -1;
        var same = value != null && typeof value == "object" && value.equals ? value.equals(r[c]) : value === r[c];
        if (!same) HTRP_storeValue(this, row - 1, c, value);
        if (this.cols[c] && this.cols[c].updateDependents) this.cols[c].updateDependents(this, row - 1, false);
        if (this.refreshSharedRecordpanes) this.refreshSharedRecordpanes(row - 1, c);
        return 1;
    };
    rp.SetColumn = function (column) {
        var c = this.getColNum(column);
        if (!changing(this) || !this.cols[c]) return -1;
        var element = this.findControl(this.cols[c].displayGobName, this.currRow, true);
        if (element == null || !element.focus) return -1;
        element.focus();
        return 1;
    };
    rp.SetRow = function (row) {
        if (!changing(this) || !this.cols[this.currCol]) return -1;
        var element = this.findControl(this.cols[this.currCol].displayGobName, row - 1, true);
        if (element == null || !element.focus) return -1;
        element.focus();
        return 1;
    };
    rp.SetSort = function (text) { this.sortString = text; return 1; };
    rp.SetScroll = function (kind, data) {
        var control = typeof document != "undefined" ? document.getElementById(this.rpControlId) : null;
        if (control == null) return -1;
        if (kind == 1) {
            var elements = HTRP_rowElements(this, data);
            if (elements.length == 0) return -1;
            var top = elements[0].offsetTop;
            if (top < control.scrollTop || top > control.scrollTop + control.clientHeight - elements[0].offsetHeight) control.scrollTop = top;
            return 1;
        }
        if (kind == 2) { control.scrollTop += data ? control.clientHeight : -control.clientHeight; return 1; }
        return -1;
    };
    rp.SelectRow = function (row, select) {
        if (row == 0) {
            for (var r = this.firstRow + 1; r <= this.lastRow + 1; r++) this.setRowSelected(r, select);
            return 1;
        }
        if (row >= this.firstRow + 1 && row <= this.lastRow + 1) this.setRowSelected(row, select);
        return 1;
    };
    rp.IsRowSelected = function (row) {
        if (row < this.firstRow + 1 || row > this.lastRow + 1 || !this.rowInfos[row - 1]) return false;
        return this.rowInfos[row - 1].selected == 1;
    };
    var tree = ["Collapse", "Expand", "ExpandAll", "CollapseAll", "ExpandAllChildren", "CollapseAllChildren", "ExpandLevel", "CollapseLevel", "SelectTreeNode"];
    var methods = ["TVCollapse", "TVExpand", "TVExpandAll", "TVCollapseAll", "TVExpandAllChildren", "TVCollapseAllChildren", "TVExpandLevel", "TVCollapseLevel", "selectTreeNode"];
    for (var t = 0; t < tree.length; t++) {
        rp[tree[t]] = (function (method) {
            return function () {
                if (!this.xmlRenderer || typeof this.xmlRenderer[method] != "function") return -16;
                return this.xmlRenderer[method].apply(this.xmlRenderer, arguments);
            };
        })(methods[t]);
    }
}
//#endif

// ---- Partial refresh by callback --------------------------------------------------------------------------------

//#ifdef CLIENTCALLBACK
function HTRP_PreCallbackArgClass(result)
{
    this.eventResult = result;
    this.resultModified = false;
}

function HTRP_isPageAction(action)
{
    return action == "PageNext" || action == "PagePrior" || action == "PageFirst" || action == "PageLast" ||
        String(action).toUpperCase().indexOf("PAGETO") == 0;
}

function HTRP_runScript(id, text, before, after)
{
    var old = document.getElementById(id);
    if (old && old.parentNode) old.parentNode.removeChild(old);
    var script = document.createElement("script");
    script.id = id;
    script.text = text;
    if (before && before.parentNode) before.parentNode.insertBefore(script, before);
    else if (after && after.parentNode) after.parentNode.insertBefore(script, after.nextSibling);
    else document.body.appendChild(script);
}

function HTRP_findTag(text, tag, from)
{
    var at = text.indexOf("<" + tag.toUpperCase(), from);
    if (at < 0) at = text.indexOf("<" + tag.toLowerCase(), from);
    return at;
}

function HTRP_scriptBodies(text, from, to)
{
    var bodies = [];
    for (var at = HTRP_findTag(text, "script", from); at >= 0 && at < to; at = HTRP_findTag(text, "script", at + 1)) {
        var open = text.indexOf(">", at);
        var close = text.indexOf("</SCRIPT>", open);
        if (close < 0) close = text.indexOf("</script>", open);
        if (open < 0 || close < 0) break;
        bodies.push(text.substring(open + 1, close));
        at = close;
    }
    return bodies;
}

function HTRP_callbackHandler(response, rp)
{
    if (rp == null) return;
    var pre = typeof rp.onprecallback == "function" ? rp.onprecallback :
        (typeof onprecallback == "function" ? onprecallback : null);
    if (pre != null) {
        var arg = new HTRP_PreCallbackArgClass(response);
        pre(rp, arg);
        if (arg.resultModified) response = arg.eventResult;
    }
    rp.currRow = -1;
    rp.rows = [];
    rp.rowInfos = [];
    var indicator = rp.indicatorRow;
    if (indicator >= 0) rp.showRowFocusIndicator(indicator, false);
    var firstRow = rp.firstRow;
    if (rp.renderFormat == 0 || rp.renderFormat == null) HTRP_htmlCallbackHandler(response, rp);
    else if (rp.renderFormat == 1) HTRP_xhtmlCallbackHandler(response, rp);
    else if (typeof XMLRP_TransformCallbackPage == "function") XMLRP_TransformCallbackPage(response, rp);
    rp.currentControl = null;
    if (indicator >= 0) { rp.indicatorRow = -1; rp.showRowFocusIndicator(indicator, true); }
    if (rp.firstRow != firstRow && HTRP_isPageAction(rp.action)) {
        var control = document.getElementById(rp.rpControlId);
        if (control) control.scrollTop = 0;
    }
}

function HTRP_htmlCallbackHandler(response, rp)
{
    var n = rp.name;
    var styleAt = response.indexOf(n + "_stylesheet");
    var style = "";
    var after = 0;
    if (styleAt >= 0) {
        var open = response.indexOf(">", styleAt);
        var close = response.indexOf("</STYLE>", open);
        if (close < 0) close = response.indexOf("</style>", open);
        if (open >= 0 && close >= 0) { style = response.substring(open + 1, close); after = close; }
    }
    var divAt = response.indexOf("ID=\"" + n + "\"", after);
    if (divAt < 0) divAt = response.indexOf("id=\"" + n + "\"", after);
    if (divAt < 0) return;
    var begin = HTRP_scriptBodies(response, after, divAt);
    var bodyStart = response.indexOf(">", divAt) + 1;
    var bodyEnd = Math.max(response.lastIndexOf("</DIV>"), response.lastIndexOf("</div>"));
    var body = response.substring(bodyStart, bodyEnd);
    var end = HTRP_scriptBodies(response, bodyEnd, response.length);
    var sheet = document.getElementById(n + "_stylesheet");
    if (sheet) sheet.textContent = style;
    var container = document.getElementById(n);
    for (var i = 0; i < begin.length; i++) HTRP_runScript(n + "_bscript" + i, begin[i], container, null);
    if (container) container.innerHTML = body;
    for (var k = 0; k < end.length; k++) HTRP_runScript(n + "_escript" + k, end[k], null, container);
}

function HTRP_xhtmlCallbackHandler(response, rp)
{
    var n = rp.name;
    var divAt = response.indexOf("id=\"" + n + "\"");
    // The address of a link element of the response; the second style sheet counts only before the container.
    var hrefOf = function (id, before) {
        var at = response.indexOf("id=\"" + id + "\"");
        if (at < 0 || (before >= 0 && at > before)) return null;
        var tagStart = response.lastIndexOf("<", at);
        var m = /href="([^"]*)"/.exec(response.substring(tagStart, response.indexOf(">", at)));
        return m ? m[1] : null;
    };
    var sheets = [[n + "_stylesheet", hrefOf(n + "_stylesheet", -1)], [n + "_stylesheet1", hrefOf(n + "_stylesheet1", divAt)]];
    var body = null;
    if (divAt >= 0) {
        var last = response.lastIndexOf("</div>");
        var secondLast = response.lastIndexOf("</div>", last - 1);
        body = response.substring(response.indexOf(">", divAt) + 1, secondLast);
    }
    var scriptAt = response.lastIndexOf("id=\"" + n + "_rowscript\"");
    var rowScript = null;
    if (scriptAt >= 0) {
        var open = response.indexOf(">", scriptAt);
        rowScript = response.substring(open + 1, response.indexOf("</script>", open));
    }
    var container = document.getElementById(n);
    // The new rows are shown once their style sheets are in, so that they never show unstyled.
    rp.pendingStyleLinks = 0;
    rp.pendingContent = function () {
        var indicator = rp.indicatorRow;
        if (indicator >= 0) rp.showRowFocusIndicator(indicator, false);
        if (container && body != null) container.innerHTML = body;
        if (indicator >= 0) { rp.indicatorRow = -1; rp.showRowFocusIndicator(indicator, true); }
        if (rowScript) HTRP_runScript(n + "_rowscript", rowScript, null, container);
    };
    for (var i = 0; i < sheets.length; i++) {
        var link = document.getElementById(sheets[i][0]), address = sheets[i][1];
        if (link == null || address == null || link.parentNode == null) continue;
        var buffer = link.cloneNode(false);
        buffer.id = link.id + "_new";
        buffer.rpcontrol = rp;
        buffer.rplink = link;
        buffer.href = address;
        link.parentNode.insertBefore(buffer, link);
        if (buffer.readyState != null && buffer.readyState != "complete") {
            rp.pendingStyleLinks++;
            buffer.onreadystatechange = HTRP_xhtmlLinkReadyStateChange;
        } else {
            link.href = address;
            buffer.parentNode.removeChild(buffer);
        }
    }
    if (rp.pendingStyleLinks == 0) HTRP_showPendingContent(rp);
}

function HTRP_showPendingContent(rp)
{
    var show = rp.pendingContent;
    rp.pendingContent = null;
    if (show) show();
}

// A buffer link of a new style sheet reports its state: once it is complete its address passes to the main link.
function HTRP_xhtmlLinkReadyStateChange()
{
    var buffer = this;
    if (buffer.readyState != "complete" || buffer.rpcontrol == null) return;
    buffer.onreadystatechange = null;
    buffer.rpcontrol.pendingStyleLinks--;
    setTimeout(function () { HTRP_xhtmlLinkTimerCallback(buffer); }, 5);
}

function HTRP_xhtmlLinkTimerCallback(buffer)
{
    var rp = buffer.rpcontrol;
    if (buffer.rplink) buffer.rplink.href = buffer.href;
    if (buffer.parentNode) buffer.parentNode.removeChild(buffer);
    if (rp && rp.pendingStyleLinks == 0) HTRP_showPendingContent(rp);
}

function HTRP_ddrpCallbackHandler(response, rp)
{
    if (rp == null) return;
    var comma = response.indexOf(",");
    if (comma < 0) return;
    var name = response.substring(0, comma), html = response.substring(comma + 1);
    var n = rp.name;
    var ddrp = document.getElementById(n + "_" + name + "_ddrp"), frame = document.getElementById(n + "_" + name + "_frame");
    if (ddrp == null || frame == null) return;
    var styleAt = HTRP_findTag(html, "style", 0);
    if (styleAt >= 0) {
        var open = html.indexOf(">", styleAt);
        var close = html.indexOf("</STYLE>", open);
        if (close < 0) close = html.indexOf("</style>", open);
        var sheet = document.getElementById("htmlrp_stylesheet");
        if (sheet && close > open) sheet.textContent += html.substring(open + 1, close);
    }
    var rows = document.getElementById(n + "_" + name + "_ddrp_rows");
    if (rows) rows.innerHTML = html;
    var child = window[n + "_" + name];
    if (child && child.hookElementsEvent) child.hookElementsEvent();
    rp.setDDRPVisible(name, true, rp.currentDDRP_newRow, rp.currentDDRP_newCol, rp.currentDDRP_control, rp.currentDDRP_aOptions);
}

// A host that refreshes parts of its page itself hands over the control's new style text: the style elements of
// controls that are no longer on the page go, and so does the control's own, which the new text replaces.
function dotNetAjaxCSSHandler(styleText, name)
{
    var id = name + "_stylesheet";
    var styles = document.head ? document.head.getElementsByTagName("style") : [];
    for (var i = styles.length - 1; i >= 0; i--) {
        var each = styles[i], owner = each.id && /_stylesheet$/.test(each.id) ? each.id.substring(0, each.id.length - 11) : null;
        if (owner == null) continue;
        if (each.id == id || document.getElementById(owner + "_recordpane") == null) each.parentNode.removeChild(each);
    }
    var sheet = document.getElementById(id);
    if (sheet == null || sheet.tagName != "STYLE") {
        sheet = document.createElement("style");
        sheet.type = "text/css";
        sheet.id = id;
        document.head.appendChild(sheet);
    }
    sheet.textContent = styleText;
}

var HTRP_loadedScripts = {};
function dotNetAjaxScptHandler(address)
{
    if (/rpcommon\.js$/.test(address)) return;
    if (/(rpnumber|rpstring|rpdatetime)\.js$/.test(address)) {
        if (HTRP_loadedScripts[address]) return;
        HTRP_loadedScripts[address] = true;
    }
    var script = document.createElement("script");
    script.src = address;
    document.head.appendChild(script);
}
//#endif

// ---- Drop-down child --------------------------------------------------------------------------------------------

function HTRP_positionComboBox(element, dropDown)
{
    var parent = dropDown.offsetParent || (typeof document != "undefined" ? document.body : null);
    var left = 0, top = 0;
    for (var e = element; e != null && e != parent; e = e.offsetParent) { left += e.offsetLeft; top += e.offsetTop; }
    for (var s = element.parentNode; s != null && s != parent && s.nodeType == 1; s = s.parentNode) { left -= s.scrollLeft; top -= s.scrollTop; }
    var visibleWidth = parent ? parent.clientWidth + parent.scrollLeft : 0;
    if (left + dropDown.offsetWidth > visibleWidth) left -= dropDown.offsetWidth - element.offsetWidth;
    var height = element.offsetHeight + (HTRP_inputType(element) == "text" ? 2 : 0);
    var visibleHeight = parent ? parent.clientHeight : 0;
    var below = visibleHeight - (top - (parent ? parent.scrollTop : 0) + height);
    var wanted = dropDown.offsetHeight;
    var isCalendar = dropDown.id && /_calFrame$/.test(dropDown.id);
    if (top - (parent ? parent.scrollTop : 0) > visibleHeight / 2 && wanted > below) {
        var above = top - (parent ? parent.scrollTop : 0);
        var h = Math.min(wanted, above);
        if (!isCalendar) dropDown.style.height = Math.max(h, 20) + "px";
        top -= Math.min(wanted, above);
    } else {
        if (!isCalendar && wanted > below && below > 0) dropDown.style.height = Math.max(below, 20) + "px";
        top += height;
    }
    dropDown.style.left = Math.max(left, 0) + "px";
    dropDown.style.top = Math.max(top, 0) + "px";
}

function HTRP_addDDRPOptions(list, options)
{
//#ifdef INPUTFORM
    if (list == null || options == null || !list.options) return;
    if (list.options.length >= options.length) return;
    var first = list.options.length > 0 ? list.options[0].text : null;
    for (var i = 0; i < options.length; i++) {
        if (options[i][0] == first) continue;
        var option = new Option(options[i][0], options[i][1]);
        list.add(option, i < list.options.length ? list.options[i] : null);
    }
//#endif
}

function HTRP_removeDDRPOptions(list)
{
//#ifdef INPUTFORM
    if (list == null || !list.options || list.options.length == 0) return;
    var keep = list.selectedIndex >= 0 ? list.selectedIndex : 0;
    for (var i = list.options.length - 1; i >= 0; i--) if (i != keep) list.remove(i);
//#endif
}

function HTRP_overrideDDRPSelect(element, column, name)
{
    var dropDown = typeof document != "undefined" ? document.getElementById(this.name + "_" + name + "_ddrp") : null;
    if (dropDown == null) return true;
    if (HTRP_mouseIsOver(element)) {
        if (column == this.currCol && dropDown.blur) dropDown.blur();
        return false;
    }
    return true;
}

function HTRP_setDDRPVisible(name, visible, row, column, element, options)
{
    if (typeof document == "undefined") return;
    var dropDown = document.getElementById(this.name + "_" + name + "_ddrp");
    var frame = document.getElementById(this.name + "_" + name + "_frame");
    if (dropDown == null || frame == null) return;
//#ifdef CLIENTCALLBACK
    var rows = document.getElementById(this.name + "_" + name + "_ddrp_rows");
    if (visible && rows && rows.innerHTML == "") {
        this.currentDDRP_control = element;
        this.currentDDRP_newRow = row;
        this.currentDDRP_newCol = column;
        this.currentDDRP_aOptions = options;
        this.performAction("DDRPCB|" + name + "|");
        return;
    }
//#endif
    if (visible) {
        HTRP_fire(this, "OnDropDownDDRP", []);
        dropDown.style.display = "";
        dropDown.style.visibility = "visible";
        if (element) this.positionComboBox(element, dropDown);
        frame.style.width = dropDown.offsetWidth + "px";
        frame.style.height = dropDown.offsetHeight + "px";
        frame.style.left = dropDown.style.left;
        frame.style.top = dropDown.style.top;
        frame.style.zIndex = (parseInt(dropDown.style.zIndex, 10) || 1) - 1;
        frame.style.visibility = "visible";
        frame.rprow = row;
        frame.rpcol = column;
        frame.rptext = element;
        var text = element ? (HTRP_isList(element) ? (element.options.length ? element.options[0].text : "") : element.value) : "";
        if (options) {
            for (var i = 0; i < options.length; i++) {
                if (options[i][0] == text) { this.scrollDDRP(dropDown, this.name + "_" + name, i); break; }
            }
        }
        if (dropDown.focus) dropDown.focus();
    } else {
        dropDown.style.visibility = "hidden";
        frame.style.visibility = "hidden";
        var gob = this.gobs[name];
        if (gob && gob.ddrp_selectedRowElement) HTRP_restoreDDRPColours(gob);
    }
}

function HTRP_restoreDDRPColours(gob)
{
    var row = gob.ddrp_selectedRowElement;
    if (row == null) return;
    var inner = row.getElementsByTagName("*");
    row.style.backgroundColor = gob.ddrp_bgColors[0];
    row.style.color = gob.ddrp_txtColors[0];
    for (var i = 0; i < inner.length; i++) {
        inner[i].style.backgroundColor = gob.ddrp_bgColors[i + 1];
        inner[i].style.color = gob.ddrp_txtColors[i + 1];
    }
    gob.ddrp_selectedRowElement = null;
}

function HTRP_highlightDDRPRow(gob, row)
{
    if (gob == null || row == null) return;
    if (gob.ddrp_selectedRowElement) HTRP_restoreDDRPColours(gob);
    var inner = row.getElementsByTagName("*");
    gob.ddrp_bgColors = [row.style.backgroundColor];
    gob.ddrp_txtColors = [row.style.color];
    row.style.backgroundColor = DDRP_SelectRowColor;
    row.style.color = DDRP_SelectTextColor;
    for (var i = 0; i < inner.length; i++) {
        gob.ddrp_bgColors[i + 1] = inner[i].style.backgroundColor;
        gob.ddrp_txtColors[i + 1] = inner[i].style.color;
        inner[i].style.backgroundColor = DDRP_SelectRowColor;
        inner[i].style.color = DDRP_SelectTextColor;
    }
    gob.ddrp_selectedRowElement = row;
}

function HTRP_scrollDDRP(dropDown, childName, selected)
{
    if (dropDown == null) return;
    if (selected == null || selected < 0) { dropDown.scrollTop = 0; return; }
    var row = document.getElementById(childName + "_detail_" + selected);
    if (row == null) return;
    dropDown.scrollTop = row.offsetTop;
    for (var name in this.gobs) {
        if (childName == this.name + "_" + name) HTRP_highlightDDRPRow(this.gobs[name], row);
    }
}

function HTRP_setDDRPItem(gobName, childName, row, options)
{
    var gob = this.gobs[gobName];
    var element = typeof document != "undefined" ? document.getElementById(childName + "_detail_" + row) : null;
    HTRP_highlightDDRPRow(gob, element);
    var frame = document.getElementById(this.name + "_" + gobName + "_frame");
    var text = frame ? frame.rptext : null;
    if (text && options && options[row]) {
        text.value = options[row][0];
        text.rpdatavalue = options[row][1];
        text.bChanged = true;
        this.currentControl = text;
        this.AcceptText();
    }
    this.setDDRPVisible(gobName, false);
    if (text && text.focus) text.focus();
}

// ---- Keys, tab order and element hooking -----------------------------------------------------------------------

function RP_EditKeyPressed(e, element, caseType)
{
//#ifdef INPUTFORM
    if (caseType != 1 && caseType != 2) return true;
    var key = e.key != null ? e.key : String.fromCharCode(e.charCode || e.keyCode);
    if (key.length != 1) return true;
    var converted = caseType == 1 ? key.toUpperCase() : key.toLowerCase();
    if (converted == key || element.setRangeText == null) return true;
    element.setRangeText(converted, element.selectionStart, element.selectionEnd, "end");
    element.bChanged = true;
    if (e.preventDefault) e.preventDefault();
    return false;
//#endif
    return true;
}

function RP_HideCalendar(frameName)
{
//#ifdef INPUTFORM
    if (typeof document == "undefined") return;
    var frame = document.getElementById(frameName);
    if (frame && !HTRP_mouseIsOver(frame)) frame.style.visibility = "hidden";
//#endif
}

//#ifdef DYNAMICEVENTHOOK
function HTRP_tabIndexOf(element, missing)
{
    return element.hasAttribute && element.hasAttribute("tabindex") ? element.tabIndex : missing;
}

function FindNextTabItem(element, backwards)
{
    var rp = window[element.rpname];
    var control = rp ? document.getElementById(rp.rpControlId) : null;
    if (control == null) return null;
    var mine = HTRP_tabIndexOf(element, backwards ? 65535 : 0);
    var best = null, bestIndex = backwards ? 0 : 65536;
    var kinds = ["INPUT", "SELECT", "TEXTAREA"];
    for (var k = 0; k < kinds.length; k++) {
        var list = control.getElementsByTagName(kinds[k]);
        var passed = false;
        for (var i = 0; i < list.length; i++) {
            var e = list[i];
            if (e == element) { passed = true; continue; }
            var index = e.tabIndex;
            if (index <= 0 || e.disabled || (e.readOnly && HTRP_inputType(e) == "text" && !e.isddrp)) continue;
            if (index == mine && passed && !backwards) return e;
            if (!backwards ? (index > mine && index < bestIndex) : (index < mine && index > bestIndex)) { best = e; bestIndex = index; }
        }
        if (best != null && bestIndex == mine) break;
    }
    return best;
}

function ProcessTab(element, e)
{
    var rp = window[element.rpname];
    var next = FindNextTabItem(element, false);
    if (next != null) {
        if (element.tabIndex > 0 && rp) rp.nOutOfFocusTabSeq = element.tabIndex;
        var type = HTRP_inputType(next);
        if (type == "checkbox" || type == "radio") next.bReachedByTab = true;
        next.focus();
        if (e.preventDefault) e.preventDefault();
        return false;
    }
    if (rp) { rp.bTabPressed = true; rp.itemLoseFocus(element); rp.bTabPressed = false; }
    return true;
}

function ProcessShiftTab(element, e)
{
    var rp = window[element.rpname];
    var previous = FindNextTabItem(element, true);
    if (previous != null) {
        previous.focus();
        if (e.preventDefault) e.preventDefault();
        return false;
    }
    if (rp) { rp.bTabPressed = true; rp.itemLoseFocus(element); rp.bTabPressed = false; }
    return true;
}

function ProcessDDRPArrowKey(element, direction, e)
{
    if (e && e.preventDefault) e.preventDefault();
    var rp = window[element.rpname];
    var options = rp && element.rpgob ? rp[element.rpgob.name + "_options"] : null;
    if (options == null) return false;
    var at = element.rpoption == null ? -1 : element.rpoption;
    if (direction == 1 && at <= 0) return false;
    if (direction == 2 && at >= options.length - 1) return false;
    at += direction == 1 ? -1 : 1;
    element.rpoption = at;
    element.value = options[at][0];
    element.rpdatavalue = options[at][1];
    element.bChanged = true;
    rp.AcceptText();
    if (element.select) element.select();
    return false;
}

function HTRP_attr(element, name, missing)
{
    var value = element.getAttribute(name);
    if (value == null) return missing;
    var n = parseInt(value, 10);
    return isNaN(n) ? missing : n;
}

function HTRP_initElement(element, rp)
{
    if (element.rpinit) return;
    element.rpinit = true;
    element.rpname = rp.name;
    element.rprowno = HTRP_attr(element, "rowno", -1);
    element.rpcolno = HTRP_attr(element, "colno", -1);
    element.rpbandid = HTRP_attr(element, "bandid", -1);
    element.rpgrouplevel = HTRP_attr(element, "grouplevel", -1);
    element.rpautoselect = HTRP_attr(element, "autoselect", 0);
    var gobname = element.getAttribute("gobname");
    element.rpgobname = gobname == null ? "recordpane" : gobname;
    element.rpgobdef = gobname == null ? null : rp.gobs[gobname];
    element.isddrp = element.getAttribute("isddrp") != null;
}

function HTRP_control(element)
{
    return typeof window != "undefined" ? window[element.rpname] : null;
}

function HTRP_elementClick(e) { var rp = HTRP_control(this); return rp ? rp.itemClicked(this.rprowno, this.rpcolno, this.rpgobname, this.rpbandid, this.rpgrouplevel) : true; }
function HTRP_elementDoubleClick(e) { var rp = HTRP_control(this); return rp ? rp.itemDoubleClicked(this.rprowno, this.rpcolno, this.rpgobname, this.rpbandid) : true; }
function HTRP_elementRButtonDown(e) {
    var rp = HTRP_control(this);
    if (!rp || !e || e.button != 2 || typeof rp.itemRButtonDown != "function") return true;
    return rp.itemRButtonDown(this.rprowno, this.rpcolno, this.rpgobname, this.rpbandid, e);
}
function HTRP_elementMouseUp(e) { if (typeof goEditMaskManager != "undefined" && goEditMaskManager && goEditMaskManager.OnClick) goEditMaskManager.OnClick(this); return true; }
function HTRP_inputEditFocus(e) {
    var rp = HTRP_control(this);
    if (!rp) return;
    rp.itemGainFocus(this.rprowno, this.rpcolno, this, this.rpgobdef);
    if (this.rpautoselect == 1 && !(this.rpgobdef && this.rpgobdef.bEditStyleIsEditMask)) rp.selectControlContent(this);
}
function HTRP_inputEditClick(e) { return HTRP_elementClick.call(this, e); }
function HTRP_inputEditChange(e) { this.bChanged = true; }
function HTRP_inputEditBlur(e) {
    var rp = HTRP_control(this);
    if (!rp) return;
    rp.itemLoseFocus(this);
    if (this.getAttribute("iscalendar") != null) RP_HideCalendar(rp.name + "_calFrame");
}
// The host's edit-mask manager when the element's object is an edit mask, else null.
function HTRP_editMaskOf(element)
{
    var gob = element.rpgobdef;
    if (gob == null || !gob.bEditStyleIsEditMask || typeof goEditMaskManager == "undefined" || !goEditMaskManager) return null;
    return goEditMaskManager;
}

// Hands a key to the edit-mask manager's `method`; a text it changed counts as typed.
function HTRP_editMaskKey(element, manager, method, e)
{
    if (typeof manager[method] != "function") return true;
    var before = element.value;
    manager.oControl = element;
    var result = manager[method](e);
    if (method == "KeyDown" && typeof manager.OnClick == "function") manager.OnClick(element);
    if (element.value != before) element.bChanged = true;
    return result !== false;
}

function HTRP_inputEditKeyPress(e) {
    var manager = HTRP_editMaskOf(this);
    if (manager == null) return RP_EditKeyPressed(e, this, HTRP_attr(this, "casetype", 0));
    var gob = this.rpgobdef, column = gob.column;
    var convert = column ? column.convertFromString : null;
    if (convert != null && ((typeof RP_FloatParse == "function" && convert == RP_FloatParse) ||
                            (typeof RP_IntParse == "function" && convert == RP_IntParse))) {
        // A number takes no more characters than its edit format has, and one more for its sign.
        var rp = HTRP_control(this);
        var format = rp ? HTRP_formatText(rp, gob.getEditFormat) : null;
        if (format != null && this.value.length > String(format).length + (this.value.indexOf("-") >= 0 ? 1 : 0)) return false;
    }
    return HTRP_editMaskKey(this, manager, "KeyPress", e);
}
function HTRP_inputKeyDown(e) {
    if (e.key == "Tab" && !e.ctrlKey && !e.altKey) return e.shiftKey ? ProcessShiftTab(this, e) : ProcessTab(this, e);
    if (this.isddrp && HTRP_isTextLike(this) && (e.keyCode == 38 || e.keyCode == 40)) {
        return ProcessDDRPArrowKey(this, e.keyCode == 38 ? 1 : 2, e);
    }
    var manager = HTRP_editMaskOf(this);
    return manager == null ? true : HTRP_editMaskKey(this, manager, "KeyDown", e);
}
function HTRP_selectFocus(e) {
    var rp = HTRP_control(this);
    if (!rp) return;
    if (this.isddrp) rp.addDDRPOptions(this, rp[this.rpgobname + "_options"]);
    rp.itemGainFocus(this.rprowno, this.rpcolno, this, this.rpgobdef);
}
function HTRP_selectClick(e) { return HTRP_elementClick.call(this, e); }
function HTRP_selectChange(e) { var rp = HTRP_control(this); this.bChanged = true; if (rp) rp.AcceptText(); }
function HTRP_selectBlur(e) {
    var rp = HTRP_control(this);
    if (!rp) return;
    if (this.isddrp) rp.removeDDRPOptions(this);
    rp.itemLoseFocus(this);
}
function HTRP_selectBeforeActive(e) {
    var rp = HTRP_control(this);
    if (!rp) return true;
    HTRP_fire(rp, "OnDropDownDDRP", []);
    this.rpOverride = rp.overrideDDRPSelect(this, this.rpcolno, this.rpgobname);
    return true;
}
function HTRP_selectMouseUp(e) {
    var rp = HTRP_control(this);
    if (!rp || (e && e.button == 2)) return true;
    rp.setDDRPVisible(this.rpgobname, true, this.rprowno, this.rpcolno, this, rp[this.rpgobname + "_options"]);
    return true;
}
function HTRP_inputRadioFocus(e) { var rp = HTRP_control(this); if (rp) rp.itemGainFocus(this.rprowno, this.rpcolno, this, this.rpgobdef); }
function HTRP_inputRadioBeforeClick(e) { if (!this.checked) this.bChanged = true; }
function HTRP_inputRadioClick(e) {
    var rp = HTRP_control(this);
    if (!rp) return true;
    this.bChanged = true;
    rp.AcceptText();
    return rp.itemClicked(this.rprowno, this.rpcolno, this.rpgobname, this.rpbandid, this.rpgrouplevel);
}
function HTRP_inputReadOnlyRadioClick(e) { HTRP_elementClick.call(this, e); if (e && e.preventDefault) e.preventDefault(); return false; }
function HTRP_inputRadioBlur(e) { var rp = HTRP_control(this); if (rp) rp.itemLoseFocus(this); }
function HTRP_inputCheckBoxFocus(e) { HTRP_inputRadioFocus.call(this, e); }
function HTRP_inputCheckBoxClick(e) {
    var rp = HTRP_control(this);
    if (!rp) return true;
    this.bChanged = true;
    var on = this.getAttribute("checkvalue"), off = this.getAttribute("uncheckvalue");
    if (on != null && off != null) rp.setCheckboxValue(this, on, off);
    rp.AcceptText();
    return rp.itemClicked(this.rprowno, this.rpcolno, this.rpgobname, this.rpbandid, this.rpgrouplevel);
}
function HTRP_inputReadOnlyCheckBoxClick(e) { HTRP_elementClick.call(this, e); if (e && e.preventDefault) e.preventDefault(); return false; }
function HTRP_inputCheckBoxBlur(e) { HTRP_inputRadioBlur.call(this, e); }
function HTRP_textClick(e) { return HTRP_elementClick.call(this, e); }
function HTRP_anchorClick(e) { return HTRP_elementClick.call(this, e); }
function HTRP_imgClick(e) { return HTRP_elementClick.call(this, e); }
function HTRP_buttonPressOf(element, returns) {
    var rp = HTRP_control(element);
    if (!rp) return true;
    rp.bIsButtonPress = true;
    rp.buttonPress(element.getAttribute("rpaction") || "", element.rprowno, element.rpgobname, element.rpbandid, element.rpgrouplevel);
    rp.bIsButtonPress = false;
    if (rp.restoreFocus) rp.restoreFocus();
    return returns;
}
function HTRP_buttonElementClick(e) { return HTRP_buttonPressOf(this, true); }
function HTRP_buttonClick(e) { return HTRP_buttonPressOf(this, true); }
function HTRP_imgButtonClick(e) { HTRP_buttonPressOf(this, false); if (e && e.preventDefault) e.preventDefault(); return false; }
function HTRP_computeClick(e) { return HTRP_elementClick.call(this, e); }
function HTRP_computeFocus(e) { this.blur(); }
function HTRP_regionClick(e) { return HTRP_elementClick.call(this, e); }
function HTRP_onContextMenu(e) { if (e && e.preventDefault) e.preventDefault(); return false; }

// Handlers are set as properties, so that unhooking restores the element as it was written.
function HTRP_on(element, event, handler)
{
    element["on" + event] = function (e) {
        var result = handler.call(this, e);
        if (result === false && e && e.preventDefault) e.preventDefault();
        return result;
    };
    if (!element.rphooked) element.rphooked = [];
    element.rphooked.push(event);
}

function HTRP_hookElement(rp, e)
{
    HTRP_initElement(e, rp);
    var tag = e.tagName.toUpperCase();
    var type = HTRP_inputType(e);
    var readOnly = e.getAttribute("kfnetreadonly") != null;
    var common = function () { HTRP_on(e, "dblclick", HTRP_elementDoubleClick); HTRP_on(e, "mousedown", HTRP_elementRButtonDown); HTRP_on(e, "contextmenu", HTRP_onContextMenu); };
    if (tag == "INPUT") {
        if (type == "text" || type == "password" || type == "") {
            if (e.getAttribute("iscomp") != null) {
                HTRP_on(e, "focus", HTRP_computeFocus); HTRP_on(e, "click", HTRP_computeClick);
            } else {
                HTRP_on(e, "focus", HTRP_inputEditFocus); HTRP_on(e, "click", HTRP_inputEditClick);
                HTRP_on(e, "blur", HTRP_inputEditBlur); HTRP_on(e, "change", HTRP_inputEditChange);
                HTRP_on(e, "keypress", HTRP_inputEditKeyPress);
                if (e.isddrp) { HTRP_on(e, "beforeactivate", HTRP_selectBeforeActive); HTRP_on(e, "mouseup", HTRP_selectMouseUp); }
                else HTRP_on(e, "mouseup", HTRP_elementMouseUp);
            }
            common();
        } else if (type == "checkbox") {
            if (readOnly) HTRP_on(e, "click", HTRP_inputReadOnlyCheckBoxClick);
            else { HTRP_on(e, "focus", HTRP_inputCheckBoxFocus); HTRP_on(e, "click", HTRP_inputCheckBoxClick); HTRP_on(e, "blur", HTRP_inputCheckBoxBlur); }
            common();
        } else if (type == "radio") {
            if (readOnly) HTRP_on(e, "click", HTRP_inputReadOnlyRadioClick);
            else {
                HTRP_on(e, "focus", HTRP_inputRadioFocus); HTRP_on(e, "click", HTRP_inputRadioClick);
                HTRP_on(e, "blur", HTRP_inputRadioBlur);
            }
            common();
            // A press that may check the button marks the change before the click; it is a press like any other.
            if (!readOnly) HTRP_on(e, "mousedown", function (ev) {
                HTRP_inputRadioBeforeClick.call(this, ev);
                return HTRP_elementRButtonDown.call(this, ev);
            });
        } else if (type == "button" || type == "submit") {
            HTRP_on(e, "click", HTRP_buttonClick);
        } else if (type == "image") {
            HTRP_on(e, "click", HTRP_imgButtonClick);
        }
        HTRP_on(e, "keydown", HTRP_inputKeyDown);
    } else if (tag == "BUTTON") {
        HTRP_on(e, "click", HTRP_buttonElementClick);
    } else if (tag == "TEXTAREA") {
        HTRP_on(e, "focus", HTRP_inputEditFocus); HTRP_on(e, "click", HTRP_inputEditClick);
        HTRP_on(e, "blur", HTRP_inputEditBlur); HTRP_on(e, "change", HTRP_inputEditChange);
        if (e.getAttribute("casetype") != null) HTRP_on(e, "keypress", HTRP_inputEditKeyPress);
        common();
        HTRP_on(e, "keydown", HTRP_inputKeyDown);
    } else if (tag == "SELECT") {
        HTRP_on(e, "focus", HTRP_selectFocus); HTRP_on(e, "click", HTRP_selectClick);
        HTRP_on(e, "blur", HTRP_selectBlur); HTRP_on(e, "change", HTRP_selectChange);
        common();
        HTRP_on(e, "keydown", HTRP_inputKeyDown);
        if (e.isddrp) { HTRP_on(e, "beforeactivate", HTRP_selectBeforeActive); HTRP_on(e, "mouseup", HTRP_selectMouseUp); }
    } else if (tag == "DIV") {
        if (e.getAttribute("gobname") != null) HTRP_on(e, "click", HTRP_textClick);
    } else if (tag == "A") {
        HTRP_on(e, "click", HTRP_anchorClick);
    } else if (tag == "IMG") {
        HTRP_on(e, "click", HTRP_imgClick);
        common();
        if (e.isddrp) HTRP_on(e, "mouseup", HTRP_selectMouseUp);
    } else if (tag == "TR" || tag == "TD" || tag == "TH") {
        HTRP_on(e, "click", tag == "TR" ? HTRP_regionClick : HTRP_textClick);
        common();
    }
}

function HTRP_hookBandElementsEvent(suffix)
{
    var band = document.getElementById(this.name + suffix);
    if (band == null) return;
    if (band.tagName.toUpperCase() == "DIV") {
        HTRP_initElement(band, this);
        HTRP_on(band, "click", HTRP_textClick); HTRP_on(band, "dblclick", HTRP_elementDoubleClick); HTRP_on(band, "mousedown", HTRP_elementRButtonDown);
    }
    var all = band.getElementsByTagName("*");
    for (var i = 0; i < all.length; i++) {
        var e = all[i];
        var tag = e.tagName.toUpperCase();
        if (tag == "DIV" ? e.getAttribute("gobname") == null : e.getAttribute("rowno") == null) continue;
        HTRP_hookElement(this, e);
    }
}

function HTRP_hookElementsEvent()
{
    if (typeof document == "undefined") return;
    var control = document.getElementById(this.rpControlId);
    if (control == null) return;
    var parent = control.parentNode;
    if (parent && parent.tagName && parent.tagName.toUpperCase() == "DIV") {
        HTRP_initElement(parent, this);
        HTRP_on(parent, "click", HTRP_textClick); HTRP_on(parent, "dblclick", HTRP_elementDoubleClick); HTRP_on(parent, "mousedown", HTRP_elementRButtonDown);
        var above = parent.parentNode;
        if (above && above.tagName && above.tagName.toUpperCase() == "DIV" && above.getAttribute("kftype") == "recordpane") {
            HTRP_initElement(above, this);
            HTRP_on(above, "click", HTRP_textClick); HTRP_on(above, "dblclick", HTRP_elementDoubleClick); HTRP_on(above, "mousedown", HTRP_elementRButtonDown);
        }
    }
    this.hookBandElementsEvent("_recordpane");
    if (control.tagName.toUpperCase() == "TABLE" && document.getElementById(this.name + "_footer")) this.hookBandElementsEvent("_footer");
}

function HTRP_unhookBandElementsEvent(suffix)
{
    var band = typeof document != "undefined" ? document.getElementById(this.name + suffix) : null;
    if (band == null) return;
    var all = [band].concat(Array.prototype.slice.call(band.getElementsByTagName("*")));
    for (var i = 0; i < all.length; i++) {
        var hooked = all[i].rphooked;
        if (!hooked) continue;
        for (var k = 0; k < hooked.length; k++) all[i]["on" + hooked[k]] = null;
        all[i].rphooked = null;
        all[i].rpinit = false;
    }
}

function HTRP_unhookElementsEvent()
{
    this.unhookBandElementsEvent("_recordpane");
    this.unhookBandElementsEvent("_footer");
    this.gobs = {};
    this.cols = [];
    this.rows = [];
    this.dataForm = null;
    this.Clicked = null;
    this.ItemFocusChanged = null;
    this.RowFocusChanged = null;
    this.OnDropDownDDRP = null;
}
//#endif

// ---- Query criteria ---------------------------------------------------------------------------------------------

//#ifdef QUERYMODERENDERING
function isalpha(c) { return alphas.indexOf(c) >= 0; }
function isdigit(c) { return digits.indexOf(c) >= 0; }
function isalnum(c) { return isalpha(c) || isdigit(c); }
function RPQRY_isropkey(word) { return word == "AND" || word == "OR"; }
function RPQRY_isopkey(word) { return word == "=" || word == "<" || word == ">" || word == "<>" || word == "<=" || word == ">="; }

function RPQRY_FindFirstNonNumericalPos(text)
{
    var seenPoint = false, seenExp = false;
    for (var i = 0; i < text.length; i++) {
        var c = text.charAt(i);
        if (isdigit(c)) continue;
        if (c == ".") { if (seenPoint || seenExp) return i; seenPoint = true; continue; }
        if (c == "E" || c == "e") { if (i == 0 || seenExp || !isdigit(text.charAt(i - 1))) return i; seenExp = true; continue; }
        if (c == "+" || c == "-") { if (i == 0 || text.charAt(i - 1) == "E" || text.charAt(i - 1) == "e") continue; return i; }
        return i;
    }
    return text.length;
}

function RPQRY_FindFirstNonStringPos(text)
{
    for (var i = 0; i < text.length; i++) {
        var c = text.charAt(i);
        if (!(isalnum(c) || c == "_" || c == "#" || c == "$")) return i;
    }
    return text.length;
}

function RPQRYTokenizer(text)
{
    this.text = text;
    this.kind = null;
    this.value = "";
    this.gettoken();
}

RPQRYTokenizer.prototype.gettoken = function () {
    var t = typeof RP_LeftTrim == "function" ? RP_LeftTrim(this.text) : this.text.replace(/^\s+/, "");
    this.text = t;
    if (t == "") { this.kind = "END"; this.value = ""; this.length = 0; return; }
    var c = t.charAt(0), two = t.substring(0, 2);
    if (c == "(") { this.kind = "OPAREN"; this.value = c; this.length = 1; }
    else if (c == ")") { this.kind = "CPAREN"; this.value = c; this.length = 1; }
    else if (c == "\"" && t.indexOf("\"", 1) > 0) { var end = t.indexOf("\"", 1); this.kind = "DQUOTE"; this.value = t.substring(1, end); this.length = end + 1; }
    else if (isdigit(c) || c == "." || ((c == "+" || c == "-") && t.length > 1 && (isdigit(t.charAt(1)) || t.charAt(1) == "."))) {
        var n = RPQRY_FindFirstNonNumericalPos(t);
        this.kind = "NUMBER"; this.value = t.substring(0, n); this.length = n;
    }
    else if (isalpha(c)) { var s = RPQRY_FindFirstNonStringPos(t); this.kind = "NAME"; this.value = t.substring(0, s); this.length = s; }
    else if (two == "<=" || two == ">=" || two == "<>") { this.kind = "SPECIAL"; this.value = two; this.length = 2; }
    else { this.kind = "SPECIAL"; this.value = c; this.length = 1; }
};

RPQRYTokenizer.prototype.consume = function () {
    this.text = this.text.substring(this.length);
    this.gettoken();
};

RPQRYTokenizer.prototype.token = function (kind) {
    if (this.kind != kind) return "";
    var value = this.value;
    this.consume();
    return value;
};

RPQRYTokenizer.prototype.checktoken = function (kind) {
    if (this.kind != kind) return false;
    this.consume();
    return true;
};

function HTRP_cellHasCriterion(rp, row, column)
{
    var r = rp.rows[row];
    return r != null && r[column] != null && String(r[column]) != "";
}

function HTRP_ValidateQueryCriterion(text, kind, row, column)
{
    var tokens = new RPQRYTokenizer(String(text == null ? "" : text).toUpperCase());
    var word = tokens.kind == "NAME" ? tokens.value : null;
    while (word != null && RPQRY_isropkey(word)) {
        var before = false;
        for (var c = column - 1; c >= 1 && !before; c--) before = HTRP_cellHasCriterion(this, row, c);
        var lowest = this.bIsQuerySort ? 1 : 0;
        for (var r = row - 1; r >= lowest && !before; r--) {
            for (var k = 1; this.rows[r] && k < this.rows[r].numCols && !before; k++) before = HTRP_cellHasCriterion(this, r, k);
        }
        if (!before) return false;
        tokens.consume();
        word = tokens.kind == "NAME" ? tokens.value : null;
    }
    var list = false;
    if (word != null) {
        if (word == "LIKE") tokens.consume();
        else if (word == "NOT") {
            tokens.consume();
            if (tokens.kind == "NAME" && tokens.value == "LIKE") tokens.consume();
            else return kind != "NUMBER";
        } else if (word == "IN") { tokens.consume(); list = true; }
        else return kind != "NUMBER";
    } else if (tokens.kind == "SPECIAL") {
        if (RPQRY_isopkey(tokens.value)) tokens.consume();
        else if (tokens.value == "+" || tokens.value == "-") tokens.consume();
        else return false;
    }
    if (list) {
        if (!tokens.checktoken("OPAREN")) return false;
        for (;;) {
            if (kind == "NUMBER") { if (tokens.token("NUMBER") == "") return false; }
            else if (tokens.kind == "NAME" || tokens.kind == "DQUOTE") tokens.consume();
            else return false;
            if (tokens.checktoken("CPAREN")) break;
            if (!(tokens.kind == "SPECIAL" && tokens.value == ",")) return false;
            tokens.consume();
        }
        return tokens.kind == "END";
    }
    if (kind == "NUMBER" && tokens.kind == "NUMBER") { tokens.consume(); return tokens.kind == "END"; }
    if (tokens.kind == "DQUOTE") { tokens.consume(); return tokens.kind == "END"; }
    return true;
}
//#endif

// ---- Shared data ------------------------------------------------------------------------------------------------

//#ifdef SHAREDATARENDERING
function HTRP_share(master)
{
    if (master == null) return;
    master.linkedRecordpanes.push(this);
    this.linkedRecordpanes.push(master);
    this.rows = master.rows;
    this.bIsSlaveSharedRecordpane = true;
    this.getChanges = function () { return ""; };
}

function HTRP_refreshSharedRecordpanes(row, column)
{
    HTRP_fire(this, "OnShareDataRefresh", []);
    for (var i = 0; i < this.linkedRecordpanes.length; i++) this.linkedRecordpanes[i].refreshControl(row, column);
}

function HTRP_refreshControl(row, column)
{
    var name = this.name + "_" + row + "_" + column;
    var element = (this.dataForm && this.dataForm.elements && this.dataForm.elements[name]) ||
        (typeof window != "undefined" ? window[name] : null) || (typeof document != "undefined" ? document.getElementById(name) : null);
    if (element == null || !this.cols[column]) return;
    SetCellControlValue(this, element, this.gobs[this.cols[column].displayGobName], this.rows[row] ? this.rows[row][column] : null);
}

function SetCellControlValue(rp, element, gob, value)
{
    if (element.tagName && element.tagName.toUpperCase() == "SPAN") {
        if (typeof KFRecordpane_OnShareDataRefresh_Postback == "function") KFRecordpane_OnShareDataRefresh_Postback(rp);
        return;
    }
    if (element.length != null && !element.tagName) {
        var text = HTRP_valueText(value);
        for (var i = 0; i < element.length; i++) element[i].checked = element[i].value == text;
        return;
    }
    var type = HTRP_inputType(element);
    if (type == "checkbox") {
        var checkedText = HTRP_valueText(value);
        if (element.value != checkedText) { element.checked = !element.checked; element.value = checkedText; }
        return;
    }
    element.value = HTRP_displayText(rp, gob, value, "display");
}

function HTRP_DDRPClass(rp, options, dataCol, displayCol, gobName, rpCol)
{
    this.rows = null;
    this.rp = rp;
    this.gob = gobName;
    this.rpCol = rpCol;
    this.options = options;
    this.dataCol = dataCol;
    this.displayCol = displayCol;
}

HTRP_DDRPClass.prototype.share = function (master) {
    master.linkedRecordpanes.push(this);
    this.rows = master.rows;
};

HTRP_DDRPClass.prototype.refreshControl = function (row, column) {
    var option = this.options[row];
    if (option == null || typeof document == "undefined") return;
    var element = document.getElementById(this.rp.name + "_" + this.gob + "_detail_" + row);
    var value = this.rows && this.rows[row] ? this.rows[row][column] : null;
    if (column == this.displayCol) {
        option[0] = HTRP_valueText(value);
        if (element && element.children[1]) element.children[1].textContent = option[0];
        this.refreshAffected(row, column);
    } else if (column == this.dataCol) {
        option[1] = HTRP_valueText(value);
        if (element && element.children[0]) element.children[0].textContent = option[1];
    }
};

HTRP_DDRPClass.prototype.refreshAffected = function (row, column) {
    var option = this.options[row];
    var form = this.rp.dataForm;
    if (!form || !form.elements) return;
    for (var i = 0; i < this.rp.rows.length; i++) {
        var list = form.elements[this.rp.name + "_" + i + "_" + this.rpCol];
        if (list && list.options && list.options.length && list.options[0].value == option[1]) list.options[0].text = option[0];
    }
};
//#endif

// ---- The XML renderer ---------------------------------------------------------------------------------------------

//#ifdef XMLWEB
// The client XML renderer of a control: the page's XML data turned into markup by the page's stylesheet, with the
// browser's standard XML and XSLT facilities in every flavour. It sorts by a column, pages through the rows and
// inserts and deletes rows without the server, and shows a tree whose expanded and selected nodes travel in the
// page state.
var XMLRP_XSLT_NAMESPACE = "http://www.w3.org/1999/XSL/Transform";

function XMLRP_RendererClass(rp, divName, cssName, maxGroup, bMSXML25, bMozilla)
{
    // The component names of the other family of browsers, kept as data: the standard facilities stand in for them.
    this.arrDOMProgID = ["Msxml2.FreeThreadedDOMDocument.6.0", "Msxml2.FreeThreadedDOMDocument.4.0",
        "Msxml2.FreeThreadedDOMDocument.3.0", "Msxml2.FreeThreadedDOMDocument.2.6", "Msxml2.FreeThreadedDOMDocument",
        "MSXML.FreeThreadedDOMDocument"];
    this.arrXSLTProgID = ["Msxml2.XSLTemplate.6.0", "Msxml2.XSLTemplate.4.0", "Msxml2.XSLTemplate.3.0",
        "Msxml2.XSLTemplate.2.6", "Msxml2.XSLTemplate"];
    this.rp = rp;
    this.divName = divName;
    this.cssName = cssName;
    this.maxGroup = maxGroup;
    this.bMSXML25 = !!bMSXML25;
    this.bMozilla = !!bMozilla;
    this.Expanded = [];
    this.treeBandAffected = -1;
    this.treeNodeSelected = null;
    this.treeNodeBgColors = [];
    this.treeNodeTxtColors = [];
    this.treeRowsSelected = [];
    this.rpXSLfile = null;
    this.rpXML = null;
    this.rpXSL = null;
    this.rpXSLT = null;
    this.firstRow = -1;
    this.lastRow = -1;
    this.sortSelect = null;
    this.sortType = null;
    this.sortOrder = null;
}

// A file of the site, fetched by a synchronous request and read as XML; null when it cannot be had.
XMLRP_RendererClass.prototype.fetch = function (file) {
    try {
        var request = new XMLHttpRequest();
        request.open("GET", file, false);
        if (request.overrideMimeType) request.overrideMimeType("text/xml");
        request.send(null);
        if (request.status != 200 && request.status != 0) return null;
        return request.responseXML || new DOMParser().parseFromString(request.responseText, "text/xml");
    } catch (e) {
        return null;
    }
};
XMLRP_RendererClass.prototype.loadDocument = function (file) { this.rpXML = this.fetch(file); };
XMLRP_RendererClass.prototype.loadDocumentString = function (text) {
    this.rpXML = typeof DOMParser != "undefined" ? new DOMParser().parseFromString(text, "text/xml") : null;
};
XMLRP_RendererClass.prototype.loadStylesheet = function (file) {
    this.rpXSL = this.fetch(file);
    this.applyViewState();
};
XMLRP_RendererClass.prototype.createDOM = function () {
    return document.implementation.createDocument("", "", null);
};
XMLRP_RendererClass.prototype.createXSLT = function () {
    this.rpXSLT = typeof XSLTProcessor != "undefined" ? new XSLTProcessor() : null;
    if (this.rpXSL == null && this.rpXSLfile) this.loadStylesheet(this.rpXSLfile);
};
XMLRP_RendererClass.prototype.xslElements = function (localName) {
    return this.rpXSL ? this.rpXSL.getElementsByTagNameNS(XMLRP_XSLT_NAMESPACE, localName) : [];
};
// The stylesheet as the server wrote it, with the sort and the page range the user chose since.
XMLRP_RendererClass.prototype.reloadStylesheet = function () {
    if (this.rpXSLfile) this.loadStylesheet(this.rpXSLfile);
};
XMLRP_RendererClass.prototype.applyViewState = function () {
    var applies = this.xslElements("apply-templates");
    if (applies.length > 1) {
        var found = /@row >= (-?\d+) and @row <= (-?\d+)/.exec(applies[1].getAttribute("select") || "");
        if (found && this.firstRow < 0) {
            this.firstRow = parseInt(found[1], 10);
            this.lastRow = parseInt(found[2], 10);
        } else if (found) {
            applies[1].setAttribute("select", "*[not(self::band_header or self::band_footer)][@row >= " +
                this.firstRow + " and @row <= " + this.lastRow + "]");
        }
    }
    if (this.sortSelect != null) {
        var sorts = this.xslElements("sort");
        // The bands shown among the rows (the summary of the last page) have no cell to sort by: a sort ahead of
        // the column's keeps them after the rows, which so keep their places on the page.
        var bandsLast = "number(not(self::detail))";
        var sort = sorts.length ? sorts[0] : null;
        if (sort != null && sort.getAttribute("select") == bandsLast) {
            sort = sorts.length > 1 ? sorts[1] : null;
        } else if (sort != null) {
            var first = this.rpXSL.createElementNS(XMLRP_XSLT_NAMESPACE, "xsl:sort");
            first.setAttribute("select", bandsLast);
            first.setAttribute("data-type", "number");
            sort.parentNode.insertBefore(first, sort);
        }
        if (sort != null) {
            sort.setAttribute("select", this.sortSelect);
            sort.setAttribute("data-type", this.sortType);
            sort.setAttribute("order", this.sortOrder);
        }
    }
};
XMLRP_RendererClass.prototype.doTransform = function () {
    var div = document.getElementById(this.divName);
    if (div == null) return;
    if (typeof XSLTProcessor == "undefined") {
        div.textContent = "This page needs a browser that transforms XML with XSLT.";
        return;
    }
    if (this.rpXML == null || this.rpXSL == null) return;
    var processor = new XSLTProcessor();
    processor.importStylesheet(this.rpXSL);
    var fragment = processor.transformToFragment(this.rpXML, document);
    while (div.firstChild) div.removeChild(div.firstChild);
    if (fragment) div.appendChild(fragment);
};
XMLRP_RendererClass.prototype.render = function () {
    if (this.rp.treeView || this.maxGroup > 0) this.renderTreeView();
    else this.doTransform();
};

// Sorting: the first sort of the stylesheet orders the rows by the column; the same column again turns the order.
XMLRP_RendererClass.prototype.orderBy = function (column, dataType) {
    var rp = this.rp;
    var ascending = column != rp.sortCol || !rp.sortAscending;
    rp.sortAscending = ascending;
    rp.sortCol = column;
    this.sortSelect = column + "/text()";
    this.sortType = dataType || "text";
    this.sortOrder = ascending ? "ascending" : "descending";
    this.reloadStylesheet();
    this.render();
};

// The data's detail rows in order, without the empty template row that ends them.
XMLRP_RendererClass.prototype.detailRows = function () {
    var rows = [];
    if (!this.rpXML) return rows;
    for (var n = this.rpXML.documentElement.firstChild; n; n = n.nextSibling) {
        if (n.nodeType == 1 && n.nodeName == "detail" && n.getAttribute("row") != "-1") rows.push(n);
    }
    return rows;
};
XMLRP_RendererClass.prototype.isTreeView = function () {
    return !!this.rp.treeView || this.maxGroup > 0 || this.rp.presentationStyle == 8 || this.rp.presentationStyle == 9;
};
XMLRP_RendererClass.prototype.rowsAcross = function () {
    var k = parseInt(this.rp.rowsPerDetail, 10);
    return k > 1 && !this.isTreeView() ? k : 1;
};
// The data's cell of an object on a row. A row of a band that shows several rows has its cells named after its
// place in the band (the name's last digit); a tree's rows stand in their group bands, found by their row number,
// and its cells carry the short names that the stylesheet's templates match.
XMLRP_RendererClass.prototype.cellOfRow = function (row, object) {
    var detail = null, name = this.divName + "_" + object;
    if (this.isTreeView()) {
        var details = this.rpXML.getElementsByTagName("detail");
        for (var i = 0; i < details.length && detail == null; i++) {
            if (details[i].getAttribute("row") == String(row)) detail = details[i];
        }
    } else {
        var k = this.rowsAcross();
        detail = this.detailRows()[Math.floor(row / k)];
        if (k > 1) name = XMLRP_slotName(name, row % k + 1);
    }
    if (detail == null) return null;
    var cell = XMLRP_childNamed(detail, name);
    if (cell == null && this.isTreeView()) {
        var shortName = this.shortCellNames()[this.cssName + "_" + object] || this.shortCellNames()[name];
        if (shortName) cell = XMLRP_childNamed(detail, shortName);
    }
    return cell;
};
// The short names of a tree's cells, by the name of the element that their template writes (its row suffix left
// out): the stylesheet gives each row object's cells a name of its own.
XMLRP_RendererClass.prototype.shortCellNames = function () {
    if (this.shortNames) return this.shortNames;
    var names = {}, templates = this.xslElements("template");
    for (var i = 0; i < templates.length; i++) {
        var match = templates[i].getAttribute("match");
        if (!match || !/^c\d+$/.test(match)) continue;
        for (var e = templates[i].firstChild; e; e = e.nextSibling) {
            if (e.nodeType != 1 || e.namespaceURI == XMLRP_XSLT_NAMESPACE) continue;
            var written = e.getAttribute("name") || e.getAttribute("id") || e.getAttribute("class") || "";
            written = written.replace(/_\{[^}]*\}$/, "");
            if (written && !(written in names)) names[written] = match;
            break;
        }
    }
    if (this.rpXSL) this.shortNames = names;
    return names;
};
function XMLRP_childNamed(element, name)
{
    for (var n = element.firstChild; n; n = n.nextSibling) {
        if (n.nodeType == 1 && n.nodeName == name) return n;
    }
    return null;
}
// A cell name with its last digit, the row's place in its band, set to `slot`.
function XMLRP_slotName(name, slot)
{
    return /\d$/.test(name) ? name.substring(0, name.length - 1) + slot : name;
}
XMLRP_RendererClass.prototype.templateRow = function () {
    if (!this.rpXML) return null;
    for (var n = this.rpXML.documentElement.lastChild; n; n = n.previousSibling) {
        if (n.nodeType == 1 && n.nodeName == "detail" && n.getAttribute("row") == "-1") return n;
    }
    return null;
};
XMLRP_RendererClass.prototype.followRowCount = function (count) {
    for (var n = this.rpXML.documentElement.firstChild; n; n = n.nextSibling) {
        if (n.nodeType == 1 && (n.nodeName == "band_summary" || n.nodeName == "band_footer")) {
            n.setAttribute("row", Math.max(0, count - 1));
        }
    }
};

// Client-side paging: the page shown is the range of rows that the stylesheet's second apply-templates selects.
XMLRP_RendererClass.prototype.transformClientSidePage = function (action) {
    if (this.firstRow < 0) this.applyViewState();
    var size = this.lastRow - this.firstRow + 1;
    var rows = this.rowsAcross() > 1 ? this.acrossRows().length : this.detailRows().length;
    if (size < 1) return;
    if (action == "PageNext") {
        if (this.lastRow >= rows - 1) return;
        this.firstRow = this.lastRow + 1;
        this.lastRow += size;
    } else if (action == "PagePrior") {
        if (this.firstRow == 0) return;
        this.lastRow = this.firstRow - 1;
        this.firstRow -= size;
        if (this.firstRow < 0) {
            this.firstRow = 0;
            this.lastRow = size - 1;
        }
    } else if (action == "PageFirst") {
        this.firstRow = 0;
        this.lastRow = size - 1;
    } else if (action == "PageLast") {
        var last = rows % size == 0 ? size : rows % size;
        this.firstRow = Math.max(0, rows - last);
        this.lastRow = this.firstRow + size - 1;
    }
    this.reloadStylesheet();
    this.rp.currentControl = null;
    this.doTransform();
};

// Inserting on the client: the template row's copy takes the place, the rows after it move one on, and the
// control gets a new row object from its row creation text.
XMLRP_RendererClass.prototype.insertClientSide = function () {
    var rp = this.rp;
    var template = this.templateRow();
    if (!this.rpXML || template == null) return;
    var k = this.rowsAcross();
    var rows = k > 1 ? this.acrossRows() : this.detailRows();
    var p = rp.actionRow < 0 ? 0 : Math.min(rp.actionRow, rows.length);
    if (k > 1) {
        var cells = [];
        for (var c = template.firstChild; c; c = c.nextSibling) {
            if (c.nodeType == 1 && c.getAttribute("gob") != "text") cells.push(c.cloneNode(true));
        }
        rows.splice(p, 0, cells);
        this.layAcross(rows);
    } else {
        for (var i = p; i < rows.length; i++) rows[i].setAttribute("row", i + 1);
        var copy = template.cloneNode(true);
        copy.setAttribute("row", p);
        this.rpXML.documentElement.insertBefore(copy, p < rows.length ? rows[p] : template);
        this.followRowCount(rows.length + 1);
    }
    rp.rows.splice(p, 0, null);
    if (rp.rowInfos) rp.rowInfos.splice(p, 0, null);
    if (rp.rowCreation) (0, eval)(String(rp.rowCreation).split("[]").join("[" + p + "]"));
    rp.rowCount = rp.rows.length;
    rp.currentControl = null;
    if (rp.action == "AppendRow") this.transformClientSidePage("PageLast");
    else this.doTransform();
};

// Deleting on the client: the row leaves the data and the row objects; a row the server sent is remembered in the
// page state, so that the next post deletes it there.
XMLRP_RendererClass.prototype.deleteClientSide = function () {
    var rp = this.rp;
    var k = this.rowsAcross();
    var rows = k > 1 ? this.acrossRows() : this.detailRows();
    if (rows.length < 1) return;
    var p = rp.actionRow < 0 ? 0 : rp.actionRow;
    if (p >= rows.length) return;
    if (k > 1) {
        this.layAcross(rows, rows.splice(p, 1)[0]);
    } else {
        rows[p].parentNode.removeChild(rows[p]);
        for (var i = p + 1; i < rows.length; i++) rows[i].setAttribute("row", i - 1);
        this.followRowCount(rows.length - 1);
    }
    var row = rp.rows[p];
    var fresh = row && (row[0].itemStatus == RP_ITEMSTATUS_NEW || row[0].itemStatus == RP_ITEMSTATUS_NEW_MODIFIED);
    if (row && !fresh) {
        if (rp.context == null) rp.context = "";
        if (rp.context.indexOf("((DeleteRow") < 0) rp.context += "(";
        rp.context += "(DeleteRow " + row[0].rowId + ")";
    }
    rp.rows.splice(p, 1);
    if (rp.rowInfos) rp.rowInfos.splice(p, 1);
    rp.rowCount = rp.rows.length;
    rp.actionRow = -1;
    rp.currentControl = null;
    this.doTransform();
};

// A band that shows several rows side by side: the rows' cells, row by row. Row r stands in the band r div k, its
// cells named with the digit of its place r mod k + 1; cells that only show a text stay where they are.
XMLRP_RendererClass.prototype.acrossRows = function () {
    var k = this.rowsAcross(), details = this.detailRows(), rows = [];
    for (var d = 0; d < details.length; d++) {
        var places = [];
        for (var c = details[d].firstChild; c; c = c.nextSibling) {
            if (c.nodeType != 1 || c.getAttribute("gob") == "text") continue;
            var place = parseInt(c.nodeName.charAt(c.nodeName.length - 1), 10);
            if (place >= 1 && place <= k) (places[place - 1] = places[place - 1] || []).push(c);
        }
        for (var j = 0; j < k; j++) if (places[j]) rows[d * k + j] = places[j];
    }
    for (var r = 0; r < rows.length; r++) if (!rows[r]) rows[r] = [];
    return rows;
};
// Lays the rows out again over the bands, the cells of a deleted row (`gone`) taken away: each row's cells move to
// their band and take their place's digit; a band is added before the template row when the rows fill the last one,
// and a band that the rows leave without cells goes (an empty band that pads the last page stays).
XMLRP_RendererClass.prototype.layAcross = function (rows, gone) {
    var k = this.rowsAcross(), root = this.rpXML.documentElement, template = this.templateRow();
    var details = this.detailRows(), left = [];
    var all = gone ? rows.concat([gone]) : rows;
    for (var t = 0; t < all.length; t++) {
        for (var u = 0; u < all[t].length; u++) if (all[t][u].parentNode) left.push(all[t][u].parentNode);
    }
    for (var g = 0; gone && g < gone.length; g++) gone[g].parentNode.removeChild(gone[g]);
    for (var r = 0; r < rows.length; r++) {
        var d = Math.floor(r / k);
        if (!details[d]) {
            details[d] = this.rpXML.createElement("detail");
            root.insertBefore(details[d], template);
        }
        details[d].setAttribute("row", d * k);
        for (var c = 0; c < rows[r].length; c++) {
            var cell = rows[r][c], name = XMLRP_slotName(cell.nodeName, r % k + 1);
            if (cell.parentNode) cell.parentNode.removeChild(cell);
            if (name != cell.nodeName) {
                var renamed = this.rpXML.createElement(name);
                for (var a = 0; a < cell.attributes.length; a++) {
                    renamed.setAttribute(cell.attributes[a].name, cell.attributes[a].value);
                }
                while (cell.firstChild) renamed.appendChild(cell.firstChild);
                cell = renamed;
            }
            details[d].appendChild(cell);
        }
    }
    for (var e = Math.ceil(rows.length / k); e < details.length; e++) {
        var kept = left.indexOf(details[e]) < 0;
        for (var n = details[e].firstChild; n && !kept; n = n.nextSibling) {
            kept = n.nodeType == 1 && n.getAttribute("gob") != "text";
        }
        if (!kept) root.removeChild(details[e]);
    }
    this.followRowCount(rows.length);
};

// --- The tree view.
XMLRP_RendererClass.prototype.restoreTreeContext = function () {
    var context = this.rp.context == null ? "" : String(this.rp.context);
    var at = context.indexOf("(tree");
    if (at < 0) return;
    var close = context.indexOf(")", at);
    if (close < 0) return;
    var words = context.substring(at + 5, close).split(/\s+/);
    for (var i = 0; i < words.length; i++) {
        if (/^\d+$/.test(words[i])) this.Expanded[parseInt(words[i], 10)] = true;
    }
    var rest = context.substring(close + 1);
    if (rest.indexOf("(SelectNode") == 0) {
        var end = rest.indexOf(")");
        var word = rest.substring(11, end).replace(/^\s+|\s+$/g, "");
        if (word) this.treeNodeSelected = this.divName + (word.charAt(0) == "r" ? "_groupheade" : "_detai") + word;
    }
    var search = rest;
    for (var s = search.indexOf("(SelectRow ("); s >= 0; s = search.indexOf("(SelectRow (", s + 1)) {
        var after = search.indexOf(") ", s);
        if (after < 0) break;
        var number = parseInt(search.substring(after + 2), 10);
        if (!isNaN(number)) this.treeRowsSelected.push(number);
    }
};
XMLRP_RendererClass.prototype.TVGetContext = function (context) {
    if (context == null) return "";
    var at = context.indexOf("(tree");
    if (at < 0) return context;
    var close = context.indexOf(")", at);
    if (close < 0) return context;
    if (context.substring(close + 1).indexOf("(SelectNode") == 0) close = context.indexOf(")", close + 1);
    var text = "(tree";
    for (var i = 0; i < this.Expanded.length; i++) if (this.Expanded[i]) text += " " + i;
    var node = this.treeNodeSelected;
    if (node) {
        var header = this.divName + "_groupheade", detail = this.divName + "_detai";
        text += ")(SelectNode " + (node.indexOf(header) == 0 ? node.substring(header.length) : node.substring(detail.length));
    }
    return context.substring(0, at) + text + context.substring(close);
};
XMLRP_RendererClass.prototype.renderTreeView = function () {
    if (this.rp.bSubmitted) return;
    this.reloadStylesheet();
    var templates = this.xslElements("template");
    var last = -1;
    for (var i = 0; i < templates.length; i++) {
        var match = /^band_(\d+)$/.exec(templates[i].getAttribute("match") || "");
        if (!match) continue;
        var band = parseInt(match[1], 10);
        last = Math.max(last, band);
        if (!this.Expanded[band]) continue;
        var calls = templates[i].getElementsByTagNameNS(XMLRP_XSLT_NAMESPACE, "call-template");
        if (calls.length) calls[0].setAttribute("name", "minu" + calls[0].getAttribute("name").substring(4));
        var apply = this.rpXSL.createElementNS(XMLRP_XSLT_NAMESPACE, "xsl:apply-templates");
        apply.setAttribute("select", "*[starts-with(name(),'band') or self::detail]");
        templates[i].appendChild(apply);
    }
    this.Expanded.length = Math.min(this.Expanded.length, last + 1);
    this.transformTreeView();
};
XMLRP_RendererClass.prototype.transformTreeView = function () {
    if (this.rp.bSubmitted) return;
    this.doTransform();
    this.highlightTreeNode();
    if (this.treeRowsSelected.length) this.highlightTreeRows();
    this.TVAdjustHeight();
};
XMLRP_RendererClass.prototype.highlight = function (element, keep) {
    var inner = element.getElementsByTagName("*");
    if (keep) {
        this.treeNodeBgColors = [element.style.backgroundColor];
        this.treeNodeTxtColors = [element.style.color];
    }
    element.style.backgroundColor = this.rp.selectedRowColor || "#000080";
    element.style.color = "white";
    for (var i = 0; i < inner.length; i++) {
        if (keep) {
            this.treeNodeBgColors[i + 1] = inner[i].style.backgroundColor;
            this.treeNodeTxtColors[i + 1] = inner[i].style.color;
        }
        inner[i].style.backgroundColor = this.rp.selectedRowColor || "#000080";
        inner[i].style.color = "white";
    }
};
XMLRP_RendererClass.prototype.highlightTreeNode = function () {
    if (!this.treeNodeSelected) return;
    var element = document.getElementById(this.treeNodeSelected);
    if (element) this.highlight(element, true);
};
XMLRP_RendererClass.prototype.unhighlightTreeNode = function () {
    var element = this.treeNodeSelected ? document.getElementById(this.treeNodeSelected) : null;
    if (!element) return;
    var inner = element.getElementsByTagName("*");
    element.style.backgroundColor = this.treeNodeBgColors[0] || "";
    element.style.color = this.treeNodeTxtColors[0] || "";
    for (var i = 0; i < inner.length; i++) {
        inner[i].style.backgroundColor = this.treeNodeBgColors[i + 1] || "";
        inner[i].style.color = this.treeNodeTxtColors[i + 1] || "";
    }
};
XMLRP_RendererClass.prototype.highlightTreeRows = function () {
    for (var i = 0; i < this.treeRowsSelected.length; i++) {
        var element = document.getElementById(this.divName + "_detail_" + this.treeRowsSelected[i]);
        if (element) this.highlight(element, false);
    }
};
// The control as high as the rows it shows now; in a grid tree the column lines, which the page draws from the top,
// reach down to the last row.
XMLRP_RendererClass.prototype.TVAdjustHeight = function () {
    var control = document.getElementById(this.divName + "_recordpane");
    if (!control || !control.lastElementChild) return;
    var top = control.getBoundingClientRect().top + control.clientTop, bottom = 0, lines = [];
    var line = new RegExp("^" + this.cssName + "_vr\\d+_");
    var all = control.getElementsByTagName("*");
    for (var i = 0; i < all.length; i++) {
        if (this.rp.presentationStyle == 9 && line.test(all[i].id || "")) lines.push(all[i]);
        else bottom = Math.max(bottom, all[i].getBoundingClientRect().bottom - top);
    }
    bottom = Math.round(bottom);
    if (bottom <= 0) return;
    for (var l = 0; l < lines.length; l++) {
        var height = bottom - Math.round(lines[l].getBoundingClientRect().top - top);
        if (height > 0) lines[l].style.height = height + "px";
    }
    control.style.height = bottom + "px";
};
// The band of a group header's icon, and its level and row from the header's id.
XMLRP_RendererClass.prototype.iconBand = function (icon) {
    var parent = icon.parentNode;
    var cls = parent.className || "";
    var band = parseInt(cls.substring(this.cssName.length + 1).replace(/^band_/, ""), 10);
    var id = parent.id || "", key = this.divName + "_groupheader";
    var parts = id.indexOf(key) == 0 ? id.substring(key.length).split("_") : [];
    var level = parseInt(parts[0], 10), row = parseInt(parts[1], 10);
    return { band: band, level: isNaN(level) ? -1 : level, row: isNaN(row) ? -2 : row };
};
XMLRP_RendererClass.prototype.toggleByClick = function (icon, expand) {
    var node = this.iconBand(icon);
    if (isNaN(node.band)) return;
    if (HTRP_fire(this.rp, expand ? "Expanding" : "Collapsing", [node.row + 1, node.level]) != 0) return;
    this.Expanded[node.band] = expand;
    this.treeBandAffected = node.band;
    HTRP_fire(this.rp, expand ? "Expanded" : "Collapsed", [node.row + 1, node.level]);
    this.renderTreeView();
};
XMLRP_RendererClass.prototype.TVExpandByClick = function (icon) { this.toggleByClick(icon, true); };
XMLRP_RendererClass.prototype.TVCollapseByClick = function (icon) { this.toggleByClick(icon, false); };
XMLRP_RendererClass.prototype.TVExpandByBandName = function (name) {
    var band = parseInt(String(name).replace(/^band_/, ""), 10);
    if (!isNaN(band)) { this.Expanded[band] = true; this.renderTreeView(); }
    return 1;
};
XMLRP_RendererClass.prototype.TVCollapseByBandName = function (name) {
    var band = parseInt(String(name).replace(/^band_/, ""), 10);
    if (!isNaN(band)) { this.Expanded[band] = false; this.renderTreeView(); }
    return 1;
};
// The group bands around the detail of a row (1-based), innermost first; null when the row does not exist.
XMLRP_RendererClass.prototype.groupsOf = function (row) {
    var rows = this.rpXML ? this.rpXML.getElementsByTagName("detail") : [];
    for (var i = 0; i < rows.length; i++) {
        if (rows[i].getAttribute("row") != String(row - 1)) continue;
        var groups = [];
        for (var n = rows[i].parentNode; n && n != this.rpXML.documentElement; n = n.parentNode) groups.push(n);
        return groups;
    }
    return null;
};
XMLRP_RendererClass.prototype.bandNumber = function (element) {
    return parseInt(element.nodeName.substring(5), 10);
};
XMLRP_RendererClass.prototype.toggle = function (row, level, expand, children) {
    if (!this.rp) return -1;
    var groups = this.groupsOf(row);
    if (groups == null || level < 1 || level > groups.length) return -5;
    if (HTRP_fire(this.rp, expand ? "Expanding" : "Collapsing", [row, level]) != 0) return 1;
    var band = groups[groups.length - level];
    var number = this.bandNumber(band);
    this.Expanded[number] = expand;
    if (children) {
        var deepest = band;
        while (deepest.lastChild && deepest.lastChild.nodeType == 1 && /^band_\d+$/.test(deepest.lastChild.nodeName)) deepest = deepest.lastChild;
        for (var b = number + 1; b <= this.bandNumber(deepest); b++) this.Expanded[b] = expand;
    }
    HTRP_fire(this.rp, expand ? "Expanded" : "Collapsed", [row, level]);
    this.renderTreeView();
    return 1;
};
XMLRP_RendererClass.prototype.TVExpand = function (row, level) { return this.toggle(row, level, true, false); };
XMLRP_RendererClass.prototype.TVCollapse = function (row, level) { return this.toggle(row, level, false, false); };
XMLRP_RendererClass.prototype.TVExpandAllChildren = function (row, level) { return this.toggle(row, level, true, true); };
XMLRP_RendererClass.prototype.TVCollapseAllChildren = function (row, level) { return this.toggle(row, level, false, true); };
XMLRP_RendererClass.prototype.TVFilterByGroupLevel = function (level, collapse) {
    this.reloadStylesheet();
    var templates = this.xslElements("template");
    for (var i = 0; i < templates.length; i++) {
        var match = /^band_(\d+)$/.exec(templates[i].getAttribute("match") || "");
        if (!match) continue;
        var band = parseInt(match[1], 10);
        var box = null;
        for (var c = templates[i].firstChild; c; c = c.nextSibling) if (c.nodeType == 1) { box = c; break; }
        var id = box && box.getAttribute ? box.getAttribute("id") || "" : "";
        if (id.indexOf(this.divName + "_groupheader" + level) != 0) continue;
        if (collapse) { if (band in this.Expanded) this.Expanded[band] = false; } else this.Expanded[band] = true;
    }
    return 1;
};
XMLRP_RendererClass.prototype.TVExpandAll = function () {
    if (HTRP_fire(this.rp, "Expanding", [-1, -1]) != 0) return 1;
    this.TVFilterByGroupLevel("", false);
    HTRP_fire(this.rp, "Expanded", [-1, -1]);
    this.renderTreeView();
    return 1;
};
XMLRP_RendererClass.prototype.TVCollapseAll = function () {
    if (HTRP_fire(this.rp, "Collapsing", [-1, -1]) != 0) return 1;
    for (var i = 0; i < this.Expanded.length; i++) if (i in this.Expanded) this.Expanded[i] = false;
    HTRP_fire(this.rp, "Collapsed", [-1, -1]);
    this.renderTreeView();
    return 1;
};
XMLRP_RendererClass.prototype.TVExpandLevel = function (level) {
    if (HTRP_fire(this.rp, "Expanding", [-1, level]) != 0) return 1;
    this.TVFilterByGroupLevel(level + "_", false);
    HTRP_fire(this.rp, "Expanded", [-1, level]);
    this.renderTreeView();
    return 1;
};
XMLRP_RendererClass.prototype.TVCollapseLevel = function (level) {
    if (HTRP_fire(this.rp, "Collapsing", [-1, level]) != 0) return 1;
    this.TVFilterByGroupLevel(level + "_", true);
    HTRP_fire(this.rp, "Collapsed", [-1, level]);
    this.renderTreeView();
    return 1;
};
// Selects (or deselects) the node of a row (1-based) at a level: the nearest group header or detail at or before it.
XMLRP_RendererClass.prototype.selectTreeNode = function (row, level, select) {
    if (level > this.maxGroup) return -5;
    if (level < 1) level = this.maxGroup;
    var id = null;
    for (var i = 1; i <= Math.max(row, 1) && id == null; i++) {
        var candidate = this.divName + (level == this.maxGroup ? "_detail_" : "_groupheader" + level + "_") + (row - i);
        if (document.getElementById(candidate)) id = candidate;
    }
    if (id == null) return -5;
    if (select && HTRP_fire(this.rp, "TreeNodeSelecting", [row, level]) != 0) return 1;
    if (select || this.treeNodeSelected == id) this.unhighlightTreeNode();
    if (select) {
        this.treeNodeSelected = id;
        HTRP_fire(this.rp, "TreeNodeSelected", [row, level]);
        this.highlightTreeNode();
    } else if (this.treeNodeSelected == id) {
        this.treeNodeSelected = null;
    }
    return 1;
};

// The XML branch of the callback handler: the answer is the next page's data with its row script at its end.
function XMLRP_TransformCallbackPage(response, rp)
{
    var renderer = rp.xmlRenderer;
    if (!renderer) return;
    var data = new DOMParser().parseFromString(response, "text/xml");
    var root = data.documentElement;
    if (root == null) return;
    if (root.nodeName == "XSL-Required") {
        rp.pagingMode = RP_PAGING_POSTBACK;
        rp.performAction(rp.action);
        return;
    }
    var script = root.lastChild;
    if (script != null) {
        root.removeChild(script);
        (0, eval)(script.textContent);
    }
    renderer.rpXML = data;
    renderer.render();
}
//#endif
//#es
