The page sections of the client script template: control set-up statements, creation fragments, event attributes,
object definitions, the expression-function frame, regional settings, the drop-down child frame and the XML
transform scripts. They are written in the template's own notation (docs/templates.md): text outside the sections
is commentary and never reaches a page.

Arguments the renderers fill: $N control name, $M master control, $R row (0-based), $C column (1-based), $G object
name, $A action or text, $B body or text, $D and $E display and edit formats, $S a text, $0 to $4 numbers, $5 to
$8 flags, $I the row offset inside XSL attribute templates. Texts that stand between double quotes below reach
the page through the script escaper; $D and $E of the object definitions and $S of DefineColumnGob and
DefineComputeGob are script expressions (a quoted text, a function name or null). ControlState takes $D as the
name of a paging-mode constant.

-- Control set-up -------------------------------------------------------------------------------------------------

#s ControlCreation
var $N = new HTRP_RecordpaneClass("$N");
#es // ControlCreation

#s ControlState
$N.rowCount = $0;
#ifdef CLIENTSCRIPTABLE
$N.deletedCount = $1;
$N.filteredCount = $2;
$N.modifiedCount = $3;
$N.sortString = "$A";
if ($N.sortString == "") $N.sortString = null;
$N.bStylePositioning = ("$B" == "true" || "$B" == "1");
#endif
$N.bHostedWeb = $5;
$N.rowsPerDetail = $4;
$N.pagingMode = $D;
$N.bHasRowFocusIndicator = $6;
$N.selectedRowColor = "$S";
$N.bSelectNodeByMouse = $7;
#es // ControlState

#s ControlInfo
$N.presentationStyle = $0;
$N.renderFormat = $1;
$N.printPreview = $5;
#es // ControlInfo

#s RowFocusIndicator
$N.rowFocusIndicatorX = $0;
$N.rowFocusIndicatorY = $1;
$N.bRowFocusRect = $5;
#es // RowFocusIndicator

#s ControlCompletion
$N.firstRow = $0;
$N.lastRow = $1 - 1;
$N.bSingleRow = ($1 - $0 <= 1);
#if NOTHOSTEDWEB$N.dataForm = HTRP_findForm("$N_dataForm");
#eif$N.completePage();
#if DYNAMICEVENTHOOK $N.hookElementsEvent();
#eif#es // ControlCompletion

#s FormFieldAssign
#if NOTHOSTEDWEB $N.submitForm = HTRP_findForm("$N_submitForm");
$N.contextField = HTRP_formField($N.submitForm, "$N_context");
$N.actionField = HTRP_formField($N.submitForm, "$N_action");
#eif#es // FormFieldAssign

#s NestedFormFieldAssign
#if NOTHOSTEDWEB $N.submitForm = HTRP_findForm("$A_submitForm");
$N.contextField = HTRP_formField($N.submitForm, "$A_context");
$N.actionField = HTRP_formField($N.submitForm, "$A_action");
#eif#es // NestedFormFieldAssign

#s NSLayerFormCtrl
$N.navLayerForms[$4] = HTRP_findForm("$N_dataForm");
#es // NSLayerFormCtrl

#s AssignContext
$N.context = "$A";
#es // AssignContext

#s ShareData
if (typeof $M == "object" && $M != null && typeof $N == "object" && $N != null && $N.share) $N.share($M);
#es // ShareData

#s QueryModeOn $N.bIsQueryMode=true; #es // QueryModeOn
#s QuerySortOn $N.bIsQuerySort=true; #es // QuerySortOn

-- Creation fragments: the renderers append the arguments and the closing of each statement ------------------------

#s CellControlId ID="$N_$R_$C" #es
#s DDRPCellControlId DDRPID="$N_$R_$C" #es
#s RowCreation $N.rows[$R] = new HTRP_RowClass(#es
#s ClientSideRowCreation $N.rowCreation = "$N.rows[] = new HTRP_RowClass(#es
#s ColumnCreation $N.cols[$C] = new HTRP_ColumnClass($C,#es
#s RowInfoCreation $N.rowInfos[$R] = new HTRP_RowInfoClass(#es
#s RowInfoCreationWithKey $N.rowInfos[$R] = new HTRP_RowInfoClass($N.rows[$R][0].rowId#es

