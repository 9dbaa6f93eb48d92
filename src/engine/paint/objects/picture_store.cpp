/*
 * Loads pictures from a file, a library or the host, and keeps the results per object, per object
 * row and per file name. Animation is a cycle between paint and timer: a paint adds an entry,
 * StartPendingTimers arms its timer, OnTimer stops it and marks the entry, and a later paint moves
 * it on with AdvanceFrame before the timer is armed again. A timer id is derived from the entry's
 * index, so slots are emptied, not erased. Objects are keyed by address alone, so DropObject has
 * to run before a record's memory can be reused.
 */
#include "engine/paint/objects/picture_store.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/library_list.h"
#include "engine/core/object_pictures.h"
#include "engine/core/recordpane.h"
#include "engine/paint/model_hooks.h"
#include "platform/text/utf8_conversion.h"
#include "platform/window/message_queue.h"
#include "recordpane/control.h"

// Defined here, where the store's type is complete, so that code which only forward-declares it
// can still own one through a unique_ptr.
void std::default_delete<rp::RPPictureStore>::operator()(rp::RPPictureStore* store) const noexcept {
  delete store;
}

namespace rp {

std::shared_ptr<const platform::Picture> rpLoadPicture(const RPPictureLoadRequest& request) {
  if (request.fileName.empty()) {
    return nullptr;
  }
  platform::PictureLoadOptions options;
  options.transparentColour = request.transparentColour;
  const std::string name = platform::ToUtf8(request.fileName);
  if (auto picture = platform::Picture::LoadFile(name, options)) return picture;
  if (!request.libraryList.empty()) {
    const std::optional<std::vector<std::uint8_t>> bytes =
        rpReadLibraryFile(request.libraryList, request.fileName, platform::Picture::kMaxFileBytes);
    if (bytes) {
      // Bytes that were found but do not decode are no final answer: control falls through to the
      // web load.
      if (auto picture = platform::Picture::LoadBytes(bytes->data(), bytes->size(), options)) return picture;
    }
  }
  if (request.webLoad == 0) return nullptr;
  // The host fetches a name it knows (an address of its web server) into a file and names that file.
  constexpr std::int32_t kCapacity = 1024;
  std::array<RPChar, kCapacity> fetched{};
  const std::u16string asked(request.fileName);
  const auto load = reinterpret_cast<RPWebLoadFunc>(request.webLoad);
  // The callback is told of 1023 units, one fewer than the buffer holds, and the last unit is then
  // forced to zero, so building the string below cannot run past the array.
  if (load(reinterpret_cast<const RPChar*>(asked.c_str()), fetched.data(), kCapacity - 1) == 0) return nullptr;
  fetched.back() = 0;
  const std::u16string file(reinterpret_cast<const char16_t*>(fetched.data()));
  return file.empty() ? nullptr : platform::Picture::LoadFile(platform::ToUtf8(file), options);
}

int RPPictureStore::FindAnimatedPicture(const RPObjectRecord* object, std::int32_t row) const {
  // Emptied entries have a null object and row -1, so without this test a search for (null, -1)
  // would match one of them.
  if (object == nullptr) {
    return -1;
  }
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].object == object && entries_[i].row == row) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

int RPPictureStore::FindAnimatedPictureOf(const RPObjectRecord* object, std::int32_t row,
                                          std::u16string_view fileName) {
  const int index = FindAnimatedPicture(object, row);
  if (index < 0) {
    return -1;
  }
  RPAnimatedPictureEntry& entry = entries_[static_cast<std::size_t>(index)];
  if (entry.picture && entry.fileName == fileName) {
    return index;
  }
  // Only the picture and frame state go. Object and row stay, so AddAnimatedPicture finds this
  // slot again and refills it under the same index and timer id.
  entry.picture.reset();
  entry.frame = 0;
  entry.frameDue = false;
  return -1;
}

int RPPictureStore::AddAnimatedPicture(const RPObjectRecord* object, std::int32_t row,
                                       std::shared_ptr<const platform::Picture> picture, std::u16string_view fileName) {
  if (object == nullptr) {
    return -1;
  }
  if (const int index = FindAnimatedPicture(object, row); index >= 0) {
    RPAnimatedPictureEntry& entry = entries_[static_cast<std::size_t>(index)];
    // An entry that still has its picture keeps it and its file name, and the picture passed in is
    // dropped. To change files, call FindAnimatedPictureOf first.
    if (!entry.picture) {
      entry.picture = std::move(picture);
      entry.fileName = std::u16string(fileName);
      entry.frame = 0;
      entry.startTimer = true;
    }
    return index;
  }
  // Capacity goes 0, 256, 512: the 257th entry triggers the second growth. Growing moves the
  // entries, so a pointer from Entry() must not be held across an append; an index may be.
  if (entries_.size() == capacity_) {
    capacity_ += kAnimationTableStep;
    entries_.reserve(capacity_);
  }
  RPAnimatedPictureEntry entry;
  entry.object = object;
  entry.row = row;
  entry.picture = std::move(picture);
  entry.fileName = std::u16string(fileName);
  entry.startTimer = true;
  entries_.push_back(std::move(entry));
  return static_cast<int>(entries_.size() - 1);
}

RPAnimatedPictureEntry* RPPictureStore::Entry(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= entries_.size()) {
    return nullptr;
  }
  return &entries_[static_cast<std::size_t>(index)];
}

