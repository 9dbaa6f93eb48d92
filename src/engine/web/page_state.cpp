// The posted page state: its parser, the application of its row changes and the index of the original keys
// that finds the rows a post names.

#include "engine/web/page_state.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <type_traits>

#include "engine/core/generator_records.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/accept_text.h"
#include "engine/data/data_buffer.h"
#include "engine/data/item_error.h"
#include "engine/data/item_operations.h"
#include "engine/data/item_text.h"
#include "engine/data/row.h"
#include "engine/data/table.h"
#include "engine/data/table_record.h"
#include "runtime/syntax/tokenizer.h"
#include "runtime/text/text_basics.h"
#include "runtime/value/number_text.h"

namespace rp {
namespace {

using runtime::TokenKind;

// The action words the parser knows. Those without a case in ReadAction, such as Retrieve,
// PageNext or Update, are accepted but leave neither a change nor a value in the context.
enum class Action : std::int32_t {
  AppendRow,
  CurrentCol,
  CurrentRow,
  DeleteRow,
  InsertRow,
  ModifyRow,
  ModifyRowF,
  PageFirst,
  PageLast,
  PageNext,
  PagePrior,
  Query,
  QueryClear,
  QueryModeOn,
  QuerySort,
  QuerySortOn,
  Retrieve,
  Row,
  SelectRow,
  Sort,
  SortString,
  UnmodifyRow,
  Update,
};

struct ActionName {
  std::u16string_view name;
  Action action;
};
// An enumerator needs its entry here to be reached: a word missing from the table is read like an
// unknown one.
constexpr std::array<ActionName, 23> kActions = {{
    {u"APPENDROW", Action::AppendRow},   {u"CURRENTCOL", Action::CurrentCol},
    {u"CURRENTROW", Action::CurrentRow}, {u"DELETEROW", Action::DeleteRow},
    {u"INSERTROW", Action::InsertRow},   {u"MODIFYROW", Action::ModifyRow},
    {u"MODIFYROWF", Action::ModifyRowF}, {u"PAGEFIRST", Action::PageFirst},
    {u"PAGELAST", Action::PageLast},     {u"PAGENEXT", Action::PageNext},
    {u"PAGEPRIOR", Action::PagePrior},   {u"QUERY", Action::Query},
    {u"QUERYCLEAR", Action::QueryClear}, {u"QUERYMODEON", Action::QueryModeOn},
    {u"QUERYSORT", Action::QuerySort},   {u"QUERYSORTON", Action::QuerySortOn},
    {u"RETRIEVE", Action::Retrieve},     {u"ROW", Action::Row},
    {u"SELECTROW", Action::SelectRow},   {u"SORT", Action::Sort},
    {u"SORTSTRING", Action::SortString}, {u"UNMODIFYROW", Action::UnmodifyRow},
    {u"UPDATE", Action::Update},
}};

std::optional<Action> FindAction(std::u16string_view word) {
  for (const ActionName& entry : kActions) {
    if (runtime::shEqualsKeyword(word, entry.name)) {
      return entry.action;
    }
  }
  return std::nullopt;
}

// Reads the posted text one token at a time, by the kind the caller expects. A token of another
// kind gives false or nothing, and the parser uses this to try optional parts: it relies on the
// refused token still being there for the next call.
class StateReader {
 public:
  explicit StateReader(std::u16string_view text) : lex_(std::u16string(text)) {}

  bool Open() { return lex_.Accept(TokenKind::OpenParen); }
  bool Close() { return lex_.Accept(TokenKind::CloseParen); }
  std::optional<std::u16string> Word() {
    auto token = lex_.Next(TokenKind::Word);
    if (!token) return std::nullopt;
    return std::move(token->text);
  }
  std::optional<std::u16string> String() {
    auto token = lex_.Next(TokenKind::QuotedString);
    if (!token) return std::nullopt;
    return std::move(token->text);
  }
  // A whole number; a sign comes as punctuation before it.
  std::optional<std::int64_t> Number() {
    bool negative = false;
    std::optional<runtime::Token> sign = lex_.Next(TokenKind::Punctuation);
    if (sign) {
      if (sign->text != u"-" && sign->text != u"+") {
        // Any other mark is put back, so that the caller can still read it, for example as the
        // parenthesis that ends a list of numbers.
        lex_.Unget(*sign);
        return std::nullopt;
      }
      negative = sign->text == u"-";
    }
    const std::optional<runtime::Token> digits = lex_.Next(TokenKind::WholeNumber);
    if (!digits) {
      if (sign) lex_.Unget(*sign);
      return std::nullopt;
    }
    std::int64_t value = 0;
    // The cap after each digit keeps value * 10 + 9 far inside 64 bits, however many digits are
    // posted: 99999999999 reads as 4294967295.
    for (const char16_t c : digits->text) value = std::min<std::int64_t>(value * 10 + (c - u'0'), 0xFFFFFFFFLL);
    return negative ? -value : value;
  }
  std::optional<std::int32_t> Int() {
    const auto value = Number();
    if (!value) return std::nullopt;
    // Clamped, not cast, so that a number that is too large cannot wrap into a small or negative
    // row: 4294967295 becomes 2147483647.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(*value, INT32_MIN, INT32_MAX));
  }

