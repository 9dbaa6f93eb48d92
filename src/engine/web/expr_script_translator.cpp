// The expression-to-script translator: four walkers (boolean, number, string, date-time) over the compiled tree,
// temporaries for values that may be null, null guards, conditional chains and literals. Where the client's
// function would differ from the server's (one-based positions, trailing blanks, row offsets, row states), the
// form written gives the server's result.

#include "engine/web/expr_script_translator.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/expr/expr_node.h"
#include "engine/expr/opcode.h"
#include "engine/expr/opcode_table.h"
#include "engine/web/html/html_escaping.h"
#include "runtime/text/text_basics.h"
#include "runtime/value/decimal.h"

namespace rp {
namespace {

// Which walker turns an operand into script. The value travels as an int through Translate,
// IfChain and the operand lists; kAny has no case of its own there and reaches AnyKind through the
// default branch.
enum Walker { kBoolean = 0, kNumber = 1, kString = 2, kDateTime = 3, kAny = 4 };

constexpr std::u16string_view kDtm = u"DatetimeManagement";
constexpr std::u16string_view kNumberManagement = u"NumberManagement";

// Null stands both for a missing operand and for a null node, so callers need no size check.
// Optional operands are tested with it (the third of kPos, kMid and kLike); for a required one the
// null goes on to a walker, which then fails the translation.
const RPExprNode* Child(const RPExprNode* node, std::size_t i) {
  return node != nullptr && i < node->children.size() ? node->children[i].get() : nullptr;
}

// The tree below a holder: its expression, or null when the constant stands.
const RPExprNode* HolderChild(const RPExprNode* node) {
  // IsHolder is what makes the cast below valid. Callers that get null back read the constant of
  // the same node, so they may do that only under a holder opcode.
  if (node == nullptr || !node->IsHolder()) return nullptr;
  return static_cast<const RPAttrValue*>(node)->expression.get();
}

// Column references, computed-field references and FACT carry their own temporaries: a null guard hands them on.
bool IsValueRef(const RPExprNode* node) {
  if (node == nullptr) return false;
  if (rpIsColumnReference(node)) return true;
  switch (node->opcode) {
    case op::kComputeNumber:
    case op::kComputeString:
    case op::kComputeDateTime:
    case op::kComputeTime:
    case op::kComputeDecimal:
    case op::kFact:
      return true;
    default:
      return false;
  }
}

// Codes 0 to 23 are four blocks of six: numbers 0-5, texts 6-11, times 12-17 and date-times 18-23.
// The decimal comparisons form a fifth block elsewhere. BooleanLeaf relies on this layout to find
// both the operand kind and the operator.
bool IsComparison(int opcode) {
  return (opcode >= 0 && opcode <= 23) || (opcode >= op::kLessDecimal && opcode <= op::kGreaterEqualDecimal);
}

// Both tables are indexed by a comparison's place in its block of six, so their order must follow
// the opcodes. The second one closes a compare call and tests its sign: code 9 is place 3, which
// gives "(RP_CompareText(a, b) == 0)".
constexpr std::u16string_view kOperators[] = {u" < ", u" <= ", u" != ", u" == ", u" > ", u" >= "};
constexpr std::u16string_view kCompareEnds[] = {u") < 0)", u") <= 0)", u") != 0)", u") == 0)", u") > 0)", u") >= 0)"};

}  // namespace

bool rpIsColumnReference(const RPExprNode* node) {
  if (node == nullptr) return false;
  switch (node->opcode) {
    case op::kColumnNumber:
    case op::kColumnString:
    case op::kColumnDate:
    case op::kColumnTime:
    case op::kColumnDateTime:
    case op::kColumnDecimal:
      return true;
    default:
      return false;
  }
}

// ---- Machinery ----

void RPExprScriptTranslator::AddNull(Pair& out, std::u16string_view part) {
  // The null part of a Pair is a script condition that tells when its expr is null. Empty means it
  // cannot be null, a part "true" means it is null whatever the data, and otherwise tests such as
  // "temp0 == null" are joined by "or". The word "true" is searched for as a substring, so no
  // other part may contain it.
  if (!out.null.empty()) out.null += u" || ";
  out.null += part;
}

// Notes a script section that the written text calls into. A section is appended once for each
// use, so the list can hold duplicates; with no list given, nothing is noted.
void RPExprScriptTranslator::Require(std::u16string_view section) {
  if (sections_ != nullptr) sections_->emplace_back(section);
}

// One counter serves every prefix and is written in hexadecimal, so "temp" and "bool_temp" never
// share a number: after temp9 comes tempA or bool_tempA.
std::u16string RPExprScriptTranslator::NewName(std::u16string_view prefix) {
  std::u16string name(prefix);
  name += runtime::shWiden(fmt::format("{:X}", temporaries_++));
  return name;
}

// Statements go out at once, while the expression text is still being put together in a Pair. That
// is why a temporary's declaration stands before the statement that uses it, as long as operands
// are translated before the using line is written.
void RPExprScriptTranslator::Line(std::u16string_view text) {
  statements_.append(static_cast<std::size_t>(indent_) * 4, u' ');
  statements_ += text;
  statements_ += u"\r\n";
}

// Puts the expression's source in front of its script as a comment. Only a holder keeps a source
// text; any other root gets the fixed message instead, and the translation goes on.
void RPExprScriptTranslator::WriteSourceComment(const RPExprNode* root, std::u16string& out) const {
  std::u16string source = u"BAD EXPR SOURCE, SHOULD BE A STATEMENT!!!";
  if (root != nullptr && root->IsHolder()) source = static_cast<const RPAttrValue*>(root)->source;
  out.append(static_cast<std::size_t>(indent_) * 4, u' ');
  out += u"/* ";
  // Neither "*/" nor "</" (the end of the script element) may stand in the comment.
  for (std::size_t i = 0; i < source.size(); ++i) {
    out.push_back(source[i]);
    if (i + 1 < source.size() &&
        ((source[i] == u'*' && source[i + 1] == u'/') || (source[i] == u'<' && source[i + 1] == u'/'))) {
      out.push_back(u'\\');
    }
  }
  out += u" */\r\n";
}

// Infinity and NaN are written as script names, because the formatted text of such a double would
// not be a script number.
void RPExprScriptTranslator::NumberLiteral(double value, std::u16string& out) const {
  if (std::isnan(value)) {
    out += u"NaN";
    return;
  }
  if (std::isinf(value)) {
    out += value < 0 ? u"(-Infinity)" : u"Infinity";
    return;
  }
  // Written in the C locale: "." is the decimal point whatever the regional settings say.
  const std::string text = fmt::format("{:.20g}", value);
  // The parentheses keep a minus sign apart from an operator before it: negating -5 gives
  // "(-(-5))", where "(--5)" would be a syntax error.
  if (value < 0) {
    out += u"(" + runtime::shWiden(text) + u")";
  } else {
    out += runtime::shWiden(text);
  }
}

void RPExprScriptTranslator::StringLiteral(std::u16string_view text, std::u16string& out) const {
  out.push_back(u'"');
  rpAppendScriptEscaped(out, text);
  out.push_back(u'"');
}

// Turns a value that may be null into text that can stand inside a larger expression. The outcomes
// are: copied with its null part (passThrough), copied alone (cannot be null), replaced by
// nullText (null whatever the data), or put into a variable by an if/else. With a target given,
// that variable is the target and is not declared here. Either output pointer may be null.
void RPExprScriptTranslator::GuardNull(std::u16string_view nullText, bool passThrough, const Pair& value,
                                       std::u16string* outExpr, std::u16string* outNull, std::u16string_view target) {
  // The text is already a temporary holding null when its source is null, so another variable
  // would add nothing; the caller still learns the null test through outNull.
  if (passThrough) {
    if (outExpr != nullptr) *outExpr += value.expr;
    if (outNull != nullptr && !value.null.empty()) {
      if (!outNull->empty()) *outNull += u" || ";
      *outNull += value.null;
    }
    return;
  }
  if (value.null.empty()) {
    if (outExpr != nullptr) *outExpr += value.expr;
    return;
  }
  // One part that is "true" makes the whole condition true, so value.expr is dropped and no
  // statement is written for it. Under nullText "false" the result is a plain boolean, and no null
  // part goes on to the caller.
  if (value.null.find(u"true") != std::u16string::npos) {
    if (outExpr != nullptr) *outExpr += nullText;
    if (outNull != nullptr && nullText == u"null") {
      if (!outNull->empty()) *outNull += u" || ";
      *outNull += u"true";
    }
    return;
  }
  // For column 2 plus 1, value holds "(temp0 + 1)" and "temp0 == null". The lines written are "var
  // temp1;", then "if (temp0 == null)" with "temp1 = null;", then "else" with "temp1 = (temp0 +
  // 1);". The caller receives "temp1" and "temp1 == null". The expression thus runs only after its
  // null test has failed.
  std::u16string name(target);
  if (name.empty()) {
    name = NewName(nullText == u"false" ? u"bool_temp" : u"temp");
    Line(u"var " + name + u";");
  }
  Line(u"if (" + value.null + u")");
  ++indent_;
  Line(name + u" = " + std::u16string(nullText) + u";");
  --indent_;
  Line(u"else");
  ++indent_;
  Line(name + u" = " + value.expr + u";");
  --indent_;
  if (outExpr != nullptr) *outExpr += name;
  if (outNull != nullptr && nullText == u"null") {
    if (!outNull->empty()) *outNull += u" || ";
    *outNull += name + u" == null";
  }
}

// The value is needed twice, in the null test and in the expression, so it is evaluated once into
// a variable. The test uses "==", which in script is also true for undefined.
void RPExprScriptTranslator::Temporary(std::u16string_view value, Pair& out) {
  const std::u16string name = NewName(u"temp");
  Line(u"var " + name + u" = " + std::u16string(value) + u";");
  out.expr += name;
  AddNull(out, name + u" == null");
}

// Element 0 of a client row is an object with the row's status and its original values, so the
// column number indexes the row directly. Column 3 of the current row becomes "var temp0 =
// exprCtx.rp.rows[exprCtx.row][3];".
void RPExprScriptTranslator::ColumnRef(const RPExprNode& node, Pair& out) {
  const std::u16string column = runtime::shNumberText(node.column);
  const std::u16string row = node.rowOffset == 0
                                 ? std::u16string(u"exprCtx.rp.rows[exprCtx.row]")
                                 : runtime::shWiden(fmt::format("exprCtx.rp.rows[exprCtx.row + ({})]", node.rowOffset));
  // The value the page was built with: the row's own value while the page keeps no originals for it.
  const std::u16string item = node.original != 0 ? u"(" + row + u"[0].original ? " + row + u"[0].original[" + column +
                                                       u"] : " + row + u"[" + column + u"])"
                                                 : row + u"[" + column + u"]";
  if (node.rowOffset == 0) {
    Temporary(item, out);
    return;
  }
  // Another row of the page, before or after this one; a row the page does not hold is null.
  Temporary(u"(" + row + u" ? " + item + u" : null)", out);
}

// Calls the client object of the computed field, named by node.text. Without a name there is
// nothing to call, and the reference counts as null whatever the data.
void RPExprScriptTranslator::ComputeRef(const RPExprNode& node, Pair& out) {
  if (node.text.empty()) {
    out.expr += u"null";
    AddNull(out, u"true");
    return;
  }
  Temporary(u"exprCtx.rp.gobs." + node.text + u".compute(exprCtx)", out);
}

// Writes a conditional as an if/else statement that fills one variable, rather than as an inline
// "?:". The branches may need statements of their own, and inside the braces these run only when
// their branch is taken.
void RPExprScriptTranslator::IfChain(const RPExprNode& node, int walker, Pair& out) {
  const std::u16string name = NewName(u"cond_temp");
  Pair condition;
  // The condition is translated before the "if" line is written, so its temporaries are declared
  // ahead of the test. It comes back as a boolean text.
  Boolean(Child(&node, 0), condition);
  Line(u"var " + name + u";");
  Line(u"if (" + condition.expr + u")");
  Pair result;  // the branches' guarded texts and their null parts
  for (int branch = 1; branch <= 2; ++branch) {
    if (branch == 2) Line(u"else");
    ++indent_;
    Line(u"{");
    Pair value;
    const RPExprNode* operand = Child(&node, static_cast<std::size_t>(branch));
    Translate(walker, operand, value);
    result.expr.clear();
    // The branch text may be a bare temporary, a guarded variable or "null". For a branch that is
    // column 3, with a condition that needs no temporary, the lines are "var temp1 =
    // exprCtx.rp.rows[exprCtx.row][3];" and "cond_temp0 = temp1;".
    GuardNull(u"null", IsValueRef(operand), value, &result.expr, &result.null, {});
    Line(name + u" = " + result.expr + u";");
    Line(u"}");
    --indent_;
  }
  out.expr += name;
  // The null parts of the two branches are only looked at for being empty. Their own text is not
  // handed on, since each belongs to one branch; even a "true" from one branch must not mark the
  // whole conditional as null. The shared variable is tested instead.
  if (!result.null.empty()) AddNull(out, name + u" == null");
}

void RPExprScriptTranslator::Translate(int walker, const RPExprNode* node, Pair& out) {
  switch (walker) {
    case kBoolean:
      return Boolean(node, out);
    case kNumber:
      return Number(node, out);
    case kString:
      return String(node, out);
    case kDateTime:
      return DateTime(node, out);
    default:
      return AnyKind(node, out);
  }
}

// Writes the statements that leave the expression's value in target, or returns null when some
// node cannot be translated. The result points to statements_, which the next call clears. The
// temporary counter and failed_ are not reset here: names go on counting from one expression to
// the next, and a failure that is still set makes this call return null too.
const std::u16string* RPExprScriptTranslator::Translate(ScriptResultKind kind, const RPExprNode* root,
                                                        std::u16string_view target,
                                                        std::vector<std::u16string>* sections) {
  statements_.clear();
  sections_ = sections;
  WriteSourceComment(root, statements_);
  Pair value;
  switch (kind) {
    case ScriptResultKind::Boolean:
      Boolean(root, value);
      break;
    case ScriptResultKind::String:
    case ScriptResultKind::FormatString:
      String(root, value);
      break;
    case ScriptResultKind::Number:
      Number(root, value);
      break;
    case ScriptResultKind::Integer: {
      Pair number;
      Number(root, number);
      // Cuts toward zero, so -2.7 gives -2. The null part has to move along with the number,
      // because Math.trunc(null) is 0 in script and a null would otherwise turn into a value.
      value.expr = u"Math.trunc(" + number.expr + u")";
      value.null = std::move(number.null);
      break;
    }
    case ScriptResultKind::DateTime:
      DateTime(root, value);
      break;
  }
  // A walker stops as soon as failed_ is set and can leave half an expression behind, so the text
  // collected so far must not be used.
  if (failed_) return nullptr;
  const std::u16string t(target);
  if (value.null.empty()) {
    Line(t + u" = " + value.expr + u";");
  } else if (value.null.find(u"true") != std::u16string::npos) {
    Line(t + u" = null;");
  } else {
    // The target itself serves as the guard's variable. For column 2 plus 1 the last lines read
    // "if (temp0 == null)" with the target set to null, then "else" with the target set to "(temp0
    // + 1)".
    GuardNull(u"null", false, value, nullptr, nullptr, t);
  }
  if (failed_) return nullptr;
  return &statements_;
}

// The returned text belongs to the translator and holds only until its next translation.
const std::u16string* rpTranslateExpression(RPExprScriptTranslator& translator, ScriptResultKind kind,
                                            const RPExprNode* root, std::u16string_view target,
                                            std::vector<std::u16string>* sections) {
  return translator.Translate(kind, root, target, sections);
}

// ---- The boolean walker ----

void RPExprScriptTranslator::Boolean(const RPExprNode* node, Pair& out) {
  if (failed_) return;
  if (node == nullptr) return Fail();
  switch (node->opcode) {
    case op::kHolderBoolean:
    case op::kHolderUntyped: {
      const RPExprNode* child = HolderChild(node);
      // A holder without an expression stands for its constant, and any value but 0 is true.
      if (child == nullptr) {
        out.expr += static_cast<const RPAttrValue*>(node)->constantLong != 0 ? u"true" : u"false";
        return;
      }
      return Boolean(child, out);
    }
    case op::kAnd:
    case op::kOr:
      out.expr += u"(";
      Boolean(Child(node, 0), out);
      out.expr += node->opcode == op::kAnd ? u" && " : u" || ";
      Boolean(Child(node, 1), out);
      out.expr += u")";
      return;
    case op::kNot:
      out.expr += u"(!";
      Boolean(Child(node, 0), out);
      out.expr += u")";
      return;
    case op::kIsNull:
    case op::kIsNullString:
    case op::kIsNullDateTime: {
      // The operand gets a Pair of its own because only its null part is wanted: its expression is
      // dropped, and its null test must not spread to the result, which is never null itself.
      // Column 2 gives "(temp0 == null)", a literal number gives "false".
      Pair operand;
      Translate(node->opcode == op::kIsNull         ? kNumber
                : node->opcode == op::kIsNullString ? kString
                                                    : kDateTime,
                Child(node, 0), operand);
      if (operand.null.find(u"true") != std::u16string::npos) {
        out.expr += u"true";
      } else if (!operand.null.empty()) {
        out.expr += u"(" + operand.null + u")";
      } else {
        out.expr += u"false";
      }
      return;
    }
    case op::kInNumber:
    case op::kInDecimal:
    case op::kInString:
    case op::kInDateTime:
    case op::kInTime: {
      const int walker = node->opcode == op::kInString                                    ? kString
                         : node->opcode == op::kInDateTime || node->opcode == op::kInTime ? kDateTime
                                                                                          : kNumber;
      // Dates and times are compared by a function handed over by name. It stands second, before
      // the list, so the list can have any length: "RP_InByFunc(temp0, RP_DatetimeCompare,...)".
      // The other kinds need no such argument: column 1 in (1, 2) gives "RP_In(temp0,1,2)".
      if (walker == kDateTime) {
        Require(kDtm);
        Require(u"RP_InByFunc");
        Require(node->opcode == op::kInTime ? u"RP_TimeCompare" : u"RP_DatetimeCompare");
        out.expr += u"RP_InByFunc(";
        DateTime(Child(node, 0), out);
        out.expr += node->opcode == op::kInTime ? u", RP_TimeCompare" : u", RP_DatetimeCompare";
      } else {
        Require(u"RP_In");
        out.expr += u"RP_In(";
        Translate(walker, Child(node, 0), out);
      }
      if (const RPExprNode* list = Child(node, 1)) {
        for (const auto& item : list->children) {
          // Each list item is guarded by itself, so an item that may be null is passed as one
          // argument, either its own temporary or a new variable, and the commas stay in step with
          // the items.
          Pair value;
          Translate(walker, item.get(), value);
          out.expr += u",";
          GuardNull(u"null", IsValueRef(item.get()), value, &out.expr, &out.null, {});
        }
      }
      out.expr += u")";
      return;
    }
    case op::kUserBoolean:
      return Fail();
    default: {
      // A fresh Pair keeps the guard to this one test. For "a > 5" with a in temp0, it writes an
      // if/else that sets bool_temp1 to false when temp0 is null and to "(temp0 > 5)" otherwise. A
      // NOT around it then sees that false and gives true.
      Pair leaf;
      BooleanLeaf(node, leaf);
      if (failed_) return;
      GuardNull(u"false", false, leaf, &out.expr, nullptr, {});
      return;
    }
  }
}

// The forms that pass through the boolean guard: false when an input is null.
void RPExprScriptTranslator::BooleanLeaf(const RPExprNode* node, Pair& out) {
  const int code = node->opcode;
  if (IsComparison(code)) {
    // The place in the block of six. Decimal codes count from their own first opcode, the others
    // by remainder: code 15 is a time comparison with 15 % 6 = 3, so it ends in ") == 0)".
    const int family = code >= op::kLessDecimal ? code - op::kLessDecimal : code % 6;
    if (code <= 5 || code >= op::kLessDecimal) {
      out.expr += u"(";
      Number(Child(node, 0), out);
      out.expr += kOperators[family];
      Number(Child(node, 1), out);
      out.expr += u")";
    } else if (code <= 11) {
      // Compared as the server compares texts: trailing white space ignored, in the language's order.
      out.expr += u"(RP_CompareText(";
      String(Child(node, 0), out);
      out.expr += u", ";
      String(Child(node, 1), out);
      out.expr += kCompareEnds[family];
    } else {
      // Texts and numbers are already dealt with, so codes 12 to 17 are times and 18 to 23
      // date-times. Both are client objects, on which "==" would compare identity, hence the
      // compare function and the test of its sign.
      const bool time = code <= 17;
      Require(kDtm);
      Require(time ? u"RP_TimeCompare" : u"RP_DatetimeCompare");
      out.expr += time ? u"(RP_TimeCompare(" : u"(RP_DatetimeCompare(";
      DateTime(Child(node, 0), out);
      out.expr += u",";
      DateTime(Child(node, 1), out);
      out.expr += kCompareEnds[family];
    }
    return;
  }
  switch (code) {
    case op::kEqualStringColumnLiteral: {
      // The server compares without trailing blanks.
      const RPExprNode* column = Child(node, 0);
      const RPExprNode* literal = Child(node, 1);
      // With an operand missing the test counts as null, which the guard in Boolean turns into
      // false; the translation does not fail.
      if (column == nullptr || literal == nullptr) {
        out.expr += u"null";
        AddNull(out, u"true");
        return;
      }
      Require(u"RP_RightTrim");
      out.expr += u"(RP_RightTrim(";
      String(column, out);
      out.expr += u") == RP_RightTrim(";
      String(literal, out);
      out.expr += u"))";
      return;
    }
    case op::kMatch:
      // The pattern is the second operand but is written first, since it makes the object whose
      // test method takes the text. The same swap is made for kLike, whose optional third operand
      // goes with the pattern.
      if (!script40_) return Fail();
      out.expr += u"(new RegExp(";
      String(Child(node, 1), out);
      out.expr += u")).test(";
      String(Child(node, 0), out);
      out.expr += u")";
      return;
    case op::kLike:
      if (!script40_) return Fail();
      Require(u"RP_ConvertLike");
      out.expr += u"RP_ConvertLike(";
      String(Child(node, 1), out);
      if (Child(node, 2) != nullptr) {
        out.expr += u",";
        String(Child(node, 2), out);
      }
      out.expr += u").test(";
      String(Child(node, 0), out);
      out.expr += u")";
      return;
    case op::kIsNumber:
      Require(kNumberManagement);
      out.expr += u"RP_IsNumber(";
      String(Child(node, 0), out);
      out.expr += u")";
      return;
    case op::kIsTime:
    case op::kIsDate:
      Require(kDtm);
      out.expr += code == op::kIsTime ? u"RP_IsTime(" : u"RP_IsDate(";
      String(Child(node, 0), out);
      out.expr += u")";
      return;
    case op::kIsSelected:
      out.expr += u"false";
      return;
    case op::kIsRowModified:
    case op::kIsRowNew:
      // The row's item status: 1 modified, 2 new, 3 new and modified.
      out.expr += code == op::kIsRowModified ? u"((exprCtx.rp.rows[exprCtx.row][0].itemStatus & 1) != 0)"
                                             : u"((exprCtx.rp.rows[exprCtx.row][0].itemStatus & 2) != 0)";
      return;
    case op::kBetweenNumber:
    case op::kBetweenDecimal:
    case op::kBetweenString: {
      Require(u"RP_Between");
      const int walker = code == op::kBetweenString ? kString : kNumber;
      out.expr += u"RP_Between(";
      for (std::size_t i = 0; i < 3; ++i) {
        if (i > 0) out.expr += u",";
        Translate(walker, Child(node, i), out);
      }
      out.expr += u")";
      return;
    }
    case op::kBetweenDateTime:
    case op::kBetweenTime: {
      const bool time = code == op::kBetweenTime;
      Require(kDtm);
      Require(u"RP_BetweenByFunc");
      Require(time ? u"RP_TimeCompare" : u"RP_DatetimeCompare");
      // Here the compare function comes last, after the value and its two bounds; RP_InByFunc
      // takes it second.
      out.expr += u"RP_BetweenByFunc(";
      for (std::size_t i = 0; i < 3; ++i) {
        if (i > 0) out.expr += u",";
        DateTime(Child(node, i), out);
      }
      out.expr += time ? u", RP_TimeCompare)" : u", RP_DatetimeCompare)";
      return;
    }
    // An opcode without a case becomes false here and the translation goes on. The other walkers
    // differ: Number fails on an unknown opcode, while String and DateTime write a null.
    default:
      out.expr += u"false";
      return;
  }
}

// ---- The number walker ----

void RPExprScriptTranslator::Number(const RPExprNode* node, Pair& out) {
  if (failed_) return;
  if (node == nullptr) return Fail();
  const int code = node->opcode;
  // Writes the operands, named by their index, between open and close. All of them add to the same
  // out, so the result is null as soon as one operand is null.
  auto call = [&](std::u16string_view open, std::initializer_list<std::size_t> operands, std::u16string_view close) {
    out.expr += open;
    bool first = true;
    for (const std::size_t i : operands) {
      if (!first) out.expr += u", ";
      first = false;
      Number(Child(node, i), out);
    }
    out.expr += close;
  };
  auto binary = [&](std::u16string_view op) {
    out.expr += u"(";
    Number(Child(node, 0), out);
    out.expr += op;
    Number(Child(node, 1), out);
    out.expr += u")";
  };
  auto ofString = [&](std::u16string_view function, std::u16string_view close) {
    Require(kNumberManagement);
    out.expr += function;
    String(Child(node, 0), out);
    out.expr += close;
  };
  auto ofDate = [&](std::u16string_view open, std::u16string_view close) {
    Require(kDtm);
    out.expr += open;
    DateTime(Child(node, 0), out);
    out.expr += close;
  };
  switch (code) {
    case op::kColumnNumber:
    case op::kColumnDecimal:
      return ColumnRef(*node, out);
    case op::kComputeNumber:
    case op::kComputeDecimal:
      return ComputeRef(*node, out);
    case op::kLiteralNumber:
      return NumberLiteral(node->number, out.expr);
    case op::kLiteralDecimal:
      return NumberLiteral(runtime::shDecToDouble(node->decimal), out.expr);
    case op::kHolderNumber:
    case op::kHolderWhole:
    case op::kHolderDecimal: {
      if (const RPExprNode* child = HolderChild(node)) return Number(child, out);
      const auto* holder = static_cast<const RPAttrValue*>(node);
      if (code == op::kHolderWhole) {
        out.expr += runtime::shNumberText(holder->constantLong);
      } else {
        NumberLiteral(
            code == op::kHolderDecimal ? runtime::shDecToDouble(holder->constantDecimal) : holder->constantNumber,
            out.expr);
      }
      return;
    }
    // A text where a number is wanted is parsed on the client, whether it comes from an expression
    // or from the constant. Only a null constant is settled here, as a value that is null whatever
    // the data.
    case op::kHolderString: {
      Require(kNumberManagement);
      if (const RPExprNode* child = HolderChild(node)) {
        out.expr += u"RP_ParseFloatString(";
        String(child, out);
        out.expr += u")";
        return;
      }
      const auto* holder = static_cast<const RPAttrValue*>(node);
      if (holder->constantText.IsNull()) {
        out.expr += u"null";
        AddNull(out, u"true");
        return;
      }
      out.expr += u"RP_ParseFloatString(";
      StringLiteral(holder->constantText.View(), out.expr);
      out.expr += u")";
      return;
    }
    case op::kNegate:
    case op::kNegateDecimal:
      return call(u"(-", {0}, u")");
    case op::kMultiply:
    case op::kMultiplyDecimal:
      return binary(u" * ");
    case op::kAdd:
    case op::kAddDecimal:
      return binary(u" + ");
    case op::kSubtract:
    case op::kSubtractDecimal:
      return binary(u" - ");
    case op::kDivide:
    case op::kDivideDecimal:
      return binary(u" / ");
    case op::kMod:
    case op::kModDecimal:
      return binary(u" % ");
    case op::kPower:
      return call(u"Math.pow(", {0, 1}, u")");
    case op::kAbs:
    case op::kAbsDecimal:
      return call(u"Math.abs(", {0}, u")");
    case op::kCeiling:
      return call(u"Math.ceil(", {0}, u")");
    case op::kInt:
      // Rounds down, also below zero: -3.2 gives -4. The cut toward zero in Translate for
      // whole-number results is a different rounding.
      return call(u"Math.floor(", {0}, u")");
    case op::kCos:
      return call(u"Math.cos(", {0}, u")");
    case op::kExp:
      return call(u"Math.exp(", {0}, u")");
    case op::kLog:
      return call(u"Math.log(", {0}, u")");
    case op::kSin:
      return call(u"Math.sin(", {0}, u")");
    case op::kSqrt:
      return call(u"Math.sqrt(", {0}, u")");
    case op::kTan:
      return call(u"Math.tan(", {0}, u")");
    case op::kAtan:
      return call(u"Math.atan(", {0}, u")");
    case op::kAsin:
      return call(u"Math.asin(", {0}, u")");
    case op::kAcos:
      return call(u"Math.acos(", {0}, u")");
    case op::kPi:
      return call(u"(Math.PI * ", {0}, u")");
    case op::kRand:
      return call(u"Math.floor(Math.random() * ", {0}, u")");
    case op::kRound:
      return call(u"RP_Round( ", {0, 1}, u")");
    case op::kSign:
      Require(u"RP_Sign");
      return call(u"RP_Sign(", {0}, u")");
    case op::kLogTen:
      Require(u"RP_LogTen");
      return call(u"RP_LogTen(", {0}, u")");
    case op::kTruncate:
      Require(u"RP_Truncate");
      return call(u"RP_Truncate(", {0, 1}, u")");
    case op::kFact: {
      Require(u"RP_Fact");
      // The result's name is taken before the argument is translated, but declared after it. For
      // column 2 the lines are "var temp1 = exprCtx.rp.rows[exprCtx.row][2];" and "var temp0 =
      // RP_Fact(temp1);". The argument's null test stops here; only the test of the result goes
      // on, which is why IsValueRef lists this opcode.
      const std::u16string name = NewName(u"temp");
      Pair argument, guarded;
      Number(Child(node, 0), argument);
      GuardNull(u"null", IsValueRef(Child(node, 0)), argument, &guarded.expr, &guarded.null, {});
      if (failed_) return;
      Line(u"var " + name + u" = RP_Fact(" + guarded.expr + u");");
      out.expr += name;
      AddNull(out, name + u" == null");
      return;
    }
    case op::kAsc:
    case op::kAscA:
      if (!script40_) return Fail();
      // The code of the first character; 0 for an empty text, as on the server.
      out.expr += u"(";
      // In script, charCodeAt(0) of an empty text is NaN, which counts as false, so "|| 0" turns
      // it into 0. The codes of real characters pass unchanged.
      String(Child(node, 0), out);
      out.expr += u".charCodeAt(0) || 0)";
      return;
    case op::kLen:
    case op::kLenA:
      // Reading the length of null would throw, so this text relies on the null part that String
      // adds to out: it may run only where that test has failed.
      String(Child(node, 0), out);
      out.expr += u".length";
      return;
    case op::kPos:
    case op::kPosA:
    case op::kLastPos:
      // One-based like the server's, 0 when not found or when a text is empty; the last one within the first
      // characters that the third argument counts.
      out.expr += code == op::kLastPos ? u"RP_LastPos(" : u"RP_Pos(";
      String(Child(node, 0), out);
      out.expr += u", ";
      String(Child(node, 1), out);
      if (Child(node, 2) != nullptr) {
        out.expr += u", ";
        Number(Child(node, 2), out);
      }
      out.expr += u")";
      return;
    // The server's readings of a text: 0 for what is no number, a number read up to a foreign character.
    case op::kNumber:
      return ofString(u"RP_NumberOfText(", u", 0)");
    case op::kReal:
      return ofString(u"RP_NumberOfText(", u", 1)");
    case op::kLong:
      return ofString(u"RP_NumberOfText(", u", 2)");
    case op::kInteger:
      return ofString(u"RP_NumberOfText(", u", 3)");
    case op::kDec:
      // With an operand this reads a text on the client; without one the node carries its decimal
      // value itself and is written as a literal.
      if (Child(node, 0) != nullptr) return ofString(u"RP_NumberOfText(", u", 1)");
      return NumberLiteral(runtime::shDecToDouble(node->decimal), out.expr);
    // The client's date object counts months from 0 and years from 1900, so the fields are shifted
    // back: month 11 gives 12, year 124 gives 2024. The day and the time fields are read as they
    // are.
    case op::kDay:
      return ofDate(u"", u".day");
    case op::kMonth:
      return ofDate(u"(", u".month + 1)");
    case op::kYear:
      return ofDate(u"(", u".year + 1900)");
    case op::kHour:
      return ofDate(u"", u".hour");
    case op::kMinute:
      return ofDate(u"", u".min");
    case op::kSecond:
      return ofDate(u"", u".sec");
    case op::kDayNumber:
      Require(u"RP_DayNumber");
      return ofDate(u"RP_DayNumber(", u")");
    case op::kDaysAfter:
    case op::kSecondsAfter:
      Require(kDtm);
      Require(code == op::kDaysAfter ? u"RP_DaysAfter" : u"RP_SecondsAfter");
      out.expr += code == op::kDaysAfter ? u"RP_DaysAfter(" : u"RP_SecondsAfter(";
      DateTime(Child(node, 0), out);
      out.expr += u", ";
      DateTime(Child(node, 1), out);
      out.expr += u")";
      return;
    case op::kRgb:
      // Packs three parts into one number, the first one lowest. The operands 255, 128, 0 give
      // "(255+(256*128)+(65536*0))", which is 33023.
      out.expr += u"(";
      Number(Child(node, 0), out);
      out.expr += u"+(256*";
      Number(Child(node, 1), out);
      out.expr += u")+(65536*";
      Number(Child(node, 2), out);
      out.expr += u"))";
      return;
    case op::kGetRow:
      // The context's row counts from 0 on the client, the expression's row number from 1.
      out.expr += u"(exprCtx.row + 1)";
      return;
    case op::kCurrentRow:
      // The control's current row, from 1; null while it has none.
      return Temporary(u"(exprCtx.rp.currRow >= 0 ? exprCtx.rp.currRow + 1 : null)", out);
    case op::kRowCount:
      out.expr += u"exprCtx.rp.rowCount";
      return;
    case op::kRowHeight:
      out.expr += u"exprCtx.rp.rowHeight";
      return;
    case op::kPage:
      out.expr += u"exprCtx.rp.currPage";
      return;
    case op::kPageCount:
      out.expr += u"exprCtx.rp.pageCount";
      return;
    case op::kPageAcross:
    case op::kPageCountAcross:
      out.expr += u"1";
      return;
    case op::kProfileInt:
      // The fourth operand stands for the result, and the first three are not translated. The
      // string walker treats kProfileString in the same way.
      return Number(Child(node, 3), out);
    case op::kIfNumber:
    case op::kIfDecimal:
      return IfChain(*node, kNumber, out);
    default:
      return Fail();
  }
}

// ---- The string walker ----

void RPExprScriptTranslator::String(const RPExprNode* node, Pair& out) {
  if (failed_) return;
  if (node == nullptr) return Fail();
  const int code = node->opcode;
  // The list names one walker for each operand, in order, so its length also decides how many
  // operands are read. An empty section means that none is asked for by this call.
  auto call = [&](std::u16string_view open, std::u16string_view section, std::initializer_list<int> walkers,
                  std::u16string_view close) {
    if (!section.empty()) Require(section);
    out.expr += open;
    std::size_t i = 0;
    for (const int walker : walkers) {
      if (i > 0) out.expr += u", ";
      Translate(walker, Child(node, i++), out);
    }
    out.expr += close;
  };
  // A null text and an empty text differ: null is written as the word null with the null part
  // "true", empty as a pair of quotes that is an ordinary value.
  auto constantText = [&](const TextRef& text) {
    if (text.IsNull()) {
      out.expr += u"null";
      AddNull(out, u"true");
    } else {
      StringLiteral(text.View(), out.expr);
    }
  };
  switch (code) {
    case op::kColumnString:
      return ColumnRef(*node, out);
    case op::kComputeString:
      return ComputeRef(*node, out);
    case op::kLiteralString:
      return constantText(node->literal);
    case op::kHolderString:
    case op::kHolderString2:
    case op::kHolderName:
    case op::kHolderBitmap:
      if (const RPExprNode* child = HolderChild(node)) return String(child, out);
      return constantText(static_cast<const RPAttrValue*>(node)->constantText);
    case op::kConcat:
      out.expr += u"(";
      // The operands may be of any kind, so each goes to the walker of its own result kind. Their
      // null tests matter here: script would join "a" and null into "anull", and the null part
      // lets the guard give null instead.
      AnyKind(Child(node, 0), out);
      out.expr += u" + ";
      AnyKind(Child(node, 1), out);
      out.expr += u")";
      return;
    case op::kChar:
    case op::kCharA:
      if (!script40_) return Fail();
      return call(u"String.fromCharCode(", {}, {kNumber}, u")");
    case op::kFill:
    case op::kFillA:
      return call(u"RP_Fill(", u"RP_Fill", {kString, kNumber}, u")");
    case op::kLeft:
    case op::kLeftA:
      // The script's substring clips its bounds to the text: 5 characters of "abc" give "abc", and
      // a negative count gives an empty text.
      String(Child(node, 0), out);
      out.expr += u".substring(0,";
      Number(Child(node, 1), out);
      out.expr += u")";
      return;
    case op::kRight:
    case op::kRightA:
      return call(u"RP_Right(", u"RP_Right", {kString, kNumber}, u")");
    case op::kMid:
    case op::kMidA:
      // The number of arguments tells the client function whether a length was given, so a missing
      // third operand is left out and not written as null.
      if (Child(node, 2) != nullptr) return call(u"RP_Mid(", u"RP_Mid", {kString, kNumber, kNumber}, u")");
      return call(u"RP_Mid(", u"RP_Mid", {kString, kNumber}, u")");
    case op::kReplace:
    case op::kReplaceA:
      return call(u"RP_Replace(", u"RP_Replace", {kString, kNumber, kNumber, kString}, u")");
    case op::kLower:
      String(Child(node, 0), out);
      out.expr += u".toLowerCase()";
      return;
    case op::kUpper:
      String(Child(node, 0), out);
      out.expr += u".toUpperCase()";
      return;
    case op::kTrim:
      return call(u"RP_Trim( ", {}, {kString}, u")");
    case op::kLeftTrim:
      return call(u"RP_LeftTrim(", u"RP_LeftTrim", {kString}, u")");
    case op::kRightTrim:
      return call(u"RP_RightTrim(", u"RP_RightTrim", {kString}, u")");
    case op::kSpace:
      return call(u"RP_Space(", u"RP_Space", {kNumber}, u")");
    case op::kWordCap:
      return call(u"RP_WordCap(", u"RP_WordCap", {kString}, u")");
    case op::kDayName:
      Require(kDtm);
      return call(u"RP_DayName(", u"RP_DayName", {kDateTime}, u")");
    case op::kStringOfNumber:
    case op::kStringOfDecimal:
    case op::kStringOfDateTime:
    case op::kStringOfTime:
    case op::kStringOfString: {
      const int walker = code == op::kStringOfString                                  ? kString
                         : code == op::kStringOfDateTime || code == op::kStringOfTime ? kDateTime
                                                                                      : kNumber;
      if (walker == kDateTime) Require(kDtm);
      // The value is kept apart from out because the format is written before it, and because its
      // null test is handled differently depending on the format and the kind.
      Pair value;
      Translate(walker, Child(node, 0), value);
      // Without a format a null value makes the whole text null, whatever its kind, so its null
      // part is passed on. A text is its own result and needs no function.
      if (Child(node, 1) == nullptr) {
        if (walker == kString) {
          out.expr += value.expr;
        } else {
          // The server's text of a value without a format is its general form.
          const std::u16string_view function = walker == kNumber ? u"RP_FormatNumber" : u"RP_FormatDate";
          Require(function);
          out.expr += function;
          out.expr += u"(null, " + value.expr + u")";
        }
        if (!value.null.empty()) AddNull(out, value.null);
        return;
      }
      const std::u16string_view function = walker == kString   ? u"RP_FormatString"
                                           : walker == kNumber ? u"RP_FormatNumber"
                                                               : u"RP_FormatDate";
      Require(function);
      out.expr += function;
      out.expr += u"(";
      String(Child(node, 1), out);
      out.expr += u", ";
      // The server's formatted text of a null date or time is null; a null number or text takes its format's null
      // section.
      GuardNull(u"null", IsValueRef(Child(node, 0)), value, &out.expr, walker == kDateTime ? &out.null : nullptr, {});
      out.expr += u")";
      return;
    }
    case op::kIfString:
      return IfChain(*node, kString, out);
    case op::kGetText:
      out.expr += u"exprCtx.currentText";
      return;
    case op::kProfileString:
      return String(Child(node, 3), out);
    case op::kBitmap:
      return String(Child(node, 0), out);
    case op::kAggregateRef:
    case op::kDescribe:
    case op::kUserString:
    case op::kLookupDisplay:
    case op::kArgumentString:
    case op::kCaseString:
    case op::kAggregateRefDecimal:
      // These opcodes give up the whole translation, so that the caller gets no script at all. The
      // default below also lacks a form for its opcode, but writes a null and goes on.
      return Fail();
    default:
      out.expr += u"null";
      AddNull(out, u"true");
      return;
  }
}

// ---- The date-time walker ----

void RPExprScriptTranslator::DateTime(const RPExprNode* node, Pair& out) {
  if (failed_) return;
  if (node == nullptr) return Fail();
  const int code = node->opcode;
  const runtime::DateTime& d = node->dateTime;
  auto parse = [&](std::u16string_view open, std::u16string_view section) {
    Require(kDtm);
    if (!section.empty()) Require(section);
    out.expr += open;
    // The opcode decides how the single operand is read: the conversions from text take the string
    // walker, those from a date-time take this one.
    if (code == op::kDateOfString || code == op::kDateTimeOfString || code == op::kTimeOfString) {
      String(Child(node, 0), out);
    } else {
      DateTime(Child(node, 0), out);
    }
    out.expr += u")";
  };
  switch (code) {
    case op::kColumnDate:
    case op::kColumnTime:
    case op::kColumnDateTime:
      return ColumnRef(*node, out);
    case op::kComputeDateTime:
    case op::kComputeTime:
      return ComputeRef(*node, out);
    case op::kLiteralDate:
      Require(kDtm);
      out.expr += runtime::shWiden(fmt::format("(new RP_DateClass({}, {}, {}))", d.year, d.month, d.day));
      return;
    case op::kLiteralDateTime:
      Require(kDtm);
      out.expr += runtime::shWiden(fmt::format("(new RP_DatetimeClass({}, {}, {}, {}, {}, {}, {}))", d.year, d.month,
                                               d.day, d.hour, d.minute, d.second, d.microseconds));
      return;
    case op::kLiteralTime:
      Require(kDtm);
      out.expr += runtime::shWiden(
          fmt::format("(new RP_TimeClass({}, {}, {}, {}))", d.hour, d.minute, d.second, d.microseconds));
      return;
    case op::kHolderDate:
    case op::kHolderTime:
    case op::kHolderDateTime: {
      const RPExprNode* child = HolderChild(node);
      // Unlike the holders of the other kinds, one without an expression is not written as a
      // constant; the translation fails.
      if (child == nullptr) return Fail();
      return DateTime(child, out);
    }
    case op::kToday:
      Require(kDtm);
      out.expr += u"RP_Today()";
      return;
    case op::kNow:
      Require(kDtm);
      out.expr += u"RP_Now()";
      return;
    case op::kDateOfString:
      return parse(u"RP_DateParse(", {});
    case op::kDateTimeOfString:
      return parse(u"RP_DatetimeParse(", {});
    case op::kTimeOfString:
      return parse(u"RP_TimeParse(", {});
    case op::kDateOfDateTime:
      return parse(u"RP_DatetimeToDate(", u"RP_DatetimeToDate");
    case op::kTimeOfDateTime:
      return parse(u"RP_DatetimeToTime(", u"RP_DatetimeToTime");
    case op::kDateOfParts:
      Require(kDtm);
      // The client's date class takes the year from 1900 and the month from 0, the reverse of the
      // shifts in kYear and kMonth. The parts 2024, 3, 15 give "(new RP_DateClass(2024 - 1900, 3 -
      // 1, 15))", that is 124, 2, 15.
      out.expr += u"(new RP_DateClass(";
      Number(Child(node, 0), out);
      out.expr += u" - 1900, ";
      Number(Child(node, 1), out);
      out.expr += u" - 1, ";
      Number(Child(node, 2), out);
      out.expr += u"))";
      return;
    case op::kDateTimeOfParts:
      Require(kDtm);
      out.expr += u"(new RP_DatetimeClass(";
      DateTime(Child(node, 0), out);
      out.expr += u",";
      if (Child(node, 1) != nullptr) {
        DateTime(Child(node, 1), out);
      } else {
        // A missing time operand is passed as null but adds nothing to the null part, so a date
        // alone still gives a value. A time operand that is present and null makes the whole
        // result null.
        out.expr += u"null";
      }
      out.expr += u"))";
      return;
    case op::kRelativeDate:
    case op::kRelativeTime:
      Require(kDtm);
      Require(code == op::kRelativeDate ? u"RP_RelativeDate" : u"RP_RelativeTime");
      out.expr += code == op::kRelativeDate ? u"RP_RelativeDate(" : u"RP_RelativeTime(";
      DateTime(Child(node, 0), out);
      out.expr += u", ";
      Number(Child(node, 1), out);
      out.expr += u")";
      return;
    case op::kIfDateTime:
    case op::kIfTime:
      return IfChain(*node, kDateTime, out);
    case op::kAggregateRef:
    case op::kUserDateTime:
    case op::kUserTime:
    case op::kArgumentDateTime:
    case op::kArgumentTime:
    case op::kCaseDateTime:
    case op::kCaseTime:
      return Fail();
    default:
      out.expr += u"null";
      AddNull(out, u"true");
      return;
  }
}

// Chooses the walker by the node's own result kind, for places that accept any kind, such as the
// operands of a concatenation.
void RPExprScriptTranslator::AnyKind(const RPExprNode* node, Pair& out) {
  if (failed_) return;
  switch (rpExprResultKind(node)) {
    case ValueKind::String:
      return String(node, out);
    case ValueKind::Number:
    case ValueKind::Decimal:
      return Number(node, out);
    case ValueKind::Boolean:
      return Boolean(node, out);
    case ValueKind::Time:
    case ValueKind::DateTime:
      return DateTime(node, out);
    case ValueKind::None:
      // Two references without a result kind make the translation fail. Any other node without a
      // kind falls through and is written as a null, as a kind without a case is.
      if (node != nullptr && (node->opcode == op::kAggregateRef || node->opcode == op::kCumSumRef)) return Fail();
      [[fallthrough]];
    default:
      out.expr += u"null";
      AddNull(out, u"true");
      return;
  }
}

}  // namespace rp
