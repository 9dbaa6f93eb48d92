/*
 * Answers describe requests for properties of the recordpane itself by writing text to an
 * RPSyntaxOutput and returning an RPAnswer. DescribeProperty tries the path as a numbered header
 * band, a group band, a tree setting and a section member, in that order, and then looks the whole
 * path up in the property table. A table row is answered by its own function, one of those in the
 * second half, or by its kind from the instance's fields. A row's variant lets one function serve
 * several properties. Describing is not purely reading: listing objects gives names to unnamed
 * ones, and asking for the copies can correct the stored count.
 */
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "engine/core/band.h"
#include "engine/core/band_keywords.h"
#include "engine/core/band_walk.h"
#include "engine/core/group.h"
#include "engine/core/group_record.h"
#include "engine/core/instance.h"
#include "engine/core/label_settings.h"
#include "engine/core/name_generation.h"
#include "engine/core/recordpane.h"
#include "engine/core/recordpane_properties.h"
#include "engine/core/recordpane_property_rules.h"
#include "engine/core/rich_text_settings.h"
#include "engine/core/settings_objects.h"
#include "engine/core/syntax_output.h"
#include "engine/core/syntax_reader.h"
#include "engine/core/tree_settings.h"
#include "engine/core/units.h"
#include "engine/data/item_primitives.h"
#include "engine/data/row_memory.h"
#include "engine/data/table.h"
#include "engine/data/table_property_table.h"
#include "engine/expr/expr_context.h"
#include "engine/gobs/band_background.h"
#include "engine/gobs/crosstab_gob.h"
#include "engine/gobs/object_record.h"
#include "runtime/syntax/tokenizer.h"
#include "runtime/text/text_basics.h"

// The describe of the presentation's own properties ("recordpane." paths).

