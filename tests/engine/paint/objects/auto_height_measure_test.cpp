/*
 * Checks that a column with automatic height is measured from its wrapped text, and that the
 * measured height reaches both the row geometry and the rectangle handed to the painter. The
 * fixture compiles a one-column definition, fills four rows and clears the measure hook, which is
 * shared beyond a single instance. EnsureHelperObjects then installs the measure, so each test
 * calls it before relying on measured heights. The second test also swaps in a recording painter
 * and compares its rectangles with the layout.
 */
#include "engine/paint/objects/auto_height_measure.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/gobs/gob.h"
#include "engine/layout/layout_state.h"
#include "engine/layout/object_geometry.h"
#include "engine/layout/row_geometry.h"
#include "engine/paint/paint_context.h"
#include "engine/paint/paint_service.h"
#include "engine/paint/row_placement.h"
#include "platform/draw/device_context.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

// The object spans 2 to 18 in a band of 20, leaving 2 pixels above and 2 below. Only the band asks
// for autosize here; SetUp sets the flag on the object itself.
constexpr std::string_view kDefinition = R"(release 11.5;
recordpane(units=1)
detail(height=20 height.autosize=yes)
table(column=(type=char(200) name=a dbname="t.a"))
column(name=a band=detail id=1 x="0" y="2" width="60" height="16" font.face="Liberation Sans" font.height="-10")
)";

// Records the window rectangle every column is painted into.
class RectPainter final : public IRPObjectPainter {
 public:
  explicit RectPainter(std::vector<platform::Rect>& rects) : rects_(rects) {}
  int Paint(RPPaintService& service, RPGob& gob) override {
    rects_.push_back(service.ObjectWindowRect(gob));
    return 1;
  }

 private:
  // Refers to the test's own vector, so no painting may happen once that vector is gone.
  std::vector<platform::Rect>& rects_;
};

class AutoHeight : public ::testing::Test {
 protected:
  void SetUp() override {
    // A measure left installed by an earlier test would break the expectation of the design
    // height, 16.
    rpSetAutoHeightMeasure(nullptr);
    compiled = testing::Compile(kDefinition);
    ASSERT_TRUE(compiled.instance) << compiled.error;
    instance = compiled.instance.get();
    rpMakeBuffers(*instance->table);
    for (std::int32_t row = 0; row < 4; ++row) {
      instance->table->primary->StoreItemAt(row, 1, RPItemValue{TextRef(kTexts[row])});
    }
    object = instance->presentation->LookupRecord(u"a");
    ASSERT_NE(object, nullptr);
    object->flags.Set(ObjectFlag::HeightAutosize);
  }
  void TearDown() override { rpSetAutoHeightMeasure(nullptr); }

  // Indexed by row: the loop in SetUp and the row numbers in the tests depend on this order and
  // count.
  static constexpr const char16_t* kTexts[] = {u"one", u"one two three four five six seven eight", u"", u"   "};
  testing::Compiled compiled;
  RPInstance* instance = nullptr;
  RPObjectRecord* object = nullptr;
};

TEST_F(AutoHeight, PaintersInstallAMeasureThatWrapsAtTheObjectsWidth) {
  // Without painters the object keeps its design height.
  EXPECT_EQ(rpObjectHeightInRow(*instance, *object, 1), 16);
  instance->presentation->EnsureHelperObjects();
  ASSERT_TRUE(rpAutoHeightMeasure());
  const std::int32_t one = rpObjectHeightInRow(*instance, *object, 0);
  const std::int32_t wrapped = rpObjectHeightInRow(*instance, *object, 1);
  EXPECT_GT(one, 8);
  EXPECT_LT(one, 16);
  // Eight words in 60 pixels take several lines of the same height.
  EXPECT_GE(wrapped, 3 * one);
  EXPECT_EQ(wrapped % one, 0);
  // An empty cell, or one of blanks only, takes no height.
  EXPECT_EQ(rpObjectHeightInRow(*instance, *object, 2), 0);
  EXPECT_EQ(rpObjectHeightInRow(*instance, *object, 3), 0);
}

TEST_F(AutoHeight, TheRowGrowsAndThePainterGetsTheMeasuredRectangle) {
  instance->presentation->EnsureHelperObjects();
  RPPaintService& service = *instance->presentation->PaintService();
  std::vector<platform::Rect> rects;
  service.SetObjectPainter(static_cast<int>(ObjectKind::Column), std::make_unique<RectPainter>(rects));
  // The height must leave room for all four rows, since the test expects one rectangle from each,
  // including the two whose text takes no height.
  service.SetClientSize(200, 400);
  rpPaintUpdateVisibleRows(*instance);
  const std::int32_t wrapped = rpObjectHeightInRow(*instance, *object, 1);
  RPRowGeometry& rows = rpRowGeometry(*instance);
  // The design gap below the object (20 - 18) stays below the grown object.
  EXPECT_EQ(rows.Span(1).height, 2 + wrapped + 2);
  auto dc = platform::DeviceContext::CreateRecorder();
  RPPaintContext context;
  // The context holds a plain pointer, so dc must stay alive until painting ends.
  context.dc = dc.get();
  ASSERT_EQ(instance->presentation->PaintWithContext(context), 1);
  ASSERT_EQ(rects.size(), 4u);
  EXPECT_EQ(rects[1].Height(), wrapped);
  // Painting stands each row where layout put it.
  EXPECT_EQ(rects[1].top - rects[0].top, rows.Span(1).detailTop - rows.Span(0).detailTop);
}

}  // namespace
}  // namespace rp
