// The property object of the "import.xml(" clause (the template that maps imported XML to the columns, and the
// import trace) and its clause parser.

#include <array>
#include <memory>

#include "engine/core/clause_parsers.h"
#include "engine/core/settings_object.h"
#include "engine/core/settings_objects.h"
#include "engine/core/template_group.h"

namespace rp {
namespace {

using List = RPXMLImportList;

constexpr std::array<SettingRow<List>, 3> kRows{{
    {u"trace"},
    {u"tracefile"},
    {u"useTemplate"},
}};
constexpr auto kKeywords = rpSettingKeywords(kRows);
enum Code : std::int16_t { kTrace, kTraceFile, kUseTemplate };

class RPXMLImport final : public RPSettingsObject<List> {
 public:
  explicit RPXMLImport(RPInstance& instance) : RPSettingsObject(instance, kRows, kKeywords) {}

  // The trace flag and file belong to the instance: they are answered whether or not the import list exists.
  RPAnswer Describe(RPSyntaxOutput& output, std::u16string_view attribute) override {
    const std::int16_t code = rpKeywordLookup(attribute, kKeywords);
    const RPTemplateLists* lists = Instance().templates.get();
    if (code == kTrace) {
      rpSyntaxWriteYesNo(output, lists != nullptr && lists->importTrace);
      return RPAnswer::Done;
    }
    if (code == kTraceFile) {
      rpSyntaxWriteText(output, lists != nullptr ? std::u16string_view(lists->traceFileName) : u"");
      return RPAnswer::Done;
    }
    return RPSettingsObject::Describe(output, attribute);
  }

  RPAnswer Modify(RPModifyContext& context, std::u16string_view attribute) override {
    const std::int16_t code = rpKeywordLookup(attribute, kKeywords);
    if (code != kTrace && code != kTraceFile) {
      return RPSettingsObject::Modify(context, attribute);
    }
    if (!rpSyntaxSkipEquals(context)) {
      return RPAnswer::Refused;
    }
    if (code == kTrace) {
      bool error = false;
      const bool on = rpSyntaxReadBoolWord(context, error);
      if (error) {
        return RPAnswer::Refused;
      }
      rpTemplateListsOf(Instance()).importTrace = on;
      return RPAnswer::Done;
    }
    // A trace file name needs a quoted text; anything else is refused and keeps the old name.
    auto name = rpSyntaxModifyReadString(context);
    if (!name) {
      return RPAnswer::Refused;
    }
    rpTemplateListsOf(Instance()).traceFileName = std::move(*name);
    return RPAnswer::Done;
  }

  void WriteSyntax(RPSyntaxOutput& output) override {
    const List* list = RecordOf();
    if (list == nullptr) {
      return;
    }
    const RPTemplateLists& lists = *Instance().templates;
    output.AppendAscii("import.xml(");
    rpSyntaxWriteQuoted(output, list->useTemplate.value, u"useTemplate");
    if (lists.importTrace) {
      output.AppendAscii(" trace=yes");
    }
    if (!lists.traceFileName.empty()) {
      output.Append(u' ');
      rpWriteSettingText(output, u"tracefile", lists.traceFileName);
    }
    output.AppendAscii(")\r\n");
  }

 protected:
  List* RecordIn(RPInstance& instance) const override {
    return instance.templates ? instance.templates->importList.get() : nullptr;
  }

  RPAnswer DescribeOwn(RPSyntaxOutput& output, const List& list, std::int16_t /*code*/) override {
    rpDescribeSettingValue(output, list.useTemplate.value);
    return RPAnswer::Done;
  }

  RPAnswer ModifyOwn(RPModifyContext& context, List& list, std::int16_t /*code*/) override {
    return rpModifyUseTemplate(context, list) ? RPAnswer::Done : RPAnswer::Refused;
  }
};

}  // namespace

RPSettingsEntry rpNewXMLImportObject(RPInstance& instance) {
  return {u"import.xml", std::make_unique<RPXMLImport>(instance), kKeywords};
}

// The import list takes the templates that the XML export list holds at this point of the definition; a clause
// before any export clause leaves it without templates.
int rpParseImportXmlClause(RPCompileContext& context) {
  RPTemplateLists& lists = rpTemplateListsOf(*context.instance);
  if (!lists.importList) {
    lists.importList = rpCreateImportDataList();
  }
  bool trace = false;
  std::optional<std::u16string> traceFile;
  AttrRef useTemplate;
  while (auto word = rpReadSettingWord(context, kKeywords)) {
    if (word->code < 0 || !rpSyntaxExpectEquals(context)) {
      return 1;
    }
    bool error = false;
    switch (word->code) {
      case kTrace:
        trace = rpSyntaxReadBool(context, error);
        break;
      case kTraceFile:
        traceFile = rpSyntaxReadString(context);
        error = !traceFile;
        break;
      default:
        useTemplate = rpReadSettingValue(context, attr_kind::kString);
        error = !useTemplate;
        break;
    }
    if (error) {
      return 1;
    }
  }
  RPXMLImportList& list = *lists.importList;
  list.useTemplate.Set(std::move(useTemplate));
  const RPXMLExportList* exports =
      lists.exportChain ? lists.exportChain->FindAs<RPXMLExportList>(TemplateListKind::XMLExport) : nullptr;
  if (exports != nullptr && !exports->templates.empty()) {
    list.templates = exports->templates;
  }
  lists.importTrace = trace;
  if (traceFile) {
    lists.traceFileName = std::move(*traceFile);
  }
  return 0;
}

}  // namespace rp
