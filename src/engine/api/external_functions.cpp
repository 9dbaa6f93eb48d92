// The external call-in table: further engine services for a host that holds the interface alone. Each slot
// resolves its handle on every call and enters the instance; "raw" slots need no presentation object.

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "engine/api/callin_door.h"
#include "engine/api/graph_image_callback.h"
#include "engine/api/host_blocks.h"
#include "engine/api/host_records.h"
#include "engine/api/host_text.h"
#include "engine/api/instance_lifecycle.h"
#include "engine/api/object_ref.h"
#include "engine/api/window_dc_exports.h"
#include "engine/control/control_paint.h"
#include "engine/control/recordpane_ctrl.h"
#include "engine/control/richtext/rich_text_window.h"
#include "engine/core/band_record.h"
#include "engine/core/band_walk.h"
#include "engine/core/flag_word.h"
#include "engine/core/graph_cache.h"
#include "engine/core/group_record.h"
#include "engine/core/host_call_in.h"
#include "engine/core/instance_lookup.h"
#include "engine/core/object_walk.h"
#include "engine/core/rich_text_settings.h"
#include "engine/core/units.h"
#include "engine/crosstab/crosstab_definition_lists.h"
#include "engine/crosstab/crosstab_source.h"
#include "engine/data/data_buffer.h"
#include "engine/data/delete_buffer.h"
#include "engine/data/filter_buffer.h"
#include "engine/data/item_operations.h"
#include "engine/data/nested_report.h"
#include "engine/data/query_mode.h"
#include "engine/data/retrieve_arg_texts.h"
#include "engine/data/retrieve_statement.h"
#include "engine/data/row.h"
#include "engine/data/table.h"
#include "engine/data/table_record.h"
#include "engine/dialogs/criteria_grid.h"
#include "engine/dialogs/crosstab_dialog.h"
#include "engine/expr/compile_expression.h"
#include "engine/expr/expr_context.h"
#include "engine/files/compiled/library_listing.h"
#include "engine/generate/grid_from_columns.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/graph_gob.h"
#include "engine/gobs/object_record.h"
#include "engine/graph/graph_object_anchors.h"
#include "engine/layout/band_geometry.h"
#include "platform/window/styles.h"
#include "recordpane/callin.h"
#include "recordpane/control.h"
#include "recordpane/graph.h"
#include "recordpane/info.h"
#include "recordpane/messages.h"
#include "recordpane/ole.h"
#include "recordpane/recordpane.h"
#include "recordpane/window.h"
#include "runtime/files/text_encoding.h"
#include "runtime/text/case_mapping.h"
#include "runtime/value/decimal.h"

namespace rp::callin {
namespace {

using Self = IKF_RP_ExternalFunctions;

// Sent by Length to both 16-bit and 32-bit out values. It is negative so that a host can tell it
// from a real length; an empty text gives a length of 0 or more.
constexpr std::int16_t kNoObjectLength = -5;  // 0xFFFB in a 16-bit out value

// Runs slot(instance) on a live object taken as it is (no presentation object needed): 0 without one.
template <class Slot>
std::int32_t Raw(::RPObject object, Slot&& slot) {
  // The last argument false lets an instance without a presentation object through. A slot built
  // on Raw therefore has to test instance.presentation, instance.table, instance.control and
  // instance.window itself before it uses them, as SetRightToLeft and GetColumnCount do.
  return Enter(object, 0, std::forward<Slot>(slot), false);
}

// As Raw, for slots that need the presentation object.
template <class Slot>
std::int32_t Presented(::RPObject object, Slot&& slot) {
  // The last argument true asks for the presentation object, which is why the slots built on
  // Presented dereference instance.presentation without a test. A slot moved from Presented to Raw
  // needs that test added.
  return Enter(object, 0, std::forward<Slot>(slot), true);
}

// A length slot: without object -5 (0xFFFB in 16 bits) into *out and 0.
template <class Out, class Work>
std::int32_t Length(::RPObject object, Out* out, Work&& work) {
  // The fallback -1 cannot be mistaken for the lambda's own answer, which is 1. That keeps "no
  // object" apart from "length written", and the length itself travels through out, never through
  // the return value.
  const std::int32_t handled = Enter(object, -1, [&](RPInstance& instance) -> std::int32_t {
    Put(out, work(*instance.presentation));
    return 1;
  });
  return Answer(handled, out, kNoObjectLength);
}

// The slot answers 1 whatever handle comes back, so the host has to judge success by the handle in
// *out. CreateWindow, LoadLibrary, LoadFile and Compile follow the same pattern with their own
// results.
std::int32_t CreateWindowEx(Self*, std::uint32_t exStyle, const RPChar* className, const RPChar* windowName,
                            std::uint32_t style, std::int32_t x, std::int32_t y, std::int32_t width,
                            std::int32_t height, RPHwnd parent, intptr_t id, void* module, ::RPObject object,
                            RPHwnd* out) {
  Put(out, ::rpCreateWindowEx(exStyle, className, windowName, style, x, y, width, height, parent, id, module, object));
  return 1;
}

std::int32_t CreateWindow(Self*, const RPChar* className, const RPChar* windowName, std::uint32_t style, std::int32_t x,
                          std::int32_t y, std::int32_t width, std::int32_t height, RPHwnd parent, intptr_t id,
                          void* module, ::RPObject object, RPHwnd* out) {
  Put(out, ::rpCreateWindow(className, windowName, style, x, y, width, height, parent, id, module, object));
  return 1;
}

std::int32_t LoadDataFromStorage(Self*, ::RPObject object, RPStorageHandle storage) {
  // The object is resolved before the storage is touched, so a dead handle gives 0. The result of
  // the load itself is not passed on: 1 says that the object was there, not that rows arrived.
  if (SlotInstance(object) == nullptr) return 0;
  ::rpLoadDataStorage(storage, object, 1);
  return 1;
}

std::int32_t SetNotifyFunc(Self*, ::RPObject object, RPNotifyFunc notify) {
  // DS_SetNotifyFunc reports success as 0 while a slot reports it as 1, so the answer is turned
  // round. SetRC, SetLibrary and DragObjectCreate do the same; SaveLibrary wraps a call whose
  // success is nonzero and keeps the sense.
  return ::DS_SetNotifyFunc(object, notify) == 0 ? 1 : 0;
}

std::int32_t LoadLibrary(Self*, const RPChar* const* names, std::int32_t count, const RPChar* entry,
                         RPScriptContext* scriptContext, ::RPObject* out) {
  Put(out, ::rpLoadLibrary(names, count, entry, scriptContext));
  return 1;
}

std::int32_t LoadFile(Self*, const RPChar* file, RPScriptContext* scriptContext, ::RPObject* out) {
  Put(out, ::rpLoadFile(file, scriptContext));
  return 1;
}

std::int32_t Compile(Self*, const RPChar* syntax, RPChar* errorText, RPScriptContext* scriptContext, intptr_t,
                     ::RPObject* out) {
  // The slot has no parameter for the size of the error buffer. A buffer that is given is taken to
  // hold RP_CALLIN_TEXT_UNITS units, so the host must provide at least that many; without a buffer
  // the size passed on is 0.
  Put(out, ::rpCompile(syntax, errorText, errorText != nullptr ? RP_CALLIN_TEXT_UNITS : 0, scriptContext));
  return 1;
}

std::int32_t IsValidInstance(Self*, ::RPObject object, RPHwnd window, std::int32_t* out) {
  // The verdict goes to *out, so without out there is nothing to report and the answer is 0. With
  // out the slot returns 1 for an invalid pair as well, and the host reads the verdict from *out.
  if (out == nullptr) return 0;
  *out = ::rpValidateInstance(object, window);
  return 1;
}

std::int32_t SetRC(Self*, RPHwnd window, ::RPObject object, std::int32_t answer) {
  return ::rpSetRC(window, answer, object) == 0 ? 1 : 0;
}

std::int32_t DestroySlot(Self*, ::RPObject object) {
  // A handle that no longer resolves is turned away here and gives 0, before DS_Destroy sees it.
  // Free, in contrast, passes its handle straight on and answers 1 in any case.
  if (SlotInstance(object) == nullptr) return 0;
  ::DS_Destroy(object);
  return 1;
}

std::int32_t SetEventFlags(Self*, RPHwnd window, ::RPObject object, std::uint32_t first, std::uint32_t second) {
  ::rpSetEventFlags(window, first, second, object);
  return 1;
}

std::int32_t SetLibrary(Self*, ::RPObject object, const RPChar* names, std::int32_t) {
  return ::rpSetLibrary(object, names) == 0 ? 1 : 0;
}

std::int32_t Free(Self*, ::RPObject object) {
  ::rpFree(object);
  return 1;
}

std::int32_t SaveLibrary(Self*, ::RPObject object, const RPChar* library, const RPChar* entry) {
  return ::rpSaveLibrary(object, library, entry) != 0 ? 1 : 0;
}

// The block belongs to the instance that allocated it, which keeps it through KeepHostBlock. It
// has to be given back through FreeMemory with the same object, because FreeHostBlock looks for it
// in that instance.
std::int32_t AllocMemory(Self*, ::RPObject object, std::int32_t size, void** out) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    // The test has to come before the cast: -1 turned into std::size_t would be the largest size
    // there is. A size of 0 is let through to KeepHostBlock.
    if (size < 0) return 0;
    Put(out, KeepHostBlock(instance, nullptr, static_cast<std::size_t>(size)));
    return 1;
  });
}

std::int32_t AllocMemoryByHwnd(Self* self, RPHwnd window, std::int32_t size, void** out) {
  // The call goes through the interface's own table, so the window variant runs the same slot as a
  // host that calls AllocMemory with the object. Only the step from window to object is added
  // here.
  return self->table->AllocMemory(self, WindowObject(window), size, out);
}

std::int32_t FreeMemory(Self*, ::RPObject object, void* block) {
  // A null object counts as nothing to do and gives 1 with the block left alone. A handle that is
  // not null but no longer resolves gives 0 through Raw, so the host can tell the two apart.
  if (object == nullptr) return 1;
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    FreeHostBlock(instance, block);
    return 1;
  });
}

std::int32_t FreeMemoryByHwnd(Self* self, RPHwnd window, void* block) {
  return self->table->FreeMemory(self, WindowObject(window), block);
}

// The caller does not say whether the block was kept by an instance (AllocMemory, SaveDataToImage)
// or handed out as a text (HandOutText), so it is offered to both. The answer is 1 even when the
// pool does not resolve, since a handed-out text needs no instance. The table uses this function
// for FreeMemory2 and FreeMemory3.
std::int32_t FreeMemory2(Self*, ::RPObject pool, void* block) {
  if (block != nullptr) {
    Raw(pool, [&](RPInstance& instance) -> std::int32_t {
      FreeHostBlock(instance, block);
      return 1;
    });
    FreeHandedText(static_cast<std::uint16_t*>(block));
  }
  return 1;
}

std::int32_t SyntaxFromDesc(Self*, void* pool, void* group, const RPSyntaxDesc* description, const RPChar* sql,
                            const void* arguments, const RPChar* style, RPChar* errorText, RPChar** out) {
  // The syntax pointer is the measure of success: null gives 0, and *out is written in both cases,
  // so a host that reads *out after a failure finds null. SyntaxFromSQL and SyntaxFromSQLEx answer
  // in the same way.
  RPChar* syntax = ::rpSyntaxFromDesc(pool, group, description, sql, arguments, style, errorText);
  Put(out, syntax);
  return syntax != nullptr ? 1 : 0;
}

// This form takes no error buffer from the host but creates one and hands it over through
// errorText, after a success as well as a failure. The host then owns two texts, the error block
// and the syntax. SyntaxFromSQLEx differs in that it writes into a buffer the host supplies.
std::int32_t SyntaxFromSQL(Self*, RPDbTransaction transaction, const RPChar* sql, const void* arguments,
                           const RPChar* style, RPChar** errorText, RPChar** out) {
  // The error block is the caller's: a text of the engine's (free it with rpStgFree or slot 30).
  RPChar* block = HandOutText(std::u16string(RP_SYNTAX_ERROR_CAPACITY - 1, u'\0'));
  // The block was made from RP_SYNTAX_ERROR_CAPACITY - 1 zero units, and its terminator brings it
  // to the full capacity. It starts out as an empty text, so it reads as one when no error is
  // written to it.
  RPChar* syntax = ::rpSyntaxFromSQL(nullptr, nullptr, transaction, sql, arguments, style, block);
  Put(errorText, block);
  // With no errorText nobody would learn the block's address, so it is freed here. This has to
  // wait until after the call above, which may write its message into the block.
  if (errorText == nullptr) FreeHandedText(block);
  Put(out, syntax);
  return syntax != nullptr ? 1 : 0;
}

