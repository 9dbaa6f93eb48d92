#pragma once
// The reader of the background attributes of a band ("color=", "brushmode=", "gradient.*", "picture.*" ...),
// offered every attribute of a band or group clause before the clause's own words.

#include <string_view>

namespace rp {

struct RPCompileContext;
struct RPBandBackground;

// Returns 0 on an error, a positive value when it took one background attribute, and a negative value (with the
// input as it was) when the next attribute is not a background attribute. `prefix` is "" for a band clause and
// "HEADER." or "TRAILER." for a group clause.
int rpParseBandBackground(RPCompileContext& context, RPBandBackground& background, std::u16string_view prefix);

}  // namespace rp
