#include <fmt/format.h>

#include <array>
#include <memory>
#include <utility>

#include "engine/api/property/property_path.h"
#include "engine/core/edit_record.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "engine/core/syntax_output.h"
#include "engine/data/data_buffer.h"
#include "engine/data/nested_report.h"
#include "engine/data/table_record.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/object_record.h"
#include "platform/window/window_system.h"
#include "runtime/text/case_mapping.h"

namespace rp {
namespace property {
namespace {

constexpr std::uint16_t Bit(ObjectRefFlag flag) {
  return static_cast<std::uint16_t>(flag);
}

struct KeywordRule {
  std::u16string_view word;
  ObjectRefFlag adds;
  std::uint16_t refusedBy;
};

constexpr std::uint16_t kAnyBuffer = Bit(ObjectRefFlag::Primary) | Bit(ObjectRefFlag::Current) |
                                     Bit(ObjectRefFlag::Selected) | Bit(ObjectRefFlag::Original) |
                                     Bit(ObjectRefFlag::Filter) | Bit(ObjectRefFlag::Delete);

// Tried in this order; the first word that matches decides.
constexpr std::array<KeywordRule, 7> kKeywords = {{
    {u"data", ObjectRefFlag::Data, Bit(ObjectRefFlag::Compute) | Bit(ObjectRefFlag::Column) | Bit(ObjectRefFlag::Data)},
    {u"primary", ObjectRefFlag::Primary, kAnyBuffer},
    {u"current", ObjectRefFlag::Current,
     Bit(ObjectRefFlag::Current) | Bit(ObjectRefFlag::Selected) | Bit(ObjectRefFlag::Original) |
         Bit(ObjectRefFlag::Compute)},
    {u"delete", ObjectRefFlag::Delete, kAnyBuffer | Bit(ObjectRefFlag::Compute)},
    {u"filter", ObjectRefFlag::Filter, kAnyBuffer | Bit(ObjectRefFlag::Compute)},
    {u"original", ObjectRefFlag::Original,
     Bit(ObjectRefFlag::Current) | Bit(ObjectRefFlag::Selected) | Bit(ObjectRefFlag::Original)},
    {u"selected", ObjectRefFlag::Selected, Bit(ObjectRefFlag::Selected) | Bit(ObjectRefFlag::Filter)},
}};

// A reference with no name and none of the flags of a nested row, a column or the data: the root of a control or
// of a child instance.
bool IsFresh(const RPObjectRef& reference) {
  return reference.name.empty() && (reference.flags & (Bit(ObjectRefFlag::NestedRowByIndex) |
                                                       Bit(ObjectRefFlag::Column) | Bit(ObjectRefFlag::Data))) == 0;
}

// The incoming reference of a step, copied; the incoming script object is released. Null (the object released as
// well) when the argument is null, holds no record or no instance stands behind it.
struct StepStart {
  std::unique_ptr<RPObjectRef> reference;
  RPInstance* instance = nullptr;
};

StepStart TakeReference(runtime::ScriptCall& call) {
  StepStart start;
  runtime::ScriptValue* argument = call.NextReference();
  if (argument == nullptr || argument->null) {
    return start;
  }
  const auto object = argument->ObjectValue();
  if (!object) {
    return start;
  }
  const RPObjectRef* record = ObjectRefRecord(object->handle);
  if (record != nullptr) {
    start.reference = std::make_unique<RPObjectRef>(*record);
    start.instance = ReferenceInstance(*record);
  }
  RPInstance* owner = start.instance;
  rpReleaseObjectRef(owner != nullptr ? owner->script : nullptr, object->handle);
  if (start.instance == nullptr) {
    start.reference.reset();
  }
  return start;
}

std::u16string TakeWord(runtime::ScriptCall& call) {
  return call.NextString().value_or(std::u16string());
}

bool TakeLastFlag(runtime::ScriptCall& call) {
  return call.NextLong().value_or(0) != 0;
}

void SetNewReference(runtime::ScriptCall& call, std::unique_ptr<RPObjectRef> reference) {
  call.SetReturnValue(runtime::ScriptValue::Reference({rpAdoptObjectRef(std::move(reference))}));
}

// The word probed as the name of an object or column: "word.blah" through the describe resolver. 0, or -1 when it
// names neither.
int Probe(RPInstance& instance, RPObjectRef& reference, std::u16string_view word, bool computeFlagOnly) {
  const auto resolved = rpPropertyPathResolve(&instance, std::u16string(word) + u".blah");
  if (!resolved) {
    return -1;
  }
  if (resolved->column != 0) {
    reference.name = word;
    reference.columnNumber = resolved->column;
    reference.object = resolved->object;
    if (!computeFlagOnly) {
      reference.flags |= Bit(ObjectRefFlag::Column);
    }
    return 0;
  }
  if (resolved->object == nullptr) {
    return -1;
  }
  reference.name = word;
  reference.object = resolved->object;
  reference.parentRow = 0;
  if (resolved->object->kind == ObjectKind::Compute) {
    reference.flags |= Bit(ObjectRefFlag::Compute);
  } else if (resolved->object->kind == ObjectKind::Ole && !computeFlagOnly) {
    reference.flags |= Bit(ObjectRefFlag::Ole);
  }
  return 0;
}

// The drop-down child presentation of the column a reference names, while its window lives.
RPInstance* DropDownChildOf(RPInstance& instance, const RPObjectRef& reference) {
  const RPObjectRecord* object = reference.object;
  if ((object == nullptr || object->kind != ObjectKind::Column) && instance.table != nullptr &&
      reference.columnNumber > 0 && reference.columnNumber < instance.table->ColumnCount()) {
    object = instance.table->columns[static_cast<std::size_t>(reference.columnNumber)].columnObject;
  }
  if (object == nullptr || object->kind != ObjectKind::Column || object->part == nullptr) {
    return nullptr;
  }
  const auto& column = static_cast<const RPColumnPart&>(*object->part);
  if (column.editRecord < 0 || static_cast<std::size_t>(column.editRecord) >= instance.editRecords.size()) {
    return nullptr;
  }
  RPInstance* child = instance.editRecords[static_cast<std::size_t>(column.editRecord)].dropDownChild.get();
  return child != nullptr && child->window ? child : nullptr;
}

// A path that ends (with a value or a failure) inside a nested report's child lets go of the child it held.
void LetGoOfChild(RPInstance& instance) {
  if (rpNestedParent(instance) != nullptr) {
    rpReleaseNestedChain(instance);
  }
}

int ReadErrorNumber(int code) {
  return code == -1 ? kErrorUnknownName : kErrorNoProperty;
}

// How a read step on a live reference ends: Fail lets go of the child the path entered and raises the run-time
// error that `number` gives for the code; Done answers 1 for a code of 0, after letting go of the child, and fails
// for any other.
struct ReadStepEnd {
  RPInstance& instance;
  runtime::ScriptCall& call;
  const std::u16string& word;
  int (*number)(int code);

