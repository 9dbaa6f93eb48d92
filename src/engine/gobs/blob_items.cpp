#include "engine/gobs/blob_items.h"

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/blob_statements.h"
#include "engine/data/data_buffer.h"
#include "engine/data/item_value.h"
#include "engine/data/table_record.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/ink_picture_gob.h"
#include "engine/gobs/object_record.h"
#include "engine/gobs/table_blob_gob.h"
#include "platform/embed/ink_strokes.h"
#include "platform/window/message_box.h"
#include "platform/window/window_system.h"

namespace rp {

namespace {

// The item's document; null when it holds none.
std::shared_ptr<RPBlobValue> ItemDocument(RPInstance& instance, int column, std::int32_t row) {
  if (column <= 0 || instance.table == nullptr || instance.table->primary == nullptr) return nullptr;
  const RPDataBuffer& primary = *instance.table->primary;
  if (row < 0 || row >= primary.RowCount()) return nullptr;
  RPItemValue value;
  if (primary.GetItem(row, column, value) != ItemAccess::Done) return nullptr;
  auto* held = std::get_if<std::shared_ptr<RPBlobValue>>(&value);
  return held != nullptr && *held != nullptr && (*held)->HasDocument() ? *held : nullptr;
}

// The ink picture that shows the column of `object` (the object itself when it is one); null for none.
RPObjectRecord* InkPictureOf(RPInstance& instance, const RPObjectRecord& object) {
  if (object.kind == ObjectKind::InkPicture) return const_cast<RPObjectRecord*>(&object);
  const int column = rpBlobColumnOf(instance, &object);
  if (column == 0) return nullptr;
  RPObjectRecord* shown = instance.table->columns[static_cast<std::size_t>(column)].columnObject;
  return shown != nullptr && shown->kind == ObjectKind::InkPicture ? shown : nullptr;
}

}  // namespace

ItemAccess rpStoreChangedDocument(RPDataBuffer& buffer, std::int32_t row, int column,
                                  std::shared_ptr<RPBlobValue> item) {
  const RPItemValue original = std::make_shared<RPBlobValue>();
  return buffer.ModifyItem(row, column, std::move(item), &original);
}

void rpReportDocumentKeptInMemory(RPInstance& instance) {
  constexpr std::u16string_view kText =
      u"The changed document could not be written to its temporary file. It is kept in memory until the update "
      u"writes it.";
  const std::u16string caption = !instance.messageTitle.empty() ? instance.messageTitle : u"Recordpane Error";
  if (instance.state2.Has(State2::NoMessageBoxes)) {
    platform::LogUnshownMessage(kText, caption);
    return;
  }
  platform::MessageBox(platform::Hwnd{}, kText, caption, platform::MB_TASKMODAL | platform::MB_ICONEXCLAMATION);
}

int rpBlobColumnOf(const RPInstance& instance, const RPObjectRecord* object) {
  if (object == nullptr || !object->part || instance.table == nullptr) return 0;
  int column = 0;
  switch (object->kind) {
    case ObjectKind::Column:
      column = static_cast<const RPColumnPart&>(*object->part).column;
      break;
    case ObjectKind::InkPicture:
      column = static_cast<const RPInkPicturePart&>(*object->part).column;
      break;
    case ObjectKind::TableBlob:
      column = static_cast<const RPTableBlobPart&>(*object->part).column;
      break;
    default:
      return 0;
  }
  const RPTableRecord& table = *instance.table;
  if (column <= 0 || column >= table.ColumnCount()) return 0;
  const ColumnType type = table.columns[static_cast<std::size_t>(column)].type;
  return type == ColumnType::Blob || type == ColumnType::Blob2 ? column : 0;
}

std::optional<std::vector<std::uint8_t>> rpGetItemBlob(RPInstance& instance, const RPObjectRecord* object,
                                                       std::int32_t row) {
  const std::shared_ptr<RPBlobValue> document = ItemDocument(instance, rpBlobColumnOf(instance, object), row);
  if (document == nullptr) return std::nullopt;
  return document->Document();
}

bool rpSetItemInk(RPInstance& instance, int column, std::int32_t row, std::vector<std::uint8_t> bytes) {
  if (column <= 0 || instance.table == nullptr || instance.table->primary == nullptr) return false;
  RPDataBuffer& primary = *instance.table->primary;
  if (row < 0 || row >= primary.RowCount()) return false;
  RPItemValue value;
  if (primary.GetItem(row, column, value) != ItemAccess::Done) return false;
  auto* held = std::get_if<std::shared_ptr<RPBlobValue>>(&value);
  auto replaced =
      held != nullptr && *held != nullptr ? std::make_shared<RPBlobValue>(**held) : std::make_shared<RPBlobValue>();
  const bool kept =
      replaced->SetDocument(std::move(bytes), rpBlobKeeping(instance.table->columns[static_cast<std::size_t>(column)]));
  replaced->rowIndex = row;
  replaced->modified = true;
  replaced->container.reset();
  if (rpStoreChangedDocument(primary, row, column, std::move(replaced)) != ItemAccess::Done) return false;
  if (!kept) rpReportDocumentKeptInMemory(instance);
  return true;
}

std::int32_t rpClearInkPictures(RPInstance& instance, const RPObjectRecord* object, std::int32_t row) {
  const int column = rpBlobColumnOf(instance, object);
  if (column == 0 || instance.table == nullptr || instance.table->primary == nullptr) return -1;
  RPDataBuffer& primary = *instance.table->primary;
  const std::int32_t first = row > 0 ? row - 1 : 0;
  const std::int32_t end = row > 0 ? row : primary.RowCount();
  const std::vector<std::uint8_t> empty = platform::embed::WriteInk({});
  bool cleared = false;
  for (std::int32_t r = first; r < end; ++r) {
    const std::shared_ptr<RPBlobValue> document = ItemDocument(instance, column, r);
    // Only ink of ours is cleared; any other document is kept as it came.
    const std::optional<std::vector<std::uint8_t>> ink = document != nullptr ? document->Document() : std::nullopt;
    if (!ink || *ink == empty || !platform::embed::ReadInk(*ink)) continue;
    if (rpSetItemInk(instance, column, r, empty)) cleared = true;
  }
  if (!cleared) return -1;
  if (instance.window) {
    platform::InvalidateRect(instance.window, nullptr, true);
    platform::UpdateWindow(instance.window);
  }
  return 1;
}

std::int32_t rpInkPicturePosition(RPInstance& instance, const RPObjectRecord* object, std::int32_t row, std::int32_t a,
                                  std::int32_t /*b*/, std::int32_t /*c*/) {
  if (ItemDocument(instance, rpBlobColumnOf(instance, object), row) == nullptr) return -1;
  RPObjectRecord* picture = InkPictureOf(instance, *object);
  if (picture == nullptr || instance.presentation == nullptr) return -1;
  return instance.presentation->InkPicPosition(*picture, row, a);
}

std::int32_t rpInkPictureChange(RPInstance& instance, const RPObjectRecord* object, std::int32_t row,
                                std::int32_t /*a*/, std::int32_t /*b*/, std::int32_t /*c*/) {
  if (ItemDocument(instance, rpBlobColumnOf(instance, object), row) == nullptr) return -1;
  // The window over the row shows the ink anew, and so does the pane.
  if (instance.presentation != nullptr) {
    if (const platform::Hwnd window = instance.presentation->InkPicWindow()) {
      platform::InvalidateRect(window, nullptr, false);
    }
  }
  if (instance.window) {
    platform::InvalidateRect(instance.window, nullptr, true);
    platform::UpdateWindow(instance.window);
  }
  return 1;
}

}  // namespace rp
