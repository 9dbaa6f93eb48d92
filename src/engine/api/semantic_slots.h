#pragma once
// The slots of the semantic call-in table, one group a file; the table itself stands in semantic_functions.cpp.
// Each slot resolves its handle, enters the instance and calls one operation of the presentation object.

#include <cstdint>

#include "engine/core/recordpane.h"
#include "recordpane/callin.h"
#include "recordpane/database.h"
#include "recordpane/types.h"

namespace rp::callin::semantic {

using Self = IKF_RP_SemanticFunctions;

// Items (semantic_item_slots.cpp).
std::int32_t GetItemStatus(Self*, ::RPObject object, std::int32_t row, std::int32_t column, std::int32_t buffer,
                           std::int32_t* out);
std::int32_t ClearOriginalValues(Self*, ::RPObject object, std::int32_t* out);
std::int32_t SetItemStatus(Self*, ::RPObject object, std::int32_t row, std::int32_t column, std::int32_t buffer,
                           std::int32_t status, std::int32_t* out);
std::int32_t GetItemDateTime(Self*, ::RPObject object, std::int32_t row, std::int32_t column, RPDateTime* value,
                             std::int32_t buffer, std::int32_t original, std::int32_t* out);
std::int32_t GetItemDecimal(Self*, ::RPObject object, std::int32_t row, std::int32_t column, RPDecimal* value,
                            std::int32_t buffer, std::int32_t original, std::int32_t* out);
std::int32_t GetItemDouble(Self*, ::RPObject object, std::int32_t row, std::int32_t column, double* value,
                           std::int32_t buffer, std::int32_t original, std::int32_t* out);
std::int32_t GetItemNumberByHwnd(Self* self, RPHwnd window, std::int32_t row, std::int32_t column, void* value,
                                 std::int32_t buffer, std::int32_t original, std::int32_t* out);
std::int32_t GetItemDataEx(Self*, ::RPObject object, std::int32_t row, std::int32_t column, RPChar* text,
                           std::int32_t capacity, std::int32_t buffer, std::int32_t original, std::int32_t* out);
std::int32_t GetItemData(Self*, ::RPObject object, std::int32_t row, std::int32_t column, RPChar* text,
                         std::int32_t capacity, std::int32_t buffer, std::int32_t original, std::int32_t* out,
                         std::int32_t);
std::int32_t GetItemDataDefault(Self* self, ::RPObject object, std::int32_t row, std::int32_t column, RPChar* text,
                                std::int32_t capacity, std::int32_t buffer, std::int32_t original, std::int32_t* out);
std::int32_t GetItemExByHwnd(Self* self, RPHwnd window, std::int32_t row, std::int32_t column, RPChar* text,
                             std::int32_t capacity, std::int32_t buffer, std::int32_t original, std::int32_t* out);
std::int32_t GetItemStringDefault(Self* self, ::RPObject object, std::int32_t row, std::int32_t column, RPChar* text,
                                  std::int32_t capacity, std::int32_t buffer, std::int32_t original, std::int32_t* out);
std::int32_t SetItemValue(Self*, ::RPObject object, std::int32_t type, std::int32_t row, std::int32_t column,
                          std::int32_t buffer, const void* value, std::int32_t* out);
std::int32_t SetItemValueDefault(Self* self, ::RPObject object, std::int32_t type, std::int32_t row,
                                 std::int32_t column, const void* value, std::int32_t* out);
std::int32_t SetItemFromText(Self*, ::RPObject object, std::int32_t row, std::int32_t column, std::int32_t buffer,
                             const RPChar* text, std::int32_t* out);
std::int32_t IsItemNull(Self*, ::RPObject object, std::int32_t row, std::int32_t column, std::int32_t buffer,
                        std::int32_t original, std::int32_t* isNull, std::int32_t* out);
std::int32_t SetItemNull(Self*, ::RPObject object, std::int32_t row, std::int32_t column, std::int32_t* out);
std::int32_t SetItemDecimalText(Self*, ::RPObject object, std::int32_t row, std::int32_t column, const RPChar* text,
                                std::int32_t buffer, std::int32_t* out);

// Rows (semantic_row_slots.cpp).
std::int32_t Find(Self*, ::RPObject object, const RPChar* expression, std::int32_t start, std::int32_t end,
                  std::int32_t* out);
std::int32_t FindGroupChange(Self*, ::RPObject object, std::int32_t row, std::int32_t level, std::int32_t* out);
std::int32_t FindRequired(Self*, ::RPObject object, std::int32_t buffer, std::int32_t* row, std::int32_t* column,
                          RPChar* name, std::int32_t mode, std::int32_t* out);
std::int32_t NextModifiedRowEx(Self*, ::RPObject object, std::int32_t start, std::int32_t buffer, std::int32_t* out);
std::int32_t NextModifiedRow(Self* self, RPHwnd window, std::int32_t start, std::int32_t buffer, std::int32_t* out);
std::int32_t GroupCalc(Self*, ::RPObject object, std::int32_t* out);
std::int32_t GetRowId(Self*, ::RPObject object, std::int32_t row, std::int32_t buffer, std::int32_t* out);
std::int32_t GetRowFromRowId(Self*, ::RPObject object, std::int32_t id, std::int32_t buffer, std::int32_t* out);
std::int32_t DeletedCount(Self*, ::RPObject object, std::int32_t* out);
std::int32_t DeleteRow(Self*, ::RPObject object, std::int32_t row, std::int32_t buffer, std::int32_t* out);
std::int32_t DeleteRowDefault(Self* self, ::RPObject object, std::int32_t row, std::int32_t* out);
std::int32_t Reset(Self*, ::RPObject object);
std::int32_t FilteredCount(Self*, ::RPObject object, std::int32_t* out);
std::int32_t GetRow(Self*, ::RPObject object, std::int32_t* out);
std::int32_t GetSelectedRow(Self*, ::RPObject object, std::int32_t start, std::int32_t* out);
std::int32_t InsertRow(Self*, ::RPObject object, std::int32_t before, std::int32_t level, std::int32_t* out);
std::int32_t InsertRowDefault(Self* self, ::RPObject object, std::int32_t before, std::int32_t* out);
std::int32_t IsRowSelected(Self*, ::RPObject object, std::int32_t row, std::int32_t* out);
std::int32_t SetDetailHeight(Self*, ::RPObject object, std::int32_t first, std::int32_t last, std::int32_t height,
                             std::int32_t* out);
std::int32_t RowsMove(Self*, ::RPObject object, std::int32_t first, std::int32_t last, std::int32_t sourceBuffer,
                      ::RPObject target, std::int32_t before, std::int32_t targetBuffer, std::int32_t mode,
                      std::int32_t* out);
std::int32_t RowsDiscard(Self*, ::RPObject object, std::int32_t first, std::int32_t last, std::int32_t buffer,
                         std::int32_t* out);
std::int32_t RowsDiscardByHwnd(Self* self, RPHwnd window, std::int32_t first, std::int32_t last, std::int32_t buffer,
                               std::int32_t* out);
std::int32_t ModifiedCount(Self*, ::RPObject object, std::int32_t* out);
std::int32_t ReselectRows(Self*, ::RPObject object, std::int32_t* out);
std::int32_t ReselectRowsByHwnd(Self* self, RPHwnd window, std::int32_t* out);
std::int32_t ReselectRow(Self*, ::RPObject object, std::int32_t row, std::int32_t* out);
std::int32_t RowCount(Self*, ::RPObject object, std::int32_t* out);
std::int32_t ScrollSlot(Self*, ::RPObject object, std::uint32_t message, std::int32_t value, std::int32_t* out);
std::int32_t SelectRow(Self*, ::RPObject object, std::int32_t row, std::int32_t select, std::int32_t* out);
std::int32_t SetFilter(Self*, ::RPObject object, const RPChar* filter, std::int32_t* out);
std::int32_t SetCurrentRowNumber(Self*, ::RPObject object, std::int32_t row, std::int32_t* out);
std::int32_t SetCurrentRowNumberByHwnd(Self* self, RPHwnd window, std::int32_t row, std::int32_t* out);
std::int32_t SetSort(Self*, ::RPObject object, const RPChar* sort, std::int32_t* out);
std::int32_t Sort(Self*, ::RPObject object, std::int32_t* out);
std::int32_t SetRowIndicatorPicture(Self*, ::RPObject object, const RPChar* picture, std::int32_t offset,
                                    std::int32_t* out);
std::int32_t SetRowIndicator(Self*, ::RPObject object, intptr_t kind, std::int32_t offset, std::int32_t* out);
std::int32_t SetRowManagerArg(Self*, ::RPObject object, std::int32_t value, std::int32_t* out);

// Columns (semantic_column_slots.cpp).
std::int32_t AcceptText(Self*, ::RPObject object, std::int32_t* out);
std::int32_t ResetColumnValues(Self*, ::RPObject object, std::int32_t column, std::int32_t* out);
std::int32_t GetColumnGobValue(Self*, ::RPObject object, std::int32_t column, std::int32_t* out);
std::int32_t GetHitColumn(Self*, ::RPObject object, std::int32_t* out);
std::int32_t GetHitRow(Self*, ::RPObject object, std::int32_t* out);
std::int32_t GetCurrentCol(Self*, ::RPObject object, std::int32_t* out);
std::int32_t GetCurrentColByHwnd(Self* self, RPHwnd window, std::int32_t* out);
std::int32_t GetCurrentColEx(Self*, ::RPObject object, std::int32_t* out);
std::int32_t GetColumnFormat(Self*, ::RPObject object, std::int32_t column, RPChar** buffer, std::int32_t capacity);
std::int32_t GetCurrentText(Self*, ::RPObject object, RPChar* buffer, std::int32_t capacity, std::int32_t* out);
std::int32_t GetColumnValidation(Self*, ::RPObject object, std::int32_t column, RPChar* buffer, std::int32_t capacity,
                                 std::int32_t* out);
std::int32_t GetColumnValue(Self*, ::RPObject object, std::int32_t column, std::int32_t entry, RPChar* buffer,
                            std::int32_t capacity, std::int32_t* out);
std::int32_t HasCodeTable(Self*, ::RPObject object, std::int32_t column, std::int32_t* flag, std::int32_t* out);
std::int32_t SetColumnCode(Self*, ::RPObject object, std::int32_t column, std::int32_t code, std::int32_t* out);
std::int32_t SetCurrentColumnNumber(Self*, ::RPObject object, std::int32_t column, std::int32_t* out);
std::int32_t SetCurrentColumnNumberByHwnd(Self* self, RPHwnd window, std::int32_t column, std::int32_t* out);
std::int32_t SetColumnFormat(Self*, ::RPObject object, std::int32_t column, const RPChar* format, std::int32_t* out);
std::int32_t SetColumn(Self*, ::RPObject object, std::int32_t column, std::int32_t row, std::int32_t* out);
std::int32_t SetCurrentText(Self*, ::RPObject object, const RPChar* text, std::int32_t* out);
std::int32_t SetColumnValidation(Self*, ::RPObject object, std::int32_t column, const RPChar* rule, std::int32_t* out);
std::int32_t SetColumnValue(Self*, ::RPObject object, std::int32_t column, const RPChar* entry, std::int32_t number,
                            std::int32_t* out);

// The database (semantic_database_slots.cpp).
std::int32_t GetResultSet(Self*, ::RPObject object, std::int16_t buffer, void** resultSet, std::int32_t* out);
std::int32_t SendResultSetToServer(Self*, ::RPObject object, std::int32_t buffer, std::int32_t* out);
std::int32_t SQLGetSyntax(Self*, ::RPObject object, const RPChar** out);
std::int32_t UpdateSQLGetRow(Self*, ::RPObject object, std::int32_t* row, std::int16_t* buffer);
std::int32_t GetChanges(Self*, ::RPObject object, void** blob, intptr_t, std::int32_t* rowCount, std::int32_t* length);
std::int32_t SQLSetSyntax(Self*, ::RPObject object, const RPChar* statement, std::int32_t* out);
std::int32_t ShareData(Self*, ::RPObject object, ::RPObject target, std::int32_t* out);
std::int32_t ShareDataOff(Self*, ::RPObject object, std::int32_t* out);
std::int32_t DBCancel(Self*, ::RPObject object, std::int32_t* out);
std::int32_t GetDBError(Self*, ::RPObject object, RPChar* buffer, std::int32_t capacity, std::int32_t* out);
std::int32_t GetSQLSelect(Self*, ::RPObject object, RPChar** select, std::int32_t* out);
template <ConnectionSetting Setting>
std::int32_t GetSetting(Self*, ::RPObject object, RPChar* buffer, std::int32_t capacity, std::int32_t* out);
std::int32_t GetMessageText(Self*, ::RPObject object, const RPChar** out);
std::int32_t ResetTrans(Self*, ::RPObject object, std::int32_t* out);
std::int32_t Retrieve(Self*, ::RPObject object, std::int32_t count, const RPRetrieveArgument* values,
                      std::int32_t* out);
std::int32_t SetChanges(Self*, ::RPObject object, const void* blob, std::int32_t length, intptr_t, std::int32_t* out);
std::int32_t SetSQLSelect(Self*, ::RPObject object, const RPChar* select, std::int32_t* out);
std::int32_t SetDBParameters(Self*, ::RPObject object, const RPChar* database, const RPChar* vendor,
                             const RPChar* databasePassword, const RPChar* loginId, const RPChar* loginPassword,
                             const RPChar* server, const RPChar* userId, const RPChar* parameters, std::int32_t* out);
std::int32_t SetTrans(Self*, ::RPObject object, RPDbTransaction transaction, std::int32_t* out);
std::int32_t Update(Self*, ::RPObject object, std::int32_t first, std::int32_t second, std::int32_t* out);
std::int32_t ResetTransOnMessage(Self*, ::RPObject object, std::int32_t code, std::uint32_t message, RPWParam,
                                 RPLParam lParam, std::int32_t* out);

// Objects (semantic_object_slots.cpp).
std::int32_t DescribeByHwnd(Self* self, RPHwnd window, const RPChar* request, RPChar** out);
std::int32_t Describe(Self*, ::RPObject object, const RPChar* request, RPChar** out);
std::int32_t BandUnderMouse(Self*, RPHwnd window, RPChar* text);
std::int32_t ObjectUnderMouse(Self*, RPHwnd window, RPChar* text);
std::int32_t FindNestedReport(Self*, ::RPObject object, const RPChar* name, ::RPObject* child, RPHwnd* childWindow);
std::int32_t Modify(Self*, ::RPObject object, const RPChar* request, RPChar** out);
std::int32_t ModifyByHwnd(Self* self, RPHwnd window, const RPChar* request, RPChar** out);
std::int32_t OleActivateItem(Self*, ::RPObject object, std::int32_t row, std::int32_t column, std::int32_t verb,
                             std::int32_t* out);
std::int32_t Position(Self*, ::RPObject object, const RPChar* name, const RPChar* band, std::int32_t toFront,
                      std::int32_t* out);
std::int32_t ClearInkPictures(Self*, ::RPObject object, const RPChar* name, std::int32_t row, std::int32_t* out);
std::int32_t InkPicturePosition(Self*, ::RPObject object, const RPChar* name, std::int32_t row, std::int32_t a,
                                std::int32_t b, std::int32_t c, std::int32_t* out);
std::int32_t GetItemBlob(Self*, ::RPObject object, const RPChar* name, std::int32_t row, void** block,
                         std::int32_t* out);
std::int32_t InkPictureChange(Self*, ::RPObject object, const RPChar* name, std::int32_t row, std::int32_t a,
                              std::int32_t b, std::int32_t c, std::int32_t* out);
std::int32_t DescribeObjectByName(Self*, ::RPObject object, const RPChar* name, RPChar* text, std::int32_t* out);
std::int32_t DescribeColumnObject(Self*, ::RPObject object, std::int32_t column, RPChar* text, std::int32_t* out);
std::int32_t GetObjectTabOrder(Self*, ::RPObject object, const RPChar* name, std::int16_t* tabOrder, std::int32_t* out);

// New Recordpanes and the control window (semantic_instance_slots.cpp).
std::int32_t Compile(Self*, const RPChar* syntax, RPChar* errorText, ::RPObject* out);
std::int32_t CreateFromResultSet(Self*, RPHwnd window, ::RPObject object, void* resultSet, ::RPObject* newObject,
                                 std::int32_t* out);
std::int32_t CrosstabDialog(Self*, RPHwnd window, std::int32_t* out);
std::int32_t SaveStateToBlob(Self*, ::RPObject object, void** image, std::int32_t* result, std::int32_t* length);
std::int32_t LoadStateFromBlob(Self*, ::RPObject old, const void* image, std::int32_t length, RPStorageHandle* storage,
                               ::RPObject* newObject, std::int32_t* out);
std::int32_t CreateRecordpane(Self*, ::RPObject old, RPHwnd templateWindow, const void* image, std::int32_t length,
                              std::int32_t windowless, RPScriptContext* scriptContext, intptr_t hostObject,
                              intptr_t hostValue, RPStorageHandle* storage, ::RPObject* newObject, RPHwnd* window,
                              std::int32_t* result);
std::int32_t GetControlWindow(Self*, ::RPObject object, RPHwnd* out);
std::int32_t CallWindowProcedure(Self* self, ::RPObject object, std::uint32_t message, RPWParam wParam, RPLParam lParam,
                                 RPLResult* out);

// Print (semantic_print_slots.cpp).
std::int32_t PrintSlot(Self*, ::RPObject object, std::int32_t flags, std::int32_t* out);
std::int32_t SharedCall554(Self*, intptr_t value);
std::int32_t SharedCall550(Self*, intptr_t value);
std::int32_t PrintOrProxy(Self*, ::RPObject object, std::int32_t flag, std::int32_t* out);
std::int32_t MarkPreview(Self*, ::RPObject object, std::int32_t* out);
std::int32_t PrintDefault(Self*, ::RPObject object, intptr_t value);
std::int32_t PrintOrProxyEx(Self*, ::RPObject object, std::int32_t flag, std::int32_t* out);

// Save and import (semantic_file_slots.cpp).
std::int32_t ImportFile(Self*, ::RPObject object, intptr_t first, RPImportRequest* request, std::int32_t* out);
std::int32_t SaveAs(Self*, ::RPObject object, std::int32_t type, const RPChar* fileName, std::int32_t flags,
                    std::int32_t* out);
std::int32_t SaveAsEx(Self*, ::RPObject object, std::int32_t* type, RPChar* name, std::int32_t* flags,
                      std::int32_t* out);
std::int32_t SaveAsAscii(Self*, ::RPObject object, const RPChar* file, const RPChar* separator, const RPChar* quote,
                         const RPChar* lineEnd, std::int32_t headers, std::int32_t* out);
std::int32_t SaveAsAsciiEx(Self*, ::RPObject object, const RPChar* file, const RPChar* separator, const RPChar* quote,
                           const RPChar* lineEnd, std::int32_t headers, std::int32_t mode, std::int32_t* out);
std::int32_t ImportFileEx(Self* self, ::RPObject object, intptr_t first, RPImportRequest* request, std::int32_t* out);

// The tree (semantic_tree_slots.cpp).
std::int32_t ExpandTreeNode(Self*, ::RPObject object, std::int32_t row, std::int32_t level, std::int32_t* out);
std::int32_t CollapseTreeNode(Self*, ::RPObject object, std::int32_t row, std::int32_t level, std::int32_t* out);
std::int32_t ExpandAllTreeNodes(Self*, ::RPObject object, std::int32_t* out);
std::int32_t CollapseAllTreeNodes(Self*, ::RPObject object, std::int32_t* out);
std::int32_t ExpandTreeNodeChildren(Self*, ::RPObject object, std::int32_t row, std::int32_t level, std::int32_t* out);
std::int32_t CollapseTreeNodeChildren(Self*, ::RPObject object, std::int32_t row, std::int32_t level,
                                      std::int32_t* out);
std::int32_t ExpandTreeLevel(Self*, ::RPObject object, std::int32_t level, std::int32_t* out);
std::int32_t CollapseTreeLevel(Self*, ::RPObject object, std::int32_t level, std::int32_t* out);
std::int32_t GetTreeNode(Self*, ::RPObject object, std::int32_t row, std::int32_t level, intptr_t* node,
                         std::int32_t* out);
std::int32_t SelectTreeNode(Self*, ::RPObject object, std::int32_t row, std::int32_t level, std::int32_t select,
                            std::int32_t* out);

// The rich-text editor (semantic_rich_text_slots.cpp).
std::int32_t GetRichTextFlag(Self*, ::RPObject object, std::int32_t index, std::int32_t* flag, std::int32_t* status);
std::int32_t SetRichTextFlags(Self*, ::RPObject object, std::int32_t first, std::int32_t second, std::int32_t third,
                              std::int32_t fourth, std::int32_t fifth, std::int32_t sixth, std::int32_t* status);
std::int32_t GetRichTextValueA(Self*, ::RPObject object, std::int32_t* value, std::int32_t* status);
std::int32_t SetRichTextValueA(Self*, ::RPObject object, std::int32_t value, std::int32_t* status);
std::int32_t GetRichTextValueB(Self*, ::RPObject object, std::int32_t* value, std::int32_t* status);
std::int32_t SetRichTextValueB(Self*, ::RPObject object, std::int32_t value, std::int32_t* status);
std::int32_t GetRichTextMode(Self*, ::RPObject object, std::int32_t* mode, std::int32_t* status);
std::int32_t SetRichTextMode(Self*, ::RPObject object, std::int32_t mode, std::int32_t* status);
std::int32_t GetRichTextString(Self*, ::RPObject object, const RPChar** text, std::int32_t* status);
std::int32_t SetRichTextString(Self*, ::RPObject object, const RPChar* text, std::int32_t* status);

// The web (semantic_web_slots.cpp).
std::int32_t SetHTMLAction(Self*, ::RPObject object, const RPChar* action, const RPChar* state, std::int32_t* out);
std::int32_t SetWSConnectionInfo(Self*, ::RPObject object, const ::RPWSConnectionInfo* info, std::int32_t* out);

}  // namespace rp::callin::semantic
