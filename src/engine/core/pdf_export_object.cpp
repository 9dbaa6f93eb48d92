// The property object of the "export.pdf(" clause (the PDF export method and its two values) and its clause
// parser.

#include <array>
#include <memory>

#include "engine/core/clause_parsers.h"
#include "engine/core/settings_object.h"
#include "engine/core/settings_objects.h"
#include "engine/core/template_group.h"

namespace rp {
namespace {

using Settings = RPPDFSettings;

// Writing order; the method is always written.
constexpr std::array<SettingRow<Settings>, 3> kRows{{
    {u"method"},
    {u"distill.customPostScript"},
    {u"xslfop.print"},
}};
// A keyword's code has to equal its row's place in kRows: the code read for a keyword is compared
// with the enumerators below, and those same enumerators index kRows when the clause is written.
constexpr auto kKeywords = rpSettingKeywords(kRows);
// Kept in the order of kRows. A new row needs its enumerator at the same place here and one more
// slot in the parser's values array, which is indexed by these codes.
enum Code : std::int16_t { kMethod, kCustomPostScript, kPrint };

// These names serve describe and modify requests only; the clause text carries the method as a
// number, in WriteSyntax as in the parser.
constexpr std::u16string_view kMethodNames[] = {u"Distill!", u"XSLFOP!"};

// A template so that one body serves the const settings of DescribeOwn and the writable ones of
// ModifyOwn.
template <class S>
auto& EntryOf(S& settings, std::int16_t code) {
  // Every code but kCustomPostScript lands on xslfopPrint, so callers must have dealt with kMethod
  // first.
  return code == kCustomPostScript ? settings.customPostScript : settings.xslfopPrint;
}

class RPPDFExport final : public RPSettingsObject<Settings> {
 public:
  explicit RPPDFExport(RPInstance& instance) : RPSettingsObject(instance, kRows, kKeywords) {}

  void WriteSyntax(RPSyntaxOutput& output) override {
    const Settings* settings = RecordOf();
    if (settings == nullptr) {
      return;
    }
    output.Format("export.pdf(method={} ", settings->method);
    rpSyntaxWriteQuoted(output, settings->customPostScript.value, kRows[kCustomPostScript].keyword);
    rpSyntaxWriteQuoted(output, settings->xslfopPrint.value, kRows[kPrint].keyword);
    output.AppendAscii(")\r\n");
  }

 protected:
  // Only looks the record up and never makes one, unlike the parser's Ensure. Without templates,
  // an export chain or a PDF entry the answer is null, and WriteSyntax then writes no clause at
  // all.
  Settings* RecordIn(RPInstance& instance) const override {
    const auto& lists = instance.templates;
    return lists && lists->exportChain ? lists->exportChain->FindAs<Settings>(TemplateListKind::PDF) : nullptr;
  }

  RPAnswer DescribeOwn(RPSyntaxOutput& output, const Settings& settings, std::int16_t code) override {
    if (code == kMethod) {
      rpDescribeEnumeration(output, kMethodNames, settings.method);
    } else {
      rpDescribeSettingValue(output, EntryOf(settings, code).value);
    }
    return RPAnswer::Done;
  }

  RPAnswer ModifyOwn(RPModifyContext& context, Settings& settings, std::int16_t code) override {
    if (code == kMethod) {
      return rpModifyEnumeration(context, kMethodNames, settings.method) ? RPAnswer::Done : RPAnswer::Refused;
    }
    return rpModifyNumberedEntry(context, EntryOf(settings, code)) ? RPAnswer::Done : RPAnswer::Refused;
  }
};

}  // namespace

RPSettingsEntry rpNewPDFExportObject(RPInstance& instance) {
  return {u"export.pdf", std::make_unique<RPPDFExport>(instance), kKeywords};
}

// A clause without a number behind "method=" fails; one without "method=" gives the Distill method.
int rpParseExportPdfClause(RPCompileContext& context) {
  // The record exists from here on, even when the clause turns out to be bad. Its values are read
  // into locals first, so a failing clause leaves them as they stood.
  Settings& settings = rpExportChainOf(*context.instance).Ensure<Settings>(TemplateListKind::PDF);
  std::int32_t method = 0;
  AttrRef values[3];
  while (auto word = rpReadSettingWord(context, kKeywords)) {
    // The negative code must be turned away before it can index values below.
    if (word->code < 0 || !rpSyntaxExpectEquals(context)) {
      return 1;
    }
    if (word->code == kMethod) {
      if (!rpSyntaxReadLong(context, method)) {
        return 1;
      }
    } else if (!(values[word->code] = rpReadSettingValue(context, attr_kind::kBoolean))) {
      return 1;
    }
  }
  // A keyword given twice counts with its last value. One left out is set from a
  // default-constructed AttrRef, so the clause replaces both entries and merges nothing with what
  // they held.
  settings.method = method;
  settings.customPostScript.Set(std::move(values[kCustomPostScript]));
  settings.xslfopPrint.Set(std::move(values[kPrint]));
  return 0;
}

}  // namespace rp
