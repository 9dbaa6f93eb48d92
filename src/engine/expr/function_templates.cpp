/*
 * Supplies a sample call text for each built-in function it lists and leads from such a text back
 * to the function's code. Aggregate samples hold a "%s" where the range belongs;
 * rpFunctionTemplates replaces it with the words of rpAggregateRangeText. The raw table and the
 * filled list have the same order, so an index means the same function in both. The way back reads
 * only the name before the parenthesis and so works on raw and filled texts alike.
 */
#include "engine/expr/function_templates.h"

#include <array>

#include "engine/expr/function_table.h"

namespace rp {
namespace {

// The array's size comes from kFunctionTemplateCount, so the two must change together: too many
// texts do not compile, and too few leave empty entries at the end.
constexpr std::array<std::u16string_view, kFunctionTemplateCount> kTemplates = {
    u"abs( x )",
    u"acos( x )",
    u"asc( s )",
    u"ascA( s )",
    u"asin( s )",
    u"atan( s )",
    u"avg( #x for %s )",
    u"bitmap ( s )",
    u"case( x when a then b when c then d... else e)",
    u"ceiling( x )",
    u"char( x )",
    u"charA( x )",
    u"cos( x )",
    u"count( #x for %s )",
    u"crosstabavg( 1 )",
    u"crosstabavgdec( 1 )",
    u"crosstabcount( 1 )",
    u"crosstabmax( 1 )",
    u"crosstabmaxdec( 1 )",
    u"crosstabmin( 1 )",
    u"crosstabmindec( 1 )",
    u"crosstabsum( 1 )",
    u"crosstabsumdec( 1 )",
    u"cumulativePercent( #x for %s )",
    u"cumulativeSum( #x for %s )",
    u"currentRow()",
    u"date( s )",
    u"datetime( s )",
    u"day( d )",
    u"dayname( d )",
    u"daynumber( d )",
    u"daysafter( d, d )",
    u"dec( s )",
    u"describe( s )",
    u"exp( x )",
    u"fact( x )",
    u"fill( s, x )",
    u"fillA( s, x )",
    u"first( #x for %s )",
    u"getrow()",
    u"gettext()",
    u"hour( t )",
    u"if( b, t, f )",
    u"int( x )",
    u"integer( s )",
    u"isDate( s )",
    u"isExpanded( n,n )",
    u"isNull( x )",
    u"isNumber( s )",
    u"isRowModified()",
    u"isRowNew()",
    u"isSelected()",
    u"isTime( s )",
    u"large( #x, #x, n for %s )",
    u"last( #x for %s )",
    u"lastpos( s, s, x )",
    u"left( s, n )",
    u"leftA( s, n )",
    u"leftTrim( s )",
    u"len( s )",
    u"lenA( s )",
    u"log( x )",
    u"logten( x )",
    u"long( s )",
    u"lookupdisplay( #x )",
    u"lower( s )",
    u"match( s, s )",
    u"max( #x for %s )",
    u"median( #x for %s )",
    u"mid( s, start, len )",
    u"midA( s, start, len )",
    u"min( #x for %s )",
    u"minute( t )",
    u"mod( x, y )",
    u"mode( #x for %s )",
    u"month( d )",
    u"now()",
    u"number( s )",
    u"page()",
    u"pageabs()",
    u"pageAcross()",
    u"pageCount()",
    u"pageCountAcross()",
    u"percent( #x for %s)",
    u"pi( x )",
    u"pos( s, s, x )",
    u"posA( s, s, x )",
    u"profileint( s, s, s, x)",
    u"profilestring( s, s, s, s)",
    u"rand( x )",
    u"real( s )",
    u"relativedate( d, x )",
    u"relativetime( t, x )",
    u"replace( s, x, y, s )",
    u"replaceA( s, x, y, s )",
    u"rgb( r, g, b)",
    u"right( s, n )",
    u"rightA( s, n )",
    u"rightTrim( s )",
    u"round( x, x )",
    u"rowcount()",
    u"rowheight()",
    u"second( t )",
    u"secondsafter( t, t )",
    u"sign( x )",
    u"sin( x )",
    u"small( #x, #x, n for %s )",
    u"space( x )",
    u"sqrt( x )",
    u"stdev( #x for %s )",
    u"stdevp( #x for %s )",
    u"string( x, s )",
    u"striprtf( s )",
    u"sum( #x for %s )",
    u"tan( x )",
    u"time( s )",
    u"today()",
    u"trim( s )",
    u"truncate( x, y )",
    u"upper( s )",
    u"var( #x for %s )",
    u"varp( #x for %s )",
    u"wordcap( s )",
    u"year( d )",
};

}  // namespace

std::span<const std::u16string_view> rpFunctionTemplateTable() {
  return kTemplates;
}

std::int16_t rpFunctionTemplateOpcode(std::u16string_view functionTemplate) {
  // Some samples have a space before the parenthesis, as in "bitmap ( s )", so trailing spaces are
  // cut off below. A text without a parenthesis is taken whole as the name.
  std::u16string_view name = functionTemplate.substr(0, functionTemplate.find(u'('));
  while (!name.empty() && name.back() == u' ') name.remove_suffix(1);
  return rpFindFunction(name);
}

// Group levels count from 1 here, as they are written, while ParseRange returns them from 0: 2
// gives "group 2". The codes -2 and -3 match ParseRange; 0 and the other negative values give
// "all".
std::u16string rpAggregateRangeText(int range) {
  if (range == -2) return u"page";
  if (range == -3) return u"crosstab";
  if (range >= 1) {
    std::u16string text = u"group ";
    for (const char digit : std::to_string(range)) text.push_back(static_cast<char16_t>(digit));
    return text;
  }
  return u"all";
}

std::vector<std::u16string> rpFunctionTemplates(int range) {
  const std::u16string rangeText = rpAggregateRangeText(range);
  std::vector<std::u16string> texts;
  texts.reserve(kTemplates.size());
  for (const std::u16string_view functionTemplate : kTemplates) {
    std::u16string text(functionTemplate);
    // No sample has more than one place for the range, so a single replacement is enough: with
    // range 2 the sample for avg becomes "avg( #x for group 2 )". Texts without the mark are
    // copied as they are.
    if (const std::size_t at = text.find(u"%s"); at != std::u16string::npos) text.replace(at, 2, rangeText);
    texts.push_back(std::move(text));
  }
  return texts;
}

}  // namespace rp
