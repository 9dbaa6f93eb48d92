/*
 * Builds a compound file wholly in memory with libgsf and returns its bytes. One child stream is
 * written into a root that lies over a memory sink. They are closed from the child outwards, and
 * the bytes are read only when every step succeeded.
 */
#include "runtime/writers/compound_file.h"

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>

#include <memory>

namespace rp::runtime {

namespace {

struct ObjectRelease {
  void operator()(gpointer object) const { g_object_unref(object); }
};
template <class T>
using Owned = std::unique_ptr<T, ObjectRelease>;

// A stream is written in pieces: libgsf takes at most what fits its size type at once.
bool WriteAll(GsfOutput* output, std::string_view bytes) {
  constexpr std::size_t kPiece = 1 << 20;
  // 2,500,000 bytes go out as two pieces of 1,048,576 and one of 402,848; an empty stream writes
  // nothing and succeeds.
  for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
    const std::size_t size = std::min(kPiece, bytes.size() - at);
    if (!gsf_output_write(output, size, reinterpret_cast<const guint8*>(bytes.data() + at))) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<std::string> BuildCompoundFile(std::string_view name, std::string_view stream) {
  Owned<GsfOutput> memory(gsf_output_memory_new());
  if (!memory) {
    return std::nullopt;
  }
  bool ok = true;
  {
    Owned<GsfOutfile> root(gsf_outfile_msole_new(memory.get()));
    if (!root) {
      return std::nullopt;
    }
    // A string_view need not end in NUL, which the C call relies on.
    const std::string childName(name);
    Owned<GsfOutput> child(gsf_outfile_new_child(root.get(), childName.c_str(), FALSE));
    ok = child && WriteAll(child.get(), stream);
    // The close stands before "ok" so that it runs even after a failed write.
    ok = child && gsf_output_close(child.get()) && ok;
    ok = gsf_output_close(GSF_OUTPUT(root.get())) && ok;
  }
  // Closing the compound file closes its sink too.
  ok = (gsf_output_is_closed(memory.get()) || gsf_output_close(memory.get())) && ok;
  if (!ok) {
    return std::nullopt;
  }
  const guint8* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory.get()));
  const auto size = static_cast<std::size_t>(gsf_output_size(memory.get()));
  // Copied, because the bytes belong to the sink, which is released on return.
  return std::string(reinterpret_cast<const char*>(bytes), size);
}

}  // namespace rp::runtime