namespace rp {

using runtime::TokenKind;

namespace {

// Longest text, in characters, that rpSplitGroupBandPath looks at; anything beyond is cut off, not
// refused.
constexpr std::size_t kGroupPathLength = 40;

bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

// An empty text is answered as "?", so a caller can tell it from an answer that was written blank.
void WriteEscapedOrUnknown(RPSyntaxOutput& output, const std::u16string& text) {
  rpSyntaxWriteText(output, text.empty() ? std::u16string(u"?") : rpSyntaxEscape(text));
}

// The names of the table columns (for OBJECTS) and of the objects of every band, TAB-separated. A column or an
// object without a name is given one first ("obj_<n>"), which expressions can use from then on.
// The input fields of the rich-text presentation are the objects of its bands, listed with them.
std::u16string ObjectList(RPInstance& instance, bool withColumns) {
  std::u16string names;
  // The TAB goes in front of every name but the first, so the list neither starts nor ends with
  // one, and empty names leave no gap.
  auto add = [&](const std::u16string& name) {
    if (name.empty()) {
      return;
    }
    if (!names.empty()) {
      names.push_back(u'\t');
    }
    names += name;
  };
  if (withColumns && instance.table) {
    // Starts at 1, as rpDescribeRowsAsText does: the entry at index 0 is not listed.
    for (int i = 1; i < instance.table->ColumnCount(); ++i) {
      RPColumnDef& column = instance.table->columns[static_cast<std::size_t>(i)];
      if (!column.IsDropped()) {
        rpEnsureColumnName(instance, i);
      }
      // A column whose own object has the same name is left to the band walk below, which would
      // otherwise list it twice. If column "id" is shown by an object "id", the name appears once;
      // if the object is called "id_t", both names appear. The column must have its name before
      // this comparison.
      const bool listedAsObject = column.columnObject != nullptr && column.columnObject->name == column.name;
      if (!column.IsDropped() && !listedAsObject) {
        add(column.name);
      }
    }
  }
  // Appends the objects of one band record; a band the instance does not have is passed over. The
  // two switches leave out label copies and crosstab objects, and each call below chooses them for
  // its band.
  auto band = [&](const RPBandRecord* record, bool skipCopies, bool skipCrosstabs) {
    if (record == nullptr) {
      return;
    }
    for (const auto& object : record->objects) {
      if ((skipCopies && object->flags.Has(ObjectFlag::LabelCopy)) ||
          (skipCrosstabs && object->kind == ObjectKind::Crosstab)) {
        continue;
      }
      // Naming comes after the skip, so objects that are left out are not given a name.
      if (object->name.empty()) {
        rpGenUniqueObjectName(instance, object.get(), nullptr);
      }
      add(object->name);
    }
  };
  // This order of bands is the order of the names in the answer.
  band(instance.background.get(), true, false);
  for (const auto& header : instance.headers) {
    band(header.get(), false, false);
  }
  band(instance.detail.get(), true, false);
  band(instance.footer.get(), false, false);
  band(instance.summary.get(), false, false);
  for (const auto& group : instance.groups) {
    band(group->header.get(), false, false);
    band(group->trailer.get(), false, false);
  }
  band(instance.foreground.get(), true, true);
  return names;
}

}  // namespace

// Splits a path into its section and the remainder after the dot. "detail.height" gives Detail and
// "height"; "export.pdf.method" gives Generator and "method". Names are compared exactly, so the
// path must already be in lower case. Without a dot the result is None and rest is left as it was;
// with an unknown section name the result is None too, but rest has been written.
RPSection rpPropertySection(std::u16string_view path, std::u16string_view& rest) {
  std::size_t dot = path.find(u'.');
  if (dot == std::u16string_view::npos) {
    return RPSection::None;
  }
  const std::u16string_view first = path.substr(0, dot);
  // These two are sections only together with their second word, so the split moves on to the
  // second dot. "export.pdf" alone has none and yields None.
  if (first == u"export" || first == u"import") {
    dot = path.find(u'.', dot + 1);
    if (dot == std::u16string_view::npos) {
      return RPSection::None;
    }
  }
  const std::u16string_view name = path.substr(0, dot);
  rest = path.substr(dot + 1);
  struct Entry {
    std::u16string_view name;
    RPSection section;
  };
  static constexpr Entry kSections[] = {
      {u"detail", RPSection::Detail},        {u"header", RPSection::Header},
      {u"footer", RPSection::Footer},        {u"summary", RPSection::Summary},
      {u"table", RPSection::Table},          {u"tree", RPSection::Tree},
      {u"htmltable", RPSection::Generator},  {u"htmlgen", RPSection::Generator},
      {u"cssgen", RPSection::Generator},     {u"jsgen", RPSection::Generator},
      {u"xhtmlgen", RPSection::Generator},   {u"xmlgen", RPSection::Generator},
      {u"xsltgen", RPSection::Generator},    {u"export.xml", RPSection::Generator},
      {u"import.xml", RPSection::Generator}, {u"export.xhtml", RPSection::Generator},
      {u"export.pdf", RPSection::Generator},
  };
  for (const Entry& entry : kSections) {
    if (entry.name == name) {
      return entry.section;
    }
  }
  return RPSection::None;
}

// Splits "2.height" into level 2 and attribute "height". The attribute is a view into the caller's
// text and lives no longer than that text. Level 0 is accepted here, and DescribeProperty treats
// it as level 1.
bool rpSplitGroupBandPath(std::u16string_view text, int& level, std::u16string_view& attribute) {
  text = text.substr(0, kGroupPathLength);
  const std::size_t dot = text.find(u'.');
  // The dot must follow one to five characters, so the level is at most 99999 and the sum below
  // cannot overflow.
  if (dot == std::u16string_view::npos || dot == 0 || dot > 5) {
    return false;
  }
  level = 0;
  for (char16_t c : text.substr(0, dot)) {
    if (!IsDigit(c)) {
      return false;
    }
    level = level * 10 + (c - u'0');
  }
  attribute = text.substr(dot + 1);
  return true;
}

// Reads "[N].word" from the tokenizer after the word "header". The result has three states: given
// false means there was no bracket and the path may mean something else; given true with a null
// band means a malformed or unknown header, which the caller refuses; otherwise band and attribute
// are both set.
RPNumberedHeaderPath rpReadNumberedHeaderPath(runtime::Tokenizer& lexer, const RPRecordpane& pane) {
  RPNumberedHeaderPath path;
  auto open = lexer.Next(TokenKind::Punctuation);
  if (!open) {
    return path;
  }
  if (open->text != u"[") {
    // Some other punctuation mark is handed back, so that the next reader still finds it.
    lexer.Unget(*open);
    return path;
  }
  // From here the bracket is used up. Setting given now makes every later failure final, so the
  // caller does not go on to read the path another way.
  path.given = true;
  auto number = lexer.Next(TokenKind::WholeNumber);
  auto close = number ? lexer.Next(TokenKind::Punctuation) : std::nullopt;
  if (!number || !close || close->text != u"]" || !lexer.Accept(TokenKind::Dot)) {
    return path;
  }
  auto word = lexer.Next(TokenKind::Word);
  // More than five digits are taken as an unknown band without being converted.
  RPBand* band = number->text.size() <= 5 ? pane.FindBandByNumber(rpSyntaxWholeNumber(number->text)) : nullptr;
  if (!word || band == nullptr) {
    return path;
  }
  path.band = band;
  path.attribute = word->text;
  // Folded because the tokenizer returns the word as the user typed it, while property names are
  // compared in keyword form.
  for (char16_t& c : path.attribute) {
    c = runtime::shFoldKeywordChar(c);
  }
  return path;
}

RPAnswer RPRecordpane::Describe(RPSyntaxOutput& output, std::u16string_view attribute) {
  return DescribeProperty(output, attribute);
}

RPAnswer RPRecordpane::DescribeProperty(RPSyntaxOutput& output, std::u16string_view path) {
  RPInstance& instance = instance_;

  // Header band by number: "header" "[" N "]" "." word.
  if (path == u"header" && output.tokenizer != nullptr) {
    // The path holds just "header" in this case, since the bracketed number is still waiting in
    // the tokenizer.
    if (const RPNumberedHeaderPath header = rpReadNumberedHeaderPath(*output.tokenizer, *this); header.given) {
      return header.band != nullptr ? header.band->Describe(output, header.attribute) : RPAnswer::Refused;
    }
  }

  const std::size_t dot = path.find(u'.');
  // A digit right after the first dot tells the group path "header.2.height" from the plain band
  // path "header.height".
  const bool digitAfterDot = dot != std::u16string_view::npos && dot + 1 < path.size() && IsDigit(path[dot + 1]);
  if (digitAfterDot) {
    // Group bands: "header.L.attribute" and "trailer.L.attribute".
    const std::u16string_view kind = path.substr(0, dot);
    int level = 0;
    std::u16string_view attribute;
    if ((kind != u"header" && kind != u"trailer") || !rpSplitGroupBandPath(path.substr(dot + 1), level, attribute)) {
      return RPAnswer::Refused;
    }
    // Level 0 counts as 1 both in this test and in the index below. With two groups, levels 0 to 2
    // are accepted and 3 is refused.
    if (instance.groups.empty() || static_cast<std::size_t>(std::max(level, 1)) > instance.groups.size()) {
      return RPAnswer::Refused;
    }
    RPGroup* group = FindGroupEntry(instance.groups[static_cast<std::size_t>(std::max(level, 1) - 1)].get());
    if (group == nullptr) {
      return RPAnswer::Refused;
    }
    // The level is taken out again, because the group is already chosen and needs only the band
    // and the attribute: "trailer.2.height" becomes "trailer.height".
    const std::u16string full = std::u16string(kind) + u"." + std::u16string(attribute);
    return group->Describe(output, full);
  }

  std::u16string_view rest;
  const RPSection section = rpPropertySection(path, rest);
  if (section == RPSection::Tree) {
    return rpDescribeTreeSetting(output, instance, rest);
  }
  RPObject* member = SectionMember(section, path, rest);
  if (member != nullptr) {
    // Only NotMine lets the search go on to the property table. Any other answer of the member is
    // final, a refusal included.
    if (const RPAnswer answer = member->Describe(output, rest); answer != RPAnswer::NotMine) {
      return answer;
    }

  } else if (section == RPSection::Table) {
    rpSyntaxWriteText(output, u"?");  // no table record
    return RPAnswer::Done;
  }

  // Tested before the table lookup, so this path is refused whether or not the table has a row for
  // it.
  if (path == u"objects.group") {
    return RPAnswer::Refused;  // not offered
  }

  // The lookup takes the whole path, not rest, so rows whose keywords contain dots are found as
  // well.
  const RPRecordpaneProperty* row = rpFindRecordpaneProperty(path);
  if (row == nullptr) {
    return RPAnswer::Refused;
  }
  RPInstance* crosstab = output.crosstabOwner;
  // Some properties belong to the crosstab that owns this definition, so its presentation answers
  // them. The comparison with this instance keeps the owner from passing the request to itself
  // without end.
  if (crosstab != nullptr && crosstab != &instance && crosstab->presentation && row->answeredByCrosstab) {
    return crosstab->presentation->DescribeProperty(output, path);
  }
  // A row's own function comes before the notDescribed test, so a row that has both is still
  // answered.
  if (row->describe != nullptr) {
    return row->describe(*this, output, *row);
  }
  if (row->notDescribed) {
    return RPAnswer::Refused;
  }
  const RPPropertyParts parts = rpPropertyPartsOf(instance);
  switch (row->kind) {
    case RPPropertyKind::Number: {
      const std::int32_t value = row->get(parts);
      // The mapping that ReadProperty applies on the way in is applied on the way out too, so a
      // field set by other means is answered in the same form.
      rpSyntaxWriteLong(output, row->normal != nullptr ? row->normal(value) : value);
      return RPAnswer::Done;
    }
    case RPPropertyKind::YesNo:
      rpSyntaxWriteYesNo(output, row->get(parts) != 0);
      return RPAnswer::Done;
    case RPPropertyKind::Text: {
      const std::u16string* field = row->text(parts);
      // The field can be null when the settings that hold it do not exist; that is answered like
      // an empty text, which row->shown then turns into nothing or "?".
      const std::u16string text = field != nullptr ? *field : std::u16string();
      switch (row->shown) {
        case RPShownText::AsIs:
          rpSyntaxWriteText(output, text);
          break;
        case RPShownText::AsIsOrUnknown:
          rpSyntaxWriteText(output, text.empty() ? std::u16string(u"?") : text);
          break;
        case RPShownText::Escaped:
          rpSyntaxWriteText(output, rpSyntaxEscape(text));
          break;
        case RPShownText::EscapedOrUnknown:
          WriteEscapedOrUnknown(output, text);
          break;
      }
      return RPAnswer::Done;
    }
    case RPPropertyKind::None:
      break;
  }
  return RPAnswer::Refused;
}

RPAnswer rpDescribeAttributeNames(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty&) {
  rpDescribeAttributeNames(output, rpRecordpaneKeywords(), true, u"");
  // Detail and footer share one keyword list. The spans are spelled out because a braced list
  // needs elements of one type, which arrays of different lengths would not give.
  for (const auto& [keywords, prefix] :
       {std::pair{std::span<const RPKeywordEntry>(kDetailBandKeywords), u"detail."},
        std::pair{std::span<const RPKeywordEntry>(kDetailBandKeywords), u"footer."},
        std::pair{std::span<const RPKeywordEntry>(kHeaderBandKeywords), u"header."},
        std::pair{std::span<const RPKeywordEntry>(kSummaryBandKeywords), u"summary."}}) {
    rpDescribeAttributeNames(output, keywords, false, prefix);
    rpDescribeAttributeNames(output, kBandBackgroundNames, false, prefix);
  }
  rpDescribeAttributeNames(output, rpTablePropertyKeywords(), false, u"table.");
  pane.SettingsObjects().DescribeAttributeNames(output);
  rpDescribeTreeAttributeNames(output);
  return RPAnswer::Done;
}

// Lists the bands separated by TABs. With one header, two groups and neither background nor
// foreground the answer is, in order: header, detail, summary, footer, header.1, trailer.1,
// header.2, trailer.2.
RPAnswer rpDescribeBands(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty&) {
  const RPInstance& instance = pane.Instance();
  const std::size_t headers = pane.HeaderBands().size();
  std::u16string bands;
  if (instance.background) {
    // The background brings its TAB after it, while groups and foreground bring theirs in front.
    // The fixed names in between are always written, so no TAB is doubled or left at an end.
    bands += u"background\t";
  }
  // Headers are numbered from 1, and only when there are several. A pane with no header band still
  // answers plain "header".
  if (headers > 1) {
    for (std::size_t i = 0; i < headers; ++i) {
      bands += u"header[" + runtime::shNumberText(i + 1) + u"]\t";
    }
    bands += u"detail\tsummary\tfooter";
  } else {
    bands += u"header\tdetail\tsummary\tfooter";
  }
  for (std::size_t level = 1; level <= instance.groups.size(); ++level) {
    const std::u16string digits = runtime::shNumberText(level);
    // In a tree the group headers go by their tree level, but the trailers keep their usual name.
    bands += (instance.tree ? u"\ttree.level." : u"\theader.") + digits + u"\ttrailer." + digits;
  }
  if (instance.foreground) {
    bands += u"\tforeground";
  }
  rpSyntaxWriteText(output, bands);
  return RPAnswer::Done;
}

// OBJECTS lists the table columns too (variant 1), VISUALOBJECTS only the objects of the bands.
RPAnswer rpDescribeObjectNames(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row) {
  rpSyntaxWriteText(output, ObjectList(pane.Instance(), row.variant == 1));
  return RPAnswer::Done;
}

// The Primary rows as text: each item's neutral text form (null as nothing), TAB between items, CR LF between
// rows; blob and removed columns are left out. No rows: answered with nothing.
RPAnswer rpDescribeRowsAsText(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty&) {
  RPInstance& instance = pane.Instance();
  const std::int32_t rows = rpTableRowCount(instance);
  if (rows == 0 || !instance.table) {
    return RPAnswer::Done;
  }
  RPTableRecord& table = *instance.table;
  std::u16string text;
  std::u16string item;
  for (std::int32_t row = 1; row <= rows; ++row) {
    if (row > 1) {
      text += u"\r\n";
    }
    // A flag is needed because leading columns may be skipped and a null item still takes its
    // place: a null followed by "a" has to give a TAB and then "a".
    bool first = true;
    for (int column = 1; column < table.ColumnCount(); ++column) {
      const RPColumnDef& def = table.columns[static_cast<std::size_t>(column)];
      if (def.IsDropped() || def.type == ColumnType::Blob) {
        continue;
      }
      if (!first) {
        text += u'\t';
      }
      first = false;
      tblGetItemText(table, static_cast<int>(BufferId::Primary), row, column, item, false);
      text += item;
    }
  }
  rpSyntaxWriteText(output, text);
  return RPAnswer::Done;
}

// DATA.HTMLTABLE (variant 1) answers the table alone.
RPAnswer rpDescribeHtml(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row) {
  // The head is generated along with the body, but only the body is part of the answer.
  std::u16string head, body;
  pane.GenerateHTML(row.variant == 1, false, head, body);
  rpSyntaxWriteText(output, body);
  return RPAnswer::Done;
}

// DATA.XMLWEB is variant 1.
RPAnswer rpDescribeXhtml(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row) {
  std::u16string page;
  if (!pane.GenerateXHTML(row.variant == 1, page)) return RPAnswer::Refused;
  rpSyntaxTakeText(output, std::move(page));
  return RPAnswer::Done;
}

RPAnswer rpDescribeXslFo(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty&) {
  std::u16string text;
  if (!pane.GenerateXSLFO(text)) {
    return RPAnswer::Refused;
  }
  rpSyntaxWriteText(output, text);
  return RPAnswer::Done;
}

// The variant is the kind of text: 0 the rows, 1 their schema, 2 their document type.
RPAnswer rpDescribeXml(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row) {
  std::u16string text;
  if (!pane.GenerateXmlText(row.variant, text)) {
    return RPAnswer::Refused;
  }
  rpSyntaxWriteText(output, text);
  return RPAnswer::Done;
}

RPAnswer rpDescribeColumnCount(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty&) {
  rpSyntaxWriteLong(output, rpTableColumnCount(pane.Instance()));
  return RPAnswer::Done;
}

// FIRSTROWONPAGE is variant 0, LASTROWONPAGE variant 1.
RPAnswer rpDescribeRowOnPage(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row) {
  RPInstance& instance = pane.Instance();
  if (instance.presentationStyle == PresentationStyle::RichText) {
    // A page of the document shows one row: the row of the page its window shows first.
    const std::int32_t shown = instance.richText ? instance.richText->shownRow : -1;
    // shownRow counts from 0 and the answer from 1, so 4 is answered as 5, but never more than the
    // number of rows. A negative value, also used when there are no rich-text settings, is
    // answered as 0.
    rpSyntaxWriteLong(output, shown >= 0 ? std::min(shown + 1, rpTableRowCount(instance)) : 0);
    return RPAnswer::Done;
  }
  const RPTableRecord* table = instance.table.get();
  const std::int32_t first =
      table == nullptr ? 0 : (row.variant == 0 ? table->firstRowOnScreen : table->lastRowOnScreen);
  // The stored rows count from 0 and the answer from 1, so 9 of 25 rows is answered as 10. The
  // limit turns the 1 of an empty table into 0.
  rpSyntaxWriteLong(output, std::min(first + 1, rpTableRowCount(instance)));
  return RPAnswer::Done;
}

// The variant is the scroll axis: 0 vertical, 1 horizontal, 2 the horizontal one of the second pane.
RPAnswer rpDescribeScrollPosition(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row) {
  rpSyntaxWriteLong(output, pane.ScrollPosition(row.variant));
  return RPAnswer::Done;
}

RPAnswer rpDescribeScrollSplit(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty&) {
  const RPInstance& instance = pane.Instance();
  // The split is kept in pixels, while the answer is in the units of the instance.
  rpSyntaxWriteLong(output, rpPixelsToUnitsX(instance, instance.view.splitX));
  return RPAnswer::Done;
}

RPAnswer rpDescribeScrollMaximum(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row) {
  rpSyntaxWriteLong(output, pane.ScrollMaximum(row.variant));
  return RPAnswer::Done;
}

RPAnswer rpDescribeObjectType(RPRecordpane&, RPSyntaxOutput& output, const RPRecordpaneProperty&) {
  rpSyntaxWriteText(output, u"recordpane");
  return RPAnswer::Done;
}

RPAnswer rpDescribeSyntax(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty&) {
  pane.WriteSyntax(output);  // starts its own answer
  return RPAnswer::Done;
}

RPAnswer rpDescribeDataSyntax(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty&) {
  return pane.DescribeDataSyntax(output);
}

RPAnswer rpDescribePointer(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty&) {
  rpSyntaxWriteExpression(output, pane.Instance().mousePointer.get());
  return RPAnswer::Done;
}

RPAnswer rpDescribeSelected(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty&) {
  rpSyntaxWriteText(output, pane.FormatSelection());
  return RPAnswer::Done;
}

RPAnswer rpDescribeSelectedData(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty&) {
  rpSyntaxWriteText(output, pane.SelectedData());
  return RPAnswer::Done;
}

// The stored name is answered only while a printer is available; otherwise the answer is "?", even
// if a name is set.
RPAnswer rpDescribePrinterName(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty&) {
  if (pane.PrinterAvailable()) {
    rpSyntaxWriteText(output, pane.Instance().print.printerName);
  } else {
    rpSyntaxWriteText(output, u"?");
  }
  return RPAnswer::Done;
}

RPAnswer rpDescribeCopies(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty&) {
  RPInstance& instance = pane.Instance();
  // Corrects the stored count, not just the answer. rpReadCopies does not store less than 1, so
  // this matters for counts that came another way.
  if (instance.print.copies < 1) {
    instance.print.copies = 1;
  }
  rpSyntaxWriteLong(output, instance.print.copies);
  return RPAnswer::Done;
}

RPAnswer rpDescribePreviewZoom(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty&) {
  const RPInstance& instance = pane.Instance();
  // A fit asked for outside the preview has no zoom worked out yet.
  if (instance.previewZoomFits && !instance.state.Has(State::PrintPreview)) {
    rpSyntaxWriteLong(output, -1);
  } else {
    // A stored zoom of 0 stands for no zoom set and is answered as 100, as in rpDescribeZoom.
    rpSyntaxWriteLong(output, instance.previewZoom == 0 ? 100 : instance.previewZoom);
  }
  return RPAnswer::Done;
}

RPAnswer rpDescribeZoom(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty&) {
  const RPInstance& instance = pane.Instance();
  rpSyntaxWriteLong(output, instance.zoom == 0 ? 100 : instance.zoom);
  return RPAnswer::Done;
}

RPAnswer rpDescribeLabelShape(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty&) {
  const RPLabelSettings* label = pane.Instance().label.get();
  // Without label settings the shape is taken as 6. Any number other than 5 and 3 is also answered
  // as "roundrectangle".
  const std::int16_t shape = label != nullptr ? label->shape : 6;
  rpSyntaxWriteText(output, shape == 5 ? u"rectangle" : shape == 3 ? u"oval" : u"roundrectangle");
  return RPAnswer::Done;
}

RPAnswer rpDescribeQuerySort(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty&) {
  const RPInstance& instance = pane.Instance();
  // Sorting by name is tested first, because "name" takes the place of the yes/no answer whatever
  // the QuerySort flag says.
  if (instance.state2.Has(State2::QuerySortByName)) {
    output.Append(u"name");
  } else {
    rpSyntaxWriteYesNo(output, instance.state2.Has(State2::QuerySort));
  }
  return RPAnswer::Done;
}

RPAnswer rpDescribeStoragePageSize(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty&) {
  const RPInstance& instance = pane.Instance();
  // Two sizes have a name; every other value, 0 included, is answered as "default".
  rpSyntaxWriteText(output, instance.storagePageSize == 32767   ? u"medium"
                            : instance.storagePageSize == 65535 ? u"large"
                                                                : u"default");
  return RPAnswer::Done;
}

// The instance owns its rows, texts and objects rather than a memory pool: the figures count what they hold now.
// Alloc is their bytes and Count their blocks (rpAddRowMemory; each object record of the bands one block of its
// record's size); nothing keeps freed blocks, so Free is 0 and Total is Alloc.
RPAnswer rpDescribeStorage(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row) {
  RPInstance& instance = pane.Instance();
  RPMemoryFigures figures;
  if (instance.table != nullptr) rpAddRowMemory(*instance.table, figures);
  rpForEachBandRecord(instance, [&](const RPBandRecord& band) {
    for (std::size_t i = 0; i < band.objects.size(); ++i) figures.Add(sizeof(RPObjectRecord));
  });
  // The sums are 64-bit but the answers 32-bit, so a larger figure stops at 2147483647 instead of
  // wrapping to a negative number: 3000000000 bytes are answered as 2147483647.
  const auto figure = [](std::int64_t value) {
    return static_cast<std::int32_t>(std::min<std::int64_t>(value, std::numeric_limits<std::int32_t>::max()));
  };
  constexpr std::int64_t kFree = 0;
  const std::int64_t total = figures.bytes + kFree;
  // Variant 0 answers the total alone, the others all four figures. For 1200 bytes in 3 blocks the
  // text is "Total:1200,Count:3,Alloc:1200,Free:0".
  if (row.variant == 0) {
    rpSyntaxWriteLong(output, figure(total));
  } else {
    using runtime::shNumberText;
    rpSyntaxWriteText(output, u"Total:" + shNumberText(figure(total)) + u",Count:" +
                                  shNumberText(figure(figures.blocks)) + u",Alloc:" +
                                  shNumberText(figure(figures.bytes)) + u",Free:" + shNumberText(kFree));
  }
  return RPAnswer::Done;
}

// The variant is the list: 0 columns, 1 rows, 2 values, 3 the source names.
RPAnswer rpDescribeCrosstabList(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row) {
  RPInstance& instance = pane.Instance();
  // The crosstab object is looked for only in the crosstab style; in any other style, or without
  // such an object, the property is refused.
  RPObjectRecord* record =
      instance.presentationStyle == PresentationStyle::Crosstab ? rpCrosstabObjectOf(instance) : nullptr;
  if (record == nullptr) {
    return RPAnswer::Refused;
  }
  const RPCrosstabPart& crosstab = record->KindPart<RPCrosstabPart>();
  // The source names are kept as plain text, while the other three lists are expressions and need
  // the expression writer.
  if (row.variant == 3) {
    rpSyntaxWriteText(output, crosstab.sourceNames);
  } else {
    rpSyntaxWriteExpression(output, (row.variant == 0   ? crosstab.columns
                                     : row.variant == 1 ? crosstab.rows
                                                        : crosstab.values)
                                        .get());
  }
  return RPAnswer::Done;
}

// The owner given by the output wins, even if this instance has a crosstab source of its own. With
// neither, the answer is a refusal and not "no".
RPAnswer rpDescribeCrosstabStaticMode(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty&) {
  const RPInstance& instance = pane.Instance();
  // Of the crosstab whose definition copy answers, else of a crosstab that holds a definition copy.
  const RPInstance* crosstab = output.crosstabOwner != nullptr      ? output.crosstabOwner
                               : instance.crosstabSource != nullptr ? &instance
                                                                    : nullptr;
  if (crosstab == nullptr) return RPAnswer::Refused;
  rpSyntaxWriteYesNo(output, crosstab->state2.Has(State2::CrosstabStaticMode));
  return RPAnswer::Done;
}

// The rich-text properties, of the rich-text style alone; its document keeps them in the settings.
RPAnswer rpDescribeRichTextProperty(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row) {
  const RPInstance& instance = pane.Instance();
  if (instance.presentationStyle != PresentationStyle::RichText) {
    return RPAnswer::Refused;
  }
  // The rich-text table is searched without the first nine characters of the row's keyword, the
  // length of "richtext.". Only rows with at least that many characters may use this function,
  // since substr throws on a shorter text.
  const RichTextProperty* property = rpFindRichTextProperty(row.keyword.substr(9));
  // The initial file can be given in the clause but is not answered here.
  if (property == nullptr || property->keyword == u"INITIALFILE") return RPAnswer::Refused;
  // Works on a copy, so that a pane whose settings do not exist yet answers with the default
  // values.
  const RPRichTextSettings rich = instance.richText ? *instance.richText : RPRichTextSettings{};
  switch (property->kind) {
    case RichTextPropertyKind::BackColour:
      rpSyntaxWriteLong(output, static_cast<std::int32_t>(rich.backColour));
      break;
    case RichTextPropertyKind::InputFieldBackColour:
      rpSyntaxWriteLong(output, static_cast<std::int32_t>(rich.inputFieldBackColour));
      break;
    case RichTextPropertyKind::Option:
      rpSyntaxWriteYesNo(output, rich.options.Has(property->option));
      break;
    case RichTextPropertyKind::Ignored:
      // An ignored property is still a known one, so it answers "no" and is not refused.
      rpSyntaxWriteYesNo(output, false);
      break;
  }
  return RPAnswer::Done;
}

}  // namespace rp
