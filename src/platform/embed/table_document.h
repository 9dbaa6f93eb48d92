#pragma once
// Our table document: UTF-8 text whose first line is "RPTABLE 1" and whose every further line is one row of
// cells separated by tabs. In a cell, "\\" stands for a backslash, "\t" for a tab, "\n" for a line feed and "\r"
// for a carriage return. The table server keeps the rows it was last sent and draws them as a grid.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw/geometry.h"

namespace rp::platform {
class DeviceContext;
class Font;
}  // namespace rp::platform

namespace rp::platform::embed {

struct TableDocument {
  std::vector<std::vector<std::u16string>> rows;
  friend bool operator==(const TableDocument&, const TableDocument&) = default;
};

inline constexpr std::size_t kMaxTableRows = 100000;
inline constexpr std::size_t kMaxTableCells = 1000;

bool IsTableDocument(std::span<const std::uint8_t> bytes);
// Nothing for bytes that are not a whole table document (bad first line, a bad escape, too many
// rows or cells).
std::optional<TableDocument> ReadTableDocument(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> WriteTableDocument(const TableDocument& table);
// The rows of a text transfer: lines ended by CR LF, values separated by tabs, a value between double quotes
// holding its quotes doubled (and any tab or line break as it is).
TableDocument TableFromTransfer(std::u16string_view text);
void DrawTableDocument(DeviceContext& dc, const Rect& rect, const TableDocument& table,
                       const std::shared_ptr<const Font>& font);

}  // namespace rp::platform::embed
