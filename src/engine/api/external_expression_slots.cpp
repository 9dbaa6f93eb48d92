// External slots of expressions and values: decimals to and from text, the shared run-time value, the function
// lists, expression and filter checks and the expression dialog.

#include "engine/api/external_slots.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/api/host_records.h"
#include "engine/control/host_text.h"
#include "engine/control/recordpane_ctrl.h"
#include "engine/crosstab/crosstab_dialog.h"
#include "engine/crosstab/crosstab_source.h"
#include "engine/expr/compile_expression.h"
#include "recordpane/info.h"
#include "runtime/text/case_mapping.h"

namespace rp::callin::external {

namespace {

// Whether the digits after the decimal points of two texts are the same: a text that holds the decimal exactly.
bool SameFraction(std::u16string_view input, std::u16string_view written) {
  const std::size_t a = input.find(u'.');
  const std::size_t b = written.find(u'.');
  if (a == std::u16string_view::npos || b == std::u16string_view::npos) return true;
  const auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
  std::size_t i = a + 1, j = b + 1;
  while (true) {
    const bool moreInput = i < input.size() && isDigit(input[i]);
    const bool moreWritten = j < written.size() && isDigit(written[j]);
    if (!moreInput && !moreWritten) return true;
    if (moreInput != moreWritten || input[i] != written[j]) return false;
    ++i;
    ++j;
  }
}

}  // namespace

std::int32_t DecimalFromText(Self*, const RPChar* text, RPDecimal* decimal, std::int32_t* flag) {
  if (text == nullptr || decimal == nullptr) return 0;
  const std::u16string_view input = HostText(text);
  runtime::Decimal value{};
  if (runtime::shDecFromText(value, input) != 0) {
    Put(flag, 0);
    return 1;
  }
  *decimal = ToHost(value);
  Put(flag, 1);
  const std::u16string written = runtime::shDecToText(value);
  if (runtime::shFoldText(written) == runtime::shFoldText(input)) return 1;
  if (!SameFraction(input, written)) Put(flag, 0);
  return 1;
}

std::int32_t DecimalToText(Self*, const RPDecimal* decimal, RPChar* text, std::int32_t* flag) {
  if (decimal == nullptr || text == nullptr) return 0;
  CopyMessage(runtime::shDecToText(FromHost(*decimal)), text, RP_CALLIN_TEXT_UNITS);
  Put(flag, 1);
  return 1;
}

namespace {

std::intptr_t lastShared1023 = 0;

}  // namespace

std::int32_t SharedCall1023(Self*, intptr_t value) {
  lastShared1023 = value;
  return 1;
}

// The control's expression dialog, shown also while the object keeps its prompts back: a owns it (0: the control's
// top-level parent), b captions it (null: the default caption), d names the address of the text to edit (its text
// may be null) and c allows an empty expression. The edited text replaces *d as a new text the host frees with
// rpStgFree. 0 when the user chose an expression, -9 otherwise or without a control.
std::int32_t ModifyExpressionDialog(Self*, ::RPObject object, intptr_t a, intptr_t b, intptr_t c, intptr_t d,
                                    std::int32_t* out) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    std::int16_t answer = 0;
    if (instance.control != nullptr) {
      const ScopedFlag prompts(instance.state2, State2::NoMessageBoxes, false);
      auto** edited = reinterpret_cast<RPChar**>(d);
      const auto* caption = reinterpret_cast<const RPChar*>(b);
      std::optional<std::u16string> text;
      if (edited != nullptr && *edited != nullptr) text.emplace(HostText(*edited));
      answer = instance.control->ModifyExpressionDialog(
          WindowOf(static_cast<RPHwnd>(a)),
          caption != nullptr ? std::optional<std::u16string_view>(HostText(caption)) : std::nullopt, text, c != 0);
      if (answer > 0 && edited != nullptr) *edited = reinterpret_cast<RPChar*>(HandOutText(text.value_or(u"")));
    }
    Put(out, answer > 0 ? 0 : -9);
    return 1;
  });
}

