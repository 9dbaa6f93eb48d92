// The template lists and templates that a host makes through the exported factories and edits through their
// interface tables (recordpane/templates.h). They hold the same settings as an instance's lists; the templates
// form a chain through raw next and previous links that the host sets, as the interface allows.
//
// Every template that a host may pass back is entered in a table of live objects: a pointer from the
// host, or a link that outlived its target, is followed only while it stands for a live object of the expected
// kind. A walk along the links takes at most as many steps as there are live templates, so a chain that the host
// linked into a ring still ends. No exception leaves an operation.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "engine/api/export_support.h"
#include "engine/core/template_lists.h"
#include "recordpane/templates.h"

namespace rp {
namespace {

// ---- Live objects ----

enum class LiveKind : std::uint8_t { XMLTemplate, XMLImportView, XHTMLTemplate };

class LiveObjects {
 public:
  void Add(const void* face, LiveKind kind, void* object) {
    std::lock_guard lock(mutex_);
    faces_[face] = {kind, object};
  }
  void Remove(const void* face) {
    std::lock_guard lock(mutex_);
    faces_.erase(face);
  }
  // The object behind `face` when it is a live one of `kind`, else null.
  void* Find(const void* face, LiveKind kind) const {
    std::lock_guard lock(mutex_);
    const auto found = faces_.find(face);
    return found != faces_.end() && found->second.first == kind ? found->second.second : nullptr;
  }
  std::size_t Count() const {
    std::lock_guard lock(mutex_);
    return faces_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::unordered_map<const void*, std::pair<LiveKind, void*>> faces_;
};

// Never destroyed: a host may release its lists while the process ends.
LiveObjects& Live() {
  static auto* live = new LiveObjects;
  return *live;
}

// An interface as the engine hands it out: the host's table pointer, then the object it belongs to.
template <class Interface, class Object>
struct Face : Interface {
  Object* object = nullptr;
};

template <class Object, class Interface>
Object& Self(Interface* self) {
  return *static_cast<Face<Interface, Object>*>(self)->object;
}

const RPChar* HostTextOf(const RPStringRef& text) {
  return text ? reinterpret_cast<const RPChar*>(text->c_str()) : nullptr;
}

RPStringRef TextFromHost(const RPChar* text) {
  return text != nullptr ? RPStringRef(std::u16string(HostText(text))) : std::nullopt;
}

// Runs an operation that answers only a status.
template <class Work>
std::int32_t Status(Work&& work) {
  try {
    return work();
  } catch (...) {
    return RP_E_FAIL;
  }
}

// ---- Templates ----

// A template of one kind: its texts and its links. `Interface` is the face that the host edits it through.
template <class Texts, class Interface, LiveKind Kind>
class TemplateNode {
 public:
  using Table = std::remove_cv_t<std::remove_pointer_t<decltype(Interface::table)>>;

  explicit TemplateNode(const Table& table) {
    face_.table = &table;
    face_.object = this;
    Live().Add(&face_, Kind, this);
  }
  TemplateNode(const TemplateNode&) = delete;
  TemplateNode& operator=(const TemplateNode&) = delete;
  // Unlinks the template from the neighbours that still link to it.
  virtual ~TemplateNode() {
    Live().Remove(&face_);
    TemplateNode* before = Previous();
    TemplateNode* after = Next();
    if (before != nullptr && before->next_ == Handle()) {
      before->next_ = after != nullptr ? after->Handle() : nullptr;
    }
    if (after != nullptr && after->previous_ == Handle()) {
      after->previous_ = before != nullptr ? before->Handle() : nullptr;
    }
  }

  Interface* Handle() { return &face_; }
  // The live template behind a face from the host; null for null and for anything else.
  static TemplateNode* FromHost(const void* face) {
    return face != nullptr ? static_cast<TemplateNode*>(Live().Find(face, Kind)) : nullptr;
  }

  // The neighbours while they live.
  TemplateNode* Next() const { return FromHost(next_); }
  TemplateNode* Previous() const { return FromHost(previous_); }

  // Deletes this template and every live one behind it.
  static void DeleteChain(TemplateNode* first) {
    for (std::size_t steps = Live().Count(); first != nullptr && steps > 0; --steps) {
      Interface* next = first->next_;
      delete first;
      first = FromHost(next);
    }
  }

  Texts texts;

