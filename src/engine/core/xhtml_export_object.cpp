// The property object of the "export.xhtml(" clause (the XHTML export templates and the one to use) and its
// clause parser.

#include <array>
#include <memory>

#include "engine/core/clause_parsers.h"
#include "engine/core/settings_object.h"
#include "engine/core/settings_objects.h"
#include "engine/core/template_group.h"

namespace rp {
namespace {

using List = RPXHTMLExportList;

// Row order is significant. The keyword table is built from these rows without explicit codes, and
// the results of a lookup are compared with the Code values below.
constexpr std::array<SettingRow<List>, 3> kRows{{
    {u"useTemplate"},
    {u"template"},
    {u"templatecount", nullptr, attr_kind::kString, attr_kind::kString, true, false},
}};
constexpr auto kKeywords = rpSettingKeywords(kRows);
enum Code : std::int16_t { kUseTemplate, kTemplate, kTemplateCount };

using T = RPXHTMLExportTemplate;
// One row per template field. Writing, describing and parsing all take this table, so a field
// added here reaches all three.
constexpr std::array<TemplateTextRow<T>, 3> kTemplateRows{{
    {u"comment", &T::comment},
    {u"name", &T::name},
    {u"xhtml", &T::xhtml, false},
}};
constexpr auto kTemplateKeywords = rpTemplateKeywords(kTemplateRows);

class RPXHTMLExport final : public RPSettingsObject<List> {
 public:
  explicit RPXHTMLExport(RPInstance& instance) : RPSettingsObject(instance, kRows, kKeywords) {}

  // Writes nothing when the instance has no list. The template count is left out because the
  // parser refuses it as a setting.
  void WriteSyntax(RPSyntaxOutput& output) override {
    const List* list = RecordOf();
    if (list == nullptr) {
      return;
    }
    output.AppendAscii("export.xhtml(");
    rpSyntaxWriteQuoted(output, list->useTemplate.value, u"useTemplate");
    rpWriteTemplates(output, list->templates, std::span<const TemplateTextRow<T>>(kTemplateRows));
    output.AppendAscii(")\r\n");
  }

 protected:
  // Only looks the list up and never creates it, so describing or writing leaves the instance
  // unchanged. The clause parser creates it.
  List* RecordIn(RPInstance& instance) const override {
    const auto& lists = instance.templates;
    return lists && lists->exportChain ? lists->exportChain->FindAs<List>(TemplateListKind::XHTMLExport) : nullptr;
  }

  RPAnswer DescribeOwn(RPSyntaxOutput& output, const List& list, std::int16_t code) override {
    if (code == kUseTemplate) {
      rpDescribeSettingValue(output, list.useTemplate.value);
      return RPAnswer::Done;
    }
    return rpDescribeTemplates(output, list.templates, code == kTemplateCount,
                               std::span<const TemplateTextRow<T>>(kTemplateRows), kTemplateKeywords);
  }

  // The code is tested first, so the modify text is not read for the template rows; those are
  // refused.
  RPAnswer ModifyOwn(RPModifyContext& context, List& list, std::int16_t code) override {
    return code == kUseTemplate && rpModifyUseTemplate(context, list) ? RPAnswer::Done : RPAnswer::Refused;
  }
};

}  // namespace

RPSettingsEntry rpNewXHTMLExportObject(RPInstance& instance) {
  return {u"export.xhtml", std::make_unique<RPXHTMLExport>(instance), kKeywords};
}

int rpParseExportXhtmlClause(RPCompileContext& context) {
  // The list is obtained first, but nothing is stored through the reference until the loop ends,
  // so a return of 1 leaves its values as they were.
  List& list = rpExportChainOf(*context.instance).Ensure<List>(TemplateListKind::XHTMLExport);
  AttrRef useTemplate;
  std::vector<T> templates;
  while (auto word = rpReadSettingWord(context, kKeywords)) {
    // A negative code matches no row, and templatecount is derived from the templates, so neither
    // can be set.
    if (word->code < 0 || word->code == kTemplateCount || !rpSyntaxExpectEquals(context)) {
      return 1;
    }
    if (word->code == kUseTemplate) {
      if (!(useTemplate = rpReadSettingValue(context, attr_kind::kString))) {
        return 1;
      }
      continue;
    }
    auto entry = rpParseTemplateGroup(context, std::span<const TemplateTextRow<T>>(kTemplateRows), kTemplateKeywords);
    if (!entry) {
      return 1;
    }
    // Each template word adds an entry in reading order, while a repeated useTemplate replaces the
    // earlier value.
    templates.push_back(std::move(*entry));
  }
  // The clause replaces the old contents and does not merge with them: without any template word
  // the list ends up with no templates.
  list.useTemplate.Set(std::move(useTemplate));
  list.templates = std::move(templates);
  return 0;
}

}  // namespace rp