std::int32_t SyntaxFromSQLEx(Self*, void* pool, void* group, RPDbTransaction transaction, const RPChar* sql,
                             const void* arguments, const RPChar* style, RPChar* errorText, RPChar** out) {
  RPChar* syntax = ::rpSyntaxFromSQL(pool, group, transaction, sql, arguments, style, errorText);
  Put(out, syntax);
  return syntax != nullptr ? 1 : 0;
}

std::int32_t DragObjectCreate(Self*, RPHwnd window, std::int32_t x, std::int32_t y, void** reference,
                              std::int32_t* row) {
  return ::rpDragObjectCreate(window, x, y, reference, row) == 0 ? 1 : 0;
}

std::int32_t DragObjectDestroy(Self*, RPHwnd window, void* reference) {
  ::rpDragObjectDestroy(window, reference);
  return 1;
}

// The resources an object of a library depends on, as a new list for the host to free.
std::int32_t InfoResourceNames(Self*, std::intptr_t pool, std::intptr_t group, std::intptr_t library,
                               std::intptr_t entry, std::intptr_t* out) {
  const RPInfoList* list =
      ::rpInfoResourceNames(reinterpret_cast<void*>(pool), reinterpret_cast<void*>(group),
                            reinterpret_cast<const RPChar*>(library), reinterpret_cast<const RPChar*>(entry));
  // Ownership of the list passes to the host with its address. When there is no place to put the
  // address, the list is freed at once, because nobody else could do it later.
  if (out != nullptr) {
    *out = reinterpret_cast<std::intptr_t>(list);
  } else {
    ::rpInfoListFree(list);
  }
  return 1;
}

// The in-place OLE doors, keyed by the control window.
std::int32_t ControlSiteRecord(Self*, RPHwnd window, void** out) {
  // The window has to be one that currently shows an instance; a zero handle or a foreign window
  // gives 0 and leaves *out as it was. The other OLE slots below pass their window on without this
  // test.
  if (window == 0 || rpWindowInstance(platform::Hwnd::FromParam(window)) == nullptr) return 0;
  if (out != nullptr) *out = ::rpOleGetControlInfo(window);
  return 1;
}

std::int32_t OleActivate(Self*, std::intptr_t window, std::intptr_t active) {
  ::rpOleIPactivate(static_cast<RPHwnd>(window), static_cast<std::int32_t>(active));
  return 1;
}

std::int32_t OleDeactivate(Self*, std::intptr_t window, std::intptr_t noRepost, std::intptr_t closeWindow,
                           std::int32_t* out) {
  const std::int32_t answer = ::rpOleDeactivate(static_cast<RPHwnd>(window), static_cast<std::int32_t>(noRepost),
                                                static_cast<RPHwnd>(closeWindow));
  if (out != nullptr) *out = answer;
  return 1;
}

std::int32_t OleResize(Self*, std::intptr_t window) {
  ::rpOleIPResize(static_cast<RPHwnd>(window));
  return 1;
}

std::int32_t DefaultArgs(Self*, void* pool, const RPChar* statement, RPDbTransaction database, const void* arguments,
                         std::int16_t* unusedArgument, RPChar** out) {
  Put(out, ::rpDefaultArgs(pool, statement, database, arguments, unusedArgument));
  return 1;
}

std::int32_t GetEventArgs(Self*, RPHwnd window, ::RPObject object, const intptr_t** out) {
  const intptr_t* arguments = ::rpGetNotifyArgs(window, object);
  // Null means that there are no event arguments for this window and object. The slot then gives 0
  // and leaves *out untouched, so a host must look at the return value before it reads *out.
  if (arguments == nullptr) return 0;
  Put(out, arguments);
  return 1;
}

// An object that cannot be resolved is reported as column number 0, and the slot still returns 1.
// The host can therefore test the number alone, without a separate case for a missing object.
std::int32_t GetColumnNumber(Self*, ::RPObject object, const RPChar* name, std::int16_t* out) {
  const std::int32_t handled = Presented(object, [&](RPInstance& instance) -> std::int32_t {
    const std::u16string text(HostText(name));
    Put(out, instance.presentation->GetColumnNumber(text.c_str()));
    return 1;
  });
  if (handled == 0) Put(out, 0);
  return 1;
}

std::int32_t DBErrorLength(Self*, ::RPObject object, std::int16_t* out) {
  return Length(object, out, [](RPRecordpane& p) { return p.GetDBErrorLength(); });
}

std::int32_t ColumnFormatLength(Self*, ::RPObject object, std::int32_t column, std::int16_t* out) {
  return Length(object, out, [&](RPRecordpane& p) { return p.GetColumnFormatLength(column); });
}

std::int32_t ColumnType(Self*, ::RPObject object, std::int32_t column, std::int32_t* out) {
  return ReportOrZero(object, out, [&](RPInstance&, RPRecordpane& p) { return p.GetColumnType(column); });
}

std::int32_t ItemLength(Self*, ::RPObject object, std::int32_t row, std::int32_t column, std::int32_t buffer,
                        std::int32_t original, std::int32_t* out) {
  // The row, column and buffer numbers go to rpItemLength as the host gave them, and any nonzero
  // value of original selects the original item. This is the length rpItemLength reports; the
  // lengths of the text form come from TextLength below.
  return Length(object, out, [&](RPRecordpane& p) {
    return OnItems(p.Instance(),
                   [&](RPTableRecord& table) { return rpItemLength(table, row, column, buffer, original != 0); });
  });
}

std::int32_t ItemLengthByHwnd(Self* self, RPHwnd window, std::int32_t row, std::int32_t column, std::int32_t buffer,
                              std::int32_t original, std::int32_t* out) {
  // Unlike ItemTextLengthByHwnd, which calls its helper directly, this goes back through the
  // interface's table, so whatever function fills the GetItemLength slot also serves the window
  // variant.
  return self->table->GetItemLength(self, WindowObject(window), row, column, buffer, original, out);
}

// The length of an item's text as the item text slots report it: with its terminator, except for a computed
// field's text when `computedWithout` is set; a negative status as it is.
enum class TextForm { Plain, Display };
// Four slots share this function. It reads the text for real and measures it, so it meets the same
// failures as reading the item would. For a text of "abc" *out is 4; for a computed field with
// computedWithout set it is 3. A failed read puts its negative code into *out, and a status
// pointer, when given, gets the code of either outcome.
std::int32_t TextLength(::RPObject object, std::int32_t row, std::int32_t column, std::int32_t buffer,
                        std::int32_t original, std::int32_t* out, TextForm form, bool computedWithout,
                        std::int32_t* status) {
  const std::int32_t handled = Enter(object, -1, [&](RPInstance& instance) -> std::int32_t {
    // The format is fetched once, before the table is entered, and its holder lives until the end
    // of the lambda, because rpGetItemDataEx receives just the raw pointer. The plain form needs
    // no format and leaves it null.
    const auto format = form == TextForm::Display ? ColumnDisplayFormat(instance, column) : nullptr;
    const int code = OnItems(instance, [&](RPTableRecord& table) {
      std::u16string text;
      const int read = form == TextForm::Display
                           ? rpGetItemDataEx(table, row, column, buffer, original != 0, format.get(), text)
                           : rpItemString(table, row, column, buffer, original != 0, text);
      // Leaving here keeps *out untouched for the moment. The code is returned through OnItems and
      // written below, so a length and an error code cannot both be stored.
      if (read < 0) return read;
      const bool terminated = !(computedWithout && rpIsComputedFieldId(column));
      // The text size is capped at INT32_MAX - 1 so that adding 1 for the terminator still fits
      // into 32 bits.
      Put(out, static_cast<std::int32_t>(std::min<std::size_t>(text.size(), INT32_MAX - 1)) + (terminated ? 1 : 0));
      return read;
    });
    if (code < 0) Put(out, code);
    Put(status, code);
    return 1;
  });
  // -1 can come only from the missing object, since the lambda returns 1. It is turned into the
  // pair that the other length slots use: -5 in *out and 0 as the answer. The status is not
  // written in this case.
  if (handled == -1) {
    Put(out, -5);
    return 0;
  }
  return handled;
}

std::int32_t ItemTextLength(Self*, ::RPObject object, std::int32_t row, std::int32_t column, std::int32_t buffer,
                            std::int32_t original, std::int32_t* out) {
  std::int32_t status = -5;
  // On a live object this slot returns the status of the read itself, where the three variants
  // below return 1 and show a failure solely by a negative *out. The 0 for a missing object is
  // passed on before the status is looked at.
  if (TextLength(object, row, column, buffer, original, out, TextForm::Plain, false, &status) == 0) return 0;
  return status;
}

std::int32_t ItemTextLengthByHwnd(Self*, RPHwnd window, std::int32_t row, std::int32_t column, std::int32_t buffer,
                                  std::int32_t original, std::int32_t* out) {
  return TextLength(WindowObject(window), row, column, buffer, original, out, TextForm::Plain, false, nullptr);
}

std::int32_t ItemTextLengthWithCompute(Self*, ::RPObject object, std::int32_t row, std::int32_t column,
                                       std::int32_t buffer, std::int32_t original, std::int32_t* out) {
  // The true flag is what sets this slot apart from ItemTextLength: for a computed field's text
  // the terminator is not counted. A host that sizes its buffer from this length must add one unit
  // itself for such a column.
  return TextLength(object, row, column, buffer, original, out, TextForm::Plain, true, nullptr);
}

std::int32_t ItemDisplayTextLength(Self*, ::RPObject object, std::int32_t row, std::int32_t column, std::int32_t buffer,
                                   std::int32_t original, std::int32_t* out) {
  return TextLength(object, row, column, buffer, original, out, TextForm::Display, false, nullptr);
}

std::int32_t CurrentTextLength(Self*, ::RPObject object, std::int32_t* out) {
  return Length(object, out, [](RPRecordpane& p) { return p.GetCurrentTextLength(); });
}

// One body serves eight slots: the table instantiates it once for each connection setting. The
// setting is a template argument, so each instance has the plain function type that a table entry
// needs.
template <ConnectionSetting Setting>
std::int32_t SettingLength(Self*, ::RPObject object, std::int16_t* out) {
  return Length(object, out, [](RPRecordpane& p) { return p.GetConnectionSettingLength(Setting); });
}

std::int32_t ColumnValidationLength(Self*, ::RPObject object, std::int32_t column, std::int16_t* out) {
  return Length(object, out, [&](RPRecordpane& p) { return p.GetColumnValidationLength(column); });
}

std::int32_t ColumnValueLength(Self*, ::RPObject object, std::int32_t column, std::int32_t entry, std::int16_t* out) {
  return Length(object, out, [&](RPRecordpane& p) { return p.GetColumnValueLength(column, entry); });
}

// Whether `child` lies inside `window`.
bool IsChildOf(RPHwnd child, RPHwnd window) {
  // The walk starts at the parent of child, so a window does not count as lying inside itself. It
  // climbs until it meets window or runs out of parents, and a child of 0 gives false at once.
  for (RPHwnd up = child != 0 ? ::rpwGetParent(child) : 0; up != 0; up = ::rpwGetParent(up)) {
    if (up == window) return true;
  }
  return false;
}

// The message goes straight to child only when child really lies inside the object's window.
// Otherwise, including a child of 0 or a window of some other control, it goes to the object
// itself through rpSendMessage. A handle that does not resolve gives 0. The function takes no
// interface pointer, unlike the other slots written out here.
RPLResult SendMessageSlot(RPHwnd child, ::RPObject object, std::uint32_t message, RPWParam wParam, RPLParam lParam) {
  RPInstance* instance = SlotInstance(object, false);
  if (instance == nullptr) return 0;
  const RPHwnd window = WindowHandle(*instance);
  if (child != 0 && window != 0 && IsChildOf(child, window)) return ::rpwSendMessage(child, message, wParam, lParam);
  return ::rpSendMessage(window, message, wParam, lParam);
}

std::int32_t SetDataStoreBehaviour(Self*, std::int32_t flag, std::int32_t* previous) {
  Put(previous, ::rpSetDataStoreHWndBehavior(flag));
  return 1;
}

std::int32_t GetEditWindow(Self*, ::RPObject object, RPHwnd* out) {
  return Presented(object, [&](RPInstance& instance) -> std::int32_t {
    // The control is asked by message because it knows its edit window at this moment. An object
    // without a window of its own has no editor to report and gives 0, with the slot still
    // answering 1.
    Put(out, instance.window ? static_cast<RPHwnd>(::rpwSendMessage(WindowHandle(instance), RPM_GETEDITHWND, 0, 0))
                             : RPHwnd{0});
    return 1;
  });
}

// The window class of a control, kept for the host's record.
constexpr std::array<RPChar, 8> kControlClass{'k', 'f', 'r', 'p', '1', '1', '5', 0};
// The creation record receives a pointer to these characters and not a copy. They have to stay at
// namespace scope, because an array local to the slot would be gone by the time the host creates
// its window. AttachRichTextWindow compares a window's class with the same text.
constexpr std::array<RPChar, 11> kRichTextClass{'K', 'F', 'R', 'T', 'C', '1', '1', '5', 'R', 'P', 0};

