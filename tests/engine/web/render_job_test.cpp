// The render loop's order of calls, seen through a renderer that records them.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/group_record.h"
#include "engine/core/instance.h"
#include "engine/data/regroup.h"
#include "engine/data/stored_rows.h"
#include "engine/web/render_job.h"
#include "engine/web/text_renderer.h"
#include "engine/web/web_page_fixture.h"
#include "support/compile_fixture.h"

namespace rp::testing {
namespace {

// Drives an RPRenderJob with a renderer that draws nothing and writes each step into a list of
// strings, so a test compares one list to check the whole order of calls. Make compiles a small
// grouped definition with its rows, RunJob runs the job over a row range, and the recorder turns
// band addresses back into names such as gh1 or gt2. Regions made by the recorder append to the
// same list as direct band calls, so the two kinds stay in their true order relative to each
// other.
class Recording : public RPTextRenderer {
 public:
  // The range is half-open: 0 and 3 cover rows 0, 1 and 2. The job learns it only through
  // GetRowRange, which hands these numbers back unchanged.
  Recording(RPInstance& instance, std::int32_t first, std::int32_t end, std::int32_t step)
      : instance_(instance), first_(first), end_(end), step_(step) {}

  void Begin(RPInstance&) override { calls.push_back("begin"); }
  void GetRowRange(std::int32_t& first, std::int32_t& end, std::int32_t& step) override {
    first = first_;
    end = end_;
    step = step_;
  }
  void OpenDocument() override { calls.push_back("open"); }
  void SetRow(std::int32_t row, bool pass) override {
    calls.push_back("set " + std::to_string(row) + (pass ? " pass" : ""));
    // The job must have moved the instance to the row before it calls SetRow. A negative row, as
    // an empty buffer gives, has nothing to match, so the value is then compared with itself and
    // passes.
    EXPECT_EQ(instance_.evaluationRow, row < 0 ? instance_.evaluationRow : row);
  }
  void EndRow(std::int32_t row, bool pass) override {
    calls.push_back("end " + std::to_string(row) + (pass ? " pass" : ""));
  }
  // Both layers are asked for, yet no expected list holds a background or foreground entry, so a
  // job that rendered one here would fail the comparison.
  bool WantBackground() override { return true; }
  bool WantForeground() override { return true; }
  void WriteRegionAttributes(std::u16string&, RPBandRecord&) override {}
  void RenderBand(RPBandRecord& band, std::int32_t row, bool fixed) override {
    calls.push_back("band " + Name(band) + " " + std::to_string(row) + (fixed ? " fixed" : ""));
  }
  // The name is worked out once, while the band is at hand; the region keeps that string and a
  // reference to this recorder, so it must not be used after the recorder is gone.
  std::unique_ptr<RPTextRegion> CreateRegion(RPBandRecord& band) override {
    return std::make_unique<Region>(*this, Name(band));
  }
  void CloseDocument(std::u16string* out) override {
    calls.push_back("close");
    if (out != nullptr) *out = u"done";
  }

  // Bands are told apart by address, not by content. Numbers count from one, outer group first:
  // groups[0]'s header is gh1 and groups[1]'s trailer is gt2. A band that belongs to none of these
  // gives "?", which matches no expected entry.
  std::string Name(const RPBandRecord& band) const {
    if (&band == instance_.detail.get()) return "detail";
    if (&band == instance_.summary.get()) return "summary";
    if (&band == instance_.footer.get()) return "footer";
    if (&band == instance_.background.get()) return "background";
    if (&band == instance_.foreground.get()) return "foreground";
    for (std::size_t i = 0; i < instance_.headers.size(); ++i) {
      if (&band == instance_.headers[i].get()) return "header" + std::to_string(i + 1);
    }
    for (std::size_t g = 0; g < instance_.groups.size(); ++g) {
      if (&band == instance_.groups[g]->header.get()) return "gh" + std::to_string(g + 1);
      if (&band == instance_.groups[g]->trailer.get()) return "gt" + std::to_string(g + 1);
    }
    return "?";
  }

  std::vector<std::string> calls;

 private:
  class Region : public RPTextRegion {
   public:
    Region(Recording& owner, std::string name) : owner_(owner), name_(std::move(name)) {}
    // The end row is written only when the caller gave one. In the expected lists the detail
    // region gets the end of the range, as in "region detail 0 to 3", while group headers and
    // trailers are left open and show just their row.
    void Render(std::int32_t row, bool fixed, std::int32_t end) override {
      owner_.calls.push_back("region " + name_ + " " + std::to_string(row) + (fixed ? " fixed" : "") +
                             (end == kOpenEndRow ? "" : " to " + std::to_string(end)));
    }

   private:
    Recording& owner_;
    std::string name_;
  };

