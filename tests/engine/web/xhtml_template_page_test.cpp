// XHTML pages that follow a page template of the definition: the form and bands named after the template's
// object, the placed elements with the template's attributes and inline style on every row, and the controls of
// another kind that the template asks for.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/instance.h"
#include "engine/web/html/css_writer.h"
#include "engine/web/html/html_writer_test_text.h"
#include "engine/web/html/xhtml10_writer.h"
#include "engine/web/render_job.h"
#include "engine/web/web_gen_args.h"
#include "engine/web/web_page_fixture.h"
#include "engine/web/xhtml_abs_position_renderer.h"
#include "runtime/files/temp_file.h"

namespace rp::testing {
namespace {

constexpr std::string_view kMembers =
    "release 11.5;\nrecordpane(units=1)\ndetail(height=40)\n"
    "table(column=(type=char(40) name=name dbname=\"m.name\" key=yes update=yes) column=(type=char(1) name=active "
    "dbname=\"m.active\" update=yes) "
    "column=(type=long name=tier dbname=\"m.tier\" update=yes values=\"Gold~t1/Silver~t2/\") "
    "column=(type=char(10) name=note dbname=\"m.note\" update=yes) update=\"m\")\n"
    "column(band=detail id=1 x=\"8\" y=\"4\" height=\"18\" width=\"200\" name=name tabsequence=10 "
    "font.face=\"Arial\" font.height=\"-8\")\n"
    "column(band=detail id=2 x=\"220\" y=\"4\" height=\"18\" width=\"80\" name=active tabsequence=20 "
    "checkbox.text=\"Active\" checkbox.on=\"Y\" checkbox.off=\"N\")\n"
    "column(band=detail id=3 x=\"310\" y=\"4\" height=\"18\" width=\"100\" name=tier tabsequence=30 ddlb.limit=0)\n"
    "column(band=detail id=4 x=\"420\" y=\"4\" height=\"18\" width=\"100\" name=note tabsequence=40 "
    "font.face=\"Arial\" font.height=\"-8\")\n"
    "data(\"O'Brien & Sons\", \"Y\", 2, \"a\", \"Zürich\", \"N\", 1, \"b\")\n";

// The page's markup and its style sheet.
struct Page {
  std::string markup;
  std::string css;
};

Page Render(RPInstance& instance) {
  auto args = std::make_unique<RPXHTMLGenArgs>(instance, RPXHTMLGenOptions{});
  args->inputForm = true;  // as a page of a shown control is
  RPXHTMLAbsPositionRenderer renderer(std::move(args));
  std::u16string out;
  RPRenderJob(renderer, instance).Run(&out, false);
  Page page{Utf8(out), {}};
  if (renderer.Writer() != nullptr && renderer.Writer()->StyleSheet() != nullptr) {
    RPCSSWriter::WriteSheet(page.css, *renderer.Writer()->StyleSheet());
  }
  return page;
}

// The definition with the page template `xhtml` and the objects `more`; the page's files go into a folder of the
// test's own.
std::unique_ptr<RPInstance> WithTemplate(std::string_view xhtml, std::string_view more = {}) {
  static const std::optional<runtime::TempDirectory> folder = runtime::TempDirectory::Create();
  const std::string dir = folder ? folder->Path() : std::string("/nonexistent");
  std::string quoted;
  for (const char c : xhtml) {
    if (c == '"') quoted += '~';
    quoted += c;
  }
  return CompileWithRows(std::string(kMembers) + std::string(more) +
                         "export.xhtml(useTemplate=\"page\" template=(name=\"page\" xhtml=\"" + quoted +
                         "\"))\ncssgen(publishPath=\"" + dir + "\" resourceBase=\"r\")\njsgen(publishPath=\"" + dir +
                         "\" resourceBase=\"r\")\n");
}

// The element that stands at `at`: from its "<" to its ">".
std::string ElementAt(const std::string& markup, std::size_t at) {
  const auto start = markup.rfind('<', at);
  return markup.substr(start, markup.find('>', at) - start + 1);
}

TEST(XhtmlTemplatePages, APlacedElementKeepsTheTemplatesAttributesAndStyleOnEveryRow) {
  auto instance = WithTemplate(
      "<form name=\"members_dataForm\"><input name=\"name\" class=\"big\" title=\"Member name\" maxlength=\"40\" "
      "style=\"color:#c00000;width:300px;border:\"/><span name=\"note\" style=\"font-style:italic\"/></form>");
  ASSERT_NE(instance, nullptr);
  const Page page = Render(*instance);
  EXPECT_NE(page.markup.find("<form name=\"members_dataForm\""), std::string::npos) << page.markup;
  for (const char* row : {"_name_0\"", "_name_1\""}) {
    const auto name = page.markup.find(row);
    ASSERT_NE(name, std::string::npos) << row;
    const std::string element = ElementAt(page.markup, name);
    EXPECT_NE(element.find("title=\"Member name\" maxlength=\"40\""), std::string::npos) << element;
    EXPECT_NE(element.find("class=\"big\""), std::string::npos) << element;
    // Its id is what its place rule selects: the template's width and colour there, for each row.
    const auto id = element.find(" id=\"");
    ASSERT_NE(id, std::string::npos) << element;
    const std::string selector = "#" + element.substr(id + 5, element.find('"', id + 5) - id - 5);
    const auto rule = page.css.find(selector);
    ASSERT_NE(rule, std::string::npos) << selector << page.css;
    const std::string declarations = page.css.substr(page.css.find('{', rule), page.css.find('}', rule) - rule);
    EXPECT_NE(declarations.find("width:300px;"), std::string::npos) << declarations;
    EXPECT_NE(declarations.find("color:#c00000;"), std::string::npos) << declarations;
  }
  // An element found by its name alone is not placed: its rule, shared by the rows, takes the inline style.
  const std::string note = ElementAt(page.markup, page.markup.find("_note_1\""));
  const auto classAt = note.find("class=\"");
  ASSERT_NE(classAt, std::string::npos) << note;
  const std::string noteClass = note.substr(classAt + 7, note.find('"', classAt + 7) - classAt - 7);
  EXPECT_NE(page.css.find("font-style:italic"), std::string::npos) << page.css;
  EXPECT_NE(page.css.find("." + noteClass), std::string::npos) << noteClass << page.css;
}

TEST(XhtmlTemplatePages, ACheckBoxAsRadioButtonsAndAListAsATextBox) {
  auto instance = WithTemplate(
      "<form name=\"members_dataForm\"><span class=\"active\"><input type=\"radio\" name=\"active\" value=\"Y\"/>Yes"
      "<input type=\"radio\" name=\"active\" value=\"N\"/>No</span><input type=\"text\" name=\"tier\" size=\"6\"/>"
      "</form>");
  ASSERT_NE(instance, nullptr);
  const std::string markup = Render(*instance).markup;
  // Row 1 holds Y and Silver (2), row 2 N and Gold (1).
  struct Case {
    const char* row;
    const char* checked;    // the value of the checked radio button
    const char* unchecked;  // and of the other
    const char* tier;
  };
  for (const Case& c : {Case{"0", "Y", "N", "2"}, Case{"1", "N", "Y", "1"}}) {
    const std::string name = std::string("_active_") + c.row + "\"";
    std::size_t radios = 0;
    for (auto at = markup.find(name); at != std::string::npos; at = markup.find(name, at + 1)) {
      const std::string element = ElementAt(markup, at);
      if (element.find("<input") != 0) continue;
      ++radios;
      EXPECT_NE(element.find("type=\"radio\""), std::string::npos) << element;
      const bool checked = element.find("checked=\"checked\"") != std::string::npos;
      const std::string value = checked ? c.checked : c.unchecked;
      EXPECT_NE(element.find("value=\"" + value + "\""), std::string::npos) << element;
      EXPECT_NE(element.find("onclick="), std::string::npos) << element;  // each button is heard
    }
    EXPECT_EQ(radios, 2u) << c.row << markup;
    const std::string tier = ElementAt(markup, markup.find(std::string("_tier_") + c.row + "\""));
    EXPECT_EQ(tier.find("<input type=\"text\" size=\"6\""), 0u) << tier;
    EXPECT_NE(tier.find(std::string("value=\"") + c.tier + "\""), std::string::npos) << tier;
  }
  EXPECT_EQ(markup.find("<select"), std::string::npos);
  EXPECT_EQ(markup.find(">Active<"), std::string::npos);  // the box's own label gave way to the template's
}

TEST(XhtmlTemplatePages, ALineIsNamedAfterTheTemplateAndTakesTheStyleOfItsElement) {
  // The page's control is not named after the template's object: the line's id follows the template, and the
  // lines of later rows count on (the second row's is club_hr2).
  auto instance = WithTemplate("<form name=\"club_dataForm\"><hr id=\"club_hr1\" style=\"color:#00a000\"/></form>",
                               "line(name=rule band=detail x1=\"8\" y1=\"30\" x2=\"400\" y2=\"30\" pen.width=\"1\")\n");
  ASSERT_NE(instance, nullptr);
  const Page page = Render(*instance);
  const auto line = page.markup.find("<hr");
  ASSERT_NE(line, std::string::npos) << page.markup;
  EXPECT_NE(ElementAt(page.markup, line + 1).find("\"club_hr1\""), std::string::npos)
      << ElementAt(page.markup, line + 1);
  EXPECT_NE(page.markup.find("\"club_hr2\""), std::string::npos) << page.markup;
  // The template's element is found by that id and places the line: its rule selects the id.
  const auto rule = page.css.find("#club_hr1{");
  ASSERT_NE(rule, std::string::npos) << page.css;
  EXPECT_NE(page.css.substr(rule, page.css.find('}', rule) - rule).find("color:#00a000"), std::string::npos)
      << page.css;
}

TEST(XhtmlTemplatePages, ATemplateThatDoesNotReadLeavesThePageAsItIs) {
  auto instance = WithTemplate("<form name=\"members_dataForm\"><input name=\"name\" title=\"t\"></form>");
  ASSERT_NE(instance, nullptr);
  const Page page = Render(*instance);
  EXPECT_EQ(page.markup.find("members_dataForm"), std::string::npos);
  EXPECT_EQ(page.markup.find("title="), std::string::npos);
  EXPECT_NE(page.markup.find("_dataForm\""), std::string::npos);  // the page's own form
}

}  // namespace
}  // namespace rp::testing
