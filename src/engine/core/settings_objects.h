#pragma once
// The eleven property objects of the export, import and web-generation clauses, held by the presentation object
// (RPSettingsObjects): it hands each describe and modify path to the object of its prefix, lists their attribute
// names, writes their clauses in the definition's order, and makes the records that are missing. Each property
// object is defined in a source of its own beside this one.

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/keyword_table.h"
#include "engine/core/object.h"

namespace rp {

struct RPInstance;

// One property object with the prefix of its paths ("htmlgen", "export.xml") and its keyword table.
struct RPSettingsEntry {
  std::u16string_view prefix;
  std::unique_ptr<RPObject> object;
  std::span<const RPKeywordEntry> keywords;
};

RPSettingsEntry rpNewHTMLTableObject(RPInstance& instance);
RPSettingsEntry rpNewHTMLGenObject(RPInstance& instance);
RPSettingsEntry rpNewXHTMLGenObject(RPInstance& instance);
RPSettingsEntry rpNewCSSGenObject(RPInstance& instance);
RPSettingsEntry rpNewXMLGenObject(RPInstance& instance);
RPSettingsEntry rpNewXSLTGenObject(RPInstance& instance);
RPSettingsEntry rpNewJSGenObject(RPInstance& instance);
RPSettingsEntry rpNewXMLExportObject(RPInstance& instance);
RPSettingsEntry rpNewXMLImportObject(RPInstance& instance);
RPSettingsEntry rpNewPDFExportObject(RPInstance& instance);
RPSettingsEntry rpNewXHTMLExportObject(RPInstance& instance);

class RPSettingsObjects {
 public:
  explicit RPSettingsObjects(RPInstance& instance);

  // The object whose paths begin with `prefix` (lower case), or null.
  RPObject* Find(std::u16string_view prefix) const;
  // The clauses of the records that exist: HTML table, HTML generation, XHTML, CSS, XML, XSLT and script
  // generation, XML export, XML import, PDF export, XHTML export.
  void WriteSyntax(RPSyntaxOutput& output) const;
  // The listed attribute names of every object, each behind a TAB and its prefix: HTML table, HTML generation,
  // XML export, XML import, XHTML export, PDF export, CSS, script, XHTML, XML and XSLT generation.
  void DescribeAttributeNames(RPSyntaxOutput& output) const;
  // Makes every record that the instance lacks: the generation records (the HTML and XHTML generation records
  // with a zeroed run-time record), the export-data chain when the instance has none, and the import list. An
  // instance read from a compiled form holds the records that form stored; this makes the others.
  void MakeMissingRecords();

 private:
  RPInstance& instance_;
  std::vector<RPSettingsEntry> entries_;  // in writing order
};

}  // namespace rp
