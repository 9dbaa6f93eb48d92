#pragma once
// The texts of one column read so far, so that rows with the same text share one item.

#include <cstddef>
#include <string_view>
#include <unordered_map>

#include "engine/core/text_ref.h"

namespace rp {

// Sharing pays only for a column that repeats its texts: one whose first kTrial texts are mostly distinct stops
// looking them up, and at most kMostShared texts are kept, so that the table stays in the cache.
class SharedTexts {
 public:
  // The item of `text`: one shared with an earlier row of the same text, or a new one.
  TextRef Text(std::u16string_view text) {
    if (off_) {
      return TextRef(text);
    }
    ++lookups_;
    if (const auto found = texts_.find(text); found != texts_.end()) {
      ++hits_;
      return found->second;
    }
    TextRef item(text);
    if (lookups_ == kTrial && hits_ * 2 < lookups_) {
      off_ = true;
      texts_.clear();
    } else if (texts_.size() < kMostShared) {
      texts_.emplace(item.View(), item);
    }
    return item;
  }

 private:
  static constexpr std::size_t kTrial = 4096;
  static constexpr std::size_t kMostShared = 4096;
  std::unordered_map<std::u16string_view, TextRef> texts_;
  std::size_t lookups_ = 0;
  std::size_t hits_ = 0;
  bool off_ = false;
};

}  // namespace rp
