/*
 * Reads an object definition as a run of clauses, each a keyword with its contents in parentheses,
 * until the text ends. The loop in rpCompileClauses checks the frame of a clause, turns its
 * keyword into a Clause code through kClauses and lets RunClause hand the contents to the parser
 * of that kind. What the parsers make gathers in the shared compile context, and once the text is
 * used up the finishing pass works over the whole. The first failure reports an error and ends the
 * compile with a nonzero code.
 */
#include "engine/core/clause_parsers.h"
#include "engine/core/compile.h"
#include "engine/core/compile_context.h"
#include "engine/core/instance.h"
#include "engine/core/keyword_table.h"
#include "engine/core/syntax_reader.h"

namespace rp {

using runtime::TokenKind;

namespace {

// The values are the codes stored in kClauses. They must not be negative, because a lookup result
// below zero means that the keyword is unknown.
enum class Clause : std::int16_t {
  Bitmap = 0,
  Button = 1,
  Column = 2,
  Combine = 3,
  Compute = 4,
  Crosstab = 5,
  CssGen = 6,
  Data = 7,
  Recordpane = 8,
  Detail = 9,
  Ellipse = 10,
  ExportPdf = 11,
  ExportXhtml = 12,
  ExportXml = 13,
  Footer = 14,
  Graph = 15,
  Group = 16,
  GroupBox = 17,
  Header = 18,
  HtmlGen = 19,
  HtmlTable = 20,
  ImportXml = 21,
  InkPic = 22,
  JsGen = 23,
  Line = 24,
  Ole = 25,
  Rectangle = 26,
  Report = 27,
  RoundRectangle = 28,
  Sparse = 29,
  Summary = 30,
  Table = 31,
  TableBlob = 32,
  TableColumn = 33,
  Text = 34,
  Tree = 35,
  XhtmlGen = 36,
  XmlGen = 37,
  XsltGen = 38,
};

// The keyword table holds plain 16-bit codes, and a scoped enum does not convert to one by itself.
constexpr std::int16_t C(Clause clause) {
  return static_cast<std::int16_t>(clause);
}

// Two words may share a code: OVAL and ELLIPSE both give Clause::Ellipse, so the same parser reads
// either. A new clause needs its enumerator, its word here and its case in RunClause.
constexpr auto kClauses = rpKeywordTable({
    {u"BITMAP", C(Clause::Bitmap)},
    {u"BUTTON", C(Clause::Button)},
    {u"COLUMN", C(Clause::Column)},
    {u"COMBINE", C(Clause::Combine)},
    {u"COMPUTE", C(Clause::Compute)},
    {u"CROSSTAB", C(Clause::Crosstab)},
    {u"CSSGEN", C(Clause::CssGen)},
    {u"DATA", C(Clause::Data)},
    {u"RECORDPANE", C(Clause::Recordpane)},
    {u"DETAIL", C(Clause::Detail)},
    {u"ELLIPSE", C(Clause::Ellipse)},
    {u"EXPORT.PDF", C(Clause::ExportPdf)},
    {u"EXPORT.XHTML", C(Clause::ExportXhtml)},
    {u"EXPORT.XML", C(Clause::ExportXml)},
    {u"FOOTER", C(Clause::Footer)},
    {u"GRAPH", C(Clause::Graph)},
    {u"GROUP", C(Clause::Group)},
    {u"GROUPBOX", C(Clause::GroupBox)},
    {u"HEADER", C(Clause::Header)},
    {u"HTMLGEN", C(Clause::HtmlGen)},
    {u"HTMLTABLE", C(Clause::HtmlTable)},
    {u"IMPORT.XML", C(Clause::ImportXml)},
    {u"INKPIC", C(Clause::InkPic)},
    {u"JSGEN", C(Clause::JsGen)},
    {u"LINE", C(Clause::Line)},
    {u"OLE", C(Clause::Ole)},
    {u"OVAL", C(Clause::Ellipse)},
    {u"RECTANGLE", C(Clause::Rectangle)},
    {u"REPORT", C(Clause::Report)},
    {u"ROUNDRECTANGLE", C(Clause::RoundRectangle)},
    {u"SPARSE", C(Clause::Sparse)},
    {u"SUMMARY", C(Clause::Summary)},
    {u"TABLE", C(Clause::Table)},
    {u"TABLEBLOB", C(Clause::TableBlob)},
    {u"TABLECOLUMN", C(Clause::TableColumn)},
    {u"TEXT", C(Clause::Text)},
    {u"TREE", C(Clause::Tree)},
    {u"XHTMLGEN", C(Clause::XhtmlGen)},
    {u"XMLGEN", C(Clause::XmlGen)},
    {u"XSLTGEN", C(Clause::XsltGen)},
});
// There are 39 clauses but 40 words, since OVAL is a second word for the ellipse. The count has to
// change along with the table.
static_assert(kClauses.size() == 40);

// Returns 0 when the clause was read and another value when it failed. `index` matters to the
// header clause alone; the caller has already refused a bracketed number on the other kinds.
int RunClause(RPCompileContext& context, Clause clause, std::int32_t index) {
  switch (clause) {
    case Clause::Bitmap:
      return rpParseBitmapClause(context, nullptr);
    case Clause::Button:
      return rpParseButtonClause(context, nullptr);
    case Clause::Column:
      return rpParseColumnClause(context, nullptr);
    case Clause::Combine:
      return rpParseCombineClause(context);
    case Clause::Compute:
      return rpParseComputeClause(context, nullptr);
    case Clause::Crosstab:
      return rpParseCrosstabClause(context, nullptr);
    case Clause::CssGen:
      return rpParseCssGenClause(context);
    case Clause::Data:
      return rpParseDataClause(context);
    case Clause::Recordpane:
      return rpParseRecordpaneClause(context);
    case Clause::Detail:
      return rpParseDetailClause(context);
    case Clause::Ellipse:
      return rpParseEllipseClause(context, nullptr);
    case Clause::ExportPdf:
      return rpParseExportPdfClause(context);
    case Clause::ExportXhtml:
      return rpParseExportXhtmlClause(context);
    case Clause::ExportXml:
      return rpParseExportXmlClause(context);
    case Clause::Footer:
      return rpParseFooterClause(context);
    case Clause::Graph:
      return rpParseGraphClause(context, nullptr);
    case Clause::Group:
      return rpParseGroupClause(context);
    case Clause::GroupBox:
      return rpParseGroupBoxClause(context, nullptr);
    case Clause::Header:
      return rpParseHeaderClause(context, index);
    case Clause::HtmlGen:
      return rpParseHtmlGenClause(context);
    case Clause::HtmlTable:
      return rpParseHtmlTableClause(context);
    case Clause::ImportXml:
      return rpParseImportXmlClause(context);
    case Clause::InkPic:
      return rpParseInkPicClause(context, nullptr);
    case Clause::JsGen:
      return rpParseJsGenClause(context);
    case Clause::Line:
      return rpParseLineClause(context, nullptr);
    case Clause::Ole:
      return rpParseOleClause(context, nullptr);
    case Clause::Rectangle:
      return rpParseRectClause(context, nullptr);
    case Clause::Report:
      return rpParseReportClause(context, nullptr);
    case Clause::RoundRectangle:
      return rpParseRoundRectClause(context, nullptr);
    case Clause::Sparse:
      return rpParseSparseClause(context);
    case Clause::Summary:
      return rpParseSummaryClause(context);
    case Clause::Table:
      return rpReadTableClause(context);
    case Clause::TableBlob:
      return rpParseTableBlobClause(context, nullptr);
    case Clause::Text:
      return rpParseTextClause(context, nullptr);
    case Clause::Tree:
      return rpParseTreeClause(context);
    case Clause::XhtmlGen:
      return rpParseXhtmlGenClause(context);
    case Clause::XmlGen:
      return rpParseXmlGenClause(context);
    case Clause::XsltGen:
      return rpParseXsltGenClause(context);
    // The caller turns this keyword away before it gets here. The case keeps the switch complete
    // without a default, and should it be reached, it falls out to the failure code below.
    case Clause::TableColumn:
      break;
  }
  return 1;
}

// Reports the error at the point of failure and passes the code through, so that a caller can
// report and return in one statement.
int Failed(RPCompileContext& context, int code) {
  rpSyntaxReportError(context);
  return code;
}

}  // namespace

// Returns 0 on success. A clause parser's own nonzero code is passed on unchanged, while a failure
// found by this loop itself gives 1.
int rpCompileClauses(RPCompileContext& context) {
  runtime::Tokenizer& lexer = *context.tokenizer;
  for (;;) {
    // The end is looked for only between clauses; text that stops inside one fails at whichever
    // token is lacking.
    if (lexer.Accept(TokenKind::EndOfText)) {
      // A definition must have made a table by its end, so an empty text fails here. The table
      // clause may stand anywhere among the others as far as this loop is concerned.
      if (!context.instance->table) {
        return Failed(context, 1);
      }
      // This has to wait for the end of the text, since kept texts, sort lists and computed
      // columns can be settled only when every clause has been read.
      rpCompileFinish(context);
      return 0;
    }
    auto keyword = lexer.Next(TokenKind::Word);
    if (!keyword) {
      return Failed(context, 1);
    }
    // A header without a number counts as the first: "HEADER(" passes 1 to its parser, and
    // "HEADER[2](" passes 2.
    std::int32_t index = 1;
    bool indexed = false;
    if (auto symbol = lexer.Next(TokenKind::Punctuation)) {
      if (symbol->text == u"[") {
        indexed = true;
        if (!rpSyntaxReadLong(context, index)) {
          return Failed(context, 1);
        }
        auto close = lexer.Next(TokenKind::Punctuation);
        if (!close || close->text != u"]") {
          return Failed(context, 1);
        }
      }
    }
    // The brackets were read apart from the word, so "HEADER[2]" is looked up as "HEADER".
    const std::int16_t code = rpKeywordLookup(keyword->text, kClauses);
    if (code < 0 || !lexer.Accept(TokenKind::OpenParen)) {
      return Failed(context, 1);
    }
    const auto clause = static_cast<Clause>(code);
    // `indexed` is kept apart from the number because "DETAIL[1](" must fail although 1 is also
    // the default.
    if ((indexed && clause != Clause::Header) || clause == Clause::TableColumn) {
      return Failed(context, 1);
    }
    if (const int result = RunClause(context, clause, index); result != 0) {
      return Failed(context, result);
    }
    // The opening parenthesis was taken before the parser ran, so a parser must stop with the
    // matching closing one still unread.
    if (!lexer.Accept(TokenKind::CloseParen)) {
      return Failed(context, 1);
    }
  }
}

}  // namespace rp
