#pragma once
// The template expander (shTemplateExpanderCreate and its expand operations): copies a template text, or one named
// section of it, into a text, keeping or dropping its conditional parts and replacing its "$" arguments with the
// answers of an arguments object. The template language is written down in docs/templates.md.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rp::runtime {

// What a template asks while it is expanded. The base answers every condition false and every argument unset.
class TemplateArguments {
 public:
  virtual ~TemplateArguments() = default;
  // The truth of a condition; any non-zero value keeps the conditional text. `name` is the run of letters, digits
  // and "_" that follows "#ifdef " or "#if ".
  virtual std::int32_t AnswerCondition(std::u16string_view name) const { return 0; }
  // The text of the argument "$c"; nothing writes nothing. The text need only stay valid until the next call.
  virtual std::optional<std::u16string_view> ArgumentValue(char16_t c) const { return std::nullopt; }
};

class TemplateExpander {
 public:
  // Expands a text that is one section's body (no "#s" line): conditionals and arguments, up to a "#es" or the end.
  void ExpandText(std::u16string_view text, std::u16string& out, const TemplateArguments& arguments) const;

  // Expands the section of `templateText` named `section` (names compare exactly) and appends it to `out`.
  // False, with `out` untouched, when the template has no such section. The expander keeps an index of the
  // sections of the last template it was given, so asking for many sections of one template reads it once; the
  // caller keeps that text alive and unchanged while it uses the expander with it.
  bool ExpandSection(std::u16string_view templateText, std::u16string_view section, std::u16string& out,
                     const TemplateArguments& arguments);

  // A piece of a section as it was read: its texts, arguments and conditionals in order.
  struct Piece {
    enum class Kind { Text, Argument, Open, Close };
    Kind kind;
    std::u16string_view text;  // the text, or the condition's name
    char16_t letter = 0;
  };

 private:
  struct IndexedSection {
    std::u16string_view body;  // up to the end of the template
    // What the body holds up to its end, read when the section is first expanded.
    std::vector<Piece> pieces;
    bool read = false;
  };
  void IndexSections(std::u16string_view templateText);

  const char16_t* indexedData_ = nullptr;
  std::size_t indexedSize_ = 0;
  std::unordered_map<std::u16string_view, IndexedSection> sections_;  // by name
};

}  // namespace rp::runtime
