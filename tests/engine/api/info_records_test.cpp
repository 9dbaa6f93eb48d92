// Every kind of object record read field by field against describe: each row names a setting that the definition
// gives and the record field that must carry the same text (or number), so a field filled from the wrong setting,
// or not at all, shows as a row that differs.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/api/engine_fixture.h"
#include "engine/core/definition_ops.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/gobs/gob.h"
#include "recordpane/info.h"
#include "runtime/files/text_encoding.h"
#include "support/compile_fixture.h"

namespace rp::testing {
namespace {

// The single definition behind the InfoRecords tests that start from SetUp. Object names must stay
// unique, because SetUp files the objects by name. The ids follow the order of the table's
// columns: kind is the second column, so its id is 2, and memo is the eighth, so 8. A column
// inserted in the middle of the table shifts the ids after it.
constexpr const char* kEveryKind =
    "release 11.5;\nrecordpane(units=1 processing=0)\nheader(height=40)\ndetail(height=200)\nsummary(height=80)\n"
    "footer(height=20)\n"
    "table(column=(type=long name=id dbname=\"id\" key=yes) column=(type=char(20) name=kind dbname=\"kind\")\n"
    " column=(type=decimal(2) name=price dbname=\"price\") column=(type=long name=code dbname=\"code\")\n"
    " column=(type=blob name=pic dbname=\"t.pic\") column=(type=char(9) name=flag dbname=\"flag\")\n"
    " column=(type=blob name=ink dbname=\"t.ink\") column=(type=char(40) name=memo dbname=\"memo\"))\n"
    "text(name=caption band=header visible=\"1\" x=\"1\" y=\"2\" width=\"30\" height=\"9\" text=\"Kase & Brot\" "
    "color=\"255\"\n"
    " alignment=\"2\" border=\"1\" tag=\"t1\" font.face=\"Liberation Sans\" font.height=\"-10\" font.weight=\"700\"\n"
    " font.italic=\"1\" background.mode=\"1\" background.color=\"65535\" tooltip.tip=\"Tip\" tooltip.title=\"T\"\n"
    " accessiblename=\"Cap\" accessibledescription=\"The caption\" transparency=\"10\" html.valueishtml=\"1\"\n"
    " html.link=\"'a.html'\")\n"
    "compute(name=total band=summary x=\"3\" y=\"4\" width=\"40\" height=\"13\" expression=\"price * 2\"\n"
    " format=\"#,##0.00\" alignment=\"1\" tag=\"c\" color=\"128\" border=\"2\" font.face=\"DejaVu Sans\")\n"
    "column(name=kind band=detail id=2 x=\"5\" y=\"6\" width=\"40\" height=\"17\" format=\"[general]\" tag=\"k\"\n"
    " alignment=\"1\" edit.limit=8 edit.autoselect=yes edit.format=\"xx\" tabsequence=20 edit.focusrectangle=yes\n"
    " edit.case=upper protect=\"1\" accelerator=\"k\")\n"
    "column(name=price band=detail id=3 x=\"50\" y=\"6\" width=\"60\" height=\"17\" format=\"0.00\"\n"
    " editmask.mask=\"###,##0.00\" editmask.spin=yes editmask.spinrange=\"1~~100\")\n"
    "column(name=code band=detail id=4 x=\"120\" y=\"6\" width=\"60\" height=\"17\" ddrp.name=dd_product\n"
    " ddrp.displaycolumn=name ddrp.datacolumn=id ddrp.lines=6 ddrp.percentwidth=150 ddrp.limit=5 ddrp.allowedit=yes)\n"
    "column(name=flag band=detail id=6 x=\"190\" y=\"6\" width=\"60\" height=\"17\" checkbox.text=\"Yes?\"\n"
    " checkbox.on=\"Y\" checkbox.off=\"N\" checkbox.other=\"X\" checkbox.threed=yes)\n"
    "line(name=rule band=footer x1=\"0\" y1=\"1\" x2=\"90\" y2=\"1\" pen.width=\"2\" pen.style=\"1\" "
    "pen.color=\"255\"\n"
    " tag=\"l\")\n"
    "rectangle(name=box band=footer x=\"1\" y=\"2\" width=\"9\" height=\"4\" brush.color=\"65280\" brush.hatch=\"6\"\n"
    " pen.width=\"1\" tag=\"r\")\n"
    "ellipse(name=dot band=footer x=\"11\" y=\"2\" width=\"9\" height=\"4\" brush.color=\"255\" brush.hatch=\"7\"\n"
    " pen.color=\"128\")\n"
    "roundrectangle(name=corner band=footer x=\"21\" y=\"2\" width=\"9\" height=\"4\" ellipsewidth=\"3\"\n"
    " ellipseheight=\"2\" brush.color=\"1\")\n"
    "bitmap(name=logo band=header x=\"40\" y=\"0\" width=\"30\" height=\"30\" filename=\"logo.png\" invert=\"0\"\n"
    " border=\"0\" tag=\"b\")\n"
    "button(name=go band=detail x=\"260\" y=\"6\" width=\"40\" height=\"20\" text=\"Go\" action=\"10\"\n"
    " vtextalign=\"1\" htextalign=\"0\" filename=\"go.png\" tag=\"g\")\n"
    "groupbox(name=frame band=detail x=\"1\" y=\"30\" width=\"300\" height=\"40\" text=\"Stock\" border=\"5\"\n"
    " tag=\"f\")\n"
    "report(name=lines band=detail x=\"0\" y=\"80\" width=\"300\" height=\"30\" dataobject=\"lines\"\n"
    " criteria=\"a = 1\" border=\"1\" tag=\"n\")\n"
    "tableblob(name=photo band=detail id=5 x=\"310\" y=\"4\" width=\"30\" height=\"20\" table=\"t\"\n"
    " keyclause=\"id = :id\" clientname=\"'viewer'\" oleclass=\"Paint.Picture\" border=\"2\" tag=\"p\")\n"
    "graph(name=bars band=summary x=\"50\" y=\"4\" width=\"200\" height=\"60\" graphtype=\"2\" title=\"Titles\"\n"
    " category=\"kind\" values=\"sum(price for graph)\" series=\"'all'\" title.dispattr.font.face=\"Liberation Sans\"\n"
    " category.label=\"Kind\" values.autoscale=\"1\" legend=\"1\" render3d=\"0\" color=\"255\" backcolor=\"65535\"\n"
    " shadecolor=\"8\" spacing=\"100\" depth=\"50\" elevation=\"20\" rotation=\"-20\" perspective=\"2\"\n"
    " overlappercent=\"0\" legend.dispattr.textcolor=\"128\" category.dispattr.alignment=\"2\"\n"
    " values.labeldispattr.format=\"0.0\" pie.dispattr.font.face=\"DejaVu Sans\" series.majorgridline=\"1\"\n"
    " tag=\"gr\")\n"
    "ole(name=chart band=summary x=\"260\" y=\"4\" width=\"200\" height=\"60\" target=\"kind\" groupby=\"kind\"\n"
    " range=0 activation=1 clientname=\"Books chart\" border=\"1\" tag=\"o\")\n"
    "inkpic(name=note band=detail id=7 x=\"350\" y=\"6\" width=\"160\" height=\"72\" table=\"t\"\n"
    " keyclause=\"id = :id\" backimage=\"back\" inkpic.picturesizemode=3 ink.color=12582912 ink.width=80\n"
    " border=\"2\" tag=\"i\")\n"
    "column(name=memo band=detail id=8 x=\"12\" y=\"120\" width=\"240\" height=\"17\" inkedit.limit=40\n"
    " inkedit.factoid=\"DEFAULT\" inkedit.recognitiontimer=900)\n";

std::string Text(const RPChar* text) {
  return text != nullptr ? runtime::Utf16ToUtf8(reinterpret_cast<const char16_t*>(text)) : std::string("<none>");
}

// A setting and how its record shows it.
template <class Record>
struct Row {
  // The part of the request after the object's name and the dot, which Check puts in front. It may
  // hold dots itself, as in "font.face".
  const char* attribute;
  // Turns the record field into the text that is compared. Texts, numbers and single bits all pass
  // through this one signature, so rows of different field types can share a vector.
  std::function<std::string(const Record&)> field;
};
// Expands to a braced initializer for a Row, so it fits both in a list and as the argument of
// push_back. The lambda is generic, so the macro serves every record type, and the member may be a
// path such as font.face.
#define TEXT(attribute, member)                             \
  {                                                         \
    attribute, [](const auto& r) { return Text(r.member); } \
  }
#define NUMBER(attribute, member)                                     \
  {                                                                   \
    attribute, [](const auto& r) { return std::to_string(r.member); } \
  }
// A yes/no option of the column's edit-style word: "yes" when the bit is set.
#define YESNO(attribute, member)                                                       \
  {                                                                                    \
    attribute, [](const auto& r) { return std::string(r.member != 0 ? "yes" : "no"); } \
  }
// Needs a record with an editStyle field. The same bit means different things in different styles:
// 0x20000000 stands for edit.autoselect, editmask.spin, ddrp.vscrollbar or checkbox.threed, so a
// row is meaningful only for a column of the style it names.
#define OPTION(attribute, bit)                                                                 \
  {                                                                                            \
    attribute, [](const auto& r) { return std::string((r.editStyle & (bit)) ? "yes" : "no"); } \
  }

// Adopts one definition holding many kinds of object, walks its regions once and files every
// object found under its name. A test then calls Check with the fill function for a kind of record
// and a list of rows, and each row sets the record's field against describe's answer for the same
// instance. The scan opened in SetUp stays open throughout the test body, since the fill functions
// work through it, and it is ended before the base fixture is torn down.
class InfoRecords : public EngineFixture {
 protected:
  InstanceHandle AdoptDefinition(std::string_view definition) { return AdoptCompiled(definition, handles); }
  void SetUp() override {
    EngineFixture::SetUp();
    handle_ = AdoptDefinition(kEveryKind);
    // A failure here skips the test body, but TearDown still runs. It then hands rpInfoEnd the
    // scan in its zeroed initial state.
    ASSERT_NE(handle_, 0u);
    rpInfoBegin(O(handle_), &scan_);
    RPInfoRegion region;
    // The object calls take only the scan, so they work on the region where the scan now stands.
    // The inner walk must therefore finish before the step to the next region. Any answer other
    // than 1 ends the outer loop.
    for (int32_t more = rpInfoRegionFirst(&scan_, &region); more == 1; more = rpInfoRegionNext(&scan_, &region)) {
      for (RPInfoObject o = rpInfoGetFirstObject(&scan_); o != nullptr; o = rpInfoGetNextObject(&scan_)) {
        // The object is read as a plain RPObjectRecord just to get its name. A second object of
        // the same name would replace the first in the map.
        objects_[A(reinterpret_cast<const RPObjectRecord*>(o)->name)] = o;
      }
    }
  }
  void TearDown() override {
    // The reverse of SetUp: the scan was begun after the base fixture was ready, so it ends before
    // that fixture goes.
    rpInfoEnd(&scan_);
    EngineFixture::TearDown();
  }

