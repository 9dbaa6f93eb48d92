// The Windows metafile picture of a whole control.

#include <cstring>
#include <memory>
#include <mutex>
#include <set>

#include "engine/api/export_support.h"
#include "engine/api/window_door.h"
#include "engine/paint/metafile_picture.h"
#include "recordpane/graph.h"

namespace rp {
namespace {

// The picture and its bytes in one block, so that one free releases both.
struct MetaFileBlock {
  RPMetaFilePict picture{};
  std::unique_ptr<unsigned char[]> bytes;
};

// The pictures handed out and not yet freed: a free of anything else is ignored.
std::mutex& LiveLock() {
  static std::mutex lock;
  return lock;
}
std::set<const RPMetaFilePict*>& Live() {
  static std::set<const RPMetaFilePict*> live;
  return live;
}

// Screen pixels in 0.1 mm.
std::int32_t TenthsOfMillimetre(std::int32_t pixels) {
  constexpr std::int32_t kScreenDpi = 96;
  return static_cast<std::int32_t>((std::int64_t{pixels} * 254 + kScreenDpi / 2) / kScreenDpi);
}

}  // namespace
}  // namespace rp

extern "C" {

RP_API RPMetaFilePict* rpMetaFile(RPHwnd control, intptr_t /*unused*/, int32_t width, int32_t height) {
  using namespace rp;
  return WindowDoor<RPMetaFilePict*>(control, nullptr, nullptr,
                                     [&](RPInstance& instance, RPRecordpane&) -> RPMetaFilePict* {
                                       std::optional<RPMetafileBits> bits = rpWindowsMetaFile(instance, width, height);
                                       if (!bits) return nullptr;
                                       auto block = std::make_unique<MetaFileBlock>();
                                       block->bytes = std::make_unique<unsigned char[]>(bits->bytes.size());
                                       std::memcpy(block->bytes.get(), bits->bytes.data(), bits->bytes.size());
                                       block->picture.mappingMode = 8;
                                       block->picture.xExtent = TenthsOfMillimetre(bits->width);
                                       block->picture.yExtent = TenthsOfMillimetre(bits->height);
                                       block->picture.size = static_cast<std::uint32_t>(bits->bytes.size());
                                       block->picture.bits = block->bytes.get();
                                       RPMetaFilePict* picture = &block.release()->picture;
                                       const std::lock_guard<std::mutex> hold(LiveLock());
                                       Live().insert(picture);
                                       return picture;
                                     });
}

RP_API void rpFreeMetaFilePict(RPMetaFilePict* picture) {
  rp::Guarded(false, [&] {
    {
      const std::lock_guard<std::mutex> hold(rp::LiveLock());
      if (rp::Live().erase(picture) == 0) return false;
    }
    // The picture is the block's first member.
    delete reinterpret_cast<rp::MetaFileBlock*>(picture);
    return true;
  });
}

}  // extern "C"
