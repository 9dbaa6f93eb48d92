// The walk of RPXSLTBuilder over the page: construction of the three documents, the classification of page
// elements, the root, band and detail templates with their apply-templates, and the copying and placing of the
// elements that no control template takes.

#include "engine/web/html/xslt/xslt_builder.h"
#include "engine/web/html/xslt/xslt_text.h"

#include <algorithm>
#include <string>

#include "engine/core/instance.h"
#include "engine/data/data_buffer.h"
#include "engine/data/table_record.h"
#include "engine/data/view_metrics.h"
#include "engine/web/html/xhtml10_writer.h"
#include "engine/web/web_gen_args.h"
#include "runtime/text/string_table.h"
#include "runtime/text/text_basics.h"

namespace rp {
namespace {

using namespace xslt;

constexpr std::u16string_view kXslNamespace = u"http://www.w3.org/1999/XSL/Transform";
constexpr std::u16string_view kWorkingDraftNamespace = u"http://www.w3.org/TR/WD-xsl";
constexpr std::u16string_view kDataRootName = u"webRP";
bool IsBoxTag(std::u16string_view tag) {
  return tag == u"div" || tag == u"span" || tag == u"textarea";
}

}  // namespace

RPXSLTBuilder::RPXSLTBuilder(RPInstance& instance, const RPXHTMLGenArgs& arguments)
    : instance_(instance), genArgs_(arguments) {
  const std::u16string ns(genArgs_.wdXslDialect ? kWorkingDraftNamespace : kXslNamespace);
  xslRoot_ = xslDoc_.Root().AppendChild(NewElement(u"xsl:stylesheet"));
  xslRoot_->SetAttribute(u"version", u"1.0");
  xslRoot_->SetAttribute(u"xmlns:xsl", ns);
  xslCursor_ = xslRoot_;

  const PresentationStyle style = instance.presentationStyle;
  treeStyle_ = style == PresentationStyle::Tree || style == PresentationStyle::GridTree;
  treeGridStyle_ = style == PresentationStyle::GridTree;
  // Script boxes of a page are static elements, not row controls: no setting of the instance asks otherwise, so
  // the option stays off.
  scriptsInRows_ = false;
  if (treeStyle_) {
    XmlNode* minus = AppendElement(*xslRoot_, u"xsl:variable");
    minus->SetAttribute(u"name", u"minusicon");
    SetLive(*minus, u"select", rpXPathLiteral(genArgs_.treeMinusIconUrl));
    XmlNode* plus = AppendElement(*xslRoot_, u"xsl:variable");
    plus->SetAttribute(u"name", u"plusicon");
    SetLive(*plus, u"select", rpXPathLiteral(genArgs_.treePlusIconUrl));
  }

  std::u16string href;
  for (const char16_t c : genArgs_.xslFile.url) href += c == u'"' ? std::u16string(u"%22") : std::u16string(1, c);
  dataDoc_.Root().AppendChild(std::make_unique<XmlNode>(XmlNodeType::ProcessingInstruction, u"xml-stylesheet",
                                                        u"type=\"text/xsl\" href=\"" + href + u"\""));
  dataCursor_ = dataDoc_.Root().AppendChild(NewElement(kDataRootName));
  foregroundRoot_ = foregroundDoc_.Root().AppendChild(NewElement(u"div"));
}

RPXSLTBuilder::~RPXSLTBuilder() = default;

std::int32_t RPXSLTBuilder::RowsAcross() const {
  return std::max<std::int32_t>(1, rpRowsAcross(&instance_));
}

std::int32_t RPXSLTBuilder::RowCount() const {
  if (instance_.table == nullptr || instance_.table->primary == nullptr) return 0;
  return instance_.table->primary->RowCount();
}

std::int32_t RPXSLTBuilder::Generate(const XmlNode* node) {
  std::int32_t status = kXsltOk;
  if (node != nullptr && node->Type() == XmlNodeType::Packed) {
    // A band the page kept packed is made again to be walked, and goes once it is: the walk reads no part twice.
    std::unique_ptr<XmlNode> band = XmlDocument::Unpack(*node);
    (void)const_cast<XmlNode*>(node)->TakeValue();  // the frozen bytes go with their room
    if (band != nullptr) return Generate(band.get());
    status = kXsltFail;
  } else if (node == nullptr) {
    status = kXsltFail;
  } else if (node->Type() == XmlNodeType::Document) {
    for (std::size_t i = 0; i < node->Children().size() && status >= 0; ++i) {
      status = Generate(node->Children()[i].get());
    }
  } else if (node->Type() == XmlNodeType::Element) {
    status = GenerateElement(*node);
  } else if (std::unique_ptr<XmlNode> copy = Import(*node, false)) {
    xslCursor_->AppendChild(std::move(copy));
  }
  if (status < 0) ReportError(runtime::string_id::kUnknownDOMExceptionAppendingXHTMLElement);
  return status;
}

RPXSLTBuilder::Kind RPXSLTBuilder::Classify(XmlNode& element, bool& isMarkup) const {
  isMarkup = false;
  const std::u16string& tag = element.Name();
  if (IsBoxTag(tag)) {
    const std::u16string id = AttrText(element, u"id");
    if (id == genArgs_.controlName + u"_foreground") return Kind::Foreground;
    // A nested report placed in a row is that row's markup: its rows are the row's data, not bands of the page.
    if (rootTemplateMade_ && id.ends_with(u"_recordpane")) {
      isMarkup = true;
      return Kind::Text;
    }
    if (!AttrText(element, u"valueishtml").empty()) {
      element.RemoveAttribute(u"valueishtml");
      isMarkup = true;
      return Kind::Text;
    }
    // A packed child (a band of the page) is made again to be looked at.
    std::unique_ptr<XmlNode> unpacked;
    auto seen = [&unpacked](const XmlNode* child) -> const XmlNode* {
      if (child == nullptr || child->Type() != XmlNodeType::Packed) return child;
      unpacked = XmlDocument::Unpack(*child);
      return unpacked.get();
    };
    const XmlNode* first = seen(element.FirstChild());
    if (first == nullptr) {
      return AttrText(element, u"onclick").find(u"{../@row") != std::u16string::npos ? Kind::Text : Kind::Plain;
    }
    if (first->Type() == XmlNodeType::Text) {
      const auto& children = element.Children();
      first = children.size() > 1 ? seen(children[1].get()) : nullptr;
      if (first == nullptr) return Kind::Text;
    }
    if (first->Type() != XmlNodeType::Element) return Kind::None;
    const std::u16string type = AttrText(*first, u"type");
    if (type == u"checkbox") return Kind::CheckBox;
    if (type == u"radio") return Kind::Radio;
    if (type == u"text/javascript" && scriptsInRows_) return Kind::Script;
    if (!type.empty()) return Kind::Band;
    return first->Name() == u"a" ? Kind::Link : Kind::Band;
  }
  if (tag == u"input") {
    const std::u16string type = AttrText(element, u"type");
    if (type == u"text" || type == u"password") return Kind::Edit;
    if (type == u"button") return Kind::Button;
    return Kind::None;
  }
  if (tag == u"select") return Kind::Select;
  return Kind::None;
}

std::int32_t RPXSLTBuilder::GenerateElement(const XmlNode& node) {
  // The walk marks the page as it reads it (row, band and markup attributes are taken off) and empties each part
  // it has read, as the page's owner expects: the page is spent once its stylesheet is made.
  XmlNode& element = const_cast<XmlNode&>(node);
  bool isMarkup = false;
  const Kind kind = Classify(element, isMarkup);
  idSuffix_.clear();
  switch (kind) {
    case Kind::CheckBox:
    case Kind::Radio:
    case Kind::Text:
    case Kind::Link:
    case Kind::Script:
    case Kind::Band:
    case Kind::Edit:
    case Kind::Select:
      if (applyPending_) PlacePendingApply();
      break;
    default:
      break;
  }
  std::int32_t status = kXsltOk;
  std::u16string ownSuffix;  // the band id's suffix: the walk of the children splits ids of its own
  switch (kind) {
    case Kind::CheckBox:
      status = CheckBoxTemplate(element);
      break;
    case Kind::Radio:
      status = RadioTemplate(element);
      break;
    case Kind::Select:
      status = SelectTemplate(element);
      break;
    case Kind::Edit:
      status = EditTemplate(element);
      break;
    case Kind::Text:
      status = TextTemplate(element, isMarkup);
      break;
    case Kind::Link:
      status = LinkTemplate(element);
      break;
    case Kind::Foreground:
      status = MoveForeground(element);
      break;
    case Kind::Band: {
      bool discarded = false;
      bool copyAsStatic = false;
      status = BandTemplates(element, discarded);
      ownSuffix = idSuffix_;
      if (status == 1) {
        // A band box that gives no name opens no template: it is copied as a static element.
        copyAsStatic = true;
        status = kXsltOk;
      }
      if (status >= 0) {
        status = copyAsStatic && !applyPending_ ? PlaceStatic(element, Kind::Plain)
                                                : CopyWhereItStands(element, Kind::Band, discarded);
      }
      break;
    }
    default:
      status = applyPending_ ? CopyWhereItStands(element, kind, false) : PlaceStatic(element, kind);
      break;
  }
  // A control that gives no name to match stays a static element of the page.
  if (status == 1) status = PlaceStatic(element, Kind::Plain);
  if (status >= 0) EndOfElement(ownSuffix);
  return status;
}

void RPXSLTBuilder::PlacePendingApply() {
  const XmlPaging paging = genArgs_.xmlPagingMethod;
  XmlNode* apply = AppendElement(*xslCursor_, u"xsl:apply-templates");
  if (rootApplyPending_ && !treeStyle_) {
    apply->SetAttribute(u"select", paging == XmlPaging::ClientSide ? u"band_header" : u"*[not(self::detail)]");
  } else if (groupHeaderTree_) {
    apply->SetAttribute(u"select", u"*[not(starts-with(name(),'band') or self::detail)]");
  } else if (!treeGridStyle_) {
    rootApplyPending_ = false;  // a tree's root template shows all its bands
  }
  if (rootApplyPending_) {
    if (treeGridStyle_) {
      // The grid tree's prepared node, which the page's writer holds, follows the apply-templates.
      const XmlNode* prepared = genArgs_.writer != nullptr ? genArgs_.writer->PreparedFragment() : nullptr;
      if (prepared != nullptr) {
        for (const auto& child : prepared->Children()) {
          if (std::unique_ptr<XmlNode> copy = Import(*child, true)) xslCursor_->AppendChild(std::move(copy));
        }
      }
    } else {
      XmlNode* rows = AppendElement(*xslCursor_, u"xsl:apply-templates");
      if (paging == XmlPaging::ClientSide) {
        const std::int64_t first = genArgs_.firstRow;
        const std::int64_t last = genArgs_.pageSize > 0
                                      ? first + static_cast<std::int64_t>(genArgs_.pageSize) * RowsAcross() - 1
                                      : static_cast<std::int64_t>(RowCount()) - 1;
        rows->SetAttribute(u"select", u"*[not(self::band_header or self::band_footer)][@row >= " +
                                          runtime::shNumberText(first) + u" and @row <= " +
                                          runtime::shNumberText(last) + u"]");
      } else {
        rows->SetAttribute(u"select", u"detail");
      }
      XmlNode* sort = AppendElement(*rows, u"xsl:sort");
      sort->SetAttribute(u"select", u"@row");
      sort->SetAttribute(u"data-type", u"number");
      if (paging == XmlPaging::ClientSide) {
        AppendElement(*xslCursor_, u"xsl:apply-templates")->SetAttribute(u"select", u"band_footer");
      }
    }
    rootApplyPending_ = false;
  } else if (groupHeaderTree_) {
    groupHeaderTree_ = toggleCallMade_ = false;
  } else if (pageRowParamPending_) {
    AppendWithParam(*apply, u"pagerow", u"$pagerow");
    pageRowParamPending_ = false;
  }
  xslCursor_ = xslRoot_;
  applyPending_ = false;
}

// Answers 1 when the band box gives no name: it opens no template and is copied as a static element.
std::int32_t RPXSLTBuilder::BandTemplates(XmlNode& element, bool& discarded) {
  discarded = false;
  std::unique_ptr<XmlNode> templ = NewElement(u"xsl:template");
  std::unique_ptr<XmlNode> data;
  if (!rootTemplateMade_) {
    templ->SetAttribute(u"match", kDataRootName);
    rootTemplateMade_ = rootApplyPending_ = true;
  } else {
    if (bandsStarted_) {
      if (treeStyle_) {
        MoveTreeDataCursor(element);
      } else if (dataCursor_->Parent() != nullptr && dataCursor_->Parent()->Type() == XmlNodeType::Element) {
        dataCursor_ = dataCursor_->Parent();
      }
    } else if (treeStyle_ && AttrText(element, u"id").find(u"groupheader") != std::u16string::npos) {
      groupLevel_ = 1;
    }
    const std::u16string rowAttr = AttrText(element, u"row");
    if (!rowAttr.empty()) {
      rowText_ = rowAttr;
      const std::int32_t r = rpLeadingNumber(rowAttr);
      // The flag that could forbid padding the last page is not kept: a client-paged last page is always padded.
      if (!treeStyle_ && r == RowCount() - 1 && r == lastRow_) PadLastPage();
      if (firstRow_ == -1) firstRow_ = r;
      lastRow_ = r;
      element.RemoveAttribute(u"row");
    }
    const std::u16string cls = AttrText(element, u"class");
    const std::u16string id = AttrText(element, u"id");
    std::u16string prefix, idBase;
    bool firstLine = false;
    const bool classSplit = !cls.empty() && SplitAcrossName(cls, prefix, firstLine);
    bool idSplit = false;
    if (!id.empty()) idSplit = SplitNumberedName(id, idBase, idSuffix_);
    if (treeStyle_ && id.find(u"groupheader") != std::u16string::npos) groupHeaderTree_ = true;
    if (classSplit && (id.empty() || idSplit)) {
      if (AttrText(element, u"__kfband") == u"detail") {
        inDetailTemplate_ = true;
        detailRowNo_ = suffixNo_;
        detailRowText_ = suffixText_;
        data = std::make_unique<XmlNode>(XmlNodeType::Element, u"detail");
        if (firstLine) {
          templ->SetAttribute(u"match", u"detail");
          AppendPageRowVariable(*templ);
          element.RemoveAttribute(u"__kfband");
          bandRewrite_.emplace_back(u"class", treeStyle_ ? prefix : prefix + pageRowSuffix_);
          if (!id.empty()) bandRewrite_.emplace_back(u"id", idBase + u"_{@row}");
          pageRowParamPending_ = true;
        } else {
          templ.reset();
          discarded = true;
        }
      } else {
        const std::u16string name = u"band_" + suffixText_;
        data = std::make_unique<XmlNode>(XmlNodeType::Element, name);
        templ->SetAttribute(u"match", name);
        inDetailTemplate_ = treeStyle_;
      }
    } else if (!idSuffix_.empty()) {
      const std::u16string name = u"band_" + idSuffix_;
      if (!runtime::XmlDocument::IsValidName(name)) return 1;
      data = std::make_unique<XmlNode>(XmlNodeType::Element, name);
      templ->SetAttribute(u"match", name);
      inDetailTemplate_ = false;
    } else {
      return 1;
    }
  }
  if (data != nullptr) {
    if (!rowText_.empty()) data->SetAttribute(u"row", rowText_);
    WriteOutFinishedDetail(*data);
    dataCursor_ = dataCursor_->AppendChild(std::move(data));
    bandsStarted_ = true;
  }
  if (templ != nullptr) {
    xslCursor_ = xslCursor_->AppendChild(std::move(templ));
    applyPending_ = true;
  }
  return kXsltOk;
}

void RPXSLTBuilder::WriteOutFinishedDetail(const XmlNode& next) {
  // A detail row that another follows is finished: nothing adds to it, moves it or reads it again (the regrouping of
  // an incomplete last line takes the last detail, which stays), so it is kept as its text. Of a tree, whose rows
  // nest under their groups, every element stays.
  if (treeStyle_ || next.Name() != u"detail" || dataCursor_ != dataDoc_.DocumentElement()) return;
  XmlNode* previous = dataCursor_->LastChild();
  if (previous == nullptr || previous->Type() != XmlNodeType::Element || previous->Name() != u"detail") return;
  dataDoc_.WriteOut(*previous, runtime::XmlMarkupForm::Xml);
}

void RPXSLTBuilder::MoveTreeDataCursor(const XmlNode& element) {
  groupTrailerSeen_ = false;
  const std::u16string& current = dataCursor_->Name();
  const bool numbered =
      (current.size() > 5 && current.compare(0, 4, u"band") == 0 && current[5] >= u'0' && current[5] <= u'9') ||
      summarySeen_;
  bool keep = false;
  const std::u16string id = AttrText(element, u"id");
  auto up = [&] {
    if (dataCursor_->Parent() != nullptr && dataCursor_->Parent()->Type() == XmlNodeType::Element) {
      dataCursor_ = dataCursor_->Parent();
    }
  };
  bool found = false;
  std::int32_t level = -1;
  if (id.empty()) {
    found = true;
    level = 1;
  } else {
    for (const std::u16string_view keyword : {u"groupheader", u"grouptrailer", u"summary", u"footer"}) {
      const auto at = id.find(keyword);
      if (at == std::u16string::npos) continue;
      found = true;
      if (keyword == u"grouptrailer") groupTrailerSeen_ = true;
      if (keyword == u"summary") summarySeen_ = true;
      const std::size_t start = at + keyword.size();
      const auto underscore = id.find(u'_', start);
      if (underscore != std::u16string::npos) level = rpLeadingNumber(std::u16string_view(id).substr(start));
      break;
    }
  }
  if (found) {
    if (level > 0) {
      if (level > groupLevel_) {
        keep = numbered;
      } else {
        if (!numbered) up();
        for (std::int32_t i = level; i < groupLevel_; ++i) up();
      }
      groupLevel_ = level;
    }
  } else {
    const runtime::XmlAttribute* row = element.Attribute(u"row");
    keep = numbered && row != nullptr && row->Value() != u"-1";
  }
  if (!keep) up();
}

std::int32_t RPXSLTBuilder::CopyWhereItStands(XmlNode& element, Kind kind, bool discarded) {
  XmlNode* copy = nullptr;
  if (kind != Kind::Band) bandRewrite_.clear();
  if (!discarded) {
    bool taken = false;
    if (treeStyle_ && element.Name() == u"img") {
      taken = (groupHeaderTree_ && TreeToggleTemplate(element) >= 0) || ImageSourceTemplate(element) >= 0 ||
              (pageRowParamPending_ && TreeRowImage(element, copy) >= 0);
    } else if (treeStyle_ && element.Name() == u"fieldset") {
      taken = TreeFieldset(element) >= 0;
    }
    if (!taken) {
      std::unique_ptr<XmlNode> made = Import(element, false);
      if (kind == Kind::Plain) ResolveRowOffsets(*made);
      EscapeBraces(*made, false);
      for (const auto& [name, value] : bandRewrite_) SetLive(*made, name, value);
      copy = xslCursor_->AppendChild(std::move(made));
    }
  }
  bandRewrite_.clear();
  if (copy != nullptr && element.FirstChild() != nullptr) xslCursor_ = copy;
  std::int32_t status = kXsltOk;
  for (std::size_t i = 0; i < element.Children().size() && status >= 0; ++i) {
    XmlNode& child = *element.Children()[i];
    status = Generate(&child);
    // The walk reads no part of the page twice: what a child held goes once its templates and data are made, and
    // its room serves the parts that the walk makes next.
    child.ClearChildren();
  }
  if (copy != nullptr && xslCursor_ == copy) xslCursor_ = copy->Parent();
  return status;
}

std::int32_t RPXSLTBuilder::PlaceStatic(XmlNode& element, Kind kind) {
  if (treeStyle_) {
    if (element.Name() == u"img" && ImageSourceTemplate(element) >= 0) return kXsltOk;
    if (kind == Kind::Script && TreeDetailScript(element) >= 0) return kXsltOk;
    if (kind == Kind::Button && TreeDetailButton(element) >= 0) return kXsltOk;
  }
  const std::u16string id = AttrText(element, u"id");
  const bool calendarFrame = !id.empty() && id == genArgs_.controlName + u"_calFrame";
  const std::u16string key = !id.empty() ? id : AttrText(element, u"class");
  const std::u16string iconStart = genArgs_.controlName + u"_";
  auto isIcon = [&](const std::u16string& prefix) {
    if (prefix.compare(0, iconStart.size(), iconStart) != 0) return false;
    const std::u16string_view rest = std::u16string_view(prefix).substr(iconStart.size());
    return rest.starts_with(u"clpsdicon") || rest.starts_with(u"expdicon");
  };

  XmlNode* target = nullptr;
  std::u16string rewrite;  // the prefix for a first-line element's id or class in the detail template
  bool imageRules = false;
  std::u16string imagePrefix;
  if (calendarFrame) {
    for (const auto& child : xslCursor_->Children()) {
      if (child->Type() == XmlNodeType::Element && child->Name() == u"xsl:template") {
        target = child.get();
        break;
      }
    }
  } else {
    const auto& children = xslCursor_->Children();
    for (std::size_t i = children.size(); i-- > 0 && target == nullptr;) {
      XmlNode& candidate = *children[i];
      if (candidate.Type() != XmlNodeType::Element) continue;
      const std::u16string match = AttrText(candidate, u"match");
      if (match.empty()) continue;
      std::u16string prefix;
      bool firstLine = false;
      if (match == u"detail") {
        if (key.empty() || !SplitAcrossName(key, prefix, firstLine)) return kXsltOk;
        if (treeStyle_) {
          if (isIcon(prefix)) return kXsltOk;
          if (!firstLine) continue;
          prefixMap_.insert(prefix);
          imageRules = true;
          imagePrefix = prefix;
          target = &candidate;
        } else {
          if (!firstLine) return kXsltOk;
          rewrite = prefix;
          target = &candidate;
        }
      } else if (match.starts_with(u"band")) {
        if (key.empty() || !SplitAcrossName(key, prefix, firstLine)) {
          target = &candidate;
          break;
        }
        if (treeStyle_) {
          if (isIcon(prefix)) return kXsltOk;
          if (prefixMap_.count(prefix) != 0) continue;
          imageRules = true;
          imagePrefix = prefix;
          target = &candidate;
        } else if (firstLine || suffixNo_ < detailRowNo_ || suffixNo_ >= detailRowNo_ + RowsAcross()) {
          target = &candidate;
        }
      }
    }
  }
  if (target == nullptr) return kXsltOk;  // no template takes it: dropped

  std::unique_ptr<XmlNode> copy = Import(element, true);
  if (!rewrite.empty()) SetLive(*copy, !id.empty() ? u"id" : u"class", rewrite + pageRowSuffix_);
  if (imageRules) {
    if (copy->Name() == u"img") {
      if (AttrText(*copy, u"visexp") == u"visexp") {
        copy->RemoveAttribute(u"visexp");
        SetLive(*copy, u"class", imagePrefix + u"_{@row}");
      } else {
        copy->SetAttribute(u"class", imagePrefix);
      }
    } else if (copy->Name() == u"fieldset" && copy->FirstChild() != nullptr &&
               copy->FirstChild()->Type() == XmlNodeType::Element) {
      copy->FirstChild()->SetAttribute(u"class", imagePrefix + u"_0");
    }
  }
  // Every brace of the page's own texts is doubled, in the element and everything it holds.
  EscapeBraces(*copy, true);
  XmlNode* box = target->LastChild();
  if (box == nullptr || box->Type() != XmlNodeType::Element) {
    target->AppendChild(std::move(copy));
  } else {
    box->InsertBefore(std::move(copy), box->LastChild());
  }
  return kXsltOk;
}

void RPXSLTBuilder::EndOfElement(std::u16string_view idSuffix) {
  if (genArgs_.xmlPagingMethod != XmlPaging::Callback || idSuffix != u"summary") return;
  if (lastRow_ >= RowCount() - RowsAcross()) return;
  // A callback page that does not reach the end shows no summary.
  XmlNode* parent = dataCursor_->Parent();
  if (parent == nullptr || dataCursor_ == dataDoc_.DocumentElement()) return;
  parent->RemoveChild(dataCursor_);
  dataCursor_ = parent->LastChild() != nullptr ? parent->LastChild() : parent;
}

void RPXSLTBuilder::ReportError(std::uint16_t id) const {
  if (RPXHTML10* writer = genArgs_.writer.get()) writer->ReportError(id);
}

}  // namespace rp
