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

}  // namespace

void TemplateExpander::ExpandText(std::u16string_view text, std::u16string& out,
                                  const TemplateArguments& arguments) const {
  Conditionals open;
  bool lineStart = true;
  std::size_t i = 0;
  while (i < text.size()) {
    if (lineStart) {
      // A block conditional takes its whole line, which writes nothing.
      const std::size_t first = SkipBlanks(text, i);
      if (WordAt(text, first, kBlockIf)) {
        const std::size_t name = SkipBlanks(text, first + kBlockIf.size());
        open.Open(Answer(arguments, open, text.substr(name, NameEnd(text, name) - name)));
        i = NextLine(text, first);
        continue;
      }
      if (text.substr(first, kBlockEnd.size()) == kBlockEnd) {
        open.Close();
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
      open.Close();
      i += kInlineEnd.size();
      continue;
    }
    if (rest.starts_with(kInlineIf) && rest.size() > kInlineIf.size() && IsBlank(rest[kInlineIf.size()])) {
      const std::size_t name = i + kInlineIf.size() + 1;
      const std::size_t end = NameEnd(text, name);
      open.Open(Answer(arguments, open, text.substr(name, end - name)));
      i = end < text.size() && IsBlank(text[end]) ? end + 1 : end;  // one blank after the name is part of the code
      continue;
    }
    const char16_t c = text[i];
    if (c == u'$' && i + 1 < text.size()) {
      const char16_t letter = text[i + 1];
      if (open.Keeping()) {
        if (letter == u'$' || letter == u'#') {
          out.push_back(letter);
        } else if (const auto value = arguments.ArgumentValue(letter)) {
          out.append(*value);
        }
      }
      i += 2;
      continue;
    }
    if (open.Keeping()) {
      out.push_back(c);
    }
    lineStart = c == u'\n';
    ++i;
  }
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
  ExpandText(found->second, out, arguments);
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
    sections_.emplace(templateText.substr(name, nameEnd - name), templateText.substr(body));
  }
}

}  // namespace rp::runtime