  // From this template on, the first whose name equals `name`.
  TemplateNode* FindByName(std::u16string_view name) {
    TemplateNode* node = this;
    for (std::size_t steps = Live().Count(); node != nullptr && steps > 0; --steps, node = node->Next()) {
      if (node->texts.name && *node->texts.name == name) {
        return node;
      }
    }
    return nullptr;
  }

  static std::int32_t DoFindByName(Interface* self, const RPChar* name, Interface** found) {
    if (found == nullptr) {
      return RP_E_POINTER;
    }
    TemplateNode* node = name != nullptr ? Self<TemplateNode>(self).FindByName(HostText(name)) : nullptr;
    *found = node != nullptr ? node->Handle() : nullptr;
    return RP_S_OK;
  }
  static std::int32_t DoGetNext(Interface* self, Interface** next) {
    if (next == nullptr) {
      return RP_E_POINTER;
    }
    TemplateNode* node = Self<TemplateNode>(self).Next();
    *next = node != nullptr ? node->Handle() : nullptr;
    return RP_S_OK;
  }
  static std::int32_t DoGetPrevious(Interface* self, Interface** previous) {
    if (previous == nullptr) {
      return RP_E_POINTER;
    }
    TemplateNode* node = Self<TemplateNode>(self).Previous();
    *previous = node != nullptr ? node->Handle() : nullptr;
    return RP_S_OK;
  }
  static std::int32_t DoInsertAfter(Interface* self, Interface* other) {
    TemplateNode& node = Self<TemplateNode>(self);
    TemplateNode* added = FromHost(other);
    if (added == nullptr || added == &node) {
      return RP_E_INVALIDARG;
    }
    TemplateNode* after = node.Next();
    added->next_ = after != nullptr ? after->Handle() : nullptr;
    added->previous_ = node.Handle();
    if (after != nullptr) {
      after->previous_ = added->Handle();
    }
    node.next_ = added->Handle();
    return RP_S_OK;
  }
  static std::int32_t DoInsertBefore(Interface* self, Interface* other) {
    TemplateNode& node = Self<TemplateNode>(self);
    if (other == nullptr) {
      return RP_S_OK;
    }
    TemplateNode* added = FromHost(other);
    if (added == nullptr || added == &node) {
      return RP_E_INVALIDARG;
    }
    TemplateNode* before = node.Previous();
    added->previous_ = before != nullptr ? before->Handle() : nullptr;
    added->next_ = node.Handle();
    if (before != nullptr) {
      before->next_ = added->Handle();
    }
    node.previous_ = added->Handle();
    return RP_S_OK;
  }
  static std::int32_t DoDelete(Interface* self) {
    delete &Self<TemplateNode>(self);
    return RP_S_OK;
  }
  static std::int32_t DoSetNext(Interface* self, Interface* next) {
    if (next != nullptr && FromHost(next) == nullptr) {
      return RP_E_INVALIDARG;
    }
    Self<TemplateNode>(self).next_ = next;
    return RP_S_OK;
  }
  static std::int32_t DoSetPrevious(Interface* self, Interface* previous) {
    if (previous != nullptr && FromHost(previous) == nullptr) {
      return RP_E_INVALIDARG;
    }
    Self<TemplateNode>(self).previous_ = previous;
    return RP_S_OK;
  }
  template <RPStringRef Texts::*Text>
  static const RPChar* DoGet(Interface* self) {
    return HostTextOf(Self<TemplateNode>(self).texts.*Text);
  }
  template <RPStringRef Texts::*Text>
  static std::int32_t DoSet(Interface* self, const RPChar* text) {
    return Status([&] {
      Self<TemplateNode>(self).texts.*Text = TextFromHost(text);
      return RP_S_OK;
    });
  }

 private:
  Face<Interface, TemplateNode> face_;
  // The neighbours' faces, as set; each is followed only while it stands for a live template.
  Interface* next_ = nullptr;
  Interface* previous_ = nullptr;
};

using XMLTemplateNode = TemplateNode<RPXMLExportTemplate, IRP_ExportDataXMLTemplate, LiveKind::XMLTemplate>;
using XHTMLTemplateNode = TemplateNode<RPXHTMLExportTemplate, IRP_ExportDataXHTMLTemplate, LiveKind::XHTMLTemplate>;

class CRP_ExportDataXHTMLTemplate final : public XHTMLTemplateNode {
 public:
  CRP_ExportDataXHTMLTemplate() : XHTMLTemplateNode(kTable) {}

