// The C face of the host's script: contexts, host objects, object storage, dot paths, values and frames.

#include <fmt/format.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/api/export_support.h"
#include "engine/api/host_records.h"
#include "engine/api/property/property_path.h"
#include "engine/api/script_host.h"
#include "engine/control/object_ref.h"
#include "recordpane/script.h"
#include "runtime/memory/memory_room.h"
#include "runtime/script/script_call.h"
#include "runtime/text/text_basics.h"
#include "runtime/value/decimal.h"

// Lets a C host work with the engine's script objects, either along dot paths or through frames.
// Values cross as RPScriptValue records; texts, arrays, structures and references live in boxes
// that the context owns until rpScriptValueFree or the context's end. A path is split into steps,
// and the reference one step returns feeds the next. A frame is created with its arguments, run by
// an export such as rpInvokeMethod, then asked for its result or error. References are counted
// uses: a use that is adopted or held must be released once.
struct RPScriptFrame {
  // Not owned. rpScriptFrameResult boxes results in it, so the context must outlive the frame.
  RPScriptContext* context;
  rp::runtime::ScriptCall call;
};

// Gives back the references whose boxes the host never freed. This has to happen in the body,
// while the boxes still exist; the map and its values are destroyed after it.
RPScriptContext::~RPScriptContext() {
  for (const auto& [box, owned] : boxes) {
    if (const auto object = owned->value.ObjectValue();
        object && owned->value.type == rp::runtime::ScriptType::ObjectRef) {
      rp::rpReleaseObjectRef(this, object->handle);
    }
  }
}

