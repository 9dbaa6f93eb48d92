/*
 * Writes values as definition syntax or as describe answers, and reads quoted answers back. The
 * two forms quote differently: written syntax escapes through rpSyntaxEscape, while an answer is
 * quoted only when its content calls for it and then marks only the inner double quotes. Answer
 * writers call NewAnswer before appending, which puts the line feed between answers; writers of
 * syntax append directly.
 */
#include "engine/core/syntax_output.h"

#include <string>
#include <utility>

#include "engine/core/instance.h"
#include "engine/data/code_table.h"
#include "runtime/syntax/syntax_escape.h"
#include "runtime/text/text_basics.h"

namespace rp {

namespace {

// Doubling keeps a "/" inside an entry apart from the single "/" that closes it: "a/b" becomes
// "a//b". The slashes are counted first so that the reserved size is exact.
std::u16string DoubleSlashes(std::u16string_view text) {
  std::u16string doubled;
  doubled.reserve(text.size() + rpSyntaxCountChar(text, u'/'));
  for (char16_t c : text) {
    doubled.push_back(c);
    if (c == u'/') {
      doubled.push_back(u'/');
    }
  }
  return doubled;
}

// Decides by opcode whether the text of a node may be answered; for any other opcode
// rpSyntaxWriteExpression answers "?".
bool CarriesSourceText(std::int16_t opcode) {
  return (opcode >= 34 && opcode <= 43) || opcode == 182 || opcode == 299;
}

}  // namespace

void RPSyntaxOutput::AppendQuoted(std::u16string_view value) {
  Append(u'"');
  Append(rpSyntaxEscape(value));
  Append(u'"');
}

std::u16string rpSyntaxEscape(std::u16string_view text) {
  return runtime::EscapeSyntaxText(text);
}

std::size_t rpSyntaxCountChar(std::u16string_view text, char16_t c) {
  std::size_t count = 0;
  for (char16_t unit : text) {
    count += unit == c ? 1 : 0;
  }
  return count;
}

void rpSyntaxWriteQuoted(RPSyntaxOutput& output, const AttrRef& attribute, std::u16string_view name) {
  if (!attribute) {
    return;
  }
  output.Append(name);
  output.Append(u'=');
  output.AppendQuoted(attribute->source);
  output.Append(u' ');
}

// Entries A with value 1 and B with value 2 give "A<TAB>1/B<TAB>2/". The loop puts "/" before each
// entry but the first, and the last one is closed after the loop.
std::optional<std::u16string> rpSyntaxWriteCodeTable(RPSyntaxOutput& output, int column) {
  if (output.instance == nullptr || !output.instance->table) {
    return std::nullopt;
  }
  const RPTableRecord& table = *output.instance->table;
  if (column < 0 || column >= table.ColumnCount()) {
    return std::nullopt;
  }
  const auto& codes = table.columns[static_cast<std::size_t>(column)].codeTable;
  if (!codes || codes->entries.empty()) {
    return std::nullopt;
  }
  std::u16string written;
  bool first = true;
  for (const RPCodeTableEntry& entry : codes->entries) {
    if (!first) {
      written.push_back(u'/');
    }
    first = false;
    written += DoubleSlashes(entry.display);
    written.push_back(u'\t');
    // An entry without a value repeats its display text, so the part behind the TAB is still
    // written.
    written += DoubleSlashes(entry.hasValue ? entry.value : entry.display);
  }
  written.push_back(u'/');
  return written;
}

void rpSyntaxWriteLong(RPSyntaxOutput& output, std::int32_t value) {
  output.NewAnswer();
  output.Format("{}", value);
}

void rpSyntaxWriteText(RPSyntaxOutput& output, std::u16string_view text) {
  output.NewAnswer();
  output.Append(text);
}

void rpSyntaxTakeText(RPSyntaxOutput& output, std::u16string&& text) {
  output.NewAnswer();
  // NewAnswer has already added a line feed if anything came before, even an empty answer. An
  // empty text here therefore means this is the first answer, and the move overwrites nothing.
  if (output.text.empty()) {
    output.text = std::move(text);
  } else {
    output.text += text;
  }
}

void rpSyntaxWriteYesNo(RPSyntaxOutput& output, bool flag) {
  output.NewAnswer();
  output.AppendAscii(flag ? "yes" : "no");
}

void rpSyntaxWriteExpression(RPSyntaxOutput& output, const RPExprNode* node, std::u16string_view fallback) {
  if (node == nullptr) {
    output.NewAnswer();
    output.Append(fallback.empty() ? std::u16string_view(u"?") : fallback);
    return;
  }
  // An attribute holder keeps its source in a field of its own; any other node is answered from
  // its text.
  const auto* holder = dynamic_cast<const RPAttrValue*>(node);
  const std::u16string_view source = holder != nullptr ? std::u16string_view(holder->source) : node->text;
  // An empty view makes the callee answer "?", so a node without source text and one with an empty
  // source look the same.
  rpSyntaxWriteSourceText(output, CarriesSourceText(node->opcode) ? source : std::u16string_view());
}

void rpSyntaxWriteSourceText(RPSyntaxOutput& output, std::u16string_view source) {
  output.NewAnswer();
  if (source.empty()) {
    output.Append(u'?');
    return;
  }
  // A bare "?" stands for no value and a line feed separates answers, so a source holding either
  // must be quoted. A leading quote also forces quoting, or the text could be taken for a quoted
  // answer. The empty case has returned above, which front() relies on.
  const bool plain = source.find_first_of(u"?!\t\n") == std::u16string_view::npos && source.front() != u'"';
  if (plain) {
    output.Append(source);
    return;
  }
  output.Append(u'"');
  for (char16_t c : source) {
    // Only double quotes get a tilde; tildes in the source stay single. The source a?"b is
    // answered as "a?~"b" with its outer quotes.
    if (c == u'"') {
      output.Append(u'~');
    }
    output.Append(c);
  }
  output.Append(u'"');
}

std::u16string rpSyntaxReadSourceText(std::u16string_view answer) {
  if (answer.size() < 2 || answer.front() != u'"' || answer.back() != u'"') {
    return std::u16string(answer);
  }
  const std::u16string_view inner = answer.substr(1, answer.size() - 2);
  std::u16string text;
  text.reserve(inner.size());
  for (std::size_t i = 0; i < inner.size(); ++i) {
    // Only a tilde directly before a quote is dropped; any other is kept as text. Inner text a?~"b
    // gives a?"b, and a tilde at the very end stays because nothing follows it.
    if (inner[i] == u'~' && i + 1 < inner.size() && inner[i + 1] == u'"') {
      text.push_back(u'"');
      ++i;
    } else if (inner[i] == u'"') {
      return std::u16string(answer);  // a quote without its tilde: not a quoted answer
    } else {
      text.push_back(inner[i]);
    }
  }
  return text;
}

void rpDescribeAttributeNames(RPSyntaxOutput& output, std::span<const RPKeywordEntry> table, bool newAnswer,
                              std::u16string_view prefix) {
  if (newAnswer) {
    output.NewAnswer();
  }
  for (std::size_t i = 0; i < table.size(); ++i) {
    const RPKeywordEntry& entry = table[i];
    if (!entry.listed) {
      continue;
    }
    std::u16string name;
    // This one name is listed under a fixed path in place of the caller's prefix, and is folded
    // below like the others.
    if (runtime::shCompareKeyword(entry.name, u"treenodeiconname") == 0) {
      name = u"Tree.Leaf.TreeNodeIconName";
    } else {
      name.append(prefix).append(entry.name);
    }
    for (char16_t& c : name) {
      c = runtime::shFoldKeywordChar(c);
    }
    // When the caller continues an answer, every name gets a leading TAB, so the lists of several
    // tables can follow one another in one line.
    if (!(i == 0 && newAnswer)) {
      output.Append(u'\t');
    }
    output.Append(name);
  }
}

}  // namespace rp
