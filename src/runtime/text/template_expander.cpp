#include "runtime/text/template_expander.h"

#include <vector>

namespace rp::runtime {
namespace {

constexpr std::u16string_view kSectionStart = u"#s";
constexpr std::u16string_view kSectionEnd = u"#es";
constexpr std::u16string_view kBlockIf = u"#ifdef";
constexpr std::u16string_view kBlockEnd = u"#endif";
constexpr std::u16string_view kInlineIf = u"#if";
constexpr std::u16string_view kInlineEnd = u"#eif";

bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t';
}

// What may begin a code, an argument or a line: the text between them is copied as it stands.
bool EndsPlainRun(char16_t c) {
  return c == u'\n' || c == u'#' || c == u'$';
}

bool IsNameChar(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

std::size_t SkipBlanks(std::u16string_view text, std::size_t at) {
  while (at < text.size() && IsBlank(text[at])) {
    ++at;
  }
  return at;
}

std::size_t NameEnd(std::u16string_view text, std::size_t at) {
  while (at < text.size() && IsNameChar(text[at])) {
    ++at;
  }
  return at;
}

// True when `text` at `at` holds `word` followed by a blank or the end of the line.
bool WordAt(std::u16string_view text, std::size_t at, std::u16string_view word) {
  if (text.substr(at, word.size()) != word) {
    return false;
  }
  const std::size_t after = at + word.size();
  return after == text.size() || IsBlank(text[after]) || text[after] == u'\r' || text[after] == u'\n';
}

// Where the line that `at` stands in ends (its "\n", or the end of the text), and where the line after it begins.
std::size_t LineEnd(std::u16string_view text, std::size_t at) {
  const std::size_t end = text.find(u'\n', at);
  return end == std::u16string_view::npos ? text.size() : end;
}
std::size_t NextLine(std::u16string_view text, std::size_t at) {
  const std::size_t end = LineEnd(text, at);
  return end == text.size() ? end : end + 1;
}

// The open conditionals of an expansion: text is kept while none of them is false.
class Conditionals {
 public:
  bool Keeping() const { return dropping_ == 0; }
  void Open(bool keep) {
    open_.push_back(keep);
    dropping_ += keep ? 0 : 1;
  }
  void Close() {
    if (open_.empty()) {
      return;  // a stray end stands for nothing
    }
    dropping_ -= open_.back() ? 0 : 1;
    open_.pop_back();
  }

 private:
  std::vector<bool> open_;
  std::size_t dropping_ = 0;
};

bool Answer(const TemplateArguments& arguments, const Conditionals& open, std::u16string_view name) {
  return open.Keeping() && arguments.AnswerCondition(name) != 0;
}

// Reads a section's body up to its "#es" or the end, and tells `sink` what it meets in order: text that is copied
// as it stands (Text), a "$" argument (Argument), a conditional's start with its name (Open) and its end (Close).
// What is met depends on the text alone, never on the answers.
template <class Sink>
void Walk(std::u16string_view text, Sink& sink) {
  bool lineStart = true;
  std::size_t i = 0;
  while (i < text.size()) {
    if (lineStart) {
      // A block conditional takes its whole line, which writes nothing.
      const std::size_t first = SkipBlanks(text, i);
      if (WordAt(text, first, kBlockIf)) {
        const std::size_t name = SkipBlanks(text, first + kBlockIf.size());
        sink.Open(text.substr(name, NameEnd(text, name) - name));
        i = NextLine(text, first);
        continue;
      }
      if (text.substr(first, kBlockEnd.size()) == kBlockEnd) {
        sink.Close();
        i = NextLine(text, first);
        continue;
      }
      lineStart = false;
    }
    const std::u16string_view rest = text.substr(i);
    if (rest.starts_with(kSectionEnd)) {
      return;
    }
    if (rest.starts_with(kInlineEnd)) {
      sink.Close();
      i += kInlineEnd.size();
      continue;
    }
    if (rest.starts_with(kInlineIf) && rest.size() > kInlineIf.size() && IsBlank(rest[kInlineIf.size()])) {
      const std::size_t name = i + kInlineIf.size() + 1;
      const std::size_t end = NameEnd(text, name);
      sink.Open(text.substr(name, end - name));
      i = end < text.size() && IsBlank(text[end]) ? end + 1 : end;  // one blank after the name is part of the code
      continue;
    }
    const char16_t c = text[i];
    if (c == u'$' && i + 1 < text.size()) {
      const char16_t letter = text[i + 1];
      if (letter == u'$' || letter == u'#') {
        sink.Text(text.substr(i + 1, 1));
      } else {
        sink.Argument(letter);
      }
      i += 2;
      continue;
    }
    // Up to the next line, code or argument the text is copied as it stands.
    std::size_t runEnd = i + 1;
    if (c != u'\n') {
      while (runEnd < text.size() && !EndsPlainRun(text[runEnd])) {
        ++runEnd;
      }
    }
    sink.Text(text.substr(i, runEnd - i));
    lineStart = c == u'\n';
    i = runEnd;
  }
}

// Expands what a walk meets into `out`.
class Expansion {
 public:
  Expansion(std::u16string& out, const TemplateArguments& arguments) : out_(out), arguments_(arguments) {}
  void Text(std::u16string_view text) {
    if (open_.Keeping()) {
      out_.append(text);
    }
  }
  void Argument(char16_t letter) {
    if (!open_.Keeping()) {
      return;
    }
    if (const auto value = arguments_.ArgumentValue(letter)) {
      out_.append(*value);
    }
  }
  void Open(std::u16string_view name) { open_.Open(Answer(arguments_, open_, name)); }
  void Close() { open_.Close(); }

 private:
  std::u16string& out_;
  const TemplateArguments& arguments_;
  Conditionals open_;
};

// Keeps what a walk meets, in order: a section asked for again is expanded without being read again.
class PieceList {
 public:
  explicit PieceList(std::vector<TemplateExpander::Piece>& pieces) : pieces_(pieces) {}
  void Text(std::u16string_view text) {
    using Kind = TemplateExpander::Piece::Kind;
    // Runs that follow each other in the template are one piece.
    if (!pieces_.empty() && pieces_.back().kind == Kind::Text &&
        pieces_.back().text.data() + pieces_.back().text.size() == text.data()) {
      pieces_.back().text = std::u16string_view(pieces_.back().text.data(), pieces_.back().text.size() + text.size());
      return;
    }
    pieces_.push_back({Kind::Text, text});
  }
  void Argument(char16_t letter) { pieces_.push_back({TemplateExpander::Piece::Kind::Argument, {}, letter}); }
  void Open(std::u16string_view name) { pieces_.push_back({TemplateExpander::Piece::Kind::Open, name}); }
  void Close() { pieces_.push_back({TemplateExpander::Piece::Kind::Close, {}}); }

 private:
  std::vector<TemplateExpander::Piece>& pieces_;
};

}  // namespace

void TemplateExpander::ExpandText(std::u16string_view text, std::u16string& out,
                                  const TemplateArguments& arguments) const {
  Expansion expansion(out, arguments);
  Walk(text, expansion);
}

bool TemplateExpander::ExpandSection(std::u16string_view templateText, std::u16string_view section, std::u16string& out,
                                     const TemplateArguments& arguments) {
  if (templateText.data() != indexedData_ || templateText.size() != indexedSize_) {
    IndexSections(templateText);
  }
  const auto found = sections_.find(section);
  if (found == sections_.end()) {
    return false;
  }
  IndexedSection& indexed = found->second;
  if (!indexed.read) {
    PieceList list(indexed.pieces);
    Walk(indexed.body, list);
    indexed.read = true;
  }
  Expansion expansion(out, arguments);
  for (const Piece& piece : indexed.pieces) {
    switch (piece.kind) {
      case Piece::Kind::Text:
        expansion.Text(piece.text);
        break;
      case Piece::Kind::Argument:
        expansion.Argument(piece.letter);
        break;
      case Piece::Kind::Open:
        expansion.Open(piece.text);
        break;
      case Piece::Kind::Close:
        expansion.Close();
        break;
    }
  }
  return true;
}

void TemplateExpander::IndexSections(std::u16string_view templateText) {
  sections_.clear();
  indexedData_ = templateText.data();
  indexedSize_ = templateText.size();
  for (std::size_t line = 0; line < templateText.size(); line = NextLine(templateText, line)) {
    const std::size_t first = SkipBlanks(templateText, line);
    if (!WordAt(templateText, first, kSectionStart)) {
      continue;
    }
    const std::size_t name = SkipBlanks(templateText, first + kSectionStart.size());
    const std::size_t nameEnd = NameEnd(templateText, name);
    if (nameEnd == name) {
      continue;
    }
    // A section whose name ends its line starts on the next line; otherwise its text follows the name, blank
    // included ("#s Id ID=x #es" expands to " ID=x ").
    const std::size_t end = LineEnd(templateText, nameEnd);
    const std::size_t after = SkipBlanks(templateText, nameEnd);
    const bool nameEndsLine = after >= end || (templateText[after] == u'\r' && after + 1 == end);
    const std::size_t body = nameEndsLine ? NextLine(templateText, nameEnd) : nameEnd;
    sections_.emplace(templateText.substr(name, nameEnd - name), IndexedSection{templateText.substr(body)});
  }
}

}  // namespace rp::runtime
