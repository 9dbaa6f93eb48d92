#pragma once
// The control codes of a prepared date-time display format, and their canonical (edit) forms.
//
// A prepared format holds its date and time parts as control characters 1 to 26; variants of one part share a
// canonical code: 1, 3, 4 become 2; 5, 7, 8 become 6; 9 becomes 10; 11, 13, 14 become 12; 15 becomes 16; 17 becomes
// 18; 19 to 22 become a blank. Code 23 opens literal text that runs to code 24 (or the end) and is left alone; code
// 26 turns the character after it into 6.
// TODO: the prepared formats of runtime/format must use these codes; until they do, no caller applies this.

#include <string>

namespace rp::runtime {

// Rewrites the codes of `format` in place, up to its end or a NUL. Answers whether a part code was rewritten (the
// rewrite behind code 26 does not count).
bool rpNormalizeControlChars(std::u16string& format);

}  // namespace rp::runtime
