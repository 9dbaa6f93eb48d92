/*
 * Sends rows of the data to an OLE server in the form that the server takes. A RowTransfer
 * evaluates the target expressions into lines, one for each row or one for each group, after
 * sorting the rows by the group keys where needed. Send then asks the server for its type and
 * picks single cells, a rich-text table or tab-separated text. The row order, the evaluation
 * context and the grouping flag are shared by these steps, so sorting has to come before the lines
 * are made.
 */
#include "engine/control/ole_row_transfer.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <string_view>

#include "engine/core/flag_word.h"
#include "engine/core/instance.h"
#include "engine/core/keyword_table.h"
#include "engine/expr/aggregate_cache.h"
#include "engine/expr/evaluator.h"
#include "engine/expr/expr_tree.h"
#include "engine/expr/opcode.h"
#include "engine/expr/ordered_rows.h"
#include "engine/expr/sort_key_compare.h"
#include "engine/gobs/ole_gob.h"
#include "platform/embed/container.h"
#include "runtime/files/text_encoding.h"
#include "runtime/text/text_basics.h"

namespace rp {

namespace {

using platform::embed::CellValue;
using platform::embed::RPEmbedServer;
using platform::embed::TransferFormat;

// Answered when the container has no server or the server refuses the data.
constexpr int kTransferFailed = -8;
// Upper limits for the sheet size announced to a spreadsheet before its data.
constexpr std::int32_t kMaxSheetRows = 1000, kMaxSheetColumns = 256;
constexpr std::u16string_view kWorkbookClass = u"{00020820-0000-0000-C000-000000000046}";
constexpr std::u16string_view kSpreadsheetTypes[] = {u"Microsoft Excel 5.0 Worksheet", u"Microsoft Excel Worksheet",
                                                     u"Microsoft Excel Macrosheet", u"Microsoft Excel 5.0 Macrosheet"};
constexpr std::u16string_view kWordProcessorTypes[] = {u"Microsoft Word 6.0 Document", u"Microsoft Word Document"};

// The head of the rich-text table, as word processors expect it.
constexpr std::string_view kRtfHead =
    "{\\rtf1\\ansi \\deff4\\deflang1033{\\fonttbl{\\f4\\froman\\fcharset0\\fprq2 Times New Roman;}}"
    "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red0\\green255\\blue255;\\red0\\green255\\blue0;"
    "\\red255\\green0\\blue255;\\red255\\green0\\blue0;\\red255\\green255\\blue0;\\red255\\green255\\blue255;"
    "\\red0\\green0\\blue128;\\red0\\green128\\blue128;\\red0\\green128\\blue0;\\red128\\green0\\blue128;"
    "\\red128\\green0\\blue0;\\red128\\green128\\blue0;\\red128\\green128\\blue128;\\red192\\green192\\blue192;}"
    "{\\stylesheet{\\f4\\fs20 \\snext0 Normal;}{\\*\\cs10 \\additive Default Paragraph Font;}}"
    "{\\info{\\version1}{\\edmins1}{\\nofpages0}{\\nofwords0}{\\nofchars0}{\\vern49203}}"
    "\\widowctrl\\ftnbj\\aenddoc\\formshade \\fet0\\sectd \\linex0\\endnhere "
    "{\\*\\pnseclvl1\\pnucrm\\pnstart1\\pnindent720\\pnhang{\\pntxta .}}"
    "{\\*\\pnseclvl2\\pnucltr\\pnstart1\\pnindent720\\pnhang{\\pntxta .}}"
    "{\\*\\pnseclvl3\\pndec\\pnstart1\\pnindent720\\pnhang{\\pntxta .}}"
    "{\\*\\pnseclvl4\\pnlcltr\\pnstart1\\pnindent720\\pnhang{\\pntxta )}}"
    "{\\*\\pnseclvl5\\pndec\\pnstart1\\pnindent720\\pnhang{\\pntxtb (}{\\pntxta )}}"
    "{\\*\\pnseclvl6\\pnlcltr\\pnstart1\\pnindent720\\pnhang{\\pntxtb (}{\\pntxta )}}"
    "{\\*\\pnseclvl7\\pnlcrm\\pnstart1\\pnindent720\\pnhang{\\pntxtb (}{\\pntxta )}}"
    "{\\*\\pnseclvl8\\pnlcltr\\pnstart1\\pnindent720\\pnhang{\\pntxtb (}{\\pntxta )}}"
    "{\\*\\pnseclvl9\\pnlcrm\\pnstart1\\pnindent720\\pnhang{\\pntxtb (}{\\pntxta )}}";

bool AnyEqualIgnoringCase(std::u16string_view text, std::span<const std::u16string_view> choices) {
  return std::any_of(choices.begin(), choices.end(),
                     [&](std::u16string_view choice) { return runtime::shEqualsKeyword(text, choice); });
}

// A value in a quoted cell: its quotes doubled, so that it cannot end the cell early.
void AppendQuoted(std::u16string& out, std::u16string_view text) {
  // The text 5" pipe becomes "5"" pipe" with its outer quotes.
  out += u'"';
  for (const char16_t c : text) {
    if (c == u'"') out += u'"';
    out += c;
  }
  out += u'"';
}

// A value in a rich-text cell: the three special characters escaped, tabs and line breaks as their words, and
// every character past 7 bits as its number, so that no value can change the document around it.
void AppendRtfEscaped(std::u16string& out, std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\\' || c == u'{' || c == u'}') {
      out += u'\\';
      out += c;
    } else if (c == u'\t') {
      runtime::shAppendAscii(out, "\\tab ");
    } else if (c == u'\r' || c == u'\n') {
      // A carriage return followed by a line feed counts as one break, so the second character is
      // skipped.
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      runtime::shAppendAscii(out, "\\line ");
    } else if (c < 0x20) {
      // Other control characters have no place in a cell and are dropped.
      continue;
    } else if (c < 0x80) {
      out += c;
    } else {
      // The format wants a signed 16-bit number: U+20AC is written as 8364, but U+FF21 (65313) as
      // -223. The question mark is what a reader without Unicode support shows instead. A
      // surrogate pair is written as two such numbers.
      runtime::shAppendAscii(out, "\\u" + std::to_string(static_cast<std::int16_t>(c)) + "?");
    }
  }
}

