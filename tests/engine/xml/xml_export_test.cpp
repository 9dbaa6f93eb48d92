// The XML, XML Schema and DTD exports of an instance: default and own templates, value texts, encodings, and
// files that a validating reader we did not write accepts.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/instance.h"
#include "engine/core/nested_link.h"
#include "engine/core/template_lists.h"
#include "engine/data/data_buffer.h"
#include "engine/data/item_primitives.h"
#include "engine/data/item_text.h"
#include "engine/data/nested_report.h"
#include "engine/data/regroup.h"
#include "engine/data/stored_rows.h"
#include "engine/expr/opcode.h"
#include "engine/files/render/xml_output.h"
#include "engine/files/xml/xml_utilities.h"
#include "engine/gobs/object_record.h"
#include "engine/gobs/report_gob.h"
#include "engine/xml/xml_renderer.h"
#include "engine/xml/xml_value_text.h"
#include "runtime/files/text_encoding.h"
#include "support/compile_fixture.h"

namespace rp::testing {
namespace {

// Columns 1 id long, 2 name char(20), 3 price number, each shown by a column object of its name.
std::string Definition(std::string_view groups, std::string_view rows) {
  return "release 11.5;\ndetail(height=80)\ntable(column=(type=long name=id dbname=\"t.id\") "
         "column=(type=char(20) name=name dbname=\"t.name\") column=(type=number name=price dbname=\"t.price\") "
         "retrieve=\"select id, name, price from t\")\n"
         "column(band=detail id=1 x=\"0\" y=\"4\" height=\"64\" width=\"100\" name=id)\n"
         "column(band=detail id=2 x=\"100\" y=\"4\" height=\"64\" width=\"200\" name=name)\n"
         "column(band=detail id=3 x=\"300\" y=\"4\" height=\"64\" width=\"100\" name=price)\n" +
         std::string(groups) + std::string(rows) + "\n";
}

constexpr std::string_view kRows = "data(1, \"Ann & <Bo>\", 1.5, 2, null, 20, 3, \"Cy\", null)";

// The instance of a definition, its rows brought up: `rows` of them.
std::unique_ptr<RPInstance> MakeFrom(const std::string& definition, std::int32_t rows) {
  Compiled compiled = Compile(definition);
  EXPECT_NE(compiled.instance, nullptr) << compiled.error;
  if (compiled.instance != nullptr) {
    EXPECT_EQ(rpBringUpRows(*compiled.instance), rows);
  }
  return std::move(compiled.instance);
}

std::unique_ptr<RPInstance> Make(std::string_view groups = "", std::string_view rows = kRows) {
  return MakeFrom(Definition(groups, rows), 3);
}

// Selects an export template of the instance, with the metadata settings of its list.
void UseTemplate(RPInstance& instance, const std::u16string& xml, int metadataType = 0, int saveMetadata = 0,
                 std::optional<std::u16string> encoding = std::nullopt) {
  if (instance.templates == nullptr) instance.templates = std::make_unique<RPTemplateLists>();
  if (instance.templates->exportChain == nullptr) instance.templates->exportChain = rpCreateExportDataList();
  auto& list = instance.templates->exportChain->Ensure<RPXMLExportList>(TemplateListKind::XMLExport);
  list.templates.clear();
  list.templates.push_back(RPXMLExportTemplate{.name = u"t", .xml = xml, .encoding = encoding});
  auto use = std::make_shared<RPAttrValue>(op::kHolderString);
  use->source = u"t";
  list.useTemplate.Set(use);
  list.metadataType = metadataType;
  list.saveMetadata = saveMetadata;
}

struct Output {
  std::int32_t status = 0;
  std::string text;
};

template <class Renderer>
Output Render(RPInstance& instance, int metadataType = -1) {
  auto args = std::make_unique<RPXMLGenArgs>(instance);
  if (metadataType >= 0) args->metadataType = metadataType;
  Renderer renderer(std::move(args));
  Output output;
  output.status = RPXMLRenderJob(renderer, instance).Run();
  std::u16string text;
  if (output.status >= 0) {
    EXPECT_GE(renderer.WriteToText(text), 0);
  }
  output.text = A(text);
  return output;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

TEST(XmlExport, DefaultTemplateFollowsTheObjectTree) {
  const struct {
    std::string_view groups;
    std::string body;
  } cases[] = {
      {"", "<d_row __kfband=\"detail\"><id>id</id><name>name</name><price>price</price></d_row>"},
      {"group(level=1 header.height=10 trailer.height=10 by=(\"name\"))\n",
       "<d_row><name>name</name><d_group1 __kfband=\"detail\"><id>id</id><price>price</price></d_group1></d_row>"},
      {"group(level=1 header.height=10 trailer.height=10 by=(\"name\"))\n"
       "group(level=2 header.height=10 trailer.height=10 by=(\"id\"))\n",
       "<d_row><name>name</name><d_group1 __kfband=\"group\"><id>id</id><d_group2 __kfband=\"detail\">"
       "<price>price</price></d_group2></d_group1></d_row>"},
  };
  for (const auto& c : cases) {
    auto instance = Make(c.groups);
    ASSERT_NE(instance, nullptr);
    RPXMLRenderer renderer(std::make_unique<RPXMLGenArgs>(*instance));
    EXPECT_EQ(A(renderer.BuildDefaultTemplate(u"d")),
              "<?xml version=\"1.0\" encoding=\"UTF-16LE\" standalone=\"no\"?><d>" + c.body + "</d>")
        << c.groups;
  }
}

TEST(XmlExport, DefaultExportWritesOneElementPerRowAndEscapes) {
  auto instance = Make();
  ASSERT_NE(instance, nullptr);
  instance->evaluationRow = 2;
  const Output output = Render<RPXMLRenderer>(*instance);
  ASSERT_EQ(output.status, 0);
  // The declaration comes first, then the document.
  ASSERT_EQ(output.text.rfind("<?xml version=\"1.0\" encoding=", 0), 0u) << output.text;
  EXPECT_EQ(output.text.substr(output.text.find('\n') + 1),
            "<data><data_row><id>1</id><name>Ann &amp; &lt;Bo&gt;</name><price>1.5</price></data_row>"
            "<data_row><id>2</id><name></name><price>20</price></data_row>"
            "<data_row><id>3</id><name>Cy</name><price></price></data_row></data>\n");
  EXPECT_EQ(instance->evaluationRow, 2);
}

// Columns that no object shows are read as expressions by their names, as are a template's own expressions: a null
// number of either is an empty text like a null text, not the 0 that stands for it where an attribute is evaluated.
TEST(XmlExport, NullNumbersOfColumnsWithoutObjectsAndOfExpressionsAreEmpty) {
  auto made = MakeFrom(
      "release 11.5;\ntable(column=(type=long name=id dbname=\"t.id\") column=(type=long name=qty dbname=\"t.qty\") "
      "column=(type=number name=price dbname=\"t.price\") retrieve=\"select id, qty, price from t\")\n"
      "data(1, null, null, 2, 0, 2.5)\n",
      2);
  ASSERT_NE(made, nullptr);
  RPInstance& instance = *made;
  Output output = Render<RPXMLRenderer>(instance);
  ASSERT_EQ(output.status, 0);
  EXPECT_EQ(output.text.substr(output.text.find('\n') + 1),
            "<data><data_row><id>1</id><qty></qty><price></price></data_row>"
            "<data_row><id>2</id><qty>0</qty><price>2.5</price></data_row></data>\n");
  UseTemplate(instance, u"<rows><row __kfband=\"detail\"><twice>qty * 2</twice><p a=\"~tprice + 1\"/></row></rows>");
  output = Render<RPXMLRenderer>(instance);
  ASSERT_EQ(output.status, 0);
  EXPECT_EQ(output.text,
            "<rows><row><twice></twice><p a=\"\"/></row><row><twice>0</twice><p a=\"3.5\"/></row></rows>\n");
}

TEST(XmlExport, DefaultRootIsTheNameTheDefinitionWasLoadedBy) {
  const struct {
    std::u16string loaded;
    std::string root;
  } cases[] = {{u"d_emp", "d_emp"}, {u"", "data"}, {u"my list", "data"}};
  for (const auto& c : cases) {
    auto instance = Make();
    ASSERT_NE(instance, nullptr);
    instance->loadedEntry = c.loaded;
    const Output output = Render<RPXMLRenderer>(*instance);
    ASSERT_EQ(output.status, 0) << A(c.loaded);
    const std::string body = output.text.substr(output.text.find('\n') + 1);
    EXPECT_EQ(body.rfind("<" + c.root + "><" + c.root + "_row><id>1</id>", 0), 0u) << body;
  }
}

TEST(XmlExport, TemplateConstructs) {
  const struct {
    std::u16string xml;
    std::string expected;
  } cases[] = {
      // A header text naming a column reads row 1; an attribute's "~t" keeps only the expression; a text that does
      // not compile stands as it is; a comment after the root goes before the output root.
      {u"<r a=\"label~tid + 1\"><h>name</h><p>just some words</p></r><!--c-->",
       "<!--c-->\n<r a=\"2\"><h>Ann &amp; &lt;Bo&gt;</h><p>just some words</p></r>\n"},
      // Siblings after the detail element repeat with every row; what follows its parent comes once.
      {u"<r><b><x __kfband=\"detail\">id</x><y k=\"price\"/></b><z>end</z></r>",
       "<r><b><x>1</x><y k=\"1.5\"/><x>2</x><y k=\"20\"/><x>3</x><y k=\"\"/></b><z>end</z></r>\n"},
      // Each detail element writes its own items, each for every row.
      {u"<r><a><x __kfband=\"detail\">id</x></a><b><y __kfband=\"detail\">name</y></b></r>",
       "<r><a><x>1</x><x>2</x><x>3</x></a><b><y>Ann &amp; &lt;Bo&gt;</y><y></y><y>Cy</y></b></r>\n"},
      // A detail marker on the root is an ordinary attribute; a group marker is not copied in the header.
      {u"<r __kfband=\"detail\"><g __kfband=\"group\"/></r>", "<r __kfband=\"detail\"><g/></r>\n"},
      // A CDATA section with "~t" is evaluated.
      {u"<r><![CDATA[~tname + '!']]></r>", "<r><![CDATA[Ann & <Bo>!]]></r>\n"},
      {u"<r><![CDATA[a<b]]></r>", "<r><![CDATA[a<b]]></r>\n"},
  };
  for (const auto& c : cases) {
    auto instance = Make();
    ASSERT_NE(instance, nullptr);
    UseTemplate(*instance, c.xml);
    const Output output = Render<RPXMLRenderer>(*instance);
    EXPECT_EQ(output.status, 0) << A(c.xml);
    EXPECT_EQ(output.text, c.expected) << A(c.xml);
  }
}

TEST(XmlExport, SchemaOptionsAndTheTemplatesInternalSubset) {
  const auto selected = [](RPInstance& instance) -> RPXMLExportTemplate& {
    return instance.templates->exportChain->Ensure<RPXMLExportList>(TemplateListKind::XMLExport).templates.front();
  };
  const struct {
    std::u16string options;
    std::string root, uri, prefix;
  } cases[] = {
      {u"<o><schema><rootname>R</rootname><uri>urn:u</uri><prefix>p</prefix></schema></o>", "R", "urn:u", "p"},
      {u"<schema><rootname>R</rootname></schema>", "table", "", ""},  // a "schema" root is not read
      {u"<o><schema><rootname>R</rootname>", "table", "", ""},        // nor a text that does not load
  };
  for (const auto& c : cases) {
    auto instance = Make();
    ASSERT_NE(instance, nullptr);
    UseTemplate(*instance, u"<r/>", 1);
    selected(*instance).options = c.options;
    const RPXMLGenArgs args(*instance);
    EXPECT_EQ(A(args.rootName.value_or(u"")), c.root) << A(c.options);
    EXPECT_EQ(A(args.namespaceUri.value_or(u"")), c.uri) << A(c.options);
    EXPECT_EQ(A(args.namespacePrefix.value_or(u"")), c.prefix) << A(c.options);
  }
  // The template's internal subset stands in the document type, even where a DTD was derived.
  for (int metadataType : {0, 2}) {
    auto instance = Make();
    ASSERT_NE(instance, nullptr);
    UseTemplate(*instance, u"<r><x __kfband=\"detail\">id</x></r>", metadataType, 0);
    selected(*instance).internalSubset = u"<!ENTITY e \"x\">";
    const Output output = Render<RPXMLRenderer>(*instance);
    ASSERT_EQ(output.status, 0);
    EXPECT_NE(output.text.find("<!DOCTYPE r [<!ENTITY e \"x\">]>"), std::string::npos) << output.text;
    EXPECT_EQ(output.text.find("<!ELEMENT"), std::string::npos) << output.text;
  }
}

TEST(XmlExport, EncodingsAndBrokenTemplates) {
  const struct {
    std::optional<std::u16string> encoding;
    std::int32_t status;
  } cases[] = {{u"UTF-8", 0}, {u"GB2312", 0}, {u"ISO-8859-5", kXmlFail}};
  for (const auto& c : cases) {
    auto instance = Make();
    ASSERT_NE(instance, nullptr);
    UseTemplate(*instance, u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><r><x __kfband=\"detail\">id</x></r>", 0, 0,
                c.encoding);
    EXPECT_EQ(Render<RPXMLRenderer>(*instance).status, c.status) << A(*c.encoding);
  }
  // A template that is not well formed writes nothing and leaves its error text with the instance.
  for (const std::u16string& broken : {std::u16string(u"<r><x></r>"), std::u16string(u"<r a='1' a='2'/>")}) {
    auto instance = Make();
    ASSERT_NE(instance, nullptr);
    UseTemplate(*instance, broken);
    EXPECT_LT(Render<RPXMLRenderer>(*instance).status, 0) << A(broken);
    EXPECT_FALSE(instance->messageText.empty());
  }
}

TEST(XmlExport, DtdTextFollowsTheTemplateShape) {
  const struct {
    std::u16string xml;
    std::string dtd;
  } cases[] = {
      {u"<x><a>id</a><b>name</b></x>", "<!ELEMENT x (a, b)>\r\n<!ELEMENT a (#PCDATA)>\r\n<!ELEMENT b (#PCDATA)>\r\n"},
      {u"<x>t<a>id</a></x>", "<!ELEMENT x (#PCDATA | a)*>\r\n<!ELEMENT a (#PCDATA)>\r\n"},
      {u"<g><h>id</h><d __kfband=\"detail\" k=\"v\">id</d><t>name</t></g>",
       "<!ELEMENT g (h, (d, t)*)>\r\n<!ELEMENT h (#PCDATA)>\r\n<!ELEMENT d (#PCDATA)>\r\n<!ATTLIST d\r\n"
       "\tk CDATA #REQUIRED>\r\n<!ELEMENT t (#PCDATA)>\r\n"},
      {u"<x><d __kfband=\"detail\"><a>id</a></d><d><a>name</a></d></x>",
       "<!ELEMENT x ((d, d)*)>\r\n<!ELEMENT d (a)>\r\n<!ELEMENT d (a)>\r\n<!ELEMENT a (#PCDATA)>\r\n"},
  };
  for (const auto& c : cases) {
    auto instance = Make();
    ASSERT_NE(instance, nullptr);
    UseTemplate(*instance, c.xml, 2, 1);
    const Output output = Render<RPDTDRenderer>(*instance);
    EXPECT_EQ(output.status, 0);
    EXPECT_EQ(output.text, "<?xml version=\"1.0\" encoding=\"UTF-16LE\"?>" + c.dtd) << A(c.xml);
  }
}

TEST(XmlExport, GroupsRepeatTheirPartsPerGroup) {
  // Rows by name: "a" (ids 1, 2), "b" (id 3), as the groups see them after a regroup.
  const std::string_view rows = "data(1, \"a\", 1, 2, \"a\", 2, 3, \"b\", 3)";
  auto instance = Make("group(level=1 header.height=10 trailer.height=10 by=(\"name\"))\n", rows);
  ASSERT_NE(instance, nullptr);
  rpRegroupNow(*instance);
  Output output = Render<RPXMLRenderer>(*instance);
  ASSERT_EQ(output.status, 0);
  EXPECT_EQ(output.text.substr(output.text.find('\n') + 1),
            "<data><data_row><name>a</name><data_group1><id>1</id><price>1</price></data_group1><data_group1><id>2"
            "</id><price>2</price></data_group1></data_row><data_row><name>b</name><data_group1><id>3</id><price>3"
            "</price></data_group1></data_row></data>\n");
  // Two markers for one level: the surplus inner part is written once per enclosing group.
  UseTemplate(*instance, u"<r><h>name</h><g __kfband=\"group\" n=\"name\"><d __kfband=\"detail\">id</d></g></r>");
  output = Render<RPXMLRenderer>(*instance);
  ASSERT_EQ(output.status, 0);
  EXPECT_EQ(output.text, "<r><h>a</h><g n=\"a\"><d>1</d><d>2</d></g><h>b</h><g n=\"b\"><d>3</d></g></r>\n");
  // What follows the root's child that holds the marked element comes once, after all groups, as the schema and
  // the DTD declare it; without rows the header is written once.
  const std::u16string trailing = u"<r><b><x __kfband=\"detail\">id</x></b><z>end</z></r>";
  UseTemplate(*instance, trailing);
  output = Render<RPXMLRenderer>(*instance);
  ASSERT_EQ(output.status, 0);
  EXPECT_EQ(output.text, "<r><b><x>1</x><x>2</x></b><b><x>3</x></b><z>end</z></r>\n");
  Compiled empty = Compile(Definition("group(level=1 header.height=10 trailer.height=10 by=(\"name\"))\n", ""));
  ASSERT_NE(empty.instance, nullptr) << empty.error;
  UseTemplate(*empty.instance, trailing);
  output = Render<RPXMLRenderer>(*empty.instance);
  ASSERT_EQ(output.status, 0);
  EXPECT_EQ(output.text, "<r><b/><z>end</z></r>\n");
}

// A grouped export of many groups writes each finished row and group to the document's spool as it goes, so the
// document holds next to nothing of them, and the text is what the groups make: escaped texts, nulls and long
// texts included, and a part after the groups.
TEST(XmlExport, GroupedExportsSpoolWhatTheyHaveWritten) {
  std::string rows = "data(";
  std::string body;
  std::string trailing;
  constexpr int kRows = 60;
  for (int id = 1; id <= kRows; ++id) {
    const int group = (id - 1) / 4;
    const std::string name = group == 3   ? std::string(300, 'w')
                             : group == 5 ? "Gr & <" + std::to_string(group) + ">"
                                          : "g" + std::to_string(group);
    const std::string escaped = group == 5 ? "Gr &amp; &lt;5&gt;" : name;
    const bool null = id % 7 == 0;
    rows += (id > 1 ? ", " : "") + std::to_string(id) + ", \"" + name + "\", " +
            (null ? "null" : std::to_string(id) + ".5");
    if ((id - 1) % 4 == 0) body += "<h>" + escaped + "</h><g n=\"" + escaped + "\">";
    body += "<d><i>" + std::to_string(id) + "</i><p>" + (null ? "" : std::to_string(id) + ".5") + "</p></d>";
    if (id % 4 == 0) body += "</g>";
    trailing += ((id - 1) % 4 == 0 ? "<b><x>" : "<x>") + std::to_string(id) + (id % 4 == 0 ? "</x></b>" : "</x>");
  }
  rows += ")";
  Compiled compiled = Compile(Definition("group(level=1 header.height=10 trailer.height=10 by=(\"name\"))\n", rows));
  ASSERT_NE(compiled.instance, nullptr) << compiled.error;
  RPInstance& instance = *compiled.instance;
  ASSERT_EQ(rpBringUpRows(instance), kRows);
  rpRegroupNow(instance);
  const struct {
    std::u16string xml;
    std::string expected;
  } cases[] = {
      {u"<r><h>name</h><g __kfband=\"group\" n=\"name\"><d __kfband=\"detail\"><i>id</i><p>price</p></d></g></r>",
       "<r>" + body + "</r>\n"},
      {u"<r><b><x __kfband=\"detail\">id</x></b><z>end</z></r>", "<r>" + trailing + "<z>end</z></r>\n"},
  };
  for (const auto& c : cases) {
    UseTemplate(instance, c.xml, 0, 0, u"UTF-8");
    RPXMLRenderer renderer(std::make_unique<RPXMLGenArgs>(instance));
    ASSERT_EQ(RPXMLRenderJob(renderer, instance).Run(), 0);
    ASSERT_NE(renderer.Args().ownDocument, nullptr);
    const XmlNode* root = renderer.Args().ownDocument->Document().DocumentElement();
    ASSERT_NE(root, nullptr);
    std::size_t held = 0;
    for (const auto& child : root->Children()) held += child->Type() == XmlNodeType::Spooled ? 0 : 1;
    EXPECT_LE(held, 2u) << "groups left in memory";
    std::u16string text;
    ASSERT_EQ(renderer.WriteToText(text), 0);
    EXPECT_EQ(runtime::Utf16ToUtf8(text), c.expected);
  }
}

TEST(XmlExport, InlineSchemaPrecedesTheDataAndEmptyNullableValuesAreNil) {
  auto instance = Make();
  ASSERT_NE(instance, nullptr);
  UseTemplate(*instance, u"<rows><row __kfband=\"detail\"><price>price</price></row></rows>", 1, 0);
  const Output output = Render<RPXMLRenderer>(*instance);
  ASSERT_EQ(output.status, 0);
  // A template without a declaration gives a document without one.
  const std::string& body = output.text;
  EXPECT_EQ(body.rfind("<table><xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"rows\">", 0),
            0u)
      << body;
  EXPECT_NE(body.find("</xs:schema><rows xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><row><price>1.5"
                      "</price></row><row><price>20</price></row><row><price xsi:nil=\"true\"></price></row></rows>"
                      "</table>"),
            std::string::npos)
      << body;
}

TEST(XmlExport, ValueTexts) {
  runtime::DateTime value;
  value.year = 104;
  value.month = 2;
  value.day = 5;
  value.hour = 14;
  value.minute = 7;
  value.second = 9;
  EXPECT_EQ(rpXmlFormatDateTime(value, true), u"2004-03-05T14:07:09");
  EXPECT_EQ(rpXmlFormatDateTime(value, false), u"2004-03-05 14:07:09");
  EXPECT_EQ(rpXmlFormatTime(value), u"14:07:09");
  value.microseconds = 250;
  EXPECT_EQ(rpXmlFormatDateTime(value, true), u"2004-03-05T14:07:09.000250");
  EXPECT_EQ(rpXmlFormatTime(value), u"14:07:09.000250");
  value.hour = runtime::kNoTime;
  EXPECT_EQ(rpXmlFormatDateTime(value, true), u"2004-03-05");
  EXPECT_EQ(rpXmlFormatTime(value), u"");
  value.year = runtime::kNoDate;
  EXPECT_EQ(rpXmlFormatDate(value), u"");
  std::u16string literal, expression;
  EXPECT_TRUE(rpXmlSplitExpressionText(u"a~tb~tc", &literal, &expression));
  EXPECT_EQ(literal, u"a");
  EXPECT_EQ(expression, u"b~tc");
  EXPECT_FALSE(rpXmlSplitExpressionText(u"plain", &literal, &expression));
  EXPECT_EQ(literal, u"plain");
  EXPECT_EQ(expression, u"");
}

TEST(XmlExport, ButtonsAndGroupBoxesWriteTheirText) {
  auto instance = Make(
      "button(name=go band=detail x=\"1\" y=\"2\" width=\"30\" height=\"20\" text=\"Go\" action=\"10\")\n"
      "groupbox(name=box band=detail x=\"1\" y=\"1\" width=\"5\" height=\"5\" text=\"Stock\")\n");
  ASSERT_NE(instance, nullptr);
  UseTemplate(*instance, u"<r><x __kfband=\"detail\"><b>go</b><g>box</g><i>id</i></x></r>");
  const Output output = Render<RPXMLRenderer>(*instance);
  ASSERT_EQ(output.status, 0);
  EXPECT_EQ(output.text,
            "<r><x><b>Go</b><g>Stock</g><i>1</i></x><x><b>Go</b><g>Stock</g><i>2</i></x><x><b>Go</b><g>Stock</g>"
            "<i>3</i></x></r>\n");
}

// Blobs write their bytes as hexadecimal digits; time columns and computed times write hh:mm:ss with the
// microseconds when there are any, and the schema types them to match, so that a validating reader accepts both.
TEST(XmlExport, BlobsAndTimesWriteTheirSchemaForms) {
  Compiled compiled = Compile(
      "release 11.5;\ndetail(height=80)\ntable(column=(type=long name=id dbname=\"t.id\") "
      "column=(type=time name=at dbname=\"t.at\") column=(type=blob name=pic dbname=\"t.pic\") "
      "retrieve=\"select id, at from t\")\n"
      "column(band=detail id=1 x=\"0\" y=\"4\" height=\"64\" width=\"100\" name=id)\n"
      "column(band=detail id=2 x=\"100\" y=\"4\" height=\"64\" width=\"100\" name=at)\n"
      "tableblob(name=pic band=detail id=3 x=\"200\" y=\"4\" width=\"30\" height=\"20\" table=\"t\" "
      "keyclause=\"id = :id\" clientname=\"'viewer'\" oleclass=\"Paint.Picture\")\n"
      "compute(band=detail x=\"300\" y=\"4\" height=\"16\" width=\"40\" name=later "
      "expression=\"relativetime(at, 60)\")\n"
      "data(1, 08:05:09.000120, 2, 23:00:00)\n");
  ASSERT_NE(compiled.instance, nullptr) << compiled.error;
  RPInstance& instance = *compiled.instance;
  ASSERT_EQ(rpBringUpRows(instance), 2);
  auto blob = std::make_shared<RPBlobValue>();
  blob->SetDocument({0x00, 0xAB, 0x1F});
  ASSERT_EQ(instance.table->primary->StoreItemAt(0, 3, blob), ItemAccess::Done);
  UseTemplate(instance, u"<r><x __kfband=\"detail\"><id>id</id><at>at</at><later>later</later><pic>pic</pic></x></r>");
  const Output output = Render<RPXMLRenderer>(instance);
  ASSERT_EQ(output.status, 0);
  EXPECT_EQ(output.text,
            "<r><x><id>1</id><at>08:05:09.000120</at><later>08:06:09.000120</later><pic>00AB1F</pic></x>"
            "<x><id>2</id><at>23:00:00</at><later>23:01:00</later><pic></pic></x></r>\n");
  const Output schema = Render<RPXSDRenderer>(instance, 1);
  ASSERT_EQ(schema.status, 0);
  for (const char* declaration :
       {"<xs:element name=\"at\" type=\"xs:time\"", "<xs:element name=\"later\" type=\"xs:time\"",
        "<xs:element name=\"pic\" type=\"xs:hexBinary\""}) {
    EXPECT_NE(schema.text.find(declaration), std::string::npos) << declaration << "\n" << schema.text;
  }
}

// Runs a command line of fixed words and paths made by the test; its exit code.
int Shell(const std::string& command) {
  return std::system(command.c_str());
}

// Each saved file is written in the encoding it declares: the default template's UTF-16LE, a template's own
// encoding, UTF-8 where nothing is declared; an external DTD, which declares none of its own, in the document's.
TEST(XmlExport, SavedFilesAreInTheEncodingTheyDeclare) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("rp_xml_encoding_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::u16string declared = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><r><x __kfband=\"detail\">name</x></r>";
  const struct {
    const char* what;
    bool withTemplate;
    std::optional<std::u16string> encoding;
    int metadataType;
    std::string start;  // the first bytes of the document
    std::string dtdStart;
  } cases[] = {
      {"default template", false, std::nullopt, 0, std::string("\xff\xfe<\0?\0x\0m\0l\0", 12), ""},
      {"template's UTF-8", true, u"UTF-8", 0, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r><x>Ann &amp; &lt;Bo&gt;",
       ""},
      {"template's ISO-8859-1", true, u"ISO-8859-1", 0, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", ""},
      {"template's UTF-16BE", true, u"UTF-16BE", 0, std::string("\xfe\xff\0<\0?", 6), ""},
      {"DTD beside UTF-8", true, u"UTF-8", 2,
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE r SYSTEM \"data.dtd\">",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><!ELEMENT r"},
  };
  for (const auto& c : cases) {
    auto instance = Make();
    ASSERT_NE(instance, nullptr);
    if (c.withTemplate) {
      UseTemplate(*instance, declared, c.metadataType, 1, c.encoding);
    }
    const std::filesystem::path data = dir / "data.xml";
    ASSERT_EQ(rpSaveXml(*instance, (dir / "data.xml").u16string()), 1) << c.what;
    const std::string bytes = ReadFile(data);
    EXPECT_EQ(bytes.substr(0, c.start.size()), c.start) << c.what;
    if (!c.dtdStart.empty()) {
      EXPECT_EQ(ReadFile(dir / "data.dtd").substr(0, c.dtdStart.size()), c.dtdStart) << c.what;
    }
    if (Shell("xmllint --version >/dev/null 2>&1") == 0) {
      const std::string check = c.metadataType == 2 ? "xmllint --noout --nonet --valid " : "xmllint --noout --nonet ";
      EXPECT_EQ(Shell(check + data.string() + " 2>/dev/null"), 0) << c.what;
    }
  }
  std::filesystem::remove_all(dir);
}

// Sets the name of the second row.
void SetName(RPInstance& instance, std::u16string_view name) {
  const RPColumnDef& column = instance.table->columns[2];
  const std::optional<RPItemValue> value = rpTextToItemValue(column, name, RPNotation{});
  ASSERT_TRUE(value.has_value());
  ASSERT_EQ(tblSetItem(*instance.table, 0, 2, 2, static_cast<int>(column.type), *value), 0);
}

// A value that XML cannot hold at all (a control character, a surrogate standing alone) fails the save, which
// leaves the earlier file whole: no reader would take the document, our own import included.
TEST(XmlExport, ACharacterNoXmlHoldsFailsTheSave) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("rp_xml_control_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path data = dir / "data.xml";
  const std::u16string loneSurrogate = {u'a', char16_t{0xD800}, u'b'};
  for (const std::u16string& value : {std::u16string(u"a\u000Bb"), std::u16string(u"a\u0001b"), loneSurrogate}) {
    auto instance = Make();
    ASSERT_NE(instance, nullptr);
    SetName(*instance, value);
    std::ofstream(data, std::ios::binary) << "earlier";
    EXPECT_EQ(rpSaveXml(*instance, data.u16string()), -1) << A(value);
    EXPECT_EQ(ReadFile(data), "earlier") << A(value);
    EXPECT_TRUE(instance->messageText.starts_with(u"the element \"name\" holds the character U+")) << A(value);
  }
  // TAB, line breaks and characters beyond the basic plane are kept.
  auto instance = Make();
  ASSERT_NE(instance, nullptr);
  SetName(*instance, u"a\tb\n\U0001F600");
  EXPECT_EQ(rpSaveXml(*instance, data.u16string()), 1);
  std::filesystem::remove_all(dir);
}

// An inline schema with a namespace and no prefix makes it the default namespace.
TEST(XmlExport, InlineSchemaWithoutAPrefixDeclaresTheDefaultNamespace) {
  auto instance = Make();
  ASSERT_NE(instance, nullptr);
  UseTemplate(*instance, u"<rows><row __kfband=\"detail\"><price>price</price></row></rows>", 1, 0);
  instance->templates->exportChain->Ensure<RPXMLExportList>(TemplateListKind::XMLExport).templates.front().options =
      u"<o><schema><uri>urn:u</uri><prefix></prefix></schema></o>";
  const Output output = Render<RPXMLRenderer>(*instance);
  ASSERT_EQ(output.status, 0);
  EXPECT_EQ(output.text.find("xmlns:="), std::string::npos) << output.text;
  EXPECT_NE(output.text.find("<rows xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns=\"urn:u\">"),
            std::string::npos)
      << output.text;
}

// Neighbouring CDATA sections of a template stay apart: a literal one and one with an expression.
TEST(XmlExport, NeighbouringCdataSectionsAreItemsOfTheirOwn) {
  auto instance = Make();
  ASSERT_NE(instance, nullptr);
  UseTemplate(*instance, u"<r><x __kfband=\"detail\"><![CDATA[Title: ]]><![CDATA[~tname]]></x></r>");
  const Output output = Render<RPXMLRenderer>(*instance);
  ASSERT_EQ(output.status, 0);
  EXPECT_NE(output.text.find("<x><![CDATA[Title: ]]><![CDATA[Ann & <Bo>]]></x>"), std::string::npos) << output.text;
}

// A timestamp column, which no object shows, exports its value in each row, never its own name.
TEST(XmlExport, TimestampColumnsExportTheirValues) {
  auto instance = MakeFrom(
      "release 11.5;\ndetail(height=80)\ntable(column=(type=long name=id dbname=\"t.id\") "
      "column=(type=timestamp name=stamp dbname=\"t.stamp\"))\n"
      "column(band=detail id=1 x=\"0\" y=\"4\" height=\"64\" width=\"100\" name=id)\ndata(1, null, 2, null)\n",
      2);
  ASSERT_NE(instance, nullptr);
  const Output output = Render<RPXMLRenderer>(*instance);
  ASSERT_EQ(output.status, 0);
  EXPECT_EQ(output.text.find(">stamp<"), std::string::npos) << output.text;
  EXPECT_NE(output.text.find("<data_row><id>1</id><stamp></stamp></data_row>"), std::string::npos) << output.text;
}

TEST(XmlExport, ValidatingReaderAcceptsOurDataAgainstOurSchemaAndDtd) {
  if (Shell("xmllint --version >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
  }
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("rp_xml_export_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::u16string xml =
      u"<rows><title>just a title</title><row __kfband=\"detail\" key=\"id\"><id>id</id>"
      u"<name lang=\"en\">name</name><price>price</price></row></rows>";
  const std::string data = (dir / "rows.xml").string();
  const std::string schema = (dir / "rows.xsd").string();
  const std::string dtd = (dir / "rows.dtd").string();
  // Schema and DTD in files of their own, and the data that refers to them.
  for (int type : {1, 2}) {
    auto instance = Make();
    ASSERT_NE(instance, nullptr);
    UseTemplate(*instance, xml, type, 1);
    const std::string& metadata = type == 1 ? schema : dtd;
    {
      auto args = std::make_unique<RPXMLGenArgs>(*instance);
      std::unique_ptr<RPXMLRendererBase> renderer;
      if (type == 1) {
        renderer = std::make_unique<RPXSDRenderer>(std::move(args));
      } else {
        renderer = std::make_unique<RPDTDRenderer>(std::move(args));
      }
      ASSERT_EQ(RPXMLRenderJob(*renderer, *instance).Run(), 0);
      ASSERT_EQ(renderer->WriteToFile(metadata, u"UTF-8"), 0);
    }
    auto args = std::make_unique<RPXMLGenArgs>(*instance);
    args->metadataLocation = std::u16string(metadata.begin(), metadata.end());
    RPXMLRenderer renderer(std::move(args));
    ASSERT_EQ(RPXMLRenderJob(renderer, *instance).Run(), 0);
    ASSERT_EQ(renderer.WriteToFile(data, u"UTF-8"), 0);
    const std::string check = type == 1 ? "xmllint --noout --nonet --schema " + schema + " " + data
                                        : "xmllint --noout --nonet --valid " + data;
    EXPECT_EQ(Shell(check + " 2>" + (dir / "err.txt").string()), 0)
        << ReadFile(dir / "err.txt") << ReadFile(data) << ReadFile(metadata);
  }
  // Grouped rows through the default template, and through one with a part after the grouped one, against the
  // schema derived from each.
  for (const std::u16string& grouped : {std::u16string(), std::u16string(u"<r><b><x __kfband=\"detail\"><i>id</i></x>"
                                                                         u"</b><z>end</z></r>")}) {
    auto instance = Make("group(level=1 header.height=10 trailer.height=10 by=(\"name\"))\n");
    ASSERT_NE(instance, nullptr);
    rpRegroupNow(*instance);
    if (!grouped.empty()) UseTemplate(*instance, grouped, 1, 1);
    auto schemaArgs = std::make_unique<RPXMLGenArgs>(*instance);
    schemaArgs->metadataType = 1;
    RPXSDRenderer schemaRenderer(std::move(schemaArgs));
    // Each in the encoding it declares (the default template's UTF-16LE).
    ASSERT_EQ(RPXMLRenderJob(schemaRenderer, *instance).Run(), 0);
    ASSERT_EQ(schemaRenderer.WriteToFile(schema, u""), 0);
    auto args = std::make_unique<RPXMLGenArgs>(*instance);
    args->metadataType = 1;
    args->saveMetadata = 1;
    args->metadataLocation = std::u16string(schema.begin(), schema.end());
    RPXMLRenderer renderer(std::move(args));
    ASSERT_EQ(RPXMLRenderJob(renderer, *instance).Run(), 0);
    ASSERT_EQ(renderer.WriteToFile(data, u""), 0);
    EXPECT_EQ(Shell("xmllint --noout --nonet --schema " + schema + " " + data + " 2>" + (dir / "err.txt").string()), 0)
        << ReadFile(dir / "err.txt") << ReadFile(data) << ReadFile(schema);
  }
  // The DTD inside the data document.
  {
    auto instance = Make();
    ASSERT_NE(instance, nullptr);
    UseTemplate(*instance, xml, 2, 0);
    RPXMLRenderer renderer(std::make_unique<RPXMLGenArgs>(*instance));
    ASSERT_EQ(RPXMLRenderJob(renderer, *instance).Run(), 0);
    ASSERT_EQ(renderer.WriteToFile(data, u"UTF-8"), 0);
    EXPECT_EQ(Shell("xmllint --noout --nonet --valid " + data + " 2>" + (dir / "err.txt").string()), 0)
        << ReadFile(dir / "err.txt") << ReadFile(data);
  }
  // A save that cannot be finished (a name the encoding lacks) fails and leaves the earlier file whole.
  {
    const std::string before = ReadFile(data);
    auto instance = Make();
    ASSERT_NE(instance, nullptr);
    UseTemplate(*instance, u"<r\u0416><x __kfband=\"detail\">id</x></r\u0416>");
    RPXMLRenderer renderer(std::make_unique<RPXMLGenArgs>(*instance));
    ASSERT_EQ(RPXMLRenderJob(renderer, *instance).Run(), 0);
    EXPECT_LT(renderer.WriteToFile(data, u"ISO-8859-1"), 0);
    EXPECT_EQ(ReadFile(data), before);
  }
  std::filesystem::remove_all(dir);
}

// A parent of three rows (ids 1, 2, 3) whose report object "lines" shows a child with one column "line"; parent
// row r (0-based) holds the child lines 10(r + 1) + 1 .. 10(r + 1) + r + 1. The child is declared first, so that
// it outlives the entries that own its rows.
class NestedXmlExport : public ::testing::Test {
 protected:
  void SetUp() override {
    Compiled child = Compile(
        "release 11.5;\ndetail(height=20)\ntable(column=(type=long name=line dbname=\"l.line\") "
        "retrieve=\"select line from l\")\ncolumn(band=detail id=1 x=\"0\" y=\"0\" height=\"16\" width=\"80\" "
        "name=line)\n");
    ASSERT_NE(child.instance, nullptr) << child.error;
    child_ = std::move(child.instance);
    parent_ =
        Make("report(name=lines band=detail x=\"0\" y=\"70\" width=\"300\" height=\"10\" dataobject=\"lines\")\n");
    ASSERT_NE(parent_, nullptr);
    RPObjectRecord* report = rpFindObjectByXmlNodeName(parent_.get(), u"lines");
    ASSERT_NE(report, nullptr);
    auto& part = report->KindPart<RPReportPart>();
    ASSERT_GT(part.nestedNumber, 0);
    part.child = child_.get();
    child_->state2.Set(State2::NestedChildInstance);
    child_->style.Set(InstanceStyle::NestedChild);
    child_->nestedLink = std::make_unique<RPNestedLink>();
    child_->nestedLink->parent = parent_.get();
    child_->nestedLink->report = report;
    child_->nestedLink->nestedNumber = part.nestedNumber;
    child_->nestedLink->band = static_cast<std::uint16_t>(NestedBand::Detail);
    const int number0 = part.nestedNumber - 1;
    for (std::int32_t r = 0; r < 3; ++r) {
      RPNestedRowEntry* entry = rpMakeNestedRowEntry(*parent_, number0, r, NestedBand::Detail, *child_);
      ASSERT_NE(entry, nullptr);
      entry->report = report;
      ASSERT_EQ(rpAcquireNestedChild(*parent_, number0, r, NestedBand::Detail), child_.get());
      for (std::int32_t i = 0; i <= r; ++i) {
        ASSERT_EQ(child_->table->primary->StoreItemAt(i, 1, 10 * (r + 1) + i + 1), ItemAccess::Done);
      }
      rpStoreNestedChildRow(*child_, r);
      rpReleaseNestedChild(*child_);
    }
  }

  std::unique_ptr<RPInstance> child_;
  std::unique_ptr<RPInstance> parent_;
};

constexpr std::u16string_view kOrdersTemplate =
    u"<orders><order __kfband=\"detail\"><id>id</id><lines>lines</lines></order></orders>";

TEST_F(NestedXmlExport, EachParentRowHoldsItsChildRows) {
  UseTemplate(*parent_, std::u16string(kOrdersTemplate));
  const Output output = Render<RPXMLRenderer>(*parent_);
  ASSERT_EQ(output.status, 0);
  EXPECT_EQ(output.text,
            "<orders><order><id>1</id><lines><data_row><line>11</line></data_row></lines></order>"
            "<order><id>2</id><lines><data_row><line>21</line></data_row><data_row><line>22</line></data_row></lines>"
            "</order><order><id>3</id><lines><data_row><line>31</line></data_row><data_row><line>32</line>"
            "</data_row><data_row><line>33</line></data_row></lines></order></orders>\n");
  // The child is given back after every row, so the parent's rows stay its own.
  EXPECT_EQ(child_->nestedLink->useCount, 0);
  // The DTD declares the child's elements in place of the element that names the report.
  const Output dtd = Render<RPDTDRenderer>(*parent_, 2);
  ASSERT_EQ(dtd.status, 0);
  EXPECT_EQ(dtd.text,
            "<?xml version=\"1.0\" encoding=\"UTF-16LE\"?><!ELEMENT orders (order*)>\r\n"
            "<!ELEMENT order (id, lines)>\r\n<!ELEMENT lines (data_row*)>\r\n<!ELEMENT data_row (line)>\r\n"
            "<!ELEMENT line (#PCDATA)>\r\n"
            "<!ELEMENT id (#PCDATA)>\r\n");
}

TEST_F(NestedXmlExport, AChildThatCannotBeWrittenFailsTheExport) {
  UseTemplate(*parent_, std::u16string(kOrdersTemplate));
  UseTemplate(*child_, u"<lines><line __kfband=\"detail\">line</lines>");  // not well formed
  EXPECT_LT(Render<RPXMLRenderer>(*parent_).status, 0);
}

TEST_F(NestedXmlExport, ValidatingReaderAcceptsNestedDataAgainstOurSchemaAndDtd) {
  if (Shell("xmllint --version >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
  }
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("rp_xml_nested_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string data = (dir / "orders.xml").string();
  for (int type : {1, 2}) {
    const std::string metadata = (dir / (type == 1 ? "orders.xsd" : "orders.dtd")).string();
    UseTemplate(*parent_, std::u16string(kOrdersTemplate), type, 1);
    {
      auto args = std::make_unique<RPXMLGenArgs>(*parent_);
      std::unique_ptr<RPXMLRendererBase> renderer;
      if (type == 1) {
        renderer = std::make_unique<RPXSDRenderer>(std::move(args));
      } else {
        renderer = std::make_unique<RPDTDRenderer>(std::move(args));
      }
      ASSERT_EQ(RPXMLRenderJob(*renderer, *parent_).Run(), 0);
      ASSERT_EQ(renderer->WriteToFile(metadata, u"UTF-8"), 0);
    }
    auto args = std::make_unique<RPXMLGenArgs>(*parent_);
    args->metadataLocation = std::u16string(metadata.begin(), metadata.end());
    RPXMLRenderer renderer(std::move(args));
    ASSERT_EQ(RPXMLRenderJob(renderer, *parent_).Run(), 0);
    ASSERT_EQ(renderer.WriteToFile(data, u"UTF-8"), 0);
    const std::string check = type == 1 ? "xmllint --noout --nonet --schema " + metadata + " " + data
                                        : "xmllint --noout --nonet --valid " + data;
    EXPECT_EQ(Shell(check + " 2>" + (dir / "err.txt").string()), 0)
        << ReadFile(dir / "err.txt") << ReadFile(data) << ReadFile(metadata);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace rp::testing