 private:
  runtime::Tokenizer lex_;
};

// Reads a list such as ((1 0 'k') (2 1)): column 1 with the text k, then column 2 as null, whose
// flag is not 0 and which carries no text. An empty list () is accepted. On false, `items` may
// hold the entries read before the error; Parse then fails as a whole.
bool ReadItems(StateReader& in, std::vector<RPHTMLContextItem>& items) {
  if (!in.Open()) return false;
  while (in.Open()) {
    RPHTMLContextItem item;
    const auto column = in.Int();
    const auto isNull = in.Int();
    if (!column || !isNull) return false;
    // Clamping keeps an impossible column impossible: 65537 becomes 65535 and not column 1, and -3
    // becomes 0, which PostedKey and rpSetItemFromPostedText both refuse.
    item.column = static_cast<std::uint16_t>(std::clamp<std::int32_t>(*column, 0, 0xFFFF));
    if (*isNull == 0) {
      item.text = in.String();
      if (!item.text) return false;
    }
    if (!in.Close()) return false;
    items.push_back(std::move(item));
  }
  return in.Close();
}

// Reads one action from the word after its opening parenthesis up to and including its closing
// one. `ok` tells that the arguments could be read, `record` that they make up a row change; some
// words write to the context instead and leave `record` false. The change is added only after the
// closing parenthesis was found, so a half-read one never reaches the list.
bool ReadAction(StateReader& in, RPHTMLRPContext& context, std::vector<std::unique_ptr<RPHTMLRowChange>>& changes) {
  const auto word = in.Word();
  if (!word) return false;
  const std::optional<Action> action = FindAction(*word);
  auto change = std::make_unique<RPHTMLRowChange>();
  // The arguments the modify and query words share: a row, a key list and a value list. (MODIFYROW
  // 3 ((1 0 'k')) ((2 0 'v'))) gives posted row 3, column 1 as the key k and column 2 to be set to
  // v.
  auto rowKeysValues = [&](RowChangeCode code) {
    change->code = code;
    const auto row = in.Int();
    if (!row) return false;
    change->row = *row;
    return ReadItems(in, change->keys) && ReadItems(in, change->values);
  };
  bool ok = true;
  bool record = false;
  if (action) {
    switch (*action) {
      case Action::CurrentCol: {
        const auto column = in.Int();
        ok = column.has_value();
        if (ok) context.currentColumn = static_cast<std::uint16_t>(std::clamp<std::int32_t>(*column, 0, 0xFFFF));
        break;
      }
      case Action::CurrentRow: {
        const auto row = in.Int();
        ok = row.has_value();
        if (ok) context.currentRow = *row;
        break;
      }
      case Action::DeleteRow:
        change->code = RowChangeCode::Delete;
        // No row number is read here: a deletion names its row by keys alone.
        ok = record = ReadItems(in, change->keys);
        break;
      case Action::InsertRow: {
        change->code = RowChangeCode::Insert;
        const auto row = in.Int();
        ok = record = row.has_value() && ReadItems(in, change->values);
        if (row) change->row = *row;
        break;
      }
      case Action::ModifyRow:
        ok = record = rowKeysValues(RowChangeCode::Modify);
        break;
      case Action::ModifyRowF:
        ok = record = rowKeysValues(RowChangeCode::ModifyInFilter);
        break;
      case Action::Query:
        ok = record = rowKeysValues(RowChangeCode::QueryCriteria);
        break;
      case Action::QuerySort:
        ok = record = rowKeysValues(RowChangeCode::QuerySort);
        break;
      case Action::Row: {
        const auto row = in.Int();
        ok = row.has_value();
        if (!ok) break;
        // The posted row stands when no key list follows. With one, rpApplyPageState replaces it
        // by the row the keys find, once the client change is applied.
        context.actionRow = *row;
        // The key list stands in parentheses of its own: "(ROW 3 (((1 0 'k'))))".
        if (in.Open()) {
          change->code = RowChangeCode::KeyedRow;
          change->row = *row;
          ok = record = ReadItems(in, change->keys) && in.Close();
        }
        break;
      }
      case Action::SelectRow: {
        change->code = RowChangeCode::Select;
        ok = ReadItems(in, change->keys);
        // Each number is read only if the one before it was there, so the flag alone tells whether
        // all three were read.
        const auto row = ok ? in.Int() : std::nullopt;
        const auto id = row ? in.Int() : std::nullopt;
        const auto flag = id ? in.Int() : std::nullopt;
        ok = record = flag.has_value();
        if (ok) {
          change->row = *row;
          change->rowId = *id;
          change->select = *flag != 0;
        }
        break;
      }
      case Action::SortString:
        context.sortString = in.String();
        ok = context.sortString.has_value();
        break;
      case Action::UnmodifyRow: {
        change->code = RowChangeCode::Unmodify;
        const auto row = in.Int();
        ok = record = row.has_value();
        if (row) change->row = *row;
        break;
      }
      default:
        break;
    }
  }
  // An unknown word, or a known one without a case above, arrives here with no arguments read. It
  // passes if its parenthesis closes at once; anything else inside it rejects the whole post.
  if (!ok || !in.Close()) return false;
  if (record) changes.push_back(std::move(change));
  return true;
}

// Ends at the first token that is no opening parenthesis and leaves that token to the caller,
// which expects the closing one of the list. A list without actions is fine.
bool ReadActions(StateReader& in, RPHTMLRPContext& context, std::vector<std::unique_ptr<RPHTMLRowChange>>& changes) {
  while (in.Open()) {
    if (!ReadAction(in, context, changes)) return false;
  }
  return true;
}

// Reads up to two optional groups, as in (tree 0 4) (SelectNode n4). If the first is absent, the
// second is not looked for. Another word in either place is accepted only if it stands alone in
// its parentheses. These words are compared exactly, letter case included.
bool ReadTreeState(StateReader& in, RPHTMLRPContext& context) {
  if (!in.Open()) return true;
  const auto word = in.Word();
  if (!word) return false;
  if (*word == u"tree") {
    // Set even if no numbers follow: (tree) then replaces the kept list with an empty one, where a
    // post without the group leaves the old list in place.
    context.expandedNodes.emplace();
    while (const auto node = in.Int()) context.expandedNodes->push_back(*node);
  }
  if (!in.Close()) return false;
  if (!in.Open()) return true;
  const auto second = in.Word();
  if (!second) return false;
  if (*second == u"SelectNode") {
    context.selectedNode = in.Word();
    if (!context.selectedNode) return false;
  }
  return in.Close();
}

}  // namespace

// Reads a text shaped like (w 20) (xml 5 2 (tree 1 3) 7 (DELETEROW ((1 0 'k')))) ((CURRENTROW 4)).
// That gives first row 20, file base 5, sequence 2, open nodes 1 and 3, page number 7, one server
// change, and current row 4 from the client part. On false the fields read so far stay filled, so
// the caller must drop the context.
bool RPHTMLRPContext::Parse(std::u16string_view text) {
  StateReader in(text);
  if (!in.Open() || !in.Word()) return false;
  const auto first = in.Int();
  if (!first || !in.Close()) return false;
  firstRow = *first;
  // The text may end after the first group. The page number then stays unset, and rpApplyPageState
  // replays nothing.
  if (!in.Open()) return true;
  // The word is optional, and one other than xml or xsl is passed over; the page number has to
  // follow in each case.
  if (const auto word = in.Word()) {
    if (*word == u"xml" || *word == u"xsl") {
      const auto base = in.Int();
      const auto sequence = base ? in.Int() : std::nullopt;
      if (!sequence) return false;
      xmlFileBase = *base;
      xmlFileSequence = *sequence;
      transform = *word == u"xsl";
      if (!ReadTreeState(in, *this)) return false;
    }
  }
  pageNumber = in.Number();
  if (!pageNumber) return false;
  if (!ReadActions(in, *this, serverChanges) || !in.Close()) return false;
  if (!in.Open()) return true;
  return ReadActions(in, *this, clientChanges) && in.Close();
}

// ---- Finding rows by their original keys ----

namespace {

// A value's text for comparing keys; null and a text that is no value of the type stand apart from every value.
std::optional<std::u16string> KeyText(const RPTableRecord& table, int column,
                                      const std::optional<std::u16string>& text) {
  if (!text) return std::u16string(u"\x01");
  const RPColumnDef& def = table.columns[static_cast<std::size_t>(column)];
  const std::optional<RPItemValue> value = rpTextToItemValue(def, *text);
  if (!value) return std::nullopt;
  if (IsNullItem(*value)) return std::u16string(u"\x01");
  // The text goes through the column's type and out again, so that it has the form RowKey makes
  // from a stored item. The leading mark tells a value from null, whatever characters the value
  // holds.
  return u"\x02" + rpItemValueToNeutralText(*value, def.type);
}

// Ends each part with a zero character: the text ab followed by a null gives 02 a b 00 01 00.
// PostedKey and RowKey must build their keys alike, marks and endings included, because the
// results are hashed and compared as whole strings.
void AppendKeyPart(std::u16string& key, std::u16string_view part) {
  key += part;
  key.push_back(u'\0');
}

}  // namespace

// Nothing is returned when no row can match: a column outside 1 to ColumnCount() - 1, or a text
// that is no value of its column's type. The lookups then report row 0 without reading a row.
std::optional<std::u16string> RPPostedKeyIndex::PostedKey(const std::vector<RPHTMLContextItem>& keys) const {
  RPTableRecord& table = rpRowOwner(*instance_.table);
  std::u16string key;
  for (const RPHTMLContextItem& item : keys) {
    if (item.column < 1 || item.column >= table.ColumnCount()) return std::nullopt;
    const auto part = KeyText(table, item.column, item.text);
    if (!part) return std::nullopt;
    AppendKeyPart(key, *part);
  }
  return key;
}

// Builds the key of row `index`, counted from 0, from its original values. `key` is cleared and
// refilled, so a loop can reuse one string's storage. The columns index the table's definitions
// unchecked, so callers must have them in range.
void RPPostedKeyIndex::RowKey(const RPDataBuffer& rows, std::int32_t index, const std::vector<std::int16_t>& columns,
                              std::u16string& key) const {
  key.clear();
  const RPTableRecord& table = rpRowOwner(*instance_.table);
  RPItemValue value;
  for (const std::int16_t column : columns) {
    rows.GetItemOrOriginal(index, column, true, value);
    if (IsNullItem(value)) {
      AppendKeyPart(key, u"\x01");
    } else {
      key.push_back(u'\x02');
      AppendKeyPart(key, rpItemValueToNeutralText(value, table.columns[static_cast<std::size_t>(column)].type));
    }
  }
}

// The slow way for keys that are not the table's own key columns: it compares row by row and gives
// the first match counted from 1, or 0 for none.
std::int32_t RPPostedKeyIndex::Scan(const RPDataBuffer& rows, const std::vector<RPHTMLContextItem>& keys) const {
  const auto wanted = PostedKey(keys);
  // Worked out first because it also proves the columns in range, which RowKey does not check.
  if (!wanted) return 0;
  std::vector<std::int16_t> columns;
  for (const RPHTMLContextItem& item : keys) columns.push_back(static_cast<std::int16_t>(item.column));
  std::u16string key;
  for (std::int32_t r = 0; r < rows.RowCount(); ++r) {
    RowKey(rows, r, columns, key);
    if (key == *wanted) return r + 1;
  }
  return 0;
}

namespace {

std::uint64_t KeyHash(std::u16string_view key) {
  return std::hash<std::u16string_view>{}(key);
}

}  // namespace

// Makes the hash table for one buffer afresh, replacing what `built` held. Collisions go to the
// next free slot. Rows are placed in rising order, which lets Find return the first of several
// rows with equal keys.
void RPPostedKeyIndex::Build(const RPDataBuffer& rows, const std::vector<std::int16_t>& columns, Built& built) const {
  const std::int32_t count = rows.RowCount();
  built.columns = columns;
  built.rowCount = count;
  // The keys' hashes in row order: one pass along the rows.
  std::vector<std::uint64_t> hashes(static_cast<std::size_t>(count));
  std::u16string key;
  constexpr std::int32_t kRowsAhead = 8;
  for (std::int32_t r = 0; r < count; ++r) {
    // Rows lie apart in memory: each is asked for a few rows ahead of its reading.
    if (r + kRowsAhead < count) {
      const char* ahead = reinterpret_cast<const char*>(rows.Row(r + kRowsAhead));
      // The prefetches are hints only: leaving them out would change the speed and not the result.
      __builtin_prefetch(ahead);
      __builtin_prefetch(ahead + 64);
    }
    RowKey(rows, r, columns, key);
    hashes[static_cast<std::size_t>(r)] = KeyHash(key);
  }
  // At most half the slots are used, so that probes stay short. The slots are reached in no order: each is asked
  // for a few rows ahead, so that placing a row seldom waits for memory.
  std::size_t size = 16;
  while (size < static_cast<std::size_t>(count) * 2) size *= 2;
  // The size is a power of two, so that `mask` can stand in for a division: 100 rows need 200
  // slots and get 256. The slots left free also end each probe, here as in Find and Ready.
  built.slots.assign(size, Slot{});
  const std::size_t mask = size - 1;
  constexpr std::size_t kAhead = 16;
  for (std::size_t r = 0; r < hashes.size(); ++r) {
    if (r + kAhead < hashes.size())
      __builtin_prefetch(&built.slots[static_cast<std::size_t>(hashes[r + kAhead]) & mask]);
    const std::uint64_t hash = hashes[r];
    std::size_t slot = static_cast<std::size_t>(hash) & mask;
    while (built.slots[slot].position != 0) slot = (slot + 1) & mask;
    const auto position = static_cast<std::int32_t>(r);
    // The low bits of the hash chose the slot; the high 32 are kept so that most other keys are
    // passed over without reading their rows. The position is stored plus one, since 0 marks a
    // free slot. The record's address lets a later lookup notice that another row now stands at
    // that position.
    built.slots[slot] = Slot{rows.Row(position), static_cast<std::uint32_t>(hash >> 32), position + 1};
  }
}

// Gives the row that has these original keys, counted from 1, or 0 for none. It uses the key
// worked out by Ready if there is one, and otherwise works it out here; the index is built on the
// first lookup in a buffer.
std::int32_t RPPostedKeyIndex::Find(const RPDataBuffer& rows, const std::vector<RPHTMLContextItem>& keys) {
  if (keys.empty() || instance_.table == nullptr) return 0;
  std::vector<std::int16_t> columns;
  for (const RPHTMLContextItem& item : keys) columns.push_back(static_cast<std::int16_t>(item.column));
  const std::vector<std::int16_t>& tableKeys = instance_.table->keyColumns;
  // Only a post that names the table's own key columns, in their order, uses the index.
  if (columns != tableKeys) return Scan(rows, keys);
  std::optional<std::u16string> wanted;
  std::uint64_t hash = 0;
  bool readied = false;
  // A lookup readied before has its key worked out; those readied before it were not made.
  for (std::size_t i = 0; i < readied_.size() && !readied; ++i) {
    // Matched by address and not by content, so a key list must stay where it is between Ready and
    // Find. It does: the changes are held by pointer, and their lists do not change while they are
    // applied.
    if (readied_[i].rows != &rows || readied_[i].keys != &keys) continue;
    wanted = std::move(readied_[i].wanted);
    hash = readied_[i].hash;
    readied = true;
    readied_.erase(readied_.begin(), readied_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
  }
  if (!readied) {
    wanted = PostedKey(keys);
    if (wanted) hash = KeyHash(*wanted);
  }
  if (!wanted) return 0;
  // Each buffer has its own table, so lookups in Primary and Filter do not displace each other.
  Built& built = built_[&rows];
  // A table made from an empty buffer is made again at the next lookup. That costs little and
  // finds the rows added since.
  if (built.rowCount == 0 || built.columns != columns) Build(rows, columns, built);
  std::u16string key;
  // Runs at most twice: a row found out of place leads to one rebuild, and a miss after that is
  // final.
  for (bool first = true;; first = false) {
    const std::size_t mask = built.slots.size() - 1;
    bool moved = false;
    // Rows with equal keys were placed in row order along the probe: the first match is the first such row.
    for (std::size_t slot = static_cast<std::size_t>(hash) & mask; built.slots[slot].position != 0;
         slot = (slot + 1) & mask) {
      if (built.slots[slot].hash != static_cast<std::uint32_t>(hash >> 32)) continue;
      const std::int32_t position = built.slots[slot].position - 1;
      if (rows.Row(position) != built.slots[slot].record) {
        moved = true;
        break;
      }
      // A row whose key items were changed since is found by its original values, which the post names too.
      RowKey(rows, position, columns, key);
      // Equal hash halves do not prove equal keys, so the full texts decide.
      if (key == *wanted) return position + 1;
    }
    if (!moved || !first) return 0;
    // Rows moved since the table was made (inserted, deleted, sorted): make it again.
    Build(rows, columns, built);
  }
}

namespace {

// Asks for the memory of the text that item `column` of row `index` (0-based) holds, if it holds one: a change of
// the item reads it to keep it as the original.
void PrefetchText(const RPDataBuffer& rows, std::int32_t index, int column) {
  const TextRef* text = nullptr;
  rows.VisitItemOrOriginal(index, column, false, [&text]<class T>(const T& value) {
    if constexpr (std::is_same_v<T, TextRef>) text = &value;
  });
  // Asked for here, not in the visit: a visit that only asked for memory would count as doing nothing.
  if (text != nullptr && !text->IsNull()) __builtin_prefetch(text->CStr());
}

}  // namespace

// Spreads the memory reads of a coming lookup over several calls. The newest entry has its slot
// fetched, an older one its row, and another the texts its change will replace, so that each read
// finds the data of the step before. Besides asking for memory it only works out the key early;
// Find gives the same row without it.
void RPPostedKeyIndex::Ready(const RPDataBuffer& rows, const std::vector<RPHTMLContextItem>& keys,
                             const std::vector<RPHTMLContextItem>& values) {
  if (keys.empty() || instance_.table == nullptr) return;
  const auto found = built_.find(&rows);
  // Nothing is readied before a first Find has built the index. Building it here could be wasted
  // on a change that never looks up its keys.
  if (found == built_.end() || found->second.rowCount == 0) return;
  const Built& built = found->second;
  // Only a lookup that the index answers is readied.
  if (built.columns != instance_.table->keyColumns || keys.size() != built.columns.size()) return;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i].column != built.columns[i]) return;
  }
  // Lookups that were readied and never made are dropped, so that finding one stays short.
  constexpr std::size_t kKept = 4 * kReadyAhead;
  if (readied_.size() >= kKept) readied_.pop_front();
  const std::size_t mask = built.slots.size() - 1;
  // The entry keeps the addresses of both lists, and a later call reads `values` through one, so
  // the changes must outlive it. A key that no row can have is queued as well: Find takes the
  // unset result and need not work it out again.
  Readied entry{&rows, &keys, &values, PostedKey(keys), 0, nullptr, 0};
  if (entry.wanted) {
    entry.hash = KeyHash(*entry.wanted);
    __builtin_prefetch(&built.slots[static_cast<std::size_t>(entry.hash) & mask]);
  }
  readied_.push_back(std::move(entry));
  // The row of a later one has come by now: the memory of the items its change writes is asked for, since
  // keeping the originals reads them.
  constexpr std::size_t kValueGap = kReadyAhead - kValueAhead;
  if (readied_.size() > kValueGap) {
    // Its record and position were filled by the last step of an earlier call, and the record is
    // still null if no slot matched then.
    const Readied& later = readied_[readied_.size() - 1 - kValueGap];
    // Only a row that still stands there is read (the changes between may have moved or removed it), and only
    // items held in memory.
    if (later.record != nullptr && later.rows == &rows && rows.storageMode == StorageMode::Memory &&
        rows.Row(later.position) == later.record) {
      for (const RPHTMLContextItem& item : *later.values) PrefetchText(rows, later.position, item.column);
    }
  }
  // The slots of an earlier one have come by now: the row they name is asked for.
  constexpr std::size_t kGap = kReadyAhead - kProbeAhead;
  if (readied_.size() <= kGap) return;
  Readied& earlier = readied_[readied_.size() - 1 - kGap];
  if (!earlier.wanted || earlier.rows != &rows) return;
  for (std::size_t slot = static_cast<std::size_t>(earlier.hash) & mask; built.slots[slot].position != 0;
       slot = (slot + 1) & mask) {
    // The hash half is enough here: a wrong row costs one wasted fetch, and Find compares the full
    // key later.
    if (built.slots[slot].hash != static_cast<std::uint32_t>(earlier.hash >> 32)) continue;
    earlier.record = built.slots[slot].record;
    earlier.position = built.slots[slot].position - 1;
    const char* record = reinterpret_cast<const char*>(earlier.record);
    __builtin_prefetch(record);
    __builtin_prefetch(record + 64);
    return;
  }
}

