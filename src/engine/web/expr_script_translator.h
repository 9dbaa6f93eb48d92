#pragma once
// The client twin of an expression: a compiled expression tree turned into the statements of a script function
// body that computes the same value in the browser from the page's copy of the rows (docs/web-output.md, "Client
// expressions"). The statements read exprCtx (the row, the text being edited, the client control) and end by
// assigning the value, or null, to a target variable. The client sections the statements call into are listed
// for the page to include once.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rp {

struct RPInstance;
struct RPExprNode;

// What the function's value is: the walker its root is translated with.
enum class ScriptResultKind : std::int32_t {
  Boolean = 0,
  String = 1,
  Number = 2,
  FormatString = 3,  // a display-format expression
  Integer = 4,
  DateTime = 5,  // a date, a time or a date-time
};

class RPExprScriptTranslator {
 public:
  // `instance` decides how number literals write their decimal point; `script40` allows the forms that need a
  // newer script level (regular expressions, character codes).
  RPExprScriptTranslator(RPInstance* instance, bool script40) : instance_(instance), script40_(script40) {}

  // The statements assigning the value of `root` to `target`, or null when some construct of it has no client
  // form. The names of the client sections they need are appended to `sections` (duplicates included) when given.
  // The text lives as long as the translator.
  const std::u16string* Translate(ScriptResultKind kind, const RPExprNode* root, std::u16string_view target,
                                  std::vector<std::u16string>* sections);

  // The source comment of an expression: "/* ", its source text, " */" and a line break, at the current indent.
  // The text cannot end the comment or the script element around it.
  void WriteSourceComment(const RPExprNode* root, std::u16string& out) const;

 private:
  // The script text of a value and the condition under which it is null (empty: never null; holding "true":
  // always null).
  struct Pair {
    std::u16string expr;
    std::u16string null;
  };

  void Boolean(const RPExprNode* node, Pair& out);
  void BooleanLeaf(const RPExprNode* node, Pair& out);
  void Number(const RPExprNode* node, Pair& out);
  void String(const RPExprNode* node, Pair& out);
  void DateTime(const RPExprNode* node, Pair& out);
  void AnyKind(const RPExprNode* node, Pair& out);
  void Translate(int walker, const RPExprNode* node, Pair& out);

  void GuardNull(std::u16string_view nullText, bool passThrough, const Pair& value, std::u16string* outExpr,
                 std::u16string* outNull, std::u16string_view target);
  void ColumnRef(const RPExprNode& node, Pair& out);
  void ComputeRef(const RPExprNode& node, Pair& out);
  void IfChain(const RPExprNode& node, int walker, Pair& out);
  void NumberLiteral(double value, std::u16string& out) const;
  void StringLiteral(std::u16string_view text, std::u16string& out) const;
  // A value the statements compute into a temporary of its own: `value` may be null.
  void Temporary(std::u16string_view value, Pair& out);

  void Require(std::u16string_view section);
  void Fail() { failed_ = true; }
  std::u16string NewName(std::u16string_view prefix);
  void Line(std::u16string_view text);
  static void AddNull(Pair& out, std::u16string_view part);

  RPInstance* instance_;
  bool script40_;
  std::u16string statements_;
  bool failed_ = false;
  std::vector<std::u16string>* sections_ = nullptr;
  std::uint32_t temporaries_ = 0;
  std::uint32_t indent_ = 1;
};

// Whether the node reads a table column (of any type).
bool rpIsColumnReference(const RPExprNode* node);

// The C-style entry: as RPExprScriptTranslator::Translate.
const std::u16string* rpTranslateExpression(RPExprScriptTranslator& translator, ScriptResultKind kind,
                                            const RPExprNode* root, std::u16string_view target,
                                            std::vector<std::u16string>* sections);

}  // namespace rp
