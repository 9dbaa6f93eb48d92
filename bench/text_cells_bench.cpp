// 160,000 short cells drawn to a PDF document: bare cairo_show_text, our text painter, and a Pango layout per cell
// for comparison. Each iteration makes one whole document (400 pages of 400 cells) written to a discarding stream.

#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <fmt/format.h>
#include <pango/pangocairo.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/draw/paged_target.h"
#include "platform/text/text_painter.h"

namespace {

using rp::platform::Rect;

// The same grid of short texts is drawn by four routes. BareCairo, Recordpane and
// PangoLayoutPerCell hand a drawing callback to MakeDocument, which owns the surface, the page
// breaks and the cell positions. DeviceContextCells repeats that grid through a paged device
// context, which is given a file path instead of a stream. The texts are built once, as UTF-8 for
// cairo and Pango and as UTF-16 for the other two.
constexpr int kCells = 160'000;
constexpr int kColumns = 10, kRows = 40;
// The grid fits the 612 by 792 page: from an offset of 20, ten columns end at 580 and forty rows
// at 740.
constexpr int kCellWidth = 56, kCellHeight = 18;
constexpr double kFontPixels = 11;

// Cairo passes the closure pointer back with every chunk, and here it is the byte counter.
// Returning success keeps cairo writing although nothing is stored.
cairo_status_t Discard(void* written, const unsigned char*, unsigned int length) {
  *static_cast<std::size_t*>(written) += length;
  return CAIRO_STATUS_SUCCESS;
}

// Texts like those of a report's cells: numbers, codes and short words.
const std::vector<std::string>& Utf8Cells() {
  static const std::vector<std::string> cells = [] {
    std::vector<std::string> texts;
    texts.reserve(kCells);
    const char* words[] = {"North", "South", "East", "West", "Open", "Closed", "Paid", "Due"};
    for (int i = 0; i < kCells; ++i) {
      // The four kinds take turns: cells 0 to 3 read "100000", "3.17", "East" and "A-00003".
      switch (i % 4) {
        case 0:
          texts.push_back(fmt::format("{}", 100000 + i * 7));
          break;
        case 1:
          texts.push_back(fmt::format("{:.2f}", i * 3.17));
          break;
        case 2:
          texts.push_back(words[i % 8]);
          break;
        default:
          texts.push_back(fmt::format("A-{:05}", i));
          break;
      }
    }
    return texts;
  }();
  return cells;
}

const std::vector<std::u16string>& Utf16Cells() {
  static const std::vector<std::u16string> cells = [] {
    std::vector<std::u16string> texts;
    for (const std::string& text : Utf8Cells()) {
      // Widening byte by byte is correct only because all the texts are ASCII; any other character
      // would need a real UTF-8 conversion.
      texts.emplace_back(text.begin(), text.end());
    }
    return texts;
  }();
  return cells;
}

// Runs `drawCell(cairo, index, x, y)` over every cell of a fresh PDF document.
template <class DrawCell>
void MakeDocument(benchmark::State& state, DrawCell drawCell) {
  // The counter runs on over all iterations, which is why it is divided by their number at the end
  // to give the size of one document.
  std::size_t written = 0;
  for (auto _ : state) {
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(Discard, &written, 612, 792);
    cairo_t* cairo = cairo_create(surface);
    for (int cell = 0; cell < kCells; ++cell) {
      const int onPage = cell % (kColumns * kRows);
      // A page is closed just before the first cell of the next one. The last page needs no call
      // here, since finishing the surface emits it.
      if (cell > 0 && onPage == 0) {
        cairo_show_page(cairo);
      }
      // Cell 437, for example, is number 37 on the second page, so it falls in column 7 of row 3,
      // at x 412 and y 74.
      drawCell(cairo, cell, 20 + (onPage % kColumns) * kCellWidth, 20 + (onPage / kColumns) * kCellHeight);
    }
    cairo_destroy(cairo);
    // Finishing writes out what is left of the PDF, so those bytes still reach the counter within
    // the iteration.
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
  }
  state.counters["bytes"] = static_cast<double>(written) / static_cast<double>(state.iterations());
}

void BareCairo(benchmark::State& state) {
  const auto& cells = Utf8Cells();
  MakeDocument(state, [&](cairo_t* cairo, int cell, int x, int y) {
    if (cell == 0) {  // the state lasts over the pages of the document
      cairo_select_font_face(cairo, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
      cairo_set_font_size(cairo, kFontPixels);
      cairo_set_source_rgb(cairo, 0, 0, 0);
    }
    // cairo_show_text starts at the baseline, not at the top of the text, so the point is moved 10
    // down into the cell.
    cairo_move_to(cairo, x, y + 10);
    cairo_show_text(cairo, cells[cell].c_str());
  });
}

void Recordpane(benchmark::State& state) {
  const auto& cells = Utf16Cells();
  rp::platform::TextCanvas canvas;
  canvas.font = rp::platform::Font::Create({.face = u"Arial", .height = -static_cast<int>(kFontPixels)});
  canvas.style.backgroundMode = rp::platform::BackgroundMode::Transparent;
  namespace dt = rp::platform::draw_text;
  MakeDocument(state, [&](cairo_t* cairo, int cell, int x, int y) {
    // Each iteration has a new cairo context while the canvas with its font is reused, so the
    // pointer must be set again before drawing.
    canvas.cairo = cairo;
    // The box is 54 wide and leaves a gap of 2 to its neighbour: the first spans 20 to 74, the
    // next starts at 76.
    Rect box{x, y, x + kCellWidth - 2, y + kCellHeight};
    rp::platform::TextPainter(canvas).DrawText(cells[cell], box, dt::kNoPrefix | dt::kSingleLine | dt::kRight);
  });
}

// The same cells through the device context of a PDF printer at 72 dpi, as the engine draws them.
void DeviceContextCells(benchmark::State& state) {
  const auto& cells = Utf16Cells();
  namespace dt = rp::platform::draw_text;
  // The process id in the name keeps two runs at the same time from writing to one file.
  const std::string path =
      (std::filesystem::temp_directory_path() / fmt::format("rp_text_cells_bench_{}.pdf", ::getpid())).string();
  for (auto _ : state) {
    auto dc = rp::platform::CreatePagedContext(rp::platform::PagedFormat::Pdf, 72, 72, {612, 792});
    dc->SelectFont(rp::platform::Font::Create({.face = u"Arial", .height = -static_cast<int>(kFontPixels)}));
    dc->SetBackgroundMode(rp::platform::BackgroundMode::Transparent);
    dc->StartDocument(u"cells", path);
    dc->StartPage();
    for (int cell = 0; cell < kCells; ++cell) {
      const int onPage = cell % (kColumns * kRows);
      if (cell > 0 && onPage == 0) {
        dc->EndPage();
        dc->StartPage();
      }
      const int x = 20 + (onPage % kColumns) * kCellWidth, y = 20 + (onPage / kColumns) * kCellHeight;
      Rect box{x, y, x + kCellWidth - 2, y + kCellHeight};
      dc->DrawText(cells[cell], box, dt::kNoPrefix | dt::kSingleLine | dt::kRight);
    }
    dc->EndDocument();
  }
  std::remove(path.c_str());
}

void PangoLayoutPerCell(benchmark::State& state) {
  const auto& cells = Utf8Cells();
  PangoFontDescription* font = pango_font_description_from_string("Liberation Sans 11px");
  MakeDocument(state, [&](cairo_t* cairo, int cell, int x, int y) {
    PangoLayout* layout = pango_cairo_create_layout(cairo);
    pango_layout_set_font_description(layout, font);
    // Pango measures in units of 1/1024, so a width of 54 is passed as 55296. Right alignment
    // needs this width to align against.
    pango_layout_set_width(layout, (kCellWidth - 2) * PANGO_SCALE);
    pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT);
    pango_layout_set_text(layout, cells[cell].c_str(), -1);
    cairo_set_source_rgb(cairo, 0, 0, 0);
    // Pango places the top left corner of the layout at the current point, so y takes no baseline
    // offset as it does in BareCairo.
    cairo_move_to(cairo, x, y);
    pango_cairo_show_layout(cairo, layout);
    g_object_unref(layout);
  });
  pango_font_description_free(font);
}

}  // namespace

BENCHMARK(BareCairo)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Recordpane)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(DeviceContextCells)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(PangoLayoutPerCell)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_MAIN();
