// Printing to PDF: 20,000 and 200,000 rows of eight columns, paginated and drawn with real text, against a bare
// Cairo and Pango loop that shows the same texts at the same places. Targets: the engine within 1.5 times the bare
// loop (what it took before the crosstabs, graphs, dialogs and web pages came, so that what they add to a printed
// page or row shows), and ten times the rows at most 13 times the time.
#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/compile.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/new_row.h"
#include "engine/paint/print_document.h"

namespace {

using namespace rp;

constexpr char16_t kDefinition[] =
    uR"def(release 11.5;
recordpane(units=1)
header(height=20)
detail(height=18)
summary(height=0)
footer(height=20)
table(column=(type=long name=c1 dbname="t.c1") column=(type=long name=c2 dbname="t.c2")
 column=(type=long name=c3 dbname="t.c3") column=(type=long name=c4 dbname="t.c4")
 column=(type=long name=c5 dbname="t.c5") column=(type=long name=c6 dbname="t.c6")
 column=(type=long name=c7 dbname="t.c7") column=(type=long name=c8 dbname="t.c8"))
column(name=c1 band=detail id=1 x="4" y="1" width="80" height="16" font.face="Liberation Sans" font.height="-9")
column(name=c2 band=detail id=2 x="88" y="1" width="80" height="16" font.face="Liberation Sans" font.height="-9")
column(name=c3 band=detail id=3 x="172" y="1" width="80" height="16" font.face="Liberation Sans" font.height="-9")
column(name=c4 band=detail id=4 x="256" y="1" width="80" height="16" font.face="Liberation Sans" font.height="-9")
column(name=c5 band=detail id=5 x="340" y="1" width="80" height="16" font.face="Liberation Sans" font.height="-9")
column(name=c6 band=detail id=6 x="424" y="1" width="80" height="16" font.face="Liberation Sans" font.height="-9")
column(name=c7 band=detail id=7 x="508" y="1" width="80" height="16" font.face="Liberation Sans" font.height="-9")
column(name=c8 band=detail id=8 x="592" y="1" width="80" height="16" font.face="Liberation Sans" font.height="-9")
compute(name=pageno band=footer x="4" y="2" width="200" height="16" expression="'Page ' + string(page())"
 font.face="Liberation Sans" font.height="-9")
)def";

const std::string kPdf = "/tmp/recordpane_print_bench.pdf";
constexpr int kRowsPerPage = 54;  // about what a letter page holds at this row height

void EnginePrint(benchmark::State& state) {
  const auto rows = static_cast<std::int32_t>(state.range(0));
  std::u16string error;
  std::unique_ptr<RPInstance> instance = rpCompile(kDefinition, &error);
  instance->style.Set(InstanceStyle::Windowless);  // printed without a control window
  for (std::int32_t r = 0; r < rows; ++r) {
    const std::int32_t row = rpAppendNewRow(*instance->table, 0);
    for (int c = 1; c <= 8; ++c) instance->table->primary->StoreItemAt(row, c, row * 8 + c);
  }
  for (auto _ : state) benchmark::DoNotOptimize(rpPrintToPdf(*instance, kPdf));
  std::remove(kPdf.c_str());
}

void BareCairo(benchmark::State& state) {
  const auto rows = static_cast<std::int32_t>(state.range(0));
  for (auto _ : state) {
    cairo_surface_t* surface = cairo_pdf_surface_create(kPdf.c_str(), 612, 792);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, 0.75, 0.75);  // 96 pixels to the inch
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("Liberation Sans 9");
    pango_layout_set_font_description(layout, font);
    for (std::int32_t row = 0; row < rows; ++row) {
      const int line = row % kRowsPerPage;
      if (row > 0 && line == 0) cairo_show_page(cr);
      for (int c = 1; c <= 8; ++c) {
        const std::string text = std::to_string(row * 8 + c);
        pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
        cairo_move_to(cr, 4 + (c - 1) * 84, 20 + line * 18 + 1);
        pango_cairo_show_layout(cr, layout);
      }
    }
    pango_font_description_free(font);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  std::remove(kPdf.c_str());
}

}  // namespace

BENCHMARK(EnginePrint)->ArgName("rows")->Arg(20'000)->Arg(200'000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BareCairo)->ArgName("rows")->Arg(20'000)->Arg(200'000)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
