/*
 * Gives names to the numbers that make up an enhanced metafile: record types, fixed sizes, stock
 * object handles and mode codes. EmfWriter puts them into its records as they stand, so each value
 * is part of the file format and cannot be renumbered.
 */
#pragma once
// Record types, field sizes and codes of the enhanced metafile format, as far as this layer writes and reads them.

#include <cstddef>
#include <cstdint>

namespace rp::platform::emf {

// Record types.
inline constexpr std::uint32_t kHeader = 1, kPolygon = 3, kPolyline = 4, kSetWindowExtEx = 9, kSetWindowOrgEx = 10,
                               kSetViewportExtEx = 11, kSetViewportOrgEx = 12, kEof = 14, kSetMapMode = 17,
                               kSetBkMode = 18, kSetPolyFillMode = 19, kSetStretchBltMode = 21, kSetTextAlign = 22,
                               kSetTextColor = 24, kSetBkColor = 25, kMoveToEx = 27, kSelectObject = 37,
                               kCreatePen = 38, kCreateBrushIndirect = 39, kDeleteObject = 40, kEllipse = 42,
                               kRectangle = 43, kRoundRect = 44, kArc = 45, kPie = 47, kLineTo = 54,
                               kExtSelectClipRgn = 75, kStretchDiBits = 81, kExtCreateFontIndirectW = 82,
                               kExtTextOutW = 84, kCreateDibPatternBrushPt = 94;

// Written low byte first, this gives the bytes 20 45 4D 46.
inline constexpr std::uint32_t kSignature = 0x464D4520;  // " EMF"
inline constexpr std::uint32_t kVersion = 0x10000;
// The 88-byte basic header is followed by 12 bytes for the first extension and 8 for the second.
inline constexpr std::size_t kHeaderSize = 108;  // with both extensions: pixel format and micrometres
// Offset of the string in the record: 36 bytes up to the scales, then 40 for the text fields and
// the offset of the advances.
inline constexpr std::size_t kExtTextOutFixedSize = 76;
// The bitmap header starts at this offset, right after the record's twenty 32-bit fields.
inline constexpr std::uint32_t kStretchDiBitsFixedSize = 80;
inline constexpr std::uint32_t kBitmapHeaderSize = 40;
inline constexpr std::uint32_t kRegionHeaderSize = 32;
// Counted in UTF-16 units, with the closing zero among them.
inline constexpr std::size_t kFaceChars = 32;

// Stock objects.
inline constexpr std::uint32_t kStockWhiteBrush = 0x80000000, kStockNullBrush = 0x80000005, kStockBlackPen = 0x80000007,
                               kStockNullPen = 0x80000008;

// Codes.
inline constexpr std::int32_t kMapModeAnisotropic = 8;
inline constexpr std::int32_t kFillAlternate = 1, kFillWinding = 2;
inline constexpr std::int32_t kStretchHalftone = 4;
inline constexpr std::uint32_t kRegionCopy = 5, kRegionRectangles = 1;
inline constexpr std::uint32_t kBrushSolid = 0, kBrushNull = 1, kBrushHatched = 2, kBrushDibPattern = 5;
inline constexpr std::uint32_t kDibRgbColours = 0;
inline constexpr std::uint32_t kSourceCopy = 0xCC0020;
inline constexpr std::uint32_t kGraphicsModeCompatible = 1;
inline constexpr std::uint32_t kTextClipped = 4;
inline constexpr std::uint32_t kAlignBaselineLeft = 24;
inline constexpr std::uint8_t kQualityAntialiased = 4;

}  // namespace rp::platform::emf
