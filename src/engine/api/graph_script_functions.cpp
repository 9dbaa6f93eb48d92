/*
 * Pairs each script-visible graph function name with the address of the function that carries it
 * out, so that a caller can bind or look up by name without naming the functions in its own code.
 * Nothing is called or registered here.
 */
#include <array>

#include "engine/api/graph_script_functions.h"

namespace rp {

// The span points into static storage, so it stays valid after the return, and repeated calls give
// the same entries. The caller neither frees nor changes them.
std::span<const RPGraphScriptFunctionEntry> rpGraphScriptFunctions() {
  // The size must follow the list: one entry too many does not compile, but one too few does, and
  // leaves a last entry with an empty name and a null function pointer. The order is by subject,
  // as in the header, not alphabetical, so a binary search by name would miss entries.
  static constexpr std::array<RPGraphScriptFunctionEntry, 48> kFunctions = {{
      {u"fngrAddSeries", &fngrAddSeries},
      {u"fngrInsertSeries", &fngrInsertSeries},
      {u"fngrDeleteSeries", &fngrDeleteSeries},
      {u"fngrFindSeries", &fngrFindSeries},
      {u"fngrSeriesCount", &fngrSeriesCount},
      {u"fngrSeriesName", &fngrSeriesName},
      {u"fngrAddCategory", &fngrAddCategory},
      {u"fngrInsertCategory", &fngrInsertCategory},
      {u"fngrDeleteCategory", &fngrDeleteCategory},
      {u"fngrFindCategory", &fngrFindCategory},
      {u"fngrCategoryCount", &fngrCategoryCount},
      {u"fngrCategoryName", &fngrCategoryName},
      {u"fngrAddData", &fngrAddData},
      {u"fngrInsertData", &fngrInsertData},
      {u"fngrModifyData", &fngrModifyData},
      {u"fngrDeleteData", &fngrDeleteData},
      {u"fngrDataCount", &fngrDataCount},
      {u"fngrGetData", &fngrGetData},
      {u"fngrGetDataValue", &fngrGetDataValue},
      {u"fngrResetDataColors", &fngrResetDataColors},
      {u"fngrReset", &fngrReset},
      {u"fngrSeriesStyleBool", &fngrSeriesStyleBool},
      {u"fngrSeriesStyleColor", &fngrSeriesStyleColor},
      {u"fngrSeriesStyleFillPat", &fngrSeriesStyleFillPat},
      {u"fngrSeriesStyleLine", &fngrSeriesStyleLine},
      {u"fngrSeriesStyleSymType", &fngrSeriesStyleSymType},
      {u"fngrDataStyleColor", &fngrDataStyleColor},
      {u"fngrDataStyleFillPat", &fngrDataStyleFillPat},
      {u"fngrDataStyleLine", &fngrDataStyleLine},
      {u"fngrDataStyleSymType", &fngrDataStyleSymType},
      {u"fngrSetSeriesStyle", &fngrSetSeriesStyle},
      {u"fngrSetDataStyle", &fngrSetDataStyle},
      {u"fngrGetSeriesTransparency", &fngrGetSeriesTransparency},
      {u"fngrSetSeriesTransparency", &fngrSetSeriesTransparency},
      {u"fngrGetDataTransparency", &fngrGetDataTransparency},
      {u"fngrSetDataTransparency", &fngrSetDataTransparency},
      {u"fngrGetSeriesLabelling", &fngrGetSeriesLabelling},
      {u"fngrSetSeriesLabelling", &fngrSetSeriesLabelling},
      {u"fngrGetDataLabelling", &fngrGetDataLabelling},
      {u"fngrSetDataLabelling", &fngrSetDataLabelling},
      {u"fngrGetDataPieExplode", &fngrGetDataPieExplode},
      {u"fngrSetDataPieExplode", &fngrSetDataPieExplode},
      {u"fngrImportFile", &fngrImportFile},
      {u"fngrImportString", &fngrImportString},
      {u"fngrImportClipboard", &fngrImportClipboard},
      {u"fngrSaveAs", &fngrSaveAs},
      {u"fngrClipboard", &fngrClipboard},
      {u"fngrObjectAtPointer", &fngrObjectAtPointer},
  }};
  // The array converts to a span of 48 entries; no entry is copied.
  return kFunctions;
}

}  // namespace rp
