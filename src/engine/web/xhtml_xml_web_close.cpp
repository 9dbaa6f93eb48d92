// The close of an XML-web page: the stylesheet builder turns the rendered page into an XSLT stylesheet and its XML
// data; the page then carries the client transform that applies one to the other in the browser, or, for a
// callback, the data itself with the row script inside it.

#include <algorithm>

#include "engine/core/group_record.h"
#include "engine/core/instance.h"
#include "engine/data/data_buffer.h"
#include "engine/data/table_record.h"
#include "engine/data/view_metrics.h"
#include "engine/web/html/xhtml10_writer.h"
#include "engine/web/html/xslt/xslt_builder.h"
#include "engine/web/web_gen_args.h"
#include "engine/web/xhtml_renderer.h"
#include "runtime/text/string_table.h"

namespace rp {
namespace {

std::int32_t PrimaryRows(const RPInstance& instance) {
  if (instance.table == nullptr || instance.table->primary == nullptr) return 0;
  return instance.table->primary->RowCount();
}

// The section of the client transform, by the browser the page is written for and where its data stands.
std::u16string_view TransformSection(const RPXHTMLGenArgs& a, bool inlineData) {
  if (a.mozillaTransform) return inlineData ? u"TransformInlineMozilla" : u"TransformMozilla";
  if (a.msxml25Transform) return u"TransformMSXML25";
  return inlineData ? u"TransformInlineMSXML40" : u"TransformMSXML40";
}

}  // namespace

void RPXHTMLRenderer::CloseXmlWebPage(RPXHTML10& writer, std::u16string* output) {
  RPXHTMLGenArgs& a = *genArgs_;
  const std::shared_ptr<runtime::XmlDocument>& page = writer.Document();
  if (page == nullptr) return;
  RPXSLTBuilder builder(*instance_, a);
  std::int32_t status = builder.Generate(&page->Root());
  const std::int32_t across = std::max<std::int32_t>(1, rpRowsAcross(instance_));
  if (status >= 0 && a.xmlPagingMethod == XmlPaging::ClientSide && !a.dataPass && across > 1 &&
      PrimaryRows(*instance_) % across != 1) {
    status = builder.SplitLastAcrossLine();
  }
  if (status >= 0 && (a.startsPageSet || a.writesStyleFiles) &&
      (a.xmlPagingMethod != XmlPaging::ClientSide || a.dataPass)) {
    status = builder.SaveStylesheet(a.xslFile.path);
    if (status < 0) writer.ReportError(runtime::string_id::kUnknownDOMExceptionAppendingXHTMLElement);
  }
  if (status >= 0 && !a.callbackReply && !a.dataPass) {
    rpInitObjectInfo(templateArgs_, -1, -1, std::nullopt, 0);
    std::int32_t dataStatus = 0;
    std::u16string data;
    if (!a.inlineXml) {
      dataStatus = builder.SaveData(a.xmlFile.path);
      // A data file that could not be written is said, as a stylesheet that could not be is: the page would
      // otherwise point at a file that is not there.
      if (dataStatus < 0) writer.ReportError(runtime::string_id::kUnknownDOMExceptionAppendingXHTMLElement);
      templateArgs_.body = a.xmlFile.url;
    } else {
      std::u16string text;
      builder.DataText(text);
      writer.AppendScriptEscaped(data, text);
      templateArgs_.body = data;
    }
    templateArgs_.action = a.xslFile.url;
    templateArgs_.displayFormat = a.controlName;
    const bool tree = instance_->presentationStyle == PresentationStyle::Tree ||
                      instance_->presentationStyle == PresentationStyle::GridTree;
    templateArgs_.numbers[0] =
        tree && !instance_->groups.empty() ? static_cast<std::int32_t>(instance_->groups.size()) + 1 : 0;
    writer.ExpandTemplateSection(templateText_, TransformSection(a, dataStatus >= 0 && a.inlineXml), templateArgs_,
                                 nullptr);
    std::u16string foreground;
    if (dataStatus >= 0 && builder.ForegroundText(foreground) == 0) writer.WriteRawLine(foreground);
  } else if (a.xmlPagingMethod == XmlPaging::Callback && output != nullptr) {
    // The callback reply: the data, with the row script as character data before the document element closes.
    std::u16string text;
    builder.DataText(text);
    const std::size_t close = text.rfind(u'<');
    std::u16string script = scriptBuffer_;
    for (std::size_t at = script.find(u"]]>"); at != std::u16string::npos; at = script.find(u"]]>", at + 15)) {
      script.replace(at, 3, u"]]]]><![CDATA[>");
    }
    if (close == std::u16string::npos) {
      *output += text;
    } else {
      *output += std::u16string_view(text).substr(0, close);
      *output += u"<![CDATA[";
      *output += script;
      *output += u"]]>";
      *output += std::u16string_view(text).substr(close);
    }
  }
}

}  // namespace rp
