// External slots of criteria forms and query mode.

#include "engine/api/external_slots.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/control/host_text.h"
#include "engine/core/host_call_in.h"
#include "engine/core/recordpane.h"
#include "engine/dialogs/criteria_grid.h"

namespace rp::callin::external {

// The criteria a criteria form holds become the first object's remembered criteria.
std::int32_t TakeCriteriaFormData(Self*, ::RPObject object, ::RPObject second) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    InstanceEntry form(SlotInstance(second, false));
    // Without a second object the criteria remembered so far stay as they are; they are replaced
    // only once the form is known to exist.
    if (form.Instance() == nullptr) return 0;
    instance.rememberedCriteria = rpCriteriaGridText(*form.Instance());
    return 1;
  });
}

std::int32_t BuildCriteriaFormSyntax(Self*, ::RPObject object, intptr_t, const RPChar* source, RPChar** out) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    // A given source wins even when it is empty; only a null one falls back to the table's
    // retrieve statement, and without a table to an empty statement.
    const std::u16string statement = source != nullptr ? std::u16string(HostText(source))
                                     : instance.table  ? instance.table->retrieveStatement
                                                       : std::u16string();
    const std::optional<std::u16string> syntax = RPRecordpane::GridSyntaxFromColumns(instance, &statement, nullptr);
    // A missing syntax still returns 1; the host tells it by the null in *out.
    if (out != nullptr) *out = syntax ? reinterpret_cast<RPChar*>(HandOutText(*syntax)) : nullptr;
    return 1;
  });
}

std::int32_t CriteriaFormSetup(Self*, ::RPObject object, ::RPObject second) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    InstanceEntry form(SlotInstance(second));
    // Raw does not vouch for a presentation object, so it is tested here.
    if (form.Instance() == nullptr || instance.presentation == nullptr) return 0;
    return rpCriteriaFormSetup(instance, *form.Instance(), false, u"dd_indicator") ? 1 : 0;
  });
}

// The criterion typed for a criteria cell: its check into *out.
template <bool kRaw>
std::int32_t SetCriterion(Self*, ::RPObject object, intptr_t row, std::int32_t column, const RPChar* text,
                          std::int32_t* out) {
  // Enter is called directly because the need for a presentation object depends on kRaw: the true
  // form passes false for it, the false form true.
  return Enter(
      object, 0,
      [&](RPInstance& instance) -> std::int32_t {
        const std::u16string_view criterion = HostText(text);
        const std::int32_t at = static_cast<std::int32_t>(row);
        // kRaw is tested first, so the raw slot goes to rpQuerySetCriterion even where a
        // presentation object exists. The two calls take the same values in a different order: the
        // criterion comes before column and row in one, after them in the other.
        Put(out, kRaw || instance.presentation == nullptr
                     ? rpQuerySetCriterion(instance, criterion, column, at)
                     : instance.presentation->AddQueryCriterion(column, at, criterion));
        return 1;
      },
      !kRaw);
}
// The body of the template is in this file and the header only declares it, so both forms have to
// be instantiated here for the table to link.
template std::int32_t SetCriterion<true>(Self*, ::RPObject object, intptr_t row, std::int32_t column,
                                         const RPChar* text, std::int32_t* out);
template std::int32_t SetCriterion<false>(Self*, ::RPObject object, intptr_t row, std::int32_t column,
                                          const RPChar* text, std::int32_t* out);

std::int32_t CanUseQueryMode(Self*, ::RPObject object, std::int32_t* out) {
  return Raw(object, [&](RPInstance&) -> std::int32_t {
    // The handle is passed on, not the instance; Raw serves only to refuse a dead object before
    // the question is asked.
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

std::int32_t SetHostDataC(Self*, ::RPObject object, RPCriteriaCallback callback) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    rpHostCallIn(instance).criteria = reinterpret_cast<RPHostCriteriaFunc>(callback);
    return 1;
  });
}

}  // namespace rp::callin::external
