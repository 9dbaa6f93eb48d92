#pragma once
// The output of describe answers and of written syntax (RPSyntaxOutput), with its writers.
//
// Written syntax: quoted texts are escaped with rpSyntaxEscape, attribute pairs end with one blank, clauses end
// with CR LF. Describe answers: each writer starts a new answer, and the answers of one request stand one per line.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "engine/core/keyword_table.h"
#include "engine/expr/expr_node.h"

namespace rp {

namespace runtime {
class Tokenizer;
}

struct RPInstance;
struct RPObjectRecord;

struct RPSyntaxOutput {
  RPInstance* instance = nullptr;
  std::u16string text;
  bool hasStorage = false;              // something was appended (an empty answer included)
  std::uint32_t nameSeed = 0;           // seed of the unique object names made while writing; 0 until first used
  RPInstance* crosstabOwner = nullptr;  // the crosstab whose definition copy is described
  RPObjectRecord* currentObject = nullptr;
  std::int16_t currentColumn = 0;
  runtime::Tokenizer* tokenizer = nullptr;  // the request being answered; null while syntax is written

  void Append(std::u16string_view piece) {
    text.append(piece);
    hasStorage = true;
  }
  void Append(char16_t c) {
    text.push_back(c);
    hasStorage = true;
  }
  // Appends ASCII text.
  void AppendAscii(std::string_view piece) {
    text.reserve(text.size() + piece.size());
    for (char c : piece) {
      text.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    }
    hasStorage = true;
  }
  // Appends a formatted ASCII piece ("height=%ld " is `Format("height={} ", height)`).
  template <class... Args>
  void Format(fmt::format_string<Args...> format, Args&&... args) {
    AppendAscii(fmt::format(format, std::forward<Args>(args)...));
  }
  // A double quote, the escaped text and a double quote.
  void AppendQuoted(std::u16string_view value);
  // Starts a new describe answer: a line feed when the output already holds something.
  void NewAnswer() {
    if (hasStorage) {
      text.push_back(u'\n');
    }
    hasStorage = true;
  }
};

// The text with "~" before each double quote, backslash and tilde.
std::u16string rpSyntaxEscape(std::u16string_view text);
// How often `c` stands in `text`.
std::size_t rpSyntaxCountChar(std::u16string_view text, char16_t c);

// Written syntax: `name="escaped source" ` for an attribute that is set; nothing for none.
void rpSyntaxWriteQuoted(RPSyntaxOutput& output, const AttrRef& attribute, std::u16string_view name);
// The code table of column `column` in its written form (entries "display<TAB>value" each closed by "/", with
// every "/" inside doubled); nothing when the column has no code table or it is empty.
std::optional<std::u16string> rpSyntaxWriteCodeTable(RPSyntaxOutput& output, int column);

// Describe answers.
void rpSyntaxWriteLong(RPSyntaxOutput& output, std::int32_t value);
void rpSyntaxWriteText(RPSyntaxOutput& output, std::u16string_view text);
// The same for a text the caller gives up: the first answer takes it whole, without a copy (a page).
void rpSyntaxTakeText(RPSyntaxOutput& output, std::u16string&& text);
void rpSyntaxWriteYesNo(RPSyntaxOutput& output, bool flag);
// An attribute that may be an expression: its source text, quoted when it holds "?", "!", TAB or LF or begins with
// a double quote; the fallback (or "?") when there is no attribute; "?" for a node that keeps no source.
void rpSyntaxWriteExpression(RPSyntaxOutput& output, const RPExprNode* node, std::u16string_view fallback = {});
// A source text as rpSyntaxWriteExpression answers it ("?" for none), for a value whose text is not compiled yet.
void rpSyntaxWriteSourceText(RPSyntaxOutput& output, std::u16string_view source);
// An answer of rpSyntaxWriteSourceText read back as the text it stands for: a quoted answer, each inner double
// quote behind a "~", without its quotes and those tildes; any other answer as it stands.
std::u16string rpSyntaxReadSourceText(std::u16string_view answer);
// The listed names of a keyword table, TAB-separated, lower-cased and prefixed.
void rpDescribeAttributeNames(RPSyntaxOutput& output, std::span<const RPKeywordEntry> table, bool newAnswer,
                              std::u16string_view prefix);

}  // namespace rp