// 8-bit text of code page 1252 ("?" for what it lacks), ended by a zero byte.
std::vector<std::uint8_t> Narrow(std::u16string_view text) {
  const std::string narrow = runtime::Utf16ToCp1252(text);
  std::vector<std::uint8_t> bytes(narrow.begin(), narrow.end());
  bytes.push_back(0);
  return bytes;
}

// The element holders of an expression list.
std::vector<const RPAttrValue*> ListItems(const AttrRef& list) {
  std::vector<const RPAttrValue*> items;
  if (!list) return items;
  for (const ExprPtr& child : list->children) {
    // Children of another node type are skipped; the rest keep their order, which becomes the
    // order of the columns or of the sort keys.
    if (const auto* holder = dynamic_cast<const RPAttrValue*>(child.get())) items.push_back(holder);
  }
  return items;
}

// A number written as it stands: a numeric column or a number.
bool IsNumericValue(const RPAttrValue& holder) {
  // A holder without an expression carries its value itself, so its own opcode decides. Anything
  // else, such as a computed number, counts as text and is quoted.
  if (holder.expression == nullptr) return holder.opcode == op::kHolderNumber || holder.opcode == op::kHolderWhole;
  const std::int16_t opcode = holder.expression->opcode;
  return opcode == op::kColumnNumber || opcode == op::kLiteralNumber || opcode == op::kLiteralDecimal;
}

// One transfer of one object. The context points at the rows_ member, so an instance must stay
// where it was built and must not be copied or moved.
class RowTransfer {
 public:
  RowTransfer(RPInstance& instance, RPOlePart& part, std::vector<std::int32_t> rows)
      : instance_(instance),
        part_(part),
        rows_(rpEvalContextFor(instance), std::move(rows)),
        targets_(ListItems(part.target)),
        groups_(ListItems(part.groupBy)) {
    context_ = rpEvalContextFor(instance);
    context_.rows = &rows_;
  }

  int Send(RPEmbedServer& server);

 private:
  int Count() const { return rows_.RowCount(); }
  // Takes positions in the row order, not row numbers of the buffer. The first key that differs
  // decides, and 0 means the same group.
  int GroupCompare(std::int32_t a, std::int32_t b) const {
    for (const RPAttrValue* key : groups_) {
      if (const int c = rpSortKeyCompare(context_, *key, a, b, nullptr, true); c != 0) return c;
    }
    return 0;
  }
  void SortIntoGroups();
  // The line of rows [first, end): the targets' aggregates over them, the values at the first.
  RPOleLine Line(std::int32_t first, std::int32_t end);
  std::vector<RPOleLine> Lines();
  std::vector<std::u16string> Header() const;
  bool FillActiveSheet(RPEmbedServer& server);