// The host fills the record first, and the slot completes it: the style bits already set decide
// what is added. A style of 0x801 for a live object that is neither rich text nor a tree becomes
// 0x1801, then 0x101801 with the scroll bar and 0x6101801 with the clipping bits, and exStyle
// gains 0x7000.
std::int32_t GetWindowCreateInfo(Self*, ::RPObject object, RPWindowCreateInfo* record) {
  if (record == nullptr) return 1;
  record->style += 0x1000;
  record->className = kControlClass.data();
  record->reserved[0] = record->reserved[1] = 0;
  RPInstance* instance = SlotInstance(object, false);
  // A record without a live object is still usable: it names the control class and keeps the
  // host's own creation parameter. Nothing more can be decided without the presentation style.
  if (instance == nullptr) return 1;
  // A rich-text object gets its own window class and leaves before the scroll bar, clipping and
  // right-to-left steps, so those bits stay as the host set them, and so does createParameter.
  if (IsRichText(*instance)) {
    record->className = kRichTextClass.data();
    return 1;
  }
  if ((record->style & 0x1) != 0) record->style |= 0x100000u;  // horizontal scroll bar
  record->style |= 0x6000000u;                                 // clip children and siblings
  if ((record->style & 0x800) != 0) {                          // right to left
    if (instance->presentationStyle == PresentationStyle::Tree ||
        instance->presentationStyle == PresentationStyle::GridTree) {
      // The tree styles mirror the whole window instead of using the separate reading bits, so
      // 0x7000 is cleared when 0x400000 is set. An exStyle of 0x7000 becomes 0x400000.
      // SetRightToLeft makes the same choice for a window that already exists.
      record->exStyle = (record->exStyle & ~0x7000u) | 0x400000u;
    } else {
      record->exStyle |= 0x7000u;
    }
  }
  // A creation parameter chosen by the host is kept. Only an empty one is replaced by the object,
  // so that the new window can find what it is to show.
  if (record->createParameter == nullptr) record->createParameter = object;
  return 1;
}

// The rich-text settings in the words of the window's creation record; the words that would hold a pointer stay 0.
std::int32_t GetRichTextSettings(Self*, ::RPObject object, RPRichTextSettingsRecord* record) {
  // Null records, handles that do not resolve and objects of another style leave with 0 before the
  // record is cleared, so a refused call does not change the host's data.
  RPInstance* instance = SlotInstance(object, false);
  if (record == nullptr || instance == nullptr || !IsRichText(*instance)) return 0;
  *record = RPRichTextSettingsRecord{};
  // An object that has no settings yet is described by default-constructed ones, so the host gets
  // a complete record in this case as well. The copy is local and later changes to it would not
  // reach the instance.
  const RPRichTextSettings settings = instance->richText ? *instance->richText : RPRichTextSettings{};
  // The offsets are bytes of the record and the array holds 4-byte words, so word(80) is
  // words[20]. The offsets used here are multiples of 4; any other number would be rounded down to
  // the word before it.
  const auto word = [&](std::size_t offset) -> std::int32_t& { return record->words[offset / 4]; };
  const auto option = [&](RichTextOption which) { return settings.options.Has(which) ? 1 : 0; };
  word(0) = static_cast<std::int32_t>(settings.inputFieldBackColour);
  constexpr std::array<RichTextOption, 12> kOptions{RichTextOption::WordWrap,
                                                    RichTextOption::PictureFrame,
                                                    RichTextOption::ReturnsVisible,
                                                    RichTextOption::SpacesVisible,
                                                    RichTextOption::TabsVisible,
                                                    RichTextOption::InputFieldsVisible,
                                                    RichTextOption::InputFieldNamesVisible,
                                                    RichTextOption::RulerBar,
                                                    RichTextOption::TabBar,
                                                    RichTextOption::ToolBar,
                                                    RichTextOption::HeaderFooter,
                                                    RichTextOption::PopupMenu};
  // The order of kOptions is the layout of the record: entry 0 lands at byte 16, which is
  // words[4], and entry 11 at byte 60, which is words[15]. Inserting or moving an option shifts
  // what the host reads for all those after it.
  for (std::size_t i = 0; i < kOptions.size(); ++i) word(16 + 4 * i) = option(kOptions[i]);
  word(80) = static_cast<std::int32_t>(settings.backColour);
  word(108) = settings.thousandthsPerInch;
  word(112) = 1;
  word(116) = option(RichTextOption::ReadOnly);
  const RPPrintSettings& print = instance->print;
  word(124) = print.marginLeft;
  word(128) = print.marginTop;
  word(132) = print.marginRight;
  word(136) = print.marginBottom;
  word(144) = print.paperSize;
  word(148) = print.orientation;
  return 1;
}

// A window of the presentation's class, made by the host, shows the object: 1, or 0 when the object is not of the
// rich-text style, the window is of another class, or either is shown with another.
std::int32_t AttachRichTextWindow(Self*, ::RPObject object, RPHwnd handle) {
  return Guarded(std::int32_t{0}, [&]() -> std::int32_t {
    InstanceEntry entry(SlotInstance(object, false));
    RPInstance* instance = entry.Instance();
    const platform::Hwnd window = WindowOf(handle);
    // The instance is entered for the whole attachment, and its state is checked before the
    // window's. Asking for the class name below needs a real window, so a zero or dead handle has
    // to be sorted out here.
    if (instance == nullptr || !IsRichText(*instance) || handle == 0 || !platform::IsWindow(window)) return 0;
    if (platform::GetClassName(window) != HostText(kRichTextClass.data())) return 0;
    const RPInstance* shown = rpWindowInstance(window);
    // The tie must be free on both sides: the window shows no other instance, and the instance has
    // no other window. The same pair is let through again, so a repeated call is not refused at
    // this point.
    if ((shown != nullptr && shown != instance) || (instance->window && instance->window != window)) return 0;
    if (!rpAttachRichTextWindow(*instance, window)) return 0;
    // The layout is worked out only after the attachment has succeeded, since it is the attachment
    // that gives the instance its window. A refused attachment leaves with 0 before this line.
    rpRichTextRelayout(*instance);
    return 1;
  });
}

std::int32_t LoadDataStorage(Self*, ::RPObject object, RPStorageHandle storage, intptr_t) {
  ::rpLoadDataStorage(storage, object, 1);
  return 1;
}

std::int32_t GetPresentationKind(Self*, ::RPObject object, std::int32_t* out) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    // The position is the number of the presentation style. Style 2 reports 6, style 4 reports 8,
    // styles 6 and 7 report 0, and a number past the end of the list is caught by the size test
    // below and reports 0 too. A new style needs its entry here at the matching position.
    static constexpr std::array<std::int32_t, 10> kKinds{1, 2, 6, 4, 8, 9, 0, 0, 10, 11};
    const auto code = static_cast<std::size_t>(instance.presentationStyle);
    // A crosstab or composite of more than one level is a kind of its own.
    const bool levelled = instance.presentationStyle == PresentationStyle::Crosstab ||
                          instance.presentationStyle == PresentationStyle::Composite;
    // This test has to come before the table lookup, because a crosstab or composite would
    // otherwise report its plain kind. With exactly one group, or none, it does get the plain
    // kind; from two groups on the answer is 7.
    if (levelled && instance.groups.size() > 1) {
      Put(out, 7);
    } else {
      Put(out, code < kKinds.size() ? kKinds[code] : 0);
    }
    return 1;
  });
}

std::int32_t ScrollOp(Self*, ::RPObject object) {
  return Presented(object, [&](RPInstance& instance) -> std::int32_t {
    if (instance.window) ::rpwSendMessage(WindowHandle(instance), RPM_SCROLLBY + 1, 0, 0);
    return 1;
  });
}

std::int32_t SetPresentationWord(Self*, ::RPObject object, std::int16_t value) {
  return Presented(object, [&](RPInstance& instance) -> std::int32_t {
    // Host settings like this one live in a side record of the instance. rpHostCallIn returns a
    // reference and is used for writing; the slots that only read use rpFindHostCallIn, which can
    // answer null when there is no record.
    rpHostCallIn(instance).dropDownLook = value;
    return 1;
  });
}

// Exactly N pointers are read, with no terminator looked for, so the host must supply 12 month or
// 7 day names whenever it passes a list. A null list becomes nullopt, which keeps "not given"
// apart from a list of empty names.
template <std::size_t N>
std::optional<std::array<std::u16string, N>> Names(const RPChar* const* texts) {
  if (texts == nullptr) return std::nullopt;
  std::array<std::u16string, N> names;
  for (std::size_t i = 0; i < N; ++i) names[i] = HostText(texts[i]);
  return names;
}

std::int32_t SetDateNames(Self*, ::RPObject object, const RPChar* const* shortMonths, const RPChar* const* months,
                          const RPChar* const* shortDays, const RPChar* const* days) {
  return Presented(object, [&](RPInstance& instance) -> std::int32_t {
    const auto a = Names<12>(shortMonths);
    const auto b = Names<12>(months);
    const auto c = Names<7>(shortDays);
    const auto d = Names<7>(days);
    // The pointers refer to the local copies above and are good only for the duration of this
    // call. A list the host left out arrives as a null pointer.
    instance.presentation->SetDateNames(a ? &*a : nullptr, b ? &*b : nullptr, c ? &*c : nullptr, d ? &*d : nullptr);
    return 1;
  });
}

std::int32_t SetPresentationText(Self*, ::RPObject object, const RPChar* text) {
  return Presented(object, [&](RPInstance& instance) -> std::int32_t {
    RPHostCallIn& callIn = rpHostCallIn(instance);
    // The old text is dropped first, so a null text leaves the setting without a value. An empty
    // text is different: it is stored and counts as a text that was set.
    callIn.presentationText.reset();
    if (text != nullptr) callIn.presentationText = std::u16string(HostText(text));
    return 1;
  });
}

std::int32_t GetChildKind(Self*, ::RPObject object, std::int32_t* out) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    const RPHostCallIn* callIn = rpFindHostCallIn(instance);
    const bool released = callIn != nullptr && callIn->releasedChild;
    // Being a drop-down child wins over having been released, so an object that is both reports 1.
    // The released mark is set by ReleaseNestedChild and cleared again by AcquireNestedChild;
    // without a side record it counts as not set.
    Put(out, instance.style.Has(InstanceStyle::DropDownChild) ? 1 : released ? 2 : 0);
    return 1;
  });
}

std::int32_t GetStyleWord(Self*, ::RPObject object, std::uint32_t* out, intptr_t) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    Put(out, instance.style.Bits());
    return 1;
  });
}

std::int32_t SetStyleWord(Self*, ::RPObject object, std::uint32_t style, intptr_t) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    // All bits are replaced, not just those that differ, and an existing window is not told. A
    // host that wants to change one bit should start from the word GetStyleWord gave it; for the
    // right-to-left bit there is SetRightToLeft, which also updates the window and the columns.
    instance.style.AssignBits(style);
    return 1;
  });
}

// Right to left: the style word's bit, the window's reading order and every column object follow the flag.
std::int32_t SetRightToLeft(Self*, ::RPObject object, std::int32_t flag, intptr_t) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    constexpr std::uint32_t kStyleBit = 0x800u;
    constexpr std::uintptr_t kReading = 0x7000u;      // right-aligned, right-to-left reading, scroll bar left
    constexpr std::uintptr_t kLayoutRtl = 0x400000u;  // the mirrored layout of the tree styles
    // Only the low byte of the flag counts: 1 and 0xFF switch on, while 0x100 switches off because
    // its low byte is 0.
    const bool on = (flag & 0xFF) != 0;
    const bool tree = instance.presentationStyle == PresentationStyle::Tree ||
                      instance.presentationStyle == PresentationStyle::GridTree;
    std::uint32_t style = instance.style.Bits();
    style = on ? style | kStyleBit : style & ~kStyleBit;
    // The window has to be brought into line separately, since its extended style was fixed when
    // it was created. Without a window only the style word and the columns change, and
    // GetWindowCreateInfo derives the extended bits from the record's style when a window is made.
    if (instance.window) {
      auto ex = static_cast<std::uintptr_t>(platform::GetWindowLongPtr(instance.window, platform::GWL_EXSTYLE));
      if (on) {
        ex = tree ? (ex & ~kReading) | kLayoutRtl : ex | kReading;
      } else {
        // Switching off clears only the bits that belong to this presentation style: the mirrored
        // layout for the trees, the three reading bits for the rest. The bits of the other group
        // are left as they are.
        ex &= tree ? ~kLayoutRtl : ~kReading;
      }
      platform::SetWindowLongPtr(instance.window, platform::GWL_EXSTYLE, static_cast<std::intptr_t>(ex));
      ::rpStyleChange(WindowHandle(instance), style);
    }
    instance.style.AssignBits(style);
    if (instance.presentation != nullptr) {
      // The search is used as a plain walk. The predicate returns false each time, so no object
      // ends it early and each column on the way gets the flag. Returning true for a column would
      // leave the later ones unchanged.
      rpFindObjectIf(instance, [&](RPInstance&, RPObjectRecord& record) {
        if (record.kind == ObjectKind::Column) record.flags.Set(ObjectFlag::RightToLeft, on);
        return false;
      });
    }
    return 1;
  });
}

