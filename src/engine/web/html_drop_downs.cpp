// The drop-down frames: on an Internet Explorer page with drop-down frames and a host resource callback, a
// drop-down column is a read-only input with an arrow, an option array written once per column and page, and a
// hidden division with its frame behind the page.

#include "engine/core/generator_records.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/gobs/edit_style_options.h"
#include "engine/gobs/object_record.h"
#include "engine/web/html/html32_writer.h"
#include "engine/web/html/objects/writer_rules.h"
#include "engine/web/html_renderer.h"
#include "engine/web/text_buffer.h"
#include "engine/web/web_gen_args.h"
#include "runtime/text/case_mapping.h"

namespace rp {
bool RPHTMLRenderer::UsesDropDownFrames() const {
  return genArgs_->isInternetExplorer && genArgs_->generateDDRPFrames && !genArgs_->suppressDynamicOptions &&
         presentation_ != nullptr && presentation_->HasResourceCallback();
}

// The arrow box of a read-only drop-down input inside a thin border.
void RPHTMLRenderer::ArrowBorderCorrection(RPCellStyle& cell) {
  if (!ThinBorder() || cell.borderKind < 1 || cell.borderKind > 10) return;
  const std::int32_t p = onePixel_;
  switch (cell.borderKind) {
    case 1:
    case 6:
    case 7:
    case 9:
    case 10:
      cell.width -= 2 * p, cell.y += 2 * p, cell.height -= 4 * p;
      break;
    case 2:
    case 4:
      cell.width -= p, cell.y += p, cell.height -= 2 * p;
      break;
    case 3:
      cell.width -= p, cell.y += 2 * p, cell.height -= 4 * p;
      break;
    default:
      cell.width -= 3 * p, cell.y += 3 * p, cell.height -= 6 * p;
      break;
  }
}

// The client object of a drop-down child whose rows a master control shares: made over the option array, and
// joined to the master when the child renders as its slave.
void RPHTMLRenderer::WriteSharedDropDownObject(const RPObjectRecord& object, std::int32_t columnNumber,
                                               const RPInstance& child, int dataColumn, int displayColumn) {
  const RPHTMLGenRuntime* settings =
      child.generators && child.generators->htmlGen ? child.generators->htmlGen->runtime.get() : nullptr;
  if (settings == nullptr || !settings->masterObjectName || settings->masterObjectName->empty()) return;
  const std::u16string& name = genArgs_->objectName;
  std::u16string script = name + u"." + object.name + u"_DDRPObj = new HTRP_DDRPClass(" + name + u"," + name + u"." +
                          object.name + u"_options,";
  rpBufAppendInt(script, dataColumn);
  script.push_back(u',');
  rpBufAppendInt(script, displayColumn);
  script += u",\"" + object.name + u"\",";
  rpBufAppendInt(script, columnNumber);
  script += u");";
  if (settings->shareDataRenderingAsSlave) {
    script += name + u"." + object.name + u"_DDRPObj.share(" + *settings->masterObjectName + u");";
  }
  Writer().WriteNewLine();
  Writer().WriteScriptBegin(u"JavaScript", {});
  Writer().WriteNewLine();
  Writer().WriteScriptText(script);
  Writer().WriteNewLine();
  Writer().WriteScriptEnd();
  Writer().WriteNewLine();
}

void RPHTMLRenderer::WriteDropDownFrame(std::u16string& markup, const std::u16string& rows, std::u16string& script,
                                        std::u16string_view parentName, std::u16string_view columnName,
                                        std::int32_t width, std::int32_t height, std::int32_t /*unused*/,
                                        std::int32_t contentHeight, std::int16_t rowCount) {
  const std::u16string pk = std::u16string(parentName) + u"_" + std::u16string(columnName);
  const std::int32_t unitsCode = static_cast<std::int32_t>(instance_->units);
  markup += u"<iframe src=\"javascript:false;\" id=\"" + pk +
            u"_frame\" marginheight=\"0\" marginwidth=\"0\" noresize frameborder=\"0\" scrolling=\"no\" "
            u"style=\"position:absolute;display:none;\"></iframe>\r\n";
  markup += u"<div id=\"" + pk + u"_ddrp\" selected=\"";
  rpBufAppendInt(markup, instance_->table != nullptr ? instance_->table->currentRow : 0);
  markup += u"\" style=\"position:absolute;display:none;width:";
  std::u16string length;
  rpFormatPixels(width, unitsCode, length);
  markup += length;
  // The run time is never in mode 0x40000 here: a content height below the frame's makes the frame that high.
  const std::int32_t frameHeight = contentHeight > 0 && contentHeight < height ? contentHeight + 20 : height;
  length.clear();
  rpFormatPixels(frameHeight, unitsCode, length);
  markup += u";height:" + length + u";z-index:32767;border:1px solid black;overflow:auto;background-color:";
  const std::uint32_t colour = instance_->backgroundSettings.colour;
  if ((colour & 0x60000000u) == 0) {
    std::u16string css;
    Writer().FormatColor(colour, css);
    markup += css;
  } else {
    markup += u"#FFFFFF";
  }
  markup += u";\" ";
  rpInitObjectInfo(templateArgs_, -1, -1, columnName, 0);
  templateArgs_.numbers[0] = rowCount >= 1 ? rowCount
                                           : (instance_->table != nullptr && instance_->table->primary != nullptr
                                                  ? instance_->table->primary->RowCount()
                                                  : 0);
  templateArgs_.text = parentName;
  Expand(u"InputEventsDDRP", &markup);
  markup += u">\r\n";
  std::u16string frameScript;
  Expand(u"DropDownRPFrame", &frameScript);
  markup += u"<script language=\"JavaScript\">\r\n" + frameScript + u"\r\n</script>\r\n";
  script += frameScript + u"\r\n";
  templateArgs_.text.reset();
  const RPHTMLGenRuntime* settings = genArgs_->runtime;
  bool rowsNow = rowCount >= 0;
  if (!rowsNow && settings != nullptr && settings->scriptCallbackDDRP && settings->exemptedScriptCallbackDDRP) {
    rowsNow = runtime::shFoldText(*settings->exemptedScriptCallbackDDRP) == runtime::shFoldText(columnName);
  }
  if (presentation_ != nullptr && presentation_->HasResourceCallback() && settings != nullptr &&
      settings->scriptCallbackDDRP && !rowsNow) {
    // The rows come later through the client's callback: an empty division it fills, inside the drop-down one.
    markup += u"<STYLE ID=\"htmlrp_stylesheet\" TYPE=\"text/css\"> </STYLE>\r\n<div id=\"" + pk +
              u"_ddrp_rows\"></div>\r\n</div>\r\n";
  } else {
    markup += rows + u"</div>";
  }
  if (genArgs_->dynamicEventHook && genArgs_->isInternetExplorer) {
    markup += u"<script language=\"JavaScript\">\r\n" + genArgs_->objectName + u".hookElementsEvent();\r\n</script>";
    script += genArgs_->objectName + u".hookElementsEvent();\r\n";
  }
  markup += u"\r\n";
}

}  // namespace rp
