#pragma once
// The one mechanism that the property objects of the export, import and web-generation clauses share: a table of
// settings rows per object, listed in writing order. A row that holds an attribute value names its record field
// and its value kinds, and the shared routines compile, describe, modify and write it; a row without a field is
// the object's own (an enumeration, a plain text, a run-time flag, the templates) and the object answers it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/compile_context.h"
#include "engine/core/kept_text.h"
#include "engine/core/keyword_table.h"
#include "engine/core/modify_context.h"
#include "engine/core/syntax_output.h"
#include "engine/core/syntax_reader.h"
#include "engine/expr/expr_node.h"

namespace rp {

template <class Record>
struct SettingRow {
  std::u16string_view keyword;                   // as the clause writes it; compared without regard to case
  AttrRef Record::*slot = nullptr;               // null: the object's own row
  std::int16_t clauseKind = attr_kind::kString;  // the value kind that the clause compiles the quoted text for
  std::int16_t modifyKind = attr_kind::kString;  // the value kind that a modify reads
  bool listed = true;                            // offered in the attribute-name listing
  bool inClause = true;                          // the clause accepts the keyword
  bool crosstabCopy = false;                     // a modify also sets a crosstab's second instance
};

// The keyword table of a row table, sorted for rpKeywordLookup; each code is the row's index.
template <class Record, std::size_t N>
consteval std::array<RPKeywordEntry, N> rpSettingKeywords(const std::array<SettingRow<Record>, N>& rows) {
  RPKeywordEntry entries[N];
  for (std::size_t i = 0; i < N; ++i) {
    entries[i] = {rows[i].keyword, static_cast<std::int16_t>(i), rows[i].listed};
  }
  return rpKeywordTable(entries);
}

// Describe of a value row: the value's source text (quoted when it needs to be), "?" for none.
inline void rpDescribeSettingValue(RPSyntaxOutput& output, const AttrRef& value) {
  rpSyntaxWriteExpression(output, value.get());
}

// Modify of a value row (the "=" taken): the new value read for `kind` replaces the old one. False, with the old
// value kept, when no readable value follows.
bool rpModifySettingValue(RPModifyContext& context, AttrRef& slot, std::int16_t kind);

// Compile of a value row (the "=" taken): the quoted text compiled for `kind` and shared with an equal value of the
// compile. Null when no quoted text follows.
AttrRef rpReadSettingValue(RPCompileContext& context, std::int16_t kind);

// The rows of `rows` that hold a value, written in table order as `keyword="escaped source" `.
template <class Record>
void rpWriteSettingValues(RPSyntaxOutput& output, const Record& record, std::span<const SettingRow<Record>> rows) {
  for (const auto& row : rows) {
    if (row.slot != nullptr) {
      rpSyntaxWriteQuoted(output, record.*(row.slot), row.keyword);
    }
  }
}

// `name="escaped text" ` for a plain text.
void rpWriteSettingText(RPSyntaxOutput& output, std::u16string_view name, std::u16string_view text);

// The value rows read by one clause, applied to the record only when the whole clause was read.
template <class Record>
class SettingValues {
 public:
  explicit SettingValues(std::span<const SettingRow<Record>> rows) : rows_(rows), values_(rows.size()) {}

  // Reads the value of value row `row` (the "=" taken); a later occurrence replaces an earlier one. False when
  // no quoted text follows.
  bool Read(RPCompileContext& context, std::size_t row) {
    AttrRef value = rpReadSettingValue(context, rows_[row].clauseKind);
    if (!value) {
      return false;
    }
    values_[row] = std::move(value);
    return true;
  }
  // Stores every value read into `record`; the attributes that the clause did not name keep theirs.
  void ApplyTo(Record& record) {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      if (rows_[i].slot != nullptr && values_[i]) {
        record.*(rows_[i].slot) = std::move(values_[i]);
      }
    }
  }
  const AttrRef& Value(std::size_t row) const { return values_[row]; }

 private:
  std::span<const SettingRow<Record>> rows_;
  std::vector<AttrRef> values_;
};

// The members of an enumeration, by their written names ("Distill!", "XSLFOP!"): member i has code i.
using RPEnumNames = std::span<const std::u16string_view>;

// Describe: the member's name, or "?" for a code outside the enumeration.
void rpDescribeEnumeration(RPSyntaxOutput& output, RPEnumNames names, std::int32_t code);
// Modify (the "=" taken): a code within the enumeration (an optional "-" and digits, or a quoted number), or a
// member's name without its "!" (any case) followed by one punctuation mark. False when neither is there or the
// code or word names no member.
bool rpModifyEnumeration(RPModifyContext& context, RPEnumNames names, std::int32_t& code);

// The word of the next token lower-cased, with the row code of `keywords` (-1 when the table does not hold it);
// nothing when the next token is no word.
struct SettingWord {
  std::u16string text;
  std::int16_t code = -1;
};
std::optional<SettingWord> rpReadSettingWord(RPCompileContext& context, std::span<const RPKeywordEntry> keywords);

// Reads the attributes of a clause whose "(" was taken, up to the first token that is not a word (its ")" is the
// caller's). A value row takes "=" and a quoted text into `values`; every other word goes to `own(code, word)`,
// with the "=" already taken when the word is one of the table's rows (code >= 0) and not when it is not (-1).
// `own` answers 0 to go on or the error code. Answers 0, or 1 for a row that the clause does not accept, a
// missing "=" or a missing value.
template <class Record, class Own>
int rpParseSettingWords(RPCompileContext& context, std::span<const SettingRow<Record>> rows,
                        std::span<const RPKeywordEntry> keywords, SettingValues<Record>& values, Own&& own) {
  while (auto word = rpReadSettingWord(context, keywords)) {
    if (word->code < 0) {
      if (const int error = own(-1, word->text); error != 0) {
        return error;
      }
      continue;
    }
    const auto row = static_cast<std::size_t>(word->code);
    if (!rows[row].inClause || !rpSyntaxExpectEquals(context)) {
      return 1;
    }
    if (rows[row].slot != nullptr) {
      if (!values.Read(context, row)) {
        return 1;
      }
    } else if (const int error = own(word->code, word->text); error != 0) {
      return error;
    }
  }
  return 0;
}

// The `own` of a clause whose rows all hold values: any other word fails the clause.
inline int rpRefuseSettingWord(std::int16_t /*code*/, std::u16string_view /*word*/) {
  return 1;
}

}  // namespace rp
