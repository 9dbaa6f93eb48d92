#pragma once
// Compiling a text definition into an instance (rpCompile) and the clause loop (rpCompileClauses).

#include <memory>
#include <string>
#include <string_view>

namespace rp {

struct RPInstance;
struct RPCompileContext;

namespace runtime {
class ScriptContext;
}

// Compiles `text` (header lines starting with "$KFExport", a release statement, then clauses) into a new
// instance with its presentation object. Returns null for a null or empty text (no message) and on any error:
// then `errorText`, when given, receives the message (a syntax error's up to 255 units); without it the message is
// shown to the user unless the definition or the script context asks for no message boxes.
std::unique_ptr<RPInstance> rpCompile(std::u16string_view text, std::u16string* errorText = nullptr,
                                      runtime::ScriptContext* script = nullptr);

// Reads the clauses up to the end of the text and runs the finishing pass. Returns 0, or the first nonzero error
// code, after storing the first error text in the context.
[[nodiscard]] int rpCompileClauses(RPCompileContext& context);

// Compiles the attribute texts kept until the table was known (the presentation's and the bands' pointers and
// backgrounds, the columns' computes), once per compile; called by the first column clause and the finishing pass.
void rpSyntaxCompilePendingTexts(RPCompileContext& context);
// Takes the computed columns out of the column array and closes the gaps.
void rpSyntaxMoveComputedColumns(RPCompileContext& context);

// The finishing pass at the end of the text: compiles the kept texts and binds what is left.
void rpCompileFinish(RPCompileContext& context);

}  // namespace rp
