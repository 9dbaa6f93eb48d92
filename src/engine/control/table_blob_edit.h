#pragma once
// Table blobs opened on a double click: the row's document goes to the editor that the settings name for its
// class (section "Embedded Editors", key the class, value the program and its arguments; the file is added last).
// When the editor has finished and left the file changed, the document is taken back into the row, which becomes
// modified, so that the next update stores it.

#include <cstdint>
#include <memory>

namespace rp::platform::embed {
class RPContainer;
}

namespace rp {

struct RPInstance;
struct RPObjectRecord;
struct RPBlobValue;

// The container of a row's document (0-based Primary row): the item's own when it has one, else made with the
// object's client name for the row ("No Name" without one) and a table-blob site, and given the item's bytes.
std::shared_ptr<platform::embed::RPContainer> rpTableBlobContainer(RPInstance& instance, RPObjectRecord& record,
                                                                   std::int32_t row,
                                                                   const std::shared_ptr<RPBlobValue>& item);

// Opens the document of the table blob for the Primary row (0-based). False when the row holds no document, no
// editor is set for its class, or the editor cannot be started.
bool rpTableBlobOpen(RPInstance& instance, RPObjectRecord& record, std::int32_t row);

}  // namespace rp
