#pragma once
// RPHTML32WithStyleSheet, the tag writer that gives every element a CSS class: the first cell style of a look
// writes the class rule into the page's style element, and every element with that look gets " CLASS=" and the
// class name. Used when the page uses a style sheet and is not HTML 4.0.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "engine/web/html/html32_writer.h"

namespace rp {

struct RPInstance;

// The CSS colour text of a colour word: "#rrggbb" of an RGB value; a system colour as its CSS keyword for Internet
// Explorer, where it has one, else as the RGB value the display gives it.
void rpFormatCssColor(std::uint32_t colour, bool internetExplorer, std::u16string& destination);

class RPHTML32WithStyleSheet : public RPHTML32 {
 public:
  RPHTML32WithStyleSheet(RPInstance& instance, std::u16string_view objectName, bool isInternetExplorer, bool isNetscape,
                         bool gridStyle);
  ~RPHTML32WithStyleSheet() override;

  // "#rrggbb"; Internet Explorer gets the CSS system colour names of the system colours that have one.
  void FormatColor(std::uint32_t colour, std::u16string& destination) override;
  // " CLASS=", " DIR=RTL" and " TABINDEX=": nothing at all with `noClass`.
  void WriteStyleAttributes(RPCellStyle& style, bool withTabIndex, bool noClass) override;

  // The style element as far as it is written.
  const std::u16string& StyleSheet() const { return styleSheet_; }

  // The fields of a cell style that decide its class: cell styles with equal looks share one. The small numbers are
  // kept as the single characters that have always named them, so that looks compare as those characters do.
  struct Look {
    std::u16string fontText;
    std::uint32_t textColour = 0, backgroundColour = 0, borderWidth = 0, borderColour = 0;
    std::uint16_t fontWeight = 0;
    char16_t alignment = 0, borderKind = 0, namedBorderWidth = 0, overflowKind = 0, wordBreakKind = 0, cursorKind = 0;
    bool italic = false, underline = false, strikeOut = false, transparentBackground = false, hidden = false;
    // A table cell's class never widens the cell to its table, so cells have classes of their own.
    bool tableCell = false;

    static Look Of(const RPCellStyle& style, bool tableCell);
    // Whether `style` has this look; compares in place, without making a look of it.
    bool Matches(const RPCellStyle& style, bool tableCell) const;
    bool operator==(const Look&) const = default;
  };
  struct LookHash {
    std::size_t operator()(const Look& look) const;
  };
  struct StyleClass {
    std::uint32_t number = 0;
    std::u16string name;
    std::u16string attribute;  // " CLASS=" and the name
  };

 protected:
  // The style element comes first.
  void WriteFront(std::u16string& output) override;
  std::u16string* StyleSheetPart() override { return &styleSheet_; }
  std::size_t StyleSheetLength() const override { return styleSheet_.size(); }
  // Gives the style its class, writing the class rule when the look is new.
  const StyleClass& MakeClass(RPCellStyle& style);
  void WriteClassRule(RPCellStyle& style, bool tableCell);

  std::u16string objectName_;
  RPInstance& instance_;
  std::u16string styleSheet_;
  std::unordered_map<Look, StyleClass, LookHash> classTable_;
  // The classes most recently given, the last first, tried before the table: a page's cells take turns among a
  // few looks.
  static constexpr std::size_t kRecentClasses = 8;
  using ClassEntry = std::pair<const Look, StyleClass>;
  std::array<const ClassEntry*, kRecentClasses> recentClasses_{};
};

}  // namespace rp
