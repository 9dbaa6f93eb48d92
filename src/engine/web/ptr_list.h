#pragma once
// The list that the web generation keeps owned texts, numbers or cells in: a doubly linked list whose nodes stay
// where they are while others come and go, so iterators to them stay valid.

#include <list>

namespace rp {

template <class Item>
using RPPtrList = std::list<Item>;

}  // namespace rp
