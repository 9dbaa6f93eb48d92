#include "engine/web/html/xhtml10_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/instance.h"
#include "engine/web/cell_style.h"
#include "engine/web/html/css_writer.h"
#include "engine/web/html/html_writer_test_text.h"
#include "engine/web/template_args.h"
#include "runtime/files/atomic_file.h"
#include "runtime/files/temp_file.h"

namespace rp {
namespace {

using testing::Utf8;

RPCellStyle Style(std::uint32_t number) {
  RPCellStyle style;
  rpInitCellStyle(style);
  style.uniqueNumber = number;
  return style;
}

class XhtmlWriter : public ::testing::Test {
 protected:
  XhtmlWriter() { instance_.units = Units::ThousandthsInch; }
  RPXHTML10 Make(bool grid = false) { return RPXHTML10(instance_, u"page", false, u"my_page", true, false, grid); }
  static std::string Page(RPXHTML10& writer) {
    std::u16string text;
    EXPECT_EQ(writer.GetDocumentText(text, false), kXhtmlOk);
    return Utf8(text);
  }
  static std::string Css(RPXHTML10& writer) {
    std::string text;
    RPCSSWriter::WriteSheet(text, *writer.StyleSheet());
    return text;
  }
  RPInstance instance_;
};

TEST_F(XhtmlWriter, ServesAsHtmlEmptyElementsWithEndTagsVoidOnesClosedInPlace) {
  RPXHTML10 writer = Make();
  ASSERT_EQ(writer.BeginDocument(false, false, u"f"), kXhtmlOk);
  writer.BeginDiv(std::nullopt, std::nullopt, nullptr, std::nullopt, u"d");
  writer.EndDiv();
  writer.WriteLineBreak();
  writer.WriteTextInput(u"n", 0, -1, u"R&D \"x\"", std::nullopt, nullptr, std::nullopt);
  writer.BeginTextArea(u"t", 2, 10, true, std::nullopt, nullptr, std::nullopt);
  writer.EndTextArea();
  writer.WriteText(u"a < b & c");
  EXPECT_EQ(Page(writer),
            "<div><div id=\"d\"></div><br /><input type=\"text\" name=\"n\" value=\"R&amp;D &quot;x&quot;\" />"
            "<textarea name=\"t\" rows=\"2\" cols=\"10\" wrap=\"soft\"></textarea>a &lt; b &amp; c</div>");
}

TEST_F(XhtmlWriter, AttributeTextsGivePairsQuotedValuesAndBareNames) {
  struct Case {
    std::u16string_view text;
    std::string expected;
  } cases[] = {
      {u"a=1 b='x y' c d=2", "<div a=\"1\" b=\"x y\" c=\"c\" d=\"2\"></div>"},
      {u"a=1 c", "<div a=\"1\"></div>"},  // a bare name at the very end is no attribute
      {u"Title=\"open", "<div title=\"open\"></div>"},
      {u" onSubmit=\"{return false;}\"", "<div onsubmit=\"{return false;}\"></div>"},
  };
  for (const Case& c : cases) {
    RPXHTML10 writer = Make();
    ASSERT_EQ(writer.BeginDocument(false, false, u"f"), kXhtmlOk);
    writer.BeginDiv(std::nullopt, c.text, nullptr, std::nullopt, std::nullopt);
    writer.EndDiv();
    const std::string page = Page(writer);
    EXPECT_EQ(page.substr(5, page.size() - 11), c.expected) << Utf8(c.text);
  }
}

TEST_F(XhtmlWriter, ClosingTheRootKeepsItAndReports) {
  RPXHTML10 writer = Make();
  ASSERT_EQ(writer.BeginDocument(true, false, u"pg_dataForm"), kXhtmlOk);
  EXPECT_LT(writer.EndDiv(), 0);
  EXPECT_EQ(Utf8(instance_.messageText), "Unknown DOM exception ascending tree.");
  writer.WriteText(u"x");
  EXPECT_EQ(Page(writer), "<form name=\"pg_dataForm\" method=\"\" action=\"\" onsubmit=\"{return false;}\">x</form>");
}

TEST_F(XhtmlWriter, MarkupValuesAreImportedWhenWellFormedElseText) {
  RPXHTML10 writer = Make();
  ASSERT_EQ(writer.BeginDocument(false, false, u"f"), kXhtmlOk);
  writer.BeginSpan(std::nullopt, nullptr, std::nullopt, std::nullopt);
  writer.WriteHtmlValue(u"<b>x</b>", true);
  writer.WriteHtmlValue(u"1 < 2", false);
  writer.WriteHtmlValue(u"<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><a>&e;</a>", false);
  writer.EndSpan();
  const std::string page = Page(writer);
  EXPECT_EQ(page.substr(0, 43), "<div><span valueishtml=\"1\"><b>x</b>1 &lt; 2");
  EXPECT_EQ(page.find("root:"), std::string::npos);
}

TEST_F(XhtmlWriter, EqualLooksShareOneRuleAndTheFirstCellsClassEachElementItsPlace) {
  RPXHTML10 writer = Make();
  ASSERT_EQ(writer.BeginDocument(false, false, u"f"), kXhtmlOk);
  writer.InitStyleSheet();
  RPCellStyle first = Style(31);
  first.fontText = u"10pt \"Arial\"";
  first.backgroundColour = 0x0000FF;
  first.x = 1500;
  first.y = 5;
  RPCellStyle second = first;
  second.uniqueNumber = 32;
  second.x = -5;
  writer.BeginDiv(std::nullopt, std::nullopt, &first, std::nullopt, std::nullopt);
  writer.EndDiv();
  writer.BeginDiv(std::nullopt, std::nullopt, &second, std::nullopt, std::nullopt);
  writer.EndDiv();
  EXPECT_EQ(Utf8(first.className), "my-page1F");
  EXPECT_EQ(Utf8(second.className), "my-page1F");
  const std::string css = Css(writer);
  EXPECT_EQ(css,
            ".my-page1F{background-color:#ff0000;width:100%;color:#000000;font:10pt \"Arial\";font-style:normal;"
            "font-weight:normal;text-decoration:none;text-align:left;}\n"
            ".my-page1F{position:absolute;left:1.500in;top:0.005in;}\n"
            ".my-page1F{position:absolute;left:-.005in;top:0.005in;}\n");
  EXPECT_NE(Page(writer).find("<div class=\"my-page1F\"></div>"), std::string::npos);
}

// More looks than a row's cells take turns among: each cell still joins the rule of its own look, whichever part
// of the look tells it from the others.
TEST_F(XhtmlWriter, ManyLooksInTurnEachKeepTheirOwnRule) {
  RPXHTML10 writer = Make();
  ASSERT_EQ(writer.BeginDocument(false, false, u"f"), kXhtmlOk);
  writer.InitStyleSheet();
  const auto look = [](int k) {
    RPCellStyle cell = Style(40 + static_cast<std::uint32_t>(k));
    cell.fontText = k == 6 ? u"9pt \"Arial\"" : u"10pt \"Arial\"";
    cell.alignment = static_cast<std::int16_t>(k % 3);
    cell.italic = k == 3;
    cell.borderWidth = k == 4 ? 2 : -1;
    cell.textColour = k == 5 ? 0x00FF00 : 0;
    cell.y = 10;
    return cell;
  };
  constexpr int kLooks = 7, kRows = 5;
  for (int row = 0; row < kRows; ++row) {
    for (int k = 0; k < kLooks; ++k) {
      RPCellStyle cell = look(k);
      const std::u16string name = u"c_" + std::u16string(1, u'0' + k) + u"_" + std::u16string(1, u'0' + row);
      writer.BeginDiv(name, std::nullopt, &cell, std::nullopt, std::nullopt);
      writer.EndDiv();
    }
  }
  const std::string css = Css(writer);
  for (int k = 0; k < kLooks; ++k) {
    std::string selectors;
    for (int row = 0; row < kRows; ++row) {
      selectors += (row == 0 ? "." : ",.") + std::string("c_") + std::to_string(k) + "_" + std::to_string(row);
    }
    const std::size_t at = css.find(selectors + "{");
    EXPECT_TRUE(at != std::string::npos && (at == 0 || css[at - 1] == '\n')) << k << "\n" << css;
  }
}

TEST_F(XhtmlWriter, ElementsAtOnePlaceShareItsRuleAndALaterPlaceStillWins) {
  RPXHTML10 writer = Make();
  instance_.units = Units::Pixels;
  ASSERT_EQ(writer.BeginDocument(false, false, u"f"), kXhtmlOk);
  writer.InitStyleSheet();
  // Each element's class is its own (an id), as the cells of every row have it.
  auto place = [&](std::u16string_view name, std::int32_t x) {
    RPCellStyle cell = Style(7);
    cell.fontText = u"9pt x";
    cell.x = x;
    cell.y = 2;
    writer.BeginDiv(name, std::nullopt, &cell, std::nullopt, std::nullopt);
    writer.EndDiv();
  };
  place(u"a_0", 10);
  place(u"b_0", 50);
  place(u"a_1", 10);
  place(u"a_1", 10);  // the same place again adds nothing
  place(u"b_1", 50);
  place(u"b_0", 10);  // moved back to where a_0 stands: a rule after its first one, not the earlier rule of a_0
  place(u"c_0", 10);  // joins the newest rule of that place
  place(u"a_0", 50);  // moved on: the rule of b_0 stands after its own, so it serves
  const std::string css = Css(writer);
  // The look: an unshared sheet compares a new selector with the rule's first two only.
  EXPECT_EQ(css.substr(0, css.find('{')), ".a_0,.b_0,.a_1,.a_1,.b_1,.c_0") << css;
  EXPECT_NE(css.find("}\n.a_0,.a_1{position:absolute;left:10px;top:2px;}\n"
                     ".b_0,.b_1,.a_0{position:absolute;left:50px;top:2px;}\n"
                     ".b_0,.c_0{position:absolute;left:10px;top:2px;}\n"),
            std::string::npos)
      << css;
}

// Long runs of selectors of every form that a row number can take, placed again and moved about: the sheet's
// place rules are those of a plain list of every selector's last rule and every place's newest rule. A number
// with a leading zero names another selector than the number without it; a number far past the others of its
// name, or of ten digits, is still found when met again, also after the rows have caught up with it.
TEST_F(XhtmlWriter, PlaceRulesOfNumberedSelectorsAreThoseOfAPlainList) {
  RPXHTML10 writer = Make();
  instance_.units = Units::Pixels;
  ASSERT_EQ(writer.BeginDocument(false, false, u"f"), kXhtmlOk);
  writer.InitStyleSheet();
  struct Rule {
    std::int32_t x;
    std::string selectors;
  };
  std::vector<Rule> rules;
  std::map<std::string, std::size_t> lastOf;
  std::map<std::int32_t, std::size_t> newestOf;
  std::uint32_t seed = 12345;
  const auto place = [&](const std::string& name) {
    seed = seed * 1103515245u + 12345u;
    const std::int32_t x = static_cast<std::int32_t>((seed >> 16) % 3) * 10;
    RPCellStyle cell = Style(7);
    cell.fontText = u"9pt x";
    cell.x = x;
    cell.y = 2;
    const std::u16string wide(name.begin(), name.end());
    writer.BeginDiv(wide, std::nullopt, &cell, std::nullopt, std::nullopt);
    writer.EndDiv();
    const auto last = lastOf.find(name);
    if (last != lastOf.end() && rules[last->second].x == x) return;
    const auto newest = newestOf.find(x);
    std::size_t at = 0;
    if (newest != newestOf.end() && (last == lastOf.end() || newest->second > last->second)) {
      at = newest->second;
    } else {
      at = rules.size();
      rules.push_back({x, ""});
      newestOf[x] = at;
    }
    rules[at].selectors += (rules[at].selectors.empty() ? "." : ",.") + name;
    lastOf[name] = at;
  };
  for (int r = 0; r < 9000; ++r) {
    const std::string n = std::to_string(r);
    place("a_" + n);
    place("a_0" + n);                                                  // "a_00", "a_01" ...: not "a_0", "a_1"
    if (r % 3 == 0) place("a_" + std::to_string(r / 3));               // an earlier row of the name again
    if (r % 500 == 0) place("b_" + std::to_string(r * 100));           // ever farther ahead of its name's rows
    if (r % 700 == 0) place("a_" + std::to_string(r + 6000));          // ahead of the rows, which catch up with it
    if (r % 1000 == 0) place("c_" + std::to_string(4000000000u + r));  // ten digits
    if (r % 1500 == 0) place("d");
    if (r % 1500 == 0) place("7");
  }
  std::string expected;
  for (const Rule& rule : rules) {
    expected += rule.selectors + "{position:absolute;left:" + std::to_string(rule.x) + "px;top:2px;}\n";
  }
  const std::string css = Css(writer);
  const std::size_t places = css.find("}\n") + 2;
  ASSERT_EQ(css.size() - places, expected.size());
  EXPECT_TRUE(css.compare(places, std::string::npos, expected) == 0);
}

// The cells of each name keep their place from row to row and now and then move, to places that differ in every
// part a place rule writes (left or right, a width in pixels or in percent, a z-order); earlier rows and names
// without a number are placed again, so that a later rule of a place stands after the one a name joined last.
// The place rules are those of a plain list of every selector's last rule and every place's newest rule, in a
// page's own sheet and in one that a nested report shares (where a selector its look already has adds nothing).
TEST_F(XhtmlWriter, MovingCellsJoinTheNewestRuleOfTheirPlaceOfEveryKind) {
  instance_.units = Units::Pixels;
  for (const bool shared : {false, true}) {
    SCOPED_TRACE(shared ? "a shared sheet" : "the page's own sheet");
    RPXHTML10 parent = Make();
    ASSERT_EQ(parent.BeginDocument(false, false, u"f"), kXhtmlOk);
    parent.InitStyleSheet();
    RPXHTML10 child(instance_, u"page", false, u"my_page", true, false, false, parent.StyleSheet());
    RPXHTML10& writer = shared ? child : parent;
    if (shared) {
      ASSERT_EQ(writer.BeginDocument(false, false, u"f"), kXhtmlOk);
    }
    struct Place {
      std::int32_t x, width, zOrder;
      bool rightToLeft, percent;
    };
    const Place places[] = {
        {10, -1, 0, false, false}, {10, -1, 0, true, false}, {50, 40, 0, false, false}, {50, 40, 0, false, true},
        {50, 40, 3, false, true},  {10, -1, 3, true, false}, {-1, 40, 0, true, true},   {-1, 40, 0, false, true},
    };
    const auto declarations = [](const Place& place) {
      std::string text = "position:absolute;";
      if (place.x != -1) text += (place.rightToLeft ? "right:" : "left:") + std::to_string(place.x) + "px;";
      text += "top:2px;";
      if (place.width != -1) text += "width:" + std::to_string(place.width) + (place.percent ? "%;" : "px;");
      if (place.zOrder != 0) text += "z-index:" + std::to_string(place.zOrder) + ";";
      return text;
    };
    struct Rule {
      std::string declarations, selectors;
    };
    std::vector<Rule> rules;
    std::map<std::string, std::size_t> lastOf, newestOf;
    std::map<std::string, std::size_t> placeOf;  // of each name, the place its cells stand at for now
    std::uint32_t seed = 2024;
    const auto place = [&](const std::string& name, const std::string& stem) {
      seed = seed * 1103515245u + 12345u;
      std::size_t& at = placeOf[stem];
      if ((seed >> 16) % 5 == 0) at = (seed >> 20) % std::size(places);
      const Place& where = places[at];
      RPCellStyle cell = Style(7);
      cell.fontText = u"9pt x";
      cell.x = where.x;
      cell.y = 2;
      cell.width = where.width;
      cell.zOrder = where.zOrder;
      cell.rightToLeft = where.rightToLeft;
      cell.widthInPercent = where.percent;
      const std::u16string wide(name.begin(), name.end());
      writer.BeginDiv(wide, std::nullopt, &cell, std::nullopt, std::nullopt);
      writer.EndDiv();
      const auto last = lastOf.find(name);
      if (shared && last != lastOf.end()) return;
      const std::string text = declarations(where);
      if (last != lastOf.end() && rules[last->second].declarations == text) return;
      const auto newest = newestOf.find(text);
      std::size_t rule = 0;
      if (newest != newestOf.end() && (last == lastOf.end() || newest->second > last->second)) {
        rule = newest->second;
      } else {
        rule = rules.size();
        rules.push_back({text, ""});
        newestOf[text] = rule;
      }
      rules[rule].selectors += (rules[rule].selectors.empty() ? "." : ",.") + name;
      lastOf[name] = rule;
    };
    for (int r = 0; r < 3000; ++r) {
      for (const std::string stem : {"a_", "b_", "c_"}) place(stem + std::to_string(r), stem);
      if (r % 7 == 0) place("a_" + std::to_string(r / 2), "a_");  // an earlier row again, at its name's place
      if (r % 11 == 0) place("h", "h");
      if (r % 13 == 0) place("b_" + std::to_string(r / 3), "c_");  // at another name's place
    }
    std::string expected;
    for (const Rule& rule : rules) expected += rule.selectors + "{" + rule.declarations + "}\n";
    const std::string css = Css(writer);
    const std::size_t at = css.find("}\n") + 2;
    ASSERT_EQ(css.size() - at, expected.size());
    EXPECT_TRUE(css.compare(at, std::string::npos, expected) == 0);
  }
}

// A page whose bands go out as text when they end is the page of the whole tree, escapes, void elements, a nested
// document and the elements between bands included.
// Places are equal when their rules' texts are: a direction or a percent mark without the length it belongs to
// says nothing, and elements so placed share the rule.
TEST_F(XhtmlWriter, PlacesThatWriteTheSameRuleShareIt) {
  RPXHTML10 writer = Make();
  ASSERT_EQ(writer.BeginDocument(false, false, u"f"), kXhtmlOk);
  writer.InitStyleSheet();
  const auto place = [&](std::u16string_view name, bool rightToLeft, bool percent, std::int32_t width) {
    RPCellStyle cell = Style(4);
    cell.y = 250;
    cell.width = width;
    cell.rightToLeft = rightToLeft;
    cell.widthInPercent = percent;
    writer.BeginDiv(name, std::nullopt, &cell, std::nullopt, std::nullopt);
    writer.EndDiv();
  };
  place(u"a", false, false, -1);
  place(u"b", true, true, -1);  // neither a left nor a width: the same rule as a's
  place(u"c", false, true, 50);
  place(u"d", false, false, 50);
  const std::string css = Css(writer);
  EXPECT_NE(css.find(".a,.b{position:absolute;top:0.250in;}\n"
                     ".c{position:absolute;top:0.250in;width:50%;}\n"
                     ".d{position:absolute;top:0.250in;width:0.050in;}\n"),
            std::string::npos)
      << css;
}

TEST_F(XhtmlWriter, BandsWrittenOutAsTheyEndGiveThePageOfTheTree) {
  runtime::XmlDocument child;
  ASSERT_TRUE(child.Parse(u"<div class=\"c\"><b>R&amp;D</b><br/></div>", {}, nullptr));
  const auto page = [&](bool writeOut) {
    RPXHTML10 writer = Make();
    writer.SetWritesBandsOut(writeOut);
    EXPECT_EQ(writer.BeginDocument(true, false, u"f"), kXhtmlOk);
    writer.InitStyleSheet();
    for (std::uint32_t row = 0; row < 3; ++row) {
      RPCellStyle band = Style(1);
      band.classNameSet = true;
      band.y = static_cast<std::int32_t>(row) * 20;
      writer.BeginBand(row, std::nullopt, &band, u"detail", u"d_" + std::u16string(1, u'0' + row), 0);
      RPCellStyle cell = Style(2);
      cell.fontText = u"9pt x";
      writer.BeginDiv(u"v_" + std::u16string(1, u'0' + row), std::nullopt, &cell, std::nullopt, std::nullopt);
      writer.WriteText(row == 1 ? u"a < b & \"c\" \u00e9" : u"plain");
      writer.WriteLineBreak();
      writer.EndDiv();
      writer.WriteTextInput(u"n", 0, -1, u"R&D", std::nullopt, nullptr, std::nullopt);
      if (row == 2) writer.WriteDetailStyle(child, cell, true);
      writer.EndBand();
      if (row == 0) writer.WriteHiddenInput(u"h", u"1", std::nullopt, nullptr);
    }
    writer.WriteStyleSheetLink(u"s.css", u"s");
    return std::pair(Page(writer), Css(writer));
  };
  const auto tree = page(false);
  EXPECT_EQ(page(true), tree);
  EXPECT_NE(
      tree.first.find("a &lt; b &amp; \"c\" \xc3\xa9<br /></div><input type=\"text\" name=\"n\" value=\"R&amp;D\" />"),
      std::string::npos)
      << tree.first;
}

// Text cells that a band written out takes as markup at once give the page and sheet of the tree: the div they
// are filled in keeps nothing of the cell before (its direction, attributes or text), a cell without text is an
// empty div, and a text that no XML holds stays a node of the band.
TEST_F(XhtmlWriter, TextCellsWrittenWholeGiveThePageOfTheTree) {
  struct Cell {
    bool rightToLeft;
    std::optional<std::u16string> events, appended, text;
  };
  const std::vector<Cell> cells = {
      {true, u"onclick=\"go('a')\" title='t'", std::nullopt, u"a < b & \"c\" \u00e9"},
      {false, std::nullopt, std::nullopt, u"plain"},
      {false, std::nullopt, u"class=\"over\" data-x=1", std::nullopt},
      {true, std::nullopt, std::nullopt, u""},
      {false, u"title=\"x\"", std::nullopt, u"bad \u0001 text"},
      {false, std::nullopt, std::nullopt, u"after"},
  };
  const auto page = [&](bool writeOut) {
    RPXHTML10 writer = Make();
    writer.SetWritesBandsOut(writeOut);
    EXPECT_EQ(writer.BeginDocument(true, false, u"f"), kXhtmlOk);
    writer.InitStyleSheet();
    // Outside a band, and in each of two bands.
    writer.WriteTextDiv(u"lone", std::nullopt, nullptr, std::nullopt, u"x");
    for (std::uint32_t row = 0; row < 2; ++row) {
      RPCellStyle band = Style(1);
      band.classNameSet = true;
      band.y = static_cast<std::int32_t>(row) * 20;
      writer.BeginBand(row, std::nullopt, &band, u"detail", u"d_" + std::u16string(1, u'0' + row), 0);
      for (std::size_t k = 0; k < cells.size(); ++k) {
        const Cell& c = cells[k];
        RPCellStyle cell = Style(2 + static_cast<std::uint32_t>(k % 2));
        cell.fontText = u"9pt x";
        cell.rightToLeft = c.rightToLeft;
        cell.x = static_cast<std::int32_t>(k) * 100;
        const std::u16string name = u"v" + std::u16string(1, u'0' + static_cast<char16_t>(k)) + u"_" +
                                    std::u16string(1, u'0' + static_cast<char16_t>(row));
        const auto view = [](const std::optional<std::u16string>& text) {
          return text ? RPOptText(*text) : RPOptText();
        };
        writer.WriteTextDiv(name, view(c.events), &cell, view(c.appended), view(c.text));
      }
      if (row == 0) writer.WriteLineBreak();
      writer.EndBand();
    }
    return std::pair(Page(writer), Css(writer));
  };
  const auto tree = page(false);
  EXPECT_EQ(page(true), tree);
  EXPECT_NE(tree.first.find("<div dir=\"rtl\" class=\"v0_0\" onclick=\"go('a')\" title=\"t\">a &lt; b &amp; "
                            "\"c\" \xc3\xa9</div><div class=\"v1_0\">plain</div><div class=\"over\" "
                            "data-x=\"1\"></div><div dir=\"rtl\" class=\"v3_0\"></div>"),
            std::string::npos)
      << tree.first;
}

// Lengths in thousandths of an inch keep four digits, the sign taking one of them; pixels are whole numbers.
TEST_F(XhtmlWriter, LengthsInInchesAndPixels) {
  RPXHTML10 writer = Make();
  const struct {
    Units units;
    std::int32_t length;
    const char* text;
  } cases[] = {
      {Units::ThousandthsInch, 0, "0.000in"},
      {Units::ThousandthsInch, 5, "0.005in"},
      {Units::ThousandthsInch, -5, "-.005in"},
      {Units::ThousandthsInch, -15, "-.015in"},
      {Units::ThousandthsInch, 1250, "1.250in"},
      {Units::ThousandthsInch, -1250, "-1.250in"},
      {Units::ThousandthsInch, 123456, "123.456in"},
      {Units::ThousandthsInch, INT32_MIN, "-2147483.648in"},
      {Units::Pixels, 0, "0px"},
      {Units::Pixels, -3, "-3px"},
      {Units::Pixels, 2000000, "2000000px"},
  };
  for (const auto& c : cases) {
    instance_.units = c.units;
    EXPECT_EQ(Utf8(writer.FormatLength(c.length)), c.text) << c.length;
  }
}

// The controls of the page's form, each with its attributes in their order: a read-only choice keeps its state
// (its click does nothing, the first attribute text is not used), a given tab order replaces the cell's, and a
// disabled picture button shows grey (for Netscape without a link around its image).
TEST_F(XhtmlWriter, FormControlsWriteTheirAttributesInOrder) {
  const auto page = [&](bool netscape, const std::function<void(RPXHTML10&, RPCellStyle&)>& write) {
    RPXHTML10 writer(instance_, u"page", true, u"my_page", !netscape, netscape, false);
    EXPECT_EQ(writer.BeginDocument(false, false, u"f"), kXhtmlOk);
    RPCellStyle cell = Style(3);
    write(writer, cell);
    std::string text = Page(writer);
    return text.substr(5, text.size() - 11);  // inside the root div
  };
  const struct {
    bool netscape;
    std::function<void(RPXHTML10&, RPCellStyle&)> write;
    const char* markup;
  } cases[] = {
      {false,
       [](RPXHTML10& w, RPCellStyle& c) {
         c.tabStop = TabStop::Index;
         c.tabOrder = 7;
         w.WriteCheckBox(u"c", u"Y", true, u"onclick=a()", 5, true, u"title=t", &c, u"k");
       },
       "<input class=\"k\" tabindex=\"5\" type=\"checkbox\" name=\"c\" checked=\"checked\" value=\"Y\" "
       "onclick=\"{return false;}\" title=\"t\" />"},
      {false,
       [](RPXHTML10& w, RPCellStyle&) {
         w.WriteRadioButton(u"r", u"2", false, u"onclick=a()", std::nullopt, true, std::nullopt, nullptr, std::nullopt,
                            u"grp");
         w.WriteRadioButton(u"r", u"3", false, u"onclick=a()", std::nullopt, false, std::nullopt, nullptr, std::nullopt,
                            u"grp");
       },
       "<input type=\"radio\" name=\"r\" value=\"2\" onclick=\"{return false;}\" KFReadOnlyRadioBtnName=\"grp\" />"
       "<input type=\"radio\" name=\"r\" value=\"3\" onclick=\"a()\" />"},
      {false,
       [](RPXHTML10& w, RPCellStyle& c) {
         w.WriteTextInput(u"t", 0, -1, std::nullopt, std::nullopt, nullptr, std::nullopt);
         w.WritePasswordInput(u"p", 8, 20, u"s", u"a=1", &c, u"b");
       },
       "<input type=\"text\" name=\"t\" /><input type=\"password\" name=\"p\" size=\"8\" maxlength=\"20\" "
       "value=\"s\" class=\"p\" a=\"1\" />"},
      {false,
       [](RPXHTML10& w, RPCellStyle& c) {
         c.enabled = false;
         w.BeginSelect(u"s", std::nullopt, &c, std::nullopt);
         w.BeginOption(u"v", true, true);
         w.WriteText(u"x");
         w.EndOption();
         w.EndSelect();
       },
       "<select name=\"s\" class=\"s\" disabled=\"disabled\"><option value=\"v\" selected=\"selected\" "
       "notinoption=\"true\">x</option></select>"},
      {true,
       [](RPXHTML10& w, RPCellStyle& c) {
         c.enabled = false;
         c.width = 20;
         c.height = 10;
         w.WritePictureButton(u"b", u"a.gif", u"go", u"onclick=a()", &c);
       },
       "<div style=\"display:block;visibility:visible;border-width:3px;border-style:outset;\">"
       "<img name=\"b\" src=\"a.gif\" alt=\"go\" width=\"20\" height=\"10\" /></div>"},
      {false,
       [](RPXHTML10& w, RPCellStyle& c) {
         c.enabled = false;
         w.WritePictureButton(u"b", u"a.gif", std::nullopt, std::nullopt, &c);
       },
       "<input type=\"image\" name=\"b\" src=\"a.gif\" class=\"b\" disabled=\"disabled\" style=\"filter:gray\" />"},
  };
  for (const auto& c : cases) EXPECT_EQ(page(c.netscape, c.write), c.markup);
  // A script for a file that is not published leaves only the end tag.
  RPXHTML10 writer = Make();
  const std::u16string script = u"*/\nx();";
  writer.WriteScriptEndTag(&script, u"never.js", false);
  EXPECT_EQ(Utf8(writer.RawBuffer()), "</script>\r\n");
}

TEST_F(XhtmlWriter, BackgroundsAndLengthsByTheirRules) {
  RPXHTML10 writer = Make();
  instance_.units = Units::Pixels;
  ASSERT_EQ(writer.BeginDocument(false, false, u"f"), kXhtmlOk);
  writer.InitStyleSheet();
  RPCellStyle none = Style(1);
  none.backgroundColour = 0;  // transparent
  none.width = 12;
  RPCellStyle absent = Style(2);
  absent.backgroundColour = -1;  // no background at all
  absent.underline = absent.strikeOut = true;
  absent.fontText = u"8pt x";
  writer.BeginDiv(std::nullopt, std::nullopt, &none, std::nullopt, std::nullopt);
  writer.EndDiv();
  writer.BeginDiv(std::nullopt, std::nullopt, &absent, std::nullopt, std::nullopt);
  writer.EndDiv();
  const std::string css = Css(writer);
  EXPECT_NE(css.find(".my-page1{background-color:transparent;}"), std::string::npos);
  EXPECT_NE(css.find("width:12px;"), std::string::npos);
  EXPECT_EQ(css.find("100%"), std::string::npos);
  EXPECT_NE(css.find("text-decoration:underline;text-decoration:line-through;"), std::string::npos);
}

TEST_F(XhtmlWriter, StyleTextsGoInPiecesCutAtLineEnds) {
  RPXHTML10 writer = Make();
  ASSERT_EQ(writer.BeginDocument(false, false, u"f"), kXhtmlOk);
  writer.WriteText(u"x");
  std::u16string text;
  while (text.size() < 400000) text += u".a{color:red;}\n";
  writer.WriteStyleBlock(text, u"s", true);
  writer.WriteStyleBlock(text, u"s", false);
  const std::string raw = Utf8(writer.RawBuffer());
  std::size_t blocks = 0;
  for (auto at = raw.find("<style id=\"s\""); at != std::string::npos; at = raw.find("<style id=\"s\"", at + 1)) {
    ++blocks;
  }
  EXPECT_EQ(blocks, 3u);
  EXPECT_NE(raw.find("}\n-->\r\n</style>"), std::string::npos);
  const std::string page = Page(writer);
  EXPECT_EQ(page.find("<div><style id=\"s\" type=\"text/css\"><!--"), 0u);
}

TEST_F(XhtmlWriter, ScriptBodyIsACommentedSectionAndFilesAreWrittenWhole) {
  auto folder = runtime::TempDirectory::Create();
  ASSERT_TRUE(folder);
  RPXHTML10 writer = Make();
  ASSERT_EQ(writer.BeginDocument(false, false, u"f"), kXhtmlOk);
  writer.BeginScript(u"text/javascript", u"", std::nullopt);
  writer.EndScript(u"*/\r\nvar a = 1;\r\n", std::nullopt, false);
  EXPECT_EQ(Page(writer), "<div><script type=\"text/javascript\">/*<![CDATA[*/\r\nvar a = 1;\r\n//]]></script></div>");
  const std::string path = folder->Path() + "/_rows1.js";
  EXPECT_EQ(writer.PublishScriptFile(u"var \u00e9;", runtime::Utf8ToUtf16(path)), 0);
  EXPECT_EQ(runtime::ReadWholeFile(path).value_or(""), "var \xc3\xa9;");  // UTF-8, no byte-order mark
  EXPECT_LT(writer.PublishScriptFile(u"x", runtime::Utf8ToUtf16(folder->Path() + "/none/x.js")), 0);
  // A file holds the script without the end of the page's comment that a script text begins with.
  writer.BeginScript(u"text/javascript", u"_rows1.js", std::nullopt);
  EXPECT_EQ(writer.EndScript(u" */\r\nvar b;", runtime::Utf8ToUtf16(path), true), 0);
  EXPECT_EQ(runtime::ReadWholeFile(path).value_or(""), "var b;");
}

TEST_F(XhtmlWriter, RawFieldsAndLinksPostBackTheTextTheyWereGiven) {
  RPXHTML10 writer = Make();
  writer.WriteHiddenField(u"ctx", u"a \"b\" \\ c\nd & e");
  writer.WriteFormStartTag(u"f", u"POST", u"/x?a=1&b=\"2\"");
  writer.WriteScriptStartTag(u"text/javascript", u"/js/a.js", u"s");
  writer.WriteScriptEndTag(nullptr, std::nullopt, false);
  EXPECT_EQ(Utf8(writer.RawBuffer()),
            "<input type=\"hidden\" name=\"ctx\" value=\"a &quot;b&quot; \\ c&#10;d &amp; e\" />\r\n"
            "<form name=\"f\" method=\"POST\" action=\"/x?a=1&amp;b=&quot;2&quot;\">\r\n"
            "<script id=\"s\" type=\"text/javascript\" src=\"/js/a.js\">\r\n</script>\r\n");
  std::u16string url;
  writer.AppendUrlEscaped(url, u"a b/c+\x01");
  EXPECT_EQ(Utf8(url), "a%20b%2Fc%2B%01");
  std::u16string script;
  writer.AppendScriptEscaped(script, u"</script>']]>");
  EXPECT_EQ(script.find(u"</script>"), std::u16string::npos);
  EXPECT_EQ(script.find(u"]]>"), std::u16string::npos);
  EXPECT_EQ(script.find(u'\''), std::u16string::npos);
}

TEST_F(XhtmlWriter, TransformSectionsRunFromATimerWhenTheHostShowsThePage) {
  const char16_t* const kTemplate =
      u"#s TransformMSXML40\n<div id=\"m\">wait</div><script language=\"JavaScript\">go(\"$D\");</script>\n#es\n";
  RPHTMLTemplateArgs arguments;
  for (const bool hosted : {false, true}) {
    RPXHTML10 writer = Make();
    std::vector<std::string> told;
    if (hosted) {
      writer.SetResourceCallback(
          [&](std::intptr_t, std::intptr_t, std::u16string_view text) { told.push_back(Utf8(text)); });
    }
    std::u16string out;
    writer.ExpandTemplateSection(kTemplate, u"transformmsxml40", arguments, &out);
    writer.ExpandTemplateSection(kTemplate, u"TransformMSXML40", arguments, &out);
    EXPECT_NE(Utf8(out).find("<div id=\"m\">"), std::string::npos);
    EXPECT_EQ(Utf8(writer.DeferredScript()),
              hosted ? "window.setTimeout(\"KF_ShowMask();go('');;KF_HideMask();\", 200);" : "");
  }
}

TEST_F(XhtmlWriter, ANestedDocumentStandsAtItsCellsPlace) {
  runtime::XmlDocument child;
  ASSERT_TRUE(child.Parse(u"<div style=\"position:relative;\"><span>x</span></div>", {}, nullptr));
  RPXHTML10 writer = Make();
  ASSERT_EQ(writer.BeginDocument(false, false, u"f"), kXhtmlOk);
  RPCellStyle cell = Style(1);
  cell.x = 250;
  cell.y = 1000;
  writer.WriteDetailStyle(child, cell, true);
  EXPECT_EQ(Page(writer),
            "<div><div style=\"position:relative; left:0.250in; top:1.000in;\" __kfband=\"detail\">"
            "<span>x</span></div></div>");
}

TEST_F(XhtmlWriter, TablesCellsBandsAndTabOrders) {
  RPXHTML10 writer = Make(true);
  ASSERT_EQ(writer.BeginDocument(false, false, u"f"), kXhtmlOk);
  writer.InitStyleSheet();
  writer.BeginTable(true, nullptr, -1, -1, -1, std::nullopt, std::nullopt);
  writer.BeginRow(std::nullopt, nullptr, std::nullopt);
  RPCellStyle cell = Style(5);
  cell.alignment = 2;
  writer.BeginCell(std::nullopt, &cell, 1, 1, 0, true);
  writer.EndCell();
  writer.EndRow();
  writer.EndTable();
  writer.BeginTable(false, nullptr, 0, 2, 3, u"50%", std::nullopt);
  writer.EndTable();
  RPCellStyle band = Style(6);
  band.classNameSet = true;
  writer.BeginBand(3, std::nullopt, &band, u"detail", std::nullopt, 0);
  writer.EndBand();
  // A tab index of a long page stays a 32-bit number; an element out of the sequence is marked so.
  RPCellStyle far = Style(7), outside = Style(8);
  far.tabStop = TabStop::Index;
  far.tabOrder = 70000;
  outside.tabStop = TabStop::NotInSequence;
  writer.WriteTextInput(u"a", 0, -1, std::nullopt, std::nullopt, &far, std::nullopt);
  writer.WriteTextInput(u"b", 0, -1, std::nullopt, std::nullopt, &outside, std::nullopt);
  RPCellStyle line = Style(9);
  line.y = 1;
  writer.WriteHorizontalRule(&line, 0);
  writer.WriteVerticalRule(1, nullptr, 0);
  writer.AddVerticalRuleHeight(520, 1, 0);
  const std::string page = Page(writer);
  EXPECT_NE(page.find("<table border=\"border\"><tr><td nowrap=\"nowrap\" class=\"my-page5\" align=\"center\">"
                      "</td></tr></table>"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("<table cellspacing=\"2\" cellpadding=\"3\" border=\"0\" width=\"50%\"></table>"),
            std::string::npos);
  EXPECT_NE(page.find("<div class=\"my_page_detail_3\" __kfband=\"detail\"></div>"), std::string::npos);
  EXPECT_NE(page.find("tabindex=\"70000\""), std::string::npos);
  EXPECT_NE(page.find("tabindex=\"-32766\""), std::string::npos);
  EXPECT_NE(page.find("<div id=\"my_page_vr1_0\" class=\"my_page_vr1_0\"></div>"), std::string::npos);
  const std::string css = Css(writer);
  EXPECT_NE(css.find(".my_page_hr1{position:absolute;top:0.001in;margin:0;}"), std::string::npos) << css;
  EXPECT_EQ(css.find(".my_page_vr1_0{background-color:transparent;border-style:groove;border-width:1px;width:1px;"
                     "height:0.490in;}\n"),
            0u)
      << css;
}

// A radio button or check box stands at its place beside its label, as a line does: the browser's margin of the
// box goes. A text box keeps its own.
TEST_F(XhtmlWriter, ChoiceBoxesStandAtTheirPlacesWithoutTheBrowsersMargin) {
  RPXHTML10 writer = Make();
  ASSERT_EQ(writer.BeginDocument(false, false, u"f"), kXhtmlOk);
  writer.InitStyleSheet();
  RPCellStyle radio = Style(1), box = Style(2), text = Style(3);
  for (RPCellStyle* cell : {&radio, &box, &text}) {
    cell->x = 100;
    cell->y = 20;
  }
  writer.WriteRadioButton(u"r", u"a", false, std::nullopt, std::nullopt, false, std::nullopt, &radio, u"my_page_r",
                          std::nullopt);
  writer.WriteCheckBox(u"c", u"1", true, std::nullopt, std::nullopt, false, std::nullopt, &box, u"my_page_c");
  writer.WriteTextInput(u"t", 0, -1, std::nullopt, std::nullopt, &text, std::nullopt);
  const std::string css = Css(writer);
  EXPECT_NE(css.find(".my_page_r,.my_page_c{position:absolute;left:0.100in;top:0.020in;margin:0;}"), std::string::npos)
      << css;
  EXPECT_NE(css.find(".t{position:absolute;left:0.100in;top:0.020in;}"), std::string::npos) << css;
}

// A page's sheet goes into its files as it is made: they hold its text, split at the first line end at or after a
// third of it, also where the texts it keeps are not ASCII; a second file that cannot be begun leaves the first.
TEST_F(XhtmlWriter, SheetFilesHoldItsTextSplitAtTheFirstLineEndAfterAThird) {
  auto folder = runtime::TempDirectory::Create();
  ASSERT_TRUE(folder);
  struct Case {
    int rows;
    std::u16string_view name;
    bool secondBegins;
  } cases[] = {
      {20, u"v", true},                 // small: one file
      {30000, u"v", true},              // split
      {30000, u"\u00e9t\u00e9", true},  // split, the selectors' bytes counted from their UTF-8
      {30000, u"v", false},             // the second file cannot be begun
  };
  for (const Case& c : cases) {
    RPXHTML10 writer = Make();
    ASSERT_EQ(writer.BeginDocument(false, false, u"f"), kXhtmlOk);
    writer.InitStyleSheet();
    for (int row = 0; row < c.rows; ++row) {
      RPCellStyle cell = Style(7);
      cell.fontText = u"9pt x";
      cell.x = 10;
      cell.y = row % 7;
      writer.BeginDiv(std::u16string(c.name) + u"_" + runtime::Utf8ToUtf16(std::to_string(row)), std::nullopt, &cell,
                      std::nullopt, std::nullopt);
      writer.EndDiv();
    }
    const std::string all = Css(writer);
    const std::string first = folder->Path() + "/a.css";
    const std::string second = c.secondBegins ? folder->Path() + "/b.css" : folder->Path() + "/no/such/b.css";
    ASSERT_TRUE(runtime::WriteFileAtomically(first, "old"));
    std::remove((folder->Path() + "/b.css").c_str());
    RPCSSWriter css(nullptr);
    bool split = false;
    const std::int32_t status =
        css.WriteFile(*writer.StyleSheet(), runtime::Utf8ToUtf16(first), runtime::Utf8ToUtf16(second), split);
    const std::string one = runtime::ReadWholeFile(first).value_or("");
    if (!c.secondBegins) {
      EXPECT_LT(status, 0);
      EXPECT_EQ(css.ErrorId(), 139);
      EXPECT_EQ(one, "old");
      continue;
    }
    ASSERT_EQ(status, 0);
    if (all.size() <= kCssSplitSize) {
      EXPECT_FALSE(split);
      EXPECT_EQ(one, all);
      continue;
    }
    EXPECT_TRUE(split);
    const std::size_t lineEnd = all.find('\n', all.size() / 3);
    EXPECT_EQ(one, all.substr(0, lineEnd + 1));
    EXPECT_EQ(runtime::ReadWholeFile(second).value_or(""), all.substr(lineEnd + 1));
  }
}

TEST(CssWriter, WritesRuleLinesAndSplitsLargeSheetsBetweenRules) {
  auto folder = runtime::TempDirectory::Create();
  ASSERT_TRUE(folder);
  runtime::XmlDocument sheet;
  ASSERT_TRUE(
      sheet.Parse(u"<Stylesheet><rule><declarations><width>1px</width></declarations></rule>"
                  u"<rule><selector>td.a</selector><selector>td.b</selector>"
                  u"<declarations><color>blue</color></declarations></rule>"
                  u"<rule><selector>.e</selector><declarations/></rule></Stylesheet>",
                  {}, nullptr));
  std::string text;
  RPCSSWriter::WriteRules(text, sheet);
  EXPECT_EQ(text, "td.a,td.b{color:blue;}\n.e{}\n");

  const std::string first = folder->Path() + "/webRP1.css", second = folder->Path() + "/webRP21.css";
  for (const std::size_t rules : {2000u, 20000u}) {
    runtime::XmlDocument big;
    runtime::XmlNode* root =
        big.Root().AppendChild(std::make_unique<runtime::XmlNode>(runtime::XmlNodeType::Element, u"Stylesheet"));
    for (std::size_t i = 0; i < rules; ++i) {
      runtime::XmlNode* rule =
          root->AppendChild(std::make_unique<runtime::XmlNode>(runtime::XmlNodeType::Element, u"rule"));
      runtime::XmlNode* selector =
          rule->AppendChild(std::make_unique<runtime::XmlNode>(runtime::XmlNodeType::Element, u"selector"));
      selector->AppendChild(std::make_unique<runtime::XmlNode>(runtime::XmlNodeType::Text, u"",
                                                               u".r" + runtime::Utf8ToUtf16(std::to_string(i))));
      rule->AppendChild(std::make_unique<runtime::XmlNode>(runtime::XmlNodeType::Element, u"declarations"));
    }
    RPCSSWriter css(nullptr);
    bool split = false;
    ASSERT_EQ(css.WriteFile(big, runtime::Utf8ToUtf16(first), runtime::Utf8ToUtf16(second), split), 0);
    std::string all;
    RPCSSWriter::WriteRules(all, big);
    const std::string one = runtime::ReadWholeFile(first).value_or("");
    if (all.size() <= kCssSplitSize) {
      EXPECT_FALSE(split);
      EXPECT_EQ(one, all);
    } else {
      EXPECT_TRUE(split);
      const std::string two = runtime::ReadWholeFile(second).value_or("");
      EXPECT_EQ(one + two, all);
      EXPECT_EQ(one.back(), '\n');
      EXPECT_GE(one.size(), all.size() / 3);
      EXPECT_LT(one.size(), all.size() / 3 + 16);
    }
  }
  RPCSSWriter css(nullptr);
  bool split = false;
  EXPECT_LT(css.WriteFile(sheet, runtime::Utf8ToUtf16(folder->Path() + "/no/such/a.css"), u"b.css", split), 0);
  EXPECT_EQ(css.ErrorId(), 139);
}

}  // namespace
}  // namespace rp
