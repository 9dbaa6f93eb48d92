#include "engine/expr/compile_expression.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/host_events.h"
#include "engine/core/instance.h"
#include "engine/expr/opcode.h"
#include "engine/expr/opcode_table.h"
#include "platform/window/message_box.h"
#include "runtime/syntax/tokenizer.h"
#include "runtime/text/string_table.h"
#include "runtime/text/text_basics.h"
#include "runtime/value/date_time.h"
#include "runtime/value/decimal.h"
#include "runtime/value/number_text.h"

namespace rp {

using runtime::TokenKind;
namespace ids = runtime::string_id;

namespace {

constexpr std::size_t kMaxErrorLength = 255;

void SetError(RPExprError* out, RPExprError error) {
  if (out == nullptr) return;
  if (error.text.size() > kMaxErrorLength) error.text.resize(kMaxErrorLength);
  *out = std::move(error);
}

RPExprError MakeError(int id, std::size_t position = 0) {
  return RPExprError{id, rpExprErrorText(id), position};
}

// The message that names a kind, for a request that does not fit it.
int KindMessage(ValueKind kind) {
  switch (kind) {
    case ValueKind::String:
      return ids::kExpectingSTRINGExpression;
    case ValueKind::Number:
    case ValueKind::Decimal:
      return ids::kExpectingNUMBERExpression;
    case ValueKind::Boolean:
      return ids::kExpectingTRUEFALSEExpression;
    case ValueKind::Time:
      return ids::kExpectingTIMEExpression;
    case ValueKind::DateTime:
      return ids::kExpectingDATETIMEExpression;
    default:
      return ids::kExpectingBITMAPExpression;
  }
}

// The holder for a result kind and a request; 0 when the request does not fit.
std::int16_t ChooseHolder(ValueKind kind, std::int16_t request) {
  const bool any = request == op::kAnyKind;
  switch (kind) {
    case ValueKind::String:
      if (request == op::kHolderString2 || request == op::kHolderName) return request;
      return request == op::kHolderString || any ? op::kHolderString : 0;
    case ValueKind::Number:
      if (request == op::kHolderWhole) return op::kHolderWhole;
      return request == op::kHolderNumber || any ? op::kHolderNumber : 0;
    case ValueKind::Boolean:
      return request == op::kHolderBoolean || any ? op::kHolderBoolean : 0;
    case ValueKind::Time:
      return request == op::kHolderTime || any ? op::kHolderTime : 0;
    case ValueKind::DateTime:
      return request == op::kHolderDateTime || any ? op::kHolderDateTime : 0;
    case ValueKind::Bitmap:
      return request == op::kHolderBitmap || any ? op::kHolderBitmap : 0;
    case ValueKind::Decimal:
      return request == op::kHolderDecimal || request == op::kHolderNumber || request == op::kHolderWhole || any
                 ? op::kHolderDecimal
                 : 0;
    default:
      return 0;
  }
}

// The kind a constant-only text has for a request; None for requests that cannot be compiled that way.
std::optional<ValueKind> ConstantKind(std::int16_t request) {
  switch (request) {
    case op::kHolderBoolean:
      return ValueKind::Boolean;
    case op::kHolderNumber:
    case op::kHolderWhole:
      return ValueKind::Number;
    case op::kHolderString:
    case op::kHolderString2:
    case op::kHolderName:
      return ValueKind::String;
    case op::kHolderTime:
      return ValueKind::Time;
    case op::kHolderDateTime:
      return ValueKind::DateTime;
    case op::kHolderBitmap:
      return ValueKind::Bitmap;
    case op::kHolderDecimal:
      return ValueKind::Decimal;
    case op::kAnyKind:
      return ValueKind::None;
    default:
      return std::nullopt;
  }
}

ColumnType ResultType(ValueKind kind) {
  switch (kind) {
    case ValueKind::Number:
      return ColumnType::Number;
    case ValueKind::Time:
      return ColumnType::Time;
    case ValueKind::DateTime:
      return ColumnType::DateTime;
    case ValueKind::Decimal:
      return ColumnType::Decimal;
    default:
      return ColumnType::Char;
  }
}

bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == u'\v';
}

// The source text of a list element: from its start to where the parse stopped, without the blanks around it
// and the commas behind it; at least one character.
std::u16string ElementText(std::u16string_view text, std::size_t from, std::size_t to) {
  while (from < to && IsBlank(text[from])) ++from;
  std::size_t end = to;
  while (end > from + 1 && (IsBlank(text[end - 1]) || text[end - 1] == u',')) --end;
  return std::u16string(text.substr(from, end - from));
}

// The whole number at the start of a text, after blanks and a sign, as far as digits go ("12.7" and "12e3" give
// 12); clamped to 32 bits.
std::int32_t LeadingWholeNumber(std::u16string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = std::min<std::int64_t>(value * 10 + (text[i] - u'0'), std::int64_t{1} << 32);
  }
  if (negative) value = -value;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// Converts the constant part of a typed text into the holder; answers an error id, or 0.
int ConvertConstant(RPAttrValue& holder, std::u16string_view constant) {
  switch (holder.opcode) {
    case op::kHolderString:
    case op::kHolderString2:
    case op::kHolderName:
      holder.constantText = TextRef(constant);
      return 0;
    case op::kHolderWhole:
    case op::kHolderNumber: {
      const std::u16string_view digits = constant.substr(0, 1023);
      if (!runtime::shIsNumberText(digits)) return ids::kExpectingNUMBERExpression;
      if (holder.opcode == op::kHolderNumber) {
        holder.constantNumber = runtime::shStrToDouble(digits);
      } else {
        holder.constantLong = LeadingWholeNumber(digits);
      }
      return 0;
    }
    case op::kHolderBoolean:
      holder.constantLong = runtime::shEqualsExprName(constant, u"yes") ||
                            runtime::shEqualsExprName(constant, u"true") || constant == u"1";
      return 0;
    case op::kHolderTime:
    case op::kHolderDateTime: {
      const auto kind =
          holder.opcode == op::kHolderTime ? runtime::DateTimeKind::Time : runtime::DateTimeKind::DateTime;
      if (runtime::shParseDateTime(holder.constantDateTime, constant, kind) != 0) {
        runtime::shParseDateTimeAlt(holder.constantDateTime, constant, kind);
      }
      return 0;
    }
    case op::kHolderDecimal:
      runtime::shDecSetZero(holder.constantDecimal, 0);
      return 0;
    default:
      return 0;
  }
}

// An element holder of an expression or sort list; null for a kind that no element holder takes.
std::unique_ptr<RPAttrValue> ElementHolder(ExprPtr tree, std::u16string source) {
  std::int16_t opcode = 0;
  switch (rpExprResultKind(tree.get())) {
    case ValueKind::String:
      opcode = op::kHolderString;
      break;
    case ValueKind::Number:
      opcode = op::kHolderNumber;
      break;
    case ValueKind::Boolean:
      opcode = op::kHolderBoolean;
      break;
    case ValueKind::Time:
      opcode = op::kHolderTime;
      break;
    case ValueKind::DateTime:
      opcode = op::kHolderDateTime;
      break;
    case ValueKind::Decimal:
      opcode = op::kHolderDecimal;
      break;
    default:
      return nullptr;
  }
  auto holder = std::make_unique<RPAttrValue>(opcode);
  if (opcode == op::kHolderNumber) holder->constantNumber = std::numeric_limits<double>::max();
  if (opcode == op::kHolderDecimal) runtime::shDecSetZero(holder->constantDecimal, 0);
  holder->expression = std::move(tree);
  holder->source = std::move(source);
  return holder;
}

AttrRef CompileList(RPExprContext& context, RPExprError* error) {
  if (!context.currentText) return nullptr;
  const std::u16string& text = *context.currentText;
  runtime::Tokenizer tokens(text);
  RPExprParser parser(context, tokens);
  auto list = std::make_shared<RPAttrValue>(op::kExpressionList);
  while (true) {
    const std::size_t start = tokens.Position();
    ExprPtr tree = parser.ParseExpression();
    if (parser.Failed()) break;
    if (tree == nullptr) {
      if (!tokens.Accept(TokenKind::EndOfText)) parser.Fail(ids::kExpressionIsNotValid8);
      break;
    }
    auto holder = ElementHolder(std::move(tree), ElementText(text, start, tokens.Position()));
    if (holder == nullptr) {
      parser.Fail(ids::kExpectingBITMAPExpression);
      break;
    }
    list->children.push_back(std::move(holder));
    if (auto comma = tokens.Next(TokenKind::Punctuation); comma && comma->text != u",") tokens.Unget(*comma);
  }
  if (parser.Failed()) {
    SetError(error, parser.Error());
    return nullptr;
  }
  if (list->children.empty()) return nullptr;
  list->text = text;
  list->source = text;
  context.resultType = ResultType(rpExprResultKind(list->children.front().get()));
  context.resultWidth = rpExprResultWidth(context, list->children.front().get());
  return list;
}

}  // namespace

