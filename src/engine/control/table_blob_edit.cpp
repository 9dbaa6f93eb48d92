#include "engine/control/table_blob_edit.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/control/control_sites.h"
#include "engine/core/flag_word.h"
#include "engine/core/instance.h"
#include "engine/core/instance_lookup.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "engine/core/scoped_cursor.h"
#include "engine/data/blob_statements.h"
#include "engine/data/data_buffer.h"
#include "engine/data/item_value.h"
#include "engine/data/table.h"
#include "engine/data/table_record.h"
#include "engine/gobs/blob_items.h"
#include "engine/gobs/object_record.h"
#include "engine/gobs/table_blob_gob.h"
#include "engine/layout/rows_on_screen.h"
#include "engine/paint/objects/object_visit.h"
#include "platform/embed/container.h"
#include "platform/embed/external_edit.h"
#include "platform/window/message_queue.h"
#include "platform/window/window_system.h"
#include "runtime/files/text_encoding.h"
#include "runtime/settings/settings.h"

namespace rp {

namespace {

using platform::embed::RPContainer;
using platform::embed::RPExternalEdit;

constexpr std::u16string_view kEditorsSection = u"Embedded Editors";
constexpr unsigned kWatchMilliseconds = 200;

// An edit under way: the item it came from, which the document goes back into.
struct RPBlobEdit {
  platform::Hwnd window;
  std::shared_ptr<RPBlobValue> item;
  int column = 0;
  std::unique_ptr<RPExternalEdit> edit;
};

std::map<std::uintptr_t, RPBlobEdit>& Edits() {
  static std::map<std::uintptr_t, RPBlobEdit> edits;
  return edits;
}

// The file name's extension that an editor may go by.
std::string_view ExtensionOf(std::u16string_view className, std::span<const std::uint8_t> bytes) {
  if (className == platform::embed::kTableClass) return ".txt";
  if (className != platform::embed::kPictureClass) return "";
  const auto starts = [&](std::string_view magic) {
    return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin(),
                                                      [](char a, auto b) { return static_cast<std::uint8_t>(a) == b; });
  };
  if (starts("\x89PNG")) return ".png";
  if (starts("\xFF\xD8\xFF")) return ".jpg";
  if (starts("GIF8")) return ".gif";
  if (starts("BM")) return ".bmp";
  return "";
}

// The notification of a container whose document changed.
constexpr std::uint32_t kDocumentChanged = 10;

// Gives the edited document to the item's container, which reports the change through its site: the control then
// takes the document into the row that holds the item by then.
void TakeBack(RPBlobEdit& edit) {
  // The item went meanwhile: the editor's change belongs to no row.
  if (edit.item == nullptr) return;
  RPInstance* instance = rpWindowInstance(edit.window);
  if (instance == nullptr || !IsLiveInstance(instance) || instance->table == nullptr ||
      instance->table->primary == nullptr) {
    return;
  }
  const RPColumnDef* column = rpBlobColumn(instance, edit.column);
  if (column == nullptr || column->columnObject == nullptr) return;
  const std::shared_ptr<RPContainer> container =
      rpTableBlobContainer(*instance, *column->columnObject, edit.item->rowIndex, edit.item);
  if (container == nullptr || container->ControlSite() == nullptr) return;
  container->Load(edit.edit->Document());
  platform::embed::NotifyData data;
  container->Notify(kDocumentChanged, data);
}

void Watch(platform::Hwnd window, std::uintptr_t id, std::uint32_t /*time*/) {
  const auto found = Edits().find(id);
  if (found == Edits().end()) {
    platform::KillTimer(window, id);
    return;
  }
  const RPExternalEdit::State state = found->second.edit->Poll();
  if (state == RPExternalEdit::State::Running) return;
  platform::KillTimer(window, id);
  RPBlobEdit edit = std::move(found->second);
  Edits().erase(found);
  if (state == RPExternalEdit::State::Changed) TakeBack(edit);
}

// The attribute's text for the row; a quoted text loses its quotes. Empty without the attribute.
std::u16string RowText(RPInstance& instance, const AttrRef& attribute, std::int32_t row) {
  if (!attribute) return {};
  ScopedValue<std::int32_t> current(instance.evaluationRow);
  instance.evaluationRow = row;
  std::u16string text = rpText(instance, attribute);
  if (text.size() >= 2 && text.front() == u'\'' && text.back() == u'\'') text = text.substr(1, text.size() - 2);
  return text;
}

// Takes the user's pending edit into its cell and brings the control up to date before a document opens. False
// when the edit is refused: nothing opens then.
bool AcceptPendingEdit(RPInstance& instance) {
  if (instance.presentation != nullptr) {
    if (RPTable* table = instance.presentation->Table();
        table != nullptr && table->AcceptText(std::nullopt, 0) == RPAccept::Refused) {
      return false;
    }
  }
  if (instance.window) platform::UpdateWindow(instance.window);
  return true;
}

// A new document for an empty cell: the template's file when the object names one, else a new document of the
// class, of the object's size. Null when neither gives one, or the pending edit is refused.
std::shared_ptr<RPBlobValue> NewDocument(RPInstance& instance, RPObjectRecord& record, std::int32_t row,
                                         const std::u16string& className) {
  if (!AcceptPendingEdit(instance)) return nullptr;
  const RPCursor wait;
  const auto& part = record.KindPart<RPTableBlobPart>();
  std::vector<std::uint8_t> bytes;
  const std::u16string templatePath = RowText(instance, part.templateFile, row);
  if (!templatePath.empty()) {
    std::ifstream in(runtime::Utf16ToUtf8(templatePath), std::ios::binary);
    if (!in) return nullptr;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } else if (!className.empty()) {
    platform::Rect rect;
    if (!rpGetItemRect(instance, rect, row, &record, 0)) return nullptr;
    platform::embed::RPContainer container(u"", className);
    if (container.CreateNew({std::max(rect.Width(), 1), std::max(rect.Height(), 1)})) bytes = container.Save();
  }
  if (bytes.empty()) return nullptr;
  auto item = std::make_shared<RPBlobValue>();
  item->SetDocument(std::move(bytes), BlobKeeping::File);
  return item;
}

}  // namespace

