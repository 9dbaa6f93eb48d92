/*
 * Turns attribute holders into the values the rest of the engine uses: whole numbers in a target
 * unit, doubles, dates, texts, prepared display formats and finished display text. The typed
 * front-ends evaluate a holder's expression at the instance's current row, fall back to the
 * holder's constant when the result is null, and store the outcome in its last-value field. They
 * then settle the holder's evaluate flag, which the format front-end may raise again, so its text
 * has to be evaluated before the format is looked up. The two text functions at the end choose
 * evaluator and formatter by the holder's opcode and limit the row to the existing ones.
 */
#include "engine/expr/attr_eval.h"

#include <array>
#include <utility>

#include <cmath>

#include <fmt/format.h>

#include "engine/core/instance.h"
#include "engine/expr/evaluation_fault.h"
#include "engine/expr/evaluator.h"
#include "engine/expr/format_cache.h"
#include "engine/expr/opcode.h"
#include "engine/expr/xslfo_page_marks.h"
#include "runtime/format/format_calls.h"
#include "runtime/settings/regional_settings.h"
#include "runtime/text/text_basics.h"

namespace rp {

namespace {

// The one converter shared by all instances, created on first use. While it tests false, Convert
// hands values back unchanged.
RPUnitConverter& Converter() {
  static RPUnitConverter converter;
  return converter;
}

// Only horizontal and vertical values are measures; a value of another unit kind, such as a plain
// count, passes through whatever the target is.
std::int32_t Convert(const RPInstance& instance, std::int32_t value, UnitKind axis, UnitTarget target) {
  if (axis != UnitKind::Horizontal && axis != UnitKind::Vertical) return value;
  if (!Converter()) return value;
  return Converter()(instance, value, axis, target);
}

// The context of a front-end: the instance's current row, limited to the last row when `limitRow`.
RPEvalContext FrontEndContext(RPInstance& instance, bool limitRow) {
  // With 5 rows and the current row at 7, the limited context stands on row 4. With no rows, last
  // is -1 and the row becomes 0, never negative.
  RPEvalContext context = rpEvalContextFor(instance);
  if (limitRow) {
    const std::int32_t last = rpEvalRowCount(context) - 1;
    if (context.row > last) context.row = last < 0 ? 0 : last;
  }
  return context;
}

// After a front-end evaluated `holder`: a holder without expression is not evaluated again; one whose text never
// compiled is the instance's evaluation fault.
void ClearEvaluateWithoutExpression(RPInstance& instance, RPAttrValue& holder) {
  if (holder.expression == nullptr) holder.evaluate = false;
  if (holder.flags.Has(ExprNodeFlag::LiteralPlaceholder)) rpNoteUnevaluable(&instance, holder);
}

// Shared body of the two whole-number front-ends, which differ only in the target unit. A null
// holder gives 0 and nothing is stored.
std::int32_t WholeValue(RPInstance& instance, RPAttrValue* holder, UnitTarget target) {
  if (holder == nullptr) return 0;
  std::int32_t current = holder->constantLong;
  // A constant holder (the most of them) has no expression to evaluate.
  const double value = holder->expression != nullptr
                           ? rpEvalNumber(holder->expression.get(), FrontEndContext(instance, false))
                           : kNullNumber;
  // The constant stays in force when the result is null, NaN, infinite or too large. The range
  // test must come before the cast, since casting a double that does not fit an int32 is
  // undefined. The cast cuts towards zero: 12.9 gives 12 and -12.9 gives -12.
  if (value != kNullNumber && std::isfinite(value) && std::abs(value) < 2147483648.0)
    current = static_cast<std::int32_t>(value);
  ClearEvaluateWithoutExpression(instance, *holder);
  // Constant and evaluated values are converted alike. The result goes to lastLong and
  // constantLong keeps its own unit, so repeated calls never convert a value twice; lastLong must
  // not be converted again.
  current = Convert(instance, current, holder->unitKind, target);
  holder->lastLong = current;
  return current;
}

// Formats with these names depend on the regional settings, so FindFormat keeps their holders
// marked for evaluation even when the text is a constant.
bool FollowsRegionalSettings(std::u16string_view format) {
  // Asked for every formatted value: compared without a lowered copy. No letter outside ASCII lowers to a letter
  // of these names, so ASCII letters in any case are all that can match.
  const auto namesFormat = [format](std::u16string_view name) { return runtime::shEqualsKeyword(format, name); };
  return namesFormat(u"[currency]") || namesFormat(u"[shortdate]") || namesFormat(u"[longdate]");
}

// The digits are padded to six before trailing zeros are dropped, so leading zeros keep their
// place: 5000 becomes "005000" and then "005", while 120000 becomes "12". Without the padding 5000
// would read as 5 tenths. The time separator, cut to ten characters, goes in front; zero
// microseconds give an empty text.
std::u16string FractionOfSecond(std::uint32_t microseconds) {
  if (microseconds == 0) return {};
  std::string digits = fmt::format("{:06}", microseconds % 1000000);
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  std::u16string out = runtime::CurrentRegionalSettings().timeSeparator.substr(0, 10);
  out.append(digits.begin(), digits.end());
  return out;
}

}  // namespace

// Hands back the converter that was set before, so a caller can put it back later.
RPUnitConverter rpSetUnitConverter(RPUnitConverter converter) {
  return std::exchange(Converter(), std::move(converter));
}

std::int32_t rpEvalNumAttr(RPInstance& instance, RPAttrValue* holder) {
  return WholeValue(instance, holder, UnitTarget::Pixels);
}

std::int32_t rpEvalNumAttrThousandths(RPInstance& instance, RPAttrValue* holder) {
  return WholeValue(instance, holder, UnitTarget::ThousandthsInch);
}

// Converts the holder's constant only: the expression is not evaluated and the holder is not
// changed.
std::int32_t rpAttrUnits(const RPInstance& instance, const RPAttrValue& holder) {
  return Convert(instance, holder.constantLong, holder.unitKind, UnitTarget::Pixels);
}

// Unlike the whole-number front-ends, this one applies no unit conversion and no range test; only
// the null number falls back to the constant.
double rpEvalDoubleAttr(RPInstance& instance, RPAttrValue* holder) {
  if (holder == nullptr) return 0.0;
  const double value = rpEvalNumber(holder->expression.get(), FrontEndContext(instance, false));
  holder->lastNumber = value == kNullNumber ? holder->constantNumber : value;
  ClearEvaluateWithoutExpression(instance, *holder);
  return holder->lastNumber;
}

runtime::DateTime rpEvalDateTimeAttr(RPInstance& instance, RPAttrValue* holder) {
  if (holder == nullptr) return runtime::DateTime::Null();
  const runtime::DateTime value = rpEvalDateTime(holder->expression.get(), FrontEndContext(instance, false));
  // A time has no date part by its nature: its value is missing only when it has no time.
  const bool present = holder->opcode == op::kHolderTime ? value.HasTime() : value.HasDate();
  holder->lastDateTime = present ? value : holder->constantDateTime;
  ClearEvaluateWithoutExpression(instance, *holder);
  return holder->lastDateTime;
}

TextRef rpEvalStrAttr(RPInstance& instance, RPAttrValue* holder) {
  if (holder == nullptr) return nullptr;
  // The previous text is let go before the evaluation, so lastText is null while the expression
  // runs.
  holder->lastText = nullptr;
  TextRef value;
  if (holder->expression != nullptr) value = rpEvalString(holder->expression.get(), FrontEndContext(instance, false));
  holder->lastText = value.IsNull() ? holder->constantText : value;
  ClearEvaluateWithoutExpression(instance, *holder);
  return holder->lastText;
}

namespace {

// A format is asked for with every value a column shows, nearly always in the same text its holder keeps: the
// last texts met are kept (and so stay alive) with what they gave, and are known again by their address. The
// columns of a row ask in turn, so the search starts behind the entry found last.
struct KnownFormat {
  // Holding the text keeps its address from being reused by another text, which is what makes
  // comparing addresses valid. Equal texts at different addresses simply take an entry each.
  TextRef text;
  ColumnType type = ColumnType::Char;
  std::shared_ptr<const runtime::DisplayFormat> prepared;
  bool regional = false;
  // Tells an empty slot from a real entry for a null text: both have a null address, and an unused
  // slot's type is Char, so the other two tests alone would match it.
  bool used = false;
};
struct KnownFormats {
  static constexpr std::size_t kKnown = 16;
  std::array<KnownFormat, kKnown> entries;
  // The slot the next miss overwrites, in turn; `last` is where the next search begins. They move
  // independently.
  std::size_t next = 0;
  std::size_t last = 0;
};

// The thread's table.
KnownFormats& ThreadFormats() {
  // One table per thread, so lookups need no lock.
  thread_local KnownFormats formats;
  return formats;
}

// Out of line: inlined, the search would look the thread's table up again at every entry.
[[gnu::noinline]] std::shared_ptr<const runtime::DisplayFormat> FindFormat(KnownFormats& formats, RPAttrValue& holder,
                                                                           const TextRef& text, ColumnType type) {
  constexpr std::size_t kKnown = KnownFormats::kKnown;
  const char16_t* const address = text.IsNull() ? nullptr : text.CStr();
  for (std::size_t k = 0; k < kKnown; ++k) {
    // If three columns own entries 4, 5 and 6, a hit on 4 sets the start to 5, and the next column
    // matches on its first comparison. The index wraps from 15 to 0, so all 16 entries are tried
    // before a miss.
    const std::size_t i = (formats.last + k) % kKnown;
    const KnownFormat& entry = formats.entries[i];
    if (entry.used && entry.type == type && (entry.text.IsNull() ? nullptr : entry.text.CStr()) == address) {
      // Needed on a hit as well: rpEvalStrAttr has just cleared the flag for a holder without
      // expression, and the entry may have been made for another holder with the same text.
      if (entry.regional) holder.evaluate = true;
      formats.last = (i + 1) % kKnown;
      return entry.prepared;
    }
  }
  auto prepared = rpPreparedFormat(text.View(), type);
  const bool regional = FollowsRegionalSettings(text.View());
  if (regional) holder.evaluate = true;
  // The seventeenth different format replaces entry 0. Callers hold a shared pointer, so a format
  // in use outlives its entry.
  formats.entries[formats.next] = KnownFormat{text, type, prepared, regional, true};
  formats.next = (formats.next + 1) % kKnown;
  return prepared;
}

}  // namespace

std::shared_ptr<const runtime::DisplayFormat> rpEvalFormatAttr(RPInstance& instance, RPAttrValue* holder,
                                                               ColumnType type) {
  if (holder == nullptr) return nullptr;
  // This must run before FindFormat: it clears the evaluate flag of a constant holder, which
  // FindFormat sets again for a regional format. In the other order the flag would be lost.
  const TextRef text = rpEvalStrAttr(instance, holder);
  return FindFormat(ThreadFormats(), *holder, text, type);
}

// Leaves the holder untouched: neither lastText nor the evaluate flag is written, and the thread's
// table is bypassed because a hit there may have to change the holder.
std::shared_ptr<const runtime::DisplayFormat> rpEvalFormatAttrTemp(RPInstance& instance, const RPAttrValue* holder,
                                                                   ColumnType type) {
  if (holder == nullptr) return nullptr;
  TextRef text = rpEvalString(holder->expression.get(), FrontEndContext(instance, false));
  if (text.IsNull()) text = holder->constantText;
  return rpPreparedFormat(text.View(), type);
}

std::u16string rpEvalToDisplayText(RPInstance& instance, RPAttrValue* formatHolder, const RPAttrValue* valueHolder,
                                   int* colour) {
  // Set first, so the early returns also leave a defined 0; otherwise it receives the formatter's
  // answer.
  if (colour != nullptr) *colour = 0;
  if (valueHolder == nullptr) return {};
  if (valueHolder->flags.Has(ExprNodeFlag::LiteralPlaceholder)) rpNoteUnevaluable(&instance, *valueHolder);
  // Booleans, strings and bitmaps keep Char. The type matters because the same format text is
  // prepared separately for each column type.
  ColumnType type = ColumnType::Char;
  switch (valueHolder->opcode) {
    case op::kHolderNumber:
    case op::kHolderWhole:
      type = ColumnType::Number;
      break;
    case op::kHolderDate:
      type = ColumnType::Date;
      break;
    case op::kHolderTime:
      type = ColumnType::Time;
      break;
    case op::kHolderDateTime:
      type = ColumnType::DateTime;
      break;
    case op::kHolderDecimal:
      type = ColumnType::Decimal;
      break;
    default:
      break;
  }
  // Stands in when there is no format holder or no prepared format, so the formatters below always
  // get a valid reference.
  static const runtime::DisplayFormat kUnprepared;
  const std::shared_ptr<const runtime::DisplayFormat> prepared =
      formatHolder != nullptr ? rpEvalFormatAttr(instance, formatHolder, type) : nullptr;
  const runtime::DisplayFormat& format = prepared != nullptr ? *prepared : kUnprepared;
  const RPEvalContext context = FrontEndContext(instance, true);
  std::u16string out;
  int answer = 0;
  switch (valueHolder->opcode) {
    case op::kHolderBoolean: {
      const std::u16string_view text = rpEvalBool(valueHolder, context) != 0 ? u"true" : u"false";
      answer = runtime::shFormatString(out, 1023, format, text, 0);
      break;
    }
    case op::kHolderNumber:
    case op::kHolderWhole: {
      const double value = rpEvalNumber(valueHolder, context);
      const bool isNull = value == kNullNumber;
      // A null is passed as 0.0 plus a null flag, so the number that marks null is never formatted
      // as a figure.
      answer = runtime::shFormatNumber(out, 1023, format, isNull ? 0.0 : value, isNull ? 1 : 0);
      // While an XSL-FO document is generated, a page number stands as the mark of the element the writer writes.
      const RPExprNode* expression = valueHolder->expression.get();
      // The mark replaces the formatted number only when the page opcode is the root of the
      // expression; a page number inside a larger expression keeps its formatted value. The
      // formatter's answer still reaches `colour`.
      if (valueHolder->opcode == op::kHolderNumber && expression != nullptr &&
          instance.state3.Has(State3::GeneratingXslFo)) {
        if (expression->opcode == op::kPage || expression->opcode == op::kPageAbs)
          out = kXslFoPageNumberMark;
        else if (expression->opcode == op::kPageCount)
          out = kXslFoPageCountMark;
      }
      break;
    }
    case op::kHolderString:
    case op::kHolderBitmap: {
      const TextRef value = rpEvalString(valueHolder, context);
      // The limit grows with the text, so a 2000-character value gets 2100 instead of being held
      // to 1023; the cap keeps the sum within an int.
      const int limit = value.IsNull() ? 1023 : static_cast<int>(std::min<std::size_t>(value.Length() + 100, 1 << 30));
      answer = runtime::shFormatString(out, limit, format, value.View(), value.IsNull() ? 1 : 0);
      break;
    }
    case op::kHolderDate:
    case op::kHolderDateTime: {
      const runtime::DateTime value = rpEvalDateTime(valueHolder, context);
      // Null is judged by the date part here and by the time part for a time holder, which has no
      // date.
      answer = rpFormatDateTime(&instance, out, 1023, format, value, value.HasDate() ? 0 : 1);
      break;
    }
    case op::kHolderTime: {
      const runtime::DateTime value = rpEvalDateTime(valueHolder, context);
      answer = rpFormatDateTime(&instance, out, 1023, format, value, value.HasTime() ? 0 : 1);
      break;
    }
    case op::kHolderDecimal: {
      const runtime::Decimal value = rpEvalDecimal(valueHolder, context);
      runtime::Decimal zero;
      runtime::shDecSetZero(zero, 0);
      answer = runtime::shFormatDecimal(out, 1023, format, value.IsNull() ? zero : value, value.IsNull() ? 1 : 0);
      break;
    }
    default:
      return {};
  }
  if (colour != nullptr) *colour = answer;
  return out;
}

// Uses the instance's default formats instead of a format holder; strings are returned whole,
// without formatting or a length limit.
std::u16string rpEvalToText(RPInstance& instance, const RPAttrValue* holder) {
  if (holder == nullptr) return {};
  if (holder->flags.Has(ExprNodeFlag::LiteralPlaceholder)) rpNoteUnevaluable(&instance, *holder);
  const RPEvalContext context = FrontEndContext(instance, true);
  std::u16string out;
  switch (holder->opcode) {
    case op::kHolderBoolean:
      return rpEvalBool(holder, context) != 0 ? u"true" : u"false";
    case op::kHolderNumber:
    case op::kHolderWhole: {
      const double value = rpEvalNumber(holder, context);
      const bool isNull = value == kNullNumber;
      // A null number gives an empty text unless the instance has its own number format, which
      // then receives the null flag and decides what is shown. Decimals follow the same rule.
      if (isNull && instance.numberFormat == nullptr) return {};
      runtime::shFormatNumber(out, 50, rpDefaultFormat(&instance, DefaultFormat::Number), isNull ? 0.0 : value,
                              isNull ? 1 : 0);
      return out;
    }
    case op::kHolderString:
    case op::kHolderBitmap:
      return std::u16string(rpEvalString(holder, context).View());
    case op::kHolderDate: {
      const runtime::DateTime value = rpEvalDateTime(holder, context);
      rpFormatDateTime(&instance, out, 90, rpDefaultFormat(&instance, DefaultFormat::Date), value,
                       value.HasDate() ? 0 : 1);
      return out;
    }
    case op::kHolderTime: {
      const runtime::DateTime value = rpEvalDateTime(holder, context);
      rpFormatDateTime(&instance, out, 90, rpDefaultFormat(&instance, DefaultFormat::Time), value,
                       value.HasTime() ? 0 : 1);
      if (value.HasTime()) out += FractionOfSecond(value.microseconds);
      return out;
    }
    case op::kHolderDateTime: {
      const runtime::DateTime value = rpEvalDateTime(holder, context);
      // A value without a time part takes the date format, and below it gets no fraction of a
      // second either.
      const DefaultFormat which = value.HasTime() ? DefaultFormat::DateTime : DefaultFormat::Date;
      rpFormatDateTime(&instance, out, 90, rpDefaultFormat(&instance, which), value, value.HasDate() ? 0 : 1);
      if (value.HasDate() && value.HasTime()) out += FractionOfSecond(value.microseconds);
      return out;
    }
    case op::kHolderDecimal: {
      const runtime::Decimal value = rpEvalDecimal(holder, context);
      if (value.IsNull() && instance.numberFormat == nullptr) return {};
      runtime::Decimal zero;
      runtime::shDecSetZero(zero, 0);
      runtime::shFormatDecimal(out, 1023, rpDefaultFormat(&instance, DefaultFormat::Number),
                               value.IsNull() ? zero : value, value.IsNull() ? 1 : 0);
      return out;
    }
    default:
      return {};
  }
}

}  // namespace rp