-- Event attributes. The row of a call is the XSL attribute template of the current row on XML pages, else $R ------

#s InputEvents onFocus="$N.itemGainFocus(#if XMLWEB{../@row+$I}#eif#if NOTXMLWEB$R#eif,$C,this,$N.gobs.$G);#if AUTOSELECT $N.selectControlContent(this);#eif" onClick="#if CLIENTEVENTS return $N.itemClicked(#if XMLEVENTS{../@row+$I}#eif#if NOTXMLEVENTS$R#eif,$C,'$G',$1,$2);#eif" onChange="this.bChanged=true;" onBlur="$N.itemLoseFocus(this);" #es
#s InputEventsEdit onFocus="$N.itemGainFocus(#if XMLWEB{../@row+$I}#eif#if NOTXMLWEB$R#eif,$C,this,$N.gobs.$G);#if AUTOSELECT $N.selectControlContent(this);#eif" onClick="#if CLIENTEVENTS return $N.itemClicked(#if XMLEVENTS{../@row+$I}#eif#if NOTXMLEVENTS$R#eif,$C,'$G',$1,$2);#eif" onChange="this.bChanged=true;" onBlur="$N.itemLoseFocus(this);" onkeypress="return RP_EditKeyPressed(event,this,$0);" #es
#s InputEventsWithAcceptText onFocus="$N.itemGainFocus(#if XMLWEB{../@row+$I}#eif#if NOTXMLWEB$R#eif,$C,this,$N.gobs.$G);#if AUTOSELECT $N.selectControlContent(this);#eif" onClick="#if CLIENTEVENTS return $N.itemClicked(#if XMLEVENTS{../@row+$I}#eif#if NOTXMLEVENTS$R#eif,$C,'$G',$1,$2);#eif" onChange="this.bChanged=true;$N.AcceptText();" onBlur="$N.itemLoseFocus(this);" #es
#s InputEventsDDRPText onFocus="$N.addDDRPOptions(this,$N.$G_options);$N.itemGainFocus(#if XMLWEB{../@row+$I}#eif#if NOTXMLWEB$R#eif,$C,this,$N.gobs.$G);" onClick="var r=true;#if CLIENTEVENTS r=$N.itemClicked(#if XMLEVENTS{../@row+$I}#eif#if NOTXMLEVENTS$R#eif,$C,'$G',$1,$2);#eif if(r!==false&&!$N.overrideDDRPSelect(this,$C,'$G')){$N.removeDDRPOptions(this);$N.setDDRPVisible('$G',true,$R,$C,this,$N.$G_options);}return r;" onChange="this.bChanged=true;$N.AcceptText();" onBlur="$N.removeDDRPOptions(this);$N.itemLoseFocus(this);" #es
#s InputEventsDDRPTextIE6 onFocus="$N.addDDRPOptions(this,$N.$G_options);$N.itemGainFocus(#if XMLWEB{../@row+$I}#eif#if NOTXMLWEB$R#eif,$C,this,$N.gobs.$G);" onbeforeactivate="this.rpOverride=$N.overrideDDRPSelect(this,$C,'$G');" onClick="#if CLIENTEVENTS return $N.itemClicked(#if XMLEVENTS{../@row+$I}#eif#if NOTXMLEVENTS$R#eif,$C,'$G',$1,$2);#eif" onmouseup="if(!this.rpOverride){$N.removeDDRPOptions(this);$N.setDDRPVisible('$G',true,$R,$C,this,$N.$G_options);}" onChange="this.bChanged=true;$N.AcceptText();" onBlur="$N.removeDDRPOptions(this);$N.itemLoseFocus(this);" #es
#s InputEventsDDRP onFocus="if(typeof $S=='object'&&$S){$S.itemGainFocus(this.rprow,this.rpcol,this.rptext,this.rptext?this.rptext.gob:null);$S.scrollDDRP(this,'$N');}" onBlur="if(typeof $S=='object'&&$S&&!HTRP_mouseIsOver(this))$S.setDDRPVisible('$G',false);" #es
#s InputEventsRadio onFocus="$N.itemGainFocus(#if XMLWEB{../@row+$I}#eif#if NOTXMLWEB$R#eif,$C,this,$N.gobs.$G);" onClick="this.bChanged=true;$N.AcceptText();#if CLIENTEVENTS return $N.itemClicked(#if XMLEVENTS{../@row+$I}#eif#if NOTXMLEVENTS$R#eif,$C,'$G',$1,$2);#eif" onBlur="$N.itemLoseFocus(this);" #es
#s InputEventsCheckbox onFocus="$N.itemGainFocus(#if XMLWEB{../@row+$I}#eif#if NOTXMLWEB$R#eif,$C,this,$N.gobs.$G);" onClick="this.bChanged=true;$N.setCheckboxValue(this,$S);$N.AcceptText();#if CLIENTEVENTS return $N.itemClicked(#if XMLEVENTS{../@row+$I}#eif#if NOTXMLEVENTS$R#eif,$C,'$G',$1,$2);#eif" onBlur="$N.itemLoseFocus(this);" #es
#s InputEventsCalendar onFocus="$N.itemGainFocus(#if XMLWEB{../@row+$I}#eif#if NOTXMLWEB$R#eif,$C,this,$N.gobs.$G);#if AUTOSELECT $N.selectControlContent(this);#eif" onClick="#if CLIENTEVENTS return $N.itemClicked(#if XMLEVENTS{../@row+$I}#eif#if NOTXMLEVENTS$R#eif,$C,'$G',$1,$2);#eif" onChange="this.bChanged=true;" onBlur="$N.itemLoseFocus(this);RP_HideCalendar('$N_calFrame');" #es
#s TextEvents #if CLIENTEVENTS onClick="if(typeof $N=='object'&&$N) return $N.itemClicked(#if XMLEVENTS{../@row+$I}#eif#if NOTXMLEVENTS$R#eif,-1,'$G',$1,$2);"#eif #es
#s TextEventsSort #if CLIENTEVENTS onClick="if(typeof $N=='object'&&$N){if($N.xmlRenderer)$N.xmlRenderer.orderBy('$A','$S');return $N.itemClicked(#if XMLEVENTS{../@row+$I}#eif#if NOTXMLEVENTS$R#eif,-1,'$G',$1,$2);}"#eif #es
#s AnchorEvents #if CLIENTEVENTS onClick="return $N.itemClicked(#if XMLEVENTS{../@row+$I}#eif#if NOTXMLEVENTS$R#eif,-1,'$G',$1,$2);"#eif #es
#s ImgEvents #if CLIENTEVENTS onClick="return $N.itemClicked(#if XMLEVENTS{../@row+$I}#eif#if NOTXMLEVENTS$R#eif,-1,'$G',$1,$2);"#eif #es
#s ButtonEvents onClick="$N.buttonPress('$A',#if XMLWEB{@row+$I}#eif#if NOTXMLWEB$R#eif,'$G',$1,$2);#if INPUTFORM $N.restoreFocus();#eif" #es
#s DetailBandButtonEvents onClick="$N.buttonPress('$A',#if XMLWEB{../@row+$I}#eif#if NOTXMLWEB$R#eif,'$G',$1,$2);#if INPUTFORM $N.restoreFocus();#eif" #es
#s ImageButtonEvents onClick="$N.buttonPress('$A',#if XMLWEB{../@row+$I}#eif#if NOTXMLWEB$R#eif,'$G',$1,$2);#if INPUTFORM $N.restoreFocus();#eif return false;" #es
#s CSPagingButtonEvents onmousedown="$N.buttonPress('$A',{@row+$I},'$G',$1,$2);return false;" #es
#s TVCollapseIconEvents id="$S" onClick="if($N.xmlRenderer)$N.xmlRenderer.TVCollapseByClick(this);" #es
#s TVExpandIconEvents id="$S" onClick="if($N.xmlRenderer)$N.xmlRenderer.TVExpandByClick(this);" #es
#s ComputeEvents #if CLIENTEVENTS onClick="return $N.itemClicked(#if XMLEVENTS{../@row+$I}#eif#if NOTXMLEVENTS$R#eif,-1,'$G',$1,$2);"#eif onFocus="this.blur();" #es
#s RegionEvents #if CLIENTEVENTS onClick="if(typeof $N=='object'&&$N) return $N.itemClicked(#if XMLEVENTS{@row+$I}#eif#if NOTXMLEVENTS$R#eif,-1,'$G',$1,$2);"#eif#if XMLEVENTS row="$R"#eif #es
#s ReadOnlyRadioEvents onClick="#if CLIENTEVENTS $N.itemClicked(#if XMLEVENTS{../@row+$I}#eif#if NOTXMLEVENTS$R#eif,$C,'$G',$1,$2);#eif return HTRP_RecordpaneClass.isNav4;" #es
#s ReadOnlyCheckboxEvents onClick="#if CLIENTEVENTS $N.itemClicked(#if XMLEVENTS{../@row+$I}#eif#if NOTXMLEVENTS$R#eif,$C,'$G',$1,$2);#eif return HTRP_RecordpaneClass.isNav4;" #es
#s DoubleClickedEvent #if CLIENTEVENTS onDblClick="return $N.itemDoubleClicked(#if XMLEVENTS{../@row+$I}#eif#if NOTXMLEVENTS$R#eif,$C,'$G',$1);"#eif #es
#s RButtonDownEvent #if CLIENTEVENTS onMouseDown="return $N.itemRButtonDown(#if XMLEVENTS{../@row+$I}#eif#if NOTXMLEVENTS$R#eif,$C,'$G',$1);"#eif #es

