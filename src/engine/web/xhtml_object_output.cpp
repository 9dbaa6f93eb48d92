// The XHTML renderer's object writers, client data and control script.
//
// TODO: the object writers, the page context, the row and column scripts, the control script, the cell measures
// and the border corrections of XHTML pages are not written yet: each writes nothing, and a page holds its
// document, its bands and its style sheet only.

#include "engine/web/xhtml_renderer.h"

namespace rp {

void RPXHTMLRenderer::WriteLabelFrames(std::int32_t& /*width*/) {}
void RPXHTMLRenderer::WriteTreeIcons(std::int32_t, std::int32_t, const std::u16string&) {}
void RPXHTMLRenderer::WriteTreeNodePictures(std::int32_t, std::int32_t) {}
int RPXHTMLRenderer::WriteTextCell(RPObjectRecord*, RPCellStyle*, const std::u16string&, const RPHtmlLink*,
                                   RPAttrValue*, RPAttrValue*, bool, bool) {
  return 0;
}
void RPXHTMLRenderer::WriteRowFocusIndicator() {}
int RPXHTMLRenderer::WriteDropDownListBox(RPObjectRecord*, RPCellStyle*, const std::u16string&) {
  return 0;
}
int RPXHTMLRenderer::WriteDropDownRecordpane(RPObjectRecord*, RPCellStyle*, const std::u16string&) {
  return 0;
}
int RPXHTMLRenderer::WriteRadioButtons(RPObjectRecord*, RPCellStyle*, const std::u16string&, bool) {
  return 0;
}
int RPXHTMLRenderer::WriteCheckBox(RPObjectRecord*, RPCellStyle*, const std::u16string&, bool) {
  return 0;
}
int RPXHTMLRenderer::WriteEditMask(RPObjectRecord*, RPCellStyle*, const std::u16string&) {
  return 0;
}
int RPXHTMLRenderer::WriteEdit(RPObjectRecord*, RPCellStyle*, const std::u16string&) {
  return 0;
}
int RPXHTMLRenderer::WriteInkEdit(RPObjectRecord*, RPCellStyle*, const std::u16string&) {
  return 0;
}
int RPXHTMLRenderer::WriteColumn(RPObjectRecord*, RPCellStyle*, const std::u16string&) {
  return 0;
}
int RPXHTMLRenderer::WriteColumnPicture(RPObjectRecord*, RPCellStyle*, const std::u16string&) {
  return 0;
}
int RPXHTMLRenderer::WriteCompute(RPObjectRecord*, RPCellStyle*, const std::u16string&) {
  return 0;
}
int RPXHTMLRenderer::WriteComputePicture(RPObjectRecord*, RPCellStyle*, const std::u16string&) {
  return 0;
}
int RPXHTMLRenderer::WriteText(RPObjectRecord*, RPCellStyle*, const std::u16string&, bool) {
  return 0;
}
int RPXHTMLRenderer::WriteBitmap(RPObjectRecord*, RPCellStyle*, const std::u16string&) {
  return 0;
}
int RPXHTMLRenderer::WriteButton(RPObjectRecord*, RPCellStyle*, const std::u16string&) {
  return 0;
}
int RPXHTMLRenderer::WriteGroupBox(RPObjectRecord*, RPCellStyle*, const std::u16string&) {
  return 0;
}
int RPXHTMLRenderer::WriteEllipse(RPObjectRecord*, RPCellStyle*, const std::u16string&) {
  return 0;
}
int RPXHTMLRenderer::WriteLine(RPObjectRecord*, RPCellStyle*, const std::u16string&) {
  return 0;
}
int RPXHTMLRenderer::WriteRectangle(RPObjectRecord*, RPCellStyle*, const std::u16string&) {
  return 0;
}
int RPXHTMLRenderer::WriteRoundRectangle(RPObjectRecord*, RPCellStyle*, const std::u16string&) {
  return 0;
}
int RPXHTMLRenderer::WriteNestedReport(RPObjectRecord*, RPCellStyle*, const std::u16string&) {
  return 0;
}
int RPXHTMLRenderer::WriteGraph(RPObjectRecord*, RPCellStyle*, const std::u16string&) {
  return 0;
}
int RPXHTMLRenderer::WriteObject(RPObjectRecord*, RPCellStyle*, const std::u16string&, bool) {
  return 0;
}
void RPXHTMLRenderer::WriteRowChanges(std::u16string&) {}
void RPXHTMLRenderer::WriteContextText(std::u16string&, std::u16string_view) {}
void RPXHTMLRenderer::WriteContextItem(std::u16string&, const RPTableRecord&, std::int16_t, const RPItemValue&) {}
void RPXHTMLRenderer::WriteScriptValue(std::u16string&, const RPTableRecord&, std::int16_t, const RPItemValue&) {}
void RPXHTMLRenderer::WriteContextKey(std::u16string&, RPTableRecord&, std::int32_t, const RPDataBuffer*) {}
void RPXHTMLRenderer::WriteContext(std::u16string&) {}
void RPXHTMLRenderer::WriteRowCreation(std::u16string&, RPTableRecord&, std::int32_t, const RPDataBuffer*) {}
void RPXHTMLRenderer::WriteRowInfoCreation(std::u16string&, RPTableRecord&, std::int32_t, const RPDataBuffer*, bool) {}
void RPXHTMLRenderer::GetObjectBandKind(const RPObjectRecord*, std::int32_t&, std::int32_t&) {}
void RPXHTMLRenderer::GetBandKind(const RPBandRecord*, std::int32_t&, std::int32_t&) {}
void RPXHTMLRenderer::WriteComputeDefinition(std::u16string&, std::int32_t, RPObjectRecord*) {}
void RPXHTMLRenderer::WriteColumnDefinition(std::u16string&, std::int32_t, RPObjectRecord*) {}
void RPXHTMLRenderer::WriteColumnCreation(std::u16string&, RPObjectRecord*, std::int32_t) {}
void RPXHTMLRenderer::WriteControlScript() {}
void RPXHTMLRenderer::WriteRowScript() {}
void RPXHTMLRenderer::IncludeSection(std::u16string&, std::u16string_view) {}
void RPXHTMLRenderer::IncludeSections(std::u16string&, const std::vector<std::u16string_view>&) {}
void RPXHTMLRenderer::WriteExpressionFunction(std::u16string&, std::u16string_view, std::u16string_view,
                                              const RPAttrValue*, std::int32_t, std::u16string&) {}
void RPXHTMLRenderer::AppendCalendarFrame(std::u16string&) {}
std::int32_t RPXHTMLRenderer::CountWrappedLines(std::u16string_view, std::int32_t, bool, std::int32_t) {
  return 0;
}
void RPXHTMLRenderer::GrowForBorder(RPCellStyle&, int) {}
void RPXHTMLRenderer::ShrinkForBorder(RPCellStyle&, int) {}
void RPXHTMLRenderer::SetBorderFlags(RPCellStyle&) {}

// TODO: the absolute-position renderer of XHTML pages lays the bands out; until it exists no XHTML page is made.
std::unique_ptr<RPXHTMLRenderer> rpMakeXHTMLAbsPositionRenderer(std::unique_ptr<RPXHTMLGenArgs> /*arguments*/) {
  return nullptr;
}

}  // namespace rp