// ---- Storing posted texts ----

namespace {

// The posted text as a message quotes it: a long one is cut.
std::u16string Quoted(std::u16string_view text) {
  constexpr std::size_t kShown = 40;
  if (text.size() <= kShown) return u"'" + std::u16string(text) + u"'";
  return u"'" + std::u16string(text.substr(0, kShown)) + u"...'";
}

// Why a column does not take a posted text that is no value of its type.
std::u16string TypeRefusal(const RPColumnDef& def, std::u16string_view text) {
  // Expects a text that rpTextToItemValue has already refused, and only words the reason; it would
  // call a valid date no date.
  const std::u16string column = u"Column " + def.name + u" does not take ";
  switch (def.type) {
    case ColumnType::Char:
    case ColumnType::Timestamp:
      // The column's size counts one more than the characters it takes: size 11 holds 10.
      return column + u"a text of " + runtime::shNumberText(static_cast<std::int64_t>(text.size())) +
             u" characters: it holds at most " + runtime::shNumberText(def.size - 1) + u".";
    case ColumnType::Number:
    case ColumnType::Real:
    case ColumnType::Decimal:
    case ColumnType::Long:
    case ColumnType::ULong: {
      // A posted number is neutral: "." before the places, no grouping. One that reads so is a number the column
      // cannot hold: beyond any double, or beyond the column's own type.
      const std::optional<runtime::NumberTextParts> parts = runtime::ScanNumberText(text, u'.', runtime::kNoGrouping);
      if (!parts) return column + Quoted(text) + u": it is not a number.";
      // A text of 400 nines scans as a number but becomes infinite as a double, so it is reported
      // as too large and not as a misfit for the column.
      if (!std::isfinite(runtime::shNumberPartsToDouble(*parts, runtime::kNoGrouping))) {
        return column + Quoted(text) + u": the number is too large.";
      }
      return column + Quoted(text) + u": the number does not fit the column's type.";
    }
    case ColumnType::Date:
      return column + Quoted(text) + u": it is not a date.";
    case ColumnType::Time:
      return column + Quoted(text) + u": it is not a time.";
    case ColumnType::DateTime:
      return column + Quoted(text) + u": it is not a date and time.";
    default:
      return column + Quoted(text) + u".";
  }
}

}  // namespace