namespace rp {
namespace {

using runtime::ScriptType;
using runtime::ScriptValue;

// Answered for a malformed path before any step has run, so nothing was read, set or called.
constexpr int kNotAPath = -2;
// The flags of the value an "error" handler may go on with, before it stores one: null, held by reference.
constexpr std::uint16_t kErrorValueFlags = 0x0501;
// Serves both for refused arguments and as the Guarded fallback of many exports below.
constexpr int kBadValue = -5;
// The value a freed value becomes: a null of kind any.
constexpr RPScriptValue kNullValue{RP_SCRIPT_ANY, RP_SCRIPT_FLAG_NULL, {}};

// The engine's value as the host's record; what it points to is boxed in the context until the host frees it.
RPScriptValue ToHostValue(RPScriptContext& context, ScriptValue value) {
  // Starts zeroed, so a null value leaves with an empty payload and only its kind and flags set.
  RPScriptValue host{};
  host.kind = static_cast<std::uint16_t>(value.type);
  host.flags = value.Flags();
  if (value.ArrayValue() != nullptr || value.StructureValue() != nullptr ||
      (value.type == ScriptType::ObjectRef && value.ObjectValue()) || value.TextValue() != nullptr) {
    // Read before the value is moved into the box below; afterwards `value` no longer tells what
    // it held.
    const bool array = value.ArrayValue() != nullptr;
    if (array) {
      // An array travels as kind any. FromHostValue recognises it by RP_SCRIPT_FLAG_ARRAY, not by
      // the kind.
      host.kind = RP_SCRIPT_ANY;
    } else if (value.StructureValue() != nullptr) {
      host.kind = RP_SCRIPT_STRUCTURE;
    }
    auto box = std::make_unique<RPScriptBox>(RPScriptBox{std::move(value)});
    // The character pointer is taken from the text inside the box, after the move. A short string
    // keeps its characters within the string object, so a pointer taken earlier would not survive
    // the move. The box itself is on the heap and keeps its address when the map takes it over.
    if (const std::u16string* text = box->value.TextValue()) {
      host.value.text = reinterpret_cast<const RPChar*>(text->c_str());
    } else {
      host.value.pointer = box.get();
    }
    // The box's address doubles as the map key, which lets BoxOf match the pointer in a record and
    // rpScriptValueFree erase by it.
    const RPScriptBox* key = box.get();
    context.boxes.emplace(key, std::move(box));
    return host;
  }
  if (value.null) {
    return host;
  }
  if (const auto whole = value.WholeValue()) {
    host.value.whole = *whole;
  } else if (const auto* number = std::get_if<double>(&value.data)) {
    // The engine keeps a real as a double; the host's record has a float for it, and FromHostValue
    // widens it again. Other doubles, unsigned longs among them, go into number.
    if (value.type == ScriptType::Real) {
      host.value.real = static_cast<float>(*number);
    } else {
      host.value.number = *number;
    }
  } else if (const auto* decimal = std::get_if<runtime::Decimal>(&value.data)) {
    host.value.decimal = ToHost(*decimal);
  } else if (const runtime::DateTime* dateTime = value.DateTimeValue()) {
    host.value.dateTime = ToHost(*dateTime);
  }
  return host;
}

// The box a handed-out text, array, structure or reference lives in; null for any other value.
RPScriptBox* BoxOf(RPScriptContext& context, const RPScriptValue& host) {
  for (const auto& [key, box] : context.boxes) {
    if (host.kind == RP_SCRIPT_TEXT) {
      if (const std::u16string* text = box->value.TextValue();
          text != nullptr && reinterpret_cast<const RPChar*>(text->c_str()) == host.value.text) {
        return box.get();
      }
    } else if (key == host.value.pointer) {
      return box.get();
    }
  }
  return nullptr;
}

// The host's record as the engine's value.
ScriptValue FromHostValue(RPScriptContext& context, const RPScriptValue& host) {
  const auto kind = static_cast<ScriptType>(host.kind);
  const bool null = (host.flags & RP_SCRIPT_FLAG_NULL) != 0;
  // These kinds mean something only through a box of this context. A text is not among them: its
  // characters are copied below, so a host may pass a text of its own that was never boxed.
  if ((host.flags & RP_SCRIPT_FLAG_ARRAY) != 0 || host.kind == RP_SCRIPT_STRUCTURE ||
      host.kind == RP_SCRIPT_REFERENCE) {
    if (RPScriptBox* box = BoxOf(context, host); box != nullptr && !null) {
      // The copy shares an array's or structure's elements with the box, since these are held by
      // shared_ptr, and a copied reference adds no use. Callers that keep either must copy or hold
      // it themselves.
      return box->value;
    }
    // A pointer that matches no box gives a null of the same kind, not an error.
    return ScriptValue::Null(kind);
  }
  if (null) {
    return ScriptValue::Null(kind);
  }
  switch (host.kind) {
    case RP_SCRIPT_TEXT:
      // A text record without characters counts as null even when its null flag is not set.
      return host.value.text != nullptr ? ScriptValue::Text(std::u16string(HostText(host.value.text)))
                                        : ScriptValue::Null(ScriptType::String);
    case RP_SCRIPT_REAL:
      return ScriptValue{kind, false, static_cast<double>(host.value.real)};
    case RP_SCRIPT_DOUBLE:
    // Unsigned longs travel as a double, matching what ToHostValue writes and how IndexArray
    // builds them.
    case RP_SCRIPT_ULONG:
      return ScriptValue{kind, false, host.value.number};
    case RP_SCRIPT_DECIMAL:
      return ScriptValue::OfDecimal(FromHost(host.value.decimal));
    case RP_SCRIPT_DATE:
    case RP_SCRIPT_TIME:
    case RP_SCRIPT_DATETIME:
      return ScriptValue::OfDateTime(kind, FromHost(host.value.dateTime));
    default:
      // Any kind not listed is read from the whole member, kind any included.
      return ScriptValue::Whole(kind, host.value.whole);
  }
}

// Capacity counts the terminator: "12345" into capacity 4 leaves "123" and a 0, and capacity 1
// leaves just the 0. A null buffer or a capacity of 0 or less is ignored, so callers pass the
// host's arguments on untested.
void CopyText(std::u16string_view text, RPChar* buffer, std::int32_t capacity) {
  if (buffer == nullptr || capacity <= 0) {
    return;
  }
  const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(capacity - 1));
  std::copy_n(text.begin(), n, reinterpret_cast<char16_t*>(buffer));
  buffer[n] = 0;
}

// One part of a path. Whether `indices` is set decides between the plain and the indexed property
// call; when set, the list has at least one entry, since SplitPath refuses "a[]".
struct PathStep {
  std::u16string word;
  std::optional<property::IndexList> indices;
};

// A digit may stand first, so "1a" is a word. Everything above 0x7F counts too, which admits names
// in other scripts and both halves of a surrogate pair.
bool IsWordChar(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'$' ||
         c == u'#' || c > 0x7F;
}

// "a.b[1,2].c" as its steps; nothing for a text that is no path.
std::optional<std::vector<PathStep>> SplitPath(std::u16string_view path) {
  std::vector<PathStep> steps;
  std::size_t i = 0;
  while (true) {
    PathStep step;
    while (i < path.size() && IsWordChar(path[i])) {
      step.word.push_back(path[i++]);
    }
    // Refuses "", ".a", "a..b" and "a.". A returned list therefore has at least one step, which
    // WalkTo's size() - 1 and the callers' back() rely on.
    if (step.word.empty()) {
      return std::nullopt;
    }
    if (i < path.size() && path[i] == u'[') {
      ++i;
      property::IndexList indices;
      while (true) {
        std::uint64_t number = 0;
        std::size_t digits = 0;
        while (i < path.size() && path[i] >= u'0' && path[i] <= u'9') {
          number = number * 10 + static_cast<std::uint64_t>(path[i++] - u'0');
          // Tested after each digit, so the 64-bit number cannot overflow on a long run of digits.
          // 4294967295 passes and 4294967296 does not; eleven digits are refused whatever their
          // value, as in "00000000001".
          if (++digits > 10 || number > 0xFFFFFFFFu) {
            return std::nullopt;
          }
        }
        // Catches "a[]" and "a[1,]", and also "a[1, 2]", since blanks are not skipped.
        if (digits == 0) {
          return std::nullopt;
        }
        indices.push_back(static_cast<std::uint32_t>(number));
        if (i < path.size() && path[i] == u',') {
          ++i;
          continue;
        }
        if (i < path.size() && path[i] == u']') {
          ++i;
          break;
        }
        return std::nullopt;
      }
      step.indices = std::move(indices);
    }
    steps.push_back(std::move(step));
    if (i == path.size()) {
      return steps;
    }
    // Only a dot may follow a finished step, so "a b", "a[1]b" and "a[1][2]" are no paths.
    if (path[i] != u'.') {
      return std::nullopt;
    }
    ++i;
  }
}

// An index may reach 4294967295, beyond a signed 32-bit number; the double of an unsigned long
// holds it exactly.
ScriptValue IndexArray(const property::IndexList& indices) {
  std::vector<ScriptValue> elements;
  for (const std::uint32_t index : indices) {
    elements.push_back(ScriptValue{ScriptType::UnsignedLong, false, static_cast<double>(index)});
  }
  return ScriptValue::Array(std::move(elements));
}

// The arguments of a step: the reference and the word, then the index count and array of an indexed step.
std::vector<ScriptValue> StepArguments(ScriptObjectHandle reference, const PathStep& step) {
  std::vector<ScriptValue> arguments = {ScriptValue::Reference({reference}), ScriptValue::Text(step.word)};
  if (step.indices) {
    arguments.push_back(ScriptValue::Whole(ScriptType::Long, static_cast<std::int32_t>(step.indices->size())));
    arguments.push_back(IndexArray(*step.indices));
  }
  return arguments;
}

// The outcome of a path walk: the raised error, or the value the last step (or an "error" handler) gave.
struct WalkResult {
  std::optional<runtime::ScriptRuntimeError> error;
  std::optional<ScriptValue> value;
};

// A raised error hides any return value, so the caller never sees both.
WalkResult Finish(runtime::ScriptCall& call) {
  WalkResult result;
  if (call.Raised()) {
    result.error = call.Raised();
  } else {
    result.value = call.ReturnValue();
  }
  return result;
}

// Reads the steps before the last (or all of them, `all`), from a fresh copy of the root. A step that yields
// anything but a reference before the last ends the walk with that value.
WalkResult WalkTo(RPScriptContext& context, const RPObjectRef& root, const std::vector<PathStep>& steps, bool all,
                  ScriptObjectHandle& reached) {
  // A step uses up the reference it gets, so it is given an adopted copy; the host's root stays
  // usable for further paths.
  reached = rpAdoptObjectRef(std::make_unique<RPObjectRef>(root));
  const std::size_t count = all ? steps.size() : steps.size() - 1;
  for (std::size_t i = 0; i < count; ++i) {
    const bool last = i + 1 == steps.size();
    std::vector<ScriptValue> arguments = StepArguments(reached, steps[i]);
    // Tells the property call whether its value is the final one (1) or a stage on the way (0). It
    // can be 1 only when `all` is set.
    arguments.push_back(ScriptValue::Whole(ScriptType::Integer, last ? 1 : 0));
    runtime::ScriptCall call(context, std::move(arguments));
    reached = 0;  // the step releases the reference it is given
    if (steps[i].indices) {
      rpGetPropertyItem(call);
    } else {
      rpGetProperty(call);
    }
    WalkResult result = Finish(call);
    if (result.error || last) {
      return result;
    }
    const std::optional<ScriptValue>& value = call.ReturnValue();
    // In "a.b.c", a number from b ends the walk here. `reached` is still 0, which is how the
    // caller learns that c was not tried.
    if (!value || value->type != ScriptType::ObjectRef || !value->ObjectValue()) {
      return result;
    }
    // The use that came with the returned reference passes to `reached`, and the next step or the
    // caller takes it from there.
    reached = value->ObjectValue()->handle;
  }
  return {};
}

// Turns a walk or call into what the host sees: the error's number, text and a null value, or 0
// with an empty error text and the value. A value the call did not give arrives as a null of kind
// any.
std::int32_t Answer(RPScriptContext& context, WalkResult result, RPScriptValue* value, RPChar* errorText,
                    std::int32_t capacity) {
  if (result.error) {
    CopyText(result.error->text, errorText, capacity);
    if (value != nullptr) {
      *value = RPScriptValue{RP_SCRIPT_ANY, RP_SCRIPT_FLAG_NULL, {}};
    }
    return result.error->number;
  }
  CopyText(u"", errorText, capacity);
  if (value != nullptr) {
    *value = ToHostValue(context, result.value.value_or(ScriptValue::Null(ScriptType::Any)));
  } else if (result.value && result.value->type == ScriptType::ObjectRef && result.value->ObjectValue()) {
    // The host asked for no result, so no record will carry this reference to rpScriptValueFree;
    // its use has to be given back here.
    rpReleaseObjectRef(&context, result.value->ObjectValue()->handle);
  }
  return 0;
}

std::int32_t NotAPath(std::u16string_view path, RPScriptValue* value, RPChar* errorText, std::int32_t capacity) {
  CopyText(u"\"" + std::u16string(path) + u"\" is no path", errorText, capacity);
  if (value != nullptr) {
    *value = RPScriptValue{RP_SCRIPT_ANY, RP_SCRIPT_FLAG_NULL, {}};
  }
  return kNotAPath;
}

// The text form of a value: that of the program's item reads.
std::optional<std::u16string> ValueText(const ScriptValue& value) {
  if (value.ArrayValue() != nullptr || value.StructureValue() != nullptr) {
    return std::nullopt;
  }
  if (value.null) {
    return u"null!";
  }
  if (value.type == ScriptType::ObjectRef) {
    const RPObjectRef* record = ObjectRefRecord(value.ObjectValue()->handle);
    // A handle without a record gives an empty text, not a failure.
    return record != nullptr ? record->name : std::u16string();
  }
  if (const std::u16string* text = value.TextValue()) {
    return *text;
  }
  if (const auto whole = value.WholeValue()) {
    return runtime::shNumberText(*whole);
  }
  if (const auto* number = std::get_if<double>(&value.data)) {
    if (value.type == ScriptType::Real) {
      // Formatted as a float to get the shortest digits that fit its precision: a real 0.1 prints
      // "0.1", while its double form would print 0.10000000149011612.
      return runtime::shWiden(fmt::format("{}", static_cast<float>(*number)));
    }
    return runtime::shWiden(fmt::format("{}", *number));
  }
  if (const auto* decimal = std::get_if<runtime::Decimal>(&value.data)) {
    std::u16string text = runtime::shDecToText(*decimal);
    // Zeros are cut only behind a decimal point: "12.500" becomes "12.5", "12.000" becomes "12."
    // and then "12", and "100" is left alone.
    if (text.find(u'.') != std::u16string::npos) {
      text.erase(text.find_last_not_of(u'0') + 1);
      if (text.back() == u'.') {
        text.pop_back();
      }
    }
    return text;
  }
  if (const runtime::DateTime* moment = value.DateTimeValue()) {
    std::string text;
    // The kind can hide a part that the value holds: a time never shows its date, nor a date its
    // time. Year 124, month 0, day 5 prints as 2024-01-05.
    if (moment->HasDate() && value.type != ScriptType::Time) {
      text = fmt::format("{:04}-{:02}-{:02}", moment->year + 1900, moment->month + 1, moment->day);
    }
    if (moment->HasTime() && value.type != ScriptType::Date) {
      // The blank is written only behind a date. Microseconds are padded to six digits, so 1500
      // becomes ".001500", and left out when 0.
      text += fmt::format("{}{:02}:{:02}:{:02}", text.empty() ? "" : " ", moment->hour, moment->minute, moment->second);
      if (moment->microseconds != 0) {
        text += fmt::format(".{:06}", moment->microseconds);
      }
    }
    return runtime::shWiden(text);
  }
  return std::u16string();
}

// Finds an array element or structure field by a number that starts at 1: index 1 is the first,
// while 0 and count + 1 give null. The pointer leads into the shared vector itself, so writing
// through it changes the container for all who hold it.
ScriptValue* Element(ScriptValue& container, std::int32_t index) {
  std::vector<ScriptValue>* elements = nullptr;
  if (auto* array = std::get_if<std::shared_ptr<runtime::ScriptArray>>(&container.data); array && *array) {
    elements = &(*array)->elements;
  } else if (auto* structure = std::get_if<std::shared_ptr<runtime::ScriptStructure>>(&container.data);
             structure && *structure) {
    elements = &(*structure)->fields;
  }
  if (elements == nullptr || index < 1 || static_cast<std::size_t>(index) > elements->size()) {
    return nullptr;
  }
  return &(*elements)[static_cast<std::size_t>(index - 1)];
}

// Runs an engine function on the frame's call and answers its result, or 0 for a null frame or an
// abandoned call.
int RunFrame(RPScriptFrame* frame, int (*function)(runtime::ScriptCall&)) {
  if (frame == nullptr) {
    return 0;
  }
  return Guarded(0, [&] {
    // This catch turns an exception into an error on the frame; left to the outer Guarded, the
    // host would get 0 with nothing to read from rpScriptFrameError.
    try {
      return function(frame->call);
    } catch (...) {
      // Telling the frame why may itself run out of memory: the call still answers that it failed.
      Guarded(false, [&] {
        frame->call.Raise({kErrorNoProperty, u"the call was abandoned", {}, 0});
        return true;
      });
      return 0;
    }
  });
}

}  // namespace
}  // namespace rp

