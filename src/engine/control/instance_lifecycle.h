#pragma once
// Bringing an instance up without a window, and tearing an instance down.

namespace rp {

struct RPInstance;

// Sets a compiled instance up for window-less use (a data store). Answers 1, or 0 for an instance that is not live.
int rpSetUpWindowless(RPInstance& instance);

// Ends the instance: stops its timer, unlinks it from its control window (window word 0 and the window
// properties), and retires it, so that every handle to it is refused from now on. Its memory, control object
// included, is freed when the outermost entry into it leaves. Answers 1, or 0 when it was not live.
int rpDestroyInstance(RPInstance& instance);

}  // namespace rp