// Stores one posted text in a row counted from 1, after checking column, row, type and, for
// Primary, the validation rule; nothing is written before these have passed. 0 means done or
// passed over, -2 an unknown column, -5 a text that is no value of the type, and -1 a missing
// table, buffer or row or a failed rule. A refused column, type or rule also sets the message
// text.
std::int16_t rpSetItemFromPostedText(RPInstance& instance, int column, std::int32_t row,
                                     const std::optional<std::u16string>& text, int buffer) {
  if (instance.table == nullptr) return -1;
  RPTableRecord& table = rpRowOwner(*instance.table);
  if (column < 1 || column >= table.ColumnCount()) {
    instance.messageText = u"The page names column " + runtime::shNumberText(column) +
                           u", which this object does not have: its columns are 1 to " +
                           runtime::shNumberText(table.ColumnCount() - 1) + u".";
    return -2;
  }
  RPColumnDef& def = table.columns[static_cast<std::size_t>(column)];
  // A blob item counts as done, so that SetValues goes on with the values after it.
  if (IsBlobType(def.type)) return 0;
  const RPDataBuffer* rows = rpBufferByNumber(table, buffer);
  if (rows == nullptr || row < 1 || row > rows->RowCount()) return -1;
  if (text) {
    if (!rpTextToItemValue(def, *text)) {
      instance.messageText = TypeRefusal(def, *text);
      return -5;
    }
  }
  // The rule reads the rows of the Primary buffer: a Filter row is checked by type alone.
  if (buffer == 0 && !rpPassesValidationRule(instance, def, row - 1, text)) {
    // The host shows what the page would have shown.
    instance.messageText = rpItemErrorMessage(instance, text, column, row - 1, false);
    return -1;
  }
  const int status = rpSetItemFromText(table, row, column, text ? &*text : nullptr, buffer);
  // A status of -4 and the positive ones count as success, because a result other than 0 stops the
  // rest of the post.
  if (status == -4) return 0;
  return static_cast<std::int16_t>(status > 0 ? 0 : status);
}

