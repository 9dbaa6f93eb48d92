// The graph, OLE and rich-text builders of syntax generation: one large object in place of a column layout.

#include <array>
#include <optional>

#include "engine/generate/generation_writers.h"
#include "platform/richtext/rtf_writer.h"
#include "runtime/text/label_from_name.h"
#include "runtime/text/message_text.h"
#include "runtime/text/string_table.h"

namespace rp {
namespace {

// The pieces of the default graph object, in order. In the font pieces "%d" is the character set (0) and "%s"
// the face ("Tahoma"); pieces 2, 8, 15 and 22 take the title or "(None)".
constexpr std::array<std::u16string_view, 27> kGraphPieces = {
    u"graph(band=background x='1' y='1' height='1' width='1' graphtype='7' perspective='2' rotation='-20' color='0' "
    u"backcolor='16777215' shadecolor='8355711' range= 0 border='3' overlappercent='0' spacing='100' plotnulldata='0' "
    u"elevation='20' depth='100' name=gr_1  resizeable=0 moveable=0 sizetodisplay=1 ",
    u" category='' values='' title='%s'",
    u" title.dispattr.backcolor='553648127' title.dispattr.alignment='2' title.dispattr.autosize='1' "
    u"title.dispattr.font.charset='%d' title.dispattr.font.escapement='0' title.dispattr.font.face='%s' "
    u"title.dispattr.font.family='2' title.dispattr.font.height='1'",
    u" title.dispattr.font.italic='0' title.dispattr.font.orientation='0' title.dispattr.font.pitch='2' "
    u"title.dispattr.font.strikethrough='0' title.dispattr.font.underline='0' title.dispattr.font.weight='700' "
    u"title.dispattr.format='[general]' title.dispattr.textcolor='0'",
    u" legend='4' legend.dispattr.backcolor='536870912' legend.dispattr.alignment='0' legend.dispattr.autosize='1' "
    u"legend.dispattr.font.charset='%d' legend.dispattr.font.escapement='0' legend.dispattr.font.face='%s' "
    u"legend.dispattr.font.family='2' legend.dispattr.font.height='1' legend.dispattr.font.italic='0'",
    u" legend.dispattr.font.orientation='0' legend.dispattr.font.pitch='2' legend.dispattr.font.strikethrough='0' "
    u"legend.dispattr.font.underline='0' legend.dispattr.font.weight='400' legend.dispattr.format='[general]' "
    u"legend.dispattr.textcolor='0'",
    u" series.autoscale='1' series.droplines='0' series.frame='1'",
    u" series.label='%s' series.majordivisions='0' series.majorgridline='0'",
    u" series.majortic='3' series.maximumvalue='0' series.minimumvalue='0' series.minordivisions='0' "
    u"series.minorgridline='0' series.minortic='1' series.originline='1' series.primaryline='1' series.roundto='0'",
    u" series.scaletype='1' series.scalevalue='1' series.secondaryline='0' series.shadebackedge='0' "
    u"series.dispattr.backcolor='536870912' series.dispattr.alignment='0' series.dispattr.autosize='1'  "
    u"series.dispattr.font.charset='%d' series.dispattr.font.escapement='0' series.dispattr.font.face='%s' "
    u"series.dispattr.font.family='2' series.dispattr.font.height='1' series.dispattr.font.italic='0'",
    u" series.dispattr.font.orientation='0' series.dispattr.font.pitch='2' series.dispattr.font.strikethrough='0' "
    u"series.dispattr.font.underline='0' series.dispattr.font.weight='400' series.dispattr.format='[general]' "
    u"series.dispattr.textcolor='0' series.labeldispattr.backcolor='553648127'",
    u" series.labeldispattr.alignment='2' series.labeldispattr.autosize='1' series.labeldispattr.font.charset='%d' "
    u"series.labeldispattr.font.escapement='0' series.labeldispattr.font.face='%s' "
    u"series.labeldispattr.font.family='2'",
    u" series.labeldispattr.font.height='1' series.labeldispattr.font.italic='0' "
    u"series.labeldispattr.font.orientation='0' series.labeldispattr.font.pitch='2' "
    u"series.labeldispattr.font.strikethrough='0' series.labeldispattr.font.underline='0' "
    u"series.labeldispattr.font.weight='400' series.labeldispattr.format='[general]' "
    u"series.labeldispattr.textcolor='0'",
    u" category.autoscale='1' category.droplines='0' category.frame='1'",
    u" category.label='%s' category.majordivisions='0' category.majorgridline='0'",
    u" category.majortic='3' category.maximumvalue='5' category.minimumvalue='0' category.minordivisions='0' "
    u"category.minorgridline='0' category.minortic='1' category.originline='0'",
    u" category.primaryline='1' category.roundto='0'  category.scaletype='1' category.scalevalue='1' "
    u"category.secondaryline='0' category.shadebackedge='1' category.dispattr.backcolor='556870912' "
    u"category.dispattr.alignment='2' category.dispattr.autosize='1' category.dispattr.font.charset='%d' "
    u"category.dispattr.font.escapement='0' category.dispattr.font.face='%s' category.dispattr.font.family='2'",
    u" category.dispattr.font.height='1' category.dispattr.font.italic='0' category.dispattr.font.orientation='0' "
    u"category.dispattr.font.pitch='2' category.dispattr.font.strikethrough='0' category.dispattr.font.underline='0' "
    u"category.dispattr.font.weight='400' category.dispattr.format='[general]' category.dispattr.textcolor='0' "
    u"category.labeldispattr.backcolor='556870912' category.labeldispattr.alignment='2' "
    u"category.labeldispattr.autosize='1'",
    u" category.labeldispattr.font.charset='%d' category.labeldispattr.font.escapement='0' "
    u"category.labeldispattr.font.face='%s' category.labeldispattr.font.family='2' "
    u"category.labeldispattr.font.height='1' category.labeldispattr.font.italic='0' "
    u"category.labeldispattr.font.orientation='0' category.labeldispattr.font.pitch='2'",
    u" category.labeldispattr.font.strikethrough='0' category.labeldispattr.font.underline='0' "
    u"category.labeldispattr.font.weight='400' category.labeldispattr.format='[general]' "
    u"category.labeldispattr.textcolor='0'",
    u" values.autoscale='1' values.droplines='0' values.frame='1'",
    u" values.label='%s' values.majordivisions='0' values.majorgridline='0'",
    u" values.majortic='3' values.minordivisions='0' values.minorgridline='0' values.minortic='1' "
    u"values.originline='1' values.primaryline='1' values.roundto='0'",
    u" values.scaletype='1' values.scalevalue='1' values.secondaryline='0' values.shadebackedge='0' "
    u"values.dispattr.backcolor='556870912' values.dispattr.alignment='1' values.dispattr.autosize='1' "
    u"values.dispattr.font.charset='%d' values.dispattr.font.escapement='0'",
    u" values.dispattr.font.face='%s' values.dispattr.font.family='2' values.dispattr.font.height='1' "
    u"values.dispattr.font.italic='0' values.dispattr.font.orientation='0' values.dispattr.font.pitch='2'",
    u" values.dispattr.font.strikethrough='0' values.dispattr.font.underline='0' values.dispattr.font.weight='400' "
    u"values.dispattr.format='[General]' values.dispattr.textcolor='0' values.labeldispattr.backcolor='553648127' "
    u"values.labeldispattr.alignment='2' values.labeldispattr.autosize='1'  values.labeldispattr.font.charset='%d' "
    u"values.labeldispattr.font.escapement='900'",
    u" values.labeldispattr.font.face='%s' values.labeldispattr.font.family='2' values.labeldispattr.font.height='1' "
    u"values.labeldispattr.font.italic='0' values.labeldispattr.font.orientation='0' "
    u"values.labeldispattr.font.pitch='2' values.labeldispattr.font.strikethrough='0' "
    u"values.labeldispattr.font.underline='0' values.labeldispattr.font.weight='400' "
    u"values.labeldispattr.format='[general]' values.labeldispattr.textcolor='0' )",
};

}  // namespace

// Writes a detail band of no height and then the graph object, so that the graph stands in the
// background in place of the rows. The graph's text is the pieces of kGraphPieces laid end to end.
// Their order matters twice: it is the order of the text, and the position of a piece decides what
// fills it.
void rpSynGenGraphObject(RPSynGenContext& context) {
  // Zero pixels come out as 0 in each unit setting, because the rounding term in PixelsToUnitsY is
  // less than one whole unit: with units 0 and 96 dpi, (0 + 96) / 192 is 0.
  context.AppendF(u"\r\ndetail(height=%ld)", {context.PixelsToUnitsY(0)});
  // Both texts are held in locals for the whole loop, because AppendF receives them as views and
  // not as copies.
  const std::u16string title = rpSynGenStringText(runtime::string_id::kDefaultGraphTitle);
  const std::u16string none = rpSynGenStringText(runtime::string_id::kDefaultGraphNone);
  for (std::size_t i = 0; i < kGraphPieces.size(); ++i) {
    const std::u16string_view piece = kGraphPieces[i];
    // The position is tested before the text of the piece: the title and the three axis labels
    // hold a "%s" too, and would otherwise be filled with the font face.
    if (i == 1) {
      context.AppendF(piece, {std::u16string_view(title)});
    } else if (i == 7 || i == 14 || i == 21) {
      // Counted from zero, these are the label pieces of the series, category and values axes. A
      // piece inserted or removed ahead of them shifts the numbers, and the tests above must then
      // follow.
      context.AppendF(piece, {std::u16string_view(none)});
    } else if (piece.find(u"%d") != std::u16string_view::npos) {
      // Both arguments go to each piece with a "%d", even where it has no "%s", as in the piece
      // that ends with values.dispattr.font.escapement: AppendF ignores arguments that are left
      // over. In the pieces that hold both, the character set stands before the face, and the
      // arguments must keep that order.
      context.AppendF(piece, {0, u"Tahoma"});
    } else if (piece.find(u"%s") != std::u16string_view::npos) {
      // Reached by the pieces whose character set went out with the piece before, so the face is
      // the sole argument here.
      context.AppendF(piece, {u"Tahoma"});
    } else {
      context.Append(piece);
    }
  }
}

// The OLE object gets the same empty detail band as the graph and a starting size of 1 by 1. It
// takes nothing from the columns, so both OLE builders can share it.
void rpSynGenOleObject(RPSynGenContext& context) {
  context.AppendF(u"\r\ndetail(height=%ld)", {context.PixelsToUnitsY(0)});
  context.Append(u"ole(band=background x='1' y='1' height='1' width='1' sizetodisplay=1)");
}

// The table clause comes first, and the graph is written only once that has succeeded. On false
// the text written so far stays in the context, but Finish returns no definition for it, so
// nothing has to be undone here.
bool rpSynGenGraph(RPSynGenContext& context) {
  if (!rpSynGenTableFromSQL(context)) {
    return false;
  }
  rpSynGenGraphObject(context);
  return true;
}

// Differs from rpSynGenGraph in the source of the table clause alone. The graph object does not
// depend on the columns, so both paths write the same one.
bool rpSynGenGraphFromDesc(RPSynGenContext& context) {
  if (!rpSynGenTableFromDesc(context)) {
    return false;
  }
  rpSynGenGraphObject(context);
  return true;
}

// Keeps the order and the failure rule of rpSynGenGraph: false from the table step ends the build
// before the object is written.
bool rpSynGenOle(RPSynGenContext& context) {
  if (!rpSynGenTableFromSQL(context)) {
    return false;
  }
  rpSynGenOleObject(context);
  return true;
}

bool rpSynGenOleFromDesc(RPSynGenContext& context) {
  if (!rpSynGenTableFromDesc(context)) {
    return false;
  }
  rpSynGenOleObject(context);
  return true;
}

namespace {

// The rich-text document over the result columns or the description's entries: per column a paragraph of its
// label and an input field named by the column, in our rich-text form; nothing when there are none. A SQL column's
// label text from the database stands as written with a blank behind it (it carries its own colon); any other
// label is followed by ": ". The document is composed in memory: the user's clipboard is never touched.
std::optional<std::u16string> RichTextDocument(RPSynGenContext& context) {
  namespace richtext = platform::richtext;
  richtext::RichDocument document;
  const richtext::CharFormat plain;
  // Label and separator are written plain and the input field bold, so that the two can be told
  // apart within a paragraph.
  richtext::CharFormat bold;
  bold.bold = true;
  // Appends one paragraph made of label, separator and field. For a column emp_id with the label
  // "Id" and the separator ": " it reads "Id: ", followed by a field named emp_id.
  auto add = [&](std::u16string_view label, std::u16string_view separator, std::u16string_view field) {
    // The reference holds because no paragraph is added until the next call. Another emplace_back
    // while it is in use could move the paragraphs and leave it dangling.
    richtext::Paragraph& paragraph = document.paragraphs.emplace_back();
    richtext::AppendText(paragraph, label, plain);
    richtext::AppendText(paragraph, separator, plain);
    richtext::Run input;
    input.kind = richtext::RunKind::Field;
    input.format = bold;
    // The field carries the name that RichTextColumn later gives the column object: the one from
    // tableNames for a description, the one from rpSynGenPositionName for SQL. If one side
    // changes, the other must too, or field and column no longer match.
    input.text.assign(field);
    paragraph.runs.push_back(std::move(input));
  };
  if (context.description != nullptr) {
    const std::vector<RPGenDescEntry>& entries = context.description->entries;
    // Entries and names are two lists matched by position. The loop stops at the end of the
    // shorter one, so an entry without a name gets no paragraph.
    for (std::size_t i = 0; i < entries.size() && i < context.tableNames.size(); ++i) {
      // A missing label and an empty one are treated alike: both fall back to a label made from
      // the name.
      add(entries[i].label && !entries[i].label->empty() ? *entries[i].label
                                                         : runtime::shLabelFromName(context.tableNames[i]),
          u": ", context.tableNames[i]);
    }
  } else {
    for (std::size_t i = 0; i < context.columns.size(); ++i) {
      const RPGenColumn& column = context.columns[i];
      // Positions count from 1 while the loop counts from 0, so the first column asks for position
      // 1.
      const std::u16string name(rpSynGenPositionName(context, static_cast<std::int32_t>(i) + 1));
      if (!column.label.empty()) {
        add(column.label, u" ", name);
      } else {
        add(runtime::shLabelFromName(name), u": ", name);
      }
    }
  }
  if (document.paragraphs.empty()) return std::nullopt;
  return richtext::WriteRtf(document);
}

// `\r\ndetail(text="...")` with the escaped document, when there is one.
void RichTextDetail(RPSynGenContext& context, const std::optional<std::u16string>& document) {
  // Without a document the whole detail clause is left out, rather than written with an empty
  // text. The build goes on and can still succeed.
  if (!document || document->empty()) {
    return;
  }
  context.Append(u"\r\ndetail(text=\"");
  // The quotes around the value are written here, so the document must be escaped: a quote in a
  // label would otherwise end the value early.
  rpAppendSyntaxString(context, *document);
  context.Append(u"\" )");
}

// Writes one column object of the rich-text layout. It gets no x, y or height, and its width is 0
// together with width.autosize=yes.
void RichTextColumn(RPSynGenContext& context, std::u16string_view name, std::int64_t id, bool tab,
                    const std::u16string* format) {
  // The nine arguments must stand in the order of the nine placeholders. AppendF reports no
  // mismatch: a text that meets "%d" is written as 0, and a number that meets "%s" as nothing.
  context.AppendF(
      u"\r\ncolumn(name=%s id=%d visible=\"%d\" lineremove=%s multiline=%s width.autosize=%s width=\"%d\" "
      u"alignment=\"%d\" tabsequence=%d ",
      {name, id, 1, u"no", u"no", u"yes", 0, 0, tab ? 1 : 0});
  // Null leaves the attribute out. An empty SQL format is passed as null too, so no format with an
  // empty value is written.
  if (format != nullptr) {
    // The format is escaped, so that a quote in it cannot end the value.
    context.Append(u"format=\"");
    rpAppendSyntaxString(context, *format);
    context.Append(u"\" ");
  }
  context.Append(u")");
}

}  // namespace

// Writes the column objects in the order of the result columns, so that id n belongs to result
// column n.
void rpSynGenRichTextColumns(RPSynGenContext& context) {
  for (std::size_t i = 0; i < context.columns.size(); ++i) {
    const RPGenColumn& column = context.columns[i];
    const auto id = static_cast<std::int32_t>(i) + 1;
    // A column can be reached with the tab key only when the definition may update and the
    // database does not fill the column itself. Identity and timestamp columns therefore get
    // tabsequence=0.
    const bool tab = context.updatable && !column.identity && column.type != gen_type::kTimestamp;
    RichTextColumn(context, rpSynGenPositionName(context, id), id, tab,
                   column.format.empty() ? nullptr : &column.format);
  }
}

// Needs context.description, and a name in context.tableNames for each entry, matched by position.
void rpSynGenRichTextColumnsFromDesc(RPSynGenContext& context) {
  const std::vector<RPGenDescEntry>& entries = context.description->entries;
  // Counts the entries without an expression that have been passed so far, so that a column's id
  // is this count plus one. For the entries column, computed, column, column the ids are 1, 2, 2,
  // 3.
  std::int64_t columnsBefore = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // An entry with an expression is a computed field. It cannot be typed into and gets
    // tabsequence=0, as do the real columns when the report option is set.
    const bool computed = entries[i].expression.has_value();
    // A computed field shares the id of the column that follows it.
    RichTextColumn(context, context.tableNames[i], columnsBefore + 1, !context.options.report && !computed, nullptr);
    if (!computed) {
      ++columnsBefore;
    }
  }
}

bool rpSynGenRichText(RPSynGenContext& context) {
  if (!rpSynGenTableFromSQL(context)) {
    return false;
  }
  // The detail clause goes out ahead of the column objects. A missing document is no error: the
  // columns are written all the same.
  RichTextDetail(context, RichTextDocument(context));
  rpSynGenRichTextColumns(context);
  return true;
}

bool rpSynGenRichTextFromDesc(RPSynGenContext& context) {
  if (!rpSynGenTableFromDesc(context)) {
    return false;
  }
  RichTextDetail(context, RichTextDocument(context));
  // This path hands no formats on, so its column objects carry no format attribute, unlike those
  // made from SQL.
  rpSynGenRichTextColumnsFromDesc(context);
  return true;
}

}  // namespace rp
