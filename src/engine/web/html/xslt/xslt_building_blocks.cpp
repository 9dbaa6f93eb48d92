// The small operations that the stylesheet builder and its control templates share: recurring XSLT fragments,
// the splitting of row-numbered names, template lookup, the adjustment of copied page markup, the padding and
// regrouping of the data, and the serializers.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/tree_settings.h"
#include "engine/expr/expr_node.h"
#include "engine/web/html/xslt/xslt_builder.h"
#include "engine/web/html/xslt/xslt_text.h"
#include "engine/web/web_gen_args.h"
#include "runtime/files/text_encoding.h"
#include "runtime/text/text_basics.h"

namespace rp {
namespace {

using namespace xslt;

// The length of the reference that starts at `at`, 0 when none starts there: a row number ("{@row}", "{../@row}",
// "{@row+N}", "{../@row+N}", "{$pagerow}", "{$pagerow+N}") or an icon variable of the stylesheet ("{$plusicon}",
// "{$minusicon}"). The page writes these on purpose, and they read nothing but a number or the icon's name.
std::size_t RowReferenceAt(std::u16string_view text, std::size_t at) {
  // Each accepted form must end in a closing brace straight after its number part, so "{@rowid}"
  // yields 0 and EscapeBraces doubles its braces like those of ordinary text.
  std::u16string_view rest = text.substr(at);
  for (const std::u16string_view icon : {u"{$plusicon}", u"{$minusicon}"}) {
    if (rest.starts_with(icon)) return icon.size();
  }
  std::size_t length = 0;
  if (rest.starts_with(u"{$pagerow")) {
    length = 9;
  } else if (rest.starts_with(u"{../@row")) {
    length = 8;
  } else if (rest.starts_with(u"{@row")) {
    length = 5;
  } else {
    return 0;
  }
  // An offset needs at least one digit. For "{@row+12}" the length goes from 5 to 8 and the brace
  // at index 8 makes the result 9; "{@row+}" gives 0.
  if (length < rest.size() && rest[length] == u'+') {
    std::size_t digits = length + 1;
    while (digits < rest.size() && rest[digits] >= u'0' && rest[digits] <= u'9') ++digits;
    if (digits == length + 1) return 0;
    length = digits;
  }
  return length < rest.size() && rest[length] == u'}' ? length + 1 : 0;
}

}  // namespace

// An XPath 1.0 string literal has no escape for its own delimiter, so the delimiter is chosen by
// what the text contains, and a text with both quotes is built with concat. For example a'b"c
// becomes concat('a',"'",'b"c'). Empty text gives a pair of apostrophes.
std::u16string rpXPathLiteral(std::u16string_view text) {
  if (text.find(u'\'') == std::u16string_view::npos) return u"'" + std::u16string(text) + u"'";
  if (text.find(u'"') == std::u16string_view::npos) return u"\"" + std::u16string(text) + u"\"";
  // Both quotes: the apostrophes go between double quotes, the rest between apostrophes.
  std::u16string out = u"concat(";
  std::size_t start = 0;
  bool first = true;
  // The bound includes the size because a text that ends in an apostrophe leaves start equal to
  // the size; the search then finds nothing and the loop ends without adding an empty piece.
  while (start <= text.size()) {
    const std::size_t quote = text.find(u'\'', start);
    const std::size_t end = quote == std::u16string_view::npos ? text.size() : quote;
    if (end > start) {
      if (!first) out += u",";
      out += u"'" + std::u16string(text.substr(start, end - start)) + u"'";
      first = false;
    }
    if (quote == std::u16string_view::npos) break;
    if (!first) out += u",";
    out += u"\"'\"";
    first = false;
    start = quote + 1;
  }
  return out + u")";
}

std::unique_ptr<XmlNode> RPXSLTBuilder::NewElement(std::u16string_view name) const {
  return std::make_unique<XmlNode>(XmlNodeType::Element, std::u16string(name));
}

// The parent owns the new element; the returned pointer is for filling it in.
XmlNode* RPXSLTBuilder::AppendElement(XmlNode& parent, std::u16string_view name) {
  return parent.AppendChild(NewElement(name));
}

void RPXSLTBuilder::AppendText(XmlNode& parent, std::u16string_view text) {
  parent.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Text, std::u16string(), std::u16string(text)));
}