// ---- Applying changes ----

namespace {

// Needs a table: both Apply and ReadyAhead test for one before they call this.
RPDataBuffer* Buffer(RPInstance& instance, BufferId id) {
  return rpBufferByNumber(rpRowOwner(*instance.table), static_cast<int>(id));
}

// Stops at the first value refused and leaves the ones before it stored. `skipNull` is for new
// rows: a null in the post then leaves the item as InsertRow made it.
std::int16_t SetValues(RPInstance& instance, const RPHTMLRowChange& change, std::int32_t target, int buffer,
                       bool skipNull) {
  for (const RPHTMLContextItem& item : change.values) {
    if (skipNull && !item.text) continue;
    const std::int16_t status = rpSetItemFromPostedText(instance, item.column, target, item.text, buffer);
    if (status != 0) return status;
  }
  return 0;
}

// Finds the first earlier change posted for the same row, so that a later one can reuse the row it
// ended on. With `anyCode` the kind of change does not matter: a QUERY for posted row 4 takes the
// target of whichever change came first for row 4. The search ends at the change itself if it is
// in the list.
const RPHTMLRowChange* EarlierChange(const std::vector<std::unique_ptr<RPHTMLRowChange>>* earlier,
                                     const RPHTMLRowChange& change, bool anyCode) {
  if (earlier == nullptr) return nullptr;
  for (const auto& other : *earlier) {
    if (other.get() == &change) break;
    if (other->row == change.row && (anyCode || other->code == change.code)) return other.get();
  }
  return nullptr;
}

// Query mode is asked for before the query sort. The outcome of the requests is not returned, so
// callers look at State::QueryMode afterwards.
void EnsureQueryMode(RPInstance& instance, bool querySort) {
  RPRecordpane& presentation = *instance.presentation;
  if (!instance.state.Has(State::QueryMode)) presentation.ModifyRequest(u"Recordpane.QueryMode= 'yes' ");
  if (querySort && !instance.state2.Has(State2::QuerySort)) presentation.ModifyRequest(u"Recordpane.QuerySort= yes ");
}

// Readies the lookup by keys of the change kReadyAhead after change `i` of `changes`, if it makes one in the
// Primary buffer.
void ReadyAhead(RPInstance& instance, RPPostedKeyIndex& index,
                const std::vector<std::unique_ptr<RPHTMLRowChange>>& changes, std::size_t i) {
  if (i + RPPostedKeyIndex::kReadyAhead >= changes.size() || instance.table == nullptr) return;
  const RPHTMLRowChange& change = *changes[i + RPPostedKeyIndex::kReadyAhead];
  if (change.keys.empty()) return;
  const bool positional = !change.keys.front().text && change.row != -1;
  // Follows the choices Apply makes, so a change in how Apply finds its rows belongs here too. An
  // entry readied for a lookup that is then not made does no harm: a later Find or the limit in
  // Ready drops it.
  switch (change.code) {
    case RowChangeCode::Modify:
    case RowChangeCode::ModifyInFilter:
    case RowChangeCode::QueryCriteria:
      if (positional) return;
      break;
    case RowChangeCode::Delete:
    case RowChangeCode::Select:
    case RowChangeCode::KeyedRow:
      break;
    default:
      return;
  }
  if (const RPDataBuffer* primary = Buffer(instance, BufferId::Primary)) {
    index.Ready(*primary, change.keys, change.values);
  }
}

}  // namespace

