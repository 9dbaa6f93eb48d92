#pragma once
// The one thread that the engine runs on: a host's user-interface thread. It is the thread that made the first window
// that is still alive (the first control, or its parent); while any window lives, a call from another thread finds
// no window, no object and no graph, makes none and frees none, so that it answers its failure and changes nothing.
// Once the last window is destroyed, the next thread to make one owns the engine.

namespace rp::platform {

// Whether the calling thread may work on the engine now: it owns it, or no thread does.
bool OnOwnerThread();

namespace detail {
// The window system's side: a window is about to be made (false when another thread owns the engine, which the
// calling thread then does not), and the number of live windows fell to none.
bool ClaimOwnerThread();
void ReleaseOwnerThread();
}  // namespace detail

}  // namespace rp::platform
