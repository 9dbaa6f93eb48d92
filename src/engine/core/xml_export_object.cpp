// The property object of the "export.xml(" clause (how the data is exported as XML, with its templates) and its
// clause parser.

#include <array>
#include <memory>

#include "engine/core/clause_parsers.h"
#include "engine/core/settings_object.h"
#include "engine/core/settings_objects.h"
#include "engine/core/template_group.h"

namespace rp {
namespace {

using List = RPXMLExportList;

// Writing order. Every row is the object's own: the values are split entries of the list.
constexpr std::array<SettingRow<List>, 7> kRows{{
    {u"useTemplate"},
    {u"headGroups"},
    {u"includewhitespace"},
    {u"metadatatype"},
    {u"savemetadata"},
    {u"template"},
    {u"templatecount", nullptr, attr_kind::kString, attr_kind::kString, true, false},
}};
constexpr auto kKeywords = rpSettingKeywords(kRows);
// These values are the positions of the rows in kRows, starting at 0. A row added or moved there
// needs the same change here, or the switches below act on the wrong setting.
enum Code : std::int16_t {
  kUseTemplate,
  kHeadGroups,
  kIncludeWhitespace,
  kMetadataType,
  kSaveMetadata,
  kTemplate,
  kTemplateCount
};

using T = RPXMLExportTemplate;
// The same table drives writing, describing and parsing of a template, so the three agree on the
// field names and on the members behind them.
constexpr std::array<TemplateTextRow<T>, 8> kTemplateRows{{
    {u"comment", &T::comment},
    {u"encoding", &T::encoding},
    {u"internalsubset", &T::internalSubset},
    {u"name", &T::name},
    {u"publicid", &T::publicId},
    {u"systemid", &T::systemId},
    {u"xml", &T::xml, false},
    {u"options", &T::options},
}};
constexpr auto kTemplateKeywords = rpTemplateKeywords(kTemplateRows);

// A name stands for a stored number by its position alone, since no numbers are passed along with
// the array. Reordering the names would change the meaning of numbers already saved in
// definitions.
constexpr std::u16string_view kMetadataTypeNames[] = {u"XMLNone!", u"XMLSchema!", u"XMLDTD!"};
constexpr std::u16string_view kSaveMetadataNames[] = {u"MetaDataInternal!", u"MetaDataExternal!"};

class RPXMLExport final : public RPSettingsObject<List> {
 public:
  explicit RPXMLExport(RPInstance& instance) : RPSettingsObject(instance, kRows, kKeywords) {}

  // Writes nothing when the instance has no XML export list. The settings come first and the
  // templates last, and the parser accepts the words in whatever order they come.
  void WriteSyntax(RPSyntaxOutput& output) override {
    const List* list = RecordOf();
    if (list == nullptr) {
      return;
    }
    output.AppendAscii("export.xml(");
    rpSyntaxWriteQuoted(output, list->useTemplate.value, u"useTemplate");
    rpSyntaxWriteQuoted(output, list->headGroups.value, u"headGroups");
    rpSyntaxWriteQuoted(output, list->includeWhitespace.value, u"includewhitespace");
    // Both enumerations are written as bare numbers, even when 0, because the parser reads them
    // back with rpSyntaxReadLong and not by name. A metadataType of 1 with a saveMetadata of 0
    // gives "metadatatype=1 savemetadata=0 ", and the final blank separates what follows.
    output.Format("metadatatype={} savemetadata={} ", list->metadataType, list->saveMetadata);
    rpWriteTemplates(output, list->templates, std::span<const TemplateTextRow<T>>(kTemplateRows));
    output.AppendAscii(")\r\n");
  }

 protected:
  // The chain is reached through two optional levels, and a missing one gives null. Nothing is
  // created here, so asking for a setting does not add an export list to the instance.
  List* RecordIn(RPInstance& instance) const override {
    const auto& lists = instance.templates;
    return lists && lists->exportChain ? lists->exportChain->FindAs<List>(TemplateListKind::XMLExport) : nullptr;
  }

