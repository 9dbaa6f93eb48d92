/*
 * Carries out the assignment that ends a script path. Both entry points take their arguments in
 * call order and work on their own copy of the reference. Data and column paths then write rows
 * through the Write functions and end in FinishData, while attributes become a textual modify
 * request in Modify. The handle that came in is released once on each way out, and for row writes
 * before the write starts. A failure is reported after that release.
 */
#include <fmt/format.h>

#include <memory>
#include <utility>

#include "engine/api/property/property_path.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "engine/core/syntax_output.h"
#include "engine/data/nested_report.h"
#include "engine/data/recompute_schedule.h"
#include "engine/gobs/object_record.h"
#include "runtime/text/case_mapping.h"
#include "runtime/text/text_basics.h"

namespace rp {
namespace {

using property::IndexList;
using property::KeywordResult;
using runtime::ScriptType;
using runtime::ScriptValue;

// The value as the right-hand side of a modify request; nothing for a kind an attribute does not take. A text is
// quoted and escaped as the object syntax writes texts, so that no value can end it; only yes and no stay bare.
std::optional<std::u16string> ModifyValueText(const ScriptValue& value, bool indexed) {
  const auto type = static_cast<std::uint16_t>(value.type);
  if (value.type == ScriptType::Boolean) {
    // A Boolean without a value is written as FALSE.
    return value.WholeValue().value_or(0) != 0 ? u"TRUE" : u"FALSE";
  }
  if (value.type == ScriptType::String) {
    const std::u16string* text = value.TextValue();
    if (text == nullptr) {
      return u"\"\"";
    }
    // The text keeps the case the script gave it and goes out without quotes.
    if (runtime::shEqualsNoCase(*text, u"yes") || runtime::shEqualsNoCase(*text, u"no")) {
      return *text;
    }
    return u"\"" + rpSyntaxEscape(*text) + u"\"";
  }
  const bool shortEnum = type == 0x4131 || type == 0x4132 || type == 0x4134;
  // These raw type numbers are taken only without indices. With indices they fall through to the
  // empty result, which Modify reports as a wrong kind, as it does a Double or a Decimal.
  if (value.type == ScriptType::Integer || value.type == ScriptType::Long ||
      (!indexed && (shortEnum || type == 0x4000))) {
    return runtime::shNumberText(value.WholeValue().value_or(0));
  }
  return std::nullopt;
}

// The state of one assignment: an own copy of the reference, the instance it works on (null when
// none is alive) and the script's handle, which is still to be released.
struct Setter {
  std::unique_ptr<RPObjectRef> reference;
  RPInstance* instance = nullptr;
  ScriptObjectHandle incoming = 0;
};

Setter TakeSetterReference(runtime::ScriptCall& call) {
  Setter setter;
  runtime::ScriptValue* argument = call.NextReference();
  if (argument == nullptr || argument->null || !argument->ObjectValue()) {
    return setter;
  }
  // Kept before the record is looked up, so that the handle can be released even when no record
  // stands behind it.
  setter.incoming = argument->ObjectValue()->handle;
  if (const RPObjectRef* record = ObjectRefRecord(setter.incoming)) {
    // Copied because the record may go away with the incoming handle, while name and flags are
    // still needed afterwards.
    setter.reference = std::make_unique<RPObjectRef>(*record);
    setter.instance = property::ReferenceInstance(*record);
  }
  return setter;
}

void ReleaseIncoming(const Setter& setter) {
  rpReleaseObjectRef(setter.instance != nullptr ? setter.instance->script : nullptr, setter.incoming);
}

// A nested report's child that was written keeps its rows for its parent row, and lets go of the hold the path
// took on it.
void LetGoOfChild(RPInstance& instance, bool written) {
  if (rpNestedParent(instance) == nullptr) {
    return;
  }
  // The rows are stored before the chain is released, while the child is still held. A failed
  // write skips the storing.
  if (written) {
    rpStoreInstalledNestedChild(instance);
  }
  rpReleaseNestedChain(instance);
}

// An attribute assignment: the request "name.word = value" (the word with its indices).
int Modify(RPInstance& instance, runtime::ScriptCall& call, const Setter& setter, const std::u16string& word,
           const std::u16string& wordWithIndices, const ScriptValue& value, bool indexed) {
  const auto valueText = ModifyValueText(value, indexed);
  if (!valueText) {
    ReleaseIncoming(setter);
    return RPRuntimeError(&instance, call, kErrorWrongKind, word, false);
  }
  // Without an object name the request would begin with a dot and address nothing.
  if (setter.reference->name.empty()) {
    ReleaseIncoming(setter);
    return RPRuntimeError(&instance, call, kErrorNoProperty, word, false);
  }
  // For an object named a, the word width and the value 40, the request reads "a.width = 40"; with
  // indices 1 and 2 it reads "a.width[1,2] = 40".
  const std::u16string request = setter.reference->name + u"." + wordWithIndices + u" = " + *valueText;
  const auto failure = instance.presentation->ModifyRequest(request);
  ReleaseIncoming(setter);
  if (failure) {
    LetGoOfChild(instance, false);
    return RPRuntimeError(&instance, call, kErrorNoProperty, word + u"\n(" + *failure + u")\n", false);
  }
  // Passed as not written, since an attribute change leaves no rows to store.
  LetGoOfChild(instance, false);
  return 1;
}

std::u16string IndexText(const IndexList& indices) {
  std::string text = "[";
  for (std::size_t i = 0; i < indices.size(); ++i) {
    // The list 3, 7 becomes "[3,7]", and an empty list becomes "[]".
    text += fmt::format("{}{}", i == 0 ? "" : ",", static_cast<unsigned long>(indices[i]));
  }
  return runtime::shWiden(text + "]");
}

int FinishData(RPInstance& instance, runtime::ScriptCall& call, const std::u16string& word, int code) {
  // The child is let go on success and on failure alike, ahead of the error event or the repaint.
  // Recomputing follows a successful write only.
  LetGoOfChild(instance, code == 0);
  if (code != 0) {
    return RPRuntimeError(&instance, call, property::FailureErrorNumber(code, true), word, false);
  }
  rpRecomputeAndRepaint(instance);
  return 1;
}

}  // namespace

int rpSetProperty(runtime::ScriptCall& call) {
  // The three are reference, word and value. A wrong count is acted on only after the arguments
  // are taken, so that the error can name the word.
  const bool twoArguments = call.ArgumentCount() == 3;
  Setter setter = TakeSetterReference(call);
  // The instance may end in an event of the assignment; its memory stays until it returns.
  const InstanceEntry entry(setter.instance);
  const std::u16string word = call.NextString().value_or(std::u16string());
  const runtime::ScriptValue* value = call.NextReference();
  if (!twoArguments || setter.reference == nullptr || setter.instance == nullptr || value == nullptr) {
    ReleaseIncoming(setter);
    return RPRuntimeError(setter.instance, call, kErrorNoProperty, word, false);
  }
  RPInstance& instance = *setter.instance;
  RPObjectRef& reference = *setter.reference;
  if (reference.Has(ObjectRefFlag::Data) || reference.Has(ObjectRefFlag::Column) ||
      runtime::shEqualsNoCase(word, u"data")) {
    // Tried on a copy: when the word is no keyword, the original goes on unchanged to Modify as an
    // attribute assignment.
    RPObjectRef copy = reference;
    if (property::ApplyKeyword(copy, word) == KeywordResult::Accepted) {
      ReleaseIncoming(setter);
      property::PrepareRange(instance, copy);
      int code = 0;
      // Selected is tested ahead of Column because a reference may carry both flags, and the
      // selection then decides which rows are written.
      if (copy.Has(ObjectRefFlag::Selected)) {
        code = property::WriteSelected(instance, copy, *value);
      } else if (copy.Has(ObjectRefFlag::Column)) {
        code = property::WriteColumn(instance, nullptr, copy, *value);
      } else {
        code = property::WriteData(instance, nullptr, copy, *value);
      }
      return FinishData(instance, call, word, code);
    }
  }
  return Modify(instance, call, setter, word, word, *value, false);
}

int rpSetPropertyItem(runtime::ScriptCall& call) {
  Setter setter = TakeSetterReference(call);
  // The instance may end in an event of the assignment; its memory stays until it returns.
  const InstanceEntry entry(setter.instance);
  const std::u16string word = call.NextString().value_or(std::u16string());
  // Takes both the count and the index array, so it has to stand between the word and the value.
  const IndexList indices = property::TakeIndices(call);
  const runtime::ScriptValue* value = call.NextReference();
  if (setter.reference == nullptr || setter.instance == nullptr || value == nullptr) {
    ReleaseIncoming(setter);
    return RPRuntimeError(setter.instance, call, kErrorNoProperty, word, false);
  }
  RPInstance& instance = *setter.instance;
  RPObjectRef& reference = *setter.reference;
  const std::size_t n = indices.size();
  // The index counts of a data path: one row, a row and a column, or a block given by two corners.
  const bool dataCount = n == 1 || n == 2 || n == 4;
  const auto fail = [&](int code) {
    ReleaseIncoming(setter);
    return RPRuntimeError(&instance, call, property::FailureErrorNumber(code, true), word, false);
  };
  // True when no earlier step named an object, a column or the data, so this word is itself the
  // first word of the path.
  const bool fresh =
      reference.name.empty() && !reference.Has(ObjectRefFlag::Data) && !reference.Has(ObjectRefFlag::Column);
  bool probedColumn = false;
  if (fresh) {
    if (runtime::shEqualsNoCase(word, u"data")) {
      if (!dataCount) {
        return fail(-2);
      }
      ReleaseIncoming(setter);
      RPObjectRef copy = reference;
      property::PrepareRange(instance, copy);
      return FinishData(instance, call, word, property::WriteData(instance, &indices, copy, *value));
    }
    // The word is resolved with a filler word behind it; only the object and the column found are
    // used.
    const auto resolved = rpPropertyPathResolve(&instance, word + u".blah");
    if (resolved && resolved->column != 0) {
      reference.name = word;
      reference.object = resolved->object;
      reference.columnNumber = resolved->column;
      reference.flags |= static_cast<std::uint16_t>(ObjectRefFlag::Column);
      // Here the word was the column's own name, so it must not be tried as a keyword further
      // down.
      probedColumn = true;
    } else if (resolved && resolved->object != nullptr) {
      reference.name = word;
      reference.object = resolved->object;
      if (resolved->object->kind == ObjectKind::Compute) {
        reference.flags |= static_cast<std::uint16_t>(ObjectRefFlag::Compute);
      }
    } else {
      return fail(-1);
    }
  }
  if (reference.Has(ObjectRefFlag::Data)) {
    if (!dataCount) {
      return fail(-2);
    }
    if (property::ApplyKeyword(reference, word) != KeywordResult::Accepted) {
      return fail(-4);
    }
    ReleaseIncoming(setter);
    property::PrepareRange(instance, reference);
    return FinishData(instance, call, word, property::WriteData(instance, &indices, reference, *value));
  }
  if (reference.Has(ObjectRefFlag::Column)) {
    // A column takes one row or a pair of rows, so more than two indices are refused.
    if (n > 2) {
      return fail(-2);
    }
    RPObjectRef target = reference;
    // A refused keyword leaves the original reference as it was, and the assignment goes on as an
    // indexed attribute.
    if (probedColumn || property::ApplyKeyword(target, word) == KeywordResult::Accepted) {
      ReleaseIncoming(setter);
      property::PrepareRange(instance, target);
      return FinishData(instance, call, word, property::WriteColumn(instance, &indices, target, *value));
    }
  }
  return Modify(instance, call, setter, word, word + IndexText(indices), *value, true);
}

}  // namespace rp
