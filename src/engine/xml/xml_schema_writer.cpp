/*
 * Derives schema declarations from the shape of an export template and the data behind it.
 * rpXmlWriteMetadata picks the schema or DTD writer, obtains a root for a schema and calls Build.
 * For a schema, ProcessElement walks the template, declares each element that has element children
 * straight under the schema root and collects the text-only ones in leaves_. Build declares those
 * leaves after the walk, with types worked out by LeafType. Nested reports run a renderer of their
 * own that appends to the same root, and their first failure is kept in failure_.
 */
#include "engine/xml/xml_schema_writer.h"

#include "engine/core/instance.h"
#include "engine/data/nested_report.h"
#include "engine/data/table_record.h"
#include "engine/expr/opcode.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/compute_gob.h"
#include "engine/gobs/ink_picture_gob.h"
#include "engine/gobs/object_record.h"
#include "engine/gobs/table_blob_gob.h"
#include "engine/xml/xml_gen_args.h"
#include "engine/xml/xml_names.h"
#include "engine/xml/xml_renderer.h"
#include "engine/xml/xml_template_items.h"

namespace rp {
namespace {

std::u16string Name(XmlName name) {
  return std::u16string(rpXmlName(name));
}

bool IsEmpty(const std::optional<std::u16string>& text) {
  return !text.has_value() || text->empty();
}

XmlNode* AppendElement(XmlNode& parent, XmlName name) {
  return parent.AppendChild(RPXML::CreateElement(rpXmlName(name)));
}

// The type of a database data type code of a described column; Empty for none.
XmlName TypeOfDatabaseCode(std::int32_t code) {
  // Empty is no type but a signal: LeafType then goes on to its next source.
  switch (code) {
    case 1:
    case 2:
    case 14:
      return XmlName::XsString;
    case 3:
      return XmlName::XsDouble;
    case 4:
    case 17:
      return XmlName::XsDecimal;
    case 5:
    case 22:
      return XmlName::XsInt;
    case 6:
      return XmlName::XsShort;
    case 7:
      return XmlName::XsDate;
    case 8:
      return XmlName::XsTime;
    case 9:
      return XmlName::XsDateTime;
    case 11:
    case 16:
      return XmlName::XsByte;
    case 15:
      return XmlName::XsHexBinary;
    case 19:
      return XmlName::XsUnsignedShort;
    case 20:
      return XmlName::XsUnsignedInt;
    case 21:
      return XmlName::XsFloat;
    default:
      return XmlName::Empty;
  }
}

// These codes are the numeric values of a table column's type and differ from the database codes
// above: 5 is xs:time here but xs:int there. Passing a code to the wrong function gives a wrong
// type without an error.
XmlName TypeOfColumnType(int code) {
  switch (code) {
    case 1:
    case 8:
      return XmlName::XsString;
    case 2:
      return XmlName::XsDouble;
    case 3:
      return XmlName::XsDateTime;
    case 4:
      return XmlName::XsDate;
    case 5:
      return XmlName::XsTime;
    case 7:
      return XmlName::XsHexBinary;
    case 9:
      return XmlName::XsBoolean;
    case 10:
      return XmlName::XsDecimal;
    case 11:
      return XmlName::XsFloat;
    case 12:
      return XmlName::XsInt;
    case 13:
      return XmlName::XsUnsignedInt;
    default:
      return XmlName::Empty;
  }
}

// Works on the result kind of a compiled expression. Booleans and bitmaps are declared as
// xs:string, and both number kinds as xs:double.
XmlName TypeOfOpcode(int opcode) {
  switch (opcode) {
    case op::kHolderBoolean:
    case op::kHolderString:
    case op::kHolderBitmap:
      return XmlName::XsString;
    case op::kHolderNumber:
    case op::kHolderWhole:
      return XmlName::XsDouble;
    case op::kHolderDate:
      return XmlName::XsDate;
    case op::kHolderTime:
      return XmlName::XsTime;
    case op::kHolderDateTime:
      return XmlName::XsDateTime;
    case op::kHolderDecimal:
      return XmlName::XsDecimal;
    default:
      return XmlName::Empty;
  }
}

// Returns 0 for an object without a part or of a kind that has no column, which fits the numbering
// from 1. The const_cast only serves to reach KindPart; the object is just read.
int ColumnNumberOf(const RPObjectRecord& object) {
  if (object.part == nullptr) return 0;
  switch (object.kind) {
    case ObjectKind::Column:
      return const_cast<RPObjectRecord&>(object).KindPart<RPColumnPart>().column;
    case ObjectKind::TableBlob:
      return const_cast<RPObjectRecord&>(object).KindPart<RPTableBlobPart>().column;
    case ObjectKind::InkPicture:
      return const_cast<RPObjectRecord&>(object).KindPart<RPInkPicturePart>().column;
    default:
      return 0;
  }
}

// What ProcessElement has to know about all children before it writes the first one, since the
// place of the band decides how the others are grouped.
struct ChildScan {
  int elements = 0;
  int bandPosition = 0;  // 1-based, among the element children, of the last one with a band marker
  bool hasText = false;
};

// For the children a, b with a marker, and c, the result is elements 3 and bandPosition 2. Text
// between them sets hasText but does not shift the position.
ChildScan Scan(const XmlNode& element) {
  ChildScan scan;
  for (const auto& child : element.Children()) {
    if (child->Type() == XmlNodeType::Element) {
      ++scan.elements;
      if (rpXmlHasBandMarker(*child)) scan.bandPosition = scan.elements;
    } else if (child->Type() == XmlNodeType::Text) {
      scan.hasText = true;
    }
  }
  return scan;
}

// An attribute is plain when rpXmlLookupCachedNames does not recognize its name and value. Plain
// ones are declared in the schema; the others count as band markers and are left out of it.
bool IsPlainAttribute(const runtime::XmlAttribute& attribute) {
  return !rpXmlLookupCachedNames(attribute.Name(), attribute.Value());
}

}  // namespace

bool rpXmlHasBandMarker(const XmlNode& node) {
  for (const auto& attribute : node.Attributes()) {
    if (!IsPlainAttribute(attribute)) return true;
  }
  return false;
}

int rpXmlCountPlainAttributes(const XmlNode& node) {
  int count = 0;
  for (const auto& attribute : node.Attributes()) {
    if (IsPlainAttribute(attribute)) ++count;
  }
  return count;
}

const XmlNode* rpXmlFirstChildOfType(const XmlNode& node, XmlNodeType type) {
  for (const auto& child : node.Children()) {
    if (child->Type() == type) return child.get();
  }
  return nullptr;
}

RPObjectRecord* RPXMLSchema::ObjectNamed(std::u16string_view text) const {
  return rpFindObjectByXmlNodeName(instance_, text);
}

// If several text children name a report, the last one counts; texts that name something else do
// not reset the result.
RPObjectRecord* RPXMLSchema::NamedNestedReport(const XmlNode& element) const {
  RPObjectRecord* report = nullptr;
  for (const auto& child : element.Children()) {
    if (child->Type() != XmlNodeType::Text) continue;
    RPObjectRecord* object = ObjectNamed(child->Value());
    if (object != nullptr && object->kind == ObjectKind::Report) report = object;
  }
  return report;
}

void RPXMLSchema::AddLeafItem(const XmlNode& element) {
  // The first leaf of a name decides. A later element of the same name adds nothing, not even its
  // attributes, so that Build declares each name once.
  for (const RPXMLSchemaInfo& leaf : leaves_) {
    if (leaf.name == element.Name()) return;
  }
  RPObjectRecord* object = nullptr;
  for (const auto& child : element.Children()) {
    if (child->Type() == XmlNodeType::Element) return;
    if (child->Type() != XmlNodeType::Text) continue;
    // Each text child replaces the object found before, also with null when its text names none.
    object = ObjectNamed(child->Value());
    if (object != nullptr && object->kind == ObjectKind::Compute && object->part != nullptr) {
      const AttrRef& expression = object->KindPart<RPComputePart>().expression;
      if (expression != nullptr) {
        // A computed field whose whole expression is the name of another object is described by
        // that object, so its type can come from the column behind it.
        if (RPObjectRecord* named = ObjectNamed(expression->source)) object = named;
      }
    }
  }
  RPXMLSchemaInfo leaf;
  leaf.object = object;
  leaf.name = element.Name();
  // Only the first text child is kept; DescribedColumn and LeafType fall back on it when the
  // object does not settle the matter.
  if (const XmlNode* text = rpXmlFirstChildOfType(element, XmlNodeType::Text)) leaf.text = text->Value();
  for (const auto& attribute : element.Attributes()) {
    if (IsPlainAttribute(attribute)) leaf.attributes.push_back(attribute.Name());
  }
  leaves_.push_back(std::move(leaf));
}

// Has to be called before CreateSchemaRoot and ReferenceSchema, which write their namespace
// attributes from these two fields.
void RPXMLSchema2001::SetTargetNamespace(const std::optional<std::u16string>& prefix,
                                         const std::optional<std::u16string>& uri) {
  prefix_ = prefix;
  namespace_ = uri;
}

std::int32_t RPXMLSchema2001::CreateSchemaRoot(bool separate, XmlNode** root) {
  *root = nullptr;
  RPXML* document = args_->Document();
  // A nested run adds to the enclosing schema, so it gets that parent as it is; the namespace
  // attributes below were the outer run's task.
  if (separate && args_->outerArgs != nullptr) {
    *root = args_->schemaParent;
    return *root != nullptr ? kXmlOk : kXmlFail;
  }
  XmlNode* documentRoot = nullptr;
  if (document == nullptr || document->GetDocumentElement(&documentRoot) != kXmlOk || documentRoot == nullptr) {
    return kXmlFail;
  }
  // In a separate schema the document's root is the xs:schema element itself. Inline, a new
  // xs:schema becomes the first child of the data root, ahead of the data.
  XmlNode* schema = documentRoot;
  if (!separate) {
    schema = documentRoot->InsertBefore(RPXML::CreateElement(rpXmlName(XmlName::XsSchema)), documentRoot->FirstChild());
  }
  schema->SetAttribute(rpXmlName(XmlName::XmlnsXs), rpXmlName(XmlName::SchemaNamespace));
  if (!IsEmpty(namespace_)) {
    schema->SetAttribute(rpXmlName(XmlName::TargetNamespace), *namespace_);
    // A separate schema declares the target namespace as its default one, while an inline schema
    // uses the prefix, with an empty prefix treated as none.
    const std::u16string xmlns =
        separate ? Name(XmlName::Xmlns)
                 : *rpXmlQualifiedName(Name(XmlName::Xmlns), IsEmpty(prefix_) ? std::nullopt : prefix_);
    schema->SetAttribute(xmlns, *namespace_);
    schema->SetAttribute(rpXmlName(XmlName::ElementFormDefault), rpXmlName(XmlName::Qualified));
    schema->SetAttribute(rpXmlName(XmlName::AttributeFormDefault), rpXmlName(XmlName::Unqualified));
  }
  *root = schema;
  return kXmlOk;
}

std::int32_t RPXMLSchema2001::ReferenceSchema(XmlNode* dataRoot, const std::optional<std::u16string>& location) {
  if (dataRoot == nullptr) {
    return kXmlPointer;
  }
  dataRoot->SetAttribute(rpXmlName(XmlName::XmlnsXsi), rpXmlName(XmlName::SchemaInstanceNamespace));
  if (!IsEmpty(namespace_)) {
    dataRoot->SetAttribute(*rpXmlQualifiedName(Name(XmlName::Xmlns), IsEmpty(prefix_) ? std::nullopt : prefix_),
                           *namespace_);
    // xsi:schemaLocation takes a pair of namespace and location: namespace "n" with location
    // "a.xsd" gives "n a.xsd". Without a namespace, the location goes alone into the other
    // attribute below.
    dataRoot->SetAttribute(rpXmlName(XmlName::XsiSchemaLocation), *namespace_ + u" " + location.value_or(u""));
  } else if (!IsEmpty(location)) {
    dataRoot->SetAttribute(rpXmlName(XmlName::XsiNoNamespaceSchemaLocation), *location);
  }
  return kXmlOk;
}

std::int32_t RPXMLSchema2001::Build(RPXML& templateDocument, XmlNode* root, bool, std::optional<std::u16string>*) {
  XmlNode* templateRoot = templateDocument.Document().DocumentElement();
  if (templateRoot == nullptr || root == nullptr) {
    return kXmlFail;
  }
  // Fetched before the walk, because AddParticle already consults it for nillable, and later
  // DescribedColumn does for the leaves.
  described_ = rpXmlRetrieveSource(instance_);
  ProcessElement(*templateRoot, *root);
  // The walk is finished by now, so every leaf is known and its declaration follows those of the
  // elements that contain others.
  for (const RPXMLSchemaInfo& leaf : leaves_) {
    const std::u16string type = LeafType(leaf);
    if (!leaf.attributes.empty()) {
      // A leaf with attributes becomes a named type instead of an element. For a leaf "price" with
      // the attribute "unit" that is the type "price_type", which extends the leaf's own type by
      // one xs:string attribute; AddParticle refers to it under the same "_type" name, so both
      // places must agree.
      XmlNode* complexType = AppendElement(*root, XmlName::XsComplexType);
      complexType->SetAttribute(rpXmlName(XmlName::Name), leaf.name + u"_type");
      XmlNode* extension = AppendElement(*AppendElement(*complexType, XmlName::XsSimpleContent), XmlName::XsExtension);
      extension->SetAttribute(rpXmlName(XmlName::Base), type);
      for (const std::u16string& attribute : leaf.attributes) {
        XmlNode* declaration = AppendElement(*extension, XmlName::XsAttribute);
        declaration->SetAttribute(rpXmlName(XmlName::Name), attribute);
        declaration->SetAttribute(rpXmlName(XmlName::Type), rpXmlName(XmlName::XsString));
      }
      continue;
    }
    // A leaf without attributes becomes a global element, the target of the ref that AddParticle
    // writes.
    XmlNode* element = AppendElement(*root, XmlName::XsElement);
    element->SetAttribute(rpXmlName(XmlName::Name), leaf.name);
    element->SetAttribute(rpXmlName(XmlName::Type), type);
    const RPXmlSourceColumn* column = DescribedColumn(leaf);
    if (column == nullptr || column->nullCode == 20) {
      element->SetAttribute(rpXmlName(XmlName::Nillable), rpXmlName(XmlName::True));
    }
  }
  // Only nested reports set this; the declarations already written stay in the document.
  return failure_;
}

// The object behind the leaf is tried first, the template text only if the object leads to no
// described column. Without a description, both lookups get null.
const RPXmlSourceColumn* RPXMLSchema2001::DescribedColumn(const RPXMLSchemaInfo& leaf) const {
  const std::vector<RPXmlSourceColumn>* description = described_ ? &*described_ : nullptr;
  if (const RPXmlSourceColumn* column = rpColumnListEntry(description, leaf.object)) return column;
  return rpXmlMatchTemplateName(description, leaf.text);
}

// Tries the sources in a fixed order: the described database column, the object the leaf names, a
// table column with the leaf's text as its name, and the text compiled as an expression. A source
// that yields Empty passes on to the next, and xs:string is the last resort.
std::u16string RPXMLSchema2001::LeafType(const RPXMLSchemaInfo& leaf) const {
  if (const RPXmlSourceColumn* column = DescribedColumn(leaf)) {
    if (XmlName type = TypeOfDatabaseCode(column->type); type != XmlName::Empty) return Name(type);
  }
  const RPTableRecord* table = instance_->table.get();
  // Without a table there are 0 slots, which rules out every column number and skips the loop
  // below.
  const int slots = table != nullptr ? static_cast<int>(table->columns.size()) : 0;
  if (leaf.object != nullptr) {
    XmlName type = XmlName::Empty;
    if (leaf.object->kind == ObjectKind::Compute && leaf.object->part != nullptr) {
      const AttrRef& expression = leaf.object->KindPart<RPComputePart>().expression;
      if (expression != nullptr) type = TypeOfOpcode(expression->opcode);
    } else if (const int number = ColumnNumberOf(*leaf.object); number > 0 && number < slots) {
      type = TypeOfColumnType(static_cast<int>(table->columns[number].type));
    }
    if (type != XmlName::Empty) return Name(type);
  }
  for (int c = 1; c < slots; ++c) {
    if (table->columns[c].name == leaf.text) {
      if (XmlName type = TypeOfColumnType(static_cast<int>(table->columns[c].type)); type != XmlName::Empty) {
        return Name(type);
      }
      // The first column of that name settles this step; if its type has no counterpart, the
      // compiled text decides.
      break;
    }
  }
  if (AttrRef compiled = rpXmlCompileQuietly(*instance_, leaf.text)) {
    // Tested before the opcode table, so that a date column gives xs:date whatever holder its
    // compiled value has.
    if (compiled->expression != nullptr && compiled->expression->opcode == op::kColumnDate) {
      return Name(XmlName::XsDate);
    }
    if (XmlName type = TypeOfOpcode(compiled->opcode); type != XmlName::Empty) return Name(type);
  }
  return Name(XmlName::XsString);
}

// True only for the root element of the template in a run with head groups, where each child of
// the root may occur any number of times.
bool RPXMLSchema2001::RepeatsTopLevel(const XmlNode& element) const {
  return !instance_->groups.empty() && args_->headGroups != 0 && element.Parent() != nullptr &&
         element.Parent()->Type() == XmlNodeType::Document;
}

void RPXMLSchema2001::DescribeNestedReport(RPObjectRecord& report, const std::u16string& elementName, XmlNode& parent) {
  // Declared before the renderer and therefore destroyed after it, so the child instance from
  // AttachOrCreate stays held during the whole nested run.
  RPNestedReport holder(true);
  RPInstance* child = holder.AttachOrCreate(*instance_, report, 0);
  if (child == nullptr) return;
  auto childArgs = std::make_unique<RPXMLGenArgs>(*child);
  childArgs->metadataType = static_cast<std::int32_t>(XMLMetadataType::Schema);
  // These three settings make the run a nested one: CreateDocument renames the template root to
  // the element's name and makes no document, and CreateSchemaRoot returns this parent.
  childArgs->outerArgs = args_;
  childArgs->schemaParent = &parent;
  childArgs->nestedElementName = elementName;
  RPXSDRenderer renderer(std::move(childArgs));
  // Only the first failure is kept, and the walk goes on with the remaining elements.
  if (const std::int32_t status = RPXMLRenderJob(renderer, *child).Run(); status < 0 && failure_ == kXmlOk) {
    failure_ = status;
  }
}

void RPXMLSchema2001::ProcessElement(const XmlNode& element, XmlNode& parent) {
  // A childless element needs no global declaration when it has plain attributes, because
  // AddParticle has then described it in place.
  if (element.Children().empty()) {
    return;
  }
  const ChildScan scan = Scan(element);
  if (scan.elements == 0) {
    // Tested before the leaf case, since a report's element also holds nothing but text.
    if (RPObjectRecord* report = NamedNestedReport(element)) {
      DescribeNestedReport(*report, element.Name(), parent);
      return;
    }
    AddLeafItem(element);
    return;
  }
  XmlNode* declaration = AppendElement(parent, XmlName::XsElement);
  declaration->SetAttribute(rpXmlName(XmlName::Name), element.Name());
  XmlNode* complexType = AppendElement(*declaration, XmlName::XsComplexType);
  if (scan.hasText) complexType->SetAttribute(rpXmlName(XmlName::Mixed), rpXmlName(XmlName::True));
  XmlNode* sequence = AppendElement(*complexType, XmlName::XsSequence);
  XmlNode* repeated = nullptr;
  int position = 0;
  for (const auto& child : element.Children()) {
    if (child->Type() != XmlNodeType::Element) continue;
    ++position;
    // With the children a, marked b, and c, the position of b is 2 of 3: a is added directly, then
    // b opens an inner sequence that may repeat from 0 times up, and c joins it. If the marked
    // child is the last one, no inner sequence is needed and the child itself repeats.
    const int b = scan.bandPosition;
    if (b > 0 && b <= position) {
      if (b == scan.elements) {
        AddParticle(*child, *sequence, true);
      } else {
        if (position == b) {
          repeated = AppendElement(*sequence, XmlName::XsSequence);
          repeated->SetAttribute(rpXmlName(XmlName::MinOccurs), u"0");
          repeated->SetAttribute(rpXmlName(XmlName::MaxOccurs), rpXmlName(XmlName::Unbounded));
        }
        AddParticle(*child, *repeated, false);
      }
    } else {
      AddParticle(*child, *sequence, RepeatsTopLevel(element));
    }
    // Passes on the same parent rather than the new declaration, so all declarations end up side
    // by side under the schema root, where a ref can reach them.
    ProcessElement(*child, parent);
  }
  // Comes last because XML Schema wants the attributes of a complex type after its content model.
  WriteAttributes(element, *complexType);
}

void RPXMLSchema2001::AddParticle(const XmlNode& child, XmlNode& sequence, bool repeated) {
  XmlNode* particle = AppendElement(sequence, XmlName::XsElement);
  const std::u16string& name = child.Name();
  const bool hasElements = rpXmlFirstChildOfType(child, XmlNodeType::Element) != nullptr;
  // Three forms: a childless element with plain attributes gets its type in place, a text-only one
  // with plain attributes names the "_type" that Build writes, and the rest refer to a global
  // element.
  if (child.Children().empty() && rpXmlCountPlainAttributes(child) > 0) {
    particle->SetAttribute(rpXmlName(XmlName::Name), name);
    WriteAttributes(child, *AppendElement(*particle, XmlName::XsComplexType));
  } else if (!hasElements && rpXmlCountPlainAttributes(child) > 0) {
    particle->SetAttribute(rpXmlName(XmlName::Name), name);
    particle->SetAttribute(rpXmlName(XmlName::Type), name + u"_type");
    if (const XmlNode* text = rpXmlFirstChildOfType(child, XmlNodeType::Text)) {
      const std::vector<RPXmlSourceColumn>* description = described_ ? &*described_ : nullptr;
      const RPXmlSourceColumn* column = rpColumnListEntry(description, ObjectNamed(text->Value()));
      if (column == nullptr || column->nullCode == 20) {
        particle->SetAttribute(rpXmlName(XmlName::Nillable), rpXmlName(XmlName::True));
      }
    }
  } else {
    particle->SetAttribute(rpXmlName(XmlName::Ref), name);
  }
  if (repeated) {
    particle->SetAttribute(rpXmlName(XmlName::MinOccurs), u"0");
    particle->SetAttribute(rpXmlName(XmlName::MaxOccurs), rpXmlName(XmlName::Unbounded));
  }
}

void RPXMLSchema2001::WriteAttributes(const XmlNode& element, XmlNode& complexType) {
  for (const auto& attribute : element.Attributes()) {
    // Band markers steer the export and are not part of the declared output.
    if (!IsPlainAttribute(attribute)) continue;
    XmlNode* declaration = AppendElement(complexType, XmlName::XsAttribute);
    declaration->SetAttribute(rpXmlName(XmlName::Name), attribute.Name());
    declaration->SetAttribute(rpXmlName(XmlName::Type), rpXmlName(XmlName::XsString));
  }
}

std::int32_t rpXmlWriteMetadata(RPXMLGenArgs& args, RPXML& templateDocument, bool separate) {
  const auto type = static_cast<XMLMetadataType>(args.metadataType);
  std::unique_ptr<RPXMLSchema> writer;
  if (type == XMLMetadataType::Schema) {
    auto schema = std::make_unique<RPXMLSchema2001>(*args.instance, args);
    // Set while the concrete type is still at hand, and before CreateSchemaRoot needs it.
    schema->SetTargetNamespace(args.namespacePrefix, args.namespaceUri);
    writer = std::move(schema);
  } else if (type == XMLMetadataType::DTD) {
    writer = std::make_unique<RPXMLDTD>(*args.instance, args);
  } else {
    return kXmlOk;
  }
  XmlNode* root = nullptr;
  std::int32_t status = kXmlOk;
  // A DTD is built as text, so its root stays null and the document is not touched here.
  if (type == XMLMetadataType::Schema) {
    status = writer->CreateSchemaRoot(separate, &root);
  }
  std::optional<std::u16string> text;
  if (status >= 0) {
    status = writer->Build(templateDocument, root, separate, &text);
  }
  if (type == XMLMetadataType::DTD) {
    // Replaces the text of an earlier run even after a failure, so old declarations are not taken
    // for new ones.
    args.dtdText = std::move(text);
  }
  // Ownership passes to the arguments, where the writer outlives this call, also when building
  // failed.
  args.schemaWriter = std::move(writer);
  return status < 0 ? status : kXmlOk;
}

}  // namespace rp
