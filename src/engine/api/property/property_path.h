#pragma once
// The script's dot paths into a Recordpane. The host's script evaluates a path one step at a time from the root
// reference of a control: each step gets the reference reached so far, the step's word, its indices when it has
// any, and whether it is the last. A step that is not the last hands back a new reference; the last step of a read
// hands back a value, an assignment ends in a setter, a call in rpInvokeMethod.
//
// Every function takes its arguments from the call in the order given and answers 1 when it set the call's result
// (or, for a setter, did its work); a failure is offered to the host's "error" event first and otherwise raised as
// a run-time error that ends the call (its result is RPRuntimeError's).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/control/object_ref.h"
#include "runtime/script/script_call.h"

namespace rp {

// Run-time error numbers of the property interface.
inline constexpr int kErrorNumericRead = 0x501A;  // a numeric item read failed
inline constexpr int kErrorUnknownName = 0x5038;  // the first word names neither an object nor a column
inline constexpr int kErrorWrongKind = 0x5039;    // a value of a kind the target does not take
inline constexpr int kErrorIndexCount = 0x503A;   // a wrong index count, a nested row below 1, a nested array
inline constexpr int kErrorNoProperty = 0x503B;   // every failure without a number of its own
inline constexpr int kErrorBadColumn = 0x504F;    // a column beyond the columns, a size mismatch
inline constexpr int kErrorBadRow = 0x5050;       // a row of 0 or beyond the rows, an empty buffer or array

// Object reference, word, last-step flag.
int rpGetProperty(runtime::ScriptCall& call);
// Object reference, word, index count, index array, last-step flag.
int rpGetPropertyItem(runtime::ScriptCall& call);
// Object reference, word, value; the call holds exactly these.
int rpSetProperty(runtime::ScriptCall& call);
// Object reference, word, index count, index array, value.
int rpSetPropertyItem(runtime::ScriptCall& call);
// Object reference, method name, the method's arguments.
int rpInvokeMethod(runtime::ScriptCall& call);

// Offers a failure to the "error" event of the instance's host object; without one, or when the event asks for it,
// raises the run-time error in the call. 1 when the event handled it (the call's result then set when `yieldsValue`),
// 0 when the error was raised. `instance` may be null.
[[nodiscard]] int RPRuntimeError(RPInstance* instance, runtime::ScriptCall& call, int number, std::u16string text,
                                 bool yieldsValue);

// What the reads and writes share with the steps.
namespace property {

// The run-time error number of a failure code (-1 .. -7) of an indexed step or an assignment: -3 is a wrong kind
// only for an assignment.
int FailureErrorNumber(int code, bool assignment);

// The indices of an indexed step, in order.
using IndexList = std::vector<std::uint32_t>;

// The index list of an indexed step: its count argument, then elements 1 .. count of its index array.
IndexList TakeIndices(runtime::ScriptCall& call);
// The range of a read or a data assignment: every Primary row, the reference's column or all columns.
void PrepareRange(RPInstance& instance, RPObjectRef& reference);

// The instance a reference works on: its own, else the one behind its window; null when none is alive.
RPInstance* ReferenceInstance(const RPObjectRef& reference);
// The column a column reference names.
int ReferenceColumn(const RPObjectRef& reference);

// The four reads and three writes: 0 or a failure code (-1 .. -7). Reads set the call's result.
[[nodiscard]] int ReadColumn(RPInstance& instance, runtime::ScriptCall& call, const IndexList* indices,
                             RPObjectRef& reference);
[[nodiscard]] int ReadCompute(RPInstance& instance, runtime::ScriptCall& call, const IndexList* indices,
                              RPObjectRef& reference);
[[nodiscard]] int ReadData(RPInstance& instance, runtime::ScriptCall& call, const IndexList* indices,
                           RPObjectRef& reference);
[[nodiscard]] int ReadSelected(RPInstance& instance, runtime::ScriptCall& call, RPObjectRef& reference);
[[nodiscard]] int WriteColumn(RPInstance& instance, const IndexList* indices, RPObjectRef& reference,
                              const runtime::ScriptValue& value);
[[nodiscard]] int WriteData(RPInstance& instance, const IndexList* indices, RPObjectRef& reference,
                            const runtime::ScriptValue& value);
[[nodiscard]] int WriteSelected(RPInstance& instance, RPObjectRef& reference, const runtime::ScriptValue& value);

enum class KeywordResult { Accepted, Refused, None };
// Tries the word as a path keyword on the reference, adding its flag when accepted.
KeywordResult ApplyKeyword(RPObjectRef& reference, std::u16string_view word);

}  // namespace property
}  // namespace rp
