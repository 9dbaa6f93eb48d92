#pragma once
// The pattern language of the MATCH function: the basics of regular expressions, compiled once and run in time
// linear in the text (a set-of-states simulation; nothing backtracks). The language is written down in
// docs/match-patterns.md.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace rp::runtime {

class MatchPattern {
 public:
  // Compiles a pattern; nothing for an invalid one (an unclosed "[", a reversed range, a "\" at the end, or a
  // "*", "+" or "?" with nothing to repeat).
  static std::optional<MatchPattern> Compile(std::u16string_view pattern);

  // shPatternMatch: true when some part of the text matches (the whole text from "^" to "$" when both anchor the
  // pattern). Case counts; characters compare as code points, a lone surrogate as itself. The work is at most
  // proportional to the text's length times the pattern's length.
  bool Matches(std::u16string_view text) const;

 private:
  enum class Repeat { Once, Optional, Any };  // one, "?" and "*"; "x+" is kept as "x" followed by "x*"
  struct Range {
    char32_t first;
    char32_t last;
  };
  struct Atom {
    bool any = false;           // "."
    bool negated = false;       // "[^...]"
    std::vector<Range> ranges;  // a literal character is one range of one character
    Repeat repeat = Repeat::Once;
    bool Accepts(char32_t c) const;
  };

  void AddState(std::vector<unsigned char>& states, std::size_t state) const;

  std::vector<Atom> atoms_;
  bool anchored_start_ = false;
  bool anchored_end_ = false;
};

}  // namespace rp::runtime
