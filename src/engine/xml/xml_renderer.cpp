/*
 * Turns an export template into the XML data, schema or DTD result of a run. Generate fills in a
 * missing template and passes control to the RunTemplate of the concrete class, which parses the
 * text and leaves its results in the shared generation arguments. The Write methods only serialize
 * what they find there, so Generate has to run first. A run that left no document of its own
 * writes nothing and still reports success, except in the DTD renderer, which works from text.
 */
#include "engine/xml/xml_renderer.h"

#include <set>

#include "engine/core/band_record.h"
#include "engine/core/group_record.h"
#include "engine/core/instance.h"
#include "engine/data/table_record.h"
#include "engine/files/xml/xml_utilities.h"
#include "engine/gobs/object_record.h"
#include "engine/gobs/report_gob.h"
#include "engine/xml/xml_names.h"
#include "engine/xml/xml_schema_template_parser.h"
#include "engine/xml/xml_template_parser.h"
#include "runtime/text/text_basics.h"

namespace rp {
namespace {

// Strips only the space character, so tabs and line ends stay; blank-only text gives an empty
// string.
std::u16string TrimBlanks(std::u16string_view text) {
  const std::size_t first = text.find_first_not_of(u' ');
  if (first == std::u16string_view::npos) return {};
  return std::u16string(text.substr(first, text.find_last_not_of(u' ') - first + 1));
}

bool HasText(const std::optional<std::u16string>& text) {
  return text.has_value() && !text->empty();
}

std::u16string Leaf(std::u16string_view name, std::u16string_view text) {
  std::u16string out;
  out.append(u"<").append(name).append(u">").append(text).append(u"</").append(name).append(u">");
  return out;
}

// The table columns a default template exports: not dropped, no blobs, no computed columns.
std::vector<std::u16string> ExportedColumns(const RPInstance& instance) {
  std::vector<std::u16string> names;
  if (instance.table == nullptr) {
    return names;
  }
  const auto& columns = instance.table->columns;
  // Column numbers start at 1, so slot 0 is passed over.
  for (std::size_t c = 1; c < columns.size(); ++c) {
    const RPColumnDef& column = columns[c];
    if (column.type != ColumnType::Blob && !column.IsDropped() && column.compute == nullptr) {
      names.push_back(column.name);
    }
  }
  return names;
}

}  // namespace

// With the root "data" and two groups, data_row holds the first group's items, then data_group1
// marked "group", in it the second group's items and data_group2 marked "detail", which holds the
// remaining columns. Without groups, a single data_row marked "detail" holds the exported columns.
std::u16string RPXMLRendererBase::BuildDefaultTemplate(std::u16string_view name) const {
  RPInstance& instance = *args_->instance;
  const std::u16string marker(rpXmlName(XmlName::BandMarker));
  std::u16string text =
      u"<?xml version=\"" + args_->version + u"\" encoding=\"" + rpXMLGetDefaultEncoding() + u"\" standalone=\"no\"?>";
  const std::u16string root(name);
  text += u"<" + root + u">";
  // In a composite, each nested report of the detail band becomes an element named after its data
  // object. The object's own name is the text, by which NamedNestedReport finds the report again
  // when a schema is made.
  if (instance.presentationStyle == PresentationStyle::Composite) {
    if (instance.detail != nullptr) {
      for (const auto& object : instance.detail->objects) {
        if (object->kind == ObjectKind::Report && object->part != nullptr) {
          text += Leaf(object->KindPart<RPReportPart>().dataObject, object->name);
        }
      }
    }
  } else if (instance.groups.empty()) {
    text += u"<" + root + u"_row " + marker + u"=\"detail\">";
    for (const std::u16string& column : ExportedColumns(instance)) {
      text += Leaf(column, column);
    }
    text += u"</" + root + u"_row>";
  } else {
    text += u"<" + root + u"_row>";
    // Items already written at a group level, kept so that the column loop below does not repeat
    // them in the innermost group.
    std::set<std::u16string> written;
    std::u16string closing;
    for (std::size_t level = 0; level < instance.groups.size(); ++level) {
      for (const RPGroupBy& by : instance.groups[level]->by) {
        // A by-item writes an element when its text (a column's name, or the expression) names a column object.
        std::u16string item;
        // The column number is checked at both ends before it is used as an index. With neither a
        // usable column nor an expression, the item stays empty.
        if (by.column > 0 && instance.table != nullptr &&
            by.column < static_cast<int>(instance.table->columns.size())) {
          item = instance.table->columns[by.column].name;
        } else if (by.expression != nullptr) {
          item = TrimBlanks(by.expression->source);
        }
        const RPObjectRecord* object = rpFindObjectByXmlNodeName(&instance, item);
        if (object != nullptr && object->kind == ObjectKind::Column) {
          text += Leaf(item, item);
          written.insert(item);
        }
      }
      const std::u16string element = root + u"_group" + runtime::shNumberText(level + 1);
      // Levels count from 0 but element names from 1: with two groups, level 1 is the innermost
      // and its element ends in _group2.
      const bool innermost = level + 1 == instance.groups.size();
      text += u"<" + element + u" " + marker + u"=\"" + (innermost ? u"detail" : u"group") + u"\">";
      // Put in front, since the element opened last has to close first.
      closing = u"</" + element + u">" + closing;
    }
    for (const std::u16string& column : ExportedColumns(instance)) {
      if (written.count(column) == 0) {
        text += Leaf(column, column);
      }
    }
    text += closing + u"</" + root + u"_row>";
  }
  text += u"</" + root + u">";
  return text;
}

std::int32_t RPXMLRendererBase::Generate() {
  // The name and text chosen here are stored in the arguments, because RunTemplate reads the
  // template from there whether it was selected or built.
  if (!HasText(args_->templateText)) {
    if (!args_->templateName) {
      // The name the definition was loaded by from a library or report file (a compiled one has none), when it
      // can name an element.
      const std::u16string& loaded = args_->instance->loadedEntry;
      args_->templateName = rpXmlIsValidName(loaded) ? loaded : std::u16string(u"data");
    }
    args_->templateText = BuildDefaultTemplate(*args_->templateName);
  }
  return RunTemplate();
}

std::int32_t RPXMLRendererBase::LoadTemplate(RPXML& templateDocument, std::u16string* error) {
  XmlNode* root = nullptr;
  // Blank-only texts are layout of the template, not content.
  const std::int32_t status = templateDocument.LoadAndGetRoot(*args_->templateText, &root, {.dropBlankText = true});
  if (status != kXmlOk && error != nullptr) {
    *error = templateDocument.GetParseErrorText().value_or(std::u16string());
  }
  // A positive status becomes kXmlFail, since later checks such as the one in DescribeNestedReport
  // take only negative values as failures.
  return status == kXmlOk ? kXmlOk : (status < 0 ? status : kXmlFail);
}

std::int32_t RPXMLRenderer::RunTemplate() {
  if (!HasText(args_->templateText)) {
    return kXmlOk;
  }
  RPXML templateDocument;
  std::u16string error;
  if (const std::int32_t status = LoadTemplate(templateDocument, &error); status != kXmlOk) {
    // A failure without a parser text leaves the instance's earlier message in place.
    if (!error.empty()) {
      args_->instance->messageText = error;
    }
    return status;
  }
  std::unique_ptr<RPXMLRPTemplateParser> parser;
  // RepeatsTopLevel in the schema writer tests the same two conditions to decide whether the
  // root's children repeat, so change both together.
  if (!args_->instance->groups.empty() && args_->headGroups != 0) {
    parser = std::make_unique<RPXMLRPGroupTemplateParser>(*args_);
  } else {
    parser = std::make_unique<RPXMLRPTemplateParser>(*args_);
  }
  // The parsers leave the template as it was loaded, so the metadata describes all of it.
  std::int32_t status = parser->Generate(templateDocument);
  // Metadata is added only after the data came out without a failure, and only with saveMetadata
  // at 0.
  if (status >= 0 && args_->metadataType != 0 && args_->saveMetadata == 0) {
    status = parser->GenerateInternalMetadata(templateDocument);
  }
  return status;
}

// The template's own subset wins even when it is present but empty; dtdText is used only if it has
// characters.
std::int32_t RPXMLRenderer::AttachInternalSubset() {
  const RPXMLExportTemplate* current = args_->currentTemplate;
  std::optional<std::u16string> subset;
  if (current != nullptr && current->internalSubset) {
    subset = current->internalSubset;
  } else if (HasText(args_->dtdText)) {
    subset = args_->dtdText;
  }
  if (!subset) {
    return kXmlOk;
  }
  // The document type keeps its internal subset without the brackets, which the serializer writes.
  return args_->Document()->SetInternalSubset(*subset);
}

std::int32_t RPXMLRenderer::WriteToFile(const std::string& path, std::u16string_view encoding) {
  RPXML* document = args_->ownDocument.get();
  if (document == nullptr) {
    return kXmlOk;
  }
  // Done before serializing, because the subset is part of the document that is saved.
  if (const std::int32_t status = AttachInternalSubset(); status < 0) {
    return status;
  }
  // Without an encoding asked for, the file is written in the one its declaration names.
  return document->SaveToFile(path, encoding.empty() ? args_->encoding.value_or(u"") : encoding,
                              args_->includeWhitespace != 0);
}

std::int32_t RPXMLRenderer::WriteToText(std::u16string& text) {
  RPXML* document = args_->ownDocument.get();
  if (document == nullptr) {
    // Cleared so that the caller does not take text from an earlier call for this run's result.
    text.clear();
    return kXmlOk;
  }
  if (const std::int32_t status = AttachInternalSubset(); status < 0) {
    return status;
  }
  return document->SaveToText(args_->includeWhitespace != 0, args_->encoding.value_or(u""), text);
}

std::int32_t RPXMLMetadataRenderer::RunTemplate() {
  if (!HasText(args_->templateText)) {
    return kXmlOk;
  }
  RPXML templateDocument;
  if (const std::int32_t status = LoadTemplate(templateDocument, nullptr); status != kXmlOk) {
    return status;
  }
  RPXMLSchemaRPTemplateParser parser(*args_);
  // CreateDocument prepares the output document, or renames the template root of a nested run, and
  // GenerateMetadata relies on both.
  std::int32_t status = parser.CreateDocument(templateDocument);
  if (status >= 0) {
    status = parser.GenerateMetadata(templateDocument);
  }
  return status;
}

std::int32_t RPXSDRenderer::WriteToFile(const std::string& path, std::u16string_view encoding) {
  RPXML* document = args_->ownDocument.get();
  return document != nullptr ? document->SaveToFile(path, encoding.empty() ? args_->encoding.value_or(u"") : encoding,
                                                    args_->includeWhitespace != 0)
                             : kXmlOk;
}

std::int32_t RPXSDRenderer::WriteToText(std::u16string& text) {
  RPXML* document = args_->ownDocument.get();
  if (document == nullptr) {
    text.clear();
    return kXmlOk;
  }
  return document->SaveToText(args_->includeWhitespace != 0, args_->encoding.value_or(u""), text);
}

// Without a generated DTD, only the declaration comes out.
std::u16string RPDTDRenderer::Text(std::u16string_view encoding) const {
  return u"<?xml version=\"" + args_->version + u"\" encoding=\"" + std::u16string(encoding) + u"\"?>" +
         args_->dtdText.value_or(u"");
}

std::int32_t RPDTDRenderer::WriteToFile(const std::string& path, std::u16string_view encoding) {
  // One value serves both the declaration and the file's encoding, so the two agree.
  const std::u16string chosen = encoding.empty() ? rpXMLGetDefaultEncoding() : std::u16string(encoding);
  return RPXML::WriteTextFile(Text(chosen), path, chosen);
}

std::int32_t RPDTDRenderer::WriteToText(std::u16string& text) {
  text = Text(rpXMLGetDefaultEncoding());
  return kXmlOk;
}

// The row is put back after a failed run too, since the status is returned only at the end.
std::int32_t RPXMLRenderJob::Run() {
  const std::int32_t saved = instance_->evaluationRow;
  instance_->evaluationRow = 0;
  const std::int32_t status = renderer_->Generate();
  instance_->evaluationRow = saved;
  return status;
}

}  // namespace rp