  // Fills the record of object `name` and compares each row with describe's answer for "name.attribute".
  template <class Record>
  void Check(const std::string& name, void (*fill)(RPInfoScan*, RPInfoObject, Record*),
             const std::vector<Row<Record>>& rows) {
    // Must come before the lookup below, because operator[] on a missing name would insert a null
    // object and pass it to the fill function. The assertion leaves only Check; the calling test
    // goes on with its next statement.
    ASSERT_TRUE(objects_.contains(name)) << name;
    // Nothing is set here beforehand, so the fields that the rows read depend on the fill function
    // writing them, the null ones included.
    Record record;
    fill(&scan_, objects_[name], &record);
    EXPECT_EQ(Text(record.name), name);
    RPInstance* instance = ResolveInstance(handle_);
    ASSERT_NE(instance, nullptr);
    for (const Row<Record>& row : rows) {
      // For the object "caption" and the attribute "font.face" the request is "caption.font.face".
      const std::string request = name + "." + row.attribute;
      const std::optional<std::u16string> described = DescribeRequest(*instance, U(request));
      // No answer at all is different from the answer "?". It stops the check, because the value
      // is dereferenced next.
      ASSERT_TRUE(described.has_value()) << request;
      // "?": the definition leaves it out, and the record reads 0.
      const std::string expected = *described == u"?" ? "<none>" : runtime::Utf16ToUtf8(*described);
      // A plain expectation, so one differing row does not hide the rows after it. For column
      // kind, edit.limit=8 is read as the number 8, shown as "8" and compared with describe's
      // text.
      EXPECT_EQ(row.field(record), expected) << request;
    }
  }