using namespace rp;

// A null context means that it could not be made.
RP_API RPScriptContext* rpScriptContextCreate(void) {
  return Guarded(static_cast<RPScriptContext*>(nullptr), [] { return new RPScriptContext(); });
}

// Ends every box still in the context, so text and pointer members of records not yet freed lead
// nowhere afterwards.
RP_API void rpScriptContextFree(RPScriptContext* context) {
  Guarded(false, [&] {
    delete context;
    return true;
  });
}

RP_API void rpScriptContextSetNoDialog(RPScriptContext* context, int noDialog) {
  if (context != nullptr) {
    Guarded(false, [&] {
      context->SetNoDialog(noDialog != 0);
      return true;
    });
  }
}

RP_API uintptr_t rpScriptHostObjectCreate(RPScriptContext* context) {
  return context != nullptr ? Guarded(uintptr_t{0}, [&] { return context->CreateHostObject(); }) : 0;
}

RP_API int rpScriptHostObjectSetText(RPScriptContext* context, uintptr_t object, int query, const RPChar* text) {
  runtime::HostObject* host = context != nullptr ? context->FindHostObject(object) : nullptr;
  if (host == nullptr) {
    return kBadValue;
  }
  return Guarded(kBadValue, [&] {
    // Replaces any text stored earlier under the same query number.
    host->texts[query] = std::u16string(HostText(text));
    return 0;
  });
}