std::unique_ptr<XmlNode> RPXSLTBuilder::Import(const XmlNode& node, bool deep) const {
  return runtime::XmlDocument::ImportNode(node, deep);
}

// Returns the copied wrapper, which lives inside templ, so the pointer holds as long as the caller
// keeps templ or moves it into a tree. The template has neither a match nor a place in the
// stylesheet yet; both are left to the caller.
XmlNode* RPXSLTBuilder::OpenControlTemplate(const XmlNode& wrapper, bool split, bool byId, std::u16string_view liveName,
                                            std::unique_ptr<XmlNode>& templ) {
  templ = NewElement(u"xsl:template");
  std::unique_ptr<XmlNode> copy = Import(wrapper, false);
  if (split) {
    // XSLT requires parameters to stand before all other content of a template, so this comes
    // before the wrapper is appended.
    AppendPageRowParam(*templ);
    // The live name must be set before the escaping below, which would otherwise be free to double
    // braces that are meant to be evaluated.
    SetLive(*copy, byId ? u"id" : u"class", liveName);
  }
  EscapeBraces(*copy, false);
  return templ->AppendChild(std::move(copy));
}

void RPXSLTBuilder::AppendPageRowParam(XmlNode& parent) {
  AppendElement(parent, u"xsl:param")->SetAttribute(u"name", u"pagerow");
}

// Gives the zero-based number of the first row in the current band. With three rows across, the
// second detail node gets (2-1)*3 = 3. In tree style the number is read from the node's row
// attribute instead of its position.
void RPXSLTBuilder::AppendPageRowVariable(XmlNode& parent) {
  XmlNode* variable = AppendElement(parent, u"xsl:variable");
  variable->SetAttribute(u"name", u"pagerow");
  const std::int32_t across = std::max<std::int32_t>(1, RowsAcross());
  if (treeStyle_) {
    variable->SetAttribute(u"select", u"@row");
  } else if (across <= 1) {
    variable->SetAttribute(u"select", u"position()-1");
  } else {
    variable->SetAttribute(u"select", u"(position()-1)*" + runtime::shNumberText(across));
  }
}

// The select text is an XPath expression, not a string: a plain word would be read as an element
// name.
void RPXSLTBuilder::AppendWithParam(XmlNode& parent, std::u16string_view name, std::u16string_view select) {
  XmlNode* with = AppendElement(parent, u"xsl:with-param");
  with->SetAttribute(u"name", name);
  with->SetAttribute(u"select", select);
}

// Each call adds one sibling test, so a parent filled row by row ends up with a list of which the
// one for the current row yields its text. For detailRowNo_ 2 the test is $pagerow=2. The variable
// named in the test must be in scope where the parent stands: $tabrow serves the named templates
// that declare it, $pagerow the control templates.
void RPXSLTBuilder::AppendRowTest(XmlNode& parent, std::u16string_view text, bool tabRow) {
  XmlNode* test = AppendElement(parent, u"xsl:if");
  test->SetAttribute(u"test", (tabRow ? u"$tabrow=" : u"$pagerow=") + runtime::shNumberText(detailRowNo_));
  AppendText(*test, text);
}

// The condition has to be the option's first content, because xsl:attribute may not add to an
// element that already has children. Callers therefore pass the option without its label and
// append the label to the returned node. An empty test stands for a cell without content.
XmlNode* RPXSLTBuilder::AppendSelectedOption(std::unique_ptr<XmlNode> option, XmlNode& parent,
                                             std::u16string_view test) {
  XmlNode* placed = parent.AppendChild(std::move(option));
  XmlNode* condition = AppendElement(*placed, u"xsl:if");
  condition->SetAttribute(u"test", test.empty() ? std::u16string(u"not(node())") : std::u16string(test));
  XmlNode* selected = AppendElement(*condition, u"xsl:attribute");
  selected->SetAttribute(u"name", u"selected");
  AppendText(*selected, u"selected");
  return placed;
}

