/*
 * Keeps two complete list definitions as constant text and hands one out by exact name. They use
 * the same grammar: bands first, then the table with its columns, then the objects drawn on the
 * bands. Nothing is parsed or compiled here, so a mistake in the text shows only when a caller
 * compiles the definition.
 */
#include "engine/dialogs/builtin_lists.h"

namespace rp {
namespace {

// Rows of 166 thousandths of an inch; the marks sit in the foreground band, where a dialog moves them to the slot
// under the pointer (r1 at the slot's top edge, r2 and r3 centred on it).
constexpr std::u16string_view kCrosstabList =
    u"release 11.5;\n"
    u"recordpane(units=2 color=16777215 processing=0 selected.mouse=no)\n"
    u"header(height=0)\n"
    u"detail(height=166)\n"
    u"summary(height=0)\n"
    u"footer(height=0)\n"
    u"table(column=(type=char(400) name=item dbname=\"item\"))\n"
    u"column(name=item band=detail id=1 x=\"21\" y=\"10\" width=\"4000\" height=\"146\" tabsequence=32766"
    u" font.face=\"Tahoma\" font.height=\"-8\" font.weight=\"400\" background.mode=\"1\")\n"
    u"rectangle(name=r1 band=foreground x=\"0\" y=\"0\" width=\"2000\" height=\"21\" visible=\"0\""
    u" pen.style=\"5\" brush.hatch=\"6\" brush.color=\"0\" background.mode=\"2\")\n"
    u"rectangle(name=r2 band=foreground x=\"0\" y=\"0\" width=\"41\" height=\"104\" visible=\"0\""
    u" pen.style=\"5\" brush.hatch=\"6\" brush.color=\"0\" background.mode=\"2\")\n"
    u"rectangle(name=r3 band=foreground x=\"0\" y=\"0\" width=\"41\" height=\"104\" visible=\"0\""
    u" pen.style=\"5\" brush.hatch=\"6\" brush.color=\"0\" background.mode=\"2\")\n";

// The table's second column carries the order letter, and its initial "a" makes a new row
// ascending. The item column is cut to 1400 to make room: it ends at 21 + 1400 = 1421 and the
// check box runs from 1560 to 1860. Each cell is 146 high at y 10, which leaves 10 free below it
// in the 166 high row.
constexpr std::u16string_view kSortList =
    u"release 11.5;\n"
    u"recordpane(units=2 color=16777215 processing=0 selected.mouse=no)\n"
    u"header(height=0)\n"
    u"detail(height=166)\n"
    u"summary(height=0)\n"
    u"footer(height=0)\n"
    u"table(column=(type=char(400) name=item dbname=\"item\")\n"
    u" column=(type=char(1) name=ascending dbname=\"ascending\" initial=\"a\"))\n"
    u"column(name=item band=detail id=1 x=\"21\" y=\"10\" width=\"1400\" height=\"146\" tabsequence=32766"
    u" font.face=\"Tahoma\" font.height=\"-8\" font.weight=\"400\" background.mode=\"1\")\n"
    u"column(name=ascending band=detail id=2 x=\"1560\" y=\"10\" width=\"300\" height=\"146\" tabsequence=10"
    u" checkbox.text=\"\" checkbox.on=\"a\" checkbox.off=\"d\" checkbox.scale=no"
    u" font.face=\"Tahoma\" font.height=\"-8\" font.weight=\"400\" background.mode=\"1\")\n"
    u"rectangle(name=r1 band=foreground x=\"0\" y=\"0\" width=\"2000\" height=\"21\" visible=\"0\""
    u" pen.style=\"5\" brush.hatch=\"6\" brush.color=\"0\" background.mode=\"2\")\n"
    u"rectangle(name=r2 band=foreground x=\"0\" y=\"0\" width=\"41\" height=\"104\" visible=\"0\""
    u" pen.style=\"5\" brush.hatch=\"6\" brush.color=\"0\" background.mode=\"2\")\n"
    u"rectangle(name=r3 band=foreground x=\"0\" y=\"0\" width=\"41\" height=\"104\" visible=\"0\""
    u" pen.style=\"5\" brush.hatch=\"6\" brush.color=\"0\" background.mode=\"2\")\n";

}  // namespace

// The match is exact and case-sensitive, so "Crosstab" or an empty name gives no definition. The
// view points at static text: it stays valid for the whole run, and the caller has nothing to
// free.
std::optional<std::u16string_view> rpBuiltInListDefinition(std::u16string_view name) {
  if (name == u"crosstab") return kCrosstabList;
  if (name == u"sort_expr") return kSortList;
  return std::nullopt;
}

}  // namespace rp
