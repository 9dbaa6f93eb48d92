#pragma once
// The names of the window classes the engine registers, and of the window property that links a control window to
// its object.

namespace rp {

// The class names.
inline constexpr char16_t kControlClass[] = u"kfrp115";
inline constexpr char16_t kListBoxClass[] = u"kfrplb115";
inline constexpr char16_t kStaticClass[] = u"kfrpst115";
inline constexpr char16_t kRichTextClass[] = u"KFRTC115RP";
inline constexpr char16_t kControlProperty[] = u"Recordpane_Control_Property";

}  // namespace rp
