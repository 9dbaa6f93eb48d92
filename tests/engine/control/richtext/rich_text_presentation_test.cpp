// The rich-text presentation object as it is prepared: its input fields' objects stand in a background band of
// their own, columns first, and are found, modified and destroyed there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/band.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/gobs/gob.h"
#include "engine/gobs/object_record.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

using testing::Compile;
using testing::U;

std::vector<std::u16string> GobNames(const RPBand* band) {
  std::vector<std::u16string> names;
  if (band == nullptr) return names;
  for (const auto& gob : band->Gobs()) names.push_back(gob->Record()->name);
  return names;
}

TEST(RichTextPresentation, TheInputFieldsObjectsStandInABackgroundBandWithoutRecord) {
  auto compiled = Compile(
      "release 11.5;\nrecordpane(units=2 processing=7)\n"
      "detail(text=\"{\\rtf1\\ansi {\\field{\\*\\fldinst RPFIELD name}{\\fldrslt name}}\\par}\")\n"
      "table(column=(type=long name=id dbname=\"c.id\") column=(type=char(30) name=name dbname=\"c.name\")"
      " column=(type=long name=orders dbname=\"c.orders\"))\n"
      "compute(band=detail name=Twice expression=\"orders * 2\" width=\"500\")\n"
      "column(name=name id=2 width=\"2000\" tabsequence=10)\n"
      "column(name=orders id=3 width=\"500\")\n");
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPInstance& instance = *compiled.instance;
  RPRecordpane& presentation = *instance.presentation;
  const RPBand* background = presentation.BackgroundBand();
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->Record(), nullptr);
  EXPECT_EQ(instance.background, nullptr);
  // Columns, then computed fields, each under its name in lower case.
  EXPECT_EQ(GobNames(background), (std::vector<std::u16string>{u"name", u"orders", u"twice"}));
  EXPECT_TRUE(presentation.DetailBand()->Gobs().empty());
  for (const auto& gob : background->Gobs()) {
    EXPECT_EQ(presentation.FindObjectRecord(gob->Record()), gob.get());
    EXPECT_EQ(presentation.LookupRecord(gob->Record()->name), gob->Record());
  }

  // Prepared again after changes: one object a field, in the same order.
  EXPECT_EQ(presentation.ModifyRequest(U("create compute(band=detail name=more expression=\"1\")")), std::nullopt);
  EXPECT_EQ(presentation.ModifyRequest(U("twice.expression=\"orders * 3\"")), std::nullopt);
  EXPECT_EQ(GobNames(background), (std::vector<std::u16string>{u"name", u"orders", u"twice", u"more"}));
  // A field destroyed takes its object along.
  EXPECT_EQ(presentation.ModifyRequest(U("destroy twice")), std::nullopt);
  EXPECT_EQ(GobNames(presentation.BackgroundBand()), (std::vector<std::u16string>{u"name", u"orders", u"more"}));
  // A background band that the definition names later keeps the fields, after its own objects.
  EXPECT_EQ(presentation.ModifyRequest(U("create text(band=background name=mark text=\"x\" x=\"0\" y=\"0\" "
                                         "width=\"10\" height=\"10\")")),
            std::nullopt);
  ASSERT_NE(presentation.BackgroundBand(), nullptr);
  EXPECT_EQ(presentation.BackgroundBand()->Record(), instance.background.get());
  EXPECT_EQ(GobNames(presentation.BackgroundBand()),
            (std::vector<std::u16string>{u"mark", u"name", u"orders", u"more"}));
  EXPECT_EQ(presentation.ModifyRequest(U("destroy more")), std::nullopt);
  EXPECT_EQ(GobNames(presentation.BackgroundBand()), (std::vector<std::u16string>{u"mark", u"name", u"orders"}));
}

}  // namespace
}  // namespace rp
