#pragma once
// RPHTML40, the HTML 4.0 tag writer: the style-sheet writer with BUTTON, FIELDSET, LEGEND, LABEL, the calendar
// frame, ID attributes and CSS positioning of every element. While it exists the instance converts to thousandths
// of an inch, so that positions come out in output units; it puts the instance's resolutions back when it goes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/web/html/html_style_sheet_writer.h"

namespace rp {

class RPHTML40 : public RPHTML32WithStyleSheet {
 public:
  RPHTML40(RPInstance& instance, std::u16string_view objectName, bool isInternetExplorer, bool isNetscape,
           bool gridStyle);
  ~RPHTML40() override;

  void WriteCalendarFrame(std::u16string& buffer, std::u16string_view objectName) override;
  void WriteButton(std::u16string_view name, std::u16string_view title, std::u16string_view imageSource,
                   std::u16string_view events, RPCellStyle& style, std::u16string_view leadAttributes) override;
  void WriteFieldSetBegin(std::u16string_view attributes, RPCellStyle* style, std::u16string_view id) override;
  void WriteFieldSetEnd() override;
  void WriteLegendBegin(std::u16string_view attributes, RPCellStyle* style, std::u16string_view id) override;
  void WriteLegendEnd() override;
  void WriteLabelBegin(std::u16string_view forId, std::u16string_view attributes, RPCellStyle* style,
                       std::u16string_view extra, std::u16string_view id) override;
  void WriteLabelEnd() override;
  void ApplyOutputResolution() override;
  void RestoreDeviceResolution() override;
  // Class, direction and tab index, then position and size: as a " STYLE=" attribute, or for Netscape 4 layers as
  // an id rule in the style element.
  void WriteStyleAttributes(RPCellStyle& style, bool withTabIndex, bool noClass) override;
  void WriteIdAttribute(std::u16string_view id) override;

 private:
  // Netscape before version 6 knows no ID attributes: positions go into layer rules.
  bool UsesLayers() const { return isNetscape_ && browserVersion_ < 6; }
  // The height of `pixels` screen pixels in output units.
  std::int32_t ScreenPixelsToOutput(std::int32_t pixels);
  void AppendPosition(std::u16string& out, const RPCellStyle& style, bool withBackground);
  // " STYLE=" and the position of `style` in the body. The objects of a band stand where they stood in the row
  // before: the attribute texts of the positions used most are kept and written again as they are.
  void WriteStyleAttribute(const RPCellStyle& style);

  // What decides an element's position attribute.
  struct PositionKey {
    std::int32_t x = 0, y = 0, width = 0, height = 0, units = 0;
    bool positioned = false, absolutely = false, widthInPercent = false, collapseBorders = false;
    bool operator==(const PositionKey&) const = default;
  };
  struct KeptPosition {
    PositionKey key;
    std::u16string attribute;
    // The kept text that served least, the oldest of those, gives way to a new one: a text used once (a band's,
    // whose top changes from row to row) goes before the texts of the band's objects.
    std::uint64_t uses = 0;
    std::uint64_t made = 0;
    // The text written after this one the last time: rows write their objects in the same order.
    std::size_t following = kNoKeptPosition;
  };
  static constexpr std::size_t kKeptPositions = 16;
  static constexpr std::size_t kNoKeptPosition = kKeptPositions;
  std::array<KeptPosition, kKeptPositions> keptPositions_;
  std::size_t keptPositionCount_ = 0;
  std::uint64_t positionsMade_ = 0;
  std::size_t lastKeptPosition_ = kNoKeptPosition;

  // Vertical screen, horizontal screen, vertical device and horizontal device resolution before the switch;
  // 65535 each until saved.
  std::array<std::uint16_t, 4> savedResolution_{65535, 65535, 65535, 65535};
  bool applied_ = false;  // the instance converts to output units
};

}  // namespace rp