namespace {

// The function templates of a range; negative ranges count as 0.
std::vector<std::u16string> FunctionTemplates(std::int16_t range) {
  std::vector<RPChar*> list(RP_INFO_FUNCTION_COUNT, nullptr);
  std::int32_t count = 0;
  ::rpInfoFunctions(nullptr, 0, static_cast<std::int16_t>(std::max<std::int16_t>(range, 0)), &count, list.data());
  std::vector<std::u16string> texts;
  for (std::int32_t i = 0; i < count && i < RP_INFO_FUNCTION_COUNT; ++i) {
    texts.emplace_back(HostText(list[i]));
    ::rpStgFree(list[i]);
  }
  return texts;
}

}  // namespace

std::int32_t InfoFunctionsLength(Self*, std::int16_t range, std::int32_t* length) {
  const std::vector<std::u16string> texts = FunctionTemplates(range);
  std::size_t total = 0;
  for (const std::u16string& text : texts) total += text.size();
  if (!texts.empty()) total += texts.size() - 1;
  Put(length, static_cast<std::int32_t>(total));
  return 1;
}

std::int32_t InfoFunctionsText(Self*, std::int16_t range, RPChar* text, std::int32_t capacity) {
  if (text == nullptr || capacity < 1) return 0;
  std::u16string joined;
  for (const std::u16string& entry : FunctionTemplates(range)) {
    const std::size_t needed = entry.size() + (joined.empty() ? 0 : 1);
    if (joined.size() + needed + 1 > static_cast<std::size_t>(capacity)) break;
    if (!joined.empty()) joined += u'\t';
    joined += entry;
  }
  CopyMessage(joined, text, static_cast<std::size_t>(capacity));
  return 1;
}

std::int32_t ParseExpression(Self*, ::RPObject object, const RPChar* expression, std::int32_t kind, std::int32_t* flag,
                             RPChar* message, std::int32_t capacity) {
  if (expression == nullptr || flag == nullptr) return 0;
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    static constexpr std::array<std::int16_t, 11> kRequests{34, 36, 35, 299, 37, 38, 43, 6, 5, 182, 42};
    const std::int16_t request = kind >= 0 && kind < static_cast<std::int32_t>(kRequests.size())
                                     ? kRequests[static_cast<std::size_t>(kind)]
                                     : std::int16_t{175};
    // A crosstab that shows its result names the columns of its source in its expressions: they are checked over
    // those columns.
    const RPTableRecord* source =
        instance.presentationStyle == PresentationStyle::Crosstab && instance.crosstabSourceData != nullptr
            ? instance.crosstabSourceData->sourceTable.get()
            : nullptr;
    RPExprContext sourceContext;
    if (source != nullptr) rpFillCrosstabSourceContext(sourceContext, instance, *source);
    RPExprContext& context = source != nullptr                 ? sourceContext
                             : instance.exprContext != nullptr ? *instance.exprContext
                                                               : rpBuildExprContext(instance);
    context.currentText = std::u16string(HostText(expression));
    RPExprError error;
    const AttrRef compiled = rpCompileExpression(context, request, kind == 36 || kind == 38, &error);
    *flag = compiled ? 1 : 0;
    // A buffer of no room gets nothing: not even the terminator goes before it.
    if (!compiled && message != nullptr && capacity >= 1) {
      CopyMessage(error.text, message, static_cast<std::size_t>(capacity));
    }
    return 1;
  });
}

std::int32_t InfoVerifyFilter(Self*, ::RPObject object, const RPChar* filter, std::int32_t* flag, RPChar* message,
                              std::int32_t capacity) {
  if (filter == nullptr || flag == nullptr || SlotInstance(object) == nullptr) return 0;
  std::array<RPChar, 258> reason{};
  const std::int32_t valid =
      ::rpInfoVerifyFilter(object, filter, reason.data(), static_cast<std::int32_t>(reason.size()));
  *flag = valid == 1 ? 1 : 0;
  // A buffer of no room gets nothing: not even the terminator goes before it.
  if (valid != 1 && message != nullptr && capacity >= 1) {
    CopyMessage(HostText(reason.data()), message, static_cast<std::size_t>(capacity));
  }
  return 1;
}

}  // namespace rp::callin::external