RP_API int rpScriptHostObjectSetRole(RPScriptContext* context, uintptr_t object, int32_t role) {
  runtime::HostObject* host = context != nullptr ? context->FindHostObject(object) : nullptr;
  if (host == nullptr) {
    return kBadValue;
  }
  return Guarded(kBadValue, [&] {
    host->longs[5] = role;
    return 0;
  });
}

RP_API uintptr_t rpScriptResultsSender(RPScriptContext* context) {
  return context != nullptr ? Guarded(uintptr_t{0}, [&] { return context->ResultsSender(); }) : 0;
}

RP_API int rpScriptHostObjectSetErrorHandler(RPScriptContext* context, uintptr_t object, RPScriptErrorHandler handler,
                                             void* user) {
  runtime::HostObject* host = context != nullptr ? context->FindHostObject(object) : nullptr;
  if (host == nullptr) {
    return kBadValue;
  }
  return Guarded(kBadValue, [&] {
    // The old handler goes first, so an object has at most one "error" event from here, and a null
    // handler simply removes it.
    std::erase_if(host->events, [](const runtime::HostObject::Event& event) { return event.name == u"error"; });
    if (handler == nullptr) {
      return 0;
    }
    runtime::HostObject::Event event;
    event.name = u"error";
    event.signature = {9, 6, 6, 6, 6, 9, 0x4016, 8};
    // Context, handler and user are captured by value because the event outlives this call. The
    // host must keep `user` valid for as long as the handler is set.
    event.handler = [context, handler, user](std::vector<runtime::ScriptValue>& arguments) {
      const auto text = [&](std::size_t i) {
        const std::u16string* value = arguments[i].TextValue();
        // The handler gets pointers into the arguments, good only while it runs; it must copy a
        // text it wants to keep.
        return reinterpret_cast<const RPChar*>(value != nullptr ? value->c_str() : u"");
      };
      // Goes both ways: the handler finds the current action here, and what it leaves is written
      // back to arguments[6].
      std::int32_t action = arguments[6].WholeValue().value_or(0);
      // The value to go on with starts as the host's script starts a by-reference argument: a null of kind any.
      RPScriptValue returned{RP_SCRIPT_ANY, kErrorValueFlags, {}};
      const int ran =
          handler(user, static_cast<std::uint16_t>(arguments[0].WholeValue().value_or(0)), text(1), text(2), text(3),
                  text(4), static_cast<std::uint16_t>(arguments[5].WholeValue().value_or(0)), &action, &returned);
      arguments[6] = runtime::ScriptValue::Whole(runtime::ScriptType::ErrorAction, action);
      // Converted even if the handler stored nothing; the initial null then becomes the value to
      // go on with.
      arguments[7] = FromHostValue(*context, returned);
      return ran != 0;
    };
    host->events.push_back(std::move(event));
    return 0;
  });
}

