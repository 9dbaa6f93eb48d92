#pragma once
// The table of live instances. Every instance is entered when it is made and leaves when it is destroyed, so a
// handle that a host passes is checked against the table before it is used (a handle of a destroyed instance is
// refused, never read).

namespace rp {

struct RPInstance;

// True when `instance` is an instance that exists now.
bool rpIsLiveInstance(const RPInstance* instance);

// Entered and left by the instance's constructor and destructor.
void rpEnterLiveInstance(const RPInstance* instance);
void rpLeaveLiveInstance(const RPInstance* instance);

}  // namespace rp
