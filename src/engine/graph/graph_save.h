#pragma once
// The save of a graph's data: a table of three columns (series, category or x value, value), one row per data
// point that is not null, through a row writer of the save type.

#include <cstdint>
#include <functional>
#include <string>

namespace rp {

class BGRGraph;

// The save request that the save dialog reads and fills.
struct BGRSaveRequest {
  std::u16string fileName;
  std::int32_t type = 0;          // the save type
  std::uint32_t writerFlags = 0;  // bit 0: a heading row
  std::int32_t encoding = 8;      // the encoding code
};

// Asks the user for the file, the type, the encoding and the headings: 0 when confirmed (the request filled), a
// negative code when not.
using BGRSaveDialog = std::function<int(BGRSaveRequest& request)>;

// Saves the graph's data (see BGR_SaveAs): 1 written, or the dialog not completed; -1 when the type is no save
// type, the file cannot be written or a row cannot be formed (an earlier file is then kept whole).
[[nodiscard]] std::int32_t bgrSaveAs(BGRGraph& graph, const std::u16string& fileName, std::int16_t type,
                                     std::int16_t headings, std::int16_t encoding, const BGRSaveDialog& askFile);

}  // namespace rp
