#pragma once
// The library entries that one --save-library writes, kept so that the step changes all of them or none: the
// entry it replaces stays reachable under a hidden name beside it until every entry is written, and a step that
// fails, or a signal that stops it, puts the earlier entries back and takes away the ones it added.

#include <string>
#include <vector>

namespace recordpane_cli {

class KeptEntries {
 public:
  KeptEntries() = default;
  KeptEntries(const KeptEntries&) = delete;
  KeptEntries& operator=(const KeptEntries&) = delete;
  // Puts back what the step has not kept (Keep).
  ~KeptEntries();

  // Notes that the file `path` is about to be written: an existing file is linked under a hidden name beside it,
  // which needs no room on the disk (on a file system without links it is replaced as any save replaces it).
  // False, with the reason in `error`, when it cannot be kept.
  bool Before(const std::string& path, std::string& error);
  // Every entry is written: the earlier ones go.
  void Keep();
  // Puts the earlier entries back and removes the entries added. Safe in a signal handler.
  static void PutBackOnSignal();
};

}  // namespace recordpane_cli
