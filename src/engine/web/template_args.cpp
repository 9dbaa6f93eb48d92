#include "engine/web/template_args.h"

#include <fmt/format.h>

#include "engine/core/instance.h"
#include "engine/web/web_gen_args.h"
#include "runtime/text/text_basics.h"

namespace rp {

namespace {

enum class Condition {
  InputForm,
  ClientValidation,
  ClientEvents,
  ClientScriptable,
  ClientFormatting,
  ClientComputedFields,
  AutoSelect,
  JavaScript40,
  NotJavaScript40,
  HostedWeb,
  NotHostedWeb,
  XmlWeb,
  NotXmlWeb,
  XmlEvents,
  NotXmlEvents,
  ShareDataRendering,
  QueryModeRendering,
  RowFocusIndicator,
  DynamicEventHook,
  ClientCallback,
  TreeView,
  NotTreeView,
};

// In the order they are tried: the first keyword that the name begins with decides.
constexpr std::pair<std::u16string_view, Condition> kConditions[] = {
    {u"INPUTFORM", Condition::InputForm},
    {u"CLIENTVALIDATION", Condition::ClientValidation},
    {u"CLIENTEVENTS", Condition::ClientEvents},
    {u"CLIENTSCRIPTABLE", Condition::ClientScriptable},
    {u"CLIENTFORMATTING", Condition::ClientFormatting},
    {u"CLIENTCOMPUTEDFIELDS", Condition::ClientComputedFields},
    {u"AUTOSELECT", Condition::AutoSelect},
    {u"JAVASCRIPT40", Condition::JavaScript40},
    {u"NOTJAVASCRIPT40", Condition::NotJavaScript40},
    {u"HOSTEDWEB", Condition::HostedWeb},
    {u"NOTHOSTEDWEB", Condition::NotHostedWeb},
    {u"XMLWEB", Condition::XmlWeb},
    {u"NOTXMLWEB", Condition::NotXmlWeb},
    {u"XMLEVENTS", Condition::XmlEvents},
    {u"NOTXMLEVENTS", Condition::NotXmlEvents},
    {u"SHAREDATARENDERING", Condition::ShareDataRendering},
    {u"QUERYMODERENDERING", Condition::QueryModeRendering},
    {u"ROWFOCUSINDICATOR", Condition::RowFocusIndicator},
    {u"DYNAMICEVENTHOOK", Condition::DynamicEventHook},
    {u"CLIENTCALLBACK", Condition::ClientCallback},
    {u"TREEVIEW", Condition::TreeView},
    {u"NOTTREEVIEW", Condition::NotTreeView},
};

bool IsTreeStyle(const RPWebGenArgs& a) {
  return a.instance != nullptr && (a.instance->presentationStyle == PresentationStyle::Tree ||
                                   a.instance->presentationStyle == PresentationStyle::GridTree);
}

std::int32_t Answer(const RPWebGenArgs& a, const RPHTMLTemplateArgs& self, Condition c) {
  switch (c) {
    case Condition::InputForm:
      return a.inputForm;
    case Condition::ClientValidation:
      return a.clientValidation;
    case Condition::ClientEvents:
      return a.clientEvents;
    case Condition::ClientScriptable:
      return a.clientScriptable;
    case Condition::ClientFormatting:
      return a.clientFormatting;
    case Condition::ClientComputedFields:
      return a.clientComputedFields;
    case Condition::AutoSelect:
      return self.autoSelect;
    case Condition::JavaScript40:
      return a.javaScript40;
    case Condition::NotJavaScript40:
      return !a.javaScript40;
    case Condition::HostedWeb:
      return a.hostedWeb;
    case Condition::NotHostedWeb:
      return !a.hostedWeb;
    case Condition::XmlWeb:
      return a.xmlWeb;
    case Condition::NotXmlWeb:
      return !a.xmlWeb;
    case Condition::XmlEvents:
      return a.xmlWeb && a.clientEvents;
    case Condition::NotXmlEvents:
      return !a.xmlWeb && a.clientEvents;
    case Condition::ShareDataRendering:
      return a.shareDataRendering;
    case Condition::QueryModeRendering:
      return a.queryModeRendering;
    case Condition::RowFocusIndicator:
      return a.rowFocusIndicator;
    case Condition::DynamicEventHook:
      return a.dynamicEventHook;
    case Condition::ClientCallback:
      return a.clientCallbackable || a.xmlWeb;
    case Condition::TreeView:
      return IsTreeStyle(a);
    case Condition::NotTreeView:
      return !IsTreeStyle(a);
  }
  return 0;
}

// The keyword that decides `name`: an index into kConditions, or its size for none.
std::size_t ConditionOf(std::u16string_view name) {
  for (std::size_t i = 0; i < std::size(kConditions); ++i) {
    if (runtime::shStartsWithKeyword(name, kConditions[i].first)) return i;
  }
  return std::size(kConditions);
}

}  // namespace

RPHTMLTemplateArgs::RPHTMLTemplateArgs(const RPWebGenArgs* genArgs) : genArgs_(genArgs) {}

std::int32_t RPHTMLTemplateArgs::AnswerCondition(std::u16string_view name) const {
  // A page asks the same few names for every row: the names asked last keep the keyword that decides them.
  std::size_t found = kRecentNames;
  for (std::size_t i = 0; i < recentNameCount_; ++i) {
    if (recentNames_[i].name == name) {
      found = i;
      break;
    }
  }
  if (found == kRecentNames) {
    found = recentNameCount_ < kRecentNames ? recentNameCount_++ : nextRecentName_++ % kRecentNames;
    recentNames_[found].name.assign(name);
    recentNames_[found].condition = ConditionOf(name);
  }
  const std::size_t index = recentNames_[found].condition;
  if (index == std::size(kConditions)) return 0;
  const Condition condition = kConditions[index].second;
  if (condition == Condition::AutoSelect) return autoSelect;
  return genArgs_ != nullptr ? Answer(*genArgs_, *this, condition) : 0;
}

std::optional<std::u16string_view> RPHTMLTemplateArgs::ArgumentValue(char16_t c) const {
  auto number = [this](std::int32_t value) -> std::optional<std::u16string_view> {
    const fmt::format_int digits(value);
    numberText_.assign(digits.data(), digits.data() + digits.size());
    return std::u16string_view(numberText_);
  };
  if (c >= u'0' && c <= u'4') return number(numbers[c - u'0']);
  if (c >= u'5' && c <= u'9') return booleans[c - u'5'] ? u"true" : u"false";
  switch (c) {
    case u'A':
      return action;
    case u'B':
      return body;
    case u'D':
      return displayFormat;
    case u'E':
      return editFormat;
    case u'G':
      return objectName;
    case u'S':
      return text;
    case u'C':
      return number(column);
    case u'R':
      return number(row);
    case u'I':
      return number(index);
    case u'M':
      if (genArgs_ == nullptr || genArgs_->masterObjectName.IsNull()) return std::nullopt;
      return genArgs_->masterObjectName.View();
    case u'N':
      if (genArgs_ == nullptr) return std::nullopt;
      return std::u16string_view(genArgs_->objectName);
    default:
      return std::nullopt;
  }
}

void rpInitObjectInfo(RPHTMLTemplateArgs& args, std::int32_t row, std::int32_t column,
                      std::optional<std::u16string_view> name, std::int32_t index) {
  // Each per-object argument, field by field: the names the template asked stay known.
  args.row = row;
  args.column = column;
  args.action.reset();
  args.objectName = name.value_or(u"no_name");
  args.body.reset();
  args.displayFormat.reset();
  args.editFormat.reset();
  args.autoSelect = false;
  args.numbers.fill(-1);
  args.booleans.fill(false);
  args.text.reset();
  args.index = index;
}

}  // namespace rp
