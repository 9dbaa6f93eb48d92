/*
 * Builds the property objects of one instance and routes requests to them, and creates the
 * settings records they work on. The constructor fills the entry list once; lookup, writing and
 * listing then only walk it. The objects and the records have separate lifetimes: building the
 * objects makes no record here, and the records hang off the instance, created on demand by the
 * accessor functions or in bulk by MakeMissingRecords.
 */
#include "engine/core/settings_objects.h"

#include "engine/core/generator_records.h"
#include "engine/core/instance.h"
#include "engine/core/settings_object.h"
#include "engine/core/template_lists.h"

namespace rp {

// The instance keeps ownership, so the reference is good only while it holds this same record. A
// second call returns the record made by the first.
RPGeneratorSettings& rpGeneratorSettingsOf(RPInstance& instance) {
  if (!instance.generators) {
    instance.generators = std::make_unique<RPGeneratorSettings>();
  }
  return *instance.generators;
}

RPTemplateLists& rpTemplateListsOf(RPInstance& instance) {
  if (!instance.templates) {
    instance.templates = std::make_unique<RPTemplateLists>();
  }
  return *instance.templates;
}

// Goes through rpTemplateListsOf, so asking for the chain also creates the template lists when the
// instance has none.
RPExportDataChain& rpExportChainOf(RPInstance& instance) {
  RPTemplateLists& lists = rpTemplateListsOf(instance);
  if (!lists.exportChain) {
    lists.exportChain = std::make_shared<RPExportDataChain>();
  }
  return *lists.exportChain;
}

RPSettingsObjects::RPSettingsObjects(RPInstance& instance) : instance_(instance) {
  using Factory = RPSettingsEntry (*)(RPInstance&);
  // The order here becomes the order of entries_, and WriteSyntax follows it. Moving a factory
  // therefore moves its clause in the written definition.
  static constexpr Factory kWritingOrder[] = {
      rpNewHTMLTableObject, rpNewHTMLGenObject,   rpNewXHTMLGenObject,    rpNewCSSGenObject,
      rpNewXMLGenObject,    rpNewXSLTGenObject,   rpNewJSGenObject,       rpNewXMLExportObject,
      rpNewXMLImportObject, rpNewPDFExportObject, rpNewXHTMLExportObject,
  };
  for (Factory make : kWritingOrder) {
    entries_.push_back(make(instance));
  }
}

RPObject* RPSettingsObjects::Find(std::u16string_view prefix) const {
  for (const RPSettingsEntry& entry : entries_) {
    // The comparison is exact, so "htmlgen" is found and "HTMLGEN" is not. The returned object
    // stays owned by entries_.
    if (entry.prefix == prefix) {
      return entry.object.get();
    }
  }
  return nullptr;
}

void RPSettingsObjects::WriteSyntax(RPSyntaxOutput& output) const {
  for (const RPSettingsEntry& entry : entries_) {
    entry.object->WriteSyntax(output);
  }
}

void RPSettingsObjects::DescribeAttributeNames(RPSyntaxOutput& output) const {
  // The listing order differs from the writing order, so each prefix is searched for in entries_
  // instead of walking the entries directly. A prefix that matches no entry is passed over, so a
  // new object needs a line here to be listed.
  static constexpr std::u16string_view kListingOrder[] = {
      u"htmltable", u"htmlgen", u"export.xml", u"import.xml", u"export.xhtml", u"export.pdf",
      u"cssgen",    u"jsgen",   u"xhtmlgen",   u"xmlgen",     u"xsltgen",
  };
  for (std::u16string_view prefix : kListingOrder) {
    for (const RPSettingsEntry& entry : entries_) {
      if (entry.prefix == prefix) {
        // Passing false starts no new answer, so these names continue the current one, each behind
        // its own TAB.
        rpDescribeAttributeNames(output, entry.keywords, false, std::u16string(prefix) + u".");
      }
    }
  }
}

// Each pointer is tested on its own, so records that already exist keep their settings and a
// repeated call changes nothing.
void RPSettingsObjects::MakeMissingRecords() {
  RPGeneratorSettings& generators = rpGeneratorSettingsOf(instance_);
  if (!generators.htmlTable) {
    generators.htmlTable = std::make_unique<RPHTMLTableSettings>();
  }
  if (!generators.htmlGen) {
    generators.htmlGen = std::make_unique<RPHTMLGenSettings>();
    generators.htmlGen->runtime = std::make_unique<RPHTMLGenRuntime>();
  }
  if (!generators.xhtmlGen) {
    generators.xhtmlGen = std::make_unique<RPXHTMLGenSettings>();
    generators.xhtmlGen->runtime = std::make_unique<RPHTMLGenRuntime>();
  }
  if (!generators.cssGen) {
    generators.cssGen = std::make_unique<RPCSSGenSettings>();
  }
  if (!generators.xmlGen) {
    generators.xmlGen = std::make_unique<RPXMLGenSettings>();
  }
  if (!generators.xsltGen) {
    generators.xsltGen = std::make_unique<RPXSLTGenSettings>();
  }
  if (!generators.jsGen) {
    generators.jsGen = std::make_unique<RPJSGenSettings>();
  }
  RPTemplateLists& lists = rpTemplateListsOf(instance_);
  if (!lists.exportChain) {
    lists.exportChain = rpCreateExportDataList();
  }
  if (!lists.importList) {
    lists.importList = rpCreateImportDataList();
  }
}

}  // namespace rp