// Carries out one change and leaves in `target` the Primary row it concerns, counted from 1, or 0
// if there is none; later changes and the action row read it from there. A row that is no longer
// there is no error for a modification, deletion or selection. A result other than 0 makes
// rpApplyPageState stop applying changes.
std::int16_t RPHTMLRowChange::Apply(RPInstance& instance, RPPostedKeyIndex& index,
                                    const std::vector<std::unique_ptr<RPHTMLRowChange>>* earlier) {
  target = 0;
  if (instance.table == nullptr || instance.presentation == nullptr) return -1;
  RPRecordpane& presentation = *instance.presentation;
  RPDataBuffer* primary = Buffer(instance, BufferId::Primary);
  if (primary == nullptr) return -1;
  // The posted row counts from 0; one at the top of the range names a row past every row, as the next would.
  const std::int32_t posted = row < std::numeric_limits<std::int32_t>::max() ? row + 1 : row;
  // A first key without a text, together with a row number, means that the row is named by its
  // position and not by keys.
  const bool positional = !keys.empty() && !keys.front().text && row != -1;
  auto byKeys = [&](const RPDataBuffer& rows) { return index.Find(rows, keys); };
  switch (code) {
    case RowChangeCode::Insert:
      target = presentation.InsertRow(posted, 0, 0);
      if (target <= 0) return -1;
      return SetValues(instance, *this, target, 0, true);
    case RowChangeCode::Modify:
    case RowChangeCode::ModifyInFilter: {
      const RPHTMLRowChange* match = row != -1 ? EarlierChange(earlier, *this, false) : nullptr;
      if (positional) {
        target = posted;
      } else if (match != nullptr) {
        // The posted number may no longer fit after the replayed changes, so the row that the
        // earlier change reached in this run is taken.
        target = match->target;
      } else if (keys.empty()) {
        // Without keys a filtered row cannot be found: its posted number is not used on Primary,
        // and nothing is changed.
        target = code == RowChangeCode::Modify ? posted : 0;
      } else {
        target = byKeys(*primary);
      }
      if (target > 0) return SetValues(instance, *this, target, 0, false);
      if (code == RowChangeCode::ModifyInFilter && !keys.empty()) {
        // A row that the filter holds: found by its keys there.
        RPDataBuffer* filtered = Buffer(instance, BufferId::Filter);
        const std::int32_t found = filtered != nullptr ? byKeys(*filtered) : 0;
        // `target` stays 0 here, since it names a Primary row and later changes would use it as
        // one.
        if (found > 0) return SetValues(instance, *this, found, static_cast<int>(BufferId::Filter), false);
      }
      return 0;
    }
    case RowChangeCode::Delete:
      target = byKeys(*primary);
      if (target > 0) {
        const int status = presentation.DeleteRow(target, 0);
        return static_cast<std::int16_t>(status > 0 ? 0 : status);
      }
      return 0;
    case RowChangeCode::Unmodify: {
      // Goes by the posted position alone, as the post carries no keys for this action.
      const int status = rpSetItemStatusImpl(*instance.table, posted, 0, 0, 0);
      return static_cast<std::int16_t>(status > 0 ? 0 : status);
    }
    case RowChangeCode::Select:
      target = byKeys(*primary);
      // The keys come first, then the row id if one was posted, and the bare position only as the
      // last resort.
      if (target <= 0) target = rowId > 0 ? presentation.GetRowFromRowId(rowId, 0) : posted;
      // Row 0 would select every row.
      if (target > 0) presentation.SelectRow(target, select, true);
      return 0;
    case RowChangeCode::QueryCriteria: {
      EnsureQueryMode(instance, false);
      // An object that cannot take criteria keeps its rows as they are.
      if (!instance.state.Has(State::QueryMode)) return 0;
      const RPHTMLRowChange* match = EarlierChange(earlier, *this, true);
      if (positional) {
        target = posted;
      } else if (match != nullptr) {
        target = match->target;
      } else {
        target = byKeys(*primary);
        if (target <= 0) target = posted;
      }
      if (RPTable* table = presentation.Table()) {
        // Criteria go in through StoreText and not through rpSetItemFromPostedText, so the type
        // and rule checks made there do not run on them.
        for (const RPHTMLContextItem& item : values) table->StoreText(item.text, item.column, target, 0);
      }
      return 0;
    }
    case RowChangeCode::QuerySort:
      EnsureQueryMode(instance, true);
      if (!instance.state.Has(State::QueryMode)) return 0;
      // The sort row leads the criteria rows.
      if (RPTable* table = presentation.Table()) {
        for (const RPHTMLContextItem& item : values) table->StoreText(item.text, item.column, 1, 0);
      }
      return 0;
    case RowChangeCode::KeyedRow:
      // Only finds the row. A miss is an error here, unlike for a deletion, because the action
      // that follows would have no row to act on.
      target = byKeys(*primary);
      return target <= 0 ? -1 : 0;
  }
  return -5;
}