AttrRef rpCompileExpression(RPExprContext& context, std::int16_t request, bool typed, RPExprError* error) {
  if (error != nullptr) *error = RPExprError{};
  if (request == op::kExpressionList) return CompileList(context, error);
  if (!context.currentText) return nullptr;
  const std::u16string& text = *context.currentText;

  std::u16string_view constant = text;
  std::optional<std::u16string_view> expressionPart;
  if (typed) {
    const std::size_t tab = text.find(u'\t');
    if (tab != std::u16string::npos) {
      constant = std::u16string_view(text).substr(0, tab);
      const std::u16string_view rest = std::u16string_view(text).substr(tab + 1);
      // Nothing but blanks after the TAB: the constant stands alone rather than the whole value being lost.
      const bool blank = std::all_of(rest.begin(), rest.end(), IsBlank);
      if (!blank) expressionPart = rest;
    }
  } else {
    expressionPart = text;
  }

  ExprPtr tree;
  ValueKind kind = ValueKind::None;
  if (expressionPart) {
    runtime::Tokenizer tokens{std::u16string(*expressionPart)};
    RPExprParser parser(context, tokens);
    tree = parser.ParseExpression();
    if (!parser.Failed() && !tokens.Accept(TokenKind::EndOfText)) parser.Fail(ids::kExpressionIsNotValid8);
    if (parser.Failed()) {
      RPExprError failure = parser.Error();
      if (typed) failure.position += static_cast<std::size_t>(expressionPart->data() - text.data());
      SetError(error, std::move(failure));
      return nullptr;
    }
    if (tree == nullptr) return nullptr;  // an empty text
    kind = rpExprResultKind(tree.get());
  } else {
    const auto constantKind = ConstantKind(request);
    if (!constantKind) {
      SetError(error, MakeError(ids::kExpectingDATETIMEExpression));
      return nullptr;
    }
    kind = *constantKind;
  }

  const std::int16_t opcode = ChooseHolder(kind, request);
  if (opcode == 0) {
    SetError(error, MakeError(KindMessage(kind)));
    return nullptr;
  }
  auto holder = std::make_shared<RPAttrValue>(opcode);
  if (opcode == op::kHolderDecimal) {
    runtime::shDecSetZero(holder->constantDecimal, 0);
    runtime::shDecSetZero(holder->lastDecimal, 0);
  }
  if (typed) {
    if (const int failure = ConvertConstant(*holder, constant)) {
      SetError(error, MakeError(failure));
      return nullptr;
    }
  }
  holder->expression = std::move(tree);
  holder->source = text;
  holder->evaluate = opcode != op::kHolderBoolean && opcode != op::kHolderBitmap;
  context.resultType = ResultType(rpOpcodeResultKind(opcode) == ValueKind::None ? kind : rpOpcodeResultKind(opcode));
  context.resultWidth = rpExprResultWidth(context, holder->expression.get());
  return holder;
}

