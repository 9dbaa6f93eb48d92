#pragma once
// The texts of one column read so far, so that rows with the same text share one item.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/core/text_ref.h"

namespace rp {

// Sharing pays only for a column that repeats its texts, and a column may show its first repeat late: one that
// cycles through a hundred thousand names repeats none before the hundred-thousandth row. So every text is kept
// until kMostShared are; a column that by then found fewer repeats than half its look-ups stops looking them up and
// lets the table go, any other keeps looking up the texts it has. The table is open addressing over an array of
// slots, each with its text's hash, so that a look-up reads one slot in most cases; the array doubles as the texts
// kept fill half of it, so that a column of few texts probes a few cache lines only; the slots of the most texts
// kept take 4 MB.
class SharedTexts {
 public:
  // The item of `text`: one shared with an earlier row of the same text, or a new one.
  TextRef Text(std::u16string_view text) { return Text(text, HashOf(text)); }

  // The look-up of `text` begun: its slot is asked from memory while the caller does other work, and the hash
  // returned finishes it (Text with the hash). A table of many texts is larger than the cache, so a look-up that
  // waits for its slot waits for memory.
  std::uint64_t Expect(std::u16string_view text) const {
    const std::uint64_t hash = HashOf(text);
    Expect(hash);
    return hash;
  }
  // The look-up of a text begun by its hash, made by HashOf on any thread.
  void Expect(std::uint64_t hash) const {
    if (!off_ && !slots_.empty()) {
      __builtin_prefetch(&slots_[static_cast<std::size_t>(hash) & (slots_.size() - 1)]);
    }
  }

  // The second step of a look-up begun long before by its hash: the text of the slot it reads first (by then in
  // the cache) is asked from memory too, for the comparison that finishes the look-up.
  void ExpectText(std::uint64_t hash) const {
    if (!off_ && !slots_.empty()) {
      const Slot& slot = slots_[static_cast<std::size_t>(hash) & (slots_.size() - 1)];
      if (slot.hash == hash) __builtin_prefetch(slot.item.CStr());
    }
  }

  // The item of `text` whose hash Expect gave.
  TextRef Text(std::u16string_view text, std::uint64_t hash) {
    if (off_) {
      return TextRef(text);
    }
    ++lookups_;
    if (slots_.empty()) {
      slots_.resize(kFirstSlots);
    }
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = static_cast<std::size_t>(hash) & mask;
    for (; slots_[at].item; at = (at + 1) & mask) {
      if (slots_[at].hash == hash && Same(slots_[at].item.View(), text)) {
        ++hits_;
        return slots_[at].item;
      }
    }
    TextRef item(text);
    if (kept_ < kMostShared) {
      slots_[at] = Slot{hash, item};
      ++kept_;
      if (kept_ == kMostShared && hits_ * 2 < lookups_) {
        off_ = true;
        slots_.clear();
        slots_.shrink_to_fit();
      } else if (kept_ * 2 > slots_.size() && slots_.size() < kSlots) {
        Grow();
      }
    }
    return item;
  }

  // The hash that a look-up of `text` finishes with. Eight bytes at a time, each word mixed by a multiplication;
  // the length is mixed in first.
  static std::uint64_t HashOf(std::u16string_view text) {
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15u;
    std::uint64_t hash = text.size() * kMultiplier;
    const char16_t* at = text.data();
    std::size_t left = text.size();
    for (; left >= 4; left -= 4, at += 4) {
      std::uint64_t word = 0;
      std::memcpy(&word, at, sizeof word);
      hash = (hash ^ word) * kMultiplier;
      hash ^= hash >> 29;
    }
    if (left > 0) {
      std::uint64_t word = 0;
      std::memcpy(&word, at, left * sizeof(char16_t));
      hash = (hash ^ word) * kMultiplier;
      hash ^= hash >> 29;
    }
    return hash ^ (hash >> 32);
  }

 private:
  struct Slot {
    std::uint64_t hash = 0;
    TextRef item;
  };

  // Twice the slots, each kept text placed again by its hash.
  void Grow() {
    std::vector<Slot> grown(slots_.size() * 2);
    const std::size_t mask = grown.size() - 1;
    for (Slot& slot : slots_) {
      if (!slot.item) continue;
      std::size_t at = static_cast<std::size_t>(slot.hash) & mask;
      while (grown[at].item) at = (at + 1) & mask;
      grown[at] = std::move(slot);
    }
    slots_ = std::move(grown);
  }

  // Equal units, compared as bytes: equality needs no order of the units.
  static bool Same(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0);
  }

  static constexpr std::size_t kMostShared = std::size_t{1} << 17;
  static constexpr std::size_t kSlots = 2 * kMostShared;  // the most slots: a power of two, never more than half full
  static constexpr std::size_t kFirstSlots = 64;          // a power of two
  std::vector<Slot> slots_;
  std::size_t kept_ = 0;
  std::size_t lookups_ = 0;
  std::size_t hits_ = 0;
  bool off_ = false;
};

}  // namespace rp
