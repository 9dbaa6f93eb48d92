#pragma once
// What an instance keeps of the report file it was loaded from: the file's name, the table of its child objects
// by name, which text form its blocks use, and the storages that later loads of children and nested rows read.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "runtime/storage/storage.h"

namespace rp {

// The two forms of a report file's blocks: the current one with UTF-16 texts, and the older one with 8-bit texts.
enum class TQRTextForm : std::uint8_t { Unicode, Ansi };

struct RPReportFileInfo {
  std::u16string fileName;  // empty for a storage that no file backs
  TQRTextForm textForm = TQRTextForm::Unicode;
  bool hasNameTable = false;
  std::unordered_map<std::u16string, std::uint16_t> nameTable;  // child-object name -> child number
  // The "neststg" of the last Primary load, kept for the nested children that load their rows later.
  std::shared_ptr<runtime::RPStorage> nestedData;
  bool nestedRowIds = false;  // the nested rows there are named by their parent rows' ids (a load with row states)
  // The nested children of the rows hold rows read from the file, which no retrieve could bring back.
  bool nestedRowsFromFile = false;
  // The storage itself when no file backs it (a memory image): child objects are read from it.
  std::shared_ptr<runtime::RPStorage> openRoot;
};

}  // namespace rp
