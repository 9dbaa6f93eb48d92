#pragma once
// A 32-bit or 16-bit word of named flag bits. The bit values are part of stored forms, so each flag enum gives
// every bit its classic value; code names the meaning: `state.Has(State::PrintPreview)`.

#include <cstdint>
#include <type_traits>

namespace rp {

template <class Flag, class Word = std::uint32_t>
class FlagWord {
  static_assert(std::is_enum_v<Flag>);

 public:
  constexpr FlagWord() = default;
  constexpr explicit FlagWord(Word bits) : bits_(bits) {}

  constexpr bool Has(Flag flag) const { return (bits_ & Bit(flag)) != 0; }
  constexpr bool HasAll(Flag a, Flag b) const { return Has(a) && Has(b); }
  constexpr void Set(Flag flag) { bits_ |= Bit(flag); }
  constexpr void Clear(Flag flag) { bits_ &= static_cast<Word>(~Bit(flag)); }
  constexpr void Set(Flag flag, bool on) { on ? Set(flag) : Clear(flag); }
  constexpr void Toggle(Flag flag) { bits_ ^= Bit(flag); }

  // The whole word, for stored forms and for bits that are copied as a group.
  constexpr Word Bits() const { return bits_; }
  // Replaces the whole word: every bit not in `bits` is cleared.
  constexpr void AssignBits(Word bits) { bits_ = bits; }
  // Sets the bits of `bits` and keeps the others.
  constexpr void AddBits(Word bits) { bits_ |= bits; }
  // Clears the bits of `bits` and keeps the others.
  constexpr void RemoveBits(Word bits) { bits_ &= static_cast<Word>(~bits); }

  friend constexpr bool operator==(FlagWord, FlagWord) = default;

 private:
  static constexpr Word Bit(Flag flag) { return static_cast<Word>(flag); }
  Word bits_ = 0;
};

// Sets a flag for the life of the scope and restores its earlier state: state that is switched for a while
// (printing, query mode, evaluation row ...) is switched by a scope guard.
template <class Flag, class Word>
class ScopedFlag {
 public:
  ScopedFlag(FlagWord<Flag, Word>& word, Flag flag, bool on = true) : word_(word), flag_(flag), was_(word.Has(flag)) {
    word_.Set(flag_, on);
  }
  ScopedFlag(const ScopedFlag&) = delete;
  ScopedFlag& operator=(const ScopedFlag&) = delete;
  ~ScopedFlag() { word_.Set(flag_, was_); }

 private:
  FlagWord<Flag, Word>& word_;
  Flag flag_;
  bool was_;
};

// Sets a value for the life of the scope (or only keeps it, when none is given) and puts the old one back.
template <class T>
class ScopedValue {
 public:
  explicit ScopedValue(T& slot) : slot_(slot), old_(slot) {}
  ScopedValue(T& slot, T value) : slot_(slot), old_(slot) { slot_ = value; }
  ScopedValue(const ScopedValue&) = delete;
  ScopedValue& operator=(const ScopedValue&) = delete;
  ~ScopedValue() { slot_ = old_; }

 private:
  T& slot_;
  T old_;
};

}  // namespace rp
