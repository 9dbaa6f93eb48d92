#include "engine/files/report/ole_streams.h"

#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/files/report/data_block.h"
#include "engine/files/report/tqr_file.h"
#include "engine/gobs/object_record.h"
#include "engine/gobs/ole_gob.h"
#include "platform/embed/container.h"
#include "runtime/storage/storage_files.h"
#include "runtime/text/text_basics.h"

namespace rp {

namespace {

using runtime::RPStorage;
using runtime::RPStream;
using runtime::StgSucceeded;

constexpr std::uint32_t kCountBytes = 4;

// Calls `visit` with every OLE object's part and its number, in walk order.
template <class Visit>
void ForEachOle(RPInstance& instance, Visit&& visit) {
  if (instance.presentation == nullptr) return;
  struct Walk {
    Visit* visit;
    std::int32_t number = 0;
  } walk{&visit};
  instance.presentation->ForEachGobOfKind(
      [](RPRecordpane&, RPGob& gob, void* argument) {
        auto& state = *static_cast<Walk*>(argument);
        ++state.number;
        if (RPObjectRecord* record = gob.Record(); record != nullptr && record->kind == ObjectKind::Ole) {
          return (*state.visit)(record->KindPart<RPOlePart>(), state.number) ? 0 : 1;
        }
        return 0;
      },
      &walk, static_cast<int>(ObjectKind::Ole));
}

}  // namespace

std::u16string rpOleStreamName(std::int32_t number, std::uint16_t child) {
  std::u16string name = u"ole_" + runtime::shNumberText(number);
  if (child != kTopLevelObject) name += u"_" + runtime::shNumberText(child);
  return name;
}

bool rpSaveOleObjects(RPStorage& olestg, RPInstance& instance, std::uint16_t child) {
  bool saved = true;
  ForEachOle(instance, [&](RPOlePart& part, std::int32_t number) {
    // The document of a live server object is what it holds now (edited, or fed rows); without one the stored
    // document is written as it came.
    std::vector<std::uint8_t> live;
    std::span<const std::uint8_t> document = part.storedData;
    if (!part.servers.empty() && part.servers.front().container != nullptr) {
      const platform::embed::RPContainer& container = *part.servers.front().container;
      if (!container.Loaded()) return true;
      live = container.Save();
      document = live;
    }
    if (document.empty()) return true;
    const auto count = static_cast<std::uint32_t>(document.size());
    std::vector<std::uint8_t> bytes(kCountBytes + document.size());
    for (std::uint32_t i = 0; i < kCountBytes; ++i) bytes[i] = static_cast<std::uint8_t>(count >> (8 * i));
    std::memcpy(bytes.data() + kCountBytes, document.data(), document.size());
    std::shared_ptr<RPStream> stream;
    std::uint32_t written = 0;
    if (!StgSucceeded(olestg.CreateStream(rpOleStreamName(number, child), stream)) ||
        stream->Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &written) != runtime::kStgOk ||
        written != bytes.size()) {
      saved = false;  // the save fails rather than reopen without the document
      return false;
    }
    return true;
  });
  return saved;
}

void rpLoadOleObjects(const RPStorage& olestg, RPInstance& instance, std::uint16_t child) {
  ForEachOle(instance, [&](RPOlePart& part, std::int32_t number) {
    std::shared_ptr<RPStream> stream;
    if (!StgSucceeded(olestg.OpenStream(rpOleStreamName(number, child), stream))) return true;
    const std::span<const std::uint8_t> bytes = stream->Bytes();
    if (bytes.size() < kCountBytes) return true;
    std::uint32_t count = 0;
    for (std::uint32_t i = 0; i < kCountBytes; ++i) count |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
    // The count is checked against what the stream holds before anything is made of it.
    if (count > bytes.size() - kCountBytes) return true;
    part.storedData.assign(bytes.begin() + kCountBytes, bytes.begin() + kCountBytes + count);
    part.state.Set(OleState::HasStoredData);
    // A server object made for the old document goes; the next paint makes one for the new document and sends
    // it the rows.
    rpOleGobReleaseOrMark(part, true);
    rpOleGobReleaseOrMark(part, false);
    return true;
  });
}

std::int16_t rpSaveOle(std::u16string_view path, RPInstance* instance) {
  if (path.empty() || instance == nullptr) return kReportMissing;
  std::shared_ptr<RPStorage> root;
  std::shared_ptr<RPStorage> olestg;
  if (!StgSucceeded(runtime::KFStgOpenStorage(path, root)) || !StgSucceeded(root->OpenStorage(u"olestg", olestg))) {
    return kReportFailed;
  }
  if (!rpSaveOleObjects(*olestg, *instance, kTopLevelObject)) return kReportFailed;
  return StgSucceeded(root->Commit()) ? kReportOk : kReportFailed;
}

void rpLoadDataOle(std::u16string_view path, RPInstance& instance) {
  std::shared_ptr<RPStorage> root;
  std::shared_ptr<RPStorage> olestg;
  if (path.empty() || !StgSucceeded(runtime::KFStgOpenStorage(path, root)) ||
      !StgSucceeded(root->OpenStorage(u"olestg", olestg))) {
    return;
  }
  rpLoadOleObjects(*olestg, instance, kTopLevelObject);
}

}  // namespace rp
