#pragma once
// Attribute values of the object syntax: quoted texts read as constants or expressions of the expression language.
//
// In a compile, a text that does not compile yet (it may name a computed field defined further on) becomes a literal
// placeholder, kept in the compile's literal list and retried when the whole definition is known; in a modify the
// same failure is an error and the attribute keeps its old value. Within one compile, equal constant and reference
// holders of the whole-number and text kinds are shared among the attributes that name them.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/flag_word.h"
#include "engine/core/instance_flags.h"
#include "engine/expr/expr_context.h"
#include "engine/expr/expr_node.h"
#include "engine/expr/expr_parser.h"
#include "runtime/syntax/tokenizer.h"

namespace rp {

// What one compile keeps for attribute values (held by the compile context).
struct RPAttrCompileLists {
  // Every holder that passed rpSyntaxRegisterReferences, by source text; several may share a text.
  std::unordered_multimap<std::u16string, AttrRef> references;
  struct Literal {
    AttrRef holder;
    std::int16_t kind = 0;
    // How the retry compiles the text: typed (a constant, optionally a TAB and an expression) or as an expression.
    bool typed = true;
  };
  // The placeholders made for texts that did not compile, for the retry at the end of the compile.
  std::vector<Literal> literals;
};

// A reader of attribute values: the syntax being read, the instance's expression context and first flag word,
// and, in a compile, the compile's lists (null in a modify).
struct RPAttrReader {
  runtime::Tokenizer& tokens;
  RPExprContext& expressions;
  FlagWord<State>& instanceState;
  RPAttrCompileLists* lists = nullptr;
};

// Reads a quoted text and compiles it for `kind` (typed unless the kind is 175 or 35). A text that does not compile
// gives a literal placeholder of the kind. Without a quoted text: sets `error` and answers null. A typed value that
// is an expression marks the instance as holding dynamic attributes. The caller passes the result through
// rpSyntaxRegisterReferences and keeps what that answers.
AttrRef rpSyntaxReadAttrExpr(RPAttrReader& reader, bool& error, std::int16_t kind);

// A constant holder of the kind for the context's current text, marked as literal placeholder and entered in the
// literal list. The retry compiles it typed unless the kind is 175, 35 or 34.
AttrRef rpSyntaxNewConstantNode(RPAttrReader& reader, std::int16_t kind);

// The holder to keep: the given one, now registered, or an equal registered holder of kind 36, 37, 38 or 43 (the
// same kind and text, and for 36 the same unit kind, for 38 the same comparison byte, for 37 and 43 a constant text
// on both or on neither), which is then marked shared.
AttrRef rpSyntaxRegisterReferences(RPAttrCompileLists* lists, AttrRef holder);

// Reads the new value of an attribute in a modify: a signed whole number (kind 36), a signed number (kind 35), a
// quoted text, or for kinds 34 to 36 one of the words TRUE, FALSE, yes and no (kind 37: yes and no). A value that
// does not compile sets `error` and answers null; `why` receives the compile error.
AttrRef rpSyntaxModifyReadValue(RPAttrReader& reader, bool& error, std::int16_t kind, RPExprError* why = nullptr);

// True, with the token consumed, when the next punctuation token is `symbol`.
bool rpSyntaxModifyExpectSymbol(runtime::Tokenizer& tokens, std::u16string_view symbol);

// Puts a compiled holder in the place of a placeholder, so that every attribute and list that holds the
// placeholder now holds the compiled value (the retry at the end of a compile); a whole-number placeholder keeps
// its unit kind. `compiled` is left empty.
void rpAttrExprOverwrite(RPAttrValue& placeholder, RPAttrValue& compiled);

// The form in which the retry at the end of a compile compiles a placeholder of `kind`: typed unless the kind is
// 175, 35 or 34.
bool rpAttrRetryTyped(std::int16_t kind);

// Lets go of an attribute value; a value shared with other attributes lives on with them.
void rpAttrExprFree(AttrRef& holder);

// Compiles the holder's source text again, for its own kind when `typed` is set and for any kind otherwise, and
// replaces it; a whole-number holder keeps its unit kind. The holder becomes null when the text no longer compiles.
void rpAttrExprRecompile(RPExprContext& context, AttrRef& holder, bool typed);

}  // namespace rp
