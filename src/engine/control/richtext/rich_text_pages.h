#pragma once
// The document of the rich-text presentation in pages: each row of the Primary buffer begins a page with the
// detail text, its input fields showing the row's values. With the header-and-footer option the header text stands
// at the top and the footer text at the bottom of every page. Pages are laid out at the print resolution; a detail
// longer than a page goes on over the pages that follow.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/document_pages.h"
#include "platform/draw/device_context.h"
#include "platform/richtext/rich_layout.h"

namespace rp {

struct RPInstance;

class RPRichTextPages final : public RPDocumentPages {
 public:
  // Lays the document out on the instance's paper and margins, at `zoom` percent of their printed size. The
  // instance's page count is answered as the number of pages found, so that computed fields that show it agree
  // with the pages.
  explicit RPRichTextPages(RPInstance& instance, int zoom = 100);

  int PageCount() const override { return static_cast<int>(pages_.size()); }
  platform::Size Paper() const { return paper_; }
  // The row of a page (0-based), or -1.
  std::int32_t RowOfPage(int page) const;
  // Draws page `page` (from 1) with its top left corner at `origin`, in pixels of the zoom.
  void DrawPage(platform::DeviceContext& dc, int page, platform::Point origin) const override;

  // An input field of a page's detail: its name, the row it shows and where it stands on the page.
  struct Field {
    std::u16string name;
    std::int32_t row = -1;
    platform::Rect rect;  // from the page's top left corner
    std::shared_ptr<const platform::Font> font;
  };
  // The detail's field under a point of page `page` (from the page's top left corner), or nothing.
  std::optional<Field> FieldAt(int page, platform::Point point) const;
  // The section of a page under a point (from the page's top left corner): "header", "footer" or "detail".
  std::u16string_view SectionAt(int page, platform::Point point) const;
  // The detail's fields of a page in the order they stand.
  std::vector<Field> Fields(int page) const;

 private:
  struct Page {
    std::int32_t row = -1;
    platform::richtext::DocumentLayout header, footer, detail;
    double fromY = 0, toY = 0;  // the part of the row's detail on this page
  };
  void LayOutRow(std::int32_t row, int pagesBefore);

  RPInstance& instance_;
  int dpi_;
  platform::Size paper_;
  platform::Rect body_;  // the page inside its margins
  std::vector<Page> pages_;
};

// The zoom the document's window shows its pages at: print preview's zoom in print preview, else the control's.
int rpRichTextViewZoom(const RPInstance& instance);

// The page field: the text literal that stands in a computed field's expression where it called page() or
// pageabs(); its value is replaced by the page number when the page is laid out.
inline constexpr std::u16string_view kPageField = u"'$$PAGENO$$'";

// The expression text with its first call of pageabs() (else of page()) replaced by the page field, or nothing when
// it calls neither. Names are found in any case, with blanks before and inside the parentheses, also at the end of
// a longer name; a name without "()" after it is passed over. The rest of the text keeps its letter case.
std::optional<std::u16string> rpReplacePageField(std::u16string_view text);

// The text of an input field for a row (0-based) on a page: a column's value in its display format, or a computed
// field's value; page() in a computed field gives the page. An unknown name shows as itself.
std::u16string rpRichTextFieldText(RPInstance& instance, const std::u16string& name, std::int32_t row, int page);

}  // namespace rp
