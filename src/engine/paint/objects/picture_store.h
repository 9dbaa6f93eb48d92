#pragma once
// The pictures that painting keeps for an instance: the picture of each bitmap and button object (loaded on its
// first paint), and the animated-picture table whose entry i is animated by the control window's timer 100 + i.
// Entries are only appended while their objects live, so an index (and its timer) stays valid; the entries of a
// destroyed object are emptied and their timers killed.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/draw/picture.h"
#include "platform/window/window_types.h"

namespace rp {

struct RPObjectRecord;
struct RPInstance;

// The identifier of the timer of animated-picture entry i is kAnimationTimerBase + i.
inline constexpr std::uintptr_t kAnimationTimerBase = 100;
// The table grows by this many entries at a time.
inline constexpr std::size_t kAnimationTableStep = 256;

struct RPAnimatedPictureEntry {
  const RPObjectRecord* object = nullptr;  // null once the object is gone
  std::int32_t row = -1;                   // -1 for objects that are not painted per row
  std::int32_t frameDelay = 0;             // milliseconds
  std::shared_ptr<const platform::Picture> picture;
  int frame = 0;            // the frame shown
  bool frameDue = false;    // the entry's timer fired: the next paint advances a frame
  bool startTimer = false;  // the whole-pane paint starts the entry's timer
  std::u16string fileName;  // the file the picture was loaded from
};

// What a picture is loaded for: the file, the area's size in pixels, the transparent colour, page and rotation,
// the instance's library list (rpSetLibrary) and its web load callback (rpSetWebLoadCallback; 0 none).
struct RPPictureLoadRequest {
  std::u16string fileName;
  int width = 0;
  int height = 0;
  std::optional<platform::Colour> transparentColour;
  int page = 0;
  int rotation = 0;
  std::u16string_view libraryList;
  std::intptr_t webLoad = 0;
};
// Loads the picture of a request: the file as named or, when that cannot be read, the entry of that name in the
// first library of the list that holds one, or else the file that the host's web load callback fetched it into.
// Null when none gives a picture. The first page is read, unrotated.
std::shared_ptr<const platform::Picture> rpLoadPicture(const RPPictureLoadRequest& request);

class RPPictureStore {
 public:
  // The entry of (object, row), or -1.
  int FindAnimatedPicture(const RPObjectRecord* object, std::int32_t row) const;
  // As FindAnimatedPicture, when the entry's picture came from `fileName`. An entry kept for another file (the
  // row's value changed by an edit, a sort or a retrieve) gives up its picture and answers -1, so that the caller
  // loads the file the cell names now; the entry keeps its index.
  int FindAnimatedPictureOf(const RPObjectRecord* object, std::int32_t row, std::u16string_view fileName);
  // The entry of (object, row), appended when there is none (frame-due clear, start-timer set), or refilled with
  // `picture` when it gave its picture up.
  int AddAnimatedPicture(const RPObjectRecord* object, std::int32_t row,
                         std::shared_ptr<const platform::Picture> picture, std::u16string_view fileName);
  RPAnimatedPictureEntry* Entry(int index);
  std::size_t Count() const { return entries_.size(); }
  std::size_t Capacity() const { return capacity_; }
  bool HasStorage() const { return capacity_ != 0; }

  // Starts the timer of every entry whose start-timer flag is set, with its frame delay, and clears the flag.
  void StartPendingTimers(platform::Hwnd window);
  // Timer `id` fired: it is killed and its entry marked frame-due and start-timer. Answers the object to redraw,
  // null for a timer that is not an entry's or an entry whose object is gone.
  const RPObjectRecord* OnTimer(platform::Hwnd window, std::uintptr_t id);
  // Shows the entry's next frame and takes that frame's delay.
  static void AdvanceFrame(RPAnimatedPictureEntry& entry);

  // The picture kept for an object (a bitmap or button), or null; with the file it came from.
  const platform::Picture* ObjectPicture(const RPObjectRecord* object) const;
  std::shared_ptr<const platform::Picture> SharedObjectPicture(const RPObjectRecord* object) const;
  void KeepObjectPicture(const RPObjectRecord* object, std::shared_ptr<const platform::Picture> picture);
  void ReleaseObjectPicture(const RPObjectRecord* object);

  // The control's background picture from `fileName`, loaded on the first call for that file and kept; null when
  // the name is empty or the file gives no picture (tried again at the next call).
  std::shared_ptr<const platform::Picture> BackgroundPicture(std::u16string_view fileName);
  // Forgets the background picture, so that the next call reads its file again.
  void ReleaseBackgroundPicture();

  // The picture of a picture-mode background block from `fileName`, at the file's own size, loaded on the first
  // call for that file and kept (at most kBlockPictureLimit files; beyond them the kept ones are let go); null when
  // the name is empty or the file gives no picture (tried once per name until then).
  static constexpr std::size_t kBlockPictureLimit = 64;
  std::shared_ptr<const platform::Picture> BlockPicture(std::u16string_view fileName);

  // Everything of `object`: its kept picture, its entries (emptied) and their timers.
  void DropObject(platform::Hwnd window, const RPObjectRecord* object);

 private:
  std::vector<RPAnimatedPictureEntry> entries_;
  std::size_t capacity_ = 0;
  std::unordered_map<const RPObjectRecord*, std::shared_ptr<const platform::Picture>> objectPictures_;
  std::u16string backgroundFile_;
  std::shared_ptr<const platform::Picture> background_;
  std::unordered_map<std::u16string, std::shared_ptr<const platform::Picture>> blockPictures_;
};

// The instance's store, made on first use.
RPPictureStore& rpPictureStore(RPInstance& instance);

}  // namespace rp
