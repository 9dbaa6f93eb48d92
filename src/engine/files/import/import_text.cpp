/*
 * Checks the requested ranges, loads the source text and moves to the start row; Close ends that
 * text.
 */
#include "engine/files/import/import_readers.h"

namespace rp {

int RPImportDataTXT::Open() {
  if (startColumn_ > endColumn_ || startRow_ > endRow_) {
    return import_code::kBadRequest;
  }
  if (const int code = LoadSourceText(); code != 0) {
    return code;
  }
  return SkipToStartRow();
}

void RPImportDataTXT::Close() {
  EndSourceText();
}

}  // namespace rp