// Each column object whose editor record holds a live editor window, in the walk of the objects.
template <class Visit>
void ForEachEditChild(RPInstance& instance, Visit&& visit) {
  // CountEditChildWindows, ListEditChildWindows and ListEditChildObjects all run this walk. As
  // long as nothing changes between the calls, the count fits both lists, and entry i of the
  // windows belongs to entry i of the names. A filter added to just one of them would break that.
  if (instance.presentation == nullptr) return;
  rpFindObjectIf(instance, [&](RPInstance&, RPObjectRecord& record) {
    if (record.kind != ObjectKind::Column || record.part == nullptr) return false;
    const std::int16_t index = static_cast<const RPColumnPart&>(*record.part).editRecord;
    // A column without an editor has no valid record number, so negative and too large numbers are
    // both passed over. The record may also outlive its window, which is why the editor is tested
    // with IsWindow before it is visited.
    if (index < 0 || static_cast<std::size_t>(index) >= instance.editRecords.size()) return false;
    const platform::Hwnd editor = instance.editRecords[static_cast<std::size_t>(index)].editor;
    if (editor && platform::IsWindow(editor)) visit(record, editor);
    return false;
  });
}

std::int32_t CountEditChildWindows(Self*, ::RPObject object, std::int16_t* count) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    std::int16_t found = 0;
    ForEachEditChild(instance, [&](RPObjectRecord&, platform::Hwnd) { ++found; });
    Put(count, found);
    return 1;
  });
}

// The host's array comes without a size. The host has to ask CountEditChildWindows first and
// provide room for that many handles; entries are written from the front without a gap and no end
// mark follows.
std::int32_t ListEditChildWindows(Self*, ::RPObject object, RPHwnd* windows) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    std::size_t i = 0;
    if (windows != nullptr) {
      ForEachEditChild(instance, [&](RPObjectRecord&, platform::Hwnd editor) {
        windows[i++] = static_cast<RPHwnd>(editor.ToParam());
      });
    }
    return 1;
  });
}

std::int32_t ListEditChildObjects(Self*, ::RPObject object, const RPChar** names) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    std::size_t i = 0;
    if (names != nullptr) {
      ForEachEditChild(instance, [&](RPObjectRecord& record, platform::Hwnd) {
        // The host gets the address of the name inside the object's record, not a copy. It must
        // not free it, and the pointer holds only as long as that record and its name stay
        // unchanged.
        names[i++] = reinterpret_cast<const RPChar*>(record.name.c_str());
      });
    }
    return 1;
  });
}

std::int32_t HasGraph(Self*, ::RPObject object, const RPChar* name, std::int32_t* flag, std::int32_t* out) {
  const std::int32_t handled = Presented(object, [&](RPInstance& instance) -> std::int32_t {
    // The name is put into lower case before the lookup, so the host may write it in any case.
    // GraphClickedObject, BandHeightForRow and AcquireNestedChild treat their names in the same
    // way.
    RPObjectRecord* record = instance.presentation->LookupRecord(runtime::shLowerText(HostText(name)));
    if (record == nullptr || record->kind != ObjectKind::Graph) {
      // A missing object and an object of another kind are reported alike by -5 in *out, and *flag
      // is left alone. The host must read *out first: *flag has a meaning only when *out is 0.
      Put(out, -5);
      return 1;
    }
    Put(flag, record->KindPart<RPGraphPart>().graph.Empty() ? 0 : 1);
    Put(out, 0);
    return 1;
  });
  if (handled == 0) Put(out, kNoObject);
  return handled;
}

std::int32_t HasGraphObject(Self*, ::RPObject object) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    bool found = false;
    rpForEachBandRecord(instance, [&](RPBandRecord& band) {
      // The loop covers every entry of each band it is given and skips empty places in the list.
      // The finding is the return value itself, so 0 stands for "no graph" as well as for a handle
      // that does not resolve.
      for (const auto& record : band.objects) found = found || (record && record->kind == ObjectKind::Graph);
    });
    return found ? 1 : 0;
  });
}

std::int32_t HasTransactionRecord(Self*, ::RPObject object, std::int32_t* out) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    const RPTableRecord* table = instance.table.get();
    // Either transaction is enough, the one set by the host or the one active now. An object
    // without a table has neither and reports 0.
    Put(out, table != nullptr && (table->hostTransaction != nullptr || table->activeTransaction != nullptr) ? 1 : 0);
    return 1;
  });
}

// Whether the digits after the decimal points of two texts are the same: a text that holds the decimal exactly.
bool SameFraction(std::u16string_view input, std::u16string_view written) {
  const std::size_t a = input.find(u'.');
  const std::size_t b = written.find(u'.');
  // A text without a decimal point has no fraction to compare and counts as the same. "15" against
  // "15.0" is therefore true.
  if (a == std::u16string_view::npos || b == std::u16string_view::npos) return true;
  const auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
  std::size_t i = a + 1, j = b + 1;
  while (true) {
    const bool moreInput = i < input.size() && isDigit(input[i]);
    const bool moreWritten = j < written.size() && isDigit(written[j]);
    if (!moreInput && !moreWritten) return true;
    // The first test also protects the second: the digits are compared only when both texts still
    // have one. "1.50" against "1.5" matches at the 5 and then fails here, because just one side
    // has a digit left.
    if (moreInput != moreWritten || input[i] != written[j]) return false;
    ++i;
    ++j;
  }
}

std::int32_t DecimalFromText(Self*, const RPChar* text, RPDecimal* decimal, std::int32_t* flag) {
  if (text == nullptr || decimal == nullptr) return 0;
  const std::u16string_view input = HostText(text);
  runtime::Decimal value{};
  // A text that is no decimal gives flag 0 with *decimal untouched, and the slot still returns 1.
  // A returned 0 means that an argument was missing.
  if (runtime::shDecFromText(value, input) != 0) {
    Put(flag, 0);
    return 1;
  }
  *decimal = ToHost(value);
  // The flag starts as exact and is withdrawn below when the check fails. By then *decimal holds
  // the value already, so flag 0 can also mean that a value was stored whose written form has
  // another fraction.
  Put(flag, 1);
  const std::u16string written = runtime::shDecToText(value);
  // The value is turned back into text and compared with the input. Equal texts, with case folded,
  // settle it at once; texts that differ elsewhere, such as before the decimal point, are judged
  // by their fraction digits alone.
  if (runtime::shFoldText(written) == runtime::shFoldText(input)) return 1;
  if (!SameFraction(input, written)) Put(flag, 0);
  return 1;
}

std::int32_t DecimalToText(Self*, const RPDecimal* decimal, RPChar* text, std::int32_t* flag) {
  if (decimal == nullptr || text == nullptr) return 0;
  // No buffer size is passed in, so the host's buffer must hold RP_CALLIN_TEXT_UNITS units. The
  // same convention applies to the error text of Compile.
  CopyMessage(runtime::shDecToText(FromHost(*decimal)), text, RP_CALLIN_TEXT_UNITS);
  Put(flag, 1);
  return 1;
}

std::int32_t GetSourceKindByte(Self*, ::RPObject object, std::int32_t* out) {
  const std::int32_t handled = Raw(object, [&](RPInstance& instance) -> std::int32_t {
    // The number of the table's source kind goes out as it is stored, and 0 means that there is no
    // table. GetSourceKind further down narrows the same value to the range from 1 to 5.
    Put(out, instance.table != nullptr ? static_cast<std::int32_t>(instance.table->sourceKind) : 0);
    return 1;
  });
  if (handled == 0) Put(out, kNoObject);
  return handled;
}

std::int32_t GetColumnCount(Self*, ::RPObject object, std::int16_t* count, std::int32_t* out) {
  const std::int32_t handled = Raw(object, [&](RPInstance& instance) -> std::int32_t {
    // An object without a table has 0 columns and is no error: *out is 0. A handle that does not
    // resolve puts kNoObject into *out instead and leaves *count alone.
    Put(count, instance.table != nullptr ? rpTableColumnCount(instance) : 0);
    Put(out, 0);
    return 1;
  });
  if (handled == 0) Put(out, kNoObject);
  return handled;
}

std::int32_t GetColumnName(Self*, ::RPObject object, std::int16_t column, const RPChar** out, intptr_t) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    // Columns count from 1 and entry 0 of the list is not a column, so a list of 4 entries holds
    // columns 1 to 3. Any other number leaves *out untouched while the slot still answers 1. The
    // name is lent from the table: the host must not free it or keep it past a change of the
    // columns.
    if (instance.table != nullptr && column >= 1 && column < static_cast<int>(instance.table->columns.size())) {
      Put(out, reinterpret_cast<const RPChar*>(instance.table->columns[column].name.c_str()));
    }
    return 1;
  });
}

std::int32_t SaveDataToImage(Self*, ::RPObject object, void** image, std::int32_t* length, std::int32_t* out) {
  // Both results are needed, since an image without its length is of no use. The test comes first
  // because the lambda clears both through these pointers before anything can fail.
  if (image == nullptr || length == nullptr) {
    Put(out, -5);
    return 0;
  }
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    *image = nullptr;
    *length = 0;
    // The rows are written into a storage without a file name and then read out as one run of
    // bytes. The storage serves this call only and is released at the end, whether or not the save
    // succeeded.
    RPStorageHandle storage = ::rpCreateStorage(nullptr, 0);
    if (storage == nullptr) {
      Put(out, -8);
      return 0;
    }
    const std::int16_t saved = ::rpSaveDataStorage(storage, WindowHandle(instance));
    Put(out, saved);
    if (saved == 0) {
      // The first call, without a buffer, asks for the size, and the second one fills the buffer.
      // The size comes in 64 bits but *length has 32, hence the upper limit. The bytes are then
      // copied into a block of the instance, which the host frees through FreeMemory with the same
      // object.
      const std::int64_t size = ::rpStorageImage(storage, nullptr, 0);
      if (size > 0 && size < INT32_MAX) {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
        ::rpStorageImage(storage, bytes.data(), size);
        *image = KeepHostBlock(instance, bytes.data(), bytes.size());
        *length = static_cast<std::int32_t>(size);
      }
    }
    ::rpReleaseStorage(storage);
    return 1;
  });
}

std::int32_t LoadDataFromImage(Self*, ::RPObject object, const void* image, std::int32_t length, std::int32_t* out) {
  if (image == nullptr || length <= 0) {
    Put(out, -1);
    return 0;
  }
  // A dead handle gives 0 without a word in *out, while missing or unreadable images put -1 there.
  // The check stands before the storage is opened, so there is nothing to release on this path.
  if (SlotInstance(object, false) == nullptr) return 0;
  RPStorageHandle storage = ::rpOpenStorageImage(image, length);
  // Bytes that cannot be opened as a storage end here. From the next step on the storage is open
  // and has to be released after the load, whatever the load answers.
  if (storage == nullptr) {
    Put(out, -1);
    return 0;
  }
  // The image of slot 89 holds the Primary rows without their states, so they load as retrieved rows.
  Put(out, ::rpLoadDataStorage(storage, object, 0));
  ::rpReleaseStorage(storage);
  return 1;
}

std::intptr_t lastShared1023 = 0;

std::int32_t SharedCall1023(Self*, intptr_t value) {
  lastShared1023 = value;
  return 1;
}