RPSortListResult rpCompileSortList(RPExprContext& context) {
  RPSortListResult result;
  if (!context.currentText) return result;
  const std::u16string& text = *context.currentText;
  runtime::Tokenizer tokens(text);
  RPExprParser parser(context, tokens);
  struct Direction {
    std::u16string_view word;
    SortDirection direction;
  };
  static constexpr Direction kDirections[] = {
      {u"a", SortDirection::Ascending},           {u"ascending", SortDirection::Ascending},
      {u"asc", SortDirection::Ascending},         {u"i", SortDirection::Ascending},
      {u"ai", SortDirection::Ascending},          {u"d", SortDirection::Descending},
      {u"descending", SortDirection::Descending}, {u"desc", SortDirection::Descending},
      {u"di", SortDirection::Descending},         {u"s", SortDirection::AscendingBinary},
      {u"as", SortDirection::AscendingBinary},    {u"ds", SortDirection::DescendingBinary},
  };
  while (true) {
    const std::size_t start = tokens.Position();
    ExprPtr tree = parser.ParseExpression();
    if (parser.Failed()) {
      result.complete = false;
      result.error = parser.Error();
      break;
    }
    if (tree == nullptr) {
      if (!tokens.Accept(TokenKind::EndOfText)) {
        result.complete = false;
        result.error = MakeError(ids::kExpressionIsNotValid8, tokens.Position());
      }
      break;
    }
    const std::size_t end = tokens.Position();
    auto holder = ElementHolder(std::move(tree), ElementText(text, start, end));
    if (holder == nullptr) {
      result.complete = false;
      result.error = MakeError(ids::kExpectingBITMAPExpression, end);
      break;
    }
    RPSortKey key;
    if (auto word = tokens.Next(TokenKind::Word)) {
      bool known = false;
      for (const Direction& d : kDirections) {
        if (runtime::shEqualsExprName(word->text, d.word)) {
          key.direction = d.direction;
          known = true;
          break;
        }
      }
      if (!known) tokens.Unget(*word);
    }
    key.key = AttrRef(std::move(holder));
    result.keys.push_back(std::move(key));
    if (auto comma = tokens.Next(TokenKind::Punctuation); comma && comma->text != u",") tokens.Unget(*comma);
  }
  return result;
}