// Reads the whole post before it applies anything, so a malformed one changes no row. Then come
// the replay of the server changes, the client changes, and last the generator's page values and
// the current row and column. That last part runs even if a change was refused; the status tells
// the caller of the refusal.
RPAppliedPageState rpApplyPageState(RPInstance& instance, std::u16string_view text) {
  RPAppliedPageState result;
  RPHTMLRPContext context;
  if (!context.Parse(text)) {
    instance.messageText = u"The page's state could not be read, so nothing of it was applied.";
    result.status = -5;
    return result;
  }
  RPPostedKeyIndex index(instance);
  // The server changes are applied again only if the posted page number differs from the
  // instance's. With 7 on both sides just the client changes run; with 7 posted and 0 here both
  // lists do. A post without a number replays nothing.
  const bool replay = context.pageNumber && *context.pageNumber != static_cast<std::int64_t>(instance.webPageNumber);
  std::int16_t status = 0;
  if (replay) {
    const auto& changes = context.serverChanges;
    for (std::size_t i = 0; i < changes.size(); ++i) {
      ReadyAhead(instance, index, changes, i);
      status = changes[i]->Apply(instance, index, nullptr);
      if (status != 0) break;
    }
  }
  if (status == 0) {
    const auto& changes = context.clientChanges;
    for (std::size_t i = 0; i < changes.size(); ++i) {
      ReadyAhead(instance, index, changes, i);
      RPHTMLRowChange& change = *changes[i];
      // The server changes are passed on only after a replay, since only then do their targets
      // hold rows found in this run.
      status = change.Apply(instance, index, replay ? &context.serverChanges : nullptr);
      if (status != 0) break;
      // `target` counts from 1 and the action row from 0.
      if (change.code == RowChangeCode::KeyedRow) context.actionRow = change.target - 1;
    }
  }
  RPHTMLGenRuntime* runtime =
      instance.generators && instance.generators->htmlGen ? instance.generators->htmlGen->runtime.get() : nullptr;
  // -1 leaves the first row as it was. rpWebTreeNodes starts its pages from this value and clamps
  // it there.
  if (runtime != nullptr && context.firstRow != -1) runtime->firstRow = runtime->firstRowCopy = context.firstRow;
  if (instance.presentation != nullptr) {
    RPRecordpane& presentation = *instance.presentation;
    // A row of -1 and a column of 0xFFFF each mean that the current one is kept. A posted column
    // too large for 16 bits is clamped to 0xFFFF and so has the same effect.
    if (context.currentRow == -1) {
      if (context.currentColumn != 0xFFFF) {
        presentation.SetCurrentRowCol(presentation.GetCurrentRow(), context.currentColumn);
      }
    } else {
      presentation.SetCurrentRowCol(context.currentRow + 1, context.currentColumn != 0xFFFF
                                                                ? context.currentColumn
                                                                : presentation.GetCurrentCol(0));
    }
  }
  if (runtime != nullptr) {
    runtime->pageSetNumber = context.xmlFileBase;
    runtime->pageCounter = context.xmlFileSequence;
    runtime->callbackStyle = context.transform;
    // The list of open nodes is replaced only if the post had a tree group, while the selected
    // node is replaced each time, so a post without one clears it.
    if (context.expandedNodes) runtime->keptRowList = std::move(context.expandedNodes);
    runtime->keptBlock = std::move(context.selectedNode);
  }
  result.status = status;
  result.actionRow = context.actionRow;
  result.actionText = std::move(context.sortString);
  return result;
}

