#pragma once
// RPAnswer: what an object says to a describe or modify request for one of its attributes.

#include <cstdint>

namespace rp {

enum class RPAnswer : std::uint8_t {
  Done,     // answered, or the change made
  Refused,  // the object's attribute, but it cannot be answered or the value cannot be taken (nothing changed)
  NotMine,  // not an attribute of the object: another may answer it
};

}  // namespace rp
