/*
 * Turns the rows of the primary buffer into laid-out pages, then draws them and finds fields on
 * them. The constructor does the whole layout: LayOutRow cuts each row's detail into pages, and
 * LayOutSection resolves input fields through rpRichTextFieldText. Evaluation shares state with
 * the instance, namely its evaluation row, current page and page count. Drawing and hit testing
 * afterwards read the stored pages, so an object shows the data as it was when constructed, and
 * changed rows need a new one.
 */
#include "engine/control/richtext/rich_text_pages.h"

#include <algorithm>
#include <cmath>

#include "engine/control/richtext/rich_text_callbacks.h"
#include "engine/control/richtext/rich_text_window.h"
#include "engine/core/flag_word.h"
#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "engine/core/recordpane.h"
#include "engine/core/rich_text_settings.h"
#include "engine/data/data_buffer.h"
#include "engine/data/table_record.h"
#include "engine/expr/attr_eval.h"
#include "engine/expr/compile_expression.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/compute_gob.h"
#include "engine/paint/objects/column_painter.h"
#include "engine/paint/print_page.h"
#include "platform/richtext/rtf_reader.h"
#include "runtime/text/text_basics.h"

namespace rp {
namespace {

namespace richtext = platform::richtext;

std::int32_t PrimaryRows(const RPInstance& instance) {
  return instance.table && instance.table->primary != nullptr ? instance.table->primary->RowCount() : 0;
}

richtext::DocumentLayout LayOutSection(RPInstance& instance, const std::u16string& text, double width, std::int32_t row,
                                       int page, int dpi) {
  richtext::LayoutOptions options;
  options.dpiX = options.dpiY = dpi;
  options.width = width;
  // Without settings the text wraps.
  const RPRichTextSettings* settings = instance.richText.get();
  options.wordWrap = settings == nullptr || settings->options.Has(RichTextOption::WordWrap);
  // A colour with any bit of its top byte set is not passed on, and the layout keeps its own
  // default.
  if (settings != nullptr && (settings->inputFieldBackColour & 0xFF000000u) == 0) {
    options.fieldBackground = settings->inputFieldBackColour;
  }
  options.fieldText = [&instance, row, page](const std::u16string& name) {
    return rpRichTextFieldText(instance, name, row, page);
  };
  return richtext::LayOut(richtext::ReadStoredText(text), options);
}

bool Blank(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// Where the call of `name` at or after `from` ends (one past its ")"), or npos.
std::size_t CallEnd(std::u16string_view lower, std::size_t at, std::size_t nameLength) {
  // For "page ( )" with the name at 0 this returns 8. Anything but blanks between the parentheses,
  // as in "page(1)", gives npos.
  std::size_t i = at + nameLength;
  while (i < lower.size() && Blank(lower[i])) ++i;
  if (i >= lower.size() || lower[i] != u'(') return std::u16string_view::npos;
  ++i;
  while (i < lower.size() && Blank(lower[i])) ++i;
  if (i >= lower.size() || lower[i] != u')') return std::u16string_view::npos;
  return i + 1;
}

// The value of a computed field with its page fields showing the page number. The document's window lays its
// pages out with the expression and display format it keeps for the field (announced when the object was
// prepared); without a window, or for a field it was not told of, the field's own serve.
std::u16string PageFieldValue(RPInstance& instance, RPObjectRecord& compute, std::int32_t row, int page) {
  const RPRichTextWindowField* kept = rpRichTextWindowField(instance.window, compute.name);
  std::u16string value = kept != nullptr
                             ? rpRichTextExprComputeAs(instance, compute, row, true, kept->expression, kept->format)
                             : rpRichTextExprCompute(instance, compute, row, true);
  const std::u16string number = runtime::shNumberText(page);
  // The constant carries the quotes of a string literal in an expression. The evaluated value no
  // longer has them, so the search is for the text between them.
  const std::u16string_view literal = kPageField.substr(1, kPageField.size() - 2);
  for (std::size_t at = value.find(literal); at != std::u16string::npos; at = value.find(literal, at)) {
    value.replace(at, literal.size(), number);
    // Going on behind the inserted number keeps the search from reading its own replacement.
    at += number.size();
  }
  return value;
}

}  // namespace

int rpRichTextViewZoom(const RPInstance& instance) {
  const int zoom = instance.state.Has(State::PrintPreview) ? instance.previewZoom : instance.zoom;
  return zoom > 0 ? zoom : 100;
}

std::optional<std::u16string> rpReplacePageField(std::u16string_view text) {
  // Positions found in the lowered copy are used to cut the original text, which relies on
  // lowering keeping the length.
  const std::u16string lower = runtime::shLowerKeyword(text);
  // The order decides which call is replaced, not where it stands: "page() + pageabs()" becomes
  // "page() + '$$PAGENO$$'".
  for (const std::u16string_view name : {std::u16string_view(u"pageabs"), std::u16string_view(u"page")}) {
    for (std::size_t at = lower.find(name); at != std::u16string::npos; at = lower.find(name, at + name.size())) {
      const std::size_t end = CallEnd(lower, at, name.size());
      // In "pagecount() + page()" the first "page" is followed by "c", so the search moves on to
      // the second.
      if (end == std::u16string_view::npos) continue;
      std::u16string out(text.substr(0, at));
      out += kPageField;
      out += text.substr(end);
      return out;
    }
  }
  return std::nullopt;
}

std::u16string rpRichTextFieldText(RPInstance& instance, const std::u16string& name, std::int32_t row, int page) {
  // A row outside the buffer, such as the -1 used for an empty document, makes each field show its
  // name.
  if (instance.presentation == nullptr || row < 0 || row >= PrimaryRows(instance)) return name;
  RPGob* gob = instance.presentation->LookupName(name);
  RPObjectRecord* record = gob != nullptr ? gob->Record() : nullptr;
  if (record == nullptr || record->part == nullptr) return name;
  // Row and page reach the evaluation through the instance, so both must be in place before a
  // value is computed. instance.richText must exist here; the RPRichTextPages constructor sees to
  // that before it lays anything out.
  const ScopedValue<std::int32_t> evaluating(instance.evaluationRow, row);
  std::int32_t& current = instance.richText->currentPage;
  const ScopedValue<std::int32_t> onPage(current, page);
  if (record->kind == ObjectKind::Column) {
    return rpColumnDisplayText(instance, record->KindPart<RPColumnPart>(), row).text;
  }
  if (record->kind == ObjectKind::Compute) {
    if (!record->KindPart<RPComputePart>().expression) return name;
    return PageFieldValue(instance, *record, row, page);
  }
  return name;
}

// The zoom is held to 10 to 1000 percent and changes the resolution, not the finished picture: 200
// lays the text out at twice the print resolution.
RPRichTextPages::RPRichTextPages(RPInstance& instance, int zoom)
    : instance_(instance), dpi_(std::max(1, kPrintDpi * std::clamp(zoom, 10, 1000) / 100)) {
  if (!instance.richText) instance.richText = std::make_unique<RPRichTextSettings>();
  const platform::Size paper = rpPrintPaperPixels(instance);
  const RPPrintMargins margins = rpPrintMarginPixels(instance, paper);
  // At another zoom the page and its margins scale, and the text is laid out for the resolution they give.
  const auto scaled = [this](int pixels) { return pixels * dpi_ / kPrintDpi; };
  paper_ = platform::Size{scaled(paper.cx), scaled(paper.cy)};
  body_ = platform::Rect{scaled(margins.left), scaled(margins.top), paper_.cx - scaled(margins.right),
                         paper_.cy - scaled(margins.bottom)};
  // Margins that leave less than 20 pixels either way are ignored, and the body takes the whole
  // paper.
  if (body_.Width() < 20 || body_.Height() < 20) body_ = platform::Rect{0, 0, paper_.cx, paper_.cy};
  // Twice: the first pass finds the pages, the second lays them out with fields that show the page count.
  for (int pass = 0; pass < 2; ++pass) {
    const int before = PageCount();
    pages_.clear();
    // In the first pass no pages exist yet, so fields that show the page count see 1; in the
    // second they see the count just found.
    instance.richText->documentPages = std::max(before, 1);
    const std::int32_t rows = PrimaryRows(instance);
    // Passing the pages laid out so far makes page numbers run on through the document instead of
    // restarting with each row.
    for (std::int32_t row = 0; row < rows; ++row) LayOutRow(row, PageCount());
    if (rows == 0) {
      pages_.emplace_back();  // an empty document shows one empty page
      pages_.back().header = LayOutSection(instance, instance.richText->headerText, body_.Width(), -1, 1, dpi_);
    }
    if (pass == 0 && PageCount() == before) break;
  }
  // The real count may change the length of a field's text and so the page breaks, so the final
  // count comes from the second pass.
  instance.richText->documentPages = PageCount();
}

// The detail is laid out once, with the number of the row's first page, and then cut into slices
// from fromY to toY. Header and footer are laid out anew for each page, since their fields may
// show its number and their heights set the room left.
void RPRichTextPages::LayOutRow(std::int32_t row, int pagesBefore) {
  const RPRichTextSettings& settings = *instance_.richText;
  const bool headerFooter = settings.options.Has(RichTextOption::HeaderFooter);
  const std::u16string& detailText = settings.detailText;
  int page = pagesBefore + 1;
  double from = 0;
  richtext::DocumentLayout detail = LayOutSection(instance_, detailText, body_.Width(), row, page, dpi_);
  // Where the detail's last line ends: the space after it is no reason for another page.
  const double end = detail.lines.empty() ? 0 : detail.lines.back().top + detail.lines.back().height;
  // The body runs at least once, so a row with an empty detail still gets a page. A remainder of
  // half a pixel or less starts no further page.
  do {
    Page p;
    p.row = row;
    if (headerFooter) {
      p.header = LayOutSection(instance_, settings.headerText, body_.Width(), row, page, dpi_);
      p.footer = LayOutSection(instance_, settings.footerText, body_.Width(), row, page, dpi_);
    }
    const double room = std::max(20.0, body_.Height() - p.header.height - p.footer.height);
    // The page ends after the last line that fits whole (a line taller than the page stands alone on it).
    double to = from;
    for (const richtext::LaidLine& line : detail.lines) {
      if (line.top < from) continue;
      if (line.top + line.height - from > room && to > from) break;
      // A break before the line that already starts the page is ignored; otherwise it would end
      // the page with nothing on it.
      if (line.pageBreakBefore && line.top > from && to > from) break;
      to = line.top + line.height;
    }
    if (to <= from) to = end;  // nothing more to place
    p.fromY = from;
    p.toY = to;
    // Each page holds the whole detail; fromY and toY select its part when it is drawn or
    // searched.
    p.detail = detail;
    pages_.push_back(std::move(p));
    from = to;
    ++page;
  } while (from < end - 0.5);
}

std::int32_t RPRichTextPages::RowOfPage(int page) const {
  return page >= 1 && page <= PageCount() ? pages_[static_cast<std::size_t>(page - 1)].row : -1;
}

void RPRichTextPages::DrawPage(platform::DeviceContext& dc, int page, platform::Point origin) const {
  if (page < 1 || page > PageCount()) return;
  const Page& p = pages_[static_cast<std::size_t>(page - 1)];
  const platform::Point top{origin.x + body_.left, origin.y + body_.top};
  richtext::Draw(dc, p.header, top);
  const int detailTop = top.y + static_cast<int>(p.header.height);
  // The clip keeps the detail inside its slice and must be undone before the footer is drawn,
  // which lies outside it.
  const int level = dc.Save();
  dc.IntersectClipRect(
      platform::Rect{top.x, detailTop, top.x + body_.Width(), detailTop + static_cast<int>(p.toY - p.fromY) + 1});
  richtext::Draw(dc, p.detail, platform::Point{top.x, detailTop}, 0, p.fromY, p.toY);
  dc.Restore(level);
  richtext::Draw(dc, p.footer, platform::Point{top.x, origin.y + body_.bottom - static_cast<int>(p.footer.height)});
}

std::vector<RPRichTextPages::Field> RPRichTextPages::Fields(int page) const {
  std::vector<Field> fields;
  if (page < 1 || page > PageCount()) return fields;
  const Page& p = pages_[static_cast<std::size_t>(page - 1)];
  // Where DrawPage draws them.
  const int detailTop = body_.top + static_cast<int>(p.header.height);
  for (const richtext::LaidLine& line : p.detail.lines) {
    // The slice is half open: with toY at 80, a line whose top is 80 belongs to the next page.
    if (line.top < p.fromY || line.top >= p.toY) continue;
    for (const richtext::PlacedPiece& piece : line.pieces) {
      if (!piece.field) continue;
      Field field;
      field.name = piece.fieldName;
      field.row = p.row;
      const int x = body_.left + static_cast<int>(std::lround(piece.x));
      const int y = detailTop + static_cast<int>(std::lround(line.top - p.fromY));
      // A field with an empty value still gets a width of one pixel, so its rectangle is not
      // empty.
      field.rect = platform::Rect{x, y, x + std::max(1, static_cast<int>(std::lround(piece.width))), y + line.height};
      field.font = piece.font;
      fields.push_back(std::move(field));
    }
  }
  return fields;
}

std::u16string_view RPRichTextPages::SectionAt(int page, platform::Point point) const {
  if (page < 1 || page > PageCount()) return u"detail";
  const Page& p = pages_[static_cast<std::size_t>(page - 1)];
  // Only the height is compared, so a point in the top margin counts as header when there is one
  // and as detail when there is none. The bottom margin and the footer work the same way.
  if (p.header.height > 0 && point.y < body_.top + static_cast<int>(p.header.height)) return u"header";
  if (p.footer.height > 0 && point.y >= body_.bottom - static_cast<int>(p.footer.height)) return u"footer";
  return u"detail";
}

std::optional<RPRichTextPages::Field> RPRichTextPages::FieldAt(int page, platform::Point point) const {
  for (Field& field : Fields(page)) {
    // The field is moved out of the temporary list that Fields built for this call, so the result
    // refers to nothing that ends here.
    if (field.rect.Contains(point)) return std::move(field);
  }
  return std::nullopt;
}

std::unique_ptr<RPDocumentPages> RPRecordpane::RichTextPages() {
  // Built at the default zoom of 100, so these pages keep the print resolution whatever zoom the
  // window shows.
  return std::make_unique<RPRichTextPages>(Instance());
}

}  // namespace rp