  RPInstance& instance_;
  std::int32_t first_, end_, step_;
};

// Two group levels (name outside, id inside; the outer one starts a new page), rows a/1, a/2, b/3. The inner
// header is one unit high, so it never renders; the second header band holds no object but still renders.
std::unique_ptr<RPInstance> Make(std::string_view rows = "data(1, \"a\", 2, \"a\", 3, \"b\")") {
  // The rows go last, so passing an empty string leaves a definition without a data line. Each id
  // is different, so the inner group ends on every row and gt2 follows every detail row; the outer
  // group ends after row 1, where the name changes from a to b, and again after row 2.
  const std::string text =
      "release 11.5;\nheader[1](height=20)\nheader[2](height=10)\nsummary(height=20)\nfooter(height=20)\n"
      "detail(height=20)\n"
      "table(column=(type=long name=id dbname=\"t.id\") column=(type=char(5) name=name dbname=\"t.name\"))\n"
      "group(level=1 header.height=10 trailer.height=10 by=(\"name\") newpage=yes)\n"
      "group(level=2 header.height=1 trailer.height=10 by=(\"id\"))\n"
      "column(band=detail id=1 x=\"0\" y=\"0\" height=\"20\" width=\"50\" name=id)\n"
      "text(band=header[1] x=\"0\" y=\"0\" height=\"20\" width=\"50\" text=\"Id\" name=t1)\n"
      "text(band=header.1 x=\"0\" y=\"0\" height=\"10\" width=\"50\" text=\"G\" name=t2)\n"
      "text(band=header.2 x=\"0\" y=\"0\" height=\"1\" width=\"50\" text=\"H\" name=t3)\n"
      "text(band=trailer.1 x=\"0\" y=\"0\" height=\"10\" width=\"50\" text=\"T\" name=t4)\n"
      "text(band=trailer.2 x=\"0\" y=\"0\" height=\"10\" width=\"50\" text=\"U\" name=t5)\n"
      "text(band=footer x=\"0\" y=\"0\" height=\"10\" width=\"50\" text=\"F\" name=t6)\n"
      "text(band=summary x=\"0\" y=\"0\" height=\"10\" width=\"50\" text=\"S\" name=t7)\n" +
      std::string(rows) + "\n";
  return CompileWithRows(text);
}

// Runs one job with a step of 1 and returns a copy of the calls, since the renderer is local. The
// text "done" comes from CloseDocument, so finding it in out shows that the job passed the
// caller's string through to the renderer.
std::vector<std::string> RunJob(RPInstance& instance, std::int32_t first, std::int32_t end, bool web = false,
                                bool summaryFixed = false) {
  instance.state3.Set(State3::GeneratingWeb, web);
  // Row 7 lies beyond the three rows of data, so a job that left the instance on its last rendered
  // row could not pass the check below by chance.
  instance.evaluationRow = 7;
  Recording renderer(instance, first, end, 1);
  std::u16string out;
  RPRenderJob(renderer, instance).Run(&out, summaryFixed);
  EXPECT_EQ(out, u"done");
  EXPECT_EQ(instance.evaluationRow, 7);  // the current row is put back
  return renderer.calls;
}

using Calls = std::vector<std::string>;

TEST(RenderJob, CallsTheRendererInTheLoopOrder) {
  struct Case {
    const char* what;
    std::int32_t first, end;
    bool web;
    Calls expected;
  };
  // The page-break mark is the detail band at row -99999. It follows gt1 on row 1, but not on row
  // 2, the last of the range. In the third case the range is row 1 alone: gh1 appears although row
  // 0 has the same name, gt1 appears because row 2 differs, and the summary is left out because
  // row 2 lies beyond the range.
  const Case cases[] = {
      {"every row, with a page-break mark after the outer group that starts a new page",
       0,
       3,
       false,
       {"begin",
        "open",
        "set 0 pass",
        "band header1 0 fixed",
        "band header2 0 fixed",
        "end 0 pass",
        "set 0",
        "region gh1 0",
        "region detail 0 to 3",
        "region gt2 0",
        "end 0",
        "set 1",
        "region detail 1 to 3",
        "region gt2 1",
        "region gt1 1",
        "band detail -99999",
        "end 1",
        "set 2",
        "region gh1 2",
        "region detail 2 to 3",
        "region gt2 2",
        "region gt1 2",
        "end 2",
        "set 2 pass",
        "band summary 2",
        "band footer 2",
        "end 2 pass",
        "close"}},
      {"a web page has no page-break marks",
       0,
       3,
       true,
       {"begin",        "open",  "set 0 pass",           "band header1 0 fixed", "band header2 0 fixed",
        "end 0 pass",   "set 0", "region gh1 0",         "region detail 0 to 3", "region gt2 0",
        "end 0",        "set 1", "region detail 1 to 3", "region gt2 1",         "region gt1 1",
        "end 1",        "set 2", "region gh1 2",         "region detail 2 to 3", "region gt2 2",
        "region gt1 2", "end 2", "set 2 pass",           "band summary 2",       "band footer 2",
        "end 2 pass",   "close"}},
      {"a second page opens with every group header and has no summary",
       1,
       2,
       false,
       {"begin", "open", "set 1 pass", "band header1 1 fixed", "band header2 1 fixed", "end 1 pass", "set 1",
        "region gh1 1", "region detail 1 to 2", "region gt2 1", "region gt1 1", "end 1", "set 1 pass", "band footer 1",
        "end 1 pass", "close"}},
  };
  // Each case compiles its own instance, so the web flag and the rows left by one run cannot reach
  // the next.
  for (const Case& c : cases) {
    auto instance = Make();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(RunJob(*instance, c.first, c.end, c.web), c.expected) << c.what;
  }
}

// With the range 0 to 0 the headers still render at row 0, but the closing pass uses the row
// before the end, which is -1. No summary appears, and the footer is marked fixed because
// summaryFixed is passed as true here, unlike in the cases above.
TEST(RenderJob, AnEmptyBufferRendersHeadersAndFooterOnly) {
  auto instance = Make("");
  ASSERT_NE(instance, nullptr);
  const Calls expected = {
      "begin",      "open",        "set 0 pass",           "band header1 0 fixed", "band header2 0 fixed",
      "end 0 pass", "set -1 pass", "band footer -1 fixed", "end -1 pass",          "close"};
  EXPECT_EQ(RunJob(*instance, 0, 0, false, true), expected);
}

}  // namespace
}  // namespace rp::testing
