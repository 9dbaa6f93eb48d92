/*
 * Parses a whole XML source up front and serves it as rows of text items. Open builds the complete
 * row list, either through an import template that maps element paths and attributes to columns,
 * or by taking each child element of the root as a row. NextRow, NextColumn and NextField then
 * only move row_ and item_ through that list. In template mode the items carry their own column
 * numbers; otherwise column handling is left to the base class. Failures go through ReportError to
 * a message box, the trace file or both.
 */
#include <cstdlib>

#include "engine/core/instance.h"
#include "engine/core/template_lists.h"
#include "engine/data/table_record.h"
#include "engine/expr/attr_eval.h"
#include "engine/files/import/import_readers.h"
#include "platform/window/clipboard.h"
#include "platform/window/message_box.h"
#include "runtime/files/text_encoding.h"
#include "runtime/text/case_mapping.h"
#include "runtime/text/text_basics.h"
#include "runtime/xml/xml_document.h"

namespace rp {
namespace {

using runtime::XmlNode;
using runtime::XmlNodeType;

constexpr std::u16string_view kBandAttribute = u"__kfband";

// Messages of the XML import.
constexpr std::u16string_view kCaption = u"XML Import Error";
constexpr std::u16string_view kCaptionParse = u"XML Parse Error";
constexpr std::u16string_view kDataUnreadable = u"The XML data cannot be parsed.";
constexpr std::u16string_view kTemplateUnusable = u"The XML import template cannot be used.";
constexpr std::u16string_view kTemplateUnreadable = u"The XML import template cannot be parsed.";
constexpr std::u16string_view kBadRange = u"The import range, the destination column or the source is not valid.";
constexpr std::u16string_view kNoMatch = u"No entry of the XML import template names a column of the Recordpane.";

// Strips only space, tab, carriage return and line feed; other Unicode blanks stay.
std::u16string Trimmed(std::u16string_view text) {
  while (!text.empty() &&
         (text.front() == u' ' || text.front() == u'\t' || text.front() == u'\r' || text.front() == u'\n')) {
    text.remove_prefix(1);
  }
  while (!text.empty() &&
         (text.back() == u' ' || text.back() == u'\t' || text.back() == u'\r' || text.back() == u'\n')) {
    text.remove_suffix(1);
  }
  return std::u16string(text);
}

// One entry of a template: where below the row element a value stands (the element path and, for an attribute,
// its name) and the column it feeds.
struct MappingEntry {
  std::vector<std::u16string> path;
  std::optional<std::u16string> attribute;
  std::u16string columnName;
  std::int16_t column = 0;  // resolved: 1 or more a column, -1 the band element, -2 a column already held
};

// An empty path yields the row element itself, which is how the row's own attributes and text are
// reached. A missing step yields null.
const XmlNode* FindPath(const XmlNode& row, const std::vector<std::u16string>& path) {
  const XmlNode* node = &row;
  for (const std::u16string& name : path) {
    node = node->ChildElement(name);
    if (node == nullptr) {
      return nullptr;
    }
  }
  return node;
}

// The template's row element: the element whose __kfband attribute is "detail".
const XmlNode* DetailElement(const XmlNode& node) {
  if (node.Type() == XmlNodeType::Element) {
    if (const runtime::XmlAttribute* band = node.Attribute(kBandAttribute);
        band != nullptr && band->Value() == u"detail") {
      return &node;
    }
  }
  for (const auto& child : node.Children()) {
    if (const XmlNode* found = DetailElement(*child)) {
      return found;
    }
  }
  return nullptr;
}

// Walks the template below the band element. `path` is one shared vector, pushed before and popped
// after each descent, so every entry must take its own copy. Attributes come before child
// elements, and this order matters: Open lets the earliest entry keep a column, and items are
// later delivered in the same order.
void CollectEntries(const XmlNode& element, std::vector<std::u16string>& path, std::vector<MappingEntry>& entries) {
  for (const auto& attribute : element.Attributes()) {
    MappingEntry entry;
    entry.path = path;
    entry.attribute = attribute.Name();
    entry.columnName = Trimmed(attribute.Value());
    // The band marker is no data: -1 keeps Open from looking up a column called "detail".
    if (attribute.Name() == kBandAttribute) {
      entry.column = -1;
    }
    entries.push_back(std::move(entry));
  }
  bool hasElements = false;
  for (const auto& child : element.Children()) {
    if (child->Type() == XmlNodeType::Element) {
      hasElements = true;
      path.push_back(child->Name());
      CollectEntries(*child, path, entries);
      path.pop_back();
    }
  }
  // Only an element without child elements names a column by its text. In
  // <row><id>cust_id</id></row> the entry has path {id} and column name "cust_id"; text standing
  // beside <id> is ignored.
  if (!hasElements) {
    const std::u16string text = Trimmed(element.TextContent());
    if (!text.empty()) {
      entries.push_back({path, std::nullopt, text, 0});
    }
  }
}

// A matching element is not searched further, so an element of the same name nested inside a row
// does not become a second row.
void CollectRows(const XmlNode& node, std::u16string_view name, std::vector<const XmlNode*>& rows) {
  for (const auto& child : node.Children()) {
    if (child->Type() != XmlNodeType::Element) {
      continue;
    }
    if (child->Name() == name) {
      rows.push_back(child.get());
    } else {
      CollectRows(*child, name, rows);
    }
  }
}

}  // namespace

// The header only declares this type. The destructor is defined in this file, after it, because
// destroying the unique_ptr needs the complete type.
struct RPImportDataXML::Rows {
  std::vector<std::vector<Item>> rows;
};

RPImportDataXML::RPImportDataXML(RPInstance* instance, const RPImportSpec& request) : RPImportData(instance, request) {
  format_ = import_flag::kXml;
}

RPImportDataXML::~RPImportDataXML() {
  Close();
}

// The environment is read on every call. Only the exact value "1" selects regional numbers; an
// unset variable or other text means neutral ones.
RPImportData::NumberMode RPImportDataXML::Numbers() const {
  const char* regional = std::getenv("KF_XML_IMPORT_REGIONAL");
  return regional != nullptr && std::string(regional) == "1" ? NumberMode::Regional : NumberMode::Neutral;
}

void RPImportDataXML::Trace(std::u16string_view line) {
  if (trace_ != nullptr) {
    *trace_ << runtime::Utf16ToUtf8(line) << "\n";
  }
}

void RPImportDataXML::ReportError(std::u16string_view message, const std::optional<std::u16string>& detail) {
  // With messages off, an open trace file still receives the error.
  if (!messagesOn_ && trace_ == nullptr) {
    return;
  }
  std::u16string text(message);
  text += u"\r\n\r\n";
  if (detail) {
    text += *detail;
  }
  // The presence of a detail, even an empty one, selects the parse caption.
  const std::u16string_view caption = detail ? kCaptionParse : kCaption;
  if (messagesOn_) {
    platform::MessageBox(platform::Hwnd{}, text, caption, platform::MB_TASKMODAL | platform::MB_ICONHAND);
  }
  Trace(caption);
  Trace(text);
}

int RPImportDataXML::Open() {
  if (startRow_ > endRow_) {
    return import_code::kBadRequest;
  }
  rows_ = std::make_unique<Rows>();
  RPTemplateLists* lists = instance_ != nullptr ? instance_->templates.get() : nullptr;
  if (lists != nullptr && lists->importTrace && !lists->traceFileName.empty()) {
    trace_ = std::make_unique<std::ofstream>(runtime::Utf16ToUtf8(lists->traceFileName), std::ios::app);
    // A trace file that cannot be opened only turns tracing off; the import goes on.
    if (!*trace_) {
      trace_.reset();
    }
  }
  Trace(u"XML import starts.");

  // The template: the import list's current template, by its name or the value of its expression.
  const RPXMLExportTemplate* importTemplate = nullptr;
  if (instance_ != nullptr && lists != nullptr && lists->importList != nullptr) {
    RPXMLImportList& list = *lists->importList;
    std::u16string name;
    // An expression with a value takes precedence over a fixed name. If the result is empty, the
    // import runs without a template.
    if (list.useTemplate.expression && list.useTemplate.value) {
      name = std::u16string(rpEvalStrAttr(*instance_, list.useTemplate.value.get()).View());
    } else if (list.useTemplate.name) {
      name = *list.useTemplate.name;
    }
    if (!name.empty()) {
      Trace(u"Template: " + name);
      importTemplate = list.FindByName(name);
      if (importTemplate == nullptr || !importTemplate->xml) {
        ReportError(kTemplateUnusable, std::nullopt);
        return import_code::kTemplateFailure;
      }
    }
  }

  // The data, with every text as it stands: a value of blanks only is a value (the loops below pass over the
  // white space between elements).
  const runtime::XmlParseOptions dataOptions{false};
  // The parsed document lives only until Open returns, so the items below hold their own copies of
  // the texts and no node pointers.
  runtime::XmlDocument document;
  runtime::XmlParseError error;
  bool parsed = false;
  if (sourceKind_ == SourceKind::Clipboard) {
    std::optional<std::u16string> text = platform::GetClipboardText();
    if (!text) {
      return import_code::kNoSource;
    }
    parsed = document.Parse(*text, dataOptions, &error);
  } else if (sourceKind_ == SourceKind::Text) {
    parsed = document.Parse(source_, dataOptions, &error);
  } else if (sourceKind_ == SourceKind::File) {
    parsed = document.ParseFile(runtime::Utf16ToUtf8(source_), dataOptions, &error);
  } else {
    ReportError(kBadRange, std::nullopt);
    return import_code::kBadRequest;
  }
  if (!parsed) {
    ReportError(kDataUnreadable, error.reason + u"\r\n" + error.source + u", " + u"line " +
                                     runtime::shNumberText(error.line) + u", position " +
                                     runtime::shNumberText(error.column));
    return import_code::kXmlFailure;
  }
  const XmlNode* root = document.DocumentElement();

  if (importTemplate != nullptr) {
    templateMode_ = true;
    runtime::XmlDocument templateDocument;
    runtime::XmlParseError templateError;
    if (!templateDocument.Parse(*importTemplate->xml, {true}, &templateError)) {
      ReportError(kTemplateUnreadable, templateError.reason);
      return import_code::kTemplateFailure;
    }
    // A template sets the column range itself, overriding the requested one. The destination
    // column still counts, as the lowest column an entry may feed.
    startColumn_ = 1;
    endColumn_ = columnCount_;
    if (destinationColumn_ > columnCount_) {
      ReportError(kBadRange, std::nullopt);
      return import_code::kBadRequest;
    }
    // Without a band element the entry list stays empty, and the import ends below with the
    // no-match message.
    const XmlNode* detail = DetailElement(templateDocument.Root());
    std::vector<MappingEntry> entries;
    if (detail != nullptr) {
      std::vector<std::u16string> path;
      CollectEntries(*detail, path, entries);
    }
    // Each entry's column: an importable column of that name; a column that an earlier entry holds is dropped.
    Trace(u"Mapping the template to columns.");
    std::vector<MappingEntry> kept;
    const RPTableRecord* table = instance_->table.get();
    for (MappingEntry& entry : entries) {
      if (entry.column != -1 && table != nullptr && !entry.columnName.empty()) {
        // Column 0 is never matched. Only the template's name is lower-cased, so a column name
        // must already be stored in lower case to be found.
        for (int c = 1; c < table->ColumnCount(); ++c) {
          if (rpIsImportableColumn(*instance_, c) &&
              runtime::shLowerText(entry.columnName) == table->columns[static_cast<std::size_t>(c)].name) {
            entry.column = static_cast<std::int16_t>(c);
            // If entries name "id", "name" and "ID", the third finds the column held by the first,
            // gets -2 and is dropped below.
            for (const MappingEntry& other : kept) {
              if (other.column == c) {
                entry.column = -2;
              }
            }
            break;
          }
        }
      }
      // Unresolved entries (0), the band marker (-1) and duplicates (-2) all fail the first test.
      // With destination column 3, an entry for column 2 fails the second.
      if (entry.column >= 1 && entry.column >= destinationColumn_) {
        Trace(u"Column " + runtime::shNumberText(entry.column) + u" " + entry.columnName);
        kept.push_back(std::move(entry));
      } else {
        Trace(u"Dropped: " + entry.columnName);
      }
    }
    if (kept.empty()) {
      ReportError(kNoMatch, std::nullopt);
      return import_code::kTemplateFailure;
    }
    std::vector<const XmlNode*> rows;
    if (root != nullptr && detail != nullptr) {
      // When the root itself bears the row element's name, it is the only row and nothing below it
      // is searched.
      if (root->Name() == detail->Name()) {
        rows.push_back(root);
      } else {
        CollectRows(*root, detail->Name(), rows);
      }
    }
    for (const XmlNode* row : rows) {
      std::vector<Item> items;
      for (const MappingEntry& entry : kept) {
        const XmlNode* node = FindPath(*row, entry.path);
        if (node == nullptr) {
          continue;  // the column keeps its initial value
        }
        std::u16string text;
        if (entry.attribute) {
          const runtime::XmlAttribute* attribute = node->Attribute(*entry.attribute);
          if (attribute == nullptr) {
            continue;
          }
          text = attribute->Value();
        } else {
          text = node->TextContent();
        }
        // items.empty() is read before the push, so rowStart marks the first value actually
        // present. If the first entry's element is missing, the next one found starts the row.
        items.push_back({entry.column, std::move(text), items.empty()});
      }
      // A row without any matching value is kept as an empty list, so it still counts towards the
      // start row.
      rows_->rows.push_back(std::move(items));
    }
  } else {
    Trace(u"No template: each element below the root is a row, its elements are the values in order.");
    if (endColumn_ < 1 || startColumn_ > endColumn_ || destinationColumn_ > columnCount_) {
      ReportError(kBadRange, std::nullopt);
      return import_code::kBadRequest;
    }
    if (root != nullptr) {
      for (const auto& rowNode : root->Children()) {
        if (rowNode->Type() != XmlNodeType::Element) {
          continue;
        }
        std::vector<Item> items;
        for (const auto& value : rowNode->Children()) {
          if (value->Type() == XmlNodeType::Element) {
            // Column 0 is a mere placeholder: without a template NextColumn asks the base class
            // and does not look at the item's column or rowStart.
            items.push_back({0, value->TextContent(), items.empty()});
          }
        }
        rows_->rows.push_back(std::move(items));
      }
    }
  }
  // A document without rows, or with fewer than the start row asks for, makes Open answer with the
  // end-of-rows code.
  return SkipToStartRow();
}

void RPImportDataXML::Close() {
  rows_.reset();
  trace_.reset();
}

// Only looks at the current item; NextField is what advances. In template mode a caller therefore
// asks for the column first and takes its text next. Column -1 with code 0 means the row has no
// more items, and the new-row code comes with the row's first item.
int RPImportDataXML::NextColumn(std::int16_t& column) {
  if (!templateMode_) {
    return RPImportData::NextColumn(column);
  }
  if (rows_ == nullptr || row_ >= rows_->rows.size() || item_ >= rows_->rows[row_].size()) {
    column = -1;
    return 0;
  }
  const Item& item = rows_->rows[row_][item_];
  column = item.column;
  return item.rowStart ? import_code::kNewRow : 0;
}

int RPImportDataXML::NextRow() {
  if (rows_ == nullptr) {
    return import_code::kEndOfRows;
  }
  // The first call must stay on row 0, so the index moves only from the second call on.
  if (started_) {
    ++row_;
  }
  started_ = true;
  item_ = 0;
  return row_ < rows_->rows.size() ? 0 : import_code::kEndOfRows;
}

int RPImportDataXML::NextField(std::optional<std::u16string>* text) {
  if (rows_ == nullptr || row_ >= rows_->rows.size() || item_ >= rows_->rows[row_].size()) {
    return import_code::kEndOfRow;
  }
  // A null target skips the value but still advances to the next item.
  if (text != nullptr) {
    *text = rows_->rows[row_][item_].text.value_or(u"");
  }
  ++item_;
  return 0;
}

int RPImportDataXML::SkipToStartColumn() {
  // Template items name their own columns, so there are no leading values to pass over.
  return templateMode_ ? 0 : RPImportData::SkipToStartColumn();
}

// With start row 3, NextRow runs three times and leaves row_ at 2, the third row.
int RPImportDataXML::SkipToStartRow() {
  int code = NextRow();
  for (std::int32_t row = 1; row < startRow_ && code == 0; ++row) {
    code = NextRow();
  }
  return code;
}

}  // namespace rp