void RPPictureStore::StartPendingTimers(platform::Hwnd window) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    RPAnimatedPictureEntry& entry = entries_[i];
    // An entry without a picture keeps its flag, so its timer starts once a picture has been
    // filled in.
    if (entry.startTimer && entry.object != nullptr && entry.picture) {
      if (window) {
        // A negative delay cast to unsigned would become an enormous wait, hence the floor of 0.
        platform::SetTimer(window, kAnimationTimerBase + i, static_cast<unsigned>(std::max(0, entry.frameDelay)));
      }
      entry.startTimer = false;
    }
  }
}

const RPObjectRecord* RPPictureStore::OnTimer(platform::Hwnd window, std::uintptr_t id) {
  if (id < kAnimationTimerBase || id - kAnimationTimerBase >= entries_.size()) {
    return nullptr;
  }
  if (window) {
    // Window timers repeat until killed. Stopping this one makes each shot single, so the next can
    // be armed with the delay of the frame then shown.
    platform::KillTimer(window, id);
  }
  RPAnimatedPictureEntry& entry = entries_[id - kAnimationTimerBase];
  if (entry.object == nullptr) {
    return nullptr;
  }
  entry.frameDue = true;
  entry.startTimer = true;
  return entry.object;
}

void RPPictureStore::AdvanceFrame(RPAnimatedPictureEntry& entry) {
  if (!entry.picture || entry.picture->FrameCount() <= 1) {
    return;
  }
  // Wraps to the start: with 3 frames, 0, 1, 2 is followed by 0. The delay is read after the step,
  // so it belongs to the new frame.
  entry.frame = (entry.frame + 1) % entry.picture->FrameCount();
  entry.frameDelay = entry.picture->FrameDelay(entry.frame);
}

const platform::Picture* RPPictureStore::ObjectPicture(const RPObjectRecord* object) const {
  const auto found = objectPictures_.find(object);
  return found != objectPictures_.end() ? found->second.get() : nullptr;
}

// Unlike the raw pointer from ObjectPicture, this result keeps the picture alive after the store
// lets go of it.
std::shared_ptr<const platform::Picture> RPPictureStore::SharedObjectPicture(const RPObjectRecord* object) const {
  const auto found = objectPictures_.find(object);
  return found != objectPictures_.end() ? found->second : nullptr;
}

void RPPictureStore::KeepObjectPicture(const RPObjectRecord* object, std::shared_ptr<const platform::Picture> picture) {
  if (object == nullptr) {
    return;
  }
  // A null picture removes the entry, so the map holds no null pictures.
  if (picture) {
    objectPictures_[object] = std::move(picture);
  } else {
    objectPictures_.erase(object);
  }
}

void RPPictureStore::ReleaseObjectPicture(const RPObjectRecord* object) {
  objectPictures_.erase(object);
}

void RPPictureStore::DropObject(platform::Hwnd window, const RPObjectRecord* object) {
  if (object == nullptr) {
    return;
  }
  objectPictures_.erase(object);
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    RPAnimatedPictureEntry& entry = entries_[i];
    // The scan goes on after a match, because an object painted per row has an entry for each such
    // row.
    if (entry.object != object) {
      continue;
    }
    if (window) {
      platform::KillTimer(window, kAnimationTimerBase + i);
    }
    // Erasing would shift later entries away from their timer ids. The blank slot is skipped by
    // StartPendingTimers and OnTimer and is not reused.
    entry = RPAnimatedPictureEntry{};
  }
}

std::shared_ptr<const platform::Picture> RPPictureStore::BackgroundPicture(std::u16string_view fileName) {
  if (fileName.empty()) {
    return nullptr;
  }
  if (fileName != backgroundFile_ || !background_) {
    backgroundFile_ = std::u16string(fileName);
    // Only the file name is passed, so neither the library list nor the web callback is tried.
    background_ = rpLoadPicture({.fileName = backgroundFile_});
  }
  return background_;
}

void RPPictureStore::ReleaseBackgroundPicture() {
  backgroundFile_.clear();
  background_.reset();
}

std::shared_ptr<const platform::Picture> RPPictureStore::BlockPicture(std::u16string_view fileName) {
  if (fileName.empty()) {
    return nullptr;
  }
  const std::u16string name(fileName);
  // A name that gave no picture is kept too, as null, so a missing file is not read again on each
  // paint.
  if (const auto kept = blockPictures_.find(name); kept != blockPictures_.end()) {
    return kept->second;
  }
  // The 65th name empties the whole map first. Pictures that callers still share stay alive.
  if (blockPictures_.size() >= kBlockPictureLimit) {
    blockPictures_.clear();
  }
  return blockPictures_.emplace(name, rpLoadPicture({.fileName = name})).first->second;
}

void RPRecordpane::ReleaseBackgroundPicture() {
  if (instance_.pictures) instance_.pictures->ReleaseBackgroundPicture();
}

RPPictureStore& rpPictureStore(RPInstance& instance) {
  if (!instance.pictures) {
    instance.pictures.reset(new RPPictureStore);
  }
  return *instance.pictures;
}

void rpPaintReleaseObjectPicture(RPInstance& instance, const RPObjectRecord* record) {
  if (instance.pictures) {
    instance.pictures->ReleaseObjectPicture(record);
  }
}

void rpPaintDropObjectPictures(RPInstance& instance, const RPObjectRecord* record) {
  if (instance.pictures) {
    instance.pictures->DropObject(instance.window, record);
  }
}

}  // namespace rp