  // 0 means that no definition was adopted, which is what SetUp asserts against.
  InstanceHandle handle_ = 0;
  // Shared by the walk in SetUp and by the later fill calls. The objects in objects_ are used
  // together with this scan, so it must not be ended or begun again during a test.
  RPInfoScan scan_{};
  // Filled once in SetUp. The fill functions need the object itself, while the tests and describe
  // go by its name.
  std::map<std::string, RPInfoObject> objects_;
};

TEST_F(InfoRecords, TextsComputedFieldsAndShapes) {
  // Numeric settings are texts in this record too, so x="1" is compared as "1". The setting names
  // and the members differ in places: color is read from colour, and background.color from
  // brush.colour.
  Check<RPInfoTextRecord>("caption", rpInfoText,
                          {TEXT("visible", visible),
                           TEXT("text", text),
                           TEXT("x", x),
                           TEXT("y", y),
                           TEXT("width", width),
                           TEXT("height", height),
                           TEXT("color", colour),
                           TEXT("alignment", alignment),
                           TEXT("border", border),
                           TEXT("tag", tag),
                           TEXT("font.face", font.face),
                           TEXT("font.height", font.height),
                           TEXT("font.weight", font.weight),
                           TEXT("font.italic", font.italic),
                           TEXT("background.mode", backgroundMode),
                           TEXT("background.color", brush.colour),
                           TEXT("tooltip.tip", tooltip.tip),
                           TEXT("tooltip.title", tooltip.title),
                           TEXT("accessiblename", accessibleName),
                           TEXT("accessibledescription", accessibleDescription),
                           TEXT("transparency", transparency),
                           TEXT("html.valueishtml", valueIsHtml),
                           TEXT("html.link", html.link)});
  Check<RPInfoComputeRecord>(
      "total", rpInfoCompute,
      {TEXT("expression", expression), TEXT("format", format), TEXT("x", x), TEXT("y", y), TEXT("width", width),
       TEXT("height", height), TEXT("alignment", alignment), TEXT("tag", tag), TEXT("color", colour),
       TEXT("border", border), TEXT("font.face", font.face)});
  Check<RPInfoLineRecord>("rule", rpInfoLine,
                          {TEXT("x1", x1), TEXT("y1", y1), TEXT("x2", x2), TEXT("y2", y2), TEXT("pen.width", pen.width),
                           TEXT("pen.style", pen.style), TEXT("pen.color", pen.colour), TEXT("tag", tag)});
  // One list for all shapes, though none of them gives every setting: box has no pen.color, dot no
  // pen.width, and corner neither a brush.hatch nor a pen. Those rows check that a setting left
  // out is shown just as describe reports it.
  const std::vector<Row<RPInfoShapeRecord>> shape = {TEXT("x", x),
                                                     TEXT("y", y),
                                                     TEXT("width", width),
                                                     TEXT("height", height),
                                                     TEXT("brush.color", brushColour),
                                                     TEXT("brush.hatch", brushHatch),
                                                     TEXT("pen.width", pen.width),
                                                     TEXT("pen.color", pen.colour)};
  Check<RPInfoShapeRecord>("box", rpInfoRect, shape);
  Check<RPInfoShapeRecord>("dot", rpInfoOval, shape);
  // A copy, because the two extra rows concern only the round rectangle. It uses the same record
  // type as the rectangle and the ellipse.
  std::vector<Row<RPInfoShapeRecord>> round = shape;
  round.push_back(TEXT("ellipsewidth", ellipseWidth));
  round.push_back(TEXT("ellipseheight", ellipseHeight));
  Check<RPInfoShapeRecord>("corner", rpInfoRoundRect, round);
}

TEST_F(InfoRecords, ColumnsWithTheirEditStyles) {
  // The rows that hold for a column of whatever edit style. Each style below copies this list and
  // adds its own rows, so an addition here is checked for kind, price, code and flag.
  const std::vector<Row<RPInfoColumnRecord>> common = {TEXT("x", x),           TEXT("y", y),
                                                       TEXT("width", width),   TEXT("height", height),
                                                       TEXT("format", format), NUMBER("id", id)};
  std::vector<Row<RPInfoColumnRecord>> edit = common;
  // The definition does not mention edit.password. OPTION can show only "yes" or "no", so describe
  // has to answer "no" there rather than "?".
  edit.insert(edit.end(), {TEXT("tag", tag), TEXT("alignment", alignment), TEXT("protect", protect),
                           NUMBER("edit.limit", limit), TEXT("edit.format", editFormat),
                           NUMBER("tabsequence", tabSequence), OPTION("edit.autoselect", 0x20000000),
                           OPTION("edit.password", 0x10000000), YESNO("edit.focusrectangle", focusRectangle)});
  Check<RPInfoColumnRecord>("kind", rpInfoColumn, edit);
  std::vector<Row<RPInfoColumnRecord>> mask = common;
  // The mask is read from editFormat, the member that also carries edit.format for the edit style.
  // What the field means thus depends on the style in the low byte of editStyle.
  mask.insert(mask.end(), {TEXT("editmask.mask", editFormat), OPTION("editmask.spin", 0x20000000),
                           OPTION("editmask.readonly", 0x10000000)});
  Check<RPInfoColumnRecord>("price", rpInfoColumn, mask);
  std::vector<Row<RPInfoColumnRecord>> ddrp = common;
  // Here limit carries ddrp.limit, where the edit style used it for edit.limit. Likewise
  // 0x80000000 means allowedit in this style, but upper case in the edit style and lefttext in the
  // check box.
  ddrp.insert(ddrp.end(), {TEXT("ddrp.name", ddrpName), TEXT("ddrp.displaycolumn", ddrpDisplayColumn),
                           TEXT("ddrp.datacolumn", ddrpDataColumn), NUMBER("ddrp.lines", ddrpLines),
                           NUMBER("ddrp.percentwidth", ddrpPercentWidth), NUMBER("ddrp.limit", limit),
                           OPTION("ddrp.allowedit", 0x80000000), OPTION("ddrp.vscrollbar", 0x20000000)});
  Check<RPInfoColumnRecord>("code", rpInfoColumn, ddrp);
  std::vector<Row<RPInfoColumnRecord>> box = common;
  box.insert(box.end(), {OPTION("checkbox.threed", 0x20000000), OPTION("checkbox.lefttext", 0x80000000)});
  Check<RPInfoColumnRecord>("flag", rpInfoColumn, box);

  // The style in the low byte, its own blocks only: the others stay 0.
  RPInfoColumnRecord record;
  // The same record is filled again for one column after another below. An expected null therefore
  // also shows that a fill clears what the column before had left.
  rpInfoColumn(&scan_, objects_["kind"], &record);
  EXPECT_EQ(record.editStyle & 0xFF, RP_INFO_EDIT_EDIT);
  EXPECT_NE(record.editStyle & 0x80000000, 0u) << "edit.case=upper";
  EXPECT_EQ(record.accelerator, u'k');
  EXPECT_EQ(record.rowInDetail, 1);
  EXPECT_EQ(record.ddrpName, nullptr);
  EXPECT_EQ(record.spinRange, nullptr);
  rpInfoColumn(&scan_, objects_["price"], &record);
  // The definition writes "1~~100", where the doubled tilde stands for a single one, so the text
  // held is "1~100".
  EXPECT_EQ(Text(record.spinRange), "1~100") << "the plain text, as the object holds it";
  rpInfoColumn(&scan_, objects_["code"], &record);
  EXPECT_EQ(record.editStyle & 0xFF, RP_INFO_EDIT_DDRP);
  // The fill for price just before put its mask into this field, so null here means that the fill
  // for code reset it.
  EXPECT_EQ(record.editFormat, nullptr);
  rpInfoColumn(&scan_, objects_["flag"], &record);
  EXPECT_EQ(record.editStyle & 0xFF, RP_INFO_EDIT_CHECKBOX);
  EXPECT_NE(record.editStyle & 0x40000000, 0u) << "it has checkbox.other";
}

TEST_F(InfoRecords, PicturesButtonsBoxesReportsAndBlobs) {
  Check<RPInfoBitmapRecord>("logo", rpInfoBitmap,
                            {TEXT("filename", fileName), TEXT("x", x), TEXT("y", y), TEXT("width", width),
                             TEXT("height", height), TEXT("invert", invert), TEXT("border", border), TEXT("tag", tag)});
  Check<RPInfoButtonRecord>(
      "go", rpInfoButton,
      {TEXT("text", text), TEXT("action", action), TEXT("vtextalign", vTextAlign), TEXT("htextalign", hTextAlign),
       TEXT("filename", fileName), TEXT("x", x), TEXT("width", width), TEXT("tag", tag)});
  Check<RPInfoGroupBoxRecord>(
      "frame", rpInfoGroupBox,
      {TEXT("text", text), TEXT("border", border), TEXT("x", x), TEXT("height", height), TEXT("tag", tag)});
  Check<RPInfoReportRecord>("lines", rpInfoReport,
                            {TEXT("dataobject", dataObject), TEXT("criteria", criteria), TEXT("border", border),
                             TEXT("x", x), TEXT("y", y), TEXT("tag", tag)});
  Check<RPInfoBlobRecord>("photo", rpInfoBlob,
                          {TEXT("table", table), TEXT("keyclause", keyClause), TEXT("clientname", clientName),
                           TEXT("oleclass", oleClass), TEXT("border", border), TEXT("x", x), TEXT("tag", tag)});
}

TEST_F(InfoRecords, TheInkPictureAndAnInkEditColumn) {
  // The ink settings are numbers in the record, unlike the position and border, which remain
  // texts. So ink.color=12582912 is compared through its decimal form.
  Check<RPInfoInkpicRecord>("note", rpInfoInkpic,
                            {TEXT("x", x), TEXT("width", width), TEXT("table", table), TEXT("keyclause", keyClause),
                             TEXT("backimage", backImage), TEXT("border", border), TEXT("tag", tag),
                             NUMBER("inkpic.picturesizemode", pictureSizeMode), NUMBER("ink.color", inkColour),
                             NUMBER("ink.width", inkWidth)});
  Check<RPInfoColumnRecord>("memo", rpInfoColumn,
                            {NUMBER("inkedit.limit", limit), TEXT("inkedit.factoid", inkEditFactoid),
                             NUMBER("inkedit.recognitiontimer", inkEditRecognitionTimer)});
  RPInfoColumnRecord record;
  rpInfoColumn(&scan_, objects_["memo"], &record);
  // Check above compares only settings, so the style number in the low byte is read separately.
  EXPECT_EQ(record.editStyle & 0xFF, RP_INFO_EDIT_INKEDIT);
}

TEST_F(InfoRecords, TheOleObject) {
  Check<RPInfoOleRecord>(
      "chart", rpInfoOle,
      {TEXT("x", x), TEXT("y", y), TEXT("width", width), TEXT("height", height), TEXT("target", target),
       TEXT("groupby", groupBy), TEXT("clientname", clientName), TEXT("border", border), TEXT("tag", tag),
       NUMBER("activation", activation), NUMBER("range", range), NUMBER("displaytype", displayType)});
}

TEST_F(InfoRecords, TheGraphWithItsAxesAndDisplays) {
  // The dotted settings lead into nested parts of the record: title.dispattr goes to titleDisplay,
  // category.dispattr to categoryAxis.display and values.labeldispattr to valuesAxis.labelDisplay.
  // Neighbouring settings carry different values, such as Liberation Sans for the title and DejaVu
  // Sans for the pie, so a mix-up between two displays shows.
  Check<RPInfoGraphRecord>("bars", rpInfoGraph,
                           {TEXT("x", x),
                            TEXT("y", y),
                            TEXT("width", width),
                            TEXT("height", height),
                            TEXT("tag", tag),
                            TEXT("graphtype", graphType),
                            TEXT("render3d", render3d),
                            TEXT("color", colour),
                            TEXT("backcolor", backColour),
                            TEXT("shadecolor", shadeColour),
                            TEXT("perspective", perspective),
                            TEXT("rotation", rotation),
                            TEXT("title", title),
                            TEXT("title.dispattr.font.face", titleDisplay.font.face),
                            TEXT("pie.dispattr.font.face", pieDisplay.font.face),
                            TEXT("series.majorgridline", seriesAxis.majorGridLine),
                            TEXT("category.label", categoryAxis.label),
                            TEXT("category.dispattr.alignment", categoryAxis.display.alignment),
                            TEXT("values.autoscale", valuesAxis.autoscale),
                            TEXT("values.labeldispattr.format", valuesAxis.labelDisplay.format),
                            TEXT("series", series),
                            TEXT("category", category),
                            TEXT("values", values),
                            TEXT("spacing", spacing),
                            TEXT("depth", depth),
                            TEXT("elevation", elevation),
                            TEXT("overlappercent", overlapPercent),
                            TEXT("legend", legend),
                            TEXT("legend.dispattr.textcolor", legendDisplay.textColour)});
  // A display or axis setting the definition leaves out reads 0, never another one's text.
  RPInfoGraphRecord record;
  rpInfoGraph(&scan_, objects_["bars"], &record);
  // The category axis has the label "Kind" and the series axis has none, so a text here would come
  // from the wrong axis.
  EXPECT_EQ(record.seriesAxis.label, nullptr);
  EXPECT_EQ(record.valuesAxis.labelDisplay.alignment, nullptr);
  // The title sets only its font face, while the legend sets the text colour 128. The title's
  // colour must stay null all the same.
  EXPECT_EQ(record.titleDisplay.textColour, nullptr);
}

TEST_F(InfoRecords, TheCrosstabHandsOutItsSourceNamesAndWritesOnlyItsOwnFields) {
  // A second instance beside the one from SetUp. It gets a scan of its own, so the open scan_ of
  // the fixture is left alone.
  const InstanceHandle handle = AdoptDefinition(
      "release 11.5;\nrecordpane(units=1 processing=0)\nheader(height=0)\ndetail(height=20)\nsummary(height=0)\n"
      "footer(height=0)\ntable(column=(type=char(20) name=kind dbname=\"kind\") column=(type=long name=qty "
      "dbname=\"qty\"))\ncrosstab(band=foreground columns=\"kind\" rows=\"qty\" values=\"count(kind for crosstab)\" "
      "sourcenames=\"kind, qty\" crosstabonly=yes)\n");
  ASSERT_NE(handle, 0u);
  RPInfoScan scan;
  rpInfoBegin(O(handle), &scan);
  RPInfoObject crosstab = nullptr;
  RPInfoRegion region;
  for (int32_t more = rpInfoRegionFirst(&scan, &region); more == 1; more = rpInfoRegionNext(&scan, &region)) {
    // The crosstab stands in the foreground region and is the only object the definition puts
    // there, so the first one is taken. The loop still runs through the remaining regions, and the
    // object is used after it.
    if (region.kind == RP_INFO_REGION_FOREGROUND) crosstab = rpInfoGetFirstObject(&scan);
  }
  ASSERT_NE(crosstab, nullptr);
  RPInfoCrosstabRecord record;
  // Fills the record with a recognizable pattern, so that bytes the call leaves alone can be told
  // from bytes it sets to zero.
  std::memset(&record, 0x5A, sizeof record);
  rpInfoCrosstab(&scan, crosstab, &record);
  EXPECT_EQ(Text(record.columns), "kind");
  EXPECT_EQ(Text(record.values), "count(kind for crosstab)");
  // The pattern 0x5A has bit 0x40 set and bit 0x80 clear. The call must set 0x80 and clear 0x40,
  // and the low six bits keep 0x1A, which gives 0x9A.
  EXPECT_EQ(record.flags, 0x80 | (0x5A & 0x3F)) << "crosstab-only, not dynamic, the other bits kept";
  EXPECT_EQ(record.accessibleRole, 0x5A5A5A5A) << "a role of 0 is not written";
  ASSERT_NE(record.sourceNames, nullptr);
  // The setting "kind, qty" is split at the comma, and the blank after the comma does not become
  // part of the second name.
  ASSERT_EQ(record.sourceNames->count, 2);
  EXPECT_EQ(Text(record.sourceNames->names[0]), "kind");
  EXPECT_EQ(Text(record.sourceNames->names[1]), "qty");
  rpInfoEnd(&scan);
  // The list is the object's until the host deletes it; the scan's end leaves it.
  EXPECT_EQ(Text(record.sourceNames->names[1]), "qty");
  rpDeleteCrosstabSourceList(O(handle), record.sourceNames);
  // The same list is passed a second time on purpose: a repeated delete has to be harmless.
  rpDeleteCrosstabSourceList(O(handle), record.sourceNames);
}

// The presentation record of an example, each row against describe's "recordpane.<keyword>".
class InfoPresentation : public EngineFixture {
 protected:
  InstanceHandle AdoptDefinition(std::string_view definition) { return AdoptCompiled(definition, handles); }
  // The record of an example, after the modify requests given.
  RPInfoRecordpaneRecord Read(const std::string& example, const std::vector<std::string>& modifications = {}) {
    std::ifstream file(std::string(RECORDPANE_SOURCE_DIR) + "/examples/" + example);
    std::stringstream text;
    text << file.rdbuf();
    // Zeroed, so that the early return below hands back defined values.
    RPInfoRecordpaneRecord record{};
    const InstanceHandle handle = AdoptDefinition(text.str());
    instance_ = ResolveInstance(handle);
    // A definition that gives no instance leaves instance_ null, which a caller can test after
    // Read.
    if (instance_ == nullptr) return record;
    for (const std::string& request : modifications) {
      // An empty answer means that the modify request succeeded. The requests run before the
      // record is filled, so the record shows the changed settings.
      EXPECT_EQ(A(ModifyRequest(*instance_, U(request))), "") << request;
    }
    // A test may call Read more than once, so the scan of the call before is ended first. On the
    // first call the scan is still zeroed. Texts in a record from an earlier Read must not be used
    // after this.
    rpInfoEnd(&scan_);
    rpInfoBegin(O(handle), &scan_);  // its texts live until the scan ends
    rpInfoRecordpane(&scan_, &record);
    return record;
  }
  void TearDown() override {
    rpInfoEnd(&scan_);
    EngineFixture::TearDown();
  }
  // Describes through instance_, which belongs to the latest Read, so the record passed in must
  // come from that same call.
  void Check(const RPInfoRecordpaneRecord& record, const std::vector<Row<RPInfoRecordpaneRecord>>& rows) {
    for (const Row<RPInfoRecordpaneRecord>& row : rows) {
      const std::string request = std::string("recordpane.") + row.attribute;
      const std::optional<std::u16string> described = DescribeRequest(*instance_, U(request));
      ASSERT_TRUE(described.has_value()) << request;
      const std::string expected = *described == u"?" ? "<none>" : runtime::Utf16ToUtf8(*described);
      EXPECT_EQ(row.field(record), expected) << request;
    }
  }
  // The instance of the last Read, looked up from its handle and replaced by the next call.
  RPInstance* instance_ = nullptr;
  // Left open when Read returns, because the texts of the returned record depend on it. It ends
  // with the next Read or in TearDown.
  RPInfoScan scan_{};
};

std::string Units16(const RPChar* units) {
  return Text(units[0] != 0 ? units : nullptr);
}

TEST_F(InfoPresentation, TheLabelStyleWithItsPrintSettings) {
  const RPInfoRecordpaneRecord record = Read("labels.rps");
  Check(record,
        {NUMBER("units", units), NUMBER("processing", processing), NUMBER("color", colour),
         NUMBER("print.margin.left", marginLeft), NUMBER("print.margin.bottom", marginBottom),
         NUMBER("label.width", labelWidth), NUMBER("label.height", labelHeight), NUMBER("label.rows", labelRows),
         NUMBER("label.rows.spacing", labelRowsSpacing), NUMBER("label.columns", labelColumns),
         NUMBER("label.columns.spacing", labelColumnsSpacing), NUMBER("label.ellipse_width", labelEllipseWidth),
         NUMBER("label.ellipse_height", labelEllipseHeight), YESNO("print.prompt", prompt),
         YESNO("print.collate", collate), NUMBER("rows_per_detail", rowsPerDetail), NUMBER("grid.lines", gridLines),
         NUMBER("timer_interval", timerInterval)});
  EXPECT_EQ(record.labelShape, 6) << "roundrectangle";
  EXPECT_EQ(record.headerFooter, 0) << "not rich text";
  EXPECT_EQ(record.measure, 0);
}

TEST_F(InfoPresentation, TheRichTextStyleWithItsOptions) {
  const RPInfoRecordpaneRecord record = Read("form-letter.rps");
  Check(record,
        {NUMBER("processing", processing), YESNO("richtext.headerfooter", headerFooter),
         YESNO("richtext.readonly", readOnly), YESNO("richtext.popmenu", popMenu), YESNO("richtext.toolbar", toolbar),
         YESNO("richtext.wordwrap", wordWrap), NUMBER("richtext.backcolor", backColour),
         NUMBER("richtext.inputfieldbackcolor", inputFieldBackColour)});
  EXPECT_EQ(Units16(record.documentName), "Customer letters");
  EXPECT_EQ(record.measure, 1000) << "units of thousandths of an inch";
  EXPECT_EQ(record.labelShape, 0) << "not the label style";
}

// The document's fields, each list in its own order (the first field, then from the last back), every record read
// field by field against describe. The texts are the settings' source texts; the flags carry the switches.
TEST_F(InfoPresentation, TheRichTextDocumentsFieldsComeInItsLists) {
  // One request can carry several assignments separated by blanks, with or without quotes.
  // Together these changes give the fields differing switches, so that the flags below do not all
  // come out alike.
  const RPInfoRecordpaneRecord record = Read(
      "form-letter.rps",
      {"total.alignment='1' city.lineremove=yes orders.multiline=yes", "name.width.autosize=1 page_no.lineremove=yes"});
  const auto describe = [&](const std::string& request) {
    const std::optional<std::u16string> described = DescribeRequest(*instance_, U(request));
    EXPECT_TRUE(described.has_value()) << request;
    return !described || *described == u"?" ? std::string("<none>") : A(*described);
  };
  // Builds the expected flags from describe's answers, starting with the bit that every field here
  // has. The width works the other way round: width.autosize "0" sets the fixed-width bit. A
  // setting that describe answers with "?" adds no bit.
  const auto flags = [&](const std::string& name) {
    uint16_t want = RP_INFO_FIELD_SHOWN;
    if (describe(name + ".alignment") == "1") want |= RP_INFO_FIELD_ALIGNED;
    if (describe(name + ".lineremove") == "yes") want |= RP_INFO_FIELD_LINEREMOVE;
    if (describe(name + ".width.autosize") == "0") want |= RP_INFO_FIELD_FIXEDWIDTH;
    if (describe(name + ".multiline") == "yes") want |= RP_INFO_FIELD_MULTILINE;
    return want;
  };
  std::vector<std::string> columns;
  // The fields form a chain through next that ends in null. The names are collected on the way, so
  // the order of the list can be compared after the loop.
  for (const RPInfoRichTextField* field = record.columnFields; field != nullptr; field = field->next) {
    const std::string name = Text(field->name);
    columns.push_back(name);
    EXPECT_EQ(Text(field->format), describe(name + ".format")) << name;
    EXPECT_EQ(std::to_string(field->width), describe(name + ".width")) << name;
    EXPECT_EQ(field->flags, flags(name)) << name;
  }
  // With the first field followed by the rest from the last back, this order means that the
  // document has name, city, orders, total.
  EXPECT_EQ(columns, (std::vector<std::string>{"name", "total", "orders", "city"}));
  // The loop compares the records with flags(), so these two fixed values check the helper itself.
  // For total, the alignment 1 and an autosize of 0 add two bits to the shown one.
  EXPECT_EQ(flags("name"), RP_INFO_FIELD_SHOWN) << "its width follows its text";
  EXPECT_EQ(flags("total"), RP_INFO_FIELD_SHOWN | RP_INFO_FIELD_FIXEDWIDTH | RP_INFO_FIELD_ALIGNED);
  // The list must have a first record before it is dereferenced below.
  ASSERT_NE(record.inputFields, nullptr);
  const RPInfoRichTextInputField& page = *record.inputFields;
  EXPECT_EQ(page.next, nullptr);
  EXPECT_EQ(Text(page.name), "page_no");
  EXPECT_EQ(Text(page.expression), describe("page_no.expression"));
  EXPECT_EQ(Text(page.format), describe("page_no.format"));
  EXPECT_EQ(std::to_string(page.width), describe("page_no.width"));
  EXPECT_EQ(page.flags, flags("page_no"));
  EXPECT_EQ(page.resultType, 1) << "a text";
  // Made once: a later scan hands out the same records.
  RPInfoRecordpaneRecord again{};
  // Fills a second record from the same open scan and compares the pointers, not the contents, so
  // equal copies would not pass.
  rpInfoRecordpane(&scan_, &again);
  EXPECT_EQ(again.columnFields, record.columnFields);
  // Has to come last: this Read ends the scan on which the first record depends and moves
  // instance_ to another example.
  EXPECT_EQ(Read("labels.rps").columnFields, nullptr) << "not rich text";
}

TEST_F(InfoPresentation, TheWebPageSettings) {
  const RPInfoRecordpaneRecord record = Read("export-settings.rps");
  Check(record, {TEXT("htmltable.border", border), TEXT("htmltable.cellpadding", cellPadding),
                 TEXT("htmlgen.selflink", selfLink), TEXT("htmlgen.encodeselflinkargs", encodeSelfLinkArgs),
                 TEXT("htmlgen.generateddrpframes", generateDdrpFrames), TEXT("htmlgen.browser", browser),
                 TEXT("cssgen.publishpath", cssPublishPath), TEXT("jsgen.resourcebase", jsResourceBase)});
  EXPECT_EQ(record.pagingMethod, 1) << "Callback!";
  ASSERT_NE(record.selfLinkArguments, nullptr);
  ASSERT_EQ(record.selfLinkArguments->count, 2);
  // Each item joins an argument's name and its expression with a tab, and the quotes of the
  // expression stay in the text.
  EXPECT_EQ(Text(record.selfLinkArguments->items[0]), "page\t'1'");
  EXPECT_EQ(Text(record.selfLinkArguments->items[1]), "sort\t'title'");
}

TEST_F(InfoPresentation, TheCrosstabStylesTableCarriesItsOwnTexts) {
  // The returned record is not needed. The call is made for instance_ and scan_, which it leaves
  // ready for the table.
  Read("crosstab-static.rps");
  ASSERT_NE(instance_, nullptr);
  const std::vector<std::u16string>& texts = instance_->table->crosstabData;
  // Without this an empty list would let the loop below pass without comparing anything.
  ASSERT_FALSE(texts.empty());
  RPInfoTableRecord table;
  rpInfoTable(&scan_, &table);
  ASSERT_NE(table.crosstabData, nullptr);
  // The counts must agree before the loop, which takes its bound from the instance's list and
  // indexes the record's items with it.
  ASSERT_EQ(table.crosstabData->count, static_cast<int32_t>(texts.size()));
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(Text(table.crosstabData->items[i]), runtime::Utf16ToUtf8(texts[i])) << i;
  }
  Read("tabular.rps");
  // Fills the same record, whose crosstabData still points to the list of the first example. The
  // null expected next must therefore be written by this call.
  rpInfoTable(&scan_, &table);
  EXPECT_EQ(table.crosstabData, nullptr);
}

}  // namespace
}  // namespace rp::testing
