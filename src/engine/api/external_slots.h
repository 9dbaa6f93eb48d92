/*
 * Gives a host a flat way into live objects: the status comes back as the return value, results
 * through out pointers. Raw, Presented and Length all lead into Enter, which runs a slot's lambda
 * on the object's RPInstance; they differ in whether a presentation object is required and in what
 * a dead handle reports. What a call leaves for later ones is kept with the instance: memory from
 * AllocMemory and SaveDataToImage until it is freed, argument values from ConvertArgumentTexts
 * until FreeRetrieveArgs, and host words and the criteria callback in its RPHostCallIn. A host
 * therefore frees with the object it allocated from.
 */
#pragma once
// The slots of the external call-in table, by the files that hold them; the table (external_functions.cpp) names
// them in slot order. Each slot resolves its handle on every call and enters the instance; "raw" slots need no
// presentation object.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/api/callin_door.h"
#include "engine/core/recordpane.h"
#include "recordpane/callin.h"

namespace rp::callin::external {

using Self = IKF_RP_ExternalFunctions;

// Signed on purpose of the comparison: a host that reads the 16 bits as unsigned sees 65536 - 5 =
// 65531, which looks like a very long text rather than a failure.
constexpr std::int16_t kNoObjectLength = -5;  // 0xFFFB in a 16-bit out value

// Runs slot(instance) on a live object taken as it is (no presentation object needed): 0 without one.
template <class Slot>
std::int32_t Raw(::RPObject object, Slot&& slot) {
  // Enter answers 0 when there is no live object, so a 0 returned by the lambda itself looks the
  // same to the host. The lambda has not run in the first case, and *out keeps its old content
  // unless the slot writes it afterwards, as GetColumnCount does. With false as the last argument
  // a slot must test instance.presentation before it uses it.
  return Enter(object, 0, std::forward<Slot>(slot), false);
}

// As Raw, for slots that need the presentation object.
template <class Slot>
std::int32_t Presented(::RPObject object, Slot&& slot) {
  // With true an object without a presentation object is turned away like a dead handle, and the
  // lambda does not run. Slots such as SetDateNames and GetColumnNumber rely on this when they use
  // instance.presentation untested; moved to Raw, they would need a check of their own. The flag
  // says nothing about instance.table.
  return Enter(object, 0, std::forward<Slot>(slot), true);
}

// A length slot: without object -5 (0xFFFB in 16 bits) into *out and 0.
template <class Out, class Work>
std::int32_t Length(::RPObject object, Out* out, Work&& work) {
  // Uses -1 for an object that could not be entered, where Raw and Presented use 0. The lambda
  // returns only 1, so the two outcomes cannot be confused when Answer looks at handled.
  const std::int32_t handled = Enter(object, -1, [&](RPInstance& instance) -> std::int32_t {
    // The result of work goes out as it is and the lambda returns 1 whatever the length. An empty
    // text thus gives *out 0 with return 1, distinct from -5 with return 0.
    Put(out, work(*instance.presentation));
    return 1;
  });
  // Out is deduced from the caller's pointer, so the same constant serves 16-bit and 32-bit
  // results.
  return Answer(handled, out, kNoObjectLength);
}

// Passed on to the flat exports (external_export_slots.cpp).
std::int32_t CreateWindowEx(Self*, std::uint32_t exStyle, const RPChar* className, const RPChar* windowName,
                            std::uint32_t style, std::int32_t x, std::int32_t y, std::int32_t width,
                            std::int32_t height, RPHwnd parent, intptr_t id, void* module, ::RPObject object,
                            RPHwnd* out);
std::int32_t CreateWindow(Self*, const RPChar* className, const RPChar* windowName, std::uint32_t style, std::int32_t x,
                          std::int32_t y, std::int32_t width, std::int32_t height, RPHwnd parent, intptr_t id,
                          void* module, ::RPObject object, RPHwnd* out);
std::int32_t LoadDataFromStorage(Self*, ::RPObject object, RPStorageHandle storage);
std::int32_t SetNotifyFunc(Self*, ::RPObject object, RPNotifyFunc notify);
std::int32_t LoadLibrary(Self*, const RPChar* const* names, std::int32_t count, const RPChar* entry,
                         RPScriptContext* scriptContext, ::RPObject* out);
std::int32_t LoadFile(Self*, const RPChar* file, RPScriptContext* scriptContext, ::RPObject* out);
std::int32_t Compile(Self*, const RPChar* syntax, RPChar* errorText, RPScriptContext* scriptContext, intptr_t,
                     ::RPObject* out);
std::int32_t IsValidInstance(Self*, ::RPObject object, RPHwnd window, std::int32_t* out);
std::int32_t SetRC(Self*, RPHwnd window, ::RPObject object, std::int32_t answer);
std::int32_t DestroySlot(Self*, ::RPObject object);
std::int32_t SetEventFlags(Self*, RPHwnd window, ::RPObject object, std::uint32_t first, std::uint32_t second);
std::int32_t SetLibrary(Self*, ::RPObject object, const RPChar* names, std::int32_t);
std::int32_t Free(Self*, ::RPObject object);
std::int32_t SaveLibrary(Self*, ::RPObject object, const RPChar* library, const RPChar* entry);
std::int32_t SyntaxFromDesc(Self*, void* pool, void* group, const RPSyntaxDesc* description, const RPChar* sql,
                            const void* arguments, const RPChar* style, RPChar* errorText, RPChar** out);
std::int32_t SyntaxFromSQL(Self*, RPDbTransaction transaction, const RPChar* sql, const void* arguments,
                           const RPChar* style, RPChar** errorText, RPChar** out);
std::int32_t SyntaxFromSQLEx(Self*, void* pool, void* group, RPDbTransaction transaction, const RPChar* sql,
                             const void* arguments, const RPChar* style, RPChar* errorText, RPChar** out);
std::int32_t DragObjectCreate(Self*, RPHwnd window, std::int32_t x, std::int32_t y, void** reference,
                              std::int32_t* row);
std::int32_t DragObjectDestroy(Self*, RPHwnd window, void* reference);
std::int32_t InfoResourceNames(Self*, std::intptr_t pool, std::intptr_t group, std::intptr_t library,
                               std::intptr_t entry, std::intptr_t* out);
std::int32_t ControlSiteRecord(Self*, RPHwnd window, void** out);
std::int32_t OleActivate(Self*, std::intptr_t window, std::intptr_t active);
std::int32_t OleDeactivate(Self*, std::intptr_t window, std::intptr_t noRepost, std::intptr_t closeWindow,
                           std::int32_t* out);
std::int32_t OleResize(Self*, std::intptr_t window);
std::int32_t DefaultArgs(Self*, void* pool, const RPChar* statement, RPDbTransaction database, const void* arguments,
                         std::int16_t* unusedArgument, RPChar** out);
std::int32_t GetEventArgs(Self*, RPHwnd window, ::RPObject object, const intptr_t** out);
std::int32_t SetDataStoreBehaviour(Self*, std::int32_t flag, std::int32_t* previous);
std::int32_t LoadDataStorage(Self*, ::RPObject object, RPStorageHandle storage, intptr_t);
std::int32_t CreateObjectStorage(Self*, ::RPObject object, std::uintptr_t hostObject, RPScriptContext*,
                                 RPScriptRoot** out);
std::int32_t CreateRecordpane(Self*, ::RPObject object);
// List is fixed at compile time, so each listing function gets a slot of its own with the same
// plain signature, as a table of function pointers needs. Only the declaration is here: each List
// in use must be instantiated where the body is, or the table does not link.
template <std::optional<std::u16string> (*List)(std::string_view)>
std::int32_t LibraryEntriesLength(Self*, const RPChar* library, std::int32_t* length);
template <std::optional<std::u16string> (*List)(std::string_view)>
std::int32_t LibraryEntriesText(Self*, const RPChar* library, RPChar* buffer, std::int32_t capacity);

// Blocks of memory (external_memory_slots.cpp).
std::int32_t AllocMemory(Self*, ::RPObject object, std::int32_t size, void** out);
// The block is kept for the object behind the window, so FreeMemoryByHwnd with this window and
// FreeMemory with that object both reach it.
std::int32_t AllocMemoryByHwnd(Self* self, RPHwnd window, std::int32_t size, void** out);
// Takes blocks from AllocMemory and the image from SaveDataToImage alike, since both come from
// KeepHostBlock.
std::int32_t FreeMemory(Self*, ::RPObject object, void* block);
std::int32_t FreeMemoryByHwnd(Self* self, RPHwnd window, void* block);
// Also passes the block to FreeHandedText, which FreeMemory does not. It returns 1 in every case,
// even for a null block or a dead pool, so the answer does not tell whether anything was freed.
std::int32_t FreeMemory2(Self*, ::RPObject pool, void* block);

// Lengths of texts (external_length_slots.cpp).
std::int32_t DBErrorLength(Self*, ::RPObject object, std::int16_t* out);
std::int32_t ColumnFormatLength(Self*, ::RPObject object, std::int32_t column, std::int16_t* out);
std::int32_t ItemLength(Self*, ::RPObject object, std::int32_t row, std::int32_t column, std::int32_t buffer,
                        std::int32_t original, std::int32_t* out);
std::int32_t ItemLengthByHwnd(Self* self, RPHwnd window, std::int32_t row, std::int32_t column, std::int32_t buffer,
                              std::int32_t original, std::int32_t* out);
std::int32_t ItemTextLength(Self*, ::RPObject object, std::int32_t row, std::int32_t column, std::int32_t buffer,
                            std::int32_t original, std::int32_t* out);
std::int32_t ItemTextLengthByHwnd(Self*, RPHwnd window, std::int32_t row, std::int32_t column, std::int32_t buffer,
                                  std::int32_t original, std::int32_t* out);
std::int32_t ItemTextLengthWithCompute(Self*, ::RPObject object, std::int32_t row, std::int32_t column,
                                       std::int32_t buffer, std::int32_t original, std::int32_t* out);
std::int32_t ItemDisplayTextLength(Self*, ::RPObject object, std::int32_t row, std::int32_t column, std::int32_t buffer,
                                   std::int32_t original, std::int32_t* out);
std::int32_t CurrentTextLength(Self*, ::RPObject object, std::int32_t* out);
template <ConnectionSetting Setting>
std::int32_t SettingLength(Self*, ::RPObject object, std::int16_t* out);
std::int32_t ColumnValidationLength(Self*, ::RPObject object, std::int32_t column, std::int16_t* out);
std::int32_t ColumnValueLength(Self*, ::RPObject object, std::int32_t column, std::int32_t entry, std::int16_t* out);

// The control window (external_window_slots.cpp).
RPLResult SendMessageSlot(RPHwnd child, ::RPObject object, std::uint32_t message, RPWParam wParam, RPLParam lParam);
std::int32_t GetEditWindow(Self*, ::RPObject object, RPHwnd* out);
std::int32_t GetWindowCreateInfo(Self*, ::RPObject object, RPWindowCreateInfo* record);
std::int32_t GetRichTextSettings(Self*, ::RPObject object, RPRichTextSettingsRecord* record);
std::int32_t AttachRichTextWindow(Self*, ::RPObject object, RPHwnd handle);
std::int32_t ScrollOp(Self*, ::RPObject object);
std::int32_t GetStyleWord(Self*, ::RPObject object, std::uint32_t* out, intptr_t);
std::int32_t SetStyleWord(Self*, ::RPObject object, std::uint32_t style, intptr_t);
std::int32_t SetRightToLeft(Self*, ::RPObject object, std::int32_t flag, intptr_t);
std::int32_t PaintIntoRect(Self*, ::RPObject object, void* dc, const std::int32_t* rect);
std::int32_t SetControlStyle(Self*, RPHwnd window, std::uint32_t style);

// The control's editors (external_editor_slots.cpp).
std::int32_t CountEditChildWindows(Self*, ::RPObject object, std::int16_t* count);
std::int32_t ListEditChildWindows(Self*, ::RPObject object, RPHwnd* windows);
std::int32_t ListEditChildObjects(Self*, ::RPObject object, const RPChar** names);
std::int32_t SetEditPending(Self*, ::RPObject object, std::int32_t flag);
std::int32_t IsEditPending(Self*, ::RPObject object, std::int32_t* out);
std::int32_t ClearRedrawMarker(Self*, ::RPObject object);
std::int32_t GetRedrawMarker(Self*, ::RPObject object, std::int32_t* out);
std::int32_t DisableRichTextEditing(Self*, ::RPObject object);
std::int32_t SetControlFlag(Self*, ::RPObject object, std::int32_t value);

// Words and texts of the presentation object (external_presentation_slots.cpp).
std::int32_t GetPresentationKind(Self*, ::RPObject object, std::int32_t* out);
// The value lands in dropDownLook of the instance's RPHostCallIn, not in the presentation object,
// although the slot requires one.
std::int32_t SetPresentationWord(Self*, ::RPObject object, std::int16_t value);
// No counts are passed: a list that is not null must hold 12 entries for the months and 7 for the
// days, because that many are read. A null list is passed on as null on its own, so a host can
// give the day names and leave out the months.
std::int32_t SetDateNames(Self*, ::RPObject object, const RPChar* const* shortMonths, const RPChar* const* months,
                          const RPChar* const* shortDays, const RPChar* const* days);
// A null text clears the stored one; an empty text is stored and counts as present.
std::int32_t SetPresentationText(Self*, ::RPObject object, const RPChar* text);
// 1 for an instance with the DropDownChild style, 2 for a released child, otherwise 0. The style
// is tested first, so a released child that has it still reports 1.
std::int32_t GetChildKind(Self*, ::RPObject object, std::int32_t* out);
std::int32_t SetPresentationHostWord(Self*, ::RPObject object, intptr_t value);
// The level of the last group plus 1: a last group of level 3 gives 4, and an object without
// groups gives 0.
std::int32_t GetLastNodeId(Self*, ::RPObject object, std::int32_t* out);

// The host's callbacks (external_host_callback_slots.cpp).
std::int32_t SetResourceCallback(Self*, ::RPObject object, RPResourceCallback callback);
std::int32_t SetHostCallback(Self*, ::RPObject object, RPHostServiceCallback callback);
std::int32_t SetHostCallbackIfAttached(Self* self, ::RPObject object, RPHostServiceCallback callback);
std::int32_t SetWebServiceCallback(Self*, ::RPObject object, RPWebServiceCallback callback);

// Graphs (external_graph_slots.cpp).
std::int32_t HasGraph(Self*, ::RPObject object, const RPChar* name, std::int32_t* flag, std::int32_t* out);
std::int32_t HasGraphObject(Self*, ::RPObject object);
std::int32_t SetGraphSampleData(Self*, ::RPObject object, std::int32_t flag);
std::int32_t DestroyGraphAnchors(Self*, ::RPObject object);
std::int32_t GraphClickedObject(Self*, ::RPObject object, const RPChar* name, std::int32_t x, std::int32_t y,
                                std::int32_t* series, std::int32_t* item, std::int32_t* part);

// Web generation (external_web_slots.cpp).
std::int32_t SetHTMLGenRuntimeWord21(Self*, ::RPObject object, intptr_t value);
std::int32_t GetHTMLGenRuntimeWord3(Self*, ::RPObject object, intptr_t* out);
std::int32_t SetHTMLGenRuntimeWord3(Self*, ::RPObject object, intptr_t value);
std::int32_t RemoveWebNodeId(Self*, ::RPObject object, std::int32_t value);
std::int32_t AddWebNodeId(Self*, ::RPObject object, std::int32_t value);
std::int32_t SetWebNodeText(Self*, ::RPObject object, const RPChar* text);
std::int32_t IsWebNodeListed(Self*, ::RPObject object, std::int32_t row, std::int32_t level, std::int32_t* flag);
std::int32_t GenerateNestedHTML(Self*, ::RPObject object, const RPChar* name, RPChar** out);
std::int32_t GenJSFile(Self*, const RPChar* file, std::uint8_t first, std::uint8_t second, std::int32_t* out);
std::int32_t SetWebGenOption(Self*, ::RPObject object, std::int32_t value);

// Band and row geometry (external_geometry_slots.cpp).
std::int32_t BandHeightForRow(Self*, ::RPObject object, const RPChar* band, std::int32_t row, std::int32_t* out);
std::int32_t GetRowHeightAutoSize(Self*, ::RPObject object, std::int32_t row, std::int32_t* out);
std::int32_t IsEmptyLayout(Self*, ::RPObject object, std::int32_t* out);

// Criteria forms and query mode (external_query_slots.cpp).
std::int32_t TakeCriteriaFormData(Self*, ::RPObject object, ::RPObject second);
// The text in *out comes from HandOutText and is the host's to give back.
std::int32_t BuildCriteriaFormSyntax(Self*, ::RPObject object, intptr_t, const RPChar* source, RPChar** out);
// Returns 0 for a dead handle on either side, for a first object without a presentation object and
// for a setup that fails; the host cannot tell these apart.
std::int32_t CriteriaFormSetup(Self*, ::RPObject object, ::RPObject second);
// The true form also works on an object without a presentation object, the false form requires
// one. The return value says only that the object was entered; the verdict on the criterion is in
// *out.
template <bool kRaw>
std::int32_t SetCriterion(Self*, ::RPObject object, intptr_t row, std::int32_t column, const RPChar* text,
                          std::int32_t* out);
std::int32_t CanUseQueryMode(Self*, ::RPObject object, std::int32_t* out);
std::int32_t IsQueryMode(Self*, ::RPObject object, std::int32_t* out);
// Each call replaces the callback kept for the instance, and a null is stored like another value.
// The cast to RPHostCriteriaFunc changes only the type, so both types must describe the same call.
std::int32_t SetHostDataC(Self*, ::RPObject object, RPCriteriaCallback callback);

// The table, its columns and rows (external_row_slots.cpp).
std::int32_t GetColumnNumber(Self*, ::RPObject object, const RPChar* name, std::int16_t* out);
std::int32_t ColumnType(Self*, ::RPObject object, std::int32_t column, std::int32_t* out);
std::int32_t HasTransactionRecord(Self*, ::RPObject object, std::int32_t* out);
// Gives the kind as the table holds it, where GetSourceKind folds it into 1 to 5.
std::int32_t GetSourceKindByte(Self*, ::RPObject object, std::int32_t* out);
// A dead handle writes kNoObject to *out and leaves *count alone, so a host has to look at *out or
// the return value before it uses *count.
std::int32_t GetColumnCount(Self*, ::RPObject object, std::int16_t* count, std::int32_t* out);
std::int32_t GetColumnName(Self*, ::RPObject object, std::int16_t column, const RPChar** out, intptr_t);
// *out is -5 for a null image or length pointer, even when the object is dead, and -8 when no
// storage can be created; otherwise it is the code of the save, 0 with an image to fetch.
std::int32_t SaveDataToImage(Self*, ::RPObject object, void** image, std::int32_t* length, std::int32_t* out);
// An empty image gives -1 in *out and 0. Once the storage is open the slot returns 1 whatever the
// load reports, so the outcome is in *out alone.
std::int32_t LoadDataFromImage(Self*, ::RPObject object, const void* image, std::int32_t length, std::int32_t* out);
// count is the wanted total, not the number of rows to add: with 3 rows present, 5 adds 2. A count
// of 0 returns 1 before the handle is looked at, and so does a buffer number other than 1 or 2 on
// a live object, with nothing changed.
std::int32_t ExtendRowBuffer(Self*, ::RPObject object, std::int32_t buffer, std::int32_t count);
// texts must hold count entries. The value in *out is an address owned by the instance, to be
// given back to FreeRetrieveArgs with the same object and not to FreeMemory.
std::int32_t ConvertArgumentTexts(Self*, ::RPObject object, const RPChar* const* texts, std::int32_t count,
                                  intptr_t* out);
// Returns 1 even for a dead object or an address that the instance does not keep.
std::int32_t FreeRetrieveArgs(Self*, ::RPObject object, void* values);
// A live object without a master gives null and 1; a dead one returns 0 and leaves *out alone.
std::int32_t GetShareMaster(Self*, ::RPObject object, ::RPObject* out);
// An object without a table also counts as having no share master and gives 1.
std::int32_t HasNoShareMaster(Self*, ::RPObject object, std::int32_t* out);
// Without an object or a table *out is 1 and the return value 0, so 1 in *out alone does not prove
// that a table exists.
std::int32_t GetSourceKind(Self*, ::RPObject object, std::int32_t* out);

// Expressions and values (external_expression_slots.cpp).
std::int32_t DecimalFromText(Self*, const RPChar* text, RPDecimal* decimal, std::int32_t* flag);
std::int32_t DecimalToText(Self*, const RPDecimal* decimal, RPChar* text, std::int32_t* flag);
std::int32_t SharedCall1023(Self*, intptr_t value);
std::int32_t ModifyExpressionDialog(Self*, ::RPObject object, intptr_t a, intptr_t b, intptr_t c, intptr_t d,
                                    std::int32_t* out);
std::int32_t InfoFunctionsLength(Self*, std::int16_t range, std::int32_t* length);
std::int32_t InfoFunctionsText(Self*, std::int16_t range, RPChar* text, std::int32_t capacity);
std::int32_t ParseExpression(Self*, ::RPObject object, const RPChar* expression, std::int32_t kind, std::int32_t* flag,
                             RPChar* message, std::int32_t capacity);
std::int32_t InfoVerifyFilter(Self*, ::RPObject object, const RPChar* filter, std::int32_t* flag, RPChar* message,
                              std::int32_t capacity);

// Nested children (external_child_slots.cpp).
std::int32_t AcquireNestedChild(Self*, ::RPObject object, const RPChar* name, std::int32_t row, ::RPObject* child,
                                RPHwnd* childWindow);
std::int32_t ReleaseNestedChild(Self*, intptr_t, ::RPObject child, std::int32_t);

// The crosstab definition (external_crosstab_slots.cpp).
std::int32_t GetCrosstabLists(Self*, ::RPObject object, const RPChar*** sources, std::int32_t* sourceCount,
                              const RPChar*** rows, std::int32_t* rowCount, const RPChar*** columns,
                              std::int32_t* columnCount, const RPChar*** values, std::int32_t* valueCount,
                              std::int32_t* out);

}  // namespace rp::callin::external
