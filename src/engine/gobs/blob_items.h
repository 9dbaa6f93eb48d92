#pragma once
// Helpers on the items of blob columns that hold ink pictures, for callers that name the column by one of its
// objects (a column, an ink picture or a table blob): the item's bytes, and clearing its ink. Rows are 0-based
// unless said.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/data/data_buffer.h"

namespace rp {

class RPDataBuffer;
struct RPBlobValue;
struct RPInstance;
struct RPObjectRecord;

// The blob column that an object shows; 0 for an object that shows none, or a column that is no blob column.
int rpBlobColumnOf(const RPInstance& instance, const RPObjectRecord* object);

// The bytes the item of the Primary row holds (the ink, or the document). Nothing for an object of no blob column,
// a row out of range, an item that holds nothing and one whose file can no longer be read.
std::optional<std::vector<std::uint8_t>> rpGetItemBlob(RPInstance& instance, const RPObjectRecord* object,
                                                       std::int32_t row);

// Makes `bytes` the ink of the Primary row (0-based) of the blob column: the item keeps its background image, is
// marked to be written by the next update, and the row becomes modified. False when the row cannot take it. Ink
// that cannot be written to its temporary file is kept in memory, and the user is told.
bool rpSetItemInk(RPInstance& instance, int column, std::int32_t row, std::vector<std::uint8_t> bytes);

// Stores `item` as the row's changed document of the blob column: the row becomes modified, and the item it
// replaces lets its files go, since the original kept for the row holds only the mark that the item changed.
ItemAccess rpStoreChangedDocument(RPDataBuffer& buffer, std::int32_t row, int column,
                                  std::shared_ptr<RPBlobValue> item);

// Tells the user that a changed document could not be written to its item's temporary file and stays in memory
// (the item is still marked to be written), in a box or, for an instance that shows none, in the message log.
void rpReportDocumentKeptInMemory(RPInstance& instance);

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