RP_API RPScriptRoot* rpCreateObjectStorage(RPHwnd window, uintptr_t hostObject, RPScriptContext* context) {
  return Guarded(static_cast<RPScriptRoot*>(nullptr), [&]() -> RPScriptRoot* {
    // RPScriptRoot is the host's opaque name for an RPObjectRef; the exports below cast it back
    // the same way.
    return reinterpret_cast<RPScriptRoot*>(
        rp::rpCreateObjectStorage(WindowOf(window), hostObject, ScriptContextOf(context)));
  });
}

RP_API int rpScriptRootValue(RPScriptContext* context, const RPScriptRoot* root, RPScriptValue* value) {
  if (context == nullptr || root == nullptr || value == nullptr) {
    return kBadValue;
  }
  return Guarded(kBadValue, [&]() -> int {
    const auto& record = *reinterpret_cast<const RPObjectRef*>(root);
    // Each call adopts a new copy of the root's record, so the value handed out is freed on its
    // own and the root stays with the host.
    const ScriptObjectHandle reference = rpAdoptObjectRef(std::make_unique<RPObjectRef>(record));
    // The value handed out holds the reference's one use; memory running out before it is made lets the use go.
    try {
      *value = ToHostValue(*context, ScriptValue::Reference({reference}));
    } catch (...) {
      rpReleaseObjectRef(context, reference);
      throw;
    }
    return 0;
  });
}

RP_API void rpScriptRootFree(RPScriptRoot* root) {
  Guarded(false, [&] {
    rp::rpDestroyObjectStorage(reinterpret_cast<RPObjectRef*>(root));
    return true;
  });
}