std::shared_ptr<RPContainer> rpTableBlobContainer(RPInstance& instance, RPObjectRecord& record, std::int32_t row,
                                                  const std::shared_ptr<RPBlobValue>& item) {
  if (item == nullptr || record.kind != ObjectKind::TableBlob || !record.part) return nullptr;
  if (item->container != nullptr) return item->container;
  const auto& part = record.KindPart<RPTableBlobPart>();
  std::u16string client;
  if (part.clientName) {
    const ScopedValue<std::int32_t> current(instance.evaluationRow, row);
    client = rpText(instance, part.clientName);
  }
  // A document whose file can no longer be read is not drawn.
  const std::optional<std::vector<std::uint8_t>> bytes = item->Document();
  if (!bytes) return nullptr;
  auto container = std::make_shared<RPContainer>(client.empty() ? u"No Name" : client);
  // A table blob shows its document's contents, embedded or linked, brought up to date by itself.
  container->SetDisplayType(1);
  container->SetContentsAllowed(2);
  container->SetLinkUpdate(0);
  platform::embed::IROIControlSite* site = rpMakeTableBlobSite(instance, part.column, item);
  container->SetSite(site);
  // The site lives as long as the container that holds the callback.
  container->SetNotify([site](std::uint32_t code, platform::embed::NotifyData& data) {
    rpTableBlobNotify(site, code, data);
    return 0;
  });
  container->Load(*bytes);
  item->container = std::move(container);
  return item->container;
}

bool RPRecordpane::TableBlobWrite(const RPObjectRecord& object, RPBlobValue& item, std::vector<std::uint8_t> bytes) {
  if (object.kind != ObjectKind::TableBlob || !object.part) return false;
  item.container.reset();
  // A document that no file takes stays in memory, where every reader finds it as well.
  item.SetDocument(std::move(bytes), BlobKeeping::File);
  return true;
}

void RPRecordpane::TableBlobResetHeldData(RPBlobValue& item) {
  item.container.reset();
  for (auto& [id, edit] : Edits()) {
    if (edit.item.get() == &item) edit.item.reset();
  }
}

void RPRecordpane::TableBlobReset(bool withFilter) {
  RPInstance& instance = Instance();
  if (instance.table == nullptr) return;
  for (const BufferId id : {BufferId::Primary, BufferId::Deleted, BufferId::Filter}) {
    if (id == BufferId::Filter && !withFilter) continue;
    if (RPDataBuffer* buffer = rpBufferByNumber(*instance.table, static_cast<int>(id))) buffer->RowsReordered();
  }
}

bool rpTableBlobOpen(RPInstance& instance, RPObjectRecord& record, std::int32_t row) {
  // A nested report's documents are not opened from its rows.
  if (instance.state2.Has(State2::NestedChildInstance)) return false;
  if (record.kind != ObjectKind::TableBlob || !record.part || !instance.window || instance.table == nullptr ||
      instance.table->primary == nullptr) {
    return false;
  }
  if (!AcceptPendingEdit(instance)) return false;
  const auto& part = record.KindPart<RPTableBlobPart>();
  // Rows shared from another control open there, with its object of the column (a master without a window of its
  // own leaves them to open here).
  if (RPInstance* master = instance.table->shareMaster; master != nullptr && IsLiveInstance(master) && master->window) {
    const RPColumnDef* column = rpBlobColumn(master, part.column);
    if (column == nullptr || column->columnObject == nullptr) return false;
    return rpTableBlobOpen(*master, *column->columnObject, row);
  }
  RPDataBuffer& primary = *instance.table->primary;
  RPItemValue value;
  if (row < 0 || row >= primary.RowCount() || primary.GetItem(row, part.column, value) != ItemAccess::Done) {
    return false;
  }
  const auto* held = std::get_if<std::shared_ptr<RPBlobValue>>(&value);
  std::shared_ptr<RPBlobValue> item = held != nullptr ? *held : nullptr;
  std::u16string className = RowText(instance, part.oleClass, row);
  if (item == nullptr || !item->HasDocument()) {
    // An empty cell gets a new document, which the row keeps as it was read: only the editor's changes modify it.
    item = NewDocument(instance, record, row, className);
    if (item == nullptr || primary.PutItem(row, part.column, item) != ItemAccess::Done) return false;
  }
  // A document whose file can no longer be read is not opened: the editor would get nothing.
  const std::optional<std::vector<std::uint8_t>> document = item->Document();
  if (!document) return false;
  if (className.empty()) className = platform::embed::ClassOfDocument(*document);
  // A document of no known class is never opened.
  if (className.empty()) return false;
  const std::u16string command = runtime::shReadProfileString(kEditorsSection, className, u"");
  std::unique_ptr<RPExternalEdit> edit = RPExternalEdit::Start(command, *document, ExtensionOf(className, *document));
  if (edit == nullptr) return false;
  static std::uintptr_t serials = 0;
  const std::uintptr_t id = 0x7E000000u + (++serials & 0xFFFFFF);
  Edits().insert_or_assign(id, RPBlobEdit{instance.window, item, part.column, std::move(edit)});
  if (platform::SetTimer(instance.window, id, kWatchMilliseconds, &Watch) == 0) {
    Edits().erase(id);
    return false;
  }
  return true;
}

}  // namespace rp
