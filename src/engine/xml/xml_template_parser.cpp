/*
 * Walks an export template and writes the output document from it, evaluating objects and
 * expressions on the way. The top-level nodes are taken in order, and the first one that needs a
 * place to write creates the output document or, in a nested run, takes over the enclosing run's
 * node. Parts outside the detail part are written directly; the detail part is first turned into a
 * list of items, which is then written for each row. The group variant replaces this walk with one
 * that splits the rows into ranges and repeats template parts for each range.
 */
#include "engine/xml/xml_template_parser.h"

#include <iterator>

#include "engine/core/instance.h"
#include "engine/data/data_buffer.h"
#include "engine/data/group_break.h"
#include "engine/data/regroup.h"
#include "engine/data/table_record.h"
#include "engine/gobs/object_record.h"
#include "engine/xml/xml_gen_args.h"
#include "engine/xml/xml_names.h"
#include "engine/xml/xml_schema_writer.h"
#include "engine/xml/xml_value_text.h"

namespace rp {
namespace {

bool IsEmpty(const std::optional<std::u16string>& text) {
  return !text.has_value() || text->empty();
}

std::u16string Name(XmlName name) {
  return std::u16string(rpXmlName(name));
}

bool IsBandMarker(const runtime::XmlAttribute& attribute, XmlName value) {
  return attribute.Name() == rpXmlName(XmlName::BandMarker) && attribute.Value() == rpXmlName(value);
}

}  // namespace

RPXMLRPTemplateParser::RPXMLRPTemplateParser(RPXMLGenArgs& args) : args_(&args), instance_(args.instance) {
  if (args.metadataType == static_cast<std::int32_t>(XMLMetadataType::Schema)) {
    described_ = rpXmlRetrieveSource(instance_);
  }
}

RPXMLRPTemplateParser::~RPXMLRPTemplateParser() = default;

// Zero also stands for a composite report and for an instance without a primary buffer, so no
// detail rows are written for them.
std::int32_t RPXMLRPTemplateParser::RowCount() const {
  if (instance_->presentationStyle == PresentationStyle::Composite || instance_->table == nullptr ||
      instance_->table->primary == nullptr) {
    return 0;
  }
  return instance_->table->primary->RowCount();
}

// Qualifies a name only when both the URI and the prefix are given: with prefix "p" and a URI,
// "row" becomes "p:row"; with either missing it stays "row". A nested run writes plain names,
// since its metadata type has been reset to 0.
std::u16string RPXMLRPTemplateParser::ElementName(const std::u16string& name) const {
  if (args_->metadataType == static_cast<std::int32_t>(XMLMetadataType::Schema) && !IsEmpty(args_->namespaceUri) &&
      !IsEmpty(args_->namespacePrefix)) {
    return *rpXmlQualifiedName(args_->namespacePrefix, name);
  }
  return name;
}

// CreateOutputDocument is handed the declaration and document type name gathered so far. A null
// output_.contentParent is the sign that it has not yet succeeded.
std::int32_t RPXMLRPTemplateParser::Generate(RPXML& templateDocument) {
  RPXML::Declaration declaration{std::u16string(), std::u16string(), std::u16string()};
  std::optional<std::u16string> doctypeName = std::u16string();
  XmlNode& documentNode = templateDocument.Document().Root();
  const RPXMLExportTemplate* current = args_->currentTemplate;
  for (const auto& child : documentNode.Children()) {
    switch (child->Type()) {
      case XmlNodeType::XmlDeclaration: {
        declaration = RPXML::GetXmlDeclaration(child.get());
        if (current != nullptr) {
          declaration.encoding = current->encoding;
        }
        if (!declaration.encoding) declaration.encoding = std::u16string();
        if (!declaration.standalone) declaration.standalone = std::u16string();
        if (!declaration.encoding->empty() && *declaration.encoding != rpXMLGetDefaultEncoding()) {
          bool supported = false;
          RPXML::IsEncodingSupported(declaration.encoding, supported);
          const std::u16string& e = *declaration.encoding;
          // These three names pass even when the encoding check does not support them; another
          // unsupported encoding drops the output document and fails the run.
          if (!supported && e != u"GB2312" && e != u"BIG5" && e != u"EUC-KR") {
            args_->ownDocument.reset();
            return kXmlFail;
          }
        }
        break;
      }
      case XmlNodeType::DocumentType:
        doctypeName = RPXML::GetDocumentType(child.get()).name;
        if (output_.contentParent == nullptr && templateDocument.Document().DocumentElement() != nullptr) {
          Note(CreateOutputDocument(*templateDocument.Document().DocumentElement(), declaration, doctypeName,
                                    current != nullptr ? current->publicId : std::nullopt,
                                    current != nullptr ? current->systemId : std::nullopt));
        }
        break;
      case XmlNodeType::ProcessingInstruction:
      case XmlNodeType::Comment: {
        if (output_.contentParent == nullptr && templateDocument.Document().DocumentElement() != nullptr) {
          Note(CreateOutputDocument(*templateDocument.Document().DocumentElement(), declaration, doctypeName,
                                    std::nullopt, std::nullopt));
        }
        std::unique_ptr<XmlNode> copy = child->Type() == XmlNodeType::Comment
                                            ? RPXML::CreateComment(child->Value())
                                            : RPXML::CreateProcessingInstruction(child->Name(), child->Value());
        // In a nested run documentNode stays null, and the node is appended below the enclosing
        // run's node instead.
        if (output_.documentNode != nullptr) {
          // Before the content parent's top-level element (the root element, whatever holds the content).
          XmlNode* top = output_.contentParent;
          while (top != nullptr && top->Parent() != output_.documentNode) top = top->Parent();
          // With an internal schema the content parent is the data root inside the real root. The
          // climb above finds the ancestor directly under the document node, which is what
          // InsertBefore needs as its reference.
          output_.documentNode->InsertBefore(std::move(copy), top);
        } else if (output_.contentParent != nullptr) {
          output_.contentParent->AppendChild(std::move(copy));
        }
        break;
      }
      case XmlNodeType::Element: {
        if (output_.contentParent == nullptr) {
          Note(CreateOutputDocument(*child, declaration, doctypeName, std::nullopt, std::nullopt));
        }
        if (output_.contentParent == nullptr) {
          return failure_ != kXmlOk ? failure_ : kXmlFail;
        }
        // The root's attributes are copied here because CopyHeader handles an element's children
        // and not the element itself. In a nested run they land on the enclosing run's node.
        for (const auto& attribute : child->Attributes()) {
          CopyAttribute(attribute, *output_.contentParent);
        }
        CopyHeader(*child, output_.contentParent);
        break;
      }
      default:
        break;
    }
  }
  return failure_;
}

// Chooses the shape of the output. An external schema with a prefix and URI gets a qualified root;
// an internal schema gets an outer root named by args_->rootName with the data root inside it; the
// other cases use the template's root name. On success contentParent is the node that the content
// goes under, and documentNode is set only for a run that owns its document.
std::int32_t RPXMLRPTemplateParser::CreateOutputDocument(const XmlNode& templateRoot,
                                                         const RPXML::Declaration& declaration,
                                                         const std::optional<std::u16string>& doctypeName,
                                                         const std::optional<std::u16string>& publicId,
                                                         const std::optional<std::u16string>& systemId) {
  output_ = {};
  args_->encoding = declaration.encoding;
  if (args_->outerArgs != nullptr) {
    // A nested run writes under the enclosing run's node and declares no metadata of its own.
    args_->metadataType = 0;
    output_.contentParent = args_->outerNode;
    return output_.contentParent != nullptr ? kXmlOk : kXmlFail;
  }
  args_->ownDocument = std::make_unique<RPXML>();
  RPXML& output = *args_->ownDocument;
  const std::u16string& rootName = templateRoot.Name();
  // Only this copy falls back to the root's name. doctypeName itself stays empty, which the test
  // for removing the document type node relies on.
  const std::optional<std::u16string> doctype = IsEmpty(doctypeName) ? std::optional(rootName) : doctypeName;
  const auto type = static_cast<XMLMetadataType>(args_->metadataType);
  const bool separate = args_->saveMetadata == static_cast<std::int32_t>(XMLSaveMetadata::External);
  std::optional<std::u16string> standalone = declaration.standalone;
  std::optional<std::u16string> system = systemId;
  XmlNode* root = nullptr;
  std::int32_t status = kXmlOk;
  if (type == XMLMetadataType::Schema && separate && !IsEmpty(args_->namespaceUri) &&
      !IsEmpty(args_->namespacePrefix)) {
    const std::u16string qualified = *rpXmlQualifiedName(args_->namespacePrefix, rootName);
    status = output.CreateDocument(args_->namespacePrefix, rootName, qualified, publicId, systemId, &root);
  } else if (type == XMLMetadataType::Schema && !separate) {
    status = output.CreateDocument(std::nullopt, *args_->rootName, args_->rootName, publicId, systemId, &root);
  } else {
    if (type == XMLMetadataType::DTD && separate && IsEmpty(system)) {
      // An external DTD is reached through the system identifier, so the metadata location fills
      // it when the template gives none.
      system = args_->metadataLocation;
    }
    if (type == XMLMetadataType::DTD && !separate) {
      standalone = u"yes";
    }
    status = output.CreateDocument(std::nullopt, rootName, doctype, publicId, system, &root);
  }
  if (status != kXmlOk || root == nullptr) {
    args_->ownDocument.reset();
    return kXmlFail;
  }
  output_.documentNode = root->Parent();
  output_.contentParent = root;
  // Taken before anything is inserted, while the node right before the root is still the document
  // type.
  XmlNode* doctypeNode = root->PreviousSibling();
  if (type == XMLMetadataType::Schema) {
    if (separate) {
      auto writer = std::make_unique<RPXMLSchema2001>(*instance_, *args_);
      writer->SetTargetNamespace(args_->namespacePrefix, args_->namespaceUri);
      Note(writer->ReferenceSchema(root, args_->metadataLocation));
      args_->schemaWriter = std::move(writer);
    } else {
      std::unique_ptr<XmlNode> dataRoot = RPXML::CreateElement(ElementName(rootName));
      dataRoot->SetAttribute(rpXmlName(XmlName::XmlnsXsi), rpXmlName(XmlName::SchemaInstanceNamespace));
      if (!IsEmpty(args_->namespaceUri)) {
        // Without a prefix the namespace is the default one: "xmlns" alone.
        const std::optional<std::u16string> prefix =
            IsEmpty(args_->namespacePrefix) ? std::nullopt : args_->namespacePrefix;
        dataRoot->SetAttribute(*rpXmlQualifiedName(Name(XmlName::Xmlns), prefix), *args_->namespaceUri);
      }
      output_.contentParent = root->AppendChild(std::move(dataRoot));
    }
  }
  // The declaration is placed before the document type node, so this has to happen before the
  // removal below takes that node out.
  if (!IsEmpty(declaration.version) || !IsEmpty(declaration.encoding) || !IsEmpty(standalone)) {
    output_.documentNode->InsertBefore(rpXmlMakeDeclaration(declaration.version, declaration.encoding, standalone),
                                       doctypeNode);
  }
  const RPXMLExportTemplate* current = args_->currentTemplate;
  const bool hasSubset = current != nullptr && !IsEmpty(current->internalSubset);
  // The document type node stays when a DTD is wanted or when the template supplied a name, an
  // identifier or an internal subset. Otherwise it exists only because the document was created
  // with one.
  if (type != XMLMetadataType::DTD && IsEmpty(doctypeName) && IsEmpty(publicId) && IsEmpty(systemId) && !hasSubset) {
    output_.documentNode->RemoveChild(doctypeNode);
  }
  return kXmlOk;
}

// An object name wins over an expression, and a value that is neither is copied as it stands. The
// item lives for this call only and is passed no row, so it reads row 1; a nested report used as
// an attribute comes out empty.
void RPXMLRPTemplateParser::CopyAttribute(const runtime::XmlAttribute& attribute, XmlNode& output) {
  const std::u16string& value = attribute.Value();
  if (RPObjectRecord* object = rpFindObjectByXmlNodeName(instance_, value)) {
    RPXMLRPControlItem item(*instance_, *object, false, attribute.Name());
    std::unique_ptr<XmlNode> node;
    Note(item.Write(*args_->Document(), nullptr, nullptr, node));
    if (node != nullptr) output.SetAttributeNode(std::move(node));
    return;
  }
  std::u16string expression;
  if (rpXmlSplitExpressionText(value, nullptr, &expression)) {
    RPXMLRPExprItem item(XmlItemKind::ExprAttribute, *instance_, expression, false, attribute.Name());
    std::unique_ptr<XmlNode> node;
    Note(item.Write(*args_->Document(), nullptr, nullptr, node));
    if (node != nullptr) output.SetAttributeNode(std::move(node));
    return;
  }
  output.SetAttribute(attribute.Name(), value);
}

// Tells whether an empty value may be marked xsi:nil. This needs schema output and a value that is
// not a nested report; a value for which no described column is found qualifies too.
bool RPXMLRPTemplateParser::NilRuleApplies(const RPXMLItem& item) const {
  if (args_->metadataType != static_cast<std::int32_t>(XMLMetadataType::Schema)) {
    return false;
  }
  const std::vector<RPXmlSourceColumn>* description = described_ ? &*described_ : nullptr;
  const RPXmlSourceColumn* column = nullptr;
  if (item.Kind() == XmlItemKind::Control) {
    const RPObjectRecord& object = static_cast<const RPXMLRPControlItem&>(item).Object();
    if (object.kind == ObjectKind::Report) return false;
    column = rpColumnListEntry(description, &object);
  } else if (item.Kind() == XmlItemKind::ExprText) {
    column = rpXmlMatchTemplateName(description, static_cast<const RPXMLRPExprItem&>(item).Text());
  } else {
    return false;
  }
  return column == nullptr || column->nullCode == 20;
}

std::unique_ptr<RPXMLItem> RPXMLRPTemplateParser::MakeTextItem(const std::u16string& text, bool* nillable) {
  const bool separatorT = args_->metadataType == static_cast<std::int32_t>(XMLMetadataType::Schema);
  std::unique_ptr<RPXMLItem> item;
  if (RPObjectRecord* object = rpFindObjectByXmlNodeName(instance_, text)) {
    auto control = std::make_unique<RPXMLRPControlItem>(*instance_, *object, separatorT);
    // Without the arguments a nested report's item would return at once and write none of its
    // rows.
    control->SetGenArgs(args_);
    item = std::move(control);
  } else {
    item = std::make_unique<RPXMLRPExprItem>(XmlItemKind::ExprText, *instance_, text, separatorT);
  }
  if (nillable != nullptr) *nillable = NilRuleApplies(*item);
  return item;
}

// Writes what is below `element`, recursively, until a child marked as detail turns up. That child
// and the siblings after it repeat for each row, but only on this level; siblings of the enclosing
// elements follow once. Children title, detail and note with 2 rows give title, detail, note,
// detail, note.
void RPXMLRPTemplateParser::CopyHeader(const XmlNode& element, XmlNode* outputParent) {
  RPXML* output = args_->Document();
  for (const auto& child : element.Children()) {
    switch (child->Type()) {
      case XmlNodeType::Element: {
        // Attached before its marker is known, and taken out again if it proves to be the detail
        // element.
        XmlNode* copy = outputParent->AppendChild(RPXML::CreateElement(ElementName(child->Name())));
        bool detail = false;
        for (const auto& attribute : child->Attributes()) {
          if (IsBandMarker(attribute, XmlName::Detail)) {
            detail = true;
          } else if (!IsBandMarker(attribute, XmlName::Group)) {
            CopyAttribute(attribute, *copy);
          }
        }
        if (!detail) {
          CopyHeader(*child, copy);
          break;
        }
        // The detail element and its following siblings are written once per row in its place.
        outputParent->RemoveChild(copy);
        if (RowCount() > 0) {
          RPXMLItemList items;
          BuildDetailItems(items, nullptr, element, child.get());
          WriteRows(items, *outputParent);
        }
        // The items already cover the remaining siblings, so going on would write them again.
        return;
      }
      case XmlNodeType::Text: {
        bool nil = false;
        std::unique_ptr<RPXMLItem> item = MakeTextItem(child->Value(), &nil);
        std::unique_ptr<XmlNode> node;
        // The null row leaves the new item's counter at 1, so text outside the detail part shows
        // the first row's value, and a nested report here runs for parent row 1.
        Note(item->Write(*output, outputParent, nullptr, node));
        if (node == nullptr) break;
        const bool empty = node->Value().empty();
        outputParent->AppendChild(std::move(node));
        if (nil && empty) {
          outputParent->SetAttribute(rpXmlName(XmlName::XsiNil), rpXmlName(XmlName::True));
        }
        break;
      }
      case XmlNodeType::CData: {
        std::u16string expression;
        if (rpXmlSplitExpressionText(child->Value(), nullptr, &expression)) {
          RPXMLRPExprItem item(XmlItemKind::ExprCData, *instance_, expression, false);
          std::unique_ptr<XmlNode> node;
          Note(item.Write(*output, outputParent, nullptr, node));
          if (node != nullptr) outputParent->AppendChild(std::move(node));
        } else {
          outputParent->AppendChild(RPXML::CreateCDATASection(child->Value()));
        }
        break;
      }
      case XmlNodeType::ProcessingInstruction:
        outputParent->AppendChild(RPXML::CreateProcessingInstruction(child->Name(), child->Value()));
        break;
      case XmlNodeType::Comment:
        outputParent->AppendChild(RPXML::CreateComment(child->Value()));
        break;
      default:
        break;
    }
  }
}

// Turns the children of templateParent, from `start` on or all of them when it is null, into items
// that can be written for any number of rows. parentItem takes the nillable flag from a text
// child; the outermost call passes null, because there the parent is an output node and not an
// item.
void RPXMLRPTemplateParser::BuildDetailItems(RPXMLItemList& items, RPXMLElementItem* parentItem,
                                             const XmlNode& templateParent, const XmlNode* start) {
  bool started = start == nullptr;
  for (const auto& child : templateParent.Children()) {
    if (!started) {
      if (child.get() != start) continue;
      started = true;
    }
    switch (child->Type()) {
      case XmlNodeType::Element: {
        auto item = std::make_unique<RPXMLElementItem>(ElementName(child->Name()));
        BuildDetailItems(item->children, item.get(), *child, nullptr);
        BuildAttributeItems(*item, *child);
        items.push_back(std::move(item));
        break;
      }
      case XmlNodeType::Text: {
        bool nil = false;
        items.push_back(MakeTextItem(child->Value(), &nil));
        if (nil && parentItem != nullptr) parentItem->nillable = true;
        break;
      }
      case XmlNodeType::CData: {
        std::u16string expression;
        if (rpXmlSplitExpressionText(child->Value(), nullptr, &expression)) {
          items.push_back(std::make_unique<RPXMLRPExprItem>(XmlItemKind::ExprCData, *instance_, expression, false));
        } else {
          items.push_back(std::make_unique<RPXMLLiteralItem>(XmlItemKind::CData, u"", child->Value()));
        }
        break;
      }
      case XmlNodeType::ProcessingInstruction:
        items.push_back(
            std::make_unique<RPXMLLiteralItem>(XmlItemKind::ProcessingInstruction, child->Name(), child->Value()));
        break;
      case XmlNodeType::Comment:
        items.push_back(std::make_unique<RPXMLLiteralItem>(XmlItemKind::Comment, u"", child->Value()));
        break;
      default:
        break;
    }
  }
}

// Detail markers are dropped in any case, group markers on request. The other values are tested in
// the same order as in CopyAttribute, but become items, so that they can be evaluated again for
// each row.
void RPXMLRPTemplateParser::BuildAttributeItems(RPXMLElementItem& item, const XmlNode& element, bool skipGroupMarkers) {
  for (const auto& attribute : element.Attributes()) {
    if (IsBandMarker(attribute, XmlName::Detail) || (skipGroupMarkers && IsBandMarker(attribute, XmlName::Group))) {
      continue;
    }
    const std::u16string& value = attribute.Value();
    std::u16string expression;
    if (RPObjectRecord* object = rpFindObjectByXmlNodeName(instance_, value)) {
      item.attributes.push_back(std::make_unique<RPXMLRPControlItem>(*instance_, *object, false, attribute.Name()));
    } else if (rpXmlSplitExpressionText(value, nullptr, &expression)) {
      item.attributes.push_back(std::make_unique<RPXMLRPExprItem>(XmlItemKind::ExprAttribute, *instance_, expression,
                                                                  false, attribute.Name()));
    } else {
      item.attributes.push_back(std::make_unique<RPXMLLiteralItem>(XmlItemKind::Attribute, attribute.Name(), value));
    }
  }
}

// Goes through all items for one row before the next row, which keeps the siblings of a row
// together. The child count taken first tells Spool where the row's nodes begin: with 4 children
// present, it starts at index 4.
void RPXMLRPTemplateParser::WriteRows(const RPXMLItemList& items, XmlNode& outputParent) {
  const std::int32_t count = RowCount();
  for (std::int32_t row = 1; row <= count; ++row) {
    const std::size_t before = outputParent.Children().size();
    for (const auto& item : items) {
      WriteItem(*item, outputParent, row);
    }
    Spool(outputParent, before);
  }
}

void RPXMLRPTemplateParser::Spool(XmlNode& parent, std::size_t first) {
  if (RPXML* document = args_->Document(); document != nullptr) {
    document->Document().SpoolChildren(parent, first);
  }
}

// Every item is told the row, so that items of several detail elements and items read more than once all stay
// on it.
void RPXMLRPTemplateParser::WriteItem(RPXMLItem& item, XmlNode& parent, std::int32_t row) {
  std::int32_t itemRow = row;
  std::unique_ptr<XmlNode> node;
  // The item may add to `parent` itself: a nested report puts its rows there during this call, and
  // its empty text node follows them.
  Note(item.Write(*args_->Document(), &parent, &itemRow, node));
  if (node == nullptr) {
    return;
  }
  XmlNode* written = parent.AppendChild(std::move(node));
  if (item.Kind() != XmlItemKind::Element) {
    return;
  }
  auto& element = static_cast<RPXMLElementItem&>(item);
  for (const auto& child : element.children) {
    WriteItem(*child, *written, row);
  }
  // Nil is considered when the sole child is a value item that came out empty. A nested report
  // counts as Control here too, but its element does not get the nillable flag, which
  // WriteAttributes also checks.
  bool nil = false;
  if (element.children.size() == 1) {
    const XmlItemKind kind = element.children.front()->Kind();
    const XmlNode* value = written->FirstChild();
    nil =
        (kind == XmlItemKind::Control || kind == XmlItemKind::ExprText) && (value == nullptr || value->Value().empty());
  }
  // Attributes come last because the nil mark depends on what the children wrote.
  WriteAttributes(element, *written, nil, row);
}

void RPXMLRPTemplateParser::WriteAttributes(RPXMLElementItem& item, XmlNode& node, bool nil, std::int32_t row) {
  for (const auto& attribute : item.attributes) {
    std::int32_t itemRow = row;
    std::unique_ptr<XmlNode> written;
    Note(attribute->Write(*args_->Document(), nullptr, &itemRow, written));
    if (written != nullptr) node.SetAttributeNode(std::move(written));
  }
  // `nillable` was settled from the template when the items were built, `nil` from this row's
  // value; the mark needs both.
  if (item.nillable && item.children.size() == 1 && nil) {
    node.SetAttribute(rpXmlName(XmlName::XsiNil), rpXmlName(XmlName::True));
  }
}

std::int32_t RPXMLRPTemplateParser::GenerateInternalMetadata(RPXML& templateDocument) {
  return rpXmlWriteMetadata(*args_, templateDocument, false);
}

}  // namespace rp

