#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/band.h"
#include "engine/core/band_keywords.h"
#include "engine/core/group.h"
#include "engine/core/group_record.h"
#include "engine/core/instance.h"
#include "engine/core/label_settings.h"
#include "engine/core/name_generation.h"
#include "engine/core/recordpane.h"
#include "engine/core/recordpane_properties.h"
#include "engine/core/rich_text_settings.h"
#include "engine/core/syntax_output.h"
#include "engine/core/syntax_reader.h"
#include "engine/core/tree_settings.h"
#include "engine/core/units.h"
#include "engine/data/item_primitives.h"
#include "engine/data/table.h"
#include "engine/data/table_keywords.h"
#include "engine/expr/expr_context.h"
#include "engine/gobs/band_background.h"
#include "engine/gobs/crosstab_gob.h"
#include "engine/gobs/object_record.h"
#include "engine/settings/settings_objects.h"
#include "runtime/syntax/tokenizer.h"

// The describe of the presentation's own properties ("recordpane." paths).

namespace rp {

using runtime::TokenKind;

namespace {

constexpr std::size_t kGroupPathLength = 40;

consteval std::int16_t K(std::u16string_view name) {
  return rpRecordpaneProperty(name);
}

// The properties of what a crosstab shows (its rows, their page and selection, its scrolling, its help texts,
// whether it shows its pages and at which zoom, the fit to the window worked out) are the crosstab's own, also while
// its definition copy answers the rest of a describe.
bool AnsweredByTheCrosstab(std::int16_t code) {
  switch (code) {
    case K(u"PRINT.PREVIEW"):
    case K(u"PRINT.PREVIEW.ZOOM"):
    case K(u"DATA"):
    case K(u"DATA.HTML"):
    case K(u"DATA.HTMLTABLE"):
    case K(u"DATA.XHTML"):
    case K(u"DATA.XMLWEB"):
    case K(u"DATA.XML"):
    case K(u"DATA.XMLDTD"):
    case K(u"DATA.XMLSCHEMA"):
    case K(u"DATA.XSLFO"):
    case K(u"SYNTAX.DATA"):
    case K(u"SELECTED"):
    case K(u"SELECTED.DATA"):
    case K(u"FIRSTROWONPAGE"):
    case K(u"LASTROWONPAGE"):
    case K(u"FONT.BIAS"):
    case K(u"HORIZONTALSCROLLPOSITION"):
    case K(u"HORIZONTALSCROLLPOSITION2"):
    case K(u"HORIZONTALSCROLLSPLIT"):
    case K(u"HORIZONTALSCROLLMAXIMUM"):
    case K(u"HORIZONTALSCROLLMAXIMUM2"):
    case K(u"VERTICALSCROLLMAXIMUM"):
    case K(u"VERTICALSCROLLPOSITION"):
    case K(u"STORAGE"):
    case K(u"STORAGEFULL"):
    case K(u"HELP.TYPEID"):
    case K(u"HELP.TYPEID.IMPORTFILE"):
    case K(u"HELP.TYPEID.RETRIEVE.ARGUMENT"):
    case K(u"HELP.TYPEID.RETRIEVE.CRITERIA"):
    case K(u"HELP.TYPEID.SAVEAS"):
    case K(u"HELP.TYPEID.SETCROSSTAB"):
    case K(u"HELP.TYPEID.SETFILTER"):
    case K(u"HELP.TYPEID.SETSORT"):
    case K(u"HELP.TYPEID.SETSORTEXPR"):
      return true;
    default:
      return false;
  }
}

bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

void WriteEscapedOrUnknown(RPSyntaxOutput& output, const std::u16string& text) {
  rpSyntaxWriteText(output, text.empty() ? std::u16string(u"?") : rpSyntaxEscape(text));
}

std::u16string Digits(std::size_t n) {
  const std::string text = fmt::format("{}", n);
  return std::u16string(text.begin(), text.end());
}

// The names of the table columns (for OBJECTS) and of the objects of every band, TAB-separated. A column or an
// object without a name is given one first ("obj_<n>"), which expressions can use from then on.
// The input fields of the rich-text presentation are the objects of its bands, listed with them.
std::u16string ObjectList(RPInstance& instance, bool withColumns) {
  std::u16string names;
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
    for (int i = 1; i < instance.table->ColumnCount(); ++i) {
      RPColumnDef& column = instance.table->columns[static_cast<std::size_t>(i)];
      if (!column.IsDropped()) {
        rpEnsureColumnName(instance, i);
      }
      const bool listedAsObject = column.columnObject != nullptr && column.columnObject->name == column.name;
      if (!column.IsDropped() && !listedAsObject) {
        add(column.name);
      }
    }
  }
  auto band = [&](const RPBandRecord* record, bool skipCopies, bool skipCrosstabs) {
    if (record == nullptr) {
      return;
    }
    for (const auto& object : record->objects) {
      if ((skipCopies && object->flags.Has(ObjectFlag::LabelCopy)) ||
          (skipCrosstabs && object->kind == ObjectKind::Crosstab)) {
        continue;
      }
      if (object->name.empty()) {
        rpGenUniqueObjectName(instance, object.get(), nullptr);
      }
      add(object->name);
    }
  };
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

RPSection rpPropertySection(std::u16string_view path, std::u16string_view& rest) {
  std::size_t dot = path.find(u'.');
  if (dot == std::u16string_view::npos) {
    return RPSection::None;
  }
  const std::u16string_view first = path.substr(0, dot);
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

bool rpSplitGroupBandPath(std::u16string_view text, int& level, std::u16string_view& attribute) {
  text = text.substr(0, kGroupPathLength);
  const std::size_t dot = text.find(u'.');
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

RPNumberedHeaderPath rpReadNumberedHeaderPath(runtime::Tokenizer& lexer, const RPRecordpane& pane) {
  RPNumberedHeaderPath path;
  auto open = lexer.Next(TokenKind::Punctuation);
  if (!open) {
    return path;
  }
  if (open->text != u"[") {
    lexer.Unget(*open);
    return path;
  }
  path.given = true;
  auto number = lexer.Next(TokenKind::WholeNumber);
  auto close = number ? lexer.Next(TokenKind::Punctuation) : std::nullopt;
  if (!number || !close || close->text != u"]" || !lexer.Accept(TokenKind::Dot)) {
    return path;
  }
  auto word = lexer.Next(TokenKind::Word);
  RPBand* band = number->text.size() <= 5 ? pane.FindBandByNumber(rpSyntaxWholeNumber(number->text)) : nullptr;
  if (!word || band == nullptr) {
    return path;
  }
  path.band = band;
  path.attribute = word->text;
  for (char16_t& c : path.attribute) {
    c = rpFoldKeywordChar(c);
  }
  return path;
}

int RPRecordpane::Describe(RPSyntaxOutput& output, std::u16string_view attribute) {
  return DescribeProperty(output, attribute) == 0 ? 1 : 0;
}

int RPRecordpane::DescribeProperty(RPSyntaxOutput& output, std::u16string_view path) {
  RPInstance& instance = instance_;

  // Header band by number: "header" "[" N "]" "." word.
  if (path == u"header" && output.tokenizer != nullptr) {
    if (const RPNumberedHeaderPath header = rpReadNumberedHeaderPath(*output.tokenizer, *this); header.given) {
      return header.band != nullptr && header.band->Describe(output, header.attribute) == 1 ? 0 : 1;
    }
  }

  const std::size_t dot = path.find(u'.');
  const bool digitAfterDot = dot != std::u16string_view::npos && dot + 1 < path.size() && IsDigit(path[dot + 1]);
  if (digitAfterDot) {
    // Group bands: "header.L.attribute" and "trailer.L.attribute".
    const std::u16string_view kind = path.substr(0, dot);
    int level = 0;
    std::u16string_view attribute;
    if ((kind != u"header" && kind != u"trailer") || !rpSplitGroupBandPath(path.substr(dot + 1), level, attribute)) {
      return 1;
    }
    if (instance.groups.empty() || static_cast<std::size_t>(std::max(level, 1)) > instance.groups.size()) {
      return 1;
    }
    RPGroup* group = FindGroupEntry(instance.groups[static_cast<std::size_t>(std::max(level, 1) - 1)].get());
    if (group == nullptr) {
      return 1;
    }
    const std::u16string full = std::u16string(kind) + u"." + std::u16string(attribute);
    return group->Describe(output, full) > 0 ? 0 : 1;
  }

  std::u16string_view rest;
  const RPSection section = rpPropertySection(path, rest);
  if (section == RPSection::Tree) {
    return rpDescribeTreeSetting(output, instance, rest) == 1 ? 0 : 1;
  }
  RPObject* member = SectionMember(section, path, rest);
  if (member != nullptr) {
    const int result = member->Describe(output, rest);
    if (result >= 0) {
      return result == 1 ? 0 : 1;
    }
  } else if (section == RPSection::Table) {
    rpSyntaxWriteText(output, u"?");  // no table record
    return 0;
  }

  if (path == u"objects.group") {
    return 1;  // not offered
  }

  const std::int16_t code = rpKeywordLookup(path, kRecordpaneKeywords);
  if (code < 0) {
    return 1;
  }
  RPInstance* crosstab = output.crosstabOwner;
  if (crosstab != nullptr && crosstab != &instance && crosstab->presentation && AnsweredByTheCrosstab(code)) {
    return crosstab->presentation->DescribeProperty(output, path);
  }
  const RPBackgroundRecord& background = instance.backgroundSettings;
  const RPPrintSettings& print = instance.print;
  const RPLabelSettings* label = instance.label.get();
  switch (code) {
    case K(u"COLOR"):
      rpSyntaxWriteLong(output, static_cast<std::int32_t>(background.colour));
      return 0;
    case K(u"GRADIENT.ANGLE"):
      rpSyntaxWriteLong(output, background.gradientAngle);
      return 0;
    case K(u"GRADIENT.COLOR"):
      rpSyntaxWriteLong(output, static_cast<std::int32_t>(background.gradientColour));
      return 0;
    case K(u"GRADIENT.FOCUS"):
      rpSyntaxWriteLong(output, background.gradientFocus);
      return 0;
    case K(u"GRADIENT.REPETITION.COUNT"):
      rpSyntaxWriteLong(output, background.gradientRepetitionCount);
      return 0;
    case K(u"GRADIENT.REPETITION.LENGTH"):
      rpSyntaxWriteLong(output, background.gradientRepetitionLength);
      return 0;
    case K(u"GRADIENT.REPETITION.MODE"):
      rpSyntaxWriteLong(output, background.gradientRepetitionMode);
      return 0;
    case K(u"GRADIENT.SCALE"):
      rpSyntaxWriteLong(output, background.gradientScale);
      return 0;
    case K(u"GRADIENT.SPREAD"):
      rpSyntaxWriteLong(output, background.gradientSpread);
      return 0;
    case K(u"GRADIENT.TRANSPARENCY"):
      rpSyntaxWriteLong(output, background.gradientTransparency);
      return 0;
    case K(u"TRANSPARENCY"):
      rpSyntaxWriteLong(output, background.transparency);
      return 0;
    case K(u"BRUSHMODE"):
      rpSyntaxWriteLong(output, background.brushMode >= 1 && background.brushMode <= 6 ? background.brushMode : 0);
      return 0;
    case K(u"PICTURE.BLUR"):
      rpSyntaxWriteLong(output, background.pictureBlur);
      return 0;
    case K(u"PICTURE.CLIP.BOTTOM"):
      rpSyntaxWriteLong(output, background.pictureClipBottom);
      return 0;
    case K(u"PICTURE.CLIP.LEFT"):
      rpSyntaxWriteLong(output, background.pictureClipLeft);
      return 0;
    case K(u"PICTURE.CLIP.RIGHT"):
      rpSyntaxWriteLong(output, background.pictureClipRight);
      return 0;
    case K(u"PICTURE.CLIP.TOP"):
      rpSyntaxWriteLong(output, background.pictureClipTop);
      return 0;
    case K(u"PICTURE.MODE"):
      rpSyntaxWriteLong(output, background.pictureMode);
      return 0;
    case K(u"PICTURE.SCALE.X"):
      rpSyntaxWriteLong(output, background.pictureScaleX);
      return 0;
    case K(u"PICTURE.SCALE.Y"):
      rpSyntaxWriteLong(output, background.pictureScaleY);
      return 0;
    case K(u"PICTURE.TRANSPARENCY"):
      rpSyntaxWriteLong(output, background.pictureTransparency);
      return 0;
    case K(u"PICTURE.FILE"):
      rpSyntaxWriteText(output, background.pictureFile.empty() ? std::u16string(u"?") : background.pictureFile);
      return 0;
    case K(u"PROCESSING"):
      rpSyntaxWriteLong(output, static_cast<std::int32_t>(instance.presentationStyle));
      return 0;
    case K(u"UNITS"):
      rpSyntaxWriteLong(output, static_cast<std::int32_t>(instance.units));
      return 0;
    case K(u"TIMER_INTERVAL"):
      rpSyntaxWriteLong(output, instance.timerInterval);
      return 0;
    case K(u"ROWS_PER_DETAIL"):
      rpSyntaxWriteLong(output, instance.rowsPerDetail);
      return 0;
    case K(u"ROW.RESIZE"):
      rpSyntaxWriteLong(output, instance.rowResize);
      return 0;
    case K(u"GRID.LINES"):
      rpSyntaxWriteLong(output, instance.gridLines);
      return 0;
    case K(u"FONT.BIAS"):
      rpSyntaxWriteLong(output, instance.fontBias);
      return 0;
    case K(u"PRINT.MARGIN.LEFT"):
      rpSyntaxWriteLong(output, print.marginLeft);
      return 0;
    case K(u"PRINT.MARGIN.RIGHT"):
      rpSyntaxWriteLong(output, print.marginRight);
      return 0;
    case K(u"PRINT.MARGIN.TOP"):
      rpSyntaxWriteLong(output, print.marginTop);
      return 0;
    case K(u"PRINT.MARGIN.BOTTOM"):
      rpSyntaxWriteLong(output, print.marginBottom);
      return 0;
    case K(u"PRINT.ORIENTATION"):
      rpSyntaxWriteLong(output, print.orientation);
      return 0;
    case K(u"PRINT.PAPER.SIZE"):
      rpSyntaxWriteLong(output, print.paperSize);
      return 0;
    case K(u"PRINT.PAPER.SOURCE"):
      rpSyntaxWriteLong(output, print.paperSource);
      return 0;
    case K(u"PRINT.COLOR"):
      rpSyntaxWriteLong(output, print.colourMode);
      return 0;
    case K(u"PRINT.DUPLEX"):
      rpSyntaxWriteLong(output, print.duplex);
      return 0;
    case K(u"PRINT.QUALITY"):
      rpSyntaxWriteLong(output, print.quality);
      return 0;
    case K(u"PRINT.SCALE"):
      rpSyntaxWriteLong(output, print.scale);
      return 0;
    case K(u"PRINT.COLUMNS"):
      rpSyntaxWriteLong(output, print.columns);
      return 0;
    case K(u"PRINT.COLUMNS.WIDTH"):
      rpSyntaxWriteLong(output, print.columnWidth);
      return 0;
    case K(u"PRINT.PAGE.RANGEINCLUDE"):
      rpSyntaxWriteLong(output, print.pageRangeInclude);
      return 0;
    case K(u"PRINT.CUSTOMPAGE.WIDTH"):
      rpSyntaxWriteLong(output, print.customPageWidth);
      return 0;
    case K(u"PRINT.CUSTOMPAGE.LENGTH"):
      rpSyntaxWriteLong(output, print.customPageLength);
      return 0;
    case K(u"PRINT.COPIES"):
      if (instance.print.copies < 1) {
        instance.print.copies = 1;
      }
      rpSyntaxWriteLong(output, instance.print.copies);
      return 0;
    case K(u"PRINT.PREVIEW.ZOOM"):
      // A fit asked for outside the preview has no zoom worked out yet.
      if (instance.previewZoomFits && !instance.state.Has(State::PrintPreview)) {
        rpSyntaxWriteLong(output, -1);
      } else {
        rpSyntaxWriteLong(output, instance.previewZoom == 0 ? 100 : instance.previewZoom);
      }
      return 0;
    case K(u"ZOOM"):
      rpSyntaxWriteLong(output, instance.zoom == 0 ? 100 : instance.zoom);
      return 0;
    case K(u"LABEL.WIDTH"):
      rpSyntaxWriteLong(output, label != nullptr ? label->width : 0);
      return 0;
    case K(u"LABEL.HEIGHT"):
      rpSyntaxWriteLong(output, label != nullptr ? label->height : 0);
      return 0;
    case K(u"LABEL.COLUMNS"):
      rpSyntaxWriteLong(output, label != nullptr ? label->columns : 0);
      return 0;
    case K(u"LABEL.COLUMNS.SPACING"):
      rpSyntaxWriteLong(output, label != nullptr ? label->columnSpacing : 0);
      return 0;
    case K(u"LABEL.ROWS"):
      rpSyntaxWriteLong(output, label != nullptr ? label->rows : 0);
      return 0;
    case K(u"LABEL.ROWS.SPACING"):
      rpSyntaxWriteLong(output, label != nullptr ? label->rowSpacing : 0);
      return 0;
    case K(u"LABEL.ELLIPSE_HEIGHT"):
      rpSyntaxWriteLong(output, label != nullptr ? label->ellipseHeight : 0);
      return 0;
    case K(u"LABEL.ELLIPSE_WIDTH"):
      rpSyntaxWriteLong(output, label != nullptr ? label->ellipseWidth : 0);
      return 0;
    case K(u"LABEL.TOPDOWN"):
      rpSyntaxWriteYesNo(output, label != nullptr && label->topDown);
      return 0;
    case K(u"LABEL.SHEET"):
      rpSyntaxWriteYesNo(output, label != nullptr && label->sheet);
      return 0;
    case K(u"LABEL.NAME"):
      WriteEscapedOrUnknown(output, label != nullptr ? label->name : std::u16string());
      return 0;
    case K(u"LABEL.SHAPE"): {
      const std::int16_t shape = label != nullptr ? label->shape : 6;
      rpSyntaxWriteText(output, shape == 5 ? u"rectangle" : shape == 3 ? u"oval" : u"roundrectangle");
      return 0;
    }
    case K(u"COLUMN.COUNT"):
      rpSyntaxWriteLong(output, rpTableColumnCount(instance));
      return 0;
    case K(u"FIRSTROWONPAGE"):
    case K(u"LASTROWONPAGE"): {
      if (instance.presentationStyle == PresentationStyle::RichText) {
        // A page of the document shows one row: the row of the page its window shows first.
        const std::int32_t shown = instance.richText ? instance.richText->shownRow : -1;
        rpSyntaxWriteLong(output, shown >= 0 ? std::min(shown + 1, rpTableRowCount(instance)) : 0);
        return 0;
      }
      const RPTableRecord* table = instance.table.get();
      const std::int32_t row =
          table == nullptr ? 0 : (code == K(u"FIRSTROWONPAGE") ? table->firstRowOnScreen : table->lastRowOnScreen);
      rpSyntaxWriteLong(output, std::min(row + 1, rpTableRowCount(instance)));
      return 0;
    }
    case K(u"QUERYMODE"):
      rpSyntaxWriteYesNo(output, instance.state.Has(State::QueryMode));
      return 0;
    case K(u"READONLY"):
      rpSyntaxWriteYesNo(output, instance.state.Has(State::ReadOnly));
      return 0;
    case K(u"SHOWDEFINITION"):
      rpSyntaxWriteYesNo(output, instance.state.Has(State::ShowNames));
      return 0;
    case K(u"SELECTED.MOUSE"):
      rpSyntaxWriteYesNo(output, instance.state.Has(State::SelectedMouse));
      return 0;
    case K(u"PRINT.PREVIEW"):
      rpSyntaxWriteYesNo(output, instance.state.Has(State::PrintPreview));
      return 0;
    case K(u"PRINT.PREVIEW.RULERS"):
      rpSyntaxWriteYesNo(output, instance.state.Has(State::PreviewRulers));
      return 0;
    case K(u"SYNTAX.MODIFIED"):
      rpSyntaxWriteYesNo(output, instance.state.Has(State::SyntaxModified));
      return 0;
    case K(u"STORAGEPAGESIZE"):
      rpSyntaxWriteText(output, instance.storagePageSize == 32767   ? u"medium"
                                : instance.storagePageSize == 65535 ? u"large"
                                                                    : u"default");
      return 0;
    case K(u"NOUSERPROMPT"):
      rpSyntaxWriteYesNo(output, instance.state2.Has(State2::NoMessageBoxes));
      return 0;
    case K(u"GRID.COLUMNMOVE"):
      rpSyntaxWriteYesNo(output, instance.state2.Has(State2::GridColumnMove));
      return 0;
    case K(u"PRINT.COLLATE"):
      rpSyntaxWriteYesNo(output, instance.state2.Has(State2::PrintCollate));
      return 0;
    case K(u"NESTED"):
      rpSyntaxWriteYesNo(output, instance.state2.Has(State2::HasNestedReports));
      return 0;
    case K(u"PRINT.PROMPT"):
      rpSyntaxWriteYesNo(output, instance.state2.Has(State2::PrintPrompt));
      return 0;
    case K(u"PRINT.PREVIEW.BACKGROUND"):
      rpSyntaxWriteYesNo(output, instance.state3.Has(State3::PrintPreviewBackground));
      return 0;
    case K(u"PRINT.BACKGROUND"):
      rpSyntaxWriteYesNo(output, instance.state3.Has(State3::PrintBackground));
      return 0;
    case K(u"SHOWBACKCOLORONXP"):
      rpSyntaxWriteYesNo(output, instance.state3.Has(State3::ShowBackColorOnXp));
      return 0;
    case K(u"PRINT.PREVIEW.OUTLINE"):
      rpSyntaxWriteYesNo(output, instance.state3.Has(State3::PrintPreviewOutline));
      return 0;
    case K(u"SCROLLBYPAGE"):
      rpSyntaxWriteYesNo(output, instance.state3.Has(State3::ScrollByPage));
      return 0;
    case K(u"VERTICALSCROLLPOSITION"):
      rpSyntaxWriteLong(output, ScrollPosition(0));
      return 0;
    case K(u"HORIZONTALSCROLLPOSITION"):
      rpSyntaxWriteLong(output, ScrollPosition(1));
      return 0;
    case K(u"HORIZONTALSCROLLPOSITION2"):
      rpSyntaxWriteLong(output, ScrollPosition(2));
      return 0;
    case K(u"HORIZONTALSCROLLSPLIT"):
      rpSyntaxWriteLong(output, rpPixelsToUnitsX(instance, instance.view.splitX));
      return 0;
    case K(u"VERTICALSCROLLMAXIMUM"):
      rpSyntaxWriteLong(output, ScrollMaximum(0));
      return 0;
    case K(u"HORIZONTALSCROLLMAXIMUM"):
      rpSyntaxWriteLong(output, ScrollMaximum(1));
      return 0;
    case K(u"HORIZONTALSCROLLMAXIMUM2"):
      rpSyntaxWriteLong(output, ScrollMaximum(2));
      return 0;
    case K(u"REPLACETABWITHSPACE"):
      rpSyntaxWriteYesNo(output, instance.state3.Has(State3::ReplaceTabWithSpace));
      return 0;
    case K(u"HIDEGRAYLINE"):
      rpSyntaxWriteYesNo(output, instance.state3.Has(State3::HideGrayLine));
      return 0;
    case K(u"HTMLRP"):
      rpSyntaxWriteYesNo(output, instance.state3.Has(State3::HtmlRp));
      return 0;
    case K(u"PRINT.PREVIEW.BUTTONS"):
      rpSyntaxWriteYesNo(output, instance.state3.Has(State3::PrintPreviewButtons));
      return 0;
    case K(u"PRINT.BUTTONS"):
      rpSyntaxWriteYesNo(output, instance.state3.Has(State3::PrintButtons));
      return 0;
    case K(u"PRINT.CANUSEDEFAULTPRINTER"):
      rpSyntaxWriteYesNo(output, print.flags.Has(PrintFlag::CanUseDefaultPrinter));
      return 0;
    case K(u"PRINT.OVERRIDEPRINTJOB"):
      rpSyntaxWriteYesNo(output, print.flags.Has(PrintFlag::OverridePrintJob));
      return 0;
    case K(u"PRINT.CLIPTEXT"):
      rpSyntaxWriteYesNo(output, print.flags.Has(PrintFlag::ClipText));
      return 0;
    case K(u"RETRIEVE.ASNEEDED"):
      rpSyntaxWriteYesNo(output, instance.table && instance.table->flags.Has(TableFlag::RetrieveAsNeeded));
      return 0;
    case K(u"QUERYSORT"):
      if (instance.state2.Has(State2::QuerySortByName)) {
        output.Append(u"name");
      } else {
        rpSyntaxWriteYesNo(output, instance.state2.Has(State2::QuerySort));
      }
      return 0;
    case K(u"MESSAGE.TITLE"):
      WriteEscapedOrUnknown(output, instance.messageTitle);
      return 0;
    case K(u"HELP.COMMAND"):
      rpSyntaxWriteLong(output, instance.helpCommand);
      return 0;
    case K(u"HELP.FILE"):
      rpSyntaxWriteText(output, instance.helpFile);
      return 0;
    case K(u"HELP.TYPEID"):
    case K(u"HELP.TYPEID.IMPORTFILE"):
    case K(u"HELP.TYPEID.RETRIEVE.ARGUMENT"):
    case K(u"HELP.TYPEID.RETRIEVE.CRITERIA"):
    case K(u"HELP.TYPEID.SAVEAS"):
    case K(u"HELP.TYPEID.SETCROSSTAB"):
    case K(u"HELP.TYPEID.SETFILTER"):
    case K(u"HELP.TYPEID.SETSORT"):
    case K(u"HELP.TYPEID.SETSORTEXPR"):
      rpSyntaxWriteText(output, instance.helpTypeIds[static_cast<std::size_t>(code - K(u"HELP.TYPEID"))]);
      return 0;
    case K(u"PRINT.PRINTERNAME"):
    case K(u"PRINTER"):
      if (PrinterAvailable()) {
        rpSyntaxWriteText(output, print.printerName);
      } else {
        rpSyntaxWriteText(output, u"?");
      }
      return 0;
    case K(u"PRINT.DOCUMENTNAME"):
      WriteEscapedOrUnknown(output, print.documentName);
      return 0;
    case K(u"OLE.CLIENT.CLASS"):
      WriteEscapedOrUnknown(output, instance.table ? instance.table->oleClientClass : std::u16string());
      return 0;
    case K(u"OLE.CLIENT.NAME"):
      WriteEscapedOrUnknown(output, instance.table ? instance.table->oleClientName : std::u16string());
      return 0;
    case K(u"PRINT.FILENAME"):
      rpSyntaxWriteText(output, rpSyntaxEscape(print.fileName));
      return 0;
    case K(u"PRINT.PAGE.RANGE"):
      rpSyntaxWriteText(output, rpSyntaxEscape(print.pageRange));
      return 0;
    case K(u"SPARSE"):
      rpSyntaxWriteText(output, instance.sparseNames);
      return 0;
    case K(u"TYPE"):
    case K(u"NAME"):
      rpSyntaxWriteText(output, u"recordpane");
      return 0;
    case K(u"POINTER"):
      rpSyntaxWriteExpression(output, instance.mousePointer.get());
      return 0;
    case K(u"SELECTED"):
      rpSyntaxWriteText(output, FormatSelection());
      return 0;
    case K(u"SELECTED.DATA"):
      rpSyntaxWriteText(output, SelectedData());
      return 0;
    case K(u"SYNTAX"):
      WriteSyntax(output);  // starts its own answer
      return 0;
    case K(u"SYNTAX.DATA"):
      return DescribeDataSyntax(output) == 0 ? 0 : 1;
    case K(u"ATTRIBUTES"):
      rpDescribeAttributeNames(output, kRecordpaneKeywords, true, u"");
      for (const auto& [keywords, prefix] :
           {std::pair{std::span<const RPKeywordEntry>(kDetailBandKeywords), u"detail."},
            std::pair{std::span<const RPKeywordEntry>(kDetailBandKeywords), u"footer."},
            std::pair{std::span<const RPKeywordEntry>(kHeaderBandKeywords), u"header."},
            std::pair{std::span<const RPKeywordEntry>(kSummaryBandKeywords), u"summary."}}) {
        rpDescribeAttributeNames(output, keywords, false, prefix);
        rpDescribeAttributeNames(output, kBandBackgroundNames, false, prefix);
      }
      rpDescribeAttributeNames(output, kTableKeywords, false, u"table.");
      settings_->DescribeAttributeNames(output);
      rpDescribeTreeAttributeNames(output);
      return 0;
    case K(u"BANDS"): {
      std::u16string bands;
      if (instance.background) {
        bands += u"background\t";
      }
      if (headers_.size() > 1) {
        for (std::size_t i = 0; i < headers_.size(); ++i) {
          bands += u"header[" + Digits(i + 1) + u"]\t";
        }
        bands += u"detail\tsummary\tfooter";
      } else {
        bands += u"header\tdetail\tsummary\tfooter";
      }
      for (std::size_t level = 1; level <= instance.groups.size(); ++level) {
        const std::u16string digits = Digits(level);
        bands += (instance.tree ? u"\ttree.level." : u"\theader.") + digits + u"\ttrailer." + digits;
      }
      if (instance.foreground) {
        bands += u"\tforeground";
      }
      rpSyntaxWriteText(output, bands);
      return 0;
    }
    case K(u"OBJECTS"):
    case K(u"VISUALOBJECTS"):
      rpSyntaxWriteText(output, ObjectList(instance, code == K(u"OBJECTS")));
      return 0;
    case K(u"DATA"): {
      // The Primary rows as text: each item's neutral text form (null as nothing), TAB between items, CR LF
      // between rows; blob and removed columns are left out. No rows: answered with nothing.
      const std::int32_t rows = rpTableRowCount(instance);
      if (rows == 0 || !instance.table) {
        return 0;
      }
      RPTableRecord& table = *instance.table;
      std::u16string text;
      std::u16string item;
      for (std::int32_t row = 1; row <= rows; ++row) {
        if (row > 1) {
          text += u"\r\n";
        }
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
      return 0;
    }
    case K(u"DATA.HTML"):
    case K(u"DATA.HTMLTABLE"): {
      std::u16string head, body;
      GenerateHTML(code == K(u"DATA.HTMLTABLE"), false, head, body);
      rpSyntaxWriteText(output, body);
      return 0;
    }
    case K(u"DATA.XHTML"):
    case K(u"DATA.XMLWEB"): {
      std::u16string page;
      if (!GenerateXHTML(code == K(u"DATA.XMLWEB"), page)) return 1;
      rpSyntaxWriteText(output, page);
      return 0;
    }
    case K(u"DATA.XSLFO"): {
      std::u16string text;
      if (!GenerateXSLFO(text)) {
        return 1;
      }
      rpSyntaxWriteText(output, text);
      return 0;
    }
    case K(u"DATA.XML"):
    case K(u"DATA.XMLSCHEMA"):
    case K(u"DATA.XMLDTD"): {
      const int kind = code == K(u"DATA.XML") ? 0 : code == K(u"DATA.XMLSCHEMA") ? 1 : 2;
      std::u16string text;
      if (!GenerateXmlText(kind, text)) {
        return 1;
      }
      rpSyntaxWriteText(output, text);
      return 0;
    }
    case K(u"CROSSTAB.COLUMNS"):
    case K(u"CROSSTAB.ROWS"):
    case K(u"CROSSTAB.SOURCENAMES"):
    case K(u"CROSSTAB.VALUES"): {
      RPObjectRecord* record =
          instance.presentationStyle == PresentationStyle::Crosstab ? rpCrosstabObjectOf(instance) : nullptr;
      if (record == nullptr) {
        return 1;
      }
      const RPCrosstabPart& crosstab = record->KindPart<RPCrosstabPart>();
      if (code == K(u"CROSSTAB.SOURCENAMES")) {
        rpSyntaxWriteText(output, crosstab.sourceNames);
      } else {
        rpSyntaxWriteExpression(output, (code == K(u"CROSSTAB.COLUMNS") ? crosstab.columns
                                         : code == K(u"CROSSTAB.ROWS")  ? crosstab.rows
                                                                        : crosstab.values)
                                            .get());
      }
      return 0;
    }
    case K(u"CROSSTAB.STATICMODE"): {
      // Of the crosstab whose definition copy answers, else of a crosstab that holds a definition copy.
      const RPInstance* crosstab = output.crosstabOwner != nullptr      ? output.crosstabOwner
                                   : instance.crosstabSource != nullptr ? &instance
                                                                        : nullptr;
      if (crosstab == nullptr) return 1;
      rpSyntaxWriteYesNo(output, crosstab->state2.Has(State2::CrosstabStaticMode));
      return 0;
    }
    default:
      break;
  }
  // The storage statistics (STORAGE, STORAGEFULL) fail: an instance keeps no memory pool of its own to report on.
  // Keywords that are not listed fail too.
  // The rich-text properties, of the rich-text style alone; its document keeps them in the settings.
  if (instance.presentationStyle == PresentationStyle::RichText && path.size() > 9 &&
      rpCompareKeyword(path.substr(0, 9), u"RICHTEXT.") == 0) {
    const RichTextProperty* property = rpFindRichTextProperty(path.substr(9));
    if (property == nullptr || property->keyword == u"INITIALFILE") return 1;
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
        rpSyntaxWriteYesNo(output, false);
        break;
    }
    return 0;
  }
  return 1;
}

}  // namespace rp