// Writes an option for a value that the list itself does not offer, using $elect as both value and
// label. When the data cell has no notinoption attribute, the parameter is an empty node set, the
// comparison is false and no option appears.
void RPXSLTBuilder::AppendOptionTemplateBody(XmlNode& parent) {
  XmlNode* condition = AppendElement(parent, u"xsl:if");
  condition->SetAttribute(u"test", u"$notinoption='true'");
  XmlNode* option = AppendElement(*condition, u"option");
  option->SetAttribute(u"selected", u"selected");
  // The value attribute is produced before the label text, since attributes must precede an
  // element's content.
  XmlNode* value = AppendElement(*option, u"xsl:attribute");
  value->SetAttribute(u"name", u"value");
  AppendElement(*value, u"xsl:value-of")->SetAttribute(u"select", u"$elect");
  AppendElement(*option, u"xsl:value-of")->SetAttribute(u"select", u"$elect");
}

// Searches the direct children of xslCursor_ from the last to the first, so the most recently
// added of two equal names wins. The result is null when none fits.
XmlNode* RPXSLTBuilder::FindTemplate(std::u16string_view name) const {
  const auto& children = xslCursor_->Children();
  for (std::size_t i = children.size(); i-- > 0;) {
    const XmlNode& child = *children[i];
    if (child.Type() != XmlNodeType::Element) continue;
    std::u16string text = AttrText(child, u"match");
    // The name counts just for elements without a match, so a template that has both is found by
    // its match.
    if (text.empty()) text = AttrText(child, u"name");
    if (!text.empty() && text == name) return children[i].get();
  }
  return nullptr;
}

// FindTemplate searches below xslCursor_, so the cursor is moved to the root for the call and put
// back before returning; the caller sees it unchanged.
XmlNode* RPXSLTBuilder::FindTopTemplate(std::u16string_view name) const {
  XmlNode* const saved = xslCursor_;
  const_cast<RPXSLTBuilder*>(this)->xslCursor_ = xslRoot_;
  XmlNode* found = FindTemplate(name);
  const_cast<RPXSLTBuilder*>(this)->xslCursor_ = saved;
  return found;
}

// Splits at the last underscore and leaves the number in suffixNo_, which callers read right
// afterwards; the next call with an underscore in the name overwrites it. With three rows across,
// "a_b_2" gives prefix "a_b" and firstLine true, while "a_b_3" belongs to a later line. The prefix
// is already written when a suffix that is not a number makes the result false.
bool RPXSLTBuilder::SplitAcrossName(std::u16string_view name, std::u16string& prefix, bool& firstLine) {
  firstLine = false;
  const std::size_t at = name.rfind(u'_');
  if (at == std::u16string_view::npos) return false;
  prefix.assign(name.substr(0, at));
  suffixText_.assign(name.substr(at + 1));
  suffixNo_ = rpLeadingNumber(suffixText_);
  // A leading number of 0 can also mean that there are no digits, so zero is accepted just when
  // the suffix is exactly "0".
  if (suffixNo_ == 0 && suffixText_ != u"0") return false;
  firstLine = suffixNo_ < RowsAcross();
  return true;
}

// Unlike SplitAcrossName this leaves suffixText_ and suffixNo_ alone, so it can be called without
// disturbing a split whose number is still needed. Both outputs may be filled even when the result
// is false.
bool RPXSLTBuilder::SplitNumberedName(std::u16string_view name, std::u16string& prefix, std::u16string& suffix) {
  const std::size_t at = name.rfind(u'_');
  if (at == std::u16string_view::npos) return false;
  prefix.assign(name.substr(0, at));
  suffix.assign(name.substr(at + 1));
  return rpLeadingNumber(suffix) != 0 || suffix == u"0";
}

// The counter advances for new keys alone, so equal keys share one class name for as long as
// spareMap_ keeps them.
std::u16string RPXSLTBuilder::ClassNameFor(const std::u16string& key) {
  const auto found = spareMap_.find(key);
  if (found != spareMap_.end()) return found->second;
  std::u16string name = u"c" + runtime::shNumberText(++classCounter_);
  spareMap_.emplace(key, name);
  return name;
}

