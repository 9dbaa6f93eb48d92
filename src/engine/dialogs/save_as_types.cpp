#include "engine/dialogs/save_as_types.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "engine/core/save_as_request.h"
#include "runtime/text/string_table.h"

namespace rp {
namespace {

namespace string_id = runtime::string_id;

// What each entry of the full list saves, in filter order.
constexpr std::array<RPSaveAsTypeChoice, kSaveAsFullListSize> kFullList = {{
    {3, 0},                                             // CSV
    {3, kSaveAsHeaderRow},                              // CSV with headers
    {8, 0},                                             // Dbase 2
    {9, 0},                                             // Dbase 3
    {7, 0},                                             // DIF
    {21, 0},                                            // Enhanced Metafile
    {1, 0},                                             // Excel
    {1, kSaveAsHeaderRow},                              // Excel with headers
    {15, kSaveAsBinarySpreadsheet},                     // Excel5
    {15, kSaveAsBinarySpreadsheet | kSaveAsHeaderRow},  // Excel5 with headers
    {20, kSaveAsBinarySpreadsheet},                     // Excel8
    {20, kSaveAsBinarySpreadsheet | kSaveAsHeaderRow},  // Excel8 with headers
    {14, 0},                                            // HTML Table
    {19, 0},                                            // PDF
    {12, 0},                                            // report file
    {10, 0},                                            // SQL
    {4, 0},                                             // SYLK
    {4, kSaveAsHeaderRow},                              // SYLK with headers
    {2, 0},                                             // Text
    {2, kSaveAsHeaderRow},                              // Text with headers
    {5, 0},                                             // WKS
    {5, kSaveAsHeaderRow},                              // WKS with headers
    {6, 0},                                             // WK1
    {6, kSaveAsHeaderRow},                              // WK1 with headers
    {13, 0},                                            // Windows Metafile
    {17, 0},                                            // XML
    {18, 0},                                            // XSL-FO
    {22, 0},                                            // Excel12 .xlsx
    {22, kSaveAsHeaderRow},                             // Excel12 .xlsx with headers
    {23, 0},                                            // Excel12 .xlsb
    {23, kSaveAsHeaderRow},                             // Excel12 .xlsb with headers
}};

// The full-list index of each short-list entry.
constexpr std::array<int, kSaveAsShortListSize> kShortList = {1, 2, 6, 11, 12, 13, 14, 15, 16, 19, 20, 26};

// CSV, CSV with headers, DIF, HTML Table, SQL, Text, Text with headers.
constexpr std::array<int, 7> kEncodedEntries = {1, 2, 5, 13, 16, 19, 20};

std::u16string_view Text(std::uint16_t id) {
  return runtime::StringTableText(id).value_or(std::u16string_view());
}

}  // namespace

std::u16string rpSaveAsFilterText(bool shortList) {
  // The dialog's filter buffer holds 1024 characters with the terminator; each string takes what room is left.
  constexpr std::size_t kRoom = 1023;
  std::u16string filter;
  const auto add = [&filter](std::u16string_view text) { filter.append(text.substr(0, kRoom - filter.size())); };
  if (shortList) {
    add(Text(string_id::kSaveAsShortTypes));
  } else {
    for (const std::uint16_t id : {string_id::kSaveAsTypes285, string_id::kSaveAsTypes286, string_id::kSaveAsTypes287,
                                   string_id::kSaveAsTypes288, string_id::kSaveAsTypes295}) {
      add(Text(id));
    }
  }
  return filter;
}

int rpSaveAsFilterIndex(std::int32_t type, bool headerRow, bool shortList, bool& binarySpreadsheet) {
  const int h = headerRow ? 1 : 0;
  binarySpreadsheet = false;
  int index = 20;
  switch (static_cast<SaveType>(type)) {
    case SaveType::Excel:
      index = 7 + h;
      break;
    case SaveType::Text:
      index = 19 + h;
      break;
    case SaveType::Csv:
      index = 1 + h;
      break;
    case SaveType::Sylk:
      index = 17 + h;
      break;
    case SaveType::Wks:
      index = 21 + h;
      break;
    case SaveType::Wk1:
      index = 23 + h;
      break;
    case SaveType::Dif:
      index = 5;
      break;
    case SaveType::DBase2:
      index = 3;
      break;
    case SaveType::DBase3:
      index = 4;
      break;
    case SaveType::Sql:
      index = 16;
      break;
    case SaveType::ReportFile:
      index = 15;
      break;
    case SaveType::Metafile:
      index = 25;
      break;
    case SaveType::HtmlTable:
      index = 13;
      break;
    case SaveType::Excel5:
      index = 9 + h;
      binarySpreadsheet = true;
      break;
    case SaveType::Xml:
      index = 26;
      break;
    case SaveType::XslFo:
      index = 27;
      break;
    case SaveType::Pdf:
      index = 14;
      break;
    case SaveType::Excel8:
      index = 11 + h;
      binarySpreadsheet = true;
      break;
    case SaveType::EnhancedMetafile:
      index = 6;
      break;
    case SaveType::Xlsx:
      index = 28 + h;
      break;
    case SaveType::Xlsb:
      index = 30 + h;
      break;
    default:
      break;
  }
  return shortList ? rpSaveAsShortIndex(index) : index;
}

RPSaveAsTypeChoice rpSaveAsTypeOfIndex(int index, bool shortList) {
  if (shortList) {
    if (index < 1 || index > kSaveAsShortListSize) return {};
    index = rpSaveAsFullIndex(index);
  }
  if (index < 1 || index > kSaveAsFullListSize) return {};
  return kFullList[static_cast<std::size_t>(index - 1)];
}

int rpSaveAsFullIndex(int shortIndex) {
  if (shortIndex < 1 || shortIndex > kSaveAsShortListSize) return shortIndex;
  return kShortList[static_cast<std::size_t>(shortIndex - 1)];
}

int rpSaveAsShortIndex(int fullIndex) {
  const auto* at = std::find(kShortList.begin(), kShortList.end(), fullIndex);
  return at == kShortList.end() ? fullIndex : static_cast<int>(std::distance(kShortList.begin(), at)) + 1;
}

bool rpSaveAsTypeTakesEncoding(int fullIndex) {
  return std::find(kEncodedEntries.begin(), kEncodedEntries.end(), fullIndex) != kEncodedEntries.end();
}

std::u16string rpSaveAsInitialFolder(std::u16string_view proposed) {
  const std::size_t slash = proposed.find_last_of(u'/');
  if (slash == std::u16string_view::npos) return std::u16string(proposed);
  // A file in the root folder starts there, not in the working folder.
  return std::u16string(slash == 0 ? proposed.substr(0, 1) : proposed.substr(0, slash));
}

}  // namespace rp
