#include "page_state_head.h"

#include <string>

namespace recordpane_cli {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Reads the tokens of a state text: punctuation, runs of other characters (words and numbers), quoted texts.
class StateReader {
 public:
  StateReader(std::string_view text, std::size_t at) : text_(text), at_(at) {}

  std::size_t At() const { return at_; }
  bool Take(char c) {
    SkipBlanks();
    if (at_ >= text_.size() || text_[at_] != c) return false;
    ++at_;
    return true;
  }
  bool Next(char c) {
    SkipBlanks();
    return at_ < text_.size() && text_[at_] == c;
  }
  // A run of characters up to a blank, a parenthesis or a quote; empty when none stands here.
  std::string_view Run() {
    SkipBlanks();
    const std::size_t start = at_;
    while (at_ < text_.size() && !IsBlank(text_[at_]) && text_[at_] != '(' && text_[at_] != ')' && text_[at_] != '\'' &&
           text_[at_] != '"') {
      ++at_;
    }
    return text_.substr(start, at_ - start);
  }
  std::optional<std::int64_t> Number() {
    const std::size_t start = at_;
    const std::string_view run = Run();
    if (!IsNumber(run)) {
      at_ = start;
      return std::nullopt;
    }
    return std::stoll(std::string(run));
  }
  // Skips one parenthesised group with what it holds, quoted texts (a tilde escapes the next character) and inner
  // groups included. False when the text ends first.
  bool SkipGroup() {
    if (!Take('(')) return false;
    int depth = 1;
    while (at_ < text_.size() && depth > 0) {
      const char c = text_[at_++];
      if (c == '\'' || c == '"') {
        while (at_ < text_.size() && text_[at_] != c) at_ += text_[at_] == '~' ? 2 : 1;
        if (at_ >= text_.size()) return false;
        ++at_;
      } else if (c == '(') {
        ++depth;
      } else if (c == ')') {
        --depth;
      }
    }
    return depth == 0;
  }

  static bool IsNumber(std::string_view run) {
    const std::size_t digits = run.starts_with('-') ? 1 : 0;
    return run.size() > digits && run.size() - digits <= 18 &&
           run.find_first_not_of("0123456789", digits) == std::string_view::npos;
  }

 private:
  void SkipBlanks() {
    while (at_ < text_.size() && IsBlank(text_[at_])) ++at_;
  }

  std::string_view text_;
  std::size_t at_;
};

}  // namespace

std::optional<PageStateHead> ReadPageStateHead(std::string_view text, std::size_t at) {
  StateReader reader(text, at);
  PageStateHead head;
  if (!reader.Take('(')) return std::nullopt;
  head.name = reader.Run();
  if (head.name.empty() || !reader.Number() || !reader.Take(')') || !reader.Take('(')) return std::nullopt;
  std::optional<std::int64_t> number = reader.Number();
  if (!number) {
    head.word = reader.Run();
    if (head.word.empty()) return std::nullopt;
    if (head.word == "xml" || head.word == "xsl") {
      if (!reader.Number() || !reader.Number()) return std::nullopt;
      // The tree state: the open nodes, then the selected one.
      for (int group = 0; group < 2 && reader.Next('('); ++group) {
        if (!reader.SkipGroup()) return std::nullopt;
      }
    }
    number = reader.Number();
    if (!number) return std::nullopt;
  }
  head.pageNumber = *number;
  head.changesBegin = reader.At();
  while (reader.Next('(')) {
    if (!reader.SkipGroup()) return head;
  }
  if (reader.Next(')')) head.changesEnd = reader.At();
  return head;
}

std::optional<std::int64_t> MadePageNumber(std::string_view page, std::string_view name) {
  const std::string opening = "(" + std::string(name) + " ";
  for (std::size_t at = page.find(opening); at != std::string_view::npos; at = page.find(opening, at + 1)) {
    const std::optional<PageStateHead> head = ReadPageStateHead(page, at);
    if (head && head->name == name) return head->pageNumber;
  }
  return std::nullopt;
}

}  // namespace recordpane_cli
