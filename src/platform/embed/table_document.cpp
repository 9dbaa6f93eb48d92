#include "platform/embed/table_document.h"

#include <algorithm>
#include <cstring>

#include "platform/draw/device_context.h"
#include "platform/text/font.h"
#include "runtime/files/text_encoding.h"

namespace rp::platform::embed {

namespace {

constexpr std::string_view kFirstLine = "RPTABLE 1";

// One cell with its escapes undone; nothing for a backslash that starts no escape.
std::optional<std::u16string> Unescaped(std::string_view cell) {
  std::string out;
  out.reserve(cell.size());
  for (std::size_t i = 0; i < cell.size(); ++i) {
    if (cell[i] != '\\') {
      out += cell[i];
      continue;
    }
    if (++i == cell.size()) return std::nullopt;
    switch (cell[i]) {
      case '\\':
        out += '\\';
        break;
      case 't':
        out += '\t';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      default:
        return std::nullopt;
    }
  }
  return runtime::Utf8ToUtf16(out);
}

std::string Escaped(std::u16string_view cell) {
  std::string out;
  for (const char c : runtime::Utf16ToUtf8(cell)) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace

bool IsTableDocument(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kFirstLine.size() || std::memcmp(bytes.data(), kFirstLine.data(), kFirstLine.size()) != 0) {
    return false;
  }
  return bytes.size() == kFirstLine.size() || bytes[kFirstLine.size()] == '\r' || bytes[kFirstLine.size()] == '\n';
}

std::optional<TableDocument> ReadTableDocument(std::span<const std::uint8_t> bytes) {
  if (!IsTableDocument(bytes)) return std::nullopt;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  TableDocument table;
  std::size_t at = kFirstLine.size();
  auto skipLineEnd = [&] {
    if (at < text.size() && text[at] == '\r') ++at;
    if (at < text.size() && text[at] == '\n') ++at;
  };
  skipLineEnd();
  while (at < text.size()) {
    std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    at = end;
    skipLineEnd();
    if (table.rows.size() == kMaxTableRows) return std::nullopt;
    std::vector<std::u16string> row;
    std::size_t from = 0;
    for (;;) {
      const std::size_t tab = line.find('\t', from);
      const std::string_view cell = line.substr(from, tab == std::string_view::npos ? line.size() - from : tab - from);
      if (row.size() == kMaxTableCells) return std::nullopt;
      std::optional<std::u16string> value = Unescaped(cell);
      if (!value) return std::nullopt;
      row.push_back(std::move(*value));
      if (tab == std::string_view::npos) break;
      from = tab + 1;
    }
    table.rows.push_back(std::move(row));
  }
  return table;
}

std::vector<std::uint8_t> WriteTableDocument(const TableDocument& table) {
  std::string text(kFirstLine);
  text += "\r\n";
  for (const auto& row : table.rows) {
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (c > 0) text += '\t';
      text += Escaped(row[c]);
    }
    text += "\r\n";
  }
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

TableDocument TableFromTransfer(std::u16string_view text) {
  TableDocument table;
  std::vector<std::u16string> row;
  std::u16string cell;
  bool any = false;  // the line holds a cell
  std::size_t i = 0;
  auto endCell = [&] {
    if (row.size() < kMaxTableCells) row.push_back(std::move(cell));
    cell.clear();
  };
  while (i < text.size()) {
    const char16_t c = text[i];
    if (c == u'"' && cell.empty()) {
      // A quoted value: to the quote that is not doubled.
      for (++i; i < text.size(); ++i) {
        if (text[i] != u'"') {
          cell += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == u'"') {
          cell += u'"';
          ++i;
        } else {
          ++i;
          break;
        }
      }
      any = true;
      continue;
    }
    if (c == u'\t') {
      endCell();
      any = true;
    } else if (c == u'\r' || c == u'\n') {
      if (any || !cell.empty()) {
        endCell();
        if (table.rows.size() < kMaxTableRows) table.rows.push_back(std::move(row));
        row.clear();
      }
      any = false;
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    } else {
      cell += c;
      any = true;
    }
    ++i;
  }
  if (any || !cell.empty()) {
    endCell();
    if (table.rows.size() < kMaxTableRows) table.rows.push_back(std::move(row));
  }
  return table;
}

void DrawTableDocument(DeviceContext& dc, const Rect& rect, const TableDocument& table,
                       const std::shared_ptr<const Font>& font) {
  if (rect.IsEmpty()) return;
  const int saved = dc.Save();
  dc.IntersectClipRect(rect);
  dc.FillSolidRect(rect, Rgb(255, 255, 255));
  std::size_t columns = 0;
  for (const auto& row : table.rows) columns = std::max(columns, row.size());
  dc.SelectFont(font);
  dc.SetBackgroundMode(BackgroundMode::Transparent);
  dc.SetTextColour(Rgb(0, 0, 0));
  const int lineHeight = dc.GetTextMetrics().height + 4;
  const Pen grid{PenStyle::Solid, 0, Rgb(160, 160, 160)};
  const Pen old = dc.SelectPen(grid);
  if (columns > 0) {
    const int width = std::max(1, rect.Width() / static_cast<int>(columns));
    int y = rect.top;
    for (std::size_t r = 0; r < table.rows.size() && y < rect.bottom; ++r, y += lineHeight) {
      for (std::size_t c = 0; c < table.rows[r].size(); ++c) {
        Rect cell{rect.left + static_cast<int>(c) * width, y, rect.left + static_cast<int>(c + 1) * width,
                  y + lineHeight};
        if (r == 0) dc.FillSolidRect(cell, Rgb(232, 232, 232));  // the first row names the columns
        Rect text = cell.Inflate(-3, 0);
        dc.DrawText(table.rows[r][c], text,
                    draw_text::kLeft | draw_text::kVCenter | draw_text::kSingleLine | draw_text::kNoPrefix |
                        draw_text::kEndEllipsis);
      }
      dc.MoveTo({rect.left, y + lineHeight - 1});
      dc.LineTo({rect.right, y + lineHeight - 1});
    }
    for (std::size_t c = 1; c < columns; ++c) {
      const int x = rect.left + static_cast<int>(c) * width;
      dc.MoveTo({x, rect.top});
      dc.LineTo({x, std::min(rect.bottom, rect.top + lineHeight * static_cast<int>(table.rows.size()))});
    }
  }
  dc.FrameRect(rect, Brush{BrushStyle::Solid, Rgb(128, 128, 128)});
  dc.SelectPen(old);
  dc.Restore(saved);
}

}  // namespace rp::platform::embed
