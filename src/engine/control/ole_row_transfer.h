#pragma once
// The rows that an OLE object with target expressions sends to its server: one line per row, or per group when
// the object groups and its targets aggregate. The server's kind decides the form: tab-separated text (with a
// header line of names for a server that asks for one, after an empty line for a chart), a rich-text table for a
// word processor, or cells for a sheet.

#include <cstdint>
#include <string>
#include <vector>

namespace rp::platform::embed {
class RPContainer;
}

namespace rp {

struct RPInstance;
struct RPOlePart;

// One value of a line: its text, and whether it goes between double quotes (every value but a numeric column or
// number).
struct RPOleValue {
  std::u16string text;
  bool quoted = true;
};
using RPOleLine = std::vector<RPOleValue>;

// The text transfer: values separated by tabs, lines ended by CR LF, quoted values with their quotes doubled.
std::u16string rpOleTextData(const std::vector<std::u16string>& header, const std::vector<RPOleLine>& lines,
                             bool chart);
// The rich-text table: one table row per line, cell boundaries every 1500 twips from 1157, values escaped.
std::u16string rpOleRtfTable(const std::vector<RPOleLine>& lines);

// Sends the rows (Primary indexes, in their order) to the container's server. 0 on success; -8 when the container
// has no server or the server refuses a step of the transfer.
int rpOleSendRows(RPInstance& instance, RPOlePart& part, platform::embed::RPContainer& container,
                  std::vector<std::int32_t> rows);

}  // namespace rp
