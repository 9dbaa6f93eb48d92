#pragma once
// The export and import template lists of an instance: the export-data chain (the XML export list, the PDF
// settings and the XHTML export list, found by kind) and the XML import list beside it. The "export.xml(",
// "export.pdf(", "export.xhtml(" and "import.xml(" clauses fill them; the XML, XHTML and PDF exports and the XML
// import read them.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/expr/expr_node.h"

namespace rp {

// A text of a template or of a split value: absent, or a text (which may be empty).
using RPStringRef = std::optional<std::u16string>;

// The kinds of the template lists. The import list has kind 0 too, in a chain of its own.
enum class TemplateListKind : std::int32_t { XMLExport = 0, PDF = 1, XHTMLExport = 2 };

// The leading whole number of `text`, read as the classic wide-text conversion does: blanks, an optional sign,
// digits; 0 when no digit follows. A value beyond 32 bits is held at the nearest limit.
std::int32_t rpLeadingInteger(std::u16string_view text);

// The current-template entry of a list: the "useTemplate" value, split at its first TAB into the template name
// and the expression behind it. Both parts are absent when there is no value.
struct RPTemplateEntry {
  AttrRef value;
  RPStringRef name;
  RPStringRef expression;

  void Set(AttrRef newValue);
};

// A value whose text leads with a number ("headGroups", "includewhitespace", "distill.customPostScript",
// "xslfop.print"): the number is the leading integer of the text before the first TAB and the text is what
// follows the TAB (absent without one). Without a value, or with a value without text, the number is the entry's
// own default and the text is absent.
struct RPNumberedEntry {
  explicit RPNumberedEntry(std::int32_t absentNumber) : number(absentNumber), absentNumber_(absentNumber) {}

  AttrRef value;
  std::int32_t number;
  RPStringRef text;

  void Set(AttrRef newValue);

 private:
  std::int32_t absentNumber_;
};

struct RPXMLExportTemplate {
  RPStringRef name, comment, xml, encoding, publicId, systemId, internalSubset, options;
};
struct RPXHTMLExportTemplate {
  RPStringRef name, comment, xhtml;
};

class RPDataTemplateList {
 public:
  explicit RPDataTemplateList(TemplateListKind kind) : kind_(kind) {}
  RPDataTemplateList(const RPDataTemplateList&) = delete;
  RPDataTemplateList& operator=(const RPDataTemplateList&) = delete;
  virtual ~RPDataTemplateList() = default;

  TemplateListKind Kind() const { return kind_; }

  // Whether `value` may become the current template: a value without text, a text that holds a TAB (a name with
  // an expression) or the name of one of the list's templates. A plain name is refused when no template bears it,
  // and always when the list holds no template.
  virtual bool IsValidTemplateReference(const RPAttrValue* value) const;

  RPTemplateEntry useTemplate;

 protected:
  virtual bool HasTemplateNamed(std::u16string_view name) const = 0;

 private:
  TemplateListKind kind_;
};

// A list that owns its templates, in chain order.
template <class Template>
class RPTemplateList : public RPDataTemplateList {
 public:
  using RPDataTemplateList::RPDataTemplateList;

  // The first template, from the front, whose name equals `name`; null when none.
  const Template* FindByName(std::u16string_view name) const {
    for (const Template& entry : templates) {
      if (entry.name && *entry.name == name) {
        return &entry;
      }
    }
    return nullptr;
  }

  std::vector<Template> templates;

 protected:
  bool HasTemplateNamed(std::u16string_view name) const override { return FindByName(name) != nullptr; }
};

// Metadata that goes with an XML export.
enum class XMLMetadataType : std::int32_t { None = 0, Schema = 1, DTD = 2 };
enum class XMLSaveMetadata : std::int32_t { Internal = 0, External = 1 };

// The options of an XML export, beside its templates.
struct RPXMLExportOptions {
  RPNumberedEntry headGroups{1};
  RPNumberedEntry includeWhitespace{0};
  std::int32_t metadataType = 0;  // XMLMetadataType
  std::int32_t saveMetadata = 0;  // XMLSaveMetadata
};

class RPXMLExportList : public RPTemplateList<RPXMLExportTemplate>, public RPXMLExportOptions {
 public:
  RPXMLExportList() : RPTemplateList(TemplateListKind::XMLExport) {}
};

class RPXHTMLExportList : public RPTemplateList<RPXHTMLExportTemplate> {
 public:
  RPXHTMLExportList() : RPTemplateList(TemplateListKind::XHTMLExport) {}
};

// The XML import list. Its templates are the XML export templates that the export list held when the import
// clause was compiled; the import reader chooses among them by name.
class RPXMLImportList : public RPTemplateList<RPXMLExportTemplate> {
 public:
  RPXMLImportList() : RPTemplateList(TemplateListKind::XMLExport) {}
};

// PDF export methods.
enum class PDFMethod : std::int32_t { Distill = 0, XSLFOP = 1 };

// What the PDF routes read: the method and the two values whose leading numbers choose what they do.
struct RPPDFOptions {
  std::int32_t method = 0;  // PDFMethod
  RPNumberedEntry customPostScript{0};
  RPNumberedEntry xslfopPrint{0};
};

// The PDF settings, a list of the export-data chain that holds no templates.
class RPPDFSettings : public RPDataTemplateList, public RPPDFOptions {
 public:
  RPPDFSettings() : RPDataTemplateList(TemplateListKind::PDF) {}

  bool IsValidTemplateReference(const RPAttrValue* /*value*/) const override { return true; }

 protected:
  bool HasTemplateNamed(std::u16string_view /*name*/) const override { return false; }
};

// The export-data chain of an instance, in the order its lists were made.
class RPExportDataChain {
 public:
  // The first list of `kind`, or null.
  RPDataTemplateList* Find(TemplateListKind kind) const;
  template <class List>
  List* FindAs(TemplateListKind kind) const {
    return dynamic_cast<List*>(Find(kind));
  }
  // Appends `list` at the tail and answers it.
  template <class List>
  List& Append(std::unique_ptr<List> list) {
    List& appended = *list;
    lists_.push_back(std::move(list));
    return appended;
  }
  // The list of `kind`, made and appended when the chain holds none.
  template <class List>
  List& Ensure(TemplateListKind kind) {
    if (List* found = FindAs<List>(kind)) {
      return *found;
    }
    return Append(std::make_unique<List>());
  }
  const std::vector<std::unique_ptr<RPDataTemplateList>>& Lists() const { return lists_; }

 private:
  std::vector<std::unique_ptr<RPDataTemplateList>> lists_;
};

// A chain as the engine makes it for an instance: the XML export list, the PDF settings and the XHTML export list,
// in that order. A host makes lists of its own through the exported factories of recordpane/templates.h.
std::shared_ptr<RPExportDataChain> rpCreateExportDataList();
std::shared_ptr<RPXMLImportList> rpCreateImportDataList();

// The export and import settings of an instance.
struct RPTemplateLists {
  std::shared_ptr<RPExportDataChain> exportChain;  // null until an export clause or the presentation made it
  std::shared_ptr<RPXMLImportList> importList;     // null until the import clause or the presentation made it
  bool importTrace = false;                        // the XML import is traced into the trace file
  std::u16string traceFileName;                    // empty: none
};

}  // namespace rp