// Sets a value whose braces the stylesheet is to evaluate. Marking it as settled makes
// EscapeBraces pass over it, so this has to be called before the element is escaped.
void RPXSLTBuilder::SetLive(XmlNode& element, std::u16string_view name, std::u16string_view value) {
  element.SetAttribute(name, value);
  Settle(element, name);
}

// Returns true the first time a name is seen on an element and false afterwards. The record is
// keyed by the node's address: it survives moving the owning pointer into a tree, but an imported
// copy starts with nothing settled.
bool RPXSLTBuilder::Settle(const XmlNode& element, std::u16string_view name) {
  std::vector<std::u16string>& names = settled_[&element];
  if (std::find(names.begin(), names.end(), name) != names.end()) return false;
  names.emplace_back(name);
  return true;
}

// Braces in the attributes of a literal result element are attribute value templates, so page text
// has to double them: "a{b}" becomes "a{{b}}", while "x_{$pagerow}" keeps its reference.
void RPXSLTBuilder::EscapeBraces(XmlNode& node, bool recurse) {
  for (runtime::XmlAttribute& attribute : node.MutableAttributes()) {
    // Settling comes before the look at the value, so a second pass does not double braces again.
    // It also means that a value put on the same attribute later is no longer escaped.
    if (!Settle(node, attribute.Name())) continue;
    const std::u16string& value = attribute.Value();
    if (value.find_first_of(u"{}") == std::u16string::npos) continue;
    std::u16string escaped;
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (const std::size_t reference = value[i] == u'{' ? RowReferenceAt(value, i) : 0) {
        escaped.append(value, i, reference);
        // The loop's own increment supplies the last step past the reference.
        i += reference - 1;
      } else {
        escaped.push_back(value[i]);
        if (value[i] == u'{' || value[i] == u'}') escaped.push_back(value[i]);
      }
    }
    attribute.SetValue(std::move(escaped));
  }
  if (!recurse) return;
  for (const auto& child : node.Children()) {
    if (child->Type() == XmlNodeType::Element) EscapeBraces(*child, true);
  }
}

// Turns row references with an offset into fixed numbers: with row="6", "x_{@row+2}" becomes
// "x_8". The row attribute is consumed, and its text stays in rowText_ for ImageSourceTemplate, so
// this must run on an element before its image source is handled.
void RPXSLTBuilder::ResolveRowOffsets(XmlNode& node) {
  std::int64_t base = 0;
  if (node.Type() == XmlNodeType::Element) {
    const std::u16string row = AttrText(node, u"row");
    if (!row.empty()) {
      rowText_ = row;
      base = rpLeadingNumber(row);
      node.RemoveAttribute(u"row");
    } else {
      // Resetting the text keeps the row of an earlier element from being used for this one.
      rowText_ = u"0";
    }
  }
  for (runtime::XmlAttribute& attribute : node.MutableAttributes()) {
    std::u16string value = attribute.Value();
    std::size_t at = value.find(u"{@row+");
    // The marker is the length of the text before the offset, 6 here and 9 for the form that reads
    // the parent. The plus sign is part of the search, so a plain "{@row}" is left for the
    // stylesheet.
    std::size_t marker = 6;
    if (at == std::u16string::npos) {
      at = value.find(u"{../@row+");
      marker = 9;
    }
    if (at == std::u16string::npos) continue;
    const std::size_t close = value.find(u'}', at + marker);
    if (close == std::u16string::npos) continue;
    const std::int64_t offset = rpLeadingNumber(std::u16string_view(value).substr(at + marker, close - at - marker));
    value.replace(at, close + 1 - at, runtime::shNumberText(base + offset));
    attribute.SetValue(std::move(value));
  }
}

