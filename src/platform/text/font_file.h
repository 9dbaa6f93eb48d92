#pragma once
// Where the machine keeps a font: the file that fontconfig finds for a family, for programs that embed fonts.

#include <optional>
#include <string>
#include <string_view>

namespace rp::platform {

struct FontFile {
  std::string path;    // the font file
  std::string family;  // the family of the face found in it
  int index = 0;       // the face's number in a collection file (0 for a single font)
  bool collection = false;
};

// The file of the family's regular face; nothing when fontconfig finds no face of that family (only a stand-in).
std::optional<FontFile> FindFontFile(std::string_view family);

}  // namespace rp::platform
