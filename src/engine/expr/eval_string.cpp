// rpEvalString: string constants and columns, concatenation, and the string functions. Every function answers a
// new text or null; the texts it evaluates are released on every path (TextRef owns them).

#include <cmath>
#include <string>

#include "engine/core/flag_word.h"
#include "engine/core/host_call_in.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/table_record.h"
#include "engine/expr/evaluation_fault.h"
#include "engine/expr/evaluator.h"
#include "engine/expr/multibyte_text.h"
#include "engine/expr/opcode.h"
#include "platform/richtext/rtf_reader.h"
#include "runtime/files/text_encoding.h"
#include "runtime/settings/settings.h"
#include "runtime/text/case_mapping.h"
#include "runtime/text/trim.h"

namespace rp {

namespace {

// The most characters a concatenation may produce.
constexpr std::size_t kMaxConcatenation = 32000;

bool IsNull(double value) {
  return value == kNullNumber;
}

std::int32_t Truncated(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return 2147483647;
  if (value <= -2147483648.0) return -2147483647 - 1;
  return static_cast<std::int32_t>(value);
}

TextRef Text(std::u16string_view text) {
  return TextRef(text);
}

TextRef HolderString(const RPAttrValue& holder, const RPEvalContext& context) {
  TextRef value = rpEvalString(holder.expression.get(), context);
  if (!value.IsNull() || holder.opcode == op::kHolderBitmap) return value;
  return holder.constantText;
}

TextRef Concatenate(const RPExprNode& node, const RPEvalContext& context) {
  const TextRef left = rpEvalAnyToText(rpEvalChild(node, 0), context);
  if (left.IsNull()) return nullptr;
  const TextRef right = rpEvalAnyToText(rpEvalChild(node, 1), context);
  if (right.IsNull()) return nullptr;
  if (left.Length() + right.Length() > kMaxConcatenation) return nullptr;
  std::u16string joined;
  joined.reserve(left.Length() + right.Length());
  joined.append(left.View()).append(right.View());
  return Text(joined);
}

// LOOKUPDISPLAY(column): the text the column's drop-down child or code table shows for the row's item; null for a
// row outside the Primary buffer.
TextRef LookupDisplay(const RPExprNode& node, const RPEvalContext& context) {
  RPInstance* instance = context.instance;
  if (instance == nullptr || !instance->table || !instance->presentation || node.children.empty() ||
      node.children[0] == nullptr) {
    return nullptr;
  }
  const RPExprNode& reference = *node.children[0];
  RPTableRecord& table = *instance->table;
  const std::int32_t row = context.row + reference.rowOffset;
  if (table.primary == nullptr || row < 0 || row >= table.primary->RowCount() || reference.column < 1 ||
      reference.column >= table.ColumnCount()) {
    return nullptr;
  }
  RPObjectRecord* object = table.columns[static_cast<std::size_t>(reference.column)].columnObject;
  if (object == nullptr) return Text(u"");
  return Text(instance->presentation->LookupDisplayText(row, *object));
}

TextRef Fill(std::u16string_view s, double n, double limit) {
  if (n > limit || n < 0) return nullptr;
  const auto k = static_cast<std::size_t>(Truncated(n));
  if (s.empty() || k == 0) return Text(u"");
  std::u16string out;
  out.reserve(k);
  while (out.size() < k) out.append(s.substr(0, k - out.size()));
  return Text(out);
}

std::u16string_view Mid(std::u16string_view s, double start, double length) {
  const std::int32_t from = Truncated(start);
  const std::size_t skip = from <= 1 ? 0 : static_cast<std::size_t>(from - 1);
  if (skip >= s.size()) return {};
  const std::int32_t count = Truncated(length);
  if (count <= 0) return {};
  return s.substr(skip, static_cast<std::size_t>(count));
}

std::u16string Replace(std::u16string_view s, double start, double count, std::u16string_view replacement) {
  const std::int32_t from = Truncated(start);
  const std::size_t keep = from <= 1 ? 0 : std::min(s.size(), static_cast<std::size_t>(from - 1));
  const std::int32_t skipCount = Truncated(count);
  const std::size_t skip = skipCount < 0 ? 0 : std::min(s.size() - keep, static_cast<std::size_t>(skipCount));
  std::u16string out(s.substr(0, keep));
  out.append(replacement).append(s.substr(keep + skip));
  return out;
}

TextRef WordCap(std::u16string_view s) {
  std::u16string out(s);
  bool wordStart = true;
  for (char16_t& c : out) {
    c = wordStart ? runtime::shUpperChar(c) : runtime::shLowerChar(c);
    wordStart = c == u' ';
  }
  return Text(out);
}

// The byte-oriented twins: s in the current code page, the result converted back. A text that cannot be converted
// gives the empty text.
TextRef ByteFunction(const RPExprNode& node, const RPEvalContext& context) {
  const TextRef s = rpEvalString(rpEvalChild(node, 0), context);
  if (s.IsNull()) return nullptr;
  auto back = [](std::string_view bytes) {
    const auto text = rpFromMultibyte(bytes);
    return Text(text ? std::u16string_view(*text) : std::u16string_view());
  };
  switch (node.opcode) {
    case op::kLeftA: {
      const double n = rpEvalNumber(rpEvalChild(node, 1), context);
      if (IsNull(n)) return nullptr;
      const auto bytes = rpToMultibyte(s.View());
      if (!bytes) return Text(u"");
      if (n < 1) return Text(u"");
      return back(std::string_view(*bytes).substr(0, static_cast<std::size_t>(Truncated(n))));
    }
    case op::kRightA: {
      const double n = rpEvalNumber(rpEvalChild(node, 1), context);
      if (IsNull(n)) return nullptr;
      const auto bytes = rpToMultibyte(s.View());
      if (!bytes) return Text(u"");
      const auto k = static_cast<std::uint32_t>(Truncated(n));
      if (k >= bytes->size()) return back(*bytes);
      return back(std::string_view(*bytes).substr(bytes->size() - k));
    }
    case op::kMidA: {
      const double start = rpEvalNumber(rpEvalChild(node, 1), context);
      const RPExprNode* lengthNode = rpEvalChild(node, 2);
      const double length =
          lengthNode != nullptr ? rpEvalNumber(lengthNode, context) : 2.0 * static_cast<double>(s.Length());
      if (IsNull(start) || IsNull(length)) return nullptr;
      const auto bytes = rpToMultibyte(s.View());
      if (!bytes) return Text(u"");
      const std::int32_t from = Truncated(start);
      const std::size_t skip = from <= 1 ? 0 : static_cast<std::size_t>(from - 1);
      const std::int32_t count = Truncated(length);
      if (skip >= bytes->size() || count <= 0) return Text(u"");
      return back(std::string_view(*bytes).substr(skip, static_cast<std::size_t>(count)));
    }
    case op::kReplaceA: {
      const double start = rpEvalNumber(rpEvalChild(node, 1), context);
      const double count = rpEvalNumber(rpEvalChild(node, 2), context);
      const TextRef replacement = rpEvalString(rpEvalChild(node, 3), context);
      if (IsNull(start) || IsNull(count) || replacement.IsNull()) return nullptr;
      const auto bytes = rpToMultibyte(s.View());
      const auto newBytes = rpToMultibyte(replacement.View());
      if (!bytes || !newBytes) return Text(u"");
      const std::int32_t from = Truncated(start);
      const std::size_t keep = from <= 1 ? 0 : std::min(bytes->size(), static_cast<std::size_t>(from - 1));
      const std::int32_t skipCount = Truncated(count);
      const std::size_t skip = skipCount < 0 ? 0 : std::min(bytes->size() - keep, static_cast<std::size_t>(skipCount));
      return back(bytes->substr(0, keep) + *newBytes + bytes->substr(keep + skip));
    }
    default: {  // FILLA
      const double n = rpEvalNumber(rpEvalChild(node, 1), context);
      if (IsNull(n) || n > 64000 || n < 0) return nullptr;
      const auto bytes = rpToMultibyte(s.View());
      if (!bytes) return Text(u"");
      const auto k = static_cast<std::size_t>(Truncated(n));
      if (bytes->empty() || k == 0) return Text(u"");
      std::string out;
      while (out.size() < k) out.append(bytes->substr(0, k - out.size()));
      return back(out);
    }
  }
}

TextRef CharA(double n) {
  const char byte = static_cast<char>(static_cast<std::uint32_t>(Truncated(n)) & 0xFF);
  const auto text = rpFromMultibyte(std::string_view(&byte, 1));
  if (!text || text->empty()) return Text(u"");
  return Text(*text);
}

TextRef ProfileString(const RPExprNode& node, const RPEvalContext& context) {
  const TextRef file = rpEvalString(rpEvalChild(node, 0), context);
  const TextRef section = rpEvalString(rpEvalChild(node, 1), context);
  const TextRef key = rpEvalString(rpEvalChild(node, 2), context);
  const TextRef fallback = rpEvalString(rpEvalChild(node, 3), context);
  if (file.IsNull() || section.IsNull() || key.IsNull() || fallback.IsNull()) return nullptr;
  // The host's resource callback may name the file to read.
  const std::u16string path = rpResourceName(context.instance, file.View());
  return Text(runtime::shReadPrivateProfileString(runtime::Utf16ToUtf8(path), section.View(), key.View(),
                                                  fallback.View(), 256));
}

// DESCRIBE(request): the presentation object's answer. A describe may evaluate an expression that describes again
// ("evaluate('describe(...)', 1)"), so the calls in progress on this thread are bounded; beyond the bound the
// answer is null.
TextRef Describe(const RPExprNode& node, const RPEvalContext& context) {
  const TextRef request = rpEvalString(rpEvalChild(node, 0), context);
  if (request.IsNull() || context.instance == nullptr || context.instance->presentation == nullptr) return nullptr;
  thread_local int describing = 0;
  constexpr int kMaxDescribeNesting = 16;
  if (describing >= kMaxDescribeNesting) return nullptr;
  ScopedValue<int> nesting(describing, describing + 1);
  const auto answer = context.instance->presentation->DescribeRequest(request.View());
  return answer ? Text(*answer) : nullptr;
}

TextRef GetText(const RPEvalContext& context) {
  if (context.instance == nullptr) return nullptr;
  RPInstance& instance = *context.instance;
  if (instance.hasCurrentEditText) return Text(instance.currentEditText);
  if (instance.hasPendingEditText) return Text(instance.pendingEditText);
  if (instance.presentation) {
    if (const std::optional<std::u16string> text = instance.presentation->GetEditText()) return Text(*text);
  }
  return nullptr;
}

}  // namespace

TextRef rpEvalString(const RPExprNode* node, const RPEvalContext& context) {
  if (node == nullptr) return nullptr;
  if (node->flags.Has(ExprNodeFlag::LiteralPlaceholder)) rpNoteUnevaluable(context.instance, *node);
  auto argument = [&](std::size_t i) { return rpEvalString(rpEvalChild(*node, i), context); };
  auto number = [&](std::size_t i) { return rpEvalNumber(rpEvalChild(*node, i), context); };

  switch (node->opcode) {
    case op::kColumnString: {
      RPEvalItem item;
      if (!rpEvalColumnItem(context, *node, item)) return nullptr;
      if (const auto* text = std::get_if<TextRef>(&item)) return *text;
      return nullptr;
    }
    case op::kLiteralString:
      return node->literal.IsNull() ? Text(node->text) : node->literal;
    case op::kHolderString:
    case op::kHolderString2:
    case op::kHolderName:
    case op::kHolderBitmap:
      return HolderString(static_cast<const RPAttrValue&>(*node), context);
    case op::kAggregateRef: {
      const RPAggregateCell* cell = rpEvalAggregateCell(context, *node);
      return cell != nullptr ? cell->text : nullptr;
    }
    case op::kChar: {
      const double n = number(0);
      if (IsNull(n)) return nullptr;
      const auto unit = static_cast<char16_t>(static_cast<std::uint32_t>(Truncated(n)) & 0xFFFF);
      return unit == 0 ? Text(u"") : Text(std::u16string_view(&unit, 1));
    }
    case op::kCharA: {
      const double n = number(0);
      return IsNull(n) ? nullptr : CharA(n);
    }
    case op::kConcat:
      return Concatenate(*node, context);
    case op::kFill: {
      const TextRef s = argument(0);
      const double n = number(1);
      if (s.IsNull() || IsNull(n)) return nullptr;
      return Fill(s.View(), n, 32000);
    }
    case op::kLeft: {
      const TextRef s = argument(0);
      const double n = number(1);
      if (s.IsNull() || IsNull(n)) return nullptr;
      if (n < 1) return Text(u"");
      return Text(s.View().substr(0, static_cast<std::size_t>(Truncated(n))));
    }
    case op::kRight: {
      const TextRef s = argument(0);
      const double n = number(1);
      if (s.IsNull() || IsNull(n)) return nullptr;
      const auto k = static_cast<std::uint32_t>(Truncated(n));
      if (k >= s.Length()) return s;
      return Text(s.View().substr(s.Length() - k));
    }
    case op::kMid: {
      const TextRef s = argument(0);
      if (s.IsNull()) return nullptr;
      const double start = number(1);
      const double length = rpEvalChild(*node, 2) != nullptr ? number(2) : static_cast<double>(s.Length());
      if (IsNull(start) || IsNull(length)) return nullptr;
      return Text(Mid(s.View(), start, length));
    }
    case op::kReplace: {
      const TextRef s = argument(0);
      const double start = number(1);
      const double count = number(2);
      const TextRef replacement = argument(3);
      if (s.IsNull() || IsNull(start) || IsNull(count) || replacement.IsNull()) return nullptr;
      return Text(Replace(s.View(), start, count, replacement.View()));
    }
    case op::kLower:
    case op::kUpper: {
      const TextRef s = argument(0);
      if (s.IsNull()) return nullptr;
      return Text(node->opcode == op::kUpper ? runtime::shUpperText(s.View()) : runtime::shLowerText(s.View()));
    }
    case op::kLeftTrim:
    case op::kTrim:
    case op::kRightTrim: {
      const TextRef s = argument(0);
      if (s.IsNull()) return nullptr;
      std::u16string_view view = s.View();
      if (node->opcode != op::kRightTrim) {
        const std::size_t first = view.find_first_not_of(u' ');
        view.remove_prefix(first == std::u16string_view::npos ? view.size() : first);
      }
      std::u16string out(view);
      if (node->opcode != op::kLeftTrim)
        runtime::shTrimRight(out,
                             node->opcode == op::kTrim ? runtime::TrimMode::Blanks : runtime::TrimMode::WhiteSpace);
      return Text(out);
    }
    case op::kSpace: {
      const double n = number(0);
      if (IsNull(n)) return nullptr;
      const std::int32_t k = Truncated(n);
      // More blanks than a text may hold in a concatenation is no value, as FILL answers.
      if (k > static_cast<std::int32_t>(kMaxConcatenation)) return nullptr;
      return Text(std::u16string(k < 1 ? 1 : static_cast<std::size_t>(k), u' '));
    }
    case op::kWordCap: {
      const TextRef s = argument(0);
      return s.IsNull() ? nullptr : WordCap(s.View());
    }
    case op::kDayName: {
      const runtime::DateTime value = rpEvalDateTime(rpEvalChild(*node, 0), context);
      if (!value.HasDate()) return nullptr;
      const std::u16string name = runtime::shDayName(value);
      return name.empty() ? nullptr : Text(name);
    }
    case op::kStringOfNumber:
    case op::kStringOfDateTime:
    case op::kStringOfTime:
    case op::kStringOfString:
    case op::kStringOfDecimal:
      return rpEvalStringOf(*node, context);
    case op::kIfString:
    case op::kIfBitmap:  // the chosen picture name
    case op::kCaseString:
      return rpEvalString(rpEvalChosenBranch(*node, context), context);
    case op::kGetText:
      return GetText(context);
    case op::kProfileString:
      return ProfileString(*node, context);
    case op::kBitmap:
      return argument(0);
    case op::kDescribe:
      return Describe(*node, context);
    case op::kUserString:
      return rpEvalScriptCallString(*node, context);
    case op::kLookupDisplay:
      return LookupDisplay(*node, context);
    case op::kComputeString: {
      RPComputeNesting nesting(context);
      if (!nesting.Allowed()) return nullptr;
      return rpEvalString(rpEvalNamedCompute(context, *node), context);
    }
    case op::kArgumentString:
      return rpEvalRetrieveArgString(*node, context);
    case op::kFillA:
    case op::kLeftA:
    case op::kRightA:
    case op::kMidA:
    case op::kReplaceA:
      return ByteFunction(*node, context);
    case op::kStripRtf: {
      // Rich text gives its readable text, damaged rich text as much of it as can be read; plain text stays.
      const TextRef s = argument(0);
      if (s.IsNull() || !platform::richtext::IsRichText(s.View())) return s;
      // The object's hidden rich-text window reads it; without an object the reader itself. Either writes the text
      // where the result keeps it.
      if (context.instance != nullptr && context.instance->presentation != nullptr)
        return context.instance->presentation->RtfPlainTextValue(s.View());
      const std::u16string_view rich = s.View();
      return TextRef::Written(platform::richtext::DocumentPlainTextLength(rich),
                              [&](char16_t* units, std::size_t length) {
                                platform::richtext::WriteDocumentPlainText(rich, units, length);
                              });
    }
    default:
      return nullptr;
  }
}

}  // namespace rp
