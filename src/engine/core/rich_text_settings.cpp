/*
 * Finds a rich-text property by keyword in a fixed table, and separately tells a rich-text
 * presentation's window to lay out its pages again.
 */
#include "engine/core/rich_text_settings.h"

#include <iterator>

#include "engine/core/instance.h"
#include "engine/core/keyword_table.h"
#include "platform/window/window_system.h"
#include "runtime/text/text_basics.h"

namespace rp {
namespace {

using K = RichTextPropertyKind;
using O = RichTextOption;

// READONLY and DISPLAYONLY share one option, so they always read the same flag. Colour and ignored
// rows keep the struct's default option, HeaderFooter, so the kind must be checked before the
// option is used.
constexpr RichTextProperty kProperties[] = {
    {u"WORDWRAP", K::Option, O::WordWrap},
    {u"RETURNSVISIBLE", K::Option, O::ReturnsVisible},
    {u"SPACESVISIBLE", K::Option, O::SpacesVisible},
    {u"TABSVISIBLE", K::Option, O::TabsVisible},
    {u"HEADERFOOTER", K::Option, O::HeaderFooter},
    {u"INPUTFIELDSVISIBLE", K::Option, O::InputFieldsVisible},
    {u"PICTUREFRAME", K::Option, O::PictureFrame},
    {u"INPUTFIELDNAMESVISIBLE", K::Option, O::InputFieldNamesVisible},
    {u"POPMENU", K::Option, O::PopupMenu},
    {u"BACKCOLOR", K::BackColour},
    {u"INPUTFIELDBACKCOLOR", K::InputFieldBackColour},
    {u"TABBAR", K::Option, O::TabBar},
    {u"RULERBAR", K::Option, O::RulerBar},
    {u"TOOLBAR", K::Option, O::ToolBar},
    {u"READONLY", K::Option, O::ReadOnly},
    {u"DISPLAYONLY", K::Option, O::ReadOnly},
    {u"STATUSBAR", K::Ignored},
    {u"CONTROLCHARSVISIBLE", K::Ignored},
};

}  // namespace

// The answer points into the static table, so it stays valid and must not be freed.
const RichTextProperty* rpFindRichTextProperty(std::u16string_view keyword) {
  for (const RichTextProperty& property : kProperties) {
    if (runtime::shCompareKeyword(property.keyword, keyword) == 0) return &property;
  }
  return nullptr;
}

void rpRichTextRelayout(RPInstance& instance, bool aboutTo) {
  if (instance.presentationStyle != PresentationStyle::RichText || !instance.window) return;
  // Sent, not posted: the window has handled the message before this returns, so with aboutTo the
  // caller can move the rows afterwards.
  if (platform::IsWindow(instance.window))
    platform::SendMessage(instance.window, kRichTextRelayout, aboutTo ? 1 : 0, 0);
}

}  // namespace rp
