// The property object of the "htmlgen(" clause (the HTML page and its client script) and its clause parser.
// Beside the settings that the clause holds it answers and changes the generator's run-time settings, which are
// never written nor stored.

#include <array>
#include <memory>

#include "engine/core/clause_parsers.h"
#include "engine/core/generator_records.h"
#include "engine/core/kept_text.h"
#include "engine/core/settings_object.h"
#include "engine/core/settings_objects.h"
#include "engine/expr/link_arguments.h"
#include "engine/gobs/object_record.h"

namespace rp {
namespace {

using attr_kind::kBoolean;
using attr_kind::kString;
using attr_kind::kWholeNumber;

using Settings = RPHTMLGenSettings;
using Row = SettingRow<Settings>;

// The rows that the clause holds, in writing order. The paging method is always written; the self link when it
// exists.
constexpr std::array<Row, 24> kSettingRows{{
    {u"browser", &Settings::browser, kString, kString, true, true, true},
    {u"clientComputedFields", &Settings::clientComputedFields, kBoolean, kBoolean},
    {u"clientEvents", &Settings::clientEvents, kBoolean, kBoolean},
    {u"clientFormatting", &Settings::clientFormatting, kBoolean, kBoolean},
    {u"clientScriptable", &Settings::clientScriptable, kBoolean, kBoolean},
    {u"clientValidation", &Settings::clientValidation, kBoolean, kBoolean},
    {u"commonJSFile", &Settings::commonJSFile, kString, kString, true, true, true},
    {u"dateJSFile", &Settings::dateJSFile, kString, kString, true, true, true},
    {u"encodeSelfLinkArgs", &Settings::encodeSelfLinkArgs, kBoolean, kBoolean},
    {u"firstOnPage", &Settings::firstOnPage, kBoolean, kBoolean},
    {u"generateDDRPFrames", &Settings::generateDDRPFrames, kBoolean, kBoolean},
    {u"generateJavaScript", &Settings::generateJavaScript, kBoolean, kBoolean},
    {u"htmlVersion", &Settings::htmlVersion, kString, kString, true, true, true},
    {u"netscapeLayers", &Settings::netscapeLayers, kBoolean, kBoolean},
    {u"numberJSFile", &Settings::numberJSFile, kString, kString, true, true, true},
    {u"objectName", &Settings::objectName, kString, kString, true, true, true},
    {u"pageSize", &Settings::pageSize, kWholeNumber, kWholeNumber},
    {u"pagingMethod"},
    {u"resourceBase", &Settings::resourceBase, kString, kString},
    {u"selfLink"},
    {u"selfLinkArgs"},
    {u"stringJSFile", &Settings::stringJSFile, kString, kString, true, true, true},
    {u"tabIndexBase", &Settings::tabIndexBase, kWholeNumber, kWholeNumber},
    {u"userJSFile", &Settings::userJSFile, kString, kString},
}};
constexpr std::int16_t kPageSize = 16, kPagingMethod = 17, kSelfLink = 19, kSelfLinkArgs = 20;

// The run-time rows: a flag or a text of the run-time record.
enum class RuntimeAnswer : std::uint8_t { Answered, NotAnswered };
struct RuntimeRow {
  std::u16string_view keyword;
  bool RPHTMLGenRuntime::*flag = nullptr;
  std::optional<std::u16string> RPHTMLGenRuntime::*text = nullptr;
  bool listed = false;
  RuntimeAnswer answer = RuntimeAnswer::Answered;
  bool crosstabCopy = true;
};
using R = RPHTMLGenRuntime;
constexpr std::array<RuntimeRow, 29> kRuntimeRows{{
    {u"clientCallbackable", &R::clientCallbackable},
    {u"controlDisable", &R::controlDisable},
    {u"controlsAsKFStyle", &R::controlsAsKFStyle},
    {u"disableDataContext", &R::disableDataContext},
    {u"disableRowSelectedState", &R::disableRowSelectedState},
    {u"displayOnly", &R::displayOnly},
    {u"doubleClickedEvent", &R::doubleClickedEvent},
    {u"dynamicEventHook", &R::dynamicEventHook},
    {u"exemptedScriptCallbackDDRP", nullptr, &R::exemptedScriptCallbackDDRP},
    {u"hostedWeb", &R::hostedWeb, nullptr, true},
    {u"highlightText", &R::highlightText},
    {u"masterObjectName", nullptr, &R::masterObjectName},
    {u"pageCallbackRendering", &R::pageCallbackRendering},
    {u"kfNetButtonRendering", &R::kfNetButtonRendering},
    {u"kfNetReadOnlyEvents", &R::kfNetReadOnlyEvents},
    {u"queryModeRendering", &R::queryModeRendering},
    {u"rButtonDownEvent", &R::rButtonDownEvent},
    {u"renderBackground", &R::renderBackground},
    {u"renderForeground", &R::renderForeground},
    // Stored inverted, answered by no describe, and not copied to a crosstab's second instance.
    {u"renderGobsInZeroHeightBand", &R::skipZeroHeightBandObjects, nullptr, false, RuntimeAnswer::NotAnswered, false},
    {u"renderGraph", &R::renderGraph},
    {u"scriptCallbackDDRP", &R::scriptCallbackDDRP},
    {u"shareDataRendering", &R::shareDataRendering},
    {u"shareDataRenderingAsSlave", &R::shareDataRenderingAsSlave},
    {u"standardCompliant", &R::standardCompliant},
    {u"suppressDynamicOptions", &R::suppressDynamicOptions},
    {u"suppressEditEditFormat", &R::suppressEditEditFormat},
    {u"treeViewMinusIconURL", nullptr, &R::treeViewMinusIconUrl, false, RuntimeAnswer::NotAnswered},
    {u"treeViewPlusIconURL", nullptr, &R::treeViewPlusIconUrl, false, RuntimeAnswer::NotAnswered},
}};
constexpr std::size_t kRuntimeCount = kRuntimeRows.size();

// Every row: the setting rows, then the run-time rows, which the clause does not accept.
consteval std::array<Row, kSettingRows.size() + kRuntimeCount> AllRows() {
  std::array<Row, kSettingRows.size() + kRuntimeCount> rows{};
  for (std::size_t i = 0; i < kSettingRows.size(); ++i) {
    rows[i] = kSettingRows[i];
  }
  for (std::size_t i = 0; i < kRuntimeCount; ++i) {
    rows[kSettingRows.size() + i] = {kRuntimeRows[i].keyword, nullptr, kString, kString, kRuntimeRows[i].listed, false};
  }
  return rows;
}
constexpr auto kRows = AllRows();
constexpr auto kKeywords = rpSettingKeywords(kRows);
constexpr std::int16_t kFirstRuntime = static_cast<std::int16_t>(kSettingRows.size());
static_assert(kRows.size() == 53);

constexpr std::u16string_view kPagingNames[] = {u"PostBack!", u"Callback!", u"XMLClientSide!"};

const RuntimeRow& RuntimeRowOf(std::int16_t code) {
  return kRuntimeRows[static_cast<std::size_t>(code - kFirstRuntime)];
}

class RPHTMLGen final : public RPSettingsObject<Settings> {
 public:
  explicit RPHTMLGen(RPInstance& instance) : RPSettingsObject(instance, kRows, kKeywords) {}

