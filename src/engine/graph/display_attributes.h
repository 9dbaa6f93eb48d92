#pragma once
// Display attributes: the colours (foreground, background, shade) and fill pattern that a drawable part of a graph
// takes, and the base of every drawable model object. A group is shared: a series borrows the graph's, a data
// point its series'; the first change of a colour or the pattern gives the borrower a private copy made from the
// current look, so a change to a series' own group reaches every point that still borrows it.
//
// Colours are resolved again on every read, so a system colour that changed is noticed at the next read. Pens and
// brushes are made from the values when drawing; nothing is cached here.

#include <cstdint>
#include <memory>

namespace rp {

// Fill patterns: 0 solid, 1-6 the hatch styles (horizontal, vertical, forward and backward diagonal, cross,
// diagonal cross).
using BGRFillPattern = std::uint32_t;

// One colour of a group: the stored word (resolved, flags kept) and, for a word that named its system colour by
// index in its low bits, that index, so that a later read resolves the same colour again.
class BGRColorPart {
 public:
  explicit BGRColorPart(std::uint32_t word = 0);

  // The stored word, resolved again (and stored when it changed).
  std::uint32_t Color() const;
  // Resolves `word` and stores it. 1 when the result equals the stored word (nothing changes), else 0.
  int Set(std::uint32_t word);
  // Takes the other part's colour as it stands, with the system-colour index it keeps. 1 unchanged, else 0.
  int SetFrom(const BGRColorPart& other);

 private:
  mutable std::uint32_t word_;
  int keptIndex_ = -1;
};

enum class BGRColourRole { Foreground, Background, Shade };

class BGRDisplayAttributes {
 public:
  BGRDisplayAttributes(std::uint32_t foreground, std::uint32_t background, std::uint32_t shade, BGRFillPattern pattern);
  // A copy from the source's resolved colours and its pattern.
  BGRDisplayAttributes(const BGRDisplayAttributes& source);
  BGRDisplayAttributes& operator=(const BGRDisplayAttributes&) = delete;

  BGRColorPart& Part(BGRColourRole role);
  const BGRColorPart& Part(BGRColourRole role) const;
  std::uint32_t Color(BGRColourRole role) const { return Part(role).Color(); }
  // The setter rule: 1 unchanged, 0 changed.
  int SetColor(BGRColourRole role, std::uint32_t word) { return Part(role).Set(word); }

  BGRFillPattern Pattern() const { return pattern_; }
  // 1 when the pattern equals the group's, else stores it and answers 0.
  int SetFill(BGRFillPattern pattern);

 private:
  BGRColorPart foreground_, background_, shade_;
  BGRFillPattern pattern_;
};

// The base of every drawable model object: the graph, series, data points. Holds its display-attribute group,
// borrowed or its own.
class BGRAttrObject {
 public:
  BGRAttrObject() = default;
  // Borrows `group`.
  explicit BGRAttrObject(std::shared_ptr<BGRDisplayAttributes> group) : attributes_(std::move(group)) {}
  // The copy of a series or data point: a private copy of an own group, else the same borrowed group.
  BGRAttrObject(const BGRAttrObject& source);
  BGRAttrObject& operator=(const BGRAttrObject&) = delete;
  virtual ~BGRAttrObject() = default;

  // The clicked-object type: 0 the graph, 1 a series, 2 a data point.
  virtual int ClickedObjectType() const = 0;

  const std::shared_ptr<BGRDisplayAttributes>& Attributes() const { return attributes_; }
  bool OwnsAttributes() const { return ownsAttributes_; }

  // Borrows `group` (dropping an own one). 1 when the group is null, else 0.
  int BorrowAttributes(std::shared_ptr<BGRDisplayAttributes> group);
  // Without an own group: takes a copy of `source` as its own. With one: takes the source's colours and pattern.
  // Colours that name a system colour keep naming it.
  void AssignDisplayAttributes(const BGRDisplayAttributes& source);
  // Without an own group: makes one from the values. With one: stores the values in it.
  void SetOwnDisplayAttributes(std::uint32_t foreground, std::uint32_t background, std::uint32_t shade,
                               BGRFillPattern pattern);

  // The resolved colour of the group; 0 without a group.
  std::uint32_t Color(BGRColourRole role) const { return attributes_ ? attributes_->Color(role) : 0; }
  BGRFillPattern Pattern() const { return attributes_ ? attributes_->Pattern() : 0; }
  // -1 without a group; a borrower takes its own copy first; then 1 unchanged, 0 changed.
  int SetColor(BGRColourRole role, std::uint32_t word);
  int SetFill(BGRFillPattern pattern);

 private:
  std::shared_ptr<BGRDisplayAttributes> attributes_;
  bool ownsAttributes_ = false;
};

}  // namespace rp