// The control paints itself into the host's context as laid out for the rectangle's size; the size it had, and the
// host's paint event, come back afterwards.
std::int32_t PaintIntoRect(Self*, ::RPObject object, void* dc, const std::int32_t* rect) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    constexpr std::uint32_t kPaintEvent = 0x800000u;
    // Each edge is cut to a signed 16-bit number: 70000 becomes 4464 and 0xFFFF becomes -1.
    // Without a rectangle all four edges are 0.
    const auto edge = [&](int i) { return rect != nullptr ? static_cast<std::int16_t>(rect[i] & 0xFFFF) : 0; };
    const platform::Rect area{edge(0), edge(1), edge(2), edge(3)};
    // The size is noted before rpPaintPrepareView lays the view out for the rectangle, because
    // that call replaces it. The same applies to the event bit: it is saved first, then cleared,
    // so that this painting does not reach the host as a paint event.
    const int width = instance.view.clientWidth;
    const int height = instance.view.clientHeight;
    const bool eventOn = (instance.events.firstMask & kPaintEvent) != 0;
    instance.events.firstMask &= ~kPaintEvent;
    platform::DeviceContext* target = rpResolveHostDc(static_cast<RPHdc>(dc));
    // Painting needs a window, a usable context and the presentation object. When one of them is
    // missing nothing is drawn, but the steps below still put the event bit back, and the slot
    // answers 1.
    if (instance.window && target != nullptr && instance.presentation != nullptr) {
      rpPaintPrepareView(instance, area.Width(), area.Height());
      rpPaintInto(instance, *target, area, std::nullopt, true);
    }
    // The bit returns only if it was set before, so a host that had not asked for paint events
    // does not start to get them.
    if (eventOn) instance.events.firstMask |= kPaintEvent;
    // The view is laid out again for the size it had, or the control would go on working with the
    // layout of the rectangle. The graphs are dropped after that, once the old size is back in
    // force.
    if (instance.presentation != nullptr && instance.window) rpPaintPrepareView(instance, width, height);
    rpDestroyGraphs(instance);
    return 1;
  });
}

std::int32_t DestroyGraphAnchors(Self*, ::RPObject object) {
  return Presented(object, [&](RPInstance& instance) -> std::int32_t {
    rpDestroyGraphAnchors(instance);
    return 1;
  });
}

// Words of the HTML generator's run-time record: 21 the graph-image callback, 3 the action row, 37 the node-id list,
// 38 the selected node's text.
template <class Work>
std::int32_t OnWebRuntime(::RPObject object, Work&& work) {
  // Raw is used although the presentation object is needed, so the check is made here. The helper
  // objects have to exist before the run-time record is asked for, and a record that is still
  // missing gives 0 like a dead handle.
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    if (instance.presentation == nullptr) return 0;
    instance.presentation->EnsureHelperObjects();
    RPHTMLGenRuntime* runtime = rpHTMLGenRuntime(instance);
    return runtime != nullptr ? work(instance, *runtime) : 0;
  });
}

std::int32_t SetHTMLGenRuntimeWord21(Self*, ::RPObject object, intptr_t value) {
  return OnWebRuntime(object, [&](RPInstance& instance, RPHTMLGenRuntime&) -> std::int32_t {
    return rpKeepGraphImageCallback(instance, reinterpret_cast<RPGraphImageFunc>(value), 0) ? 1 : 0;
  });
}

std::int32_t GetHTMLGenRuntimeWord3(Self*, ::RPObject object, intptr_t* out) {
  return OnWebRuntime(object, [&](RPInstance&, RPHTMLGenRuntime& runtime) -> std::int32_t {
    Put(out, runtime.actionRow);
    return 1;
  });
}

std::int32_t SetHTMLGenRuntimeWord3(Self*, ::RPObject object, intptr_t value) {
  return OnWebRuntime(object, [&](RPInstance&, RPHTMLGenRuntime& runtime) -> std::int32_t {
    // The host passes a pointer-sized number, but the row is kept in 32 bits, so only the low 32
    // bits survive. GetHTMLGenRuntimeWord3 returns this stored number.
    runtime.actionRow = static_cast<std::int32_t>(value);
    return 1;
  });
}

std::int32_t RemoveWebNodeId(Self*, ::RPObject object, std::int32_t value) {
  return OnWebRuntime(object, [&](RPInstance&, RPHTMLGenRuntime& runtime) -> std::int32_t {
    if (runtime.keptRowList) {
      auto& ids = *runtime.keptRowList;
      // One entry is removed for each call. An id that was added twice is still listed after the
      // first removal, and an id that is not listed, or a list that does not exist, is no error.
      if (const auto found = std::find(ids.begin(), ids.end(), value); found != ids.end()) ids.erase(found);
    }
    return 1;
  });
}

std::int32_t AddWebNodeId(Self*, ::RPObject object, std::int32_t value) {
  return OnWebRuntime(object, [&](RPInstance&, RPHTMLGenRuntime& runtime) -> std::int32_t {
    if (!runtime.keptRowList) runtime.keptRowList.emplace();
    auto& ids = *runtime.keptRowList;
    // The id goes before the first larger one, which keeps the list in ascending order as long as
    // this is the way ids get in. Adding 7 to 2, 5, 9 gives 2, 5, 7, 9; adding 5 gives 2, 5, 5, 9,
    // so duplicates are kept.
    ids.insert(std::find_if(ids.begin(), ids.end(), [&](std::int32_t id) { return id > value; }), value);
    return 1;
  });
}

std::int32_t SetWebNodeText(Self*, ::RPObject object, const RPChar* text) {
  return OnWebRuntime(object, [&](RPInstance&, RPHTMLGenRuntime& runtime) -> std::int32_t {
    const std::u16string_view given = HostText(text);
    // An empty text removes the stored one, so through this slot an existing text is not empty.
    // SetPresentationText differs here: it stores an empty text.
    if (given.empty()) {
      runtime.keptBlock.reset();
    } else {
      runtime.keptBlock = std::u16string(given);
    }
    return 1;
  });
}

// While set, graphs show the graph engine's sample data in place of the rows' values.
std::int32_t SetGraphSampleData(Self*, ::RPObject object, std::int32_t flag) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    instance.state.Set(State::GraphSampleData, flag != 0);
    return 1;
  });
}

// The client script support file: the first byte's bits 0 to 3 choose the common, date and time, number and string
// functions, the second byte's bits 0 and 1 client events and client scripting; the newer script form always.
std::int32_t GenJSFile(Self*, const RPChar* file, std::uint8_t first, std::uint8_t second, std::int32_t* out) {
  if (file == nullptr) {
    Put(out, -1);
    return 0;
  }
  // The options are taken bit by bit: first = 5 (binary 0101) asks for the common and the number
  // functions and leaves out dates and strings. Bits above the ones read here are ignored.
  const RPGenJSOptions options{.common = first & 1,
                               .dateTime = (first >> 1) & 1,
                               .number = (first >> 2) & 1,
                               .string = (first >> 3) & 1,
                               .clientEvents = second & 1,
                               .clientScriptable = (second >> 1) & 1,
                               .javaScript40 = 1};
  const std::int32_t result = ::rpGenJSFile(file, &options);
  constexpr auto kNotCreated = static_cast<std::int32_t>(0x80000000u);
  // Any result of 0 or more is success. Of the negative ones, 0x80000000 is singled out as -2, for
  // a file that was not created, and the rest become -3. The slot returns 1 in all of these cases,
  // so the host has to read *out.
  Put(out, result >= 0 ? 0 : result == kNotCreated ? -2 : -3);
  return 1;
}

// The control's expression dialog, shown also while the object keeps its prompts back: a owns it (0: the control's
// top-level parent), b captions it (null: the default caption), d names the address of the text to edit (its text
// may be null) and c allows an empty expression. The edited text replaces *d as a new text the host frees with
// rpStgFree. 0 when the user chose an expression, -9 otherwise or without a control.
std::int32_t ModifyExpressionDialog(Self*, ::RPObject object, intptr_t a, intptr_t b, intptr_t c, intptr_t d,
                                    std::int32_t* out) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    std::int16_t answer = 0;
    if (instance.control != nullptr) {
      // The dialog may have to show messages of its own, so the flag that holds them back is
      // switched off. The guard puts the old state back at the end of this block, on each way out
      // of it.
      const ScopedFlag prompts(instance.state2, State2::NoMessageBoxes, false);
      auto** edited = reinterpret_cast<RPChar**>(d);
      const auto* caption = reinterpret_cast<const RPChar*>(b);
      std::optional<std::u16string> text;
      // The optional tells the dialog whether there was a text at all: a null d or a null text
      // leaves it without a value, while an empty text counts as a text.
      if (edited != nullptr && *edited != nullptr) text.emplace(HostText(*edited));
      answer = instance.control->ModifyExpressionDialog(
          WindowOf(static_cast<RPHwnd>(a)),
          caption != nullptr ? std::optional<std::u16string_view>(HostText(caption)) : std::nullopt, text, c != 0);
      // *d changes only after the user has agreed, so a cancelled dialog leaves the host's pointer
      // as it was. The old text is not freed here; a host that owns it must keep its address
      // elsewhere before the call. An accepted expression without a value is handed out as an
      // empty text.
      if (answer > 0 && edited != nullptr) *edited = reinterpret_cast<RPChar*>(HandOutText(text.value_or(u"")));
    }
    Put(out, answer > 0 ? 0 : -9);
    return 1;
  });
}

// The criteria a criteria form holds become the first object's remembered criteria.
std::int32_t TakeCriteriaFormData(Self*, ::RPObject object, ::RPObject second) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    // The form is a second instance, entered in its own right for as long as its grid is read. It
    // need not have a presentation object, as the false shows. If it does not resolve, the slot
    // gives 0 and the first object keeps the criteria it remembered.
    InstanceEntry form(SlotInstance(second, false));
    if (form.Instance() == nullptr) return 0;
    instance.rememberedCriteria = rpCriteriaGridText(*form.Instance());
    return 1;
  });
}

std::int32_t BuildCriteriaFormSyntax(Self*, ::RPObject object, intptr_t, const RPChar* source, RPChar** out) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    // The statement comes from the host if it gave one, then from the object's table, and is empty
    // when neither exists. An empty text from the host is used as given and does not fall back to
    // the table.
    const std::u16string statement = source != nullptr ? std::u16string(HostText(source))
                                     : instance.table  ? instance.table->retrieveStatement
                                                       : std::u16string();
    const std::optional<std::u16string> syntax = rpGridSyntaxFromColumns(instance, &statement, nullptr);
    // When no syntax can be built *out becomes null, yet the slot answers 1. The text belongs to
    // the host, like the others made by HandOutText, and is created only if there is a place for
    // its address.
    if (out != nullptr) *out = syntax ? reinterpret_cast<RPChar*>(HandOutText(*syntax)) : nullptr;
    return 1;
  });
}

std::int32_t CriteriaFormSetup(Self*, ::RPObject object, ::RPObject second) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    // Here the form is resolved with its presentation object, unlike in TakeCriteriaFormData, and
    // the first object is tested for its own because Raw does not ask for it. Both are needed
    // before the form can be set up.
    InstanceEntry form(SlotInstance(second));
    if (form.Instance() == nullptr || instance.presentation == nullptr) return 0;
    return rpCriteriaFormSetup(instance, *form.Instance(), false, u"dd_indicator") ? 1 : 0;
  });
}

// The criterion typed for a criteria cell: its check into *out.
template <bool kRaw>
std::int32_t SetCriterion(Self*, ::RPObject object, intptr_t row, std::int32_t column, const RPChar* text,
                          std::int32_t* out) {
  // The same constant decides two things that have to agree: which call stores the criterion, and,
  // as the last argument, whether an object without a presentation is let in. The check's result
  // goes to *out, and the slot answers 1 even for a criterion that was rejected.
  return Enter(
      object, 0,
      [&](RPInstance& instance) -> std::int32_t {
        const std::u16string_view criterion = HostText(text);
        const std::int32_t at = static_cast<std::int32_t>(row);
        Put(out, kRaw || instance.presentation == nullptr
                     ? rpQuerySetCriterion(instance, criterion, column, at)
                     : instance.presentation->AddQueryCriterion(column, at, criterion));
        return 1;
      },
      !kRaw);
}

// A band's height for a row in the object's units: its declared height, or what it grows to for the row when it
// sizes itself.
std::int32_t BandHeightOf(RPInstance& instance, RPBandRecord* band, std::int32_t row) {
  if (band == nullptr) return 0;
  const std::int32_t measured = rpMeasureBand(instance, *band, row);
  // A band that did not grow returns its declared height directly, because a trip through pixels
  // can lose a fraction. If 3 units made a pixel, a height of 100 would be 33 pixels and come back
  // as 99. Only a height that really differs in pixels is converted.
  return measured == rpUnitsToPixelsY(instance, band->height) ? band->height : rpPixelsToUnitsY(instance, measured);
}

