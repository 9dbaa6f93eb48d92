#pragma once
// The lookup of a drop-down child column: the rows of the child Recordpane by the text of its data column, so that
// the display text of every painted or exported cell is found through an index instead of a search of the child.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace rp {

struct RPInstance;
struct RPColumnPart;
struct RPTableRecord;
class RPDataBuffer;

// The first row of each text of one column of a child's Primary buffer. It follows the buffer: when its rows or
// items change (RPDataBuffer::Changes) or the child retrieves or reorders its rows, the next lookup builds the
// index anew in one pass. A null item is found by the empty text.
class RPDropDownChildIndex {
 public:
  // The 0-based row of the child's Primary buffer whose item of `column` (1-based) reads `text`, the first one
  // when several do; -1 when none does, or when the child has no such column.
  std::int32_t Find(RPInstance& child, int column, std::u16string_view text);

 private:
  struct Stamp {
    const RPDataBuffer* buffer = nullptr;
    const void* rows = nullptr;
    std::uint32_t changes = 0;
    std::uint32_t rowChanges = 0;
    std::uint32_t retrievals = 0;
    std::int32_t count = -1;
    int column = 0;
    bool operator==(const Stamp&) const = default;
  };
  void Build(RPTableRecord& table, int column);

  Stamp stamp_;
  std::unordered_map<std::u16string, std::int32_t> rows_;
};

// The text under which the index keeps `value` when it is read as a value of the type of `table`'s `column` (a
// column, or a computed field of `typeCode`): the neutral text of that value, so that "1.50" finds the number 1.5
// and "2024-01-05" that day's midnight. Texts stay as they are, and so does the empty text (a null item); nothing
// when the text is no value of the type.
std::optional<std::u16string> rpDropDownKey(const RPTableRecord& table, int column, int typeCode,
                                            std::u16string_view value);

// The column of `table` named `name` (compared without regard to case), 1-based; 0 when there is none.
int rpTableColumnByName(const RPTableRecord& table, std::u16string_view name);

// The child Recordpane of a drop-down child column of `parent`; null while none is loaded.
RPInstance* rpDropDownChildOf(RPInstance& parent, const RPColumnPart& part);

}  // namespace rp