namespace {

// Whether a compile error is for the user, whether or not a box may show it: when forced, or when the instance is
// neither a drop-down child nor the child of a nested report.
bool CompileErrorIsForTheUser(const RPInstance& instance, bool force) {
  return force ||
         (!instance.style.Has(InstanceStyle::DropDownChild) && !instance.state2.Has(State2::NestedChildInstance));
}

}  // namespace

bool rpShowsCompileErrors(const RPInstance& instance, bool force) {
  return !instance.state2.Has(State2::NoMessageBoxes) && CompileErrorIsForTheUser(instance, force);
}

AttrRef rpCompileExprReport(RPInstance& instance, std::u16string_view text, std::int16_t request, bool force,
                            RPExprError* error) {
  RPExprContext& context = instance.exprContext != nullptr ? *instance.exprContext : rpBuildExprContext(instance);
  context.currentText = std::u16string(text);
  RPExprError failure;
  AttrRef holder =
      rpCompileExpression(context, request, request == op::kHolderWhole || request == op::kHolderString2, &failure);
  const std::u16string title = !instance.messageTitle.empty() ? instance.messageTitle : u"Recordpane";
  if (failure.IsSet() && !rpShowsCompileErrors(instance, force) && CompileErrorIsForTheUser(instance, force)) {
    platform::LogUnshownMessage(failure.text, title);  // a quiet instance
  } else if (failure.IsSet() && rpShowsCompileErrors(instance, force)) {
    platform::MessageBox(platform::Hwnd{}, failure.text, title, platform::MB_TASKMODAL | platform::MB_ICONEXCLAMATION);
    // The box runs a message loop in which the host may destroy the instance: the operation is abandoned then.
    if (!rpSurvivedMessagePump(instance)) {
      if (error != nullptr) *error = std::move(failure);
      return nullptr;
    }
  }
  if (error != nullptr) *error = std::move(failure);
  return holder;
}

}  // namespace rp