  RPAnswer DescribeOwn(RPSyntaxOutput& output, const List& list, std::int16_t code) override {
    switch (code) {
      case kUseTemplate:
        rpDescribeSettingValue(output, list.useTemplate.value);
        return RPAnswer::Done;
      case kHeadGroups:
        rpDescribeSettingValue(output, list.headGroups.value);
        return RPAnswer::Done;
      case kIncludeWhitespace:
        rpDescribeSettingValue(output, list.includeWhitespace.value);
        return RPAnswer::Done;
      case kMetadataType:
        // Describing answers with the enumeration's name, unlike the written syntax, which holds
        // the number.
        rpDescribeEnumeration(output, kMetadataTypeNames, list.metadataType);
        return RPAnswer::Done;
      case kSaveMetadata:
        rpDescribeEnumeration(output, kSaveMetadataNames, list.saveMetadata);
        return RPAnswer::Done;
      default:
        break;
    }
    // Reached for template and templatecount, which have no case above. The flag tells the two
    // apart: true asks for the count.
    return rpDescribeTemplates(output, list.templates, code == kTemplateCount,
                               std::span<const TemplateTextRow<T>>(kTemplateRows), kTemplateKeywords);
  }

  // Each helper changes the list member it is given and reports success as a bool, which is turned
  // into Done or Refused here.
  RPAnswer ModifyOwn(RPModifyContext& context, List& list, std::int16_t code) override {
    switch (code) {
      case kUseTemplate:
        return rpModifyUseTemplate(context, list) ? RPAnswer::Done : RPAnswer::Refused;
      case kHeadGroups:
        return rpModifyNumberedEntry(context, list.headGroups) ? RPAnswer::Done : RPAnswer::Refused;
      case kIncludeWhitespace:
        return rpModifyNumberedEntry(context, list.includeWhitespace) ? RPAnswer::Done : RPAnswer::Refused;
      case kMetadataType:
        return rpModifyEnumeration(context, kMetadataTypeNames, list.metadataType) ? RPAnswer::Done : RPAnswer::Refused;
      case kSaveMetadata:
        return rpModifyEnumeration(context, kSaveMetadataNames, list.saveMetadata) ? RPAnswer::Done : RPAnswer::Refused;
      default:
        return RPAnswer::Refused;  // the templates are not changed by a modify
    }
  }
};

}  // namespace

RPSettingsEntry rpNewXMLExportObject(RPInstance& instance) {
  return {u"export.xml", std::make_unique<RPXMLExport>(instance), kKeywords};
}

// Every failure inside the clause fails the compile, and the list is changed only by a clause read whole.
int rpParseExportXmlClause(RPCompileContext& context) {
  List& list = rpExportChainOf(*context.instance).Ensure<List>(TemplateListKind::XMLExport);
  AttrRef useTemplate, headGroups, includeWhitespace;
  // Both start at 0, so a clause that omits one of these words resets that setting to 0 and does
  // not keep the list's earlier number.
  std::int32_t metadataType = 0, saveMetadata = 0;
  std::vector<T> templates;
  while (auto word = rpReadSettingWord(context, kKeywords)) {
    // The code is checked before the equals sign is consumed. templatecount is refused because the
    // number follows from the template entries themselves.
    if (word->code < 0 || word->code == kTemplateCount || !rpSyntaxExpectEquals(context)) {
      return 1;
    }
    bool read = true;
    switch (word->code) {
      case kUseTemplate:
        // The value is kept and tested in one step; a null result means that no value could be
        // read.
        read = (useTemplate = rpReadSettingValue(context, attr_kind::kString)) != nullptr;
        break;
      case kHeadGroups:
        read = (headGroups = rpReadSettingValue(context, attr_kind::kBoolean)) != nullptr;
        break;
      case kIncludeWhitespace:
        read = (includeWhitespace = rpReadSettingValue(context, attr_kind::kBoolean)) != nullptr;
        break;
      case kMetadataType:
        read = rpSyntaxReadLong(context, metadataType);
        break;
      case kSaveMetadata:
        read = rpSyntaxReadLong(context, saveMetadata);
        break;
      // Only template can arrive here: negative codes and templatecount were refused above, and
      // the other codes have their own cases.
      default: {
        auto entry =
            rpParseTemplateGroup(context, std::span<const TemplateTextRow<T>>(kTemplateRows), kTemplateKeywords);
        read = entry.has_value();
        if (entry) {
          templates.push_back(std::move(*entry));
        }
        break;
      }
    }
    // A break in a case leaves only the switch, so the cases report failure through the flag and
    // the clause is abandoned here.
    if (!read) {
      return 1;
    }
  }
  // From here on nothing can return a failure, so all six members change together. Settings that
  // the clause did not name are overwritten too, with a null value, 0 or an empty template list.
  list.useTemplate.Set(std::move(useTemplate));
  list.headGroups.Set(std::move(headGroups));
  list.includeWhitespace.Set(std::move(includeWhitespace));
  list.metadataType = metadataType;
  list.saveMetadata = saveMetadata;
  list.templates = std::move(templates);
  return 0;
}

}  // namespace rp
