#pragma once
// While an XSL-FO document is generated, the page functions yield these marks in place of their numbers; the
// XSL-FO writer turns them into the page-number and page-count elements. They are Unicode noncharacters, so that
// text from the data that merely spells an element out is written as text.

namespace rp {

inline constexpr char16_t kXslFoPageNumberMark[] = u"\uFDD0";
inline constexpr char16_t kXslFoPageCountMark[] = u"\uFDD1";

}  // namespace rp
