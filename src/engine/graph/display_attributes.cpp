/*
 * Resolves and stores the colours and fill pattern of drawable objects and manages the sharing of
 * such groups. A BGRColorPart resolves its word again at each read, BGRDisplayAttributes joins
 * three parts with a pattern, and BGRAttrObject borrows a group or owns one. Setters change an
 * owned group in place, where its borrowers see the change; a borrower first makes a copy and
 * changes that.
 */
#include "engine/graph/display_attributes.h"

#include "engine/graph/colour_word.h"

namespace rp {

BGRColorPart::BGRColorPart(std::uint32_t word) : word_(word) {
  // Taken from the raw word: once the word has been resolved, its low 16 bits hold part of the
  // colour and no longer the index.
  if (bgrIndexInLowBits(word)) keptIndex_ = static_cast<std::int16_t>(word & 0xFFFF);
}

std::uint32_t BGRColorPart::Color() const {
  word_ = bgrResolveColor(word_, keptIndex_);
  return word_;
}

int BGRColorPart::Set(std::uint32_t word) {
  int index = bgrIndexInLowBits(word) ? static_cast<std::int16_t>(word & 0xFFFF) : -1;
  std::uint32_t resolved = bgrResolveColor(word, index);
  // Colour and index must both match: two system colours can be equal now and differ after a
  // change of scheme, so the same colour under another index is still stored.
  if (resolved == Color() && index == keptIndex_) return 1;
  word_ = resolved;
  keptIndex_ = index;
  return 0;
}

int BGRColorPart::SetFrom(const BGRColorPart& other) {
  std::uint32_t resolved = other.Color();
  if (resolved == Color() && other.keptIndex_ == keptIndex_) return 1;
  word_ = resolved;
  keptIndex_ = other.keptIndex_;
  return 0;
}

BGRDisplayAttributes::BGRDisplayAttributes(std::uint32_t foreground, std::uint32_t background, std::uint32_t shade,
                                           BGRFillPattern pattern)
    : foreground_(foreground), background_(background), shade_(shade), pattern_(pattern) {}

BGRDisplayAttributes::BGRDisplayAttributes(const BGRDisplayAttributes& source)
    : foreground_(source.foreground_),
      background_(source.background_),
      shade_(source.shade_),
      pattern_(source.pattern_) {
  // The copied parts carry the source's words and kept indexes; reading them resolves them once.
  foreground_.Color();
  background_.Color();
  shade_.Color();
}

BGRColorPart& BGRDisplayAttributes::Part(BGRColourRole role) {
  switch (role) {
    case BGRColourRole::Foreground:
      return foreground_;
    case BGRColourRole::Background:
      return background_;
    case BGRColourRole::Shade:
      break;
  }
  return shade_;
}

const BGRColorPart& BGRDisplayAttributes::Part(BGRColourRole role) const {
  // The non-const overload only selects a member, so casting const away here changes nothing.
  return const_cast<BGRDisplayAttributes*>(this)->Part(role);
}

int BGRDisplayAttributes::SetFill(BGRFillPattern pattern) {
  if (pattern == pattern_) return 1;
  pattern_ = pattern;
  return 0;
}

BGRAttrObject::BGRAttrObject(const BGRAttrObject& source) : ownsAttributes_(source.ownsAttributes_) {
  if (source.ownsAttributes_ && source.attributes_) {
    // The copy of an owner gets a separate group, so that recolouring one object leaves the other
    // as it is.
    attributes_ = std::make_shared<BGRDisplayAttributes>(*source.attributes_);
  } else {
    attributes_ = source.attributes_;
  }
}

int BGRAttrObject::BorrowAttributes(std::shared_ptr<BGRDisplayAttributes> group) {
  if (!group) return 1;
  attributes_ = std::move(group);
  ownsAttributes_ = false;
  return 0;
}

void BGRAttrObject::AssignDisplayAttributes(const BGRDisplayAttributes& source) {
  if (!ownsAttributes_ || !attributes_) {
    // `source` may be the very group borrowed here, as when SetColor calls this; the copy is
    // complete before the assignment lets go of the old group.
    attributes_ = std::make_shared<BGRDisplayAttributes>(source);
    ownsAttributes_ = true;
    return;
  }
  for (BGRColourRole role : {BGRColourRole::Foreground, BGRColourRole::Background, BGRColourRole::Shade}) {
    attributes_->Part(role).SetFrom(source.Part(role));
  }
  attributes_->SetFill(source.Pattern());
}

void BGRAttrObject::SetOwnDisplayAttributes(std::uint32_t foreground, std::uint32_t background, std::uint32_t shade,
                                            BGRFillPattern pattern) {
  if (!ownsAttributes_ || !attributes_) {
    attributes_ = std::make_shared<BGRDisplayAttributes>(foreground, background, shade, pattern);
    ownsAttributes_ = true;
    return;
  }
  // The values go into the existing group and not into a new one, because borrowers hold a pointer
  // to this group and would otherwise keep the old look.
  attributes_->SetColor(BGRColourRole::Foreground, foreground);
  attributes_->SetColor(BGRColourRole::Background, background);
  attributes_->SetColor(BGRColourRole::Shade, shade);
  attributes_->SetFill(pattern);
}

int BGRAttrObject::SetColor(BGRColourRole role, std::uint32_t word) {
  if (!attributes_) return -1;
  // The copy is made before the colours are compared, so a borrower can answer 1 for an unchanged
  // colour and still have stopped following the shared group.
  if (!ownsAttributes_) AssignDisplayAttributes(*attributes_);
  return attributes_->SetColor(role, word);
}

int BGRAttrObject::SetFill(BGRFillPattern pattern) {
  if (!attributes_) return -1;
  if (!ownsAttributes_) AssignDisplayAttributes(*attributes_);
  return attributes_->SetFill(pattern);
}

}  // namespace rp
