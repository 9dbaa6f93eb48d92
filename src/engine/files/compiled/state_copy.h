#pragma once
// Copies of an instance made from a memory image (the print proxy, hidden copies, the host's state blobs), and how
// a copy relates to the instance it was made from.

namespace rp {

struct RPInstance;

enum class RPStateRelation : int {
  SameLayout = 1,   // same columns (date-time and date count as one type) and the same presentation style
  OtherLayout = 2,  // an old instance with other columns or another style
  Fresh = 3,        // no old instance, or a composite copy of an instance of another style
};

// Decides how `copy` relates to `old` (may be null) and hands it what it takes over: a copy of the same layout
// takes the old instance's style word, its three flag words, its host callback, host object and event masks and
// its script context, so that it behaves like the old one towards the host; any other copy starts without host
// callback and with its tab order reset, and takes only the style word of an old instance. Every copy leaves the
// item-changed and row-focus-changed event marks of its second flag word clear.
RPStateRelation rpRelateStateCopy(const RPInstance* old, RPInstance& copy);

}  // namespace rp
