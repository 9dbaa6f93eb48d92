#pragma once
// Column type codes. The numbers are stored in compiled forms, blobs and report files.

#include <cstdint>

namespace rp {

enum class ColumnType : std::uint8_t {
  Char = 1,       // UTF-16 text
  Number = 2,     // double
  DateTime = 3,   // date-time record
  Date = 4,       // date-time record with no time
  Time = 5,       // date-time record with no date
  Timestamp = 6,  // held as text
  Blob = 7,
  Blob2 = 8,     // a blob of the second kind; counted, stored and kept out of the swap file like Blob
  Decimal = 10,  // 16-byte decimal
  Real = 11,     // 4-byte float
  Long = 12,     // signed 32-bit
  ULong = 13,    // unsigned 32-bit
  Row = 17,      // the row pseudo-column 0
};

constexpr bool IsTextType(ColumnType t) {
  return t == ColumnType::Char || t == ColumnType::Timestamp;
}
constexpr bool IsBlobType(ColumnType t) {
  return t == ColumnType::Blob || t == ColumnType::Blob2;
}
constexpr bool IsDateTimeType(ColumnType t) {
  return t == ColumnType::DateTime || t == ColumnType::Date || t == ColumnType::Time;
}
// Bytes of a fixed-size value of the type; 0 for texts and blobs.
constexpr int FixedValueSize(ColumnType t) {
  switch (t) {
    case ColumnType::Number:
      return 8;
    case ColumnType::DateTime:
    case ColumnType::Date:
    case ColumnType::Time:
      return 12;
    case ColumnType::Decimal:
      return 16;
    case ColumnType::Real:
    case ColumnType::Long:
    case ColumnType::ULong:
      return 4;
    default:
      return 0;
  }
}

// The three row buffers of a table.
enum class BufferId : int { Primary = 0, Deleted = 1, Filter = 2 };

}  // namespace rp