// "header", "footer", "summary", "detail", or "header." / "trailer." and a group number from 1.
std::int32_t BandHeightForRow(Self*, ::RPObject object, const RPChar* band, std::int32_t row, std::int32_t* out) {
  return Presented(object, [&](RPInstance& instance) -> std::int32_t {
    // The 0 is stored first, because unknown names and bad group numbers leave early with 1 below.
    // For the host they look like a band without height.
    Put(out, 0);
    const std::u16string name = runtime::shLowerText(HostText(band));
    // Rows count from 1 for the host and from 0 inside. Row 5 becomes 4; row 0 and negative
    // numbers are treated as the first row.
    const std::int32_t at = std::max(row - 1, 0);
    std::int32_t height = 0;
    if (name == u"header") {
      // Only the first header is measured, even when the object has several. A missing band is
      // passed on as null, and BandHeightOf answers 0 for it.
      height = BandHeightOf(instance, instance.headers.empty() ? nullptr : instance.headers.front().get(), at);
    } else if (name == u"footer") {
      height = BandHeightOf(instance, instance.footer.get(), at);
    } else if (name == u"summary") {
      height = BandHeightOf(instance, instance.summary.get(), at);
    } else if (name == u"detail") {
      height = rpPixelsToUnitsY(instance, rpDetailRowHeight(instance, at));
    } else {
      const bool header = name.starts_with(u"header.");
      if (!header && !name.starts_with(u"trailer.")) return 1;
      // The prefix is 7 units long for "header." and 8 for "trailer.", so "header.2" and
      // "trailer.2" both leave "2". The names without a number were dealt with above.
      const std::u16string_view number = std::u16string_view(name).substr(header ? 7 : 8);
      std::size_t level = 0;
      for (const char16_t c : number) {
        // The number is checked before the next digit is added, so a long row of digits cannot
        // overflow. With 3 groups, "header.999" reaches 9 and stops at the next digit. "header.12"
        // becomes 12 and is sorted out by the range test after the loop.
        if (c < u'0' || c > u'9' || level > instance.groups.size()) return 1;
        level = level * 10 + static_cast<std::size_t>(c - u'0');
      }
      // "header." with nothing behind it and group 0 end here as well. After this test level - 1
      // is a valid position in the list of groups.
      if (number.empty() || level < 1 || level > instance.groups.size()) return 1;
      RPGroupRecord& group = *instance.groups[level - 1];
      height = BandHeightOf(instance, header ? group.header.get() : group.trailer.get(), at);
    }
    Put(out, height);
    return 1;
  });
}

std::int32_t GetRowHeightAutoSize(Self*, ::RPObject object, std::int32_t row, std::int32_t* out) {
  return Presented(object, [&](RPInstance& instance) -> std::int32_t {
    const std::int32_t declared = instance.detail != nullptr ? instance.detail->height : 0;
    // A row below 1 asks for no particular row and gets the declared height of the detail band, or
    // 0 without one. From 1 on the height is measured for that row, with the number lowered by one
    // for the engine.
    Put(out, row < 1 ? declared : rpPixelsToUnitsY(instance, rpDetailRowHeight(instance, row - 1)));
    return 1;
  });
}

// The Deleted (1) or Filter (2) buffer grows to `count` rows, each new one empty and marked new and changed.
std::int32_t ExtendRowBuffer(Self*, ::RPObject object, std::int32_t buffer, std::int32_t count) {
  // A count of 0 is done before the handle is looked at, so it gives 1 even for an object that
  // does not resolve.
  if (count == 0) return 1;
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    RPTableRecord* table = instance.table.get();
    if (table == nullptr || (buffer != 1 && buffer != 2)) return 1;
    RPDataBuffer* rows = buffer == 1 ? static_cast<RPDataBuffer*>(table->deleted.get())
                                     : static_cast<RPDataBuffer*>(table->filter.get());
    // The buffer can only grow here. A count at or below the present number of rows, negative ones
    // included, changes nothing. After this test count is positive, so the casts to unsigned below
    // are in order.
    if (rows == nullptr || count <= rows->RowCount()) return 1;
    if (static_cast<std::uint32_t>(count) >= rows->Capacity()) {
      // Room is added in steps of at least 101 rows, so that a host growing the buffer bit by bit
      // does not cause an allocation each time. With a capacity of 100, a count of 150 adds 101
      // rows and a count of 400 adds 301.
      rows->GrowBy(std::max<std::uint32_t>(static_cast<std::uint32_t>(count) - rows->Capacity(), 100) + 1);
    }
    for (std::int32_t r = rows->RowCount(); r < count; ++r) {
      RPRowRecord* row = rows->CreateRow(r);
      // The row count moves up after each finished row and not once at the end. If a row cannot be
      // created, the loop stops and the count still covers exactly the rows that exist; the slot
      // answers 1 all the same.
      if (row == nullptr) break;
      row->header.status.Set(RowStatus::New);
      row->header.status.Set(RowStatus::Modified);
      rows->SetRowCount(r + 1);
      table->flags.Set(TableFlag::RowStatesChanged);
    }
    return 1;
  });
}

// Retrieval argument values from one text per argument of the table (a null text: a null value), kept by the
// instance for the host, which hands them to a retrieve (RPM_RETRIEVE) and frees them through slot 107. The values
// go to *out, 0 when a text does not convert.
std::int32_t ConvertArgumentTexts(Self*, ::RPObject object, const RPChar* const* texts, std::int32_t count,
                                  intptr_t* out) {
  // The host must pass count readable pointers, since each one is looked at. The return value 0 is
  // for bad arguments or a dead handle; a missing table or a text that does not convert returns 1
  // with *out at 0.
  if (texts == nullptr || count < 1) return 0;
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    Put(out, 0);
    if (instance.table == nullptr) return 1;
    std::vector<std::optional<std::u16string>> given;
    for (std::int32_t i = 0; i < count; ++i) {
      given.push_back(texts[i] != nullptr ? std::optional<std::u16string>(HostText(texts[i])) : std::nullopt);
    }
    // The object's own decimal separator is used, so a number has to be written the way this
    // object reads numbers.
    std::optional<RPRetrieveArgValues> values = rpArgsConvertTexts(*instance.table, given, instance.decimalSeparator);
    if (!values) return 1;
    std::unique_ptr<RPRetrieveArgValues, RPHandedArgValuesDelete> kept(new RPRetrieveArgValues(std::move(*values)));
    // The address is taken before the pointer is moved into the map, since kept is empty after
    // that. It is both the key of the entry and the value the host receives, which is how
    // FreeRetrieveArgs finds the entry again.
    const void* address = kept.get();
    rpHostCallIn(instance).argumentValues.emplace(address, std::move(kept));
    Put(out, reinterpret_cast<intptr_t>(address));
    return 1;
  });
}

std::int32_t FreeRetrieveArgs(Self*, ::RPObject object, void* values) {
  if (values == nullptr) return 1;
  Raw(object, [&](RPInstance& instance) -> std::int32_t {
    // The map is searched by address, so a pointer that is not listed, for instance one freed
    // before, removes nothing. The values are never reached through the host's pointer itself.
    if (RPHostCallIn* callIn = rpFindHostCallIn(instance)) callIn->argumentValues.erase(values);
    return 1;
  });
  return 1;
}

// The part of the named graph under a point of its own: type, series and data index; -14 in the part when the
// object holds no graph of that name (or none built yet).
std::int32_t GraphClickedObject(Self*, ::RPObject object, const RPChar* name, std::int32_t x, std::int32_t y,
                                std::int32_t* series, std::int32_t* item, std::int32_t* part) {
  return Presented(object, [&](RPInstance& instance) -> std::int32_t {
    RPObjectRecord* record = instance.presentation->LookupRecord(runtime::shLowerText(HostText(name)));
    const std::uintptr_t graph =
        record != nullptr && record->kind == ObjectKind::Graph ? record->KindPart<RPGraphPart>().graph.Handle() : 0;
    if (graph == 0) {
      // series and item are not written in this case, so the host must look at part before it uses
      // them.
      Put(part, -14);
      return 1;
    }
    std::int32_t type = 0, number = 0, index = 0;
    ::BGR_GetClickedObject(reinterpret_cast<BGRGraphHandle>(graph), BGRPoint{x, y}, &type, &number, &index);
    Put(part, type);
    Put(series, number);
    Put(item, index);
    return 1;
  });
}

std::int32_t SetWebGenOption(Self*, ::RPObject object, std::int32_t value) {
  return Presented(object, [&](RPInstance& instance) -> std::int32_t {
    instance.presentation->webHost.webGenOption = value;
    return 1;
  });
}

std::int32_t GetShareMaster(Self*, ::RPObject object, ::RPObject* out) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    // The share master is looked up through the table, and both an object without a table and a
    // table without a master give null. HasNoShareMaster answers 1 for the same two cases.
    RPInstance* master = instance.table != nullptr ? instance.table->shareMaster : nullptr;
    Put(out, master != nullptr ? reinterpret_cast<::RPObject>(HandleOfInstance(master)) : nullptr);
    return 1;
  });
}

std::int32_t HasNoShareMaster(Self*, ::RPObject object, std::int32_t* out) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    Put(out, instance.table == nullptr || instance.table->shareMaster == nullptr ? 1 : 0);
    return 1;
  });
}

std::int32_t SetPresentationHostWord(Self*, ::RPObject object, intptr_t value) {
  return Presented(object, [&](RPInstance& instance) -> std::int32_t {
    rpHostCallIn(instance).hostWord = value;
    return 1;
  });
}

std::int32_t SetResourceCallback(Self*, ::RPObject object, RPResourceCallback callback) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    rpHostCallIn(instance).resource = reinterpret_cast<RPHostResourceFunc>(callback);
    if (RPRecordpane* presentation = instance.presentation.get(); presentation != nullptr) {
      // The web pages ask the same callback for the names of their pictures.
      presentation->webHost.resource = nullptr;
      if (callback != nullptr) {
        // The function captures the instance by reference, which is sound because it is stored in
        // the presentation object that the instance itself holds. The host's callback is not
        // captured: the call goes through rpLoadResourceThroughHost with the instance.
        presentation->webHost.resource = [&instance](std::u16string_view name, std::u16string& resolved) {
          return rpLoadResourceThroughHost(instance, name, resolved);
        };
      }
    }
    return 1;
  });
}

std::int32_t SetHostCallback(Self*, ::RPObject object, RPHostServiceCallback callback) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    rpHostCallIn(instance).service = reinterpret_cast<std::intptr_t>(callback);
    return 1;
  });
}

std::int32_t SetHostCallbackIfAttached(Self* self, ::RPObject object, RPHostServiceCallback callback) {
  // This is the stricter form of SetHostCallback, which takes an object without a presentation as
  // well. Here such an object is turned away with 0 before anything is stored.
  if (SlotInstance(object) == nullptr) return 0;
  return SetHostCallback(self, object, callback);
}

// The function templates of a range; negative ranges count as 0.
std::vector<std::u16string> FunctionTemplates(std::int16_t range) {
  // The list has room for RP_INFO_FUNCTION_COUNT entries, and the loop below stops at that limit
  // even if a larger count is reported. The engine allocates each text, so it is copied first and
  // then freed in the same turn.
  std::vector<RPChar*> list(RP_INFO_FUNCTION_COUNT, nullptr);
  std::int32_t count = 0;
  ::rpInfoFunctions(nullptr, 0, static_cast<std::int16_t>(std::max<std::int16_t>(range, 0)), &count, list.data());
  std::vector<std::u16string> texts;
  for (std::int32_t i = 0; i < count && i < RP_INFO_FUNCTION_COUNT; ++i) {
    texts.emplace_back(HostText(list[i]));
    ::rpStgFree(list[i]);
  }
  return texts;
}

std::int32_t InfoFunctionsLength(Self*, std::int16_t range, std::int32_t* length) {
  const std::vector<std::u16string> texts = FunctionTemplates(range);
  std::size_t total = 0;
  for (const std::u16string& text : texts) total += text.size();
  // The tabs between the entries are counted but the terminator is not. Three entries of 4, 5 and
  // 6 units give 15 + 2 = 17, so InfoFunctionsText needs a capacity of 18 to return them all.
  if (!texts.empty()) total += texts.size() - 1;
  Put(length, static_cast<std::int32_t>(total));
  return 1;
}

std::int32_t InfoFunctionsText(Self*, std::int16_t range, RPChar* text, std::int32_t capacity) {
  if (text == nullptr || capacity < 1) return 0;
  std::u16string joined;
  for (const std::u16string& entry : FunctionTemplates(range)) {
    const std::size_t needed = entry.size() + (joined.empty() ? 0 : 1);
    // An entry goes in whole or not at all, with its tab and the final terminator counted. For
    // entries of 4, 5 and 6 units a capacity of 17 stops before the third one, as 10 + 7 + 1 is
    // 18, and the host gets the first two.
    if (joined.size() + needed + 1 > static_cast<std::size_t>(capacity)) break;
    if (!joined.empty()) joined += u'\t';
    joined += entry;
  }
  CopyMessage(joined, text, static_cast<std::size_t>(capacity));
  return 1;
}