RP_API int32_t rpScriptGetPath(RPScriptContext* context, const RPScriptRoot* root, const RPChar* path,
                               RPScriptValue* result, RPChar* errorText, int32_t capacity) {
  if (context == nullptr || root == nullptr) {
    return kBadValue;
  }
  // kErrorNoProperty is the answer if the read is abandoned, so the host sees an ordinary script
  // error number.
  return Guarded(int32_t{kErrorNoProperty}, [&]() -> int32_t {
    const auto steps = SplitPath(HostText(path));
    if (!steps) {
      return NotAPath(HostText(path), result, errorText, capacity);
    }
    ScriptObjectHandle reached = 0;
    // All steps are read here, so `reached` is of no further use: each step has consumed its
    // reference.
    WalkResult walked = WalkTo(*context, *reinterpret_cast<const RPObjectRef*>(root), *steps, true, reached);
    return Answer(*context, std::move(walked), result, errorText, capacity);
  });
}

RP_API int32_t rpScriptSetPath(RPScriptContext* context, const RPScriptRoot* root, const RPChar* path,
                               const RPScriptValue* value, RPChar* errorText, int32_t capacity) {
  if (context == nullptr || root == nullptr || value == nullptr) {
    return kBadValue;
  }
  return Guarded(int32_t{kErrorNoProperty}, [&]() -> int32_t {
    const auto steps = SplitPath(HostText(path));
    if (!steps) {
      return NotAPath(HostText(path), nullptr, errorText, capacity);
    }
    ScriptObjectHandle reached = 0;
    WalkResult walked = WalkTo(*context, *reinterpret_cast<const RPObjectRef*>(root), *steps, false, reached);
    if (reached == 0) {
      // An earlier step failed, or yielded no reference: the assignment has nothing to go to.
      if (!walked.error && walked.value && walked.value->type == ScriptType::ObjectRef && walked.value->ObjectValue()) {
        rpReleaseObjectRef(context, walked.value->ObjectValue()->handle);
      }
      // The value of the walk is dropped and only its error is reported. If a step merely yielded
      // something other than a reference, no error was raised and the answer is 0 although nothing
      // was assigned.
      return Answer(*context, WalkResult{walked.error, std::nullopt}, nullptr, errorText, capacity);
    }
    const PathStep& last = steps->back();
    std::vector<ScriptValue> arguments = StepArguments(reached, last);
    // The new value always comes last: third for "a", fifth for "a[1]" after the index count and
    // array.
    arguments.push_back(FromHostValue(*context, *value));
    runtime::ScriptCall call(*context, std::move(arguments));
    if (last.indices) {
      rp::rpSetPropertyItem(call);
    } else {
      rp::rpSetProperty(call);
    }
    return Answer(*context, WalkResult{call.Raised(), std::nullopt}, nullptr, errorText, capacity);
  });
}

RP_API int32_t rpScriptCallPath(RPScriptContext* context, const RPScriptRoot* root, const RPChar* path,
                                const RPScriptValue* arguments, int32_t count, RPScriptValue* result, RPChar* errorText,
                                int32_t capacity) {
  if (context == nullptr || root == nullptr || (count > 0 && arguments == nullptr)) {
    return kBadValue;
  }
  return Guarded(int32_t{kErrorNoProperty}, [&]() -> int32_t {
    const auto steps = SplitPath(HostText(path));
    // A method name takes no index, so "a.run[1]" is answered as no path; "a[1].run" is fine.
    if (!steps || steps->back().indices) {
      return NotAPath(HostText(path), result, errorText, capacity);
    }
    ScriptObjectHandle reached = 0;
    WalkResult walked = WalkTo(*context, *reinterpret_cast<const RPObjectRef*>(root), *steps, false, reached);
    if (reached == 0) {
      // Unlike in rpScriptSetPath, a plain value that ended the walk early is handed to the host
      // as the result.
      return Answer(*context, std::move(walked), result, errorText, capacity);
    }
    std::vector<ScriptValue> values = {ScriptValue::Reference({reached}), ScriptValue::Text(steps->back().word)};
    // With a count of 0 or less no arguments are passed, and the array pointer may then be null.
    for (int32_t i = 0; i < count; ++i) {
      values.push_back(FromHostValue(*context, arguments[i]));
    }
    runtime::ScriptCall call(*context, std::move(values));
    rp::rpInvokeMethod(call);
    return Answer(*context, Finish(call), result, errorText, capacity);
  });
}

RP_API void rpScriptValueFree(RPScriptContext* context, RPScriptValue* value) {
  if (context == nullptr || value == nullptr) {
    return;
  }
  Guarded(false, [&] {
    if (RPScriptBox* box = BoxOf(*context, *value)) {
      // The release comes before the erase because the handle is stored in the box.
      if (box->value.type == ScriptType::ObjectRef && box->value.ObjectValue()) {
        rpReleaseObjectRef(context, box->value.ObjectValue()->handle);
      }
      // Destroys the box and with it the text or container, so other copies of this record are
      // void as well. The record itself is reset afterwards.
      context->boxes.erase(box);
    }
    return true;
  });
  *value = kNullValue;
}