  RPAnswer Modify(RPModifyContext& context, std::u16string_view attribute) override {
    const RPAnswer result = RPSettingsObject::Modify(context, attribute);
    if (result == RPAnswer::Done && SecondRecord(context) != nullptr) {
      context.crosstabSecondChanged = true;
    }
    return result;
  }

  void WriteSyntax(RPSyntaxOutput& output) override {
    const Settings* record = RecordOf();
    if (record == nullptr) {
      return;
    }
    output.AppendAscii("htmlgen(");
    for (std::size_t i = 0; i < kFirstRuntime; ++i) {
      const Row& row = kRows[i];
      if (row.slot != nullptr) {
        rpSyntaxWriteQuoted(output, record->*(row.slot), row.keyword);
      } else if (i == kPagingMethod) {
        output.Format("pagingMethod={} ", record->pagingMethod);
      } else if (i == kSelfLink && record->selfLink) {
        rpSyntaxWriteQuoted(output, record->selfLink->link, row.keyword);
        if (record->selfLink->arguments) {
          output.Append(u' ');
          rpWriteSettingText(output, u"selfLinkArgs", *record->selfLink->arguments);
        }
      }
    }
    output.AppendAscii(")\r\n");
  }

 protected:
  Settings* RecordIn(RPInstance& instance) const override {
    return instance.generators ? instance.generators->htmlGen.get() : nullptr;
  }