  static const IRP_ExportDataXHTMLTemplateTable kTable;
};

const IRP_ExportDataXHTMLTemplateTable CRP_ExportDataXHTMLTemplate::kTable = {
    &DoFindByName,
    &DoGetNext,
    &DoGetPrevious,
    &DoInsertAfter,
    &DoInsertBefore,
    &DoDelete,
    &DoGet<&RPXHTMLExportTemplate::name>,
    &DoSet<&RPXHTMLExportTemplate::name>,
    &DoGet<&RPXHTMLExportTemplate::comment>,
    &DoSet<&RPXHTMLExportTemplate::comment>,
    &DoGet<&RPXHTMLExportTemplate::xhtml>,
    &DoSet<&RPXHTMLExportTemplate::xhtml>,
    &DoSetNext,
    &DoSetPrevious,
};

// An XML export template, which an import list sees through a read-only view of its own.
class CRP_ExportDataXMLTemplate final : public XMLTemplateNode {
 public:
  CRP_ExportDataXMLTemplate() : XMLTemplateNode(kExportTable) {
    view_.table = &kImportTable;
    view_.object = this;
    Live().Add(&view_, LiveKind::XMLImportView, this);
  }
  ~CRP_ExportDataXMLTemplate() override { Live().Remove(&view_); }

  IRP_ImportDataXMLTemplate* ImportView() { return &view_; }

  static IRP_ImportDataXMLTemplate* ViewOf(XMLTemplateNode* node) {
    return node != nullptr ? static_cast<CRP_ExportDataXMLTemplate*>(node)->ImportView() : nullptr;
  }

  static const IRP_ExportDataXMLTemplateTable kExportTable;
  static const IRP_ImportDataXMLTemplateTable kImportTable;

 private:
  static CRP_ExportDataXMLTemplate& Viewed(IRP_ImportDataXMLTemplate* view) {
    return Self<CRP_ExportDataXMLTemplate>(view);
  }
  static std::int32_t ViewFindByName(IRP_ImportDataXMLTemplate* view, const RPChar* name,
                                     IRP_ImportDataXMLTemplate** found) {
    if (found == nullptr) {
      return RP_E_POINTER;
    }
    *found = name != nullptr ? ViewOf(Viewed(view).FindByName(HostText(name))) : nullptr;
    return RP_S_OK;
  }
  static std::int32_t ViewGetNext(IRP_ImportDataXMLTemplate* view, IRP_ImportDataXMLTemplate** next) {
    if (next == nullptr) {
      return RP_E_POINTER;
    }
    *next = ViewOf(Viewed(view).Next());
    return RP_S_OK;
  }
  static std::int32_t ViewGetPrevious(IRP_ImportDataXMLTemplate* view, IRP_ImportDataXMLTemplate** previous) {
    if (previous == nullptr) {
      return RP_E_POINTER;
    }
    *previous = ViewOf(Viewed(view).Previous());
    return RP_S_OK;
  }
  template <RPStringRef RPXMLExportTemplate::*Text>
  static const RPChar* ViewGet(IRP_ImportDataXMLTemplate* view) {
    return HostTextOf(Viewed(view).texts.*Text);
  }
  static IRP_ImportDataXMLTemplate* GetImportTemplate(IRP_ExportDataXMLTemplate* self) {
    return static_cast<CRP_ExportDataXMLTemplate&>(Self<XMLTemplateNode>(self)).ImportView();
  }

