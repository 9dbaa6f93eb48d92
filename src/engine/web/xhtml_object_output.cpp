// The XHTML renderer's object output: the dispatch by object kind, the events of a column's element, pictures
// with their links, nested reports, the tree icons and the row focus indicator. Values reach the writer as plain
// text: the serialiser escapes them once.

#include "engine/core/recordpane.h"
#include "engine/core/tree_settings.h"
#include "engine/core/units.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/column_gob.h"
#include "engine/paint/paint_state.h"
#include "engine/web/html/objects/object_writers.h"
#include "engine/web/html/objects/writer_rules.h"
#include "engine/web/html/xhtml10_writer.h"
#include "engine/web/html/xhtml_template.h"
#include "engine/web/html_object_parts.h"
#include "engine/web/web_gen_args.h"
#include "engine/web/xhtml_renderer.h"
#include "runtime/text/text_basics.h"

namespace rp {
namespace {

using namespace edit_options;

// False for a null holder and for an attribute with a plain value. Callers take true to mean that
// the value may differ from row to row.
bool HasExpression(const AttrRef& holder) {
  return holder != nullptr && holder->expression != nullptr;
}

}  // namespace

// The callback's answer is used only when it returns true; otherwise the given name stays. An
// empty name is never offered to the host.
std::u16string RPXHTMLRenderer::ResolvePicture(std::u16string_view name) const {
  std::u16string source(name);
  if (!name.empty() && presentation_ != nullptr && presentation_->HasResourceCallback()) {
    std::u16string resolved;
    if (presentation_->webHost.resource(name, resolved)) source = resolved;
  }
  // Runs after the callback, so the host's answer is converted as well: "img\a.gif" becomes
  // "img/a.gif".
  std::replace(source.begin(), source.end(), u'\\', u'/');
  return source;
}

// Callers fill templateArgs_ first, because values left there by the previous object would
// otherwise be expanded into this one's events. Without a writer the result is empty.
std::u16string RPXHTMLRenderer::SectionText(std::u16string_view section) {
  std::u16string events;
  if (Writer() != nullptr) Writer()->ExpandTemplateSection(templateText_, section, templateArgs_, &events);
  return events;
}

// A null attribute gives an empty text, so callers pass optional attributes without a check of
// their own. The view is copied into a string, so the result does not depend on the evaluated
// value's lifetime.
std::u16string RPXHTMLRenderer::EvaluateText(RPAttrValue* attribute) {
  if (attribute == nullptr || instance_ == nullptr) return {};
  return std::u16string(rpEvalStrAttr(*instance_, attribute).View());
}

// -1 stands for "no size" and passes through unscaled. Other lengths go through the instance's own
// units on their way to pixels.
std::int32_t RPXHTMLRenderer::OutputToPixelsX(std::int32_t length) const {
  if (instance_ == nullptr || length == -1) return length;
  return rpUnitsToPixelsX(*instance_, rpThousandthsInchToUnitsX(*instance_, length));
}

std::int32_t RPXHTMLRenderer::OutputToPixelsY(std::int32_t length) const {
  if (instance_ == nullptr || length == -1) return length;
  return rpUnitsToPixelsY(*instance_, rpThousandthsInchToUnitsY(*instance_, length));
}

// Needs Begin to have run, since instance_ is read unchecked. A visibility expression is enough
// for an object of any kind, while a background colour expression counts for columns only.
bool RPXHTMLRenderer::TreeMarker(const RPObjectRecord& object) const {
  if (!rpWebIsTreePage(*instance_) || !genArgs_->xmlWeb || object.band != instance_->detail.get()) return false;
  if (HasExpression(object.visible)) return true;
  if (object.kind != ObjectKind::Column) return false;
  const RPGobBackground* background = rpWebObjectParts(const_cast<RPObjectRecord&>(object)).background;
  return background != nullptr && HasExpression(background->colour);
}

int RPXHTMLRenderer::WriteObject(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text, bool flag) {
  if (object == nullptr) return 0;
  // A kind without an XHTML writer answers 0, and so does a kind that needs a row while
  // currentRow_ is negative, which is what SetRow leaves when there are no rows.
  const RPWebObjectWriter* writer = rpWebObjectWriter(object->kind);
  auto write = [&] {
    if (writer == nullptr || writer->xhtml == nullptr || (writer->needsRow && currentRow_ < 0)) return 0;
    return writer->xhtml(*this, *object, cell, text, flag);
  };
  // The row given to the parser counts from the page's first row: with firstRow_ 20 and
  // currentRow_ 23 it is 3, the same number GetObjectId puts in a detail object's id.
  RPXHTMLTemplateParser* parser = Writer() != nullptr ? Writer()->TemplateParser() : nullptr;
  if (parser == nullptr) return write();
  // The page template sees every object: its key before, and the merge into what was written after.
  parser->SetKey(object->name, object->band == instance_->detail.get(), currentRow_ - firstRow_);
  const int written = write();
  parser->MergeTree(Writer()->GetLastChild());
  return written;
}

// The shared templateArgs_ are filled in steps, and the section must be expanded last, once all of
// them are in place.
std::u16string RPXHTMLRenderer::ColumnEvents(RPObjectRecord& object, std::u16string_view section,
                                             const std::function<void()>& arguments) {
  const RPXHTMLGenArgs& a = *genArgs_;
  if (!a.generateJavaScript || a.dataIsland) return {};
  RPColumnPart& column = object.KindPart<RPColumnPart>();
  rpInitObjectInfo(templateArgs_, currentRow_, column.column, object.name, column.rowInDetail);
  templateArgs_.booleans[0] = RequiresValue(rpWebEditStyle(*instance_, column));
  // The caller's values come after the common ones and may replace them, except numbers[1] and
  // numbers[2], which the band kind call below receives afterwards.
  if (arguments) arguments();
  GetObjectBandKind(&object, templateArgs_.numbers[1], templateArgs_.numbers[2]);
  return SectionText(section);
}

int RPXHTMLRenderer::WriteNestedReport(RPObjectRecord*, RPCellStyle*, const std::u16string&) {
  return 0;  // the absolute-position renderer places the child's document
}

// Answers 1 once the image is written and 0 without an object or a writer. A link without a link
// attribute gives a bare image with no anchor.
int RPXHTMLRenderer::WritePictureObject(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& fileName,
                                        const RPHtmlLink* link, RPAttrValue* appendedHtml, bool nestedSource) {
  if (object == nullptr || Writer() == nullptr) return 0;
  const RPXHTMLGenArgs& a = *genArgs_;
  RPXHTML10& writer = *Writer();
  // Must come before WriteImage: besides making the id, GetObjectId sets the cell's class name
  // when the cell has classNameSet or noCssRule.
  const std::u16string id = GetObjectId(object, cell, -1);
  bool anchor = false;
  if (link != nullptr && link->link != nullptr) {
    std::u16string url = EvaluateText(link->link.get());
    const std::u16string target = EvaluateText(link->target.get());
    if (!link->pairs.empty()) {
      // A URL without a query gets its "?" here, and the first pair then needs no "&". "a.htm"
      // goes on as "a.htm?", while "a.htm?x=1" stays as it is and its next pair starts with "&".
      const bool added = url.find(u'?') == std::u16string::npos;
      if (added) url.push_back(u'?');
      WriteLinkArguments(url, *link, added);
    }
    std::u16string events, appended;
    if (a.generateJavaScript && !a.dataIsland) {
      rpInitObjectInfo(templateArgs_, currentRow_, -1, object->name, 0);
      GetObjectBandKind(object, templateArgs_.numbers[1], templateArgs_.numbers[2]);
      events = SectionText(u"AnchorEvents");
      appended = EvaluateText(appendedHtml);
    }
    // A missing target attribute passes no target at all; one that evaluates to an empty text is
    // still passed on as a text.
    writer.BeginAnchor(id, url, link->target != nullptr ? RPOptText(target) : RPOptText(), events, appended);
    anchor = true;
  }
  const std::u16string source = ResolvePicture(fileName);
  std::u16string extra;
  // The two marks exclude each other, and a nested source wins over a visibility expression.
  if (rpWebIsTreePage(*instance_) && a.xmlWeb) {
    if (nestedSource) {
      extra = u"colsrc=\"colsrc\"";
    } else if (HasExpression(object->visible)) {
      // A picture shown on some rows only: the client's transform gives each row's picture a class of its own.
      extra = u"visexp=\"visexp\"";
    }
  }
  // Only these pages get explicit sizes; elsewhere -1 leaves them out. WriteImage takes the height
  // before the width.
  const bool pixels = a.isNetscape && cell != nullptr;
  writer.WriteImage(id, source, {}, pixels ? OutputToPixelsY(cell->height) : -1,
                    pixels ? OutputToPixelsX(cell->width) : -1, extra.empty() ? RPOptText() : RPOptText(extra), cell);
  if (anchor) writer.EndAnchor();
  return 1;
}

// Writes both state icons for a row. Classes carry the level counted from 1 and ids add the row:
// for an object "rep", level 0 in row 5 gives class "rep_plusicon1" and id "rep_plusicon1_5".
void RPXHTMLRenderer::WriteTreeIcons(std::int32_t level, std::int32_t bandHeight, const std::u16string& nodeValue) {
  if (Writer() == nullptr || instance_->tree == nullptr) return;
  const RPXHTMLGenArgs& a = *genArgs_;
  const RPTreeSettings& tree = *instance_->tree;
  const std::u16string& n = a.objectName;
  const std::u16string plusClass = n + u"_plusicon" + runtime::shNumberText(level + 1);
  const std::u16string minusClass = n + u"_minusicon" + runtime::shNumberText(level + 1);
  const std::u16string plusId = plusClass + u"_" + runtime::shNumberText(currentRow_);
  const std::u16string minusId = minusClass + u"_" + runtime::shNumberText(currentRow_);
  RPCellStyle cell;
  rpInitCellStyle(cell);
  // With indent 20, level 2 and a band 20 high, x is 50 and y is 4 for mode 1, 8 for mode 2 and 6
  // otherwise.
  if (instance_->units == Units::Pixels) {
    cell.x = tree.indent * level + 10;
    cell.y = tree.stateIconAlignMode == 1 ? 4 : tree.stateIconAlignMode == 2 ? bandHeight - 12 : bandHeight / 2 - 4;
  } else {
    const double f = instance_->units == Units::Engine ? 2.4 : 1.0;
    cell.x = static_cast<std::int32_t>(tree.indent * level * f) + 100;
    cell.y = tree.stateIconAlignMode == 1 ? 45 : tree.stateIconAlignMode == 2 ? bandHeight - 135 : bandHeight / 2 - 45;
  }
  // The largest 32-bit value, so no other object of the band can rank above the icon.
  cell.zOrder = 0x7FFFFFFF;
  auto icon = [&](const std::u16string& cssClass, const std::u16string& id, std::u16string_view section,
                  std::u16string_view picture) {
    std::u16string events;
    if (a.generateJavaScript) {
      rpInitObjectInfo(templateArgs_, -1, -1, std::nullopt, 0);
      templateArgs_.text = id;
      events = SectionText(section);
    }
    RPCellStyle iconCell = cell;
    // Only the first row that reaches a new depth gives its icons a class with a rule; later rows
    // of that level share it. This relies on levels first appearing in ascending order.
    if (level > iconLevel_) {
      iconCell.className = cssClass;
      iconCell.classNameSet = true;
    } else {
      iconCell.noCssRule = true;
    }
    const std::u16string attributes = u"id=\"" + id + u"\" " + events;
    Writer()->WriteImage(cssClass, picture, {}, -1, -1, attributes, &iconCell);
  };
  icon(plusClass, plusId, u"TVExpandIconEvents", u"{$plusicon}");
  icon(minusClass, minusId, u"TVCollapseIconEvents", u"{$minusicon}");
  // Raised only after both icons are written; any earlier and the minus icon of a new level would
  // go without its rule.
  if (level > iconLevel_) iconLevel_ = static_cast<std::int16_t>(level);
  const bool reused = a.firstRow == a.pagingState1 && !a.resetRequested;
  // A tree that no page or post has opened yet opens to its default level, as in the window.
  const bool opensByDefault = reused && !a.treeStateKept && tree.OpensExpanded(level);
  // Levels at or beyond the group count are not recorded: with two groups, only levels 0 and 1 add
  // to the list.
  if ((!reused || opensByDefault) && level < static_cast<std::int32_t>(instance_->groups.size())) {
    if (!genArgs_->keptRowList) genArgs_->keptRowList.emplace();
    std::int32_t value = 0;
    // Collects the digits and skips everything else, so "1,204" gives 1204 and a text without
    // digits gives 0.
    for (const char16_t c : nodeValue) {
      if (c >= u'0' && c <= u'9') value = value * 10 + (c - u'0');
    }
    genArgs_->keptRowList->push_back(value);
  }
}

void RPXHTMLRenderer::WriteTreeNodePictures(std::int32_t level, std::int32_t bandHeight) {
  if (Writer() == nullptr || instance_->tree == nullptr) return;
  const RPTreeSettings& tree = *instance_->tree;
  const std::u16string& n = genArgs_->objectName;
  std::u16string pictures[2];
  // A level outside the configured ones leaves both names empty, and the loop below then writes
  // nothing.
  if (level >= 0 && static_cast<std::size_t>(level) < tree.levels.size()) {
    pictures[0] = EvaluateText(tree.levels[static_cast<std::size_t>(level)].collapsedIcon.get());
    pictures[1] = EvaluateText(tree.levels[static_cast<std::size_t>(level)].expandedIcon.get());
  }
  const std::u16string classes[2] = {n + u"_clpsdicon" + runtime::shNumberText(level + 1),
                                     n + u"_expdicon" + runtime::shNumberText(level + 1)};
  RPCellStyle cell;
  rpInitCellStyle(cell);
  // The pictures start 20 pixels to the right of the state icons of WriteTreeIcons, and the
  // vertical offsets fit a height of 16: in a band 20 high, y is 0, 4 or 2.
  if (instance_->units == Units::Pixels) {
    cell.x = tree.indent * level + 30;
    cell.y = tree.stateIconAlignMode == 1 ? 0 : tree.stateIconAlignMode == 2 ? bandHeight - 16 : bandHeight / 2 - 8;
  } else {
    cell.x = static_cast<std::int32_t>(tree.indent * 2.4 * level) + 300;
    cell.y = tree.stateIconAlignMode == 1 ? 0 : tree.stateIconAlignMode == 2 ? bandHeight - 180 : bandHeight / 2 - 90;
  }
  for (int i = 0; i < 2; ++i) {
    if (pictures[i].empty()) continue;
    const std::u16string source = ResolvePicture(pictures[i]);
    RPCellStyle pictureCell = cell;
    // The same once-per-level rule as for the state icons, with a counter of its own because the
    // two methods run separately.
    if (level > pictureLevel_) {
      pictureCell.className = classes[i];
      pictureCell.classNameSet = true;
    } else {
      pictureCell.noCssRule = true;
    }
    const std::u16string attributes = u"id=\"" + classes[i] + u"_" + runtime::shNumberText(currentRow_) + u"\"";
    Writer()->WriteImage(classes[i], source, {}, 16, 16, attributes, &pictureCell);
  }
  if (level > pictureLevel_) pictureLevel_ = static_cast<std::int16_t>(level);
}

void RPXHTMLRenderer::WriteRowFocusIndicator() {
  const RPXHTMLGenArgs& a = *genArgs_;
  if (!a.generateJavaScript || !a.rowFocusIndicator || Writer() == nullptr) return;
  RPXHTML10& writer = *Writer();
  const std::u16string base = a.objectName + u"_rowfocusindicator";
  const RPPaintState& paint = rpPaintState(*instance_);
  // The focus rectangle is made of four empty, hidden divisions, each with one dotted border and
  // an id such as "rep_rowfocusindicator_left".
  if (paint.indicator.kind == RowIndicatorKind::FocusRect) {
    constexpr std::u16string_view kEdges[4][2] = {{u"_left", u"BORDER-LEFT"},
                                                  {u"_top", u"BORDER-TOP"},
                                                  {u"_right", u"BORDER-RIGHT"},
                                                  {u"_bottom", u"BORDER-BOTTOM"}};
    for (const auto& edge : kEdges) {
      const std::u16string style =
          u" style=\"POSITION:absolute; WIDTH:0px; HEIGHT:0px; BACKGROUND-COLOR:transparent; " +
          std::u16string(edge[1]) + u":1px dotted; OVERFLOW: hidden; VISIBILITY: hidden;\"";
      writer.BeginDiv({}, style, nullptr, {}, base + std::u16string(edge[0]));
      writer.EndDiv();
    }
    return;
  }
  // The picture stands in a wrapper division, which the client moves.
  writer.BeginDiv({}, u" style=\"POSITION:absolute; LEFT:0px; TOP:0px; OVERFLOW: hidden; VISIBILITY: hidden;\"",
                  nullptr, {}, base + u"_wrapper");
  // The image carries the base id and the wrapper the same id with "_wrapper", so script can
  // address each alone. No cell is passed, so the position comes from the inline style.
  writer.WriteImage({}, ResolvePicture(paint.indicator.pictureName), u"Focus", -1, -1,
                    u" id=\"" + base + u"\" style=\"POSITION:absolute; LEFT:0px; TOP:0px;\"", nullptr);
  writer.EndDiv();
}

}  // namespace rp
