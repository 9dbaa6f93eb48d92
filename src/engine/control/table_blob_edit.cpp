#include "engine/control/table_blob_edit.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/flag_word.h"
#include "engine/core/instance.h"
#include "engine/core/instance_lookup.h"
#include "engine/core/instance_table.h"
#include "engine/data/blob_statements.h"
#include "engine/data/data_buffer.h"
#include "engine/data/item_value.h"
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

// Takes the edited document back into the row that holds the item now (rows may have moved meanwhile).
void TakeBack(RPBlobEdit& edit) {
  RPInstance* instance = rpWindowInstance(edit.window);
  if (instance == nullptr || !IsLiveInstance(instance) || instance->table == nullptr ||
      instance->table->primary == nullptr) {
    return;
  }
  RPDataBuffer& primary = *instance->table->primary;
  const std::int32_t row = edit.item->rowIndex;
  RPItemValue value;
  if (row < 0 || row >= primary.RowCount() || primary.GetItem(row, edit.column, value) != ItemAccess::Done) return;
  const auto* held = std::get_if<std::shared_ptr<RPBlobValue>>(&value);
  if (held == nullptr || *held != edit.item) return;
  auto changed = std::make_shared<RPBlobValue>(*edit.item);
  // A document that its file cannot take stays in memory, still marked for the update: the edit is never lost.
  const bool kept = changed->SetDocument(
      edit.edit->Document(), rpBlobKeeping(instance->table->columns[static_cast<std::size_t>(edit.column)]));
  changed->modified = true;
  changed->container.reset();
  if (rpStoreChangedDocument(primary, row, edit.column, std::move(changed)) != ItemAccess::Done) return;
  if (instance->window) platform::InvalidateRect(instance->window, nullptr, true);
  if (!kept) rpReportDocumentKeptInMemory(*instance);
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

// A new document for an empty cell: the template's file when the object names one, else a new document of the
// class, of the object's size. Null when neither gives one.
std::shared_ptr<RPBlobValue> NewDocument(RPInstance& instance, RPObjectRecord& record, std::int32_t row,
                                         const std::u16string& className) {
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

bool rpTableBlobOpen(RPInstance& instance, RPObjectRecord& record, std::int32_t row) {
  if (record.kind != ObjectKind::TableBlob || !record.part || !instance.window || instance.table == nullptr ||
      instance.table->primary == nullptr) {
    return false;
  }
  const auto& part = record.KindPart<RPTableBlobPart>();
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