  Face<IRP_ImportDataXMLTemplate, CRP_ExportDataXMLTemplate> view_;
};

const IRP_ImportDataXMLTemplateTable CRP_ExportDataXMLTemplate::kImportTable = {
    &ViewFindByName,
    &ViewGetNext,
    &ViewGetPrevious,
    &ViewGet<&RPXMLExportTemplate::name>,
    &ViewGet<&RPXMLExportTemplate::comment>,
    &ViewGet<&RPXMLExportTemplate::xml>,
    &ViewGet<&RPXMLExportTemplate::encoding>,
    &ViewGet<&RPXMLExportTemplate::publicId>,
    &ViewGet<&RPXMLExportTemplate::systemId>,
    &ViewGet<&RPXMLExportTemplate::internalSubset>,
    &ViewGet<&RPXMLExportTemplate::options>,
};

const IRP_ExportDataXMLTemplateTable CRP_ExportDataXMLTemplate::kExportTable = {
    &DoFindByName,
    &DoGetNext,
    &DoGetPrevious,
    &DoInsertAfter,
    &DoInsertBefore,
    &DoDelete,
    &DoGet<&RPXMLExportTemplate::name>,
    &DoSet<&RPXMLExportTemplate::name>,
    &DoGet<&RPXMLExportTemplate::comment>,
    &DoSet<&RPXMLExportTemplate::comment>,
    &DoGet<&RPXMLExportTemplate::xml>,
    &DoSet<&RPXMLExportTemplate::xml>,
    &DoGet<&RPXMLExportTemplate::encoding>,
    &DoSet<&RPXMLExportTemplate::encoding>,
    &DoGet<&RPXMLExportTemplate::publicId>,
    &DoSet<&RPXMLExportTemplate::publicId>,
    &DoGet<&RPXMLExportTemplate::systemId>,
    &DoSet<&RPXMLExportTemplate::systemId>,
    &DoGet<&RPXMLExportTemplate::internalSubset>,
    &DoSet<&RPXMLExportTemplate::internalSubset>,
    &DoGet<&RPXMLExportTemplate::options>,
    &DoSet<&RPXMLExportTemplate::options>,
    &GetImportTemplate,
    &DoSetNext,
    &DoSetPrevious,
};

// ---- Lists ----

// A list of a chain. Its first template is kept as the face the host gave (of the kind that `templateKind_` names)
// and is followed only while that template lives. The lists of a chain are linked by the factory alone.
class CRP_DataTemplateList {
 public:
  CRP_DataTemplateList(std::int32_t id, std::optional<LiveKind> templateKind) : id_(id), templateKind_(templateKind) {
    face_.table = &kTable;
    face_.object = this;
  }
  CRP_DataTemplateList(const CRP_DataTemplateList&) = delete;
  CRP_DataTemplateList& operator=(const CRP_DataTemplateList&) = delete;
  virtual ~CRP_DataTemplateList() {
    if (next_ != nullptr) {
      next_->previous_ = nullptr;
    }
    if (previous_ != nullptr) {
      previous_->next_ = nullptr;
    }
  }

  IRP_DataTemplateList* Handle() { return &face_; }

  // Links `next` in behind this list, as the chain factory does.
  void Append(CRP_DataTemplateList& next) {
    next_ = &next;
    next.previous_ = this;
  }

 protected:
  // The first template while it lives, else null.
  void* First() const {
    return templateKind_ && first_ != nullptr && Live().Find(first_, *templateKind_) != nullptr ? first_ : nullptr;
  }
  virtual void* Properties() { return nullptr; }

 private:
  static IRP_DataTemplateList* FindList(IRP_DataTemplateList* self, std::int32_t id) {
    for (CRP_DataTemplateList* list = &Self<CRP_DataTemplateList>(self); list != nullptr; list = list->next_) {
      if (list->id_ == id) {
        return list->Handle();
      }
    }
    return nullptr;
  }
  static void* GetFirstTemplate(IRP_DataTemplateList* self) { return Self<CRP_DataTemplateList>(self).First(); }
  static std::int32_t SetFirstTemplate(IRP_DataTemplateList* self, void* first) {
    CRP_DataTemplateList& list = Self<CRP_DataTemplateList>(self);
    if (first != nullptr && (!list.templateKind_ || Live().Find(first, *list.templateKind_) == nullptr)) {
      return RP_E_INVALIDARG;
    }
    list.first_ = first;
    return RP_S_OK;
  }
  static const RPChar* GetUseTemplateName(IRP_DataTemplateList* self) {
    return HostTextOf(Self<CRP_DataTemplateList>(self).useTemplate_.name);
  }
  static const RPChar* GetUseTemplateExpression(IRP_DataTemplateList* self) {
    return HostTextOf(Self<CRP_DataTemplateList>(self).useTemplate_.expression);
  }
  static std::int32_t SetUseTemplateName(IRP_DataTemplateList* self, const RPChar* name) {
    return Status([&] {
      Self<CRP_DataTemplateList>(self).useTemplate_.name = TextFromHost(name);
      return RP_S_OK;
    });
  }
  static std::int32_t SetUseTemplateExpression(IRP_DataTemplateList* self, const RPChar* expression) {
    return Status([&] {
      Self<CRP_DataTemplateList>(self).useTemplate_.expression = TextFromHost(expression);
      return RP_S_OK;
    });
  }
  static IRP_DataTemplateList* GetNextList(IRP_DataTemplateList* self) {
    CRP_DataTemplateList* next = Self<CRP_DataTemplateList>(self).next_;
    return next != nullptr ? next->Handle() : nullptr;
  }
  static IRP_DataTemplateList* GetPreviousList(IRP_DataTemplateList* self) {
    CRP_DataTemplateList* previous = Self<CRP_DataTemplateList>(self).previous_;
    return previous != nullptr ? previous->Handle() : nullptr;
  }
  static void* GetProperties(IRP_DataTemplateList* self) { return Self<CRP_DataTemplateList>(self).Properties(); }
  // Counts this list and every list behind it.
  static std::int32_t AddRef(IRP_DataTemplateList* self) {
    CRP_DataTemplateList& list = Self<CRP_DataTemplateList>(self);
    const std::int32_t count = ++list.count_;
    if (list.next_ != nullptr) {
      AddRef(list.next_->Handle());
    }
    return count;
  }
  // Releases the lists behind this one first; a list whose count reaches 0 is destroyed.
  static std::int32_t Release(IRP_DataTemplateList* self) {
    CRP_DataTemplateList& list = Self<CRP_DataTemplateList>(self);
    if (list.next_ != nullptr) {
      Release(list.next_->Handle());
    }
    const std::int32_t count = --list.count_;
    if (count == 0) {
      delete &list;
    }
    return count;
  }

