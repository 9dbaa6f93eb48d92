#pragma once
// RPHTML32WithStyleSheet, the tag writer that gives every element a CSS class: the first cell style of a look
// writes the class rule into the page's style element, and every element with that look gets " CLASS=" and the
// class name. Used when the page uses a style sheet and is not HTML 4.0.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/web/html/html32_writer.h"

namespace rp {

struct RPInstance;

class RPHTML32WithStyleSheet : public RPHTML32 {
 public:
  RPHTML32WithStyleSheet(RPInstance& instance, std::u16string_view objectName, bool isInternetExplorer, bool isNetscape,
                         bool gridStyle);
  ~RPHTML32WithStyleSheet() override;

  // The style element comes first.
  void WriteDocument(std::u16string& output) override;
  // "#rrggbb"; Internet Explorer gets the CSS system colour names of the system colours that have one.
  void FormatColor(std::uint32_t colour, std::u16string& destination) override;
  // " CLASS=", " DIR=RTL" and " TABINDEX=": nothing at all with `noClass`.
  void WriteStyleAttributes(RPCellStyle& style, bool withTabIndex, bool noClass) override;

  // The style element as far as it is written.
  const std::u16string& StyleSheet() const { return styleSheet_; }

  // The key of a look: cell styles with equal keys share a class.
  static std::u16string ClassKey(const RPCellStyle& style);

 protected:
  std::u16string* StyleSheetPart() override { return &styleSheet_; }
  std::size_t StyleSheetLength() const override { return styleSheet_.size(); }
  // Gives the style its class, writing the class rule when the look is new.
  void MakeClass(RPCellStyle& style);
  void WriteClassRule(RPCellStyle& style);

  std::u16string objectName_;
  RPInstance& instance_;
  std::u16string styleSheet_;
  std::unordered_map<std::u16string, std::uint32_t> classTable_;  // key -> class number
};

}  // namespace rp
