/*
 * Pins the exact markup that RPHTML32 writes, mostly by calling a few element operations and
 * comparing the result with a literal string. Each test builds its own writer; within a test the
 * calls gather in one body, so their order is the order of the expected text. Tests of single
 * elements read Body directly, while tests of whole pages call WriteDocument, which puts leading
 * scripts, head, body, tail and trailing scripts together. The page stream tests connect a
 * collecting stream first and then check that the streamed text and the text handed back at the
 * end add up to the whole body.
 */
#include "engine/web/html/html32_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/web/cell_style.h"
#include "engine/web/html/html_writer_test_text.h"
#include "engine/web/html/page_stream.h"
#include "platform/window/system_metrics.h"

namespace rp {
namespace {

using testing::Utf8;

// Answers the arguments of a small template: "$a" is "A1", and the condition "on" holds.
class SmallArguments : public runtime::TemplateArguments {
 public:
  std::int32_t AnswerCondition(std::u16string_view name) const override { return name == u"on" ? 1 : 0; }
  std::optional<std::u16string_view> ArgumentValue(char16_t c) const override {
    // The view points at a string literal, so it stays valid after the call returns.
    if (c == u'a') return u"A1";
    return std::nullopt;
  }
};

// Starts from what rpInitCellStyle sets, so a test names only the fields it is about.
RPCellStyle Style() {
  RPCellStyle style;
  rpInitCellStyle(style);
  return style;
}

// WriteDocument may move the body out of the writer, so this belongs at the end of a test, once
// the writer's body is no longer needed.
std::string Page(RPHTML32& writer) {
  std::u16string page;
  writer.WriteDocument(page);
  return Utf8(page);
}

TEST(Html32Writer, ScriptBlocksJoinWhereTheirTagsMatch) {
  RPHTML32 writer(true, false, false);
  writer.WriteScriptBegin(u"JavaScript", u"");
  writer.WriteScriptText(u"var a;");
  writer.WriteScriptEnd();
  writer.WriteText(u"<P>");  // markup between the two blocks goes to the body
  // The same tag text as the first block, so "var b;" continues that block and the page shows one
  // SCRIPT element for both, ahead of the <P> written between them.
  writer.WriteScriptBegin(u"JavaScript", u"");
  writer.WriteScriptText(u"var b;");
  writer.WriteScriptEnd();
  // Reopened only on an exact match, but joined in the page when the tags differ in case alone.
  writer.WriteScriptBegin(u"javascript", u"");
  writer.WriteScriptText(u"var c;");
  writer.WriteScriptEnd();
  // A SRC makes the tag a different one, so this block stands alone, even with no text in it.
  writer.WriteScriptBegin(u"JavaScript", u"rp.js");
  writer.WriteScriptEnd();
  writer.AddHeadText(u"<HEAD>", false);
  writer.AddTailText(u"</BODY>", false);
  // The true flag puts the text in front of the tail gathered so far: <HR> comes out before
  // </BODY> although it was added after it.
  writer.AddTailText(u"<HR>", true);
  // The call returns the placement it replaces, which lets a caller switch for a few blocks and
  // then switch back. Trailing blocks come after the tail and do not join a leading block with the
  // same tag.
  const RPScriptPlacement previous = writer.SetScriptPlacement(RPScriptPlacement::Trailing);
  EXPECT_EQ(previous, RPScriptPlacement::Leading);
  writer.WriteScriptBegin(u"JavaScript", u"");
  writer.WriteScriptText(u"done();");
  writer.WriteScriptEnd();
  writer.SetScriptPlacement(previous);

  EXPECT_EQ(Page(writer),
            "<SCRIPT LANGUAGE=\"JavaScript\">\r\n<!--\r\nvar a;var b;var c;-->\r\n</SCRIPT>\r\n"
            "<SCRIPT LANGUAGE=\"JavaScript\" SRC=\"rp.js\">\r\n<!--\r\n-->\r\n</SCRIPT>\r\n"
            "<HEAD><P><HR></BODY>"
            "<SCRIPT LANGUAGE=\"JavaScript\">\r\n<!--\r\ndone();-->\r\n</SCRIPT>\r\n");
}

// A body of a megabyte and more with room for the whole page becomes the page, the parts before it moved in front
// of it; one without that room is copied. The page is the same either way, after what the output held.
TEST(Html32Writer, ALongBodyGivesTheSamePageWithOrWithoutRoom) {
  // 1 << 20 is 1,048,576 characters of two bytes each, so the body alone passes the length at
  // which moving it is considered.
  const std::u16string rows(std::size_t{1} << 20, u'x');
  for (const bool room : {false, true}) {
    RPHTML32 writer(true, false, false);
    writer.WriteScriptBegin(u"JavaScript", u"");
    writer.WriteScriptText(u"var a;");
    writer.WriteScriptEnd();
    writer.WriteText(u"<P>");
    writer.WriteText(rows);
    writer.AddHeadText(u"<HEAD>", false);
    writer.AddTailText(u"</BODY>", false);
    writer.SetScriptPlacement(RPScriptPlacement::Trailing);
    writer.WriteScriptBegin(u"JavaScript", u"");
    writer.WriteScriptText(u"done();");
    writer.WriteScriptEnd();
    if (room) {
      // Twice the length of the rows leaves ample space for the scripts, head and tail, so the
      // body's own buffer can hold the whole page.
      writer.MutableBody().reserve(rows.size() * 2);
    } else {
      // Gives up the spare capacity, so the parts around the body no longer fit into its buffer.
      writer.MutableBody().shrink_to_fit();
    }
    // The output is not empty at the start: both ways of building the page have to keep this text
    // and put the page after it.
    std::u16string page = u"<!-- before -->";
    writer.WriteDocument(page);
    EXPECT_EQ(page, u"<!-- before --><SCRIPT LANGUAGE=\"JavaScript\">\r\n<!--\r\nvar a;-->\r\n</SCRIPT>\r\n<HEAD><P>" +
                        rows + u"</BODY><SCRIPT LANGUAGE=\"JavaScript\">\r\n<!--\r\ndone();-->\r\n</SCRIPT>\r\n")
        << (room ? "with room" : "without room");
    // The page is equal in both runs, so this is what tells them apart: the body is empty after it
    // was moved and still there after it was copied.
    EXPECT_EQ(writer.Body().empty(), room);
  }
}

TEST(Html32Writer, PlacementDecidesWhereTextLands) {
  RPHTML32 writer(true, false, false);
  writer.WriteScriptBegin(u"JavaScript", u"");
  // Staying at the same placement keeps the block open; another placement forgets it.
  writer.SetScriptPlacement(RPScriptPlacement::Leading);
  writer.WriteScriptText(u"kept;");
  writer.WriteInputHidden(u"h", u"v", {}, nullptr, true, {});  // element operations write to the body
  // From here script text goes into the body at the point of writing. The leading block is
  // forgotten, so the "x" that follows lands bare, right behind the hidden input.
  writer.SetScriptPlacement(RPScriptPlacement::Inline);
  writer.WriteScriptText(u"x");
  // An inline block is written in place and, unlike the leading ones, without the <!-- and -->
  // lines around its text.
  writer.WriteScriptBegin(u"JavaScript", u"");
  // Escaped text follows the script placement as well, so it ends up inside the inline block, with
  // < turned into &lt;.
  writer.WriteEscapedText(u"a<b", false, false);
  writer.WriteScriptEnd();
  writer.WriteComment(u"c");
  EXPECT_EQ(Page(writer),
            "<SCRIPT LANGUAGE=\"JavaScript\">\r\n<!--\r\nkept;-->\r\n</SCRIPT>\r\n"
            "<INPUT TYPE=\"hidden\" NAME=\"h\"  VALUE=\"v\">x"
            "<SCRIPT LANGUAGE=\"JavaScript\">\r\na&lt;b</SCRIPT>\r\n<!-- c -->");
}

TEST(Html32Writer, TemplateExpansionGoesToTheTargetOrTheBuffer) {
  RPHTML32 writer(true, false, false);
  // "#s one" opens the section and "#es" closes it; "#ifdef on" asks SmallArguments, whose answer
  // of 1 keeps the "yes" line.
  const std::u16string text = u"#s one\r\nv=$a;\r\n#ifdef on\r\nyes\r\n#endif\r\n#es\r\n";
  SmallArguments arguments;
  std::u16string buffer;
  EXPECT_TRUE(writer.ExpandSection(text, u"one", arguments, &buffer));
  // A section that is not in the text gives false and writes nothing. The null target would mean
  // the body, which the check below finds still empty.
  EXPECT_FALSE(writer.ExpandSection(text, u"two", arguments, nullptr));
  // Position 0 shows that neither the section's opening line nor a line break comes before its
  // text.
  EXPECT_EQ(Utf8(buffer).find("v=A1;"), 0u) << Utf8(buffer);
  EXPECT_NE(Utf8(buffer).find("yes"), std::string::npos);
  EXPECT_TRUE(writer.Body().empty());
  // Without a buffer the expansion is appended to the writer's body.
  writer.ExpandTemplate(u"w=$a", arguments, nullptr);
  EXPECT_EQ(Utf8(writer.Body()), "w=A1");
}

TEST(Html32Writer, ValuesAndAddressesAreEscapedForTheirAttributes) {
  RPHTML32 writer(true, false, false);
  writer.SetBrowserVersion(6);
  RPCellStyle style = Style();
  // The value is escaped as plain text, so an entity already in it is escaped again: R&amp;D
  // becomes R&amp;amp;D and shows as typed. The line feed becomes &#10;, and the two zeros write
  // no attributes.
  writer.WriteInputText({}, 0, 0, u"a\"b\nR&amp;D", {}, &style, false, {}, {});
  writer.WriteAnchorBegin(u"n", u"x.asp?a=1&b=\"><script>", u"_top\"", {}, {});
  // The -1 leaves its attribute out, so WIDTH=20 is the only size written. The quote in the
  // address becomes &quot;, which keeps onerror inside SRC.
  writer.WriteImage(u"p\" onerror=\"x", u"Alt <1>", -1, 20, {}, &style, false);
  writer.WriteOption(u"1\"2", true);
  // A script-escaped hidden value still lands in an attribute: its quote must not end it.
  writer.WriteInputHidden(u"s", u"say \"hi\"", {}, nullptr, false, {});
  writer.WriteInputPassword(u"p", 8, 0, u"se\"cret", {}, nullptr, {}, {});
  EXPECT_EQ(Utf8(writer.Body()),
            "<INPUT TYPE=\"text\" NAME=\"\"  VALUE=\"a&quot;b&#10;R&amp;amp;D\">"
            "<A HREF=\"x.asp?a=1&amp;b=&quot;&gt;&lt;script&gt;\" NAME=\"n\" TARGET= \"_top&quot;\">"
            "<IMG SRC=\"p&quot; onerror=&quot;x\" ALT=\"Alt &lt;1&gt;\" WIDTH=20>"
            "<OPTION VALUE=\"1&quot;2\" SELECTED>"
            "<INPUT TYPE=\"hidden\" NAME=\"s\"  VALUE=\"say \\&quot;hi\\&quot;\">"
            "<INPUT TYPE=\"password\" NAME=\"p\"  SIZE=8 VALUE=\"se&quot;cret\">");
  // The style is also an output: the writer notes in it that a width was written as an attribute.
  EXPECT_EQ(style.widthGivenAsAttribute, 1);
}

TEST(Html32Writer, DisabledControlsFollowTheBrowser) {
  RPHTML32 netscape4(false, true, false);
  netscape4.SetBrowserVersion(4);
  RPCellStyle disabled = Style();
  disabled.enabled = 0;
  // For this browser a button disabled through its style gets no DISABLED attribute; it loses its
  // onClick instead.
  netscape4.WriteInputButton(u"b", u"Go", u" onClick=\"go()\"", disabled, {});
  // The checkbox is disabled by its own argument. It does get DISABLED, and a guard script takes
  // the place of the caller's handler.
  netscape4.WriteInputCheckbox(u"c", u"Y", true, u" onClick=\"c()\"", 3, true, {}, {}, {}, nullptr);
  // An empty optional leaves TABINDEX out, where the checkbox above writes its 3. The event text
  // given last is written although the radio button is disabled.
  netscape4.WriteInputRadio(u"r", u"1", false, {}, std::nullopt, true, u"X", {}, nullptr, u" onClick=\"no()\"");
  EXPECT_EQ(Utf8(netscape4.Body()),
            "<INPUT TYPE=\"button\" NAME=\"b\"  VALUE=\"Go\">"
            "<INPUT TYPE=\"checkbox\" NAME=\"c\"  CHECKED VALUE=\"Y\" TABINDEX=3 DISABLED"
            " onClick=\"{if (HTRP_RecordpaneClass.isNav4 == false) return false;}\">"
            "<INPUT TYPE=\"radio\" NAME=\"r\"  VALUE=\"1\" DISABLED onClick=\"no()\" X>");

  RPHTML32 explorer(true, false, false);
  explorer.SetBrowserVersion(5);
  // The same disabled style as above, but here the button gets DISABLED and keeps its handler.
  explorer.WriteInputButton(u"b", u"Go", u" onClick=\"go()\"", disabled, {});
  RPCellStyle image = Style();
  image.enabled = 0;
  explorer.WriteInputImage(u"i", u"a.gif", {}, u" onClick=\"i()\"", image, {});
  EXPECT_EQ(Utf8(explorer.Body()),
            "<INPUT TYPE=\"button\" NAME=\"b\"  VALUE=\"Go\" DISABLED onClick=\"go()\">"
            "<INPUT TYPE=\"image\" NAME=\"i\"  SRC=\"a.gif\" DISABLED style=\"filter:gray\" onClick=\"i()\">");
  // The image button also changes the border kind in the caller's style, so a style used again
  // afterwards carries the new value.
  EXPECT_EQ(image.borderKind, 7);
}

TEST(Html32Writer, TablesCellsAndControls) {
  RPHTML32 writer(true, false, false);
  writer.SetBrowserVersion(6);
  RPCellStyle cell = Style();
  cell.alignment = 0;
  cell.verticalAlignment = 3;
  cell.hidden = 1;
  // A count of -1 leaves its attribute out, while 0 is a real value and is written, as
  // CELLSPACING=0 shows.
  writer.WriteTableBegin(true, nullptr, -1, 0, 2, -1, 5, {});
  writer.WriteTableBegin(false, nullptr, 1, -1, -1, 600, 0, {});
  // The row takes neither alignment nor visibility from the style; those appear on the cells.
  writer.WriteRowBegin(u" bgcolor=x", &cell, {});
  // Spans are written only above 1, so 2 and 1 give COLSPAN=2 and no ROWSPAN, and a width of 0
  // gives no WIDTH.
  writer.WriteHeaderCellBegin({}, &cell, 2, 1, 0);
  // Alignment 2 is centre, the usual look of a header cell, so TH leaves ALIGN out while the TD
  // below spells out ALIGN=center.
  cell.alignment = 2;
  writer.WriteHeaderCellBegin({}, &cell, 1, 1, 0);
  writer.WriteCellBegin(u" A", &cell, 1, 3, 88, true);
  writer.WriteCellEnd();
  writer.WriteRowEnd();
  writer.WriteTableEnd();
  EXPECT_EQ(Utf8(writer.Body()),
            "<TABLE CELLSPACING=0 CELLPADDING=2 BORDER>\r\n"
            "<TABLE BORDER=1 RULES=ALL WIDTH=600>\r\n"
            "<TR bgcolor=x>"
            "<TH ALIGN=left VALIGN=TOP Style='visibility:hidden;' COLSPAN=2>"
            "<TH VALIGN=TOP Style='visibility:hidden;'>"
            "<TD NOWRAP ALIGN=center VALIGN=TOP Style='visibility:hidden;' ROWSPAN=3 WIDTH=88 A></TD></TR>"
            "</TABLE>\r\n");
  EXPECT_EQ(cell.widthGivenAsAttribute, 1);

  RPHTML32 controls(true, false, false);
  controls.SetBrowserVersion(6);
  RPCellStyle area = Style();
  area.borderKind = 5;
  // Read from the system rather than fixed as a number, because the writer's special case depends
  // on the window colour of the machine the test runs on.
  area.backgroundColour = static_cast<std::int32_t>(platform::GetSysColor(platform::COLOR_WINDOW));
  controls.WriteTextAreaBegin(u"t", 3, 20, false, {}, &area, {}, u"L");
  controls.WriteTextAreaEnd();
  controls.WriteSelectBegin(u"s", u" A", nullptr, u"E", u"L");
  controls.WriteSelectEnd();
  controls.WriteFormBegin(u"f", u"POST", u"a.asp?x=1&y=2", {});
  controls.WriteLayerBegin(u"");
  EXPECT_EQ(Utf8(controls.Body()),
            "    <TEXTAREA NAME=\"t\" L ROWS=3 COLS=20 WRAP=\"off\"></TEXTAREA>"
            "<SELECT NAME=\"s\" L  A E></SELECT>"
            "<FORM  NAME=\"f\" METHOD=\"POST\" ACTION=\"a.asp?x=1&amp;y=2\">\r\n"
            "<ILAYER>\r\n");
  // The window-coloured inset border is the browser's own look.
  EXPECT_EQ(area.backgroundColour, -1);
  // The writer leaves its choices for overflow and border width in the caller's style as well.
  EXPECT_EQ(area.overflowKind, 3);
  EXPECT_EQ(area.namedBorderWidth, 3);
}

TEST(Html32Writer, DropDownArrowStandsAtTheRightEdge) {
  RPHTML32 writer(true, false, false);
  RPCellStyle column = Style();
  column.x = 100;
  column.width = 500;
  writer.WriteDropDownArrow(u"city", u" onClick=\"d()\"", column, 1, 2);
  const std::string body = Utf8(writer.Body());
  EXPECT_NE(body.find("background-color:#D1E0FD"), std::string::npos) << body;
  EXPECT_NE(body.find("<IMG SRC=\"images/scr_down_xp.png\""), std::string::npos);
  // The arrow's name is derived from the column's, city giving city_dArrow, and the handler sits
  // on this picture.
  EXPECT_NE(body.find("<IMG SRC=\"images/ddrp1.gif\" NAME=\"city_dArrow\" onClick=\"d()\">"), std::string::npos);
}

TEST(Html32Writer, PatchesOnlyWhatOneElementWrote) {
  RPHTML32 writer(true, false, false);
  // Holds the same text as the element patched below, but lies before the first mark and must stay
  // as it is.
  writer.WriteText(u"<SPAN height:-0.250in></SPAN>");
  const RPHTML32::WrittenMark from = writer.Mark();
  writer.WriteText(u"<SPAN height:-0.250in>");
  const RPHTML32::WrittenMark to = writer.Mark();
  writer.WriteText(u"-0.250in</SPAN>");
  EXPECT_TRUE(writer.ReplaceWritten(from, to, u"height:-0.250in", u"height:0.400in"));
  // The one match between the marks is gone, so a second call finds nothing and says so.
  EXPECT_FALSE(writer.ReplaceWritten(from, to, u"height:-0.250in", u"height:0.400in"));
  EXPECT_EQ(Utf8(writer.Body()), "<SPAN height:-0.250in></SPAN><SPAN height:0.400in>-0.250in</SPAN>");
}

// Collects what a page stream takes.
class CollectedStream : public RPPageStream {
 public:
  void WriteFront(std::u16string_view front) override { texts.push_back(u"front:" + std::u16string(front)); }
  // The text comes by mutable reference and is emptied once copied, so nothing taken here stays
  // behind in the caller's string.
  void WriteBody(std::u16string& text) override {
    body += text;
    text.clear();
  }
  void ReplaceFront(std::u16string_view front) override { texts.push_back(u"replaced:" + std::u16string(front)); }
  std::vector<std::u16string> texts;
  std::u16string body;
};

// With a page stream, a long body goes there in pieces after the front as it stood; the page's end hands the
// rest only, and a front that changed meanwhile (the head here) replaces the one the stream took. Marks still
// bound what one element wrote, and body text that went to the stream can no longer be patched.
TEST(Html32Writer, ALongBodyGoesToAPageStreamAsItIsWritten) {
  for (const bool frontChanges : {false, true}) {
    RPHTML32 writer(true, false, false);
    CollectedStream stream;
    writer.SetPageStream(&stream);
    writer.AddHeadText(u"<HEAD>", false);
    writer.WriteText(u"<P>");
    EXPECT_TRUE(writer.StreamBody());  // too short to go yet
    EXPECT_TRUE(stream.texts.empty());
    // Each turn below adds 11 + 40000 characters, so with the <P> the four turns come to 160047.
    const std::u16string row(40000, u'r');
    std::u16string written = u"<P>";
    RPHTML32::WrittenMark from{}, to{};
    for (int i = 0; i < 4; ++i) {
      // These marks bound the short text of the last turn, which goes to the stream together with
      // the row behind it.
      if (i == 3) from = writer.Mark();
      writer.WriteText(u"height:-1px");
      if (i == 3) to = writer.Mark();
      writer.WriteText(row);
      written += u"height:-1px" + row;
      writer.StreamBody();
    }
    if (frontChanges) writer.AddHeadText(u"<META>", false);
    EXPECT_FALSE(writer.ReplaceWritten(from, to, u"height:-1px", u"height:2px"));  // the last piece went ahead
    // Marks taken after pieces have left still work, as long as the text between them is in the
    // writer.
    from = writer.Mark();
    writer.WriteText(u"<P height:-1px>");
    to = writer.Mark();
    writer.WriteText(u"height:-1px</P>");
    EXPECT_TRUE(writer.ReplaceWritten(from, to, u"height:-1px", u"height:2px"));
    // What the caller's text held goes in front too.
    std::u16string rest = frontChanges ? u"<!-- before -->" : u"";
    writer.WriteDocument(rest);
    // An assertion that stops the test, since the entries are indexed right below.
    ASSERT_EQ(stream.texts.size(), frontChanges ? 2u : 1u);
    EXPECT_EQ(Utf8(stream.texts[0]), "front:<HEAD>");
    if (frontChanges) {
      EXPECT_EQ(Utf8(stream.texts[1]), "replaced:<!-- before --><HEAD><META>");
    }
    // The rest holds body text alone: the caller's comment moved into the replaced front, so it
    // must not turn up here.
    EXPECT_EQ(stream.body + rest, written + u"<P height:2px>height:-1px</P>");
    // Shows that the body really went ahead; a writer that kept it all until the end would pass
    // the comparison above too.
    EXPECT_LT(rest.size(), row.size());
  }
}

// A front foreseen before the body first goes to the stream (what the page's end will put before the front and at
// the end of the head) is the front the stream takes: a page that ends as foreseen leaves it as it is; one that
// ends otherwise replaces it.
TEST(Html32Writer, AForeseenFrontGoesToThePageStreamFirst) {
  // The cases are a front foreseen correctly, one whose head text turns out different, and one
  // where nothing was foreseen but both the line break and the head text arrive.
  const struct {
    const char16_t* lead;
    const char16_t* headText;  // foreseen and added at the end
    const char16_t* addedHeadText;
    std::vector<std::string> texts;
  } cases[] = {
      {u"\r\n", u"<DIV 9px>", u"<DIV 9px>", {"front:\r\n<HEAD><DIV 9px>"}},
      {u"\r\n", u"<DIV 9px>", u"<DIV 10px>", {"front:\r\n<HEAD><DIV 9px>", "replaced:\r\n<HEAD><DIV 10px>"}},
      {u"", u"", u"<DIV 9px>", {"front:<HEAD>", "replaced:\r\n<HEAD><DIV 9px>"}},
  };
  for (const auto& c : cases) {
    RPHTML32 writer(true, false, false);
    CollectedStream stream;
    writer.SetPageStream(&stream);
    writer.AddHeadText(u"<HEAD>", false);
    writer.ExpectFront(c.lead, c.headText);
    const std::u16string row(70000, u'r');
    writer.WriteText(row);
    // True only until the first piece goes out; after that the front has been taken and can only
    // be replaced.
    EXPECT_TRUE(writer.StartsStreaming());
    writer.StreamBody();
    EXPECT_FALSE(writer.StartsStreaming());
    writer.AddHeadText(c.addedHeadText, false);
    // Stands for what the caller already holds when the page ends; it is compared with the
    // foreseen lead.
    std::u16string rest = u"\r\n";
    writer.WriteDocument(rest);
    std::vector<std::string> texts;
    for (const std::u16string& text : stream.texts) texts.push_back(Utf8(text));
    EXPECT_EQ(texts, c.texts) << Utf8(c.addedHeadText);
    EXPECT_EQ(stream.body + rest, row);
    // Foreseen text never enters the head itself, which holds just what was added.
    EXPECT_EQ(Utf8(writer.Head()), "<HEAD>" + Utf8(c.addedHeadText));
  }
}

TEST(Html32Writer, FormatsLengthsForCss) {
  struct Case {
    std::int32_t value, units;
    const char* text;
  };
  // Unit 1 prints whole pixels; 0, 2 and 3 print thousandths with three decimals as inches. A
  // negative value below one inch loses its leading zero: 5 gives 0.005in but -5 gives -.005in.
  // INT32_MIN is here because its magnitude does not fit into 32 signed bits.
  const Case cases[] = {{7, 2, "0.007in"},
                        {123456, 3, "123.456in"},
                        {15, 1, "15px"},
                        {1250, 0, "1.250in"},
                        {5, 2, "0.005in"},
                        {-5, 2, "-.005in"},
                        {-250, 2, "-.250in"},
                        {-3, 1, "-3px"},
                        {0, 2, "0.000in"},
                        {0, 1, "0px"},
                        {-1250, 2, "-1.250in"},
                        {INT32_MIN, 1, "-2147483648px"},
                        {INT32_MAX, 2, "2147483.647in"}};
  for (const Case& c : cases) {
    std::u16string text;
    rpFormatPixels(c.value, c.units, text);
    EXPECT_EQ(Utf8(text), c.text) << c.value;
  }
  std::u16string colour = u"x";
  RPHTML32 writer(true, false, false);
  // This writer yields no colour text, and it clears what the string held before.
  writer.FormatColor(0xFF, colour);
  EXPECT_TRUE(colour.empty());
}

}  // namespace
}  // namespace rp
