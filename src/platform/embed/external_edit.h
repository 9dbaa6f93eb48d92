#pragma once
// A document opened out of place: written into a private temporary directory and handed to an editor program,
// started by argument vector (the command's words, then the file), whose end is watched for. The directory and its
// file go with the edit.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rp::platform {
class WatchedProcess;
}

namespace rp::platform::embed {

// The words of an editor command: separated by blanks, a word between double quotes kept whole.
std::vector<std::string> EditorCommandWords(std::u16string_view command);

class RPExternalEdit {
 public:
  // Null when the command has no words, the document cannot be written or the editor cannot be started.
  static std::unique_ptr<RPExternalEdit> Start(std::u16string_view command, std::span<const std::uint8_t> document,
                                               std::string_view extension);
  ~RPExternalEdit();
  RPExternalEdit(const RPExternalEdit&) = delete;
  RPExternalEdit& operator=(const RPExternalEdit&) = delete;

  enum class State : std::uint8_t { Running, Unchanged, Changed, Unreadable };
  // Changed: the editor has finished and left other bytes in the file (Document()). Unreadable: the file is gone
  // or cannot be read; the document is then as it was.
  State Poll();
  const std::vector<std::uint8_t>& Document() const { return document_; }

 private:
  RPExternalEdit() = default;
  struct Files;
  std::unique_ptr<Files> files_;
  std::unique_ptr<WatchedProcess> editor_;
  std::vector<std::uint8_t> document_;
};

}  // namespace rp::platform::embed
