#pragma once
// The blocks of a report file that hold rows (docs/report-files.md): the data block of one row buffer, beginning
// "DAT110", and the original-values block beside it. Numbers are little-endian as written; a block whose byte 6 is
// not 0 was written in the other byte order and is read with its numbers and typed values reversed.
//
// The readers check every length, count and text against its type and the bytes left, and parse the whole block
// before they store anything: a block that fails leaves the buffers as they were.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/core/report_file_info.h"
#include "engine/data/column_type.h"
#include "runtime/storage/storage.h"

namespace rp {

struct RPInstance;

// Results of the block operations.
inline constexpr std::int16_t kReportOk = 0;
inline constexpr std::int16_t kReportMissing = -5;  // no file name, storage, window or instance
inline constexpr std::int16_t kReportFailed = -8;   // a stream or file that cannot be opened, written or read

inline constexpr std::size_t kBlockHeaderLength = 12;
// The version the writer puts into every block header.
inline constexpr int kDataBlockVersion = 110;

// The version of a block header: bytes 3 to 6 read as decimal digits up to the first byte that is none (the
// three digits of a data block; the four of a compiled-object header). 0 when there are fewer than 7 bytes.
int rpDataVersionFromHeader(std::span<const std::uint8_t> header);

// Writes the rows of one buffer of the instance's table as a data block. `rowState` adds each row's 18-byte
// state (status word, row id and the three words after it) to its column 0. The Primary block (kind Primary)
// carries the column descriptions and the retrieval-argument values. 0, or -8 when the table cannot be written
// (no table, a crosstab, an item that cannot be read) or the stream did not take every byte.
std::int16_t rpWriteDataBlock(runtime::RPStream& stream, RPInstance& instance, BufferId kind, bool rowState);
// Receives a block's bytes in order, a piece at a time.
using RPBlockPieces = std::function<void(std::vector<std::uint8_t>)>;
// The Primary block of rpWriteDataBlock (no row state) for rows that go once they are written, as a crosstab's
// source rows put aside: each row is freed as soon as it is in the block, so that the rows and the block are
// never held whole together. A buffer whose rows are shared or hold nested reports keeps them all. Either way the
// caller then frees what is left (FreeAllRows) and resets the buffer, also after a failure. The block goes to
// `pieces` as it is made, a stretch of rows at a time; after a failure the pieces handed on are no block.
std::int16_t rpWriteDataBlockFreeingRows(const RPBlockPieces& pieces, RPInstance& instance);

// Reads a data block written in `form` and appends its rows to buffer `kind`. 0, or -8 when the block is
// damaged or does not describe the table's columns (nothing is then stored).
std::int16_t rpReadDataBlock(runtime::RPStream& stream, RPInstance& instance, BufferId kind, bool rowState,
                             TQRTextForm form);

// Writes the original values of one buffer's rows. 0, or -8.
std::int16_t rpWriteOriginalValues(runtime::RPStream& stream, RPInstance& instance, BufferId kind);
// Reads an original-values block into the rows of buffer `kind`. 0, or -8 when the block is damaged, names
// another column count, or holds more rows than the buffer (nothing is then stored).
std::int16_t rpReadOriginalValues(runtime::RPStream& stream, RPInstance& instance, BufferId kind, TQRTextForm form);

}  // namespace rp