  RPInstance& instance_;
  RPOlePart& part_;
  RPOrderedRows rows_;
  RPEvalContext context_;
  std::vector<const RPAttrValue*> targets_;
  std::vector<const RPAttrValue*> groups_;
  bool grouped_ = false;
};

void RowTransfer::SortIntoGroups() {
  // Positions are sorted rather than the order itself, because the comparison reads the rows
  // through rows_.order, which must not change meanwhile. With order {20, 21, 22} and keys B, A, B
  // the positions become {1, 0, 2} and the new order {21, 20, 22}. The stable sort keeps the
  // earlier order inside a group.
  std::vector<std::int32_t> positions(static_cast<std::size_t>(Count()));
  std::iota(positions.begin(), positions.end(), 0);
  std::stable_sort(positions.begin(), positions.end(),
                   [&](std::int32_t a, std::int32_t b) { return GroupCompare(a, b) < 0; });
  std::vector<std::int32_t> order(positions.size());
  for (std::size_t i = 0; i < positions.size(); ++i) order[i] = rows_.order[static_cast<std::size_t>(positions[i])];
  rows_.order = std::move(order);
}

RPOleLine RowTransfer::Line(std::int32_t first, std::int32_t end) {
  // Objects without aggregates of their own have an empty index range and skip this step.
  // Otherwise the aggregates must be computed for this slice before the targets below read them.
  if (part_.endAggregate > part_.firstAggregate) {
    RPEvalContext over = context_;
    over.aggregates = nullptr;
    rpInstanceAggregates(instance_).EvaluateObjectSlice(over, part_.firstAggregate, part_.endAggregate, first, end);
  }
  // Set after the aggregates, so that plain columns in the line take their values from the first
  // row of the slice.
  context_.row = first;
  instance_.evaluationRow = first;
  RPOleLine line;
  line.reserve(targets_.size());
  for (const RPAttrValue* target : targets_) {
    const RPExprNode* expression = target->expression != nullptr ? target->expression.get() : target;
    const TextRef text = rpEvalAnyToText(expression, context_);
    // A null value becomes an empty string, and it is still quoted unless its target is numeric.
    line.push_back({text.IsNull() ? std::u16string() : std::u16string(text.View()), !IsNumericValue(*target)});
  }
  return line;
}

std::vector<RPOleLine> RowTransfer::Lines() {
  std::vector<RPOleLine> lines;
  const std::int32_t count = Count();
  if (count == 0) return lines;
  std::int32_t start = 0;
  for (std::int32_t i = 1; i < count; ++i) {
    // Comparing neighbours is enough because the rows were sorted first. Groups A, A, B give the
    // slices [0, 2) and [2, 3); without grouping every row ends a slice of its own.
    if (grouped_ && GroupCompare(i - 1, i) == 0) continue;
    lines.push_back(Line(start, i));
    start = i;
  }
  // The last slice has no following row to end it, so it is added after the loop.
  lines.push_back(Line(start, count));
  return lines;
}

std::vector<std::u16string> RowTransfer::Header() const {
  std::vector<std::u16string> names;
  for (const RPAttrValue* target : targets_) names.push_back(target->source);
  return names;
}

bool RowTransfer::FillActiveSheet(RPEmbedServer& server) {
  const auto columns = static_cast<std::int32_t>(targets_.size());
  // The first call announces the size, and only its refusal makes the transfer fail. The lines are
  // not evaluated until the server has accepted it.
  if (!server.PutCell(true, std::min(Count(), kMaxSheetRows), std::min(columns, kMaxSheetColumns), CellValue(137))) {
    return false;
  }
  const std::vector<RPOleLine> lines = Lines();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    for (std::size_t j = 0; j < lines[i].size(); ++j) {
      if (!server.PutCell(true, static_cast<std::int32_t>(i + 1), static_cast<std::int32_t>(j + 1),
                          CellValue(lines[i][j].text))) {
        return true;
      }
    }
  }
  return true;
}

