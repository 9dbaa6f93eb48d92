#pragma once
// Host records whose texts are copies of their own. A record that a host read from a graph points into the graph,
// and applying one part of it may change what its other pointers name: the door keeps the texts first.

#include <string>

#include "recordpane/graph.h"

namespace rp {

struct BGRKeptTextAttributes {
  explicit BGRKeptTextAttributes(const BGRTextAttributes& source);
  BGRKeptTextAttributes(const BGRKeptTextAttributes&) = delete;
  BGRKeptTextAttributes& operator=(const BGRKeptTextAttributes&) = delete;
  BGRTextAttributes record;
  std::u16string format, expression;
};

struct BGRKeptAxisValues {
  explicit BGRKeptAxisValues(const BGRAxisValues& source);
  BGRKeptAxisValues(const BGRKeptAxisValues&) = delete;
  BGRKeptAxisValues& operator=(const BGRKeptAxisValues&) = delete;
  BGRAxisValues record;
  BGRKeptTextAttributes labels, title;
  std::u16string titleText;
};

}  // namespace rp