RP_API void rpScriptText(RPScriptContext* context, const RPChar* text, RPScriptValue* value) {
  if (context == nullptr || value == nullptr) {
    return;
  }
  // A text that memory cannot hold leaves a null value.
  *value = kNullValue;
  // A null text gives a null of kind string, which differs from the null of kind any that stays
  // when the work is abandoned.
  Guarded(false, [&] {
    *value = ToHostValue(*context, text != nullptr ? ScriptValue::Text(std::u16string(HostText(text)))
                                                   : ScriptValue::Null(ScriptType::String));
    return true;
  });
}

RP_API int rpScriptDecimal(RPScriptContext* context, const RPChar* text, RPScriptValue* value) {
  if (context == nullptr || value == nullptr) {
    return kBadValue;
  }
  return Guarded(kBadValue, [&] {
    runtime::Decimal decimal;
    // Missing or unreadable text still fills the record, with a null decimal, while the code
    // reports kBadValue.
    if (text == nullptr || runtime::shDecFromText(decimal, HostText(text)) != 0) {
      *value = ToHostValue(*context, ScriptValue::Null(ScriptType::Decimal));
      return kBadValue;
    }
    *value = ToHostValue(*context, ScriptValue::OfDecimal(decimal));
    return 0;
  });
}

RP_API int rpScriptArrayCreate(RPScriptContext* context, int32_t count, RPScriptValue* value) {
  // The count is tested before it is cast to size_t and used for the allocation.
  if (context == nullptr || value == nullptr || !runtime::MemoryCanHold(count, sizeof(ScriptValue))) {
    return kBadValue;
  }
  return Guarded(kBadValue, [&] {
    *value = ToHostValue(*context, ScriptValue::Array(std::vector<ScriptValue>(static_cast<std::size_t>(count),
                                                                               ScriptValue::Null(ScriptType::Any))));
    return 0;
  });
}

// Fields have no names here: rpScriptArrayGet, rpScriptArraySet and rpScriptArrayLength treat them
// like array elements, by position from 1.
RP_API int rpScriptStructureCreate(RPScriptContext* context, int32_t count, RPScriptValue* value) {
  if (context == nullptr || value == nullptr || !runtime::MemoryCanHold(count, sizeof(ScriptValue))) {
    return kBadValue;
  }
  return Guarded(kBadValue, [&] {
    *value = ToHostValue(*context, ScriptValue::Structure(std::vector<ScriptValue>(
                                       static_cast<std::size_t>(count), ScriptValue::Null(ScriptType::Any))));
    return 0;
  });
}

RP_API int32_t rpScriptArrayLength(RPScriptContext* context, const RPScriptValue* value) {
  return Guarded(kBadValue, [&]() -> int32_t {
    RPScriptBox* box = context != nullptr && value != nullptr ? BoxOf(*context, *value) : nullptr;
    if (box == nullptr) {
      return kBadValue;
    }
    if (const runtime::ScriptArray* array = box->value.ArrayValue()) {
      return static_cast<int32_t>(array->elements.size());
    }
    if (const runtime::ScriptStructure* structure = box->value.StructureValue()) {
      return static_cast<int32_t>(structure->fields.size());
    }
    return kBadValue;
  });
}

RP_API int rpScriptArrayGet(RPScriptContext* context, const RPScriptValue* value, int32_t index,
                            RPScriptValue* element) {
  RPScriptBox* box = context != nullptr && value != nullptr && element != nullptr ? BoxOf(*context, *value) : nullptr;
  ScriptValue* found = box != nullptr ? Element(box->value, index) : nullptr;
  if (found == nullptr) {
    return kBadValue;
  }
  return Guarded(kBadValue, [&] {
    ScriptValue copy = found->Copied();
    if (copy.type == ScriptType::ObjectRef && copy.ObjectValue()) {
      // The element's record will release one use when it is freed. Without a hold of its own that
      // would take away the use the container relies on.
      rpHoldObjectRef(copy.ObjectValue()->handle);
    }
    *element = ToHostValue(*context, std::move(copy));
    return 0;
  });
}

RP_API int rpScriptArraySet(RPScriptContext* context, RPScriptValue* value, int32_t index,
                            const RPScriptValue* element) {
  RPScriptBox* box = context != nullptr && value != nullptr && element != nullptr ? BoxOf(*context, *value) : nullptr;
  ScriptValue* found = box != nullptr ? Element(box->value, index) : nullptr;
  if (found == nullptr) {
    return kBadValue;
  }
  return Guarded(kBadValue, [&] {
    // `given` still shares an array's elements with the record it came from; that is why a
    // Copied() value is stored and not `given` itself.
    const ScriptValue given = FromHostValue(*context, *element);
    // Equal pointers mean the very same array. Held inside itself through shared_ptr, it would
    // keep itself alive for good.
    if (given.ArrayValue() == box->value.ArrayValue() && given.ArrayValue() != nullptr) {
      return kBadValue;  // an array holds no element that is itself
    }
    // References are not taken as elements: rpScriptValueFree and the context's destructor release
    // only a box's own reference and do not look into its elements.
    if (given.type == ScriptType::ObjectRef) {
      return kBadValue;
    }
    *found = given.Copied();
    return 0;
  });
}

