#pragma once
// The cell styles of XHTML elements: before an object of a band is written for a row, its cell style is filled
// with its position, size, colours, font, border, tab order and read-only state (output units: thousandths of an
// inch, or pixels for an instance that works in pixels), and a text with its content: the formatted value of a
// column, the value of a computed field, the text of a text object, button or group box.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace rp {

class RPXHTMLRenderer;
struct RPObjectRecord;
struct RPCellStyle;

namespace runtime {
class XmlDocument;
}

// What a style function leaves for the writer of its object: a nested report's generated document.
struct RPXHTMLCellState {
  std::shared_ptr<runtime::XmlDocument> childDocument;
  void Clear() { childDocument.reset(); }
};

// Whether thin-border mode is on (the process's HTMLThinBorder setting).
bool rpXHTMLThinBorderMode();
// The thin-border correction of a cell with a border: the border flags, then shrinking and growing it for the
// border as the browser draws it. Nothing outside thin-border mode or without a border kind.
void rpXHTMLBorderCorrection(RPXHTMLRenderer& renderer, RPCellStyle& cell);

// Fills the cell and `text` for one object of the instance's current row, by the object's kind; kinds without a
// style leave the text empty. `row` is the region's row, `defaultBackground` the colour beneath the object.
void rpXHTMLObjectStyle(RPXHTMLRenderer& renderer, RPObjectRecord& object, RPCellStyle& cell, std::u16string& text,
                        RPXHTMLCellState& state, std::int32_t row, std::uint32_t defaultBackground);
// A text object's cell; answers the length of its text. Without `text` only the length is computed.
std::size_t rpXHTMLTextStyle(RPXHTMLRenderer& renderer, RPObjectRecord& object, RPCellStyle& cell, std::u16string* text,
                             std::int32_t row, std::uint32_t defaultBackground);
void rpXHTMLColumnStyle(RPXHTMLRenderer& renderer, RPObjectRecord& object, RPCellStyle& cell, std::u16string& text,
                        std::int32_t row, std::uint32_t defaultBackground);
void rpXHTMLComputeStyle(RPXHTMLRenderer& renderer, RPObjectRecord& object, RPCellStyle& cell, std::u16string& text,
                         std::int32_t row, std::uint32_t defaultBackground);
void rpXHTMLButtonStyle(RPXHTMLRenderer& renderer, RPObjectRecord& object, RPCellStyle& cell, std::u16string& text,
                        std::int32_t row, std::uint32_t defaultBackground);
void rpXHTMLGroupBoxStyle(RPXHTMLRenderer& renderer, RPObjectRecord& object, RPCellStyle& cell, std::u16string& text,
                          std::int32_t row, std::uint32_t defaultBackground);

// The measures of pictures, drawing objects, graphs and nested reports.
void rpXHTMLBitmapStyle(RPXHTMLRenderer& renderer, RPObjectRecord& object, RPCellStyle& cell, std::u16string& text,
                        RPXHTMLCellState& state);
void rpXHTMLEllipseStyle(RPXHTMLRenderer& renderer, RPObjectRecord& object, RPCellStyle& cell, RPXHTMLCellState& state);
void rpXHTMLRoundRectangleStyle(RPXHTMLRenderer& renderer, RPObjectRecord& object, RPCellStyle& cell,
                                RPXHTMLCellState& state);
void rpXHTMLLineStyle(RPXHTMLRenderer& renderer, RPObjectRecord& object, RPCellStyle& cell);
void rpXHTMLRectangleStyle(RPXHTMLRenderer& renderer, RPObjectRecord& object, RPCellStyle& cell, std::u16string& text);
void rpXHTMLGraphStyle(RPXHTMLRenderer& renderer, RPObjectRecord& object, RPCellStyle& cell);
// The style pass of a nested report: the child is generated for the row into the parent's style sheet, and its
// document is left in `state` for the writer.
void rpXHTMLNestedReportStyle(RPXHTMLRenderer& renderer, RPObjectRecord& object, RPCellStyle& cell,
                              RPXHTMLCellState& state, std::int32_t row);
// The measure pass of a nested report: the child is generated for the row only for its height, which becomes the
// cell's height in the parent's units (and the cell's growth when the band and the object size themselves).
void rpXHTMLNestedReportFrame(RPXHTMLRenderer& renderer, RPObjectRecord& object, RPCellStyle& cell, std::int32_t row);

// The size of a text in the cell's font, in output units: false when it cannot be measured (no face in the font
// text). An empty text is 0 by 0.
bool rpXHTMLMeasureText(RPXHTMLRenderer& renderer, const RPCellStyle& cell, std::u16string_view text,
                        std::int32_t& width, std::int32_t& height);
// Screen pixels vertically in output units.
std::int32_t rpXHTMLPixelsToOutputY(const RPXHTMLRenderer& renderer, std::int32_t pixels);

}  // namespace rp
