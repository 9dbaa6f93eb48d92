#pragma once
// Helpers on the items of blob columns that hold ink pictures, for callers that name the column by one of its
// objects (a column, an ink picture or a table blob): the item's bytes, and clearing its ink. Rows are 0-based
// unless said.

#include <cstdint>
#include <optional>
#include <vector>

namespace rp {

struct RPInstance;
struct RPObjectRecord;

// The blob column that an object shows; 0 for an object that shows none, or a column that is no blob column.
int rpBlobColumnOf(const RPInstance& instance, const RPObjectRecord* object);

// The bytes the item of the Primary row holds (the ink, or the document). Nothing for an object of no blob column,
// a row out of range and an item that holds nothing.
std::optional<std::vector<std::uint8_t>> rpGetItemBlob(RPInstance& instance, const RPObjectRecord* object,
                                                       std::int32_t row);

// Makes `bytes` the ink of the Primary row (0-based) of the blob column: the item keeps its background image, is
// marked to be written by the next update, and the row becomes modified. False when the row cannot take it.
bool rpSetItemInk(RPInstance& instance, int column, std::int32_t row, std::vector<std::uint8_t> bytes);

// Clears the ink of the row (1-based; 0 or less: of every Primary row): each item that holds ink is left with a
// picture without strokes, marked to be written by the next update, and the window is drawn again. 1 when any ink
// was cleared, else -1.
std::int32_t rpClearInkPictures(RPInstance& instance, const RPObjectRecord* object, std::int32_t row);

// The placement and the change of the ink control over a row. -1: an object of no blob column, an item that holds
// nothing, or no ink control to take them.
std::int32_t rpInkPicturePosition(RPInstance& instance, const RPObjectRecord* object, std::int32_t row, std::int32_t a,
                                  std::int32_t b, std::int32_t c);
std::int32_t rpInkPictureChange(RPInstance& instance, const RPObjectRecord* object, std::int32_t row, std::int32_t a,
                                std::int32_t b, std::int32_t c);

}  // namespace rp