// Gathers the image sources of the rows in one image of the "detail" template, as a list of row
// tests inside its src attribute. An element that is neither a tree's expanded icon with an
// expression nor an image with colsrc gives kXsltFail; a missing source or template gives kXsltOk
// with nothing added.
std::int32_t RPXSLTBuilder::ImageSourceTemplate(XmlNode& element) {
  const std::u16string id = AttrText(element, u"id");
  bool icon = false;
  if (!id.empty()) {
    const std::u16string& object = genArgs_.objectName;
    // The 9 stands for one separator and the eight letters of "expdicon". The length test comes
    // first because compare throws when its start lies beyond the end of the string.
    const bool named = id.size() >= object.size() + 9 && id.compare(object.size() + 1, 8, u"expdicon") == 0;
    const RPTreeSettings* tree = instance_.tree.get();
    const bool dynamicLeaf = tree != nullptr && !tree->levels.empty() && tree->levels.back().expandedIcon != nullptr &&
                             tree->levels.back().expandedIcon->expression != nullptr;
    if (!named || !dynamicLeaf) return kXsltFail;
    icon = true;
  } else if (AttrText(element, u"colsrc").empty()) {
    return kXsltFail;
  }
  const std::u16string source = AttrText(element, u"src");
  if (source.empty()) return kXsltOk;
  XmlNode* templ = FindTopTemplate(u"detail");
  if (templ == nullptr || templ->LastChild() == nullptr) return kXsltOk;
  XmlNode& box = *templ->LastChild();
  // The icon is looked for at the start of the box and a column image at its end, so the order of
  // the box's children matters here.
  XmlNode* image = icon ? box.FirstChild() : box.LastChild();
  if (image != nullptr && (image->Type() != XmlNodeType::Element || (!icon && image->Name() != u"img"))) {
    image = nullptr;
  }
  XmlNode* target = nullptr;
  if (image != nullptr) {
    for (const auto& child : image->Children()) {
      if (child->Type() == XmlNodeType::Element && AttrText(*child, u"name") == u"src") {
        target = child.get();
        break;
      }
    }
    if (target == nullptr) return kXsltOk;
  } else {
    // The first row to get here supplies the image. Its source is removed because xsl:attribute
    // produces it, and the row number is cut from its class so that one copy can serve all rows.
    std::unique_ptr<XmlNode> copy = Import(element, false);
    copy->RemoveAttribute(u"src");
    copy->RemoveAttribute(u"colsrc");
    std::u16string prefix;
    bool firstLine = false;
    const std::u16string cls = AttrText(*copy, u"class");
    if (!cls.empty() && SplitAcrossName(cls, prefix, firstLine)) copy->SetAttribute(u"class", prefix);
    EscapeBraces(*copy, false);
    XmlNode* placed = box.AppendChild(std::move(copy));
    target = AppendElement(*placed, u"xsl:attribute");
    target->SetAttribute(u"name", u"src");
  }
  XmlNode* test = AppendElement(*target, u"xsl:if");
  // The row is the one that ResolveRowOffsets last stored, not detailRowNo_.
  test->SetAttribute(u"test", u"$pagerow=" + runtime::shNumberText(rpLeadingNumber(rowText_)));
  AppendText(*test, source);
  return kXsltOk;
}

// Fills up the last page when the client does the paging. With one row across, a page size of 10
// and rows 20 to 24, five empty detail nodes are added. Data that ends within the first page is
// not padded.
void RPXSLTBuilder::PadLastPage() {
  const std::int64_t page = genArgs_.pageSize;
  const std::int64_t across = RowsAcross();
  // A page of the server's shows the rows it has: empty rows would stand before its last row.
  if (genArgs_.xmlPagingMethod != XmlPaging::ClientSide || page == 0 || lastRow_ <= across * page - 1 ||
      lastRow_ - firstRow_ + 1 >= across * page)
    return;
  const std::int64_t missing = across * page - (lastRow_ - firstRow_ + 1);
  for (std::int64_t i = 0; i < missing; ++i) {
    // All the padding nodes repeat the number of the last real row.
    AppendElement(*dataCursor_, u"detail")->SetAttribute(u"row", runtime::shNumberText(lastRow_));
  }
}

