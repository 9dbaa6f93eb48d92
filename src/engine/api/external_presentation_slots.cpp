// External slots that read and set words and texts of the presentation object: its kind, child kind, the date
// names, the texts and words the host keeps there, and the number after the last group.

#include "engine/api/external_slots.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/host_call_in.h"

namespace rp::callin::external {

namespace {

// The levels of a crosstab (the column-field levels whose header texts its table keeps, one text a level) or of a
// composite (its groups).
std::size_t PresentationLevels(const RPInstance& instance) {
  if (instance.presentationStyle == PresentationStyle::Crosstab) {
    return instance.table != nullptr ? instance.table->crosstabData.size() : 0;
  }
  return instance.presentationStyle == PresentationStyle::Composite ? instance.groups.size() : 0;
}

}  // namespace

std::int32_t GetPresentationKind(Self*, ::RPObject object, std::int32_t* out) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    static constexpr std::array<std::int32_t, 10> kKinds{1, 2, 6, 4, 8, 9, 0, 0, 10, 11};
    const auto code = static_cast<std::size_t>(instance.presentationStyle);
    // A crosstab or composite of more than one level is a kind of its own.
    if (PresentationLevels(instance) > 1) {
      Put(out, 7);
    } else {
      Put(out, code < kKinds.size() ? kKinds[code] : 0);
    }
    return 1;
  });
}

std::int32_t SetPresentationWord(Self*, ::RPObject object, std::int16_t value) {
  return Presented(object, [&](RPInstance& instance) -> std::int32_t {
    rpHostCallIn(instance).dropDownLook = value;
    return 1;
  });
}

namespace {

template <std::size_t N>
std::optional<std::array<std::u16string, N>> Names(const RPChar* const* texts) {
  if (texts == nullptr) return std::nullopt;
  std::array<std::u16string, N> names;
  for (std::size_t i = 0; i < N; ++i) names[i] = HostText(texts[i]);
  return names;
}

}  // namespace

std::int32_t SetDateNames(Self*, ::RPObject object, const RPChar* const* shortMonths, const RPChar* const* months,
                          const RPChar* const* shortDays, const RPChar* const* days) {
  return Presented(object, [&](RPInstance& instance) -> std::int32_t {
    const auto a = Names<12>(shortMonths);
    const auto b = Names<12>(months);
    const auto c = Names<7>(shortDays);
    const auto d = Names<7>(days);
    instance.presentation->SetDateNames(a ? &*a : nullptr, b ? &*b : nullptr, c ? &*c : nullptr, d ? &*d : nullptr);
    return 1;
  });
}

std::int32_t SetPresentationText(Self*, ::RPObject object, const RPChar* text) {
  return Presented(object, [&](RPInstance& instance) -> std::int32_t {
    RPHostCallIn& callIn = rpHostCallIn(instance);
    callIn.presentationText.reset();
    if (text != nullptr) callIn.presentationText = std::u16string(HostText(text));
    return 1;
  });
}

std::int32_t GetChildKind(Self*, ::RPObject object, std::int32_t* out) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    const RPHostCallIn* callIn = rpFindHostCallIn(instance);
    const bool released = callIn != nullptr && callIn->releasedChild;
    Put(out, instance.style.Has(InstanceStyle::DropDownChild) ? 1 : released ? 2 : 0);
    return 1;
  });
}

std::int32_t SetPresentationHostWord(Self*, ::RPObject object, intptr_t value) {
  return Presented(object, [&](RPInstance& instance) -> std::int32_t {
    rpHostCallIn(instance).hostWord = value;
    return 1;
  });
}

std::int32_t GetLastNodeId(Self*, ::RPObject object, std::int32_t* out) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    // Without groups there is no node: 0.
    Put(out, instance.groups.empty() ? 0 : instance.groups.back()->level + 1);
    return 1;
  });
}

}  // namespace rp::callin::external
