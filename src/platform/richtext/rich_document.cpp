/*
 * Builds the paragraph model from plain text and reads text and field names back out of it.
 * AppendText keeps runs few by merging equal neighbours, and DocumentFromPlainText relies on it
 * for each line.
 */
#include "platform/richtext/rich_document.h"

#include <algorithm>

namespace rp::platform::richtext {

void AppendText(Paragraph& paragraph, std::u16string_view text, const CharFormat& format) {
  // Empty text leaves the paragraph as it is, so a blank line becomes a paragraph without runs.
  if (text.empty()) return;
  if (!paragraph.runs.empty()) {
    Run& last = paragraph.runs.back();
    if (last.kind == RunKind::Text && last.format == format) {
      last.text.append(text);
      return;
    }
  }
  Run run;
  run.format = format;
  run.text.assign(text);
  paragraph.runs.push_back(std::move(run));
}

RichDocument DocumentFromPlainText(std::u16string_view text) {
  RichDocument document;
  document.paragraphs.emplace_back();
  const CharFormat format;
  std::size_t start = 0;
  // i goes one past the last character so that the final line is added too; empty text still
  // yields one paragraph.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != u'\r' && text[i] != u'\n') continue;
    AppendText(document.paragraphs.back(), text.substr(start, i - start), format);
    if (i == text.size()) break;
    // CR LF counts as one end: in "a\r\nb" i moves from 1 to 2 and the next line starts at 3.
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    document.paragraphs.emplace_back();
    start = i + 1;
  }
  return document;
}

std::u16string PlainText(const RichDocument& document) {
  std::u16string out;
  bool first = true;
  for (const Paragraph& paragraph : document.paragraphs) {
    if (!first) out += u"\r\n";
    first = false;
    for (const Run& run : paragraph.runs) {
      switch (run.kind) {
        case RunKind::Text:
        case RunKind::Field:
          out += run.text;
          break;
        case RunKind::LineBreak:
          out += u'\n';
          break;
        case RunKind::Picture:
          break;
      }
    }
  }
  return out;
}

std::vector<std::u16string> FieldNames(const RichDocument& document) {
  std::vector<std::u16string> names;
  for (const Paragraph& paragraph : document.paragraphs) {
    for (const Run& run : paragraph.runs) {
      // The linear search drops repeats while keeping the order of first appearance.
      if (run.kind == RunKind::Field && std::find(names.begin(), names.end(), run.text) == names.end()) {
        names.push_back(run.text);
      }
    }
  }
  return names;
}

}  // namespace rp::platform::richtext
