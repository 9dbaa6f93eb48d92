#include "platform/embed/external_edit.h"

#include <fstream>
#include <iterator>

#include "platform/print/command_runner.h"
#include "runtime/files/temp_file.h"
#include "runtime/files/text_encoding.h"

namespace rp::platform::embed {

struct RPExternalEdit::Files {
  runtime::TempDirectory directory;
  std::string path;
};

std::vector<std::string> EditorCommandWords(std::u16string_view command) {
  std::vector<std::string> words;
  std::u16string word;
  bool inWord = false, quoted = false;
  for (const char16_t c : command) {
    if (c == u'"') {
      quoted = !quoted;
      inWord = true;
    } else if (!quoted && (c == u' ' || c == u'\t')) {
      if (inWord) words.push_back(runtime::Utf16ToUtf8(word));
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(runtime::Utf16ToUtf8(word));
  return words;
}

std::unique_ptr<RPExternalEdit> RPExternalEdit::Start(std::u16string_view command,
                                                      std::span<const std::uint8_t> document,
                                                      std::string_view extension) {
  std::vector<std::string> arguments = EditorCommandWords(command);
  if (arguments.empty()) return nullptr;
  std::optional<runtime::TempDirectory> directory = runtime::TempDirectory::Create("rp-edit");
  if (!directory) return nullptr;
  const std::string path = directory->Path() + "/document" + std::string(extension);
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(document.data()), static_cast<std::streamsize>(document.size()));
    if (!out.flush()) return nullptr;
  }
  arguments.push_back(path);
  std::unique_ptr<RPExternalEdit> edit(new RPExternalEdit());
  edit->editor_ = WatchedProcess::Start(arguments);
  if (edit->editor_ == nullptr) return nullptr;
  edit->files_ = std::make_unique<Files>(Files{std::move(*directory), path});
  edit->document_.assign(document.begin(), document.end());
  return edit;
}

RPExternalEdit::~RPExternalEdit() = default;

RPExternalEdit::State RPExternalEdit::Poll() {
  if (!editor_->Poll()) return State::Running;
  std::ifstream in(files_->path, std::ios::binary);
  if (!in) return State::Unreadable;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return State::Unreadable;
  if (bytes == document_) return State::Unchanged;
  document_ = std::move(bytes);
  return State::Changed;
}

}  // namespace rp::platform::embed