  RPAnswer DescribeOwn(RPSyntaxOutput& output, const Settings& record, std::int16_t code) override {
    switch (code) {
      case kPagingMethod:
        rpDescribeEnumeration(output, kPagingNames, record.pagingMethod);
        return RPAnswer::Done;
      case kSelfLink:
        rpDescribeSettingValue(output, record.selfLink ? record.selfLink->link : nullptr);
        return RPAnswer::Done;
      case kSelfLinkArgs: {
        const bool has = record.selfLink && record.selfLink->arguments;
        rpSyntaxWriteText(output, has ? std::u16string_view(*record.selfLink->arguments) : u"?");
        return RPAnswer::Done;
      }
      default:
        break;
    }
    const RuntimeRow& row = RuntimeRowOf(code);
    if (row.answer == RuntimeAnswer::NotAnswered) {
      return RPAnswer::Refused;
    }
    if (!record.runtime) {
      rpSyntaxWriteText(output, u"?");
    } else if (row.flag != nullptr) {
      rpSyntaxWriteYesNo(output, (*record.runtime).*(row.flag));
    } else {
      const auto& text = (*record.runtime).*(row.text);
      rpSyntaxWriteText(output, text ? std::u16string_view(*text) : u"");
    }
    return RPAnswer::Done;
  }

  void ValueModified(RPModifyContext& /*context*/, Settings& record, std::int16_t code) override {
    if (code == kPageSize && record.runtime) {
      record.runtime->cachedPageSize = -1;
    }
  }

  RPAnswer ModifyOwn(RPModifyContext& context, Settings& record, std::int16_t code) override {
    switch (code) {
      case kPagingMethod: {
        std::int32_t method = 0;
        if (!rpModifyEnumeration(context, kPagingNames, method)) {
          return RPAnswer::Refused;
        }
        record.pagingMethod = static_cast<std::int16_t>(method);
        return RPAnswer::Done;
      }
      case kSelfLink: {
        AttrRef link = rpModifyReadAttribute(context, kString);
        if (!link) {
          return RPAnswer::Refused;
        }
        if (!record.selfLink) {
          record.selfLink = std::make_unique<RPNameValueList>();
        }
        rpAttrExprFree(record.selfLink->link);
        record.selfLink->link = std::move(link);
        return RPAnswer::Done;
      }
      case kSelfLinkArgs:
        return ModifySelfLinkArguments(context, record);
      default:
        return ModifyRuntime(context, record, RuntimeRowOf(code));
    }
  }

 private:
  // The argument text and its pairs change together: a text whose pairs do not parse changes nothing.
  static RPAnswer ModifySelfLinkArguments(RPModifyContext& context, Settings& record) {
    auto text = rpSyntaxModifyReadString(context);
    if (!text || !context.instance->exprContext) {
      return RPAnswer::Refused;
    }
    RPAttrReader reader{*context.tokenizer, *context.instance->exprContext, context.instance->state, nullptr};
    RPHtmlLink parsed;
    bool error = false;
    rpSyntaxModifyNameValueList(reader, error, *text, parsed);
    if (error) {
      return RPAnswer::Refused;
    }
    if (!record.selfLink) {
      record.selfLink = std::make_unique<RPNameValueList>();
    }
    record.selfLink->pairs = std::move(parsed.pairs);
    record.selfLink->arguments = std::move(*text);
    return RPAnswer::Done;
  }

