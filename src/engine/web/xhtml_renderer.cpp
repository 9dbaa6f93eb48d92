// The XHTML renderer's construction and its document: the row range of the page, the opening of the page, the
// row changes, the region attributes, the ids of bands and objects, which objects are written, and the page's
// close with its style sheet.

#include "engine/web/xhtml_renderer.h"

#include <algorithm>

#include "engine/core/band_record.h"
#include "engine/core/group_record.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/core/units.h"
#include "engine/data/data_buffer.h"
#include "engine/data/table_record.h"
#include "engine/data/view_metrics.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/button_gob.h"
#include "engine/gobs/object_record.h"
#include "engine/resources/client_script_template.h"
#include "engine/web/html/css_writer.h"
#include "engine/web/html/objects/writer_rules.h"
#include "engine/web/html/xhtml10_writer.h"
#include "engine/web/html/xhtml_template.h"
#include "engine/web/html_object_parts.h"
#include "engine/web/html_renderer.h"
#include "engine/web/page_rows.h"
#include "engine/web/text_buffer.h"
#include "engine/web/web_gen_args.h"

namespace rp {
namespace {

std::int32_t PrimaryRowCount(const RPInstance& instance) {
  if (instance.table == nullptr || instance.table->primary == nullptr) return 0;
  return instance.table->primary->RowCount();
}

bool IsTreeStyle(PresentationStyle style) {
  return style == PresentationStyle::Tree || style == PresentationStyle::GridTree;
}

}  // namespace

RPXHTMLRenderer::RPXHTMLRenderer(std::unique_ptr<RPXHTMLGenArgs> arguments) : genArgs_(std::move(arguments)) {
  if (genArgs_ != nullptr) templateArgs_.SetGenArgs(genArgs_.get());
  templateText_ = LoadTemplateResource(400);
  // A page template names the form after the object it was made for.
  if (genArgs_ == nullptr) {
    formName_ = u"Default";
  } else if (genArgs_->templateParser != nullptr) {
    formName_ = genArgs_->templateParser->GetObjectName().value_or(std::u16string());
  } else {
    formName_ = genArgs_->objectName;
  }
  formName_ += u"_dataForm";
}

RPXHTMLRenderer::~RPXHTMLRenderer() = default;

std::u16string_view RPXHTMLRenderer::LoadTemplateResource(std::int16_t id) {
  // The client script of the live page, which the HTML pages share.
  if (id != 400) return {};
  return ClientScriptTemplate();
}

RPXHTML10* RPXHTMLRenderer::Writer() const {
  return genArgs_ != nullptr ? genArgs_->writer.get() : nullptr;
}

void RPXHTMLRenderer::Begin(RPInstance& instance) {
  instance_ = &instance;
  presentation_ = instance.presentation.get();
  if (genArgs_ == nullptr) {
    RPXHTMLGenOptions options;
    options.xmlWeb = true;
    genArgs_ = std::make_unique<RPXHTMLGenArgs>(instance, options);
    templateArgs_.SetGenArgs(genArgs_.get());
  }
  if (Writer() != nullptr) onePixel_ = rpUnitsToThousandthsInchY(instance, rpPixelsToUnitsY(instance, 1));
}

void RPXHTMLRenderer::GetRowRange(std::int32_t& first, std::int32_t& end, std::int32_t& step) {
  const RPXHTMLGenArgs& a = *genArgs_;
  const std::int32_t rows = PrimaryRowCount(*instance_);
  step = std::max<std::int32_t>(1, rpRowsAcross(instance_));
  bool endSet = false;
  if (!a.noTemplate && !a.quiet && rpXHTMLCutsPages(*instance_, a.pageSize)) {
    first = a.firstRow;
    end = rpXHTMLPageEnd(*instance_, first, a.pageSize);
    endSet = true;
  } else if (a.inputForm && a.firstRowOverride != -1) {
    first = std::min(a.firstRowOverride, rows);
    if (a.endRowOverride != -1) {
      // The end asked for is cut to the rows there are.
      end = std::min(a.endRowOverride, rows);
      endSet = true;
    }
  } else {
    first = 0;
  }
  if (!endSet) end = rows;
  if (a.xmlPagingMethod == XmlPaging::ClientSide && !a.dataPass) {
    first = 0;
    end = rows;
  }
  firstRow_ = first;
  endRow_ = end;
}

void RPXHTMLRenderer::OpenDocument() {
  RPXHTMLGenArgs& a = *genArgs_;
  clientDefinitions_.clear();
  currentRow_ = -1;
  rowsEnded_ = 0;
  RPXHTML10* writer = Writer();
  if (writer == nullptr) return;
  if (writer->BeginDocument(a.noTemplate, a.quiet, formName_) < 0) return;
  writer->InitStyleSheet();
  // The first pass of a client-paged page is the page shown: it needs the control as much as any page does.
  const bool pageShown = !a.secondDataIsland || a.xmlPagingMethod == XmlPaging::ClientSide;
  // An XML web page is shown by its client transform, which needs the control and the client library even on a
  // page that asks for no script of its own.
  if ((a.generateJavaScript || a.xmlWeb) && !a.noTemplate && pageShown) {
    WriteControlScript();
    if (a.rowFocusIndicator) WriteRowFocusIndicator();
  }
  if ((!a.xmlWeb && a.inlineXml) || a.resourceCallbackData) scriptBuffer_ += u" */\r\n";
  if (a.clientCallbackable && !a.xmlWeb && !a.noTemplate && !a.quiet) {
    writer->BeginDiv(std::nullopt, std::nullopt, nullptr, std::nullopt, a.objectName);
  }
  if (!a.hostedWeb && !a.noTemplate && !a.quiet) {
    writer->BeginForm(formName_, u"", u"", u" onSubmit=\"{return false;}\"");
  }
}

void RPXHTMLRenderer::SetRow(std::int32_t row, bool bandPass) {
  RPXHTMLGenArgs& a = *genArgs_;
  const std::int32_t rows = PrimaryRowCount(*instance_);
  const std::int32_t across = std::max<std::int32_t>(1, rpRowsAcross(instance_));
  const bool more = row == currentRow_ && row + across >= endRow_ && row + across < rows && rows >= 1;
  currentRow_ = row == 0 && rows == 0 ? -1 : row;
  bandPass_ = bandPass;
  RPTableRecord* table = instance_->table.get();
  bool created = false;
  if (table != nullptr && !bandPass && !a.noTemplate) {
    const RPDataBuffer* primary = table->primary.get();
    if (a.inputForm) {
      WriteRowCreation(scriptBuffer_, *table, row, primary);
      created = true;
    }
    const bool templateRow = a.xmlPagingMethod == XmlPaging::ClientSide && !a.dataPass && row >= rows - 1;
    if (a.clientScriptable && !templateRow) WriteRowInfoCreation(scriptBuffer_, *table, row, primary, created);
  }
  // The pass that makes a client-paged set's stylesheet renders one page of rows, and the summary with it: the
  // data carries the summary for the last page, which the stylesheet must know how to show.
  const bool clientPaged = a.xmlPagingMethod == XmlPaging::Callback || a.xmlPagingMethod == XmlPaging::ClientSide;
  if (clientPaged && more && instance_->summary != nullptr && !instance_->summary->objects.empty() &&
      !summaryWritten_) {
    // The render loop writes the summary on the last page only: a page of a client-paged set gets it here, once.
    RenderBand(*instance_->summary, row, false);
    summaryWritten_ = true;
  }
}

void RPXHTMLRenderer::EndRow(std::int32_t row, bool bandPass) {
  if (bandPass) return;
  // Once the first rows show how long the text of a row is, the writer learns how many rows are still to come.
  constexpr std::int32_t kRowsMeasured = 256;
  if (++rowsEnded_ == kRowsMeasured && Writer() != nullptr && endRow_ > row + 1) {
    Writer()->ForeseeBandsOut(static_cast<std::size_t>(endRow_ - row - 1));
  }
}

void RPXHTMLRenderer::WriteRegionAttributes(std::u16string& buffer, RPBandRecord& band) {
  RPXHTMLGenArgs& a = *genArgs_;
  std::int32_t row = currentRow_;
  const std::int32_t rows = PrimaryRowCount(*instance_);
  if (a.xmlPagingMethod == XmlPaging::ClientSide && !a.dataPass && row == rows - 1) {
    // The template row of client-side row creation.
    row = &band == instance_->detail.get() ? -1 : rows - 2;
  }
  const std::size_t start = buffer.size();
  if (a.generateJavaScript) {
    rpInitObjectInfo(templateArgs_, row, -1, u"recordpane", 0);
    GetBandKind(&band, templateArgs_.numbers[1], templateArgs_.numbers[2]);
    if (RPXHTML10* writer = Writer()) {
      writer->ExpandTemplateSection(templateText_, u"RegionEvents", templateArgs_, &buffer);
    }
  }
  // An XML-web page needs the row of every band instance; the events section writes it when it is there.
  if (a.xmlWeb && (!a.generateJavaScript || !a.clientEvents || buffer.find(u" row=", start) == std::u16string::npos)) {
    buffer += u" row=\"";
    rpBufAppendInt(buffer, row);
    buffer += u'"';
  }
  if (a.noTemplate) {
    const std::size_t at = buffer.find(u" row=", start);
    if (at != std::u16string::npos) buffer.erase(at);
  }
}

std::u16string RPXHTMLRenderer::GetBandId(const RPBandRecord* band, std::int32_t number) {
  std::u16string id;
  rpWebBandId(*instance_, genArgs_->objectName, band, number, id);
  return id;
}

std::u16string RPXHTMLRenderer::GetObjectId(const RPObjectRecord* object, RPCellStyle* cell, std::int32_t column) {
  const RPXHTMLGenArgs& a = *genArgs_;
  const std::u16string& prefix = a.controlName;
  // A named object's name is used in place; only a nameless one is given a name of its own here.
  std::u16string madeName;
  if (object->name.empty()) madeName = rpWebElementName(*object);
  const std::u16string& name = object->name.empty() ? madeName : object->name;
  const bool rowNumbered = (object->band != nullptr && object->band == instance_->detail.get()) ||
                           (IsTreeStyle(instance_->presentationStyle) && !bandPass_);
  // Made at once: the prefix, the name, and room for the row number of a page of up to a million rows and its mark.
  constexpr std::size_t kNumbersRoom = 8;
  std::u16string id;
  id.reserve(prefix.size() + 1 + name.size() + kNumbersRoom);
  id.append(prefix).push_back(u'_');
  id.append(name);
  if (rowNumbered && !a.noTemplate) {
    if (column >= 0) {
      id.push_back(u'_');
      rpBufAppendInt(id, column);
    }
    const std::size_t classLength = id.size();
    id.push_back(u'_');
    rpBufAppendInt(id, currentRow_ - firstRow_);
    // The class is the id without its row number.
    if (cell != nullptr && (cell->classNameSet || cell->noCssRule)) cell->className.assign(id, 0, classLength);
    return id;
  }
  if (a.quiet) {
    id += u"_nested";
    return id;
  }
  if (column >= 0) {
    id.push_back(u'_');
    rpBufAppendInt(id, column);
  }
  return id;
}

std::u16string RPXHTMLRenderer::GetRecordpaneId() {
  return genArgs_->objectName + u"_recordpane";
}

void RPXHTMLRenderer::WriteLinkArguments(std::u16string& buffer, const RPHtmlLink& link, bool first) {
  rpAppendLinkArguments(buffer, *instance_, link.pairs, first);
}

bool RPXHTMLRenderer::WantObject(RPObjectRecord* object, const RPCellStyle* cell, const RPCellStyle* area) {
  if (object == nullptr) return false;
  const bool autosizedDetail =
      object->band != nullptr && object->band == instance_->detail.get() && object->band->heightAutosize;
  if (!autosizedDetail && cell != nullptr && area != nullptr && area->height >= 1 && cell->y > area->height) {
    return false;
  }
  const RPXHTMLGenArgs& a = *genArgs_;
  switch (object->kind) {
    case ObjectKind::Ellipse:
    case ObjectKind::RoundRectangle:
    case ObjectKind::TableBlob:
    case ObjectKind::Crosstab:
    case ObjectKind::Ole:
      return false;
    case ObjectKind::Line:
      if (cell == nullptr || cell->height == 0) return false;
      break;
    case ObjectKind::Graph:
      if (!a.renderGraph) return false;
      break;
    case ObjectKind::Button: {
      RPAttrValue* action = object->KindPart<RPButtonPart>().action.get();
      const std::int32_t code = action != nullptr ? rpEvalNumAttr(*instance_, action) : 0;
      switch (rpWebButtonSwitch(code)) {
        case RPWebButtonSwitch::ButtonRendering:
          if (!a.kfNetButtonRendering) return false;
          break;
        case RPWebButtonSwitch::InputForm:
          if (!a.inputForm) return false;
          break;
        case RPWebButtonSwitch::QueryMode:
          if (!a.queryModeRendering) return false;
          break;
        case RPWebButtonSwitch::None:
          break;
      }
      break;
    }
    default:
      break;
  }
  return object->visible == nullptr || rpEvalNumAttr(*instance_, object->visible.get()) != 0;
}

int RPXHTMLRenderer::WriteObjectIfWanted(RPObjectRecord* object, RPCellStyle* cell, const RPCellStyle* area,
                                         const std::u16string& text, bool flag) {
  if (!WantObject(object, cell, area)) return 0;
  return WriteObject(object, cell, text, flag);
}

void RPXHTMLRenderer::CloseDocument(std::u16string* output) {
  RPXHTMLGenArgs& a = *genArgs_;
  RPXHTML10* writer = Writer();
  if (writer == nullptr || writer->Document() == nullptr) return;
  if (!a.hostedWeb && !a.quiet && !a.noTemplate) writer->EndForm();
  if (instance_->presentationStyle == PresentationStyle::GridTree && !a.xmlWeb) writer->AppendFragment();
  if (a.noTemplate) return;
  if (a.clientCallbackable && !a.xmlWeb && !a.quiet) writer->EndDiv();
  if (a.generateJavaScript && !a.dataPass) WriteRowScript();

  // The style sheet: a file (two above the split size) linked by the page, or the page's own style element.
  const bool treeStyle = IsTreeStyle(instance_->presentationStyle);
  const bool linked = !treeStyle && !a.resourceCallbackData;
  bool split = false;
  std::optional<std::u16string> inlineStyle;
  // A client-paged page builds its rules in the pass that shows it (the data pass keeps none): they are published
  // wherever they were built.
  if ((a.startsPageSet || a.writesStyleFiles) && !a.quiet && writer->StyleSheet() != nullptr) {
    RPCSSWriter css(instance_);
    if (linked) {
      if (css.WriteFile(*writer->StyleSheet(), a.cssFile.path, a.secondCssFile.path, split) < 0)
        writer->ReportError(static_cast<std::uint16_t>(css.ErrorId()));
    } else {
      inlineStyle.emplace();
      css.ToText(*writer->StyleSheet(), *inlineStyle);
    }
  }
  if (split) writer->WriteStyleSheetLink(a.secondCssFile.url, a.objectName + u"_stylesheet1");
  if (!a.quiet) {
    const std::u16string id = a.objectName + u"_stylesheet";
    if (linked) {
      writer->WriteStyleSheetLink(a.cssFile.url, id);
    } else if (inlineStyle) {
      writer->WriteStyleBlock(*inlineStyle, id, a.xmlWeb);
    }
  }
  if (a.xmlWeb) {
    // The transform's walk of the page that follows reads no rule of the sheet, which is written by now.
    if (!writer->SharesStyleSheet()) writer->ReleaseStyleSheet();
    CloseXmlWebPage(*writer, output);
  }

  if (output != nullptr && (!a.xmlWeb || (!a.callbackReply && !a.dataPass))) {
    // The document was begun above, so it has its root: the text cannot fail.
    if (!a.quiet) (void)writer->GetDocumentText(*output, a.xmlWeb);
    if (a.inputForm && a.generateJavaScript) AppendCalendarFrame(*output);
  }
}

}  // namespace rp
