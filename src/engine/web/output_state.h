#pragma once
// RPOutputState: sets one output state of an instance (web, XSL-FO or text output) for the life of the scope and
// puts back what it was, on every path out of the door that produces the output.

#include "engine/core/instance.h"

namespace rp {

class RPOutputState {
 public:
  RPOutputState(RPInstance& instance, State3 bit) : instance_(instance), bit_(bit), was_(instance.state3.Has(bit)) {
    instance.state3.Set(bit, true);
  }
  ~RPOutputState() { instance_.state3.Set(bit_, was_); }
  RPOutputState(const RPOutputState&) = delete;
  RPOutputState& operator=(const RPOutputState&) = delete;

 private:
  RPInstance& instance_;
  State3 bit_;
  bool was_;
};

}  // namespace rp
