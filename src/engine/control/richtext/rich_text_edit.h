#pragma once
// The hidden rich-text window of an object (`RPRichTextEdit`): a converter window of the rich-text module that
// measures, draws and converts the object's rich-text cells, and takes the plain text of rich values. The object
// keeps one, made on first use (rpRichTextEdit), until it ends. Without the module every operation answers as for
// a missing window: height 0, nothing drawn, no HTML, length 0.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "engine/control/richtext/rich_text_height_cache.h"
#include "engine/core/text_ref.h"
#include "platform/draw/device_context.h"
#include "platform/window/window_types.h"

namespace rp {

struct RPInstance;

class RPRichTextEdit {
 public:
  explicit RPRichTextEdit(RPInstance& instance);
  ~RPRichTextEdit();
  RPRichTextEdit(const RPRichTextEdit&) = delete;
  RPRichTextEdit& operator=(const RPRichTextEdit&) = delete;

  // The height in pixels of a cell's stored value laid out `width` pixels wide, for a device of the resolution
  // given (dots per inch). With the cache on, a height measured for a visible row is kept per (column, row).
  std::int32_t MeasureCell(std::u16string_view value, std::int32_t row, int column, int width, int dpiX, int dpiY);
  // Draws a cell's stored value into the cell, clipped to it, at `zoom` percent; text of the automatic colour in
  // `textColour`.
  void PaintCell(platform::DeviceContext& dc, std::u16string_view value, const platform::Rect& cell,
                 platform::Colour textColour, int zoom);
  // Appends the HTML fragment of a stored value (nothing without the module).
  void CellToHtml(std::u16string& out, std::u16string_view value);
  // The plain text of a stored value as the window makes it (rich text the text of its document, plain text with
  // its lines ending in CR LF); empty without the module.
  std::u16string PlainText(std::u16string_view value);
  // The same as a text value, written where the value keeps it.
  TextRef PlainTextValue(std::u16string_view value);

  // The texts handed to a document control about its fields, each valid until the same question comes again.
  enum class Handed { Name, Expression, Format, Next, ColumnName, Count };
  const char16_t* Hand(Handed which, std::u16string text) {
    std::u16string& kept = handed_[static_cast<std::size_t>(which)];
    kept = std::move(text);
    return kept.c_str();
  }

  // The 64 bytes that a document control keeps with the object through its recovery protocol, zero at first.
  std::array<std::uint8_t, 64>& SaveArea() { return saveArea_; }

  // The height cache, off after construction.
  void SetHeightCache(bool on);
  void ResetHeightCache();
  std::int32_t GetCachedHeight(int column, std::int32_t row) const;
  void SetCachedHeight(int column, std::int32_t row, std::int32_t height);

 private:
  bool Ready();  // the window exists, made when needed
  RPVisibleRows Visible() const;
  int Columns() const;

  RPInstance& instance_;
  platform::Hwnd window_;
  bool cacheOn_ = false;
  RPRichTextHeightCache cache_;
  std::array<std::uint8_t, 64> saveArea_{};
  std::array<std::u16string, static_cast<std::size_t>(Handed::Count)> handed_;
};

// The object's hidden rich-text window, made on first use.
RPRichTextEdit& rpRichTextEdit(RPInstance& instance);

// What an output that cannot carry rich text shows for a cell's value: a rich value's readable text, as striprtf
// gives it; any other value as it stands.
std::u16string rpRichValueAsPlainText(RPInstance& instance, std::u16string_view value);

}  // namespace rp
