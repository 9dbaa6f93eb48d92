// The property object of the "htmltable(" clause (the HTML table form) and its clause parser.

#include <array>
#include <memory>
#include <string>

#include "engine/core/clause_parsers.h"
#include "engine/core/generator_records.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/core/settings_object.h"
#include "engine/core/settings_objects.h"
#include "engine/core/syntax_output.h"

namespace rp {
namespace {

using attr_kind::kBoolean;
using attr_kind::kWholeNumber;

using Row = SettingRow<RPHTMLTableSettings>;

// Writing order; the style sheet, a plain text, is written last.
constexpr std::array<Row, 7> kRows{{
    {u"border", &RPHTMLTableSettings::border, kWholeNumber, kWholeNumber},
    {u"cellPadding", &RPHTMLTableSettings::cellPadding, kWholeNumber, kWholeNumber},
    {u"cellSpacing", &RPHTMLTableSettings::cellSpacing, kWholeNumber, kWholeNumber},
    {u"generateCSS", &RPHTMLTableSettings::generateCSS, kBoolean, kBoolean},
    {u"noWrap", &RPHTMLTableSettings::noWrap, kBoolean, kBoolean},
    {u"width", &RPHTMLTableSettings::width, kWholeNumber, kWholeNumber, true, true, true},
    {u"styleSheet"},
}};
constexpr auto kKeywords = rpSettingKeywords(kRows);
constexpr std::int16_t kStyleSheet = 6;

class RPHTMLTable final : public RPSettingsObject<RPHTMLTableSettings> {
 public:
  explicit RPHTMLTable(RPInstance& instance) : RPSettingsObject(instance, kRows, kKeywords) {}

  void WriteSyntax(RPSyntaxOutput& output) override {
    const RPHTMLTableSettings* record = RecordOf();
    if (record == nullptr) {
      return;
    }
    output.AppendAscii("htmltable(");
    rpWriteSettingValues(output, *record, Rows());
    if (record->styleSheet) {
      output.Append(u' ');
      rpWriteSettingText(output, u"styleSheet", *record->styleSheet);
    }
    output.AppendAscii(")\r\n");
  }

 protected:
  RPHTMLTableSettings* RecordIn(RPInstance& instance) const override {
    return instance.generators ? instance.generators->htmlTable.get() : nullptr;
  }
  // The style sheet is answered by the HTML generation, not from the stored text: the table as a page takes it,
  // its style element (when the page generates CSS) in front of the table.
  RPAnswer DescribeOwn(RPSyntaxOutput& output, const RPHTMLTableSettings& /*record*/, std::int16_t /*code*/) override {
    if (Instance().presentation == nullptr) return RPAnswer::Refused;
    std::u16string head, table;
    Instance().presentation->GenerateHTML(true, false, head, table);
    rpSyntaxWriteText(output, table);
    return RPAnswer::Done;
  }
  // The style sheet cannot be changed by a modify.
  RPAnswer ModifyOwn(RPModifyContext& /*context*/, RPHTMLTableSettings& /*record*/, std::int16_t /*code*/) override {
    return RPAnswer::Refused;
  }
};

}  // namespace

RPSettingsEntry rpNewHTMLTableObject(RPInstance& instance) {
  return {u"htmltable", std::make_unique<RPHTMLTable>(instance), kKeywords};
}

int rpParseHtmlTableClause(RPCompileContext& context) {
  auto& slot = rpGeneratorSettingsOf(*context.instance).htmlTable;
  if (!slot) {
    slot = std::make_unique<RPHTMLTableSettings>();
  }
  SettingValues<RPHTMLTableSettings> values(kRows);
  std::optional<std::u16string> styleSheet;
  const int error =
      rpParseSettingWords(context, std::span<const Row>(kRows), kKeywords, values, [&](std::int16_t code, auto) {
        if (code != kStyleSheet) {
          return 1;
        }
        styleSheet = rpSyntaxReadString(context);
        return styleSheet ? 0 : 1;
      });
  if (error != 0) {
    return error;
  }
  values.ApplyTo(*slot);
  if (styleSheet) {
    slot->styleSheet = std::move(styleSheet);
  }
  return 0;
}

}  // namespace rp