int RowTransfer::Send(RPEmbedServer& server) {
  ScopedValue<std::int32_t> row(instance_.evaluationRow);
  const bool aggregates = std::any_of(targets_.begin(), targets_.end(), [](const RPAttrValue* target) {
    return rpExprHasAggregate(target->expression != nullptr ? target->expression.get() : target);
  });
  // Grouping takes effect only when some target has an aggregate; group keys alone leave one line
  // for each row in the given order.
  grouped_ = !groups_.empty() && aggregates;
  if (grouped_) SortIntoGroups();

  const std::u16string type = server.UserType();
  const std::u16string progId = server.ProgId();
  bool header = false, chart = false;
  // The server's own answer about a header comes before any guess from its type. A server that
  // answers gets text, whatever its type is.
  if (const std::optional<bool> wanted = server.HeaderQuery()) {
    header = *wanted;
  } else if (runtime::shStartsWithKeyword(type, u"Microsoft Graph")) {
    chart = true;
  } else if (runtime::shStartsWithKeyword(progId, u"Excel.Sheet") || AnyEqualIgnoringCase(type, kSpreadsheetTypes)) {
    if (runtime::shCompareKeyword(server.UserClassId(), kWorkbookClass) == 0) {
      // A workbook takes the rows cell by cell, one row a line, and nothing else.
      grouped_ = false;
      return FillActiveSheet(server) ? 0 : kTransferFailed;
    }
    const auto columns = static_cast<std::int32_t>(targets_.size());
    // Other spreadsheets get the size in the same way, then continue to the text form below.
    if (!server.PutCell(false, std::min(Count(), kMaxSheetRows), std::min(columns, kMaxSheetColumns),
                        CellValue(99.0))) {
      return kTransferFailed;
    }
  } else if (runtime::shStartsWithKeyword(progId, u"Word.Document") ||
             AnyEqualIgnoringCase(type, kWordProcessorTypes)) {
    // The escaping leaves only 7-bit characters in the table, so narrowing to the code page loses
    // nothing.
    if (!server.SetData(TransferFormat::RichText, Narrow(rpOleRtfTable(Lines())))) return kTransferFailed;
    server.Update();
    return 0;
  }
  const std::vector<std::u16string> names = header && !chart ? Header() : std::vector<std::u16string>();
  if (!server.SetData(TransferFormat::Text, Narrow(rpOleTextData(names, Lines(), chart)))) return kTransferFailed;
  server.Update();
  return 0;
}

}  // namespace

// Values are separated by tabs and each line ends with a line break. A text Ann and a number 12
// give "Ann", a tab and 12, with quotes around the text only.
std::u16string rpOleTextData(const std::vector<std::u16string>& header, const std::vector<RPOleLine>& lines,
                             bool chart) {
  std::u16string text;
  if (chart) {
    // A chart gets an empty first line where the header would stand, even if header names are
    // passed.
    text += u"\r\n";
  } else if (!header.empty()) {
    for (std::size_t j = 0; j < header.size(); ++j) {
      if (j > 0) text += u'\t';
      AppendQuoted(text, header[j]);
    }
    text += u"\r\n";
  }
  for (const RPOleLine& line : lines) {
    for (std::size_t j = 0; j < line.size(); ++j) {
      if (j > 0) text += u'\t';
      if (line[j].quoted) {
        AppendQuoted(text, line[j].text);
      } else {
        text += line[j].text;
      }
    }
    text += u"\r\n";
  }
  return text;
}

std::u16string rpOleRtfTable(const std::vector<RPOleLine>& lines) {
  std::u16string text;
  runtime::shAppendAscii(text, kRtfHead);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += u' ';
    runtime::shAppendAscii(text, "\\trowd \\trgaph108\\trleft-108 ");
    for (std::size_t j = 0; j < lines[i].size(); ++j) {
      // Right edges of the cells in twips: 1157, 2657 and 4157 for three columns. Each row repeats
      // its edges, because a row definition must come before the cells it describes.
      runtime::shAppendAscii(text, " \\cellx" + std::to_string(1157 + 1500 * j));
    }
    // The first row resets the character format and sets the font; later rows reset only the
    // paragraph.
    runtime::shAppendAscii(text, i == 0 ? " \\pard\\plain \\intbl \\f4\\fs20 " : " \\pard \\intbl ");
    for (const RPOleValue& value : lines[i]) {
      AppendRtfEscaped(text, value.text);
      runtime::shAppendAscii(text, "\\cell ");
    }
    runtime::shAppendAscii(text, "\\pard \\intbl \\row");
  }
  // The closing brace ends the group that the head opened, so the document is complete even
  // without any lines.
  runtime::shAppendAscii(text, " \\pard \\par }");
  return text;
}

int rpOleSendRows(RPInstance& instance, RPOlePart& part, platform::embed::RPContainer& container,
                  std::vector<std::int32_t> rows) {
  // A plain pointer into the container, so the caller must keep the container alive until the
  // transfer returns.
  RPEmbedServer* server = container.Server();
  if (server == nullptr) return kTransferFailed;
  return RowTransfer(instance, part, std::move(rows)).Send(*server);
}

}  // namespace rp