std::int32_t ParseExpression(Self*, ::RPObject object, const RPChar* expression, std::int32_t kind, std::int32_t* flag,
                             RPChar* message, std::int32_t capacity) {
  if (expression == nullptr || flag == nullptr) return 0;
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    static constexpr std::array<std::int16_t, 11> kRequests{34, 36, 35, 299, 37, 38, 43, 6, 5, 182, 42};
    // kind is a position in the list above: 0 asks for request 34, 3 for request 299 and 10 for
    // request 42. Negative numbers and those from 11 on all use 175, so an unknown kind is still
    // compiled and not refused.
    const std::int16_t request = kind >= 0 && kind < static_cast<std::int32_t>(kRequests.size())
                                     ? kRequests[static_cast<std::size_t>(kind)]
                                     : std::int16_t{175};
    // A crosstab that shows its result names the columns of its source in its expressions: they are checked over
    // those columns.
    const RPTableRecord* source =
        instance.presentationStyle == PresentationStyle::Crosstab && instance.crosstabSourceData != nullptr
            ? instance.crosstabSourceData->sourceTable.get()
            : nullptr;
    // This has to be declared outside the choice below, because context is a reference and may
    // refer to it until the expression has been compiled.
    RPExprContext sourceContext;
    if (source != nullptr) rpFillCrosstabSourceContext(sourceContext, instance, *source);
    RPExprContext& context = source != nullptr                 ? sourceContext
                             : instance.exprContext != nullptr ? *instance.exprContext
                                                               : rpBuildExprContext(instance);
    // The text is placed in the context that was chosen. When that is the instance's stored
    // context, the text stays there after the call; the crosstab case works on the local one and
    // leaves the stored context alone.
    context.currentText = std::u16string(HostText(expression));
    RPExprError error;
    const AttrRef compiled = rpCompileExpression(context, request, kind == 36 || kind == 38, &error);
    *flag = compiled ? 1 : 0;
    // A buffer of no room gets nothing: not even the terminator goes before it.
    if (!compiled && message != nullptr && capacity >= 1) {
      // The message is written only after a failed compile, so after a success the host's buffer
      // keeps what it held. The verdict is in *flag, and the slot returns 1 either way.
      CopyMessage(error.text, message, static_cast<std::size_t>(capacity));
    }
    return 1;
  });
}

// Whether a band holds no object.
bool Empty(const std::unique_ptr<RPBandRecord>& band) {
  // A band that does not exist counts as empty too, so IsEmptyLayout can pass detail, header and
  // trailer without testing them first.
  return band == nullptr || band->objects.empty();
}

std::int32_t IsEmptyLayout(Self*, ::RPObject object, std::int32_t* out) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    // Without groups the detail band alone decides.
    bool empty = Empty(instance.detail);
    if (empty && !instance.groups.empty()) {
      const RPGroupRecord& first = *instance.groups.front();
      // With exactly one group, its header and trailer must be empty as well as the detail band.
      // From two groups on the layout counts as not empty, whatever the bands hold.
      empty = Empty(first.header) && Empty(first.trailer) && instance.groups.size() == 1;
    }
    Put(out, empty ? 1 : 0);
    return 1;
  });
}

std::int32_t InfoVerifyFilter(Self*, ::RPObject object, const RPChar* filter, std::int32_t* flag, RPChar* message,
                              std::int32_t capacity) {
  if (filter == nullptr || flag == nullptr || SlotInstance(object) == nullptr) return 0;
  // The reason is collected in a local buffer of a size that suits the check, and then cut to what
  // the host has room for. The host may therefore pass a short buffer, or none, and still get the
  // verdict in *flag.
  std::array<RPChar, 258> reason{};
  const std::int32_t valid =
      ::rpInfoVerifyFilter(object, filter, reason.data(), static_cast<std::int32_t>(reason.size()));
  *flag = valid == 1 ? 1 : 0;
  // A buffer of no room gets nothing: not even the terminator goes before it.
  if (valid != 1 && message != nullptr && capacity >= 1) {
    CopyMessage(HostText(reason.data()), message, static_cast<std::size_t>(capacity));
  }
  return 1;
}

std::int32_t ReleaseNestedChild(Self*, intptr_t, ::RPObject child, std::int32_t) {
  Raw(child, [&](RPInstance& instance) -> std::int32_t {
    // The mark is set before the release, while the instance is certainly still at hand.
    // GetChildKind reports it as 2 until AcquireNestedChild clears it. The slot answers 1 even for
    // a child that no longer resolves.
    rpHostCallIn(instance).releasedChild = true;
    rpReleaseNestedChild(instance);
    return 1;
  });
  return 1;
}

// The host's web-service callback is kept with the object. The web-service retrieval calls the service through the
// table's connection alone and has no step that asks the host for a value, so nothing calls it.
std::int32_t SetWebServiceCallback(Self*, ::RPObject object, RPWebServiceCallback callback) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    rpHostCallIn(instance).webService = reinterpret_cast<std::intptr_t>(callback);
    return 1;
  });
}

std::int32_t CanUseQueryMode(Self*, ::RPObject object, std::int32_t* out) {
  return Raw(object, [&](RPInstance&) -> std::int32_t {
    Put(out, ::rpCanChangeQryMode(0, object));
    return 1;
  });
}

std::int32_t IsQueryMode(Self*, ::RPObject object, std::int32_t* out) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    Put(out, instance.state.Has(State::QueryMode) ? 1 : 0);
    return 1;
  });
}

// The answer is one more than the level of the last group in the list: a last level of 2 gives 3.
std::int32_t GetLastNodeId(Self*, ::RPObject object, std::int32_t* out) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    // Without groups there is no node: 0.
    Put(out, instance.groups.empty() ? 0 : instance.groups.back()->level + 1);
    return 1;
  });
}

std::int32_t SetEditPending(Self*, ::RPObject object, std::int32_t flag) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    // Only the exact value 1 sets the mark; any other number, 2 or -1 for example, clears it.
    instance.hasPendingEditText = flag == 1;
    return 1;
  });
}

std::int32_t IsEditPending(Self*, ::RPObject object, std::int32_t* out) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    Put(out, instance.hasPendingEditText ? 1 : 0);
    return 1;
  });
}

std::int32_t SetHostDataC(Self*, ::RPObject object, RPCriteriaCallback callback) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    rpHostCallIn(instance).criteria = reinterpret_cast<RPHostCriteriaFunc>(callback);
    return 1;
  });
}

// Fills the six table entries Reserved139 to Reserved144, so that a host calling one of them gets
// a 0 instead of jumping through an empty entry.
std::int32_t Reserved(Self*) {
  return 0;
}

std::int32_t GetSourceKind(Self*, ::RPObject object, std::int32_t* out) {
  RPInstance* instance = SlotInstance(object, false);
  if (instance == nullptr || instance->table == nullptr) {
    Put(out, 1);
    return 0;
  }
  const auto kind = static_cast<std::int32_t>(instance->table->sourceKind);
  // Kinds 2 to 5 pass through and anything else is reported as 1: 4 stays 4, while 0 and 7 become
  // 1. A missing object or table writes the same 1, but there the slot returns 0.
  Put(out, kind >= 2 && kind <= 5 ? kind : 1);
  return 1;
}

std::int32_t CreateObjectStorage(Self*, ::RPObject object, std::uintptr_t hostObject, RPScriptContext*,
                                 RPScriptRoot** out) {
  return Presented(object, [&](RPInstance& instance) -> std::int32_t {
    Put(out, reinterpret_cast<RPScriptRoot*>(rpCreateObjectStorage(instance, hostObject)));
    return 1;
  });
}

std::int32_t SetControlStyle(Self*, RPHwnd window, std::uint32_t style) {
  const ::RPObject object = WindowObject(window);
  if (object == nullptr) return 0;
  return Enter(object, 0, [&](RPInstance& instance) -> std::int32_t {
    RPRecordpaneCtrl* control = rpCtrlFromWindow(WindowOf(window));
    // The window has to belong to the control that this instance owns. A window that leads to the
    // object but has no control, or another one, is refused with 0, so no foreign control is
    // restyled.
    if (control == nullptr || control != instance.control.get()) return 0;
    return static_cast<std::int16_t>(control->SetStyle(style)) == 0 ? 1 : 0;
  });
}

std::int32_t CreateRecordpane(Self*, ::RPObject object) {
  return Presented(object, [](RPInstance& instance) -> std::int32_t { return rpSetUpWindowless(instance) == 1; });
}

// An entry list of the library the host names: its length in units, or the text cut to the buffer.
template <std::optional<std::u16string> (*List)(std::string_view)>
std::int32_t LibraryEntriesLength(Self*, const RPChar* library, std::int32_t* length) {
  if (library == nullptr || length == nullptr) return 0;
  return Guarded(std::int32_t{0}, [&]() -> std::int32_t {
    const std::optional<std::u16string> text = List(runtime::Utf16ToUtf8(HostText(library)));
    if (!text) return 0;
    *length = static_cast<std::int32_t>(text->size());
    return 1;
  });
}
template <std::optional<std::u16string> (*List)(std::string_view)>
std::int32_t LibraryEntriesText(Self*, const RPChar* library, RPChar* buffer, std::int32_t capacity) {
  if (library == nullptr || buffer == nullptr || capacity < 1) return 0;
  return Guarded(std::int32_t{0}, [&]() -> std::int32_t {
    const std::optional<std::u16string> text = List(runtime::Utf16ToUtf8(HostText(library)));
    if (!text) return 0;
    // A list longer than the buffer is cut without notice: the answer is 1 as for a full one. The
    // host should take its capacity from the length slot first.
    CopyMessage(*text, buffer, static_cast<std::size_t>(capacity));
    return 1;
  });
}

std::int32_t AcquireNestedChild(Self*, ::RPObject object, const RPChar* name, std::int32_t row, ::RPObject* child,
                                RPHwnd* childWindow) {
  return Presented(object, [&](RPInstance& instance) -> std::int32_t {
    RPObjectRecord* report =
        name != nullptr ? instance.presentation->LookupRecord(runtime::shLowerText(HostText(name))) : nullptr;
    // An unknown or null name gives 0 and leaves child and childWindow unwritten. A known object
    // that is not a nested report gets further: it returns 1 with a null child.
    if (report == nullptr) return 0;
    // The child stays held for the row until the host releases it (its release slot).
    RPNestedReport held(false);
    // The host's rows count from 1, the engine's from 0, so row 1 asks for the child of row 0. The
    // child is created if there is none yet for that row.
    RPInstance* found = report->kind == ObjectKind::Report ? held.AttachOrCreate(instance, *report, row - 1) : nullptr;
    if (found != nullptr && !IsLiveInstance(found)) found = nullptr;
    if (found != nullptr) {
      // A child the host released earlier may come back here. Its mark has to go, or GetChildKind
      // would still report it as released. Without a side record there is no mark to clear.
      if (RPHostCallIn* callIn = rpFindHostCallIn(*found)) callIn->releasedChild = false;
    }
    Put(child, found != nullptr ? reinterpret_cast<::RPObject>(LendInstance(found)) : nullptr);
    Put(childWindow, found != nullptr ? WindowHandle(*found) : RPHwnd{0});
    return 1;
  });
}

// A list of texts handed to the host as one block of the instance: the pointers, then the terminated texts.
const RPChar** HandOutTextArray(RPInstance& instance, const std::vector<std::u16string>& texts) {
  std::size_t units = 0;
  for (const std::u16string& text : texts) units += text.size() + 1;
  const std::size_t pointers = texts.size() * sizeof(const RPChar*);
  // One block holds everything, so a single FreeMemory by the host releases the pointers and the
  // texts together. For "ab" and "c" with 8-byte pointers and 2-byte units that is 16 + 10 = 26
  // bytes, with "ab" at byte 16 and "c" at byte 22. The pointers come first, at the aligned start
  // of the block.
  auto* block = static_cast<std::uint8_t*>(KeepHostBlock(instance, nullptr, pointers + units * sizeof(RPChar)));
  auto** array = reinterpret_cast<const RPChar**>(block);
  auto* cursor = reinterpret_cast<RPChar*>(block + pointers);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    std::memcpy(cursor, texts[i].data(), texts[i].size() * sizeof(RPChar));
    cursor[texts[i].size()] = 0;
    array[i] = cursor;
    cursor += texts[i].size() + 1;
  }
  return array;
}

std::int32_t GetCrosstabLists(Self*, ::RPObject object, const RPChar*** sources, std::int32_t* sourceCount,
                              const RPChar*** rows, std::int32_t* rowCount, const RPChar*** columns,
                              std::int32_t* columnCount, const RPChar*** values, std::int32_t* valueCount,
                              std::int32_t* out) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    RPCrosstabDefinitionTexts lists;
    const std::int32_t result = rpCrosstabDefinitionLists(instance, lists);
    // The four lists are written only for a positive result. With 0 or a negative one *out carries
    // the result, and the eight list and count pointers are left as the host had them.
    if (result > 0) {
      const std::pair<const RPChar***, std::int32_t*> outs[] = {
          {sources, sourceCount}, {rows, rowCount}, {columns, columnCount}, {values, valueCount}};
      // This order has to match the order of outs above, because the loop pairs the two by
      // position. Each list becomes a block of its own, which the host frees separately.
      const std::vector<std::u16string>* texts[] = {&lists.sourceColumns, &lists.rows, &lists.columns, &lists.values};
      for (std::size_t i = 0; i < std::size(outs); ++i) {
        Put(outs[i].first, HandOutTextArray(instance, *texts[i]));
        Put(outs[i].second, texts[i]->size());
      }
    }
    Put(out, result);
    return 1;
  });
}

