/*
 * Writes the HTML 4.0 markup that HTML 3.2 lacks and places elements with CSS. While a writer
 * exists, its instance converts lengths at 1000 units per inch; the constructor switches that on
 * and the destructor puts the device's resolution back. Style attributes run through
 * WriteStyleAttributes, which lets the base class write first and then adds the position, either
 * as a STYLE attribute in the body or, with layers, as a rule in the style element tied to a
 * generated id. Finished STYLE attributes are kept and reused, since building them for every
 * element is the costly part.
 */
#include "engine/web/html/html40_writer.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/core/units.h"
#include "engine/paint/stored_colour.h"
#include "engine/web/cell_style.h"
#include "engine/web/text_buffer.h"
#include "runtime/script/host_runtime.h"
#include "runtime/text/text_basics.h"

namespace rp {

using namespace std::string_view_literals;

namespace {

// The resolution the unit conversions use while the writer exists: thousandths of an inch are output units.
constexpr std::int16_t kOutputResolution = 1000;

// Whether the host resolves the names of pictures and files of the page.
bool PresentationHasResourceCallback(const RPInstance& instance) {
  // An instance without a presentation counts as having no callback.
  return instance.presentation != nullptr && instance.presentation->HasResourceCallback();
}

}  // namespace

RPHTML40::RPHTML40(RPInstance& instance, std::u16string_view objectName, bool isInternetExplorer, bool isNetscape,
                   bool gridStyle)
    : RPHTML32WithStyleSheet(instance, objectName, isInternetExplorer, isNetscape, gridStyle) {
  // Comes before the invalidation, so attributes computed again afterwards use the output
  // resolution.
  ApplyOutputResolution();
  if (instance_.presentation) instance_.presentation->InvalidateAllAttributes();
}

// Mirrors the constructor: resolution first, then invalidation. It reads the instance, which must
// therefore outlive the writer.
RPHTML40::~RPHTML40() {
  RestoreDeviceResolution();
  if (instance_.presentation) instance_.presentation->InvalidateAllAttributes();
}

void RPHTML40::ApplyOutputResolution() {
  // Applying twice would save the output resolution as the device's.
  if (applied_) return;
  RPResolution& resolution = instance_.resolution;
  // The order is screen Y, screen X, printer Y, printer X; RestoreDeviceResolution reads the array
  // by the same positions, so both must change together.
  savedResolution_ = {
      static_cast<std::uint16_t>(resolution.screenDpiY), static_cast<std::uint16_t>(resolution.screenDpiX),
      static_cast<std::uint16_t>(resolution.printerDpiY), static_cast<std::uint16_t>(resolution.printerDpiX)};
  resolution.screenDpiY = resolution.screenDpiX = resolution.printerDpiY = resolution.printerDpiX = kOutputResolution;
  applied_ = true;
}

void RPHTML40::RestoreDeviceResolution() {
  if (!applied_) return;
  RPResolution& resolution = instance_.resolution;
  resolution.screenDpiY = static_cast<std::int16_t>(savedResolution_[0]);
  resolution.screenDpiX = static_cast<std::int16_t>(savedResolution_[1]);
  resolution.printerDpiY = static_cast<std::int16_t>(savedResolution_[2]);
  resolution.printerDpiX = static_cast<std::int16_t>(savedResolution_[3]);
  applied_ = false;
}

// Turns device pixels into output units: the pixels become units at the device's resolution, and
// those units are converted again at the output resolution. Both switches do nothing when already
// in the wanted state, and the last line leaves the resolution as the caller had it.
std::int32_t RPHTML40::ScreenPixelsToOutput(std::int32_t pixels) {
  const bool wasApplied = applied_;
  RestoreDeviceResolution();
  const std::int32_t units = rpPixelsToUnitsY(instance_, pixels);
  ApplyOutputResolution();
  const std::int32_t output = rpUnitsToPixelsY(instance_, units);
  if (!wasApplied) RestoreDeviceResolution();
  return output;
}

void RPHTML40::WriteIdAttribute(std::u16string_view id) {
  // With layers, WriteStyleAttributes writes a generated ID itself, and a second one would put the
  // attribute twice on the same tag. An id that is given but empty still writes ID="".
  if (id.data() == nullptr || UsesLayers()) return;
  body_ += u" ID=\""sv;
  body_ += id;
  body_ += u'"';
}

void RPHTML40::WriteCalendarFrame(std::u16string& buffer, std::u16string_view objectName) {
  buffer +=
      u"<iframe src=\"javascript:false;\" "
      u"style=\"display:none;position:absolute;width:172px;height:182px;z-index:32767;\" id=\"";
  // A null name gives the id "htmlrp_calFrame"; a name "a" gives "a_calFrame".
  buffer += objectName.data() != nullptr ? objectName : std::u16string_view(u"htmlrp");
  buffer +=
      u"_calFrame\" marginheight=\"0\" marginwidth=\"0\" noresize frameborder=\"0\" scrolling=\"no\" "
      u"onblur=\"{this.style.display='none';}\"></iframe>\r\n";
}

void RPHTML40::WriteFieldSetBegin(std::u16string_view attributes, RPCellStyle* style, std::u16string_view id) {
  WriteBlockBegin(u"<FIELDSET", attributes, style, id);
}

void RPHTML40::WriteFieldSetEnd() {
  WriteBlockEnd(u"</FIELDSET>");
}

void RPHTML40::WriteLegendBegin(std::u16string_view attributes, RPCellStyle* style, std::u16string_view id) {
  WriteBlockBegin(u"<LEGEND", attributes, style, id);
}

void RPHTML40::WriteLegendEnd() {
  WriteBlockEnd(u"</LEGEND>");
}

void RPHTML40::WriteLabelBegin(std::u16string_view forId, std::u16string_view attributes, RPCellStyle* style,
                               std::u16string_view extra, std::u16string_view id) {
  body_ += u"<LABEL"sv;
  WriteIdAttribute(id);
  // Left out with layers, as WriteIdAttribute leaves out the ids there.
  if (forId.data() != nullptr && !UsesLayers()) {
    body_ += u" for=\""sv;
    body_ += forId;
    body_ += u'"';
  }
  if (style != nullptr) WriteStyleAttributes(*style, false, false);
  body_ += attributes;
  if (extra.data() != nullptr) {
    body_ += u' ';
    body_ += extra;
  }
  body_ += u'>';
}

void RPHTML40::WriteLabelEnd() {
  body_ += u"</LABEL>"sv;
}

void RPHTML40::WriteButton(std::u16string_view name, std::u16string_view title, std::u16string_view imageSource,
                           std::u16string_view events, RPCellStyle& style, std::u16string_view leadAttributes) {
  body_ += u"<BUTTON TYPE=\"button\" NAME=\""sv;
  body_ += name;
  body_ += u"\" "sv;
  body_ += leadAttributes;
  body_ += u" TITLE=\""sv;
  WriteAttributeValue(title);
  body_ += u'"';
  WriteButtonStyleAndEvents(style, events);
  if (!imageSource.empty()) {
    // A copy, so the picture's size, offset and number don't reach the button's own style.
    RPCellStyle image = style;
    image.uniqueNumber = runtime::shUniqueNumber();
    if (isInternetExplorer_) {
      image.x = 0;
      image.y = 0;
    } else {
      // Outside Internet Explorer the picture starts from the button's own position, moved in by
      // two device pixels; in Internet Explorer it starts at 0,0.
      const std::int32_t inset = ScreenPixelsToOutput(2);
      image.x = style.x + inset;
      image.y = style.y + inset;
    }
    const std::int32_t shrink = ScreenPixelsToOutput(5);
    image.width = style.width - shrink;
    image.height = style.height - shrink;
    image.cursorKind = 10;
    image.transparentBackground = 1;
    WriteImage(imageSource, {}, -1, -1, {}, &image, false);
  }
  body_ += u"</BUTTON>"sv;
}

void RPHTML40::AppendPosition(std::u16string& out, const RPCellStyle& style, bool withBackground) {
  // Written for every positioned element: the declarations are put together on the stack and appended at once.
  constexpr std::size_t kLongestDeclarations = 160;  // of the declarations below but the background's
  char16_t text[kLongestDeclarations + kPixelsTextRoom];
  char16_t* at = text;
  // Pieces of known length, copied without a call.
  const auto put = [&at]<std::size_t N>(const char16_t(&piece)[N]) { at = std::copy(piece, piece + N - 1, at); };
  // Must run before anything is appended to `out` directly, or the pieces still on the stack would
  // land after it.
  const auto flush = [&] {
    out.append(text, static_cast<std::size_t>(at - text));
    at = text;
  };
  const std::int32_t units = static_cast<std::int32_t>(instance_.units);
  const auto length = [&](std::int32_t value) { at = rpWritePixels(value, units, at); };
  const bool position = PresentationHasResourceCallback(instance_) || !gridStyle_;
  if (position) {
    if (style.absolutelyPositioned) {
      put(u"position:absolute");
    } else {
      put(u"position:relative");
    }
    // -1 means "not set" for the position and size fields, so no declaration is written for it.
    if (style.x != -1) {
      put(u"; left:");
      length(style.x);
    }
    if (style.y != -1) {
      put(u"; top:");
      length(style.y);
    }
  }
  const std::uint32_t background = instance_.backgroundSettings.colour;
  // A zero high byte in the instance's colour writes no background.
  if (withBackground && style.transparentBackground && (background & 0xFF000000) != 0) {
    flush();
    char rgb[16];
    const std::uint32_t resolved = rpResolveColour(background);
    // The lowest byte is red: a resolved 0x00332211 gives "#112233".
    std::snprintf(rgb, sizeof rgb, "#%02x%02x%02x", resolved & 0xFF, (resolved >> 8) & 0xFF, (resolved >> 16) & 0xFF);
    out += u"; background-color:"sv;
    runtime::shAppendAscii(out, rgb);
  }
  if (style.width != -1) {
    put(u"; width:");
    if (style.widthInPercent) {
      flush();
      rpBufAppendInt(out, style.width);
      out += u'%';
    } else {
      length(style.width);
    }
  }
  if (style.height != -1) {
    put(u"; height:");
    length(style.height);
  }
  if (style.collapseBorders) put(u"; border-collapse:collapse");
  if (writingRule_) put(u"; margin:0");
  flush();
}

void RPHTML40::WriteStyleAttribute(const RPCellStyle& style) {
  // The key must hold everything AppendPosition reads when called without the background. An input
  // missing here would let one element receive another's kept attribute.
  const PositionKey key{style.x,
                        style.y,
                        style.width,
                        style.height,
                        static_cast<std::int32_t>(instance_.units),
                        PresentationHasResourceCallback(instance_) || !gridStyle_,
                        style.absolutelyPositioned,
                        style.widthInPercent,
                        style.collapseBorders,
                        writingRule_};
  std::size_t index = kNoKeptPosition;
  // Tries the entry that followed the previous one last time, which hits at once when elements
  // repeat in the same order, as in table rows. The key is still compared, because that slot may
  // have been refilled since.
  if (lastKeptPosition_ != kNoKeptPosition) {
    const std::size_t next = keptPositions_[lastKeptPosition_].following;
    if (next != kNoKeptPosition && keptPositions_[next].key == key) index = next;
  }
  for (std::size_t i = 0; index == kNoKeptPosition && i < keptPositionCount_; ++i) {
    if (keptPositions_[i].key == key) index = i;
  }
  if (index == kNoKeptPosition) {
    if (keptPositionCount_ < kKeptPositions) {
      index = keptPositionCount_++;
    } else {
      index = 0;
      // Replaces the least used entry, the oldest among equals: uses 3, 1, 1 made as 5, 9, 7 pick
      // the third.
      for (std::size_t i = 1; i < kKeptPositions; ++i) {
        const KeptPosition& candidate = keptPositions_[i];
        const KeptPosition& least = keptPositions_[index];
        if (candidate.uses < least.uses || (candidate.uses == least.uses && candidate.made < least.made)) index = i;
      }
    }
    KeptPosition& made = keptPositions_[index];
    made.key = key;
    made.uses = 0;
    made.made = ++positionsMade_;
    // The old successor belonged to the replaced key.
    made.following = kNoKeptPosition;
    made.attribute = u" STYLE=\"";
    AppendPosition(made.attribute, style, false);
    made.attribute += u'"';
  }
  // Relinked on every call, so the guess follows the latest order.
  if (lastKeptPosition_ != kNoKeptPosition) keptPositions_[lastKeptPosition_].following = index;
  lastKeptPosition_ = index;
  KeptPosition* const kept = &keptPositions_[index];
  ++kept->uses;
  body_ += kept->attribute;
}

void RPHTML40::WriteHorizontalRule(RPCellStyle* style) {
  // Adds "margin:0" to the rule's declarations and is part of the key. It must be cleared
  // afterwards, or later elements would get the margin too.
  writingRule_ = true;
  RPHTML32WithStyleSheet::WriteHorizontalRule(style);
  writingRule_ = false;
}

void RPHTML40::WriteStyleAttributes(RPCellStyle& style, bool withTabIndex, bool noClass) {
  // Changes the caller's style, and does so before the base class reads it.
  if (style.width != -1) style.widthGivenAsAttribute = 1;
  RPHTML32WithStyleSheet::WriteStyleAttributes(style, withTabIndex, noClass);
  if (UsesLayers()) {
    std::u16string id = u"layer";
    char digits[16];
    // A unique number of 26 gives the rule "#layer1A {...}" and the attribute ID=layer1A; the two
    // must match for the position to apply.
    std::snprintf(digits, sizeof digits, "%X", runtime::shUniqueNumber());
    runtime::shAppendAscii(id, digits);
    styleSheet_ += u'#';
    styleSheet_ += id;
    styleSheet_ += u" {"sv;
    AppendPosition(styleSheet_, style, true);
    styleSheet_ += u"}\r\n"sv;
    body_ += u" ID="sv;
    body_ += id;
  } else {
    WriteStyleAttribute(style);
  }
  if (withTabIndex && (style.readOnly || style.tabStop == TabStop::NotInSequence)) {
    body_ += u" READONLY"sv;
  }
}

}  // namespace rp