// Moves the cells of the last place in the final detail band into a band of their own, marked with
// row -1 and inserted directly after it. Cells a1, b1, a2, b2 leave a1 and b1 behind, and a2 and
// b2 become a1 and b1 of the new band.
std::int32_t RPXSLTBuilder::SplitLastAcrossLine() {
  XmlNode* root = dataDoc_.DocumentElement();
  if (root == nullptr) return kXsltFail;
  XmlNode* last = nullptr;
  const auto& children = root->Children();
  std::size_t at = children.size();
  while (at-- > 0) {
    if (children[at]->Type() == XmlNodeType::Element && children[at]->Name() == u"detail") {
      last = children[at].get();
      break;
    }
  }
  if (last == nullptr) return kXsltFail;
  // The neighbour is fetched before the insertion, which shifts the positions that the index
  // refers to.
  const XmlNode* following = at + 1 < children.size() ? children[at + 1].get() : nullptr;
  auto made = NewElement(u"detail");
  made->SetAttribute(u"row", u"-1");
  XmlNode* moved = root->InsertBefore(std::move(made), following);
  // A cell's name ends in the digit of its row's place in the band. The empty row is the band's last: its place is
  // the highest one there, and all of its cells move, wherever the band's other cells stand between them, to the
  // first place of the new band, in their order.
  auto counts = [](const XmlNode& cell) {
    // A name needs two characters, since the last is cut off and something must remain in front of
    // the new digit.
    return cell.Type() == XmlNodeType::Element && AttrText(cell, u"gob") != u"text" && cell.Name().size() >= 2;
  };
  auto digit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
  char16_t slot = 0;
  for (const auto& cell : last->Children()) {
    if (!counts(*cell)) continue;
    const char16_t c = cell->Name().back();
    // A digit beats any other character and a higher digit beats a lower one; until a digit turns
    // up, the latest character stands.
    if (digit(c) ? !digit(slot) || c > slot : !digit(slot)) slot = c;
  }
  // The cells are collected first because removing them while walking the child list would upset
  // the iteration.
  std::vector<XmlNode*> taken;
  for (const auto& cell : last->Children()) {
    if (counts(*cell) && cell->Name().back() == slot) taken.push_back(cell.get());
  }
  for (XmlNode* cell : taken) {
    const std::u16string& name = cell->Name();
    auto copy = NewElement(name.substr(0, name.size() - 1) + u"1");
    // Name and text are read before RemoveChild, after which the cell is not touched again. The
    // new cell receives the text but no attributes.
    const std::u16string text = cell->TextContent();
    if (!text.empty()) AppendText(*copy, text);
    last->RemoveChild(cell);
    moved->AppendChild(std::move(copy));
  }
  return kXsltOk;
}

namespace {

runtime::XmlWriteOptions Utf8() {
  runtime::XmlWriteOptions options;
  options.encoding = u"UTF-8";
  return options;
}

}  // namespace

std::int32_t RPXSLTBuilder::SaveStylesheet(const std::u16string& path) const {
  return xslDoc_.SaveToFile(runtime::Utf16ToUtf8(path), Utf8()) ? kXsltOk : kXsltFail;
}

std::int32_t RPXSLTBuilder::SaveData(const std::u16string& path) const {
  return dataDoc_.SaveToFile(runtime::Utf16ToUtf8(path), Utf8()) ? kXsltOk : kXsltFail;
}

void RPXSLTBuilder::DataText(std::u16string& out) const {
  out = dataDoc_.Serialize();
}

// Returns 1 and leaves the output as it was when there is no foreground content.
std::int32_t RPXSLTBuilder::ForegroundText(std::u16string& out) const {
  if (foregroundRoot_ == nullptr || foregroundRoot_->FirstChild() == nullptr) return 1;
  out = foregroundDoc_.Serialize(false, runtime::XmlMarkupForm::HtmlCompatible);
  return kXsltOk;
}

std::u16string RPXSLTBuilder::StylesheetText() const {
  return xslDoc_.Serialize();
}

// pageRowPlus_ ends inside an open brace expression that is closed here, so an offset of 2 appends
// "2}". Zero and negative offsets use the plain suffix.
std::u16string RPXSLTBuilder::RowSuffix(std::int32_t offset, bool empty) const {
  if (empty) return {};
  if (offset > 0) return pageRowPlus_ + runtime::shNumberText(offset) + u"}";
  return pageRowSuffix_;
}

}  // namespace rp