  RPAnswer ModifyRuntime(RPModifyContext& context, Settings& record, const RuntimeRow& row) const {
    if (!record.runtime) {
      return RPAnswer::Refused;
    }
    Settings* second = row.crosstabCopy ? SecondRecord(context) : nullptr;
    RPHTMLGenRuntime* secondRuntime = second != nullptr ? second->runtime.get() : nullptr;
    if (row.flag != nullptr) {
      bool error = false;
      bool on = rpSyntaxReadBoolWord(context, error);
      if (error) {
        return RPAnswer::Refused;
      }
      if (row.flag == &RPHTMLGenRuntime::skipZeroHeightBandObjects) {
        on = !on;
      }
      (*record.runtime).*(row.flag) = on;
      if (secondRuntime != nullptr) {
        (*secondRuntime).*(row.flag) = on;
      }
      return RPAnswer::Done;
    }
    // A run-time text takes a quoted text; anything else is refused and changes nothing.
    auto text = rpSyntaxModifyReadString(context);
    if (!text) {
      return RPAnswer::Refused;
    }
    if (secondRuntime != nullptr) {
      (*secondRuntime).*(row.text) = *text;
    }
    (*record.runtime).*(row.text) = std::move(*text);
    return RPAnswer::Done;
  }
};

}  // namespace

RPSettingsEntry rpNewHTMLGenObject(RPInstance& instance) {
  return {u"htmlgen", std::make_unique<RPHTMLGen>(instance), kKeywords};
}

int rpParseHtmlGenClause(RPCompileContext& context) {
  auto& slot = rpGeneratorSettingsOf(*context.instance).htmlGen;
  if (!slot) {
    slot = std::make_unique<Settings>();
    slot->runtime = std::make_unique<RPHTMLGenRuntime>();
  }
  SettingValues<Settings> values(kRows);
  std::int32_t pagingMethod = 0;
  bool selfLinkGiven = false;
  AttrRef selfLink;
  std::optional<std::u16string> selfLinkArgs;
  const int error =
      rpParseSettingWords(context, std::span<const Row>(kRows), kKeywords, values, [&](std::int16_t code, auto) {
        switch (code) {
          case kPagingMethod:
            return rpSyntaxReadLong(context, pagingMethod) ? 0 : 1;
          case kSelfLink:
            selfLink = rpReadSettingValue(context, kString);
            selfLinkGiven = true;
            return selfLink ? 0 : 1;
          case kSelfLinkArgs:
            // Without a quoted text nothing is collected and the clause goes on.
            if (auto text = rpSyntaxReadString(context)) {
              selfLinkArgs = std::move(text);
              selfLinkGiven = true;
            }
            return 0;
          default:
            return 1;  // a run-time row or a word the table does not hold
        }
      });
  if (error != 0) {
    return error;
  }
  if (selfLinkGiven) {
    auto list = std::make_unique<RPNameValueList>();
    list->link = std::move(selfLink);
    if (selfLinkArgs) {
      RPHtmlLink parsed;
      bool failed = false;
      rpSyntaxReadNameValueList(context, failed, *selfLinkArgs, parsed);
      if (failed) {
        return 1;
      }
      list->pairs = std::move(parsed.pairs);
    }
    list->arguments = std::move(selfLinkArgs);
    slot->selfLink = std::move(list);
  }
  values.ApplyTo(*slot);
  slot->pagingMethod = static_cast<std::int16_t>(pagingMethod);
  slot->runtime = RPHTMLGenRuntime::AfterCompile();
  return 0;
}

}  // namespace rp
