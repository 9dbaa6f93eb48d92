/*
 * Checks bands from four sides: finding a band record by its name in the syntax, describing band
 * and group attributes, moving objects within a band's ordered list, and telling a live instance
 * from a destroyed one. Every test compiles a definition into an instance of its own, so changes
 * to one do not reach the next. The instance holds the records, and its presentation holds the
 * bands and groups built on them; several checks go from a record to its presentation object and
 * compare addresses.
 */
#include "engine/core/band.h"

#include <gtest/gtest.h>

#include "engine/core/band_clause.h"
#include "engine/core/group_record.h"
#include "engine/core/instance_lookup.h"
#include "engine/core/recordpane.h"
#include "engine/gobs/gob.h"
#include "engine/gobs/object_record.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

using testing::A;
using testing::Compile;
using testing::U;

// The group levels 2 and 5 leave gaps on purpose for the numbering checks: the level 5 group is
// simply the second one, at index 1. Its header and trailer differ from those of the first group,
// so an answer taken from the wrong group shows.
constexpr std::string_view kDefinition = R"(release 11;
header(height=9 pointer="Arrow!")
header[2](height=4)
detail(height=20 height.autosize=yes)
table(column=(type=long name=a dbname="a"))
group(level=2 header.height=3 trailer.height=6 by=(1))
group(level=5 header.height=7 header.suppress=yes trailer.pointer="Cross!" by=(1)))";

TEST(BandReference, NamesBandsHeadersAndGroupBands) {
  auto compiled = Compile(kDefinition);
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPInstance& instance = *compiled.instance;
  // A new tokenizer for each call starts every name at its first token, so a malformed one such as
  // "header[" leaves nothing behind for the next case.
  auto read = [&](std::string_view text, bool compiling, bool& notFound) {
    runtime::Tokenizer lexer(U(text));
    RPSyntaxInput input{&lexer, &instance};
    return rpSyntaxReadBandName(input, compiling, notFound);
  };
  const RPGroupRecord& second = *instance.groups[1];
  const std::tuple<std::string_view, bool, const RPBandRecord*> cases[] = {
      {"DETAIL", false, instance.detail.get()},
      {"header", false, instance.headers[0].get()},
      {"header[2]", false, instance.headers[1].get()},
      {"header[3]", false, nullptr},
      {"footer[1]", false, nullptr},
      {"trailer.2", false, second.trailer.get()},  // after a compile the groups count from 1
      {"trailer.1", true, second.trailer.get()},   // while compiling the number is the level
      {"header.9", false, nullptr},
      {"nothing", false, nullptr},
      {"header[", false, nullptr},
  };
  for (const auto& [text, compiling, expected] : cases) {
    // Starts as false, so the cases without a band prove that the reader sets it.
    bool notFound = false;
    EXPECT_EQ(read(text, compiling, notFound), expected) << text;
    EXPECT_EQ(notFound, expected == nullptr) << text;
  }
  bool notFound = true;
  // Reading a name can change the instance: the definition has no foreground band, and asking for
  // it creates the record. A header number out of range, such as header[3], yields null instead.
  EXPECT_FALSE(instance.foreground);
  EXPECT_NE(read("foreground", false, notFound), nullptr);
  EXPECT_TRUE(instance.foreground);
}

TEST(BandDescribe, AnswersTheClauseAttributes) {
  auto compiled = Compile(kDefinition);
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPRecordpane& presentation = *compiled.instance->presentation;
  // One output collects all the answers, a line each, so the text compared at the end depends on
  // the order of the calls. Refused and NotMine add no line: twelve calls leave seven values.
  RPSyntaxOutput out;
  RPBand& header = *presentation.HeaderBands().front();
  EXPECT_EQ(header.Describe(out, u"height"), RPAnswer::Done);
  EXPECT_EQ(header.Describe(out, u"POINTER"), RPAnswer::Done);
  EXPECT_EQ(header.Describe(out, u"height.autosize"), RPAnswer::Done);
  EXPECT_EQ(header.Describe(out, u"colour"), RPAnswer::NotMine);
  RPBand* detail = presentation.FindBandById(compiled.instance->detail.get());
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->Describe(out, u"height.autosize"), RPAnswer::Done);
  RPGroup& group = *presentation.Groups()[1];
  EXPECT_EQ(group.Describe(out, u"header.height"), RPAnswer::Done);
  EXPECT_EQ(group.Describe(out, u"header.suppress"), RPAnswer::Done);
  EXPECT_EQ(group.Describe(out, u"trailer.pointer"), RPAnswer::Done);
  // There are two ways of not answering: level and sort are Refused, whereas a plain height is
  // NotMine, since a group's heights are asked for as header.height or trailer.height.
  EXPECT_EQ(group.Describe(out, u"level"), RPAnswer::Refused);
  EXPECT_EQ(group.Describe(out, u"sort"), RPAnswer::Refused);
  EXPECT_EQ(group.Describe(out, u"height"), RPAnswer::NotMine);
  EXPECT_EQ(A(out.text), "9\n\"Arrow!\"\nno\nyes\n7\nyes\n\"Cross!\"");
  EXPECT_EQ(presentation.FindGroupEntry(compiled.instance->groups[0].get()), presentation.Groups()[0].get());
  EXPECT_EQ(presentation.FindBandById(compiled.instance->groups[1]->trailer.get()), group.TrailerBand());
}