  static const IRP_DataTemplateListTable kTable;

  Face<IRP_DataTemplateList, CRP_DataTemplateList> face_;
  std::int32_t id_;
  std::optional<LiveKind> templateKind_;  // none: the list holds no templates
  void* first_ = nullptr;
  RPTemplateEntry useTemplate_;
  CRP_DataTemplateList* next_ = nullptr;
  CRP_DataTemplateList* previous_ = nullptr;
  std::atomic<std::int32_t> count_{1};
};

const IRP_DataTemplateListTable CRP_DataTemplateList::kTable = {
    &FindList,
    &GetFirstTemplate,
    &SetFirstTemplate,
    &GetUseTemplateName,
    &GetUseTemplateExpression,
    &SetUseTemplateName,
    &SetUseTemplateExpression,
    &GetNextList,
    &GetPreviousList,
    &GetProperties,
    &AddRef,
    &Release,
};

// A list that owns its templates: destroying it deletes them, from the first on.
template <class Node>
class OwningList : public CRP_DataTemplateList {
 public:
  OwningList(std::int32_t id, LiveKind kind) : CRP_DataTemplateList(id, kind) {}
  ~OwningList() override { Node::DeleteChain(Node::FromHost(First())); }
};

// Reads and writes one number or text of a settings record through a property face.
template <class Interface, class Options>
struct OptionDoors {
  template <std::int32_t Options::*Number>
  static std::int32_t Get(Interface* self) {
    return Self<Options>(self).*Number;
  }
  template <std::int32_t Options::*Number>
  static std::int32_t Set(Interface* self, std::int32_t value) {
    Self<Options>(self).*Number = value;
    return RP_S_OK;
  }
  template <RPNumberedEntry Options::*Entry>
  static std::int32_t GetNumber(Interface* self) {
    return (Self<Options>(self).*Entry).number;
  }
  template <RPNumberedEntry Options::*Entry>
  static std::int32_t SetNumber(Interface* self, std::int32_t value) {
    (Self<Options>(self).*Entry).number = value;
    return RP_S_OK;
  }
  template <RPNumberedEntry Options::*Entry>
  static const RPChar* GetText(Interface* self) {
    return HostTextOf((Self<Options>(self).*Entry).text);
  }
  template <RPNumberedEntry Options::*Entry>
  static std::int32_t SetText(Interface* self, const RPChar* text) {
    return Status([&] {
      (Self<Options>(self).*Entry).text = TextFromHost(text);
      return RP_S_OK;
    });
  }
};

using XMLDoors = OptionDoors<IRP_ExportDataXMLTemplateListProp, RPXMLExportOptions>;
constexpr IRP_ExportDataXMLTemplateListPropTable kXMLOptionsTable = {
    &XMLDoors::GetNumber<&RPXMLExportOptions::headGroups>,
    &XMLDoors::GetText<&RPXMLExportOptions::headGroups>,
    &XMLDoors::SetNumber<&RPXMLExportOptions::headGroups>,
    &XMLDoors::SetText<&RPXMLExportOptions::headGroups>,
    &XMLDoors::GetNumber<&RPXMLExportOptions::includeWhitespace>,
    &XMLDoors::GetText<&RPXMLExportOptions::includeWhitespace>,
    &XMLDoors::SetNumber<&RPXMLExportOptions::includeWhitespace>,
    &XMLDoors::SetText<&RPXMLExportOptions::includeWhitespace>,
    &XMLDoors::Get<&RPXMLExportOptions::metadataType>,
    &XMLDoors::Set<&RPXMLExportOptions::metadataType>,
    &XMLDoors::Get<&RPXMLExportOptions::saveMetadata>,
    &XMLDoors::Set<&RPXMLExportOptions::saveMetadata>,
};

using PDFDoors = OptionDoors<IRP_ExportDataPDFProperties, RPPDFOptions>;
constexpr IRP_ExportDataPDFPropertiesTable kPDFOptionsTable = {
    &PDFDoors::Get<&RPPDFOptions::method>,
    &PDFDoors::Set<&RPPDFOptions::method>,
    &PDFDoors::GetNumber<&RPPDFOptions::customPostScript>,
    &PDFDoors::GetText<&RPPDFOptions::customPostScript>,
    &PDFDoors::SetNumber<&RPPDFOptions::customPostScript>,
    &PDFDoors::SetText<&RPPDFOptions::customPostScript>,
    &PDFDoors::GetNumber<&RPPDFOptions::xslfopPrint>,
    &PDFDoors::GetText<&RPPDFOptions::xslfopPrint>,
    &PDFDoors::SetNumber<&RPPDFOptions::xslfopPrint>,
    &PDFDoors::SetText<&RPPDFOptions::xslfopPrint>,
};

// A list with a settings record that the host reaches through the list's property face.
template <class Base, class Interface, class Options>
class ListWithOptions final : public Base {
 public:
  template <class Table, class... Args>
  explicit ListWithOptions(const Table& table, Args... args) : Base(args...) {
    face_.table = &table;
    face_.object = &options_;
  }