RP_API int32_t rpScriptValueText(RPScriptContext* context, const RPScriptValue* value, RPChar* buffer,
                                 int32_t capacity) {
  if (context == nullptr || value == nullptr) {
    return kBadValue;
  }
  return Guarded(kBadValue, [&] {
    const auto text = ValueText(FromHostValue(*context, *value));
    if (!text) {
      return kBadValue;
    }
    CopyText(*text, buffer, capacity);
    // The full length is returned even if the copy was cut: "12345" with capacity 4 stores "123"
    // and answers 5. A host can ask with a null buffer first and then provide the length plus one.
    return static_cast<int32_t>(text->size());
  });
}

RP_API RPScriptFrame* rpScriptFrameCreate(RPScriptContext* context, const RPScriptValue* arguments, int32_t count) {
  if (context == nullptr || (count > 0 && arguments == nullptr) ||
      !runtime::MemoryCanHold(count, sizeof(ScriptValue))) {
    return nullptr;
  }
  return Guarded(static_cast<RPScriptFrame*>(nullptr), [&] {
    // Everything is made before a reference is held, so that memory running out holds none.
    std::vector<ScriptValue> values;
    values.reserve(static_cast<std::size_t>(count));
    // Collected separately because `values` is moved into the call before the holds are taken. A
    // reference passed twice is listed, and so held, twice.
    std::vector<ScriptObjectHandle> references;
    for (int32_t i = 0; i < count; ++i) {
      values.push_back(FromHostValue(*context, arguments[i]));
      if (values.back().type == ScriptType::ObjectRef && values.back().ObjectValue()) {
        references.push_back(values.back().ObjectValue()->handle);
      }
    }
    auto* frame = new RPScriptFrame{context, runtime::ScriptCall(*context, std::move(values))};
    // The frame holds its own use of every reference: the call releases the one it is given.
    for (const ScriptObjectHandle reference : references) {
      rpHoldObjectRef(reference);
    }
    return frame;
  });
}

// Frees the frame alone; the context and results already handed out remain.
RP_API void rpScriptFrameFree(RPScriptFrame* frame) {
  Guarded(false, [&] {
    delete frame;
    return true;
  });
}

RP_API int rpScriptFrameResult(RPScriptFrame* frame, RPScriptValue* result) {
  // -6 also covers a frame that has not run yet or whose call returned nothing.
  if (frame == nullptr || result == nullptr || !frame->call.ReturnValue()) {
    return -6;
  }
  return Guarded(-6, [&] {
    // Works on a copy, so the result can be asked for again; each answer that needs a box gets its
    // own, to be freed separately.
    ScriptValue value = *frame->call.ReturnValue();
    // Noted before the move below, after which `value` can no longer be asked for its handle.
    std::optional<ScriptObjectHandle> reference;
    if (value.type == ScriptType::ObjectRef && value.ObjectValue()) {
      reference = value.ObjectValue()->handle;
    }
    *result = ToHostValue(*frame->context, std::move(value));
    // The result holds its own use of a reference, taken once it is made.
    if (reference) {
      rpHoldObjectRef(*reference);
    }
    return 0;
  });
}

// Without a raised error the text is emptied and the answer is 0. A long text is cut to the
// capacity, the number is unaffected.
RP_API int32_t rpScriptFrameError(RPScriptFrame* frame, RPChar* errorText, int32_t capacity) {
  if (frame == nullptr || !frame->call.Raised()) {
    CopyText(u"", errorText, capacity);
    return 0;
  }
  CopyText(frame->call.Raised()->text, errorText, capacity);
  return frame->call.Raised()->number;
}

RP_API int rpGetProperty(RPScriptFrame* frame, int32_t /*count*/) {
  // The rp:: prefix names the engine's function that takes a ScriptCall, not this export. The
  // count is unused, since the frame got its arguments when it was created.
  return RunFrame(frame, rp::rpGetProperty);
}
RP_API int rpGetPropertyItem(RPScriptFrame* frame, int32_t /*count*/) {
  return RunFrame(frame, rp::rpGetPropertyItem);
}
RP_API int rpSetProperty(RPScriptFrame* frame, int32_t /*count*/) {
  return RunFrame(frame, rp::rpSetProperty);
}
RP_API int rpSetPropertyItem(RPScriptFrame* frame, int32_t /*count*/) {
  return RunFrame(frame, rp::rpSetPropertyItem);
}
RP_API int rpInvokeMethod(RPScriptFrame* frame, int32_t /*count*/) {
  return RunFrame(frame, rp::rpInvokeMethod);
}
// Gives back the use held by the frame's reference argument. The answer is 1 even if that argument
// is missing or null; 0 comes only from RunFrame.
RP_API int rpDestroyObjectStorage(RPScriptFrame* frame, int32_t /*count*/) {
  return RunFrame(frame, [](runtime::ScriptCall& call) {
    const runtime::ScriptValue* argument = call.NextReference();
    if (argument != nullptr && !argument->null) {
      if (const auto object = argument->ObjectValue()) {
        rp::rpReleaseObjectRef(&call.Context(), object->handle);
      }
    }
    return 1;
  });
}