-- Object definitions ---------------------------------------------------------------------------------------------

#s DependentCompute
if ($N.cols[$C]) $N.cols[$C].addDepend(new HTRP_DependCompute($N.gobs.$G));
#es // DependentCompute

#s DependentColumn
if ($N.cols[$C]) $N.cols[$C].addDepend(new HTRP_DependColumn($N.gobs.$G));
#es // DependentColumn

#s DefineColumnGob
$N.gobs.$G = new HTRP_ColumnGob('$G',$C, $0, $1, $5, $6, $7, $8, $S, $D, $E, $N.cols[$C]);
#es // DefineColumnGob

#s ColumnClassDisplayAndDataValues
$N.cols[$C].displayValue[$0] = "$D"; $N.cols[$C].dataValue[$0] = "$E";
#es // ColumnClassDisplayAndDataValues

#s EditmaskFunctions
$N.gobs.$G.bEditStyleIsEditMask = true;
HTRP_RegisterEditMask('$N_$G', "$S", $E);
#es // EditmaskFunctions

#s CodeTableFunctions
$N.gobs.$G.bUseCodeTable = true;
$N.gobs.$G.getDisplayFormat = "CodeTable";
$N.gobs.$G.getEditFormat = "CodeTable";
$N.gobs.$G.format = RP_ShowCodeTableDisplayValue;
$N.cols[$C].validateByType = $D;
#es // CodeTableFunctions