// Accepts a comma-separated list of names, each with an optional one-letter direction, and blank
// text. "name a, #2 d" passes. "name asc" fails because the direction has three letters, "f(x) a"
// because of the parenthesis, and "name a," because a name must follow the comma.
bool rpIsPlainSortText(std::u16string_view text) {
  auto isNameChar = [](char16_t c) {
    // Characters from 0x80 up all count as part of a name, whether or not they are letters; below
    // that, only the ones listed do.
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'#' ||
           c == u'$' || c == u'.' || c >= 0x80;
  };
  std::size_t i = 0;
  auto skipBlanks = [&] {
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  };
  skipBlanks();
  if (i == text.size()) return true;
  while (true) {
    skipBlanks();
    const std::size_t start = i;
    while (i < text.size() && isNameChar(text[i])) ++i;
    if (i == start) return false;
    skipBlanks();
    const std::size_t direction = i;
    while (i < text.size() && isNameChar(text[i])) ++i;
    // The second word may be missing or one letter long, and that letter must fold to a or d.
    if (i - direction > 1) return false;
    if (i - direction == 1 && runtime::shFoldKeywordChar(text[direction]) != u'a' &&
        runtime::shFoldKeywordChar(text[direction]) != u'd')
      return false;
    skipBlanks();
    if (i == text.size()) return true;
    // A third word or an operator ends up here and is refused, as only a comma may follow a
    // complete entry.
    if (text[i] != u',') return false;
    ++i;
  }
}

}  // namespace rp
