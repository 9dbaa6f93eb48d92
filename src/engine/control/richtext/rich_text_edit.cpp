/*
 * Measures, draws and converts an object's rich-text cells through a hidden window of the
 * rich-text module. Each operation that needs the window first calls Ready(), which makes it on
 * demand, and gives an empty result if that fails. Measuring, painting and HTML go through the
 * window, while plain text is read directly from the value. Measured heights can be kept in a
 * cache tied to the table's visible rows. The RPRecordpane methods at the end pass their calls to
 * the instance's one edit object.
 */
#include "engine/control/richtext/rich_text_edit.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/control/richtext/rich_text_html.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/table_record.h"
#include "platform/module/module_table.h"
#include "platform/richtext/rich_edit_control.h"
#include "platform/richtext/rich_text_module.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/window/window_system.h"

// Defined where RPRichTextEdit is complete, so code that sees only a declaration of the class can
// still destroy a unique_ptr to it.
void std::default_delete<rp::RPRichTextEdit>::operator()(rp::RPRichTextEdit* edit) const noexcept {
  delete edit;
}

namespace rp {
namespace {

namespace rtc = platform::richtext;

// At 96 dpi one pixel is 1440 / 96 = 15 twips.
constexpr double kTwipsPerInch = 1440.0;

// The rich-text module, loaded on first use and never freed.
platform::ModuleHandle Module() {
  if (!platform::ModulePresent(rtc::kModuleFileName)) return nullptr;
  return platform::LoadModule(rtc::kModuleFileName);
}

// Passes a pointer into `text`, which must outlive the message. It takes a string and not a view
// because c_str() guarantees the terminating zero.
platform::LParam TextParam(const std::u16string& text) {
  return reinterpret_cast<platform::LParam>(text.c_str());
}

}  // namespace

RPRichTextEdit::RPRichTextEdit(RPInstance& instance) : instance_(instance) {
  // The result is ignored: if the window cannot be made now, each later operation tries again.
  Ready();
}

bool RPRichTextEdit::Ready() {
  if (window_ && platform::IsWindow(window_)) return true;
  // Made again when the window system that held it has gone.
  if (Module() == nullptr) return false;
  rtc::RtcCreateInfo info;
  info.converter = 1;
  window_ = platform::CreateWindowEx(0, rtc::kRichEditClassName, u"", 0, 0, 0, 0, 0, platform::Hwnd(), 0,
                                     reinterpret_cast<platform::LParam>(&info));
  return static_cast<bool>(window_);
}

RPRichTextEdit::~RPRichTextEdit() {
  if (window_ && platform::IsWindow(window_)) platform::DestroyWindow(window_);
}

std::int32_t RPRichTextEdit::MeasureCell(std::u16string_view value, std::int32_t row, int column, int width, int dpiX,
                                         int dpiY) {
  if (cacheOn_) {
    // Zero stands for "not kept", so a cell measured as 0 is measured again each time. A hit is
    // returned without looking at value, width or resolution; after any of these changes the cache
    // has to be reset first.
    if (const std::int32_t cached = GetCachedHeight(column, row); cached > 0) return cached;
  }
  if (!Ready()) return 0;
  dpiX = dpiX > 0 ? dpiX : 96;
  dpiY = dpiY > 0 ? dpiY : 96;
  // The resolution has to reach the window before the measuring message, which carries only the
  // width and the text.
  platform::SendMessage(window_, rtc::kRtcSetResolution, static_cast<platform::WParam>(dpiX), dpiY);
  // At 96 dpi a width of 200 pixels is sent as 3000 twips. An answer of 455 twips comes back as 30
  // pixels, the fraction being cut off.
  const auto twipsWide = static_cast<std::int64_t>(kTwipsPerInch / dpiX * width);
  const std::u16string text(value);
  const platform::LResult twips =
      platform::SendMessage(window_, rtc::kRtcMeasureText,
                            static_cast<platform::WParam>(std::max<std::int64_t>(twipsWide, 0)), TextParam(text));
  const auto height = static_cast<std::int32_t>(static_cast<double>(twips) / (kTwipsPerInch / dpiY));
  if (cacheOn_) SetCachedHeight(column, row, height);
  return height;
}

void RPRichTextEdit::PaintCell(platform::DeviceContext& dc, std::u16string_view value, const platform::Rect& cell,
                               platform::Colour textColour, int zoom) {
  if (value.empty() || cell.Width() <= 2 || cell.Height() <= 0 || !Ready()) return;
  const int z = zoom >= 1 ? zoom : 100;
  const double perPixelX = kTwipsPerInch / std::max(1, dc.DpiX());
  const double perPixelY = kTwipsPerInch / std::max(1, dc.DpiY());
  rtc::RtcPaintRequest request;
  request.dc = &dc;
  // The value is handed as it stands, with its length: a long note is not copied to be drawn.
  request.text = value.data();
  request.length = value.size();
  // The cell's text begins a pixel inside it, in twips at 100 percent.
  request.topTwips = static_cast<std::int32_t>((cell.top + 1) * perPixelY * 100 / z);
  // The division by the zoom undoes the enlargement: at 96 dpi and 200 percent, a cell whose left
  // is 29 starts at 30 * 15 * 100 / 200 = 225 twips.
  request.leftTwips = static_cast<std::int32_t>((cell.left + 1) * perPixelX * 100 / z);
  request.rightTwips = request.leftTwips + static_cast<std::int32_t>(cell.Width() * perPixelX * 100 / z);
  request.topPixels = cell.top;
  request.twipsPerPixelY = perPixelY;
  // The request holds the zoom in 16 bits, so larger values are capped before the cast.
  request.zoom = static_cast<std::int16_t>(std::min(z, 32767));
  request.textColour = textColour;
  const int level = dc.Save();
  dc.IntersectClipRect(cell);
  platform::SendMessage(window_, rtc::kRtcPaintCell, 0, reinterpret_cast<platform::LParam>(&request));
  dc.Restore(level);
}

void RPRichTextEdit::CellToHtml(std::u16string& out, std::u16string_view value) {
  const platform::ModuleHandle module = Module();
  if (module == nullptr || value.empty() || !Ready()) return;
  const std::u16string text(value);
  // The measured height is not used. The message is sent to load the value into the window, since
  // the save function below receives only the window and a format.
  platform::SendMessage(window_, rtc::kRtcMeasureText, 0, TextParam(text));
  using Save = char16_t* (*)(platform::Hwnd, int);
  const auto save = reinterpret_cast<Save>(platform::ModuleProc(module, "RTC_SaveToMemory"));
  if (save == nullptr) return;
  // Takes ownership of the returned buffer and frees it with delete[] on leaving.
  const std::unique_ptr<char16_t[]> html(save(window_, rtc::kRtcSaveHtml));
  if (html != nullptr) rpAppendRichTextFragment(out, html.get());
}

std::u16string RPRichTextEdit::PlainText(std::u16string_view value) {
  if (!Ready()) return {};
  // The text the window answers for a loaded value, read straight from the value: counted, then written into a text
  // of that length, so that a long note is neither copied nor made into a document to be read back.
  std::u16string text(rtc::DocumentPlainTextLength(value), u'\0');
  rtc::WriteDocumentPlainText(value, text.data(), text.size());
  return text;
}

TextRef RPRichTextEdit::PlainTextValue(std::u16string_view value) {
  if (!Ready()) return TextRef(std::u16string_view{});
  return TextRef::Written(rtc::DocumentPlainTextLength(value), [&](char16_t* units, std::size_t length) {
    rtc::WriteDocumentPlainText(value, units, length);
  });
}

void RPRichTextEdit::SetHeightCache(bool on) {
  cacheOn_ = on;
}

RPVisibleRows RPRichTextEdit::Visible() const {
  if (!instance_.table) return {};
  return RPVisibleRows{instance_.table->firstRowOnScreen, instance_.table->lastRowOnScreen};
}

int RPRichTextEdit::Columns() const {
  return instance_.table ? instance_.table->ColumnCount() : 0;
}

void RPRichTextEdit::ResetHeightCache() {
  cache_.Reset(Visible(), Columns());
}

std::int32_t RPRichTextEdit::GetCachedHeight(int column, std::int32_t row) const {
  // Answers from the rows covered at the last reset, which may differ from those on screen now.
  return cache_.Get(column, row);
}

void RPRichTextEdit::SetCachedHeight(int column, std::int32_t row, std::int32_t height) {
  // The current visible range goes along because a row outside the covered ones makes the cache
  // start over. With rows 1 to 20 covered and 10 to 30 now visible, storing row 25 drops all kept
  // heights and covers 10 to 30.
  cache_.Set(column, row, height, Visible(), Columns());
}

RPRichTextEdit& rpRichTextEdit(RPInstance& instance) {
  if (!instance.richTextEdit) instance.richTextEdit.reset(new RPRichTextEdit(instance));
  return *instance.richTextEdit;
}

std::u16string rpRichValueAsPlainText(RPInstance& instance, std::u16string_view value) {
  if (!platform::richtext::IsRichText(value)) return std::u16string(value);
  // With a presentation the text comes through the hidden window's object and is empty without the
  // module; the other branch needs no window.
  return instance.presentation != nullptr ? instance.presentation->RtfPlainText(value)
                                          : platform::richtext::StoredPlainText(value);
}

std::u16string RPRecordpane::RtfPlainText(std::u16string_view value) {
  return rpRichTextEdit(Instance()).PlainText(value);
}

TextRef RPRecordpane::RtfPlainTextValue(std::u16string_view value) {
  return rpRichTextEdit(Instance()).PlainTextValue(value);
}

std::int32_t RPRecordpane::RichTextCellHeight(std::u16string_view value, std::int32_t row, int column, int width,
                                              int dpiX, int dpiY) {
  return rpRichTextEdit(Instance()).MeasureCell(value, row, column, width, dpiX, dpiY);
}

void RPRecordpane::PaintRichTextCell(platform::DeviceContext& dc, std::u16string_view value, const platform::Rect& cell,
                                     platform::Colour textColour, int zoom) {
  rpRichTextEdit(Instance()).PaintCell(dc, value, cell, textColour, zoom);
}

}  // namespace rp
