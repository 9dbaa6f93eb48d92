// The display width estimate of an expression's result (rpExprResultWidth).

#include <algorithm>
#include <initializer_list>

#include "engine/expr/compile_expression.h"
#include "engine/expr/opcode.h"
#include "runtime/value/decimal.h"

namespace rp {
namespace {

constexpr std::int32_t kMaxWidth = 32000;
// The answer where the tree does not tell the length, such as a computed count.
constexpr std::int32_t kUnknownWidth = 255;

// Both ends of a range belong to it, so {34, 34} matches the single opcode 34.
bool In(int code, std::initializer_list<std::pair<int, int>> ranges) {
  for (const auto& [from, to] : ranges) {
    if (code >= from && code <= to) return true;
  }
  return false;
}

// The value of a number or decimal literal as a whole number; nothing for any other node.
std::optional<std::int32_t> LiteralCount(const RPExprNode* node) {
  if (node == nullptr) return std::nullopt;
  double value = 0;
  if (node->opcode == op::kLiteralNumber) {
    value = node->number;
  } else if (node->opcode == op::kLiteralDecimal) {
    value = runtime::shDecToDouble(node->decimal);
  } else {
    return std::nullopt;
  }
  // Written as a negated range test so that NaN, which fails every comparison, also ends here. The
  // cast below then only sees values that fit in 32 bits, and it drops the fraction: 12.9 gives
  // 12.
  if (!(value > -1e9 && value < 1e9)) return kMaxWidth;
  return static_cast<std::int32_t>(value);
}

// A missing child comes back as null, which `Width` counts as 0 and `LiteralCount` as no literal.
const RPExprNode* Child(const RPExprNode& node, std::size_t i) {
  return i < node.children.size() ? node.children[i].get() : nullptr;
}

// Estimates bottom-up: the fixed-width opcodes are settled by the range tests, the rest derive
// their width from their children, columns or literals. Intermediate widths are 64-bit and not yet
// limited, so they may exceed the maximum or be negative until `rpExprResultWidth` clamps them.
std::int64_t Width(const RPExprContext& context, const RPExprNode* node, int depth) {
  if (node == nullptr) return 0;
  // Bounds the recursion on deeply nested trees.
  if (depth > 1000) return kUnknownWidth;
  const int code = node->opcode;
  auto child = [&](std::size_t i) { return Width(context, Child(*node, i), depth + 1); };
  // These range tests run before the switch, so an opcode listed in one of them never reaches its
  // cases.
  if (In(code, {{0, 23},
                {34, 34},
                {44, 46},
                {146, 146},
                {149, 154},
                {156, 156},
                {245, 246},
                {248, 249},
                {251, 257},
                {271, 271},
                {286, 291},
                {333, 334},
                {338, 338}})) {
    return 6;
  }
  if (In(code,
         {{24, 24},   {29, 29},   {35, 35},   {47, 59},   {62, 62},   {71, 71},   {75, 75},   {83, 83},   {87, 87},
          {92, 92},   {97, 97},   {101, 101}, {108, 126}, {128, 128}, {131, 133}, {136, 138}, {142, 143}, {148, 148},
          {158, 159}, {163, 165}, {168, 169}, {171, 174}, {190, 194}, {198, 198}, {204, 204}, {208, 209}, {213, 213},
          {217, 218}, {228, 231}, {235, 235}, {243, 244}, {269, 270}, {272, 277}, {282, 282}, {298, 298}})) {
    return 8;
  }
  if (In(code, {{26, 28},
                {31, 33},
                {39, 41},
                {73, 74},
                {77, 78},
                {85, 86},
                {89, 90},
                {129, 130},
                {134, 135},
                {196, 197},
                {200, 203},
                {206, 207},
                {211, 212},
                {215, 216},
                {233, 234},
                {237, 238}})) {
    return 12;
  }
  if (In(code, {{284, 285}, {292, 292}, {299, 303}, {306, 316}, {318, 321}, {324, 330}, {335, 335}})) return 16;
  switch (code) {
    case op::kColumnString: {
      const auto column = static_cast<std::size_t>(node->column);
      // A negative column turns into a huge index in the cast and so also fails this test, giving
      // 0.
      return column < context.columns.size() ? context.columns[column].width : 0;
    }
    case op::kLiteralString:
      return static_cast<std::int64_t>(node->literal.Length());
    case op::kHolderString:
    case op::kHolderName:
      // The width follows the holder's expression, not its constant; a holder without one counts
      // as 0.
      return Width(context, static_cast<const RPAttrValue*>(node)->expression.get(), depth + 1);
    case op::kFirstString:
    case op::kLastString:
    case op::kMaxString:
    case op::kMinString:
    case op::kChar:
    case op::kLower:
    case op::kLeftTrim:
    case op::kRightTrim:
    case op::kTrim:
    case op::kUpper:
    case op::kDescribe:
    case op::kWordCap:
    case op::kLargeString:
    case op::kSmallString:
    case op::kCharA:
    case op::kStripRtf:
      // The width of the first child stands for the result, even where the function may shorten
      // the text.
      return child(0);
    case op::kConcat:
      return child(0) + child(1);
    case op::kReplace:
    case op::kReplaceA:
      // Child 3 is counted once on top of the source text: widths 10 and 4 give 14. Children 1 and
      // 2 do not matter.
      return child(0) + child(3);
    case op::kLeft:
    case op::kRight:
    case op::kLeftA:
    case op::kRightA:
    case op::kMid:
    case op::kMidA:
      return LiteralCount(Child(*node, 1)).value_or(kUnknownWidth);
    case op::kSpace:
      // A literal count is the width itself, so 12 gives 12; any other expression gives 255.
      return LiteralCount(Child(*node, 0)).value_or(kUnknownWidth);
    case op::kFill:
    case op::kFillA: {
      const RPExprNode* count = Child(*node, 1);
      if (count != nullptr && count->opcode == op::kLiteralNumber) {
        // The opcode test above guarantees that `LiteralCount` has a value to dereference.
        return static_cast<std::int64_t>(*LiteralCount(count)) * child(0);
      }
      if (count != nullptr && count->opcode == op::kLiteralDecimal) return *LiteralCount(count);
      return kUnknownWidth;
    }
    case op::kDayName:
      return 10;
    case op::kIfString:
      // Either branch may be the result, so the wider one counts: 3 and 20 give 20. Child 0, the
      // condition, adds nothing.
      return std::max(child(1), child(2));
    default:
      return kUnknownWidth;
  }
}

}  // namespace

std::int32_t rpExprResultWidth(const RPExprContext& context, const RPExprNode* tree) {
  const std::int64_t width = Width(context, tree, 0);
  // Clamped before narrowing to 32 bits: two joined columns of width 20000 make 40000 and give
  // 32000, while a negative literal count gives 0.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(width, 0, kMaxWidth));
}

}  // namespace rp