namespace rp {
namespace {

// Searches all depths below the element but not the element itself. A marked element for which
// this is false is an innermost one, which WriteUnit repeats per row.
bool HasMarkerBelow(const XmlNode& element) {
  for (const auto& child : element.Children()) {
    if (child->Type() == XmlNodeType::Element && (rpXmlHasBandMarker(*child) || HasMarkerBelow(*child))) {
      return true;
    }
  }
  return false;
}

}  // namespace

// Splits a range of rows at the breaks of group `level` (from 0) or of a group outside it, since
// an outer break ends the inner groups as well. Rows 1 to 5 with a break found at index 3 give 1-3
// and 4-5. A level beyond the last group answers the range whole, and an empty range such as 1-0
// answers nothing.
std::vector<RPXMLRPGroupTemplateParser::Range> RPXMLRPGroupTemplateParser::Groups(Range rows, int level) const {
  std::vector<Range> groups;
  if (rows.first > rows.last) {
    return groups;
  }
  if (level >= static_cast<int>(instance_->groups.size())) {
    groups.push_back(rows);
    return groups;
  }
  Range current{rows.first, rows.first};
  for (std::int32_t row = rows.first + 1; row <= rows.last; ++row) {
    const RPGroupBreak* groupBreak = rpGroupBreakOf(*instance_, row - 1);
    if (groupBreak != nullptr && groupBreak->firstGroup != kNoGroup && groupBreak->firstGroup <= level) {
      groups.push_back(current);
      current.first = row;
    }
    current.last = row;
  }
  groups.push_back(current);
  return groups;
}

// Writes the root's children once per outermost group, except for the part after the child that
// contains the first marker. With children intro, body and footer, a marker inside body and 2
// groups, the output is intro, body, intro, body, footer.
void RPXMLRPGroupTemplateParser::CopyHeader(const XmlNode& element, XmlNode* outputParent) {
  if (!HasMarkerBelow(element)) {
    RPXMLRPTemplateParser::CopyHeader(element, outputParent);
    return;
  }
  // The root's child that holds the first marker below it: what follows it is written once, after all groups.
  const XmlNode* trailing = nullptr;
  for (auto child = element.Children().begin(); child != element.Children().end(); ++child) {
    if ((*child)->Type() != XmlNodeType::Element) continue;
    // A marked child directly under the root leaves `trailing` null: what follows it is repeated
    // along with it.
    if (rpXmlHasBandMarker(**child)) break;
    if (HasMarkerBelow(**child)) {
      if (std::next(child) != element.Children().end()) trailing = std::next(child)->get();
      break;
    }
  }
  const Range all{1, RowCount()};
  std::vector<Range> groups = Groups(all, 0);
  if (groups.empty()) {
    groups.push_back(all);  // no rows: the header once, with nothing of the grouped part
  }
  for (const Range& group : groups) {
    const std::size_t before = outputParent->Children().size();
    WriteUnit(element, nullptr, false, trailing, *outputParent, group, 1);
    Spool(*outputParent, before);
  }
  if (trailing != nullptr) {
    // Given all rows, so plain values in the trailing part come from row 1.
    WriteUnit(element, trailing, false, nullptr, *outputParent, all, 1);
  }
}

// Writes the children of templateParent for one range of rows, from `start` or the first child up
// to but without `stop`. Values outside the per-row part come from the range's first row. `depth`
// is the group level by which the next marked element splits the rows. `entered` says that the
// caller has already split them for `start`; without it the same element would be split again
// without end.
void RPXMLRPGroupTemplateParser::WriteUnit(const XmlNode& templateParent, const XmlNode* start, bool entered,
                                           const XmlNode* stop, XmlNode& outputParent, Range rows, int depth) {
  bool started = start == nullptr;
  for (const auto& child : templateParent.Children()) {
    if (!started) {
      if (child.get() != start) continue;
      started = true;
    }
    // CopyHeader passes a stop only when no marked child lies before it, so the recursive calls
    // below can pass null without running past it.
    if (child.get() == stop) {
      return;
    }
    if (child->Type() == XmlNodeType::Element && rpXmlHasBandMarker(*child) && !(entered && child.get() == start)) {
      if (!HasMarkerBelow(*child)) {
        // The innermost marked element and its following siblings: once per row.
        RPXMLItemList items;
        BuildDetailItems(items, nullptr, templateParent, child.get());
        for (std::int32_t row = rows.first; row <= rows.last; ++row) {
          const std::size_t before = outputParent.Children().size();
          for (const auto& item : items) WriteItem(*item, outputParent, row);
          Spool(outputParent, before);
        }
      } else {
        // Take rows 1 to 5, one group level breaking at row 4, and a marked element g that holds a
        // marked d. CopyHeader calls this for 1-3 and 4-5 at depth 1. There is no second level, so
        // each range comes back whole, and g is written twice, with three and then two d.
        for (const Range& group : Groups(rows, depth)) {
          const std::size_t before = outputParent.Children().size();
          WriteUnit(templateParent, child.get(), true, nullptr, outputParent, group, depth + 1);
          Spool(outputParent, before);
        }
      }
      // The siblings after the marked element were handled together with it in both branches.
      return;
    }
    switch (child->Type()) {
      case XmlNodeType::Element: {
        XmlNode* copy = outputParent.AppendChild(RPXML::CreateElement(ElementName(child->Name())));
        // Serves only to carry the attribute items; it has no children, so no nil mark can come
        // from it.
        RPXMLElementItem holder(child->Name());
        BuildAttributeItems(holder, *child, true);
        WriteAttributes(holder, *copy, false, rows.first);
        WriteUnit(*child, nullptr, false, nullptr, *copy, rows, depth);
        break;
      }
      case XmlNodeType::Text:
      case XmlNodeType::CData:
      case XmlNodeType::ProcessingInstruction:
      case XmlNodeType::Comment: {
        RPXMLItemList items;
        BuildDetailItems(items, nullptr, templateParent, child.get());
        // BuildDetailItems also makes items for the siblings after this node. Only the first
        // belongs to it; the loop reaches the others by itself.
        if (!items.empty()) WriteItem(*items.front(), outputParent, rows.first);
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace rp