#s DefineComputeGob
$N.gobs.$G = new HTRP_ComputeGob('$G', $1, $B, $S, $D);
#es // DefineComputeGob

#s ExprFunction
function $S(exprCtx)
{
    var result;
$B
    return result;
}
#es // ExprFunction

-- Regional settings ----------------------------------------------------------------------------------------------

#s IntlDateFormats
var RP_shortDateFormat = "$A";
var RP_longDateFormat = "$B";
var RP_timeFormat = "$D";
#es // IntlDateFormats

#s IntlNumberFormats
var RP_posCurrencyFormat = "$A";
var RP_negCurrencyFormat = "$B";
var RP_decimalChar = "$D";
var RP_thousandsChar = "$E";
#es // IntlNumberFormats

-- The frame of a drop-down child $N of the column object $G of the control $S ------------------------------------

#s DropDownRPFrame
if (typeof $S == "object" && $S != null && $S.gobs.$G) {
    $S.gobs.$G.ddrp_selectedRowElement = null;
    $S.gobs.$G.ddrp_bgColors = [];
    $S.gobs.$G.ddrp_txtColors = [];
}
function $N_itemClicked(row)
{
    if (typeof $S == "object" && $S != null) $S.setDDRPItem("$G", "$N", row, $S.$G_options);
    return true;
}
function $N_inputKeyDown(e)
{
    if (typeof $S != "object" || $S == null) return true;
    var target = $S.findControl("$G", $S.currRow, true);
    if (target && target.focus) target.focus();
    return true;
}
function $N_dummy()
{
    return true;
}
#ifdef DYNAMICEVENTHOOK
function $N_regionClick(e)
{
    var row = parseInt(this.getAttribute("rowno"), 10);
    if (isNaN(row)) {
        var id = this.id || "";
        row = parseInt(id.substring(id.lastIndexOf("_") + 1), 10);
    }
    if (!isNaN(row)) $N_itemClicked(row);
    return true;
}
function $N_hookElementsEvent()
{
    var child = document.getElementById("$S_$G_ddrp");
    if (child == null) return;
    var header = document.getElementById("$N_header");
    if (header) header.onclick = $N_regionClick;
    var all = child.getElementsByTagName("*");
    for (var i = 0; i < all.length; i++) {
        if (all[i].id && all[i].id.indexOf("$N_detail_") == 0) all[i].onclick = $N_regionClick;
    }
    child.onkeydown = $N_inputKeyDown;
}
#endif
function DDRP_RecordpaneClass_$N(name)
{
    this.name = name;
    this.rowCount = 0;
    this.itemClicked = function (row) { return $N_itemClicked(row); };
    this.itemDoubleClicked = $N_dummy;
    this.itemRButtonDown = $N_dummy;
#ifdef DYNAMICEVENTHOOK
    this.hookElementsEvent = $N_hookElementsEvent;
#endif
}
var $N = new DDRP_RecordpaneClass_$N("$N");
$N.rowCount = $0;
#es // DropDownRPFrame

