#pragma once
// The expression anchors of the graphs that an instance's graph objects hold.

namespace rp {

struct RPInstance;

// Destroys the expression anchor of every graph that the instance's graph objects hold; the graphs stay.
void rpDestroyGraphAnchors(RPInstance& instance);

}  // namespace rp
