#include "runtime/text/match_pattern.h"

#include <algorithm>
#include <utility>

#include "runtime/text/code_point.h"

namespace rp::runtime {

bool MatchPattern::Atom::Accepts(char32_t c) const {
  if (any) {
    return true;
  }
  const bool inside =
      std::any_of(ranges.begin(), ranges.end(), [c](const Range& r) { return c >= r.first && c <= r.last; });
  return inside != negated;
}

std::optional<MatchPattern> MatchPattern::Compile(std::u16string_view pattern) {
  MatchPattern compiled;
  std::size_t at = 0;
  std::size_t end = pattern.size();
  if (at < end && pattern[at] == u'^') {
    compiled.anchored_start_ = true;
    ++at;
  }
  // A final "$" anchors unless a backslash escapes it; count the backslashes in front of it.
  if (end > at && pattern[end - 1] == u'$') {
    std::size_t backslashes = 0;
    while (end - 1 - backslashes > at && pattern[end - 2 - backslashes] == u'\\') {
      ++backslashes;
    }
    if (backslashes % 2 == 0) {
      compiled.anchored_end_ = true;
      --end;
    }
  }
  bool can_repeat = false;  // whether the last atom may take a "*", "+" or "?"
  while (at < end) {
    const CodePoint c = CodePointAt(pattern, at);
    at += c.units;
    if (c.value == u'*' || c.value == u'+' || c.value == u'?') {
      if (!can_repeat) {
        return std::nullopt;
      }
      can_repeat = false;
      Atom& last = compiled.atoms_.back();
      if (c.value == u'?') {
        last.repeat = Repeat::Optional;
      } else if (c.value == u'*') {
        last.repeat = Repeat::Any;
      } else {
        Atom more = last;
        more.repeat = Repeat::Any;
        compiled.atoms_.push_back(std::move(more));
      }
      continue;
    }
    Atom atom;
    if (c.value == u'.') {
      atom.any = true;
    } else if (c.value == u'\\') {
      if (at >= end) {
        return std::nullopt;
      }
      const CodePoint escaped = CodePointAt(pattern, at);
      at += escaped.units;
      atom.ranges.push_back({escaped.value, escaped.value});
    } else if (c.value == u'[') {
      if (at < end && pattern[at] == u'^') {
        atom.negated = true;
        ++at;
      }
      bool first = true;
      for (;;) {
        if (at >= end) {
          return std::nullopt;
        }
        CodePoint low = CodePointAt(pattern, at);
        if (low.value == u']' && !first) {
          ++at;
          break;
        }
        first = false;
        at += low.units;
        if (low.value == u'\\') {
          if (at >= end) {
            return std::nullopt;
          }
          low = CodePointAt(pattern, at);
          at += low.units;
        }
        char32_t high = low.value;
        if (at + 1 < end && pattern[at] == u'-' && pattern[at + 1] != u']') {
          ++at;
          CodePoint last = CodePointAt(pattern, at);
          at += last.units;
          if (last.value == u'\\') {
            if (at >= end) {
              return std::nullopt;
            }
            last = CodePointAt(pattern, at);
            at += last.units;
          }
          if (last.value < low.value) {
            return std::nullopt;
          }
          high = last.value;
        }
        atom.ranges.push_back({low.value, high});
      }
    } else {
      atom.ranges.push_back({c.value, c.value});
    }
    compiled.atoms_.push_back(std::move(atom));
    can_repeat = true;
  }
  return compiled;
}

// Adds a state and every state reachable from it without reading a character (past atoms that may be absent).
void MatchPattern::AddState(std::vector<unsigned char>& states, std::size_t state) const {
  while (!states[state]) {
    states[state] = 1;
    if (state == atoms_.size() || atoms_[state].repeat == Repeat::Once) {
      return;
    }
    ++state;
  }
}

bool MatchPattern::Matches(std::u16string_view text) const {
  const std::size_t accept = atoms_.size();
  std::vector<unsigned char> current(accept + 1, 0);
  std::vector<unsigned char> next(accept + 1, 0);
  AddState(current, 0);
  std::size_t at = 0;
  for (;;) {
    if (current[accept] && !anchored_end_) {
      return true;
    }
    if (at >= text.size()) {
      return current[accept] != 0;
    }
    const CodePoint c = CodePointAt(text, at);
    at += c.units;
    std::fill(next.begin(), next.end(), 0);
    for (std::size_t state = 0; state < accept; ++state) {
      if (!current[state] || !atoms_[state].Accepts(c.value)) {
        continue;
      }
      AddState(next, atoms_[state].repeat == Repeat::Any ? state : state + 1);
    }
    std::swap(current, next);
    if (!anchored_start_) {
      AddState(current, 0);
    } else if (std::find(current.begin(), current.end(), 1) == current.end()) {
      return false;  // anchored, and no state is left alive
    }
  }
}

}  // namespace rp::runtime
