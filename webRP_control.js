// Recordpane client library: the control, row, column and object classes of generated pages and the runtime
// functions they call. Generated; changes are lost when the file is written again.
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

function RP_parseIsSpace(c) { return /^\s$/.test(c); }
function RP_parseIsDigit(c) { return /^\d$/.test(c); }
function RP_parseIsAlpha(c) { return /^[^\W\d]$/.test(c); }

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

function HTRP_itemText(column, value)
{
    if (value == null) return "(" + column + " 1)";
    return "(" + column + " 0 '" + HTRP_escapeString(value) + "')";
}

HTRP_RowClass.generateChange = function (index, row, pagingMode) {
    var status = row[0].itemStatus;
    var items = "";
    if (pagingMode == RP_PAGING_XMLCLIENTSIDE && (status == RP_ITEMSTATUS_NEW || status == RP_ITEMSTATUS_NEW_MODIFIED)) {
        for (var c = 1; c < row.numCols; c++) items += HTRP_itemText(c, row[c]);
        return "(InsertRow " + index + " (" + items + "))";
    }
    if (status != RP_ITEMSTATUS_MODIFIED && status != RP_ITEMSTATUS_NEW_MODIFIED) return "";
    for (var k = 1; k < row.numCols; k++) if (row[0].colModified[k]) items += HTRP_itemText(k, row[k]);
    return "(ModifyRow " + index + " " + row[0].rowId + " (" + items + "))";
};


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
    if (this.sortString != null) text += "(sortString '" + HTRP_escapeString(this.sortString) + "')";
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

function HTRP_itemRButtonDown(row, column, name, band)
{
    var e = typeof event != "undefined" ? event : null;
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
        if (converted == null) return false;
        if (typeof converted == "object" && stored != null && typeof stored == "object" && converted.equals) return !converted.equals(stored);
        if (HTRP_isList(element)) return RP_Trim(HTRP_valueText(converted)) != RP_Trim(HTRP_valueText(stored));
        return converted != stored;
    }
    return text != HTRP_valueText(stored);
}

function HTRP_AcceptText(fromLoseFocus)
{
    return 1;
}

function HTRP_storeValue(rp, row, column, value)
{
    var rowObject = rp.rows[row];
    rowObject[column] = value;
    rowObject[0].colModified[column] = true;
    var status = rowObject[0].itemStatus;
    if (status != RP_ITEMSTATUS_MODIFIED && status != RP_ITEMSTATUS_NEW_MODIFIED) rp.modifiedCount++;
    if (status == RP_ITEMSTATUS_NOCHANGE) rowObject[0].itemStatus = RP_ITEMSTATUS_MODIFIED;
    else if (status == RP_ITEMSTATUS_NEW) rowObject[0].itemStatus = RP_ITEMSTATUS_NEW_MODIFIED;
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

function HTRP_findControl(name, row, inBody)
{
    var elementName = inBody ? name + "_" + row : name;
    if (this.dataForm) {
        var form = this.dataForm.elements || {};
        var found = form[elementName] || form[this.name + "_" + elementName] || form[this.name + "_" + name + "_" + (row - this.firstRow)];
        if (found) return found;
        if (typeof document != "undefined") {
            found = document.getElementById(this.name + "_" + elementName) || document.getElementById(elementName);
            if (found) return found;
        }
        return this.findReadOnlyRadioButtonControl(name, row);
    }
    if (this.navLayerForms.length > 0 && this.navLayerForms[0]) {
        var layer = this.navLayerForms[0].elements;
        var start = inBody ? row * (this.cols.length - 1) : 0;
        for (var i = start; i < layer.length; i++) if (layer[i].name == elementName) return layer[i];
    }
    if (typeof document != "undefined") return document.getElementById(this.name + "_" + elementName);
    return null;
}

function HTRP_findReadOnlyRadioButtonControl(name, row)
{
    if (typeof document == "undefined" || !document.querySelectorAll) return null;
    var want = this.name + "_" + name + "_" + row;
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
}


// ---- Partial refresh by callback --------------------------------------------------------------------------------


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
}

function HTRP_removeDDRPOptions(list)
{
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
    return true;
}

function RP_HideCalendar(frameName)
{
}


// ---- Query criteria ---------------------------------------------------------------------------------------------


// ---- Shared data ------------------------------------------------------------------------------------------------


// ---- The XML renderer ---------------------------------------------------------------------------------------------

var webRP = new HTRP_RecordpaneClass("webRP");
var RP_shortDateFormat = "m/d/yyyy";
var RP_longDateFormat = "dddd, mmmm d, yyyy";
var RP_timeFormat = "hh:mm:ss";
var RP_posCurrencyFormat = "$#,##0.00";
var RP_negCurrencyFormat = "($#,##0.00)";
var RP_decimalChar = ".";
var RP_thousandsChar = ",";
function RP_RightTrim(text)
{
    if (text == null) return null;
    return String(text).replace(/\s+$/, "");
}