 private:
  void* Properties() override { return static_cast<Interface*>(&face_); }

  Options options_;
  Face<Interface, Options> face_;
};

using CRP_ExportDataXMLTemplateList =
    ListWithOptions<OwningList<CRP_ExportDataXMLTemplate>, IRP_ExportDataXMLTemplateListProp, RPXMLExportOptions>;
using CRP_ExportDataPDF = ListWithOptions<CRP_DataTemplateList, IRP_ExportDataPDFProperties, RPPDFOptions>;
using CRP_ExportDataXHTMLTemplateList = OwningList<CRP_ExportDataXHTMLTemplate>;
// The import list holds the import views of an export list's templates and owns none of them.
using CRP_ImportDataXMLTemplateList = CRP_DataTemplateList;

}  // namespace
}  // namespace rp

// ---- Factories ----

extern "C" {

RP_API IRP_ExportDataXMLTemplate* CreateXMLTemplate(void) {
  return rp::Guarded(static_cast<IRP_ExportDataXMLTemplate*>(nullptr),
                     [] { return (new rp::CRP_ExportDataXMLTemplate)->Handle(); });
}

RP_API IRP_ExportDataXHTMLTemplate* CreateXHTMLTemplate(void) {
  return rp::Guarded(static_cast<IRP_ExportDataXHTMLTemplate*>(nullptr),
                     [] { return (new rp::CRP_ExportDataXHTMLTemplate)->Handle(); });
}

RP_API IRP_DataTemplateList* CreateExportDataList(void) {
  using namespace rp;
  return Guarded(static_cast<IRP_DataTemplateList*>(nullptr), [] {
    auto xml =
        std::make_unique<CRP_ExportDataXMLTemplateList>(kXMLOptionsTable, RP_TEMPLATE_LIST_XML, LiveKind::XMLTemplate);
    auto pdf = std::make_unique<CRP_ExportDataPDF>(kPDFOptionsTable, RP_TEMPLATE_LIST_PDF, std::nullopt);
    auto xhtml = std::make_unique<CRP_ExportDataXHTMLTemplateList>(RP_TEMPLATE_LIST_XHTML, LiveKind::XHTMLTemplate);
    xml->Append(*pdf);
    pdf->Append(*xhtml);
    pdf.release();
    xhtml.release();
    return xml.release()->Handle();
  });
}

RP_API IRP_DataTemplateList* CreateImportDataList(void) {
  using namespace rp;
  return Guarded(static_cast<IRP_DataTemplateList*>(nullptr), [] {
    return (new CRP_ImportDataXMLTemplateList(RP_TEMPLATE_LIST_XML, LiveKind::XMLImportView))->Handle();
  });
}

}  // extern "C"