  int Fail(int code) const {
    LetGoOfChild(instance);
    return RPRuntimeError(&instance, call, number(code), word, true);
  }
  int Done(int code) const {
    if (code != 0) return Fail(code);
    LetGoOfChild(instance);
    return 1;
  }
};

// The last step of a read: selected rows, a column, a computed field or the data.
int DispatchRead(RPInstance& instance, runtime::ScriptCall& call, RPObjectRef& reference) {
  PrepareRange(instance, reference);
  if (reference.Has(ObjectRefFlag::Selected)) {
    return ReadSelected(instance, call, reference);
  }
  if (reference.Has(ObjectRefFlag::Column)) {
    return ReadColumn(instance, call, nullptr, reference);
  }
  if (reference.Has(ObjectRefFlag::Compute)) {
    return ReadCompute(instance, call, nullptr, reference);
  }
  if (reference.Has(ObjectRefFlag::Data)) {
    return ReadData(instance, call, nullptr, reference);
  }
  return -4;
}

// The nested report's shared child for the reference's parent row, entered by "object": made (and retrieved) when
// the row has none yet. It stays held for the steps after; the read or write at the end lets it go.
RPInstance* EnterNestedChild(RPInstance& parent, RPObjectRef& reference) {
  RPNestedReport holder(false);
  return holder.AttachOrCreate(parent, *reference.object, static_cast<std::int32_t>(reference.parentRow));
}

// A described attribute at the end of a path: its text, or a reference to it when it answers without one.
int DescribeLast(RPInstance& instance, runtime::ScriptCall& call, std::unique_ptr<RPObjectRef>& reference) {
  const auto resolved = rpPropertyPathResolve(&instance, reference->name);
  if (!resolved || !resolved->answered) {
    return -4;
  }
  if (!resolved->answer.empty()) {
    // The text the attribute holds, without the quotes describe puts around some texts.
    call.SetReturnValue(runtime::ScriptValue::Text(rpSyntaxReadSourceText(resolved->answer)));
    return 0;
  }
  SetNewReference(call, std::move(reference));
  return 0;
}

std::u16string IndexText(const IndexList& indices) {
  std::u16string text = u"[";
  for (std::size_t i = 0; i < indices.size(); ++i) {
    const std::string number = fmt::format("{}{}", i == 0 ? "" : ",", static_cast<unsigned long>(indices[i]));
    text.append(number.begin(), number.end());
  }
  text += u"]";
  return text;
}

}  // namespace

IndexList TakeIndices(runtime::ScriptCall& call) {
  const std::int32_t count = call.NextLong().value_or(0);
  IndexList indices;
  const runtime::ScriptValue* array = call.NextReference();
  const runtime::ScriptArray* elements = array != nullptr ? array->ArrayValue() : nullptr;
  for (std::int32_t i = 0; i < count && elements != nullptr && static_cast<std::size_t>(i) < elements->elements.size();
       ++i) {
    const double index = elements->elements[static_cast<std::size_t>(i)].ToDouble().value_or(0);
    indices.push_back(index >= 0 && index <= 4294967295.0 ? static_cast<std::uint32_t>(index) : 0);
  }
  return indices;
}

void PrepareRange(RPInstance& instance, RPObjectRef& reference) {
  const std::int32_t rows = instance.table && instance.table->primary ? instance.table->primary->RowCount() : 0;
  reference.firstRow = 0;
  reference.lastRow = rows > 0 ? static_cast<std::uint32_t>(rows - 1) : 0;
  if (reference.Has(ObjectRefFlag::Column)) {
    reference.firstColumn = reference.lastColumn = static_cast<std::int16_t>(ReferenceColumn(reference));
  } else {
    reference.firstColumn = 1;
    reference.lastColumn = static_cast<std::int16_t>(instance.table ? instance.table->ColumnCount() - 1 : 0);
  }
}

RPInstance* ReferenceInstance(const RPObjectRef& reference) {
  RPInstance* instance = reference.instance;
  if (instance == nullptr && reference.window && platform::IsWindow(reference.window)) {
    instance = reinterpret_cast<RPInstance*>(platform::GetWindowLongPtr(reference.window, 0));
  }
  return instance != nullptr && IsLiveInstance(instance) && instance->presentation != nullptr ? instance : nullptr;
}

int ReferenceColumn(const RPObjectRef& reference) {
  return reference.columnNumber;
}

int FailureErrorNumber(int code, bool assignment) {
  switch (code) {
    case -7:
      return kErrorNumericRead;
    case -6:
      return kErrorBadRow;
    case -5:
      return kErrorBadColumn;
    case -3:
      return assignment ? kErrorWrongKind : kErrorNoProperty;
    case -2:
      return kErrorIndexCount;
    case -1:
      return kErrorUnknownName;
    default:
      return kErrorNoProperty;
  }
}

KeywordResult ApplyKeyword(RPObjectRef& reference, std::u16string_view word) {
  for (const KeywordRule& rule : kKeywords) {
    if (runtime::shEqualsNoCase(word, rule.word)) {
      if ((reference.flags & rule.refusedBy) != 0) {
        return KeywordResult::Refused;
      }
      reference.flags |= Bit(rule.adds);
      return KeywordResult::Accepted;
    }
  }
  return KeywordResult::None;
}

}  // namespace property

using namespace property;

int rpGetProperty(runtime::ScriptCall& call) {
  StepStart start = TakeReference(call);
  // The instance may end in an event of the step; its memory stays until the step returns.
  const InstanceEntry entry(start.instance);
  const std::u16string word = TakeWord(call);
  const bool last = TakeLastFlag(call);
  if (start.reference == nullptr) {
    return RPRuntimeError(start.instance, call, kErrorNoProperty, word, true);
  }
  RPInstance& instance = *start.instance;
  std::unique_ptr<RPObjectRef>& reference = start.reference;
  const ReadStepEnd end{instance, call, word, ReadErrorNumber};

  if (IsFresh(*reference)) {
    if (runtime::shEqualsNoCase(word, u"recordpane")) {
      reference->name = u"recordpane";
      SetNewReference(call, std::move(reference));
      return 1;
    }
    if (runtime::shEqualsNoCase(word, u"data")) {
      ApplyKeyword(*reference, word);
      if (!last) {
        SetNewReference(call, std::move(reference));
        return 1;
      }
      return end.Done(DispatchRead(instance, call, *reference));
    }
    if (const int code = Probe(instance, *reference, word, false); code != 0) {
      return end.Fail(code);
    }
    SetNewReference(call, std::move(reference));
    return 1;
  }

  if (runtime::shEqualsNoCase(word, u"object") && reference->object != nullptr) {
    if (reference->Has(ObjectRefFlag::Ole)) {
      // No control site of ours holds an automation object: the object goes on as an attribute below.
    } else if (reference->object->kind == ObjectKind::Report) {
      RPInstance* child = EnterNestedChild(instance, *reference);
      if (child == nullptr) {
        return end.Fail(-4);
      }
      reference->flags = static_cast<std::uint16_t>(reference->flags & ~Bit(ObjectRefFlag::NestedRowByIndex));
      reference->object = nullptr;
      reference->name.clear();
      reference->instance = child;
      SetNewReference(call, std::move(reference));
      return 1;
    }
  }
  if (runtime::shEqualsNoCase(word, u"object") && reference->Has(ObjectRefFlag::Column)) {
    if (RPInstance* child = DropDownChildOf(instance, *reference); child != nullptr) {
      reference->flags = 0;
      reference->object = nullptr;
      reference->name.clear();
      reference->columnNumber = 0;
      reference->window = child->window;
      reference->instance = child;
      SetNewReference(call, std::move(reference));
      return 1;
    }
  }

  if ((reference->flags & (Bit(ObjectRefFlag::Compute) | Bit(ObjectRefFlag::Column) | Bit(ObjectRefFlag::Data))) != 0) {
    if (ApplyKeyword(*reference, word) == KeywordResult::Accepted) {
      if (!last) {
        SetNewReference(call, std::move(reference));
        return 1;
      }
      return end.Done(DispatchRead(instance, call, *reference));
    }
    if (reference->name.empty()) {
      return end.Fail(-4);
    }
    // Refused or no keyword on a named reference: the word is an attribute of it.
  }

  if (reference->name.empty()) {
    return end.Fail(-4);
  }
  reference->name += u"." + word;
  if (!last) {
    SetNewReference(call, std::move(reference));
    return 1;
  }
  return end.Done(DescribeLast(instance, call, reference));
}

int rpGetPropertyItem(runtime::ScriptCall& call) {
  StepStart start = TakeReference(call);
  // The instance may end in an event of the step; its memory stays until the step returns.
  const InstanceEntry entry(start.instance);
  const std::u16string word = TakeWord(call);
  const IndexList indices = TakeIndices(call);
  const bool last = TakeLastFlag(call);
  if (start.reference == nullptr) {
    return RPRuntimeError(start.instance, call, kErrorNoProperty, word, true);
  }
  RPInstance& instance = *start.instance;
  std::unique_ptr<RPObjectRef>& reference = start.reference;
  const ReadStepEnd end{instance, call, word, [](int code) { return FailureErrorNumber(code, false); }};
  const std::size_t count = indices.size();
  const bool dataCount = count == 1 || count == 2 || count == 4;

  if (IsFresh(*reference)) {
    if (runtime::shEqualsNoCase(word, u"data") && last) {
      if (!dataCount) {
        return end.Fail(-2);
      }
      PrepareRange(instance, *reference);
      return end.Done(ReadData(instance, call, &indices, *reference));
    }
    if (const int code = Probe(instance, *reference, word, true); code != 0) {
      return end.Fail(code);
    }
  } else if (reference->Has(ObjectRefFlag::Data) && last) {
    if (!dataCount) {
      return end.Fail(-2);
    }
    if (ApplyKeyword(*reference, word) != KeywordResult::Accepted) {
      return end.Fail(-4);
    }
    PrepareRange(instance, *reference);
    return end.Done(ReadData(instance, call, &indices, *reference));
  } else if ((reference->Has(ObjectRefFlag::Compute) || reference->Has(ObjectRefFlag::Column)) && last) {
    if (count > 2) {
      return end.Fail(-2);
    }
    RPObjectRef tried = *reference;
    if (ApplyKeyword(tried, word) == KeywordResult::Accepted) {
      *reference = std::move(tried);
      PrepareRange(instance, *reference);
      return end.Done(reference->Has(ObjectRefFlag::Column) ? ReadColumn(instance, call, &indices, *reference)
                                                            : ReadCompute(instance, call, &indices, *reference));
    }
  }

  // The indexed word is a nested report's row or an attribute with indices.
  const std::u16string incomingName = reference->name;
  reference->name.clear();
  if (reference->object != nullptr && reference->object->kind == ObjectKind::Report && incomingName == word) {
    if (count != 1 || indices[0] < 1) {
      return end.Fail(-2);
    }
    reference->flags |= Bit(ObjectRefFlag::NestedRowByIndex);
    reference->parentRow = indices[0] - 1;
    reference->name = incomingName;
    SetNewReference(call, std::move(reference));
    return 1;
  }
  if (incomingName.empty()) {
    return end.Fail(-4);
  }
  reference->name = incomingName + u"." + word + IndexText(indices);
  if (!last) {
    SetNewReference(call, std::move(reference));
    return 1;
  }
  return end.Done(DescribeLast(instance, call, reference));
}

int rpInvokeMethod(runtime::ScriptCall& call) {
  StepStart start = TakeReference(call);
  // The instance may end in an event of the step; its memory stays until the step returns.
  const InstanceEntry entry(start.instance);
  const std::u16string method = TakeWord(call);
  // No control site holds an automation object, so there is no method to forward the call to.
  return RPRuntimeError(start.instance, call, kErrorNoProperty, method, true);
}

}  // namespace rp