-- XML transform scripts: each writes the div of the control and the script that renders its XML data --------------

#s TransformMSXML40
<div id="$N"></div>
<script language="JavaScript">
var rpxml_$N = new XMLRP_RendererClass($N, "$N", "$D", $0, false, false);
$N.xmlRenderer = rpxml_$N;
rpxml_$N.rpXSLfile = "$A";
rpxml_$N.loadDocument("$B");
#ifdef TREEVIEW
rpxml_$N.createXSLT();
rpxml_$N.restoreTreeContext();
rpxml_$N.renderTreeView();
#endif
#ifdef NOTTREEVIEW
rpxml_$N.loadStylesheet("$A");
rpxml_$N.createXSLT();
rpxml_$N.doTransform();
#endif
</script>
#es // TransformMSXML40

#s TransformInlineMSXML40
<div id="$N"></div>
<script language="JavaScript">
var rpxml_$N = new XMLRP_RendererClass($N, "$N", "$D", $0, false, false);
$N.xmlRenderer = rpxml_$N;
rpxml_$N.rpXSLfile = "$A";
rpxml_$N.loadDocumentString("$B");
#ifdef TREEVIEW
rpxml_$N.createXSLT();
rpxml_$N.restoreTreeContext();
rpxml_$N.renderTreeView();
#endif
#ifdef NOTTREEVIEW
rpxml_$N.loadStylesheet("$A");
rpxml_$N.createXSLT();
rpxml_$N.doTransform();
#endif
</script>
#es // TransformInlineMSXML40

#s TransformMSXML25
<div id="$N"></div>
<script language="JavaScript">
var rpxml_$N = new XMLRP_RendererClass($N, "$N", "$D", $0, true, false);
$N.xmlRenderer = rpxml_$N;
rpxml_$N.rpXSLfile = "$A";
rpxml_$N.loadDocument("$B");
rpxml_$N.loadStylesheet("$A");
rpxml_$N.doTransform();
</script>
#es // TransformMSXML25

#s TransformMozilla
<div id="$N"></div>
<script language="JavaScript">
var rpxml_$N = new XMLRP_RendererClass($N, "$N", "$D", $0, false, true);
$N.xmlRenderer = rpxml_$N;
rpxml_$N.rpXSLfile = "$A";
rpxml_$N.loadDocument("$B");
rpxml_$N.loadStylesheet("$A");
rpxml_$N.doTransform();
</script>
#es // TransformMozilla

#s TransformInlineMozilla
<div id="$N"></div>
<script language="JavaScript">
var rpxml_$N = new XMLRP_RendererClass($N, "$N", "$D", $0, false, true);
$N.xmlRenderer = rpxml_$N;
rpxml_$N.rpXSLfile = "$A";
rpxml_$N.loadDocumentString("$B");
rpxml_$N.loadStylesheet("$A");
rpxml_$N.doTransform();
</script>
#es // TransformInlineMozilla