TEST(BandObjects, TheListKeepsItsOrderThroughUnlinkPushAndDelete) {
  auto compiled = Compile(R"(release 11;
detail(height=20)
table(column=(type=long name=a dbname="a"))
text(band=detail name=t1 text="one" x="1" y="1" width="9" height="9")
line(band=detail name=l1 x1="0" y1="0" x2="9" y2="0")
text(band=detail name=t2 text="two" x="1" y="1" width="9" height="9")
text(band=header name=t3 text="three" x="1" y="1" width="9" height="9"))");
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPRecordpane& presentation = *compiled.instance->presentation;
  RPBand& detail = *presentation.DetailBand();
  const auto names = [&] {
    std::string out;
    for (const auto& gob : detail.Gobs()) {
      out += A(gob->Record()->name) + " ";
    }
    return out;
  };
  EXPECT_EQ(detail.CountGobsOfKind(ObjectKind::Text), 2);
  EXPECT_EQ(detail.CountGobsOfKind(ObjectKind::Line), 1);
  EXPECT_EQ(presentation.CountObjectsOfKind(static_cast<int>(ObjectKind::Text)), 3) << "every band counts";
  // This raw pointer stays valid through all the moves below, because only the owning unique_ptr
  // changes hands and the object stays at its address.
  RPGob* second = presentation.LookupName(u"t2");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(detail.FindGob(second->Record()), second);

  // The caller owns the object from here on; dropping the result would destroy it.
  std::unique_ptr<RPGob> taken = detail.UnlinkGob(second);
  ASSERT_EQ(taken.get(), second) << "unlinking hands the gob over alive";
  EXPECT_EQ(names(), "t1 l1 ");
  EXPECT_EQ(detail.UnlinkGob(second), nullptr) << "a gob the band does not hold";
  EXPECT_EQ(detail.PushGobFront(std::move(taken)), second);
  EXPECT_EQ(names(), "t2 t1 l1 ");
  // The argument is evaluated before AppendGob runs, so the object has already left the front of
  // the list when it is added at the end.
  detail.AppendGob(detail.UnlinkGob(second));
  EXPECT_EQ(names(), "t1 l1 t2 ");
  // Unlike unlinking, this ends the object's life, so a pointer to l1 must not be used afterwards.
  detail.DeleteGob(presentation.LookupName(u"l1"));
  EXPECT_EQ(names(), "t1 t2 ");
  EXPECT_EQ(detail.CountGobsOfKind(ObjectKind::Line), 0);
  EXPECT_EQ(detail.AppendGob(nullptr), nullptr);
}

TEST(InstanceLookup, RefusesInstancesThatNoLongerExist) {
  auto compiled = Compile(kDefinition);
  ASSERT_TRUE(compiled.instance);
  RPInstance* handle = compiled.instance.get();
  RPRecordpane* presentation = nullptr;
  EXPECT_TRUE(rpInstanceFromHandle(handle, presentation));
  EXPECT_EQ(presentation, handle->presentation.get());
  // From here the handle dangles. The lookup can use it only as an address to compare, and must
  // not read through it.
  compiled.instance.reset();
  EXPECT_FALSE(rpInstanceFromHandle(handle, presentation));
  // The variable still held the valid pointer from the first lookup, so null here shows that a
  // failed lookup clears its output.
  EXPECT_EQ(presentation, nullptr);
  EXPECT_FALSE(rpInstanceFromHandle(nullptr, presentation));
}

}  // namespace
}  // namespace rp
