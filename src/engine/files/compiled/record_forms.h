#pragma once
// The block writers and readers of the records of an instance in the compiled form. Each record has one layout,
// walked by the writer and by the checked reader alike (docs/compiled-form.md).

#include <array>
#include <cstdint>
#include <memory>

#include "engine/data/table_record.h"
#include "engine/files/compiled/bin_archive.h"

namespace rp {

struct RPInstance;
struct RPTableRecord;
struct RPBandRecord;

inline constexpr std::size_t kInstanceBlockSize = 1082;
inline constexpr std::size_t kBandBlockSize = 144;

// A sort list: 16-bit count, 2 bytes, 8-byte entries {key holder, direction byte, 3 bytes}.
template <class Archive>
void SortListField(Archive& a, std::size_t at, RPSortList& keys) {
  rpListField(a, at, keys, 4, 8, [](auto& entry, RPSortKey& key) {
    entry.Attr(0, key.key);
    entry.Byte(4, key.direction);
  });
}

// The brush mode, colour, transparency and gradient holders of an object's or a band's background, in the order
// both store them, one word each.
template <class Background>
std::array<AttrRef*, 12> rpBrushAndGradientHolders(Background& b) {
  return {&b.brushMode,
          &b.colour,
          &b.transparency,
          &b.gradientColour,
          &b.gradientTransparency,
          &b.gradientAngle,
          &b.gradientRepetitionMode,
          &b.gradientRepetitionCount,
          &b.gradientRepetitionLength,
          &b.gradientFocus,
          &b.gradientScale,
          &b.gradientSpread};
}

// The instance block (block 1) and everything it refers to.
std::uint32_t rpBinWriteInstance(RPBinWriter& writer, RPInstance& instance);
// Reads block 1 into `instance`: its records, not yet the objects made from them.
void rpBinReadInstance(RPBinReader& reader, RPInstance& instance);

// The table block of the instance's table record.
void rpTableField(RPFieldWriter& a, std::size_t at, std::unique_ptr<RPTableRecord>& table);
void rpTableField(RPFieldReader& a, std::size_t at, std::unique_ptr<RPTableRecord>& table);

// A band block with its object records.
void rpBandField(RPFieldWriter& a, std::size_t at, std::unique_ptr<RPBandRecord>& band);
void rpBandField(RPFieldReader& a, std::size_t at, std::unique_ptr<RPBandRecord>& band);

// The object records of a band, as the chain of their blocks from the band's first object.
void rpWriteObjectChain(RPFieldWriter& band, RPBandRecord& record);
void rpReadObjectChain(RPFieldReader& band, RPBandRecord& record);

// A reference to an object record stored elsewhere (a column's object, a table's references): its block number.
// The reader resolves it once every band has been read.
void rpObjectRefField(RPFieldWriter& a, std::size_t at, RPObjectRecord*& record);
void rpObjectRefField(RPFieldReader& a, std::size_t at, RPObjectRecord*& record);

}  // namespace rp
