/*
 * Finds computed fields by id and yields their type, value or text. Type and value go through
 * rpComputeObject, which remembers each object it finds in instance.computedFields and walks the
 * bands only when the slot is of no use; the text comes from rpItemString instead. The slots are
 * plain pointers that are followed on the next lookup, so rpForgetComputedField has to run before
 * a compute object's memory is released.
 */
#include "engine/data/compute_fields.h"

#include <algorithm>
#include <utility>

#include "engine/core/band_walk.h"
#include "engine/core/flag_word.h"
#include "engine/core/instance.h"
#include "engine/data/data_buffer.h"
#include "engine/data/item_operations.h"
#include "engine/data/table_record.h"
#include "engine/expr/attr_eval.h"
#include "engine/expr/eval_context.h"
#include "engine/expr/evaluator.h"
#include "engine/gobs/compute_gob.h"
#include "engine/gobs/object_record.h"

namespace rp {
namespace {

RPComputePart* PartOf(RPObjectRecord* record) {
  return record != nullptr && record->kind == ObjectKind::Compute ? dynamic_cast<RPComputePart*>(record->part.get())
                                                                  : nullptr;
}

// The field's part when it has an expression, else null.
RPComputePart* FieldOf(RPInstance& instance, int id) {
  RPComputePart* part = PartOf(rpComputeObject(instance, id));
  return part != nullptr && part->expression ? part : nullptr;
}

// A holder without an expression of its own is itself the node to evaluate.
const RPExprNode* NodeOf(const RPAttrValue* holder) {
  return holder->expression ? holder->expression.get() : holder;
}

}  // namespace

RPObjectRecord* rpComputeObject(RPInstance& instance, int id) {
  if (id < kFirstComputedFieldId) {
    return nullptr;
  }
  const auto slot = static_cast<std::size_t>(id - kFirstComputedFieldId);
  if (slot < instance.computedFields.size()) {
    // A kept entry stands while its object is still that computed field (a modify may have changed its kind).
    const RPComputePart* kept = PartOf(instance.computedFields[slot]);
    if (kept != nullptr && kept->sequence == id) {
      return instance.computedFields[slot];
    }
  }
  RPObjectRecord* found = nullptr;
  rpForEachBandRecord(instance, [&](RPBandRecord& band) {
    for (const auto& record : band.objects) {
      const RPComputePart* part = PartOf(record.get());
      // The first match is kept; the walk still runs on through the remaining objects.
      if (found == nullptr && part != nullptr && part->sequence == id) {
        found = record.get();
      }
    }
  });
  if (found != nullptr) {
    // Growing the vector can leave null slots below this one; PartOf answers null for them, so
    // their ids are simply searched for when asked.
    if (instance.computedFields.size() <= slot) {
      instance.computedFields.resize(slot + 1, nullptr);
    }
    instance.computedFields[slot] = found;
  }
  return found;
}

void rpForgetComputedField(RPInstance& instance, const RPObjectRecord* record) {
  // The slot is set to null rather than erased, because a field's position is its id minus
  // kFirstComputedFieldId and the later ones must not shift.
  std::replace(instance.computedFields.begin(), instance.computedFields.end(), const_cast<RPObjectRecord*>(record),
               static_cast<RPObjectRecord*>(nullptr));
}

int rpComputeType(RPInstance& instance, int id) {
  const RPComputePart* part = FieldOf(instance, id);
  return part != nullptr ? rpComputeDataType(part->expression.get()) : -2;
}

int rpComputeValue(RPInstance& instance, int id, RPItemValue& value) {
  const RPComputePart* part = FieldOf(instance, id);
  if (part == nullptr) {
    return -2;
  }
  const RPAttrValue* holder = part->expression.get();
  // A negative current row, or no table at all, becomes row 0. The row is set before the context
  // is made, so whatever that or the evaluation reads from the instance sees it.
  const std::int32_t currentRow = instance.table != nullptr ? std::max(instance.table->currentRow, 0) : 0;
  const ScopedValue<std::int32_t> row(instance.evaluationRow, currentRow);
  const RPEvalContext context = rpEvalContextFor(instance);
  switch (rpComputeDataType(holder)) {
    case 2: {
      const double number = rpEvalNumber(NodeOf(holder), context);
      value = number == kNullNumber ? RPItemValue{} : RPItemValue{number};
      break;
    }
    case 3:
    case 4:
    case 5: {
      const runtime::DateTime when = rpEvalDateTime(NodeOf(holder), context);
      value = when.IsNull() ? RPItemValue{} : RPItemValue{when};
      break;
    }
    case 10: {
      const runtime::Decimal decimal = rpEvalDecimal(NodeOf(holder), context);
      value = decimal.IsNull() ? RPItemValue{} : RPItemValue{decimal};
      break;
    }
    // Type 1 and every code not listed above are evaluated as a string.
    default: {
      TextRef text = rpEvalString(NodeOf(holder), context);
      value = text.IsNull() ? RPItemValue{} : RPItemValue{std::move(text)};
      break;
    }
  }
  return 0;
}

int rpComputeText(RPInstance& instance, int id, std::int32_t row, std::u16string& text) {
  text.clear();
  if (instance.table == nullptr) {
    return -2;
  }
  // The row is 0-based here and 1-based there, so row 0 is passed as 1; the compute id takes the
  // place of a column number.
  return rpItemString(*instance.table, row + 1, id, 0, false, text);
}

}  // namespace rp
