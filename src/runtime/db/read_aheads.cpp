// The statements of a connection that read ahead, paused together before the connection is used otherwise.
#include "runtime/db/read_aheads.h"

namespace rp::runtime::db_detail {

void ReadAheads::PauseAll() {
  for (ReadsAhead* statement : statements) {
    statement->PauseReading();
  }
}

void ReadAheads::ReadAllToEnd() {
  PauseAll();
  for (ReadsAhead* statement : statements) {
    statement->ReadToEnd();
  }
}

}  // namespace rp::runtime::db_detail
