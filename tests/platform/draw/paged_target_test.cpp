#include "platform/draw/paged_target.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/draw/picture.h"
#include "platform/text/font.h"
#include "platform/text/text_painter.h"
#include "runtime/files/write_budget.h"

extern char** environ;

namespace rp::platform {
namespace {

namespace fs = std::filesystem;

class PagedDocuments : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/rp-paged-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static std::string Head(const std::string& path, size_t n) {
    std::ifstream in(path, std::ios::binary);
    std::string text(n, '\0');
    in.read(text.data(), static_cast<std::streamsize>(n));
    text.resize(static_cast<size_t>(in.gcount()));
    return text;
  }
  static int Run(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (auto& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string folder_;
};

TEST_F(PagedDocuments, PdfIsWrittenPrivatelyAndPutInPlaceWhenTheDocumentEnds) {
  auto dc = CreatePagedContext(PagedFormat::Pdf, 300, 300, {2550, 3300});
  EXPECT_EQ(dc->Target(), TargetKind::Paged);
  EXPECT_EQ(dc->DeviceSize(), (Size{2550, 3300}));
  dc->Rectangle({0, 0, 100, 100});  // no document: nothing happens
  EXPECT_TRUE(Files().empty());     // creating and measuring touch no file
  EXPECT_EQ(dc->StartPage(), -1);

  const std::string path = folder_ + "/report.pdf";
  ASSERT_EQ(dc->StartDocument(u"Quarterly report", path), 1);
  EXPECT_EQ(dc->StartDocument(u"again", path), -1);
  ASSERT_EQ(dc->StartPage(), 1);
  dc->SelectPen(Pen{PenStyle::Null});
  dc->SelectBrush(Brush{BrushStyle::Solid, Rgb(255, 0, 0)});
  dc->Rectangle({300, 300, 901, 901});  // one inch square, an inch from the corner
  dc->SetBackgroundMode(BackgroundMode::Opaque);
  dc->SetBackgroundColour(Rgb(0, 255, 0));
  dc->FillRect({1200, 300, 1800, 900}, Brush{BrushStyle::Hatched, Rgb(0, 0, 255), Hatch::Cross});
  dc->BeginLayer(128);
  dc->FillSolidRect({300, 1200, 900, 1800}, Rgb(0, 0, 0));
  dc->EndLayer();
  dc->BeginLayer(255, 30);
  dc->FillSolidRect({1200, 1200, 1800, 1800}, Rgb(0, 0, 0));
  dc->EndLayer();
  ASSERT_EQ(dc->EndPage(), 1);
  ASSERT_EQ(dc->StartPage(), 1);
  EXPECT_FALSE(fs::exists(path));
  // Written as a file without a name; where the file system has none, beside the target under a private name.
  const std::vector<std::string> during = Files();
  EXPECT_TRUE(during.empty() || (during.size() == 1 && during[0].rfind(".report.pdf.", 0) == 0))
      << "written privately, not at the target";
  ASSERT_EQ(dc->EndDocument(), 1);  // ends the open page too

  EXPECT_EQ(Files(), (std::vector<std::string>{"report.pdf"}));
  EXPECT_EQ(Head(path, 5), "%PDF-");
  EXPECT_EQ(dc->EndDocument(), -1);

  // Rendered back at 30 dpi: the square lies at 30..90, the half-transparent black is grey.
  ASSERT_EQ(Run({"pdftoppm", "-r", "30", "-png", path, folder_ + "/page"}), 0);
  auto page = Picture::LoadFile(folder_ + "/page-1.png");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->SourceSize(), (Size{255, 330}));
  EXPECT_EQ(page->PixelAt(0, {60, 60}), Rgb(255, 0, 0));
  EXPECT_EQ(page->PixelAt(0, {20, 20}), Rgb(255, 255, 255));
  EXPECT_NEAR(RedOf(page->PixelAt(0, {60, 150})), 128, 3);
  EXPECT_LT(RedOf(page->PixelAt(0, {150, 150})), 10);    // the middle of the blurred square stays black
  const int edge = RedOf(page->PixelAt(0, {120, 150}));  // its edge runs into the white
  EXPECT_GT(edge, 60);
  EXPECT_LT(edge, 200);
  EXPECT_TRUE(fs::exists(folder_ + "/page-2.png"));
}

TEST_F(PagedDocuments, TheSheetCanChangeBetweenPages) {
  auto dc = CreatePagedContext(PagedFormat::Pdf, 300, 300, {2550, 3300});
  const std::string path = folder_ + "/sheets.pdf";
  ASSERT_EQ(dc->StartDocument(u"Sheets", path), 1);
  ASSERT_EQ(dc->StartPage(), 1);
  EXPECT_EQ(dc->ResetSheet({3300, 2550}), -1) << "not while a page is open";
  ASSERT_EQ(dc->EndPage(), 1);
  ASSERT_EQ(dc->ResetSheet({3300, 2550}), 1);
  EXPECT_EQ(dc->DeviceSize(), (Size{3300, 2550}));
  ASSERT_EQ(dc->StartPage(), 1);
  ASSERT_EQ(dc->EndPage(), 1);
  ASSERT_EQ(dc->ResetSheet({2550, 3300}), 1);
  ASSERT_EQ(dc->StartPage(), 1);
  ASSERT_EQ(dc->EndDocument(), 1);
  ASSERT_EQ(Run({"pdftoppm", "-r", "30", "-png", path, folder_ + "/page"}), 0);
  const Size expected[] = {{255, 330}, {330, 255}, {255, 330}};
  for (int page = 1; page <= 3; ++page) {
    auto picture = Picture::LoadFile(folder_ + "/page-" + std::to_string(page) + ".png");
    ASSERT_TRUE(picture) << page;
    EXPECT_EQ(picture->SourceSize(), expected[page - 1]) << page;
  }
  EXPECT_EQ(DeviceContext::CreateRaster(10, 10)->ResetSheet({20, 20}), -1) << "only paged targets have sheets";
}

// A page keeps the clip it was last drawn under from one call to the next; whatever else changes it (a layer's end
// brings back the clip from before the layer, a new page) must not leave a later call under the wrong one.
TEST_F(PagedDocuments, EveryDrawingCallIsClippedToTheClipInForce) {
  auto dc = CreatePagedContext(PagedFormat::Pdf, 300, 300, {2550, 3300});
  const std::string path = folder_ + "/clips.pdf";
  const Region top(Rect{0, 0, 2550, 600}), bottom(Rect{0, 600, 2550, 1200});
  const Rect band{0, 0, 2550, 1200};
  // An opaque text box, which the page's own clip cuts (a plain fill cuts itself to the clip first).
  const auto fill = [&](const Rect& rect, Colour colour) {
    dc->SetBackgroundColour(colour);
    dc->ExtTextOut({rect.left, rect.top}, ext_text_out::kOpaque, &rect, u" ");
  };
  ASSERT_EQ(dc->StartDocument(u"Clips", path), 1);
  ASSERT_EQ(dc->StartPage(), 1);
  dc->SelectClipRegion(top);
  fill(band, Rgb(255, 0, 0));  // the top red
  fill({0, 0, 300, 300}, Rgb(0, 0, 255));
  dc->SelectClipRegion(std::nullopt);
  fill({2250, 1500, 2550, 1800}, Rgb(0, 0, 0));  // the layer takes the whole page
  dc->BeginLayer(255);
  dc->SelectClipRegion(bottom);
  fill(band, Rgb(0, 255, 0));  // the bottom green, in the layer
  dc->EndLayer();
  fill({2250, 0, 2550, 1200}, Rgb(0, 0, 0));  // still the bottom only
  ASSERT_EQ(dc->EndPage(), 1);
  ASSERT_EQ(dc->StartPage(), 1);
  fill(band, Rgb(0, 0, 255));  // the next page, under the clip still selected: the bottom blue
  dc->SelectClipRegion(top);
  fill({0, 0, 300, 1200}, Rgb(0, 0, 0));
  dc->SelectClipRegion(bottom);
  fill({2250, 0, 2550, 1200}, Rgb(0, 0, 0));
  ASSERT_EQ(dc->EndDocument(), 1);
  ASSERT_EQ(Run({"pdftoppm", "-r", "30", "-png", path, folder_ + "/page"}), 0);
  const auto first = Picture::LoadFile(folder_ + "/page-1.png");
  const auto second = Picture::LoadFile(folder_ + "/page-2.png");
  ASSERT_TRUE(first && second);
  // At 30 dpi the top runs to y 60, the bottom to 120; the corner squares are 30 wide.
  const struct {
    const Picture& page;
    Point at;
    Colour expected;
  } probes[] = {
      {*first, {15, 15}, Rgb(0, 0, 255)},   {*first, {100, 30}, Rgb(255, 0, 0)},
      {*first, {100, 90}, Rgb(0, 255, 0)},  {*first, {240, 30}, Rgb(255, 0, 0)},
      {*first, {240, 90}, Rgb(0, 0, 0)},    {*first, {100, 150}, Rgb(255, 255, 255)},
      {*first, {240, 165}, Rgb(0, 0, 0)},   {*second, {15, 30}, Rgb(0, 0, 0)},
      {*second, {15, 90}, Rgb(0, 0, 255)},  {*second, {100, 30}, Rgb(255, 255, 255)},
      {*second, {100, 90}, Rgb(0, 0, 255)}, {*second, {240, 30}, Rgb(255, 255, 255)},
      {*second, {240, 90}, Rgb(0, 0, 0)},
  };
  for (const auto& probe : probes) {
    EXPECT_EQ(probe.page.PixelAt(0, probe.at), probe.expected)
        << (&probe.page == first.get() ? "first" : "second") << " page at (" << probe.at.x << ", " << probe.at.y << ")";
  }
}

TEST_F(PagedDocuments, PostScriptAbortAndFailure) {
  auto ps = CreatePagedContext(PagedFormat::PostScript, 600, 600, {5100, 6600});
  const std::string path = folder_ + "/job.ps";
  ASSERT_EQ(ps->StartDocument(u"Job", path), 1);
  ps->StartPage();
  ps->Ellipse({100, 100, 2000, 1000});
  ASSERT_EQ(ps->EndDocument(), 1);
  EXPECT_EQ(Head(path, 4), "%!PS");

  // An aborted job removes its partial file and leaves an older file whole.
  const std::string kept = folder_ + "/kept.pdf";
  { std::ofstream(kept) << "old"; }
  auto pdf = CreatePagedContext(PagedFormat::Pdf, 300, 300, {2550, 3300});
  ASSERT_EQ(pdf->StartDocument(u"Doc", kept), 1);
  pdf->StartPage();
  pdf->Rectangle({0, 0, 100, 100});
  ASSERT_EQ(pdf->AbortDocument(), 1);
  EXPECT_EQ(Files(), (std::vector<std::string>{"job.ps", "kept.pdf"}));
  EXPECT_EQ(Head(kept, 10), "old");

  // A context dropped in mid-document leaves nothing behind either.
  {
    auto dropped = CreatePagedContext(PagedFormat::Pdf, 300, 300, {2550, 3300});
    ASSERT_EQ(dropped->StartDocument(u"Doc", folder_ + "/dropped.pdf"), 1);
    dropped->StartPage();
  }
  EXPECT_EQ(Files().size(), 2u);

  EXPECT_EQ(pdf->StartDocument(u"Doc", folder_ + "/missing/folder/out.pdf"), -1);
  EXPECT_EQ(pdf->StartPage(), -1);
  EXPECT_EQ(pdf->StartDocument(u"Doc", ""), -1);
  auto raster = DeviceContext::CreateRaster(10, 10);
  EXPECT_EQ(raster->StartDocument(u"Doc", folder_ + "/raster.pdf"), -1);
}

// A PostScript document in parts: each part is a whole document of its pages, handed over as soon as it is in
// place, in order, the sheet of each page kept; the document's own file is never written. Only PostScript on the
// path named goes in parts, and a part that is refused fails the page that ended it.
TEST_F(PagedDocuments, PostScriptInParts) {
  const std::string path = folder_ + "/job.ps";
  std::vector<std::string> handed;
  std::vector<std::string> heads;
  PostScriptParts parts(path, 2, [&](const std::string& part) {
    handed.push_back(fs::path(part).filename().string());
    heads.push_back(Head(part, 4));
    return true;
  });
  auto ps = CreatePagedContext(PagedFormat::PostScript, 300, 300, {2550, 3300});
  ASSERT_EQ(ps->StartDocument(u"Job", path), 1);
  for (int page = 1; page <= 5; ++page) {
    if (page == 4) {
      ASSERT_EQ(ps->ResetSheet({3300, 2550}), 1);  // between two parts
    }
    ASSERT_EQ(ps->StartPage(), 1) << page;
    ps->Rectangle({100 * page, 100, 100 * page + 50, 150});
    ASSERT_EQ(ps->EndPage(), 1) << page;
    EXPECT_EQ(handed.size(), static_cast<std::size_t>(page / 2)) << page;
  }
  ASSERT_EQ(ps->EndDocument(), 1);
  EXPECT_EQ(handed, (std::vector<std::string>{"job.ps.1", "job.ps.2", "job.ps.3"}));
  EXPECT_EQ(heads, (std::vector<std::string>(3, "%!PS")));
  EXPECT_EQ(Files(), (std::vector<std::string>{"job.ps.1", "job.ps.2", "job.ps.3"}));
  if (Run({"sh", "-c", "command -v gs >/dev/null"}) == 0) {
    const Size expected[] = {{255, 330}, {255, 330}, {255, 330}, {330, 255}, {330, 255}};
    for (int n = 1; n <= 3; ++n) {
      ASSERT_EQ(Run({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m", "-r30",
                     "-sOutputFile=" + folder_ + "/p" + std::to_string(n) + "-%d.png", path + "." + std::to_string(n)}),
                0);
    }
    const std::string pages[] = {"p1-1", "p1-2", "p2-1", "p2-2", "p3-1"};
    for (int page = 0; page < 5; ++page) {
      auto picture = Picture::LoadFile(folder_ + "/" + pages[page] + ".png");
      ASSERT_TRUE(picture) << page;
      EXPECT_EQ(picture->SourceSize(), expected[page]) << page;
    }
  }
  // A document that ends on a part's last page has no part left to write; a PDF is written whole.
  handed.clear();
  ASSERT_EQ(ps->StartDocument(u"Job", path), 1);
  for (int page = 1; page <= 2; ++page) {
    ASSERT_EQ(ps->StartPage(), 1);
    ASSERT_EQ(ps->EndPage(), 1);
  }
  ASSERT_EQ(ps->EndDocument(), 1);
  EXPECT_EQ(handed, (std::vector<std::string>{"job.ps.1"}));
  auto pdf = CreatePagedContext(PagedFormat::Pdf, 300, 300, {2550, 3300});
  ASSERT_EQ(pdf->StartDocument(u"Doc", path), 1);
  ASSERT_EQ(pdf->StartPage(), 1);
  ASSERT_EQ(pdf->EndDocument(), 1);
  EXPECT_EQ(Head(path, 4), "%PDF");
  fs::remove(path);

  PostScriptParts refusing(folder_ + "/refused.ps", 1, [](const std::string&) { return false; });
  ASSERT_EQ(ps->StartDocument(u"Job", folder_ + "/refused.ps"), 1);
  ASSERT_EQ(ps->StartPage(), 1);
  EXPECT_EQ(ps->EndPage(), -1);
  EXPECT_EQ(ps->EndDocument(), -1);
}

// A PostScript document selects a font only when the text's font or size changes, not for every run of text, and
// draws the same as when every run selects its font afresh: runs of text in one font and in turn, bold, larger,
// turned, coloured, inside clips (whose end puts back the font in force before them) and over two pages.
TEST_F(PagedDocuments, PostScriptSelectsAFontOnlyWhenItChanges) {
  if (Run({"sh", "-c", "command -v gs >/dev/null"}) != 0) GTEST_SKIP() << "no PostScript interpreter";
  const std::string path = folder_ + "/text.ps";
  auto ps = CreatePagedContext(PagedFormat::PostScript, 300, 300, {2550, 3300});
  const auto font = [](int height, int weight, int escapement) {
    return Font::Create({.face = u"Liberation Sans", .height = height, .weight = weight, .escapement = escapement});
  };
  const struct {
    std::shared_ptr<const Font> font;
    Colour colour;
    bool clipped;
  } runs[] = {
      {font(-40, 400, 0), Rgb(0, 0, 0), false},  {font(-40, 700, 0), Rgb(0, 0, 0), false},
      {font(-40, 400, 0), Rgb(128, 0, 0), true}, {font(-60, 400, 0), Rgb(0, 0, 0), true},
      {font(-40, 400, 0), Rgb(0, 0, 0), false},  {font(-40, 400, 900), Rgb(0, 0, 255), false},
      {font(-40, 700, 0), Rgb(0, 0, 0), true},   {font(-40, 400, 0), Rgb(0, 0, 0), false},
  };
  constexpr int kLinesPerRun = 12;
  int changes = 0;
  ASSERT_EQ(ps->StartDocument(u"Text", path), 1);
  for (int page = 0; page < 2; ++page) {
    ASSERT_EQ(ps->StartPage(), 1);
    int y = 100;
    for (const auto& run : runs) {
      ps->SelectFont(run.font);
      ps->SetTextColour(run.colour);
      ps->SelectClipRegion(run.clipped ? std::optional<Region>(Region(Rect{0, y, 1800, y + kLinesPerRun * 30}))
                                       : std::nullopt);
      for (int line = 0; line < kLinesPerRun; ++line, y += 30) {
        ps->TextOut({150 + 40 * (line % 3), y}, u"Sale " + std::u16string(1, u'A' + line) + u" 1,234.50");
      }
      ++changes;
    }
    ps->SelectClipRegion(std::nullopt);
    ASSERT_EQ(ps->EndPage(), 1);
  }
  ASSERT_EQ(ps->EndDocument(), 1);

  // The selections counted as the interpreter draws the document.
  const std::string counted = folder_ + "/selections.txt";
  ASSERT_EQ(Run({"sh", "-c",
                 "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage -c '/selections 0 def /selectfont { /selections "
                 "selections 1 add def selectfont } bind def' -f '" +
                     path + "' -c 'selections ==' > '" + counted + "'"}),
            0);
  std::ifstream in(counted);
  int selections = -1;
  in >> selections;
  EXPECT_GT(selections, 0);
  EXPECT_LE(selections, 2 * changes) << "a font selected for every run of text";  // a new font at a new size: two

  // The same document with the prolog's procedure put back to one that makes and selects the font at every run of
  // text.
  std::ifstream original(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(original)), std::istreambuf_iterator<char>());
  const std::size_t end = text.find("\n%%EndProlog\n");
  ASSERT_NE(end, std::string::npos);
  text.insert(end + 1,
              "/cairo_selectfont { cairo_font_matrix aload pop pop pop 0 0 6 array astore\n"
              "    cairo_font exch selectfont cairo_point_x cairo_point_y moveto } bind def\n");
  const std::string plain = folder_ + "/plain.ps";
  { std::ofstream(plain, std::ios::binary) << text; }
  for (const std::string& name : {std::string("text"), std::string("plain")}) {
    ASSERT_EQ(Run({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m", "-r50",
                   "-sOutputFile=" + folder_ + "/" + name + "-%d.png", folder_ + "/" + name + ".ps"}),
              0);
  }
  for (int page = 1; page <= 2; ++page) {
    const std::string drawn = Head(folder_ + "/text-" + std::to_string(page) + ".png", 1 << 24);
    EXPECT_GT(drawn.size(), 1000u);
    EXPECT_EQ(drawn, Head(folder_ + "/plain-" + std::to_string(page) + ".png", 1 << 24)) << "page " << page;
  }
}

// A full disk at the first byte, after a short write and at the last byte: the document or picture fails, the file
// that was there keeps its content, and nothing is left beside it.
TEST_F(PagedDocuments, AFullDiskFailsTheWriteAndKeepsTheOldFile) {
  const auto document = [](PagedFormat format) {
    return [format](const std::string& path) {
      auto dc = CreatePagedContext(format, 300, 300, {2550, 3300});
      if (dc->StartDocument(u"Doc", path) != 1) return false;
      dc->StartPage();
      dc->Ellipse({100, 100, 2000, 1000});
      return dc->EndDocument() == 1;
    };
  };
  const struct {
    const char* name;
    std::function<bool(const std::string&)> write;
  } cases[] = {
      {"out.pdf", document(PagedFormat::Pdf)},
      {"out.ps", document(PagedFormat::PostScript)},
      // Pages enough that the file is written in several blocks, the first taken before the full disk is met.
      {"long.pdf",
       [](const std::string& path) {
         auto dc = CreatePagedContext(PagedFormat::Pdf, 300, 300, {2550, 3300});
         if (dc->StartDocument(u"Doc", path) != 1) return false;
         for (int page = 0; page < 40; ++page) {
           dc->StartPage();
           for (int line = 0; line < 60; ++line) {
             Rect cell{100, 100 + 50 * line, 2400, 150 + 50 * line};
             dc->DrawText(u"Page " + std::u16string(1, u'A' + page % 26) + u" line " +
                              std::u16string(1, u'a' + line % 26) +
                              std::u16string(static_cast<std::size_t>(line), u'x'),
                          cell, draw_text::kSingleLine);
           }
           dc->EndPage();
         }
         return dc->EndDocument() == 1;
       }},
      {"out.png",
       [](const std::string& path) {
         auto raster = DeviceContext::CreateRaster(50, 20);
         raster->FillSolidRect({0, 0, 50, 20}, Rgb(10, 200, 30));
         return raster->WritePng(path);
       }},
  };
  for (const auto& c : cases) {
    const std::string path = folder_ + "/" + c.name;
    ASSERT_TRUE(c.write(path)) << c.name;
    const auto size = static_cast<std::size_t>(fs::file_size(path));
    for (const std::size_t room : {std::size_t{0}, std::size_t{10}, size / 2, size - 1}) {
      { std::ofstream(path) << "old"; }
      const auto before = Files();
      {
        const runtime::ScopedDiskFull full(room);
        EXPECT_FALSE(c.write(path)) << c.name << " " << room;
      }
      EXPECT_EQ(Head(path, 10), "old") << c.name << " " << room;
      EXPECT_EQ(Files(), before) << c.name << " " << room;
    }
  }
}

}  // namespace
}  // namespace rp::platform
