#pragma once
// A request to save an object's rows into a file of one of the save types, and what the save-rows-as dialog starts
// from and answers, and the save types they name. The save itself, rpSaveAs, is defined beside the save types'
// writers.

#include <cstdint>
#include <string>

namespace rp {

struct RPInstance;

// The save types; rpSaveRows (engine/files/data/save_rows.h) writes those that are rows of a data format.
enum class SaveType : int {
  Excel = 1,
  Text = 2,
  Csv = 3,
  Sylk = 4,
  Wks = 5,
  Wk1 = 6,
  Dif = 7,
  DBase2 = 8,
  DBase3 = 9,
  Sql = 10,
  Clipboard = 11,
  ReportFile = 12,
  Metafile = 13,
  HtmlTable = 14,
  Excel5 = 15,
  HtmlPage = 16,
  Xml = 17,
  XslFo = 18,
  Pdf = 19,
  Excel8 = 20,
  EnhancedMetafile = 21,
  Xlsx = 22,
  Xlsb = 23,
};

// The type that asks with the short list of types.
inline constexpr std::int32_t kAskWithShortList = 999;
// The bit of the encoding word that asks for the choice only.
inline constexpr std::int32_t kOnlyAskBit = 0x8000;

struct RPSaveAsRequest {
  std::u16string fileName;  // empty: ask (not for the clipboard type)
  // A save type; negative: the same type with a header row; 999 ask with the short list, 0 with the full list; a
  // type outside 1 to 23 saves text.
  std::int32_t type = 2;
  std::int32_t encoding = 8;  // the encoding code in the low 15 bits; kOnlyAskBit: only record the choice
};

// What the save-rows-as dialog starts from and what it answers.
struct RPSaveAsChoice {
  RPInstance* instance = nullptr;  // whose help the dialog shows
  std::u16string fileName;         // in: the proposed name; out: the chosen one (at most 259 characters)
  std::int32_t type = 2;           // a save type
  std::uint32_t flags = 0;         // kSaveAsHeaderRow, kSaveAsBinarySpreadsheet (engine/dialogs/save_as_types.h)
  std::int32_t encoding = 8;       // a text encoding code; out: -1 when the type takes none
  bool shortList = false;          // offer only the short list of types
};

// Saves the rows of the instance's Primary buffer as the request says. The row count of the Primary buffer when
// saved (1 for XML); 1 after a choice only, with the request holding the file, the type (negated for a header
// row) and the encoding; -2 when no file was chosen (the user is asked when the request names none: the dialog's
// choice of a type that takes no encoding keeps the request's encoding); -5 without a table; -1 on any failure, which
// leaves an earlier file whole. The data types leave query mode and accept the pending edit first (a refused edit fails
// the save), and return to query mode at the end.
[[nodiscard]] std::int32_t rpSaveAs(RPInstance& instance, RPSaveAsRequest& request);

}  // namespace rp