std::int32_t ClearRedrawMarker(Self*, ::RPObject object) {
  return Presented(object, [](RPInstance& instance) -> std::int32_t {
    rpHostCallIn(instance).redrawMarker = 0;
    return 1;
  });
}

std::int32_t GetRedrawMarker(Self*, ::RPObject object, std::int32_t* out) {
  return Presented(object, [&](RPInstance& instance) -> std::int32_t {
    const RPHostCallIn* callIn = rpFindHostCallIn(instance);
    // Reading does not reset the marker; the host clears it through ClearRedrawMarker. An object
    // without a side record has no marker and reports 0.
    Put(out, callIn != nullptr && callIn->redrawMarker != 0 ? 1 : 0);
    return 1;
  });
}

// The close mode of the object's control: what losing the focus does with the calendars of masked edits. An
// object without a control has nothing to keep it in: 0.
std::int32_t SetControlFlag(Self*, ::RPObject object, std::int32_t value) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    if (!instance.control) return 0;
    instance.control->SetCloseMode(value);
    return 1;
  });
}

// This one table serves each interface object that is created, so it holds no state. The entries
// must stand in the order in which the table type declares them, as C++ requires of named
// initialisers. An entry that is left out compiles without an error, which is why unbuilt slots
// are filled with Unhandled or Reserved.
constexpr IKF_RP_ExternalFunctionsTable kTable{
    .Release = ReleaseInterface<Self>,
    .Destroy = DestroyInterface<Self>,
    .rpCreateWindowEx = CreateWindowEx,
    .rpCreateWindow = CreateWindow,
    .rpCreateObjectStorage = CreateObjectStorage,
    .LoadDataFromStorage = LoadDataFromStorage,
    .SetNotifyFunc = SetNotifyFunc,
    .rpLoadLibrary = LoadLibrary,
    .rpLoadFile = LoadFile,
    .rpCompile = Compile,
    .IsValidInstance = IsValidInstance,
    .rpSetRC = SetRC,
    .DS_Destroy = DestroySlot,
    .rpSetEventFlags = SetEventFlags,
    .rpSetLibrary = SetLibrary,
    .rpFree = Free,
    .rpSaveLibrary = SaveLibrary,
    .AllocMemory = AllocMemory,
    .AllocMemoryByHwnd = AllocMemoryByHwnd,
    .FreeMemory = FreeMemory,
    .FreeMemoryByHwnd = FreeMemoryByHwnd,
    .FreeMemory2 = FreeMemory2,
    .rpSyntaxFromDesc = SyntaxFromDesc,
    .rpSyntaxFromSQL = SyntaxFromSQL,
    .rpSyntaxFromSQLEx = SyntaxFromSQLEx,
    .SetControlStyle = SetControlStyle,
    .rpInfoResourceNames = InfoResourceNames,
    .rpDragObjectCreate = DragObjectCreate,
    .rpDragObjectDestroy = DragObjectDestroy,
    .rpDefaultArgs = DefaultArgs,
    .FreeMemory3 = FreeMemory2,
    .GetControlSiteRecord = ControlSiteRecord,
    .rpOleIPactivate = OleActivate,
    .rpOleDeactivate = OleDeactivate,
    .rpOleIPResize = OleResize,
    .GetEventArgs = GetEventArgs,
    .GetColumnNumber = GetColumnNumber,
    .rpGetDBErrorLength = DBErrorLength,
    .rpGetColumnFormatLength = ColumnFormatLength,
    .rpGetColumnType = ColumnType,
    .GetItemLength = ItemLength,
    .GetItemLengthByHwnd = ItemLengthByHwnd,
    .GetItemTextLength = ItemTextLength,
    .GetItemTextLengthByHwnd = ItemTextLengthByHwnd,
    .GetItemTextLengthWithCompute = ItemTextLengthWithCompute,
    .GetItemDisplayTextLength = ItemDisplayTextLength,
    .rpGetCurrentTextLength = CurrentTextLength,
    .rpGetDBvendorLength = SettingLength<ConnectionSetting::Dbms>,
    .rpGetDBlogidLength = SettingLength<ConnectionSetting::LogId>,
    .rpGetDBlogpassLength = SettingLength<ConnectionSetting::LogPassword>,
    .rpGetDBserverLength = SettingLength<ConnectionSetting::Server>,
    .rpGetDBdatabaseLength = SettingLength<ConnectionSetting::Database>,
    .rpGetDBuseridLength = SettingLength<ConnectionSetting::UserId>,
    .rpGetDBdatabasepassLength = SettingLength<ConnectionSetting::DatabasePassword>,
    .rpGetDBparmLength = SettingLength<ConnectionSetting::DbParameter>,
    .rpGetColumnValidationLength = ColumnValidationLength,
    .rpGetColumnValueLength = ColumnValueLength,
    .CreateRecordpane = CreateRecordpane,
    .rpSendMessage = SendMessageSlot,
    .rpSendMessageEx = SendMessageSlot,
    .rpSetDataStoreHWndBehavior = SetDataStoreBehaviour,
    .ListLibraryEntries = LibraryEntriesLength<rpLibraryEntryNames>,
    .ListLibraryEntriesEx = LibraryEntriesText<rpLibraryEntryNames>,
    .FindLibraryEntries = LibraryEntriesLength<rpLibraryEntryDetails>,
    .FindLibraryEntriesEx = LibraryEntriesText<rpLibraryEntryDetails>,
    .GetEditWindow = GetEditWindow,
    .GetWindowCreateInfo = GetWindowCreateInfo,
    .GetRichTextSettings = GetRichTextSettings,
    .AttachRichTextWindow = AttachRichTextWindow,
    .rpLoadDataStorage = LoadDataStorage,
    .GetPresentationKind = GetPresentationKind,
    .ScrollOp = ScrollOp,
    .SetPresentationWord = SetPresentationWord,
    .SetDateNames = SetDateNames,
    .SetPresentationText = SetPresentationText,
    .GetChildKind = GetChildKind,
    .SetRightToLeft = SetRightToLeft,
    .GetStyleWord = GetStyleWord,
    .SetStyleWord = SetStyleWord,
    .HasGraph = HasGraph,
    .HasTransactionRecord = HasTransactionRecord,
    .DecimalFromText = DecimalFromText,
    .DecimalToText = DecimalToText,
    .GetSourceKindByte = GetSourceKindByte,
    .PaintIntoRect = PaintIntoRect,
    .SetHTMLGenRuntimeWord21 = SetHTMLGenRuntimeWord21,
    .GetColumnCount = GetColumnCount,
    .GetColumnName = GetColumnName,
    .ModifyExpressionDialog = ModifyExpressionDialog,
    .SaveDataToImage = SaveDataToImage,
    .LoadDataFromImage = LoadDataFromImage,
    .rpGenJSFile = GenJSFile,
    .SetGraphSampleData = SetGraphSampleData,
    .SharedCall1023 = SharedCall1023,
    .DestroyGraphAnchors = DestroyGraphAnchors,
    .SetWebGenOption = SetWebGenOption,
    .GetShareMaster = GetShareMaster,
    .HasNoShareMaster = HasNoShareMaster,
    .SetPresentationHostWord = SetPresentationHostWord,
    .SetResourceCallback = SetResourceCallback,
    .SetHostCallback = SetHostCallback,
    .SetHostCallbackIfAttached = SetHostCallbackIfAttached,
    .rpInfoFunctionsLength = InfoFunctionsLength,
    .rpInfoFunctionsText = InfoFunctionsText,
    .ParseExpression = ParseExpression,
    .rpInfoVerifyFilter = InfoVerifyFilter,
    .ConvertArgumentTexts = ConvertArgumentTexts,
    .FreeRetrieveArgs = FreeRetrieveArgs,
    .AcquireNestedChild = AcquireNestedChild,
    .FindNestedReport = [](Self*, ::RPObject object, const RPChar* name, ::RPObject* child,
                           RPHwnd* childWindow) { return FindNestedChild(object, name, child, childWindow); },
    .ReleaseNestedChild = ReleaseNestedChild,
    .GetCrosstabLists = GetCrosstabLists,
    .SetWebServiceCallback = SetWebServiceCallback,
    .CanUseQueryMode = CanUseQueryMode,
    .BuildCriteriaFormSyntax = BuildCriteriaFormSyntax,
    .CriteriaFormSetup = CriteriaFormSetup,
    .TakeCriteriaFormData = TakeCriteriaFormData,
    .IsQueryMode = IsQueryMode,
    .ConvertItemText = SetCriterion<true>,
    .AddQueryCriterion = SetCriterion<false>,
    .CountEditChildWindows = CountEditChildWindows,
    .ListEditChildWindows = ListEditChildWindows,
    .HasGraphObject = HasGraphObject,
    .ListEditChildObjects = ListEditChildObjects,
    .GetHTMLGenRuntimeWord3 = GetHTMLGenRuntimeWord3,
    .SetHTMLGenRuntimeWord3 = SetHTMLGenRuntimeWord3,
    .GraphClickedObject = GraphClickedObject,
    .BandHeightForRow = BandHeightForRow,
    .GetRowHeightAutoSize = GetRowHeightAutoSize,
    .IsEmptyLayout = IsEmptyLayout,
    .RemoveWebNodeId = RemoveWebNodeId,
    .AddWebNodeId = AddWebNodeId,
    .SetWebNodeText = SetWebNodeText,
    // TODO: the web pages' page-by-page numbering of tree nodes is not built.
    .IsWebNodeListed = Unhandled<Self>,
    .GetLastNodeId = GetLastNodeId,
    // TODO: the web page of one nested report by its object's name is not built.
    .GenerateNestedHTML = Unhandled<Self>,
    .SetEditPending = SetEditPending,
    .IsEditPending = IsEditPending,
    .SetHostDataC = SetHostDataC,
    .Reserved139 = Reserved,
    .Reserved140 = Reserved,
    .Reserved141 = Reserved,
    .Reserved142 = Reserved,
    .Reserved143 = Reserved,
    .Reserved144 = Reserved,
    .ExtendRowBuffer = ExtendRowBuffer,
    .GetSourceKind = GetSourceKind,
    .ClearRedrawMarker = ClearRedrawMarker,
    .GetRedrawMarker = GetRedrawMarker,
    .SetControlFlag = SetControlFlag,
    // TODO: the rich-text columns' editing and measuring do not yet ask for a switch that turns them off.
    .DisableRichTextEditing = Unhandled<Self>,
};

}  // namespace
}  // namespace rp::callin

namespace rp::callin {
namespace {

// The member pointer says which callback of the web host is set, so both exported functions below
// share this body. A null callback removes the stored one. The object needs its presentation,
// where the callbacks live; without it the answer is 0.
std::int32_t KeepWebTextCallback(::RPObject object, RPHostTextCallback RPWebHostCallbacks::*field,
                                 RPWebTextCallback callback, intptr_t context) {
  return Presented(object, [&](RPInstance& instance) -> std::int32_t {
    RPHostTextCallback& kept = instance.presentation->webHost.*field;
    if (callback == nullptr) {
      kept = nullptr;
      return 1;
    }
    // Callback and context are captured by value, so they outlast this call. The text arrives
    // without a promised terminator and is copied to get one. The copy lives only until the
    // callback returns, so the host must copy what it wants to keep.
    kept = [callback, context](std::intptr_t first, std::intptr_t second, std::u16string_view text) {
      const std::u16string terminated(text);
      callback(context, first, second, reinterpret_cast<const RPChar*>(terminated.c_str()));
    };
    return 1;
  });
}

}  // namespace
}  // namespace rp::callin

// Sets the callback for the web text; rpSetWebOutputCallback below sets the one for the output,
// and each leaves the other in place. The context is handed back unread as the first argument of
// the callback.
extern "C" RP_API int32_t rpSetWebTextCallback(RPObject object, RPWebTextCallback callback, intptr_t context) {
  return rp::callin::KeepWebTextCallback(object, &rp::RPWebHostCallbacks::webText, callback, context);
}

extern "C" RP_API int32_t rpSetWebOutputCallback(RPObject object, RPWebTextCallback callback, intptr_t context) {
  return rp::callin::KeepWebTextCallback(object, &rp::RPWebHostCallbacks::output, callback, context);
}

// Each call creates a new small object that holds nothing but the address of the shared table. The
// host owns it and gives it back through the table's Release or Destroy entry, not by freeing the
// memory itself.
extern "C" RP_API IKF_RP_ExternalFunctions* CreateExternalFunctions(void) {
  return rp::Guarded(static_cast<IKF_RP_ExternalFunctions*>(nullptr),
                     [] { return new IKF_RP_ExternalFunctions{&rp::callin::kTable}; });
}
