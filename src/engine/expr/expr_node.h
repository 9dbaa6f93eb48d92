#pragma once
// Compiled expressions: trees of RPExprNode. The 16-bit opcode (0 to 339) alone says what a node means, which of
// its fields are used and what kind of value it gives; opcodes are stored in the compiled form and never change.
//
// One node type serves every layout. Which fields a layout uses:
//   column reference (24-28, 285)       column, original, rowOffset
//   row field (148, 239-242, 331)        rowOffset (GETROW's offset, or the argument index)
//   children (one to four, lists, calls) children in argument order; a null child is an absent optional argument
//   number / date-time / decimal literal number / dateTime / decimal
//   string literal (30)                  literal
//   computed-field reference (204-207, 301) text (lower-cased name), column (field number, 0 until bound)
//   aggregate reference (91, 170, 323, 336)  rangeCode, aggregateIndex
//   aggregate (53-59, 71-90 ...)         children[0] argument, distinct, rangeCode
//   ranked aggregate (209-216 ...)       children {returned, ranking, rank}, distinct, rangeCode
//   crosstab short form                  column (first number), rowOffset
//   crosstab long form                   column (first number), original (second number), text (the header value,
//                                        compared by equality), rowOffset
//   value list (250)                     children (items), valueKind (kind of the first item)
//   expression list, call (182-187, 337) text (source text or lower-cased function name), children
//   CASE (258-261, 317)                  children {selector, else or null, value list 1, result 1, ...}, valueKind
// Value holders (34-43, 247, 299) are RPAttrValue, below; so is a compiled expression list (182), whose source is the
// whole text and whose children are the element holders. opcode.h names every opcode; opcode_table.h gives layouts.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/flag_word.h"
#include "engine/core/text_ref.h"
#include "runtime/value/date_time.h"
#include "runtime/value/decimal.h"

namespace rp {

// Kinds of value an expression gives.
enum class ValueKind : std::int16_t {
  String = 0,
  Number = 1,
  Boolean = 3,
  Time = 5,
  DateTime = 6,  // a date or a date-time
  Bitmap = 7,
  None = 8,  // no fixed kind: the kind of what it refers to
  Decimal = 9,
};

enum class ExprNodeFlag : std::uint16_t {
  LiteralPlaceholder = 0x8000,  // a holder made as a literal placeholder by the syntax layer
  EvaluateOnceMore = 0x4000,    // aggregates: ask for one more evaluation
  AggregateEvaluated = 0x2000,  // aggregates: evaluated
};

struct RPExprNode;
struct RPAttrValue;
using ExprPtr = std::unique_ptr<RPExprNode>;
// Attribute values are shared between attributes with equal source text within a compile: copy before changing.
using AttrRef = std::shared_ptr<RPAttrValue>;

// The DISTINCT key list of an aggregate: the expressions whose typed values make a row distinct.
struct RPDistinctList {
  std::vector<ExprPtr> keys;
};

struct RPExprNode {
  RPExprNode() = default;
  explicit RPExprNode(std::int16_t op) : opcode(op) {}
  RPExprNode(const RPExprNode&) = delete;
  RPExprNode& operator=(const RPExprNode&) = delete;
  virtual ~RPExprNode() = default;

  bool IsHolder() const;

  std::int16_t opcode = 0;
  FlagWord<ExprNodeFlag, std::uint16_t> flags;
  std::vector<ExprPtr> children;
  std::int16_t column = 0;
  std::int16_t original = 0;
  std::int16_t rowOffset = 0;
  std::int16_t rangeCode = 0;
  std::int16_t aggregateIndex = 0;
  ValueKind valueKind = ValueKind::None;
  double number = 0.0;
  runtime::DateTime dateTime;
  runtime::Decimal decimal;
  std::u16string text;
  TextRef literal;
  std::unique_ptr<RPDistinctList> distinct;
};

// Unit kinds of a whole-number holder (36): how its value converts to pixels.
enum class UnitKind : std::int16_t { None = 0, Horizontal = 1, Vertical = 2 };

// A value holder: the root of every compiled attribute, computed field and expression-list element. It keeps the
// source text, an optional expression and a constant of its kind, and the last value evaluated.
struct RPAttrValue : RPExprNode {
  using RPExprNode::RPExprNode;

  std::u16string source;  // the whole source text ("constant<TAB>expression" included)
  ExprPtr expression;     // null: the constant stands
  bool evaluate = false;  // the front-ends still have to evaluate (cleared after a holder without expression)
  bool shared = false;    // shared among attributes by the syntax layer; freeing one owner leaves it
  UnitKind unitKind = UnitKind::None;
  std::uint8_t shareKey = 0;  // 38: the byte compared when display-format holders are shared
  // Constant and last value, by kind: boolean and whole numbers in constantLong/lastLong; numbers in the doubles;
  // strings, display formats and bitmap names in the texts; date-times and decimals in their records.
  std::int32_t constantLong = 0;
  std::int32_t lastLong = 0;
  double constantNumber = 0.0;
  double lastNumber = 0.0;
  TextRef constantText;
  TextRef lastText;
  runtime::DateTime constantDateTime;
  runtime::DateTime lastDateTime;
  runtime::Decimal constantDecimal;
  runtime::Decimal lastDecimal;
};

inline bool RPExprNode::IsHolder() const {
  return (opcode >= 34 && opcode <= 43) || opcode == 247 || opcode == 299 || (opcode >= 219 && opcode <= 227);
}

}  // namespace rp
