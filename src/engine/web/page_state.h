#pragma once
// The page state that a generated page posts back: its grammar (docs/web-output.md, "The posted page state") and
// the application of its row changes to the instance. The renderer writes the server's part; the page's client
// script completes it with what the user did.

#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rp {

struct RPInstance;
struct RPTableRecord;
class RPDataBuffer;
struct RPRowRecord;

// One item of a key or value list: the column and its neutral text (none for null).
struct RPHTMLContextItem {
  std::uint16_t column = 0xFFFF;
  std::optional<std::u16string> text;
};

enum class RowChangeCode : std::int32_t {
  Insert = 0,
  Modify = 1,
  ModifyInFilter = 2,
  Delete = 3,
  Unmodify = 4,
  Select = 5,
  QueryCriteria = 6,
  QuerySort = 7,
  KeyedRow = 8,
};

class RPPostedKeyIndex;

// One row change of the page state. Rows are 0-based as posted; `target` is the 1-based row it was applied to.
struct RPHTMLRowChange {
  RowChangeCode code = RowChangeCode::Insert;
  std::vector<RPHTMLContextItem> keys;
  std::vector<RPHTMLContextItem> values;
  std::int32_t row = -1;
  std::int32_t target = 0;
  std::int32_t rowId = -1;
  bool select = false;

  // Applies the change: 0, or the negative status that ends the application. `earlier` are the changes applied
  // before it on the same post (a change may name the row that one of them produced); null for none.
  std::int16_t Apply(RPInstance& instance, RPPostedKeyIndex& index,
                     const std::vector<std::unique_ptr<RPHTMLRowChange>>* earlier);
};

// The rows of a buffer by the original values of the table's key columns, so that the rows a post names are
// found without a search per change. Rows that move (inserted, deleted, sorted) are found again on the next
// lookup.
class RPPostedKeyIndex {
 public:
  explicit RPPostedKeyIndex(RPInstance& instance) : instance_(instance) {}
  // The 1-based row of `rows` whose key items hold the posted texts; 0 when none does or no text can be read as
  // its column's type; with no key items, 0.
  std::int32_t Find(const RPDataBuffer& rows, const std::vector<RPHTMLContextItem>& keys);
  // Readies a lookup that comes a few changes later, so that it and the change that follows it seldom wait for
  // memory: the key of `keys` is worked out now and kept for its Find, and the index's slots for it are asked
  // for; the row of the lookup readied kProbeAhead calls before is asked for, and the items of the columns of
  // `values` (the change's new values) that the row readied kValueAhead calls before holds apart from it. Nothing
  // is readied before the index is made.
  void Ready(const RPDataBuffer& rows, const std::vector<RPHTMLContextItem>& keys,
             const std::vector<RPHTMLContextItem>& values);
  static constexpr std::size_t kReadyAhead = 6;
  static constexpr std::size_t kProbeAhead = 4;
  static constexpr std::size_t kValueAhead = 1;

 private:
  // An open-addressed table of the rows by the hash of their key: one flat array, no allocation per row. A slot
  // holds the row record, the upper half of the hash and the row's position + 1 when the table was made (0 for
  // an empty slot); another record at that position means that rows moved.
  struct Slot {
    const RPRowRecord* record = nullptr;
    std::uint32_t hash = 0;
    std::int32_t position = 0;
  };
  struct Built {
    std::vector<std::int16_t> columns;
    std::vector<Slot> slots;
    std::int32_t rowCount = 0;  // rows in the table; none means not made
  };
  std::optional<std::u16string> PostedKey(const std::vector<RPHTMLContextItem>& keys) const;
  // The key of row `index` (0-based) from the original values of `columns`, into `key`.
  void RowKey(const RPDataBuffer& rows, std::int32_t index, const std::vector<std::int16_t>& columns,
              std::u16string& key) const;
  std::int32_t Scan(const RPDataBuffer& rows, const std::vector<RPHTMLContextItem>& keys) const;
  void Build(const RPDataBuffer& rows, const std::vector<std::int16_t>& columns, Built& built) const;

  RPInstance& instance_;
  std::unordered_map<const RPDataBuffer*, Built> built_;
  // Lookups readied and not yet made, in the order of their changes.
  struct Readied {
    const RPDataBuffer* rows = nullptr;
    const std::vector<RPHTMLContextItem>* keys = nullptr;
    const std::vector<RPHTMLContextItem>* values = nullptr;
    std::optional<std::u16string> wanted;
    std::uint64_t hash = 0;
    // The row the slots named when it was asked for and its position then; null before.
    const RPRowRecord* record = nullptr;
    std::int32_t position = 0;
  };
  std::deque<Readied> readied_;
};

// The parsed page state.
struct RPHTMLRPContext {
  std::vector<std::unique_ptr<RPHTMLRowChange>> serverChanges;
  std::vector<std::unique_ptr<RPHTMLRowChange>> clientChanges;
  std::int32_t firstRow = -1;
  std::optional<std::int64_t> pageNumber;
  std::int32_t actionRow = -1;
  std::uint16_t currentColumn = 0xFFFF;
  std::int32_t currentRow = -1;
  std::optional<std::u16string> sortString;
  std::int32_t xmlFileBase = 0;
  std::int32_t xmlFileSequence = 0;
  bool transform = false;
  std::optional<std::list<std::int32_t>> expandedNodes;
  std::optional<std::u16string> selectedNode;

  // False when the text does not follow the grammar; what was read before stays, and must not be applied.
  bool Parse(std::u16string_view text);
};

// Stores a posted text into an item of the Primary (or, with `buffer` 2, the Filter) buffer, checked as an
// accepted edit is: the column's type and length, then its validation rule. 0; -1 a bad row or a value the rule
// refuses; -2 a column outside 1 .. count - 1; -5 a text that is no value of the column's type. A null text
// stores null; a blob column stores nothing (0).
std::int16_t rpSetItemFromPostedText(RPInstance& instance, int column, std::int32_t row,
                                     const std::optional<std::u16string>& text, int buffer = 0);

// The outcome of applying a posted state.
struct RPAppliedPageState {
  std::int16_t status = 0;
  std::int32_t actionRow = -1;
  std::optional<std::u16string> actionText;
};

// Parses the state and applies it: the page's own changes only when the page was generated by another instance
// or generation (its number differs), then the user's; then the current row and column and the paging and tree
// words of the web state. -5 for a text that does not parse (nothing applied).
RPAppliedPageState rpApplyPageState(RPInstance& instance, std::u16string_view text);

// Whether a posted sort text only names sort keys: items of a column name, "#n" or a computed field's name, each
// with an optional "A" or "D", separated by commas. Anything else (an expression, a function call) is refused.
bool rpIsPlainSortText(std::u16string_view text);

}  // namespace rp
